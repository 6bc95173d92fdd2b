#include "IEC_Tables.h"

#include "IEC_Client_File.h"
#include "Number_Text.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

using DA = TIEC_DA_Attr;
using DS = TIEC_DataSet_Attr;
using MB = TIEC_Member_Attr;

// Attribute texts are views followed by a zero (Attribute_Values).
int Int_Def(std::string_view utf8, int def)
{
    int v = 0;
    return Str_To_Int_Utf8(utf8.data(), v) ? v : def;
}

bool Is_Y(std::string_view utf8)
{
    return utf8 == "Y";
}

uint8_t Conversion(std::string_view utf8)
{
    return utf8 == "ItoF/FtoI" ? 1 : 0;
}

// reference: the row's "Reference", which names it for the user.
QString Row_Name(const QString& file, const char* what, size_t index, std::string_view reference)
{
    return QStringLiteral("%1, %2 %3 (Reference \"%4\")")
        .arg(file, QLatin1String(what))
        .arg(index + 1)
        .arg(QString::fromUtf8(reference.data(), static_cast<qsizetype>(reference.size())));
}

// Attributes the compiler reads from every variable and data set: the window
// always writes them, so a missing one means a damaged file, not a default.
template <typename Attr, std::size_t N>
void Require(const QString& file, const char* what, size_t index, std::string_view reference,
             const std::array<bool, N>& present, std::initializer_list<Attr> needed)
{
    for (Attr a : needed)
        if (!present[static_cast<size_t>(a)])
            throw TTessitor_Error(QStringLiteral("%1: the attribute \"%2\" is missing.")
                                      .arg(Row_Name(file, what, index, reference), QLatin1String(IEC_Attr_Name(a))));
}

} // namespace

float IEC_Mult_Factor(const char* utf8)
{
    // Plain "123" or "1.5" / "1,5" is read here, and a text without any digit
    // ("None", empty) is no number; anything else goes through the program's
    // decimal reader, which gives the same value for these.
    const char* p = utf8;
    if (*p == '-')
        ++p;
    const char* int_start = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    bool plain = p > int_start;
    bool mark = false;
    if (plain && (*p == '.' || *p == ',')) {
        mark = true;
        const char* frac_start = ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        plain = p > frac_start;
    }
    plain = plain && *p == '\0';
    const size_t n = static_cast<size_t>(p - utf8);
    // Up to 15 digits make an exact integer m and 10^k is exact, so m / 10^k
    // is the correctly rounded double, the same from_chars gives.
    if (plain && n - (utf8[0] == '-') - mark <= 15) {
        static constexpr double Pow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        uint64_t m = 0;
        int fraction = -1; // digits after the mark, once it is seen
        for (const char* q = utf8 + (utf8[0] == '-'); q < p; ++q) {
            if (*q == '.' || *q == ',') {
                fraction = 0;
                continue;
            }
            m = m * 10 + static_cast<uint64_t>(*q - '0');
            if (fraction >= 0)
                ++fraction;
        }
        const double v = static_cast<double>(m) / Pow10[fraction < 0 ? 0 : fraction];
        return static_cast<float>(utf8[0] == '-' ? -v : v);
    }
    if (!plain && (std::strcmp(utf8, "None") == 0 || std::strpbrk(utf8, "0123456789") == nullptr))
        return 1.0f;
    if (plain && n < 64) {
        char buf[64];
        std::memcpy(buf, utf8, n);
        for (size_t i = 0; i < n; ++i)
            if (buf[i] == ',')
                buf[i] = '.';
        double v = 0;
        const auto r = std::from_chars(buf, buf + n, v);
        if (r.ec == std::errc() && r.ptr == buf + n) {
            if (!std::isfinite(v) || std::fabs(v) > 3.4028234663852886e38)
                return 1.0f;
            return static_cast<float>(v);
        }
    }
    float v = 1.0f;
    Str_To_Single(QString::fromUtf8(utf8), QLatin1Char('.'), v);
    return v;
}

void Clear_IEC_Tables(TIEC61850_Client& iec)
{
    iec = TIEC61850_Client();
}

void Load_IEC_Tables(const QString& path, uint32_t base, TIEC61850_Client& iec, qsizetype max_length)
{
    const QString file = QDir::toNativeSeparators(path);
    iec.Source = std::make_unique<TIEC_Client_Document>();
    TIEC_Client_Document& doc = *iec.Source;
    TImage_Text_Store& texts = iec.Texts;
    if (doc.Load(path)) {
        std::array<std::string_view, IEC_DA_Attr_Count> va;
        std::array<bool, IEC_DA_Attr_Count> vp;
        const auto V = [&va](DA a) { return va[static_cast<size_t>(a)]; };
        const auto items = doc.DA_Items();
        iec.VariableList.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            doc.Values(items[i], va, vp);
            Require(file, "variable", i, V(DA::Reference), vp,
                    {DA::bType, DA::fc, DA::Reference, DA::IPAddress, DA::Port, DA::OnChange, DA::OnCMD, DA::OnTimer,
                     DA::Time, DA::Position, DA::StartBit, DA::ReadWrite, DA::Convertion, DA::MoltFact});
            TIEC61850_Variable& v = iec.VariableList[i];
            v.bType = texts.View(V(DA::bType));
            v.reference = texts.View(V(DA::Reference));
            v.hostname = texts.View(V(DA::IPAddress));
            // The gateway takes the functional constraint as two bytes; an
            // empty one would reach it as a request it cannot make.
            const std::string_view fc = texts.View(V(DA::fc), 2);
            if (fc.empty())
                throw TTessitor_Error(QStringLiteral("%1: the functional constraint \"fc\" is empty.")
                                          .arg(Row_Name(file, "variable", i, V(DA::Reference))));
            v.fc[0] = static_cast<uint8_t>(fc[0]);
            v.fc[1] = fc.size() > 1 ? static_cast<uint8_t>(fc[1]) : 0;
            v.tcpPort = static_cast<uint16_t>(Int_Def(V(DA::Port), 0));
            v.options = static_cast<uint8_t>((Is_Y(V(DA::OnChange)) ? 1 : 0) | (Is_Y(V(DA::OnCMD)) ? 2 : 0) |
                                             (Is_Y(V(DA::OnTimer)) ? 4 : 0));
            v.time = static_cast<uint32_t>(Int_Def(V(DA::Time), 1000));
            v.position = static_cast<uint16_t>(Int_Def(V(DA::Position), 0));
            v.bit_address = static_cast<uint8_t>(Int_Def(V(DA::StartBit), 0));
            v.rw = V(DA::ReadWrite) == "Read" ? 0 : 1;
            v.conversion = Conversion(V(DA::Convertion));
            v.moltFactor = IEC_Mult_Factor(V(DA::MoltFact).data());
        }

        std::array<std::string_view, IEC_DataSet_Attr_Count> da;
        std::array<bool, IEC_DataSet_Attr_Count> dp;
        const auto D = [&da](DS a) { return da[static_cast<size_t>(a)]; };
        std::array<std::string_view, IEC_Member_Attr_Count> ma;
        std::array<bool, IEC_Member_Attr_Count> mp;
        const auto M = [&ma](MB a) { return ma[static_cast<size_t>(a)]; };
        const auto sets = doc.DataSets();
        iec.DataSetList.resize(sets.size());
        for (size_t d = 0; d < sets.size(); ++d) {
            doc.Values(sets[d].Item, da, dp);
            Require(file, "data set", d, D(DS::Reference), dp,
                    {DS::Port, DS::EnGoose, DS::Time, DS::GooseName, DS::Reference, DS::IPAddress});
            const auto& members = sets[d].Members;
            if (members.size() > static_cast<size_t>(IEC_Max_Members))
                throw TTessitor_Error(QStringLiteral("%1: %2 members; the device takes at most %3 per data set.")
                                          .arg(Row_Name(file, "data set", d, D(DS::Reference)))
                                          .arg(members.size())
                                          .arg(IEC_Max_Members));
            TDataSet& ds = iec.DataSetList[d];
            ds.options = 4;
            ds.tcpPort = static_cast<uint16_t>(Int_Def(D(DS::Port), 0));
            ds.enGoose = Is_Y(D(DS::EnGoose)) ? 1 : 0;
            ds.time = static_cast<uint32_t>(Int_Def(D(DS::Time), 1000));
            ds.goose_name = texts.View(D(DS::GooseName));
            ds.reference = texts.View(D(DS::Reference));
            ds.hostname = texts.View(D(DS::IPAddress));
            ds.nVariable = static_cast<uint8_t>(members.size());
            ds.VariableList.resize(members.size());
            for (size_t m = 0; m < members.size(); ++m) {
                doc.Values(members[m], ma, mp);
                for (MB needed : {MB::bType, MB::Reference})
                    if (!mp[static_cast<size_t>(needed)])
                        throw TTessitor_Error(QStringLiteral("%1, member %2: the attribute \"%3\" is missing.")
                                                  .arg(Row_Name(file, "data set", d, D(DS::Reference)))
                                                  .arg(m + 1)
                                                  .arg(QLatin1String(IEC_Attr_Name(needed))));
                TIEC61850_Variable_DS& mv = ds.VariableList[m];
                mv.bType = texts.View(M(MB::bType));
                mv.reference = texts.View(M(MB::Reference));
                mv.position = static_cast<uint16_t>(Int_Def(M(MB::Position), 0));
                mv.bitAddress = static_cast<uint8_t>(Int_Def(M(MB::StartBit), 0));
                mv.conversion = Conversion(M(MB::Convertion));
                mv.moltFactor = IEC_Mult_Factor(M(MB::MoltFact).data());
            }
        }
    }
    iec.nVariable = static_cast<uint32_t>(iec.VariableList.size());
    iec.nDataSet = static_cast<uint32_t>(iec.DataSetList.size());

    // Offsets are summed in 64 bits and checked against max_length before any
    // address is narrowed to the device's 32 bits.
    qint64 a = IEC_Header_Size + qint64(IEC_Variable_Size) * iec.nVariable;
    const qint64 dataset_offset = a;
    a += qint64(IEC_DataSet_Size) * iec.nDataSet;
    std::vector<qint64> member_offsets;
    member_offsets.reserve(iec.DataSetList.size());
    for (const TDataSet& ds : iec.DataSetList) {
        member_offsets.push_back(a);
        a += qint64(IEC_Member_Size) * qint64(ds.VariableList.size());
    }
    const qint64 strings_offset = a;
    for (const TIEC61850_Variable& v : iec.VariableList)
        a += qint64(v.bType.size() + v.hostname.size() + v.reference.size()) + 3;
    for (const TDataSet& ds : iec.DataSetList) {
        a += qint64(ds.goose_name.size() + ds.reference.size() + ds.hostname.size()) + 3;
        for (const TIEC61850_Variable_DS& m : ds.VariableList)
            a += qint64(m.bType.size() + m.reference.size()) + 2;
    }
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
    iec.Bank_Length = static_cast<qsizetype>(a);

    const auto addr = [base](qint64 offset) { return base + static_cast<uint32_t>(offset); };
    iec.Variable_Add = addr(IEC_Header_Size);
    iec.DataSet_Add = addr(dataset_offset);
    for (size_t d = 0; d < iec.DataSetList.size(); ++d)
        iec.DataSetList[d].VariableList_Add = addr(member_offsets[d]);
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
        p = bank.Text(p, v.bType);
        p = bank.Text(p, v.hostname);
        p = bank.Text(p, v.reference);
    }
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
