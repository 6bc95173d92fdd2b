#pragma once

// Slots of the text table beyond the original blocks (which end at 1408), for
// texts the windows would otherwise hold as English literals. They use the
// free slots from 1410 on, ten per window, so a window can grow without
// moving another's texts:
//
//   1410..1419  message boxes and the wait for a started program (common)
//   1420..1429  communication parameters window
//   1430..1439  update window
//   1490..1499  IEC 61850 access window: the servers' addresses from the SCL files
//
// Texts holding %1 or %2 get a value put in (a file name, a number of
// seconds); a translation keeps the marks.

// Titles of the message boxes, by kind.
inline constexpr int Text_Box_Error = 1410;
inline constexpr int Text_Box_Warning = 1411;
inline constexpr int Text_Box_Information = 1412;
inline constexpr int Text_Box_Confirm = 1413;
// Busy dialog while a started program runs: %1 its name, %2 the longest wait in seconds.
inline constexpr int Text_Wait_For_Program = 1414;

// Communication parameters window: after the message of an unreadable ParGen.xml.
inline constexpr int Text_ParGen_Unreadable_Note = 1420;

// Update window: the updater did not start (its path follows on the next
// line); it still runs after %1 seconds.
inline constexpr int Text_Updater_Not_Started = 1430;
inline constexpr int Text_Updater_Still_Running = 1431;

// IEC 61850 access window: the button that fills the empty IP Address and
// Port cells from the SCL files, its caption and its hint.
inline constexpr int Text_IEC_Fill_Addresses = 1490;
inline constexpr int Text_IEC_Fill_Addresses_Hint = 1491;

// Every slot above, for the checks that each carries a text in every language.
inline constexpr int Added_Text_Slots[] = {
    Text_Box_Error,           Text_Box_Warning,
    Text_Box_Information,     Text_Box_Confirm,
    Text_Wait_For_Program,    Text_ParGen_Unreadable_Note,
    Text_Updater_Not_Started, Text_Updater_Still_Running,
    Text_IEC_Fill_Addresses,  Text_IEC_Fill_Addresses_Hint,
};
