#include "UStart_Program.h"

#include "Test_Support.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct TStart_Program : ::testing::Test
{
    TTest_Program Program;
};

} // namespace

TEST_F(TStart_Program, ProgramThatCannotStartReturnsAtOnce)
{
    EXPECT_EQ(Start_Program(Program.Path("no-such-program"), QString(), false), TStart_Result::Not_Started);
    Write_Test_File(Program.Path("not-executable"), "#!/bin/sh\n");
    EXPECT_EQ(Start_Program(Program.Path("not-executable"), QString(), false), TStart_Result::Not_Started);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TStart_Program, WaitsForTheEndBehindABusyDialogThatCannotBeClosed)
{
    const QString out = Program.Path("out.txt");
    QString modal;
    bool still_open_after_escape = false;
    QTimer::singleShot(300, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        modal = w->objectName();
        QTest::keyClick(w, Qt::Key_Escape);
        w->close();
        still_open_after_escape = w->isVisible();
    });
    // The command line is split into arguments like a shell's words.
    const TStart_Result r = Start_Program("/bin/sh", QStringLiteral("-c \"sleep 1; echo a   b > %1\"").arg(out), false);
    EXPECT_EQ(r, TStart_Result::Finished);
    EXPECT_EQ(modal, "Busy_Dialog");
    EXPECT_TRUE(still_open_after_escape);
    EXPECT_EQ(Read_Test_File(out), QByteArray("a b\n"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TStart_Program, StopsWaitingAtTheTimeOutAndLeavesTheProgramRunning)
{
    const QString out = Program.Path("late.txt");
    const TStart_Result r =
        Start_Program("/bin/sh", QStringLiteral("-c \"sleep 1; echo done > %1\"").arg(out), true, nullptr, 200);
    EXPECT_EQ(r, TStart_Result::Timed_Out);
    EXPECT_FALSE(QFileInfo::exists(out));
    // Not killed: it finishes its work on its own.
    for (int i = 0; i < 50 && !QFileInfo::exists(out); ++i)
        QTest::qWait(100);
    EXPECT_EQ(Read_Test_File(out), QByteArray("done\n"));
}

TEST_F(TStart_Program, BusyDialogSaysWhatItWaitsForInTheCallersWords)
{
    QString line;
    QTimer::singleShot(200, [&] {
        if (QWidget* w = QApplication::activeModalWidget())
            if (auto* l = w->findChild<QLabel*>(QStringLiteral("L_Busy")))
                line = l->text();
    });
    const TStart_Result r = Start_Program("/bin/sh", QStringLiteral("-c \"sleep 1\""), false, nullptr, 20000,
                                          QStringLiteral("Warte auf %1, h\u00F6chstens %2 s"));
    EXPECT_EQ(r, TStart_Result::Finished);
    EXPECT_EQ(line, QStringLiteral("Warte auf sh, h\u00F6chstens 20 s"));
}
