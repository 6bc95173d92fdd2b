// tessitor-cli check, run as a process: its lines and exit status.
#include "Cli_Runner.h"
#include "Test_Support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TCli_Run Cli(const QStringList& args)
{
    return Run_Tessitor_Cli(QStringList{QStringLiteral("check")} + args);
}

TEST(Cli_Check, Prints_A_Line_Per_Check_And_Exits_1_Unless_All_Pass)
{
    QTemporaryDir d;
    const TCli_Run empty = Cli({d.path()});
    EXPECT_EQ(empty.Exit, 0);
    EXPECT_EQ(empty.Out, "communication: ok\niec61850: ok\nbacnet: ok\n");

    Write_Test_File(d.path() + QStringLiteral("/IEC_61850_Client.xml"),
                    "<IEC_68850_Client><List_ICD_Files/><List_DA_Selected><DA_Item Index=\"0\" bType=\"INT32\" "
                    "fc=\"MX\" Reference=\"R\" IPAddress=\"10.0.0.1\" Port=\"102\" OnChange=\"N\" OnCMD=\"N\" "
                    "OnTimer=\"Y\" Time=\"0\" Position=\"1\" StartBit=\"0\" ReadWrite=\"Read\" Convertion=\"None\" "
                    "MoltFact=\"None\" Mnemonic=\"\"/></List_DA_Selected></IEC_68850_Client>");
    const TCli_Run bad = Cli({d.path()});
    EXPECT_EQ(bad.Exit, 1);
    EXPECT_EQ(bad.Out,
              "communication: ok\niec61850: Error row 1!! Time must be between 1 and 100000000 ms\nbacnet: ok\n");

    EXPECT_EQ(Cli({d.path() + QStringLiteral("/none")}).Exit, 2);
    EXPECT_EQ(Cli({}).Exit, 2);
    EXPECT_EQ(Cli({d.path(), QStringLiteral("--what")}).Exit, 2);
}

} // namespace
