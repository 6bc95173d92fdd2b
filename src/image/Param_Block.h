#pragma once

#include "Bank_Buffer.h"

#include <QString>
#include <array>
#include <cstdint>

// Bank 1 of the configuration image: the 2048-byte parameter block, loaded
// at 0x07000. It holds the gateway's interfaces and BACnet identity (from
// ParGen.xml), the BACnet object counts (from the BACnet tables), the two
// table addresses (from the compile driver) and a checksum over the rest.

inline constexpr int Param_Block_Size = 2048;

// Offsets of the fields this program fills; every other byte keeps the fixed
// default of Init_Param_Block.
namespace Param_Offset {
inline constexpr int Eth_IP = 0x028;
inline constexpr int Eth_SM = 0x02C;
inline constexpr int Eth_GAT = 0x030;
inline constexpr int BACnet_UDP_Port = 0x03A;
inline constexpr int Device_Name = 0x050;
inline constexpr int Device_Name_Size = 16;
inline constexpr int BACnet_Table_Address = 0x0F8;
inline constexpr int MSTP_MAC_Address = 0x100;
inline constexpr int MSTP_Max_Master = 0x101;
inline constexpr int MSTP_Max_Info_Frames = 0x102;
inline constexpr int MSTP_Network = 0x10E;
inline constexpr int MSTP_Device_Instance = 0x12C;
inline constexpr int IP_Device_Identifier = 0x134;
inline constexpr int Object_Counts = 0x138; // 18 x u32, image groups 0..17 in the order of Count_Offset
inline constexpr int IEC_IP = 0x184;
inline constexpr int IEC_SM = 0x188;
inline constexpr int IEC_GAT = 0x18C;
inline constexpr int Serial_Baud_1 = 0x190;
inline constexpr int Serial_Baud_2 = 0x19C;
inline constexpr int Serial_Parity_1 = 0x1A8;
inline constexpr int Serial_Parity_2 = 0x1AB;
inline constexpr int IEC_Table_Address = 0x5EC;
inline constexpr int Count_Octet_String = 0x700;
inline constexpr int Checksum = 0x7FC;
} // namespace Param_Offset

// Longest device name that leaves a terminating zero in Device_Name.
inline constexpr int Device_Name_Max_Chars = 15;

// Offset of the object count of image group g (0..18); the counts do not
// follow the group order, and "OCTET STRING" (group 18) lies apart at 0x700.
int Count_Offset(int group);

struct TParam_Block
{
    std::array<uint8_t, Param_Block_Size> Bytes{};

    void Put_U8(int offset, uint32_t v) { Bytes[offset] = static_cast<uint8_t>(v & 0xFF); }
    void Put_U16(int offset, uint32_t v);
    void Put_U32(int offset, uint32_t v);
    uint32_t Get_U32(int offset) const;
    // Sum of the bytes 0x000..0x7FB, each 0..255, in an unsigned 32-bit sum.
    uint32_t Checksum() const;
};

struct TIEC61850_Client;

// Writes the defaults into all 2048 bytes (the checksum field as 0).
void Init_Param_Block(TParam_Block& block);

// Fills the block from ParGen.xml at path, with the compiler's defaults for
// missing or unreadable elements; sets iec.vLan and iec.appID, and desc_32
// from BACnet_Desc_Chars_Limit. A missing file changes nothing. Throws
// TTessitor_Error naming the file when it is not well-formed, and naming the
// element when the effective device name is longer than 15 characters.
void Load_Param_Block(const QString& path, TParam_Block& block, TIEC61850_Client& iec, bool& desc_32);

// Computes and stores the checksum, copies the 2048 bytes into bank at
// position; returns position + 2048.
qsizetype Put_Param_Block(TParam_Block& block, qsizetype position, TBank_Buffer& bank);
