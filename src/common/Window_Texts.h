#pragma once

#include <array>
#include <bit>
#include <type_traits>
#include <vector>

// The slots of the text table that each window of the original blocks uses,
// by name: one block per window. A block is a struct of int members only (a
// single slot, or an array for a run of slots such as a table's headers),
// each member initialised with its slot, and one constant of it; a window
// writes State.Text(Boot_Texts.Caption). Slots named elsewhere
// (Text_Slots.h, and the messages of the core checks) are not repeated here.
//
// Slots_Of gives a block's slots as a list, straight from its members, so a
// check of every named slot needs no second list beside the names.

// Every slot of a block, in member order.
template <class TBlock>
constexpr auto Slots_Of(const TBlock& block)
{
    // Only ints, so no padding and nothing that is not a slot.
    static_assert(std::has_unique_object_representations_v<TBlock> && sizeof(TBlock) % sizeof(int) == 0,
                  "a block of texts holds int members only");
    return std::bit_cast<std::array<int, sizeof(TBlock) / sizeof(int)>>(block);
}

// Main window (block 0..30; 18 is Text_Project_Not_Valid of App_Shell.h).
struct TMain_Texts
{
    int Begin = 0;
    int Steps[8] = {1, 2, 3, 4, 5, 6, 7, 8}; // L_Step_1 .. L_Step_8
    int No_Configuration = 9;                // and its second line:
    int No_Configuration_Hint = 10;          // how to open one
    int Configuration_Open = 11;
    int Info_Hint = 12; // the three picture buttons, named by their hints
    int Options_Hint = 13;
    int Close_Hint = 14;
    int New = 15;
    int Open = 16;
    int Update_Device = 17;
    int New_Version = 19;
    int Communication = 20;
    int IEC_Access = 21;
    int New_Hint = 22;
    int Open_Hint = 23;
    int Communication_Hint = 24;
    int IEC_Access_Hint = 25;
    int Update_Device_Hint = 26;
    int BACnet_Access = 27;
    int BACnet_Access_Hint = 28;
    int EDE_File = 29; // also the caption of the EDE save dialog
    int EDE_File_Hint = 30;
};
inline constexpr TMain_Texts Main_Texts{};

// New configuration dialog (block 100..110; 105..107 are the name checks'
// messages of Project_Store.h).
struct TNew_Project_Texts
{
    int Caption = 100;
    int Desc = 101;
    int Name_Label = 102;
    int OK = 103;
    int Cancel = 104;
    int Name_Hint = 108;
    int OK_Hint = 109;
    int Cancel_Hint = 110;
};
inline constexpr TNew_Project_Texts New_Project_Texts{};

// Open configuration dialog (block 200..207).
struct TOpen_Conf_Texts
{
    int Caption = 200;
    int Desc = 201;
    int List_Label = 202;
    int OK = 203;
    int Cancel = 204;
    int List_Hint = 205;
    int OK_Hint = 206;
    int Cancel_Hint = 207;
};
inline constexpr TOpen_Conf_Texts Open_Conf_Texts{};

// Software options dialog (block 300..321).
struct TSoft_Options_Texts
{
    int Caption = 300;
    int Desc = 301;
    int Language_Page = 302;
    int Connection_Page = 303;
    int Selected_Language = 304; // followed by the language
    int Page = 305;              // "Page " n " / " pages
    int Page_Of = 306;
    int Previous = 307;
    int Next = 308;
    int Enable_Internet = 309;
    int Check_At_Start = 310;
    int Check_Update = 311;
    int OK = 312;
    int Cancel = 313;
    int New_Version = 314;
    int No_Update = 315;
    int Change_From = 316; // the question: from, old, to, new, end
    int Change_To = 317;
    int Change_End = 318;
    int Settings_Page = 319;
    int Enter_Jumps = 320;
    int Double_Click_Auto_Size = 321;
};
inline constexpr TSoft_Options_Texts Soft_Options_Texts{};

// Communication parameters window (block 400..753: the two panels this
// gateway shows; the check messages are ParGen_Check's). A label or check
// box caption, then its field's hint; an address row has one hint per field.
struct TParGen_Texts
{
    int Caption = 400;
    int Desc = 401;
    int OK = 402;
    int Cancel = 403;
    int OK_Hint = 404;
    int Cancel_Hint = 405;

    int IEC_Panel = 406;
    int IEC_IP = 407;
    int IEC_IP_Hints[4] = {408, 409, 410, 411};
    int IEC_SM = 412;
    int IEC_SM_Hints[4] = {413, 414, 415, 416};
    int IEC_Gateway = 417;
    int IEC_Gateway_Hint = 418;
    int IEC_GAT_Hints[4] = {419, 420, 421, 422};
    int IEC_VLAN = 423;
    int IEC_VLAN_Hint = 424;
    int IEC_AppID = 425;
    int IEC_AppID_Hint = 426;

    int BACnet_Panel = 459;
    int BACnet_Type = 460;
    int BACnet_Type_Hint = 461;
    int BACnet_IP = 462;
    int BACnet_IP_Hints[4] = {463, 464, 465, 466};
    int BACnet_SM = 467;
    int BACnet_SM_Hints[4] = {468, 469, 470, 471};
    int BACnet_Gateway = 472;
    int BACnet_Gateway_Hint = 473;
    int BACnet_GAT_Hints[4] = {474, 475, 476, 477};
    int BACnet_Port = 478;
    int BACnet_Port_Hint = 479;
    int BACnet_Device_Name = 480;
    int BACnet_Device_Name_Hint = 481;
    int BACnet_Device_Identifier = 482;
    int BACnet_Device_Identifier_Hint = 483;
    int MSTP_Baudrate = 484;
    int MSTP_Baudrate_Hint = 485;
    int MSTP_Parity = 486;
    int MSTP_Parity_Hint = 487;
    int MSTP_Device_Name = 488;
    int MSTP_Device_Name_Hint = 489;
    int MSTP_MAC_Address = 490;
    int MSTP_MAC_Address_Hint = 491;
    int MSTP_Max_Master = 492;
    int MSTP_Max_Master_Hint = 493;
    int MSTP_Max_Info_Frame = 494;
    int MSTP_Max_Info_Frame_Hint = 495;
    int MSTP_Device_Instance = 496;
    int MSTP_Device_Instance_Hint = 497;
    int MSTP_Network = 498;
    int MSTP_Network_Hint = 499;
    int Desc_32_Chars = 500;
    int Desc_32_Chars_Hint = 501;
};
inline constexpr TParGen_Texts ParGen_Texts{};

// Update window (block 1000..1037; the serial and USB updates' texts are
// never shown).
struct TBoot_Texts
{
    int Caption = 1002;
    int Desc = 1003;
    int IP_Address = 1006;
    int Update_Option = 1014;
    int Options[3] = {1015, 1016, 1017}; // the items of CB_Update_Options
    int Read_Back = 1018;
    int Cancel = 1019;
    int Update = 1020;
    int IP_Hints[4] = {1021, 1022, 1023, 1024};
    int Options_Hint = 1032;
    int Read_Back_Hint = 1033;
    int Cancel_Hint = 1034;
    int Update_Hint = 1035;
    int Device_Not_Found = 1036;
    int Check_Address = 1037;
};
inline constexpr TBoot_Texts Boot_Texts{};

// IEC 61850 access window (block 1200..1270; its further texts are in
// Text_Slots.h). Buttons in the window's order: OK, Cancel, Add Var, Remove
// Var, Move Up, Move Down, Add IEC Device, Remove IEC Device.
struct TIEC_Access_Texts
{
    int Caption = 1200;
    int Desc = 1201;
    int OK = 1202;
    int Cancel = 1203;
    int Add_Var = 1204;
    int Remove_Var = 1205;
    int Move_Up = 1206;
    int Move_Down = 1207;
    int Add_Device = 1208; // also the title of the SCL file dialog
    int Remove_Device = 1209;
    int OK_Hint = 1210;
    int Cancel_Hint = 1211;
    int Add_Var_Hint = 1212;
    int Remove_Var_Hint = 1213;
    int Move_Up_Hint = 1214;
    int Move_Down_Hint = 1215;
    int Add_Device_Hint = 1216;
    int Remove_Device_Hint = 1217;
    // The variables table: the row numbers' header, then the headers and
    // the hints of its columns 0..15 (bType and fc are columns 1 and 2).
    int Var_Row_Number = 1218;
    int Var_Headers[16] = {1219, 1220, 1221, 1222, 1223, 1224, 1225, 1226,
                           1227, 1228, 1229, 1230, 1231, 1232, 1233, 1234};
    int Var_Hints[16] = {1236, 1237, 1238, 1239, 1240, 1241, 1242, 1243,
                         1244, 1245, 1246, 1247, 1248, 1249, 1250, 1251};
    // A row's check fault: "Error row ", the row, then one of the five.
    int Error_Row = 1252;
    int Bad_IP_Address = 1253;
    int Bad_Port = 1254;
    int Bad_Time = 1255;
    int Bad_Position = 1256; // followed by the last position
    int Bad_Mult_Factor = 1257;
    int Tree_Filter = 1261; // its placeholder and name
    int Tree_Filter_Hint = 1262;
    int FC_Filter_Hint = 1263; // also its name
    int Show_All_FCs = 1264;
    int File_Missing = 1265; // after a device's name in the list
    int File_Unreadable = 1266;
    int Unreadable_Note = 1267;      // after the message of an unreadable file
    int Catalogue_Unreadable = 1268; // heading of the SCL files that could not be read
    int Devices_Name = 1269;
    int Tree_Name = 1270;
};
inline constexpr TIEC_Access_Texts IEC_Access_Texts{};

// Choice of an IED of an SCL file (within the IEC 61850 access window's
// block; its OK and Cancel are the window's).
struct TIED_Choice_Texts
{
    int Caption = 1258; // also the list's name
    int Prompt = 1259;
    int Filter = 1260;
};
inline constexpr TIED_Choice_Texts IED_Choice_Texts{};

// BACnet access window (block 1300..1366; the check messages are
// BACnet_Access_Check's, the memory map page's texts are in Text_Slots.h).
// Buttons in the window's order: OK, Cancel, Delete Row, Insert Row, Copy
// Row, Paste Row.
struct TBACnet_Access_Texts
{
    int Caption = 1300;
    int Desc = 1301;
    int Buttons[6] = {1302, 1303, 1304, 1305, 1306, 1307};
    int Read_Page = 1308; // also the Read table's name
    int Write_Page = 1309;
    int Button_Hints[6] = {1310, 1311, 1312, 1313, 1314, 1315};
    // Each grid: the row numbers' header, then columns 0..6.
    int Read_Headers[8] = {1316, 1317, 1318, 1319, 1320, 1321, 1322, 1323};
    int Write_Headers[8] = {1324, 1325, 1326, 1327, 1328, 1329, 1330, 1331};
    int Shared_With = 1365;     // followed by the rows sharing memory
    int Unreadable_Note = 1366; // after the message of an unreadable file
};
inline constexpr TBACnet_Access_Texts BACnet_Access_Texts{};

// Engineering-unit selector (block 1400..1408).
struct TEng_Unit_Texts
{
    int Caption = 1400;
    int Desc = 1401;
    int OK = 1402;
    int Cancel = 1403;
    int Selected = 1404; // Label1, also the code field's name
    int Select_New = 1405;
    int Select_Type = 1406; // also the lists' names
    int Select_Unit = 1407;
    int Select_Button = 1408;
};
inline constexpr TEng_Unit_Texts Eng_Unit_Texts{};

// Every slot of every block above, for the checks of the text table.
inline std::vector<int> Window_Text_Slots()
{
    std::vector<int> all;
    const auto add = [&all](const auto& list) { all.insert(all.end(), list.begin(), list.end()); };
    add(Slots_Of(Main_Texts));
    add(Slots_Of(New_Project_Texts));
    add(Slots_Of(Open_Conf_Texts));
    add(Slots_Of(Soft_Options_Texts));
    add(Slots_Of(ParGen_Texts));
    add(Slots_Of(Boot_Texts));
    add(Slots_Of(IEC_Access_Texts));
    add(Slots_Of(IED_Choice_Texts));
    add(Slots_Of(BACnet_Access_Texts));
    add(Slots_Of(Eng_Unit_Texts));
    return all;
}
