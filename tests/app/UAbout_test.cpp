#include "Test_Support.h"
#include "UAbout.h"
#include "UTessitoreFirmWare.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

TEST(About_Box, shows_the_compared_version_and_stays_english)
{
    TTest_Program program;
    TFTessitoreFirmWare w(program.State);
    for (QString& t : program.State.Texts)
        t = QStringLiteral("tradotto");
    w.Change_Language();

    TFAbout* about = w.FAbout;
    ASSERT_NE(about, nullptr);
    about->show();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About..."));
    EXPECT_EQ(about->size(), QSize(425, 148));
    EXPECT_EQ(about->Label10->text(), QStringLiteral("1.001"));
    EXPECT_EQ(about->Label9->text(), QStringLiteral("KX40512"));
    EXPECT_EQ(about->Label12->text(), QStringLiteral("KM40512"));
    EXPECT_EQ(about->Label2->text(), QStringLiteral("IEC61850 Client / BACnet IP Slave - Converter"));
    EXPECT_EQ(about->Label6->text(), QStringLiteral("Software Code : "));
    about->LbButton1->click();
    EXPECT_EQ(about->result(), QDialog::Accepted);
}

} // namespace
