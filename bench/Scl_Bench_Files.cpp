// Generated SCL files for the benchmarks (see Scl_Bench_Files.h).
#include "Scl_Bench_Files.h"

#include "IEC_Access.h"
#include "Scl_Import.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

// Walks every file under the corpus folder and its subfolders, skips names ending in ".md", and
// keeps the largest one. It returns an empty string when nothing qualifies.
QString Largest_Corpus_File()
{
    QString best;
    // Starts below any real size, so even a 0-byte file is picked when it is the only candidate.
    qint64 best_size = -1;
    QDirIterator it(QStringLiteral(TESSITOR_SCL_CORPUS), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // QString::endsWith compares case-sensitively by default, so a ".MD" file still counts as
        // a candidate.
        if (f.endsWith(QStringLiteral(".md")))
            continue;
        // The comparison is strictly greater, so when two files have the same size, the one the
        // iterator reaches first is kept.
        if (QFileInfo(f).size() > best_size) {
            best = f;
            best_size = QFileInfo(f).size();
        }
    }
    return best;
}

// Copies the IEDs of source until out holds at least min_bytes; copy k of IED
// "X" is named "X_k". Returns false when source has no IED.
bool Make_Big_Scd(const QString& source, const QString& out, qint64 min_bytes)
{
    // parse_comments keeps the source's comments so the save writes them back. A file that cannot
    // be loaded or parsed also returns false.
    pugi::xml_document doc;
    if (!doc.load_file(QFile::encodeName(source).constData(), pugi::parse_default | pugi::parse_comments))
        return false;
    // When the root element is not SCL, scl is a null node, no IED is found, and the function
    // returns false.
    pugi::xml_node scl = doc.child("SCL");
    // The originals are collected before any copy is inserted, so the copies never add to the set
    // being copied.
    std::vector<pugi::xml_node> ieds;
    for (pugi::xml_node n : scl.children("IED"))
        ieds.push_back(n);
    if (ieds.empty())
        return false;
    // ied_bytes estimates what one round of copies adds: each IED is printed with tab indentation
    // at depth 2, as it sits under SCL in the saved file.
    std::size_t ied_bytes = 0;
    for (const pugi::xml_node& n : ieds) {
        std::ostringstream s;
        n.print(s, "\t", pugi::format_indent, pugi::encoding_utf8, 2);
        ied_bytes += s.str().size();
    }
    // Indentation grows with the copies' depth: aim a little higher.
    const qint64 copies = min_bytes * 11 / 10 / static_cast<qint64>(ied_bytes) + 1;
    // Each copy is inserted after the previous one, starting after the last original. The output
    // therefore reads X, Y, X_1, Y_1, X_2, Y_2 and so on. With min_bytes 10,000,000 and ied_bytes
    // 500,000, copies = 11,000,000 / 500,000 + 1 = 23 rounds.
    pugi::xml_node after = ieds.back();
    for (qint64 k = 1; k <= copies; ++k)
        for (const pugi::xml_node& n : ieds) {
            after = scl.insert_copy_after(n, after);
            // The suffix is the round number k, so every copy of one IED gets a distinct name. If
            // the original has no name attribute, the copy has none to set and stays unnamed.
            const std::string name = std::string(n.attribute("name").value()) + "_" + std::to_string(k);
            after.attribute("name").set_value(name.c_str());
        }
    // The save uses the same tab indentation as the size estimate, and pugixml's success flag is
    // the result.
    return doc.save_file(QFile::encodeName(out).constData(), "\t", pugi::format_indent);
}

// Builds the whole document as one string by appending text, then writes it to the file in a
// single call, without an XML library.
bool Make_Big_Ied(const QString& out, int lds, int lns_per_ld, int data_sets_per_ld, int members_per_data_set,
                  const char* ied_name)
{
    std::string s;
    // Reserves 32 MiB up front so the many appends seldom reallocate.
    s.reserve(32 << 20);
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<SCL xmlns=\"http://www.iec.ch/61850/2003/SCL\" version=\"2007\" revision=\"B\">\n"
         "\t<Header id=\"big-ied\"/>\n\t<IED name=\"" +
         std::string(ied_name) +
         "\" manufacturer=\"Bench\">\n"
         "\t\t<AccessPoint name=\"AP1\">\n\t\t\t<Server>\n";
    // Each logical node type with the data objects its instances describe.
    struct TLN_Kind
    {
        const char* Class;
        const char* Type;
        std::vector<const char*> DOs;
    };
    // Nodes cycle through these four kinds by index n % 4. Every kind lists at least seven data
    // objects, because the data set members below use indexes 3 to 5.
    const TLN_Kind kinds[] = {
        {"MMXU", "MMXU_T", {"Mod", "Beh", "Health", "TotW", "TotVAr", "Hz", "PhV", "A", "Deep"}},
        {"XCBR", "XCBR_T", {"Mod", "Beh", "Health", "Pos", "BlkOpn", "BlkCls", "OpCnt"}},
        {"GGIO", "GGIO_T", {"Mod", "Beh", "Health", "Ind1", "Ind2", "Ind3", "Ind4", "Ind5", "Ind6", "Ind7", "Ind8"}},
        {"PTOC", "PTOC_T", {"Mod", "Beh", "Health", "Str", "Op", "StrVal", "OpDlTmms"}},
    };
    // Device l is written as inst "LD<l>". Its LLN0 holds the data sets and their control blocks,
    // and the lns_per_ld LN elements follow it.
    for (int l = 0; l < lds; ++l) {
        const std::string inst = "LD" + std::to_string(l);
        s += "\t\t\t\t<LDevice inst=\"" + inst + "\" desc=\"Bay " + std::to_string(l) + "\">\n";
        s += "\t\t\t\t\t<LN0 lnClass=\"LLN0\" lnType=\"LLN0_T\" inst=\"\">\n";
        for (int d = 0; d < data_sets_per_ld; ++d) {
            s += "\t\t\t\t\t\t<DataSet name=\"DS" + std::to_string(d) + "\">\n";
            for (int m = 0; m < members_per_data_set; ++m) {
                // Each member a data object of a node of the logical device,
                // named as a client names it, with an fc the object has.
                const int n = m % lns_per_ld;
                // Members cycle over the device's nodes. With lns_per_ld 5, members 0 to 4 name
                // nodes 1 to 5, and member 5 names node 1 again.
                const TLN_Kind& k = kinds[n % 4];
                // Takes the fourth, fifth or sixth data object, skipping Mod, Beh and Health. For
                // example, m = 4 with 5 nodes gives n = 4, kind MMXU and object TotVAr.
                const std::string do_name = k.DOs[3 + m % 3];
                // The fc matches the templates below. MMXU's TotW, TotVAr and Hz are MV (MX),
                // PTOC's StrVal is ASG with setMag SP, and the other chosen objects carry ST
                // attributes.
                const char* fc = n % 4 == 0 ? "MX" : do_name == "StrVal" ? "SP" : "ST";
                // The prefix Q(n % 7) and lnInst n + 1 are built exactly as the LN elements below
                // build them. Each FCDA therefore names a node that exists in the same device.
                s += "\t\t\t\t\t\t\t<FCDA ldInst=\"" + inst + "\" prefix=\"Q" + std::to_string(n % 7) +
                     "\" lnClass=\"" + k.Class + "\" lnInst=\"" + std::to_string(n + 1) + "\" doName=\"" + do_name +
                     "\" fc=\"" + fc + "\"/>\n";
            }
            s += "\t\t\t\t\t\t</DataSet>\n";
            // There is one GOOSE control block per data set, and datSet names the set just closed.
            // The appID combines the device and block names, so it is unique within the IED.
            s += "\t\t\t\t\t\t<GSEControl name=\"GC" + std::to_string(d) + "\" datSet=\"DS" + std::to_string(d) +
                 "\" appID=\"" + inst + "_GC" + std::to_string(d) + "\" confRev=\"1\"/>\n";
        }
        // LLN0's Mod instance sets ctlModel to status-only, the one value the ctlModel enum
        // defines.
        s += "\t\t\t\t\t\t<DOI name=\"Mod\"><DAI name=\"ctlModel\"><Val>status-only</Val></DAI></DOI>\n"
             "\t\t\t\t\t</LN0>\n";
        // Node n has kind n % 4, prefix Q(n % 7) and inst n + 1. For example, n = 9 gives XCBR, Q2
        // and inst 10, so the pair of prefix and inst stays unique per class.
        for (int n = 0; n < lns_per_ld; ++n) {
            const TLN_Kind& k = kinds[n % 4];
            s += "\t\t\t\t\t<LN prefix=\"Q" + std::to_string(n % 7) + "\" lnClass=\"" + k.Class + "\" lnType=\"" +
                 k.Type + "\" inst=\"" + std::to_string(n + 1) + "\" desc=\"" + k.Class + " of bay " +
                 std::to_string(l) + "\">\n";
            // Every data object of the kind gets a DOI with two DAI values, d and dU, naming the
            // object and the device. The instance data therefore grows with lds × lns_per_ld ×
            // objects.
            for (const char* d : k.DOs) {
                s += "\t\t\t\t\t\t<DOI name=\"" + std::string(d) + "\" desc=\"" + d + " of " + k.Class + "\">\n";
                s += "\t\t\t\t\t\t\t<DAI name=\"d\"><Val>" + std::string(d) + " " + inst + "</Val></DAI>\n";
                s += "\t\t\t\t\t\t\t<DAI name=\"dU\" valKind=\"Set\"><Val>" + std::string(d) +
                     "</Val></DAI>\n\t\t\t\t\t\t</DOI>\n";
            }
            s += "\t\t\t\t\t</LN>\n";
        }
        s += "\t\t\t\t</LDevice>\n";
    }
    // After the IED closes, the type templates are written as fixed text, the same for any
    // arguments.
    s += "\t\t\t</Server>\n\t\t</AccessPoint>\n\t</IED>\n\t<DataTypeTemplates>\n";
    // Every lnType the LNs name is defined here. DEEP nests DEEP2 and DEEP3 as sub-objects, and
    // its attribute types chain L0 through L7 as nested structs.
    s +=
        R"(		<LNodeType id="LLN0_T" lnClass="LLN0"><DO name="Mod" type="ENC"/><DO name="Beh" type="ENS"/><DO name="Health" type="ENS"/><DO name="NamPlt" type="LPL"/></LNodeType>
		<LNodeType id="MMXU_T" lnClass="MMXU"><DO name="Mod" type="ENC"/><DO name="Beh" type="ENS"/><DO name="Health" type="ENS"/><DO name="TotW" type="MV"/><DO name="TotVAr" type="MV"/><DO name="Hz" type="MV"/><DO name="PhV" type="WYE"/><DO name="A" type="WYE"/><DO name="Deep" type="DEEP"/></LNodeType>
		<LNodeType id="XCBR_T" lnClass="XCBR"><DO name="Mod" type="ENC"/><DO name="Beh" type="ENS"/><DO name="Health" type="ENS"/><DO name="Pos" type="DPC"/><DO name="BlkOpn" type="SPC"/><DO name="BlkCls" type="SPC"/><DO name="OpCnt" type="INS"/></LNodeType>
		<LNodeType id="GGIO_T" lnClass="GGIO"><DO name="Mod" type="ENC"/><DO name="Beh" type="ENS"/><DO name="Health" type="ENS"/><DO name="Ind1" type="SPS"/><DO name="Ind2" type="SPS"/><DO name="Ind3" type="SPS"/><DO name="Ind4" type="SPS"/><DO name="Ind5" type="SPS"/><DO name="Ind6" type="SPS"/><DO name="Ind7" type="SPS"/><DO name="Ind8" type="SPS"/></LNodeType>
		<LNodeType id="PTOC_T" lnClass="PTOC"><DO name="Mod" type="ENC"/><DO name="Beh" type="ENS"/><DO name="Health" type="ENS"/><DO name="Str" type="ACD"/><DO name="Op" type="ACT"/><DO name="StrVal" type="ASG"/><DO name="OpDlTmms" type="ING"/></LNodeType>
		<DOType id="ENC" cdc="ENC"><DA name="stVal" bType="Enum" fc="ST" type="Mod"/><DA name="q" bType="Quality" fc="ST"/><DA name="t" bType="Timestamp" fc="ST"/><DA name="Oper" bType="Struct" fc="CO" type="EncOper"/><DA name="ctlModel" bType="Enum" fc="CF" type="ctlModel"/><DA name="d" bType="VisString255" fc="DC"/></DOType>
		<DOType id="ENS" cdc="ENS"><DA name="stVal" bType="Enum" fc="ST" type="Beh"/><DA name="q" bType="Quality" fc="ST"/><DA name="t" bType="Timestamp" fc="ST"/><DA name="d" bType="VisString255" fc="DC"/></DOType>
		<DOType id="INS" cdc="INS"><DA name="stVal" bType="INT32" fc="ST"/><DA name="q" bType="Quality" fc="ST"/><DA name="t" bType="Timestamp" fc="ST"/></DOType>
		<DOType id="ING" cdc="ING"><DA name="setVal" bType="INT32" fc="SP"/><DA name="minVal" bType="INT32" fc="CF"/><DA name="maxVal" bType="INT32" fc="CF"/></DOType>
		<DOType id="SPS" cdc="SPS"><DA name="stVal" bType="BOOLEAN" fc="ST"/><DA name="q" bType="Quality" fc="ST"/><DA name="t" bType="Timestamp" fc="ST"/><DA name="d" bType="VisString255" fc="DC"/><DA name="dU" bType="Unicode255" fc="DC"/></DOType>
		<DOType id="LPL" cdc="LPL"><DA name="vendor" bType="VisString255" fc="DC"/><DA name="swRev" bType="VisString255" fc="DC"/><DA name="configRev" bType="VisString255" fc="DC"/></DOType>
		<DOType id="MV" cdc="MV"><DA name="instMag" bType="Struct" fc="MX" type="AnalogueValue"/><DA name="mag" bType="Struct" fc="MX" type="AnalogueValue"/><DA name="q" bType="Quality" fc="MX"/><DA name="t" bType="Timestamp" fc="MX"/><DA name="units" bType="Struct" fc="CF" type="Unit"/><DA name="db" bType="INT32U" fc="CF"/><DA name="d" bType="VisString255" fc="DC"/></DOType>
		<DOType id="CMV" cdc="CMV"><DA name="cVal" bType="Struct" fc="MX" type="Vector"/><DA name="q" bType="Quality" fc="MX"/><DA name="t" bType="Timestamp" fc="MX"/><DA name="units" bType="Struct" fc="CF" type="Unit"/></DOType>
		<DOType id="WYE" cdc="WYE"><SDO name="phsA" type="CMV"/><SDO name="phsB" type="CMV"/><SDO name="phsC" type="CMV"/><SDO name="neut" type="CMV"/><DA name="d" bType="VisString255" fc="DC"/></DOType>
		<DOType id="DPC" cdc="DPC"><DA name="stVal" bType="Dbpos" fc="ST"/><DA name="q" bType="Quality" fc="ST"/><DA name="t" bType="Timestamp" fc="ST"/><DA name="SBOw" bType="Struct" fc="CO" type="BoolOper"/><DA name="Oper" bType="Struct" fc="CO" type="BoolOper"/><DA name="Cancel" bType="Struct" fc="CO" type="BoolCancel"/><DA name="origin" bType="Struct" fc="ST" type="Originator"/><DA name="ctlModel" bType="Enum" fc="CF" type="ctlModel"/></DOType>
		<DOType id="SPC" cdc="SPC"><DA name="stVal" bType="BOOLEAN" fc="ST"/><DA name="q" bType="Quality" fc="ST"/><DA name="t" bType="Timestamp" fc="ST"/><DA name="Oper" bType="Struct" fc="CO" type="BoolOper"/><DA name="ctlModel" bType="Enum" fc="CF" type="ctlModel"/></DOType>
		<DOType id="ACD" cdc="ACD"><DA name="general" bType="BOOLEAN" fc="ST"/><DA name="dirGeneral" bType="Enum" fc="ST" type="dir"/><DA name="phsA" bType="BOOLEAN" fc="ST"/><DA name="dirPhsA" bType="Enum" fc="ST" type="dir"/><DA name="q" bType="Quality" fc="ST"/><DA name="t" bType="Timestamp" fc="ST"/></DOType>
		<DOType id="ACT" cdc="ACT"><DA name="general" bType="BOOLEAN" fc="ST"/><DA name="phsA" bType="BOOLEAN" fc="ST"/><DA name="q" bType="Quality" fc="ST"/><DA name="t" bType="Timestamp" fc="ST"/></DOType>
		<DOType id="ASG" cdc="ASG"><DA name="setMag" bType="Struct" fc="SP" type="AnalogueValue"/><DA name="units" bType="Struct" fc="CF" type="Unit"/><DA name="minVal" bType="Struct" fc="CF" type="AnalogueValue"/><DA name="maxVal" bType="Struct" fc="CF" type="AnalogueValue"/></DOType>
		<DOType id="DEEP" cdc="MV"><SDO name="sub" type="DEEP2"/><DA name="v" bType="Struct" fc="MX" type="L0"/></DOType>
		<DOType id="DEEP2" cdc="MV"><SDO name="sub" type="DEEP3"/><DA name="v" bType="Struct" fc="MX" type="L4"/></DOType>
		<DOType id="DEEP3" cdc="MV"><DA name="v" bType="Struct" fc="MX" type="L6"/></DOType>
		<DAType id="L0"><BDA name="a" bType="INT32"/><BDA name="n" bType="Struct" type="L1"/></DAType>
		<DAType id="L1"><BDA name="a" bType="INT32"/><BDA name="n" bType="Struct" type="L2"/></DAType>
		<DAType id="L2"><BDA name="a" bType="INT32"/><BDA name="n" bType="Struct" type="L3"/></DAType>
		<DAType id="L3"><BDA name="a" bType="INT32"/><BDA name="n" bType="Struct" type="L4"/></DAType>
		<DAType id="L4"><BDA name="a" bType="INT32"/><BDA name="n" bType="Struct" type="L5"/></DAType>
		<DAType id="L5"><BDA name="a" bType="INT32"/><BDA name="n" bType="Struct" type="L6"/></DAType>
		<DAType id="L6"><BDA name="a" bType="INT32"/><BDA name="n" bType="Struct" type="L7"/></DAType>
		<DAType id="L7"><BDA name="a" bType="FLOAT32"/><BDA name="b" bType="FLOAT32"/></DAType>
		<DAType id="AnalogueValue"><BDA name="i" bType="INT32"/><BDA name="f" bType="FLOAT32"/></DAType>
		<DAType id="Vector"><BDA name="mag" bType="Struct" type="AnalogueValue"/><BDA name="ang" bType="Struct" type="AnalogueValue"/></DAType>
		<DAType id="Unit"><BDA name="SIUnit" bType="Enum" type="SIUnit"/><BDA name="multiplier" bType="Enum" type="multiplier"/></DAType>
		<DAType id="Originator"><BDA name="orCat" bType="Enum" type="orCategory"/><BDA name="orIdent" bType="Octet64"/></DAType>
		<DAType id="BoolOper"><BDA name="ctlVal" bType="BOOLEAN"/><BDA name="origin" bType="Struct" type="Originator"/><BDA name="ctlNum" bType="INT8U"/><BDA name="T" bType="Timestamp"/><BDA name="Test" bType="BOOLEAN"/><BDA name="Check" bType="Check"/></DAType>
		<DAType id="EncOper"><BDA name="ctlVal" bType="Enum" type="Mod"/><BDA name="origin" bType="Struct" type="Originator"/><BDA name="ctlNum" bType="INT8U"/><BDA name="T" bType="Timestamp"/><BDA name="Test" bType="BOOLEAN"/><BDA name="Check" bType="Check"/></DAType>
		<DAType id="BoolCancel"><BDA name="ctlVal" bType="BOOLEAN"/><BDA name="origin" bType="Struct" type="Originator"/><BDA name="ctlNum" bType="INT8U"/><BDA name="T" bType="Timestamp"/><BDA name="Test" bType="BOOLEAN"/></DAType>
		<EnumType id="Mod"><EnumVal ord="1">on</EnumVal><EnumVal ord="5">off</EnumVal></EnumType>
		<EnumType id="Beh"><EnumVal ord="1">on</EnumVal><EnumVal ord="5">off</EnumVal></EnumType>
		<EnumType id="ctlModel"><EnumVal ord="0">status-only</EnumVal></EnumType>
		<EnumType id="dir"><EnumVal ord="0">unknown</EnumVal></EnumType>
		<EnumType id="SIUnit"><EnumVal ord="1"></EnumVal></EnumType>
		<EnumType id="multiplier"><EnumVal ord="0"></EnumVal></EnumType>
		<EnumType id="orCategory"><EnumVal ord="0">not-supported</EnumVal></EnumType>
	</DataTypeTemplates>
</SCL>
)";
    // The result is true only when the file opens and every byte is written. QFile closes the file
    // when f goes out of scope.
    QFile f(out);
    return f.open(QIODevice::WriteOnly) &&
           f.write(s.data(), static_cast<qint64>(s.size())) == static_cast<qint64>(s.size());
}

QString Add_Bench_Scl(TIEC_Access_Config& config, const QString& project_dir, const QString& scl,
                      const std::function<int(const QStringList& names, int preselect)>& choose)
{
    TScl_Import_Hooks hooks;
    // Answers any overwrite question with Yes, so a copy already in the catalogue is replaced
    // without a prompt.
    hooks.Ask_Overwrite = [] { return TScl_Overwrite::Yes; };
    // An empty choose is passed on as it is.
    hooks.Choose_IED = choose;
    const TScl_Import_Result r = Import_Scl_File(config, IEC_Catalog_Dir(project_dir), scl, hooks);
    // Only the Added status counts as success. Any other status, including ones that are not
    // errors, returns the import's message.
    return r.Status == TScl_Import_Result::TStatus::Added ? QString() : r.Message;
}
