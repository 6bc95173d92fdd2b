#include "UBoot.h"

#include "UTessitoreFirmWare.h"

#include "Ethernet_Update_Job.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"
#include "Text_Table.h"
#include "UMessage.h"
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
#include <gtest/gtest.h>

using TAnswer = TFake_Echo_Client::TAnswer;

namespace {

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
    TStart_Result Start_Answer = TStart_Result::Finished;
    std::unique_ptr<TFBoot> Boot;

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
        Boot->Set_Program_Starter([this](const QString& program, const QString& parameter, bool hidden) {
            Started.push_back({program, parameter, hidden});
            return Start_Answer;
        });
    }

    void Show()
    {
        Boot->show();
        Boot->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Boot.get()));
    }

    void Set_Address(const char* a, const char* b, const char* c, const char* d)
    {
        Boot->E_IP1->setText(QString::fromLatin1(a));
        Boot->E_IP2->setText(QString::fromLatin1(b));
        Boot->E_IP3->setText(QString::fromLatin1(c));
        Boot->E_IP4->setText(QString::fromLatin1(d));
    }

    QString Job_Path() const { return Update_Job_Path(State.Dir_Program); }
};

} // namespace

TEST_F(TBoot_Window, ShowsTheEthernetUpdateWithItsTexts)
{
    Show();
    EXPECT_EQ(Boot->size(), QSize(449, 230));
    EXPECT_EQ(Boot->windowTitle(), "Update Device by Ethernet (UDP)");
    EXPECT_EQ(Boot->L_SW_Code->text(), "KX40512");
    EXPECT_EQ(Boot->L_SW_Desc->text(), "Update Device Using the Ethernet Port");
    EXPECT_EQ(Boot->Btn_Update->text(), "Execute Update Firmware");
    EXPECT_EQ(Boot->Btn_Cancel->toolTip(), "Exit without to do the Update");
    ASSERT_EQ(Boot->CB_Update_Options->count(), 3);
    EXPECT_EQ(Boot->CB_Update_Options->itemText(0), "Firmware + Configuration");
    EXPECT_EQ(Boot->CB_Update_Options->itemText(2), "Configuration");
    const std::pair<QWidget*, int> panels[] = {
        {Boot->P_Title, 69}, {Boot->P_IP_Address, 49}, {Boot->P_Options, 72}, {Boot->P_Button, 40}};
    int y = 0;
    for (const auto& [panel, h] : panels) {
        EXPECT_EQ(panel->geometry(), QRect(0, y, 449, h)) << panel->objectName().toStdString();
        y += h;
    }
}

TEST_F(TBoot_Window, ShowStartsFromTheLastChoices)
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
        EXPECT_EQ(Boot->IP_Text(), QString::fromLatin1(c.Fields));
        EXPECT_EQ(Boot->CB_Update_Options->currentIndex(), c.Option);
        EXPECT_EQ(Boot->CB_Update_Option_Read_Back->isChecked(), c.Read_Back);
        EXPECT_EQ(QApplication::focusWidget(), Boot->E_IP1);
        Boot->hide();
    }
}

TEST_F(TBoot_Window, TypingAnAddressJumpsAtEachDot)
{
    Show();
    Boot->E_IP1->selectAll();
    for (QChar ch : QStringLiteral("192.168.2.205")) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, ch.toLatin1());
    }
    EXPECT_EQ(QApplication::focusWidget(), Boot->E_IP4);
    // The fields after the first kept their "0" in front: selectAll on the
    // jump replaces it.
    EXPECT_EQ(Boot->IP_Text(), "192.168.2.205");
    QTest::keyClick(Boot->E_IP4, '.');
    EXPECT_EQ(Boot->E_IP4->text(), "205");
    EXPECT_EQ(QApplication::focusWidget(), Boot->E_IP4);
}

TEST_F(TBoot_Window, PastingAWholeAddressFillsTheFourFields)
{
    Show();
    QGuiApplication::clipboard()->setText(QStringLiteral(" 10.20.30.40\n"));
    QTest::keySequence(Boot->E_IP2, QKeySequence::Paste);
    EXPECT_EQ(Boot->IP_Text(), "10.20.30.40");
    EXPECT_EQ(QApplication::focusWidget(), Boot->E_IP4);

    // Anything else pastes as usual, through the digits-only field.
    Boot->E_IP1->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
    QTest::keySequence(Boot->E_IP1, QKeySequence::Paste);
    EXPECT_EQ(Boot->IP_Text(), "77.20.30.40");
}

TEST_F(TBoot_Window, AnsweringDeviceGetsTheJobAndTheUpdater)
{
    TMessage_Recorder messages;
    Show();
    Boot->BACnetType = 1;
    const struct
    {
        int Option;
        size_t Operations;
    } cases[] = {{0, 4}, {1, 1}, {2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Option);
        Started.clear();
        QFile::remove(Job_Path());
        Set_Address("127", "0", "0", "01");
        Boot->CB_Update_Options->setCurrentIndex(c.Option);
        Boot->CB_Update_Option_Read_Back->setChecked(false);
        QTest::mouseClick(Boot->Btn_Update, Qt::LeftButton);

        EXPECT_TRUE(messages.Messages.empty());
        EXPECT_EQ(Boot->ping_res, Ping_Answer);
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
        EXPECT_STREQ(root.child("Protections").child_value("Protection"), "0x227");
        const auto ops = root.child("Operations").children("Operation");
        EXPECT_EQ(static_cast<size_t>(std::distance(ops.begin(), ops.end())), c.Operations);
        EXPECT_STREQ(root.child("Operations").first_child().child_value("Ope_Read_Back"), "0");
    }
}

TEST_F(TBoot_Window, FailedEchoTestWritesNothing)
{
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
        QTest::mouseClick(Boot->Btn_Update, Qt::LeftButton);

        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Kind, c.Kind);
        EXPECT_TRUE(messages.Messages[0].Text.startsWith(State.Text(c.Text)))
            << messages.Messages[0].Text.toStdString();
        EXPECT_EQ(messages.Messages[0].Text.contains("scripted failure"), c.Reason);
        EXPECT_EQ(Fake.Hosts.size(), c.Requests);
        EXPECT_FALSE(QFileInfo::exists(Job_Path()));
        EXPECT_TRUE(Started.empty());
        EXPECT_EQ(State.Last_IP_Address, "192.168.2.205");
        EXPECT_TRUE(Boot->isVisible());
        EXPECT_TRUE(Boot->Btn_Update->isEnabled());
    }
    EXPECT_EQ(State.Text(1036), "Device Not Found!");
    EXPECT_EQ(State.Text(1037), "Error!!! Check the Ip Address");
}

TEST_F(TBoot_Window, ASecondPressDuringTheTestStartsNothing)
{
    TMessage_Recorder messages;
    Show();
    Set_Address("127", "0", "0", "1");
    bool disabled_during_test = true;
    bool address_locked = true;
    Fake.On_Request = [&] {
        disabled_during_test = disabled_during_test && !Boot->Btn_Update->isEnabled();
        address_locked = address_locked && Boot->E_IP4->isReadOnly();
        QTest::mouseClick(Boot->Btn_Update, Qt::LeftButton);
        Boot->Btn_UpdateClick(); // even a direct call is refused while testing
    };
    QTest::mouseClick(Boot->Btn_Update, Qt::LeftButton);
    EXPECT_TRUE(disabled_during_test);
    EXPECT_TRUE(address_locked);
    EXPECT_EQ(Fake.Hosts.size(), 2);
    EXPECT_EQ(Started.size(), 1u);
    EXPECT_TRUE(Boot->Btn_Update->isEnabled());
    EXPECT_FALSE(Boot->E_IP4->isReadOnly());
}

TEST_F(TBoot_Window, CancelDuringTheTestEndsItQuietly)
{
    TMessage_Recorder messages;
    Show();
    Set_Address("127", "0", "0", "1");
    Fake.On_Request = [&] { Boot->Btn_Cancel->click(); };
    QTest::mouseClick(Boot->Btn_Update, Qt::LeftButton);
    EXPECT_FALSE(Boot->isVisible());
    EXPECT_EQ(Boot->result(), QDialog::Rejected);
    EXPECT_EQ(Fake.Hosts.size(), 1);
    EXPECT_TRUE(messages.Messages.empty());
    EXPECT_FALSE(QFileInfo::exists(Job_Path()));
    EXPECT_TRUE(Started.empty());
    EXPECT_EQ(State.Last_IP_Address, "192.168.2.205");
}

TEST_F(TBoot_Window, UpdaterThatCannotStartOrDoesNotEndIsSaid)
{
    const struct
    {
        TStart_Result Result;
        TMessage_Kind Kind;
        const char* Says;
    } cases[] = {
        {TStart_Result::Not_Started, TMessage_Kind::Error, "could not be started"},
        {TStart_Result::Timed_Out, TMessage_Kind::Warning, "still running after 150 s"},
    };
    Show();
    for (const auto& c : cases) {
        TMessage_Recorder messages;
        Start_Answer = c.Result;
        Set_Address("127", "0", "0", "1");
        QTest::mouseClick(Boot->Btn_Update, Qt::LeftButton);
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Kind, c.Kind);
        EXPECT_TRUE(messages.Messages[0].Text.contains(QString::fromLatin1(c.Says)));
        EXPECT_TRUE(QFileInfo::exists(Job_Path()));
    }
}

TEST_F(TBoot_Window, UnusableJobStopsBeforeTheUpdater)
{
    Show();
    Set_Address("127", "0", "0", "1");
    {
        // No firmware file: the job names it, the updater is not started.
        TMessage_Recorder messages;
        ASSERT_TRUE(QFile::remove(State.Dir_Master + "/Sim40512.sim"));
        Boot->CB_Update_Options->setCurrentIndex(1);
        QTest::mouseClick(Boot->Btn_Update, Qt::LeftButton);
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Kind, TMessage_Kind::Error);
        EXPECT_TRUE(messages.Messages[0].Text.contains("Sim40512.sim")) << messages.Messages[0].Text.toStdString();
        EXPECT_TRUE(Started.empty());
    }
    {
        // A folder where the job file should be: the save cannot replace it.
        TMessage_Recorder messages;
        ASSERT_TRUE(QFile::remove(Job_Path()));
        ASSERT_TRUE(QDir().mkpath(Job_Path()));
        Boot->CB_Update_Options->setCurrentIndex(2);
        QTest::mouseClick(Boot->Btn_Update, Qt::LeftButton);
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Kind, TMessage_Kind::Error);
        EXPECT_TRUE(messages.Messages[0].Text.contains("Ethernet_Update.xml"));
        EXPECT_TRUE(Started.empty());
    }
}

// The whole slice with the real stand-in updater copied into the program
// folder and the real Start_Program with its busy dialog; the echo test goes
// to 127.0.0.1 through a real ICMP socket where one can be opened.
TEST_F(TBoot_Window, RealStandInUpdaterRunsToItsEnd)
{
    const QString built = QStringLiteral(TESSITOR_STAGE_DIR) + "/Ethernet_Update";
    if (!QFileInfo(built).isExecutable())
        GTEST_SKIP() << "Ethernet_Update is not built";
    const QString updater = Updater_Program_Path(State.Dir_Program);
    ASSERT_TRUE(QFile::copy(built, updater));

    TIcmp_Echo_Client real;
    bool use_real = true;
    try {
        real.Open();
        Boot->Set_Echo_Client(&real);
    } catch (const TTessitor_Error&) {
        use_real = false; // the fake answers instead
    }
    std::vector<TStart_Result> results;
    Boot->Set_Program_Starter([&](const QString& program, const QString& parameter, bool hidden) {
        results.push_back(Start_Program(program, parameter, hidden, Boot.get(), 20000));
        return results.back();
    });

    TMessage_Recorder messages;
    Show();
    Set_Address("127", "0", "0", "1");
    QTest::mouseClick(Boot->Btn_Update, Qt::LeftButton);
    EXPECT_TRUE(messages.Messages.empty()) << messages.Messages[0].Text.toStdString();
    ASSERT_EQ(results.size(), 1u) << "real echo client: " << use_real;
    EXPECT_EQ(results[0], TStart_Result::Finished);
    EXPECT_EQ(Read_Update_Job(Job_Path()).Operations.size(), 4u);
}

// "Update Device UDP" of the main window: banks first, then this window with
// the project's BACnet type; a compile error stops before the window.
TEST_F(TBoot_Window, MainWindowCompilesThenOpensTheUpdateWindow)
{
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
        ASSERT_NE(main_window.FBoot, nullptr);
        main_window.FBoot->BACnetType = -5;
        main_window.FBoot->Form_Type = -5;

        TMessage_Recorder messages;
        bool shown = false;
        int type = -1, form = -1;
        QTimer::singleShot(0, [&] {
            if (main_window.FBoot->isVisible()) {
                shown = true;
                type = main_window.FBoot->BACnetType;
                form = main_window.FBoot->Form_Type;
                main_window.FBoot->reject();
            }
        });
        main_window.Btn_CreateBin->click();

        EXPECT_EQ(shown, c.Opens);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(QFileInfo::exists(st.Dir_Project + QStringLiteral("/bin/bank%1.bin").arg(i)), c.Opens) << i;
        if (c.Opens) {
            EXPECT_TRUE(messages.Messages.empty());
            EXPECT_EQ(type, c.Type);
            EXPECT_EQ(form, 1);
        } else {
            ASSERT_EQ(messages.Messages.size(), 1u);
            EXPECT_EQ(messages.Messages[0].Kind, TMessage_Kind::Error);
            EXPECT_TRUE(messages.Messages[0].Text.contains("ParGen.xml")) << messages.Messages[0].Text.toStdString();
        }
    }
}

TEST_F(TBoot_Window, UpdaterMessagesComeFromTheTextTable)
{
    State.Texts[1430] = QStringLiteral("Kein Start:");
    State.Texts[1431] = QStringLiteral("Noch %1 s");
    const struct
    {
        TStart_Result Result;
        QString Says;
    } cases[] = {
        {TStart_Result::Not_Started,
         QStringLiteral("Kein Start:\n") + QDir::toNativeSeparators(Updater_Program_Path(State.Dir_Program))},
        {TStart_Result::Timed_Out, QStringLiteral("Noch 150 s")},
    };
    Show();
    for (const auto& c : cases) {
        TMessage_Recorder messages;
        Start_Answer = c.Result;
        Set_Address("127", "0", "0", "1");
        QTest::mouseClick(Boot->Btn_Update, Qt::LeftButton);
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Text, c.Says);
    }
}
