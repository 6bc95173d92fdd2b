#pragma once

#include "App_State.h"

#include <QString>
#include <QStringList>

// Configurations ("projects") are folders under Dir_Projects, named by the
// configuration's name. This unit checks new names, creates a configuration's
// folders and lists the existing ones. No widget, no message box: functions
// return the index of the text to show.

// Text indices of the new-configuration dialog's refusals.
inline constexpr int Text_Name_Not_Valid = 105; // unusable name, or its folder cannot be made
inline constexpr int Text_Name_Exists = 106;    // a configuration of that name (in any case) exists
inline constexpr int Text_Name_Empty = 107;

// True when name can be a folder name on every system the configurations
// travel to: not empty, none of < > : " / \ | ? * or a control character, no
// trailing blank or dot (so not "." or ".."), and not a reserved device name
// (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, in any case, also with an
// extension such as "con.txt").
bool Is_Portable_Name(const QString& name);

// The first fault of a new configuration name, in the order the dialog reports
// them: 107 empty, 105 not portable, 106 taken (also when an existing
// configuration differs only in letter case); 0 when the name may be created.
// The name is taken as typed, not trimmed. Touches nothing on disk.
int Check_New_Project_Name(const QString& dir_projects, const QString& name);

// Checks the name, then creates Dir_Projects/name (re-creating a missing
// Dir_Projects first) and its "bin" folder, and makes it the active
// configuration: Name_Project, Dir_Project and the three file paths. Returns 0
// on success, otherwise the text index of the fault (105 when a folder cannot
// be made) and leaves the state as it was. No file is written. A failure to
// make "bin" is not reported: the image compiler makes it when it writes.
int Create_Project(TApp_State& state, const QString& name);

// Names of the folders directly under dir_projects (files ignored, hidden
// folders included), ordered by name ignoring letter case. Empty when the
// folder is missing or unreadable.
QStringList List_Configurations(const QString& dir_projects);

// Index of the first entry equal to name ignoring letter case; -1 when none.
int Search_Open_Conf(const QStringList& names, const QString& name);

// Name of the open configuration taken from Dir_Project (the text after
// Dir_Projects and the separator); empty when no project is open.
QString Active_Project_Name(const TApp_State& state);

// Makes name the active configuration when its folder exists under
// Dir_Projects; otherwise leaves no project open. Name_Project takes name in
// both cases (a remembered name whose folder is gone is kept, to be written
// back to the settings). Sets the three file paths. Returns whether a
// project is open.
bool Set_Active_Project(TApp_State& state, const QString& name);
