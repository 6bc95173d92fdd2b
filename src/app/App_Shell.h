#pragma once

#include "App_State.h"

#include <QString>

// Rules of the application shell that the main window and the options dialog
// apply: the start-up of the program state, when the version check runs,
// which steps need an open configuration, and the switch of language. No
// widget here: the windows call these and show the result.

struct TStart_Up
{
    // Tessitor.xml was there but could not be read: its values are the
    // defaults, and the first save keeps the file as Tessitor.xml.bak
    // (Save_Setting in Settings_File.h).
    bool Settings_Unreadable = false;
};

// The program's start, before any window reads a text, in this order:
// 1. the text table emptied;
// 2. Dir_Program (as the caller set it, or the executable's folder when it is
//    empty) and MASTER, PROJECTS, LANGUAGE under it, each made when missing
//    (a failure is not reported here: the operations that need it report it);
// 3. Name_Project emptied, Update_Read_Back set;
// 4. the settings read from Tessitor.xml, each value with its default;
// 5. Title_Program, SW_Code and SW_Desc;
// 6. the language of the settings, with the fall-back to English;
// 7. the remembered configuration opened when its folder exists (a name
//    whose folder is gone stays in Name_Project, to be written back at exit),
//    and the three project file paths;
// 8. Row_Copy emptied.
// Never throws.
TStart_Up Start_Up(TApp_State& state);

// The periodic version check runs only while the user allows both the
// internet and the check.
bool Version_Check_Enabled(const TApp_State& state);

// The refusal of the steps that work on a configuration (communication
// parameters, IEC 61850 access, BACnet access, EDE file, device update) while
// none is open: the index of "Error! Project not Valid", or 0 when the step
// may run.
inline constexpr int Text_Project_Not_Valid = 18;
int Project_Step_Refusal(const TApp_State& state);

struct TLanguage_Switch
{
    // The language whose texts are now in the table: the chosen one, or
    // "English" when its file has gone or cannot be read.
    QString In_Use;
    // Empty, or why the chosen file could not be read (the English texts
    // stand then).
    QString Message;
};

// The options dialog's change of language: the table is rebuilt for chosen
// (defaults, then its file, falling back to English.lng and then to the
// built-in English texts), while state.Language keeps its value, since the
// dialog stores the language in force (In_Use) only when the user confirms.
// Never throws.
TLanguage_Switch Switch_Language(TApp_State& state, const QString& chosen);
