// Bank 1, the parameter block: every filled field at its offset, byte by byte.
#include "Bank_Test_Support.h"

namespace {

// The 2048 default bytes as the block's table gives them, with the two table
// addresses the compile driver sets.
TBytes Default_Block()
{
    // Nonzero bytes sit only at the offsets below; put copies a value at a byte offset with no
    // bounds check. 0x80000 at 0x5EC is bank 2's base, and 0xA0000 at 0x0F8 is where bank 2 must
    // end.
    TBytes b(2048, 0);
    auto put = [&](int o, const TBytes& v) { std::copy(v.begin(), v.end(), b.begin() + o); };
    put(0x000, LE32(250000));
    put(0x004, LE32(250000));
    put(0x00C, LE32(9600));
    put(0x028, {192, 168, 2, 205});
    put(0x02C, {255, 255, 255, 0});
    put(0x030, {255, 255, 255, 255});
    put(0x034, LE16(10000));
    put(0x036, LE16(10001));
    put(0x038, LE16(10001));
    put(0x0F8, LE32(0xA0000));
    put(0x1B4, {8, 8, 8, 8, 8, 8, 8, 8});
    put(0x5EC, LE32(0x80000));
    put(0x7FC, {0x94, 0x0D, 0x00, 0x00}); // 3476
    return b;
}

// With no files, every field takes its table default, so the whole block must match byte for byte
// and the summary's checksum must equal the stored one.
TEST(Bank_Param_Block, Project_Without_Files_Gives_The_Default_Block)
{
    TTemp_Project p;
    TBank_Compiler c;
    const TCompile_Summary s = c.Compile_Image(p.Files());
    EXPECT_EQ(s.Checksum, 3476u);
    const QByteArray& bank1 = c.Bank(1);
    EXPECT_EQ(TBytes(bank1.begin(), bank1.end()), Default_Block());
}

// A fixture project name and the bytes its compiled banks must hold.
struct TProject_Case
{
    const char* Project;
    std::vector<TByte_Fact> Facts;
};

// ip_16: BACnet/IP, IEC client 192.168.0.10/255.255.252.0 with its gateway on,
// BACnet 192.168.0.5 with the gateway flag clear. mstp_32: the same file with
// BACnet_Type 1 and the description limit on.
const TProject_Case Project_Cases[] = {
    {"ip_16",
     {
         {1, 0x028, {192, 168, 0, 5}, "Eth_IP from BACnet_IP"},
         {1, 0x02C, {255, 255, 255, 0}, "Eth_SM from BACnet_SM"},
         {1, 0x030, {255, 255, 255, 255}, "Eth_GAT with BACnet_EN_GAT clear"},
         {1, 0x03A, {0xC0, 0xBA}, "BACnet_UDP_Port 47808"},
         {1, 0x050, Chars("devicename1\0\0\0\0\0", 16), "Device_Name"},
         {1, 0x0F8, LE32(0xA0000), "BACnet_Table_Address"},
         {1, 0x100, {0, 0, 0}, "MS/TP bytes stay zero"},
         {1, 0x10E, {0, 0}, "MSTP_Network stays zero"},
         {1, 0x12C, LE32(0), "MSTP_Device_Instance stays zero"},
         {1, 0x134, {0xFF, 0xFF, 0x3F, 0x00}, "IP_Device_Identifier 4194303"},
         {1, 0x184, {192, 168, 0, 10}, "IEC_IP"},
         {1, 0x188, {255, 255, 252, 0}, "IEC_SM"},
         {1, 0x18C, {192, 168, 0, 1}, "IEC_GAT with its flag set"},
         {1, 0x190, LE32(0), "Serial_Baud_1 stays zero"},
         {1, 0x1A8, {0, 0, 0, 0}, "parity stays zero"},
         {1, 0x5EC, LE32(0x80000), "IEC_Table_Address"},
         {1, 0x7FC, LE32(6814), "Checksum"},
     }},
    {"mstp_32",
     {
         {1, 0x028, {192, 168, 0, 10}, "Eth_IP from the IEC client"},
         {1, 0x02C, {255, 255, 252, 0}, "Eth_SM from the IEC client"},
         {1, 0x030, {192, 168, 0, 1}, "Eth_GAT from the IEC client"},
         {1, 0x03A, {0, 0}, "no UDP port with MS/TP"},
         {1, 0x050, Chars("serialname\0\0\0\0\0\0", 16), "Device_Name from BACnet_Ser_NAME_STA"},
         {1, 0x100, {12, 127, 3}, "MAC address, Max_Master, Max_Info_Frames"},
         {1, 0x10E, {0xFE, 0xFF}, "MSTP_Network 65534"},
         {1, 0x12C, {0x70, 0x11, 0x01, 0x00}, "MSTP_Device_Instance 70000"},
         {1, 0x134, LE32(0), "no IP device identifier"},
         {1, 0x184, TBytes(12, 0), "second interface stays zero"},
         {1, 0x190, {0x00, 0xC2, 0x01, 0x00}, "Serial_Baud_1 115200"},
         {1, 0x19C, {0x00, 0xC2, 0x01, 0x00}, "Serial_Baud_2 115200"},
         {1, 0x1A8, {2, 0, 0, 2}, "parity ODD stored as 2, twice"},
         {1, 0x7FC, LE32(4853), "Checksum"},
     }},
};

// In ip_16, the BACnet/IP values fill the main interface at 0x028 and the IEC client fills the
// second at 0x184, with the MS/TP fields zero. In mstp_32, the IEC client moves to the main
// interface, the second stays zero and the serial fields are filled. Device_Name is padded with
// zeros to 16 bytes.
TEST(Bank_Param_Block, Fixture_Projects_Give_Their_Bytes)
{
    for (const TProject_Case& pc : Project_Cases) {
        SCOPED_TRACE(pc.Project);
        TBank_Compiler c;
        c.Compile_Image(Project_Files_In(Image_Fixture(QString::fromLatin1(pc.Project))));
        Expect_Facts(c, pc.Facts);
    }
}

// One hand-written ParGen.xml, its trace label and the bytes it must give.
struct TParGen_Case
{
    const char* What;
    const char* ParGen;
    std::vector<TByte_Fact> Facts;
};

// Hand-edited or partial files: each element on its own, compiler defaults
// for the missing ones, values cut to their field.
const TParGen_Case ParGen_Cases[] = {
    {"missing elements take the compiler defaults",
     "<Par_Gen/>",
     {
         {1, 0x028, {192, 168, 0, 5}, "BACnet_IP default"},
         {1, 0x030, {255, 255, 255, 255}, "gateway flag missing"},
         {1, 0x03A, {0xC0, 0xBA}, "port 47808"},
         {1, 0x050, Chars("devicename1\0\0\0\0\0", 16), "device name"},
         {1, 0x134, LE32(1), "device identifier 1"},
         {1, 0x184, {192, 168, 0, 10}, "IEC_IP default"},
         {1, 0x188, {255, 255, 255, 0}, "IEC_SM4 missing gives 0"},
         {1, 0x18C, {255, 255, 255, 255}, "IEC gateway flag missing"},
     }},
    {"octet 300 and port 70000 keep their low bits",
     "<Par_Gen><BACnet_IP1>300</BACnet_IP1><BACnet_PORT>70000</BACnet_PORT></Par_Gen>",
     {
         {1, 0x028, {44, 168, 0, 5}, "300 mod 256"},
         {1, 0x03A, {0x70, 0x11}, "70000 mod 65536 = 4464"},
     }},
    {"unreadable IEC_SM4 gives 255",
     "<Par_Gen><IEC61850_Client_SM4>x</IEC61850_Client_SM4></Par_Gen>",
     {{1, 0x188, {255, 255, 255, 255}, "IEC_SM"}}},
    {"flag with a leading blank is clear, exact 1 is set",
     "<Par_Gen><BACnet_EN_GAT> 1</BACnet_EN_GAT><IEC61850_Client_En_GAT>1</IEC61850_Client_En_GAT></Par_Gen>",
     {
         {1, 0x030, {255, 255, 255, 255}, "BACnet gateway off"},
         {1, 0x18C, {192, 168, 0, 1}, "IEC gateway on"},
     }},
    {"a declaration before the root hides every element",
     "<?xml version=\"1.0\"?><Par_Gen><BACnet_IP4>9</BACnet_IP4><BACnet_Type>1</BACnet_Type></Par_Gen>",
     {
         {1, 0x028, {192, 168, 0, 5}, "BACnet/IP defaults, not the file's values"},
         {1, 0x190, LE32(0), "no MS/TP"},
     }},
    {"MS/TP with missing elements",
     "<Par_Gen><BACnet_Type>1</BACnet_Type></Par_Gen>",
     {
         {1, 0x028, {192, 168, 0, 10}, "IEC client on the main interface"},
         {1, 0x02C, {255, 255, 255, 0}, "its mask"},
         {1, 0x030, {255, 255, 255, 255}, "its gateway off"},
         {1, 0x03A, {0, 0}, "no port"},
         {1, 0x100, {0, 1, 1}, "MAC 0, Max_Master 1, Max_Info_Frames 1"},
         {1, 0x10E, {1, 0}, "network 1"},
         {1, 0x12C, LE32(0), "device instance 0 (compiler default)"},
         {1, 0x184, TBytes(12, 0), "second interface zero"},
         {1, 0x190, LE32(115200), "baud index 5 by default"},
         {1, 0x19C, LE32(115200), "and again"},
     }},
    {"baud index outside the list gives 9600; parity EVEN stays 2",
     "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_Baudrate>6</BACnet_Ser_Baudrate>"
     "<BACnet_Ser_Parity>2</BACnet_Ser_Parity></Par_Gen>",
     {
         {1, 0x190, LE32(9600), "baud"},
         {1, 0x1A8, {2, 0, 0, 2}, "parity"},
     }},
    {"baud index 2 and parity NONE",
     "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_Baudrate>2</BACnet_Ser_Baudrate>"
     "<BACnet_Ser_Parity>0</BACnet_Ser_Parity></Par_Gen>",
     {
         {1, 0x19C, LE32(38400), "baud"},
         {1, 0x1A8, {0, 0, 0, 0}, "parity"},
     }},
    {"another BACnet kind writes neither group",
     "<Par_Gen><BACnet_Type>2</BACnet_Type><IEC61850_Client_IP4>77</IEC61850_Client_IP4></Par_Gen>",
     {
         {1, 0x028, {192, 168, 0, 77}, "IEC client on the main interface"},
         {1, 0x03A, {0, 0}, "no port"},
         {1, 0x050, TBytes(16, 0), "no device name"},
         {1, 0x184, TBytes(12, 0), "second interface zero"},
         {1, 0x190, LE32(0), "no baud"},
     }},
    {"a device name keeps the low 8 bits of each character",
     "<Par_Gen><BACnet_NAME_STA>ger\xC3\xA4t\xCE\xA9</BACnet_NAME_STA></Par_Gen>", // "gerätΩ"
     {{1, 0x050, {'g', 'e', 'r', 0xE4, 't', 0xA9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Device_Name"}}},
    {"a 15-character device name fills 15 bytes and keeps its zero",
     "<Par_Gen><BACnet_NAME_STA>abcdefghijklmno</BACnet_NAME_STA></Par_Gen>",
     {{1, 0x050, Chars("abcdefghijklmno\0", 16), "Device_Name"}}},
    {"VLAN and application identifier go to the bank 2 header",
     "<Par_Gen><IEC61850_Client_VLAN>-1</IEC61850_Client_VLAN>"
     "<IEC61850_Client_Application_ID>abc</IEC61850_Client_Application_ID></Par_Gen>",
     {
         {2, 8, {0xFF, 0xFF, 0xFF, 0xFF}, "vLan -1"},
         {2, 12, LE32(0), "appID not an integer"},
     }},
};

// A missing element takes the compiler default, and numbers are cut to their field: 300 to 44,
// 70000 to 4464 (0x1170). A flag is set only by the exact text 1. An XML declaration before the
// root leaves every value at its default. BACnet_Type 1 puts the IEC client on the main interface
// and maps the baud index: 5 to 115200, 2 to 38400, unknown to 9600. Type 2 writes neither group.
// Device names keep each character's low 8 bits, so U+03A9 gives 0xA9.
TEST(Bank_Param_Block, Par_Gen_Variants_Give_Their_Bytes)
{
    for (const TParGen_Case& pc : ParGen_Cases) {
        SCOPED_TRACE(pc.What);
        // Only ParGen.xml is written, so bank 2 is just its header, whose vLan and appID the last
        // case checks.
        TTemp_Project p;
        p.Write(QStringLiteral("ParGen.xml"), pc.ParGen);
        TBank_Compiler c;
        // Compile_Image is called directly, as every variant here must compile.
        const TCompile_Summary s = c.Compile_Image(p.Files());
        Expect_Facts(c, pc.Facts);
        // The checksum is the plain byte sum, whatever the content.
        uint32_t sum = 0;
        // The sum covers 0x000 to 0x7FB. Each byte is cast to uint8_t so that, where char is
        // signed, bytes above 0x7F add rather than subtract.
        for (int i = 0; i < 0x7FC; ++i)
            sum += static_cast<uint8_t>(c.Bank(1)[i]);
        EXPECT_EQ(s.Checksum, sum);
        // The stored checksum is that sum as a little-endian word in the last four bytes, 0x7FC to
        // 0x7FF, and it matches the summary.
        EXPECT_EQ(TBytes(c.Bank(1).begin() + 0x7FC, c.Bank(1).end()), LE32(sum));
    }
}

// A ParGen.xml that must be refused and the texts its message must each contain.
struct TRefusal_Case
{
    const char* What;
    const char* ParGen;
    std::vector<const char*> Message_Parts;
};

// The device name field is 16 bytes ending in a zero, so 15 characters fit, as the 15-character
// case above shows, and 16 are refused; the message names the file, the element and the length.
const TRefusal_Case Refusal_Cases[] = {
    {"BACnet/IP device name of 16 characters",
     "<Par_Gen><BACnet_NAME_STA>abcdefghijklmnop</BACnet_NAME_STA></Par_Gen>",
     {"ParGen.xml", "BACnet_NAME_STA", "16 characters", "at most 15"}},
    {"MS/TP device name of 20 characters",
     "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_NAME_STA>abcdefghijklmnopqrst</BACnet_Ser_NAME_STA></"
     "Par_Gen>",
     {"BACnet_Ser_NAME_STA", "20 characters"}},
    {"not well-formed", "<Par_Gen><BACnet_Type>1</BACnet_Type>", {"ParGen.xml", "line 1"}},
};

// A refusal must leave no image at all rather than a block with a cut name.
TEST(Bank_Param_Block, Refuses_What_Would_Make_A_Wrong_Block)
{
    for (const TRefusal_Case& rc : Refusal_Cases) {
        SCOPED_TRACE(rc.What);
        TTemp_Project p;
        p.Write(QStringLiteral("ParGen.xml"), rc.ParGen);
        TBank_Compiler c;
        const QString message = Compile_Error(c, p.Files());
        ASSERT_FALSE(message.isEmpty());
        for (const char* part : rc.Message_Parts)
            EXPECT_TRUE(message.contains(QLatin1String(part))) << message.toStdString() << " lacks " << part;
        EXPECT_FALSE(c.Has_Image());
    }
}

// Only the name for the BACnet kind in use is length-checked: with BACnet_Type 0, the 20-character
// BACnet_Ser_NAME_STA that type 1 refuses compiles.
TEST(Bank_Param_Block, Long_Name_Of_The_Kind_Not_In_Use_Is_Not_Refused)
{
    TTemp_Project p;
    p.Write(QStringLiteral("ParGen.xml"),
            "<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_Ser_NAME_STA>abcdefghijklmnopqrst</BACnet_Ser_NAME_STA>"
            "</Par_Gen>");
    TBank_Compiler c;
    EXPECT_EQ(Compile_Error(c, p.Files()), QString());
}

} // namespace
