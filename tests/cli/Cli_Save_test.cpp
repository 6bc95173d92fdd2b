// tessitor-cli compile and ede on hostile targets: a special file in place of
// an output (or of a companion) is refused and stays as it was; a full disk
// exits 1 with the system's reason and leaves the old files whole; a link
// loop is named as such.
#include "Cli_Runner.h"
#include "Test_Support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Copies the fixture's plain files into the given folder, creating it first.
QString Copy_Project(const QString& to, const char* fixture)
{
    QDir().mkpath(to);
    const QString from = Test_Data(QStringLiteral("image/") + QLatin1String(fixture));
    for (const QString& f : QDir(from).entryList(QDir::Files))
        EXPECT_TRUE(QFile::copy(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f));
    return to;
}

// The kinds of node placed where an output file would go.
enum class TNode { Device, Fifo, Folder };

// Puts a private node at path (never the system's own); false when this
// process may not make it.
bool Make_Node(TNode node, const QString& path)
{
    // encodeName gives the path in the file system's encoding for the POSIX calls below.
    const QByteArray native = QFile::encodeName(path);
    switch (node) {
    case TNode::Device:
        // A character device with mode 0600. Making one usually needs privilege, so this returns
        // false for an ordinary user.
        return ::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    case TNode::Fifo:
        return ::mkfifo(native.constData(), 0600) == 0;
    case TNode::Folder:
        return QDir().mkpath(path);
    }
    // Reached only for a value outside the three cases.
    return false;
}

mode_t Mode_Of(const QString& path)
{
    // Zero-initialised before lstat fills it.
    struct stat st
    {};
    // lstat does not follow links, so the node's own type and permissions are returned. The result
    // is 0 when the path cannot be examined, for example after the node was removed.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

TEST(Cli_Save, Special_Files_In_Place_Of_An_Output_Are_Refused_And_Kept)
{
    struct TCase
    {
        const char* Name;
        TNode Node;
        const char* Node_Name; // in the output folder
        // OUT is replaced by the real output folder before the run.
        QStringList Args;      // after the project; OUT stands for the output folder
        const char* Reason;
    };
    // The bank cases block the second or third bank file. The final listing shows that bank1.bin
    // was not written before the refusal either.
    const TCase cases[] = {
        {"ede onto a device", TNode::Device, "plant.csv", {QStringLiteral("OUT/plant.csv")}, "it is a device"},
        {"ede onto a FIFO", TNode::Fifo, "plant.csv", {QStringLiteral("OUT/plant.csv")}, "it is a FIFO"},
        {"ede onto a folder", TNode::Folder, "plant.csv", {QStringLiteral("OUT/plant.csv")}, "it is a folder"},
        {"ede companion a FIFO",
         TNode::Fifo,
         "plant_ObjTypes.csv",
         {QStringLiteral("OUT/plant.csv"), QStringLiteral("--layout"), QStringLiteral("standard")},
         "it is a FIFO"},
        {"bank onto a device",
         TNode::Device,
         "bank2.bin",
         {QStringLiteral("--out"), QStringLiteral("OUT")},
         "it is a device"},
        {"bank onto a FIFO",
         TNode::Fifo,
         "bank3.bin",
         {QStringLiteral("--out"), QStringLiteral("OUT")},
         "it is a FIFO"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir root;
        const QString project = Copy_Project(root.filePath(QStringLiteral("Plant")), "ip_16");
        const QString out = root.filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        const QString node = out + QLatin1Char('/') + QLatin1String(c.Node_Name);
        // GTEST_SKIP ends the whole test, so any remaining cases are skipped as well.
        if (!Make_Node(c.Node, node))
            GTEST_SKIP() << "cannot make a device node here";
        const mode_t before = Mode_Of(node);
        // A case whose first argument is --out runs compile; every other case runs ede.
        QStringList args{
            QString::fromLatin1(c.Args.size() > 1 && c.Args[0] == QLatin1String("--out") ? "compile" : "ede"), project};
        // a is a copy, so replace() leaves c.Args as it was.
        for (QString a : c.Args)
            args << a.replace(QStringLiteral("OUT"), out);
        const TCli_Run r = Run_Tessitor_Cli(args);
        EXPECT_EQ(r.Exit, 1);
        EXPECT_TRUE(r.Err.contains(QLatin1String(c.Reason))) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QLatin1String(c.Node_Name))) << r.Err.toStdString();
        // An unchanged mode shows the node was neither replaced by a regular file nor removed.
        EXPECT_EQ(Mode_Of(node), before);
        // Nothing else was written beside it.
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QLatin1String(c.Node_Name)});
    }
}

// A full disk (a small tmpfs inside the temporary folder): both commands
// exit 1 with the system's reason, and the files of an earlier run stay.
TEST(Cli_Save, A_Full_Disk_Exits_1_And_Keeps_The_Old_Files)
{
    QTemporaryDir root;
    const QString project = Copy_Project(root.filePath(QStringLiteral("Plant")), "ip_16");
    const QString mnt = root.filePath(QStringLiteral("small"));
    QDir().mkpath(mnt);
    // Mounting needs privilege; without it the test is skipped. The 200k size keeps the disk quick
    // to fill.
    if (::mount("tmpfs", QFile::encodeName(mnt).constData(), "tmpfs", 0, "size=200k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // The guard is declared after root, so it unmounts before root removes its folder. MNT_DETACH
    // detaches the mount even while it is still busy.
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(mnt).constData(), MNT_DETACH); });

    // The earlier run writes a full set of bank and EDE files while space remains.
    ASSERT_EQ(Run_Tessitor_Cli({QStringLiteral("compile"), project, QStringLiteral("--out"), mnt}).Exit, 0);
    ASSERT_EQ(Run_Tessitor_Cli({QStringLiteral("ede"), project, mnt + QStringLiteral("/plant.csv"),
                                QStringLiteral("--layout"), QStringLiteral("standard")})
                  .Exit,
              0);
    std::map<QString, QByteArray> before;
    for (const QString& f : QDir(mnt).entryList(QDir::Files))
        before[f] = Read_Test_File(mnt + QLatin1Char('/') + f);
    // Fill what is left.
    QFile filler(mnt + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // 4096-byte blocks are written until a write comes up short or a flush fails, which happens
    // once the tmpfs is full.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();

    // Both commands are rerun onto the same targets on the full disk.
    for (const QStringList& args : {QStringList{QStringLiteral("compile"), project, QStringLiteral("--out"), mnt},
                                    QStringList{QStringLiteral("ede"), project, mnt + QStringLiteral("/plant.csv"),
                                                QStringLiteral("--layout"), QStringLiteral("standard")}}) {
        SCOPED_TRACE(args.first().toStdString());
        const TCli_Run r = Run_Tessitor_Cli(args);
        EXPECT_EQ(r.Exit, 1);
        // The reason is the system's text for a full disk.
        EXPECT_TRUE(r.Err.contains(QStringLiteral("No space left on device"))) << r.Err.toStdString();
        // Each old file keeps its old bytes, so a failed rewrite never truncated it.
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(Read_Test_File(mnt + QLatin1Char('/') + name), bytes) << name.toStdString();
        QStringList now = QDir(mnt).entryList(QDir::Files | QDir::Hidden);
        now.removeAll(QStringLiteral("filler"));
        // With filler left out of the count, the number of files is unchanged, so no partial or
        // temporary file remains.
        EXPECT_EQ(now.size(), static_cast<qsizetype>(before.size())) << now.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(Cli_Save, A_Link_Loop_Is_Named)
{
    QTemporaryDir root;
    const QString a = root.filePath(QStringLiteral("a.scd"));
    const QString b = root.filePath(QStringLiteral("b.scd"));
    // a points to b and b to a, so resolving either never ends and the system reports a loop of
    // links.
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    const TCli_Run scl = Run_Tessitor_Cli({QStringLiteral("scl"), a});
    // scl only has to fail; ede below must exit exactly 1.
    EXPECT_NE(scl.Exit, 0);
    EXPECT_TRUE(scl.Err.contains(QStringLiteral("a loop of symbolic links"))) << scl.Err.toStdString();

    const QString project = Copy_Project(root.filePath(QStringLiteral("Plant")), "ip_16");
    // The looping link is given as ede's output file.
    const TCli_Run ede = Run_Tessitor_Cli({QStringLiteral("ede"), project, a});
    EXPECT_EQ(ede.Exit, 1);
    EXPECT_TRUE(ede.Err.contains(QStringLiteral("a loop of symbolic links"))) << ede.Err.toStdString();
}
