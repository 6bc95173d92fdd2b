// tessitor-cli ede, run as a process: the files, warnings, exit status.
#include "BACnet_Object_Types.h"
#include "Cli_Runner.h"
#include "EDE_Export.h"
#include "Param_Block.h"
#include "Test_Support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// A copy of a fixture project in a folder named Plant.
QString Copy_Project(const QTemporaryDir& root, const char* fixture)
{
    // The fixture is copied into a folder named Plant because the test below expects that folder's
    // name in the exported project name.
    const QString to = root.filePath(QStringLiteral("Plant"));
    QDir().mkpath(to);
    // Test_Data resolves the fixture folder under image/, so "ip_16" gives image/ip_16.
    const QString from = Test_Data(QStringLiteral("image/") + QLatin1String(fixture));
    // Only plain files are copied. A failed copy is a non-fatal expectation, so the test goes on
    // and fails later on the incomplete project.
    for (const QString& f : QDir(from).entryList(QDir::Files))
        EXPECT_TRUE(QFile::copy(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f));
    return to;
}

// The file without its time stamp line.
QByteArray Without_Stamp(const QByteArray& bytes)
{
    // Splitting on '\n' keeps each '\r' at the end of its piece, so the join below gives back the
    // exact bytes apart from the removed line.
    QList<QByteArray> lines = bytes.split('\n');
    // Index 2 is the third line, which holds the time stamp. A file of three lines or fewer comes
    // back unchanged; a four-line file loses its third line.
    if (lines.size() > 3)
        lines.removeAt(2);
    return lines.join('\n');
}

TEST(Cli_Ede, Writes_The_Stated_File_With_Warnings_On_Stderr)
{
    QTemporaryDir root;
    const QString project = Copy_Project(root, "ip_16");
    const QString out = root.filePath(QStringLiteral("plant.csv"));
    // The arguments are the command, the project folder and the output file, with no layout
    // option.
    const TCli_Run r = Run_Tessitor_Cli({QStringLiteral("ede"), project, out});
    // ASSERT ends the test on a non-zero exit and prints stderr to show why.
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    // stdout carries only the written path, in native separators and the local 8-bit encoding;
    // trimmed() drops the trailing newline.
    EXPECT_EQ(r.Out.trimmed(), QDir::toNativeSeparators(out).toLocal8Bit());
    // The fixture holds an empty mnemonic and a character Windows-1252 lacks.
    EXPECT_TRUE(r.Err.contains(QStringLiteral("BACnet in Read, row 4: the object name is empty")))
        << r.Err.toStdString();
    // Only the start of each message is matched, so the wording after it may change.
    EXPECT_TRUE(r.Err.contains(QStringLiteral("BACnet in Read, row 5: a character that Windows-1252")))
        << r.Err.toStdString();
    // Its type "Analog Input " with a trailing blank gives the device no object.
    EXPECT_TRUE(r.Err.contains(QStringLiteral("BACnet in Read, row 3: not exported: the device has no object")))
        << r.Err.toStdString();

    // The same bytes as the core's export with the folder's name, time stamp aside.
    TEDE_Options o;
    // Setting Project_Name to the folder's name makes the in-process export match what the command
    // derives from the project folder.
    o.Project_Name = QStringLiteral("Plant");
    // The reference bytes come from the library, in this process, built from the same two project
    // files the command reads.
    const TEDE_Export ede = Build_EDE_File(out, project + QStringLiteral("/ParGen.xml"),
                                           project + QStringLiteral("/BACnet_Slave_SetAccess.xml"), o);
    const QByteArray written = Read_Test_File(out);
    // The first line joins a fixed prefix with the folder name. It ends in CRLF, and empty fields
    // fill out the columns.
    EXPECT_TRUE(written.startsWith("PROJECT_NAME; Orvane-KD40417-Plant;;;;;;\r\n"));
    // Only the first generated file is compared. The time stamp differs from run to run, so it is
    // stripped from both sides.
    EXPECT_EQ(Without_Stamp(written), Without_Stamp(ede.Files[0].Bytes));
}

// The file lists the device the compiled image describes: the device
// instance of the parameter block on every line, and as many objects of
// each type as the block counts.
TEST(Cli_Ede, Lists_The_Device_Of_The_Compiled_Image)
{
    // Each fixture is paired with the parameter block offset that holds its device instance, which
    // differs between the IP and MS/TP images.
    const std::pair<const char*, int> fixtures[] = {{"ip_16", Param_Offset::IP_Device_Identifier},
                                                    {"mstp_32", Param_Offset::MSTP_Device_Instance}};
    for (const auto& [fixture, instance_offset] : fixtures) {
        SCOPED_TRACE(fixture);
        QTemporaryDir root;
        const QString project = Copy_Project(root, fixture);
        // compile writes the bank images into root/bin; bank1.bin holds the parameter block that
        // the rest of this test reads.
        const TCli_Run compiled = Run_Tessitor_Cli(
            {QStringLiteral("compile"), project, QStringLiteral("--out"), root.filePath(QStringLiteral("bin"))});
        ASSERT_EQ(compiled.Exit, 0) << compiled.Err.toStdString();
        const QByteArray bank1 = Read_Test_File(root.filePath(QStringLiteral("bin/bank1.bin")));
        // The size must equal Param_Block_Size exactly, so the memcpy below neither reads past the
        // data nor leaves the block partly filled.
        ASSERT_EQ(bank1.size(), Param_Block_Size);
        TParam_Block block;
        std::memcpy(block.Bytes.data(), bank1.constData(), Param_Block_Size);
        // The expected instance is kept as decimal text so it can be compared directly with CSV
        // fields.
        const QString instance = QString::number(block.Get_U32(instance_offset));
        std::map<QString, int> image_counts; // EDE object type -> objects
        // Groups with a zero count are skipped, so the map holds only types that have objects,
        // like the counts gathered from the CSV.
        for (int g = 0; g < BACnet_Image_Groups; ++g)
            if (const uint32_t n = block.Get_U32(Count_Offset(g)))
                image_counts[QString::number(BACnet_Type_Of_Group(g)->EDE_Type)] = static_cast<int>(n);

        // Both layouts must describe the same device with the same objects.
        for (const char* layout : {"stated", "standard"}) {
            SCOPED_TRACE(layout);
            const bool standard = QLatin1String(layout) == QLatin1String("standard");
            // Both layouts write to the same path, so each run overwrites the file of the one
            // before.
            const QString out = root.filePath(QStringLiteral("plant.csv"));
            const TCli_Run r = Run_Tessitor_Cli(
                {QStringLiteral("ede"), project, out, QStringLiteral("--layout"), QString::fromLatin1(layout)});
            ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
            // By position: device obj.-instance, object-type, object-instance.
            std::map<QString, int> counts;
            const QList<QByteArray> lines = Read_Test_File(out).split('\n');
            // Data rows start after the header lines: line index 7 for the stated layout and 8 for
            // the standard one.
            for (qsizetype i = standard ? 8 : 7; i < lines.size(); ++i) {
                // The file ends in CRLF, so the split leaves an empty last piece, which is skipped
                // here.
                if (lines[i].isEmpty())
                    continue;
                // Only the last field keeps the '\r'. Fields 1, 3 and 4 are read clean as long as
                // there are at least five fields.
                const QList<QByteArray> f = lines[i].split(';');
                ASSERT_GE(f.size(), 5);
                EXPECT_EQ(QString::fromLatin1(f[1]), instance) << lines[i].toStdString();
                const QString type = QString::fromLatin1(f[3]);
                // The device line names itself: its object instance equals the device instance,
                // and it is not counted.
                if (type == QString::number(EDE_Type_Device)) {
                    EXPECT_EQ(QString::fromLatin1(f[4]), instance);
                    continue;
                }
                // Instances follow each other within a type, from 0.
                EXPECT_EQ(QString::fromLatin1(f[4]), QString::number(counts[type]++)) << lines[i].toStdString();
            }
            // Map equality also fails when the CSV has a type that the image does not count, or
            // the other way round.
            EXPECT_EQ(counts, image_counts);
        }
    }
}

TEST(Cli_Ede, Standard_Layout_With_Name_And_Version)
{
    QTemporaryDir root;
    const QString project = Copy_Project(root, "mstp_32");
    const QString out = root.filePath(QStringLiteral("site.csv"));
    // --name replaces the project name taken from the folder, and --layout-version sets the
    // standard layout's version line.
    const TCli_Run r = Run_Tessitor_Cli({QStringLiteral("ede"), project, out, QStringLiteral("--layout"),
                                         QStringLiteral("standard"), QStringLiteral("--layout-version"),
                                         QStringLiteral("2"), QStringLiteral("--name"), QStringLiteral("Site A")});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    const QByteArray written = Read_Test_File(out);
    // The leading "\r\n" makes sure the key starts a line.
    EXPECT_TRUE(written.contains("\r\nPROJECT_NAME;Site A;")) << written.toStdString();
    EXPECT_TRUE(written.contains("\r\nVERSION_OF_LAYOUT;2;")) << written.toStdString();
    // The standard layout also writes companion files next to the output, named after its base
    // name with _ObjTypes and _Units added.
    EXPECT_TRUE(Read_Test_File(root.filePath(QStringLiteral("site_ObjTypes.csv"))).contains("\r\n8;device\r\n"));
    EXPECT_TRUE(Read_Test_File(root.filePath(QStringLiteral("site_Units.csv"))).startsWith("# code;unit\r\n"));
}

TEST(Cli_Ede, Stops_And_Refuses_Without_Writing)
{
    QTemporaryDir root;
    const QString project = Copy_Project(root, "ip_16");
    const QString out = root.filePath(QStringLiteral("plant.csv"));
    // Each case gives the arguments after "ede", the expected exit status and a piece of the
    // expected stderr.
    struct TCase
    {
        QStringList Args;
        int Exit;
        const char* Err;
    };
    // Command line faults exit 2. Faults met while running exit 1: a missing project folder or an
    // output that cannot be written.
    const TCase cases[] = {
        {{}, 2, "usage"},
        {{project}, 2, "usage"},
        {{project, out, out}, 2, "usage"},
        {{project, out, QStringLiteral("--fast")}, 2, "usage"},
        {{project, out, QStringLiteral("--name")}, 2, "usage"},
        {{project, out, QStringLiteral("--layout"), QStringLiteral("big")}, 2, "--layout is stated or standard"},
        {{project, out, QStringLiteral("--layout"), QStringLiteral("standard"), QStringLiteral("--layout-version"),
          QStringLiteral("2.2")},
         2,
         "--layout-version is 2.3 or 2"},
        {{project, out, QStringLiteral("--layout-version"), QStringLiteral("2")}, 2, "--layout standard only"},
        {{root.filePath(QStringLiteral("none")), out}, 1, "is not a folder"},
        {{project, root.filePath(QStringLiteral("no/plant.csv"))}, 1, "Cannot write"},
    };
    // Every case runs on the same intact project copy. None of them is expected to write
    // plant.csv.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const TCli_Run r = Run_Tessitor_Cli(QStringList{QStringLiteral("ede")} + c.Args);
        EXPECT_EQ(r.Exit, c.Exit);
        // Nothing is written, so the path is never printed on stdout.
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_TRUE(r.Err.contains(QLatin1String(c.Err))) << r.Err.toStdString();
    }

    // A project whose access file lacks BACnet_in_Write: exit 1, no file.
    Write_Test_File(project + QStringLiteral("/BACnet_Slave_SetAccess.xml"),
                    "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>");
    // The access file is overwritten only after the cases above, so they all ran on the intact
    // project.
    const TCli_Run r = Run_Tessitor_Cli({QStringLiteral("ede"), project, out});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("BACnet_in_Write"))) << r.Err.toStdString();
    // root holds only the Plant folder. No file at its top level shows that plant.csv was never
    // written, here or in any case above.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files).size(), 0);
}

} // namespace
