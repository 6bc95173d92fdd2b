/*
 * Tests which files of the language folder are offered, and the paging of that list six names to a
 * page. It also covers the page steps, the mapping of a slot to a list index, the name shown for a
 * file and the order in which flag images are tried. File listing runs on a real temporary folder,
 * including links, a folder, a FIFO and a file without read permission. When run as root, the
 * unreadable case is checked in a child process.
 */
#include "Language_List.h"
#include "Test_Support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Lang1.lng to LangN.lng. The pages show them without ".lng".
QStringList Files(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("Lang%1.lng").arg(i + 1);
    return list;
}

} // namespace

TEST(Language_List, Offers_Readable_Regular_Lng_Files_Sorted_Ignoring_Case)
{
    TTest_Program program;
    const QString dir = program.State.Dir_Language;
    // Only regular, readable files ending exactly in ".lng" are offered, hidden ones included. The
    // expected order ignores case (".hidden", "aaa", "deutsch", "English"). A link to a regular
    // file is offered, while the dangling link, the folder and the FIFO are not.
    for (const char* name : {"English.lng", "deutsch.lng", "Italiano.lng", "aaa.lng", ".hidden.lng"})
        Write_Test_File(dir + "/" + name, "STR0 = x\n");
    Write_Test_File(dir + "/Notes.txt", "x");
    Write_Test_File(dir + "/Upper.LNG", "x"); // the loader asks for NAME.lng: not offered
    Write_Test_File(dir + "/English.lng.bak", "x");
    Write_Test_File(dir + "/English.bmp", "x");
    ASSERT_TRUE(QDir().mkpath(dir + "/Folder.lng"));
    ASSERT_TRUE(QFile::link(dir + "/Gone.lng", dir + "/Dangling.lng"));
    ASSERT_TRUE(QFile::link(dir + "/English.lng", dir + "/Linked.lng"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/Pipe.lng").constData(), 0644), 0);

    EXPECT_EQ(Create_Lang_List(dir),
              (QStringList{".hidden.lng", "aaa.lng", "deutsch.lng", "English.lng", "Italiano.lng", "Linked.lng"}));
}

TEST(Language_List, Missing_Folder_Gives_An_Empty_List)
{
    EXPECT_TRUE(Create_Lang_List(QStringLiteral("/nonexistent/LANGUAGE")).isEmpty());
    EXPECT_TRUE(Create_Lang_List(QString()).isEmpty());
}

TEST(Language_List, File_The_User_Cannot_Read_Is_Not_Offered)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    Write_Test_File(d + "/English.lng", "x");
    Write_Test_File(d + "/Secret.lng", "x");
    ASSERT_TRUE(QFile::setPermissions(d + "/Secret.lng", QFileDevice::WriteOwner | QFileDevice::WriteOther));
    // Without root, the missing read permission alone drops Secret.lng.
    if (::geteuid() != 0) {
        EXPECT_EQ(Create_Lang_List(d), QStringList{"English.lng"});
        return;
    }
    // Root reads every file: look as an ordinary user would, in a child
    // process that gives up its privileges.
    ASSERT_TRUE(QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadOther | QFileDevice::ExeOther));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is set before the user, since after setuid the process could no longer change
        // its group. Exit code 2 marks a failed drop, apart from 1 for a wrong list. _exit skips
        // the parent's exit handlers.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(Create_Lang_List(d) == QStringList{"English.lng"} ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not drop privileges";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Language_List, Paging)
{
    struct TCase
    {
        int Files;
        int Page;
        int Pages;
        bool Prev;
        bool Next;
        QStringList Names;
    };
    // With six to a page, 7 files make 2 pages and page 2 holds only Lang7, while 13 files make 3.
    // A page out of range echoes the requested number back with no names.
    const TCase cases[] = {
        // No language at all: page 1 of 0, no slot, and no button that would do nothing.
        {0, 1, 0, false, false, {}},
        {6, 1, 1, false, false, {"Lang1", "Lang2", "Lang3", "Lang4", "Lang5", "Lang6"}},
        {7, 1, 2, false, true, {"Lang1", "Lang2", "Lang3", "Lang4", "Lang5", "Lang6"}},
        {7, 2, 2, true, false, {"Lang7"}},
        {13, 2, 3, true, true, {"Lang7", "Lang8", "Lang9", "Lang10", "Lang11", "Lang12"}},
        {13, 3, 3, true, false, {"Lang13"}},
        // Never asked for by the dialog, but must not read past the list.
        {7, 5, 2, true, false, {}},
        {7, 0, 2, true, true, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Files << " files, page " << c.Page);
        const TLang_Page p = Lang_Page(Files(c.Files), c.Page);
        EXPECT_EQ(p.Page, c.Page);
        EXPECT_EQ(p.Pages, c.Pages);
        EXPECT_EQ(p.Prev_Visible, c.Prev);
        EXPECT_EQ(p.Next_Visible, c.Next);
        EXPECT_EQ(p.Names, c.Names);
    }
}

TEST(Language_List, Page_Steps_Stay_Within_The_Pages)
{
    // The page step stays within 1 and the page count, and stays at 1 when there are no pages.
    EXPECT_EQ(Next_Lang_Page(1, 2, true), 2);
    EXPECT_EQ(Next_Lang_Page(2, 2, true), 2);
    EXPECT_EQ(Next_Lang_Page(2, 2, false), 1);
    EXPECT_EQ(Next_Lang_Page(1, 2, false), 1);
    EXPECT_EQ(Next_Lang_Page(1, 0, true), 1); // no language: Next has no effect

    // Slots run 1 to 6, and the index is (page − 1) × 6 + slot − 1: page 2, slot 1 of 7 files
    // gives 6. Slot 2 would be index 7, past the list, and slots 0 and 7 are outside a page, so
    // all three give −1.
    EXPECT_EQ(Lang_Slot_Index(7, 2, 1), 6);
    EXPECT_EQ(Lang_Slot_Index(7, 2, 2), -1);
    EXPECT_EQ(Lang_Slot_Index(7, 1, 0), -1);
    EXPECT_EQ(Lang_Slot_Index(7, 1, 7), -1);
    EXPECT_EQ(Lang_Name(QStringLiteral("Deutsch.lng")), QStringLiteral("Deutsch"));
}

TEST(Language_List, Flag_Falls_Back_To_The_Default_Flag_Then_To_None)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // The language's own .bmp comes before its .png, and DefaultFlag.bmp is always tried last.
    // With no image at all the list is empty.
    EXPECT_TRUE(Flag_Candidates(d, QStringLiteral("Deutsch")).isEmpty());

    Write_Test_File(d + "/DefaultFlag.bmp", "x");
    EXPECT_EQ(Flag_Candidates(d, QStringLiteral("Deutsch")), QStringList{d + "/DefaultFlag.bmp"});

    Write_Test_File(d + "/Deutsch.png", "x");
    Write_Test_File(d + "/Deutsch.bmp", "x");
    EXPECT_EQ(Flag_Candidates(d, QStringLiteral("Deutsch")),
              (QStringList{d + "/Deutsch.bmp", d + "/Deutsch.png", d + "/DefaultFlag.bmp"}));
}
