#include "UBoot.h"

#include "UTessitoreFirmWare.h"

#include "Ethernet_Update_Job.h"
#include "Ethernet_Update_Outcome.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"
#include "Text_Slots.h"
#include "Text_Table.h"
#include "UMessage.h"
#include "Window_Test.h"
#include "Xml_File.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using TAnswer = TFake_Echo_Client::TAnswer;

namespace {

// One call the window made to its program starter, kept so tests can check the program path,
// parameter and hidden flag.
struct TStart_Call
{
    QString Program;
    QString Parameter;
    bool Hidden;
};

struct TBoot_Window : ::testing::Test
{
    TTest_Program Program;
    TApp_State& State = Program.State;
    TFake_Echo_Client Fake;
    std::vector<TStart_Call> Started;
    // Finished with status 0 and no output, which the window reports as a successful update. Tests
    // overwrite this before pressing Update to try other endings.
    TProgram_Run Start_Answer{TStart_Result::Finished, 0, {}};
    std::unique_ptr<TFBoot> Boot;

    // The project name and folder are set before Set_Files, and the window is built only after the
    // firmware file and the bank1-3.bin files exist. The echo client and starter are replaced
    // right after construction, before any test can press Update.
    TBoot_Window()
    {
        Build_Default_Texts(State);
        State.SW_Code = QString::fromLatin1(SW_Code_Text);
        State.Name_Project = QStringLiteral("P1");
        State.Dir_Project = State.Dir_Projects + QStringLiteral("/P1");
        Set_Files(State);
        Write_Test_File(State.Dir_Master + "/Sim40512.sim", "firmware");
        for (int i = 1; i <= 3; ++i)
            Write_Test_File(State.Dir_Project + QStringLiteral("/bin/bank%1.bin").arg(i), "bank");
        Boot = std::make_unique<TFBoot>(State);
        Boot->Set_Echo_Client(&Fake);
        // The starter never runs a process: it records the call and hands back whatever
        // Start_Answer holds at that moment.
        Boot->Set_Program_Starter([this](const QString& program, const QString& parameter, bool hidden) {
            Started.push_back({program, parameter, hidden});
            return Start_Answer;
        });
    }

    // Waiting for activation makes the focus checks in later tests reliable. Because this is an
    // ASSERT inside a void helper, a failure ends only this helper, not the calling test.
    void Show()
    {
        Boot->show();
        Boot->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Boot.get()));
    }

    // Sets the texts directly, bypassing the key handling that moves focus on a dot, so the
    // address reaches the window exactly as given.
    void Set_Address(const char* a, const char* b, const char* c, const char* d)
    {
        Child<QLineEdit>(*Boot, "E_IP1")->setText(QString::fromLatin1(a));
        Child<QLineEdit>(*Boot, "E_IP2")->setText(QString::fromLatin1(b));
        Child<QLineEdit>(*Boot, "E_IP3")->setText(QString::fromLatin1(c));
        Child<QLineEdit>(*Boot, "E_IP4")->setText(QString::fromLatin1(d));
    }

    QString Job_Path() const { return Update_Job_Path(State.Dir_Program); }
    // The address as the four fields hold it.
    QString IP_Text() const
    {
        QStringList parts;
        for (const char* field : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
            parts << Child<QLineEdit>(*Boot, field)->text();
        return parts.join(QLatin1Char('.'));
    }

    // Copies the built stand-in updater into the program folder; false when
    // it is not built.
    bool Install_Stand_In() const
    {
        const QString built = QStringLiteral(TESSITOR_STAGE_DIR) + "/Ethernet_Update";
        return QFileInfo(built).isExecutable() && QFile::copy(built, Updater_Program_Path(State.Dir_Program));
    }
};

} // namespace

TEST_F(TBoot_Window, Shows_The_Ethernet_Update_With_Its_Texts)
{
    Show();
    EXPECT_EQ(Boot->size(), QSize(449, 230));
    EXPECT_EQ(Boot->windowTitle(), "Update Device by Ethernet (UDP)");
    EXPECT_EQ(Child<QLabel>(*Boot, "L_SW_Code")->text(), "KX40512");
    EXPECT_EQ(Child<QLabel>(*Boot, "L_SW_Desc")->text(), "Update Device Using the Ethernet Port");
    EXPECT_EQ(Child<QPushButton>(*Boot, "Btn_Update")->text(), "Execute Update Firmware");
    EXPECT_EQ(Child<QPushButton>(*Boot, "Btn_Cancel")->toolTip(), "Exit without to do the Update");
    ASSERT_EQ(Child<QComboBox>(*Boot, "CB_Update_Options")->count(), 3);
    EXPECT_EQ(Child<QComboBox>(*Boot, "CB_Update_Options")->itemText(0), "Firmware + Configuration");
    EXPECT_EQ(Child<QComboBox>(*Boot, "CB_Update_Options")->itemText(2), "Configuration");
    // The four panels stack down the full width of the window, and their heights 69+49+72+40 add
    // up to the 230 of the window's height checked above.
    const std::pair<QWidget*, int> panels[] = {{Child<QFrame>(*Boot, "P_Title"), 69},
                                               {Child<QFrame>(*Boot, "P_IP_Address"), 49},
                                               {Child<QFrame>(*Boot, "P_Options"), 72},
                                               {Child<QFrame>(*Boot, "P_Button"), 40}};
    int y = 0;
    for (const auto& [panel, h] : panels) {
        EXPECT_EQ(panel->geometry(), QRect(0, y, 449, h)) << panel->objectName().toStdString();
        y += h;
    }
}

TEST_F(TBoot_Window, Show_Starts_From_The_Last_Choices)
{
    const struct
    {
        const char* Last;
        const char* Fields;
        int Option;
        bool Read_Back;
    } cases[] = {
        {"192.168.2.205", "192.168.2.205", 1, false},
        {"10.0.0", "0.0.0.0", 2, true}, // not an address: the fields keep their texts
        {"", "0.0.0.0", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Last);
        Boot = std::make_unique<TFBoot>(State);
        State.Last_IP_Address = QString::fromLatin1(c.Last);
        State.Update_Option = c.Option;
        State.Update_Read_Back = c.Read_Back;
        Show();
        EXPECT_EQ(IP_Text(), QString::fromLatin1(c.Fields));
        EXPECT_EQ(Child<QComboBox>(*Boot, "CB_Update_Options")->currentIndex(), c.Option);
        EXPECT_EQ(Child<QCheckBox>(*Boot, "CB_Update_Option_Read_Back")->isChecked(), c.Read_Back);
        EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(*Boot, "E_IP1"));
        Boot->hide();
    }
}

TEST_F(TBoot_Window, Typing_An_Address_Jumps_At_Each_Dot)
{
    Show();
    // Typing starts in the first field with its text selected, so the first digit replaces the "0"
    // there.
    Child<QLineEdit>(*Boot, "E_IP1")->selectAll();
    // Each key goes to whichever field has focus at that moment, so the test follows the window's
    // own jumps from field to field.
    for (QChar ch : QStringLiteral("192.168.2.205")) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, ch.toLatin1());
    }
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(*Boot, "E_IP4"));
    // The fields after the first kept their "0" in front: selectAll on the
    // jump replaces it.
    EXPECT_EQ(IP_Text(), "192.168.2.205");
    // A dot in the last field has nowhere to jump: the text stays "205" and focus stays put.
    QTest::keyClick(Child<QLineEdit>(*Boot, "E_IP4"), '.');
    EXPECT_EQ(Child<QLineEdit>(*Boot, "E_IP4")->text(), "205");
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(*Boot, "E_IP4"));
}

TEST_F(TBoot_Window, Pasting_A_Whole_Address_Fills_The_Four_Fields)
{
    Show();
    // The clipboard text has surrounding blanks and a newline; a whole address still fills all
    // four fields even when pasted into the second one, and focus ends on the last field.
    QGuiApplication::clipboard()->setText(QStringLiteral(" 10.20.30.40\n"));
    QTest::keySequence(Child<QLineEdit>(*Boot, "E_IP2"), QKeySequence::Paste);
    EXPECT_EQ(IP_Text(), "10.20.30.40");
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(*Boot, "E_IP4"));

    // Anything else pastes as usual, through the digits-only field.
    Child<QLineEdit>(*Boot, "E_IP1")->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
    QTest::keySequence(Child<QLineEdit>(*Boot, "E_IP1"), QKeySequence::Paste);
    EXPECT_EQ(IP_Text(), "77.20.30.40");
}

TEST_F(TBoot_Window, Answering_Device_Gets_The_Job_And_The_Updater)
{
    TMessage_Recorder messages;
    // An MS/TP project, as the main window gives the job.
    EXPECT_TRUE(On_Modal([&] { Boot->Run_Update(1); },
                         [&](QWidget&) {
                             const struct
                             {
                                 int Option;
                                 size_t Operations;
                             } cases[] = {{0, 4}, {1, 1}, {2, 3}};
                             for (const auto& c : cases) {
                                 SCOPED_TRACE(c.Option);
                                 Started.clear();
                                 messages.Messages.clear();
                                 QFile::remove(Job_Path());
                                 Set_Address("127", "0", "0", "01");
                                 Child<QComboBox>(*Boot, "CB_Update_Options")->setCurrentIndex(c.Option);
                                 Child<QCheckBox>(*Boot, "CB_Update_Option_Read_Back")->setChecked(false);
                                 QTest::mouseClick(Child<QPushButton>(*Boot, "Btn_Update"), Qt::LeftButton);

                                 // The updater ended with status 0: said so.
                                 ASSERT_EQ(messages.Messages.size(), 1u);
                                 EXPECT_EQ(messages.Messages[0].Kind, TMessage_Kind::Information);
                                 EXPECT_EQ(messages.Messages[0].Text, State.Text(Text_Update_Succeeded));
                                 EXPECT_EQ(Fake.Hosts.last(), "127.0.0.01");
                                 ASSERT_EQ(Started.size(), 1u);
                                 EXPECT_EQ(Started[0].Program, State.Dir_Program + "/Ethernet_Update");
                                 EXPECT_TRUE(Started[0].Parameter.isEmpty());
                                 EXPECT_FALSE(Started[0].Hidden);

                                 // Committed only now, in the plain form of the address that answered.
                                 EXPECT_EQ(State.Last_IP_Address, "127.0.0.1");
                                 EXPECT_EQ(State.Update_Option, c.Option);
                                 EXPECT_FALSE(State.Update_Read_Back);
                                 EXPECT_TRUE(Boot->isVisible());

                                 pugi::xml_document doc;
                                 Load_Xml(Job_Path(), doc);
                                 const pugi::xml_node root = doc.child("Ethernet_Update");
                                 EXPECT_STREQ(root.child_value("IP_Address_Dev"), "127.0.0.1");
                                 // Type 1 gives protection 0x227 here; the main-window test below
                                 // expects 0x226 for type 0.
                                 EXPECT_STREQ(root.child("Protections").child_value("Protection"), "0x227");
                                 const auto ops = root.child("Operations").children("Operation");
                                 EXPECT_EQ(static_cast<size_t>(std::distance(ops.begin(), ops.end())), c.Operations);
                                 // With the read-back box unchecked, the first operation carries
                                 // "0" for Ope_Read_Back.
                                 EXPECT_STREQ(root.child("Operations").first_child().child_value("Ope_Read_Back"), "0");
                             }
                             Boot->reject();
                         }));
}

TEST_F(TBoot_Window, Failed_Echo_Test_Writes_Nothing)
{
    // A silent device is asked 13 times and gives a warning. A field over 255 or an empty field
    // fails before any request. A socket error is asked once, and its reason ("scripted failure")
    // is added to the message.
    const struct
    {
        const char* Name;
        TAnswer Answer;
        const char* Last_Field;
        TMessage_Kind Kind;
        int Text;
        bool Reason;
        int Requests;
    } cases[] = {
        {"silent device", TAnswer::Silent, "7", TMessage_Kind::Warning, 1036, false, 13},
        {"field over 255", TAnswer::Reply, "300", TMessage_Kind::Error, 1037, false, 0},
        {"empty field", TAnswer::Reply, "", TMessage_Kind::Error, 1037, false, 0},
        {"no socket", TAnswer::Error, "7", TMessage_Kind::Error, 1037, true, 1},
    };
    Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMessage_Recorder messages;
        Fake.Script = {c.Answer};
        Fake.Hosts.clear();
        Set_Address("10", "1", "2", c.Last_Field);
        QTest::mouseClick(Child<QPushButton>(*Boot, "Btn_Update"), Qt::LeftButton);

        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Kind, c.Kind);
        EXPECT_TRUE(messages.Messages[0].Text.startsWith(State.Text(c.Text)))
            << messages.Messages[0].Text.toStdString();
        EXPECT_EQ(messages.Messages[0].Text.contains("scripted failure"), c.Reason);
        EXPECT_EQ(Fake.Hosts.size(), c.Requests);
        // For every failure, nothing follows the echo test: no job file, no updater start, the
        // stored address keeps the fixture's starting value, and the window stays open and ready.
        EXPECT_FALSE(QFileInfo::exists(Job_Path()));
        EXPECT_TRUE(Started.empty());
        EXPECT_EQ(State.Last_IP_Address, "192.168.2.205");
        EXPECT_TRUE(Boot->isVisible());
        EXPECT_TRUE(Child<QPushButton>(*Boot, "Btn_Update")->isEnabled());
    }
    EXPECT_EQ(State.Text(1036), "Device Not Found!");
    EXPECT_EQ(State.Text(1037), "Error!!! Check the Ip Address");
}

TEST_F(TBoot_Window, A_Second_Press_During_The_Test_Starts_Nothing)
{
    TMessage_Recorder messages;
    Show();
    Set_Address("127", "0", "0", "1");
    bool disabled_during_test = true;
    bool address_locked = true;
    // The fake calls this on each request, while the echo test is running. It records whether the
    // button was disabled and the last field read-only, then presses Update again to show that a
    // press during the test does not start a second run.
    Fake.On_Request = [&] {
        disabled_during_test = disabled_during_test && !Child<QPushButton>(*Boot, "Btn_Update")->isEnabled();
        address_locked = address_locked && Child<QLineEdit>(*Boot, "E_IP4")->isReadOnly();
        QTest::mouseClick(Child<QPushButton>(*Boot, "Btn_Update"), Qt::LeftButton);
    };
    QTest::mouseClick(Child<QPushButton>(*Boot, "Btn_Update"), Qt::LeftButton);
    EXPECT_TRUE(disabled_during_test);
    EXPECT_TRUE(address_locked);
    // Two echo requests, yet only one updater start.
    EXPECT_EQ(Fake.Hosts.size(), 2);
    EXPECT_EQ(Started.size(), 1u);
    // After the run the button and the address field are usable again.
    EXPECT_TRUE(Child<QPushButton>(*Boot, "Btn_Update")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(*Boot, "E_IP4")->isReadOnly());
}

TEST_F(TBoot_Window, Cancel_During_The_Test_Ends_It_Quietly)
{
    TMessage_Recorder messages;
    Show();
    Set_Address("127", "0", "0", "1");
    // Cancel is clicked from inside the first echo request, so the window closes while the test is
    // still running.
    Fake.On_Request = [&] { Child<QPushButton>(*Boot, "Btn_Cancel")->click(); };
    QTest::mouseClick(Child<QPushButton>(*Boot, "Btn_Update"), Qt::LeftButton);
    EXPECT_FALSE(Boot->isVisible());
    EXPECT_EQ(Boot->result(), QDialog::Rejected);
    // Only the one request was made; nothing was said, written or started, and the stored address
    // is unchanged.
    EXPECT_EQ(Fake.Hosts.size(), 1);
    EXPECT_TRUE(messages.Messages.empty());
    EXPECT_FALSE(QFileInfo::exists(Job_Path()));
    EXPECT_TRUE(Started.empty());
    EXPECT_EQ(State.Last_IP_Address, "192.168.2.205");
}

TEST_F(TBoot_Window, Every_End_Of_The_Updater_Is_Said)
{
    const struct
    {
        const char* Name;
        TProgram_Run Run;
        TMessage_Kind Kind;
        QStringList Says;
    } cases[] = {
        {"success", {TStart_Result::Finished, 0, {"all sent"}}, TMessage_Kind::Information, {"ended well"}},
        {"failure",
         {TStart_Result::Finished, 1, {"sending", "transfer failed"}},
         TMessage_Kind::Error,
         {"status 1", "sending\ntransfer failed"}},
        {"crash", {TStart_Result::Crashed, 11, {"sending"}}, TMessage_Kind::Error, {"signal 11", "sending"}},
        {"not started", {TStart_Result::Not_Started, 0, {}}, TMessage_Kind::Error, {"could not be started"}},
        {"silence",
         {TStart_Result::Timed_Out, 0, {}},
         TMessage_Kind::Warning,
         {"still running after 150 s", "not known", "printed nothing"}},
    };
    Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMessage_Recorder messages;
        Start_Answer = c.Run;
        Set_Address("127", "0", "0", "1");
        QTest::mouseClick(Child<QPushButton>(*Boot, "Btn_Update"), Qt::LeftButton);
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Kind, c.Kind);
        for (const QString& part : c.Says)
            EXPECT_TRUE(messages.Messages[0].Text.contains(part)) << messages.Messages[0].Text.toStdString();
        // The job file exists in every case, because it is written before the updater starts,
        // whatever the updater then does.
        EXPECT_TRUE(QFileInfo::exists(Job_Path()));
        EXPECT_TRUE(Boot->isVisible());
    }
}

// Updaters that fail, crash or stay silent, run by the window's own starter
// (the real wait with its busy dialog) under a short limit.
TEST_F(TBoot_Window, Failing_Crashing_And_Silent_Updaters_Are_Said)
{
    const struct
    {
        const char* Name;
        QByteArray Script;
        TMessage_Kind Kind;
        QStringList Says;
    } cases[] = {
        {"failure",
         "echo 'sending bank1.bin'\necho 'transfer failed' >&2\nexit 1\n",
         TMessage_Kind::Error,
         {"ended with status 1", "Last lines of the updater's output:\nsending bank1.bin\ntransfer failed"}},
        {"crash",
         "ulimit -c 0\necho 'sending bank2.bin'\nkill -SEGV $$\n",
         TMessage_Kind::Error,
         {"stopped abnormally (signal 11)", "sending bank2.bin"}},
        {"silence", "sleep 3\n", TMessage_Kind::Warning, {"still running after 1 s", "not known", "printed nothing"}},
        {"success", "echo done\n", TMessage_Kind::Information, {"ended well"}},
    };
    const QString updater = Updater_Program_Path(State.Dir_Program);
    // An empty function gives the starting back to the window's own starter, which really runs the
    // script.
    Boot->Set_Program_Starter({});
    Boot->Updater_Timeout_Ms = 1000;
    Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The previous script is removed first, then written and made executable for its owner, so
        // each case runs its own file.
        QFile::remove(updater);
        Write_Test_File(updater, "#!/bin/sh\n" + c.Script);
        QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
        TMessage_Recorder messages;
        Set_Address("127", "0", "0", "1");
        QTest::mouseClick(Child<QPushButton>(*Boot, "Btn_Update"), Qt::LeftButton);
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Kind, c.Kind);
        for (const QString& part : c.Says)
            EXPECT_TRUE(messages.Messages[0].Text.contains(part)) << messages.Messages[0].Text.toStdString();
    }
}

// The stand-in updater refuses a bad job with status 1 and says why on
// stderr; that reason reaches the user.
TEST_F(TBoot_Window, Stand_In_Updater_Refusing_A_Bad_Job_Is_Said)
{
    if (!Install_Stand_In())
        GTEST_SKIP() << "Ethernet_Update is not built";
    const QString updater = Updater_Program_Path(State.Dir_Program);
    const auto write_job = [&] {
        ::Compile_XML_Parameter_New_Boot("127.0.0.1", 0, true, 0, State.Dir_Master, State.Dir_Project,
                                         State.Dir_Program);
    };
    // Writes a fresh job and replaces one piece of its text, spoiling a single field while leaving
    // the rest valid.
    const auto edit_job = [&](const QByteArray& from, const QByteArray& to) {
        write_job();
        Write_Test_File(Job_Path(), Read_Test_File(Job_Path()).replace(from, to));
    };
    const struct
    {
        const char* Name;
        std::function<void()> Spoil;
        const char* Reason;
    } cases[] = {
        {"no job", [&] { QFile::remove(Job_Path()); }, "Ethernet_Update.xml"},
        {"not well-formed", [&] { Write_Test_File(Job_Path(), "<Ethernet_Update><Version>"); }, "Ethernet_Update.xml"},
        {"firmware gone",
         [&] {
             write_job();
             QFile::remove(State.Dir_Master + "/Sim40512.sim");
         },
         "Sim40512.sim\" not found"},
        {"bad start address", [&] { edit_job("0x07000", "07000"); }, "is not a hexadecimal number"},
        {"bad device address", [&] { edit_job("127.0.0.1", "127.0.0"); }, "is not a device address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write_Test_File(State.Dir_Master + "/Sim40512.sim", "firmware");
        c.Spoil();
        // The updater is run directly: hidden, with no parent window and a 20000 ms limit. It must
        // end with status 1, and the reason must appear on its last output line behind the
        // "Ethernet_Update: " prefix.
        const TProgram_Run run = Start_Program(updater, QString(), true, nullptr, 20000);
        EXPECT_EQ(run.Result, TStart_Result::Finished);
        EXPECT_EQ(run.Exit_Code, 1);
        ASSERT_FALSE(run.Output.isEmpty());
        EXPECT_TRUE(run.Output.back().startsWith("Ethernet_Update: ")) << run.Output.back().toStdString();
        EXPECT_TRUE(run.Output.back().contains(QString::fromUtf8(c.Reason))) << run.Output.back().toStdString();
        // Update_Outcome turns that run into a Failed verdict whose text ends with the updater's
        // own last line.
        const TUpdate_Outcome outcome = Update_Outcome(State, run, updater, 20000);
        EXPECT_EQ(outcome.Verdict, TUpdate_Verdict::Failed);
        EXPECT_TRUE(outcome.Text.endsWith(run.Output.back()));
    }

    // Through the window: the job checked there goes bad before the updater
    // reads it (the firmware file removed in between).
    Write_Test_File(State.Dir_Master + "/Sim40512.sim", "firmware");
    // This starter removes the firmware only after the window has written and checked the job, so
    // the failure can come only from the updater.
    Boot->Set_Program_Starter([&](const QString& program, const QString& parameter, bool hidden) {
        QFile::remove(State.Dir_Master + "/Sim40512.sim");
        return Start_Program(program, parameter, hidden, Boot.get(), 20000);
    });
    TMessage_Recorder messages;
    Show();
    Set_Address("127", "0", "0", "1");
    QTest::mouseClick(Child<QPushButton>(*Boot, "Btn_Update"), Qt::LeftButton);
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Kind, TMessage_Kind::Error);
    const QString& text = messages.Messages[0].Text;
    // The message starts with the failure text carrying status 1 and includes the updater's
    // reason.
    EXPECT_TRUE(text.startsWith(State.Text(Text_Updater_Failed).arg(1))) << text.toStdString();
    EXPECT_TRUE(text.contains("Sim40512.sim\" not found")) << text.toStdString();
}

TEST_F(TBoot_Window, Unusable_Job_Stops_Before_The_Updater)
{
    Show();
    Set_Address("127", "0", "0", "1");
    {
        // No firmware file: the job names it, the updater is not started.
        TMessage_Recorder messages;
        // The firmware file is gone before the press, so the job step fails, names the file and
        // never reaches the starter.
        ASSERT_TRUE(QFile::remove(State.Dir_Master + "/Sim40512.sim"));
        Child<QComboBox>(*Boot, "CB_Update_Options")->setCurrentIndex(1);
        QTest::mouseClick(Child<QPushButton>(*Boot, "Btn_Update"), Qt::LeftButton);
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Kind, TMessage_Kind::Error);
        EXPECT_TRUE(messages.Messages[0].Text.contains("Sim40512.sim")) << messages.Messages[0].Text.toStdString();
        EXPECT_TRUE(Started.empty());
    }
    {
        // A folder where the job file should be: the save cannot replace it.
        TMessage_Recorder messages;
        // Removing the job must succeed, because the press above left a job file behind. A folder
        // is then put in its place, so saving the job fails with a message naming
        // Ethernet_Update.xml.
        ASSERT_TRUE(QFile::remove(Job_Path()));
        ASSERT_TRUE(QDir().mkpath(Job_Path()));
        Child<QComboBox>(*Boot, "CB_Update_Options")->setCurrentIndex(2);
        QTest::mouseClick(Child<QPushButton>(*Boot, "Btn_Update"), Qt::LeftButton);
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Kind, TMessage_Kind::Error);
        EXPECT_TRUE(messages.Messages[0].Text.contains("Ethernet_Update.xml"));
        EXPECT_TRUE(Started.empty());
    }
}

// The whole slice with the real stand-in updater copied into the program
// folder and the real Start_Program with its busy dialog; the echo test goes
// to 127.0.0.1 through a real ICMP socket where one can be opened.
TEST_F(TBoot_Window, Real_Stand_In_Updater_Runs_To_Its_End)
{
    if (!Install_Stand_In())
        GTEST_SKIP() << "Ethernet_Update is not built";

    // When the ICMP socket cannot be opened, TTessitor_Error is caught and the fake stays in use,
    // so the test still runs without the needed rights.
    TIcmp_Echo_Client real;
    bool use_real = true;
    try {
        real.Open();
        Boot->Set_Echo_Client(&real);
    } catch (const TTessitor_Error&) {
        use_real = false; // the fake answers instead
    }
    std::vector<TProgram_Run> results;
    Boot->Set_Program_Starter([&](const QString& program, const QString& parameter, bool hidden) {
        results.push_back(Start_Program(program, parameter, hidden, Boot.get(), 20000));
        return results.back();
    });

    TMessage_Recorder messages;
    Show();
    Set_Address("127", "0", "0", "1");
    QTest::mouseClick(Child<QPushButton>(*Boot, "Btn_Update"), Qt::LeftButton);
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Kind, TMessage_Kind::Information) << messages.Messages[0].Text.toStdString();
    ASSERT_EQ(results.size(), 1u) << "real echo client: " << use_real;
    EXPECT_EQ(results[0].Result, TStart_Result::Finished);
    EXPECT_EQ(results[0].Exit_Code, 0);
    // The default option 0 writes four operations, as in the echo test above.
    EXPECT_EQ(Read_Update_Job(Job_Path()).Operations.size(), 4u);
}

// "Update Device UDP" of the main window: banks first, then this window with
// the project's BACnet type; a compile error stops before the window.
TEST_F(TBoot_Window, Main_Window_Compiles_Then_Opens_The_Update_Window)
{
    // The BACnet type in ParGen.xml reaches the job's protection: 1 gives 0x227, and a missing
    // element gives type 0 and 0x226. A ParGen.xml that is not well-formed stops before the banks
    // are made or the window opens.
    const struct
    {
        const char* Name;
        QByteArray ParGen;
        bool Opens;
        int Type;
    } cases[] = {
        {"MS/TP project", "<ParGen><BACnet_Type>1</BACnet_Type></ParGen>", true, 1},
        {"IP project without the element", "<ParGen></ParGen>", true, 0},
        {"unreadable ParGen.xml", "<ParGen><BACnet_Type>1</BACnet_Type>", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTest_Program program;
        TApp_State& st = program.State;
        TFTessitoreFirmWare main_window(st);
        st.Name_Project = QStringLiteral("P1");
        st.Dir_Project = st.Dir_Projects + QStringLiteral("/P1");
        Set_Files(st);
        Write_Test_File(st.File_ParGen, c.ParGen);
        Write_Test_File(st.Dir_Master + "/Sim40512.sim", "firmware");
        // The main window holds its update window as the child "FBoot", so the fake and the
        // starter are swapped in on that child.
        auto* boot = Child<TFBoot>(main_window, "FBoot");
        boot->Set_Echo_Client(&Fake);
        boot->Set_Program_Starter([this](const QString&, const QString&, bool) { return Start_Answer; });

        TMessage_Recorder messages;
        // The type reaches the job the window writes: its protection.
        const bool shown = On_Modal<TFBoot>(Child<QPushButton>(main_window, "Btn_CreateBin"), [&](TFBoot& d) {
            for (const char* field : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
                Child<QLineEdit>(d, field)->setText(QStringLiteral("127"));
            Child<QPushButton>(d, "Btn_Update")->click();
            d.reject();
        });

        EXPECT_EQ(shown, c.Opens);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(QFileInfo::exists(st.Dir_Project + QStringLiteral("/bin/bank%1.bin").arg(i)), c.Opens) << i;
        if (c.Opens) {
            ASSERT_EQ(messages.Messages.size(), 1u);
            EXPECT_EQ(messages.Messages[0].Kind, TMessage_Kind::Information);
            EXPECT_EQ(Read_Update_Job(Update_Job_Path(st.Dir_Program)).Protection,
                      QString::fromLatin1(c.Type == 1 ? "0x227" : "0x226"));
        } else {
            ASSERT_EQ(messages.Messages.size(), 1u);
            EXPECT_EQ(messages.Messages[0].Kind, TMessage_Kind::Error);
            EXPECT_TRUE(messages.Messages[0].Text.contains("ParGen.xml")) << messages.Messages[0].Text.toStdString();
        }
    }
}

TEST_F(TBoot_Window, Updater_Messages_Come_From_The_Text_Table)
{
    // The texts are replaced so each message can be matched exactly, showing that the window looks
    // them up in the table rather than using fixed wording.
    State.Texts[Text_Updater_Not_Started] = QStringLiteral("Kein Start:");
    State.Texts[Text_Updater_Still_Running] = QStringLiteral("Noch %1 s");
    State.Texts[Text_Update_Outcome_Unknown] = QStringLiteral("Unbekannt.");
    State.Texts[Text_Updater_No_Output] = QStringLiteral("Stumm.");
    State.Texts[Text_Update_Succeeded] = QStringLiteral("Gut.");
    Boot->Updater_Timeout_Ms = 20000;
    const struct
    {
        TProgram_Run Run;
        QString Says;
    } cases[] = {
        {{TStart_Result::Not_Started, 0, {}},
         QStringLiteral("Kein Start:\n") + QDir::toNativeSeparators(Updater_Program_Path(State.Dir_Program))},
        // The limit named is the window's.
        {{TStart_Result::Timed_Out, 0, {}}, QStringLiteral("Noch 20 s\nUnbekannt.\n\nStumm.")},
        {{TStart_Result::Finished, 0, {}}, QStringLiteral("Gut.")},
    };
    Show();
    for (const auto& c : cases) {
        TMessage_Recorder messages;
        Start_Answer = c.Run;
        Set_Address("127", "0", "0", "1");
        QTest::mouseClick(Child<QPushButton>(*Boot, "Btn_Update"), Qt::LeftButton);
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Text, c.Says);
    }
}
