/*
 * Implements the helpers declared in Test_Support.h. Fixture paths are built from the folder
 * macros TESSITOR_TEST_DATA and TESSITOR_SCL_CORPUS. The file helpers read and write bytes; a
 * failed write fails the running test. Killed_At_Save_Step forks so that a save can end abruptly
 * in a child process while the test process goes on and reads the exit code.
 */
#include "Test_Support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

TTest_Program::TTest_Program()
{
    Set_Program_Dirs(State, Dir.path());
}

QString TTest_Program::Path(const QString& relative) const
{
    return Dir.path() + QLatin1Char('/') + relative;
}

QString Test_Data(const QString& relative)
{
    return QStringLiteral(TESSITOR_TEST_DATA) + QLatin1Char('/') + relative;
}

QString Scl_Corpus_Dir()
{
    const QString d = QDir::cleanPath(QStringLiteral(TESSITOR_SCL_CORPUS));
    // An empty result when the corpus folder is absent lets callers test isEmpty() and skip.
    return QFileInfo(d).isDir() ? d : QString();
}

void Write_Test_File(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // An ASSERT failure in a void helper only returns from this helper, so the calling test keeps
    // running after the failure is recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray Read_Test_File(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool Killed_At_Save_Step(TSave_Step step, const QString& file_end, const std::function<void()>& save)
{
    // Exit codes of the child: 7 when the hook met step on a matching path, 2 when save threw, 0
    // when save finished without reaching it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child never returns into the test: every way out is _exit.
        Set_Save_Fault_Hook([&](TSave_Step s, const QString& path) {
            if (s == step && path.endsWith(file_end))
                ::_exit(7);
            // Any other step or path lets the save go on.
            return 0;
        });
        try {
            save();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Only a normal exit with code 7 counts; a child ended by a signal, or exiting 0 or 2, gives
    // false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 7;
}
