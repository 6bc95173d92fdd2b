#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <deque>

// How the wait for a started program ended.
enum class TStart_Result {
    Not_Started, // it could not be started at all
    Finished,    // it ended by itself with an exit status
    Crashed,     // it was ended by a signal (a crash, or killed)
    Timed_Out,   // it was still running when the wait ran out
};

// The last lines a program printed, fed with its output as it arrives. Keeps
// at most Max_Lines lines, each cut at Max_Line_Bytes, so a program that
// prints without end costs no more memory than that. A carriage return not
// followed by a line feed starts the line again, as on a terminal: a progress
// counter leaves only its last state. Blank lines are dropped: they would
// only push the lines that say something out of the tail.
class TOutput_Tail
{
public:
    static constexpr int Max_Lines = 20;
    static constexpr int Max_Line_Bytes = 400;

    void Add(QByteArrayView data);
    // The kept lines, oldest first, with a line not yet ended last; decoded
    // from the system's 8-bit encoding. A line that was cut ends in "...".
    QStringList Lines() const;

private:
    void End_Line();

    std::deque<QByteArray> Done;
    QByteArray Current;
    bool Current_Cut = false;
    bool After_Return = false;
};

// What became of a started program.
struct TProgram_Run
{
    TStart_Result Result = TStart_Result::Not_Started;
    // Finished: the exit status. Crashed: the number of the signal that ended
    // it, as this platform reports it.
    int Exit_Code = 0;
    // The last lines of its standard output and error, merged in the order
    // they came (see TOutput_Tail); for Timed_Out those printed until then.
    QStringList Output;
};
