// tessitor-cli compile, end to end: the staged executable on small projects.
#include "Bank_Compiler.h"
#include "Cli_Runner.h"
#include "Test_Support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TCli_Run Run_Cli(const QStringList& args)
{
    // Every run is prefixed with the "compile" subcommand.
    return Run_Tessitor_Cli(QStringList{QStringLiteral("compile")} + args);
}

// A copy of a fixture project in a folder of its own, without "bin".
void Copy_Fixture(const QString& name, const QString& to)
{
    // Only files are copied, so any subfolder in the fixture, such as bin, is left behind. A
    // failed ASSERT here ends only this helper, not the calling test.
    const QString from = Test_Data(QStringLiteral("image/") + name);
    for (const QString& f : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f));
}

QByteArray Bank_At(const QString& dir, int n)
{
    // Bank_File_Name gives the file name of bank n inside dir.
    return Read_Test_File(dir + QLatin1Char('/') + Bank_File_Name(n));
}

struct TSuccess_Case
{
    const char* Project;
    // Each expected part must appear in the printed line at the same position.
    std::vector<const char*> Lines; // a part of each printed line, in order
};

TEST(Cli_Compile, Compiles_Both_Kinds_Into_The_Project_Bin_Folder)
{
    const TSuccess_Case cases[] = {
        {"ip_16",
         {"bank1.bin 2048 bytes, checksum 6814", "bank2.bin 78 bytes, 1 variables, 0 data sets",
          "bank3.bin 67584 bytes, 6 BACnet objects, names of up to 16 characters"}},
        {"mstp_32",
         {"bank1.bin 2048 bytes, checksum 4853", "bank2.bin 299 bytes, 1 variables, 2 data sets, 3 data-set members",
          "bank3.bin 67584 bytes, 4 BACnet objects, names of up to 32 characters"}},
    };
    for (const TSuccess_Case& sc : cases) {
        SCOPED_TRACE(sc.Project);
        QTemporaryDir project;
        Copy_Fixture(QString::fromLatin1(sc.Project), project.path());
        const TCli_Run r = Run_Cli({project.path()});
        ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.isEmpty());
        // Only non-empty lines are kept, so a trailing newline adds no fourth line.
        const QStringList lines = QString::fromLocal8Bit(r.Out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << r.Out.toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(lines[i].contains(QLatin1String(sc.Lines[i]))) << lines[i].toStdString();

        // The files are the compiler's banks, byte for byte.
        const QString bin = project.path() + QStringLiteral("/bin");
        TBank_Compiler c;
        // The in-process compiler on the same project must yield the same three banks that the CLI
        // wrote to bin.
        c.Compile_Image(Project_Files_In(project.path()));
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(Bank_At(bin, n), c.Bank(n)) << "bank" << n;
        // Bank 1 is 2048 bytes (0x800), so 0x7FC starts its last four bytes. They are compared
        // again on their own.
        EXPECT_EQ(Bank_At(bin, 1).mid(0x7FC), c.Bank(1).mid(0x7FC));
    }
}

TEST(Cli_Compile, Out_Writes_Elsewhere_And_Leaves_The_Project_Alone)
{
    QTemporaryDir project, out;
    Copy_Fixture(QStringLiteral("ip_16"), project.path());
    const QString target = out.path() + QStringLiteral("/nested/banks");
    // The --out option comes before the project path. Missing parent folders such as "nested" are
    // created.
    const TCli_Run r = Run_Cli({QStringLiteral("--out"), target, project.path()});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_EQ(Bank_At(target, 2).size(), 78);
    EXPECT_EQ(Bank_At(target, 3).size(), 67584);
    // With --out, nothing is written under the project.
    EXPECT_FALSE(QFileInfo::exists(project.path() + QStringLiteral("/bin")));
}

TEST(Cli_Compile, Stopped_Compilation_Exits_1_Without_Touching_Banks)
{
    QTemporaryDir project;
    Copy_Fixture(QStringLiteral("ip_16"), project.path());
    // The first compile must succeed, so bank files exist to compare against after the failed one.
    ASSERT_EQ(Run_Cli({project.path()}).Exit, 0);
    const QString bin = project.path() + QStringLiteral("/bin");
    const QByteArray before[] = {Bank_At(bin, 1), Bank_At(bin, 2), Bank_At(bin, 3)};

    // A Binary Input row with Length left empty stops compilation. The error names the file, the
    // table, the row and the Length field.
    Write_Test_File(project.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml"),
                    "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Binary Input\" Eng_Unit=\"95\" Position=\"0\" "
                    "Bit=\"5\" Length=\"\" Swap=\"N\" Mnemonic=\"Alarm\"/></BACnet_in_Read><BACnet_in_Write/>"
                    "</BACnet_to_Modbus>");
    const TCli_Run r = Run_Cli({project.path()});
    EXPECT_EQ(r.Exit, 1);
    // Nothing goes to standard output, and each bank stays byte for byte as before.
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(r.Err.contains(QStringLiteral("BACnet_Slave_SetAccess.xml, BACnet_in_Read row 1")))
        << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Length"))) << r.Err.toStdString();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(Bank_At(bin, n), before[n - 1]) << "bank" << n;

    // The same into a fresh --out folder creates nothing there.
    QTemporaryDir out;
    // The --out option is also accepted after the path. On failure, the target folder is not
    // created.
    EXPECT_EQ(Run_Cli({project.path(), QStringLiteral("--out"), out.path() + QStringLiteral("/b")}).Exit, 1);
    EXPECT_FALSE(QFileInfo::exists(out.path() + QStringLiteral("/b")));
}

TEST(Cli_Compile, Bad_Command_Lines)
{
    QTemporaryDir d;
    struct TCase
    {
        QStringList Args;
        int Exit;
        const char* Err;
    };
    // Usage errors (no arguments, two paths, --out without a value, an unknown option) exit 2. A
    // project path that is not a folder exits 1.
    const TCase cases[] = {
        {{}, 2, "usage"},
        {{d.path(), d.path()}, 2, "usage"},
        {{d.path(), QStringLiteral("--out")}, 2, "--out"},
        {{d.path(), QStringLiteral("--fast")}, 2, "usage"},
        {{d.path() + QStringLiteral("/no_such_project")}, 1, "is not a folder"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const TCli_Run r = Run_Cli(c.Args);
        EXPECT_EQ(r.Exit, c.Exit);
        EXPECT_TRUE(r.Err.contains(QLatin1String(c.Err))) << r.Err.toStdString();
    }
    // None of the bad runs creates anything in the folder passed to it.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
}

} // namespace
