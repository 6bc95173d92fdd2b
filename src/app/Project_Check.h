#pragma once

#include "File_Check.h"

#include <QString>
#include <vector>

// The checks each step window runs before it saves, over a project's files,
// without a window (tessitor-cli check). One line per check, in step order.

struct TProject_Check_Line
{
    QString Name; // "communication", "iec61850", "bacnet"
    TFile_Check Result;
    // Name + ": " + File_Check_Text(Result), e.g. "communication: ok".
    QString Text() const;
};

// Runs every check over the files of the project folder project_dir, with
// the English texts.
std::vector<TProject_Check_Line> Check_Project(const QString& project_dir);

// True when every line passed.
bool Project_Check_Passed(const std::vector<TProject_Check_Line>& lines);
