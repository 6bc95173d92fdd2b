// BACnet_Slave_SetAccess.xml: reading, the errors that stop it, and saving.
#include "BACnet_Access_File.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TBACnet_Row Row(std::initializer_list<const char*> cells)
{
    TBACnet_Row r;
    int i = 0;
    for (const char* c : cells)
        r.Cells[i++] = QString::fromUtf8(c);
    return r;
}

TEST(BACnet_Access_File, Missing_File_Gives_Empty_Tables)
{
    QTemporaryDir d;
    TBACnet_Access t;
    t.Read.push_back(Row({"Analog Input"}));
    EXPECT_FALSE(Load_BACnet_Access(d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml"), t));
    EXPECT_TRUE(t.Read.isEmpty());
    EXPECT_TRUE(t.Write.isEmpty());
}

TEST(BACnet_Access_File, Reads_Rows_As_Typed)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml");
    // Element names of rows are not compared; attributes may come in any
    // order; a missing one reads as empty.
    Write_Test_File(path,
                    "<Anything><BACnet_in_Write/><BACnet_in_Read>"
                    "<row Mnemonic=\"M\xC3\xBC\" Data_Type=\" Analog Input\" Eng_Unit=\"007\" Position=\"1\" "
                    "Bit=\"\" Length=\"4\" Swap=\"Y\"/><!-- a note -->"
                    "<line Data_Type=\"Binary Input\" Bit=\"3\"/></BACnet_in_Read></Anything>");
    TBACnet_Access t;
    ASSERT_TRUE(Load_BACnet_Access(path, t));
    ASSERT_EQ(t.Read.size(), 2);
    EXPECT_TRUE(t.Write.isEmpty());
    EXPECT_EQ(t.Read[0].Cells, Row({" Analog Input", "007", "1", "", "4", "Y", "M\xC3\xBC"}).Cells);
    EXPECT_EQ(t.Read[1].Cells, Row({"Binary Input", "", "", "3", "", "", ""}).Cells);
}

TEST(BACnet_Access_File, Unreadable_Files_Stop_With_A_Message)
{
    struct TCase
    {
        const char* Text;
        const char* Message;
    };
    const TCase cases[] = {
        {"<BACnet_to_Modbus><BACnet_in_Read>", "line 1"},
        {"<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>", "\"BACnet_in_Write\" is missing"},
        {"<BACnet_to_Modbus><BACnet_in_Write/></BACnet_to_Modbus>", "\"BACnet_in_Read\" is missing"},
        {"<!--c--><BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write/></BACnet_to_Modbus>",
         "not an element"},
        {"", "line 1"},
    };
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        Write_Test_File(path, c.Text);
        TBACnet_Access t;
        try {
            Load_BACnet_Access(path, t);
            ADD_FAILURE() << "loaded";
        } catch (const TTessitor_Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("BACnet_Slave_SetAccess.xml")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.Message))) << e.message().toStdString();
        }
    }
}

TEST(BACnet_Access_File, Save_Writes_Up_To_The_First_Blank_Type_And_Reads_Back)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml");
    TBACnet_Access t;
    t.Read = {Row({"Analog Input", "62", "0", "", "4", "", "Temp \xC3\xA4"}),
              Row({"Binary Input", "95", "1", "5", "", "N", "Alarm"}), Row({"  ", "1", "1", "", "1", "", ""}),
              Row({"Analog Value", "1", "9", "", "4", "Y", "lost"})};
    Save_BACnet_Access(path, t);
    const QByteArray text = Read_Test_File(path);
    EXPECT_TRUE(
        text.startsWith("<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
                        "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"Temp \xC3\xA4\"/>"))
        << text.constData();
    EXPECT_TRUE(
        text.contains("</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus><!--SW_VERSION = 1.001-->"))
        << text.constData();
    EXPECT_FALSE(text.contains("lost"));

    TBACnet_Access back;
    ASSERT_TRUE(Load_BACnet_Access(path, back));
    ASSERT_EQ(back.Read.size(), 2);
    EXPECT_EQ(back.Read[0].Cells, t.Read[0].Cells);
    EXPECT_EQ(back.Read[1].Cells, t.Read[1].Cells);
    Save_BACnet_Access(path, back);
    EXPECT_EQ(Read_Test_File(path), text);
}

TEST(BACnet_Access_File, Save_Over_An_Unreadable_File_Keeps_It_As_Bak)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml");
    Write_Test_File(path, "<broken");
    Save_BACnet_Access(path, TBACnet_Access(), true);
    EXPECT_EQ(Read_Test_File(path + QStringLiteral(".bak")), QByteArray("<broken"));
    TBACnet_Access t;
    EXPECT_TRUE(Load_BACnet_Access(path, t));
}

} // namespace
