/*
 * Tests the software options dialog. It covers the paged language slots built from the .lng and
 * .bmp files in the language folder, the confirm box before a language change, and the connection
 * options and their enabling. It also covers an on-demand version check against a local HTTP
 * server, and how the main window saves the choices and drives its update timer. The fixture loads
 * the default texts and sets the software code before each test. Write_Flag saves a solid-colour
 * BMP, so a slot's picture can be identified from one pixel. Wait_For spins an event loop so that
 * network replies and timers can arrive.
 */
#include "Local_Http_Server.h"
#include "Test_Support.h"
#include "Text_Table.h"
#include "UMessage.h"
#include "USoftOptions.h"
#include "UTessitoreFirmWare.h"
#include "Version_Check.h"
#include "Window_Test.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class USoftOptions : public testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test. The default texts give the English captions that the tests
        // compare against.
        Build_Default_Texts(Program.State);
        // Set on the state before any dialog is constructed from it.
        Program.State.SW_Code = QStringLiteral("KX40512");
    }

    QString Lang_Dir() const { return Program.State.Dir_Language; }

    void Write_Flag(const QString& file, Qt::GlobalColor colour)
    {
        // A 48 by 32 image filled with a single colour, so any pixel read back from a slot's
        // picture tells which file was used.
        QImage img(48, 32, QImage::Format_RGB32);
        img.fill(colour);
        // Saved as BMP under the given name. The tests pair each flag with the .lng file of the
        // same base name.
        ASSERT_TRUE(img.save(Lang_Dir() + "/" + file, "BMP"));
    }

    TTest_Program Program;
};

// A language file that translates the dialog's caption and its first tab.
const QByteArray Pseudo_Lng = "STR300 = Opzioni Software\n"
                              "STR302 = Lingua\n"
                              "STR304 = Lingua selezionata : \xC2\xB6\n"; // pilcrow keeps the blank

// Polls done every 10 ms inside a local event loop, so queued signals, sockets and timers are
// processed meanwhile. The single shot ends the loop after ms whether or not done became true, so
// callers check the outcome themselves.
void Wait_For(const std::function<bool()>& done, int ms = 5000)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // Checked once first, so a condition that already holds returns without entering the loop. A
    // lambda that always returns false turns the call into a plain wait of ms.
    if (!done())
        loop.exec();
}

} // namespace

TEST_F(USoftOptions, Language_Change_Then_Cancel_Keeps_Texts_But_Not_The_Choice)
{
    Write_Test_File(Lang_Dir() + "/English.lng", English_Language_File());
    Write_Test_File(Lang_Dir() + "/Pseudo.lng", Pseudo_Lng);
    // The settings file names English before the dialog opens. Comparing its bytes at the end
    // proves that Cancel writes nothing.
    const QString settings = Program.Path("Tessitor.xml");
    const QByteArray settings_before =
        "<Conf_Settings><lastlang><language>English</language></lastlang></Conf_Settings>";
    Write_Test_File(settings, settings_before);

    TFSoftOptions dialog(Program.State);
    int change_language_calls = 0;
    // Replaces the hook the dialog calls after a confirmed change. It counts the calls and redraws
    // the dialog, which is what brings the new texts into its title and tabs below.
    dialog.Change_Language = [&] {
        ++change_language_calls;
        dialog.Set_Lang();
    };
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Software Options"));
    // English fills slot 1 and Pseudo slot 2.
    EXPECT_EQ(Child<QLabel>(dialog, "L_L1")->text(), QStringLiteral("English"));
    ASSERT_TRUE(Child<QLabel>(dialog, "L_L2")->isVisible());
    EXPECT_EQ(Child<QLabel>(dialog, "L_L2")->text(), QStringLiteral("Pseudo"));

    {
        // No: nothing changes.
        TMessage_Recorder recorder(TMessage_Answer::No);
        // A click on the label raises one confirm box naming both the old and the new language.
        QTest::mouseClick(Child<QLabel>(dialog, "L_L2"), Qt::LeftButton);
        ASSERT_EQ(recorder.Messages.size(), 1u);
        EXPECT_EQ(recorder.Messages[0].Kind, TMessage_Kind::Confirm);
        EXPECT_EQ(recorder.Messages[0].Text,
                  QStringLiteral("Do you want to change the Language from English to Pseudo?"));
        EXPECT_EQ(change_language_calls, 0);
        EXPECT_EQ(Child<QLabel>(dialog, "L_Sel_Lang")->text(), QStringLiteral("Selected Language : English"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Software Options"));
    }
    {
        // Yes, on the flag this time: the picture and the label of a slot act alike.
        TMessage_Recorder recorder(TMessage_Answer::Yes);
        Write_Flag("Pseudo.bmp", Qt::green);
        dialog.hide(); // the next show reads the files again
        dialog.show();
        ASSERT_TRUE(Child<QLabel>(dialog, "I_L2")->isVisible());
        // Here the flag picture of slot 2 gets the click.
        QTest::mouseClick(Child<QLabel>(dialog, "I_L2"), Qt::LeftButton);
        ASSERT_EQ(recorder.Messages.size(), 1u);
    }
    // Checked after the recorder's scope has closed. The Yes click called the hook once, and the
    // Pseudo texts now show in the title, the first tab and the selected-language line. In that
    // line, the file's pilcrow kept the space after the colon.
    EXPECT_EQ(change_language_calls, 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Opzioni Software"));
    EXPECT_EQ(Child<QTabWidget>(dialog, "PC_Options")->tabText(0), QStringLiteral("Lingua"));
    EXPECT_EQ(Child<QLabel>(dialog, "L_Sel_Lang")->text(), QStringLiteral("Lingua selezionata : Pseudo"));
    EXPECT_EQ(Program.State.Language, QStringLiteral("English")); // only OK makes it the program's

    // Cancel returns Rejected. Text 300 in the state keeps the loaded translation, while the
    // language choice and the settings file stay as they were.
    QTest::mouseClick(Child<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Program.State.Language, QStringLiteral("English"));
    EXPECT_EQ(Program.State.Text(300), QStringLiteral("Opzioni Software"));
    EXPECT_EQ(Read_Test_File(settings), settings_before);
}

TEST_F(USoftOptions, Ok_Stores_The_Choices_In_The_State)
{
    Write_Test_File(Lang_Dir() + "/Pseudo.lng", Pseudo_Lng);
    // Both flags start on, so the update box and the check button start enabled.
    Program.State.Enable_Internet = true;
    Program.State.Enable_Update = true;
    TFSoftOptions dialog(Program.State);
    dialog.show();
    EXPECT_TRUE(Child<QCheckBox>(dialog, "CB_En_Con")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "CB_Update")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(dialog, "Btn_Check_Update")->isEnabled());

    // Unticking the connection disables the two below it but keeps their tick.
    Child<QCheckBox>(dialog, "CB_En_Con")->click();
    EXPECT_FALSE(Child<QCheckBox>(dialog, "CB_Update")->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "CB_Update")->isChecked());
    EXPECT_FALSE(Child<QPushButton>(dialog, "Btn_Check_Update")->isEnabled());
    Child<QCheckBox>(dialog, "CB_Soft_Set_Jump_Table")->click();
    Child<QCheckBox>(dialog, "CB_DoubleClick_Auto_Size")->click();
    {
        TMessage_Recorder recorder(TMessage_Answer::Yes);
        // Yes on slot 1 picks Pseudo, the only language file present.
        QTest::mouseClick(Child<QLabel>(dialog, "L_L1"), Qt::LeftButton);
    }
    // OK copies each choice into the state. The language becomes Pseudo and the connection is off.
    // The update tick is kept even though it was disabled, and the two options ticked above are
    // on.
    QTest::mouseClick(Child<QPushButton>(dialog, "Btn_OK"), Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Program.State.Language, QStringLiteral("Pseudo"));
    EXPECT_FALSE(Program.State.Enable_Internet);
    EXPECT_TRUE(Program.State.Enable_Update);
    EXPECT_TRUE(Program.State.Enable_Jump_Field_Tables);
    EXPECT_TRUE(Program.State.Double_Click_Auto_Size);
}

TEST_F(USoftOptions, Language_File_Gone_Before_The_Click_Leaves_English)
{
    Write_Test_File(Lang_Dir() + "/Pseudo.lng", Pseudo_Lng);
    TFSoftOptions dialog(Program.State);
    dialog.show();
    // The file is removed after the slots were built. Slot 1 still offers Pseudo, but its texts
    // cannot be read, so after Yes the dialog keeps the English captions.
    ASSERT_TRUE(QFile::remove(Lang_Dir() + "/Pseudo.lng"));
    TMessage_Recorder recorder(TMessage_Answer::Yes);
    QTest::mouseClick(Child<QLabel>(dialog, "L_L1"), Qt::LeftButton);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Software Options"));
    EXPECT_EQ(Child<QLabel>(dialog, "L_Sel_Lang")->text(), QStringLiteral("Selected Language : English"));
}

TEST_F(USoftOptions, Pages_Of_Six_Languages_With_Their_Flags)
{
    // Seven files at six slots per page make two pages: 6 on page 1 and 1 on page 2.
    for (int i = 1; i <= 7; ++i)
        Write_Test_File(Lang_Dir() + QStringLiteral("/Lang%1.lng").arg(i), "STR0 = x\n");
    Write_Flag("Lang1.bmp", Qt::red);
    Write_Test_File(Lang_Dir() + "/Lang2.bmp", "not a picture"); // falls back to the default flag

    TFSoftOptions dialog(Program.State);
    dialog.show();
    EXPECT_EQ(Child<QLabel>(dialog, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 2"));
    EXPECT_FALSE(Child<QPushButton>(dialog, "Btn_Prev")->isVisible());
    EXPECT_TRUE(Child<QPushButton>(dialog, "Btn_Next")->isVisible());
    for (int j = 0; j < 6; ++j)
        EXPECT_TRUE(Child<QLabel>(dialog, QStringLiteral("L_L%1").arg(j + 1))->isVisible()) << j;
    EXPECT_TRUE(Child<QLabel>(dialog, "I_L1")->isVisible());
    EXPECT_EQ(Child<QLabel>(dialog, "I_L1")->pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
    EXPECT_FALSE(Child<QLabel>(dialog, "I_L2")->isVisible()); // no usable picture, no default flag: the label stays
    EXPECT_TRUE(Child<QLabel>(dialog, "L_L2")->isVisible());

    QTest::mouseClick(Child<QPushButton>(dialog, "Btn_Next"), Qt::LeftButton);
    EXPECT_EQ(Child<QLabel>(dialog, "L_Page_Lang")->text(), QStringLiteral("Page 2 / 2"));
    EXPECT_TRUE(Child<QPushButton>(dialog, "Btn_Prev")->isVisible());
    EXPECT_FALSE(Child<QPushButton>(dialog, "Btn_Next")->isVisible());
    // Page 2 holds only the seventh language, in slot 1. The other five labels and pictures are
    // hidden.
    EXPECT_EQ(Child<QLabel>(dialog, "L_L1")->text(), QStringLiteral("Lang7"));
    for (int j = 1; j < 6; ++j) {
        EXPECT_FALSE(Child<QLabel>(dialog, QStringLiteral("L_L%1").arg(j + 1))->isVisible()) << j;
        EXPECT_FALSE(Child<QLabel>(dialog, QStringLiteral("I_L%1").arg(j + 1))->isVisible()) << j;
    }
    // DefaultFlag.bmp is written only now, after page 2 was drawn without it.
    Write_Flag("DefaultFlag.bmp", Qt::blue);
    {
        // Clicking slot 1 on page 2 offers the 7th language; a redraw keeps the page.
        TMessage_Recorder recorder(TMessage_Answer::No);
        QTest::mouseClick(Child<QLabel>(dialog, "L_L1"), Qt::LeftButton);
        ASSERT_EQ(recorder.Messages.size(), 1u);
        EXPECT_TRUE(recorder.Messages[0].Text.contains(QStringLiteral(" to Lang7?")));
    }
    // A redraw reads the flags again. Lang7 has no picture of its own, so it now shows the blue
    // default flag, and the page index stays at 2.
    dialog.Set_Lang();
    EXPECT_EQ(Child<QLabel>(dialog, "L_Page_Lang")->text(), QStringLiteral("Page 2 / 2"));
    EXPECT_EQ(Child<QLabel>(dialog, "I_L1")->pixmap().toImage().pixelColor(10, 10), QColor(Qt::blue));

    QTest::mouseClick(Child<QPushButton>(dialog, "Btn_Prev"), Qt::LeftButton);
    EXPECT_EQ(Child<QLabel>(dialog, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 2"));
    dialog.hide();

    // Each show starts again from the files present, on page 1.
    QFile::remove(Lang_Dir() + "/Lang7.lng");
    // With six files left there is one page, and the next button is hidden. Lang2's unreadable
    // picture now falls back to the default flag, so its picture shows.
    dialog.show();
    EXPECT_EQ(Child<QLabel>(dialog, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 1"));
    EXPECT_FALSE(Child<QPushButton>(dialog, "Btn_Next")->isVisible());
    EXPECT_TRUE(Child<QLabel>(dialog, "I_L2")->isVisible()); // the default flag now
}

TEST_F(USoftOptions, No_Language_File_Shows_No_Slot)
{
    TFSoftOptions dialog(Program.State);
    dialog.show();
    // With no files the page count is zero while the page index starts at one, hence "1 / 0". No
    // slot and neither arrow is visible.
    EXPECT_EQ(Child<QLabel>(dialog, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 0"));
    for (int j = 0; j < 6; ++j) {
        EXPECT_FALSE(Child<QLabel>(dialog, QStringLiteral("L_L%1").arg(j + 1))->isVisible());
        EXPECT_FALSE(Child<QLabel>(dialog, QStringLiteral("I_L%1").arg(j + 1))->isVisible());
    }
    EXPECT_FALSE(Child<QPushButton>(dialog, "Btn_Prev")->isVisible());
    EXPECT_FALSE(Child<QPushButton>(dialog, "Btn_Next")->isVisible());
}

TEST_F(USoftOptions, Check_On_Demand_Shows_The_Link_Or_No_Update)
{
    struct TCase
    {
        const char* Name;
        QByteArray Answer;
        bool Link;
    };
    // Each answer is a raw HTTP/1.0 reply. A 200 with 1.002 gives the link, 0.000 counts as no
    // update, and a 503 gives no link even with 9.999 in its body.
    const TCase cases[] = {
        {"newer", "HTTP/1.0 200 OK\r\n\r\nVER. 1.002", true},
        {"none known", "HTTP/1.0 200 OK\r\n\r\nVER. 0.000", false},
        {"error status", "HTTP/1.0 503 Service Unavailable\r\n\r\nVER. 9.999", false},
    };
    Program.State.Enable_Internet = true;
    Program.State.Enable_Update = true;
    TFSoftOptions dialog(Program.State);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new server for each case, whose base address the dialog then uses as the site it asks.
        TLocal_Server server(c.Answer);
        dialog.Site_Base = server.Base();
        dialog.show();
        // The connection tab is made current, so that its widgets can be visible.
        Child<QTabWidget>(dialog, "PC_Options")->setCurrentWidget(Child<QWidget>(dialog, "TS_Con_Options"));
        EXPECT_FALSE(Child<QLabel>(dialog, "LL_Check_Update")->isVisible());

        QTest::mouseClick(Child<QPushButton>(dialog, "Btn_Check_Update"), Qt::LeftButton);
        EXPECT_FALSE(Child<QPushButton>(dialog, "Btn_Check_Update")->isEnabled()); // one check at a time
        // Waits up to five seconds for the result label to appear. The ASSERT after it stops this
        // case if the label never appeared.
        Wait_For([&] { return Child<QLabel>(dialog, "LL_Check_Update")->isVisible(); });
        ASSERT_TRUE(Child<QLabel>(dialog, "LL_Check_Update")->isVisible());
        EXPECT_TRUE(Child<QPushButton>(dialog, "Btn_Check_Update")->isEnabled());
        if (c.Link) {
            EXPECT_EQ(Child<QLabel>(dialog, "LL_Check_Update")->textFormat(), Qt::RichText);
            // The expected link is built from Site_Base, so it follows the server each case sets.
            EXPECT_EQ(Child<QLabel>(dialog, "LL_Check_Update")->text(),
                      QStringLiteral("<a href=\"%1/Home/download/download.asp#KD40512\">"
                                     "New Version Available. Click Here for more Details</a>")
                          .arg(dialog.Site_Base));
        } else {
            EXPECT_EQ(Child<QLabel>(dialog, "LL_Check_Update")->textFormat(), Qt::PlainText);
            EXPECT_EQ(Child<QLabel>(dialog, "LL_Check_Update")->text(), QStringLiteral("No Update Available"));
        }
        // Hidden before the next case, so the next show starts without the result label.
        dialog.hide();
    }
}

TEST_F(USoftOptions, Closing_During_A_Check_Drops_Its_Answer)
{
    TLocal_Server silent(std::nullopt); // accepts and never answers
    Program.State.Enable_Internet = true;
    Program.State.Enable_Update = true;
    TFSoftOptions dialog(Program.State);
    dialog.Site_Base = silent.Base();
    // A short timeout keeps the test quick if the check runs to its end.
    dialog.Check_Timeout_Ms = 200;
    dialog.show();
    Child<QPushButton>(dialog, "Btn_Check_Update")->click();
    EXPECT_TRUE(Child<TVersion_Check>(dialog, "Check")->Running());
    // Rejecting the dialog stops the running check at once.
    dialog.reject();
    EXPECT_FALSE(Child<TVersion_Check>(dialog, "Check")->Running());
    dialog.show();
    // Waits past the 200 ms timeout. A stopped check shows no result later and leaves its button
    // usable.
    Wait_For([] { return false; }, 400);
    EXPECT_FALSE(Child<QLabel>(dialog, "LL_Check_Update")->isVisible());
    EXPECT_TRUE(Child<QPushButton>(dialog, "Btn_Check_Update")->isEnabled());
}

TEST_F(USoftOptions, Main_Window_Saves_The_Settings_On_Ok_Only)
{
    Write_Test_File(Lang_Dir() + "/Pseudo.lng", Pseudo_Lng);
    TApp_State& state = Program.State;
    TFTessitoreFirmWare main_window(state);
    // The main window owns its options dialog as a child, and Btn_Opz opens it modally.
    ASSERT_NE(Child<TFSoftOptions>(main_window, "FSoftOptions"), nullptr);
    const QString settings = Program.Path("Tessitor.xml");
    // Removed, so any file present afterwards can only come from an OK.
    QFile::remove(settings);

    // Cancel after a language change: every window shows it, nothing is written.
    TMessage_Recorder recorder(TMessage_Answer::Yes);
    On_Modal<TFSoftOptions>(Child<QToolButton>(main_window, "Btn_Opz"), [](TFSoftOptions& d) {
        QTest::mouseClick(Child<QLabel>(d, "L_L1"), Qt::LeftButton);
        Child<QCheckBox>(d, "CB_En_Con")->click();
        Child<QPushButton>(d, "Btn_Cancel")->click();
    });
    EXPECT_FALSE(QFile::exists(settings));
    // The language change already reached the dialog, while the connection tick was dropped with
    // Cancel.
    EXPECT_EQ(Child<TFSoftOptions>(main_window, "FSoftOptions")->windowTitle(), QStringLiteral("Opzioni Software"));
    EXPECT_FALSE(state.Enable_Internet);

    // OK: the choices reach Tessitor.xml and the timer follows the two flags.
    On_Modal<TFSoftOptions>(Child<QToolButton>(main_window, "Btn_Opz"), [](TFSoftOptions& d) {
        QTest::mouseClick(Child<QLabel>(d, "L_L1"), Qt::LeftButton);
        Child<QCheckBox>(d, "CB_En_Con")->click();
        Child<QCheckBox>(d, "CB_Update")->click();
        Child<QPushButton>(d, "Btn_OK")->click();
    });
    const QByteArray written = Read_Test_File(settings);
    EXPECT_TRUE(written.contains("<language>Pseudo</language>")) << written.constData();
    EXPECT_TRUE(written.contains("<enable_internet>1</enable_internet>")) << written.constData();
    EXPECT_TRUE(written.contains("<enable_update>1</enable_update>")) << written.constData();
    // Both flags on start the update timer.
    EXPECT_TRUE(Child<QTimer>(main_window, "Timer_Update")->isActive());
    Child<QTimer>(main_window, "Timer_Update")->stop(); // never let it reach out during the tests
}

TEST_F(USoftOptions, Main_Window_Timer_Check_Shows_The_Update_Link)
{
    struct TCase
    {
        const char* Name;
        QByteArray Answer;
        bool Link;
    };
    const TCase cases[] = {
        {"newer", "HTTP/1.0 200 OK\r\n\r\nVER. 1.002", true},
        {"error status", "HTTP/1.0 500 Internal Server Error\r\n\r\n", false},
    };
    TFTessitoreFirmWare main_window(Program.State);
    main_window.show();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLocal_Server server(c.Answer);
        Child<TFSoftOptions>(main_window, "FSoftOptions")->Site_Base = server.Base();
        Child<QLabel>(main_window, "LL_Update")->setVisible(!c.Link); // the opposite of what the check must leave
        // A 1 ms interval makes the timer ask almost at once.
        Child<QTimer>(main_window, "Timer_Update")->setInterval(1);
        Child<QTimer>(main_window, "Timer_Update")->start();
        // Waits until the server has received a complete request head and the link label is in the
        // expected state.
        Wait_For([&] {
            return server.Request.contains("\r\n\r\n") &&
                   Child<QLabel>(main_window, "LL_Update")->isVisible() == c.Link;
        });
        Child<QTimer>(main_window, "Timer_Update")->stop();
        EXPECT_TRUE(server.Request.contains("\r\n\r\n")); // the timer did ask
        EXPECT_EQ(Child<QLabel>(main_window, "LL_Update")->isVisible(), c.Link);
        if (c.Link) {
            EXPECT_TRUE(
                Child<QLabel>(main_window, "LL_Update")->text().contains(QStringLiteral("New Version Available")));
        }
    }
}

TEST_F(USoftOptions, Ok_Leaves_A_Running_Check_Timer_Counting)
{
    TLocal_Server silent(std::nullopt); // where a tick would ask, should one come
    // Both flags are on in the settings read at start, so the main window starts the timer during
    // construction.
    Write_Test_File(Program.Path("Tessitor.xml"), "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                                                  "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    TFTessitoreFirmWare main_window(Program.State);
    Child<TFSoftOptions>(main_window, "FSoftOptions")->Site_Base = silent.Base();
    QTimer& timer = *Child<QTimer>(main_window, "Timer_Update");
    ASSERT_TRUE(timer.isActive());
    // A precise timer, so its remaining time reads to the millisecond.
    timer.stop();
    timer.setTimerType(Qt::PreciseTimer);
    timer.start();

    const auto press_ok = [&](const std::function<void(TFSoftOptions&)>& change) {
        On_Modal<TFSoftOptions>(Child<QToolButton>(main_window, "Btn_Opz"), [&](TFSoftOptions& d) {
            change(d);
            Child<QPushButton>(d, "Btn_OK")->click();
        });
    };

    // Lets 30 ms pass, so the remaining time is clearly below a fresh interval.
    Wait_For([] { return false; }, 30);
    const int before = timer.remainingTime();
    press_ok([](TFSoftOptions&) {}); // both options stay on
    EXPECT_TRUE(timer.isActive());
    EXPECT_LE(timer.remainingTime(), before); // the next check is not put off

    press_ok([](TFSoftOptions& d) { Child<QCheckBox>(d, "CB_En_Con")->click(); }); // internet off
    EXPECT_FALSE(timer.isActive());

    press_ok([](TFSoftOptions& d) { Child<QCheckBox>(d, "CB_En_Con")->click(); }); // on again: a new count
    EXPECT_TRUE(timer.isActive());
    // Turning the connection back on restarts the timer at 60000 ms, so its remaining time exceeds
    // the reading taken before the first OK.
    EXPECT_EQ(timer.interval(), 60000);
    EXPECT_GT(timer.remainingTime(), before);
    timer.stop(); // never let it reach out during the tests
}

TEST_F(USoftOptions, Tab_Reaches_Each_Language_And_Space_Picks_It)
{
    // Lang1 has a flag, Lang2 none (its label is its stop), Lang3 a flag.
    for (int i = 1; i <= 3; ++i)
        Write_Test_File(Lang_Dir() + QStringLiteral("/Lang%1.lng").arg(i), "STR0 = x\n");
    Write_Flag("Lang1.bmp", Qt::red);
    Write_Flag("Lang3.bmp", Qt::green);

    TFSoftOptions dialog(Program.State);
    dialog.show();
    // The window must be active for focus and Tab keys to reach its widgets.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // A flag picture carries its language's name as its accessible name.
    EXPECT_EQ(Child<QLabel>(dialog, "I_L1")->accessibleName(), QStringLiteral("Lang1"));

    // From the tabs of the page, Tab walks the slots in order: one stop each.
    Child<QTabWidget>(dialog, "PC_Options")->setFocus();
    QList<QWidget*> stops;
    for (int n = 0; n < 3; ++n) {
        // Each Tab goes to whichever widget holds focus, so focus walks from the tab bar through
        // the slots.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QApplication::focusWidget();
    }
    EXPECT_EQ(stops, (QList<QWidget*>{Child<QLabel>(dialog, "I_L1"), Child<QLabel>(dialog, "L_L2"),
                                      Child<QLabel>(dialog, "I_L3")}));

    TMessage_Recorder recorder(TMessage_Answer::No);
    // Space on either kind of stop, a label or a picture, asks the same confirm as a click. Both
    // are answered No.
    QTest::keyClick(Child<QLabel>(dialog, "L_L2"), Qt::Key_Space);
    QTest::keyClick(Child<QLabel>(dialog, "I_L3"), Qt::Key_Space);
    ASSERT_EQ(recorder.Messages.size(), 2u);
    EXPECT_TRUE(recorder.Messages[0].Text.contains(QStringLiteral(" to Lang2?")));
    EXPECT_TRUE(recorder.Messages[1].Text.contains(QStringLiteral(" to Lang3?")));
}
