/*
 * Tests the checks on the general-parameter values: the device-name rule, Controllo_Dati's single
 * verdict with its message index and field, the file check built on it, and the non-blocking
 * warnings with their texts. Almost every test starts from the window reader's defaults, changes a
 * few element texts and runs a check on the result. Controllo_Dati reports only the first failing
 * field, so the tests that pile several bad fields together show the order in which fields are
 * checked. The file check and the warning texts look their messages up in a TApp_State filled by
 * Build_Default_Texts, so those tests build one first.
 */
#include "ParGen_Check.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <set>
#include <utility>

using E = TParGen_Element;

namespace {

using TEdits = std::initializer_list<std::pair<E, const char*>>;

// Starts from the window defaults and overwrites only the listed elements. A later edit of the
// same element wins, so in Bounds_Pass the port is checked as "+47808", not "0".
TParGen Fields(TEdits edits)
{
    TParGen f(TParGen_Reader::Window);
    for (const auto& [e, text] : edits)
        f[e] = QString::fromUtf8(text);
    return f;
}

// BACnet_Type "1" makes the checks look at the serial (MS/TP) group instead of the BACnet/IP one,
// as the cases below show.
constexpr std::pair<E, const char*> MSTP{E::BACnet_Type, "1"};
// The gateway octets of each group are checked, and looked at for warnings, only while that
// group's flag holds "1".
constexpr std::pair<E, const char*> IEC_GAT_On{E::IEC61850_Client_En_GAT, "1"};
constexpr std::pair<E, const char*> IP_GAT_On{E::BACnet_EN_GAT, "1"};

} // namespace

TEST(Check_Device_Name, Letters_And_Digits_Only)
{
    // An empty name passes, while a space, a hyphen, an underscore, a dot or a non-ASCII letter
    // such as "é" fails.
    for (const char* ok : {"", "devicename1", "Dev01", "0123456789", "ABCxyz"})
        EXPECT_TRUE(Check_Device_Name(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"device-1", "dev name", " dev", "dev_1", "dév", "dev.1"})
        EXPECT_FALSE(Check_Device_Name(QString::fromUtf8(bad))) << bad;
}

// The defaults must pass under both BACnet types and with both gateways on. Otherwise a failure in
// the table below could come from a default rather than from the one edited field.
TEST(Controllo_Dati, Window_Defaults_Pass_For_Both_Types)
{
    EXPECT_TRUE(Controllo_Dati(Fields({})).Passed());
    EXPECT_TRUE(Controllo_Dati(Fields({MSTP})).Passed());
    EXPECT_TRUE(Controllo_Dati(Fields({IEC_GAT_On, IP_GAT_On})).Passed());
}

// Every message of the window, each from one wrong field over the window defaults.
TEST(Controllo_Dati, Each_Message_Is_Shown_For_Its_Field)
{
    // One wrong input with the message index expected for it and the element that Controllo_Dati
    // must name as the failing field.
    struct Case
    {
        TEdits edits;
        int message;
        E field;
    };
    // The shown limits: octets 0 to 255 as plain decimal, so "1 ", "0x1", "1.5" and "" fail. Port
    // 10000, 10001, 65536 and empty fail. Device identifier 0 to 4194303. Serial ID above 127
    // fails, Max_Master 1 to 127, info frames 1 to 100, network 1 to 65534.
    const Case cases[] = {
        {{{E::IEC61850_Client_IP1, ""}}, 649, E::IEC61850_Client_IP1},
        {{{E::IEC61850_Client_IP2, "256"}}, 650, E::IEC61850_Client_IP2},
        {{{E::IEC61850_Client_IP3, "-1"}}, 651, E::IEC61850_Client_IP3},
        {{{E::IEC61850_Client_IP4, "1 "}}, 652, E::IEC61850_Client_IP4},
        {{{E::IEC61850_Client_SM1, "x"}}, 653, E::IEC61850_Client_SM1},
        {{{E::IEC61850_Client_SM2, "300"}}, 654, E::IEC61850_Client_SM2},
        {{{E::IEC61850_Client_SM3, "0x1"}}, 655, E::IEC61850_Client_SM3},
        {{{E::IEC61850_Client_SM4, "x"}}, 656, E::IEC61850_Client_SM4},
        {{IEC_GAT_On, {E::IEC61850_Client_GAT1, "999"}}, 657, E::IEC61850_Client_GAT1},
        {{IEC_GAT_On, {E::IEC61850_Client_GAT2, ""}}, 658, E::IEC61850_Client_GAT2},
        {{IEC_GAT_On, {E::IEC61850_Client_GAT3, "256"}}, 659, E::IEC61850_Client_GAT3},
        {{IEC_GAT_On, {E::IEC61850_Client_GAT4, "-5"}}, 660, E::IEC61850_Client_GAT4},
        {{{E::BACnet_IP1, "256"}}, 676, E::BACnet_IP1},
        {{{E::BACnet_IP2, ""}}, 677, E::BACnet_IP2},
        {{{E::BACnet_IP3, "1.5"}}, 678, E::BACnet_IP3},
        {{{E::BACnet_IP4, "300"}}, 679, E::BACnet_IP4},
        {{{E::BACnet_SM1, "-1"}}, 680, E::BACnet_SM1},
        {{{E::BACnet_SM2, "256"}}, 681, E::BACnet_SM2},
        {{{E::BACnet_SM3, "a"}}, 682, E::BACnet_SM3},
        {{{E::BACnet_SM4, ""}}, 683, E::BACnet_SM4},
        {{IP_GAT_On, {E::BACnet_GAT1, "256"}}, 684, E::BACnet_GAT1},
        {{IP_GAT_On, {E::BACnet_GAT2, ""}}, 685, E::BACnet_GAT2},
        {{IP_GAT_On, {E::BACnet_GAT3, "-1"}}, 686, E::BACnet_GAT3},
        {{IP_GAT_On, {E::BACnet_GAT4, "999"}}, 687, E::BACnet_GAT4},
        {{{E::BACnet_PORT, "10000"}}, 688, E::BACnet_PORT},
        {{{E::BACnet_PORT, "10001"}}, 688, E::BACnet_PORT},
        {{{E::BACnet_PORT, "65536"}}, 688, E::BACnet_PORT},
        {{{E::BACnet_PORT, ""}}, 688, E::BACnet_PORT},
        {{{E::BACnet_NAME_STA, "device-1"}}, 689, E::BACnet_NAME_STA},
        {{{E::BACnet_NAME_STA, "dev ice"}}, 689, E::BACnet_NAME_STA},
        {{{E::BACnet_DEV_IDE, "4194304"}}, 690, E::BACnet_DEV_IDE},
        {{{E::BACnet_DEV_IDE, "-1"}}, 690, E::BACnet_DEV_IDE},
        {{MSTP, {E::BACnet_Ser_NAME_STA, "dev-1"}}, 691, E::BACnet_Ser_NAME_STA},
        {{MSTP, {E::BACnet_Ser_ID, "128"}}, 692, E::BACnet_Ser_ID},
        {{MSTP, {E::BACnet_Ser_Max_Master, "0"}}, 693, E::BACnet_Ser_Max_Master},
        {{MSTP, {E::BACnet_Ser_Max_Master, "128"}}, 693, E::BACnet_Ser_Max_Master},
        {{MSTP, {E::BACnet_Ser_Max_Info_Frames, "101"}}, 694, E::BACnet_Ser_Max_Info_Frames},
        {{MSTP, {E::BACnet_Ser_Max_Info_Frames, "0"}}, 694, E::BACnet_Ser_Max_Info_Frames},
        {{MSTP, {E::BACnet_Ser_DEV_IDE, "4194304"}}, 695, E::BACnet_Ser_DEV_IDE},
        {{MSTP, {E::BACnet_Ser_Network, "65535"}}, 696, E::BACnet_Ser_Network},
        {{MSTP, {E::BACnet_Ser_Network, "0"}}, 696, E::BACnet_Ser_Network},
        // No item chosen in the type list counts as "not BACnet/IP".
        {{{E::BACnet_Type, "-1"}, {E::BACnet_Ser_Network, "0"}}, 696, E::BACnet_Ser_Network},
    };
    // Collects the distinct message numbers so the final count proves that every message of the
    // window is reached by at least one case.
    std::set<int> seen;
    for (const Case& c : cases) {
        const TParGen_Check_Result r = Controllo_Dati(Fields(c.edits));
        EXPECT_EQ(r.Message, c.message) << "expected " << c.message;
        EXPECT_EQ(r.Field, c.field) << "message " << c.message;
        seen.insert(c.message);
    }
    // 649 to 660 gives 12 messages and 676 to 696 gives 21, so 33 distinct numbers are expected. A
    // message dropped from the table lowers the count.
    EXPECT_EQ(seen.size(), 12u + 21u); // 649-660 and 676-696
}

// Values sitting exactly on each accepted limit must pass, so an off-by-one in any range shows up
// here.
TEST(Controllo_Dati, Bounds_Pass)
{
    // Among these: octet "007" with leading zeros, port "+47808" with a sign, device IDs 0 and
    // 4194303, serial ID 127, network 1 and 65534, and empty device names.
    const TEdits passing[] = {
        {{E::IEC61850_Client_IP1, "0"}, {E::IEC61850_Client_SM4, "255"}, {E::BACnet_IP1, "007"}},
        {{E::BACnet_PORT, "0"}, {E::BACnet_DEV_IDE, "4194303"}, {E::BACnet_NAME_STA, ""}},
        {{E::BACnet_PORT, "65535"}, {E::BACnet_DEV_IDE, "0"}, {E::BACnet_PORT, "+47808"}},
        {MSTP, {E::BACnet_Ser_ID, "127"}, {E::BACnet_Ser_Max_Master, "127"}, {E::BACnet_Ser_Max_Info_Frames, "100"}},
        {MSTP, {E::BACnet_Ser_Network, "65534"}, {E::BACnet_Ser_DEV_IDE, "4194303"}, {E::BACnet_Ser_NAME_STA, ""}},
        {MSTP, {E::BACnet_Ser_Network, "1"}, {E::BACnet_Ser_Max_Master, "1"}, {E::BACnet_Ser_Max_Info_Frames, "1"}},
    };
    // On failure the message index is printed; Controllo_Dati is simply run a second time to get
    // it.
    for (const TEdits& edits : passing)
        EXPECT_TRUE(Controllo_Dati(Fields(edits)).Passed()) << Controllo_Dati(Fields(edits)).Message;
}

// Fields the current settings leave out must not fail, however bad their text.
TEST(Controllo_Dati, Unchecked_Fields_Pass_Whatever_They_Hold)
{
    // "true" is not the flag value "1", so both gateways stay unchecked and their "999" octets
    // pass.
    const TEdits passing[] = {
        // Gateway octets are checked only while their flag is set.
        {{E::IEC61850_Client_GAT1, "999"}, {E::BACnet_GAT4, "999"}, {E::IEC61850_Client_En_GAT, "true"}},
        // VLAN and application ID are never checked.
        {{E::IEC61850_Client_VLAN, "abc"}, {E::IEC61850_Client_Application_ID, ""}},
        // Only the chosen kind's group is checked.
        {MSTP, {E::BACnet_IP1, "300"}, {E::BACnet_PORT, "10000"}, {E::BACnet_NAME_STA, "a-b"}},
        {{E::BACnet_Ser_Network, "65535"}, {E::BACnet_Ser_NAME_STA, "a b"}, {E::BACnet_Ser_ID, "x"}},
        {{E::BACnet_Desc_Chars_Limit, "x"}},
    };
    for (const TEdits& edits : passing)
        EXPECT_TRUE(Controllo_Dati(Fields(edits)).Passed()) << Controllo_Dati(Fields(edits)).Message;
}

// Several bad fields at once; the expected message is the one for the field checked first.
TEST(Controllo_Dati, Stops_At_The_First_Failure_In_Order)
{
    struct Case
    {
        TEdits edits;
        int message;
    };
    // The expected numbers show the order. IEC address, mask and gateway come first, before any
    // BACnet field. Within BACnet/IP the order is address, mask, gateway, port, name, then
    // identifier; within serial it is name, ID, then the later fields, with network last. In each
    // case this is the lowest message number among the bad fields.
    const Case cases[] = {
        {{{E::BACnet_IP1, "x"}, {E::IEC61850_Client_SM4, "x"}}, 656},
        {{IEC_GAT_On, {E::IEC61850_Client_GAT4, "x"}, {E::IEC61850_Client_SM1, "x"}}, 653},
        {{IEC_GAT_On, {E::IEC61850_Client_GAT4, "x"}, {E::BACnet_IP1, "x"}}, 660},
        {{{E::BACnet_DEV_IDE, "x"}, {E::BACnet_NAME_STA, "-"}, {E::BACnet_PORT, "x"}}, 688},
        {{{E::BACnet_DEV_IDE, "x"}, {E::BACnet_NAME_STA, "-"}}, 689},
        {{IP_GAT_On, {E::BACnet_PORT, "x"}, {E::BACnet_GAT2, "x"}, {E::BACnet_SM4, "x"}}, 683},
        {{MSTP, {E::BACnet_Ser_Network, "0"}, {E::BACnet_Ser_ID, "x"}, {E::BACnet_Ser_NAME_STA, "-"}}, 691},
        {{MSTP, {E::BACnet_Ser_Network, "0"}, {E::BACnet_Ser_DEV_IDE, "x"}}, 695},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Controllo_Dati(Fields(c.edits)).Message, c.message);
}

#include "Test_Support.h"
#include "Text_Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Check_ParGen_File applied to a file on disk: a missing or empty-root file is Ok, a refused value
// is a Fault carrying the same message text as the window, and XML that fails to parse is
// Unreadable.
TEST(Check_ParGen_File, The_Window_Check_Over_The_File)
{
    TApp_State texts;
    Build_Default_Texts(texts);
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/ParGen.xml");
    struct TCase
    {
        // An empty Text means the case runs with no file at all.
        QByteArray Text; // empty: no file
        TFile_Check::TStatus Status;
        int Message; // text index for Fault
    };
    using S = TFile_Check::TStatus;
    // The Unreadable text must begin with "error: " and the path in native separators.
    const TCase cases[] = {
        {"", S::Ok, 0},
        {"<Par_Gen/>", S::Ok, 0}, // every element at the window's default
        {"<Par_Gen><IEC61850_Client_IP2>256</IEC61850_Client_IP2></Par_Gen>", S::Fault, 650},
        {"<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_ID>x</BACnet_Ser_ID></Par_Gen>", S::Fault, 692},
        // A type the window's list does not hold shows, and is checked, as BACnet/IP.
        {"<Par_Gen><BACnet_Type>7</BACnet_Type><BACnet_Ser_ID>x</BACnet_Ser_ID></Par_Gen>", S::Ok, 0},
        {"<Par_Gen><BACnet_Type>", S::Unreadable, 0},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Text.toStdString());
        // The file is removed first so every case starts from a clean state, whatever the earlier
        // cases wrote.
        QFile::remove(path);
        if (!k.Text.isEmpty())
            Write_Test_File(path, k.Text);
        const TFile_Check r = Check_ParGen_File(path, texts);
        EXPECT_EQ(r.Status, k.Status);
        if (k.Status == S::Fault) {
            // A Fault's text must equal the default text at the window's message index, e.g. index
            // 650 for IEC61850_Client_IP2 set to "256".
            EXPECT_EQ(File_Check_Text(r), texts.Text(k.Message));
        } else if (k.Status == S::Unreadable) {
            EXPECT_TRUE(File_Check_Text(r).startsWith(QStringLiteral("error: ") + QDir::toNativeSeparators(path)))
                << File_Check_Text(r).toStdString();
        }
    }
}

// ParGen_Warnings flags settings that pass the check but may leave the device unreachable. Each
// expected line is the element name, ": ", then the warning text.
TEST(ParGen_Warnings, Settings_That_Leave_The_Device_Unreachable)
{
    using P = std::pair<E, const char*>;
    // Expected holds the warnings in the order the fields are listed in the table, IEC first, and
    // is empty when no warning is wanted.
    struct TCase
    {
        const char* Name;
        std::vector<P> Edits;
        QStringList Expected;
    };
    // The window defaults: IEC 192.168.0.10/24 gateway 192.168.0.1, BACnet
    // 192.168.0.5/24 gateway 192.168.0.1, "devicename1", instance 1.
    const TCase cases[] = {
        {"window defaults", {}, {}},
        {"defaults with both gateways in use", {IEC_GAT_On, IP_GAT_On}, {}},
        {"no address",
         {{E::IEC61850_Client_IP1, "0"},
          {E::IEC61850_Client_IP2, "0"},
          {E::IEC61850_Client_IP3, "0"},
          {E::IEC61850_Client_IP4, "000"}},
         {"IEC61850_Client_IP1: IEC61850 Client: IP Address 0.0.0.0 is no device's address"}},
        {"limited broadcast",
         {{E::BACnet_IP1, "255"}, {E::BACnet_IP2, "255"}, {E::BACnet_IP3, "255"}, {E::BACnet_IP4, "255"}},
         {"BACnet_IP1: BACnet Slave: IP Address 255.255.255.255 is a broadcast address, no device's address"}},
        {"the subnet's broadcast, written with leading zeros",
         {{E::IEC61850_Client_IP4, "0255"}},
         {"IEC61850_Client_IP1: IEC61850 Client: IP Address 192.168.0.255 is a broadcast address, no device's "
          "address"}},
        {"a /30 has a broadcast address",
         {{E::BACnet_SM4, "252"}, {E::BACnet_IP4, "7"}},
         {"BACnet_IP1: BACnet Slave: IP Address 192.168.0.7 is a broadcast address, no device's address"}},
        {"a /31 and a /32 have none",
         {{E::BACnet_SM4, "254"},
          {E::BACnet_IP4, "255"},
          {E::IEC61850_Client_SM4, "255"},
          {E::IEC61850_Client_IP4, "255"}},
         {}},
        {"mask with a hole",
         {{E::BACnet_SM2, "0"}},
         {"BACnet_SM1: BACnet Slave: SubNet Mask 255.0.255.0 does not have "
          "its 1 bits together on the left"}},
        {"mask 0.0.0.0 is contiguous",
         {{E::IEC61850_Client_SM1, "0"},
          {E::IEC61850_Client_SM2, "0"},
          {E::IEC61850_Client_SM3, "0"},
          {E::IEC61850_Client_SM4, "0"},
          IEC_GAT_On,
          {E::IEC61850_Client_GAT1, "10"}},
         {}},
        {"gateway outside the subnet",
         {IEC_GAT_On, {E::IEC61850_Client_GAT3, "1"}},
         {"IEC61850_Client_GAT1: IEC61850 Client: Gateway 192.168.1.1 lies outside the subnet of IP Address "
          "192.168.0.10 with SubNet Mask 255.255.255.0"}},
        {"a gateway not in use is not looked at", {{E::BACnet_GAT1, "10"}}, {}},
        {"no gateway warning under a mask with a hole",
         {IP_GAT_On, {E::BACnet_GAT1, "10"}, {E::BACnet_SM4, "1"}},
         {"BACnet_SM1: BACnet Slave: SubNet Mask 255.255.255.1 does not have its 1 bits together on the left"}},
        {"an address the check refuses gives no warning",
         {{E::BACnet_IP1, "300"}, {E::BACnet_SM1, "x"}, IP_GAT_On, {E::BACnet_GAT1, "10"}},
         {}},
        {"empty name and wildcard instance, BACnet/IP",
         {{E::BACnet_NAME_STA, ""}, {E::BACnet_DEV_IDE, "4194303"}},
         {"BACnet_NAME_STA: BACnet Slave: the BACnet Device Name is empty",
          "BACnet_DEV_IDE: BACnet Slave: Device Identifier 4194303 is the BACnet wildcard, which no device may use"}},
        {"empty name and wildcard instance, MS/TP",
         {MSTP, {E::BACnet_Ser_NAME_STA, ""}, {E::BACnet_Ser_DEV_IDE, "04194303"}},
         {"BACnet_Ser_NAME_STA: BACnet Slave: the BACnet Device Name is empty",
          "BACnet_Ser_DEV_IDE: BACnet Slave: Device Instance 4194303 is the BACnet wildcard, which no device may "
          "use"}},
        {"only the BACnet group in use is looked at",
         {MSTP,
          {E::BACnet_IP1, "0"},
          {E::BACnet_IP2, "0"},
          {E::BACnet_IP3, "0"},
          {E::BACnet_IP4, "0"},
          {E::BACnet_NAME_STA, ""}},
         {}},
        {"instance 4194302 is a device's", {{E::BACnet_DEV_IDE, "4194302"}}, {}},
        {"in the order of the fields",
         {{E::BACnet_DEV_IDE, "4194303"},
          {E::BACnet_SM3, "1"},
          {E::IEC61850_Client_IP1, "255"},
          {E::IEC61850_Client_IP2, "255"},
          {E::IEC61850_Client_IP3, "255"},
          {E::IEC61850_Client_IP4, "255"}},
         {"IEC61850_Client_IP1: IEC61850 Client: IP Address 255.255.255.255 is a broadcast address, no device's "
          "address",
          "BACnet_SM1: BACnet Slave: SubNet Mask 255.255.1.0 does not have its 1 bits together on the left",
          "BACnet_DEV_IDE: BACnet Slave: Device Identifier 4194303 is the BACnet wildcard, which no device may use"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Built here rather than through Fields because the edits are held in a vector, not an
        // initializer list.
        TParGen f(TParGen_Reader::Window);
        for (const auto& [e, text] : c.Edits)
            f[e] = QString::fromUtf8(text);
        // A warning is never a fault of the check.
        EXPECT_TRUE(Controllo_Dati(f).Passed() || c.Expected.isEmpty());
        // Fresh default texts for each case, so the warning wording comes from the defaults only.
        TApp_State texts;
        Build_Default_Texts(texts);
        QStringList got;
        // ParGen_Info(w.Field).Name gives the element name, e.g. "BACnet_SM1", which goes before
        // the text.
        for (const TParGen_Warning& w : ParGen_Warnings(f))
            got << QString::fromLatin1(ParGen_Info(w.Field).Name) + QStringLiteral(": ") +
                       ParGen_Warning_Text(texts, w);
        EXPECT_EQ(got, c.Expected);
    }
}

// The text of the save-confirmation box, and the warnings gathered from a file.
TEST(ParGen_Warnings, Box_And_File)
{
    TApp_State texts;
    Build_Default_Texts(texts);
    // A value holding a mark is put in as it stands.
    texts.Texts[406] = QStringLiteral("Client %2");
    const TParGen f = Fields({{E::IEC61850_Client_SM1, "1"}, {E::BACnet_NAME_STA, ""}});
    // Heading, blank line, one warning per line in field order, blank line, then the question.
    EXPECT_EQ(ParGen_Warnings_Box_Text(texts, ParGen_Warnings(f)),
              QStringLiteral("These settings may leave the device unreachable:\n\n"
                             "Client %2: SubNet Mask 1.255.255.0 does not have its 1 bits together on the left\n"
                             "BACnet Slave: the BACnet Device Name is empty\n\nSave them anyway?"));

    // Over a file: read as the window reads it; nothing for a missing or
    // unreadable file; given also when the check fails.
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/ParGen.xml");
    // Nothing exists at the path yet, so there are no warnings.
    EXPECT_TRUE(ParGen_File_Warnings(path, texts).isEmpty());
    Write_Test_File(path, "<Par_Gen><BACnet_Type>");
    // An unparsable file also gives no warnings.
    EXPECT_TRUE(ParGen_File_Warnings(path, texts).isEmpty());
    // Type 7 is shown, and warned about, as BACnet/IP, so the empty BACnet_NAME_STA is reported.
    // IP1 "999" is refused by the check, so it gives no address warning.
    Write_Test_File(path, "<Par_Gen><BACnet_Type>7</BACnet_Type><BACnet_NAME_STA/>"
                          "<IEC61850_Client_IP1>999</IEC61850_Client_IP1></Par_Gen>");
    EXPECT_EQ(ParGen_File_Warnings(path, texts), QStringList({"BACnet Slave: the BACnet Device Name is empty"}));
    // The same file fails the check, so warnings are given even when the check fails.
    EXPECT_FALSE(Check_ParGen_File(path, texts).Passed());
}
