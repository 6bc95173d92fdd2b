// The checks of a project's files without a window, one line per check.
#include "BACnet_Access_Check.h"
#include "Project_Check.h"
#include "Test_Support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList Lines(const std::vector<TProject_Check_Line>& lines)
{
    QStringList out;
    for (const TProject_Check_Line& l : lines)
        out << l.Text();
    return out;
}

const QByteArray Var = "<DA_Item Index=\"0\" bType=\"BOOLEAN\" fc=\"ST\" Reference=\"R\" IPAddress=\"10.0.0.1\" "
                       "Port=\"%1\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Position=\"1\" StartBit=\"0\" "
                       "ReadWrite=\"Read\" Convertion=\"None\" MoltFact=\"None\" Mnemonic=\"\"/>";

QByteArray Iec(const char* port)
{
    return "<IEC_68850_Client><List_ICD_Files/><List_DA_Selected>" + QByteArray(Var).replace("%1", port) +
           "</List_DA_Selected></IEC_68850_Client>";
}

TEST(Project_Check, One_Line_Per_Check_In_Step_Order)
{
    struct TCase
    {
        QByteArray ParGen; // empty: no file
        QByteArray Iec;
        QStringList Lines;
        bool Passed;
    };
    const TCase cases[] = {
        {"", "", {"communication: ok", "iec61850: ok", "bacnet: ok"}, true},
        {"<Par_Gen/>", Iec("102"), {"communication: ok", "iec61850: ok", "bacnet: ok"}, true},
        {"<Par_Gen><IEC61850_Client_IP1>999</IEC61850_Client_IP1></Par_Gen>",
         Iec("70000"),
         {"communication: Error IEC61850 Client!! IP Address 1 must be between 0 and 255",
          "iec61850: Error row 1!! Port must be between 0 and 65535", "bacnet: ok"},
         false},
    };
    for (const TCase& k : cases) {
        QTemporaryDir d;
        if (!k.ParGen.isEmpty())
            Write_Test_File(d.path() + QStringLiteral("/ParGen.xml"), k.ParGen);
        if (!k.Iec.isEmpty())
            Write_Test_File(d.path() + QStringLiteral("/IEC_61850_Client.xml"), k.Iec);
        const auto lines = Check_Project(d.path());
        EXPECT_EQ(Lines(lines), k.Lines);
        EXPECT_EQ(Project_Check_Passed(lines), k.Passed);
    }

    // A file that cannot be loaded: "error: " and why.
    QTemporaryDir d;
    Write_Test_File(d.path() + QStringLiteral("/IEC_61850_Client.xml"), "<IEC_68850_Client>");
    const auto lines = Check_Project(d.path());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1].Text().startsWith(QStringLiteral("iec61850: error: "))) << lines[1].Text().toStdString();
    EXPECT_TRUE(lines[1].Text().contains(QStringLiteral("IEC_61850_Client.xml: line 1")));
    EXPECT_FALSE(Project_Check_Passed(lines));

    // The BACnet line is the BACnet window's check over the whole file.
    Write_Test_File(d.path() + QStringLiteral("/IEC_61850_Client.xml"), Iec("102"));
    Write_Test_File(d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml"),
                    "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"\" "
                    "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"T\"/></BACnet_in_Read>"
                    "<BACnet_in_Write/></BACnet_to_Modbus>");
    const auto with_bacnet = Check_Project(d.path());
    ASSERT_EQ(with_bacnet.size(), 3u);
    EXPECT_EQ(with_bacnet[2].Text(), BACnet_Check_Line(d.path()));
    EXPECT_TRUE(with_bacnet[2].Text().startsWith(QStringLiteral("bacnet: Error")))
        << with_bacnet[2].Text().toStdString();
    EXPECT_FALSE(Project_Check_Passed(with_bacnet));
}

} // namespace
