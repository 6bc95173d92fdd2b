#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The size a user gave a resizable window, and the places of its splitters,
// kept from one run to the next. Width 0: never placed by the user (the
// window opens at its stated size).
struct TWindow_Place
{
    int Width = 0;
    int Height = 0;
    bool Maximized = false;
    QList<int> Splitters; // the parts' sizes of the window's splitters, in the window's own order
};

// The program-wide record. main() creates one and hands it by reference to
// every window; tests build their own with a temporary program folder.
struct TApp_State
{
    // Text table: slot n holds the text of index n (see Text_Table.h).
    QStringList Texts;
    int Texts_Count = 0;

    // Directories, without trailing separator.
    QString Dir_Program;
    QString Dir_Master;
    QString Dir_Projects;
    QString Dir_Language;

    // Active configuration. Dir_Project empty means no project is open, while
    // Name_Project may still hold a remembered name whose folder is gone.
    QString Name_Project;
    QString Dir_Project;
    QString File_ParGen;
    QString File_IEC_61850_Client;
    QString File_BACnet_Slave_SetAccess;

    QString Title_Program;
    QString SW_Code;
    QString SW_Desc;

    // Settings kept in Tessitor.xml.
    QString Last_IP_Address = QStringLiteral("192.168.2.205");
    QString Language = QStringLiteral("English");
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Double_Click_Auto_Size = false;
    // Layout version of the standard EDE layout last chosen in step 5 ("2.3"
    // or "2"); written to Tessitor.xml only when it is not the default.
    QString EDE_Layout_Version = QStringLiteral("2.3");
    // Sizes and splitter places of the two access windows, written to
    // Tessitor.xml once a window has been closed.
    TWindow_Place IEC_Access_Place;
    TWindow_Place BACnet_Access_Place;

    // Update choices, kept in memory only.
    int Update_Option = 0;
    bool Update_Read_Back = true;

    // Cell texts of the last copied table row.
    QStringList Row_Copy;

    // Text of slot n, or an empty string outside the table.
    QString Text(int n) const { return (n >= 0 && n < Texts.size()) ? Texts.at(n) : QString(); }
};

// Fixed texts of the program.
inline constexpr const char* Title_Program_Text = "Orvane - Configurator KX40512 - IEC61850 Client / BACnet IP Slave ";
inline constexpr const char* SW_Code_Text = "KX40512";
inline constexpr const char* SW_Desc_Text = "IEC61850 Client / BACnet IP Slave - Converter";

// Sets Dir_Program and the three directories under it (MASTER, PROJECTS,
// LANGUAGE), and creates each that is missing. A failure to create one is
// not reported: the operations that need it report it then.
void Set_Program_Dirs(TApp_State& state, const QString& dir_program);

// Paths of the three project files from Dir_Project.
void Set_Files(TApp_State& state);
