#pragma once

#include "File_Check.h"
#include "IEC_Model.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

// What a revised SCL file changed for an IEC 61850 access configuration: the
// configuration as loaded (IEC_Access.h) compared with the devices as the
// catalogue now holds them. Nothing here changes the configuration; the
// report is made from it as it stands, so it follows every row the user
// removes or moves.
//
// Compared are:
//  - each variable row with a Reference: the attribute its record names
//    (TIEC_Variable_Record::Select_DA), with the row's bType and fc;
//  - each data-set row read from the file (TIEC_Access_Config::TDataSet::
//    Loaded) with a Reference: whether its data set was found again, and
//    then each member as the load matched it (by Reference and bType, see
//    Load_IEC_Access).
// Rows added or picked in the window, and rows without a Reference, are not
// compared.
//
// A member is "moved" when its index among the members present both in the
// file and in the data set differs between the two (so a swap moves two, and
// a member added or removed elsewhere moves none); a member whose bType
// changed is reported once, as that, or as not in the IED when its FCDA now
// names nothing the IED has (a placeholder, TIEC_DataSet_Member).

class TIEC_Access_Config;

struct TIEC_Difference
{
    enum class TTable { Variables, DataSet };
    enum class TKind {
        No_Device,     // the row's Index names no readable SCL file (A: the Index)
        Not_In_IED,    // the device has no such attribute or data set (A: IED name, B: file name)
        bType_Changed, // A: as stored, B: as the device has it
        FC_Changed,    // A: as stored, B: as the device has it
        Moved,         // a member: A, B: its place in the file and in the data set (from 1)
        New_Member,    // a member of the data set the file does not list
        Gone_Member,   // a member the file lists that the data set no longer has
    };

    TTable Table = TTable::Variables;
    int Row = 0;         // model row of the table (0 = first)
    int Member = -1;     // a member's number in messages, from 0: its place in the file, or in the
                         // data set for a new member; -1 for a row
    int Member_Row = -1; // the member's place in the row's record (TDataSet::List_DAs); -1 for a row
    QString Reference;   // of the variable, data set or member
    TKind Kind = TKind::Not_In_IED;
    QString A, B;

    bool Is_Member() const { return Member_Row >= 0; }
};

// The texts of the program's text table by index (TApp_State::Text, or
// Default_Text for English).
using TIEC_Text_Of = std::function<QString(int)>;

// Every difference, variables first (in row order), then data-set rows in
// row order, each row's own difference before its members' (members in the
// record's order). Never throws but std::bad_alloc.
std::vector<TIEC_Difference> IEC_Revision_Report(const TIEC_Access_Config& config);

// What changed, in the texts of text_of, e.g. "moved from 5 to 7" or "not in
// IED BCU402 of BCU_402T.scd".
QString IEC_Difference_Change(const TIEC_Difference& d, const TIEC_Text_Of& text_of);

// The line tessitor-cli check prints for a difference (without its indent),
// rows and members counted from 1:
//   "variables row 3: REF: CHANGE"
//   "data set row 2: REF: CHANGE"
//   "data set row 2 member 5: REF: CHANGE"
QString IEC_Difference_Line(const TIEC_Difference& d, const TIEC_Text_Of& text_of);

// The attributes of device whose Reference is reference (data attributes and
// sub-attributes, structured ones too), in the tree's pre-order; several only
// where a type definition repeats a name. Follows the names through the
// tree, so it costs the length of the path, not the size of the device.
QList<const TIEC_DA*> Find_IEC_Attributes(const TIEC_Device& device, const QString& reference);

// The attribute a variable row names: of the attributes of its reference
// (Find_IEC_Attributes), the first that agrees with both its fc and bType,
// else with its fc, else with its bType, else the first; nullptr when the
// device has none.
const TIEC_DA* IEC_Resolve_Variable(const TIEC_Device& device, const QString& reference, const QString& btype,
                                    const QString& fc);

// The check of the references of a project (tessitor-cli check): the
// configuration at path loaded with the SCL files of catalogue_dir, then its
// report. Result is Ok when nothing differs or there is no file; Fault with
// the number of differences as Message and one line per difference in Lines
// (IEC_Difference_Line, English texts); Unreadable, with the load's message,
// when the file cannot be loaded whole. Never throws but std::bad_alloc.
struct TIEC_References_Check
{
    TFile_Check Result;
    QStringList Lines;
};
TIEC_References_Check Check_IEC_References(const QString& path, const QString& catalogue_dir);
