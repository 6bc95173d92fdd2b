// The compile-and-write frame: files on disk, repeat compilations, and that a
// stopped compilation or a failed write leaves the earlier bank files alone.
#include "Bank_Test_Support.h"

#include "App_State.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Reads bank file n from dir under the name Bank_File_Name gives.
QByteArray Bank_File(const QString& dir, int n)
{
    return Read_Test_File(dir + QLatin1Char('/') + Bank_File_Name(n));
}

void Copy_Project(const QString& from, const TTemp_Project& to)
{
    // QFile::copy does not overwrite an existing file, so each target is removed first; only then
    // can a second fixture replace the first one's files.
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        QFile::remove(to.File(name));
        ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + name, to.File(name)));
    }
}

TEST(Bank_Compiler, New_Project_Writes_The_Three_Default_Banks)
{
    TTest_Program program;
    TApp_State& state = program.State;
    state.Dir_Project = program.Path(QStringLiteral("PROJECTS/Site"));
    Set_Files(state);
    ASSERT_TRUE(QDir().mkpath(state.Dir_Project + QStringLiteral("/bin")));

    const TCompile_Summary s = Compile_And_Write(state);
    // 3476 is 0x0D94, which bank 1 ends with as a little-endian 32-bit value.
    EXPECT_EQ(s.Checksum, 3476u);
    const QString bin = state.Dir_Project + QStringLiteral("/bin");
    const QByteArray b1 = Bank_File(bin, 1), b2 = Bank_File(bin, 2), b3 = Bank_File(bin, 3);
    ASSERT_EQ(b1.size(), 2048);
    EXPECT_EQ(TBytes(b1.end() - 4, b1.end()), (TBytes{0x94, 0x0D, 0x00, 0x00}));
    // A project with no files gives this 24-byte bank 2 and a bank 3 of 67584 zeros.
    EXPECT_EQ(TBytes(b2.begin(), b2.end()),
              (TBytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x18, 0, 0x08, 0, 0x18, 0, 0x08, 0}));
    ASSERT_EQ(b3.size(), 67584);
    EXPECT_TRUE(All_Zero(b3, 0, b3.size()));
}

TEST(Bank_Compiler, Files_Hold_Exactly_The_Compiled_Banks_And_Repeat)
{
    for (const char* project : {"ip_16", "mstp_32"}) {
        SCOPED_TRACE(project);
        const QString dir = Image_Fixture(QString::fromLatin1(project));
        QTemporaryDir out;
        TBank_Compiler c;
        c.Compile_Image(Project_Files_In(dir));
        // Each written file must equal the compiler's in-memory bank byte for byte.
        c.Write_Bank_Files(out.path());
        std::array<QByteArray, 3> first;
        for (int n = 1; n <= 3; ++n) {
            first[n - 1] = Bank_File(out.path(), n);
            EXPECT_EQ(first[n - 1], c.Bank(n));
        }
        // A second compilation, by a fresh compiler or the same one, gives the same bytes.
        Compile_And_Write(dir, out.path());
        c.Compile_Image(Project_Files_In(dir));
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(Bank_File(out.path(), n), first[n - 1]) << "bank" << n;
            EXPECT_EQ(c.Bank(n), first[n - 1]) << "bank" << n;
        }
    }
}

TEST(Bank_Compiler, Smaller_Project_After_A_Larger_One_Gives_Exactly_Its_Own_Bank2)
{
    TTemp_Project p;
    Copy_Project(Image_Fixture(QStringLiteral("mstp_32")), p);
    const QString bin = p.File(QStringLiteral("bin"));
    Compile_And_Write(p.Path());
    // mstp_32 gives a 299-byte bank 2 and ip_16 a 78-byte one, so a write that kept the old file's
    // tail would show here.
    ASSERT_EQ(Bank_File(bin, 2).size(), 299);

    Copy_Project(Image_Fixture(QStringLiteral("ip_16")), p);
    Compile_And_Write(p.Path());
    QTemporaryDir fresh;
    // A clean compilation of ip_16 into its own folder gives the bytes the reused project must
    // match.
    Compile_And_Write(Image_Fixture(QStringLiteral("ip_16")), fresh.path());
    EXPECT_EQ(Bank_File(bin, 2).size(), 78);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(Bank_File(bin, n), Bank_File(fresh.path(), n)) << "bank" << n;
}

// Each project file broken in turn: the compilation stops and the bank files
// of the earlier compilation stay byte for byte.
TEST(Bank_Compiler, Stopped_Compilation_Leaves_Earlier_Files)
{
    struct TBreak
    {
        const char* File;
        const char* Text;
    };
    // A ParGen.xml cut off before its closing tag, a ParGen.xml with this BACnet_NAME_STA, a
    // client file with another root element, and a slave file with no Write table.
    const TBreak breaks[] = {
        {"ParGen.xml", "<Par_Gen>"},
        {"ParGen.xml", "<Par_Gen><BACnet_NAME_STA>namewithsixteenc</BACnet_NAME_STA></Par_Gen>"},
        {"IEC_61850_Client.xml", "<IEC_68850_Client/>"},
        {"BACnet_Slave_SetAccess.xml", "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>"},
    };
    for (const TBreak& b : breaks) {
        SCOPED_TRACE(b.Text);
        TTemp_Project p;
        Copy_Project(Image_Fixture(QStringLiteral("ip_16")), p);
        const QString bin = p.File(QStringLiteral("bin"));
        TBank_Compiler c;
        c.Compile_Image(p.Files());
        c.Write_Bank_Files(bin);
        // The good compilation is written first, and these are its three files.
        const QByteArray before[] = {Bank_File(bin, 1), Bank_File(bin, 2), Bank_File(bin, 3)};

        p.Write(QString::fromLatin1(b.File), b.Text);
        // Compile_And_Write on the project path must throw and so write nothing.
        EXPECT_THROW(Compile_And_Write(p.Path()), TTessitor_Error);
        // The compiler that failed still holds, and would write, the earlier image.
        EXPECT_FALSE(Compile_Error(c, p.Files()).isEmpty());
        EXPECT_EQ(c.Bank(2), before[1]);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(Bank_File(bin, n), before[n - 1]) << "bank" << n;
        EXPECT_EQ(QDir(bin).entryList(QDir::Files).size(), 3) << "no temporary file left behind";
    }
}

TEST(Bank_Compiler, Write_Failures_Name_The_Place_And_Change_Nothing)
{
    TBank_Compiler c;
    // A compiler that has compiled nothing refuses to write.
    EXPECT_THROW(c.Write_Bank_Files(QDir::tempPath()), TTessitor_Error) << "nothing compiled yet";

    c.Compile_Image(Project_Files_In(Image_Fixture(QStringLiteral("ip_16"))));
    QTemporaryDir d;
    const QString blocker = d.path() + QStringLiteral("/plain_file");
    Write_Test_File(blocker, "x");
    try {
        // The bin folder cannot be made under a regular file, and the error must name that file.
        c.Write_Bank_Files(blocker + QStringLiteral("/bin"));
        FAIL() << "wrote under a plain file";
    } catch (const TTessitor_Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("plain_file"))) << e.message().toStdString();
    }

    // bank2.bin is a folder: its write fails, and bank1.bin, written before
    // it, must not have replaced the old one.
    const QString bin = d.path() + QStringLiteral("/bin");
    Write_Test_File(bin + QStringLiteral("/bank1.bin"), "old");
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/bank2.bin/inside")));
    try {
        c.Write_Bank_Files(bin);
        FAIL() << "wrote over a folder";
    } catch (const TTessitor_Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("bank2.bin"))) << e.message().toStdString();
    }
    // A failure on bank 2 must leave bank1.bin as it was and bank3.bin unwritten.
    EXPECT_EQ(Read_Test_File(bin + QStringLiteral("/bank1.bin")), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(bin + QStringLiteral("/bank3.bin")));
}

TEST(Bank_Compiler, No_Open_Project_Is_An_Error)
{
    TTest_Program program;
    // TTest_Program leaves no project open, and Compile_And_Write throws rather than compiling.
    EXPECT_THROW(Compile_And_Write(program.State), TTessitor_Error);
}

} // namespace
