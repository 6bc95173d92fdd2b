// tessitor-cli check, run as a process: its lines and exit status.
#include "Test_Support.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TRun
{
    int Exit = -1;
    QString Out;
};

TRun Cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(TESSITOR_STAGE_DIR "/tessitor-cli"), QStringList{QStringLiteral("check")} + args);
    TRun r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        ADD_FAILURE() << "tessitor-cli did not run: " << p.errorString().toStdString();
        return r;
    }
    r.Exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return r;
}

TEST(Cli_Check, Prints_A_Line_Per_Check_And_Exits_1_Unless_All_Pass)
{
    QTemporaryDir d;
    const TRun empty = Cli({d.path()});
    EXPECT_EQ(empty.Exit, 0);
    EXPECT_EQ(empty.Out, QStringLiteral("communication: ok\niec61850: ok\n"));

    Write_Test_File(d.path() + QStringLiteral("/IEC_61850_Client.xml"),
                    "<IEC_68850_Client><List_ICD_Files/><List_DA_Selected><DA_Item Index=\"0\" bType=\"INT32\" "
                    "fc=\"MX\" Reference=\"R\" IPAddress=\"10.0.0.1\" Port=\"102\" OnChange=\"N\" OnCMD=\"N\" "
                    "OnTimer=\"Y\" Time=\"0\" Position=\"1\" StartBit=\"0\" ReadWrite=\"Read\" Convertion=\"None\" "
                    "MoltFact=\"None\" Mnemonic=\"\"/></List_DA_Selected></IEC_68850_Client>");
    const TRun bad = Cli({d.path()});
    EXPECT_EQ(bad.Exit, 1);
    EXPECT_EQ(bad.Out,
              QStringLiteral("communication: ok\niec61850: Error row 1!! Time must be between 1 and 100000000 ms\n"));

    EXPECT_EQ(Cli({d.path() + QStringLiteral("/none")}).Exit, 2);
    EXPECT_EQ(Cli({}).Exit, 2);
    EXPECT_EQ(Cli({d.path(), QStringLiteral("--what")}).Exit, 2);
}

} // namespace
