#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the staged tessitor-cli with args and returns what it printed. Exit is
// -1 when it did not start, crashed or ran over a minute.
struct TCli_Run
{
    int Exit = -1;
    QByteArray Out;
    QString Err;
};

inline TCli_Run Run_Tessitor_Cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(TESSITOR_STAGE_DIR "/tessitor-cli"), args);
    TCli_Run r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.Exit = p.exitCode();
    r.Out = p.readAllStandardOutput();
    r.Err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}
