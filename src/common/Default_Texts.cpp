// The built-in English texts of the table, by slot. Every slot not listed
// here holds a single blank. The English language file is generated from this
// table, so it is the one place where an English text is written.
#include "Text_Table.h"

#include <QStringList>
#include <iterator>

namespace {

// Pairs a slot index with its built-in English text.
struct TDefault_Entry
{
    // The index into the table built below. It must be below Texts_Slots, because it is used
    // directly as a list index.
    int Slot;
    // Decoded with QString::fromUtf8, so non-ASCII characters such as the ellipsis in "Export…"
    // must be stored as UTF-8 bytes.
    const char* Text; // UTF-8
};

// Slots of the communication parameters window that belong to protocol panels
// this gateway never shows; they carry a placeholder so the block stays whole.
struct TUnused_Range
{
    // Both ends are inclusive: the loops below run from First to Last with <=, so {427, 458}
    // covers 32 slots.
    int First;
    int Last;
};

// Plain ASCII, so decoding it as Latin-1 gives the same text.
constexpr const char* Unused_Text = "(unused)";

// The ranges sit between listed slots without touching them: 426 is listed, 427..458 are
// placeholders, 459 is listed again, and the same holds around 501/502..648/649, 660/661..675/676
// and 696/697..753. The gaps are filled in Make_Default_Table and also count in Is_Default_Slot.
constexpr TUnused_Range Unused_Ranges[] = {
    {427, 458},
    {502, 648},
    {661, 675},
    {697, 753},
};

// Listed by window, not strictly by slot: 1103..1105 follow 1139. That is harmless, because each
// entry is written to its slot directly. Texts keep their leading and trailing blanks, as in 9 and
// 306. Texts with %1 or %2 keep those markers as written. Equal texts in different slots, such as
// "OK" at 103, 203 and 312, are separate entries, and each slot is set on its own. If one slot
// were listed twice, the later entry would win, since entries are written in array order.
constexpr TDefault_Entry Default_Entries[] = {
    // Main window
    {0, "Begin"},
    {1, "Step 1"},
    {2, "Step 2"},
    {3, "Step 3"},
    {4, "Step 4"},
    {5, "Step 5"},
    {6, "Step 6"},
    {7, "Step 7"},
    {8, "Step 8"},
    {9, "None Configuration Opened "},
    {10, "Use Step1 to open or create new configuration"},
    {11, "Opened Configuration of the Converter : "},
    {12, "Information"},
    {13, "Options"},
    {14, "Close Configurator"},
    {15, "New Configuration"},
    {16, "Open Configuration"},
    {17, "Update Device UDP"},
    {18, "Error! Project not Valid"},
    {19, "New Version Available. Click Here for more Details"},
    {20, "Set Communication"},
    {21, "IEC61850 Access"},
    {22, "Create a new configuration for the device"},
    {23, "Open an exists configuration"},
    {24, "Set the main parameters of Protocols"},
    {25, "Set the Roles for IEC 61850 Client"},
    {26, "Update the actual Firmware and/or Configuration in the device"},
    {27, "Set BACnet Access"},
    {28, "Set the BACnet Slave Access Rules"},
    {29, "BACnet EDE File"},
    {30, "Create the BACnet EDE File for Actual Configuration"},
    // Step 5, the EDE export
    {70, "The file already exists. Do you want to replace it?"},
    {71, "The EDE file has been written:"},
    {72, "Rows that BACnet tools may read wrongly:"},
    {73, "BACnet in Read, row "},
    {74, "BACnet in Write, row "},
    {75, "a \";\" or a line break in its text shifts the columns of its line"},
    {76, "a character that Windows-1252 cannot hold was written as \"?\""},
    {77, "the object name is empty"},
    {78, "another object has the same keyname"},
    {79, "another object has the same object name"},
    {80, "\";\" was written as \",\", quotes were left out and line breaks became blanks"},
    {81, "ParGen.xml gives no readable device instance for the BACnet type in use: the file holds the compiler's "
         "default, which the device gets"},
    {82, "Lines not listed: "},
    {83, "EDE layout version:"},
    {84, "not exported: the device has no object for this row"},
    {85, "Project name: "},
    {86, "Device name: "},
    {87, "bytes that are not UTF-8 were read as U+FFFD"},

    // New-configuration dialog
    {100, "Create New Configuration"},
    {101, "Create New Configuration"},
    {102, "Name of the new Configuration"},
    {103, "OK"},
    {104, "Cancel"},
    {105, "Error! Name project is not valid"},
    {106, "Error! Name project is not valid because directory already exists"},
    {107, "Error! Name Project is not valid"},
    {108, "Insert here the name of new configuration"},
    {109, "Confirm the Name of new Configuration"},
    {110, "Cancel the New Configuration"},

    // Open-configuration dialog
    {200, "Open Configuration"},
    {201, "Open an Existing Configuration"},
    {202, "List of Avaliable Configurations"},
    {203, "OK"},
    {204, "Cancel"},
    {205, "Select from this list the configuration to open"},
    {206, "Open the Selected Configuration"},
    {207, "Cancel open of Configuration"},

    // Software options dialog
    {300, "Software Options"},
    {301, "Software Options"},
    {302, "Language"},
    {303, "Connection Options"},
    {304, "Selected Language : "},
    {305, "Page "},
    {306, " / "},
    {307, "Previous"},
    {308, "Next"},
    {309, "Enable Internet Connection"},
    {310, "Check Software Update at Start of Program"},
    {311, "Check Available Update"},
    {312, "OK"},
    {313, "Cancel"},
    {314, "New Version Available. Click Here for more Details"},
    {315, "No Update Available"},
    {316, "Do you want to change the Language from "},
    {317, " to "},
    {318, "?"},
    {319, "Software Settings"},
    {320, "Jump into next field in the tables by pressing the Enter Key"},
    {321, "Enable Auto Size of Table Columns by Double Click"},

    // Communication parameters window
    {400, "Set Communication"},
    {401, "Set Communication Setting"},
    {402, "OK"},
    {403, "Cancel"},
    {404, "Confirm and Save the current configuration"},
    {405, "Exit and Discard the current configuration"},
    {406, "IEC61850 Client"},
    {407, "IP Address"},
    {408, "Insert First byte of IP Address"},
    {409, "Insert Second byte of IP Address"},
    {410, "Insert Third byte of IP Address"},
    {411, "Insert Fourth byte of IP Address"},
    {412, "SubNet Mask"},
    {413, "Insert First byte of SubNet Mask"},
    {414, "Insert Second byte of SubNet Mask"},
    {415, "Insert Third byte of SubNet Mask"},
    {416, "Insert Fourth byte of SubNet Mask"},
    {417, "Gateway"},
    {418, "Enable/disable the Default Gateway"},
    {419, "Insert First byte of Default Gateway"},
    {420, "Insert Second byte of Default Gateway"},
    {421, "Insert Third byte of Default Gateway"},
    {422, "Insert Fourth byte of Default Gateway"},
    {423, "VLAN"},
    {424, "Insert the VLAN index"},
    {425, "Application ID"},
    {426, "Insert the Application ID of IEC61850 Client"},
    {459, "BACnet Slave"},
    {460, "Type"},
    {461, "Select the BACnet Type (IP or MS/TP)"},
    {462, "IP Address"},
    {463, "Insert First byte of IP Address"},
    {464, "Insert Second byte of IP Address"},
    {465, "Insert Third byte of IP Address"},
    {466, "Insert Fourth byte of IP Address"},
    {467, "SubNet Mask"},
    {468, "Insert First byte of SubNet Mask"},
    {469, "Insert Second byte of SubNet Mask"},
    {470, "Insert Third byte of SubNet Mask"},
    {471, "Insert Fourth byte of SubNet Mask"},
    {472, "Gateway"},
    {473, "Enable/Disable the Default Gateway"},
    {474, "Insert First byte of Default Gateway"},
    {475, "Insert Second byte of Default Gateway"},
    {476, "Insert Third byte of Default Gateway"},
    {477, "Insert Fourth byte of Default Gateway"},
    {478, "Port"},
    {479, "Insert the Ethernet Port for the BACnet, default port is 47808"},
    {480, "BACnet Device Name"},
    {481, "Insert the Device Name for the BACnet Device"},
    {482, "Device Identifier"},
    {483, "Insert the BACnet Device Identifier, between 0 and 4194303"},
    {484, "Baudrate"},
    {485, "Select the Baudrate for the BACnet MS/TP"},
    {486, "Parity"},
    {487, "Select the Parity for the BACnet MS/TP"},
    {488, "BACnet Device Name"},
    {489, "Insert the Device Name for the BACnet Device"},
    {490, "MAC Address"},
    {491, "Insert the BACnet MAC Address, between 0 and 127"},
    {492, "Max Master"},
    {493, "Insert the BACnet Max Master, between 1 and 127"},
    {494, "Max Info Frame"},
    {495, "Insert the BACnet Info Frame, between 1 and 100"},
    {496, "Device Instance"},
    {497, "Insert the BACnet Device Instance, between 0 and 4194303"},
    {498, "NetWork"},
    {499, "Insert the BACnet Network, between 1 and 65534"},
    {500, "BACnet description up to 32 chars"},
    {501, "Enable/Disable the Possibility to Increase the Description to 32 characters"},
    {649, "Error IEC61850 Client!! IP Address 1 must be between 0 and 255"},
    {650, "Error IEC61850 Client!! IP Address 2 must be between 0 and 255"},
    {651, "Error IEC61850 Client!! IP Address 3 must be between 0 and 255"},
    {652, "Error IEC61850 Client!! IP Address 4 must be between 0 and 255"},
    {653, "Error IEC61850 Client!! SubNet Mask 1 must be between 0 and 255"},
    {654, "Error IEC61850 Client!! SubNet Mask 2 must be between 0 and 255"},
    {655, "Error IEC61850 Client!! SubNet Mask 3 must be between 0 and 255"},
    {656, "Error IEC61850 Client!! SubNet Mask 4 must be between 0 and 255"},
    {657, "Error IEC61850 Client!! GATEWAY IP 1 must be between 0 and 255"},
    {658, "Error IEC61850 Client!! GATEWAY IP 2 must be between 0 and 255"},
    {659, "Error IEC61850 Client!! GATEWAY IP 3 must be between 0 and 255"},
    {660, "Error IEC61850 Client!! GATEWAY IP 4 must be between 0 and 255"},
    {676, "Error BACnet!! IP Address 1 must be between 0 and 255"},
    {677, "Error BACnet!! IP Address 2 must be between 0 and 255"},
    {678, "Error BACnet!! IP Address 3 must be between 0 and 255"},
    {679, "Error BACnet!! IP Address 4 must be between 0 and 255"},
    {680, "Error BACnet!! SubNet Mask 1 must be between 0 and 255"},
    {681, "Error BACnet!! SubNet Mask 2 must be between 0 and 255"},
    {682, "Error BACnet!! SubNet Mask 3 must be between 0 and 255"},
    {683, "Error BACnet!! SubNet Mask 4 must be between 0 and 255"},
    {684, "Error BACnet!! Gateway IP 1 must be between 0 and 255"},
    {685, "Error BACnet!! Gateway IP 2 must be between 0 and 255"},
    {686, "Error BACnet!! Gateway IP 3 must be between 0 and 255"},
    {687, "Error BACnet!! Gateway IP 4 must be between 0 and 255"},
    {688, "Error BACnet!! PORT must be between 0 and 65535, and different from 10000 and 10001"},
    // The device-name check accepts every letter and digit; the message names
    // the digits '0'..'9' so that it does not contradict the check.
    {689, "Error BACnet!! BACnet Device Name is not correct (allowed characters are 'a'..'z' and '0'..'9')"},
    {690, "Error BACnet!! Device Identifier must be between 0 and 4194303"},
    {691, "Error BACnet!! BACnet Device Name is not correct (allowed characters are 'a'..'z' and '0'..'9')"},
    {692, "Error BACnet!! MAC Address must be between 0 and 127"},
    {693, "Error BACnet!! Max Master must be between 1 and 127"},
    {694, "Error BACnet!! Max Info Frames must be between 1 and 100"},
    {695, "Error BACnet!! Device Instance must be between 0 and 4194303"},
    {696, "Error BACnet!! Network must be between 1 and 65534"},

    // Update window
    {1000, "Update Device by Serial"},
    {1001, "Update Device Using the Serial Port"},
    {1002, "Update Device by Ethernet (UDP)"},
    {1003, "Update Device Using the Ethernet Port"},
    {1004, "Update Device by USB"},
    {1005, "Update Device Using the USB Port"},
    {1006, "Insert the IP Address of Device"},
    {1007, "Select the COM Port for the Update"},
    {1008, "Select the COM Port (USB) for the Update"},
    {1009, "List of Devices Find in Network"},
    {1010, "Search"},
    {1011, "IP Address"},
    {1012, "MAC Address"},
    {1013, "Find all Orvane Devices"},
    {1014, "Select Update Options"},
    {1015, "Firmware + Configuration"},
    {1016, "Firmware"},
    {1017, "Configuration"},
    {1018, "Read Back"},
    {1019, "Cancel"},
    {1020, "Execute Update Firmware"},
    {1021, "Insert first byte of IP Address"},
    {1022, "Insert second byte of IP Address"},
    {1023, "Insert third byte of IP Address"},
    {1024, "Insert fourth byte of IP Address"},
    {1025, "Select the COM Port to use for the Update"},
    {1026, "Select the COM Port (USB) to use for the Update"},
    {1027, "Update COM Ports List"},
    {1028, "Update COM Ports (USB) List"},
    {1029, "Serch Orvane Device in Network"},
    {1030, "Select a device in the list"},
    {1031, "Enable or disable the option to find all Orvane Devices"},
    {1032, "Select the operation to do in update"},
    {1033, "Enable or disable the possibility to read back the Firmware/Configuration"},
    {1034, "Exit without to do the Update"},
    {1035, "Start the update of Device"},
    {1036, "Device Not Found!"},
    {1037, "Error!!! Check the Ip Address"},

    // Table row copy and paste
    {1100, "Row Already used. Do you want to overwrite the values?"},
    {1101, "Error in the Copy values!!! Copy a valid row before Paste it"},
    {1102, "Error!!! Copy a valid row before Paste it"},

    // Table operations of the grid windows: undo, clipboard, CSV point lists
    {1110, "Undo"},
    {1111, "Undo: %1"},
    {1112, "Redo"},
    {1113, "Redo: %1"},
    {1114, "Discard the changes?"},
    {1115, "edit %1, row %2"},
    {1116, "insert row %1"},
    {1117, "delete row %1"},
    {1118, "paste into row %1"},
    {1119, "paste %1 cells at row %2"},
    {1120, "import %1 rows"},
    {1121, "add row %1"},
    {1122, "remove row %1"},
    {1123, "move row %1 to %2"},
    {1124, "add device %1"},
    {1125, "remove device %1"},
    {1126, "edit %1"},
    {1127, "Copy"},
    {1128, "Paste"},
    {1129, "Export…"},
    {1130, "Import…"},
    {1131, "Write the table to a CSV point list"},
    {1132, "Read a CSV point list into the table (one step: Undo takes it back)"},
    {1133, "Replace the rows of the table by those of the file? No adds them after its last row."},
    {1134, "The file was not imported. Mend these lines and import it again:"},
    {1135, "Nothing was pasted. Row %1, column %2: %3"},
    {1136, "\"%1\" is not one of the column's items"},
    {1137, "\"%1\": a check box takes only Y or N"},
    {1138, "the text is longer than %1 characters"},
    {1139, "the table has no cell there"},

    // Texts that no window shows; kept so language files may still set them
    {1103, "File already exists! Do you want to overwrite the file?"},
    {1104, "Error! Please set the Set Communication Parameter before to create the GSD file"},
    {1105, "File already exists. Do you want to overwrite?"},

    // IEC 61850 access window
    {1200, "IEC61850 Client Set Access"},
    {1201, "IEC61850 Client Set Access"},
    {1202, "OK"},
    {1203, "Cancel"},
    {1204, "Add Var"},
    {1205, "Remove Var"},
    {1206, "Move Up"},
    {1207, "Move Down"},
    {1208, "Add IEC Device"},
    {1209, "Remove IEC Device"},
    // These two hints named another product's list; they name this window's.
    {1210, "Confirm and save the IEC61850 Set Access List"},
    {1211, "Exit without save the IEC61850 Set Access List"},
    {1212, "Add the Selected DA from Tree"},
    {1213, "Remove the Selected DA from Table"},
    {1214, "Move Up the Line of Table (DA)"},
    {1215, "Move Down the Line of Table (DA)"},
    {1216, "Add a ICD file to the List"},
    {1217, "Remove the Selected ICD file to the List"},
    {1218, "N"},
    {1219, "Index"},
    {1220, "bType"},
    {1221, "fc"},
    {1222, "Reference"},
    {1223, "IP Address"},
    {1224, "Port"},
    {1225, "On Change"},
    {1226, "On CMD"},
    {1227, "On Timer"},
    {1228, "Time (ms)"},
    {1229, "Position"},
    {1230, "Start Bit"},
    {1231, "R/W"},
    {1232, "Convertion"},
    {1233, "Molt Fact"},
    {1234, "Mnemonic"},
    {1235, "N"},
    {1236, "Index"},
    {1237, "bType of DA"},
    {1238, "fc of DA"},
    {1239, "Reference of DA"},
    {1240, "Insert the IP Address of IEC61850 Server"},
    {1241, "Insert the Communication Port of IEC61850 Server"},
    {1242, "Enable or Disable the Possibility to Send the IEC61850 Request when Data Change"},
    {1243, "Enable or Disable the Possibility to Send the IEC61850 Request On Command"},
    {1244, "Enable or Disable the Possibility to Send the IEC61850 Request On Timer"},
    {1245,
     "Insert the Time in milliseconds between the sending of IEC61850 Requests, only if checked the OnTimer Option"},
    {1246, "Insert the Index of Internal Data Array"},
    {1247, "Select the index of bit to start in the Internal Data Array"},
    {1248, "Select if IEC61850 Request is in Read or Write"},
    {1249, "Select the Convertion of Data"},
    {1250, "Insert the Multiplication Factor for Data"},
    {1251, "Description of the IEC61850 Request"},
    {1252, "Error row "},
    {1253, "!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {1254, "!! Port must be between 0 and 65535"},
    {1255, "!! Time must be between 1 and 100000000 ms"},
    {1256, "!! Position must be between 0 and "},
    {1257, "!! Mult. Factor must be a valid Float"},
    // Added to the window: the choice of the IED, the tree filter, the
    // catalogue files that could not be read
    {1258, "Choose the IED"},
    {1259, "The file holds several IEDs. Choose the one to add:"},
    {1260, "Type to filter the list"},
    {1261, "Find in the tree (name or reference)"},
    {1262, "Shows only the nodes whose name or reference contains this text"},
    {1263, "Functional constraints shown in the tree"},
    {1264, "Show all"},
    {1265, "(file missing)"},
    {1266, "(file unreadable)"},
    {1267, "The window shows what was read before the fault. OK keeps the unreadable file as IEC_61850_Client.xml.bak "
           "and writes a new one."},
    {1268, "These SCL files of the catalogue could not be read. They keep their place in the list and are written back "
           "unchanged:"},
    {1269, "IEC devices (SCL files)"},
    {1270, "Tree of the IEC device"},

    // BACnet access window
    {1300, "BACnet Set Access"},
    {1301, "BACnet Set Access"},
    {1302, "OK"},
    {1303, "Cancel"},
    {1304, "Delete Row"},
    {1305, "Insert Row"},
    {1306, "Copy Row"},
    {1307, "Paste Row"},
    {1308, "BACnet in Read"},
    {1309, "BACnet in Write"},
    // These two hints named another product's list; they name this window's.
    {1310, "Confirm and save the BACnet Set Access List"},
    {1311, "Exit without save the BACnet Set Access List"},
    {1312, "Delete the selected Row in the table"},
    {1313, "Insert a Row in the Table"},
    {1314, "Copy all Fields of the Selected Row"},
    {1315, "Paste the Copied Fields in the Selected Row"},
    {1316, "N"},
    {1317, "Data Type"},
    {1318, "Eng. Unit"},
    {1319, "Position"},
    {1320, "Start Bit"},
    {1321, "Length"},
    {1322, "Swap"},
    {1323, "Mnemonic"},
    {1324, "N"},
    {1325, "Data Type"},
    {1326, "Eng. Unit"},
    {1327, "Position"},
    {1328, "Start Bit"},
    {1329, "Length"},
    {1330, "Swap"},
    {1331, "Mnemonic"},
    {1332, "Error row "},
    {1333, "!! [BACnet in Read] Eng. Unit must be between 0 and 65535"},
    {1334, "!! [BACnet in Read] Position must be between 0 and "},
    {1335, "!! [BACnet in Read] Length with variable \"Analog Input\" must be between 1 and 4"},
    {1336, "!! [BACnet in Read] Length with variable \"Positive Integer Value\" must be between 1 and 4"},
    {1337, "!! [BACnet in Read] Length with variable \"Large Analog Value\" must be between 1 and 8"},
    {1338, "!! [BACnet in Read] Length with variable \"Analog Value\" must be between 1 and 4"},
    {1339, "!! [BACnet in Read] Length with variable \"Multi State Input\" must be between 1 and 4"},
    {1340, "!! [BACnet in Read] Length with variable \"Multi State Value\" must be between 1 and 4"},
    {1341, "!! [BACnet in Read] Length with variable \"Life Safety Point\" must be 1 or 2"},
    {1342, "!! [BACnet in Read] Length with variable \"Life Safety Zone\" must be 1 or 2"},
    {1343, "!! [BACnet in Read] Length with variable \"Access Door\" must be equal to 1"},
    {1344, "!! [BACnet in Read] Length with variable \"Accumulator\" must be between 1 and 4"},
    {1345, "!! [BACnet in Read] Bit must be between 0 and 7"},
    {1346, "!! [BACnet in Read] Too many bytes to save starting from the Position indicate"},
    {1347, "!! [BACnet in Write] Eng. Unit must be between 0 and 65535"},
    {1348, "!! [BACnet in Write] Position must be between 0 and "},
    {1349, "!! [BACnet in Write] Length with variable \"Analog Out\" must be between 1 and 4"},
    {1350, "!! [BACnet in Write] Length with variable \"Analog Value\" must be between 1 and 4"},
    {1351, "!! [BACnet in Write] Length with variable \"Positive Integer Value\" must be between 1 and 4"},
    {1352, "!! [BACnet in Write] Length with variable \"Large Analog Value\" must be between 1 and 8"},
    {1353, "!! [BACnet in Write] Length with variable \"Integer Value\" must be between 1 and 4"},
    {1354, "!! [BACnet in Write] Length with variable \"Multi State Output\" must be between 1 and 4"},
    {1355, "!! [BACnet in Write] Length with variable \"Multi State Value\" must be between 1 and 4"},
    {1356, "!! [BACnet in Write] Length with variable \"Access Door\" must be equal to 1"},
    {1357, "!! [BACnet in Write] Bit must be between 0 and 7"},
    {1358, "!! [BACnet in Write] Too many bytes to save starting from the Position indicate"},
    {1359, "Error!! Too many Requests. Max requests "},
    {1360, "Are you sure to delete the Row number "},
    {1361, "!! [BACnet in Read] Length with variable \"Octet String\" must be between 1 and 50"},
    {1362, "!! [BACnet in Read] Length with variable \"Characterstring Value\" must be between 1 and 50"},
    {1363, "!! [BACnet in Write] Length with variable \"Octet String\" must be between 1 and 50"},
    {1364, "!! [BACnet in Write] Length with variable \"Characterstring Value\" must be between 1 and 50"},
    // Hint of a Position cell whose value shares memory with other rows,
    // and the note after the message of an unreadable file.
    {1365, "Memory shared with rows: "},
    {1366, "The tables are shown empty. OK keeps the unreadable file as BACnet_Slave_SetAccess.xml.bak "
           "and writes a new one; Cancel leaves it as it is."},

    // Engineering-unit selector
    {1400, "Select the BACnet Engineering Unit"},
    {1401, "Select the BACnet Engineering Unit"},
    {1402, "OK"},
    {1403, "Cancel"},
    {1404, "Selected BACnet Engineering Unit"},
    {1405, "Select a New BACnet Engineering Unit"},
    {1406, "Select the Type"},
    {1407, "Select Unit"},
    {1408, "Select Engineering Unit"},

    // Added after the original blocks; the slot plan is in Text_Slots.h.
    // Message boxes and the wait for a started program
    {1410, "Error"},
    {1411, "Warning"},
    {1412, "Information"},
    {1413, "Confirm"},
    {1414, "Waiting for %1 to end (at most %2 s)\u2026"},

    // Communication parameters window
    {1420, "The window shows the default values. "
           "OK keeps the unreadable file as ParGen.xml.bak and writes a new one."},
    {1421, "These settings may leave the device unreachable:"},
    {1422, "Save them anyway?"},
    {1423, "%1: IP Address 0.0.0.0 is no device's address"},
    {1424, "%1: IP Address %2 is a broadcast address, no device's address"},
    {1425, "%1: SubNet Mask %2 does not have its 1 bits together on the left"},
    {1426, "%1: Gateway %2 lies outside the subnet of IP Address %3 with SubNet Mask %4"},
    {1427, "%1: the BACnet Device Name is empty"},
    {1428, "%1: %2 4194303 is the BACnet wildcard, which no device may use"},

    // Update window
    {1430, "The updater could not be started:"},
    {1431, "The updater is still running after %1 s; Tessitor no longer waits for it."},
    {1432, "The update ended well: the updater finished without error."},
    {1433, "The update failed: the updater ended with status %1."},
    {1434, "The update failed: the updater was stopped abnormally (signal %1)."},
    {1435, "Whether the update worked is not known: check the device before relying on it."},
    {1436, "Last lines of the updater's output:"},
    {1437, "The updater printed nothing."},

    // IEC 61850 access window
    {1440, "The configuration is saved, but the compiler refuses it; the device cannot be updated until it "
           "is mended:"},

    // IEC 61850 access window: pages, data-set table, members table
    {1450, "Variables"},
    {1451, "DataSet"},
    {1452, "N"},
    {1453, "Index"},
    {1454, "Reference"},
    {1455, "Goose Name"},
    {1456, "En. Goose"},
    {1457, "IP Address"},
    {1458, "Port"},
    {1459, "Time (ms)"},
    {1460, "Mnemonic"},
    {1461, "N"},
    {1462, "bType"},
    {1463, "Reference"},
    {1464, "Position"},
    {1465, "Start Bit"},
    {1466, "Convertion"},
    {1467, "Mult Fact"},
    {1468, "Mnemonic"},
    {1469, "DataSet members"},

    // About box
    {1480, "About..."},
    {1481, "Software Tessitor "},
    {1482, "IEC61850 Client / BACnet IP Slave - Converter"},
    {1483, "Software Code : "},
    {1484, "Version :"},
    {1485, "Document Code :"},
    {1486, "OK"},
    {1487, "Opens the maker's home page"},
};

// Built once; QStringList is implicitly shared, so handing out copies is cheap.
QStringList Make_Default_Table()
{
    // The table is filled in three passes, each overwriting the last: a blank for every slot, then
    // the placeholder ranges, then the listed texts. An entry inside an unused range would
    // therefore replace its placeholder.
    QStringList table;
    // Texts_Slots comes from Text_Table.h and sets the table's size; every index written below
    // must be smaller.
    table.reserve(Texts_Slots);
    // Unlisted slots get a single blank, the same text Default_Text returns for an index outside
    // the table.
    for (int i = 0; i < Texts_Slots; ++i)
        table.append(QStringLiteral(" "));
    // Each slot from First to Last, both included, gets the placeholder text.
    for (const TUnused_Range& r : Unused_Ranges)
        for (int i = r.First; i <= r.Last; ++i)
            table[i] = QString::fromLatin1(Unused_Text);
    // Entries are written last so that their texts always take precedence over the blanks and
    // placeholders set above. For example, slot 0 becomes "Begin", slot 31 stays a blank, and slot
    // 430 stays "(unused)".
    for (const TDefault_Entry& e : Default_Entries)
        table[e.Slot] = QString::fromUtf8(e.Text);
    // Slot n of the result is the text for index n, so callers can index it without searching.
    return table;
}

} // namespace

// Hands out one table shared by all callers. The size of the list is Texts_Slots.
const QStringList& Default_Texts()
{
    // A function-local static is built on first use and only once; C++ makes that first
    // construction thread-safe.
    static const QStringList table = Make_Default_Table();
    // Returns a reference to the static, which lives until the program ends.
    return table;
}

// Gives the built-in text of slot n. Callers need not check n first.
QString Default_Text(int n)
{
    // Builds the table on first use if no earlier call has built it.
    const QStringList& table = Default_Texts();
    // A negative or too large n gives a single blank, like a slot that has no text:
    // Default_Text(-1) and Default_Text(31) both give " ".
    return (n >= 0 && n < table.size()) ? table.at(n) : QStringLiteral(" ");
}

// True when slot n has built-in content: either a listed text or an unused-range placeholder.
// Slots left as a plain blank give false. Example: 70 is true (listed), 430 is true (in 427..458),
// 31 is false. Out-of-range or negative n is false.
bool Is_Default_Slot(int n)
{
    // Checks the ranges first, since four comparisons can settle many slots before the longer list
    // is scanned.
    for (const TUnused_Range& r : Unused_Ranges)
        if (n >= r.First && n <= r.Last)
            return true;
    // A linear scan over every entry, since the list is not ordered by slot; each call costs time
    // in proportion to the number of entries.
    for (const TDefault_Entry& e : Default_Entries)
        if (e.Slot == n)
            return true;
    // Reached only for slots that are neither in a range nor listed.
    return false;
}
