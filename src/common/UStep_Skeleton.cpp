/*
 * Holds the outcome of a step window's file load and drives its OK path: Loaded records the
 * unreadable mark and message, Report_Load shows them later, and Confirm checks, saves with that
 * mark, then accepts.
 */
#include "UStep_Skeleton.h"

#include "App_State.h"
#include "Tessitor_Error.h"

#include <QDialog>
#include <QTimer>

TStep_Skeleton::TStep_Skeleton(QDialog& window, const TApp_State& state, int note, TMessage_Kind kind)
    : Window(window), State(state), Note(note), Kind(kind)
{}

void TStep_Skeleton::Loaded(bool unreadable, const QString& message)
{
    Keep = unreadable;
    // A readable load drops any earlier message, so Report_Load then shows nothing.
    Message = unreadable ? message : QString();
}

void TStep_Skeleton::Report_Load()
{
    if (Message.isEmpty())
        return;
    QTimer::singleShot(0, &Window,
                       [this] { Show_Message(&Window, Kind, Message + QStringLiteral("\n\n") + State.Text(Note)); });
}

bool TStep_Skeleton::Confirm(const std::function<bool()>& check, const std::function<void(bool)>& save)
{
    if (!check())
        return false;
    try {
        save(Keep);
    } catch (const TTessitor_Error& e) {
        Show_Message(&Window, TMessage_Kind::Error, e.message());
        return false;
    }
    // The unreadable file is kept; the one now there is the user's.
    Keep = false;
    Message.clear();
    Window.accept();
    return true;
}
