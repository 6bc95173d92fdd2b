#pragma once

// Slots of the text table beyond the original blocks (which end at 1408), for
// texts the windows would otherwise hold as English literals. They use the
// free slots from 1410 on, ten per window, so a window can grow without
// moving another's texts:
//
//   1410..1419  message boxes and the wait for a started program (common)
//   1420..1429  communication parameters window
//   1430..1439  update window
//
// The BACnet access window's block grows into its free slots instead
// (1365..1399): the memory map page's texts follow its own (below).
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

// BACnet access window, the memory map page (1367..1399, part of the
// window's block, so not in Added_Text_Slots): page caption,
// button and hint, a memory's title (%1 table, %2 objects, %3 free bytes,
// %4 size, %5 overlapping objects), the hover texts, the legend, the help
// line, what the IEC side holds, the save dialog.
inline constexpr int Text_Map_Page = 1367;
inline constexpr int Text_Map_Save = 1368;
inline constexpr int Text_Map_Save_Hint = 1369;
inline constexpr int Text_Map_Title = 1370;
inline constexpr int Text_Map_Row = 1371;   // %1 table, %2 row
inline constexpr int Text_Map_Bytes = 1372; // %1 first, %2 last byte
inline constexpr int Text_Map_Bit = 1373;   // %1 byte, %2 bit
inline constexpr int Text_Map_Unfed = 1374;
inline constexpr int Text_Map_Variable = 1375; // %1 variable, %2 reference, %3 place
inline constexpr int Text_Map_Member = 1376;   // %1 data set, %2 member, %3 reference, %4 place
inline constexpr int Text_Map_Unexposed = 1377;
inline constexpr int Text_Map_Free_Byte = 1378; // %1 byte
inline constexpr int Text_Map_Legend_Free = 1379;
inline constexpr int Text_Map_Legend_Overlap = 1380;
inline constexpr int Text_Map_Legend_Value = 1381;
inline constexpr int Text_Map_Legend_Unexposed = 1382;
inline constexpr int Text_Map_Legend_Unfed = 1383;
inline constexpr int Text_Map_Legend_Other = 1384;
inline constexpr int Text_Map_Help = 1385;
inline constexpr int Text_Map_IEC_Values = 1386; // %1 on Read, %2 on Write
inline constexpr int Text_Map_IEC_Unreadable = 1387;
inline constexpr int Text_Map_Save_Title = 1388;
inline constexpr int Text_Map_Filter_Svg = 1389;
inline constexpr int Text_Map_Filter_Png = 1390;
inline constexpr int Text_Map_Accessible = 1391;

// Every slot above, for the checks that each carries a text in every language.
inline constexpr int Added_Text_Slots[] = {
    Text_Box_Error,           Text_Box_Warning,           Text_Box_Information,
    Text_Box_Confirm,         Text_Wait_For_Program,      Text_ParGen_Unreadable_Note,
    Text_Updater_Not_Started, Text_Updater_Still_Running,
};
