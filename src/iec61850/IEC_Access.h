#pragma once

#include "Grid_Model.h"
#include "Grid_Rows.h"
#include "IEC_Client_File.h"
#include "IEC_Model.h"
#include "IEC_Revision.h"
#include "Xml_File.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The IEC 61850 access configuration of a project, as the access window edits
// it and IEC_61850_Client.xml stores it: the SCL files of the servers (copies
// in the project's "ICD_Catalog" folder), the variables (single data
// attributes, sixteen texts each), the data sets (eight texts each) with the
// members picked for each.
//
// The three grid models are the store of the table texts: the window shows
// them as they are. Columns are in model numbering (grid column - 1):
//   DA_Rows       the sixteen attributes of a "DA_Item", in TIEC_DA_Attr order
//   DataSet_Rows  the eight attributes of a "DataSet_Item", TIEC_DataSet_Attr
//   Member_Rows   the members of one data set, TIEC_Member_Attr order
// A table is never empty: with no entries it holds one row of empty cells.
//
// Row arguments and results are model rows (grid row - 1).

// The variables table's columns.
using TIEC_DA_Col = TIEC_DA_Attr;
using TIEC_DataSet_Col = TIEC_DataSet_Attr;
using TIEC_Member_Col = TIEC_Member_Attr;

inline constexpr int IEC_Max_Position = 1399;

// The port a row reaching an IED at the address of its SCL file gets: the
// ISO transport port, on which IEC 61850 servers take MMS.
inline constexpr int IEC_MMS_Port = 102;

// One SCL file of the list. Its position in the list is the "Index" that the
// table rows name.
struct TIEC_Dev_Entry
{
    enum class TState {
        Ok,         // decoded from the catalogue
        Missing,    // the catalogue holds no such file (any more)
        Unreadable, // the catalogue file could not be decoded (Problem says why)
    };

    // Never null. The empty device when State is not Ok: the entry keeps its
    // place, so the rows naming later devices keep naming the right ones,
    // and the file list is written back unchanged.
    std::unique_ptr<TIEC_Device> Device;
    QString File_Name;   // the file's name in the catalogue
    QString Stored_Name; // "Name" as stored, written back while State is not Ok
    TState State = TState::Ok;
    QString Problem; // for Unreadable: file, line, reason

    bool Readable() const { return State == TState::Ok; }
    // The IED name written as "Name": the decoded IED's, or the stored one.
    QString IED_Name() const { return Readable() ? Device->Name() : Stored_Name; }
};

// A grid of the access tables whose cells of one column can carry a mark:
// a tint and a tool tip saying why (what a revised SCL file changed for the
// row, see IEC_Revision.h).
class TIEC_Grid_Model : public TGrid_Model
{
public:
    // The hint of a row, empty when the row is not marked.
    using TMark = std::function<QString(int row)>;

    // Marks the cells of model column `column` by mark (none: no marks).
    void Set_Mark(int column, TMark mark);
    // Repaints the marked column, after the marks changed.
    void Marks_Changed();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    int Mark_Column = -1;
    TMark Mark;
};

// Background of a marked cell (0xRRGGBB).
inline constexpr quint32 IEC_Revision_Colour = 0xFFC8C8;

class TIEC_Access_Config
{
public:
    // Where a member of a data-set row comes from.
    enum class TOrigin {
        Picked, // added from the tree or a point list
        Stored, // read from the file (Stored_... say how the file wrote it)
        New,    // a member of the data set that the file does not list: empty texts
    };

    // A member picked for a data-set row: the member of the SCL model it
    // stands for (not owned; an attribute or a placeholder) and the texts the
    // user typed for it. A member read from the file that its data set no
    // longer has, or whose data set was not found, has no Select_DA and keeps
    // the file's bType and Reference.
    struct TDataSet_DA
    {
        const TIEC_DataSet_Member* Select_DA = nullptr;
        QString Position;
        QString bitAddress;
        QString conversion;
        QString multFactor;
        QString Mnemonic;
        TOrigin Origin = TOrigin::Picked;
        int Stored_Index = -1;  // Stored: its place in the file's list (from 0)
        QString Stored_bType{}; // Stored: as the file wrote them
        QString Stored_Reference{};

        // Those of Select_DA, else the stored ones.
        QString bType() const { return Select_DA ? Select_DA->bType() : Stored_bType; }
        QString Reference() const { return Select_DA ? Select_DA->Reference() : Stored_Reference; }

        // What the user sees of it: where it was read from does not count,
        // so importing the same member again is no change.
        bool operator==(const TDataSet_DA& o) const
        {
            return Select_DA == o.Select_DA && Position == o.Position && bitAddress == o.bitAddress &&
                   conversion == o.conversion && multFactor == o.multFactor && Mnemonic == o.Mnemonic &&
                   bType() == o.bType() && Reference() == o.Reference();
        }
    };

    // The selection record of one data-set row: the data set of the SCL model
    // (not owned; nullptr when it was not found again) and its members.
    // Loaded: the row was read from the file (not added since), so it is
    // compared with its device (IEC_Revision.h).
    struct TDataSet
    {
        const TIEC_DataSet* Select_DataSet = nullptr;
        std::vector<TDataSet_DA> List_DAs;
        bool Loaded = false;
        bool operator==(const TDataSet& o) const
        {
            return Select_DataSet == o.Select_DataSet && List_DAs == o.List_DAs;
        }
    };

    // The contents of the two tables and the data-set records with their
    // members, as undo compares them: everything a user step changes but
    // the SCL file list.
    struct TTables
    {
        QList<QStringList> DA;
        QList<QStringList> DataSets;
        std::vector<TDataSet> Records; // one per row of DataSets
    };

    // A change between two versions of the tables: the variables' rows that
    // differ, and the data-set rows that differ together with their records
    // (DataSets.First is the first of both).
    struct TTables_Change
    {
        TGrid_Rows_Change DA;
        TGrid_Rows_Change DataSets;
        std::vector<TDataSet> Records_Before;
        std::vector<TDataSet> Records_After;
        bool Empty() const { return DA.Empty() && DataSets.Empty(); }
    };

    TIEC_Access_Config();
    ~TIEC_Access_Config();
    TIEC_Access_Config(const TIEC_Access_Config&) = delete;
    TIEC_Access_Config& operator=(const TIEC_Access_Config&) = delete;

    // The SCL file list; position = Index.
    std::vector<TIEC_Dev_Entry> List_IEC_Dev;
    // One record per row of DataSet_Rows, always (a row the user typed into
    // without picking a data set has an empty record).
    std::vector<TDataSet> List_DataSet;

    // The Reference cells of rows that a revised SCL file changed are marked
    // (TIEC_Grid_Model), with what changed as their hint: a variable row, a
    // data-set row (its own change and its members'), a member of the
    // data-set row shown.
    TIEC_Grid_Model DA_Rows;
    TIEC_Grid_Model DataSet_Rows;
    TIEC_Grid_Model Member_Rows;

    // What the SCL files changed for the configuration as it stands
    // (IEC_Revision_Report), made again after any change of the tables.
    const std::vector<TIEC_Difference>& Revision() const;
    // The texts of the marks' hints; English until set. Set_Texts repaints
    // the marks.
    void Set_Texts(TIEC_Text_Of text_of);
    // Called whenever the report may have changed (a window refreshes what
    // it shows from it); the report itself is made when next asked for.
    std::function<void()> Revision_Changed;
    // Makes the report again when next asked for, repaints the marks and
    // calls Revision_Changed. Changes of the tables do it themselves; a
    // change of List_IEC_Dev from outside (an import) calls it.
    void Revision_Stale();

    // Frees every device and record; each table keeps one empty row.
    void Clear();

    // The device at position index, or nullptr (out of range).
    const TIEC_Device* Device(int index) const;

    // The first data set of device `index` whose Reference equals reference
    // exactly (logical devices, logical nodes, data sets in list order);
    // nullptr when index is no position of the list or nothing matches.
    const TIEC_DataSet* Get_DataSet(int index, const QString& reference) const;

    // Adding a picked attribute or data set of device `device_index`: the
    // target row is the table's only row when its Index cell is empty,
    // otherwise a new row at the end. The variable row gets Index, bType, fc,
    // Reference and "N" for the three triggers; the data-set row Index,
    // Reference, GooseName and EnGoose ("Y" when there is a GOOSE name), and
    // its record one member per member of the data set, texts empty. Both
    // get the device's IP address (TIEC_Device::IP_Address) and Port
    // IEC_MMS_Port when its file gives one; else those cells stay empty.
    // Returns the target row. No limit, no duplicate check.
    int Add_DA(int device_index, const TIEC_DA& da);
    int Add_DataSet(int device_index, const TIEC_DataSet& data_set);

    // Removing a row: the only row of a table is emptied (its record too),
    // any other row is removed with its record. False when row is no row.
    bool Remove_DA_Row(int row);
    bool Remove_DataSet_Row(int row);

    // Moves a row one place up (delta -1) or down (+1), with its record on
    // the data-set table. Returns the row it went to, or -1 when it cannot
    // move (no such row, or at the table's end).
    int Move_DA_Row(int row, int delta);
    int Move_DataSet_Row(int row, int delta);

    // Fills every empty (or blank) IP Address and Port cell of both tables
    // from the file of the device the row's Index names, as Add_DA does;
    // rows whose device gives no IP address, or whose Index names none, are
    // left alone. Returns the number of cells filled.
    int Fill_Addresses();

    // Whether a row of either table names device p in its Index cell, or a
    // data-set row's members come from it (whatever its Index cell says).
    bool Device_In_Use(int p) const;
    // Removes device p and lowers every Index above p by one. False, with
    // nothing changed, when p is no position or the device is in use. The
    // file stays in the catalogue. With removed, the entry is moved there
    // (for undo) instead of being freed.
    bool Remove_Device(int p, TIEC_Dev_Entry* removed = nullptr);

    // Undo of an added or removed device: takes entry p out of the list, or
    // puts one in at p, rows untouched (their Index cells are part of the
    // step's table change). p must be a position (up to the size for Put).
    TIEC_Dev_Entry Take_Device(int p);
    void Put_Device(int p, TIEC_Dev_Entry entry);

    // The tables as they stand, the change between two versions of them,
    // and that change made (redo) or taken back (undo) on tables that stand
    // as it left them (or found them). Applying shows the members of the
    // data-set row shown again.
    TTables Tables() const;
    static TTables_Change Tables_Change(const TTables& before, const TTables& after);
    void Apply_Tables_Change(const TTables_Change& change, bool undo);

    // Fills Member_Rows with the members of data-set row `row` (one empty row
    // when the row has none, or for -1) and makes them the members that
    // edits of Member_Rows are stored into.
    void Show_DataSet_DAs(int row);
    int Shown_DataSet_Row() const { return Shown_Row; }

private:
    // A change of a cell of Member_Rows (a user's edit, a paste): stored
    // into the shown record's member.
    void Member_Edited(int row, int column);
    void Make_Revision() const;
    QString Mark_Of(TIEC_Difference::TTable table, int row) const;
    QString Member_Mark_Of(int member_row) const;
    static void Empty_Row(TGrid_Model& grid, int row);
    static int Target_Row(const TGrid_Model& grid, int index_column);

    int Shown_Row = -1; // data-set row whose members Member_Rows shows
    TIEC_Text_Of Text_Of;
    mutable bool Revision_Made = false;
    mutable std::vector<TIEC_Difference> Differences;
    bool Showing = false; // Member_Rows is being filled from the record
};

// Whether the next save writes member m of record: every member the data set
// has, and every stored member of a data set that was not found again (kept
// as the file had it); a stored member its data set no longer has is left
// out.
bool IEC_Member_Kept(const TIEC_Access_Config::TDataSet& record, const TIEC_Access_Config::TDataSet_DA& m);

// Whether a table holds entries: a single row whose Index cell (model
// column index_column) is empty counts as none, and is neither saved nor
// exported.
bool IEC_Has_Entries(const TGrid_Model& grid, int index_column);

// The catalogue folder of a project: dir_project + "/ICD_Catalog".
QString IEC_Catalog_Dir(const QString& dir_project);

// --- Loading and saving IEC_61850_Client.xml ------------------------------

enum class TIEC_Load_Scope {
    Everything,  // decode the SCL files and find the data sets' members again
    Tables_Only, // table rows only (checks): no SCL file is read, no members
};

struct TIEC_Load_Report
{
    // Ok; Missing: no file, the configuration is empty; Malformed: the file
    // could not be loaded whole, Message names it and the fault, and the
    // configuration holds what precedes the fault in the file.
    TXml_Status Status = TXml_Status::Ok;
    QString Message;
    // Catalogue files that could not be decoded, one line each (file, line,
    // reason, or that it is missing). Their entries keep their places.
    QStringList Warnings;
};

// Empties config and loads path, reading SCL files from catalogue_dir. Each
// ICD_File decodes the IED its "Name" names, or the file's first IED when
// the file holds no IED of that name.
//
// Loading drops and changes nothing. Members follow their data set: each
// stored member is matched to a member of the data set with its Reference
// and bType (the first not yet matched, in order), else to one with its
// Reference alone (its bType changed), and keeps its texts; the record lists
// the data set's members in the data set's order (the order the IED sends
// them), a member the file does not list with empty texts (TOrigin::New),
// then the stored members left over, with the file's texts (no Select_DA;
// the next save leaves them out). A data set not found again keeps its row
// and its stored members as the file has them. So a file whose data sets did
// not change loads and saves as it was. What changed is in
// config.Revision().
//
// Malformed (the configuration keeps what came before): not well-formed, no
// root "IEC_68850_Client", no "List_ICD_Files" or "List_DA_Selected", an
// ICD_File without "FileName", a DA_Item or DataSet_Item lacking one of its
// attributes, a DataSet_Item whose "Index" is no integer or that has no
// "DataSet_List_DAs". Never throws but std::bad_alloc.
TIEC_Load_Report Load_IEC_Access(const QString& path, const QString& catalogue_dir, TIEC_Access_Config& config,
                                 TIEC_Load_Scope scope = TIEC_Load_Scope::Everything);

// The document Save_IEC_Access writes: root "IEC_68850_Client" with
// "List_ICD_Files", "List_DA_Selected", "List_DataSet_Selected", every
// attribute of every element (empty ones too), then the comment
// "SW_VERSION = 1.001". A table whose only row has an empty Index cell is
// written as an empty list.
void Build_IEC_Access_Document(const TIEC_Access_Config& config, pugi::xml_document& doc);

// Writes the document to path, raw (no declaration, no indentation), through
// a temporary file renamed over the old one. With keep_unreadable the
// existing file is first copied to path + ".bak"; if that copy fails nothing
// is written. Throws TTessitor_Error naming the file and the reason; the old
// file is then whole.
void Save_IEC_Access(const QString& path, const TIEC_Access_Config& config, bool keep_unreadable = false);
