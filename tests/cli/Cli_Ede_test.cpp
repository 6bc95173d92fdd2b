// tessitor-cli ede, run as a process: the files, warnings, exit status.
#include "Cli_Runner.h"
#include "EDE_Export.h"
#include "Test_Support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A copy of a fixture project in a folder named Plant.
QString Copy_Project(const QTemporaryDir& root, const char* fixture)
{
    const QString to = root.filePath(QStringLiteral("Plant"));
    QDir().mkpath(to);
    const QString from = Test_Data(QStringLiteral("image/") + QLatin1String(fixture));
    for (const QString& f : QDir(from).entryList(QDir::Files))
        EXPECT_TRUE(QFile::copy(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f));
    return to;
}

// The file without its time stamp line.
QByteArray Without_Stamp(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() > 3)
        lines.removeAt(2);
    return lines.join('\n');
}

TEST(Cli_Ede, Writes_The_Stated_File_With_Warnings_On_Stderr)
{
    QTemporaryDir root;
    const QString project = Copy_Project(root, "ip_16");
    const QString out = root.filePath(QStringLiteral("plant.csv"));
    const TCli_Run r = Run_Tessitor_Cli({QStringLiteral("ede"), project, out});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out.trimmed(), QDir::toNativeSeparators(out).toLocal8Bit());
    // The fixture holds an empty mnemonic and a character Windows-1252 lacks.
    EXPECT_TRUE(r.Err.contains(QStringLiteral("BACnet in Read, row 4: the object name is empty")))
        << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("BACnet in Read, row 5: a character that Windows-1252")))
        << r.Err.toStdString();

    // The same bytes as the core's export with the folder's name, time stamp aside.
    TEDE_Options o;
    o.Project_Name = QStringLiteral("Plant");
    const TEDE_Export ede = Build_EDE_File(out, project + QStringLiteral("/ParGen.xml"),
                                           project + QStringLiteral("/BACnet_Slave_SetAccess.xml"), o);
    const QByteArray written = Read_Test_File(out);
    EXPECT_TRUE(written.startsWith("PROJECT_NAME; Orvane-KD40417-Plant;;;;;;\r\n"));
    EXPECT_EQ(Without_Stamp(written), Without_Stamp(ede.Files[0].Bytes));
}

TEST(Cli_Ede, Standard_Layout_With_Name_And_Version)
{
    QTemporaryDir root;
    const QString project = Copy_Project(root, "mstp_32");
    const QString out = root.filePath(QStringLiteral("site.csv"));
    const TCli_Run r = Run_Tessitor_Cli({QStringLiteral("ede"), project, out, QStringLiteral("--layout"),
                                         QStringLiteral("standard"), QStringLiteral("--layout-version"),
                                         QStringLiteral("2"), QStringLiteral("--name"), QStringLiteral("Site A")});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    const QByteArray written = Read_Test_File(out);
    EXPECT_TRUE(written.contains("\r\nPROJECT_NAME;Site A;")) << written.toStdString();
    EXPECT_TRUE(written.contains("\r\nVERSION_OF_LAYOUT;2;")) << written.toStdString();
    EXPECT_TRUE(Read_Test_File(root.filePath(QStringLiteral("site_ObjTypes.csv"))).contains("\r\n8;device\r\n"));
    EXPECT_TRUE(Read_Test_File(root.filePath(QStringLiteral("site_Units.csv"))).startsWith("# code;unit\r\n"));
}

TEST(Cli_Ede, Stops_And_Refuses_Without_Writing)
{
    QTemporaryDir root;
    const QString project = Copy_Project(root, "ip_16");
    const QString out = root.filePath(QStringLiteral("plant.csv"));
    struct TCase
    {
        QStringList Args;
        int Exit;
        const char* Err;
    };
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
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const TCli_Run r = Run_Tessitor_Cli(QStringList{QStringLiteral("ede")} + c.Args);
        EXPECT_EQ(r.Exit, c.Exit);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_TRUE(r.Err.contains(QLatin1String(c.Err))) << r.Err.toStdString();
    }

    // A project whose access file lacks BACnet_in_Write: exit 1, no file.
    Write_Test_File(project + QStringLiteral("/BACnet_Slave_SetAccess.xml"),
                    "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>");
    const TCli_Run r = Run_Tessitor_Cli({QStringLiteral("ede"), project, out});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("BACnet_in_Write"))) << r.Err.toStdString();
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files).size(), 0);
}

} // namespace
