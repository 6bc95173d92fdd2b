#pragma once

#include "Grid_Model.h"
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
// in the project's "ICD_Catalog" folder), the variables, the data sets with
// the members picked for each.
//
// The records are the store: one list of variable records and one of
// data-set records, each with its row's texts (TIEC_Row, exactly as stored)
// and what of the SCL model it stands for. The three tables are models over
// them (the members table over the members of the data-set record shown):
// whatever changes a cell changes the record, and every operation below
// changes the records through their model. Columns are the file's
// attributes in file order (grid column - 1); row arguments and results are
// model rows (grid row - 1). The variables and data-set tables are never
// empty: with no entries they hold one record of empty texts.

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

// A variable row: its texts and the attribute of the SCL model they name
// (not owned), resolved when the row is loaded, added, imported or its
// Index, bType, fc or Reference change (IEC_Resolve_Variable); nullptr when
// the device lacks it or the Index names no readable device. An unresolved
// row is kept as it stands and reported (IEC_Revision.h).
struct TIEC_Variable_Record
{
    TIEC_Variable_Row Row;
    const TIEC_DA* Select_DA = nullptr;
    bool operator==(const TIEC_Variable_Record&) const = default;
};

// Where a member of a data-set row comes from.
enum class TIEC_Member_Origin {
    Picked, // added from the tree or a point list
    Stored, // read from the file (Stored_... say how the file wrote it)
    New,    // a member of the data set that the file does not list: empty texts
};

// A member picked for a data-set row: the member of the SCL model it stands
// for (not owned; an attribute or a placeholder) and its texts. Its bType
// and Reference cells are Select_DA's; a member read from the file that its
// data set no longer has, or whose data set was not found, has no Select_DA
// and keeps the file's.
struct TIEC_Member_Record
{
    const TIEC_DataSet_Member* Select_DA = nullptr;
    TIEC_Member_Row Row;
    TIEC_Member_Origin Origin = TIEC_Member_Origin::Picked;
    int Stored_Index = -1;  // Stored: its place in the file's list (from 0)
    QString Stored_bType{}; // Stored: as the file wrote them
    QString Stored_Reference{};

    const QString& bType() const { return Row[TIEC_Member_Attr::bType]; }
    const QString& Reference() const { return Row[TIEC_Member_Attr::Reference]; }

    // What the user sees of it: where it was read from does not count, so
    // importing the same member again is no change.
    bool operator==(const TIEC_Member_Record& o) const { return Select_DA == o.Select_DA && Row == o.Row; }

    // A member of the model with empty texts.
    static TIEC_Member_Record Of(const TIEC_DataSet_Member& member, TIEC_Member_Origin origin);
};

// A data-set row: its texts, the data set of the SCL model (not owned;
// nullptr when it was not found again) and its members. Loaded: the row was
// read from the file (not added since), so it is compared with its device
// (IEC_Revision.h).
struct TIEC_DataSet_Record
{
    TIEC_DataSet_Cells Row;
    const TIEC_DataSet* Select_DataSet = nullptr;
    std::vector<TIEC_Member_Record> List_DAs;
    bool Loaded = false;
    bool operator==(const TIEC_DataSet_Record& o) const
    {
        return Row == o.Row && Select_DataSet == o.Select_DataSet && List_DAs == o.List_DAs;
    }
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

// The model of a table over its records: the records hold the texts.
template <typename TRecord>
class TIEC_Records_Model : public TIEC_Grid_Model
{
public:
    const std::vector<TRecord>& Records() const { return List; }
    const TRecord& Record(int row) const { return List[static_cast<std::size_t>(row)]; }

    // Every record replaced, as a reset; at least one (an empty one).
    void Set_Records(std::vector<TRecord> records)
    {
        Reset_Rows([&] {
            List = std::move(records);
            if (List.empty())
                List.resize(1);
        });
    }
    // The count records from row replaced by records in one change: as many
    // are rewritten in place (the view keeps its current cell), any other
    // number removed and inserted. For undo and imports.
    void Replace_Records(int row, int count, std::vector<TRecord> records)
    {
        const auto n = static_cast<int>(records.size());
        if (count == n) {
            // One repaint over the rows that changed, however many.
            int first = -1, last = -1;
            for (int i = 0; i < n; ++i) {
                TRecord& r = List[static_cast<std::size_t>(row + i)];
                if (r == records[static_cast<std::size_t>(i)])
                    continue;
                r = std::move(records[static_cast<std::size_t>(i)]);
                first = first < 0 ? row + i : first;
                last = row + i;
            }
            if (first >= 0)
                emit dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
            return;
        }
        if (count > 0) {
            beginRemoveRows(QModelIndex(), row, row + count - 1);
            List.erase(List.begin() + row, List.begin() + row + count);
            endRemoveRows();
        }
        if (n > 0) {
            beginInsertRows(QModelIndex(), row, row + n - 1);
            List.insert(List.begin() + row, std::make_move_iterator(records.begin()),
                        std::make_move_iterator(records.end()));
            endInsertRows();
        }
    }
    // Changes record row (texts and all) and repaints its row.
    template <typename F>
    void Change(int row, F&& change)
    {
        change(List[static_cast<std::size_t>(row)]);
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
    }
    void Swap(int a, int b)
    {
        std::swap(List[static_cast<std::size_t>(a)], List[static_cast<std::size_t>(b)]);
        emit dataChanged(index(std::min(a, b), 0), index(std::max(a, b), columnCount() - 1),
                         {Qt::DisplayRole, Qt::EditRole});
    }

protected:
    int Stored_Rows() const override { return static_cast<int>(List.size()); }
    QString* Row_Cells(int row) override { return List[static_cast<std::size_t>(row)].Row.Cells.data(); }
    const QString* Row_Cells(int row) const override { return List[static_cast<std::size_t>(row)].Row.Cells.data(); }
    void Store_Rows(int n) override { List.assign(static_cast<std::size_t>(n), TRecord()); }
    void Store_Insert(int row, int n) override
    {
        List.insert(List.begin() + row, static_cast<std::size_t>(n), TRecord());
    }
    void Store_Remove(int row) override { List.erase(List.begin() + row); }

private:
    friend class TIEC_Members_Model;
    std::vector<TRecord> List = std::vector<TRecord>(1);
};

// The members table: the members of the data-set record shown (of model
// data_sets), edited in place. With none shown, or none in the record, it
// shows one row of empty texts that takes no edit.
class TIEC_Members_Model : public TIEC_Grid_Model
{
public:
    explicit TIEC_Members_Model(TIEC_Records_Model<TIEC_DataSet_Record>& data_sets) : Data_Sets(data_sets) {}
    // Shows the members of data-set row `row` (-1 or no row: none), as a
    // reset unless as many rows are shown (then the view keeps its cell).
    void Show(int row);
    int Shown_Row() const { return Shown; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

protected:
    int Stored_Rows() const override;
    QString* Row_Cells(int row) override;
    const QString* Row_Cells(int row) const override;
    void Store_Rows(int n) override;
    void Store_Insert(int row, int n) override;
    void Store_Remove(int row) override;

private:
    std::vector<TIEC_Member_Record>* Members();
    const std::vector<TIEC_Member_Record>* Members() const;
    // Whether row is a member of the record shown (not the empty row, nor a
    // row of a record that has since lost members).
    bool Is_Member(int row) const;
    TIEC_Records_Model<TIEC_DataSet_Record>& Data_Sets;
    int Shown = -1;
    int Rows_Shown = 1;    // the rows the view was told of
    TIEC_Member_Row Blank; // the row shown without members
};

class TIEC_Access_Config
{
public:
    using TOrigin = TIEC_Member_Origin;
    using TVariable = TIEC_Variable_Record;
    using TDataSet_DA = TIEC_Member_Record;
    using TDataSet = TIEC_DataSet_Record;

    // The records of both tables, as undo compares them: everything a user
    // step changes but the SCL file list.
    struct TTables
    {
        std::vector<TVariable> Variables;
        std::vector<TDataSet> DataSets;
    };

    // The records of a table that differ between two versions of it: from
    // First, Before in the one and After in the other.
    template <typename TRecord>
    struct TRecords_Change
    {
        int First = 0;
        std::vector<TRecord> Before;
        std::vector<TRecord> After;
        bool Empty() const { return Before.empty() && After.empty(); }
    };
    struct TTables_Change
    {
        TRecords_Change<TVariable> Variables;
        TRecords_Change<TDataSet> DataSets;
        bool Empty() const { return Variables.Empty() && DataSets.Empty(); }
    };

    TIEC_Access_Config();
    ~TIEC_Access_Config();
    TIEC_Access_Config(const TIEC_Access_Config&) = delete;
    TIEC_Access_Config& operator=(const TIEC_Access_Config&) = delete;

    // The SCL file list; position = Index.
    std::vector<TIEC_Dev_Entry> List_IEC_Dev;

    // The three tables. The Reference cells of rows that a revised SCL file
    // changed are marked, with what changed as their hint: a variable row, a
    // data-set row (its own change and its members'), a member of the
    // data-set row shown.
    TIEC_Records_Model<TVariable> DA_Rows;
    TIEC_Records_Model<TDataSet> DataSet_Rows;
    TIEC_Members_Model Member_Rows{DataSet_Rows};

    const std::vector<TVariable>& List_Variables() const { return DA_Rows.Records(); }
    const std::vector<TDataSet>& List_DataSet() const { return DataSet_Rows.Records(); }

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
    // calls Revision_Changed. Changes of the tables do it themselves.
    void Revision_Stale();
    // After a change of List_IEC_Dev (an import; the operations below do it
    // themselves): every variable row names its attribute again, then
    // Revision_Stale.
    void Devices_Changed();

    // Frees every device and record; each table keeps one empty row.
    void Clear();

    // The device at position index, or nullptr (out of range).
    const TIEC_Device* Device(int index) const;

    // The first data set of device `index` whose Reference equals reference
    // exactly (logical devices, logical nodes, data sets in list order);
    // nullptr when index is no position of the list or nothing matches.
    const TIEC_DataSet* Get_DataSet(int index, const QString& reference) const;
    // The attribute a variable row names (IEC_Resolve_Variable in the
    // readable device its Index names), or nullptr.
    const TIEC_DA* Resolve(const TIEC_Variable_Row& row) const;

    // The record of a picked attribute or data set of device
    // `device_index`: the variable gets Index, bType, fc, Reference and "N"
    // for the three triggers; the data set Index, Reference, GooseName and
    // EnGoose ("Y" when there is a GOOSE name), and one member per member of
    // the data set, texts empty. Both get the device's IP address
    // (TIEC_Device::IP_Address) and Port IEC_MMS_Port when its file gives
    // one; else those cells stay empty.
    TVariable Variable_Of(int device_index, const TIEC_DA& da) const;
    TDataSet DataSet_Of(int device_index, const TIEC_DataSet& data_set) const;

    // Adding a picked attribute or data set: the target row is the table's
    // only row when its Index cell is empty, otherwise a new row at the end.
    // Returns the target row. No limit, no duplicate check.
    int Add_DA(int device_index, const TIEC_DA& da);
    int Add_DataSet(int device_index, const TIEC_DataSet& data_set);

    // Removing a row: the only row of a table is emptied (its record too),
    // any other row is removed with its record. False when row is no row.
    bool Remove_DA_Row(int row);
    bool Remove_DataSet_Row(int row);

    // Moves a row one place up (delta -1) or down (+1), with its record.
    // Returns the row it went to, or -1 when it cannot move (no such row, or
    // at the table's end).
    int Move_DA_Row(int row, int delta);
    int Move_DataSet_Row(int row, int delta);

    // Fills every empty (or blank) IP Address and Port cell of both tables
    // from the file of the device the row's Index names, as Add_DA does;
    // rows whose device gives no IP address, or whose Index names none, are
    // left alone. Returns the number of cells filled.
    int Fill_Addresses();

    // Whether a row of either table names device p in its Index cell, or a
    // record stands for something of it (whatever its Index cell says).
    bool Device_In_Use(int p) const;
    // Removes device p and lowers every Index above p by one. False, with
    // nothing changed, when p is no position or the device is in use. The
    // file stays in the catalogue. With removed, the entry is moved there
    // (for undo) instead of being freed.
    bool Remove_Device(int p, TIEC_Dev_Entry* removed = nullptr);

    // Undo of an added or removed device: takes entry p out of the list, or
    // puts one in at p, the rows' texts untouched (their Index cells are
    // part of the step's table change). p must be a position (up to the size
    // for Put).
    TIEC_Dev_Entry Take_Device(int p);
    void Put_Device(int p, TIEC_Dev_Entry entry);

    // The tables as they stand, the change between two versions of them,
    // and that change made (redo) or taken back (undo) on tables that stand
    // as it left them (or found them). Applying shows the members of the
    // data-set row shown again.
    TTables Tables() const;
    static TTables_Change Tables_Change(const TTables& before, const TTables& after);
    void Apply_Tables_Change(const TTables_Change& change, bool undo);

    // Shows the members of data-set row `row` in Member_Rows (-1: none).
    void Show_DataSet_DAs(int row);
    int Shown_DataSet_Row() const { return Member_Rows.Shown_Row(); }

private:
    // Variable rows first..last name their attribute again (Resolve).
    void Resolve_Rows(int first, int last);
    void Make_Revision() const;
    QString Mark_Of(TIEC_Difference::TTable table, int row) const;
    QString Member_Mark_Of(int member_row) const;
    void Show_Again();

    TIEC_Text_Of Text_Of;
    mutable bool Revision_Made = false;
    mutable std::vector<TIEC_Difference> Differences;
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
