#pragma once

#include "UMessage.h"

#include <QString>
#include <functional>

class QDialog;
struct TApp_State;

// The skeleton that the step windows share around their project file
// (Set Communication, the IEC 61850 and the BACnet access windows); the
// window keeps one as a member and wires it in:
//
// - Show. The window reads its file into its controls (its FormShow) and
//   hands the outcome to Loaded. A file that cannot be loaded whole leaves
//   what was read in the window, its message in Load_Message, and the file
//   marked to be kept: the next save first copies it to NAME.bak. After
//   QDialog::showEvent the window calls Report_Load, which shows that
//   message and the window's note in a box once the window is up.
// - OK. Confirm runs the window's check, then its save with that mark, then
//   accepts the window. A failed check or save leaves the window open with
//   every edit: the check shows its own message, a failed save (a
//   TTessitor_Error) is shown here.
class TStep_Skeleton
{
public:
    // window and state must outlive the skeleton (make it a member of the
    // window). note is the slot of the text that follows the message of an
    // unreadable file, kind the kind of that box.
    TStep_Skeleton(QDialog& window, const TApp_State& state, int note, TMessage_Kind kind);

    // The outcome of the window's load: unreadable when the file could not be
    // loaded whole, with the message naming the file, line and reason.
    void Loaded(bool unreadable, const QString& message);

    // After the window is shown: the fault of the last load, if any, in a box
    // once the event loop runs again (so the box has a visible parent).
    void Report_Load();

    // OK: check (shows its message and returns false on a fault), then
    // save(keep_unreadable) (throws TTessitor_Error), then the window is
    // accepted. Returns true when it was.
    bool Confirm(const std::function<bool()>& check, const std::function<void(bool keep_unreadable)>& save);

    // Empty unless the last load found an unreadable file (until a save
    // replaced it).
    const QString& Load_Message() const { return Message; }
    // The next save keeps the file as NAME.bak first.
    bool Keep_Unreadable() const { return Keep; }

private:
    QDialog& Window;
    const TApp_State& State;
    int Note;
    TMessage_Kind Kind;
    QString Message;
    bool Keep = false;
};
