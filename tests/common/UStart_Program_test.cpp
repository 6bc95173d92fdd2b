/*
 * Tests Start_Program, which runs a program from a path and a command-line string and returns a
 * TProgram_Run holding a result kind, an exit code and the last lines of output. Passing false as
 * the third argument gives a shown run that waits behind a modal busy dialog; the captured runs
 * pass true, a time limit in milliseconds and sometimes a caller's text for the dialog. The
 * fixture's TTest_Program supplies a folder for scripts and their output files. On_Modal runs the
 * start in its first lambda and hands the dialog that opens to its second. Several tests end by
 * checking that no modal widget is left open.
 */
#include "UStart_Program.h"

#include "Test_Support.h"
#include "Window_Test.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TStart_Program : ::testing::Test
{
    TTest_Program Program;

    // A shell script in the test's folder, which is also its working folder.
    QString Script(const QString& name, const QByteArray& body)
    {
        const QString path = Program.Path(name);
        Write_Test_File(path, "#!/bin/sh\n" + body);
        // Only the owner's execute bit is added to the permissions the file was written with.
        // Without it the start fails, as the not-executable case in the first test shows.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
};

} // namespace

TEST_F(TStart_Program, Program_That_Cannot_Start_Returns_At_Once)
{
    // A path that does not exist gives Not_Started straight away, with no dialog to wait on.
    EXPECT_EQ(Start_Program(Program.Path("no-such-program"), QString(), false).Result, TStart_Result::Not_Started);
    // Written without Script, so the file lacks the execute bit and cannot be started even though
    // it is a valid script.
    Write_Test_File(Program.Path("not-executable"), "#!/bin/sh\n");
    EXPECT_EQ(Start_Program(Program.Path("not-executable"), QString(), false).Result, TStart_Result::Not_Started);
    // Even the failed starts must leave no busy dialog behind.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TStart_Program, Waits_For_The_End_Behind_A_Busy_Dialog_That_Cannot_Be_Closed)
{
    const QString out = Program.Path("out.txt");
    QString modal;
    bool still_open_after_escape = false;
    TProgram_Run r;
    // The command line is split into arguments like a shell's words.
    EXPECT_TRUE(On_Modal(
        [&] { r = Start_Program("/bin/sh", QStringLiteral("-c \"sleep 1; echo a   b > %1\"").arg(out), false); },
        [&](QWidget& w) {
            modal = w.objectName();
            // Both Escape and close() are tried on the dialog, and the test expects it to still be
            // visible afterwards. The dialog only goes away when the program ends.
            QTest::keyClick(&w, Qt::Key_Escape);
            w.close();
            still_open_after_escape = w.isVisible();
        }));
    EXPECT_EQ(r.Result, TStart_Result::Finished);
    // The busy dialog is found by its object name, so renaming it breaks this test and any code
    // that looks it up by name.
    EXPECT_EQ(modal, "Busy_Dialog");
    EXPECT_TRUE(still_open_after_escape);
    // The quoted text stays one argument to sh -c, and the shell then splits "a   b" into two
    // words for echo. The three spaces therefore come back as one: "a b\n".
    EXPECT_EQ(Read_Test_File(out), QByteArray("a b\n"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TStart_Program, Stops_Waiting_At_The_Time_Out_And_Leaves_The_Program_Running)
{
    const QString out = Program.Path("late.txt");
    const QString late = Script("late", "echo started\nsleep 1\necho more\necho done > late.txt\n");
    // A limit of 300 ms ends the wait during the script's sleep 1, so Output holds only the line
    // printed before it.
    const TProgram_Run r = Start_Program(late, QString(), true, nullptr, 300);
    EXPECT_EQ(r.Result, TStart_Result::Timed_Out);
    EXPECT_EQ(r.Output, QStringList{"started"});
    // The line writing late.txt comes after the sleep, so the file cannot exist yet when the wait
    // gives up.
    EXPECT_FALSE(QFileInfo::exists(out));
    // Not killed: it finishes its work on its own.
    for (int i = 0; i < 100 && !QFileInfo::exists(out); ++i)
        QTest::qWait(100);
    // The loop above waits at most 100 × 100 ms = 10 s for the script, which was left running, to
    // write its file.
    EXPECT_EQ(Read_Test_File(out), QByteArray("done\n"));
}

TEST_F(TStart_Program, Says_How_The_Program_Ended_With_Its_Last_Lines)
{
    QStringList last_20;
    // These are the last 20 lines of seq 1 5000, so the expectation is that Output keeps only the
    // final 20 lines of a long run.
    for (int i = 4981; i <= 5000; ++i)
        last_20.append(QString::number(i));
    const struct
    {
        const char* Name;
        QByteArray Body;
        TStart_Result Result;
        int Exit_Code;
        QStringList Output;
    } cases[] = {
        {"success", "echo all sent\n", TStart_Result::Finished, 0, {"all sent"}},
        // Standard output and error in the order they were written.
        {"failure",
         "echo sending\necho 'transfer failed' >&2\necho giving up\nexit 1\n",
         TStart_Result::Finished,
         1,
         {"sending", "transfer failed", "giving up"}},
        {"silent failure", "exit 7\n", TStart_Result::Finished, 7, {}},
        {"long output", "seq 1 5000\nexit 2\n", TStart_Result::Finished, 2, last_20},
        // No core file in the test folder.
        {"crash", "ulimit -c 0\necho sending\nkill -SEGV $$\n", TStart_Result::Crashed, 11, {"sending"}},
        {"killed", "echo sending >&2\nkill -KILL $$\n", TStart_Result::Crashed, 9, {"sending"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Spaces in a case name become underscores in the script's file name, so "silent failure"
        // is written as silent_failure.
        const QString script = Script(QString::fromLatin1(c.Name).replace(' ', '_'), c.Body);
        // Each script's exit status and output are compared per case. For Crashed runs, Exit_Code
        // holds the signal number: 11 for SIGSEGV and 9 for SIGKILL.
        const TProgram_Run r = Start_Program(script, QString(), true, nullptr, 20000);
        EXPECT_EQ(r.Result, c.Result);
        EXPECT_EQ(r.Exit_Code, c.Exit_Code);
        EXPECT_EQ(r.Output, c.Output);
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A shown program's lines are kept as well (and copied to our terminal).
    const TProgram_Run shown = Start_Program(Program.Path("failure"), QString(), false, nullptr, 20000);
    EXPECT_EQ(shown.Exit_Code, 1);
    // A shown run still records its output, in the same order and with the same lines as the
    // captured run.
    EXPECT_EQ(shown.Output, QStringList({"sending", "transfer failed", "giving up"}));
}

TEST_F(TStart_Program, Busy_Dialog_Says_What_It_Waits_For_In_The_Callers_Words)
{
    QString line;
    TProgram_Run r;
    // The dialog cannot be closed: it goes when the program ends.
    EXPECT_TRUE(On_Modal(
        [&] {
            // The seventh argument is the dialog's text in the caller's words. %1 becomes the
            // program's file name (sh for /bin/sh) and %2 the limit in seconds, so 20000 ms gives
            // 20.
            r = Start_Program("/bin/sh", QStringLiteral("-c \"sleep 1\""), false, nullptr, 20000,
                              QStringLiteral("Warte auf %1, h\u00F6chstens %2 s"));
        },
        [&](QWidget& w) { line = Child<QLabel>(w, "L_Busy")->text(); }));
    EXPECT_EQ(r.Result, TStart_Result::Finished);
    EXPECT_EQ(line, QStringLiteral("Warte auf sh, h\u00F6chstens 20 s"));
}
