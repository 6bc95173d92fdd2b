/*
 * Converts the variable and data-set rows of an IEC client file into a TIEC61850_Client and lays
 * them out as a memory image. Load_IEC_Tables fills the records, then computes the image size and
 * every record's and text's device address as base plus an offset. Put_IEC_Tables later writes
 * that image into a bank buffer. Its order must match the layout exactly: header, variable
 * records, data-set records, all member records, then the texts. The texts come as variable texts,
 * then data-set texts, then member texts. Any change to one function's order must be made in the
 * other as well.
 */
#include "IEC_Tables.h"

#include "IEC_Client_File.h"
#include "Number_Text.h"
#include "Tessitor_Error.h"

#include <QDir>

namespace {

using DA = TIEC_DA_Attr;
using DS = TIEC_DataSet_Attr;
using MB = TIEC_Member_Attr;

// Only an exact "Y" counts; "y", "Yes" or an empty cell count as no.
bool Is_Y(const QString& cell)
{
    return cell == QLatin1String("Y");
}

// Only the exact text "ItoF/FtoI" selects conversion 1; any other cell gives 0.
uint8_t Conversion(const QString& cell)
{
    return cell == QLatin1String("ItoF/FtoI") ? 1 : 0;
}

// The bytes of a text cell in the image, at most max_chars of them (-1: all).
std::string Image_Bytes(const QString& cell, qsizetype max_chars = -1)
{
    return Image_Text(IEC_Cell_Text(cell), max_chars);
}

// reference: the row's "Reference", which names it for the user.
QString Row_Name(const QString& file, const char* what, size_t index, const QString& reference)
{
    // Rows are numbered from 1 for the user, so index 2 reads as "variable 3".
    return QStringLiteral("%1, %2 %3 (Reference \"%4\")")
        .arg(file, QLatin1String(what))
        .arg(index + 1)
        .arg(IEC_Cell_Text(reference));
}

// Attributes the compiler reads from every variable and data set: the window
// always writes them, so a missing one means a damaged file, not a default.
template <typename TRow, typename Attr>
void Require(const QString& file, const char* what, size_t index, const TRow& row, std::initializer_list<Attr> needed)
{
    // The attributes are checked in the order listed, and only the first missing one is reported.
    for (Attr a : needed)
        if (!row.Has(a))
            throw TTessitor_Error(
                QStringLiteral("%1: the attribute \"%2\" is missing.")
                    .arg(Row_Name(file, what, index, row[Attr::Reference]), QLatin1String(IEC_Attr_Name(a))));
}

} // namespace

// v starts at 1.0, so the factor stays 1 whenever Str_To_Single leaves v unchanged.
float IEC_Mult_Factor(const QString& text)
{
    float v = 1.0f;
    Str_To_Single(IEC_Cell_Text(text), QLatin1Char('.'), v);
    return v;
}

void Clear_IEC_Tables(TIEC61850_Client& iec)
{
    // Assigning a default-constructed client drops every list and address at once.
    iec = TIEC61850_Client();
}

void Load_IEC_Tables(const QString& path, uint32_t base, TIEC61850_Client& iec, qsizetype max_length)
{
    const QString file = QDir::toNativeSeparators(path);
    TIEC_Client_File source;
    // When Load_IEC_Client_File returns false, the lists in iec keep their earlier content. Only
    // the counts, the layout and the addresses below are recomputed from them.
    if (Load_IEC_Client_File(path, source)) {
        iec.VariableList.resize(source.Variables.size());
        for (size_t i = 0; i < source.Variables.size(); ++i) {
            const TIEC_Variable_Row& row = source.Variables[i];
            Require(file, "variable", i, row,
                    {DA::bType, DA::fc, DA::Reference, DA::IPAddress, DA::Port, DA::OnChange, DA::OnCMD, DA::OnTimer,
                     DA::Time, DA::Position, DA::StartBit, DA::ReadWrite, DA::Convertion, DA::MoltFact});
            TIEC61850_Variable& v = iec.VariableList[i];
            v.bType = Image_Bytes(row[DA::bType]);
            v.reference = Image_Bytes(row[DA::Reference]);
            v.hostname = Image_Bytes(row[DA::IPAddress]);
            // The gateway takes the functional constraint as two bytes; an
            // empty one would reach it as a request it cannot make.
            const std::string fc = Image_Bytes(row[DA::fc], 2);
            if (fc.empty())
                throw TTessitor_Error(QStringLiteral("%1: the functional constraint \"fc\" is empty.")
                                          .arg(Row_Name(file, "variable", i, row[DA::Reference])));
            // Image_Bytes keeps at most two bytes, so "ST" gives {'S','T'} and a one-letter "X"
            // gives {'X',0}.
            v.fc[0] = static_cast<uint8_t>(fc[0]);
            v.fc[1] = fc.size() > 1 ? static_cast<uint8_t>(fc[1]) : 0;
            // An unreadable Port cell gives 0.
            v.tcpPort = static_cast<uint16_t>(Str_To_Int_Def(row[DA::Port], 0));
            // OnChange, OnCMD and OnTimer become bits 1, 2 and 4. For example, Y/N/Y gives 5.
            v.options = static_cast<uint8_t>((Is_Y(row[DA::OnChange]) ? 1 : 0) | (Is_Y(row[DA::OnCMD]) ? 2 : 0) |
                                             (Is_Y(row[DA::OnTimer]) ? 4 : 0));
            // An unreadable Time cell gives 1000.
            v.time = static_cast<uint32_t>(Str_To_Int_Def(row[DA::Time], 1000));
            v.position = static_cast<uint16_t>(Str_To_Int_Def(row[DA::Position], 0));
            v.bit_address = static_cast<uint8_t>(Str_To_Int_Def(row[DA::StartBit], 0));
            // Only an exact "Read" gives 0; any other text, including an empty cell, gives 1.
            v.rw = row[DA::ReadWrite] == QLatin1String("Read") ? 0 : 1;
            v.conversion = Conversion(row[DA::Convertion]);
            v.moltFactor = IEC_Mult_Factor(row[DA::MoltFact]);
        }

        iec.DataSetList.resize(source.DataSets.size());
        for (size_t d = 0; d < source.DataSets.size(); ++d) {
            const TIEC_DataSet_Row& row = source.DataSets[d];
            Require(file, "data set", d, row,
                    {DS::Port, DS::EnGoose, DS::Time, DS::GooseName, DS::Reference, DS::IPAddress});
            const std::vector<TIEC_Member_Row>& members = row.Members;
            // The member count is checked before anything is converted. This also bounds the
            // one-byte nVariable set below.
            if (members.size() > static_cast<size_t>(IEC_Max_Members))
                throw TTessitor_Error(QStringLiteral("%1: %2 members; the device takes at most %3 per data set.")
                                          .arg(Row_Name(file, "data set", d, row[DS::Reference]))
                                          .arg(members.size())
                                          .arg(IEC_Max_Members));
            TDataSet& ds = iec.DataSetList[d];
            // The same options value, 4, is set for every data set.
            ds.options = 4;
            ds.tcpPort = static_cast<uint16_t>(Str_To_Int_Def(row[DS::Port], 0));
            ds.enGoose = Is_Y(row[DS::EnGoose]) ? 1 : 0;
            ds.time = static_cast<uint32_t>(Str_To_Int_Def(row[DS::Time], 1000));
            ds.goose_name = Image_Bytes(row[DS::GooseName]);
            ds.reference = Image_Bytes(row[DS::Reference]);
            ds.hostname = Image_Bytes(row[DS::IPAddress]);
            ds.nVariable = static_cast<uint8_t>(members.size());
            ds.VariableList.resize(members.size());
            for (size_t m = 0; m < members.size(); ++m) {
                const TIEC_Member_Row& member = members[m];
                // Only bType and Reference are required for a member. Position, StartBit,
                // Convertion and MoltFact fall back to the defaults of their conversions.
                for (MB needed : {MB::bType, MB::Reference})
                    if (!member.Has(needed))
                        throw TTessitor_Error(QStringLiteral("%1, member %2: the attribute \"%3\" is missing.")
                                                  .arg(Row_Name(file, "data set", d, row[DS::Reference]))
                                                  .arg(m + 1)
                                                  .arg(QLatin1String(IEC_Attr_Name(needed))));
                TIEC61850_Variable_DS& mv = ds.VariableList[m];
                mv.bType = Image_Bytes(member[MB::bType]);
                mv.reference = Image_Bytes(member[MB::Reference]);
                mv.position = static_cast<uint16_t>(Str_To_Int_Def(member[MB::Position], 0));
                mv.bitAddress = static_cast<uint8_t>(Str_To_Int_Def(member[MB::StartBit], 0));
                mv.conversion = Conversion(member[MB::Convertion]);
                mv.moltFactor = IEC_Mult_Factor(member[MB::MoltFact]);
            }
        }
    }
    // Both counts are taken from the lists on every call, including when the file did not load.
    iec.nVariable = static_cast<uint32_t>(iec.VariableList.size());
    iec.nDataSet = static_cast<uint32_t>(iec.DataSetList.size());

    // Offsets are summed in 64 bits and checked against max_length before any
    // address is narrowed to the device's 32 bits.
    qint64 a = IEC_Header_Size + qint64(IEC_Variable_Size) * iec.nVariable;
    // Layout example: with 2 variables and 1 data set of 3 members, the data sets start at Header
    // + 2×Variable and the members at that plus DataSet. The strings start after the 3×Member
    // bytes of those members.
    const qint64 dataset_offset = a;
    a += qint64(IEC_DataSet_Size) * iec.nDataSet;
    std::vector<qint64> member_offsets;
    member_offsets.reserve(iec.DataSetList.size());
    for (const TDataSet& ds : iec.DataSetList) {
        member_offsets.push_back(a);
        a += qint64(IEC_Member_Size) * qint64(ds.VariableList.size());
    }
    const qint64 strings_offset = a;
    // Each text is counted with one extra byte for its terminating zero: three per variable, three
    // per data set and two per member.
    for (const TIEC61850_Variable& v : iec.VariableList)
        a += qint64(v.bType.size() + v.hostname.size() + v.reference.size()) + 3;
    for (const TDataSet& ds : iec.DataSetList) {
        a += qint64(ds.goose_name.size() + ds.reference.size() + ds.hostname.size()) + 3;
        for (const TIEC61850_Variable_DS& m : ds.VariableList)
            a += qint64(m.bType.size() + m.reference.size()) + 2;
    }
    // Only a total above max_length fails; a total exactly equal to it fits. The message reports
    // the text bytes as the part of the total from strings_offset on.
    if (a > max_length)
        throw TTessitor_Error(
            QStringLiteral("%1: the IEC 61850 tables need %2 bytes (%3 variables, %4 data sets, %5 bytes of "
                           "texts); the device holds at most %6. Remove variables or data-set members.")
                .arg(file)
                .arg(a)
                .arg(iec.nVariable)
                .arg(iec.nDataSet)
                .arg(a - strings_offset)
                .arg(max_length));
    // Bank_Length is the total size that Put_IEC_Tables fills from its start position.
    iec.Bank_Length = static_cast<qsizetype>(a);

    const auto addr = [base](qint64 offset) { return base + static_cast<uint32_t>(offset); };
    iec.Variable_Add = addr(IEC_Header_Size);
    iec.DataSet_Add = addr(dataset_offset);
    for (size_t d = 0; d < iec.DataSetList.size(); ++d)
        iec.DataSetList[d].VariableList_Add = addr(member_offsets[d]);
    // Addresses are handed out in the same order the sizes were summed and Put_IEC_Tables writes
    // the texts. This keeps each pointer on its own text, and s ends equal to a.
    qint64 s = strings_offset;
    for (TIEC61850_Variable& v : iec.VariableList) {
        v.bType_Add = addr(s);
        s += qint64(v.bType.size()) + 1;
        v.hostname_Add = addr(s);
        s += qint64(v.hostname.size()) + 1;
        v.reference_Add = addr(s);
        s += qint64(v.reference.size()) + 1;
    }
    for (TDataSet& ds : iec.DataSetList) {
        ds.goose_name_Add = addr(s);
        s += qint64(ds.goose_name.size()) + 1;
        ds.reference_Add = addr(s);
        s += qint64(ds.reference.size()) + 1;
        ds.hostname_Add = addr(s);
        s += qint64(ds.hostname.size()) + 1;
    }
    for (TDataSet& ds : iec.DataSetList)
        for (TIEC61850_Variable_DS& m : ds.VariableList) {
            m.bType_Add = addr(s);
            s += qint64(m.bType.size()) + 1;
            m.reference_Add = addr(s);
            s += qint64(m.reference.size()) + 1;
        }
}

// Writes the image at position and returns the position after the last text. The records hold
// addresses of base plus offset while they are written at position plus offset, so position must
// be where base lies for those addresses to point at the data written.
qsizetype Put_IEC_Tables(const TIEC61850_Client& iec, qsizetype position, TBank_Buffer& bank)
{
    qsizetype p = position;
    bank.U32(p + 0, iec.nVariable);
    bank.U32(p + 4, iec.nDataSet);
    bank.U32(p + 8, iec.vLan);
    bank.U32(p + 12, iec.appID);
    bank.U32(p + 16, iec.Variable_Add);
    bank.U32(p + 20, iec.DataSet_Add);
    p += IEC_Header_Size;

    using B = TBank_Buffer;
    for (const TIEC61850_Variable& v : iec.VariableList) {
        // A variable record's fields fill its bytes 0 to 31 in little pieces. fc takes the first
        // two bytes, and bytes 6 and 7 are written as zero.
        uint8_t* r = bank.Record(p, IEC_Variable_Size);
        B::Put_U8(r + 0, v.fc[0]);
        B::Put_U8(r + 1, v.fc[1]);
        B::Put_U8(r + 2, v.rw);
        B::Put_U8(r + 3, v.bit_address);
        B::Put_U8(r + 4, v.options);
        B::Put_U8(r + 5, v.conversion);
        B::Put_U16(r + 6, 0);
        B::Put_U16(r + 8, v.position);
        B::Put_U16(r + 10, v.tcpPort);
        B::Put_U32(r + 12, v.time);
        B::Put_F32(r + 16, v.moltFactor);
        B::Put_U32(r + 20, v.bType_Add);
        B::Put_U32(r + 24, v.hostname_Add);
        B::Put_U32(r + 28, v.reference_Add);
        p += IEC_Variable_Size;
    }
    for (const TDataSet& ds : iec.DataSetList) {
        // A data-set record's fields fill its bytes 0 to 27, with bytes 5 to 7 written as zero.
        uint8_t* r = bank.Record(p, IEC_DataSet_Size);
        B::Put_U8(r + 0, ds.nVariable);
        B::Put_U8(r + 1, ds.options);
        B::Put_U16(r + 2, ds.tcpPort);
        B::Put_U8(r + 4, ds.enGoose);
        B::Put_U8(r + 5, 0);
        B::Put_U16(r + 6, 0);
        B::Put_U32(r + 8, ds.time);
        B::Put_U32(r + 12, ds.goose_name_Add);
        B::Put_U32(r + 16, ds.reference_Add);
        B::Put_U32(r + 20, ds.hostname_Add);
        B::Put_U32(r + 24, ds.VariableList_Add);
        p += IEC_DataSet_Size;
    }
    for (const TDataSet& ds : iec.DataSetList)
        for (const TIEC61850_Variable_DS& m : ds.VariableList) {
            // All member records of all data sets follow one another, data set by data set. This
            // matches the VariableList_Add of each data set.
            uint8_t* r = bank.Record(p, IEC_Member_Size);
            B::Put_U16(r + 0, m.position);
            B::Put_U8(r + 2, m.bitAddress);
            B::Put_U8(r + 3, m.conversion);
            B::Put_F32(r + 4, m.moltFactor);
            B::Put_U32(r + 8, m.bType_Add);
            B::Put_U32(r + 12, m.reference_Add);
            p += IEC_Member_Size;
        }
    for (const TIEC61850_Variable& v : iec.VariableList) {
        // The texts are written variable by variable in bType, hostname, reference order. This is
        // the order Load_IEC_Tables used to hand out their addresses.
        p = bank.Text(p, v.bType);
        p = bank.Text(p, v.hostname);
        p = bank.Text(p, v.reference);
    }
    // The data-set texts come in goose_name, reference, hostname order. This differs from the
    // variable order and matches the address loop in Load_IEC_Tables.
    for (const TDataSet& ds : iec.DataSetList) {
        p = bank.Text(p, ds.goose_name);
        p = bank.Text(p, ds.reference);
        p = bank.Text(p, ds.hostname);
    }
    for (const TDataSet& ds : iec.DataSetList)
        for (const TIEC61850_Variable_DS& m : ds.VariableList) {
            p = bank.Text(p, m.bType);
            p = bank.Text(p, m.reference);
        }
    return p;
}
