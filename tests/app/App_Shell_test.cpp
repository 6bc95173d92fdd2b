/*
 * Tests the program's start-up, the gate of the version check and the switch of language, each
 * against a program folder made for the test. Start_Up is checked for the folders it creates, the
 * defaults it sets, the remembered project, the fall-back of the language and a settings file that
 * cannot be read. Switch_Language is checked for the texts it loads and for leaving the stored
 * language as it was. TStarted fills the state with stale values, so that each expectation shows
 * Start_Up setting the value itself.
 */
#include "App_Shell.h"

#include "Settings_File.h"
#include "Test_Support.h"
#include "Text_Table.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Turns the char* fields of the case tables into QString.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A program folder whose state carries leftovers of an earlier run, so the
// start-up has to set every value itself.
struct TStarted
{
    // Program is declared before State, so the reference binds to a state that is already built.
    TTest_Program Program;
    TApp_State& State = Program.State;

    TStarted()
    {
        // Every test that starts from these expects them replaced: Row_Copy emptied,
        // Update_Read_Back set to true, and the project cleared or taken from the settings.
        State.Texts = {QStringLiteral("stale")};
        State.Name_Project = QStringLiteral("stale");
        State.Dir_Project = QStringLiteral("/stale");
        State.Update_Read_Back = false;
        State.Row_Copy = {QStringLiteral("x")};
    }

    // Writes the settings at the path that Settings_File_Path gives for this state, which is where
    // Start_Up looks for them.
    void Settings(const char* xml) { Write_Test_File(Settings_File_Path(State), QByteArray(xml)); }
    void Language_File(const char* name, const char* text)
    {
        // A language file is NAME.lng in Dir_Language, the name that Start_Up and Switch_Language
        // ask for.
        Write_Test_File(State.Dir_Language + QLatin1Char('/') + U(name) + QStringLiteral(".lng"), text);
    }
};

} // namespace

TEST(Start_Up, First_Start_In_An_Empty_Folder)
{
    // A bare state with only Dir_Program set. Update_Read_Back starts false to show that the
    // start-up sets it.
    QTemporaryDir dir;
    TApp_State state;
    state.Dir_Program = dir.path();
    state.Update_Read_Back = false;

    const TStart_Up r = Start_Up(state);
    EXPECT_FALSE(r.Settings_Unreadable);
    for (const QString& d : {state.Dir_Master, state.Dir_Projects, state.Dir_Language})
        EXPECT_TRUE(QFileInfo(d).isDir()) << d.toStdString();
    EXPECT_EQ(state.Texts, Default_Texts());
    EXPECT_EQ(state.Texts_Count, 1500);
    EXPECT_EQ(state.Language, QStringLiteral("English"));
    EXPECT_EQ(state.Last_IP_Address, QStringLiteral("192.168.2.205"));
    EXPECT_TRUE(state.Name_Project.isEmpty());
    EXPECT_TRUE(state.Dir_Project.isEmpty());
    EXPECT_TRUE(state.Update_Read_Back);
    EXPECT_EQ(state.SW_Code, QStringLiteral("KX40512"));
    EXPECT_EQ(state.Title_Program, QString::fromLatin1(Title_Program_Text));
    EXPECT_EQ(state.SW_Desc, QString::fromLatin1(SW_Desc_Text));
    EXPECT_FALSE(Version_Check_Enabled(state));
    // Project_Step_Refusal gives the index of the refusal text, or 0 when the project step is
    // allowed (see the folder case below).
    EXPECT_EQ(Project_Step_Refusal(state), Text_Project_Not_Valid);
    EXPECT_EQ(state.Text(Text_Project_Not_Valid), QStringLiteral("Error! Project not Valid"));
    // Nothing is written at start.
    EXPECT_FALSE(QFileInfo::exists(Settings_File_Path(state)));
}

TEST(Start_Up, Remembered_Configuration_Opens_Only_When_Its_Folder_Exists)
{
    // The same settings, once with the project's folder made and once without it.
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "folder there" : "folder gone");
        TStarted s;
        if (folder) {
            ASSERT_TRUE(QDir().mkdir(s.State.Dir_Projects + QStringLiteral("/Plant")));
        }
        s.Settings("<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj></Conf_Settings>");
        Start_Up(s.State);
        // A name whose folder is gone stays, to be written back at exit.
        EXPECT_EQ(s.State.Name_Project, QStringLiteral("Plant"));
        const QString dir = folder ? s.State.Dir_Projects + QStringLiteral("/Plant") : QString();
        EXPECT_EQ(s.State.Dir_Project, dir);
        // The file paths are built on Dir_Project even when it is empty: with the folder gone,
        // File_ParGen is just "/ParGen.xml".
        EXPECT_EQ(s.State.File_ParGen, dir + QStringLiteral("/ParGen.xml"));
        EXPECT_EQ(s.State.File_BACnet_Slave_SetAccess, dir + QStringLiteral("/BACnet_Slave_SetAccess.xml"));
        EXPECT_EQ(Project_Step_Refusal(s.State), folder ? 0 : Text_Project_Not_Valid);
        EXPECT_TRUE(s.State.Row_Copy.isEmpty());
        EXPECT_TRUE(s.State.Update_Read_Back);
    }
}

TEST(Start_Up, Language_Of_The_Settings_With_Fall_Back_To_English)
{
    struct Case
    {
        const char* name;
        const char* language; // in the settings
        bool italian_file;    // LANGUAGE/Italiano.lng exists
        bool english_file;    // LANGUAGE/English.lng exists
        const char* in_use;   // Language after the start
        const char* text_0;   // slot 0 after the start
    };
    // Slot 1 is never in a language file here, so "Step 1" in every case shows that slots missing
    // from a file keep the built-in English text. Only the last case falls back to the built-in
    // slot 0, "Begin".
    const Case cases[] = {
        {"file of the language", "Italiano", true, true, "Italiano", "Inizio"},
        {"file gone: English.lng", "Italiano", false, true, "English", "Start"},
        {"file gone: built-in English", "Italiano", false, false, "English", "Begin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStarted s;
        s.Settings("<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
        if (c.italian_file)
            s.Language_File("Italiano", "STR0 = Inizio\n");
        if (c.english_file)
            s.Language_File("English", "STR0 = Start\n");
        Start_Up(s.State);
        EXPECT_EQ(s.State.Language, U(c.in_use));
        EXPECT_EQ(s.State.Text(0), U(c.text_0));
        EXPECT_EQ(s.State.Text(1), QStringLiteral("Step 1"));
    }
}

TEST(Start_Up, Unreadable_Settings_Give_The_Defaults_And_Ask_For_A_Bak)
{
    TStarted s;
    ASSERT_TRUE(QDir().mkdir(s.State.Dir_Projects + QStringLiteral("/P")));
    // The closing tags are left out, so the XML is not well-formed. Even though folder P exists
    // and internet is set to 1, neither value is taken.
    s.Settings("<Conf_Settings><lastproj><projectname>P</projectname></lastproj>"
               "<lastinternet><enable_internet>1</enable_internet>");
    const TStart_Up r = Start_Up(s.State);
    EXPECT_TRUE(r.Settings_Unreadable);
    EXPECT_TRUE(s.State.Name_Project.isEmpty());
    EXPECT_TRUE(s.State.Dir_Project.isEmpty());
    EXPECT_FALSE(s.State.Enable_Internet);
}

TEST(App_Shell, Version_Check_Runs_Only_With_Internet_And_Update_Allowed)
{
    TApp_State s;
    // All four combinations: the check runs only when both flags are true.
    for (const bool internet : {false, true}) {
        for (const bool update : {false, true}) {
            s.Enable_Internet = internet;
            s.Enable_Update = update;
            EXPECT_EQ(Version_Check_Enabled(s), internet && update) << internet << update;
        }
    }
}

TEST(Switch_Language, Loads_The_Chosen_Texts_And_Keeps_The_Stored_Language)
{
    struct Case
    {
        const char* name;
        const char* chosen;
        bool english_file;
        const char* in_use;
        const char* text_0;
    };
    // The last case leads out of Dir_Language. The Deutsch.lng written in Dir_Program ("Draussen")
    // must not be read, so the switch falls back to English.
    const Case cases[] = {
        {"chosen file", "Deutsch", true, "Deutsch", "Anfang"},
        {"file deleted meanwhile: English.lng", "Gone", true, "English", "Start"},
        {"file deleted meanwhile: built-in English", "Gone", false, "English", "Begin"},
        {"name leading out of the folder", "../Deutsch", true, "English", "Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTest_Program p;
        TApp_State& s = p.State;
        Build_Default_Texts(s);
        Write_Test_File(s.Dir_Language + QStringLiteral("/Deutsch.lng"), "STR0 = Anfang\nSTR2 = Schritt 2\n");
        Write_Test_File(s.Dir_Program + QStringLiteral("/Deutsch.lng"), "STR0 = Draussen\n");
        if (c.english_file)
            Write_Test_File(s.Dir_Language + QStringLiteral("/English.lng"), "STR0 = Start\n");
        // A language loaded before leaves nothing behind.
        s.Texts[1] = QStringLiteral("Passo 1");
        s.Language = QStringLiteral("Italiano");

        const TLanguage_Switch r = Switch_Language(s, U(c.chosen));
        EXPECT_EQ(r.In_Use, U(c.in_use));
        EXPECT_TRUE(r.Message.isEmpty());
        EXPECT_EQ(s.Language, QStringLiteral("Italiano"));
        EXPECT_EQ(s.Text(0), U(c.text_0));
        EXPECT_EQ(s.Text(1), QStringLiteral("Step 1"));
        EXPECT_EQ(s.Texts.size(), 1500);
    }
}
