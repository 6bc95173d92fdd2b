#include "UMessage.h"

#include <QMessageBox>

namespace {

TMessage_Shower& Shower()
{
    static TMessage_Shower shower;
    return shower;
}

}  // namespace

TMessage_Answer Show_Message(QWidget* parent, TMessage_Kind kind, const QString& text, const QString& title)
{
    if (Shower())
        return Shower()(kind, text);

    QMessageBox box(parent);
    box.setText(text);
    switch (kind) {
    case TMessage_Kind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(title.isEmpty() ? QStringLiteral("Error") : title);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMessage_Kind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(title.isEmpty() ? QStringLiteral("Warning") : title);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMessage_Kind::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(title.isEmpty() ? QStringLiteral("Information") : title);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMessage_Kind::Confirm:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(title.isEmpty() ? QStringLiteral("Confirm") : title);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case TMessage_Kind::Confirm_Cancel:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(title.isEmpty() ? QStringLiteral("Confirm") : title);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return TMessage_Answer::Yes;
    case QMessageBox::No: return TMessage_Answer::No;
    case QMessageBox::Cancel: return TMessage_Answer::Cancel;
    default: return kind == TMessage_Kind::Confirm_Cancel ? TMessage_Answer::Cancel
                    : kind == TMessage_Kind::Confirm      ? TMessage_Answer::No
                                                          : TMessage_Answer::Ok;
    }
}

void Set_Message_Shower(TMessage_Shower shower)
{
    Shower() = std::move(shower);
}

TMessage_Recorder::TMessage_Recorder(TMessage_Answer answer) : Answer(answer)
{
    Set_Message_Shower([this](TMessage_Kind kind, const QString& text) {
        Messages.push_back({kind, text});
        return Answer;
    });
}

TMessage_Recorder::~TMessage_Recorder()
{
    Set_Message_Shower({});
}
