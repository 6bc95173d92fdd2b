#include "UStart_Program.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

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

} // namespace

TStart_Result Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo, QWidget* parent, int timeout_ms,
                            const QString& wait_text)
{
    auto* proc = new QProcess;
    proc->setProgram(NomeSW);
    proc->setArguments(QProcess::splitCommand(Parameter));
    proc->setWorkingDirectory(QFileInfo(NomeSW).absolutePath());
    // The program's own report stays visible on the terminal that started us.
    proc->setProcessChannelMode(tipo ? QProcess::MergedChannels : QProcess::ForwardedChannels);
    if (tipo)
        proc->setStandardOutputFile(QProcess::nullDevice());
    proc->start();
    if (!proc->waitForStarted(-1)) {
        delete proc;
        return TStart_Result::Not_Started;
    }

    TBusy_Dialog busy(parent, QFileInfo(NomeSW).fileName(), timeout_ms, wait_text);
    QObject::connect(proc, &QProcess::finished, &busy, [&busy] { busy.Finish(QDialog::Accepted); });
    QTimer::singleShot(timeout_ms, &busy, [&busy] { busy.Finish(QDialog::Rejected); });
    if (proc->state() != QProcess::NotRunning)
        busy.exec();

    if (proc->state() == QProcess::NotRunning) {
        delete proc;
        return TStart_Result::Finished;
    }
    // Still running after the time-out: let it finish its transfer on its own.
    QObject::connect(proc, &QProcess::finished, proc, &QObject::deleteLater);
    return TStart_Result::Timed_Out;
}
