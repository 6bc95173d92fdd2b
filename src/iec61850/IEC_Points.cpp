/*
 * Exports the three IEC 61850 access tables (variables, data sets and data-set members) as CSV,
 * and imports them back by resolving each row against the device its Index names in the SCL file
 * list. Each import works on a copy of the records. It reads the CSV, keeps the old records on
 * append, checks every row and collects faults with their CSV line and column key. It returns
 * either the new contents or, when any fault was found, empty contents with the faults. The
 * matching Apply function writes a result into the configuration. Member import finds the data-set
 * rows already in config, so new data-set rows must be applied before members can name them.
 * TDevices turns Index cells into devices and builds each device's leaf-attribute index only once.
 */
#include "IEC_Points.h"

#include "IEC_Access_Check.h"
#include "IEC_Client_File.h"
#include "Number_Text.h"

#include <QHash>
#include <array>
#include <map>

namespace {

using DA = TIEC_DA_Attr;
using DS = TIEC_DataSet_Attr;
using MB = TIEC_Member_Attr;
using TConfig = TIEC_Access_Config;

// Columns of a member record before the member's own attributes.
constexpr int Member_Key_Columns = 2;
// Positions of the two data-set key columns in a member record and in IEC_Member_Keys; the
// member's own attributes follow from column 2.
constexpr int Member_DataSet_Index = 0;
constexpr int Member_DataSet_Reference = 1;

// Column of a member attribute in a CSV member record. For example, the attribute whose enum value
// is 0 is column 2, shifted past the two key columns.
constexpr int Member_Col(MB a)
{
    return Member_Key_Columns + static_cast<int>(a);
}

// CSV key of an attribute, used as the column name of a fault; the name from IEC_Attr_Name is read
// as Latin-1.
QString Key(DA a)
{
    return QLatin1String(IEC_Attr_Name(a));
}
QString Key(DS a)
{
    return QLatin1String(IEC_Attr_Name(a));
}
// Key of a member record's column by its position, for naming the column of a member fault; column
// must lie inside IEC_Member_Keys.
QString Member_Key(int column)
{
    const std::string_view k = IEC_Member_Keys()[size_t(column)];
    return QString::fromLatin1(k.data(), qsizetype(k.size()));
}

// Writes the key line, then one line per record with its cells as they stand. A table whose only
// row is the empty one (IEC_Has_Entries false) gives the key line alone, so re-importing it adds
// no empty record.
template <typename TRecord>
QByteArray Export_Records(const TIEC_Records_Model<TRecord>& model, int index_column,
                          std::span<const std::string_view> keys, QChar separator)
{
    TCsv_Writer csv(separator);
    csv.Add(keys);
    if (IEC_Has_Entries(model, index_column))
        for (const TRecord& r : model.Records())
            csv.Add(QList<QString>(r.Row.Cells.begin(), r.Row.Cells.end()));
    return csv.Bytes();
}

// The records a table keeps before the imported ones: none without append,
// and none when its only row is the empty one (an added row fills it).
template <typename TRecord>
std::vector<TRecord> Kept_Records(const TIEC_Records_Model<TRecord>& model, int index_column, bool append)
{
    if (append && IEC_Has_Entries(model, index_column))
        return model.Records();
    return {};
}

template <typename TCells>
void Put_Cells(TCells& row, const QStringList& cells)
{
    // Copies from the front as many cells as both hold. Extra CSV cells are dropped, and row cells
    // beyond the CSV's keep their current value.
    std::copy_n(cells.cbegin(), std::min<qsizetype>(cells.size(), qsizetype(row.Cells.size())), row.Cells.begin());
}

// The devices that rows name by their Index, and the attributes of each
// by reference (made once per device, when a row first names it).
class TDevices
{
public:
    explicit TDevices(const TConfig& config) : Config(config) {}

    // The device an Index cell names, or nullptr with the fault in fault.
    const TIEC_Device* Device(const QString& index_text, int& index, QString& fault) const
    {
        // An empty file list is reported separately, because a range of 0 to -1 would make no
        // sense.
        const int count = int(Config.List_IEC_Dev.size());
        if (count == 0) {
            fault = QStringLiteral("the project lists no SCL file, so no device has this Index");
            return nullptr;
        }
        // Index must be an integer from 0 to count-1. With three files, "3" or "-1" fails and the
        // message gives the range 0 to 2.
        if (!Str_To_Int(index_text, index) || index < 0 || index >= count) {
            fault = QStringLiteral("\"%1\" is no device of the SCL file list (0 to %2)")
                        .arg(index_text, QString::number(count - 1));
            return nullptr;
        }
        // A listed entry whose file could not be read has no usable device; its file name and
        // problem go into the fault.
        const TIEC_Dev_Entry& e = Config.List_IEC_Dev[size_t(index)];
        if (!e.Readable()) {
            fault = QStringLiteral("device %1 (\"%2\") was not read: %3").arg(index).arg(e.File_Name, e.Problem);
            return nullptr;
        }
        return e.Device.get();
    }

    // "device 0 (IED "P1")", for messages.
    QString Name(int index) const
    {
        // index must be a position that Device already accepted, since it is used unchecked.
        return QStringLiteral("device %1 (IED \"%2\")").arg(index).arg(Config.List_IEC_Dev[size_t(index)].IED_Name());
    }

    // The data attributes without parts of device index whose reference is
    // reference.
    QList<const TIEC_DA*> Attributes(int index, const QString& reference)
    {
        // try_emplace adds an empty index only for a device not seen before, and made says it
        // still needs filling. Later rows of the same device reuse it. The device is dereferenced
        // unchecked, so index must be one that Device accepted.
        auto [it, made] = Leaves.try_emplace(index);
        if (made)
            Collect(*Config.List_IEC_Dev[size_t(index)].Device, it->second);
        // One reference can map to several leaves, one per functional constraint it occurs with;
        // the list is empty when none match.
        return it->second.values(reference);
    }

private:
    using TIndex = QMultiHash<QString, const TIEC_DA*>;

    // Only leaves (attributes without parts) enter the index, keyed by reference; a structured
    // attribute contributes its parts instead.
    static void Collect(const TIEC_DA& da, TIndex& index)
    {
        if (da.List_DA().empty())
            index.insert(da.Reference(), &da);
        for (const TIEC_DA& part : da.List_DA())
            Collect(part, index);
    }
    // Walks sub data objects and then attributes, depth first, so nested objects' leaves are
    // indexed too.
    static void Collect(const TIEC_DO& dobj, TIndex& index)
    {
        for (const TIEC_DO& sub : dobj.List_DO())
            Collect(sub, index);
        for (const TIEC_DA& da : dobj.List_DA())
            Collect(da, index);
    }
    // Walks every logical device, every logical node in it and every data object in that node.
    static void Collect(const TIEC_Device& device, TIndex& index)
    {
        for (const TIEC_LDevice& ld : device.List_LDevice())
            for (const TIEC_LN& ln : ld.List_LN())
                for (const TIEC_DO& dobj : ln.List_DO())
                    Collect(dobj, index);
    }

    // Held by reference, so a TDevices must not outlive the config it was built from.
    const TConfig& Config;
    // Leaf index per device position, filled on first use by Attributes.
    std::map<int, TIndex> Leaves;
};

// Fault text that quotes the device's own value, so the user sees what the cell should hold.
QString Disagrees(const QString& what, const QString& model_value)
{
    return QStringLiteral("does not agree with the device, whose %1 is \"%2\"").arg(what, model_value);
}

} // namespace

std::span<const std::string_view> IEC_Variable_Keys()
{
    return IEC_DA_Attr_Names();
}

std::span<const std::string_view> IEC_DataSet_Keys()
{
    return IEC_DataSet_Attr_Names();
}

std::span<const std::string_view> IEC_Member_Keys()
{
    // Built once, on the first call. It holds the two data-set key columns, then the member
    // attribute names in their order, so column k of a member record has key k.
    static const std::array<std::string_view, Member_Key_Columns + IEC_Member_Attr_Count> keys = [] {
        std::array<std::string_view, Member_Key_Columns + IEC_Member_Attr_Count> k;
        k[Member_DataSet_Index] = "DataSet_Index";
        k[Member_DataSet_Reference] = "DataSet_Reference";
        for (int i = 0; i < IEC_Member_Attr_Count; ++i)
            k[size_t(Member_Key_Columns + i)] = IEC_Member_Attr_Names()[size_t(i)];
        return k;
    }();
    return keys;
}

QByteArray Export_IEC_Variables(const TConfig& config, QChar separator)
{
    return Export_Records(config.DA_Rows, IEC_Col(DA::Index), IEC_Variable_Keys(), separator);
}

QByteArray Export_IEC_DataSets(const TConfig& config, QChar separator)
{
    return Export_Records(config.DataSet_Rows, IEC_Col(DS::Index), IEC_DataSet_Keys(), separator);
}

QByteArray Export_IEC_Members(const TConfig& config, QChar separator)
{
    TCsv_Writer csv(separator);
    csv.Add(IEC_Member_Keys());
    // With no data-set entries only the key line is written, matching Export_Records for the other
    // tables.
    if (!IEC_Has_Entries(config.DataSet_Rows, IEC_Col(DS::Index)))
        return csv.Bytes();
    for (const TConfig::TDataSet& record : config.List_DataSet())
        for (const TConfig::TDataSet_DA& m : record.List_DAs)
            if (IEC_Member_Kept(record, m)) {
                QList<QString> cells{record.Row[DS::Index], record.Row[DS::Reference]};
                cells.append(QList<QString>(m.Row.Cells.begin(), m.Row.Cells.end()));
                csv.Add(cells);
            }
    return csv.Bytes();
}

// ---------------------------------------------------------------- variables

TIEC_Variables_Import Import_IEC_Variables(const QByteArray& csv, const TConfig& config, bool append,
                                           QChar decimal_separator, const TApp_State& state)
{
    TIEC_Variables_Import result;
    TCsv_Read read = Read_Csv(csv, IEC_Variable_Keys());
    std::vector<TCsv_Error>& errors = result.Errors;
    errors = std::move(read.Errors);
    std::vector<TConfig::TVariable>& rows = result.Rows;
    // With append, the table's records come first and the CSV rows follow them.
    rows = Kept_Records(config.DA_Rows, IEC_Col(DA::Index), append);

    TDevices devices(config);
    for (TCsv_Row& r : read.Rows) {
        QStringList& cells = r.Cells;
        const auto cell = [&cells](DA a) -> QString& { return cells[IEC_Col(a)]; };
        const auto fault = [&](DA a, const QString& message) { errors.push_back({r.Line, Key(a), message}); };
        // The 1-based table position the new variable will take, counting kept records, as
        // IEC_Check_DA_Row expects. With 4 kept records the first CSV row is row 5.
        const int row = int(rows.size()) + 1;
        // The record is added with the cells as read before any check, so a failed check can just
        // continue. All rows are discarded at the end if any fault was found.
        TConfig::TVariable& variable = rows.emplace_back();
        Put_Cells(variable.Row, cells);

        int index = -1;
        QString problem;
        if (!devices.Device(cell(DA::Index), index, problem)) {
            fault(DA::Index, problem);
            continue;
        }
        if (cell(DA::Reference).isEmpty()) {
            fault(DA::Reference, QStringLiteral("the reference is empty"));
            continue;
        }
        // Reached only after Device accepted index, which Attributes relies on.
        QList<const TIEC_DA*> found = devices.Attributes(index, cell(DA::Reference));
        if (found.isEmpty()) {
            fault(
                DA::Reference,
                QStringLiteral("%1 has no data attribute (without parts) of this reference").arg(devices.Name(index)));
            continue;
        }
        // One reference with two functional constraints is possible; the fc
        // given chooses.
        const auto value_of = [](DA a, const TIEC_DA& da) { return a == DA::fc ? da.FC() : da.bType(); };
        bool agrees = true;
        // fc narrows the candidates first, then bType narrows what is left; an empty cell does not
        // narrow. A reference found under fc ST and MX with cell fc "MX" leaves only the MX
        // candidate.
        for (const DA a : {DA::fc, DA::bType}) {
            if (cell(a).isEmpty())
                continue;
            QList<const TIEC_DA*> agree;
            for (const TIEC_DA* da : found)
                if (value_of(a, *da) == cell(a))
                    agree.append(da);
            // When nothing agrees, the fault quotes the first remaining candidate's value, and the
            // row gets no further checks.
            if (agree.isEmpty()) {
                fault(a, Disagrees(a == DA::fc ? QStringLiteral("fc") : QStringLiteral("bType"),
                                   value_of(a, *found.first())));
                agrees = false;
                break;
            }
            found = agree;
        }
        if (!agrees)
            continue;
        // Empty fc and bType cells are filled from the chosen attribute, and the cells are copied
        // into the record again so it holds the filled values. The first remaining candidate is
        // chosen when several are left.
        cell(DA::fc) = found.first()->FC();
        cell(DA::bType) = found.first()->bType();
        Put_Cells(variable.Row, cells);
        variable.Select_DA = found.first();

        // The check sees the completed cells. Its Column is an attribute position and is turned
        // back into a key for the fault.
        const TIEC_Check_Result check = IEC_Check_DA_Row(cells, row, decimal_separator);
        if (!check.Passed())
            errors.push_back({r.Line, Key(static_cast<DA>(check.Column)), IEC_Check_Message(state, check)});
    }
    // Faults are sorted, and any fault empties rows, so the result holds either new rows or
    // faults, never both.
    Sort_Csv_Errors(errors);
    if (!errors.empty())
        rows.clear();
    return result;
}

void Apply_IEC_Variables(TConfig& config, const TIEC_Variables_Import& import)
{
    config.DA_Rows.Set_Records(import.Rows);
}

// ---------------------------------------------------------------- data sets

TIEC_DataSets_Import Import_IEC_DataSets(const QByteArray& csv, const TConfig& config, bool append)
{
    TIEC_DataSets_Import result;
    TCsv_Read read = Read_Csv(csv, IEC_DataSet_Keys());
    std::vector<TCsv_Error>& errors = result.Errors;
    errors = std::move(read.Errors);
    std::vector<TConfig::TDataSet>& rows = result.Rows;
    rows = Kept_Records(config.DataSet_Rows, IEC_Col(DS::Index), append);

    // Without append, a row of a data set that was in the table keeps the
    // members of the first row of that data set not yet taken.
    const std::vector<TConfig::TDataSet>& before = config.List_DataSet();
    // With append every flag starts true, so members_before finds nothing. Kept records already
    // carry their members, and new rows get fresh ones.
    std::vector<bool> taken(before.size(), append);
    // Returns the members of the first old record with this data set that is not yet taken, and
    // marks it taken. If old rows 0 and 2 both select ds, the first CSV row naming ds gets row 0's
    // members, the second gets row 2's, and a third gets fresh members.
    const auto members_before = [&](const TIEC_DataSet* ds) -> const std::vector<TConfig::TDataSet_DA>* {
        for (size_t k = 0; k < taken.size(); ++k)
            if (!taken[k] && before[k].Select_DataSet == ds) {
                taken[k] = true;
                return &before[k].List_DAs;
            }
        return nullptr;
    };

    TDevices devices(config);
    for (TCsv_Row& r : read.Rows) {
        QStringList& cells = r.Cells;
        const auto cell = [&cells](DS a) -> QString& { return cells[IEC_Col(a)]; };
        const auto fault = [&](DS a, const QString& message) { errors.push_back({r.Line, Key(a), message}); };

        int index = -1;
        QString problem;
        const TIEC_DataSet* ds = nullptr;
        // Each check runs only if the ones before passed. A GooseName mismatch clears ds, so the
        // row is stored without a data set.
        if (!devices.Device(cell(DS::Index), index, problem)) {
            fault(DS::Index, problem);
        } else if (cell(DS::Reference).isEmpty()) {
            fault(DS::Reference, QStringLiteral("the reference is empty"));
        } else if (!(ds = config.Get_DataSet(index, cell(DS::Reference)))) {
            fault(DS::Reference, QStringLiteral("%1 has no data set of this reference").arg(devices.Name(index)));
        } else if (!cell(DS::GooseName).isEmpty() && cell(DS::GooseName) != ds->GooseName()) {
            fault(DS::GooseName, Disagrees(QStringLiteral("GOOSE control block of the data set"), ds->GooseName()));
            ds = nullptr;
        }
        // The row is stored even when faulty. Without ds it has no Select_DataSet and no members.
        TConfig::TDataSet record;
        if (ds) {
            // An empty GooseName cell is filled from the data set before the cells are copied into
            // the record.
            cell(DS::GooseName) = ds->GooseName();
            record.Select_DataSet = ds;
            if (const auto* kept = members_before(ds)) {
                record.List_DAs = *kept;
            } else {
                // A data set with no old members left gets one Picked record per member, in the
                // data set's order.
                for (const TIEC_DataSet_Member& member : ds->List_DA())
                    record.List_DAs.push_back(TIEC_Member_Record::Of(member, TIEC_Member_Origin::Picked));
            }
        }
        Put_Cells(record.Row, cells);
        rows.push_back(std::move(record));
    }
    // Any fault empties rows, as in the variables import.
    Sort_Csv_Errors(errors);
    if (!errors.empty())
        rows.clear();
    return result;
}

void Apply_IEC_DataSets(TConfig& config, const TIEC_DataSets_Import& import)
{
    config.DataSet_Rows.Set_Records(import.Rows);
}

// ---------------------------------------------------------------- members

TIEC_Members_Import Import_IEC_Members(const QByteArray& csv, const TConfig& config, bool append)
{
    TIEC_Members_Import result;
    TCsv_Read read = Read_Csv(csv, IEC_Member_Keys());
    std::vector<TCsv_Error>& errors = result.Errors;
    errors = std::move(read.Errors);

    const std::vector<TConfig::TDataSet>& sets = config.List_DataSet();
    // set_rows is 0 when the data-set table holds only its empty row, so no record can name that
    // row. Members still has one list per record, matching the records by position.
    const int set_rows = IEC_Has_Entries(config.DataSet_Rows, IEC_Col(DS::Index)) ? int(sets.size()) : 0;
    auto& members = result.Members;
    members.resize(sets.size());
    // With append each row starts from its current members; otherwise every list starts empty.
    if (append)
        for (int r = 0; r < set_rows; ++r)
            members[size_t(r)] = sets[size_t(r)].List_DAs;
    // Records read per data-set row, the faulty ones too: each takes the
    // next member place.
    std::vector<size_t> next(members.size());
    // next starts at each list's length. With append and 3 kept members, the row's first record
    // must match member 4 of its data set.
    for (size_t r = 0; r < members.size(); ++r)
        next[r] = members[r].size();

    for (const TCsv_Row& r : read.Rows) {
        const QStringList& cells = r.Cells;
        const auto fault = [&](int column, const QString& message) {
            errors.push_back({r.Line, Member_Key(column), message});
        };
        const QString& set_index = cells[Member_DataSet_Index];
        const QString& set_reference = cells[Member_DataSet_Reference];
        // A data-set row is found by its Index and Reference texts exactly as exported, not by
        // resolving the device again.
        QList<int> named;
        for (int s = 0; s < set_rows; ++s)
            if (sets[size_t(s)].Row[DS::Index] == set_index && sets[size_t(s)].Row[DS::Reference] == set_reference)
                named.append(s);
        if (named.isEmpty()) {
            fault(Member_DataSet_Reference,
                  QStringLiteral("no data-set row has the Index \"%1\" and this reference").arg(set_index));
            continue;
        }
        // Two rows with the same Index and Reference cannot be told apart, so the record is
        // refused.
        if (named.size() > 1) {
            fault(Member_DataSet_Reference, QStringLiteral("data-set rows %1 and %2 both have the Index \"%3\" and "
                                                           "this reference, so a member cannot name one of them")
                                                .arg(named[0] + 1)
                                                .arg(named[1] + 1)
                                                .arg(set_index));
            continue;
        }
        const size_t s = size_t(named.first());
        const TIEC_DataSet* ds = sets[s].Select_DataSet;
        // A row whose data set was not resolved has no member list to compare against.
        if (!ds) {
            fault(Member_DataSet_Reference,
                  QStringLiteral("the data set of data-set row %1 was not found in its device, so it has no members")
                      .arg(s + 1));
            continue;
        }
        // The place is taken before the checks below, so a faulty record still advances it. The
        // next record is then compared with the following member.
        const size_t place = next[s]++;
        const QString& reference = cells[Member_Col(MB::Reference)];
        const QString& btype = cells[Member_Col(MB::bType)];
        // A data set with 5 members refuses a sixth record, whose place would be 5.
        if (place >= ds->List_DA().size()) {
            fault(Member_Col(MB::Reference),
                  QStringLiteral("the data set \"%1\" has %2 members; this would be member %3")
                      .arg(ds->Reference(), QString::number(ds->List_DA().size()), QString::number(place + 1)));
            continue;
        }
        const TIEC_DataSet_Member* member = &ds->List_DA()[place];
        // The record's reference must equal the member at its place; the order is never changed to
        // match.
        if (reference != member->Reference()) {
            fault(Member_Col(MB::Reference),
                  QStringLiteral("member %1 of the data set \"%2\" is \"%3\" (members keep the data set's order)")
                      .arg(place + 1)
                      .arg(ds->Reference(), member->Reference()));
            continue;
        }
        if (!btype.isEmpty() && btype != member->bType()) {
            fault(Member_Col(MB::bType), Disagrees(QStringLiteral("bType"), member->bType()));
            continue;
        }
        // The record is built from the data set's member, then the five listed cells are taken
        // from the CSV. The other attributes stay as TIEC_Member_Record::Of sets them.
        TConfig::TDataSet_DA m = TIEC_Member_Record::Of(*member, TIEC_Member_Origin::Picked);
        for (MB a : {MB::Position, MB::StartBit, MB::Convertion, MB::MoltFact, MB::Mnemonic})
            m.Row[a] = cells[Member_Col(a)];
        members[s].push_back(std::move(m));
    }
    // Any fault empties Members. Apply then leaves every row's members as they are, since it
    // copies only lists that exist.
    Sort_Csv_Errors(errors);
    if (!errors.empty())
        members.clear();
    return result;
}

void Apply_IEC_Members(TConfig& config, const TIEC_Members_Import& import)
{
    // Imported lists replace each data-set record's members by position, and rows beyond Members
    // keep theirs. The data-set table must be the one the import read. Replace_Records over all
    // rows writes the copies back in one step.
    std::vector<TConfig::TDataSet> sets = config.List_DataSet();
    for (size_t r = 0; r < sets.size() && r < import.Members.size(); ++r)
        sets[r].List_DAs = import.Members[r];
    config.DataSet_Rows.Replace_Records(0, config.DataSet_Rows.rowCount(), std::move(sets));
}
