// IEC_61850_Client.xml: the structure its readers rely on, and the rows it
// gives them.
#include "IEC_Client_File.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using DA = TIEC_DA_Attr;
using DS = TIEC_DataSet_Attr;
using MB = TIEC_Member_Attr;

// Comments sit before the root and between DA items, and two elements carry no attributes at all,
// so one load checks that comments yield no rows and that an attribute-less element still yields a
// row.
TEST(IEC_Client_File, Reads_Lists_Items_And_Members)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/IEC_61850_Client.xml");
    Write_Test_File(path, "<!--SW_VERSION = 1.001--><IEC_68850_Client><List_ICD_Files><ICD_File Name=\"A\" "
                          "FileName=\"a.icd\"/></List_ICD_Files><List_DA_Selected><DA_Item fc=\"MX\" Reference=\"R1\"/>"
                          "<!-- note --><DA_Item fc=\"\" /></List_DA_Selected><List_DataSet_Selected><DataSet_Item "
                          "Reference=\"DS\"><DataSet_List_DAs><DataSet_DA_Item bType=\"INT32\"/><DataSet_DA_Item/>"
                          "</DataSet_List_DAs></DataSet_Item></List_DataSet_Selected></IEC_68850_Client>");
    TIEC_Client_File file;
    // The Has_ flags record which list elements were present, separately from whether those lists
    // hold any rows.
    ASSERT_TRUE(Load_IEC_Client_File(path, file));
    EXPECT_TRUE(file.Has_Root);
    EXPECT_TRUE(file.Has_ICD_List);
    EXPECT_TRUE(file.Has_DA_List);
    EXPECT_TRUE(file.Has_DataSet_List);
    ASSERT_EQ(file.ICD_Files.size(), 1u);
    EXPECT_EQ(file.ICD_Files[0][TIEC_File_Attr::FileName], QStringLiteral("a.icd"));
    ASSERT_EQ(file.Variables.size(), 2u); // the comment is no item
    EXPECT_EQ(file.Variables[0][DA::Reference], QStringLiteral("R1"));
    // Has tells an attribute present with an empty value apart from an absent one, although
    // operator[] reads both as empty.
    EXPECT_TRUE(file.Variables[1].Has(DA::fc));
    EXPECT_TRUE(file.Variables[1][DA::fc].isEmpty());
    // Missing: every attribute but fc, and a missing one reads as empty.
    EXPECT_EQ(file.Variables[1].Missing, ((1U << IEC_DA_Attr_Count) - 1) & ~(1U << int(DA::fc)));
    EXPECT_FALSE(file.Variables[1].Has(DA::Reference));
    EXPECT_TRUE(file.Variables[1][DA::Reference].isEmpty());
    ASSERT_EQ(file.DataSets.size(), 1u);
    EXPECT_EQ(file.DataSets[0][DS::Reference], QStringLiteral("DS"));
    // Missing holds one bit per attribute enum value, set when that attribute was absent; this
    // data set gives only Reference, so only that bit is clear.
    EXPECT_EQ(file.DataSets[0].Missing, ((1U << IEC_DataSet_Attr_Count) - 1) & ~(1U << int(DS::Reference)));
    ASSERT_EQ(file.DataSets[0].Members.size(), 2u);
    EXPECT_EQ(file.DataSets[0].Members[0][MB::bType], QStringLiteral("INT32"));
    EXPECT_TRUE(file.DataSets[0].Members[0].Has(MB::bType));
    // A member with no attributes has every bit set, that is (1 << count) - 1.
    EXPECT_EQ(file.DataSets[0].Members[1].Missing, (1U << IEC_Member_Attr_Count) - 1);
}

// Cells are the stored texts: of a repeated attribute the first counts, a
// leading U+FEFF stays, a byte that is not UTF-8 reads as U+FFFD.
TEST(IEC_Client_File, Cells_Are_The_Texts_As_Stored)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/IEC_61850_Client.xml");
    // Reference appears twice so the test can check that the first occurrence wins; Mnemonic holds
    // a 0xFF byte and a trailing lone 0xC3 lead byte, and each becomes one U+FFFD.
    Write_Test_File(path, "<IEC_68850_Client><List_DA_Selected><DA_Item Reference=\"first\" fc=\"MX\" "
                          "Reference=\"second\" bType=\"\xEF\xBB\xBFINT32\" Mnemonic=\"a\xFF"
                          "b\xC3\" Time=\"\xF0\x9F\x98\x80\"/></List_DA_Selected></IEC_68850_Client>");
    TIEC_Client_File file;
    ASSERT_TRUE(Load_IEC_Client_File(path, file));
    ASSERT_EQ(file.Variables.size(), 1u);
    const TIEC_Variable_Row& row = file.Variables[0];
    EXPECT_EQ(row[DA::Reference], QStringLiteral("first"));
    EXPECT_EQ(row[DA::bType], QStringLiteral("\uFEFFINT32"));
    EXPECT_EQ(row[DA::Mnemonic], QStringLiteral("a\uFFFDb\uFFFD"));
    EXPECT_EQ(row[DA::Time], QString::fromUtf8("\xF0\x9F\x98\x80"));
    // This four-byte UTF-8 sequence lies outside the Basic Multilingual Plane, so the QString
    // holds it as a surrogate pair.
    EXPECT_EQ(row[DA::Time].size(), 2); // two UTF-16 units
    // The ICD list element is absent here, so its flag stays false and the load still succeeds.
    EXPECT_FALSE(file.Has_ICD_List);
}

TEST(IEC_Client_File, Optional_Lists_And_Missing_File)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/IEC_61850_Client.xml");
    TIEC_Client_File file;
    // With no file at the path, Load returns false instead of throwing, and Read reports the
    // Missing status.
    EXPECT_FALSE(Load_IEC_Client_File(path, file));
    EXPECT_EQ(Read_IEC_Client_File(path, file).Status, TXml_Status::Missing);
    // An empty List_DA_Selected is enough, because the ICD and data set lists are optional; the
    // third broken case below shows that List_DA_Selected is required.
    Write_Test_File(path, "<IEC_68850_Client><List_DA_Selected/></IEC_68850_Client>");
    ASSERT_TRUE(Load_IEC_Client_File(path, file));
    EXPECT_FALSE(file.Has_ICD_List);
    EXPECT_FALSE(file.Has_DataSet_List);
    EXPECT_TRUE(file.Variables.empty());
    EXPECT_TRUE(file.DataSets.empty());
}

// A fault stops both readers with a message naming the file; the one that
// goes on keeps what precedes the fault, the one that refuses keeps nothing.
TEST(IEC_Client_File, Broken_Structure_Stops_With_A_Message)
{
    struct TCase
    {
        const char* Text;
        const char* Message;
        // These counts are the rows that Read_IEC_Client_File has kept when it stops at the fault.
        size_t ICD_Files, Variables, Data_Sets; // kept by Read_IEC_Client_File
    };
    // In order, the cases are an unclosed root reported by line, a root named IEC_61850_Client
    // where IEC_68850_Client is required, an ICD row kept before the missing DA list, and a second
    // data set without DataSet_List_DAs, numbered from 1, which keeps the DA item and the first
    // data set.
    const TCase cases[] = {
        {"<IEC_68850_Client>", "line 1", 0, 0, 0},
        {"<IEC_61850_Client><List_DA_Selected/></IEC_61850_Client>", "\"IEC_68850_Client\" is missing", 0, 0, 0},
        {"<IEC_68850_Client><List_ICD_Files><ICD_File FileName=\"a\"/></List_ICD_Files></IEC_68850_Client>",
         "\"List_DA_Selected\" is missing", 1, 0, 0},
        {"<IEC_68850_Client><List_DA_Selected><DA_Item/></List_DA_Selected><List_DataSet_Selected><DataSet_Item "
         "Reference=\"A\"><DataSet_List_DAs/>"
         "</DataSet_Item><DataSet_Item Reference=\"LD/LLN0.B\"/></List_DataSet_Selected></IEC_68850_Client>",
         "data set 2 (Reference \"LD/LLN0.B\")", 0, 1, 1},
        // The message names the data set without a leading U+FEFF, as it always has.
        {"<IEC_68850_Client><List_DA_Selected/><List_DataSet_Selected><DataSet_Item "
         "Reference=\"\xEF\xBB\xBFLD/LLN0.C\"/></List_DataSet_Selected></IEC_68850_Client>",
         "data set 1 (Reference \"LD/LLN0.C\")", 0, 0, 0},
    };
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/IEC_61850_Client.xml");
    // Every case writes over the same path and uses a fresh file object, so the counts start at
    // zero.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        Write_Test_File(path, c.Text);
        TIEC_Client_File file;
        // Read reports a fault through Status and Message rather than by throwing.
        const TXml_Load_Result r = Read_IEC_Client_File(path, file);
        EXPECT_EQ(r.Status, TXml_Status::Malformed);
        EXPECT_TRUE(r.Message.contains(QStringLiteral("IEC_61850_Client.xml"))) << r.Message.toStdString();
        EXPECT_TRUE(r.Message.contains(QString::fromUtf8(c.Message))) << r.Message.toStdString();
        EXPECT_EQ(file.ICD_Files.size(), c.ICD_Files);
        EXPECT_EQ(file.Variables.size(), c.Variables);
        EXPECT_EQ(file.DataSets.size(), c.Data_Sets);
        // Load throws TTessitor_Error carrying the same message; ADD_FAILURE catches the case
        // where it returns without throwing.
        try {
            Load_IEC_Client_File(path, file);
            ADD_FAILURE() << "loaded";
        } catch (const TTessitor_Error& e) {
            EXPECT_EQ(e.message(), r.Message);
        }
        // After the throw the object is empty, even though Read had left rows in it beforehand.
        EXPECT_TRUE(file.ICD_Files.empty());
        EXPECT_TRUE(file.Variables.empty());
        EXPECT_TRUE(file.DataSets.empty());
    }
}

} // namespace
