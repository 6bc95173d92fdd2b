// The JSON form of the model: key order, nesting and escaping are what
// scripts reading tessitor-cli's output rely on.
#include "IEC_Model.h"
#include "Scl_Decoder.h"
#include "Scl_Json.h"
#include "Test_Support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Builds one of each element, so the expected JSON fixes key order and nesting at every level.
TEST(Scl_Json, Whole_Model_With_Keys_In_Order)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tiny.icd"));
    Write_Test_File(file, "<SCL><IED name=\"T\"><AccessPoint><Server><LDevice inst=\"LD\">"
                          "<LN0 lnClass=\"LLN0\" lnType=\"L\"><DataSet name=\"DS\">"
                          "<FCDA ldInst=\"LD\" lnClass=\"LLN0\" doName=\"W\"/></DataSet>"
                          "<GSEControl name=\"G\" datSet=\"DS\"/></LN0></LDevice></Server></AccessPoint></IED>"
                          "<DataTypeTemplates><LNodeType id=\"L\"><DO name=\"W\" type=\"D\"/></LNodeType>"
                          "<DOType id=\"D\"><SDO name=\"s\"/><DA name=\"m\" bType=\"Struct\" fc=\"MX\" type=\"A\"/>"
                          "</DOType><DAType id=\"A\"><BDA name=\"f\" bType=\"FLOAT32\"/></DAType>"
                          "</DataTypeTemplates></SCL>");
    // With no name given, the decoder takes the file's single IED. References join the IED name,
    // the LDevice inst, "/", the lnClass and the path: "T" + "LD" + "/LLN0.W.m.f". The data set
    // member resolves down to leaf f of struct m. It keeps the fc MX from DA m, because BDA f has
    // none. gooseName comes from the GSEControl whose datSet is DS. Empty prefix and inst still
    // appear as "", and the output ends with a newline.
    EXPECT_EQ(Scl_Json(Decode_IEC_Device(file)),
              "{\"name\":\"T\",\"fileName\":\"tiny.icd\",\"lDevices\":[{\"name\":\"LD\",\"lns\":["
              "{\"lnClass\":\"LLN0\",\"lnType\":\"L\",\"prefix\":\"\",\"inst\":\"\",\"dos\":["
              "{\"name\":\"W\",\"dos\":[{\"name\":\"s\",\"dos\":[],\"das\":[]}],\"das\":["
              "{\"name\":\"m\",\"reference\":\"TLD/LLN0.W.m\",\"fc\":\"MX\",\"bType\":\"Struct\",\"das\":["
              "{\"name\":\"f\",\"reference\":\"TLD/"
              "LLN0.W.m.f\",\"fc\":\"MX\",\"bType\":\"FLOAT32\",\"das\":[]}]}]}],"
              "\"dataSets\":[{\"name\":\"DS\",\"reference\":\"TLD/LLN0.DS\",\"gooseName\":\"G\",\"members\":["
              "{\"reference\":\"TLD/LLN0.W.m.f\",\"fc\":\"MX\",\"bType\":\"FLOAT32\"}]}]}]}]}\n");
    // A default device still writes all three keys, with empty values.
    EXPECT_EQ(Scl_Json(TIEC_Device()), "{\"name\":\"\",\"fileName\":\"\",\"lDevices\":[]}\n");
}

TEST(Scl_Json, Escapes_What_Json_Requires_And_Keeps_The_Rest_As_Utf8)
{
    struct TCase
    {
        QString Text;
        QByteArray Json;
    };
    const TCase cases[] = {
        {QStringLiteral("plain"), "\"plain\""},
        {QStringLiteral("q\"b\\s/"), "\"q\\\"b\\\\s/\""},
        {QString::fromUtf8("\n\r\t\b\f\x01\x1f\x7f"), "\"\\n\\r\\t\\b\\f\\u0001\\u001f\x7f\""},
        {QString::fromUtf8("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"), "\"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\""},
        {QString(QChar(0)), "\"\\u0000\""},
    };
    for (const TCase& c : cases) {
        QByteArray out;
        Append_Json_String(out, c.Text);
        EXPECT_EQ(out, c.Json) << c.Json.constData();
        // And a JSON reader gets the text back.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + out + "]");
        EXPECT_EQ(doc.array().at(0).toString(), c.Text);
    }
    // Json_String_Array escapes each element the same way and ends with a newline. An empty list
    // gives "[]".
    EXPECT_EQ(Json_String_Array({"a", "b\"c"}), "[\"a\",\"b\\\"c\"]\n");
    EXPECT_EQ(Json_String_Array({}), "[]\n");
}

TEST(Scl_Json, Names_From_The_File_Reach_Json_Intact)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("names.icd"));
    // &quot; and &#10; are entity references that the decoder resolves. The backslash and the
    // UTF-8 bytes are literal, and the JSON reader must return all of them unchanged.
    Write_Test_File(file, "<SCL><IED name=\"A&quot;B\\C&#10;\xC3\xA9\"/><DataTypeTemplates/></SCL>");
    const QJsonObject o = QJsonDocument::fromJson(Scl_Json(Decode_IEC_Device(file))).object();
    EXPECT_EQ(o.value(QStringLiteral("name")).toString(), QString::fromUtf8("A\"B\\C\n\xC3\xA9"));
}

TEST(Scl_Json, Addresses_With_Keys_In_Order)
{
    const QString file = Test_Data(QStringLiteral("scl/two_ieds.scd"));
    // "address" holds the same values as P1's access point. Each gse entry keeps macAddress, appId
    // and vlanId as the file's text.
    EXPECT_EQ(Scl_Communication_Json(Decode_IEC_Device(file, QStringLiteral("P1"))),
              "{\"name\":\"P1\",\"fileName\":\"two_ieds.scd\",\"address\":{\"subNetwork\":\"Station\","
              "\"apName\":\"AP1\",\"ip\":\"127.0.0.11\",\"ipSubnet\":\"255.0.0.0\",\"ipGateway\":\"127.0.0.1\"},"
              "\"accessPoints\":[{\"subNetwork\":\"Station\",\"apName\":\"AP1\",\"ip\":\"127.0.0.11\","
              "\"ipSubnet\":\"255.0.0.0\",\"ipGateway\":\"127.0.0.1\",\"gse\":[{\"ldInst\":\"LD0\",\"cbName\":\"GC1\","
              "\"macAddress\":\"01-0C-CD-01-00-01\",\"appId\":\"0001\",\"vlanId\":\"000\"}]}]}\n");
    // Connected without an address: no "address".
    EXPECT_EQ(Scl_Communication_Json(Decode_IEC_Device(file, QStringLiteral("P2"))),
              "{\"name\":\"P2\",\"fileName\":\"two_ieds.scd\",\"accessPoints\":[{\"subNetwork\":\"Station\","
              "\"apName\":\"AP1\",\"ip\":\"\",\"ipSubnet\":\"\",\"ipGateway\":\"\",\"gse\":[]}]}\n");
    // A default device has no "address" and an empty "accessPoints".
    EXPECT_EQ(Scl_Communication_Json(TIEC_Device()), "{\"name\":\"\",\"fileName\":\"\",\"accessPoints\":[]}\n");
}
