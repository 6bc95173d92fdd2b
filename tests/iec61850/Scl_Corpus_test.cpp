// Real SCL files from public projects: every well-formed one decodes, and the
// model of each of its IEDs holds what the file holds.
#include "IEC_Model.h"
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

} // namespace

TEST(Scl_Corpus, EveryIedOfEveryFileDecodesWithTheFilesCounts)
{
    if (Scl_Corpus_Dir().isEmpty())
        GTEST_SKIP() << "no SCL corpus";
    const QStringList files = Corpus_Files();
    ASSERT_FALSE(files.isEmpty());
    int decoded = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        if (file.endsWith(QLatin1String(Not_Well_Formed))) {
            EXPECT_THROW(TIEC_Device d(file), TTessitor_Error);
            continue;
        }
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(QFile::encodeName(file).constData()));
        const pugi::xml_node scl = doc.child("SCL");

        QStringList names;
        for (pugi::xml_node ied : scl.children("IED"))
            names << QString::fromUtf8(ied.attribute("name").value());
        EXPECT_EQ(List_IED_Names(file), names);

        const TIEC_Device first(file);
        EXPECT_EQ(Model_Counts(first), File_Counts(scl, scl.child("IED")));
        ++decoded;

        // Every IED by name; every data-set member is an attribute of the
        // same IED, and the JSON of the model is valid.
        for (pugi::xml_node ied : scl.children("IED")) {
            const QString name = QString::fromUtf8(ied.attribute("name").value());
            const TIEC_Device dev(file, name);
            if (!scl.child("DataTypeTemplates"))
                continue;
            EXPECT_EQ(dev.Name(), name);
            EXPECT_EQ(Model_Counts(dev), File_Counts(scl, ied)) << name.toStdString();
            for (const TIEC_LDevice& ld : dev.List_LDevice())
                for (const TIEC_LN& ln : ld.List_LN())
                    for (const TIEC_DataSet& ds : ln.List_DataSet())
                        for (const TIEC_DA* m : ds.List_DA())
                            EXPECT_TRUE(m->Reference().startsWith(name)) << m->Reference().toStdString();
            QJsonParseError error;
            QJsonDocument::fromJson(Scl_Json(dev), &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        }
    }
    EXPECT_GT(decoded, 90);
}

TEST(Scl_Corpus, FirstIedCountsMatchTheManifest)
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
        const TIEC_Device dev(Scl_Corpus_Dir() + QLatin1Char('/') + QLatin1String(c.File));
        EXPECT_EQ(Model_Counts(dev), c.Expected) << c.File;
    }
}

TEST(Scl_Corpus, AKnownModelInDetail)
{
    if (Scl_Corpus_Dir().isEmpty())
        GTEST_SKIP() << "no SCL corpus";
    const TIEC_Device dev(Scl_Corpus_Dir() + QStringLiteral("/iec61850bean/testModel2.icd"));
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
    EXPECT_EQ(ds.List_DA()[0], f);
}
