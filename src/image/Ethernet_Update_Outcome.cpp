/*
 * Turns the updater's run result into the verdict and message the update window shows. The switch
 * maps each start result to a verdict, using the exit code to tell success from failure. Every end
 * except a success has the updater's captured output appended through With_Output.
 */
#include "Ethernet_Update_Outcome.h"

#include "App_State.h"
#include "Text_Slots.h"

#include <QDir>

namespace {

QString With_Output(const TApp_State& state, const QString& head, const QStringList& output)
{
    // With no output, a line saying the updater printed nothing takes the place of the output
    // heading.
    if (output.isEmpty())
        return head + QStringLiteral("\n\n") + state.Text(Text_Updater_No_Output);
    return head + QStringLiteral("\n\n") + state.Text(Text_Updater_Last_Output) + QLatin1Char('\n') +
           output.join(QLatin1Char('\n'));
}

} // namespace

TUpdate_Outcome Update_Outcome(const TApp_State& state, const TProgram_Run& run, const QString& updater, int timeout_ms)
{
    switch (run.Result) {
    case TStart_Result::Not_Started:
        return {TUpdate_Verdict::Not_Started,
                state.Text(Text_Updater_Not_Started) + QLatin1Char('\n') + QDir::toNativeSeparators(updater)};
    case TStart_Result::Finished:
        if (run.Exit_Code == 0)
            return {TUpdate_Verdict::Succeeded, state.Text(Text_Update_Succeeded)};
        return {TUpdate_Verdict::Failed,
                With_Output(state, state.Text(Text_Updater_Failed).arg(run.Exit_Code), run.Output)};
    case TStart_Result::Crashed:
        return {TUpdate_Verdict::Crashed,
                With_Output(state, state.Text(Text_Updater_Crashed).arg(run.Exit_Code), run.Output)};
    case TStart_Result::Timed_Out:
        // The wait is shown in whole seconds by integer division, e.g. timeout_ms 90500 shows 90.
        return {TUpdate_Verdict::Timed_Out, With_Output(state,
                                                        state.Text(Text_Updater_Still_Running).arg(timeout_ms / 1000) +
                                                            QLatin1Char('\n') + state.Text(Text_Update_Outcome_Unknown),
                                                        run.Output)};
    }
    // Reached only for a Result outside the four handled values. It gives a Not_Started verdict
    // with an empty text.
    return {};
}
