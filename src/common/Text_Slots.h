#pragma once

// Slots of the text table beyond the original blocks (which end at 1408), for
// texts the windows would otherwise hold as English literals. They use the
// free slots from 1410 on, ten per window, so a window can grow without
// moving another's texts:
//
//   1110..1139  table operations of every grid window: undo and redo, the
//               discard question, the names of the steps, the clipboard,
//               CSV point lists (after the row helpers' 1100..1102)
//   1410..1419  message boxes and the wait for a started program (common)
//   1420..1429  communication parameters window
//   1430..1439  update window
//   1440..1449  IEC 61850 access window: messages
//   1450..1479  IEC 61850 access window: pages, data-set and member tables
//   1480..1489  about box
//   1490..1499  IEC 61850 access window: the servers' addresses from the SCL files
//
// The BACnet access window's block grows into its free slots instead
// (1365..1399): the memory map page's texts follow its own (below).
//
// Texts holding %1, %2 ... get a value put in (a file name, a number of
// seconds, an address); a translation keeps the marks.

// Table operations shared by the grid windows and Set Communication.
// Undo and Redo entries without and with the step's text (%1).
inline constexpr int Text_Undo = 1110;
inline constexpr int Text_Undo_Step = 1111;
inline constexpr int Text_Redo = 1112;
inline constexpr int Text_Redo_Step = 1113;
// Cancel, Escape or the close box with changes.
inline constexpr int Text_Discard_Changes = 1114;
// Names of the steps: a cell edit (%1 the column's header, %2 the row); a
// row inserted, deleted, pasted into, added, removed (%1 the row); a block
// pasted (%1 cells, %2 the row); an import (%1 rows); a row moved (%1 from,
// %2 to); a device added or removed (%1 its name); a field edited (%1 its
// label).
inline constexpr int Text_Undo_Edit_Cell = 1115;
inline constexpr int Text_Undo_Insert_Row = 1116;
inline constexpr int Text_Undo_Delete_Row = 1117;
inline constexpr int Text_Undo_Paste_Row = 1118;
inline constexpr int Text_Undo_Paste_Block = 1119;
inline constexpr int Text_Undo_Import = 1120;
inline constexpr int Text_Undo_Add_Row = 1121;
inline constexpr int Text_Undo_Remove_Row = 1122;
inline constexpr int Text_Undo_Move_Row = 1123;
inline constexpr int Text_Undo_Add_Device = 1124;
inline constexpr int Text_Undo_Remove_Device = 1125;
inline constexpr int Text_Undo_Edit_Field = 1126;
// Context menu entries and buttons of the tables, with the buttons' hints.
inline constexpr int Text_Copy = 1127;
inline constexpr int Text_Paste = 1128;
inline constexpr int Text_Export = 1129;
inline constexpr int Text_Import = 1130;
inline constexpr int Text_Export_Hint = 1131;
inline constexpr int Text_Import_Hint = 1132;
// Import into a table with rows: replace them (Yes) or add after them (No).
inline constexpr int Text_Import_Replace = 1133;
// Heading of the list of an import's faults.
inline constexpr int Text_Import_Faults = 1134;
// A paste refused: %1 the row, %2 the column's header, %3 the reason, one of
// the four below (%1 the cell's text; the longest text).
inline constexpr int Text_Paste_Refused = 1135;
inline constexpr int Text_Paste_Not_An_Item = 1136;
inline constexpr int Text_Paste_Not_Y_Or_N = 1137;
inline constexpr int Text_Paste_Too_Long = 1138;
inline constexpr int Text_Paste_No_Cell = 1139;

// Titles of the message boxes, by kind.
inline constexpr int Text_Box_Error = 1410;
inline constexpr int Text_Box_Warning = 1411;
inline constexpr int Text_Box_Information = 1412;
inline constexpr int Text_Box_Confirm = 1413;
// Busy dialog while a started program runs: %1 its name, %2 the longest wait in seconds.
inline constexpr int Text_Wait_For_Program = 1414;

// Communication parameters window: after the message of an unreadable ParGen.xml.
inline constexpr int Text_ParGen_Unreadable_Note = 1420;
// Its warnings about settings that pass the checks but may leave the device
// unreachable: the heading and the question of the box, then one text per
// warning, where %1 is the panel's name (text 406 or 459).
inline constexpr int Text_ParGen_Warnings = 1421;
inline constexpr int Text_ParGen_Warnings_Question = 1422;
inline constexpr int Text_ParGen_Warn_No_Address = 1423;        // %1
inline constexpr int Text_ParGen_Warn_Broadcast = 1424;         // %1, %2 the address
inline constexpr int Text_ParGen_Warn_Mask = 1425;              // %1, %2 the mask
inline constexpr int Text_ParGen_Warn_Gateway = 1426;           // %1, %2 gateway, %3 address, %4 mask
inline constexpr int Text_ParGen_Warn_No_Device_Name = 1427;    // %1
inline constexpr int Text_ParGen_Warn_Wildcard_Instance = 1428; // %1, %2 the field's label

// Update window: the updater did not start (its path follows on the next
// line); it still runs after %1 seconds.
inline constexpr int Text_Updater_Not_Started = 1430;
inline constexpr int Text_Updater_Still_Running = 1431;
// How the updater ended: well; with exit status %1; by signal %1; and, after
// the wait ran out, that the outcome is unknown.
inline constexpr int Text_Update_Succeeded = 1432;
inline constexpr int Text_Updater_Failed = 1433;
inline constexpr int Text_Updater_Crashed = 1434;
inline constexpr int Text_Update_Outcome_Unknown = 1435;
// Heading of the updater's last output lines, or what is said when it printed none.
inline constexpr int Text_Updater_Last_Output = 1436;
inline constexpr int Text_Updater_No_Output = 1437;

// IEC 61850 access window: the file is saved but the image compiler refuses
// it; the compiler's message follows.
inline constexpr int Text_IEC_Not_Compilable = 1440;
// What the SCL files changed since the configuration was saved: the heading
// of the window's list, its column headers "Table" and "Change", and what
// changed for a row or member (also the lines of tessitor-cli check):
// %1 the IED name, %2 the file; %1 "bType" or "fc" (texts 1220, 1221), %2
// and %3 the values; %1 and %2 the member's places; %1 the Index.
inline constexpr int Text_IEC_Revision_Heading = 1441;
inline constexpr int Text_IEC_Rev_Not_In_IED = 1442;
inline constexpr int Text_IEC_Rev_Changed = 1443;
inline constexpr int Text_IEC_Rev_Moved = 1444;
inline constexpr int Text_IEC_Rev_New_Member = 1445;
inline constexpr int Text_IEC_Rev_Gone_Member = 1446;
inline constexpr int Text_IEC_Rev_No_Device = 1447;
inline constexpr int Text_IEC_Revision_Table = 1448;
inline constexpr int Text_IEC_Revision_Change = 1449;

// IEC 61850 access window: the captions of its two pages (also the names of
// their tables), the headers of the data-set table (grid columns 0..8) and
// of the members table (grid columns 0..7), and the members table's name.
inline constexpr int Text_IEC_Page_Variables = 1450;
inline constexpr int Text_IEC_Page_DataSet = 1451;
inline constexpr int Text_IEC_DataSet_Headers = 1452; // .. 1460
inline constexpr int Text_IEC_Member_Headers = 1461;  // .. 1468
inline constexpr int Text_IEC_Members_Name = 1469;

// About box: caption, the texts of its labels (the values beside them are
// codes, not texts), its button, and the hint of the links to the maker's
// home page.
inline constexpr int Text_About_Caption = 1480;
inline constexpr int Text_About_Product = 1481;
inline constexpr int Text_About_Description = 1482;
inline constexpr int Text_About_SW_Code = 1483;
inline constexpr int Text_About_Version = 1484;
inline constexpr int Text_About_Doc_Code = 1485;
inline constexpr int Text_About_OK = 1486;
inline constexpr int Text_About_Home_Hint = 1487;

// IEC 61850 access window: the button that fills the empty IP Address and
// Port cells from the SCL files, its caption and its hint.
inline constexpr int Text_IEC_Fill_Addresses = 1490;
inline constexpr int Text_IEC_Fill_Addresses_Hint = 1491;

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
// Then the IEC 61850 access window's 1450..1469, the about box's 1480..1487
// and the table operations' 1110..1139.
inline constexpr int Added_Text_Slots[] = {
    Text_Box_Error, Text_Box_Warning, Text_Box_Information, Text_Box_Confirm, Text_Wait_For_Program,
    Text_ParGen_Unreadable_Note, Text_Updater_Not_Started, Text_Updater_Still_Running, Text_Update_Succeeded,
    Text_Updater_Failed, Text_Updater_Crashed, Text_Update_Outcome_Unknown, Text_Updater_Last_Output,
    Text_Updater_No_Output, Text_ParGen_Warnings, Text_ParGen_Warnings_Question, Text_ParGen_Warn_No_Address,
    Text_ParGen_Warn_Broadcast, Text_ParGen_Warn_Mask, Text_ParGen_Warn_Gateway, Text_ParGen_Warn_No_Device_Name,
    Text_ParGen_Warn_Wildcard_Instance, Text_IEC_Not_Compilable, Text_IEC_Fill_Addresses, Text_IEC_Fill_Addresses_Hint,
    Text_IEC_Revision_Heading, Text_IEC_Rev_Not_In_IED, Text_IEC_Rev_Changed, Text_IEC_Rev_Moved,
    Text_IEC_Rev_New_Member, Text_IEC_Rev_Gone_Member, Text_IEC_Rev_No_Device, Text_IEC_Revision_Table,
    Text_IEC_Revision_Change,
    // clang-format off
    1450, 1451, 1452, 1453, 1454, 1455, 1456, 1457, 1458, 1459,
    1460, 1461, 1462, 1463, 1464, 1465, 1466, 1467, 1468, 1469,
    1480, 1481, 1482, 1483, 1484, 1485, 1486, 1487,
    1110, 1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119,
    1120, 1121, 1122, 1123, 1124, 1125, 1126, 1127, 1128, 1129,
    1130, 1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138, 1139,
    // clang-format on
};
