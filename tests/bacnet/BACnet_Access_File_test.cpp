// BACnet_Slave_SetAccess.xml: reading, the errors that stop it, and saving.
#include "BACnet_Access_File.h"
#include "BACnet_Grid_Model.h"
#include "BACnet_Test_Rows.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Same row helper as the check tests; cells are Data_Type, Eng_Unit, Position, Bit, Length, Swap,
// Mnemonic.
const auto Row = BACnet_Test_Row;

TEST(BACnet_Access_File, Missing_File_Gives_Empty_Tables)
{
    QTemporaryDir d;
    // A row already in the table shows that a failed load clears both tables instead of leaving
    // old content.
    TBACnet_Access t;
    t.Read.push_back(Row({"Analog Input"}));
    // A missing file is not an error: the load returns false and no exception is thrown.
    EXPECT_FALSE(Load_BACnet_Access(d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml"), t));
    EXPECT_TRUE(t.Read.isEmpty());
    EXPECT_TRUE(t.Write.isEmpty());
}

TEST(BACnet_Access_File, Reads_Rows_As_Stored)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml");
    // Element names of rows are not compared; attributes may come in any
    // order; a missing one reads as empty. Of a repeated attribute the first
    // counts; references are read as the characters they stand for; a byte
    // that is not UTF-8 reads as U+FFFD; a leading U+FEFF is part of the
    // text (the compiler and the EDE export see it too), not dropped as a
    // byte order mark.
    Write_Test_File(path, "<Anything><BACnet_in_Write/><BACnet_in_Read>"
                          "<row Mnemonic=\"M\xC3\xBC\" Data_Type=\" Analog Input\" Eng_Unit=\"007\" Position=\"1\" "
                          "Bit=\"\" Length=\"4\" Swap=\"Y\"/><!-- a note -->"
                          "<line Data_Type=\"Binary Input\" Bit=\"3\"/>"
                          "<row Data_Type=\"Analog Input\" Data_Type=\"Binary Input\" Position=\"0\" Position=\"1\" "
                          "Mnemonic=\"a&amp;b&#59;&#x263A;\" Eng_Unit=\"6\xFF\" Bit=\"\xEF\xBB\xBF"
                          "5\"/>"
                          "</BACnet_in_Read></Anything>");
    // The root and row element names in the text are arbitrary, so this load also proves that
    // names are not compared.
    TBACnet_Access t;
    ASSERT_TRUE(Load_BACnet_Access(path, t));
    // The comment node is skipped; the "row" elements and the "line" element each count as a row,
    // giving three.
    ASSERT_EQ(t.Read.size(), 3);
    EXPECT_TRUE(t.Write.isEmpty());
    // The leading space of the type and the leading zeros of "007" are kept as text, without
    // trimming or number conversion.
    EXPECT_EQ(t.Read[0].Cells, Row({" Analog Input", "007", "1", "", "4", "Y", "M\xC3\xBC"}).Cells);
    // The "line" element has only Data_Type and Bit, so every other cell is empty.
    EXPECT_EQ(t.Read[1].Cells, Row({"Binary Input", "", "", "3", "", "", ""}).Cells);
    // The first Data_Type and Position win. The byte \xFF becomes U+FFFD (UTF-8 EF BF BD). &amp;,
    // &#59; and &#x263A; become '&', ';' and U+263A.
    TBACnet_Row third = Row({"Analog Input", "6\xEF\xBF\xBD", "0", "", "", "", "a&b;\xE2\x98\xBA"});
    // The Bit cell keeps U+FEFF in front of "5", so the expected cell is built by hand instead of
    // from UTF-8 bytes.
    third[TBACnet_Field::Bit] = QString(QChar(0xFEFF)) + QLatin1Char('5'); // fromUtf8 would drop it
    EXPECT_EQ(t.Read[2].Cells, third.Cells);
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
        {"<!--c--><BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write/></BACnet_to_Modbus>", "not an element"},
        {"", "line 1"},
    };
    // One path is reused: each case overwrites the file before loading it.
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        Write_Test_File(path, c.Text);
        TBACnet_Access t;
        // Every case must throw; a normal return reaches ADD_FAILURE and fails the case.
        try {
            Load_BACnet_Access(path, t);
            ADD_FAILURE() << "loaded";
        } catch (const TTessitor_Error& e) {
            // Every message names the file, so a user can tell which project file is at fault.
            EXPECT_TRUE(e.message().contains(QStringLiteral("BACnet_Slave_SetAccess.xml")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.Message))) << e.message().toStdString();
        }
    }
}

TEST(BACnet_Access_File, Save_Leaves_Out_Blank_Types_And_Reads_Back)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml");
    // A blank type between filled rows: that row alone is left out, the row
    // after it is saved; so are trailing blank rows.
    TBACnet_Access t;
    // The third row's type is two spaces and the fifth is fully empty; both count as blank even
    // when other cells are filled.
    t.Read = {Row({"Analog Input", "62", "0", "", "4", "", "Temp \xC3\xA4"}),
              Row({"Binary Input", "95", "1", "5", "", "N", "Alarm"}), Row({"  ", "1", "1", "", "1", "", "blank"}),
              Row({"Analog Value", "1", "9", "", "4", "Y", "kept"}), Row({"", "", "", "", "", "", ""})};
    // A tab alone is also a blank type, so only the second Write row is saved.
    t.Write = {Row({"\t", "", "", "", "", "", ""}), Row({"Analog Out", "1", "0", "", "4", "", "out"})};
    Save_BACnet_Access(path, t);
    const QByteArray text = Read_Test_File(path);
    // Saved attributes always come in one fixed order, whatever order was loaded. Cells are
    // written as they are, so the mnemonic appears as raw UTF-8 bytes and not as character
    // references.
    EXPECT_TRUE(text.startsWith("<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
                                "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"Temp \xC3\xA4\"/>"))
        << text.constData();
    // The kept row follows the "Alarm" row directly, proving the blank row between them was left
    // out without ending the table.
    EXPECT_TRUE(text.contains("Mnemonic=\"Alarm\"/><row Data_Type=\"Analog Value\" Eng_Unit=\"1\" Position=\"9\" "
                              "Bit=\"\" Length=\"4\" Swap=\"Y\" Mnemonic=\"kept\"/></BACnet_in_Read><BACnet_in_Write>"
                              "<row Data_Type=\"Analog Out\""))
        << text.constData();
    // The blank row's mnemonic "blank" appears nowhere, so none of its cells was written.
    EXPECT_FALSE(text.contains("blank"));

    TBACnet_Access back;
    ASSERT_TRUE(Load_BACnet_Access(path, back));
    ASSERT_EQ(back.Read.size(), 3);
    EXPECT_EQ(back.Read[0].Cells, t.Read[0].Cells);
    EXPECT_EQ(back.Read[1].Cells, t.Read[1].Cells);
    // Back index 2 is original index 3, because the blank third row is gone.
    EXPECT_EQ(back.Read[2].Cells, t.Read[3].Cells);
    ASSERT_EQ(back.Write.size(), 1);
    EXPECT_EQ(back.Write[0].Cells, t.Write[1].Cells);
    // Saving what was loaded reproduces the same bytes, so a load-save round trip changes nothing
    // in the file.
    Save_BACnet_Access(path, back);
    EXPECT_EQ(Read_Test_File(path), text);
}

TEST(BACnet_Access_File, Empty_Tables_And_Swap_Cells)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml");
    // Even with no rows, both sections are written as empty elements, followed by the version
    // comment after the root.
    Save_BACnet_Access(path, TBACnet_Access());
    EXPECT_EQ(Read_Test_File(path), QByteArray("<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write/>"
                                               "</BACnet_to_Modbus><!--SW_VERSION = 1.001-->"));

    // Rows without Swap load with empty Swap cells, and are saved with an
    // empty Swap again: never "N" put in their place.
    Write_Test_File(path, "<BACnet_to_Modbus><BACnet_in_Read>"
                          "<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"0\" Length=\"4\"/>"
                          "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    TBACnet_Access t;
    ASSERT_TRUE(Load_BACnet_Access(path, t));
    ASSERT_EQ(t.Read.size(), 1);
    EXPECT_TRUE(t.Read[0][TBACnet_Field::Swap].isEmpty());
    // The empty Swap cell is written as Swap="" and is not replaced by a default.
    Save_BACnet_Access(path, t);
    EXPECT_TRUE(Read_Test_File(path).contains("Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"\"/>"));
}

TEST(BACnet_Access_File, Grid_Rows_Hold_Every_Row_And_Save_From_Them)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml");
    // A blank type in row 2: row 3 is loaded and stays part of the table.
    Write_Test_File(path, "<BACnet_to_Modbus><BACnet_in_Read>"
                          "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"4\" "
                          "Swap=\"Y\" Mnemonic=\"a\"/><row Data_Type=\"\"/>"
                          "<row Data_Type=\"Binary Input\" Bit=\"1\"/></BACnet_in_Read>"
                          "<BACnet_in_Write/></BACnet_to_Modbus><!--SW_VERSION = 1.001-->");
    TBACnet_Access t;
    ASSERT_TRUE(Load_BACnet_Access(path, t));
    TBACnet_Grid_Model read(TBACnet_Table::Read), write(TBACnet_Table::Write);
    // Three rows are loaded, and the test expects five grid rows for a second argument of 5, the
    // extra ones blank. The Write grid given 0 has none.
    read.Set_Table_Rows(t.Read, 5);
    write.Set_Table_Rows(t.Write, 0);
    ASSERT_EQ(read.rowCount(), 5);
    EXPECT_EQ(write.rowCount(), 0);
    // The grid's cells match the loaded cells in field order, Swap "Y" included.
    EXPECT_EQ(read.Row_Texts(0), QStringList({"Analog Input", "62", "0", "", "4", "Y", "a"}));
    // The row after the blank-type row keeps its place at index 2, so grid rows line up with the
    // file's rows.
    EXPECT_EQ(read.Row_Texts(2), QStringList({"Binary Input", "", "", "1", "", "", ""}));
    EXPECT_EQ(read.Row_Texts(4), QStringList({"", "", "", "", "", "", ""}));
    EXPECT_EQ(read.Rows().size(), 5);
    // The end is one past the last row with a type: index 2 is the last filled row, giving 3. An
    // empty table gives 0.
    EXPECT_EQ(BACnet_Table_End(read.Rows()), 3);
    EXPECT_EQ(BACnet_Table_End(write.Rows()), 0);
    // Index 1 has an empty Data_Type and is not part of the table; index 2 is.
    EXPECT_FALSE(BACnet_In_Table(read.Rows()[1]));
    EXPECT_TRUE(BACnet_In_Table(read.Rows()[2]));

    // An edit through the grid is in the rows the save reads; the blank rows
    // are left out.
    ASSERT_TRUE(read.setData(read.index(2, int(TBACnet_Field::Mnemonic)), QStringLiteral("b")));
    EXPECT_EQ(read.Rows()[2][TBACnet_Field::Mnemonic], QStringLiteral("b"));
    // This overload saves straight from the grids' row lists. It leaves out blank index 1 and the
    // padding rows 3 and 4.
    Save_BACnet_Access(path, read.Rows(), write.Rows());
    EXPECT_EQ(Read_Test_File(path),
              QByteArray("<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
                         "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"Y\" Mnemonic=\"a\"/><row Data_Type=\"Binary "
                         "Input\" Eng_Unit=\"\" Position=\"\" Bit=\"1\" Length=\"\" Swap=\"\" Mnemonic=\"b\"/>"
                         "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus><!--SW_VERSION = 1.001-->"));
}

TEST(BACnet_Access_File, Cells_Are_Written_As_Their_UTF8)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml");
    // Non-ASCII, the replacement character itself, and a lone surrogate
    // (written as "?", as QString::toUtf8 writes it).
    QString odd = QStringLiteral("x");
    odd.append(QChar(0xD800));
    // Multibyte characters, U+FFFD itself, and "x" followed by a lone high surrogate.
    const QString names[] = {QStringLiteral("Temp \u00e4\u20ac"), QStringLiteral("r\uFFFDs"), odd};
    // Each name is saved to the same path, which overwrites the previous file.
    for (const QString& name : names) {
        TBACnet_Access t;
        t.Read = {Row({"Analog Input", "1", "0", "", "4", "", ""})};
        t.Read[0][TBACnet_Field::Mnemonic] = name;
        Save_BACnet_Access(path, t);
        // The expected bytes come from toUtf8 of the same name, so the lone surrogate is compared
        // in whatever form toUtf8 gives it.
        EXPECT_TRUE(Read_Test_File(path).contains("Mnemonic=\"" + name.toUtf8() + "\"/>")) << name.toStdString();
    }
}

TEST(BACnet_Access_File, Save_Over_An_Unreadable_File_Keeps_It_As_Bak)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml");
    // "<broken" cannot be parsed as XML.
    Write_Test_File(path, "<broken");
    // The third argument asks for the unreadable file to be kept before it is overwritten.
    Save_BACnet_Access(path, TBACnet_Access(), true);
    // The .bak holds the old bytes unchanged.
    EXPECT_EQ(Read_Test_File(path + QStringLiteral(".bak")), QByteArray("<broken"));
    TBACnet_Access t;
    // The new file loads, so the save also replaced the broken content.
    EXPECT_TRUE(Load_BACnet_Access(path, t));
}

} // namespace
