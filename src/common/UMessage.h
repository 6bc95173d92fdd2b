#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;
struct TApp_State;

// Every message box of the program goes through Show_Message, so window tests
// can replace the shower and answer without a modal box.
enum class TMessage_Kind { Error, Warning, Confirm, Confirm_Cancel, Information, Warning_Confirm };
enum class TMessage_Answer { Ok, Yes, No, Cancel };

// Shows a modal box: Error/Warning/Information with OK, Confirm with Yes and
// No, Confirm_Cancel with Yes, No and Cancel, Warning_Confirm a warning with
// Yes and No (closing it answers No). Returns the button pressed. An
// empty title gives the box the title of its kind (see Set_Message_Titles).
TMessage_Answer Show_Message(QWidget* parent, TMessage_Kind kind, const QString& text,
                             const QString& title = QString());

// A box of the kind (Error, Warning or Information) whose text is a heading
// above a list of lines that may be long (an import's faults): the lines in
// a scrolling list that can be selected and copied, and an OK button. A
// test's shower gets the heading and the lines, one per line.
void Show_List_Message(QWidget* parent, TMessage_Kind kind, const QString& heading, const QStringList& lines);

// Takes the titles of the boxes, one per kind, from the text table of state
// (the main window calls it with its texts, so a change of language reaches
// every box). Until the first call the boxes carry the English defaults.
void Set_Message_Titles(const TApp_State& state);

using TMessage_Shower = std::function<TMessage_Answer(TMessage_Kind, const QString& text)>;

// Replaces the shower (tests); an empty function restores the real boxes.
void Set_Message_Shower(TMessage_Shower shower);

// Test helper: records every message and answers with a fixed answer while it
// lives; restores the real boxes when it goes.
struct TMessage_Recorder
{
    explicit TMessage_Recorder(TMessage_Answer answer = TMessage_Answer::Ok);
    ~TMessage_Recorder();
    struct TEntry
    {
        TMessage_Kind Kind;
        QString Text;
    };
    std::vector<TEntry> Messages;
    TMessage_Answer Answer;
};
