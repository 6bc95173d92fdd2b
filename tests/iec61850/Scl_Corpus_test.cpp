// Real SCL files from public projects: every well-formed one decodes, and the
// model of each of its IEDs holds what the file holds.
#include "IEC_Model.h"
#include "Scl_Decoder.h"
#include "Scl_Json.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <cstring>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// The deliberately broken file of the corpus.
const char* const Not_Well_Formed = "parsererror.iid";

QStringList Corpus_Files()
{
    QStringList files;
    QDirIterator it(Scl_Corpus_Dir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (!f.endsWith(QStringLiteral(".md")))
            files << f;
    }
    files.sort();
    return files;
}

struct TCounts
{
    std::size_t LDevices = 0, LNs = 0, DataSets = 0;
    bool operator==(const TCounts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TCounts& c)
{
    return os << c.LDevices << " LD, " << c.LNs << " LN, " << c.DataSets << " DS";
}

TCounts Model_Counts(const TIEC_Device& dev)
{
    TCounts c;
    c.LDevices = dev.List_LDevice().size();
    for (const TIEC_LDevice& ld : dev.List_LDevice()) {
        c.LNs += ld.List_LN().size();
        for (const TIEC_LN& ln : ld.List_LN())
            c.DataSets += ln.List_DataSet().size();
    }
    return c;
}

// Counted straight from the document: the LDevices of the IED's first
// AccessPoint/Server, their LN0 and LN children, and the DataSet children of
// typed nodes; nothing when the file has no DataTypeTemplates.
TCounts File_Counts(const pugi::xml_node& scl, const pugi::xml_node& ied)
{
    TCounts c;
    if (!scl.child("DataTypeTemplates"))
        return c;
    for (pugi::xml_node ld : ied.child("AccessPoint").child("Server").children("LDevice")) {
        ++c.LDevices;
        for (pugi::xml_node ln : ld.children()) {
            if (std::strcmp(ln.name(), "LN0") != 0 && std::strcmp(ln.name(), "LN") != 0)
                continue;
            ++c.LNs;
            if (*ln.attribute("lnType").value())
                for (pugi::xml_node ds : ln.children("DataSet"))
                    (void)ds, ++c.DataSets;
        }
    }
    return c;
}

QString Attr(const pugi::xml_node& n, const char* name)
{
    return QString::fromUtf8(n.attribute(name).value());
}

// Each data set of the model holds one member per FCDA of the file, in FCDA
// order, and each is what its FCDA names: the reference the FCDA spells
// (for an FCDA without daName an attribute below that object), with the
// FCDA's fc when it has one. Walks the file's data sets beside the model's.
void Expect_Members_As_Named(const TIEC_Device& dev, const pugi::xml_node& ied)
{
    std::size_t k = 0;
    for (pugi::xml_node ld_node : ied.child("AccessPoint").child("Server").children("LDevice")) {
        ASSERT_LT(k, dev.List_LDevice().size());
        const TIEC_LDevice& ld = dev.List_LDevice()[k++];
        std::size_t n = 0;
        for (pugi::xml_node ln_node : ld_node.children()) {
            if (std::strcmp(ln_node.name(), "LN0") != 0 && std::strcmp(ln_node.name(), "LN") != 0)
                continue;
            ASSERT_LT(n, ld.List_LN().size());
            const TIEC_LN& ln = ld.List_LN()[n++];
            std::size_t d = 0;
            for (pugi::xml_node ds_node : ln_node.children("DataSet")) {
                if (d >= ln.List_DataSet().size())
                    break; // an untyped node has no data sets (counted above)
                const TIEC_DataSet& ds = ln.List_DataSet()[d++];
                std::size_t m = 0;
                for (pugi::xml_node f : ds_node.children("FCDA")) {
                    ASSERT_LT(m, ds.List_DA().size()) << ds.Reference().toStdString();
                    const TIEC_DataSet_Member& member = ds.List_DA()[m++];
                    QString spelled = dev.Name() + Attr(f, "ldInst") + QLatin1Char('/') + Attr(f, "prefix") +
                                      Attr(f, "lnClass") + Attr(f, "lnInst") + QLatin1Char('.') + Attr(f, "doName");
                    const QString da_name = Attr(f, "daName");
                    if (!da_name.isEmpty())
                        spelled += QLatin1Char('.') + da_name;
                    if (da_name.isEmpty() && member.Resolved()) {
                        EXPECT_TRUE(member.Reference().startsWith(spelled + QLatin1Char('.')))
                            << member.Reference().toStdString();
                    } else {
                        EXPECT_EQ(member.Reference(), spelled);
                    }
                    if (!Attr(f, "fc").isEmpty()) {
                        EXPECT_EQ(member.FC(), Attr(f, "fc")) << spelled.toStdString();
                    }
                }
                EXPECT_EQ(m, ds.List_DA().size()) << ds.Reference().toStdString();
            }
        }
    }
}

} // namespace

TEST(Scl_Corpus, Every_Ied_Of_Every_File_Decodes_With_The_Files_Counts)
{
    if (Scl_Corpus_Dir().isEmpty())
        GTEST_SKIP() << "no SCL corpus";
    const QStringList files = Corpus_Files();
    ASSERT_FALSE(files.isEmpty());
    int decoded = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        if (file.endsWith(QLatin1String(Not_Well_Formed))) {
            EXPECT_THROW(Decode_IEC_Device(file), TTessitor_Error);
            continue;
        }
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(QFile::encodeName(file).constData()));
        const pugi::xml_node scl = doc.child("SCL");

        QStringList names;
        for (pugi::xml_node ied : scl.children("IED"))
            names << QString::fromUtf8(ied.attribute("name").value());
        EXPECT_EQ(List_IED_Names(file), names);

        const TIEC_Device first = Decode_IEC_Device(file);
        EXPECT_EQ(Model_Counts(first), File_Counts(scl, scl.child("IED")));
        ++decoded;

        // Every IED by name; every data-set member is what its FCDA names,
        // and the JSON of the model is valid.
        for (pugi::xml_node ied : scl.children("IED")) {
            const QString name = QString::fromUtf8(ied.attribute("name").value());
            const TIEC_Device dev = Decode_IEC_Device(file, name);
            if (!scl.child("DataTypeTemplates"))
                continue;
            EXPECT_EQ(dev.Name(), name);
            EXPECT_EQ(Model_Counts(dev), File_Counts(scl, ied)) << name.toStdString();
            Expect_Members_As_Named(dev, ied);
            QJsonParseError error;
            QJsonDocument::fromJson(Scl_Json(dev), &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        }
    }
    EXPECT_GT(decoded, 90);
}

TEST(Scl_Corpus, First_Ied_Counts_Match_The_Manifest)
{
    if (Scl_Corpus_Dir().isEmpty())
        GTEST_SKIP() << "no SCL corpus";
    struct TCase
    {
        const char* File;
        TCounts Expected;
    };
    // Files with one IED, counts as the corpus's manifest gives them.
    const TCase cases[] = {
        {"iec61850bean/testModel2.icd", {1, 8, 2}}, // byte-order mark
        {"iec61850bean/iec61850bean-sample01.icd", {1, 5, 2}},
        {"iec61850bean/sample-model.icd", {1, 5, 1}},
        {"iec61850bean/testModel.icd", {1, 6, 0}},
        {"open-scd/sclbasics.scd", {1, 2, 0}},
        {"open-scd/valid.iid", {1, 5, 0}}, // vendor namespace elements
        {"open-scd/fcda.scd", {2, 4, 1}},
        {"open-scd/settingGroups.scd", {2, 4, 0}},
        {"open-scd/bugfix_1700_connected_ap_wizard.scd", {5, 124, 8}}, // types missing
        {"compas-scl-data-service/scl_compas.scd", {1, 3, 0}},
    };
    for (const TCase& c : cases) {
        const TIEC_Device dev = Decode_IEC_Device(Scl_Corpus_Dir() + QLatin1Char('/') + QLatin1String(c.File));
        EXPECT_EQ(Model_Counts(dev), c.Expected) << c.File;
    }
}

TEST(Scl_Corpus, A_Known_Model_In_Detail)
{
    if (Scl_Corpus_Dir().isEmpty())
        GTEST_SKIP() << "no SCL corpus";
    const TIEC_Device dev = Decode_IEC_Device(Scl_Corpus_Dir() + QStringLiteral("/iec61850bean/testModel2.icd"));
    EXPECT_EQ(dev.Name(), "IEDBiogas");
    const TIEC_LDevice* ld = dev.Find_LDevice(QStringLiteral("CHP"));
    ASSERT_NE(ld, nullptr);
    const TIEC_LN* mmxu = ld->Find_LN(QStringLiteral("MMXU"));
    ASSERT_NE(mmxu, nullptr);
    ASSERT_EQ(mmxu->List_DataSet().size(), 1u);
    const TIEC_DataSet& ds = mmxu->List_DataSet()[0];
    EXPECT_EQ(ds.Reference(), "IEDBiogasCHP/MMXU.DS_MMXU");
    EXPECT_EQ(ds.List_DA().size(), 17u);
    const TIEC_DO* totw = mmxu->Find_DO(QStringLiteral("TotW"));
    ASSERT_NE(totw, nullptr);
    const TIEC_DA* f = totw->Find_First_DA();
    ASSERT_NE(f, nullptr);
    // The type lists instMag before mag: an FCDA naming TotW gives instMag.i.
    EXPECT_EQ(f->Reference(), "IEDBiogasCHP/MMXU1.TotW.instMag.i");
    EXPECT_EQ(f->FC(), "MX");
    EXPECT_EQ(f->bType(), "INT32");
    EXPECT_EQ(ds.List_DA()[0].DA(), f);
}
