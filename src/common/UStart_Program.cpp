#include "UStart_Program.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// Modal, repainting, and not closable by the user: the wait ends when the
// program ends or the time is up, never by a stray Esc or close box.
class TBusy_Dialog : public QDialog
{
public:
    TBusy_Dialog(QWidget* parent, const QString& program, int timeout_ms, const QString& wait_text) : QDialog(parent)
    {
        setObjectName(QStringLiteral("Busy_Dialog"));
        setWindowTitle(program);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setModal(true);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(
            wait_text.isEmpty() ? program : wait_text.arg(program, QString::number(timeout_ms / 1000)), this);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QStringLiteral("L_Busy"));
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 0); // runs without a known end
        bar->setTextVisible(false);
        layout->addWidget(label);
        layout->addWidget(bar);
        setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
        if (parent)
            move(parent->window()->frameGeometry().center() - rect().center());
    }

    void Finish(int result)
    {
        Closable = true;
        done(result);
    }

    void reject() override
    {
        if (Closable)
            QDialog::reject();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (Closable)
            QDialog::closeEvent(event);
        else
            event->ignore();
    }

private:
    bool Closable = false;
};

// A shown program's output still reaches the terminal that started us.
void Forward_Output(const QByteArray& data)
{
    if (data.isEmpty())
        return;
    std::fwrite(data.constData(), 1, static_cast<size_t>(data.size()), stdout);
    std::fflush(stdout);
}

} // namespace

TProgram_Run Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo, QWidget* parent, int timeout_ms,
                           const QString& wait_text)
{
    TProgram_Run run;
    auto* proc = new QProcess;
    proc->setProgram(NomeSW);
    proc->setArguments(QProcess::splitCommand(Parameter));
    proc->setWorkingDirectory(QFileInfo(NomeSW).absolutePath());
    proc->setProcessChannelMode(QProcess::MergedChannels);
    proc->start();
    if (!proc->waitForStarted(-1)) {
        delete proc;
        return run;
    }

    TOutput_Tail tail;
    const auto take_output = [proc, tipo, &tail] {
        const QByteArray data = proc->readAllStandardOutput();
        if (!tipo)
            Forward_Output(data);
        tail.Add(data);
    };
    TBusy_Dialog busy(parent, QFileInfo(NomeSW).fileName(), timeout_ms, wait_text);
    // Tied to the dialog, so the tail is no longer fed once we return.
    QObject::connect(proc, &QProcess::readyReadStandardOutput, &busy, take_output);
    QObject::connect(proc, &QProcess::finished, &busy, [&busy] { busy.Finish(QDialog::Accepted); });
    QTimer::singleShot(timeout_ms, &busy, [&busy] { busy.Finish(QDialog::Rejected); });
    if (proc->state() != QProcess::NotRunning)
        busy.exec();
    take_output(); // what is still buffered

    run.Output = tail.Lines();
    if (proc->state() == QProcess::NotRunning) {
        run.Result = proc->exitStatus() == QProcess::NormalExit ? TStart_Result::Finished : TStart_Result::Crashed;
        run.Exit_Code = proc->exitCode();
        delete proc;
        return run;
    }
    // Still running after the time-out: let it finish its transfer on its own.
    // Its later output is read as it comes (to the terminal, or dropped), so
    // the process object does not gather it all until the end.
    QObject::connect(proc, &QProcess::readyReadStandardOutput, proc, [proc, tipo] {
        const QByteArray data = proc->readAllStandardOutput();
        if (!tipo)
            Forward_Output(data);
    });
    QObject::connect(proc, &QProcess::finished, proc, &QObject::deleteLater);
    run.Result = TStart_Result::Timed_Out;
    return run;
}
