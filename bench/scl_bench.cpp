// Decoding SCL files: time and peak memory, each next to pugixml's parse
// alone of the same file with the decoder's options.
//
// Files:
//  - corpus: the largest file of the SCL corpus;
//  - scd:    a substation file of at least 40 MB, made from a real file of
//            the corpus whose IEDs are copied many times under new names;
//            its first and its last IED are decoded, and its IED names
//            listed;
//  - ied:    one IED with thousands of logical nodes, each carrying instance
//            data (DOI/DAI with values, as vendors' ICD files do), types with
//            sub-objects and attributes nested eight levels deep.
// The generated files go to a temporary folder that is removed at the end.
//
// Time: process CPU time of building the result (pugixml's document, or the
// device), reading the file included and freeing it left out; the table's
// "Time" column is that time.
//
// Peak memory: each measurement runs once in a fresh child process (this
// program started again with --child), which reports its VmHWM; the counters
// give the growth over the child's resident size at start ("work_MB") and the
// resident size left once the device is built and the document released
// ("kept_MB"). A summary of the targets follows the benchmark table.
//
// Environment: SCL_BENCH_SOURCE = corpus file to copy for the big SCD
// (default oscd-subscriber-later-binding/SMV-2007B4-LSVS.scd);
// SCL_BENCH_SCD_MB = its minimum size (default 40); SCL_BENCH_DIR = an
// existing folder to write the generated files to and keep them.
#include "IEC_Model.h"
#include "Scl_Decoder.h"
#include "Tessitor_Error.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------- child side

long Status_KB(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
            return std::stol(line.substr(n + 1));
    return -1;
}

int Child_Main(int argc, char** argv)
{
    // --child MODE FILE [IED]
    if (argc < 4)
        return 2;
    const std::string mode = argv[2];
    const QString file = QString::fromLocal8Bit(argv[3]);
    const QString ied = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const long start = Status_KB("VmRSS");
    long kept = 0;
    try {
        if (mode == "parse") {
            pugi::xml_document doc;
            if (!doc.load_file(argv[3], Scl_Parse_Options))
                return 1;
        } else if (mode == "decode") {
            const TIEC_Device dev(file, ied);
            malloc_trim(0);
            kept = Status_KB("VmRSS");
        } else if (mode == "names") {
            (void)List_IED_Names(file);
        } else if (mode == "pick") {
            TIEC_Device dev;
            {
                TScl_File scl;
                scl.Load(file);
                const QStringList names = scl.IED_Names();
                scl.Decode(dev, names.isEmpty() ? QString() : names.last());
            }
            malloc_trim(0);
            kept = Status_KB("VmRSS");
        }
    } catch (const TTessitor_Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%ld %ld %ld\n", start, Status_KB("VmHWM"), kept);
    return 0;
}

// --------------------------------------------------------------- parent side

struct TMem
{
    double Work_MB = 0; // peak growth over the start
    double Kept_MB = 0; // resident growth once done (decode only)
};

TMem Measure_In_Child(const std::string& mode, const QString& file, const QString& ied)
{
    static std::map<std::string, TMem> cache;
    const std::string key = mode + '|' + file.toStdString() + '|' + ied.toStdString();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    int fd[2];
    if (pipe(fd) != 0)
        return {};
    const QByteArray path = QFile::encodeName(file);
    const QByteArray name = ied.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fd[1], STDOUT_FILENO);
        close(fd[0]);
        close(fd[1]);
        std::vector<char*> args = {const_cast<char*>("scl_bench"), const_cast<char*>("--child"),
                                   const_cast<char*>(mode.c_str()), const_cast<char*>(path.constData())};
        if (!name.isEmpty())
            args.push_back(const_cast<char*>(name.constData()));
        args.push_back(nullptr);
        execv("/proc/self/exe", args.data());
        _exit(127);
    }
    close(fd[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long start = 0, hwm = 0, kept = 0;
    TMem m;
    if (std::sscanf(out.c_str(), "%ld %ld %ld", &start, &hwm, &kept) == 3) {
        m.Work_MB = (hwm - start) / 1024.0;
        m.Kept_MB = kept > 0 ? (kept - start) / 1024.0 : 0;
    }
    cache[key] = m;
    return m;
}

struct TResult
{
    double Seconds = 0; // per iteration, of the last run
    TMem Mem;
};
std::map<std::string, TResult> Results;

void Record(benchmark::State& state, const std::string& key, double seconds, const TMem& mem, bool decode)
{
    // The best of the runs: on a shared machine, noise only ever adds time.
    if (state.iterations() > 0) {
        const double per_iteration = seconds / static_cast<double>(state.iterations());
        auto [it, fresh] = Results.try_emplace(key, TResult{per_iteration, mem});
        if (!fresh && per_iteration < it->second.Seconds)
            it->second.Seconds = per_iteration;
    }
    state.counters["work_MB"] = mem.Work_MB;
    if (decode)
        state.counters["kept_MB"] = mem.Kept_MB;
}

// Process CPU time: the machine running the benchmark may be busy with other
// work, and the ratios compare like with like. Reading the file is part of
// both the parse and the decode.
double Cpu_Seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times make() alone: what it builds is freed outside the measured time.
template <class F> double Timed_Loop(benchmark::State& state, F make)
{
    double total = 0;
    for (auto _ : state) {
        const double t0 = Cpu_Seconds();
        auto built = make();
        const double t = Cpu_Seconds() - t0;
        benchmark::DoNotOptimize(built.get());
        state.SetIterationTime(t);
        total += t;
    }
    return total;
}

void BM_Parse(benchmark::State& state, const std::string& key, const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    const double s = Timed_Loop(state, [&] {
        auto doc = std::make_unique<pugi::xml_document>();
        doc->load_file(path.constData(), Scl_Parse_Options);
        return doc;
    });
    Record(state, key, s, Measure_In_Child("parse", file, QString()), false);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * QFileInfo(file).size());
}

void BM_Decode(benchmark::State& state, const std::string& key, const QString& file, const QString& ied)
{
    const double s = Timed_Loop(state, [&] { return std::make_unique<TIEC_Device>(file, ied); });
    Record(state, key, s, Measure_In_Child("decode", file, ied), true);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * QFileInfo(file).size());
}

void BM_Names(benchmark::State& state, const std::string& key, const QString& file)
{
    const double s = Timed_Loop(state, [&] { return std::make_unique<QStringList>(List_IED_Names(file)); });
    Record(state, key, s, Measure_In_Child("names", file, QString()), false);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * QFileInfo(file).size());
}

// The IED picker's way: one parse, the names, then the last IED decoded from
// the same document.
void BM_Pick(benchmark::State& state, const std::string& key, const QString& file)
{
    const double s = Timed_Loop(state, [&] {
        auto dev = std::make_unique<TIEC_Device>();
        TScl_File scl;
        scl.Load(file);
        scl.Decode(*dev, scl.IED_Names().last());
        return dev;
    });
    Record(state, key, s, Measure_In_Child("pick", file, QString()), true);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * QFileInfo(file).size());
}

// ---------------------------------------------------------------- generators

QString Largest_Corpus_File()
{
    QString best;
    qint64 best_size = -1;
    QDirIterator it(QStringLiteral(TESSITOR_SCL_CORPUS), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(QStringLiteral(".md")))
            continue;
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
    pugi::xml_document doc;
    if (!doc.load_file(QFile::encodeName(source).constData(), pugi::parse_default | pugi::parse_comments))
        return false;
    pugi::xml_node scl = doc.child("SCL");
    std::vector<pugi::xml_node> ieds;
    for (pugi::xml_node n : scl.children("IED"))
        ieds.push_back(n);
    if (ieds.empty())
        return false;
    std::size_t ied_bytes = 0;
    for (const pugi::xml_node& n : ieds) {
        std::ostringstream s;
        n.print(s, "\t", pugi::format_indent, pugi::encoding_utf8, 2);
        ied_bytes += s.str().size();
    }
    // Indentation grows with the copies' depth: aim a little higher.
    const qint64 copies = min_bytes * 11 / 10 / static_cast<qint64>(ied_bytes) + 1;
    pugi::xml_node after = ieds.back();
    for (qint64 k = 1; k <= copies; ++k)
        for (const pugi::xml_node& n : ieds) {
            after = scl.insert_copy_after(n, after);
            const std::string name = std::string(n.attribute("name").value()) + "_" + std::to_string(k);
            after.attribute("name").set_value(name.c_str());
        }
    return doc.save_file(QFile::encodeName(out).constData(), "\t", pugi::format_indent);
}

// One IED of lds x lns_per_ld logical nodes.
bool Make_Big_Ied(const QString& out, int lds, int lns_per_ld)
{
    std::string s;
    s.reserve(32 << 20);
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<SCL xmlns=\"http://www.iec.ch/61850/2003/SCL\" version=\"2007\" revision=\"B\">\n"
         "\t<Header id=\"big-ied\"/>\n\t<IED name=\"BIG\" manufacturer=\"Bench\">\n"
         "\t\t<AccessPoint name=\"AP1\">\n\t\t\t<Server>\n";
    // Each logical node type with the data objects its instances describe.
    struct TLN_Kind
    {
        const char* Class;
        const char* Type;
        std::vector<const char*> DOs;
    };
    const TLN_Kind kinds[] = {
        {"MMXU", "MMXU_T", {"Mod", "Beh", "Health", "TotW", "TotVAr", "Hz", "PhV", "A", "Deep"}},
        {"XCBR", "XCBR_T", {"Mod", "Beh", "Health", "Pos", "BlkOpn", "BlkCls", "OpCnt"}},
        {"GGIO",
         "GGIO_T",
         {"Mod", "Beh", "Health", "Ind1", "Ind2", "Ind3", "Ind4", "Ind5", "Ind6", "Ind7", "Ind8"}},
        {"PTOC", "PTOC_T", {"Mod", "Beh", "Health", "Str", "Op", "StrVal", "OpDlTmms"}},
    };
    for (int l = 0; l < lds; ++l) {
        const std::string inst = "LD" + std::to_string(l);
        s += "\t\t\t\t<LDevice inst=\"" + inst + "\" desc=\"Bay " + std::to_string(l) + "\">\n";
        s += "\t\t\t\t\t<LN0 lnClass=\"LLN0\" lnType=\"LLN0_T\" inst=\"\">\n";
        for (int d = 0; d < 4; ++d) {
            s += "\t\t\t\t\t\t<DataSet name=\"DS" + std::to_string(d) + "\">\n";
            for (int m = 0; m < 20; ++m) {
                const TLN_Kind& k = kinds[m % 4];
                s += "\t\t\t\t\t\t\t<FCDA ldInst=\"" + inst + "\" lnClass=\"" + k.Class + "\" lnInst=\"" +
                     std::to_string(m + 1) + "\" doName=\"" + k.DOs[3 + m % 3] + "\" fc=\"ST\"/>\n";
            }
            s += "\t\t\t\t\t\t</DataSet>\n";
            s += "\t\t\t\t\t\t<GSEControl name=\"GC" + std::to_string(d) + "\" datSet=\"DS" +
                 std::to_string(d) + "\" appID=\"" + inst + "_GC" + std::to_string(d) +
                 "\" confRev=\"1\"/>\n";
        }
        s += "\t\t\t\t\t\t<DOI name=\"Mod\"><DAI name=\"ctlModel\"><Val>status-only</Val></DAI></DOI>\n"
             "\t\t\t\t\t</LN0>\n";
        for (int n = 0; n < lns_per_ld; ++n) {
            const TLN_Kind& k = kinds[n % 4];
            s += "\t\t\t\t\t<LN prefix=\"Q" + std::to_string(n % 7) + "\" lnClass=\"" + k.Class +
                 "\" lnType=\"" + k.Type + "\" inst=\"" + std::to_string(n + 1) + "\" desc=\"" + k.Class +
                 " of bay " + std::to_string(l) + "\">\n";
            for (const char* d : k.DOs) {
                s += "\t\t\t\t\t\t<DOI name=\"" + std::string(d) + "\" desc=\"" + d + " of " + k.Class +
                     "\">\n";
                s += "\t\t\t\t\t\t\t<DAI name=\"d\"><Val>" + std::string(d) + " " + inst + "</Val></DAI>\n";
                s += "\t\t\t\t\t\t\t<DAI name=\"dU\" valKind=\"Set\"><Val>" + std::string(d) +
                     "</Val></DAI>\n\t\t\t\t\t\t</DOI>\n";
            }
            s += "\t\t\t\t\t</LN>\n";
        }
        s += "\t\t\t\t</LDevice>\n";
    }
    s += "\t\t\t</Server>\n\t\t</AccessPoint>\n\t</IED>\n\t<DataTypeTemplates>\n";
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
    QFile f(out);
    return f.open(QIODevice::WriteOnly) &&
           f.write(s.data(), static_cast<qint64>(s.size())) == static_cast<qint64>(s.size());
}

void Summary_Line(const char* what, const std::string& decode, const std::string& parse, double time_target,
                  double mem_target)
{
    const auto d = Results.find(decode);
    const auto p = Results.find(parse);
    if (d == Results.end() || p == Results.end() || p->second.Seconds <= 0)
        return;
    const double t = d->second.Seconds / p->second.Seconds;
    std::printf("%-20s time %7.2f ms / %7.2f ms = %4.2fx", what, d->second.Seconds * 1e3,
                p->second.Seconds * 1e3, t);
    if (time_target > 0)
        std::printf(" (target <= %.2fx: %s)", time_target, t <= time_target ? "met" : "MISSED");
    if (mem_target > 0 && p->second.Mem.Work_MB > 0) {
        const double m = d->second.Mem.Work_MB / p->second.Mem.Work_MB;
        std::printf("; peak %6.1f MB / %6.1f MB = %4.2fx (target <= %.2fx: %s)", d->second.Mem.Work_MB,
                    p->second.Mem.Work_MB, m, mem_target, m <= mem_target ? "met" : "MISSED");
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return Child_Main(argc, argv);

    const bool keep = qEnvironmentVariableIsSet("SCL_BENCH_DIR");
    std::unique_ptr<QTemporaryDir> tmp = keep ? nullptr : std::make_unique<QTemporaryDir>();
    const QString dir = keep ? qEnvironmentVariable("SCL_BENCH_DIR") : tmp->path();
    const QString corpus = Largest_Corpus_File();
    const QString source = QStringLiteral(TESSITOR_SCL_CORPUS "/") +
                           (qEnvironmentVariableIsSet("SCL_BENCH_SOURCE")
                                ? qEnvironmentVariable("SCL_BENCH_SOURCE")
                                : QStringLiteral("oscd-subscriber-later-binding/SMV-2007B4-LSVS.scd"));
    const qint64 scd_mb =
        qEnvironmentVariableIsSet("SCL_BENCH_SCD_MB") ? qEnvironmentVariableIntValue("SCL_BENCH_SCD_MB") : 40;
    const QString scd = dir + QStringLiteral("/big.scd");
    const QString ied = dir + QStringLiteral("/big-ied.icd");

    if (!corpus.isEmpty()) {
        const std::string label = "corpus:" + QFileInfo(corpus).fileName().toStdString();
        benchmark::RegisterBenchmark(("parse/" + label).c_str(), BM_Parse, "parse corpus", corpus)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("decode/" + label).c_str(), BM_Decode, "decode corpus", corpus,
                                     QString())
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    if (QFileInfo::exists(source) && Make_Big_Scd(source, scd, scd_mb << 20)) {
        const QStringList names = List_IED_Names(scd);
        std::fprintf(stderr, "scd: %s, %.1f MB, %lld IEDs copied from %s\n", qPrintable(scd),
                     QFileInfo(scd).size() / 1048576.0, static_cast<long long>(names.size()),
                     qPrintable(QFileInfo(source).fileName()));
        benchmark::RegisterBenchmark("parse/scd", BM_Parse, "parse scd", scd)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark("decode/scd:first-ied", BM_Decode, "decode scd first", scd, QString())
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark("decode/scd:last-ied", BM_Decode, "decode scd last", scd, names.last())
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark("list-ied-names/scd", BM_Names, "names scd", scd)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark("pick/scd:names+last-ied", BM_Pick, "pick scd", scd)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    } else {
        std::fprintf(stderr, "scd: no source file %s, skipped\n", qPrintable(source));
    }
    if (Make_Big_Ied(ied, 40, 100)) {
        const TIEC_Device d(ied);
        std::size_t lns = 0;
        for (const TIEC_LDevice& ld : d.List_LDevice())
            lns += ld.List_LN().size();
        std::fprintf(stderr, "ied: %s, %.1f MB, %zu logical nodes\n", qPrintable(ied),
                     QFileInfo(ied).size() / 1048576.0, lns);
        benchmark::RegisterBenchmark("parse/ied", BM_Parse, "parse ied", ied)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark("decode/ied", BM_Decode, "decode ied", ied, QString())
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nTargets (decode next to pugixml's parse alone of the same file; best run of each):\n");
    Summary_Line("corpus, first IED", "decode corpus", "parse corpus", 0, 0);
    Summary_Line("scd, first IED", "decode scd first", "parse scd", 1.5, 1.25);
    Summary_Line("scd, last IED", "decode scd last", "parse scd", 1.5, 1.25);
    Summary_Line("scd, IED names", "names scd", "parse scd", 1.5, 1.25);
    Summary_Line("scd, names then last IED", "pick scd", "parse scd", 1.5, 1.25);
    Summary_Line("single big IED", "decode ied", "parse ied", 3.0, 0);
    return 0;
}
