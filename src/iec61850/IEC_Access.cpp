/*
 * Holds an access configuration: a list of device entries decoded from SCL files in a catalogue
 * folder, and three grid tables (variables, data sets, and the members of the one data set shown)
 * whose records point into those devices. Load_IEC_Access clears the configuration, reads the
 * client file, decodes each listed SCL file, then builds variable records that resolve to
 * attributes and data-set records whose stored members are matched against the data set's current
 * members; Build_IEC_Access_Document and Save_IEC_Access write the tables back. The constructor
 * wires the grids' signals so that edits re-resolve variable rows, mark the revision report stale
 * and keep the member table on the right data set. The marks on the Reference columns come from a
 * revision report that is built lazily and cached. Devices must outlive the records pointing into
 * them, which is why Clear empties the tables first and Remove_Device refuses a device in use.
 */
#include "IEC_Access.h"

#include "Number_Text.h"
#include "Scl_Decoder.h"
#include "Tessitor_Error.h"
#include "Text_Slots.h"
#include "Text_Table.h"
#include "Window_Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <array>
#include <tuple>
#include <utility>

namespace {

using DA = TIEC_DA_Attr;
using DS = TIEC_DataSet_Attr;
using MB = TIEC_Member_Attr;

// What each column takes: its editor, and a drop-down's items. How the
// columns look (headers, widths, colours) is the window's.
QList<TGrid_Column> Columns(std::initializer_list<std::pair<TGrid_Editor, QStringList>> editors)
{
    // Each pair becomes one column in list order, so the order of the list fixes the column
    // numbers.
    QList<TGrid_Column> columns;
    for (const auto& [editor, items] : editors) {
        TGrid_Column& c = columns.emplace_back();
        c.Editor = editor;
        c.Items = items;
    }
    return columns;
}

// The items 0 to 7, shared by one drop-down column of the variable table and one of the member
// table.
const QStringList Start_Bits = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
const QStringList Conversions = {QStringLiteral("None"), QStringLiteral("ItoF/FtoI")};

// Sixteen column editors for the variable table, one per entry in list order.
QList<TGrid_Column> DA_Columns()
{
    using E = TGrid_Editor;
    return Columns({{E::Text, {}},
                    {E::Read_Only, {}},
                    {E::Read_Only, {}},
                    {E::Read_Only, {}},
                    {E::Text, {}},
                    {E::Text, {}},
                    {E::Check_Box, {}},
                    {E::Check_Box, {}},
                    {E::Check_Box, {}},
                    {E::Text, {}},
                    {E::Text, {}},
                    {E::Drop_Down, Start_Bits},
                    {E::Drop_Down, {QStringLiteral("Read"), QStringLiteral("Write")}},
                    {E::Drop_Down, Conversions},
                    {E::Text, {}},
                    {E::Text, {}}});
}

// Eight column editors for the data-set table.
QList<TGrid_Column> DataSet_Columns()
{
    using E = TGrid_Editor;
    return Columns({{E::Text, {}},
                    {E::Read_Only, {}},
                    {E::Read_Only, {}},
                    {E::Check_Box, {}},
                    {E::Text, {}},
                    {E::Text, {}},
                    {E::Text, {}},
                    {E::Text, {}}});
}

// Seven column editors for the member table; the first two cells are read-only.
QList<TGrid_Column> Member_Columns()
{
    using E = TGrid_Editor;
    return Columns({{E::Read_Only, {}},
                    {E::Read_Only, {}},
                    {E::Text, {}},
                    {E::Drop_Down, Start_Bits},
                    {E::Drop_Down, Conversions},
                    {E::Text, {}},
                    {E::Text, {}}});
}

// A table holds entries unless its only row has an empty Index cell.
bool Has_Entries(const TGrid_Model& grid, int index_column)
{
    // For example, 0 rows gives false, one row with an empty Index cell (the placeholder) gives
    // false, and 2 rows give true even when their cells are empty.
    const int rows = grid.rowCount();
    return rows > 1 || (rows == 1 && !grid.Cell(0, index_column).isEmpty());
}

// The row an added record goes to: the only row when its Index cell is
// empty, else a new one at the end.
int Target_Row(const TGrid_Model& grid, int index_column)
{
    // For example, a table holding only the placeholder gives 0, so Put_Record overwrites it; a
    // table of 3 real rows gives 3, so the record is appended.
    return Has_Entries(grid, index_column) ? grid.rowCount() : 0;
}

template <typename TRecord>
void Put_Record(TIEC_Records_Model<TRecord>& model, int row, TRecord record)
{
    std::vector<TRecord> one;
    one.push_back(std::move(record));
    // Replaces one record when row is an existing row (the placeholder); inserts one when row
    // equals rowCount.
    model.Replace_Records(row, row < model.rowCount() ? 1 : 0, std::move(one));
}

// Removes a row with its record; the only row is emptied instead.
template <typename TRecord>
bool Remove_Record(TIEC_Records_Model<TRecord>& model, int row)
{
    if (row < 0 || row >= model.rowCount())
        return false;
    // The table never drops to zero rows: the last row becomes a default-constructed record, which
    // Has_Entries treats as the placeholder.
    if (model.rowCount() == 1)
        model.Replace_Records(0, 1, std::vector<TRecord>(1));
    else
        model.Replace_Records(row, 1, {});
    return true;
}

template <typename TRecord>
int Move_Record(TIEC_Records_Model<TRecord>& model, int row, int delta)
{
    const int to = row + delta;
    // Only steps of one are allowed, and both ends must lie inside the table; for example, row 0
    // with delta -1 gives to = -1 and returns -1 without swapping.
    if ((delta != -1 && delta != 1) || row < 0 || row >= model.rowCount() || to < 0 || to >= model.rowCount())
        return -1;
    model.Swap(row, to);
    return to;
}

// The records that differ between two versions of a table: what lies
// between their equal head and tail.
template <typename TRecord>
TIEC_Access_Config::TRecords_Change<TRecord> Records_Change(const std::vector<TRecord>& before,
                                                            const std::vector<TRecord>& after)
{
    const std::size_t nb = before.size();
    const std::size_t na = after.size();
    std::size_t head = 0;
    // Worked example: before [A,B,C,D] and after [A,X,D] give head 1, because A matches and B
    // differs from X.
    while (head < nb && head < na && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    // The tail is bounded by what is left after the head on both sides, so the two never overlap;
    // with before [A,A] and after [A], head is 1 and tail stays 0, giving Before [A] and After [].
    // In the example above, D matches, then C and X differ, so tail is 1 and the change is First
    // 1, Before [B,C], After [X].
    while (tail < nb - head && tail < na - head && before[nb - 1 - tail] == after[na - 1 - tail])
        ++tail;
    TIEC_Access_Config::TRecords_Change<TRecord> change;
    change.First = static_cast<int>(head);
    change.Before.assign(before.begin() + static_cast<std::ptrdiff_t>(head),
                         before.end() - static_cast<std::ptrdiff_t>(tail));
    change.After.assign(after.begin() + static_cast<std::ptrdiff_t>(head),
                        after.end() - static_cast<std::ptrdiff_t>(tail));
    return change;
}

template <typename TRecord>
void Apply_Records_Change(TIEC_Records_Model<TRecord>& model,
                          const TIEC_Access_Config::TRecords_Change<TRecord>& change, bool undo)
{
    if (change.Empty())
        return;
    // Undo replaces the After rows with the Before rows; redo does the reverse. The model must
    // hold the side being replaced at First, or the wrong rows are overwritten.
    const std::vector<TRecord>& from = undo ? change.After : change.Before;
    const std::vector<TRecord>& to = undo ? change.Before : change.After;
    model.Replace_Records(change.First, static_cast<int>(from.size()), to);
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A "FileName" names a file inside the catalogue folder, never a path.
bool Is_Plain_File_Name(const QString& name)
{
    // The name is later appended to catalogue_dir after a '/', so rejecting separators, "." and
    // ".." keeps the path inside that folder; for example, "sub/a.icd" or ".." gives an Unreadable
    // entry.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// The IP Address and Port cells a row naming device gets: empty without a
// device or an address in its file.
std::pair<QString, QString> Address_Of(const TIEC_Device* device)
{
    const QString ip = device ? device->IP_Address() : QString();
    // The port is filled only together with an address, and it is always IEC_MMS_Port.
    return {ip, ip.isEmpty() ? QString() : QString::number(IEC_MMS_Port)};
}

// The members of a data-set row as the data set now has them (see
// Load_IEC_Access): stored holds the file's members in file order. Without a
// data set, the stored members as they are.
std::vector<TIEC_Member_Record> Follow_Members(const TIEC_DataSet* data_set, std::vector<TIEC_Member_Record> stored)
{
    using TOrigin = TIEC_Member_Origin;
    // The result lists the data set's members in data-set order. A matched stored record keeps its
    // own cells but takes the member's current bType and Reference. A member with no stored record
    // becomes a New record, and stored records that match nothing follow at the end. For example,
    // members [a:int, b:float] with stored [b:int, a:int, c:bool] give [stored a, stored b now
    // with float, New nothing, c].
    if (!data_set)
        return stored;
    const std::vector<TIEC_DataSet_Member>& members = data_set->List_DA();
    const std::size_t n = members.size();
    // stored_of and matched carry over from the first match pass to the second, so the second pass
    // only pairs what the first one left.
    std::vector<int> stored_of(n, -1);               // the stored member matched to member j
    std::vector<bool> matched(stored.size(), false); // stored member k found its member

    // The members of a key, in data-set order, taken from the front; a data
    // set of a substation file can have hundreds, so no search per member.
    struct TQueue
    {
        QList<int> Members;
        int Next = 0;
    };
    const auto match = [&](const auto& key_of_member, const auto& key_of_stored) {
        // The index is built only from members that are still unmatched, so a member paired in the
        // first pass is not offered again.
        QHash<QString, TQueue> by_key;
        for (std::size_t j = 0; j < n; ++j)
            if (stored_of[j] < 0)
                by_key[key_of_member(members[j])].Members.append(static_cast<int>(j));
        for (std::size_t k = 0; k < stored.size(); ++k) {
            if (matched[k])
                continue;
            const auto it = by_key.find(key_of_stored(stored[k]));
            // When the queue is used up, there are more stored records with this key than members,
            // and the extra ones stay unmatched.
            if (it == by_key.end() || it->Next >= it->Members.size())
                continue;
            // Duplicates pair in order: the first stored record with a key gets the first member
            // with that key in data-set order, the second gets the second, and so on.
            stored_of[static_cast<std::size_t>(it->Members[it->Next++])] = static_cast<int>(k);
            matched[k] = true;
        }
    };
    // Reference and bType first; then what is left by Reference alone: the
    // same member with another bType.
    const QChar sep(0);
    match([&](const TIEC_DataSet_Member& m) { return m.Reference() + sep + m.bType(); },
          [&](const TIEC_Member_Record& m) { return m.Stored_Reference + sep + m.Stored_bType; });
    match([](const TIEC_DataSet_Member& m) { return m.Reference(); },
          [](const TIEC_Member_Record& m) { return m.Stored_Reference; });

    std::vector<TIEC_Member_Record> list;
    // This is an upper bound on the size: every member plus every stored record left unmatched.
    list.reserve(n + stored.size());
    for (std::size_t j = 0; j < n; ++j) {
        if (stored_of[j] >= 0) {
            list.push_back(stored[static_cast<std::size_t>(stored_of[j])]);
            TIEC_Member_Record& m = list.back();
            // Select_DA points into the data set's member vector, so it stays valid only as long
            // as the device holding that data set.
            m.Select_DA = &members[j];
            m.Row[MB::bType] = members[j].bType();
            m.Row[MB::Reference] = members[j].Reference();
        } else {
            list.push_back(TIEC_Member_Record::Of(members[j], TOrigin::New));
        }
    }
    // Leftovers keep their file order; IEC_Member_Kept decides whether they are saved.
    for (std::size_t k = 0; k < stored.size(); ++k)
        if (!matched[k])
            list.push_back(std::move(stored[k]));
    return list;
}

} // namespace

// ---------------------------------------------------------------------------

TIEC_Member_Record TIEC_Member_Record::Of(const TIEC_DataSet_Member& member, TIEC_Member_Origin origin)
{
    // Only bType and Reference are filled from the member; every other cell starts empty.
    TIEC_Member_Record m;
    m.Select_DA = &member;
    m.Origin = origin;
    m.Row[MB::bType] = member.bType();
    m.Row[MB::Reference] = member.Reference();
    return m;
}

void TIEC_Grid_Model::Set_Mark(int column, TMark mark)
{
    // An empty mark sets the column to -1, so Marks_Changed emits nothing and data never calls the
    // mark.
    Mark_Column = mark ? column : -1;
    Mark = std::move(mark);
    Marks_Changed();
}

void TIEC_Grid_Model::Marks_Changed()
{
    // Only the background and tooltip roles are repainted, and only when there is at least one
    // row; the DA table's dataChanged handler ignores this repaint.
    if (Mark_Column >= 0 && Mark_Column < columnCount() && rowCount() > 0)
        emit dataChanged(index(0, Mark_Column), index(rowCount() - 1, Mark_Column),
                         {Grid_Background_Role, Qt::ToolTipRole});
}

QVariant TIEC_Grid_Model::data(const QModelIndex& index, int role) const
{
    // The index.model() check ignores indexes that belong to another model. A non-empty hint gives
    // the revision colour as the background and the hint text as the tooltip; an empty hint falls
    // through to the base model.
    if ((role == Grid_Background_Role || role == Qt::ToolTipRole) && Mark && index.isValid() && index.model() == this &&
        index.column() == Mark_Column) {
        const QString hint = Mark(index.row());
        if (!hint.isEmpty())
            return role == Grid_Background_Role ? QVariant(uint(IEC_Revision_Colour)) : QVariant(hint);
    }
    return TGrid_Model::data(index, role);
}

// ---------------------------------------------------------------------------

std::vector<TIEC_Member_Record>* TIEC_Members_Model::Members()
{
    // Returns null when no data set is shown (Shown is -1) or when the shown row no longer exists.
    if (Shown < 0 || Shown >= static_cast<int>(Data_Sets.List.size()))
        return nullptr;
    return &Data_Sets.List[static_cast<std::size_t>(Shown)].List_DAs;
}

const std::vector<TIEC_Member_Record>* TIEC_Members_Model::Members() const
{
    // The const overload reuses the non-const one through const_cast, so both apply the same
    // bounds check.
    return const_cast<TIEC_Members_Model*>(this)->Members();
}

void TIEC_Members_Model::Show(int row)
{
    const std::vector<TIEC_Member_Record>* members = row >= 0 && row < static_cast<int>(Data_Sets.List.size())
                                                         ? &Data_Sets.List[static_cast<std::size_t>(row)].List_DAs
                                                         : nullptr;
    // Always at least one row: with no data set shown, or one without members, the table shows a
    // single blank row.
    const int count = members && !members->empty() ? static_cast<int>(members->size()) : 1;
    // The view knows Rows_Shown rows, whatever the records did since: a
    // record removed or replaced under the table may have another number of
    // members.
    if (count != Rows_Shown) {
        // A change in row count goes through Reset_Rows, with Shown and Rows_Shown updated inside
        // its callback.
        Reset_Rows([&] {
            Shown = row;
            Rows_Shown = count;
        });
        return;
    }
    // As many rows: repainted in place, so the view keeps its current cell
    // (undo of a member's edit, another data set of as many members).
    Shown = row;
    // Same count: every cell is repainted for both the display and edit roles.
    emit dataChanged(index(0, 0), index(count - 1, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
}

bool TIEC_Members_Model::Is_Member(int row) const
{
    const std::vector<TIEC_Member_Record>* m = Members();
    return m && row >= 0 && row < static_cast<int>(m->size());
}

Qt::ItemFlags TIEC_Members_Model::flags(const QModelIndex& index) const
{
    // The blank row can be selected but not edited.
    if (index.isValid() && !Is_Member(index.row()))
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return TIEC_Grid_Model::flags(index);
}

bool TIEC_Members_Model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Writes reach only real member rows; the blank row refuses them.
    return Is_Member(index.row()) && TIEC_Grid_Model::setData(index, value, role);
}

int TIEC_Members_Model::Stored_Rows() const
{
    // The base model counts the rows the view was told of, not the size of the member vector at
    // this moment.
    return Rows_Shown;
}

QString* TIEC_Members_Model::Row_Cells(int row)
{
    // Rows that are not members read the cells of the shared Blank row.
    if (!Is_Member(row))
        return Blank.Cells.data();
    return (*Members())[static_cast<std::size_t>(row)].Row.Cells.data();
}

const QString* TIEC_Members_Model::Row_Cells(int row) const
{
    return const_cast<TIEC_Members_Model*>(this)->Row_Cells(row);
}

// The members are the data set's: the table takes no rows of its own, and
// whatever would add or remove some changes nothing.
void TIEC_Members_Model::Store_Rows(int) {}
void TIEC_Members_Model::Store_Insert(int, int) {}
void TIEC_Members_Model::Store_Remove(int) {}

// ---------------------------------------------------------------------------

TIEC_Access_Config::TIEC_Access_Config()
{
    // The column lists must be set before the connections and marks below refer to column numbers.
    DA_Rows.Set_Columns(DA_Columns());
    DataSet_Rows.Set_Columns(DataSet_Columns());
    Member_Rows.Set_Columns(Member_Columns());

    // A variable row names its attribute again when a cell that names it
    // changes; the report depends on the cells up to Reference of the two
    // tables and on the members.
    QObject::connect(&DA_Rows, &QAbstractItemModel::dataChanged, &DA_Rows,
                     [this](const QModelIndex& top_left, const QModelIndex& bottom_right, const QList<int>& roles) {
                         // The marks' own repaint comes here too: only texts count.
                         if (!roles.isEmpty() && !roles.contains(Qt::EditRole) && !roles.contains(Qt::DisplayRole))
                             return;
                         // Only cells up to Reference feed Resolve, so edits to later columns skip
                         // resolving.
                         if (top_left.column() > IEC_Col(DA::Reference))
                             return;
                         Resolve_Rows(top_left.row(), bottom_right.row());
                         // Any text change in these columns can alter the report, so it is marked
                         // stale after the rows are resolved again.
                         Revision_Stale();
                     });
    QObject::connect(&DataSet_Rows, &QAbstractItemModel::dataChanged, &DataSet_Rows,
                     [this](const QModelIndex& top_left, const QModelIndex&, const QList<int>& roles) {
                         if (!roles.isEmpty() && !roles.contains(Qt::EditRole) && !roles.contains(Qt::DisplayRole))
                             return;
                         // Only data-set cells up to Reference take part in the report.
                         if (top_left.column() <= IEC_Col(DS::Reference))
                             Revision_Stale();
                     });
    // Any insert, removal or reset in any of the three tables changes the report.
    for (TIEC_Grid_Model* grid : std::initializer_list<TIEC_Grid_Model*>{&DA_Rows, &DataSet_Rows, &Member_Rows}) {
        QObject::connect(grid, &QAbstractItemModel::rowsInserted, grid, [this] { Revision_Stale(); });
        QObject::connect(grid, &QAbstractItemModel::rowsRemoved, grid, [this] { Revision_Stale(); });
        QObject::connect(grid, &QAbstractItemModel::modelReset, grid, [this] { Revision_Stale(); });
    }
    // The members shown are never those of a record that went: a data-set
    // row removed or replaced shows the members of the row now in its place.
    QObject::connect(&DataSet_Rows, &QAbstractItemModel::rowsRemoved, &DataSet_Rows, [this] { Show_Again(); });
    QObject::connect(&DataSet_Rows, &QAbstractItemModel::rowsInserted, &DataSet_Rows, [this] { Show_Again(); });
    QObject::connect(&DataSet_Rows, &QAbstractItemModel::modelReset, &DataSet_Rows, [this] { Show_Again(); });
    QObject::connect(&DataSet_Rows, &QAbstractItemModel::dataChanged, &DataSet_Rows,
                     [this](const QModelIndex& top_left, const QModelIndex& bottom_right, const QList<int>& roles) {
                         if (!roles.isEmpty() && !roles.contains(Qt::EditRole) && !roles.contains(Qt::DisplayRole))
                             return;
                         // Only an edit whose range covers the shown data-set row refreshes the
                         // member table.
                         const int shown = Member_Rows.Shown_Row();
                         if (shown >= top_left.row() && shown <= bottom_right.row())
                             Show_Again();
                     });
    using TTable = TIEC_Difference::TTable;
    // Each table marks its Reference column; the member table is marked against the data-set row
    // it shows.
    DA_Rows.Set_Mark(IEC_Col(DA::Reference), [this](int row) { return Mark_Of(TTable::Variables, row); });
    DataSet_Rows.Set_Mark(IEC_Col(DS::Reference), [this](int row) { return Mark_Of(TTable::DataSet, row); });
    Member_Rows.Set_Mark(IEC_Col(MB::Reference), [this](int row) { return Member_Mark_Of(row); });
}

TIEC_Access_Config::~TIEC_Access_Config()
{
    // The grids outlive nothing of this object's: no mark is asked for while
    // they go.
    DA_Rows.Set_Mark(-1, {});
    // Set_Mark with an empty mark drops the lambdas that capture this. Each disconnect removes the
    // connections that have the grid itself as their context, which is how the constructor
    // connected them, so nothing calls back into this object while the member grids are destroyed.
    DataSet_Rows.Set_Mark(-1, {});
    Member_Rows.Set_Mark(-1, {});
    QObject::disconnect(&DA_Rows, nullptr, &DA_Rows, nullptr);
    QObject::disconnect(&DataSet_Rows, nullptr, &DataSet_Rows, nullptr);
    QObject::disconnect(&Member_Rows, nullptr, &Member_Rows, nullptr);
}

void TIEC_Access_Config::Show_Again()
{
    // The shown row is clamped to the table: shown 5 with 3 rows shows row 2, and an empty table
    // gives qMin(5, -1) = -1, which hides the members.
    const int shown = Member_Rows.Shown_Row();
    if (shown >= 0)
        Member_Rows.Show(qMin(shown, DataSet_Rows.rowCount() - 1));
}

void TIEC_Access_Config::Revision_Stale()
{
    // Only the cache is invalidated here. The repaint asks each mark again, and that request
    // rebuilds the report through Revision.
    Revision_Made = false;
    DA_Rows.Marks_Changed();
    DataSet_Rows.Marks_Changed();
    Member_Rows.Marks_Changed();
    // Revision_Changed is optional and is called only when set.
    if (Revision_Changed)
        Revision_Changed();
}

void TIEC_Access_Config::Make_Revision() const
{
    // The report is built at most once between two calls to Revision_Stale, however many cells ask
    // for marks.
    if (Revision_Made)
        return;
    Differences = IEC_Revision_Report(*this);
    Revision_Made = true;
}

const std::vector<TIEC_Difference>& TIEC_Access_Config::Revision() const
{
    Make_Revision();
    return Differences;
}

void TIEC_Access_Config::Set_Texts(TIEC_Text_Of text_of)
{
    // The hints are rebuilt with the new texts on the next repaint.
    Text_Of = std::move(text_of);
    DA_Rows.Marks_Changed();
    DataSet_Rows.Marks_Changed();
    Member_Rows.Marks_Changed();
}

QString TIEC_Access_Config::Mark_Of(TIEC_Difference::TTable table, int row) const
{
    // A variable's hint is what changed (its reference is the cell's text);
    // a data-set row's names each member it speaks of.
    const TIEC_Text_Of& text_of = Text_Of ? Text_Of : TIEC_Text_Of(Default_Text);
    QStringList lines;
    for (const TIEC_Difference& d : Revision())
        if (d.Table == table && d.Row == row) {
            const QString change = IEC_Difference_Change(d, text_of);
            // Member differences are prefixed with their reference, so one data-set row can list
            // several members.
            lines << (d.Is_Member() ? d.Reference + QStringLiteral(": ") + change : change);
        }
    return lines.join(QLatin1Char('\n'));
}

QString TIEC_Access_Config::Member_Mark_Of(int member_row) const
{
    const int shown = Member_Rows.Shown_Row();
    // Member marks exist only while a data set is shown; they take the differences of that
    // data-set row whose Member_Row is this row.
    if (shown < 0)
        return QString();
    const TIEC_Text_Of& text_of = Text_Of ? Text_Of : TIEC_Text_Of(Default_Text);
    QStringList lines;
    for (const TIEC_Difference& d : Revision())
        if (d.Table == TIEC_Difference::TTable::DataSet && d.Row == shown && d.Member_Row == member_row)
            lines << IEC_Difference_Change(d, text_of);
    return lines.join(QLatin1Char('\n'));
}

void TIEC_Access_Config::Clear()
{
    // Records point into the devices: they go first.
    Member_Rows.Show(-1);
    DA_Rows.Set_Records({});
    DataSet_Rows.Set_Records({});
    List_IEC_Dev.clear();
}

const TIEC_Device* TIEC_Access_Config::Device(int index) const
{
    // Returns null for any index outside the device list.
    if (index < 0 || index >= static_cast<int>(List_IEC_Dev.size()))
        return nullptr;
    return List_IEC_Dev[static_cast<std::size_t>(index)].Device.get();
}

const TIEC_DataSet* TIEC_Access_Config::Get_DataSet(int index, const QString& reference) const
{
    const TIEC_Device* dev = Device(index);
    if (!dev)
        return nullptr;
    // The search covers every logical device and LN of the device, and the first data set with an
    // equal reference wins.
    for (const TIEC_LDevice& ld : dev->List_LDevice())
        for (const TIEC_LN& ln : ld.List_LN())
            for (const TIEC_DataSet& ds : ln.List_DataSet())
                if (ds.Reference() == reference)
                    return &ds;
    return nullptr;
}

const TIEC_DA* TIEC_Access_Config::Resolve(const TIEC_Variable_Row& row) const
{
    int index = -1;
    // The Index cell must parse to the position of an existing device.
    if (!Str_To_Int(row[DA::Index], index) || index < 0 || index >= static_cast<int>(List_IEC_Dev.size()))
        return nullptr;
    const TIEC_Dev_Entry& e = List_IEC_Dev[static_cast<std::size_t>(index)];
    // An unreadable device or an empty Reference resolves to nothing.
    if (!e.Readable() || row[DA::Reference].isEmpty())
        return nullptr;
    // The attribute is found through Reference, bType and fc together.
    return IEC_Resolve_Variable(*e.Device, row[DA::Reference], row[DA::bType], row[DA::fc]);
}

TIEC_Access_Config::TVariable TIEC_Access_Config::Variable_Of(int device_index, const TIEC_DA& da) const
{
    TVariable v;
    v.Select_DA = &da;
    v.Row[DA::Index] = QString::number(device_index);
    v.Row[DA::bType] = da.bType();
    v.Row[DA::fc] = da.FC();
    v.Row[DA::Reference] = da.Reference();
    std::tie(v.Row[DA::IPAddress], v.Row[DA::Port]) = Address_Of(Device(device_index));
    // The three flag cells start as "N".
    for (DA c : {DA::OnChange, DA::OnCMD, DA::OnTimer})
        v.Row[c] = QStringLiteral("N");
    return v;
}

TIEC_Access_Config::TDataSet TIEC_Access_Config::DataSet_Of(int device_index, const TIEC_DataSet& data_set) const
{
    TDataSet record;
    record.Row[DS::Index] = QString::number(device_index);
    record.Row[DS::Reference] = data_set.Reference();
    record.Row[DS::GooseName] = data_set.GooseName();
    // EnGoose is "Y" only when the data set has a GooseName.
    record.Row[DS::EnGoose] = data_set.GooseName().isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
    std::tie(record.Row[DS::IPAddress], record.Row[DS::Port]) = Address_Of(Device(device_index));
    record.Select_DataSet = &data_set;
    record.List_DAs.reserve(data_set.List_DA().size());
    // Every member starts as Picked, in data-set order.
    for (const TIEC_DataSet_Member& m : data_set.List_DA())
        record.List_DAs.push_back(TIEC_Member_Record::Of(m, TOrigin::Picked));
    return record;
}

int TIEC_Access_Config::Add_DA(int device_index, const TIEC_DA& da)
{
    // The first DA added to an empty table replaces the placeholder instead of following it.
    const int row = Target_Row(DA_Rows, IEC_Col(DA::Index));
    Put_Record(DA_Rows, row, Variable_Of(device_index, da));
    return row;
}

int TIEC_Access_Config::Add_DataSet(int device_index, const TIEC_DataSet& data_set)
{
    const int row = Target_Row(DataSet_Rows, IEC_Col(DS::Index));
    Put_Record(DataSet_Rows, row, DataSet_Of(device_index, data_set));
    return row;
}

bool TIEC_Access_Config::Remove_DA_Row(int row)
{
    return Remove_Record(DA_Rows, row);
}

bool TIEC_Access_Config::Remove_DataSet_Row(int row)
{
    return Remove_Record(DataSet_Rows, row);
}

int TIEC_Access_Config::Move_DA_Row(int row, int delta)
{
    return Move_Record(DA_Rows, row, delta);
}

int TIEC_Access_Config::Move_DataSet_Row(int row, int delta)
{
    // The members shown follow their record.
    const int shown = Member_Rows.Shown_Row();
    // When the shown row is moved, the member table follows it. When the shown row is the
    // destination, it now holds the other record; for example, shown 2 with row 3 moved up gives
    // to 2, and row 3 is shown.
    const int to = Move_Record(DataSet_Rows, row, delta);
    if (to >= 0 && (shown == row || shown == to))
        Member_Rows.Show(shown == row ? to : row);
    return to;
}

int TIEC_Access_Config::Fill_Addresses()
{
    int filled = 0;
    // Only cells that are blank after trimming are filled, and only in rows whose Index names a
    // device with an address. Each filled cell counts once, so a row with both cells blank adds 2.
    const auto fill = [&](auto& model, auto index, auto ip, auto port) {
        for (int r = 0; r < model.rowCount(); ++r) {
            const auto& row = model.Record(r).Row;
            // An Index that is not a number becomes -1, so Device returns null and no address is
            // found.
            const auto [address, mms] = Address_Of(Device(Str_To_Int_Def(row[index], -1)));
            if (address.isEmpty())
                continue;
            const bool fill_ip = row[ip].trimmed().isEmpty();
            const bool fill_port = row[port].trimmed().isEmpty();
            if (!fill_ip && !fill_port)
                continue;
            model.Change(r, [&](auto& record) {
                if (fill_ip)
                    record.Row[ip] = address;
                if (fill_port)
                    record.Row[port] = mms;
            });
            filled += int(fill_ip) + int(fill_port);
        }
    };
    fill(DA_Rows, DA::Index, DA::IPAddress, DA::Port);
    fill(DataSet_Rows, DS::Index, DS::IPAddress, DS::Port);
    return filled;
}

bool TIEC_Access_Config::Device_In_Use(int p) const
{
    const TIEC_Device* dev = Device(p);
    // An index with no device is never in use.
    if (!dev)
        return false;
    // A variable's attribute is always of the device its Index names.
    for (const TVariable& v : List_Variables())
        if (Str_To_Int_Def(v.Row[DA::Index], -1) == p)
            return true;
    for (const TDataSet& record : List_DataSet()) {
        if (Str_To_Int_Def(record.Row[DS::Index], -1) == p)
            return true;
        // The Index cell is typed text: a record whose cell was changed still
        // points into the device its data set came from, and must keep it.
        if (!record.Select_DataSet)
            continue;
        for (const TIEC_LDevice& ld : dev->List_LDevice())
            for (const TIEC_LN& ln : ld.List_LN())
                for (const TIEC_DataSet& ds : ln.List_DataSet())
                    if (&ds == record.Select_DataSet)
                        return true;
    }
    return false;
}

bool TIEC_Access_Config::Remove_Device(int p, TIEC_Dev_Entry* removed)
{
    // A device in use is refused, so no record can be left pointing into the entry taken here.
    if (p < 0 || p >= static_cast<int>(List_IEC_Dev.size()) || Device_In_Use(p))
        return false;
    // No record points into the device (Device_In_Use).
    TIEC_Dev_Entry entry = Take_Device(p);
    // The entry is handed to the caller when removed is given; otherwise it is destroyed at the
    // end of this function.
    if (removed)
        *removed = std::move(entry);
    const auto lower = [p](auto& model, auto column) {
        for (int r = 0; r < model.rowCount(); ++r) {
            int v = 0;
            // Indexes above p move down by one, so they keep naming the same devices; for example,
            // removing device 1 of three turns Index "2" into "1". Index "0" and non-numeric cells
            // stay as they are, and an Index equal to p cannot occur here because Device_In_Use
            // refused it.
            if (Str_To_Int(model.Record(r).Row[column], v) && v > p)
                model.Change(r, [&](auto& record) { record.Row[column] = QString::number(v - 1); });
        }
    };
    lower(DA_Rows, DA::Index);
    lower(DataSet_Rows, DS::Index);
    // The variables are resolved again once their Index cells name the new positions.
    Devices_Changed();
    return true;
}

TIEC_Dev_Entry TIEC_Access_Config::Take_Device(int p)
{
    // There is no bounds check: the caller must pass a valid p.
    TIEC_Dev_Entry entry = std::move(List_IEC_Dev[static_cast<std::size_t>(p)]);
    List_IEC_Dev.erase(List_IEC_Dev.begin() + p);
    Devices_Changed();
    return entry;
}

void TIEC_Access_Config::Put_Device(int p, TIEC_Dev_Entry entry)
{
    // p may equal the size of the list, which appends the entry.
    List_IEC_Dev.insert(List_IEC_Dev.begin() + p, std::move(entry));
    Devices_Changed();
}

void TIEC_Access_Config::Devices_Changed()
{
    // Every variable row is resolved again, because device positions shifted; on an empty table
    // the loop does not run.
    Resolve_Rows(0, DA_Rows.rowCount() - 1);
    Revision_Stale();
}

void TIEC_Access_Config::Resolve_Rows(int first, int last)
{
    for (int r = first; r <= last; ++r) {
        const TIEC_DA* da = Resolve(DA_Rows.Record(r).Row);
        // The record changes only when the pointer differs, so unchanged rows emit no change.
        if (da != DA_Rows.Record(r).Select_DA)
            DA_Rows.Change(r, [da](TVariable& v) { v.Select_DA = da; });
    }
}

TIEC_Access_Config::TTables TIEC_Access_Config::Tables() const
{
    // A before and an after taken around an edit give Tables_Change, which Apply_Tables_Change
    // replays or undoes.
    return {List_Variables(), List_DataSet()};
}

TIEC_Access_Config::TTables_Change TIEC_Access_Config::Tables_Change(const TTables& before, const TTables& after)
{
    return {Records_Change(before.Variables, after.Variables), Records_Change(before.DataSets, after.DataSets)};
}

void TIEC_Access_Config::Apply_Tables_Change(const TTables_Change& change, bool undo)
{
    Apply_Records_Change(DA_Rows, change.Variables, undo);
    Apply_Records_Change(DataSet_Rows, change.DataSets, undo);
}

void TIEC_Access_Config::Show_DataSet_DAs(int row)
{
    // Any row outside the data-set table hides the members.
    Member_Rows.Show(row >= 0 && row < DataSet_Rows.rowCount() ? row : -1);
}

bool IEC_Member_Kept(const TIEC_Access_Config::TDataSet& record, const TIEC_Access_Config::TDataSet_DA& m)
{
    // A member is saved when it resolves to a member of the data set, or when the record has no
    // data set to compare against. Leftover stored members of a found data set are dropped when
    // saving.
    return m.Select_DA || !record.Select_DataSet;
}

QString IEC_Catalog_Dir(const QString& dir_project)
{
    return dir_project + QStringLiteral("/ICD_Catalog");
}

// ---------------------------------------------------------------------------

TIEC_Load_Report Load_IEC_Access(const QString& path, const QString& catalogue_dir, TIEC_Access_Config& config,
                                 TIEC_Load_Scope scope)
{
    // Clearing first means no record keeps pointing into the devices of the previous
    // configuration.
    config.Clear();
    TIEC_Load_Report report;
    TIEC_Client_File file;
    const TXml_Load_Result read = Read_IEC_Client_File(path, file);
    // A missing file leaves the configuration empty and the report without a message.
    if (read.Status == TXml_Status::Missing) {
        report.Status = TXml_Status::Missing;
        return report;
    }
    // Every cell as the access configuration has always read it (a leading
    // U+FEFF dropped), so indexes, references and numbers match as before.
    const auto as_read = [](auto& row) {
        for (QString& cell : row.Cells)
            cell = IEC_Cell_Text(cell);
    };
    for (TIEC_File_Row& row : file.ICD_Files)
        as_read(row);
    for (TIEC_Variable_Row& row : file.Variables)
        as_read(row);
    const QString name = Native(path);
    std::vector<TIEC_Access_Config::TVariable> variables;
    std::vector<TIEC_Access_Config::TDataSet> data_sets;
    // Whatever stops the load, the tables get the rows read before.
    const auto finish = [&](const QString& fault) {
        config.DA_Rows.Set_Records(std::move(variables));
        config.DataSet_Rows.Set_Records(std::move(data_sets));
        if (!fault.isEmpty()) {
            report.Status = TXml_Status::Malformed;
            report.Message = fault;
        }
        return report;
    };

    // Without a root element, the reader's own message is the report.
    if (!file.Has_Root)
        return finish(read.Message);
    if (!file.Has_ICD_List)
        return finish(QStringLiteral("%1: the element \"List_ICD_Files\" is missing.").arg(name));

    // 1. The SCL files.
    for (std::size_t i = 0; i < file.ICD_Files.size(); ++i) {
        const TIEC_File_Row& n = file.ICD_Files[i];
        if (!n.Has(TIEC_File_Attr::FileName))
            return finish(QStringLiteral("%1: SCL file %2 of the list: the attribute \"FileName\" is missing.")
                              .arg(name)
                              .arg(i + 1));
        // Tables_Only still requires FileName on every entry but decodes no file and adds no
        // device.
        if (scope == TIEC_Load_Scope::Tables_Only)
            continue;
        TIEC_Dev_Entry e;
        e.File_Name = n[TIEC_File_Attr::FileName];
        e.Stored_Name = n[TIEC_File_Attr::Name];
        const QString scl = catalogue_dir + QLatin1Char('/') + e.File_Name;
        if (!Is_Plain_File_Name(e.File_Name)) {
            e.State = TIEC_Dev_Entry::TState::Unreadable;
            e.Problem = QStringLiteral("%1: SCL file %2 of the list: \"%3\" is not a file name of the catalogue.")
                            .arg(name)
                            .arg(i + 1)
                            .arg(e.File_Name);
        } else if (!QFileInfo::exists(scl)) {
            e.State = TIEC_Dev_Entry::TState::Missing;
            e.Problem = QStringLiteral("%1: file not found").arg(Native(scl));
        } else {
            try {
                e.Device = std::make_unique<TIEC_Device>(Decode_IEC_Device(scl, e.Stored_Name));
            } catch (const TTessitor_Error& error) {
                e.State = TIEC_Dev_Entry::TState::Unreadable;
                e.Problem = error.message();
            }
        }
        // Every entry gets a device, an empty one when decoding failed, so Device returns non-null
        // for every valid index.
        if (!e.Device)
            e.Device = std::make_unique<TIEC_Device>();
        if (!e.Readable())
            report.Warnings << e.Problem;
        // Failed entries are added too, so list positions match the Index numbers stored in the
        // file.
        config.List_IEC_Dev.push_back(std::move(e));
    }

    // 2. The variables, each naming its attribute again.
    if (!file.Has_DA_List)
        return finish(read.Message);
    variables.reserve(file.Variables.size());
    for (std::size_t i = 0; i < file.Variables.size(); ++i) {
        TIEC_Variable_Row& row = file.Variables[i];
        // Every attribute is required, and the first one missing stops the load; the message
        // numbers variables from 1.
        for (int c = 0; c < IEC_DA_Attr_Count; ++c)
            if (!row.Has(static_cast<DA>(c)))
                return finish(QStringLiteral("%1: variable %2 (Reference \"%3\"): the attribute \"%4\" is missing.")
                                  .arg(name)
                                  .arg(i + 1)
                                  .arg(row[DA::Reference],
                                       QLatin1String(IEC_DA_Attr_Names()[static_cast<std::size_t>(c)].data())));
        TIEC_Access_Config::TVariable v;
        // With Tables_Only, no device exists, so nothing is resolved.
        v.Select_DA = scope == TIEC_Load_Scope::Everything ? config.Resolve(row) : nullptr;
        v.Row = std::move(row);
        variables.push_back(std::move(v));
    }

    // 3. The data sets and their members.
    data_sets.reserve(file.DataSets.size());
    for (std::size_t d = 0; d < file.DataSets.size(); ++d) {
        TIEC_DataSet_Row& row = file.DataSets[d];
        // The Index was always taken as a number from the cell as stored: one
        // that starts with U+FEFF is no integer.
        const QString stored_index = row[DS::Index];
        as_read(row);
        for (TIEC_Member_Row& member : row.Members)
            as_read(member);
        const QString& reference = row[DS::Reference];
        for (int c = 0; c < IEC_DataSet_Attr_Count; ++c)
            if (!row.Has(static_cast<DS>(c)))
                return finish(
                    QStringLiteral("%1: data set %2 (Reference \"%3\"): the attribute \"%4\" is missing.")
                        .arg(name)
                        .arg(d + 1)
                        .arg(reference, QLatin1String(IEC_DataSet_Attr_Names()[static_cast<std::size_t>(c)].data())));
        int index = 0;
        if (!Str_To_Int(stored_index, index))
            return finish(QStringLiteral("%1: data set %2 (Reference \"%3\"): the Index \"%4\" is not an integer.")
                              .arg(name)
                              .arg(d + 1)
                              .arg(reference, row[DS::Index]));
        TIEC_Access_Config::TDataSet record;
        // With Tables_Only, the record has no members and Loaded stays false.
        if (scope == TIEC_Load_Scope::Everything) {
            record.Loaded = true;
            record.Select_DataSet = config.Get_DataSet(index, reference);
            std::vector<TIEC_Member_Record> members;
            members.reserve(row.Members.size());
            for (std::size_t k = 0; k < row.Members.size(); ++k) {
                TIEC_Member_Record m;
                m.Row = std::move(row.Members[k]);
                m.Row.Missing = 0;
                m.Origin = TIEC_Member_Origin::Stored;
                // Stored_Index records the member's position in the file; the Stored_ cells are
                // the keys Follow_Members matches on.
                m.Stored_Index = static_cast<int>(k);
                m.Stored_bType = m.Row[MB::bType];
                m.Stored_Reference = m.Row[MB::Reference];
                members.push_back(std::move(m));
            }
            record.List_DAs = Follow_Members(record.Select_DataSet, std::move(members));
        }
        // Only the cells go into the record; any members were already moved out above.
        record.Row = static_cast<TIEC_DataSet_Cells&&>(std::move(row));
        data_sets.push_back(std::move(record));
    }
    // A file that was read only partly still fills the tables but reports the reader's message.
    return finish(read.Status == TXml_Status::Ok ? QString() : read.Message);
}

void Build_IEC_Access_Document(const TIEC_Access_Config& config, pugi::xml_document& doc)
{
    doc.reset();
    // One attribute is written per cell, named by the entry with the same position in names.
    const auto put = [](pugi::xml_node parent, const char* element, const auto& names, const auto& cells) {
        pugi::xml_node node = parent.append_child(element);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const QByteArray text = cells[i].toUtf8();
            node.append_attribute(names[i].data()).set_value(text.constData(), static_cast<std::size_t>(text.size()));
        }
        return node;
    };
    pugi::xml_node root = doc.append_child("IEC_68850_Client");
    // The comment is appended to the document after the root, so it follows the root element.
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.001");

    pugi::xml_node icd = root.append_child("List_ICD_Files");
    for (const TIEC_Dev_Entry& e : config.List_IEC_Dev) {
        // Name is written from the entry's IED_Name, FileName from its File_Name.
        const std::array<QString, 2> cells = {e.IED_Name(), e.File_Name};
        put(icd, "ICD_File", std::array<std::string_view, 2>{"Name", "FileName"}, cells);
    }

    pugi::xml_node da_list = root.append_child("List_DA_Selected");
    // A table holding only the placeholder row writes an empty list element.
    if (Has_Entries(config.DA_Rows, IEC_Col(DA::Index)))
        for (const TIEC_Access_Config::TVariable& v : config.List_Variables())
            put(da_list, "DA_Item", IEC_DA_Attr_Names(), v.Row.Cells);

    pugi::xml_node ds_list = root.append_child("List_DataSet_Selected");
    if (Has_Entries(config.DataSet_Rows, IEC_Col(DS::Index)))
        for (const TIEC_Access_Config::TDataSet& record : config.List_DataSet()) {
            pugi::xml_node item = put(ds_list, "DataSet_Item", IEC_DataSet_Attr_Names(), record.Row.Cells);
            pugi::xml_node members = item.append_child("DataSet_List_DAs");
            // Members are filtered by IEC_Member_Kept, so leftovers of a found data set are not
            // written.
            for (const TIEC_Access_Config::TDataSet_DA& m : record.List_DAs)
                if (IEC_Member_Kept(record, m))
                    put(members, "DataSet_DA_Item", IEC_Member_Attr_Names(), m.Row.Cells);
        }
}

void Save_IEC_Access(const QString& path, const TIEC_Access_Config& config, bool keep_unreadable)
{
    pugi::xml_document doc;
    Build_IEC_Access_Document(config, doc);
    // The bytes are built before the copy is kept; if keeping the copy throws, the file is never
    // written.
    const QByteArray bytes = Xml_To_Bytes(doc, true);
    if (keep_unreadable)
        Keep_Unreadable_Copy_Or_Throw(path);
    Write_File_Atomic(path, bytes);
}

bool IEC_Has_Entries(const TGrid_Model& grid, int index_column)
{
    // This exposes Has_Entries to other files.
    return Has_Entries(grid, index_column);
}
