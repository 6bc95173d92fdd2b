/*
 * Compares the access tables with the devices they were resolved against and lists each
 * difference. For variable rows it reports a missing or unread device, an attribute not found, or
 * a changed bType or fc. For data-set rows it reports a data set not found, and members that are
 * new, gone, retyped or moved. Find_IEC_Attributes resolves a reference text by walking a device's
 * logical devices, nodes, data objects and attributes, and IEC_Resolve_Variable picks one match.
 * IEC_Difference_Change and IEC_Difference_Line turn a difference into text. Check_IEC_References
 * loads a project file and returns one line per difference.
 */
#include "IEC_Revision.h"

#include "IEC_Access.h"
#include "Number_Text.h"
#include "Text_Slots.h"
#include "Text_Table.h"
#include "Window_Texts.h"

#include <algorithm>
#include <span>

namespace {

using DA = TIEC_DA_Attr;
using DS = TIEC_DataSet_Attr;
using TKind = TIEC_Difference::TKind;
using TTable = TIEC_Difference::TTable;
using TConfig = TIEC_Access_Config;

// text begins with head followed by sep.
bool Begins(QStringView text, QStringView head, QChar sep)
{
    // head must be a proper prefix followed at once by sep. "LD1/x" begins with "LD1" and '/', but
    // "LD10/x" does not.
    return text.size() > head.size() && text.startsWith(head) && text[head.size()] == sep;
}

// A name equal to the rest is a match. A name followed by '.' descends into the attribute's parts
// with the text after the dot. Every match is appended, so one reference can yield several
// attributes.
void Find_In(std::span<const TIEC_DA> attributes, QStringView rest, QList<const TIEC_DA*>& found)
{
    for (const TIEC_DA& a : attributes) {
        if (rest == a.Name())
            found.append(&a);
        else if (Begins(rest, a.Name(), QLatin1Char('.')))
            Find_In(a.List_DA(), rest.mid(a.Name().size() + 1), found);
    }
}

// A data object name must be followed by '.', because a reference ends at an attribute. The rest
// is then sought in both its sub objects and its attributes.
void Find_In(std::span<const TIEC_DO> objects, QStringView rest, QList<const TIEC_DA*>& found)
{
    for (const TIEC_DO& d : objects) {
        if (!Begins(rest, d.Name(), QLatin1Char('.')))
            continue;
        const QStringView below = rest.mid(d.Name().size() + 1);
        Find_In(d.List_DO(), below, found);
        Find_In(d.List_DA(), below, found);
    }
}

// The readable entry of the SCL file list an Index cell names, or nullptr.
const TIEC_Dev_Entry* Entry_Of(const TConfig& config, const QString& index_text)
{
    int index = -1;
    if (!Str_To_Int(index_text, index) || index < 0 || index >= static_cast<int>(config.List_IEC_Dev.size()))
        return nullptr;
    const TIEC_Dev_Entry& e = config.List_IEC_Dev[static_cast<std::size_t>(index)];
    return e.Readable() ? &e : nullptr;
}

void Variables(const TConfig& config, std::vector<TIEC_Difference>& out)
{
    // A table holding only its empty row has nothing to report.
    if (!IEC_Has_Entries(config.DA_Rows, IEC_Col(DA::Index)))
        return;
    const std::vector<TConfig::TVariable>& rows = config.List_Variables();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TIEC_Variable_Row& row = rows[r].Row;
        TIEC_Difference d;
        d.Table = TTable::Variables;
        d.Row = static_cast<int>(r);
        d.Reference = row[DA::Reference];
        // Rows with an empty reference are skipped without a report.
        if (d.Reference.isEmpty())
            continue;
        const TIEC_Dev_Entry* e = Entry_Of(config, row[DA::Index]);
        if (!e) {
            d.Kind = TKind::No_Device;
            d.A = row[DA::Index];
            out.push_back(d);
            continue;
        }
        // Select_DA is the attribute resolved for the row; without one the IED lacks it.
        const TIEC_DA* a = rows[r].Select_DA;
        if (!a) {
            d.Kind = TKind::Not_In_IED;
            d.A = e->Device->Name();
            d.B = e->File_Name;
            out.push_back(d);
            continue;
        }
        // bType and fc are checked separately, so one row can give two differences, bType first.
        if (a->bType() != row[DA::bType]) {
            d.Kind = TKind::bType_Changed;
            d.A = row[DA::bType];
            d.B = a->bType();
            out.push_back(d);
        }
        if (a->FC() != row[DA::fc]) {
            d.Kind = TKind::FC_Changed;
            d.A = row[DA::fc];
            d.B = a->FC();
            out.push_back(d);
        }
    }
}

void Data_Sets(const TConfig& config, std::vector<TIEC_Difference>& out)
{
    if (!IEC_Has_Entries(config.DataSet_Rows, IEC_Col(DS::Index)))
        return;
    const std::vector<TConfig::TDataSet>& records = config.List_DataSet();
    for (int r = 0; r < static_cast<int>(records.size()); ++r) {
        const TConfig::TDataSet& record = records[static_cast<std::size_t>(r)];
        TIEC_Difference row;
        row.Table = TTable::DataSet;
        row.Row = r;
        row.Reference = record.Row[DS::Reference];
        // A data set read from the file but not found gives one difference for the row: No_Device
        // when its Index names no readable entry, otherwise Not_In_IED.
        if (record.Loaded && !record.Select_DataSet && !row.Reference.isEmpty()) {
            // Its members are kept as the file has them: nothing to say of each.
            const QString& index = record.Row[DS::Index];
            if (const TIEC_Dev_Entry* e = Entry_Of(config, index)) {
                row.Kind = TKind::Not_In_IED;
                row.A = e->Device->Name();
                row.B = e->File_Name;
            } else {
                row.Kind = TKind::No_Device;
                row.A = index;
            }
            out.push_back(row);
            continue;
        }
        if (!record.Select_DataSet)
            continue;

        // The stored members the data set still has, in its order: each one's
        // place among them in the file is the rank of its stored index.
        const std::vector<TConfig::TDataSet_DA>& members = record.List_DAs;
        std::vector<int> common;
        for (const TConfig::TDataSet_DA& m : members)
            if (m.Origin == TConfig::TOrigin::Stored && m.Select_DA)
                common.push_back(m.Stored_Index);
        // Once sorted, file_order[c] is the stored index the c-th common member would have if none
        // had moved. Common [0, 2, 1] gives [0, 1, 2], so the second and third are Moved and the
        // first is not.
        std::vector<int> file_order = common;
        std::sort(file_order.begin(), file_order.end());

        std::size_t c = 0; // place among the common members
        for (std::size_t i = 0; i < members.size(); ++i) {
            const TConfig::TDataSet_DA& m = members[i];
            TIEC_Difference d;
            d.Table = TTable::DataSet;
            d.Row = r;
            d.Member_Row = static_cast<int>(i);
            d.Member = m.Stored_Index;
            d.Reference = m.Reference();
            if (m.Origin == TConfig::TOrigin::New) {
                d.Kind = TKind::New_Member;
                d.Member = static_cast<int>(i); // the data set's members come first, in its order
                out.push_back(d);
            } else if (m.Origin == TConfig::TOrigin::Stored && !m.Select_DA) {
                d.Kind = TKind::Gone_Member;
                out.push_back(d);
            } else if (m.Origin == TConfig::TOrigin::Stored) {
                // c advances for every common member, even when another kind is reported, so it
                // stays aligned with file_order.
                const bool moved = file_order[c] != m.Stored_Index;
                ++c;
                const TIEC_Dev_Entry* e = nullptr;
                // A member gets at most one difference: Not_In_IED, then bType_Changed, then
                // Moved. Not_In_IED needs the Index to still name a readable entry; otherwise the
                // changed bType is reported.
                if (m.Stored_bType != m.Select_DA->bType() && !m.Select_DA->Resolved() &&
                    (e = Entry_Of(config, record.Row[DS::Index]))) {
                    // The FCDA is there but names nothing the IED has (any more).
                    d.Kind = TKind::Not_In_IED;
                    d.A = e->Device->Name();
                    d.B = e->File_Name;
                    out.push_back(d);
                } else if (m.Stored_bType != m.Select_DA->bType()) {
                    d.Kind = TKind::bType_Changed;
                    d.A = m.Stored_bType;
                    d.B = m.Select_DA->bType();
                    out.push_back(d);
                } else if (moved) {
                    d.Kind = TKind::Moved;
                    // Both places are 1-based: the stored place, then the member's current row.
                    d.A = QString::number(m.Stored_Index + 1);
                    d.B = QString::number(i + 1);
                    out.push_back(d);
                }
            }
        }
    }
}

// A value as the change names it: an empty one shows as "".
QString Shown(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("\"\"") : value;
}

} // namespace

QList<const TIEC_DA*> Find_IEC_Attributes(const TIEC_Device& device, const QString& reference)
{
    QList<const TIEC_DA*> found;
    const QStringView ref(reference);
    // The device name is followed directly by the logical device name and '/'. IED "P1" with
    // logical device "LD0" accepts "P1LD0/...".
    if (!ref.startsWith(device.Name()))
        return found;
    const QStringView after_ied = ref.mid(device.Name().size());
    for (const TIEC_LDevice& ld : device.List_LDevice()) {
        if (!Begins(after_ied, ld.Name(), QLatin1Char('/')))
            continue;
        const QStringView after_ld = after_ied.mid(ld.Name().size() + 1);
        for (const TIEC_LN& ln : ld.List_LN()) {
            // prefix + lnClass + inst, compared piece by piece: no text is
            // made per node.
            QStringView rest = after_ld;
            bool named = true;
            // An empty prefix or inst matches trivially, since startsWith of an empty view is
            // true.
            for (const QString* part : {&ln.Prefix(), &ln.lnClass(), &ln.Inst()}) {
                named = rest.startsWith(*part);
                if (!named)
                    break;
                rest = rest.mid(part->size());
            }
            if (named && rest.startsWith(QLatin1Char('.')))
                Find_In(ln.List_DO(), rest.mid(1), found);
        }
    }
    return found;
}

const TIEC_DA* IEC_Resolve_Variable(const TIEC_Device& device, const QString& reference, const QString& btype,
                                    const QString& fc)
{
    const QList<const TIEC_DA*> found = Find_IEC_Attributes(device, reference);
    if (found.isEmpty())
        return nullptr;
    const auto first = [&found](const auto& agrees) -> const TIEC_DA* {
        for (const TIEC_DA* f : found)
            if (agrees(*f))
                return f;
        return nullptr;
    };
    // The order of preference is fc and bType together, then fc alone, then bType alone, then the
    // first match. Candidates (ST, INT32) and (MX, FLOAT32) with fc MX and bType INT32 give the MX
    // one.
    if (const TIEC_DA* a = first([&](const TIEC_DA& f) { return f.FC() == fc && f.bType() == btype; }))
        return a;
    if (const TIEC_DA* a = first([&](const TIEC_DA& f) { return f.FC() == fc; }))
        return a;
    if (const TIEC_DA* a = first([&](const TIEC_DA& f) { return f.bType() == btype; }))
        return a;
    return found.first();
}

std::vector<TIEC_Difference> IEC_Revision_Report(const TIEC_Access_Config& config)
{
    // Variable differences come first, then data-set ones, each in row order.
    std::vector<TIEC_Difference> out;
    Variables(config, out);
    Data_Sets(config, out);
    return out;
}

QString IEC_Difference_Change(const TIEC_Difference& d, const TIEC_Text_Of& text_of)
{
    switch (d.Kind) {
    case TKind::No_Device:
        return text_of(Text_IEC_Rev_No_Device).arg(d.A);
    case TKind::Not_In_IED:
        return text_of(Text_IEC_Rev_Not_In_IED).arg(Shown(d.A), d.B);
    case TKind::bType_Changed:
        return text_of(Text_IEC_Rev_Changed)
            .arg(text_of(IEC_Access_Texts.Var_Headers[IEC_Col(DA::bType)]), Shown(d.A), Shown(d.B));
    case TKind::FC_Changed:
        return text_of(Text_IEC_Rev_Changed)
            .arg(text_of(IEC_Access_Texts.Var_Headers[IEC_Col(DA::fc)]), Shown(d.A), Shown(d.B));
    case TKind::Moved:
        return text_of(Text_IEC_Rev_Moved).arg(d.A, d.B);
    case TKind::New_Member:
        return text_of(Text_IEC_Rev_New_Member);
    case TKind::Gone_Member:
        return text_of(Text_IEC_Rev_Gone_Member);
    }
    // Reached only by a Kind value outside the enum's cases.
    return QString();
}

QString IEC_Difference_Line(const TIEC_Difference& d, const TIEC_Text_Of& text_of)
{
    // Rows and members are shown 1-based. Row 2 with Member 0 gives "data set row 3 member 1: ".
    QString where = d.Table == TTable::Variables ? QStringLiteral("variables row ") : QStringLiteral("data set row ");
    where += QString::number(d.Row + 1);
    if (d.Is_Member())
        where += QStringLiteral(" member ") + QString::number(d.Member + 1);
    return where + QStringLiteral(": ") + d.Reference + QStringLiteral(": ") + IEC_Difference_Change(d, text_of);
}

TIEC_References_Check Check_IEC_References(const QString& path, const QString& catalogue_dir)
{
    TIEC_References_Check check;
    TIEC_Access_Config config;
    const TIEC_Load_Report loaded = Load_IEC_Access(path, catalogue_dir, config);
    // Only a malformed file counts as unreadable; any other load status still yields a revision
    // report.
    if (loaded.Status == TXml_Status::Malformed) {
        check.Result = {TFile_Check::TStatus::Unreadable, loaded.Message};
        return check;
    }
    for (const TIEC_Difference& d : config.Revision())
        check.Lines << IEC_Difference_Line(d, Default_Text);
    if (!check.Lines.isEmpty())
        check.Result = {TFile_Check::TStatus::Fault, QString::number(check.Lines.size())};
    return check;
}
