// The one save path: a failed write (a full disk) leaves the old file whole
// and says why; a node that is not a regular file is never replaced; a set of
// files is swapped whole, and a kill at any step leaves the old set or,
// once its swap note is written, a set that the next look completes to the
// new one.
#include "File_Save.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QByteArray Read_All(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Put(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// What is in dir besides the given names: leftovers of a save.
QStringList Others(const QString& dir, const QStringList& names)
{
    QStringList out = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& n : names)
        out.removeAll(n);
    return out;
}

std::string Message_Of(const std::function<void()>& save)
{
    try {
        save();
    } catch (const TTessitor_Error& e) {
        return e.message().toStdString();
    }
    return "<no error>";
}

struct THook_Reset
{
    ~THook_Reset() { Set_Save_Fault_Hook(nullptr); }
};

} // namespace

TEST(File_Save, Writes_And_Replaces_Keeping_The_Mode_And_Leaving_Nothing_Beside)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("ParGen.xml"));
    Write_File_Atomic(path, "first");
    EXPECT_EQ(Read_All(path), "first");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    Write_File_Atomic(path, "second");
    EXPECT_EQ(Read_All(path), "second");
    struct stat st
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Others(tmp.path(), {QStringLiteral("ParGen.xml")}), QStringList());
}

// A link to a regular file stays a link; the file it names gets the text.
TEST(File_Save, A_Link_To_A_Regular_File_Replaces_The_File_It_Names)
{
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath(QStringLiteral("real"));
    const QString real = tmp.filePath(QStringLiteral("real/ParGen.xml"));
    const QString link = tmp.filePath(QStringLiteral("ParGen.xml"));
    Put(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    Write_File_Atomic(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read_All(real), "new");
}

// A full disk (or any failed write or flush) at each step: the save throws
// with the file and the system's reason, and the old file stays whole.
TEST(File_Save, A_Failed_Write_Or_Flush_Leaves_The_Old_File_And_Says_Why)
{
    const THook_Reset reset;
    for (const TSave_Step step : {TSave_Step::Write, TSave_Step::Sync}) {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("bank1.bin"));
        Put(path, "old contents");
        Set_Save_Fault_Hook([&](TSave_Step s, const QString&) { return s == step ? ENOSPC : 0; });
        const std::string m = Message_Of([&] { Write_File_Atomic(path, "new"); });
        EXPECT_NE(m.find("Cannot write " + QDir::toNativeSeparators(path).toStdString()), std::string::npos) << m;
        EXPECT_NE(m.find("No space left on device"), std::string::npos) << m;
        EXPECT_EQ(Read_All(path), "old contents");
        EXPECT_EQ(Others(tmp.path(), {QStringLiteral("bank1.bin")}), QStringList());
    }
}

// A real full disk: a small tmpfs mounted inside the temporary folder (only
// where this process may mount, as root may).
TEST(File_Save, A_Real_Full_Disk_Leaves_The_Old_File)
{
    QTemporaryDir tmp;
    const QString mnt = tmp.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mnt));
    if (::mount("tmpfs", QFile::encodeName(mnt).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const QString path = mnt + QStringLiteral("/Tessitor.xml");
    Put(path, "old settings");
    Put(mnt + QStringLiteral("/filler"), QByteArray(60 * 1024, 'x'));
    const std::string m = Message_Of([&] { Write_File_Atomic(path, QByteArray(8 * 1024, 'n')); });
    EXPECT_NE(m.find("No space left on device"), std::string::npos) << m;
    EXPECT_EQ(Read_All(path), "old settings");
    EXPECT_EQ(Others(mnt, {QStringLiteral("Tessitor.xml"), QStringLiteral("filler")}), QStringList());
    ::umount2(QFile::encodeName(mnt).constData(), MNT_DETACH);
}

// Nodes that are not regular files, directly and through a link: refused
// with a message naming the file, and the node is still what it was.
TEST(File_Save, Never_Replaces_What_Is_Not_A_Regular_File)
{
    enum class TNode { Device, Fifo, Folder, Link_To_Device, Link_To_Fifo, Link_To_Folder, Link_Loop };
    const struct
    {
        TNode Node;
        const char* Reason;
    } cases[] = {
        {TNode::Device, "it is a device"},
        {TNode::Fifo, "it is a FIFO"},
        {TNode::Folder, "it is a folder"},
        {TNode::Link_To_Device, "it is a device"},
        {TNode::Link_To_Fifo, "it is a FIFO"},
        {TNode::Link_To_Folder, "it is a folder"},
        {TNode::Link_Loop, "a loop of symbolic links"},
    };
    for (const auto& c : cases) {
        QTemporaryDir tmp;
        const QString node = tmp.filePath(QStringLiteral("node"));
        const QString target = tmp.filePath(QStringLiteral("out.csv"));
        const QByteArray native = QFile::encodeName(node);
        bool link = true;
        switch (c.Node) {
        case TNode::Device:
        case TNode::Link_To_Device:
            // A private node with the numbers of a null device, never the
            // system's own.
            if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                GTEST_SKIP() << "cannot make a device node here";
            link = c.Node == TNode::Link_To_Device;
            break;
        case TNode::Fifo:
        case TNode::Link_To_Fifo:
            ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
            link = c.Node == TNode::Link_To_Fifo;
            break;
        case TNode::Folder:
        case TNode::Link_To_Folder:
            ASSERT_TRUE(QDir().mkpath(node));
            link = c.Node == TNode::Link_To_Folder;
            break;
        case TNode::Link_Loop:
            ASSERT_TRUE(QFile::link(target, node));
            break;
        }
        if (link) {
            ASSERT_TRUE(QFile::link(node, target));
        }
        const QString path = link ? target : node;
        struct stat before
        {};
        ::lstat(native.constData(), &before);
        for (const bool as_set : {false, true}) {
            const std::string m = Message_Of([&] {
                if (as_set)
                    Write_File_Set_Atomic({{tmp.filePath(QStringLiteral("a.csv")), "a"}, {path, "b"}});
                else
                    Write_File_Atomic(path, "text");
            });
            EXPECT_NE(m.find(QDir::toNativeSeparators(path).toStdString()), std::string::npos) << m;
            EXPECT_NE(m.find(c.Reason), std::string::npos) << m;
            struct stat after
            {};
            ::lstat(native.constData(), &after);
            EXPECT_EQ(after.st_mode, before.st_mode) << m;
            EXPECT_EQ(after.st_ino, before.st_ino) << m;
            EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("a.csv")))) << m;
        }
    }
}

TEST(File_Save, A_Missing_Folder_Is_Named)
{
    QTemporaryDir tmp;
    const std::string m = Message_Of([&] { Write_File_Atomic(tmp.filePath(QStringLiteral("no/file.csv")), "x"); });
    EXPECT_NE(m.find("the folder"), std::string::npos) << m;
    EXPECT_NE(m.find("does not exist"), std::string::npos) << m;
}

namespace {

const QStringList Set_Names = {QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin"), QStringLiteral("bank3.bin")};

std::vector<TFile_Part> Set_Of(const QString& dir, const QByteArray& tag)
{
    std::vector<TFile_Part> parts;
    for (const QString& n : Set_Names)
        parts.push_back({dir + QLatin1Char('/') + n, tag + n.toUtf8()});
    return parts;
}

// "old", "new" or "mixed".
std::string Set_State(const QString& dir)
{
    int olds = 0, news = 0;
    for (const QString& n : Set_Names) {
        const QByteArray b = Read_All(dir + QLatin1Char('/') + n);
        olds += b == "old" + n.toUtf8();
        news += b == "new" + n.toUtf8();
    }
    return olds == 3 ? "old" : news == 3 ? "new" : "mixed";
}

} // namespace

// A failed write of any member (a companion included) leaves the old set and
// names the member; no temporary file stays.
TEST(File_Save, A_Set_With_A_Failed_Member_Stays_The_Old_Set)
{
    const THook_Reset reset;
    for (const QString& member : Set_Names) {
        for (const TSave_Step step : {TSave_Step::Write, TSave_Step::Sync}) {
            QTemporaryDir tmp;
            Write_File_Set_Atomic(Set_Of(tmp.path(), "old"));
            Set_Save_Fault_Hook(
                [&](TSave_Step s, const QString& p) { return s == step && p.endsWith(member) ? ENOSPC : 0; });
            const std::string m = Message_Of([&] { Write_File_Set_Atomic(Set_Of(tmp.path(), "new")); });
            Set_Save_Fault_Hook(nullptr);
            EXPECT_NE(m.find(member.toStdString() + ": No space left on device"), std::string::npos) << m;
            EXPECT_NE(m.find("No file of the set was changed"), std::string::npos) << m;
            EXPECT_EQ(Set_State(tmp.path()), "old") << member.toStdString();
            EXPECT_EQ(Others(tmp.path(), Set_Names), QStringList()) << member.toStdString();
        }
    }
}

// A kill at each step of a set's save: before the swap note the old set stays
// (its temporary files are cleared by the next look); from the note on, the
// next look completes the new set. Never a mix once looked at, and nothing
// left beside.
TEST(File_Save, A_Kill_At_Any_Step_Leaves_A_Whole_Set)
{
    const struct
    {
        TSave_Step Step;
        QString File;
        const char* After_Kill; // the set straight after the kill
        const char* Completed;  // after Complete_File_Set
    } cases[] = {
        {TSave_Step::Write, QStringLiteral("bank1.bin"), "old", "old"},
        {TSave_Step::Sync, QStringLiteral("bank3.bin"), "old", "old"},
        {TSave_Step::Note_Written, QStringLiteral(".tessitor-swap"), "old", "new"},
        {TSave_Step::Renamed, QStringLiteral("bank1.bin"), "mixed", "new"},
        {TSave_Step::Renamed, QStringLiteral("bank2.bin"), "mixed", "new"},
        {TSave_Step::Renamed, QStringLiteral("bank3.bin"), "new", "new"},
        {TSave_Step::Note_Removed, QStringLiteral(".tessitor-swap"), "new", "new"},
    };
    for (const auto& c : cases) {
        const std::string name = c.File.toStdString() + " step " + std::to_string(static_cast<int>(c.Step));
        QTemporaryDir tmp;
        Write_File_Set_Atomic(Set_Of(tmp.path(), "old"));
        ASSERT_TRUE(Killed_At_Save_Step(c.Step, c.File, [&] { Write_File_Set_Atomic(Set_Of(tmp.path(), "new")); }))
            << name;
        EXPECT_EQ(Set_State(tmp.path()), c.After_Kill) << name;
        QStringList paths;
        for (const TFile_Part& p : Set_Of(tmp.path(), ""))
            paths << p.Path;
        Complete_File_Set(paths);
        EXPECT_EQ(Set_State(tmp.path()), c.Completed) << name;
        EXPECT_EQ(Others(tmp.path(), Set_Names), QStringList()) << name;
    }
}

// The next save of a set clears what a kill left and writes the new set.
TEST(File_Save, The_Next_Save_Clears_What_A_Kill_Left)
{
    for (const TSave_Step step : {TSave_Step::Sync, TSave_Step::Renamed}) {
        QTemporaryDir tmp;
        Write_File_Set_Atomic(Set_Of(tmp.path(), "old"));
        ASSERT_TRUE(Killed_At_Save_Step(step, QStringLiteral("bank2.bin"),
                                        [&] { Write_File_Set_Atomic(Set_Of(tmp.path(), "mid")); }));
        EXPECT_FALSE(Others(tmp.path(), Set_Names).isEmpty());
        Write_File_Set_Atomic(Set_Of(tmp.path(), "new"));
        EXPECT_EQ(Set_State(tmp.path()), "new");
        EXPECT_EQ(Others(tmp.path(), Set_Names), QStringList());
    }
    // A single file's save likewise clears its own leftovers.
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("ParGen.xml"));
    ASSERT_TRUE(
        Killed_At_Save_Step(TSave_Step::Sync, QStringLiteral("ParGen.xml"), [&] { Write_File_Atomic(path, "x"); }));
    Write_File_Atomic(path, "y");
    EXPECT_EQ(Others(tmp.path(), {QStringLiteral("ParGen.xml")}), QStringList());
}
