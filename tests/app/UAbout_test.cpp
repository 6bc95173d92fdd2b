/*
 * Builds the main window on a test program state, finds its about box as a child, and checks its
 * size, its default captions and its OK button. It then fills every text slot from the about
 * caption to the home hint with a marker "T" plus the slot number and calls the main window's
 * language change. Each caption, tooltip and accessible name must then show its own slot's marker,
 * while the version and the two codes keep their fixed text.
 */
#include "Test_Support.h"
#include "Text_Slots.h"
#include "UAbout.h"
#include "UTessitoreFirmWare.h"
#include "Window_Test.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

TEST(About_Box, Takes_Its_Captions_From_The_Text_Table_And_Keeps_The_Codes)
{
    TTest_Program program;
    TFTessitoreFirmWare w(program.State);
    // The about box is reached through the main window, so it exists as a child before any show.
    // ASSERT ends the test here instead of dereferencing a null pointer below.
    TFAbout* about = Child<TFAbout>(w, "FAbout");
    ASSERT_NE(about, nullptr);
    about->show();
    EXPECT_EQ(about->size(), QSize(425, 148));
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About..."));
    EXPECT_EQ(Child<QLabel>(*about, "Label2")->text(), QStringLiteral("IEC61850 Client / BACnet IP Slave - Converter"));
    EXPECT_EQ(Child<QLabel>(*about, "Label6")->text(), QStringLiteral("Software Code : "));
    EXPECT_EQ(Child<QPushButton>(*about, "LbButton1")->text(), QStringLiteral("OK"));
    EXPECT_FALSE(Child<QLabel>(*about, "Image2")->accessibleName().isEmpty());

    // Every caption follows a change of language; the codes and the version
    // (the text the version check compares) do not.
    for (int n = Text_About_Caption; n <= Text_About_Home_Hint; ++n)
        program.State.Texts[n] = QStringLiteral("T%1").arg(n);
    w.Change_Language();
    const std::pair<QString, int> captions[] = {
        {about->windowTitle(), Text_About_Caption},
        {Child<QLabel>(*about, "Label1")->text(), Text_About_Product},
        {Child<QLabel>(*about, "Label2")->text(), Text_About_Description},
        {Child<QLabel>(*about, "Label6")->text(), Text_About_SW_Code},
        {Child<QLabel>(*about, "Label3")->text(), Text_About_Version},
        {Child<QLabel>(*about, "Label8")->text(), Text_About_Doc_Code},
        {Child<QPushButton>(*about, "LbButton1")->text(), Text_About_OK},
        {Child<QLabel>(*about, "Label4")->toolTip(), Text_About_Home_Hint},
        {Child<QLabel>(*about, "Image2")->accessibleName(), Text_About_Home_Hint},
    };
    // The slot number is streamed after the check, so a failure names the text index behind the
    // wrong caption. For example, a bad OK button prints Text_About_OK's number.
    for (const auto& [shown, slot] : captions)
        EXPECT_EQ(shown, QStringLiteral("T%1").arg(slot)) << slot;
    EXPECT_EQ(Child<QLabel>(*about, "Label10")->text(), QStringLiteral("1.001"));
    EXPECT_EQ(Child<QLabel>(*about, "Label9")->text(), QStringLiteral("KX40512"));
    EXPECT_EQ(Child<QLabel>(*about, "Label12")->text(), QStringLiteral("KM40512"));

    Child<QPushButton>(*about, "LbButton1")->click();
    EXPECT_EQ(about->result(), QDialog::Accepted);
}

} // namespace
