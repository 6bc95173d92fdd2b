#include "ParGen_Check.h"

#include "Number_Text.h"

namespace {

using E = TParGen_Element;

struct TRange
{
    E Field;
    int Low;
    int High;
    int Message;
};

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
constexpr TRange MSTP_Numbers[] = {
    {E::BACnet_Ser_ID, 0, 127, 692},
    {E::BACnet_Ser_Max_Master, 1, 127, 693},
    {E::BACnet_Ser_Max_Info_Frames, 1, 100, 694},
    {E::BACnet_Ser_DEV_IDE, 0, 4194303, 695},
    {E::BACnet_Ser_Network, 1, 65534, 696},
};

int Field_Int(const TParGen& f, E e)
{
    return Str_To_Int_Def(f.Text(e), -1);
}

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

} // namespace

bool Check_Device_Name(const QString& text)
{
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
    if (f.Flag(E::IEC61850_Client_En_GAT) && First_Out_Of_Range(f, IEC_Gateway, r))
        return r;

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
    if (port < 0 || port > 65535 || port == 10000 || port == 10001)
        return {688, E::BACnet_PORT};
    if (!Check_Device_Name(f.Text(E::BACnet_NAME_STA)))
        return {689, E::BACnet_NAME_STA};
    const int ide = Field_Int(f, E::BACnet_DEV_IDE);
    if (ide < 0 || ide > 4194303)
        return {690, E::BACnet_DEV_IDE};
    return {};
}

TFile_Check Check_ParGen_File(const QString& path, const TApp_State& state)
{
    TParGen_Load loaded = Load_ParGen(path, TParGen_Reader::Window);
    if (loaded.Status == TXml_Status::Missing)
        return {};
    if (loaded.Status == TXml_Status::Malformed)
        return {TFile_Check::TStatus::Unreadable, loaded.Message};
    TParGen& f = loaded.Values;
    // The window's list holds the two kinds only; another value shows (and
    // is checked) as the window's default.
    const int type = Str_To_Int_Def(f.Text(E::BACnet_Type), -1);
    if (type != BACnet_Type_IP && type != BACnet_Type_MSTP)
        f[E::BACnet_Type] = QString::number(TParGen(TParGen_Reader::Window).Int(E::BACnet_Type));
    const TParGen_Check_Result r = Controllo_Dati(f);
    if (r.Passed())
        return {};
    return {TFile_Check::TStatus::Fault, state.Text(r.Message)};
}
