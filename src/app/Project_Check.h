#pragma once

#include "File_Check.h"

#include <QString>
#include <QStringList>
#include <vector>

// The checks each step window runs before it saves, over a project's files,
// without a window (tessitor-cli check), then the compiler's verdict on them
// and the warnings about settings that pass but may leave the device
// unreachable.

struct TProject_Check_Line
{
    QString Name; // "communication", "iec61850", "bacnet", "references", "image"
    TFile_Check Result;
    // Lines that follow this one, each indented by two blanks (the
    // differences of "references").
    QStringList Details = {};
    // Name + ": " + File_Check_Text(Result), e.g. "communication: ok".
    QString Text() const;
};

struct TProject_Check
{
    // The windows' checks in step order; "references": ok, or the number of
    // differences between the IEC 61850 configuration and its SCL files as
    // the catalogue now holds them (Check_IEC_References), each a detail;
    // then "image": ok when the image compiles from the files (in memory;
    // nothing is written), else Fault with the compiler's message.
    std::vector<TProject_Check_Line> Lines;
    // Texts of the communication parameters window's warnings
    // (ParGen_File_Warnings); they do not make the check fail.
    QStringList Warnings;

    // True when every line passed; warnings do not count.
    bool Passed() const;
    // The report, one entry a line: the lines' texts, each followed by its
    // details indented by two blanks, then "warning: " and each warning.
    QStringList Text() const;
};

// Runs every check over the files of the project folder project_dir, with
// the English texts. Never throws.
TProject_Check Check_Project(const QString& project_dir);
