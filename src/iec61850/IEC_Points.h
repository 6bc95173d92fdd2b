#pragma once

#include "App_State.h"
#include "Csv_Table.h"
#include "IEC_Access.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QStringList>
#include <span>
#include <string_view>
#include <vector>

// CSV point lists of the IEC 61850 access tables. The columns are keyed by
// the project file's attribute names in the file's order:
//   variables  the sixteen attributes of a "DA_Item"
//   data sets  the eight attributes of a "DataSet_Item" (members aside)
//   members    one record per member of a data-set row: DataSet_Index and
//              DataSet_Reference (the Index and Reference cells of its
//              data-set row), then the seven attributes of a
//              "DataSet_DA_Item"
// Export writes what the project file would hold, each cell as it stands
// (members as the save writes them, IEC_Member_Kept); a table without entries
// gives the key line alone.
//
// Import reads csv (see Read_Csv) against config, which it leaves
// unchanged, and returns the new contents or every fault. Rows are resolved
// against their device, the entry of the SCL file list whose position the
// Index names (it must have been read):
//   variable   Reference names a data attribute without parts of the device;
//              bType and fc, when given, agree with it, and when empty are
//              taken from it; then the row passes the window's check
//              (IEC_Check_DA_Row), whose message is the fault's
//   data set   Reference names a data set of the device; GooseName, when
//              given, agrees with it, and when empty is taken from it
//   member     DataSet_Index and DataSet_Reference name exactly one data-set
//              row, whose data set was found; the k-th member record of that
//              row (counting the members it keeps on append) must be the data
//              set's k-th member: Reference equal, bType when given too.
//              A record lists its data set's members in the order the IED
//              sends them (Load_IEC_Access follows that order too), so a
//              list in another order is refused rather than reordered.
// The imported rows replace the table's, or with append follow its last row.
// Never throws but std::bad_alloc.

std::span<const std::string_view> IEC_Variable_Keys();
std::span<const std::string_view> IEC_DataSet_Keys();
std::span<const std::string_view> IEC_Member_Keys();

QByteArray Export_IEC_Variables(const TIEC_Access_Config& config, QChar separator);
QByteArray Export_IEC_DataSets(const TIEC_Access_Config& config, QChar separator);
QByteArray Export_IEC_Members(const TIEC_Access_Config& config, QChar separator);

struct TIEC_Variables_Import
{
    std::vector<TIEC_Access_Config::TVariable> Rows; // the variables table after the import
    std::vector<TCsv_Error> Errors;
    bool Ok() const { return Errors.empty(); }
};

// decimal_separator: the user's (Read_Decimal_Separator()), as the window's
// check takes it; state: the texts of the check's messages.
TIEC_Variables_Import Import_IEC_Variables(const QByteArray& csv, const TIEC_Access_Config& config, bool append,
                                           QChar decimal_separator, const TApp_State& state);
// Puts the rows into config (one empty row when there are none).
void Apply_IEC_Variables(TIEC_Access_Config& config, const TIEC_Variables_Import& import);

struct TIEC_DataSets_Import
{
    // The data-set table after the import: a row that was in the table
    // before (the same data set, taken in order) keeps its members; any
    // other gets one member per member of its data set, with empty texts, as
    // a row added from the tree.
    std::vector<TIEC_Access_Config::TDataSet> Rows;
    std::vector<TCsv_Error> Errors;
    bool Ok() const { return Errors.empty(); }
};

TIEC_DataSets_Import Import_IEC_DataSets(const QByteArray& csv, const TIEC_Access_Config& config, bool append);
void Apply_IEC_DataSets(TIEC_Access_Config& config, const TIEC_DataSets_Import& import);

struct TIEC_Members_Import
{
    // The members of each data-set row after the import, one list per row
    // of config's data-set table. Without append a row no record names has
    // none.
    std::vector<std::vector<TIEC_Access_Config::TDataSet_DA>> Members;
    std::vector<TCsv_Error> Errors;
    bool Ok() const { return Errors.empty(); }
};

TIEC_Members_Import Import_IEC_Members(const QByteArray& csv, const TIEC_Access_Config& config, bool append);
void Apply_IEC_Members(TIEC_Access_Config& config, const TIEC_Members_Import& import);
