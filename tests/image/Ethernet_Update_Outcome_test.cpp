/*
 * Tests Update_Outcome, which turns a TProgram_Run into a verdict and a message built from the
 * state's text table. The run holds a start result, an exit code and the printed lines, and the
 * call also takes the updater's path and the wait in milliseconds. The first test covers each
 * start result. The second replaces table texts to show where the wording comes from.
 */
#include "Ethernet_Update_Outcome.h"

#include "Test_Support.h"
#include "Text_Slots.h"
#include "Text_Table.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(Ethernet_Update_Outcome, Only_An_Orderly_End_With_Status_Zero_Is_A_Success)
{
    TApp_State state;
    Build_Default_Texts(state);
    const QString updater = QStringLiteral("/opt/tessitor/Ethernet_Update");
    const QStringList output = {"device 10.1.2.3", "Ethernet_Update: transfer failed"};
    // Only Finished with status 0 succeeds. Any other status fails and quotes the printed lines.
    // Crashed reports the code as a signal, and Timed_Out says the result is unknown.
    const struct
    {
        const char* Name;
        TProgram_Run Run;
        TUpdate_Verdict Verdict;
        QString Text;
    } cases[] = {
        {"status 0",
         {TStart_Result::Finished, 0, output},
         TUpdate_Verdict::Succeeded,
         "The update ended well: the updater finished without error."},
        {"status 1",
         {TStart_Result::Finished, 1, output},
         TUpdate_Verdict::Failed,
         "The update failed: the updater ended with status 1.\n\nLast lines of the updater's output:\n"
         "device 10.1.2.3\nEthernet_Update: transfer failed"},
        {"status 255 without output",
         {TStart_Result::Finished, 255, {}},
         TUpdate_Verdict::Failed,
         "The update failed: the updater ended with status 255.\n\nThe updater printed nothing."},
        {"signal, even after a status-0-like code",
         {TStart_Result::Crashed, 11, {"sending bank1.bin"}},
         TUpdate_Verdict::Crashed,
         "The update failed: the updater was stopped abnormally (signal 11).\n\n"
         "Last lines of the updater's output:\nsending bank1.bin"},
        {"silent until the wait ran out",
         {TStart_Result::Timed_Out, 0, {}},
         TUpdate_Verdict::Timed_Out,
         "The updater is still running after 150 s; Tessitor no longer waits for it.\n"
         "Whether the update worked is not known: check the device before relying on it.\n\n"
         "The updater printed nothing."},
        {"not started",
         {TStart_Result::Not_Started, 0, {}},
         TUpdate_Verdict::Not_Started,
         "The updater could not be started:\n" + QDir::toNativeSeparators(updater)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The wait of 150000 ms appears as 150 s in the time-out text.
        const TUpdate_Outcome o = Update_Outcome(state, c.Run, updater, 150000);
        EXPECT_EQ(o.Verdict, c.Verdict);
        EXPECT_EQ(o.Text, c.Text);
    }
}

TEST(Ethernet_Update_Outcome, Texts_Come_From_The_Table_And_Output_Stays_As_Printed)
{
    TApp_State state;
    Build_Default_Texts(state);
    // The replaced entries show that the message parts come from state.Texts, while the updater's
    // own lines pass through unchanged.
    state.Texts[Text_Updater_Failed] = QStringLiteral("Status %1!");
    state.Texts[Text_Updater_Last_Output] = QStringLiteral("Ausgabe:");
    // With a wait of 2999 ms this text must read 2 s, so whole seconds are cut off rather than
    // rounded.
    state.Texts[Text_Updater_Still_Running] = QStringLiteral("Noch nach %1 s");
    state.Texts[Text_Update_Outcome_Unknown] = QStringLiteral("Unbekannt.");
    state.Texts[Text_Updater_No_Output] = QStringLiteral("Stumm.");
    // A "%1" printed by the updater is not a place for a value.
    EXPECT_EQ(Update_Outcome(state, {TStart_Result::Finished, 2, {"100% of %1 sent"}}, QString(), 1000).Text,
              "Status 2!\n\nAusgabe:\n100% of %1 sent");
    // The wait that ran out is the one named.
    EXPECT_EQ(Update_Outcome(state, {TStart_Result::Timed_Out, 0, {}}, QString(), 2999).Text,
              "Noch nach 2 s\nUnbekannt.\n\nStumm.");
}
