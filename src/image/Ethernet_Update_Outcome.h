#pragma once

#include "Program_Run.h"

#include <QString>

struct TApp_State;

// What the update window tells the user once the updater's run is over.
enum class TUpdate_Verdict {
    Succeeded,   // ended by itself with status 0
    Not_Started, // could not be started
    Failed,      // ended by itself with any other status
    Crashed,     // ended by a signal
    Timed_Out,   // still running when the wait ran out: the outcome is unknown
};

struct TUpdate_Outcome
{
    TUpdate_Verdict Verdict = TUpdate_Verdict::Not_Started;
    QString Text;
};

// Only an updater that ended by itself with status 0 counts as a success; the
// success text is then the whole message. Every other end says what happened
// (the updater's path on the next line when it did not start; the status or
// the signal; the wait in seconds, timeout_ms rounded down, and that the
// outcome is unknown) followed by the updater's last output lines, or by a
// line saying that it printed nothing. Texts from state's text table; the
// output is added as it stands, never as a place for values.
TUpdate_Outcome Update_Outcome(const TApp_State& state, const TProgram_Run& run, const QString& updater,
                               int timeout_ms);
