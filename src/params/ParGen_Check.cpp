/*
 * Checks the texts of the communication parameters window's fields and turns the results into
 * messages. Controllo_Dati walks fixed range tables and a few single tests in order and reports
 * the first failure as a text index and a field. ParGen_Warnings looks for settings that pass but
 * look unreachable (zero or broadcast addresses, broken masks, a gateway outside the subnet,
 * device name and instance problems). The text functions fill those warnings from the state's text
 * table. The file functions load a file the way the window reads it, then run the same check or
 * warnings.
 */
#include "ParGen_Check.h"

#include "Number_Text.h"
#include "Text_Slots.h"

#include <optional>

namespace {

using E = TParGen_Element;

// One inclusive range test: the field's integer must lie in Low..High, else Message (a text-table
// index) is reported for Field.
struct TRange
{
    E Field;
    int Low;
    int High;
    int Message;
};

// Tables are scanned in array order, so the first bad entry decides the message: with IP1 and IP2
// valid and IP3 = 300, the result is 651 on IEC61850_Client_IP3.
constexpr TRange IEC_Address[] = {
    {E::IEC61850_Client_IP1, 0, 255, 649}, {E::IEC61850_Client_IP2, 0, 255, 650}, {E::IEC61850_Client_IP3, 0, 255, 651},
    {E::IEC61850_Client_IP4, 0, 255, 652}, {E::IEC61850_Client_SM1, 0, 255, 653}, {E::IEC61850_Client_SM2, 0, 255, 654},
    {E::IEC61850_Client_SM3, 0, 255, 655}, {E::IEC61850_Client_SM4, 0, 255, 656},
};
constexpr TRange IEC_Gateway[] = {
    {E::IEC61850_Client_GAT1, 0, 255, 657},
    {E::IEC61850_Client_GAT2, 0, 255, 658},
    {E::IEC61850_Client_GAT3, 0, 255, 659},
    {E::IEC61850_Client_GAT4, 0, 255, 660},
};
constexpr TRange IP_Address[] = {
    {E::BACnet_IP1, 0, 255, 676}, {E::BACnet_IP2, 0, 255, 677}, {E::BACnet_IP3, 0, 255, 678},
    {E::BACnet_IP4, 0, 255, 679}, {E::BACnet_SM1, 0, 255, 680}, {E::BACnet_SM2, 0, 255, 681},
    {E::BACnet_SM3, 0, 255, 682}, {E::BACnet_SM4, 0, 255, 683},
};
constexpr TRange IP_Gateway[] = {
    {E::BACnet_GAT1, 0, 255, 684},
    {E::BACnet_GAT2, 0, 255, 685},
    {E::BACnet_GAT3, 0, 255, 686},
    {E::BACnet_GAT4, 0, 255, 687},
};
// The device instance bound 4194303 passes here; ParGen_Warnings flags that same value separately
// as BACnet's wildcard.
constexpr TRange MSTP_Numbers[] = {
    {E::BACnet_Ser_ID, 0, 127, 692},
    {E::BACnet_Ser_Max_Master, 1, 127, 693},
    {E::BACnet_Ser_Max_Info_Frames, 1, 100, 694},
    {E::BACnet_Ser_DEV_IDE, 0, 4194303, 695},
    {E::BACnet_Ser_Network, 1, 65534, 696},
};

// Text that is no integer becomes -1, below every Low in the tables, so it always fails its range.
int Field_Int(const TParGen& f, E e)
{
    return Str_To_Int_Def(f.Text(e), -1);
}

// N is deduced from the array reference. r is written only on a failure and is left untouched when
// every entry passes.
template <size_t N>
bool First_Out_Of_Range(const TParGen& f, const TRange (&checks)[N], TParGen_Check_Result& r)
{
    for (const TRange& c : checks) {
        const int v = Field_Int(f, c.Field);
        if (v < c.Low || v > c.High) {
            r = {c.Message, c.Field};
            return true;
        }
    }
    return false;
}

// Panel names (their headers), for the warnings.
constexpr int Panel_IEC = 406;
// Device_Warnings uses this panel name for the MS/TP group as well as for BACnet/IP.
constexpr int Panel_BACnet = 459;

// The four octets from first on as one number, octet 1 highest; nothing when
// one is not an integer 0..255.
std::optional<quint32> Address(const TParGen& f, E first)
{
    quint32 a = 0;
    for (int i = 0; i < 4; ++i) {
        const int v = Field_Int(f, static_cast<E>(static_cast<int>(first) + i));
        if (v < 0 || v > 255)
            return std::nullopt;
        a = (a << 8) | static_cast<quint32>(v);
    }
    return a;
}

QString Dotted(quint32 a)
{
    return QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 0xFF).arg((a >> 8) & 0xFF).arg(a & 0xFF);
}

// 1 bits from the left, then only 0 bits (0.0.0.0 included).
bool Contiguous(quint32 mask)
{
    const quint32 host = ~mask;
    return (host & (host + 1)) == 0;
}

// The warnings of one interface: address, mask and, when in use, gateway.
void Interface_Warnings(const TParGen& f, int panel, E ip, E sm, E gat, bool gateway_used,
                        std::vector<TParGen_Warning>& out)
{
    const std::optional<quint32> a = Address(f, ip);
    const std::optional<quint32> m = Address(f, sm);
    const bool mask_ok = m && Contiguous(*m);
    if (a) {
        const quint32 host = m ? ~*m : 0;
        // Under a mask of 31 or 32 bits no address is the subnet's broadcast.
        const bool subnet_broadcast = mask_ok && host >= 3 && (*a & host) == host;
        // The else-if gives at most one of these two warnings per address.
        if (*a == 0)
            out.push_back({Text_ParGen_Warn_No_Address, ip, panel, 0, {}});
        else if (*a == 0xFFFFFFFFu || subnet_broadcast)
            out.push_back({Text_ParGen_Warn_Broadcast, ip, panel, 0, {Dotted(*a)}});
    }
    // Only a mask that parses but is not contiguous warns; an octet outside 0..255 is left to
    // Controllo_Dati.
    if (m && !mask_ok)
        out.push_back({Text_ParGen_Warn_Mask, sm, panel, 0, {Dotted(*m)}});
    if (gateway_used && a && mask_ok) {
        if (const std::optional<quint32> g = Address(f, gat); g && (*g & *m) != (*a & *m))
            out.push_back({Text_ParGen_Warn_Gateway, gat, panel, 0, {Dotted(*g), Dotted(*a), Dotted(*m)}});
    }
}

// The device name and instance of the BACnet group in use.
void Device_Warnings(const TParGen& f, E name, E instance, int instance_label, std::vector<TParGen_Warning>& out)
{
    // Needed because Check_Device_Name lets an empty name pass.
    if (f.Text(name).isEmpty())
        out.push_back({Text_ParGen_Warn_No_Device_Name, name, Panel_BACnet, 0, {}});
    // instance_label is passed so the message can name the instance field.
    if (Field_Int(f, instance) == 4194303)
        out.push_back({Text_ParGen_Warn_Wildcard_Instance, instance, Panel_BACnet, instance_label, {}});
}

// The file read as the window shows it, for the file checks.
TParGen_Load Load_As_Window(const QString& path)
{
    TParGen_Load loaded = Load_ParGen(path, TParGen_Reader::Window);
    TParGen& f = loaded.Values;
    // The window's list holds the two kinds only; another value shows (and
    // is checked) as the window's default.
    const int type = Str_To_Int_Def(f.Text(E::BACnet_Type), -1);
    // Unreadable type text also lands here (-1). It is replaced by the window default's number, so
    // Controllo_Dati checks the group the window would show.
    if (type != BACnet_Type_IP && type != BACnet_Type_MSTP)
        f[E::BACnet_Type] = QString::number(TParGen(TParGen_Reader::Window).Int(E::BACnet_Type));
    return loaded;
}

} // namespace

bool Check_Device_Name(const QString& text)
{
    // Tests UTF-16 units one by one, so accented letters, spaces and underscores fail; only ASCII
    // letters and digits pass.
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const bool ok = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (!ok)
            return false;
    }
    return true;
}

TParGen_Check_Result Controllo_Dati(const TParGen& f)
{
    TParGen_Check_Result r;
    if (First_Out_Of_Range(f, IEC_Address, r))
        return r;
    // Gateway octets are range-checked only while the gateway flag is set.
    if (f.Flag(E::IEC61850_Client_En_GAT) && First_Out_Of_Range(f, IEC_Gateway, r))
        return r;

    // Any type other than IP, including an unreadable one (-1), takes the MS/TP branch, and the IP
    // group is then never checked.
    if (Field_Int(f, E::BACnet_Type) != BACnet_Type_IP) {
        if (!Check_Device_Name(f.Text(E::BACnet_Ser_NAME_STA)))
            return {691, E::BACnet_Ser_NAME_STA};
        if (First_Out_Of_Range(f, MSTP_Numbers, r))
            return r;
        return {};
    }

    if (First_Out_Of_Range(f, IP_Address, r))
        return r;
    if (f.Flag(E::BACnet_EN_GAT) && First_Out_Of_Range(f, IP_Gateway, r))
        return r;
    const int port = Field_Int(f, E::BACnet_PORT);
    // Port 10000 and 10001 are refused alongside values outside 0..65535, all with message 688.
    if (port < 0 || port > 65535 || port == 10000 || port == 10001)
        return {688, E::BACnet_PORT};
    if (!Check_Device_Name(f.Text(E::BACnet_NAME_STA)))
        return {689, E::BACnet_NAME_STA};
    const int ide = Field_Int(f, E::BACnet_DEV_IDE);
    if (ide < 0 || ide > 4194303)
        return {690, E::BACnet_DEV_IDE};
    return {};
}

std::vector<TParGen_Warning> ParGen_Warnings(const TParGen& f)
{
    std::vector<TParGen_Warning> out;
    // The IEC interface is always examined first, so its warnings come before the BACnet ones in
    // the output.
    Interface_Warnings(f, Panel_IEC, E::IEC61850_Client_IP1, E::IEC61850_Client_SM1, E::IEC61850_Client_GAT1,
                       f.Flag(E::IEC61850_Client_En_GAT), out);
    if (Field_Int(f, E::BACnet_Type) != BACnet_Type_IP) {
        // 496 and 482 are the text indices passed as Label for the MS/TP and IP instance fields.
        Device_Warnings(f, E::BACnet_Ser_NAME_STA, E::BACnet_Ser_DEV_IDE, 496, out);
        return out;
    }
    Interface_Warnings(f, Panel_BACnet, E::BACnet_IP1, E::BACnet_SM1, E::BACnet_GAT1, f.Flag(E::BACnet_EN_GAT), out);
    Device_Warnings(f, E::BACnet_NAME_STA, E::BACnet_DEV_IDE, 482, out);
    return out;
}

// Marks are filled in order: panel name, then the label when set, then the dotted values.
QString ParGen_Warning_Text(const TApp_State& state, const TParGen_Warning& w)
{
    // All marks in one pass, so a "%" inside a value is not taken for one.
    QStringList a{state.Text(w.Panel)};
    if (w.Label != 0)
        a << state.Text(w.Label);
    a << w.Values;
    const QString t = state.Text(w.Message);
    // Sizes by warning: no address gives 1, broadcast and mask give 2, name gives 1, wildcard
    // gives panel plus label = 2, and gateway gives 4.
    switch (a.size()) {
    case 1:
        return t.arg(a[0]);
    case 2:
        return t.arg(a[0], a[1]);
    case 3:
        return t.arg(a[0], a[1], a[2]);
    default:
        return t.arg(a[0], a[1], a[2], a[3]);
    }
}

QString ParGen_Warnings_Box_Text(const TApp_State& state, const std::vector<TParGen_Warning>& warnings)
{
    // Resulting layout: the heading, a blank line, one warning per line, a blank line, then the
    // question.
    QString text = state.Text(Text_ParGen_Warnings) + QLatin1Char('\n');
    for (const TParGen_Warning& w : warnings)
        text += QLatin1Char('\n') + ParGen_Warning_Text(state, w);
    return text + QStringLiteral("\n\n") + state.Text(Text_ParGen_Warnings_Question);
}

TFile_Check Check_ParGen_File(const QString& path, const TApp_State& state)
{
    const TParGen_Load loaded = Load_As_Window(path);
    // A missing file is not an error; the default result is returned.
    if (loaded.Status == TXml_Status::Missing)
        return {};
    if (loaded.Status == TXml_Status::Malformed)
        return {TFile_Check::TStatus::Unreadable, loaded.Message};
    const TParGen_Check_Result r = Controllo_Dati(loaded.Values);
    if (r.Passed())
        return {};
    return {TFile_Check::TStatus::Fault, state.Text(r.Message)};
}

QStringList ParGen_File_Warnings(const QString& path, const TApp_State& state)
{
    const TParGen_Load loaded = Load_As_Window(path);
    QStringList out;
    // A missing or malformed file yields no warnings, whatever the check says.
    if (loaded.Status != TXml_Status::Ok)
        return out;
    for (const TParGen_Warning& w : ParGen_Warnings(loaded.Values))
        out << ParGen_Warning_Text(state, w);
    return out;
}
