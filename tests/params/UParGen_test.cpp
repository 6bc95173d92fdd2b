/*
 * Exercises the TFParGen dialog from the outside: it loads the ParGen file on each showing, runs
 * checks and warnings on OK before saving, writes nothing on Cancel, rearranges the BACnet rows by
 * type, limits and steers typing, scrolls its stack with the wheel, takes its texts from the text
 * table and keeps an undo stack of field edits. Each test builds the window on the fixture's
 * Program.State, shows it so queued work runs, drives its widgets by object name through Child,
 * and ends with reject or close. Every message box the window raises goes to Messages, whose
 * Answer stands in for the user's choice. A test that needs a starting file writes it before the
 * window is built.
 */
#include "UParGen.h"

#include "ParGen_Check.h"
#include "ParGen_File.h"
#include "Test_Support.h"
#include "Text_Table.h"
#include "UMessage.h"
#include "Window_Test.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>
#include <gtest/gtest.h>

using E = TParGen_Element;

namespace {

// Each test gets its own TTest_Program with a project P1 whose folder exists but holds no ParGen
// file yet, which the new-project and no-save tests rely on.
struct TParGen_Window : ::testing::Test
{
    TParGen_Window()
    {
        // Set_Files runs last, after the project name and folder are set in the same state; File()
        // then reads File_ParGen from that state.
        Build_Default_Texts(Program.State);
        Program.State.SW_Code = QString::fromLatin1(SW_Code_Text);
        Program.State.Name_Project = QStringLiteral("P1");
        Program.State.Dir_Project = Program.State.Dir_Projects + QStringLiteral("/P1");
        QDir().mkpath(Program.State.Dir_Project);
        Set_Files(Program.State);
    }

    // Read on each call, so a test that changes File_ParGen on the state afterwards sees the new
    // path.
    QString File() const { return Program.State.File_ParGen; }

    // Shows the window as the main window would and lets queued work run.
    void Show(TFParGen& w)
    {
        w.show();
        // Work the window queues while showing runs here, before the test looks at the widgets.
        QApplication::processEvents();
    }

    TTest_Program Program;
    // Collects every message the window raises, with its kind and text, and answers confirmations
    // with its Answer field.
    TMessage_Recorder Messages;
};

bool Shown(QWidget* w)
{
    // isHidden reflects only the widget's own hide or show, so this still works for rows inside a
    // folded panel, where isVisible would be false.
    return !w->isHidden();
}

} // namespace

TEST_F(TParGen_Window, New_Project_Shows_Window_Defaults_And_OK_Writes_Them)
{
    TFParGen w(Program.State);
    Show(w);
    // Fields() reads what the widgets show; the defaults come from a TParGen built with the Window
    // reader.
    const TParGen shown = w.Fields();
    const TParGen defaults(TParGen_Reader::Window);
    for (const TParGen_Element_Info& info : ParGen_Elements())
        EXPECT_EQ(shown[info.Element], defaults[info.Element]) << info.Name;
    // The default baud rate is shown as the text 57600; other tests find it at list index 3.
    EXPECT_EQ(Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Baudrate")->currentText(), QStringLiteral("57600"));

    Child<QPushButton>(w, "Btn_OK")->click();
    // With defaults nothing fails a check and nothing warns, so OK saves without any message box.
    EXPECT_TRUE(Messages.Messages.empty());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());

    // The saved file is read back with the Compiler reader; Found confirms that every element was
    // written, not just filled in by that reader.
    const TParGen_Load saved = Load_ParGen(File(), TParGen_Reader::Compiler);
    ASSERT_EQ(saved.Status, TXml_Status::Ok);
    for (const TParGen_Element_Info& info : ParGen_Elements()) {
        EXPECT_TRUE(saved.Values.Found(info.Element)) << info.Name;
        EXPECT_EQ(saved.Values[info.Element], defaults[info.Element]) << info.Name;
    }
}

TEST_F(TParGen_Window, Each_Showing_Reads_The_File_And_Cancel_Writes_Nothing)
{
    TParGen v;
    // Lists store indices: type 1 picks MS/TP, baud rate index 5 shows 115200, parity index 2
    // shows EVEN. A port of 007 keeps its leading zeros and the name Plant7 is shown lowercased as
    // plant7.
    v[E::BACnet_Type] = QStringLiteral("1");
    v[E::BACnet_Ser_Baudrate] = QStringLiteral("5");
    v[E::BACnet_Ser_Parity] = QStringLiteral("2");
    v[E::BACnet_PORT] = QStringLiteral("007");
    v[E::IEC61850_Client_En_GAT] = QStringLiteral("1");
    v[E::BACnet_Desc_Chars_Limit] = QStringLiteral("1");
    v[E::IEC61850_Client_SM4] = QStringLiteral("x");
    v[E::IEC61850_Client_VLAN] = QStringLiteral("12x");
    v[E::BACnet_NAME_STA] = QStringLiteral("Plant7");
    Save_ParGen(File(), v);
    // The file's bytes before showing, so Cancel can be proven to leave the file untouched.
    const QByteArray before = Read_Test_File(File());

    TFParGen w(Program.State);
    Show(w);
    EXPECT_EQ(Child<QComboBox>(w, "CB_BACnet_Slave_Type")->currentIndex(), 1);
    EXPECT_EQ(Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Baudrate")->currentText(), QStringLiteral("115200"));
    EXPECT_EQ(Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Parity")->currentText(), QStringLiteral("EVEN"));
    EXPECT_EQ(Child<QLineEdit>(w, "E_BACnet_IP_Slave_Port")->text(), QStringLiteral("007"));
    EXPECT_EQ(Child<QLineEdit>(w, "E_IEC61850_Client_SM4")->text(), QStringLiteral("x"));
    // The digits-only limit is for typing; a stored value is shown as it stands.
    EXPECT_EQ(Child<QLineEdit>(w, "E_IEC61850_Client_VLAN")->text(), QStringLiteral("12x"));
    EXPECT_EQ(Child<QLineEdit>(w, "E_BACnet_IP_Slave_Device_Name")->text(), QStringLiteral("plant7"));
    EXPECT_TRUE(Child<QCheckBox>(w, "CB_IEC61850_Client_En_GAT")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(w, "CB_BACnet_Slave_Desc_32_Chars")->isChecked());

    // Both of these edits must be lost: Cancel rejects the dialog and the file keeps its earlier
    // bytes.
    Child<QLineEdit>(w, "E_BACnet_MSTP_Slave_Network")->setText(QStringLiteral("42"));
    Child<QComboBox>(w, "CB_BACnet_Slave_Type")->setCurrentIndex(0);
    Child<QPushButton>(w, "Btn_Cancel")->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(Read_Test_File(File()), before);

    // A second showing reads the file again, so the network is back to 1 instead of the typed 42,
    // and the type is back to index 1.
    Show(w);
    EXPECT_EQ(Child<QLineEdit>(w, "E_BACnet_MSTP_Slave_Network")->text(), QStringLiteral("1"));
    EXPECT_EQ(Child<QComboBox>(w, "CB_BACnet_Slave_Type")->currentIndex(), 1);
    w.reject();
}

TEST_F(TParGen_Window, Out_Of_List_Indices_Show_The_Window_Default)
{
    // Type 7 lies past the type list, -1 is below any index and x is not a number; each shows the
    // window's default index (0, 3 and 0).
    Write_Test_File(File(), "<Par_Gen><BACnet_Type>7</BACnet_Type><BACnet_Ser_Baudrate>-1</BACnet_Ser_Baudrate>"
                            "<BACnet_Ser_Parity>x</BACnet_Ser_Parity></Par_Gen>");
    TFParGen w(Program.State);
    Show(w);
    EXPECT_EQ(Child<QComboBox>(w, "CB_BACnet_Slave_Type")->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Baudrate")->currentIndex(), 3);
    EXPECT_EQ(Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Parity")->currentIndex(), 0);
    w.reject();
}

TEST_F(TParGen_Window, A_Failing_Check_Shows_Its_Message_And_Keeps_Everything)
{
    TFParGen w(Program.State);
    Show(w);
    // Two bad values at once: only one error is shown per OK, the empty IP1 with text 649; the
    // port keeps its typed 10000.
    Child<QLineEdit>(w, "E_IEC61850_Client_IP1")->setText(QString());
    Child<QLineEdit>(w, "E_BACnet_IP_Slave_Port")->setText(QStringLiteral("10000"));
    Child<QPushButton>(w, "Btn_OK")->click();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Error);
    EXPECT_EQ(Messages.Messages[0].Text, Program.State.Text(649));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Child<QLineEdit>(w, "E_BACnet_IP_Slave_Port")->text(), QStringLiteral("10000"));
    // A failing check stops the save, so the file that did not exist still does not.
    EXPECT_FALSE(QFileInfo::exists(File()));

    // Once IP1 holds 10 the remaining bad value, port 10000, yields text 688 on the next OK; still
    // nothing is saved.
    Child<QLineEdit>(w, "E_IEC61850_Client_IP1")->setText(QStringLiteral("10"));
    Child<QPushButton>(w, "Btn_OK")->click();
    ASSERT_EQ(Messages.Messages.size(), 2u);
    EXPECT_EQ(Messages.Messages[1].Text, Program.State.Text(688));
    EXPECT_FALSE(QFileInfo::exists(File()));
    w.reject();
}

TEST_F(TParGen_Window, Warnings_Come_In_One_Box_And_Only_Yes_Saves)
{
    TFParGen w(Program.State);
    Show(w);
    // A mask octet of 0 and an empty device name are warnings, not errors, so they come together
    // in one confirmation box.
    Child<QLineEdit>(w, "E_BACnet_IP_Slave_SM2")->setText(QStringLiteral("0"));
    Child<QLineEdit>(w, "E_BACnet_IP_Slave_Device_Name")->setText(QString());
    // The box text is built the same way the window builds it, from the same fields, so the
    // recorded text can be compared whole.
    const QString box = ParGen_Warnings_Box_Text(Program.State, ParGen_Warnings(w.Fields()));
    // No comes first: the window stays open and no file appears; then Yes saves and closes it.
    for (const TMessage_Answer answer : {TMessage_Answer::No, TMessage_Answer::Yes}) {
        Messages.Messages.clear();
        Messages.Answer = answer;
        Child<QPushButton>(w, "Btn_OK")->click();
        ASSERT_EQ(Messages.Messages.size(), 1u);
        EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Warning_Confirm);
        EXPECT_EQ(Messages.Messages[0].Text, box);
        EXPECT_TRUE(box.contains(QStringLiteral("\nBACnet Slave: the BACnet Device Name is empty\n")))
            << box.toStdString();
        EXPECT_EQ(w.isVisible(), answer == TMessage_Answer::No);
        EXPECT_EQ(QFileInfo::exists(File()), answer == TMessage_Answer::Yes);
    }
    // The warned values are saved as they stood: SM2 is 0 and the device name is empty.
    const TParGen_Load saved = Load_ParGen(File(), TParGen_Reader::Window);
    EXPECT_EQ(saved.Values.Text(E::BACnet_SM2), QStringLiteral("0"));
    EXPECT_TRUE(saved.Values.Text(E::BACnet_NAME_STA).isEmpty());

    // A failing check comes first, alone.
    Show(w);
    Messages.Messages.clear();
    // IP1 at 256 fails a check, so only the Error shows and the warnings of the still present
    // values do not.
    Child<QLineEdit>(w, "E_IEC61850_Client_IP1")->setText(QStringLiteral("256"));
    Child<QPushButton>(w, "Btn_OK")->click();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Error);
    w.reject();
}

TEST_F(TParGen_Window, An_Unreadable_File_Is_Reported_And_Kept_As_Bak_On_OK)
{
    const QByteArray broken = "<Par_Gen>\n<BACnet_Type>1</BACnet_Type>\n<BACnet_PORT>5</Par_Gen>";
    Write_Test_File(File(), broken);
    TFParGen w(Program.State);
    Show(w);
    // The load report comes through queued work, hence a second round of events before counting
    // messages.
    QApplication::processEvents();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_TRUE(Messages.Messages[0].Text.contains(QStringLiteral("ParGen.xml")));
    EXPECT_TRUE(Messages.Messages[0].Text.contains(QStringLiteral("line 3")));
    // An unreadable file shows the defaults, index 0, and not the 1 that stands in the file.
    EXPECT_EQ(Child<QComboBox>(w, "CB_BACnet_Slave_Type")->currentIndex(), 0);

    Child<QPushButton>(w, "Btn_OK")->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // OK first moves the broken content aside to ParGen.xml.bak, then writes a file that loads
    // cleanly.
    EXPECT_EQ(Read_Test_File(File() + QStringLiteral(".bak")), broken);
    EXPECT_EQ(Load_ParGen(File(), TParGen_Reader::Window).Status, TXml_Status::Ok);
}

TEST_F(TParGen_Window, A_Failed_Save_Shows_An_Error_And_Stays_Open)
{
    // The unreadable file cannot be kept aside (a folder holds its .bak name),
    // so nothing may be written over it.
    const QByteArray broken = "<Par_Gen><BACnet_Type>1</Par_Gen>";
    Write_Test_File(File(), broken);
    // Writing a file under the .bak name makes that name a folder, so the broken file cannot be
    // renamed to it.
    Write_Test_File(File() + QStringLiteral(".bak/keep"), "x");
    TFParGen w(Program.State);
    Show(w);
    QApplication::processEvents();
    // Drops the load report, so only the message from OK is counted.
    Messages.Messages.clear();
    Child<QPushButton>(w, "Btn_OK")->click();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Error);
    EXPECT_TRUE(w.isVisible());
    // With no backup possible the broken bytes stay as they were and the window stays open.
    EXPECT_EQ(Read_Test_File(File()), broken);

    // A project folder that has gone away.
    Program.State.File_ParGen = Program.State.Dir_Project + QStringLiteral("/gone/ParGen.xml");
    Messages.Messages.clear();
    Child<QPushButton>(w, "Btn_OK")->click();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_TRUE(Messages.Messages[0].Text.contains(QStringLiteral("ParGen.xml")));
    EXPECT_TRUE(w.isVisible());
    w.reject();
}

TEST_F(TParGen_Window, Type_Switch_Rearranges_The_BA_Cnet_Rows)
{
    TFParGen w(Program.State);
    Show(w);
    // The panel's height with the IP rows shown, compared again after switching back.
    const int ip_height = Child<TCollapsible_Panel>(w, "CP_BACnet_Slave")->height();
    EXPECT_TRUE(Shown(Child<QLineEdit>(w, "E_BACnet_IP_Slave_IP1")));
    EXPECT_FALSE(Shown(Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Baudrate")));
    // Rows are 28 pixels apart: in IP mode the description check box sits one row below the device
    // identifier label.
    EXPECT_EQ(Child<QCheckBox>(w, "CB_BACnet_Slave_Desc_32_Chars")->y(),
              Child<QLabel>(w, "L_BACnet_IP_Slave_Device_Identifier")->y() + 28);

    Child<QComboBox>(w, "CB_BACnet_Slave_Type")->setCurrentIndex(1);
    EXPECT_FALSE(Shown(Child<QLineEdit>(w, "E_BACnet_IP_Slave_IP1")));
    EXPECT_FALSE(Shown(Child<QLabel>(w, "L_BACnet_IP_Slave_Port")));
    EXPECT_FALSE(Shown(Child<QCheckBox>(w, "CB_BACnet_IP_Slave_GAT")));
    EXPECT_TRUE(Shown(Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Baudrate")));
    EXPECT_TRUE(Shown(Child<QLineEdit>(w, "E_BACnet_MSTP_Slave_Network")));
    // MS/TP rows take the places of the IP rows: the baud rate row is at the IP address row's y.
    // The network label is 7 rows lower (196 pixels), and the check box one row below that.
    EXPECT_EQ(Child<QLabel>(w, "L_BACnet_MSTP_Slave_Baudrate")->y(), Child<QLabel>(w, "L_BACnet_IP_Slave_IP")->y());
    EXPECT_EQ(Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Baudrate")->y(),
              Child<QLineEdit>(w, "E_BACnet_IP_Slave_IP1")->y());
    EXPECT_EQ(Child<QLabel>(w, "L_BACnet_MSTP_Slave_Network")->y(),
              Child<QLabel>(w, "L_BACnet_IP_Slave_IP")->y() + 7 * 28);
    EXPECT_EQ(Child<QCheckBox>(w, "CB_BACnet_Slave_Desc_32_Chars")->y(),
              Child<QLabel>(w, "L_BACnet_MSTP_Slave_Network")->y() + 28);
    // The panel fits its last row: the check box's bottom edge plus one, plus the header, plus a
    // 12 pixel bottom margin.
    EXPECT_EQ(Child<TCollapsible_Panel>(w, "CP_BACnet_Slave")->height(),
              Child<QCheckBox>(w, "CB_BACnet_Slave_Desc_32_Chars")->geometry().bottom() + 1 +
                  TCollapsible_Panel::Header_Height + 12);
    EXPECT_GT(Child<TCollapsible_Panel>(w, "CP_BACnet_Slave")->height(), ip_height);

    Child<QComboBox>(w, "CB_BACnet_Slave_Type")->setCurrentIndex(0);
    EXPECT_TRUE(Shown(Child<QLineEdit>(w, "E_BACnet_IP_Slave_IP1")));
    EXPECT_FALSE(Shown(Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Baudrate")));
    // Switching back gives exactly the first height, so the layout is rebuilt rather than grown.
    EXPECT_EQ(Child<TCollapsible_Panel>(w, "CP_BACnet_Slave")->height(), ip_height);

    // The header folds and unfolds the panel.
    Child<TCollapsible_Panel>(w, "CP_BACnet_Slave")->Header->click();
    // Folded, the panel is only its header; unfolding restores the full height.
    EXPECT_EQ(Child<TCollapsible_Panel>(w, "CP_BACnet_Slave")->height(), TCollapsible_Panel::Header_Height);
    Child<TCollapsible_Panel>(w, "CP_BACnet_Slave")->Header->click();
    EXPECT_EQ(Child<TCollapsible_Panel>(w, "CP_BACnet_Slave")->height(), ip_height);
    w.reject();
}

TEST_F(TParGen_Window, Dot_Moves_To_The_Next_Address_Field_And_Never_Enters_One)
{
    TFParGen w(Program.State);
    Show(w);
    // Keys only reach a focused field in the active window, so the test waits until it is active.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    Child<QLineEdit>(w, "E_BACnet_IP_Slave_IP1")->clear();
    Child<QLineEdit>(w, "E_BACnet_IP_Slave_IP1")->setFocus();
    // The dot is not entered; it moves the focus to the next octet, so IP1 holds 192 and typing
    // goes on in IP2.
    QTest::keyClicks(Child<QLineEdit>(w, "E_BACnet_IP_Slave_IP1"), QStringLiteral("192."));
    EXPECT_EQ(Child<QLineEdit>(w, "E_BACnet_IP_Slave_IP1")->text(), QStringLiteral("192"));
    ASSERT_EQ(QApplication::focusWidget(), Child<QLineEdit>(w, "E_BACnet_IP_Slave_IP2"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("168"));
    EXPECT_EQ(Child<QLineEdit>(w, "E_BACnet_IP_Slave_IP2")->text(), QStringLiteral("168"));

    // IP 4 continues with the mask, and the chain stays inside its panel.
    struct Step
    {
        QLineEdit* from;
        QLineEdit* to;
    };
    // Each octet 4 leads to the next address group of its panel; the last gateway octet has no
    // next field, so the dot leaves the focus where it is.
    const Step steps[] = {
        {Child<QLineEdit>(w, "E_BACnet_IP_Slave_IP4"), Child<QLineEdit>(w, "E_BACnet_IP_Slave_SM1")},
        {Child<QLineEdit>(w, "E_BACnet_IP_Slave_SM4"), Child<QLineEdit>(w, "E_BACnet_IP_Slave_GAT1")},
        {Child<QLineEdit>(w, "E_BACnet_IP_Slave_GAT4"), Child<QLineEdit>(w, "E_BACnet_IP_Slave_GAT4")},
        {Child<QLineEdit>(w, "E_IEC61850_Client_IP4"), Child<QLineEdit>(w, "E_IEC61850_Client_SM1")},
        {Child<QLineEdit>(w, "E_IEC61850_Client_GAT4"), Child<QLineEdit>(w, "E_IEC61850_Client_GAT4")},
    };
    for (const Step& s : steps) {
        s.from->setFocus();
        const QString text = s.from->text();
        QTest::keyClick(s.from, Qt::Key_Period);
        EXPECT_EQ(QApplication::focusWidget(), s.to) << s.from->objectName().toStdString();
        // The field's text is the same before and after the dot in every case, including the last
        // octets.
        EXPECT_EQ(s.from->text(), text) << s.from->objectName().toStdString();
    }
    // Outside the address fields "." is an ordinary character.
    Child<QLineEdit>(w, "E_IEC61850_Client_AppID")->clear();
    // AppID is not an address field, so the dot is kept as typed.
    QTest::keyClicks(Child<QLineEdit>(w, "E_IEC61850_Client_AppID"), QStringLiteral("1.5"));
    EXPECT_EQ(Child<QLineEdit>(w, "E_IEC61850_Client_AppID")->text(), QStringLiteral("1.5"));
    w.reject();
}

TEST_F(TParGen_Window, Field_Limits_Apply_To_Typing)
{
    TFParGen w(Program.State);
    Show(w);
    Child<QLineEdit>(w, "E_IEC61850_Client_VLAN")->clear();
    // VLAN takes digits only, at most 8: a and - are dropped, leaving 123456789, and the ninth
    // digit is refused, giving 12345678.
    QTest::keyClicks(Child<QLineEdit>(w, "E_IEC61850_Client_VLAN"), QStringLiteral("12a-3456789"));
    EXPECT_EQ(Child<QLineEdit>(w, "E_IEC61850_Client_VLAN")->text(), QStringLiteral("12345678"));

    for (QLineEdit* name : {Child<QLineEdit>(w, "E_BACnet_IP_Slave_Device_Name"),
                            Child<QLineEdit>(w, "E_BACnet_MSTP_Slave_Device_Name")}) {
        name->clear();
        QTest::keyClicks(name, QStringLiteral("MyDevice01ABCDEFGH"));
        // Device names are lowercased and held to 15 characters: the 18 typed give mydevice01 plus
        // abcde.
        EXPECT_EQ(name->text(), QStringLiteral("mydevice01abcde"));
    }
    w.reject();
}

TEST_F(TParGen_Window, Wheel_Over_The_Stack_Scrolls_It_And_Leaves_Lists_Alone)
{
    TFParGen w(Program.State);
    Show(w);
    // MS/TP rows make the stack taller, so at 400 pixels high the scroll area has a range to
    // scroll.
    Child<QComboBox>(w, "CB_BACnet_Slave_Type")->setCurrentIndex(1);
    w.resize(900, 400); // the type list stays in view, the MS/TP rows do not
    QApplication::processEvents();
    // The window keeps a width of 460 whatever width is asked for.
    EXPECT_EQ(w.width(), 460);
    QScrollBar* bar = Child<QScrollArea>(w, "CPG")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);

    // A turn of the wheel as the window system delivers it, to the widget
    // under the pointer.
    const auto turn = [](QWidget* target, QPoint local, int delta) {
        // Angle delta 120 is one wheel notch, negative turning down; the pixel delta is left
        // empty. sendEvent hands the event straight to target.
        QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    };
    QComboBox* type = Child<QComboBox>(w, "CB_BACnet_Slave_Type");
    turn(type, type->rect().center(), -120);
    // The wheel over the type list leaves its item alone and scrolls the stack instead.
    EXPECT_EQ(type->currentIndex(), 1);
    EXPECT_GT(bar->value(), 0);

    const int down = bar->value();
    // A notch up over the viewport scrolls back toward the top.
    turn(Child<QScrollArea>(w, "CPG")->viewport(), QPoint(10, 10), 120);
    const int up = bar->value();
    EXPECT_LT(up, down);
    // Outside the stack the wheel is left alone.
    turn(Child<QPushButton>(w, "Btn_OK"), QPoint(5, 5), -120);
    EXPECT_EQ(bar->value(), up);
    w.reject();
}

TEST_F(TParGen_Window, Texts_Come_From_The_Text_Table)
{
    // Texts are set before the window is built, so the constructor takes them; the title is read
    // without showing.
    Program.State.Texts[406] = QStringLiteral("Client");
    Program.State.Texts[400] = QStringLiteral("Kommunikation");
    TFParGen w(Program.State);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kommunikation"));
    // Panel captions get their number in front: 1. for the IEC 61850 client, 2. for the BACnet
    // slave.
    EXPECT_EQ(Child<TCollapsible_Panel>(w, "CP_IEC61850_Client")->Caption(), QStringLiteral("1. Client"));
    EXPECT_EQ(Child<TCollapsible_Panel>(w, "CP_BACnet_Slave")->Caption(),
              QStringLiteral("2. ") + Program.State.Text(459));
    EXPECT_EQ(Child<QLabel>(w, "L_BACnet_MSTP_Slave_Network")->text(), Program.State.Text(498));
    EXPECT_EQ(Child<QLineEdit>(w, "E_BACnet_IP_Slave_GAT3")->toolTip(), Program.State.Text(476));
    EXPECT_EQ(Child<QLineEdit>(w, "E_IEC61850_Client_SM2")->toolTip(), Program.State.Text(414));
    EXPECT_EQ(Child<QPushButton>(w, "Btn_OK")->toolTip(), Program.State.Text(404));
    EXPECT_EQ(Child<QCheckBox>(w, "CB_BACnet_Slave_Desc_32_Chars")->text(), Program.State.Text(500));

    Program.State.Texts[498] = QStringLiteral("Netz");
    // Set_Lang applies the table's texts again, so a text changed afterwards shows on the label.
    w.Set_Lang();
    EXPECT_EQ(Child<QLabel>(w, "L_BACnet_MSTP_Slave_Network")->text(), QStringLiteral("Netz"));
}

TEST_F(TParGen_Window, Note_On_An_Unreadable_File_And_Field_Names_Come_From_The_Text_Table)
{
    Program.State.Texts[1420] = QStringLiteral("Standardwerte.");
    Program.State.Texts[478] = QStringLiteral("Anschluss");
    Write_Test_File(File(), "<Par_Gen><BACnet_Type>1</Par_Gen>");
    TFParGen w(Program.State);
    Show(w);
    QApplication::processEvents();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    // The read error's message ends, after a blank line, with text 1420.
    EXPECT_TRUE(Messages.Messages[0].Text.endsWith(QStringLiteral("\n\nStandardwerte.")))
        << Messages.Messages[0].Text.toStdString();

    // A field is named by its label, an address field by its hint.
    EXPECT_EQ(Child<QLineEdit>(w, "E_BACnet_IP_Slave_Port")->accessibleName(), QStringLiteral("Anschluss"));
    EXPECT_EQ(Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Parity")->accessibleName(), Program.State.Text(486));
    EXPECT_EQ(Child<QLineEdit>(w, "E_IEC61850_Client_GAT2")->accessibleName(), Program.State.Text(420));
    w.reject();
}

// --- Undo ----------------------------------------------------------------------

namespace {

// Adds helpers to work the window by keyboard as a user would: keys go to whatever field has the
// focus.
struct TUndo_ParGen : TParGen_Window
{
    void Show_Active(TFParGen& w)
    {
        Show(w);
        w.activateWindow();
        // An ASSERT in this void helper ends only the helper; the calling test then goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        if (!QApplication::focusWidget())
            QApplication::setActiveWindow(&w);
    }
    // Keys as the user types them, on the widget that has the focus.
    static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        // Sending to the focused widget lets the window's own shortcuts, such as Ctrl+Z, act
        // whichever field has the focus.
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }
    static QStringList Texts(const TParGen& values)
    {
        // All values in ParGen_Elements order, so two value sets compare as lists and a difference
        // shows which entry it is.
        QStringList texts;
        for (const TParGen_Element_Info& info : ParGen_Elements())
            texts << values[info.Element];
        return texts;
    }
    static void Type(QWidget* field, const char* text)
    {
        field->setFocus();
        QTest::keyClicks(field, QString::fromLatin1(text));
    }
};

} // namespace

// An edit field left with Tab, a check box ticked with the space key, an
// item picked from a list with the arrow keys: each is one step, which
// Ctrl+Z takes back and Ctrl+Y brings again, with what it arranges.
TEST_F(TUndo_ParGen, Each_Field_Edit_Is_One_Step)
{
    // Name labels the trace, Make makes the single edit, and Step is the undo text expected for
    // it.
    struct Case
    {
        const char* Name;
        std::function<void(TFParGen&)> Make;
        const char* Step;
    };
    const Case cases[] = {
        {"an edit field left with Tab",
         [](TFParGen& w) {
             Child<QLineEdit>(w, "E_IEC61850_Client_IP1")->selectAll();
             Type(Child<QLineEdit>(w, "E_IEC61850_Client_IP1"), "10");
             Key(Qt::Key_Tab);
         },
         "edit IP Address 1"},
        {"a gateway octet",
         [](TFParGen& w) { Type(Child<QLineEdit>(w, "E_BACnet_IP_Slave_GAT3"), "7"), Key(Qt::Key_Tab); },
         "edit Gateway 3"},
        {"a check box ticked",
         [](TFParGen& w) {
             Child<QCheckBox>(w, "CB_BACnet_Slave_Desc_32_Chars")->setFocus();
             Key(Qt::Key_Space);
         },
         "edit BACnet description up to 32 chars"},
        {"the type picked with the arrow keys",
         [](TFParGen& w) {
             Child<QComboBox>(w, "CB_BACnet_Slave_Type")->setFocus();
             Key(Qt::Key_Down);
         },
         "edit Type"},
    };
    // Each case uses a fresh window, so its stack starts empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFParGen w(Program.State);
        Show_Active(w);
        const TParGen before = w.Fields();
        // Whether the IP rows show; picking the type changes this, and undo and redo must bring
        // the layout back too.
        const bool ip_rows = Shown(Child<QLineEdit>(w, "E_BACnet_IP_Slave_Port"));
        c.Make(w);
        const TParGen after = w.Fields();
        ASSERT_NE(Texts(after), Texts(before));
        ASSERT_EQ(Child<QUndoStack>(w, "Undo_Stack")->count(), 1);
        EXPECT_EQ(Child<QUndoStack>(w, "Undo_Stack")->undoText(), QString::fromLatin1(c.Step));
        // The star marks unsaved steps and goes again once undo brings the stack back to clean.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Set Communication*"));
        const bool ip_rows_after = Shown(Child<QLineEdit>(w, "E_BACnet_IP_Slave_Port"));

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Texts(w.Fields()), Texts(before));
        EXPECT_EQ(Shown(Child<QLineEdit>(w, "E_BACnet_IP_Slave_Port")), ip_rows);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Set Communication"));
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Texts(w.Fields()), Texts(after));
        EXPECT_EQ(Shown(Child<QLineEdit>(w, "E_BACnet_IP_Slave_Port")), ip_rows_after);
        // Redo moves along the stack and adds no step.
        EXPECT_EQ(Child<QUndoStack>(w, "Undo_Stack")->count(), 1);
    }
}

// Ctrl+Z in the field being typed into takes back what was typed there (the
// typing becomes a step first), not just the last letter, and Ctrl+Y brings
// it back: the keys are the window's, whichever field has the focus.
TEST_F(TUndo_ParGen, Ctrl_Z_While_Typing_Takes_The_Typing_Back)
{
    TFParGen w(Program.State);
    Show_Active(w);
    QLineEdit* port = Child<QLineEdit>(w, "E_BACnet_IP_Slave_Port");
    const QString loaded = port->text();
    const QString name = Child<QLineEdit>(w, "E_BACnet_IP_Slave_Device_Name")->text();
    Child<QLineEdit>(w, "E_BACnet_IP_Slave_Device_Name")->selectAll();
    // Tab leaves the name field, making its edit the first step; the port typing that follows is
    // not yet a step.
    Type(Child<QLineEdit>(w, "E_BACnet_IP_Slave_Device_Name"), "plant");
    Key(Qt::Key_Tab);
    port->selectAll();
    Type(port, "4711");
    // The first Ctrl+Z makes the port typing a step and takes it back whole; the second takes back
    // the name, leaving the stack clean.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(port->text(), loaded);
    EXPECT_EQ(Child<QLineEdit>(w, "E_BACnet_IP_Slave_Device_Name")->text(), QStringLiteral("plant"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Child<QLineEdit>(w, "E_BACnet_IP_Slave_Device_Name")->text(), name);
    EXPECT_TRUE(Child<QUndoStack>(w, "Undo_Stack")->isClean());
    Key(Qt::Key_Y, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(port->text(), QStringLiteral("4711"));
    EXPECT_EQ(Child<QLineEdit>(w, "E_BACnet_IP_Slave_Device_Name")->text(), QStringLiteral("plant"));
}

// Stepping through a list with the arrow keys picks each item on the way:
// one step, and none when it ends where it began.
TEST_F(TUndo_ParGen, Picks_Of_One_List_In_A_Row_Are_One_Step)
{
    TFParGen w(Program.State);
    Show_Active(w);
    // Type 1 shows the MS/TP parity list; clearing the stack removes the step this setup made.
    Child<QComboBox>(w, "CB_BACnet_Slave_Type")->setCurrentIndex(1);
    Child<QUndoStack>(w, "Undo_Stack")->clear();
    Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Parity")->setFocus();
    const int start = Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Parity")->currentIndex();
    // The first key moves away from the start: at index 0 Up would not move. The second key comes
    // back, so no step is kept.
    Key(start == 0 ? Qt::Key_Down : Qt::Key_Up);
    Key(start == 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(Child<QUndoStack>(w, "Undo_Stack")->count(), 0);
    // Home then two Downs end at index 2 and make one step; one Ctrl+Z returns to the starting
    // index, not to an index passed on the way.
    Key(Qt::Key_Home);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(Child<QUndoStack>(w, "Undo_Stack")->count(), 1);
    EXPECT_EQ(Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Parity")->currentIndex(), 2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Child<QComboBox>(w, "CB_BACnet_MSTP_Slave_Parity")->currentIndex(), start);
}

TEST_F(TUndo_ParGen, Closing_With_Changes_Asks_Once)
{
    TFParGen w(Program.State);
    Show_Active(w);
    // With nothing changed, Cancel closes without asking.
    Child<QPushButton>(w, "Btn_Cancel")->click();
    EXPECT_TRUE(Messages.Messages.empty());
    EXPECT_FALSE(w.isVisible());

    Show_Active(w);
    // Typed and not yet left: Escape still knows it is a change.
    Child<QLineEdit>(w, "E_IEC61850_Client_VLAN")->selectAll();
    Type(Child<QLineEdit>(w, "E_IEC61850_Client_VLAN"), "12");
    Messages.Answer = TMessage_Answer::No;
    // VLAN was typed into but not left; Escape still counts it as a change and asks, and No keeps
    // both the window and the typing.
    Key(Qt::Key_Escape);
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Warning_Confirm);
    EXPECT_EQ(Messages.Messages[0].Text, QStringLiteral("Discard the changes?"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Child<QLineEdit>(w, "E_IEC61850_Client_VLAN")->text(), QStringLiteral("12"));
    Messages.Answer = TMessage_Answer::Yes;
    // Yes discards the changes: the window closes and no file is written.
    w.close();
    EXPECT_EQ(Messages.Messages.size(), 2u);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(QFileInfo::exists(File()));

    // Each showing starts with an empty stack.
    Show(w);
    // Showing again clears the stack, so the title has no star.
    EXPECT_EQ(Child<QUndoStack>(w, "Undo_Stack")->count(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Set Communication"));
}
