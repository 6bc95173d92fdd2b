/*
 * Tests for the project folders kept under the PROJECTS folder of a temporary program: checking a
 * new name against the configurations already there, creating a project and pointing the state's
 * paths at it, listing and searching configurations, and opening a remembered one. Each test
 * builds its own TTest_Program, whose State.Dir_Projects is a fresh folder, so the tests share
 * nothing on disk. Create_Project is expected to return 0 on success and a nonzero code otherwise,
 * such as Text_Name_Not_Valid, and to leave the state as it was when it refuses.
 */
#include "Project_Store.h"
#include "Test_Support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct TName_Case
{
    QString Name;
    int Expected;
};

// Lets gtest print each parameter as the name and its expected code rather than as raw bytes, so a
// failing case can be read in the test listing.
void PrintTo(const TName_Case& c, std::ostream* os)
{
    *os << '"' << c.Name.toStdString() << "\" -> " << c.Expected;
}

class New_Project_Name : public ::testing::TestWithParam<TName_Case>
{};

// PROJECTS holds the configuration "Alpha".
TEST_P(New_Project_Name, Is_Checked_In_Order)
{
    const TName_Case& c = GetParam();
    TTest_Program program;
    // Alpha exists before each name is checked, so any spelling of it in another case collides
    // with it.
    ASSERT_TRUE(QDir().mkdir(program.State.Dir_Projects + QStringLiteral("/Alpha")));
    EXPECT_EQ(Check_New_Project_Name(program.State.Dir_Projects, c.Name), c.Expected);
}

// Expected results: the empty name gives Text_Name_Empty, and Alpha in any letter case gives
// Text_Name_Exists. Forbidden characters, control characters, a trailing space or dot, dot names
// and reserved device names, with or without an extension, give Text_Name_Not_Valid; "../Alpha" is
// refused as not valid rather than as existing. Reserved names match only as whole names: CONSOLE,
// COM10 and LPT0 pass, as do a leading space, an inner dot and non-ASCII letters.
INSTANTIATE_TEST_SUITE_P(
    Names, New_Project_Name,
    ::testing::Values(
        TName_Case{QString(), Text_Name_Empty}, TName_Case{QStringLiteral("Alpha"), Text_Name_Exists},
        TName_Case{QStringLiteral("ALPHA"), Text_Name_Exists}, TName_Case{QStringLiteral("alpha"), Text_Name_Exists},
        TName_Case{QStringLiteral("a<b"), Text_Name_Not_Valid}, TName_Case{QStringLiteral("a>b"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("a:b"), Text_Name_Not_Valid}, TName_Case{QStringLiteral("a\"b"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("a/b"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("../Alpha"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("a\\b"), Text_Name_Not_Valid}, TName_Case{QStringLiteral("a|b"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("a?b"), Text_Name_Not_Valid}, TName_Case{QStringLiteral("a*b"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("a\tb"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("a\nb"), Text_Name_Not_Valid},
        TName_Case{QString::fromLatin1("a\x01"
                                       "b"),
                   Text_Name_Not_Valid},
        TName_Case{QStringLiteral("name "), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("name."), Text_Name_Not_Valid}, TName_Case{QStringLiteral("."), Text_Name_Not_Valid},
        TName_Case{QStringLiteral(".."), Text_Name_Not_Valid}, TName_Case{QStringLiteral("CON"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("con"), Text_Name_Not_Valid}, TName_Case{QStringLiteral("Prn"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("aux"), Text_Name_Not_Valid}, TName_Case{QStringLiteral("NUL"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("COM1"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("com9"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("LPT1"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("lpt9"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("con.txt"), Text_Name_Not_Valid},
        TName_Case{QStringLiteral("NUL .cfg"), Text_Name_Not_Valid},
        // Names that look close but are fine everywhere.
        TName_Case{QStringLiteral("Beta"), 0}, TName_Case{QStringLiteral("Alpha2"), 0},
        TName_Case{QStringLiteral(" Beta"), 0}, TName_Case{QStringLiteral("Bet.a"), 0},
        TName_Case{QStringLiteral("CONSOLE"), 0}, TName_Case{QStringLiteral("COM10"), 0},
        TName_Case{QStringLiteral("LPT0"), 0},
        TName_Case{QStringLiteral("Sottostazione \u00E8 n\u00B0"
                                  "1"),
                   0}));

TEST(Create_Project, Makes_Folders_And_Opens_The_Configuration)
{
    TTest_Program program;
    TApp_State& s = program.State;
    // 0 means created; the leading space is kept both in the folder name and in Name_Project.
    ASSERT_EQ(Create_Project(s, QStringLiteral(" Plant A")), 0); // taken as typed
    const QString dir = s.Dir_Projects + QStringLiteral("/ Plant A");
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/bin")).isDir());
    // The new folder holds only the bin subfolder, so no configuration file is written at
    // creation.
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(s.Name_Project, QStringLiteral(" Plant A"));
    EXPECT_EQ(s.Dir_Project, dir);
    // The three file paths point into the new folder even though none of those files exists yet.
    EXPECT_EQ(s.File_ParGen, dir + QStringLiteral("/ParGen.xml"));
    EXPECT_EQ(s.File_IEC_61850_Client, dir + QStringLiteral("/IEC_61850_Client.xml"));
    EXPECT_EQ(s.File_BACnet_Slave_SetAccess, dir + QStringLiteral("/BACnet_Slave_SetAccess.xml"));
}

TEST(Create_Project, Refusal_Leaves_State_And_Disk_Alone)
{
    TTest_Program program;
    TApp_State& s = program.State;
    ASSERT_EQ(Create_Project(s, QStringLiteral("Open")), 0);
    // Snapshot taken after a successful creation, compared after each refused call.
    const TApp_State before = s;
    // An empty name, the existing name in another letter case and a name with a forbidden
    // character must each return nonzero.
    for (const QString& name : {QString(), QStringLiteral("OPEN"), QStringLiteral("a?b")}) {
        EXPECT_NE(Create_Project(s, name), 0) << name.toStdString();
        EXPECT_EQ(s.Name_Project, before.Name_Project);
        EXPECT_EQ(s.Dir_Project, before.Dir_Project);
        EXPECT_EQ(s.File_ParGen, before.File_ParGen);
    }
    // Only the first project's folder exists afterwards, so no refusal left a folder behind.
    EXPECT_EQ(QDir(s.Dir_Projects).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Open")});
}

TEST(Create_Project, Recreates_A_Removed_Projects_Folder)
{
    TTest_Program program;
    // The PROJECTS folder itself is gone; creation is expected to make it again together with P
    // and P/bin.
    ASSERT_TRUE(QDir(program.State.Dir_Projects).removeRecursively());
    EXPECT_EQ(Create_Project(program.State, QStringLiteral("P")), 0);
    EXPECT_TRUE(QFileInfo(program.State.Dir_Projects + QStringLiteral("/P/bin")).isDir());
}

TEST(Create_Project, Projects_Folder_That_Cannot_Be_Made_Gives_105)
{
    TTest_Program program;
    // A file where the folder should be: mkdir fails also for root.
    ASSERT_TRUE(QDir(program.State.Dir_Projects).removeRecursively());
    // With a file in its place the PROJECTS folder cannot be made, so creation must fail with
    // Text_Name_Not_Valid and open no project.
    Write_Test_File(program.State.Dir_Projects, "not a folder");
    EXPECT_EQ(Create_Project(program.State, QStringLiteral("P")), Text_Name_Not_Valid);
    EXPECT_TRUE(program.State.Dir_Project.isEmpty());
}

TEST(List_Configurations, Folders_Only_Ordered_Ignoring_Case)
{
    TTest_Program program;
    const QString p = program.State.Dir_Projects;
    // ".hidden" is a folder as well and is listed; the file afile.xml is not.
    for (const char* d : {"beta", "Alpha", "gamma", "BETA2", ".hidden"})
        ASSERT_TRUE(QDir().mkdir(p + QLatin1Char('/') + QLatin1String(d)));
    Write_Test_File(p + QStringLiteral("/afile.xml"), "<x/>");
    // Order ignores letter case: Alpha, beta, BETA2, gamma, with the leading dot sorting first.
    EXPECT_EQ(List_Configurations(p),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("Alpha"), QStringLiteral("beta"),
                           QStringLiteral("BETA2"), QStringLiteral("gamma")}));
    // A projects path that does not exist yields an empty list rather than an error.
    EXPECT_TRUE(List_Configurations(program.Path(QStringLiteral("missing"))).isEmpty());
}

TEST(Search_Open_Conf, First_Match_Ignoring_Case)
{
    const QStringList names{QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("BETA")};
    // The index of the first name equal when case is ignored, so "beta" finds "Beta" at 1 rather
    // than "BETA" at 2; no match, an empty name or an empty list all give -1.
    EXPECT_EQ(Search_Open_Conf(names, QStringLiteral("ALPHA")), 0);
    EXPECT_EQ(Search_Open_Conf(names, QStringLiteral("beta")), 1);
    EXPECT_EQ(Search_Open_Conf(names, QStringLiteral("gamma")), -1);
    EXPECT_EQ(Search_Open_Conf(names, QString()), -1);
    EXPECT_EQ(Search_Open_Conf({}, QStringLiteral("alpha")), -1);
}

TEST(Set_Active_Project, Opens_Only_An_Existing_Folder_Under_Projects)
{
    TTest_Program program;
    TApp_State& s = program.State;
    ASSERT_TRUE(QDir().mkdir(s.Dir_Projects + QStringLiteral("/Here")));
    // Outside sits beside PROJECTS and can only be named through "../".
    ASSERT_TRUE(QDir().mkdir(program.Path(QStringLiteral("Outside"))));

    EXPECT_TRUE(Set_Active_Project(s, QStringLiteral("Here")));
    EXPECT_EQ(s.Dir_Project, s.Dir_Projects + QStringLiteral("/Here"));
    // Active_Project_Name returns the name only while Dir_Project is set, as the "Gone" step below
    // shows.
    EXPECT_EQ(Active_Project_Name(s), QStringLiteral("Here"));

    // A remembered name whose folder is gone is kept but not opened.
    EXPECT_FALSE(Set_Active_Project(s, QStringLiteral("Gone")));
    EXPECT_EQ(s.Name_Project, QStringLiteral("Gone"));
    EXPECT_TRUE(s.Dir_Project.isEmpty());
    EXPECT_TRUE(Active_Project_Name(s).isEmpty());

    // A name that climbs out of PROJECTS is refused even though the folder it names exists.
    EXPECT_FALSE(Set_Active_Project(s, QStringLiteral("../Outside")));
    EXPECT_TRUE(s.Dir_Project.isEmpty());
    EXPECT_FALSE(Set_Active_Project(s, QStringLiteral("..")));
    EXPECT_FALSE(Set_Active_Project(s, QString()));
    EXPECT_TRUE(s.Dir_Project.isEmpty());
}

} // namespace
