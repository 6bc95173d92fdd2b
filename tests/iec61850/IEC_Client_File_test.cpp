// IEC_61850_Client.xml: the structure its readers rely on.
#include "IEC_Client_File.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(IEC_Client_File, Reads_Lists_Items_And_Members)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/IEC_61850_Client.xml");
    Write_Test_File(path, "<!--SW_VERSION = 1.001--><IEC_68850_Client><List_ICD_Files><ICD_File Name=\"A\" "
                          "FileName=\"a.icd\"/></List_ICD_Files><List_DA_Selected><DA_Item fc=\"MX\" Reference=\"R1\"/>"
                          "<!-- note --><DA_Item fc=\"\" /></List_DA_Selected><List_DataSet_Selected><DataSet_Item "
                          "Reference=\"DS\"><DataSet_List_DAs><DataSet_DA_Item bType=\"INT32\"/><DataSet_DA_Item/>"
                          "</DataSet_List_DAs></DataSet_Item></List_DataSet_Selected></IEC_68850_Client>");
    TIEC_Client_Document doc;
    ASSERT_TRUE(doc.Load(path));
    EXPECT_TRUE(doc.Has_ICD_List());
    EXPECT_TRUE(doc.Has_DataSet_List());
    ASSERT_EQ(doc.ICD_Files().size(), 1u);
    EXPECT_EQ(doc.Text(doc.ICD_Files()[0], "FileName"), QStringLiteral("a.icd"));
    ASSERT_EQ(doc.DA_Items().size(), 2u); // the comment is no item
    EXPECT_STREQ(doc.Attr(doc.DA_Items()[0], TIEC_DA_Attr::Reference), "R1");
    EXPECT_TRUE(doc.Attr_Present(doc.DA_Items()[1], "fc"));
    EXPECT_FALSE(doc.Attr_Present(doc.DA_Items()[1], "Reference"));
    ASSERT_EQ(doc.DataSets().size(), 1u);
    EXPECT_EQ(doc.DataSets()[0].Members.size(), 2u);
    EXPECT_STREQ(doc.Attr(doc.DataSets()[0].Members[0], TIEC_Member_Attr::bType), "INT32");
}

TEST(IEC_Client_File, Optional_Lists_And_Missing_File)
{
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/IEC_61850_Client.xml");
    TIEC_Client_Document doc;
    EXPECT_FALSE(doc.Load(path));
    Write_Test_File(path, "<IEC_68850_Client><List_DA_Selected/></IEC_68850_Client>");
    ASSERT_TRUE(doc.Load(path));
    EXPECT_FALSE(doc.Has_ICD_List());
    EXPECT_FALSE(doc.Has_DataSet_List());
    EXPECT_TRUE(doc.DA_Items().empty());
    EXPECT_TRUE(doc.DataSets().empty());
}

TEST(IEC_Client_File, Broken_Structure_Stops_With_A_Message)
{
    struct TCase
    {
        const char* Text;
        const char* Message;
    };
    const TCase cases[] = {
        {"<IEC_68850_Client>", "line 1"},
        {"<IEC_61850_Client><List_DA_Selected/></IEC_61850_Client>", "\"IEC_68850_Client\" is missing"},
        {"<IEC_68850_Client><List_ICD_Files/></IEC_68850_Client>", "\"List_DA_Selected\" is missing"},
        {"<IEC_68850_Client><List_DA_Selected/><List_DataSet_Selected><DataSet_Item "
         "Reference=\"A\"><DataSet_List_DAs/>"
         "</DataSet_Item><DataSet_Item Reference=\"LD/LLN0.B\"/></List_DataSet_Selected></IEC_68850_Client>",
         "data set 2 (Reference \"LD/LLN0.B\")"},
    };
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/IEC_61850_Client.xml");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        Write_Test_File(path, c.Text);
        TIEC_Client_Document doc;
        try {
            doc.Load(path);
            ADD_FAILURE() << "loaded";
        } catch (const TTessitor_Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("IEC_61850_Client.xml"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.Message))) << e.message().toStdString();
        }
        EXPECT_TRUE(doc.DA_Items().empty());
    }
}

} // namespace
