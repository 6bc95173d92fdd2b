/*
 * Builds the 2048-byte parameter block in memory and writes it into a bank. Init_Param_Block comes
 * first: it zeroes every byte and writes the defaults. Load_Param_Block then overwrites only the
 * fields ParGen.xml drives, and hands vLan, appID and the description limit back to the caller.
 * Put_Param_Block, called last, stores the checksum and copies the block. Every multi-byte field
 * is stored low byte first.
 */
#include "Param_Block.h"

#include "BACnet_Device.h"
#include "IEC_Tables.h"
#include "ParGen_File.h"
#include "Tessitor_Error.h"

#include <QDir>

namespace {

using E = TParGen_Element;

// Count offset per image group 0..18.
constexpr std::array<int, 19> Count_Offsets = {
    0x138, // ANALOG INPUT
    0x13C, // ANALOG OUT
    0x144, // BINARY INPUT
    0x148, // BINARY OUT
    0x150, // LARGE ANALOG VALUE
    0x154, // DATETIME VALUE
    0x158, // POSITIVE INTEGER VALUE
    0x15C, // CHARACTERSTRING VALUE
    0x160, // INTEGER VALUE
    0x164, // MULTI STATE INPUT
    0x168, // MULTI STATE OUTPUT
    0x16C, // MULTI STATE VALUE
    0x140, // ANALOG VALUE
    0x14C, // BINARY VALUE
    0x170, // LIFE SAFETY POINT
    0x174, // LIFE SAFETY ZONE
    0x178, // ACCESS DOOR
    0x17C, // ACCUMULATOR
    Param_Offset::Count_Octet_String,
};

// Indexed by the BACnet_Ser_Baudrate element; for example, index 2 gives 38400.
constexpr uint32_t Baud_Rates[] = {9600, 19200, 38400, 57600, 76800, 115200};

// Writes the four elements that follow first in the element order, one byte each, keeping the low
// 8 bits of each value.
void Put_Address(TParam_Block& block, int offset, const TParGen& p, E first)
{
    for (int i = 0; i < 4; ++i)
        block.Put_U8(offset + i, static_cast<uint32_t>(p.Int(static_cast<E>(static_cast<int>(first) + i))));
}

// A gateway group whose flag is clear gets 255.255.255.255.
void Put_Gateway(TParam_Block& block, int offset, const TParGen& p, E first, E flag)
{
    if (p.Flag(flag))
        Put_Address(block, offset, p, first);
    else
        for (int i = 0; i < 4; ++i)
            block.Put_U8(offset + i, 255);
}

void Put_Device_Name(TParam_Block& block, const QString& path, const TBACnet_Device_Identity& device)
{
    const QString& name = device.Name;
    // 16 bytes hold 15 characters and the zero that ends the name; a longer
    // name would run into the following field or lose its end.
    if (name.size() > Device_Name_Max_Chars)
        throw TTessitor_Error(
            QStringLiteral("%1: the device name \"%2\" of %3 has %4 characters; the device takes "
                           "at most %5.")
                .arg(QDir::toNativeSeparators(path), name, QString::fromLatin1(ParGen_Info(device.Name_Element).Name))
                .arg(name.size())
                .arg(Device_Name_Max_Chars));
    // The length limit is checked on the QString. The bytes of Image_Text then fill the 16-byte
    // field, and every byte past them is 0, so "Pump" gives four bytes and twelve zeros.
    const std::string bytes = Image_Text(name);
    for (int i = 0; i < Param_Offset::Device_Name_Size; ++i)
        block.Put_U8(Param_Offset::Device_Name + i,
                     i < static_cast<int>(bytes.size()) ? static_cast<uint8_t>(bytes[i]) : 0);
}

} // namespace

// Groups outside 0..18 give -1, which the caller must check before writing.
int Count_Offset(int group)
{
    return (group >= 0 && group < static_cast<int>(Count_Offsets.size())) ? Count_Offsets[group] : -1;
}

// Low byte first: 0x1234 is stored as 34 12, and bits above 16 are dropped.
void TParam_Block::Put_U16(int offset, uint32_t v)
{
    Bytes[offset] = static_cast<uint8_t>(v & 0xFF);
    Bytes[offset + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

void TParam_Block::Put_U32(int offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        Bytes[offset + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// Reads the four bytes back low byte first, the inverse of Put_U32: bytes 78 56 34 12 give
// 0x12345678.
uint32_t TParam_Block::Get_U32(int offset) const
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | Bytes[offset + i];
    return v;
}

// The checksum field itself (0x7FC..0x7FF) is left out, so storing the sum does not change it.
// 2044 bytes of at most 255 each sum to at most 521220, well inside 32 bits.
uint32_t TParam_Block::Checksum() const
{
    uint32_t sum = 0;
    for (int i = 0; i < Param_Offset::Checksum; ++i)
        sum += Bytes[i];
    return sum;
}

void Init_Param_Block(TParam_Block& block)
{
    // Zeroing first leaves every byte that no default names at 0, the checksum field included.
    block.Bytes.fill(0);
    block.Put_U32(0x000, 250000);
    block.Put_U32(0x004, 250000);
    block.Put_U32(0x00C, 9600);
    const uint8_t ip[] = {192, 168, 2, 205};
    for (int i = 0; i < 4; ++i) {
        block.Put_U8(Param_Offset::Eth_IP + i, ip[i]);
        block.Put_U8(Param_Offset::Eth_SM + i, i < 3 ? 255 : 0);
        block.Put_U8(Param_Offset::Eth_GAT + i, 255);
    }
    block.Put_U16(0x034, 10000);
    block.Put_U16(0x036, 10001);
    block.Put_U16(0x038, 10001);
    for (int i = 0x1B4; i <= 0x1BB; ++i)
        block.Put_U8(i, 8);
}

void Load_Param_Block(const QString& path, TParam_Block& block, TIEC61850_Client& iec, bool& desc_32)
{
    const TParGen_Load load = Load_ParGen(path, TParGen_Reader::Compiler);
    // A missing file returns before anything is touched, so block, iec and desc_32 keep what the
    // caller gave them.
    if (load.Status == TXml_Status::Missing)
        return;
    if (load.Status != TXml_Status::Ok)
        throw TTessitor_Error(load.Message);
    const TParGen& p = load.Values;

    // Only BACnet/IP and MS/TP write their own fields. Any other type writes the IEC addresses
    // into the main interface and nothing else, and its device name is not checked.
    const int type = p.Int(E::BACnet_Type);
    const bool ip = type == BACnet_Type_IP;
    const bool mstp = type == BACnet_Type_MSTP;
    const TBACnet_Device_Identity device = BACnet_Device_Identity(p);

    // With BACnet/IP the IEC 61850 client has the second interface; otherwise the main one.
    Put_Address(block, ip ? Param_Offset::IEC_IP : Param_Offset::Eth_IP, p, E::IEC61850_Client_IP1);
    Put_Address(block, ip ? Param_Offset::IEC_SM : Param_Offset::Eth_SM, p, E::IEC61850_Client_SM1);
    Put_Gateway(block, ip ? Param_Offset::IEC_GAT : Param_Offset::Eth_GAT, p, E::IEC61850_Client_GAT1,
                E::IEC61850_Client_En_GAT);

    iec.vLan = static_cast<uint32_t>(p.Int(E::IEC61850_Client_VLAN));
    iec.appID = static_cast<uint32_t>(p.Int(E::IEC61850_Client_Application_ID));
    desc_32 = p.Flag(E::BACnet_Desc_Chars_Limit);

    if (ip) {
        Put_Address(block, Param_Offset::Eth_IP, p, E::BACnet_IP1);
        Put_Address(block, Param_Offset::Eth_SM, p, E::BACnet_SM1);
        Put_Gateway(block, Param_Offset::Eth_GAT, p, E::BACnet_GAT1, E::BACnet_EN_GAT);
        block.Put_U16(Param_Offset::BACnet_UDP_Port, static_cast<uint32_t>(p.Int(E::BACnet_PORT)));
        Put_Device_Name(block, path, device);
        block.Put_U32(Param_Offset::IP_Device_Identifier, device.Instance);
    } else if (mstp) {
        // An index outside 0..5 falls back to 9600; for example, index 3 gives 57600.
        const int baud_index = p.Int(E::BACnet_Ser_Baudrate);
        const uint32_t baud = (baud_index >= 0 && baud_index < 6) ? Baud_Rates[baud_index] : 9600;
        block.Put_U32(Param_Offset::Serial_Baud_1, baud);
        block.Put_U32(Param_Offset::Serial_Baud_2, baud);
        // The gateway knows no separate odd code: "ODD" (1) is stored as 2 like "EVEN".
        const int parity_index = p.Int(E::BACnet_Ser_Parity);
        // 0 stays 0, 1 becomes 2, 2 stays 2, and any other value passes through unchanged.
        const uint32_t parity = static_cast<uint32_t>(parity_index == 1 ? 2 : parity_index);
        block.Put_U8(Param_Offset::Serial_Parity_1, parity);
        block.Put_U8(Param_Offset::Serial_Parity_2, parity);
        block.Put_U8(Param_Offset::MSTP_MAC_Address, static_cast<uint32_t>(p.Int(E::BACnet_Ser_ID)));
        block.Put_U8(Param_Offset::MSTP_Max_Master, static_cast<uint32_t>(p.Int(E::BACnet_Ser_Max_Master)));
        block.Put_U8(Param_Offset::MSTP_Max_Info_Frames, static_cast<uint32_t>(p.Int(E::BACnet_Ser_Max_Info_Frames)));
        block.Put_U32(Param_Offset::MSTP_Device_Instance, device.Instance);
        block.Put_U16(Param_Offset::MSTP_Network, static_cast<uint32_t>(p.Int(E::BACnet_Ser_Network)));
        Put_Device_Name(block, path, device);
    }
}

// The checksum must be taken after every other field is written, since it covers them all. Because
// the checksum field is excluded from the sum, putting the same block twice gives the same bytes.
qsizetype Put_Param_Block(TParam_Block& block, qsizetype position, TBank_Buffer& bank)
{
    block.Put_U32(Param_Offset::Checksum, block.Checksum());
    bank.Copy(position, block.Bytes.data(), Param_Block_Size);
    return position + Param_Block_Size;
}
