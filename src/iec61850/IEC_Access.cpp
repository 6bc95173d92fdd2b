#include "IEC_Access.h"

#include "Number_Text.h"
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

constexpr quint32 Ref_Blue = 0xE0FAFE;
constexpr quint32 Net_Yellow = 0xFFFFA8;
constexpr quint32 Trigger_Green = 0xCAFFCA;
constexpr quint32 Memory_Pink = 0xFCD6F4;
constexpr quint32 Convert_Orange = 0xFFD8B0;

TGrid_Column Column(const QString& header, int width, TGrid_Editor editor, std::optional<quint32> background,
                    const QStringList& items = {})
{
    TGrid_Column c;
    c.Header = header;
    c.Width = width;
    c.Editor = editor;
    c.Background = background;
    c.Items = items;
    return c;
}

const QStringList& Start_Bits()
{
    static const QStringList items = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                      QStringLiteral("6"), QStringLiteral("7")};
    return items;
}

const QStringList& Conversions()
{
    static const QStringList items = {QStringLiteral("None"), QStringLiteral("ItoF/FtoI")};
    return items;
}

QList<TGrid_Column> DA_Columns()
{
    using E = TGrid_Editor;
    // Headers of grid columns 1..16 (the window sets them again from the
    // language in use).
    const auto h = [](int c) { return Default_Text(IEC_Access_Texts.Var_Headers[c - 1]); };
    return {
        Column(h(1), 60, E::Text, {}),
        Column(h(2), 60, E::Read_Only, Ref_Blue),
        Column(h(3), 30, E::Read_Only, Ref_Blue),
        Column(h(4), 150, E::Read_Only, Ref_Blue),
        Column(h(5), 70, E::Text, Net_Yellow),
        Column(h(6), 45, E::Text, Net_Yellow),
        Column(h(7), 70, E::Check_Box, Trigger_Green),
        Column(h(8), 50, E::Check_Box, Trigger_Green),
        Column(h(9), 60, E::Check_Box, Trigger_Green),
        Column(h(10), 64, E::Text, Trigger_Green),
        Column(h(11), 55, E::Text, Memory_Pink),
        Column(h(12), 70, E::Drop_Down, Memory_Pink, Start_Bits()),
        Column(h(13), 60, E::Drop_Down, Convert_Orange, {QStringLiteral("Read"), QStringLiteral("Write")}),
        Column(h(14), 70, E::Drop_Down, Convert_Orange, Conversions()),
        Column(h(15), 64, E::Text, Convert_Orange),
        Column(h(16), 150, E::Text, {}),
    };
}

QList<TGrid_Column> DataSet_Columns()
{
    using E = TGrid_Editor;
    // Headers of grid columns 1..8 (the window sets them again from the
    // language in use).
    const auto h = [](int c) { return Default_Text(Text_IEC_DataSet_Headers + c); };
    return {
        Column(h(1), 60, E::Text, {}),
        Column(h(2), 150, E::Read_Only, Ref_Blue),
        Column(h(3), 80, E::Read_Only, Ref_Blue),
        Column(h(4), 60, E::Check_Box, Convert_Orange),
        Column(h(5), 70, E::Text, Net_Yellow),
        Column(h(6), 45, E::Text, Net_Yellow),
        Column(h(7), 70, E::Text, Trigger_Green),
        Column(h(8), 100, E::Text, {}),
    };
}

QList<TGrid_Column> Member_Columns()
{
    using E = TGrid_Editor;
    const auto h = [](int c) { return Default_Text(Text_IEC_Member_Headers + c); };
    return {
        Column(h(1), 60, E::Read_Only, Ref_Blue),
        Column(h(2), 150, E::Read_Only, Ref_Blue),
        Column(h(3), 55, E::Text, Memory_Pink),
        Column(h(4), 70, E::Drop_Down, Memory_Pink, Start_Bits()),
        Column(h(5), 70, E::Drop_Down, Convert_Orange, Conversions()),
        Column(h(6), 64, E::Text, Convert_Orange),
        Column(h(7), 150, E::Text, {}),
    };
}

void Init_Grid(TGrid_Model& grid, const QList<TGrid_Column>& columns, int row_number_header)
{
    grid.Set_Columns(columns);
    grid.Set_Row_Number_Column(Default_Text(row_number_header), 40);
    grid.Set_Row_Count(1);
}

// A table holds entries unless its only row has an empty Index cell.
bool Has_Entries(const TGrid_Model& grid, int index_column)
{
    const int rows = grid.rowCount();
    return rows > 1 || (rows == 1 && !grid.Cell(0, index_column).isEmpty());
}

void Swap_Rows(TGrid_Model& grid, int a, int b)
{
    TGrid_Update batch(grid);
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QString t = grid.Cell(a, c);
        grid.Set_Cell(a, c, grid.Cell(b, c));
        grid.Set_Cell(b, c, t);
    }
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A "FileName" names a file inside the catalogue folder, never a path.
bool Is_Plain_File_Name(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString From_View(std::string_view v)
{
    return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

// The IP Address and Port cells a row naming device gets: empty without a
// device or an address in its file.
std::pair<QString, QString> Address_Of(const TIEC_Device* device)
{
    const QString ip = device ? device->IP_Address() : QString();
    return {ip, ip.isEmpty() ? QString() : QString::number(IEC_MMS_Port)};
}

// The members of a data-set row as the data set now has them (see
// Load_IEC_Access): stored holds the file's members in file order. Without a
// data set, the stored members as they are.
std::vector<TIEC_Access_Config::TDataSet_DA> Follow_Members(const TIEC_DataSet* data_set,
                                                            std::vector<TIEC_Access_Config::TDataSet_DA> stored)
{
    using TMember = TIEC_Access_Config::TDataSet_DA;
    if (!data_set)
        return stored;
    const std::vector<TIEC_DataSet_Member>& members = data_set->List_DA();
    const std::size_t n = members.size();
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
        QHash<QString, TQueue> by_key;
        for (std::size_t j = 0; j < n; ++j)
            if (stored_of[j] < 0)
                by_key[key_of_member(members[j])].Members.append(static_cast<int>(j));
        for (std::size_t k = 0; k < stored.size(); ++k) {
            if (matched[k])
                continue;
            const auto it = by_key.find(key_of_stored(stored[k]));
            if (it == by_key.end() || it->Next >= it->Members.size())
                continue;
            stored_of[static_cast<std::size_t>(it->Members[it->Next++])] = static_cast<int>(k);
            matched[k] = true;
        }
    };
    // Reference and bType first; then what is left by Reference alone: the
    // same member with another bType.
    const QChar sep(0);
    match([&](const TIEC_DataSet_Member& m) { return m.Reference() + sep + m.bType(); },
          [&](const TMember& m) { return m.Stored_Reference + sep + m.Stored_bType; });
    match([](const TIEC_DataSet_Member& m) { return m.Reference(); },
          [](const TMember& m) { return m.Stored_Reference; });

    std::vector<TMember> list;
    list.reserve(n + stored.size());
    for (std::size_t j = 0; j < n; ++j) {
        if (stored_of[j] >= 0) {
            list.push_back(stored[static_cast<std::size_t>(stored_of[j])]);
        } else {
            list.emplace_back();
            list.back().Origin = TIEC_Access_Config::TOrigin::New;
        }
        list.back().Select_DA = &members[j];
    }
    for (std::size_t k = 0; k < stored.size(); ++k)
        if (!matched[k])
            list.push_back(std::move(stored[k]));
    return list;
}

} // namespace

// ---------------------------------------------------------------------------

void TIEC_Grid_Model::Set_Mark(int column, TMark mark)
{
    Mark_Column = mark ? column : -1;
    Mark = std::move(mark);
    Marks_Changed();
}

void TIEC_Grid_Model::Marks_Changed()
{
    if (Mark_Column >= 0 && Mark_Column < columnCount() && rowCount() > 0)
        emit dataChanged(index(0, Mark_Column), index(rowCount() - 1, Mark_Column),
                         {Grid_Background_Role, Qt::ToolTipRole});
}

QVariant TIEC_Grid_Model::data(const QModelIndex& index, int role) const
{
    if ((role == Grid_Background_Role || role == Qt::ToolTipRole) && Mark && index.isValid() && index.model() == this &&
        index.column() == Mark_Column) {
        const QString hint = Mark(index.row());
        if (!hint.isEmpty())
            return role == Grid_Background_Role ? QVariant(uint(IEC_Revision_Colour)) : QVariant(hint);
    }
    return TGrid_Model::data(index, role);
}

// ---------------------------------------------------------------------------

TIEC_Access_Config::TIEC_Access_Config()
{
    Init_Grid(DA_Rows, DA_Columns(), 1218);
    Init_Grid(DataSet_Rows, DataSet_Columns(), Text_IEC_DataSet_Headers);
    Init_Grid(Member_Rows, Member_Columns(), Text_IEC_Member_Headers);
    List_DataSet.resize(1);
    // Member_Rows shows the record's members: whatever changes its cells
    // (a user's edit, a pasted block, undo) changes the record.
    QObject::connect(&Member_Rows, &QAbstractItemModel::dataChanged, &Member_Rows,
                     [this](const QModelIndex& top_left, const QModelIndex& bottom_right, const QList<int>& roles) {
                         // The revision marks' repaint comes here too: only texts count.
                         if (Showing ||
                             (!roles.isEmpty() && !roles.contains(Qt::EditRole) && !roles.contains(Qt::DisplayRole)))
                             return;
                         for (int r = top_left.row(); r <= bottom_right.row(); ++r)
                             for (int c = top_left.column(); c <= bottom_right.column(); ++c)
                                 Member_Edited(r, c);
                     });

    // The report depends on the cells up to Reference of the two tables and
    // on the records, which change only with the tables' rows or with the
    // members shown again.
    const auto watch = [this](TIEC_Grid_Model& grid, int last_column) {
        QObject::connect(&grid, &QAbstractItemModel::dataChanged, &grid,
                         [this, last_column](const QModelIndex& top_left, const QModelIndex&, const QList<int>& roles) {
                             // The marks' own repaint comes here too: only texts count.
                             if (!roles.isEmpty() && !roles.contains(Qt::EditRole) && !roles.contains(Qt::DisplayRole))
                                 return;
                             if (top_left.column() <= last_column)
                                 Revision_Stale();
                         });
        QObject::connect(&grid, &QAbstractItemModel::rowsInserted, &grid, [this] { Revision_Stale(); });
        QObject::connect(&grid, &QAbstractItemModel::rowsRemoved, &grid, [this] { Revision_Stale(); });
        QObject::connect(&grid, &QAbstractItemModel::modelReset, &grid, [this] { Revision_Stale(); });
    };
    watch(DA_Rows, IEC_Col(DA::Reference));
    watch(DataSet_Rows, IEC_Col(DS::Reference));
    watch(Member_Rows, -1);
    using TTable = TIEC_Difference::TTable;
    DA_Rows.Set_Mark(IEC_Col(DA::Reference), [this](int row) { return Mark_Of(TTable::Variables, row); });
    DataSet_Rows.Set_Mark(IEC_Col(DS::Reference), [this](int row) { return Mark_Of(TTable::DataSet, row); });
    Member_Rows.Set_Mark(IEC_Col(MB::Reference), [this](int row) { return Member_Mark_Of(row); });
}

TIEC_Access_Config::~TIEC_Access_Config()
{
    // The grids outlive nothing of this object's: no mark is asked for while
    // they go.
    DA_Rows.Set_Mark(-1, {});
    DataSet_Rows.Set_Mark(-1, {});
    Member_Rows.Set_Mark(-1, {});
    QObject::disconnect(&DA_Rows, nullptr, &DA_Rows, nullptr);
    QObject::disconnect(&DataSet_Rows, nullptr, &DataSet_Rows, nullptr);
    QObject::disconnect(&Member_Rows, nullptr, &Member_Rows, nullptr);
}

void TIEC_Access_Config::Revision_Stale()
{
    Revision_Made = false;
    DA_Rows.Marks_Changed();
    DataSet_Rows.Marks_Changed();
    Member_Rows.Marks_Changed();
    if (Revision_Changed)
        Revision_Changed();
}

void TIEC_Access_Config::Make_Revision() const
{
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
            lines << (d.Is_Member() ? d.Reference + QStringLiteral(": ") + change : change);
        }
    return lines.join(QLatin1Char('\n'));
}

QString TIEC_Access_Config::Member_Mark_Of(int member_row) const
{
    if (Shown_Row < 0)
        return QString();
    const TIEC_Text_Of& text_of = Text_Of ? Text_Of : TIEC_Text_Of(Default_Text);
    QStringList lines;
    for (const TIEC_Difference& d : Revision())
        if (d.Table == TIEC_Difference::TTable::DataSet && d.Row == Shown_Row && d.Member_Row == member_row)
            lines << IEC_Difference_Change(d, text_of);
    return lines.join(QLatin1Char('\n'));
}

void TIEC_Access_Config::Clear()
{
    // Records point into the devices: they go first.
    Shown_Row = -1;
    List_DataSet.clear();
    List_DataSet.resize(1);
    List_IEC_Dev.clear();
    DA_Rows.Set_Row_Count(1);
    DataSet_Rows.Set_Row_Count(1);
    Member_Rows.Set_Row_Count(1);
}

const TIEC_Device* TIEC_Access_Config::Device(int index) const
{
    if (index < 0 || index >= static_cast<int>(List_IEC_Dev.size()))
        return nullptr;
    return List_IEC_Dev[static_cast<std::size_t>(index)].Device.get();
}

const TIEC_DataSet* TIEC_Access_Config::Get_DataSet(int index, const QString& reference) const
{
    const TIEC_Device* dev = Device(index);
    if (!dev)
        return nullptr;
    for (const TIEC_LDevice& ld : dev->List_LDevice())
        for (const TIEC_LN& ln : ld.List_LN())
            for (const TIEC_DataSet& ds : ln.List_DataSet())
                if (ds.Reference() == reference)
                    return &ds;
    return nullptr;
}

int TIEC_Access_Config::Target_Row(const TGrid_Model& grid, int index_column)
{
    if (grid.rowCount() == 1 && grid.Cell(0, index_column).isEmpty())
        return 0;
    return grid.rowCount();
}

void TIEC_Access_Config::Empty_Row(TGrid_Model& grid, int row)
{
    TGrid_Update batch(grid);
    for (int c = 0; c < grid.columnCount(); ++c)
        grid.Set_Cell(row, c, QString());
}

int TIEC_Access_Config::Add_DA(int device_index, const TIEC_DA& da)
{
    const int row = Target_Row(DA_Rows, IEC_Col(DA::Index));
    QStringList cells;
    cells.resize(IEC_DA_Attr_Count);
    cells[IEC_Col(DA::Index)] = QString::number(device_index);
    cells[IEC_Col(DA::bType)] = da.bType();
    cells[IEC_Col(DA::fc)] = da.FC();
    cells[IEC_Col(DA::Reference)] = da.Reference();
    std::tie(cells[IEC_Col(DA::IPAddress)], cells[IEC_Col(DA::Port)]) = Address_Of(Device(device_index));
    for (DA c : {DA::OnChange, DA::OnCMD, DA::OnTimer})
        cells[IEC_Col(c)] = QStringLiteral("N");
    if (row == DA_Rows.rowCount()) {
        DA_Rows.Insert_Row(row, cells);
    } else {
        TGrid_Update batch(DA_Rows);
        for (int c = 0; c < IEC_DA_Attr_Count; ++c)
            DA_Rows.Set_Cell(row, c, cells[c]);
    }
    return row;
}

int TIEC_Access_Config::Add_DataSet(int device_index, const TIEC_DataSet& data_set)
{
    const int row = Target_Row(DataSet_Rows, IEC_Col(DS::Index));
    QStringList cells;
    cells.resize(IEC_DataSet_Attr_Count);
    cells[IEC_Col(DS::Index)] = QString::number(device_index);
    cells[IEC_Col(DS::Reference)] = data_set.Reference();
    cells[IEC_Col(DS::GooseName)] = data_set.GooseName();
    cells[IEC_Col(DS::EnGoose)] = data_set.GooseName().isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
    std::tie(cells[IEC_Col(DS::IPAddress)], cells[IEC_Col(DS::Port)]) = Address_Of(Device(device_index));

    TDataSet record;
    record.Select_DataSet = &data_set;
    record.List_DAs.resize(data_set.List_DA().size());
    for (std::size_t m = 0; m < record.List_DAs.size(); ++m)
        record.List_DAs[m].Select_DA = &data_set.List_DA()[m];

    if (row == DataSet_Rows.rowCount()) {
        List_DataSet.push_back(std::move(record));
        DataSet_Rows.Insert_Row(row, cells);
    } else {
        List_DataSet[static_cast<std::size_t>(row)] = std::move(record);
        TGrid_Update batch(DataSet_Rows);
        for (int c = 0; c < IEC_DataSet_Attr_Count; ++c)
            DataSet_Rows.Set_Cell(row, c, cells[c]);
    }
    if (Shown_Row == row)
        Show_DataSet_DAs(row);
    return row;
}

bool TIEC_Access_Config::Remove_DA_Row(int row)
{
    if (row < 0 || row >= DA_Rows.rowCount())
        return false;
    if (DA_Rows.rowCount() == 1)
        Empty_Row(DA_Rows, 0);
    else
        DA_Rows.Remove_Row(row);
    return true;
}

bool TIEC_Access_Config::Remove_DataSet_Row(int row)
{
    if (row < 0 || row >= DataSet_Rows.rowCount())
        return false;
    if (DataSet_Rows.rowCount() == 1) {
        List_DataSet[0] = TDataSet();
        Empty_Row(DataSet_Rows, 0);
    } else {
        List_DataSet.erase(List_DataSet.begin() + row);
        DataSet_Rows.Remove_Row(row);
    }
    // The members shown must never be those of a record that moved or went.
    if (Shown_Row >= 0)
        Show_DataSet_DAs(qMin(Shown_Row, DataSet_Rows.rowCount() - 1));
    return true;
}

int TIEC_Access_Config::Move_DA_Row(int row, int delta)
{
    const int to = row + delta;
    if ((delta != -1 && delta != 1) || row < 0 || row >= DA_Rows.rowCount() || to < 0 || to >= DA_Rows.rowCount())
        return -1;
    Swap_Rows(DA_Rows, row, to);
    return to;
}

int TIEC_Access_Config::Move_DataSet_Row(int row, int delta)
{
    const int to = row + delta;
    if ((delta != -1 && delta != 1) || row < 0 || row >= DataSet_Rows.rowCount() || to < 0 ||
        to >= DataSet_Rows.rowCount())
        return -1;
    Swap_Rows(DataSet_Rows, row, to);
    std::swap(List_DataSet[static_cast<std::size_t>(row)], List_DataSet[static_cast<std::size_t>(to)]);
    if (Shown_Row == row)
        Shown_Row = to;
    else if (Shown_Row == to)
        Shown_Row = row;
    return to;
}

int TIEC_Access_Config::Fill_Addresses()
{
    int filled = 0;
    const auto fill = [&](TGrid_Model& grid, int index, int ip, int port) {
        TGrid_Update batch(grid);
        for (int r = 0; r < grid.rowCount(); ++r) {
            const auto [address, mms] = Address_Of(Device(Str_To_Int_Def(grid.Cell(r, index), -1)));
            if (address.isEmpty())
                continue;
            for (const auto& [column, text] : {std::pair{ip, address}, std::pair{port, mms}})
                if (grid.Cell(r, column).trimmed().isEmpty()) {
                    grid.Set_Cell(r, column, text);
                    ++filled;
                }
        }
    };
    fill(DA_Rows, IEC_Col(DA::Index), IEC_Col(DA::IPAddress), IEC_Col(DA::Port));
    fill(DataSet_Rows, IEC_Col(DS::Index), IEC_Col(DS::IPAddress), IEC_Col(DS::Port));
    return filled;
}

bool TIEC_Access_Config::Device_In_Use(int p) const
{
    const auto uses = [p](const TGrid_Model& grid, int column) {
        for (int r = 0; r < grid.rowCount(); ++r)
            if (Str_To_Int_Def(grid.Cell(r, column), -1) == p)
                return true;
        return false;
    };
    if (uses(DA_Rows, IEC_Col(DA::Index)) || uses(DataSet_Rows, IEC_Col(DS::Index)))
        return true;
    // The Index cell is typed text: a record whose cell was changed still
    // points into the device its data set came from, and must keep it.
    const TIEC_Device* dev = Device(p);
    if (!dev)
        return false;
    for (const TDataSet& record : List_DataSet) {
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
    if (p < 0 || p >= static_cast<int>(List_IEC_Dev.size()) || Device_In_Use(p))
        return false;
    // No record points into the device (Device_In_Use).
    TIEC_Dev_Entry entry = Take_Device(p);
    if (removed)
        *removed = std::move(entry);
    const auto lower = [p](TGrid_Model& grid, int column) {
        TGrid_Update batch(grid);
        for (int r = 0; r < grid.rowCount(); ++r) {
            int v = 0;
            if (Str_To_Int(grid.Cell(r, column), v) && v > p)
                grid.Set_Cell(r, column, QString::number(v - 1));
        }
    };
    lower(DA_Rows, IEC_Col(DA::Index));
    lower(DataSet_Rows, IEC_Col(DS::Index));
    Revision_Stale();
    return true;
}

TIEC_Dev_Entry TIEC_Access_Config::Take_Device(int p)
{
    TIEC_Dev_Entry entry = std::move(List_IEC_Dev[static_cast<std::size_t>(p)]);
    List_IEC_Dev.erase(List_IEC_Dev.begin() + p);
    return entry;
}

void TIEC_Access_Config::Put_Device(int p, TIEC_Dev_Entry entry)
{
    List_IEC_Dev.insert(List_IEC_Dev.begin() + p, std::move(entry));
}

TIEC_Access_Config::TTables TIEC_Access_Config::Tables() const
{
    TTables t;
    t.DA = DA_Rows.Rows_Texts(0);
    t.DataSets = DataSet_Rows.Rows_Texts(0);
    t.Records = List_DataSet;
    t.Records.resize(static_cast<std::size_t>(t.DataSets.size()));
    return t;
}

TIEC_Access_Config::TTables_Change TIEC_Access_Config::Tables_Change(const TTables& before, const TTables& after)
{
    TTables_Change change;
    change.DA = Grid_Rows_Change(0, before.DA, after.DA);
    // A data-set row and its record are one: they are kept or changed together.
    const auto same = [&](qsizetype i, qsizetype j) {
        return before.DataSets.at(i) == after.DataSets.at(j) &&
               before.Records[static_cast<std::size_t>(i)] == after.Records[static_cast<std::size_t>(j)];
    };
    const qsizetype nb = before.DataSets.size();
    const qsizetype na = after.DataSets.size();
    qsizetype head = 0;
    while (head < nb && head < na && same(head, head))
        ++head;
    qsizetype tail = 0;
    while (tail < nb - head && tail < na - head && same(nb - 1 - tail, na - 1 - tail))
        ++tail;
    change.DataSets.First = static_cast<int>(head);
    change.DataSets.Before = before.DataSets.mid(head, nb - head - tail);
    change.DataSets.After = after.DataSets.mid(head, na - head - tail);
    change.Records_Before.assign(before.Records.begin() + head, before.Records.begin() + (nb - tail));
    change.Records_After.assign(after.Records.begin() + head, after.Records.begin() + (na - tail));
    return change;
}

void TIEC_Access_Config::Apply_Tables_Change(const TTables_Change& change, bool undo)
{
    Apply_Grid_Rows_Change(DA_Rows, change.DA, undo);
    if (change.DataSets.Empty())
        return;
    Apply_Grid_Rows_Change(DataSet_Rows, change.DataSets, undo);
    const std::vector<TDataSet>& from = undo ? change.Records_After : change.Records_Before;
    const std::vector<TDataSet>& to = undo ? change.Records_Before : change.Records_After;
    const auto first = List_DataSet.begin() + change.DataSets.First;
    List_DataSet.erase(first, first + static_cast<std::ptrdiff_t>(from.size()));
    List_DataSet.insert(List_DataSet.begin() + change.DataSets.First, to.begin(), to.end());
    if (Shown_Row >= 0)
        Show_DataSet_DAs(qMin(Shown_Row, DataSet_Rows.rowCount() - 1));
}

void TIEC_Access_Config::Show_DataSet_DAs(int row)
{
    Shown_Row = (row >= 0 && row < static_cast<int>(List_DataSet.size())) ? row : -1;
    const std::vector<TDataSet_DA>* members =
        Shown_Row >= 0 ? &List_DataSet[static_cast<std::size_t>(Shown_Row)].List_DAs : nullptr;
    QList<QStringList> rows;
    if (members) {
        rows.reserve(static_cast<qsizetype>(members->size()));
        for (const TDataSet_DA& m : *members)
            rows.append({m.bType(), m.Reference(), m.Position, m.bitAddress, m.conversion, m.multFactor, m.Mnemonic});
    }
    if (rows.isEmpty())
        rows.append(QStringList());
    // As many rows as shown: rewritten in place, so the view keeps its
    // current cell (undo of a member's edit, another data set of as many).
    Showing = true;
    if (Member_Rows.rowCount() == rows.size())
        Member_Rows.Replace_Rows(0, static_cast<int>(rows.size()), rows);
    else
        Member_Rows.Set_Rows(rows);
    Showing = false;
}

void TIEC_Access_Config::Member_Edited(int row, int column)
{
    if (Shown_Row < 0 || Shown_Row >= static_cast<int>(List_DataSet.size()))
        return;
    std::vector<TDataSet_DA>& members = List_DataSet[static_cast<std::size_t>(Shown_Row)].List_DAs;
    if (row < 0 || row >= static_cast<int>(members.size()))
        return;
    TDataSet_DA& m = members[static_cast<std::size_t>(row)];
    const QString text = Member_Rows.Cell(row, column);
    switch (static_cast<MB>(column)) {
    case MB::Position:
        m.Position = text;
        break;
    case MB::StartBit:
        m.bitAddress = text;
        break;
    case MB::Convertion:
        m.conversion = text;
        break;
    case MB::MoltFact:
        m.multFactor = text;
        break;
    case MB::Mnemonic:
        m.Mnemonic = text;
        break;
    default:
        break;
    }
}

bool IEC_Member_Kept(const TIEC_Access_Config::TDataSet& record, const TIEC_Access_Config::TDataSet_DA& m)
{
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
    config.Clear();
    TIEC_Load_Report report;
    TIEC_Client_Document doc;
    const TXml_Load_Result read = doc.Read(path);
    if (read.Status == TXml_Status::Missing) {
        report.Status = TXml_Status::Missing;
        return report;
    }
    const QString file = Native(path);
    QList<QStringList> da_rows;
    QList<QStringList> ds_rows;
    std::vector<TIEC_Access_Config::TDataSet> records;
    // Whatever stops the load, the tables get the rows read before.
    const auto finish = [&](const QString& fault) {
        if (!da_rows.isEmpty())
            config.DA_Rows.Set_Rows(da_rows);
        if (!ds_rows.isEmpty()) {
            config.DataSet_Rows.Set_Rows(ds_rows);
            config.List_DataSet = std::move(records);
        }
        if (!fault.isEmpty()) {
            report.Status = TXml_Status::Malformed;
            report.Message = fault;
        }
        return report;
    };

    if (!doc.Has_Root())
        return finish(read.Message);
    if (!doc.Has_ICD_List())
        return finish(QStringLiteral("%1: the element \"List_ICD_Files\" is missing.").arg(file));

    // 1. The SCL files.
    const auto icd_files = doc.ICD_Files();
    for (std::size_t i = 0; i < icd_files.size(); ++i) {
        const pugi::xml_node n = icd_files[i];
        if (!doc.Attr_Present(n, "FileName"))
            return finish(QStringLiteral("%1: SCL file %2 of the list: the attribute \"FileName\" is missing.")
                              .arg(file)
                              .arg(i + 1));
        if (scope == TIEC_Load_Scope::Tables_Only)
            continue;
        TIEC_Dev_Entry e;
        e.File_Name = doc.Text(n, "FileName");
        e.Stored_Name = doc.Text(n, "Name");
        const QString scl = catalogue_dir + QLatin1Char('/') + e.File_Name;
        if (!Is_Plain_File_Name(e.File_Name)) {
            e.State = TIEC_Dev_Entry::TState::Unreadable;
            e.Problem = QStringLiteral("%1: SCL file %2 of the list: \"%3\" is not a file name of the catalogue.")
                            .arg(file)
                            .arg(i + 1)
                            .arg(e.File_Name);
        } else if (!QFileInfo::exists(scl)) {
            e.State = TIEC_Dev_Entry::TState::Missing;
            e.Problem = QStringLiteral("%1: file not found").arg(Native(scl));
        } else {
            try {
                e.Device = std::make_unique<TIEC_Device>(scl, e.Stored_Name);
            } catch (const TTessitor_Error& error) {
                e.State = TIEC_Dev_Entry::TState::Unreadable;
                e.Problem = error.message();
            }
        }
        if (!e.Device)
            e.Device = std::make_unique<TIEC_Device>();
        if (!e.Readable())
            report.Warnings << e.Problem;
        config.List_IEC_Dev.push_back(std::move(e));
    }

    // 2. The variables.
    if (!doc.Has_DA_List())
        return finish(read.Message);
    const auto da_items = doc.DA_Items();
    da_rows.reserve(static_cast<qsizetype>(da_items.size()));
    std::array<std::string_view, IEC_DA_Attr_Count> va;
    std::array<bool, IEC_DA_Attr_Count> vp;
    for (std::size_t i = 0; i < da_items.size(); ++i) {
        doc.Values(da_items[i], va, vp);
        for (int c = 0; c < IEC_DA_Attr_Count; ++c)
            if (!vp[static_cast<std::size_t>(c)])
                return finish(QStringLiteral("%1: variable %2 (Reference \"%3\"): the attribute \"%4\" is missing.")
                                  .arg(file)
                                  .arg(i + 1)
                                  .arg(From_View(va[IEC_Col(DA::Reference)]),
                                       QLatin1String(IEC_DA_Attr_Names()[static_cast<std::size_t>(c)].data())));
        QStringList row;
        row.reserve(IEC_DA_Attr_Count);
        for (const std::string_view v : va)
            row.append(From_View(v));
        da_rows.append(std::move(row));
    }

    // 3. The data sets and their members.
    const auto data_sets = doc.DataSets();
    ds_rows.reserve(static_cast<qsizetype>(data_sets.size()));
    records.reserve(data_sets.size());
    std::array<std::string_view, IEC_DataSet_Attr_Count> dv;
    std::array<bool, IEC_DataSet_Attr_Count> dp;
    std::array<std::string_view, IEC_Member_Attr_Count> mv;
    std::array<bool, IEC_Member_Attr_Count> mp;
    for (std::size_t d = 0; d < data_sets.size(); ++d) {
        doc.Values(data_sets[d].Item, dv, dp);
        const QString reference = From_View(dv[IEC_Col(DS::Reference)]);
        for (int c = 0; c < IEC_DataSet_Attr_Count; ++c)
            if (!dp[static_cast<std::size_t>(c)])
                return finish(
                    QStringLiteral("%1: data set %2 (Reference \"%3\"): the attribute \"%4\" is missing.")
                        .arg(file)
                        .arg(d + 1)
                        .arg(reference, QLatin1String(IEC_DataSet_Attr_Names()[static_cast<std::size_t>(c)].data())));
        int index = 0;
        if (!Str_To_Int_Utf8(dv[IEC_Col(DS::Index)].data(), index))
            return finish(QStringLiteral("%1: data set %2 (Reference \"%3\"): the Index \"%4\" is not an integer.")
                              .arg(file)
                              .arg(d + 1)
                              .arg(reference, From_View(dv[IEC_Col(DS::Index)])));
        QStringList row;
        row.reserve(IEC_DataSet_Attr_Count);
        for (const std::string_view v : dv)
            row.append(From_View(v));
        ds_rows.append(std::move(row));

        TIEC_Access_Config::TDataSet record;
        if (scope == TIEC_Load_Scope::Everything) {
            record.Loaded = true;
            record.Select_DataSet = config.Get_DataSet(index, reference);
            const auto& stored = data_sets[d].Members;
            std::vector<TIEC_Access_Config::TDataSet_DA> members;
            members.reserve(stored.size());
            for (std::size_t k = 0; k < stored.size(); ++k) {
                doc.Values(stored[k], mv, mp);
                TIEC_Access_Config::TDataSet_DA m{nullptr,
                                                  From_View(mv[IEC_Col(MB::Position)]),
                                                  From_View(mv[IEC_Col(MB::StartBit)]),
                                                  From_View(mv[IEC_Col(MB::Convertion)]),
                                                  From_View(mv[IEC_Col(MB::MoltFact)]),
                                                  From_View(mv[IEC_Col(MB::Mnemonic)]),
                                                  TIEC_Access_Config::TOrigin::Stored,
                                                  static_cast<int>(k),
                                                  From_View(mv[IEC_Col(MB::bType)]),
                                                  From_View(mv[IEC_Col(MB::Reference)])};
                members.push_back(std::move(m));
            }
            record.List_DAs = Follow_Members(record.Select_DataSet, std::move(members));
        }
        records.push_back(std::move(record));
    }
    return finish(read.Status == TXml_Status::Ok ? QString() : read.Message);
}

void Build_IEC_Access_Document(const TIEC_Access_Config& config, pugi::xml_document& doc)
{
    doc.reset();
    TUtf8_Buffer utf8;
    const auto set = [&utf8](pugi::xml_attribute& a, const QString& text) {
        const std::string_view v = utf8(text);
        a.set_value(v.data(), v.size());
        a = a.next_attribute();
    };
    pugi::xml_node root = doc.append_child("IEC_68850_Client");
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.001");
    const TXml_Row_Maker variable_of(root, "DA_Item", IEC_DA_Attr_Names());
    const TXml_Row_Maker data_set_of(root, "DataSet_Item", IEC_DataSet_Attr_Names());
    const TXml_Row_Maker member_of(root, "DataSet_DA_Item", IEC_Member_Attr_Names());

    pugi::xml_node icd = root.append_child("List_ICD_Files");
    for (const TIEC_Dev_Entry& e : config.List_IEC_Dev) {
        pugi::xml_node f = icd.append_child("ICD_File");
        pugi::xml_attribute name = f.append_attribute("Name");
        set(name, e.IED_Name());
        pugi::xml_attribute file = f.append_attribute("FileName");
        set(file, e.File_Name);
    }

    pugi::xml_node da_list = root.append_child("List_DA_Selected");
    const TGrid_Model& vars = config.DA_Rows;
    if (Has_Entries(vars, IEC_Col(DA::Index)))
        for (int r = 0; r < vars.rowCount(); ++r) {
            pugi::xml_attribute a = variable_of.Append(da_list).first_attribute();
            for (int c = 0; c < IEC_DA_Attr_Count; ++c)
                set(a, vars.Cell(r, c));
        }

    pugi::xml_node ds_list = root.append_child("List_DataSet_Selected");
    const TGrid_Model& sets = config.DataSet_Rows;
    if (Has_Entries(sets, IEC_Col(DS::Index)))
        for (int r = 0; r < sets.rowCount(); ++r) {
            pugi::xml_node item = data_set_of.Append(ds_list);
            pugi::xml_attribute a = item.first_attribute();
            for (int c = 0; c < IEC_DataSet_Attr_Count; ++c)
                set(a, sets.Cell(r, c));
            pugi::xml_node members = item.append_child("DataSet_List_DAs");
            if (r >= static_cast<int>(config.List_DataSet.size()))
                continue;
            const TIEC_Access_Config::TDataSet& record = config.List_DataSet[static_cast<std::size_t>(r)];
            for (const TIEC_Access_Config::TDataSet_DA& m : record.List_DAs) {
                if (!IEC_Member_Kept(record, m))
                    continue;
                // In the order of the member attributes.
                pugi::xml_attribute ma = member_of.Append(members).first_attribute();
                set(ma, m.bType());
                set(ma, m.Reference());
                set(ma, m.Position);
                set(ma, m.bitAddress);
                set(ma, m.conversion);
                set(ma, m.multFactor);
                set(ma, m.Mnemonic);
            }
        }
}

void Save_IEC_Access(const QString& path, const TIEC_Access_Config& config, bool keep_unreadable)
{
    pugi::xml_document doc;
    Build_IEC_Access_Document(config, doc);
    const QByteArray bytes = Xml_To_Bytes(doc, true);
    if (keep_unreadable)
        Keep_Unreadable_Copy_Or_Throw(path);
    Write_File_Atomic(path, bytes);
}

bool IEC_Has_Entries(const TGrid_Model& grid, int index_column)
{
    return Has_Entries(grid, index_column);
}
