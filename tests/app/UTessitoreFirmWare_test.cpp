/*
 * Tests the main window end to end against real folders. It covers first start and the default
 * settings it writes, reopening the remembered project, and recovery from settings that cannot be
 * read, written or backed up. It also covers creating and opening configurations, language changes
 * reaching every window, step 5's EDE export through its save dialog, the update link and the SVG
 * icon resources. Most tests build a test program state, construct the window on it and open
 * dialogs through their buttons while a message recorder captures the boxes. Settings are written
 * on close, so several tests close the window and read the file back into a fresh state.
 */
#include "EDE_Export.h"
#include "Project_Store.h"
#include "Settings_File.h"
#include "Test_Support.h"
#include "Text_Table.h"
#include "UBACnet_EDE_File.h"
#include "UIEC_61850_Access.h"
#include "UMessage.h"
#include "UNew_Project.h"
#include "UOpenConf.h"
#include "UParGen.h"
#include "UTessitoreFirmWare.h"
#include "Window_Test.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The exact bytes a first start writes: tab-indented, with an empty project name, the default
// address, English and every option off. The same bytes replace a settings file that cannot be
// parsed.
const QByteArray First_Start_Settings =
    "<Conf_Settings>\n\t<lastproj>\n\t\t<projectname></projectname>\n\t</lastproj>\n"
    "\t<lastipadd>\n\t\t<ipaddress>192.168.2.205</ipaddress>\n\t</lastipadd>\n"
    "\t<lastlang>\n\t\t<language>English</language>\n\t</lastlang>\n"
    "\t<lastinternet>\n\t\t<enable_internet>0</enable_internet>\n\t\t<enable_update>0</enable_update>\n"
    "\t\t<enable_jump_field_tables>0</enable_jump_field_tables>\n"
    "\t\t<Double_Click_Auto_Size>0</Double_Click_Auto_Size>\n\t</lastinternet>\n</Conf_Settings>\n";

// True while any top-level QDialog is shown. Used to prove that a refused step opened no window.
bool Any_Dialog_Visible()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits("QDialog"))
            return true;
    }
    return false;
}

TEST(Main_Window, First_Start_Makes_Folders_And_Writes_Default_Settings)
{
    // An empty temporary folder, so the window has to create its subfolders itself.
    QTemporaryDir dir;
    TApp_State state;
    state.Dir_Program = dir.path();
    {
        TFTessitoreFirmWare w(state);
        for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE"})
            EXPECT_TRUE(QFileInfo(dir.path() + QLatin1Char('/') + QLatin1String(sub)).isDir()) << sub;
        EXPECT_TRUE(state.Dir_Project.isEmpty());
        EXPECT_EQ(state.Language, QStringLiteral("English"));
        EXPECT_FALSE(Child<QTimer>(w, "Timer_Update")->isActive());
        EXPECT_EQ(Child<QLabel>(w, "L_Name_Conf")->text(), state.Text(9));
        EXPECT_EQ(Child<QLabel>(w, "L_Name_Conf_L2")->text(), state.Text(10));
        EXPECT_EQ(w.windowTitle(), QString::fromLatin1(Title_Program_Text));
        EXPECT_EQ(w.size(), QSize(694, 332 + 152));
        EXPECT_FALSE(Child<QLabel>(w, "L_Step_7")->isVisibleTo(&w));
        EXPECT_FALSE(Child<QLabel>(w, "LL_Update")->isVisibleTo(&w));
        // No settings file yet, so construction alone writes nothing.
        EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/Tessitor.xml")));
        w.show();
        // Closing is what writes the settings file, which is compared after the window goes out of
        // scope.
        Child<QToolButton>(w, "Btn_Close")->click();
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(Read_Test_File(dir.path() + QStringLiteral("/Tessitor.xml")), First_Start_Settings);
}

TEST(Main_Window, Project_Steps_Without_A_Project_Answer_Text_18)
{
    TTest_Program program;
    TFTessitoreFirmWare w(program.State);
    TMessage_Recorder recorder;
    // With no project open, each project step answers with the same error and opens no dialog:
    // five clicks give five boxes.
    const QList<QAbstractButton*> steps{
        Child<QPushButton>(w, "Btn_Prm_Gen"), Child<QPushButton>(w, "Btn_IEC61850_Client"),
        Child<QPushButton>(w, "Btn_Set_BACnet_Access"), Child<QPushButton>(w, "Btn_BACnet_EDE_File"),
        Child<QPushButton>(w, "Btn_CreateBin")};
    for (QAbstractButton* b : steps) {
        b->click();
        EXPECT_FALSE(Any_Dialog_Visible());
    }
    ASSERT_EQ(recorder.Messages.size(), 5u);
    for (const auto& m : recorder.Messages) {
        EXPECT_EQ(m.Kind, TMessage_Kind::Error);
        EXPECT_EQ(m.Text, QStringLiteral("Error! Project not Valid"));
    }
}

TEST(Main_Window, Remembered_Project_Opens_When_Its_Folder_Exists)
{
    TTest_Program program;
    ASSERT_TRUE(QDir().mkdir(program.State.Dir_Projects + QStringLiteral("/Plant")));
    // The settings name Plant, whose folder exists, with both internet flags on.
    Write_Test_File(Settings_File_Path(program.State),
                    "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj>"
                    "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
                    "</lastinternet></Conf_Settings>");
    TFTessitoreFirmWare w(program.State);
    EXPECT_EQ(program.State.Dir_Project, program.State.Dir_Projects + QStringLiteral("/Plant"));
    EXPECT_EQ(program.State.File_ParGen, program.State.Dir_Project + QStringLiteral("/ParGen.xml"));
    EXPECT_EQ(Child<QLabel>(w, "L_Name_Conf")->text(), program.State.Text(11));
    EXPECT_EQ(Child<QLabel>(w, "L_Name_Conf_L2")->text(), QStringLiteral("Plant"));
    // With a project open and both flags on, the update timer runs at 60000 ms.
    EXPECT_TRUE(Child<QTimer>(w, "Timer_Update")->isActive());
    EXPECT_EQ(Child<QTimer>(w, "Timer_Update")->interval(), 60000);

    // With a project open step 2 shows its window (when it exists) instead of
    // the error.
    TMessage_Recorder recorder;
    auto* parameters = Child<TFParGen>(w, "FParGen");
    QWidget* shown = nullptr;
    // A true result from On_Modal shows that a modal opened, and shown confirms it was the
    // parameters window.
    EXPECT_TRUE(On_Modal(Child<QPushButton>(w, "Btn_Prm_Gen"), [&](QWidget& d) {
        shown = &d;
        parameters->reject();
    }));
    EXPECT_TRUE(recorder.Messages.empty());
    EXPECT_EQ(shown, parameters);
}

TEST(Main_Window, Step_3_Opens_The_IEC_61850_Access_Window)
{
    TTest_Program program;
    ASSERT_TRUE(QDir().mkdir(program.State.Dir_Projects + QStringLiteral("/Plant")));
    Write_Test_File(Settings_File_Path(program.State),
                    "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj></Conf_Settings>");
    TFTessitoreFirmWare w(program.State);
    auto* access = Child<TFIEC_61850_Access>(w, "FIEC_61850_Access");
    TMessage_Recorder recorder;
    QWidget* shown = nullptr;
    EXPECT_TRUE(On_Modal(Child<QPushButton>(w, "Btn_IEC61850_Client"), [&](QWidget& d) {
        shown = &d;
        access->reject();
    }));
    EXPECT_EQ(shown, access);
    EXPECT_TRUE(recorder.Messages.empty());
    EXPECT_FALSE(QFileInfo::exists(program.State.File_IEC_61850_Client)); // Cancel writes nothing
}

TEST(Main_Window, Remembered_Project_Whose_Folder_Is_Gone_Is_Written_Back)
{
    TTest_Program program;
    // Gone has no folder, so the window opens no project but keeps the name. The close then writes
    // the name back together with the internet flag.
    Write_Test_File(Settings_File_Path(program.State),
                    "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj>"
                    "<lastinternet><enable_internet>1</enable_internet></lastinternet></Conf_Settings>");
    {
        TFTessitoreFirmWare w(program.State);
        EXPECT_TRUE(program.State.Dir_Project.isEmpty());
        EXPECT_EQ(program.State.Name_Project, QStringLiteral("Gone"));
        EXPECT_EQ(Child<QLabel>(w, "L_Name_Conf")->text(), program.State.Text(9));
        EXPECT_EQ(Child<QLabel>(w, "L_Name_Conf_L2")->text(), program.State.Text(10));
        EXPECT_FALSE(Child<QTimer>(w, "Timer_Update")->isActive());
        w.close();
    }
    // A new state read from the same program folder sees what the close wrote.
    TApp_State back;
    back.Dir_Program = program.State.Dir_Program;
    Read_Settings(back);
    EXPECT_EQ(back.Name_Project, QStringLiteral("Gone"));
    EXPECT_TRUE(back.Enable_Internet);
}

TEST(Main_Window, Unreadable_Settings_Are_Kept_As_Bak_Then_Replaced)
{
    TTest_Program program;
    const QString path = Settings_File_Path(program.State);
    // Cut off in the middle of a tag, so it cannot be parsed.
    const QByteArray broken = "<Conf_Settings><lastproj><projectname>P</proj";
    Write_Test_File(path, broken);
    {
        TFTessitoreFirmWare w(program.State);
        // The defaults are used instead of the broken file.
        EXPECT_EQ(program.State.Last_IP_Address, QStringLiteral("192.168.2.205"));
        w.close();
    }
    // The broken bytes are kept beside the file as .bak, and the file itself is replaced by the
    // first-start defaults.
    EXPECT_EQ(Read_Test_File(path + QStringLiteral(".bak")), broken);
    EXPECT_EQ(Read_Test_File(path), First_Start_Settings);
}

TEST(Main_Window, Settings_File_That_Cannot_Be_Written_Is_Reported)
{
    TTest_Program program;
    // A folder where the file should be: no write can succeed, also as root.
    ASSERT_TRUE(QDir().mkdir(Settings_File_Path(program.State)));
    TFTessitoreFirmWare w(program.State);
    // Made after construction and before the close that tries the write. The close then reports
    // the one error naming the file.
    TMessage_Recorder recorder;
    w.close();
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].Kind, TMessage_Kind::Error);
    EXPECT_TRUE(recorder.Messages[0].Text.contains(QStringLiteral("Tessitor.xml")));
}

TEST(Main_Window, Starts_Without_A_Projects_Folder_And_Refuses_New_Configurations)
{
    QTemporaryDir dir;
    // A file where PROJECTS should be: it cannot be made, also as root.
    Write_Test_File(dir.path() + QStringLiteral("/PROJECTS"), "in the way");
    TApp_State state;
    state.Dir_Program = dir.path();
    TFTessitoreFirmWare w(state);
    TMessage_Recorder recorder;
    // The PROJECTS path is a file, so OK refuses the name with the invalid-name text, and the
    // dialog stays open until Cancel.
    On_Modal<TFNew_Project>(Child<QPushButton>(w, "Btn_New"), [](TFNew_Project& d) {
        Child<QLineEdit>(d, "E_New_Proj")->setText(QStringLiteral("Plant"));
        Child<QPushButton>(d, "Btn_OK")->click(); // refused: the dialog stays open
        Child<QPushButton>(d, "Btn_Cancel")->click();
    });
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].Text, QStringLiteral("Error! Name project is not valid"));
    EXPECT_TRUE(state.Dir_Project.isEmpty());
}

TEST(Main_Window, New_Configuration_Becomes_The_Open_One)
{
    TTest_Program program;
    TFTessitoreFirmWare w(program.State);
    // OK on a new name makes it the open configuration and updates both status labels.
    On_Modal<TFNew_Project>(Child<QPushButton>(w, "Btn_New"), [](TFNew_Project& d) {
        Child<QLineEdit>(d, "E_New_Proj")->setText(QStringLiteral("Substation 7"));
        Child<QPushButton>(d, "Btn_OK")->click();
    });
    EXPECT_EQ(program.State.Dir_Project, program.State.Dir_Projects + QStringLiteral("/Substation 7"));
    EXPECT_EQ(Child<QLabel>(w, "L_Name_Conf")->text(), program.State.Text(11));
    EXPECT_EQ(Child<QLabel>(w, "L_Name_Conf_L2")->text(), QStringLiteral("Substation 7"));

    // Cancel on a later new-project dialog keeps the configuration that is open.
    On_Modal<TFNew_Project>(Child<QPushButton>(w, "Btn_New"),
                            [](TFNew_Project& d) { Child<QPushButton>(d, "Btn_Cancel")->click(); });
    EXPECT_EQ(program.State.Name_Project, QStringLiteral("Substation 7"));
}

TEST(Main_Window, Open_Configuration_Sets_The_Project_Or_None)
{
    TTest_Program program;
    for (const char* d : {"North", "South"})
        ASSERT_TRUE(QDir().mkdir(program.State.Dir_Projects + QLatin1Char('/') + QLatin1String(d)));
    TFTessitoreFirmWare w(program.State);

    // Row 1 of North, South opens South, setting the project folder and the file paths within it.
    On_Modal<TFOpenConf>(Child<QPushButton>(w, "Btn_Open"), [](TFOpenConf& d) {
        Child<QListWidget>(d, "ListBox1")->setCurrentRow(1);
        Child<QPushButton>(d, "Btn_OK")->click();
    });
    EXPECT_EQ(program.State.Name_Project, QStringLiteral("South"));
    EXPECT_EQ(program.State.Dir_Project, program.State.Dir_Projects + QStringLiteral("/South"));
    EXPECT_EQ(program.State.File_IEC_61850_Client, program.State.Dir_Project + QStringLiteral("/IEC_61850_Client.xml"));
    EXPECT_EQ(Child<QLabel>(w, "L_Name_Conf_L2")->text(), QStringLiteral("South"));

    On_Modal<TFOpenConf>(Child<QPushButton>(w, "Btn_Open"), [](TFOpenConf& d) {
        Child<QListWidget>(d, "ListBox1")->setCurrentRow(0);
        Child<QPushButton>(d, "Btn_Cancel")->click();
    });
    EXPECT_EQ(program.State.Name_Project, QStringLiteral("South"));

    // The configurations vanished: OK on the empty list leaves none open.
    ASSERT_TRUE(QDir(program.State.Dir_Projects).removeRecursively());
    ASSERT_TRUE(QDir().mkdir(program.State.Dir_Projects));
    On_Modal<TFOpenConf>(Child<QPushButton>(w, "Btn_Open"),
                         [](TFOpenConf& d) { Child<QPushButton>(d, "Btn_OK")->click(); });
    EXPECT_TRUE(program.State.Name_Project.isEmpty());
    EXPECT_TRUE(program.State.Dir_Project.isEmpty());
    EXPECT_EQ(Child<QLabel>(w, "L_Name_Conf")->text(), program.State.Text(9));
}

TEST(Main_Window, Language_Change_Reaches_Main_Window_And_Dialogs)
{
    TTest_Program program;
    TFTessitoreFirmWare w(program.State);
    // Texts changed after construction reach the window and its dialogs only through
    // Change_Language.
    program.State.Texts[15] = QStringLiteral("Nuova Configurazione");
    program.State.Texts[100] = QStringLiteral("Crea");
    program.State.Texts[200] = QStringLiteral("Apri");
    w.Change_Language();
    EXPECT_EQ(Child<QPushButton>(w, "Btn_New")->text(), QStringLiteral("Nuova Configurazione"));
    EXPECT_EQ(Child<TFNew_Project>(w, "FNew_Project")->windowTitle(), QStringLiteral("Crea"));
    EXPECT_EQ(Child<TFOpenConf>(w, "FOpenConf")->windowTitle(), QStringLiteral("Apri"));
}

// Step 5 with a project whose one row is clean: the save dialog, then the file.
struct TEDE_Step : ::testing::Test
{
    // Declared before Window, so the state exists when the window is built from it.
    TTest_Program Program;
    TFTessitoreFirmWare Window{Program.State};
    TEDE_Step()
    {
        // A result of 0 is expected from Create_Project, and the project file paths used below
        // come from it.
        EXPECT_EQ(Create_Project(Program.State, QStringLiteral("Plant")), 0);
        // General parameters holding 770, and one read row named T1. A later write leaves the
        // write section empty.
        Write_Test_File(Program.State.File_ParGen,
                        "<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_NAME_STA>Gw</BACnet_NAME_STA>"
                        "<BACnet_DEV_IDE>770</BACnet_DEV_IDE></Par_Gen>");
        Write_Test_File(Program.State.File_BACnet_Slave_SetAccess,
                        "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
                        "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" Mnemonic=\"T1\"/></BACnet_in_Read>"
                        "<BACnet_in_Write/></BACnet_to_Modbus>");
    }
    QString In_Project(const char* name) const
    {
        return Program.State.Dir_Project + QLatin1Char('/') + QLatin1String(name);
    }
    // Presses step 5 and answers the save dialog with a name (none: the one
    // proposed), a filter chosen the way a user does (from the file type
    // list) and a version.
    void Export(const char* name, bool standard = false, const char* version = nullptr)
    {
        On_Modal<TFBACnet_EDE_File>(Child<QPushButton>(Window, "Btn_BACnet_EDE_File"), [this, name, standard,
                                                                                        version](TFBACnet_EDE_File& d) {
            // The save dialog opens in the project folder and offers the stated filter first and
            // the standard one second. The layout version stays disabled until the standard filter
            // is chosen.
            EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(Program.State.Dir_Project).canonicalPath());
            EXPECT_EQ(d.nameFilters(),
                      (QStringList{QString::fromLatin1(EDE_Filter_Stated), QString::fromLatin1(EDE_Filter_Standard)}));
            EXPECT_FALSE(Child<QComboBox>(d, "CB_Layout_Version")->isEnabled());
            EXPECT_FALSE(Child<QComboBox>(d, "CB_Layout_Version")->accessibleName().isEmpty());
            if (standard) {
                // fileTypeCombo and fileNameEdit are the object names Qt's file dialog gives its
                // filter list and its name field.
                auto* types = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                ASSERT_NE(types, nullptr);
                types->setFocus();
                // Down moves from the stated filter to the standard one, as a user's key would,
                // which enables the version list.
                QTest::keyClick(types, Qt::Key_Down);
                EXPECT_TRUE(Child<QComboBox>(d, "CB_Layout_Version")->isEnabled());
            }
            if (version)
                Child<QComboBox>(d, "CB_Layout_Version")->setCurrentText(QString::fromLatin1(version));
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), QStringLiteral("Plant.csv")); // the project's name, proposed
            if (name)
                edit->setText(QString::fromLatin1(name));
            // Return in the name field accepts the dialog.
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }
};

TEST_F(TEDE_Step, Writes_The_Stated_File_And_Names_It)
{
    TMessage_Recorder recorder;
    Export("plant.txt");
    // The stated filter appends .csv to a name ending otherwise, so plant.txt becomes
    // plant.txt.csv.
    const QString file = In_Project("plant.txt.csv");
    const QByteArray bytes = Read_Test_File(file);
    // The file opens with the project line, lines end with CRLF, and the one read row carries 770
    // and T1 from the files above.
    EXPECT_TRUE(bytes.startsWith("PROJECT_NAME; Orvane-KD40417-Plant;;;;;;\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("\r\n770_T1_0;770;T1;0;0;T1;62;\r\n")) << bytes.toStdString();
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].Kind, TMessage_Kind::Information);
    // One information box holding the written text, a newline, then the file's native path.
    EXPECT_EQ(recorder.Messages[0].Text,
              Program.State.Text(Text_EDE_Written) + QLatin1Char('\n') + QDir::toNativeSeparators(file));
}

TEST_F(TEDE_Step, The_Proposed_Name_Is_The_Projects)
{
    TMessage_Recorder recorder;
    Export(nullptr);
    EXPECT_TRUE(Read_Test_File(In_Project("Plant.csv")).startsWith("PROJECT_NAME; Orvane-KD40417-Plant;"));
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].Kind, TMessage_Kind::Information);
}

TEST_F(TEDE_Step, Standard_Layout_Writes_Three_Files_And_Remembers_The_Version)
{
    TMessage_Recorder recorder;
    // site.CSV keeps its extension. The standard layout adds the _ObjTypes and _Units files beside
    // it, and the box lists the three paths, one per line after the text.
    Export("site.CSV", true, "2");
    EXPECT_EQ(Program.State.EDE_Layout_Version, QStringLiteral("2"));
    EXPECT_TRUE(Read_Test_File(In_Project("site.CSV")).contains("\r\nVERSION_OF_LAYOUT;2;"));
    EXPECT_TRUE(QFileInfo::exists(In_Project("site_ObjTypes.csv")));
    EXPECT_TRUE(QFileInfo::exists(In_Project("site_Units.csv")));
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].Text.count(QLatin1Char('\n')), 3);

    // The next dialog starts at the remembered version; the settings keep it.
    On_Modal<TFBACnet_EDE_File>(Child<QPushButton>(Window, "Btn_BACnet_EDE_File"), [](TFBACnet_EDE_File& d) {
        EXPECT_EQ(Child<QComboBox>(d, "CB_Layout_Version")->currentText(), QStringLiteral("2"));
        d.reject();
    });
    Window.close(); // writes the settings
    TApp_State back;
    back.Dir_Program = Program.State.Dir_Program;
    Read_Settings(back);
    EXPECT_EQ(back.EDE_Layout_Version, QStringLiteral("2"));
    // Neither the reject nor the close raised a further box.
    EXPECT_EQ(recorder.Messages.size(), 1u);
}

TEST_F(TEDE_Step, Only_Yes_Replaces_An_Existing_File)
{
    const QString file = In_Project("plant.csv");
    Write_Test_File(file, "old");
    // No and Cancel keep the old bytes. Only Yes replaces the file and adds the success box, for
    // two messages in all.
    for (const TMessage_Answer a : {TMessage_Answer::No, TMessage_Answer::Cancel, TMessage_Answer::Yes}) {
        TMessage_Recorder recorder(a);
        Export("plant");
        ASSERT_FALSE(recorder.Messages.empty());
        EXPECT_EQ(recorder.Messages[0].Kind, TMessage_Kind::Confirm_Cancel);
        EXPECT_EQ(recorder.Messages[0].Text, EDE_Replace_Question(Program.State, {file}));
        EXPECT_EQ(Read_Test_File(file) == "old", a != TMessage_Answer::Yes);
        EXPECT_EQ(recorder.Messages.size(), a == TMessage_Answer::Yes ? 2u : 1u);
    }
}

TEST_F(TEDE_Step, Warnings_And_Errors_Go_To_Their_Boxes)
{
    {
        // An empty object name: written, then one warning naming the row.
        Write_Test_File(Program.State.File_BACnet_Slave_SetAccess,
                        "<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write><row Data_Type=\"Analog Out\" "
                        "Mnemonic=\"\"/></BACnet_in_Write></BACnet_to_Modbus>");
        TMessage_Recorder recorder;
        // A row with an empty mnemonic still gets the file written. The warning names the section
        // and the row counted from 1.
        Export("warn");
        EXPECT_TRUE(QFileInfo::exists(In_Project("warn.csv")));
        ASSERT_EQ(recorder.Messages.size(), 1u);
        EXPECT_EQ(recorder.Messages[0].Kind, TMessage_Kind::Warning);
        EXPECT_TRUE(
            recorder.Messages[0].Text.endsWith(QStringLiteral("BACnet in Write, row 1: the object name is empty")))
            << recorder.Messages[0].Text.toStdString();
    }
    {
        // Without a BACnet_in_Write section the export fails: no file is written, and one error
        // names the missing section.
        Write_Test_File(Program.State.File_BACnet_Slave_SetAccess,
                        "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>");
        TMessage_Recorder recorder;
        Export("broken");
        EXPECT_FALSE(QFileInfo::exists(In_Project("broken.csv")));
        ASSERT_EQ(recorder.Messages.size(), 1u);
        EXPECT_EQ(recorder.Messages[0].Kind, TMessage_Kind::Error);
        EXPECT_TRUE(recorder.Messages[0].Text.contains(QStringLiteral("BACnet_in_Write")));
    }
    {
        // Cancel in the dialog: nothing written, nothing said.
        TMessage_Recorder recorder;
        On_Modal<TFBACnet_EDE_File>(Child<QPushButton>(Window, "Btn_BACnet_EDE_File"),
                                    [](TFBACnet_EDE_File& d) { d.reject(); });
        EXPECT_TRUE(recorder.Messages.empty());
    }
}

TEST(Main_Window, Version_Result_Shows_And_Hides_The_Link)
{
    TTest_Program program;
    TFTessitoreFirmWare w(program.State);
    w.show();
    // Sets the link's state directly, with no network involved. The link text holds text 19.
    w.Show_Version_Result(true);
    EXPECT_TRUE(Child<QLabel>(w, "LL_Update")->isVisible());
    EXPECT_TRUE(Child<QLabel>(w, "LL_Update")->text().contains(QStringLiteral("download.asp#KD40512")));
    EXPECT_TRUE(Child<QLabel>(w, "LL_Update")->text().contains(program.State.Text(19)));
    w.Show_Version_Result(false);
    EXPECT_FALSE(Child<QLabel>(w, "LL_Update")->isVisible());
    TMessage_Recorder recorder; // the close's save must not raise a box
    w.close();
}

TEST(Icons, Every_Resource_Is_A_Valid_Svg)
{
    // The icons are compiled into the program only, so they are read here
    // from the source tree through the resource list.
    const QString resources = Test_Data(QStringLiteral("../../resources"));
    const QString qrc = QString::fromUtf8(Read_Test_File(resources + QStringLiteral("/resources.qrc")));
    QStringList files;
    const QRegularExpression file_re(QStringLiteral("<file>([^<]+)</file>"));
    for (auto it = file_re.globalMatch(qrc); it.hasNext();)
        files << it.next().captured(1);
    // Each named icon must be listed, and each listed file must load as a valid SVG.
    for (const char* icon :
         {"info", "options", "close", "new", "open", "communication", "iec61850", "bacnet", "ede", "update", "logo"})
        EXPECT_TRUE(files.contains(QStringLiteral("icons/%1.svg").arg(QLatin1String(icon)))) << icon;
    for (const QString& f : files) {
        QSvgRenderer svg(resources + QLatin1Char('/') + f);
        EXPECT_TRUE(svg.isValid()) << f.toStdString();
    }
}

} // namespace

namespace {

TEST(Main_Window, Unreadable_Settings_Are_Not_Replaced_When_Their_Copy_Fails)
{
    TTest_Program program;
    const QString path = Settings_File_Path(program.State);
    const QByteArray broken = "<Conf_Settings><lastproj><projectname>P</proj";
    Write_Test_File(path, broken);
    // A folder holds the .bak name: the copy cannot be made, also as root.
    Write_Test_File(path + QStringLiteral(".bak/in-the-way"), "x");
    TFTessitoreFirmWare w(program.State);
    TMessage_Recorder recorder;
    w.close();
    // The failed copy is reported with the .bak name, and the unreadable file is left as it was
    // rather than overwritten with the defaults.
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].Kind, TMessage_Kind::Error);
    EXPECT_TRUE(recorder.Messages[0].Text.contains(QStringLiteral("Tessitor.xml.bak")));
    EXPECT_EQ(Read_Test_File(path), broken);
}

TEST(Main_Window, Message_Box_Titles_And_Picture_Buttons_Follow_The_Language)
{
    TTest_Program program;
    TFTessitoreFirmWare w(program.State);
    // Btn_Opz takes its accessible name from text 13.
    EXPECT_EQ(Child<QToolButton>(w, "Btn_Opz")->accessibleName(), QStringLiteral("Options"));
    // Text 1410 gives the title of error boxes, as the check below confirms.
    program.State.Texts[1410] = QStringLiteral("Fehler");
    program.State.Texts[13] = QStringLiteral("Optionen");
    w.Change_Language();
    EXPECT_EQ(Child<QToolButton>(w, "Btn_Opz")->accessibleName(), QStringLiteral("Optionen"));

    QString title;
    // Runs the call that raises the box and hands the box to the lambda, which records its title
    // and closes it.
    EXPECT_TRUE(On_Modal([&] { Show_Message(&w, TMessage_Kind::Error, QStringLiteral("x")); },
                         [&](QWidget& box) {
                             title = box.windowTitle();
                             box.close();
                         }));
    EXPECT_EQ(title, QStringLiteral("Fehler"));

    // Back to the defaults, for the other tests of this run.
    Build_Default_Texts(program.State);
    // Pushes the restored texts to the window before its close writes the settings.
    w.Change_Language();
    TMessage_Recorder recorder;
    w.close();
}

} // namespace
