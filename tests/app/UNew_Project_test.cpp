/*
 * Drives the new-project and open-configuration dialogs directly on a test program state. Its text
 * table is filled with markers "T0" to "T1499", so each message a dialog raises can be matched to
 * its text index. The New_Project_Dialog fixture builds the texts, then constructs and shows the
 * dialog, and a message recorder captures the boxes instead of showing them. The Open_Dialog
 * fixture makes project folders on disk before each dialog is built. The tests show that the list
 * is read again at every show.
 */
#include "Test_Support.h"
#include "UMessage.h"
#include "UNew_Project.h"
#include "UOpenConf.h"
#include "Window_Test.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct New_Project_Dialog : ::testing::Test
{
    New_Project_Dialog()
    {
        Build_Texts(program.State);
        dialog = std::make_unique<TFNew_Project>(program.State);
        dialog->show();
    }
    // Clears the table before appending, so index i always holds "T" followed by i. 1500 entries
    // reach well past the 105 to 107 the tests expect.
    static void Build_Texts(TApp_State& s)
    {
        s.Texts.clear();
        for (int i = 0; i < 1500; ++i)
            s.Texts << QStringLiteral("T%1").arg(i);
    }
    TTest_Program program;
    std::unique_ptr<TFNew_Project> dialog;
    // Members are built in order before the constructor body runs, so the recorder already exists
    // when the dialog is shown. Members are destroyed in reverse, so the recorder goes first.
    TMessage_Recorder recorder;
};

TEST_F(New_Project_Dialog, Enter_In_The_Name_Field_Acts_As_Ok)
{
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);

    // An empty name is refused with text 107, and the dialog stays open.
    QTest::keyClick(Child<QLineEdit>(*dialog, "E_New_Proj"), Qt::Key_Return);
    ASSERT_EQ(recorder.Messages.size(), 1u); // once: no default button runs OK again
    EXPECT_EQ(recorder.Messages[0].Text, QStringLiteral("T107"));
    EXPECT_TRUE(dialog->isVisible());

    // A name containing '|' is refused with text 105. The typed text stays in the field for
    // correction.
    QTest::keyClicks(Child<QLineEdit>(*dialog, "E_New_Proj"), QStringLiteral("a|b"));
    QTest::keyClick(Child<QLineEdit>(*dialog, "E_New_Proj"), Qt::Key_Enter);
    ASSERT_EQ(recorder.Messages.size(), 2u);
    EXPECT_EQ(recorder.Messages[1].Text, QStringLiteral("T105"));
    EXPECT_EQ(Child<QLineEdit>(*dialog, "E_New_Proj")->text(), QStringLiteral("a|b"));
    EXPECT_TRUE(dialog->isVisible());

    // A valid name accepted through Return emits accepted once and hides the dialog. It also makes
    // Plant/bin under the projects folder and stores the name in the state.
    Child<QLineEdit>(*dialog, "E_New_Proj")->setText(QStringLiteral("Plant"));
    QTest::keyClick(Child<QLineEdit>(*dialog, "E_New_Proj"), Qt::Key_Return);
    EXPECT_EQ(recorder.Messages.size(), 2u);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(QFileInfo(program.State.Dir_Projects + QStringLiteral("/Plant/bin")).isDir());
    EXPECT_EQ(program.State.Name_Project, QStringLiteral("Plant"));
}

TEST_F(New_Project_Dialog, Existing_Name_In_Other_Case_Is_Refused_And_Nothing_Made)
{
    // The folder exists as "Plant", so typing "PLANT" tests that names are compared without regard
    // to case. The folder count staying at one shows nothing new was made.
    ASSERT_TRUE(QDir().mkdir(program.State.Dir_Projects + QStringLiteral("/Plant")));
    Child<QLineEdit>(*dialog, "E_New_Proj")->setText(QStringLiteral("PLANT"));
    Child<QPushButton>(*dialog, "Btn_OK")->click();
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].Kind, TMessage_Kind::Error);
    EXPECT_EQ(recorder.Messages[0].Text, QStringLiteral("T106"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(program.State.Name_Project.isEmpty());
    EXPECT_EQ(QDir(program.State.Dir_Projects).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(New_Project_Dialog, Each_Show_Starts_With_An_Empty_Name_And_Cancel_Makes_Nothing)
{
    Child<QLineEdit>(*dialog, "E_New_Proj")->setText(QStringLiteral("Left over"));
    Child<QPushButton>(*dialog, "Btn_Cancel")->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(QDir(program.State.Dir_Projects).isEmpty());
    // Showing again clears the field, so a name typed before Cancel does not carry over.
    dialog->show();
    EXPECT_TRUE(Child<QLineEdit>(*dialog, "E_New_Proj")->text().isEmpty());
}

struct Open_Dialog : ::testing::Test
{
    Open_Dialog() { New_Project_Dialog::Build_Texts(program.State); }
    // An ASSERT inside a void helper returns only from Make, not from the test. A failed mkdir
    // still marks the test as failed.
    void Make(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            ASSERT_TRUE(QDir().mkdir(program.State.Dir_Projects + QLatin1Char('/') + QLatin1String(n)));
    }
    TTest_Program program;
};

TEST_F(Open_Dialog, Preselects_The_Open_Configuration_Ignoring_Case)
{
    Make({"alpha", "Beta", "gamma"});
    // Remembered with another case than the folder has.
    program.State.Dir_Project = program.State.Dir_Projects + QStringLiteral("/BETA");
    TFOpenConf d(program.State);
    d.show();
    EXPECT_EQ(Child<QListWidget>(d, "ListBox1")->count(), 3);
    // The list holds alpha, Beta, gamma in that order. Row 1 is chosen because the remembered BETA
    // path matches Beta regardless of case.
    EXPECT_EQ(Child<QListWidget>(d, "ListBox1")->currentRow(), 1);
    EXPECT_EQ(d.Name_Conf, QStringLiteral("Beta"));

    // Name_Conf follows the current row as soon as it changes, not only at OK.
    Child<QListWidget>(d, "ListBox1")->setCurrentRow(2);
    EXPECT_EQ(d.Name_Conf, QStringLiteral("gamma"));
}

TEST_F(Open_Dialog, Without_Open_Configuration_Takes_The_First)
{
    Make({"North", "South"});
    TFOpenConf d(program.State);
    d.show();
    EXPECT_EQ(Child<QListWidget>(d, "ListBox1")->currentRow(), 0);
    EXPECT_EQ(d.Name_Conf, QStringLiteral("North"));
}

TEST_F(Open_Dialog, Empty_List_Gives_Empty_Name_And_List_Is_Read_At_Each_Show)
{
    // A plain file in the projects folder is not listed, because only folders count as
    // configurations. OK still accepts with an empty name.
    Write_Test_File(program.State.Dir_Projects + QStringLiteral("/not_a_configuration.xml"), "<x/>");
    TFOpenConf d(program.State);
    d.show();
    EXPECT_EQ(Child<QListWidget>(d, "ListBox1")->count(), 0);
    EXPECT_TRUE(d.Name_Conf.isEmpty());
    Child<QPushButton>(d, "Btn_OK")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // A folder made after the first show appears at the next show. Being the only row, it is
    // selected.
    Make({"Later"});
    d.show();
    EXPECT_EQ(Child<QListWidget>(d, "ListBox1")->count(), 1);
    EXPECT_EQ(d.Name_Conf, QStringLiteral("Later"));
}

} // namespace
