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
// "Time" column is that time. For the big SCD, parse and decode are also
// timed in turns within one run (in-turns/...), whose ratio holds when the
// machine's speed drifts; the summary's verdict takes that ratio.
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
#include "Bench_Clock.h"
#include "IEC_Model.h"
#include "Scl_Bench_Files.h"
#include "Scl_Decoder.h"
#include "Tessitor_Error.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <map>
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
            const TIEC_Device dev = Decode_IEC_Device(file, ied);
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

// Times make() alone, in process CPU time (the machine running the benchmark
// may be busy with other work, and the ratios compare like with like): what
// it builds is freed outside the measured time. Reading the file is part of
// both the parse and the decode.
template <class F>
double Timed_Loop(benchmark::State& state, F make)
{
    double total = 0;
    for (auto _ : state) {
        const double t0 = Process_Seconds();
        auto built = make();
        const double t = Process_Seconds() - t0;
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
    const double s = Timed_Loop(state, [&] { return std::make_unique<TIEC_Device>(Decode_IEC_Device(file, ied)); });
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

// Decode over parse of the big files, timed in turns within one run and
// divided as sums: the best-of-runs figures of separate runs move by a third
// when the machine's speed drifts between them, these hardly at all.
std::map<std::string, double> In_Turns;

void BM_In_Turns(benchmark::State& state, const std::string& key, const QString& file, const QString& ied)
{
    const QByteArray path = QFile::encodeName(file);
    double parse = 0, decode = 0;
    for (auto _ : state) {
        double t0 = Process_Seconds();
        {
            auto doc = std::make_unique<pugi::xml_document>();
            doc->load_file(path.constData(), Scl_Parse_Options);
            parse += Process_Seconds() - t0;
        }
        t0 = Process_Seconds();
        {
            const TIEC_Device dev = Decode_IEC_Device(file, ied);
            decode += Process_Seconds() - t0;
        }
    }
    if (parse > 0) {
        In_Turns[key] = decode / parse;
        state.counters["decode_over_parse"] = decode / parse;
    }
}

void Summary_Line(const char* what, const std::string& decode, const std::string& parse, double time_target,
                  double mem_target)
{
    const auto d = Results.find(decode);
    const auto p = Results.find(parse);
    if (d == Results.end() || p == Results.end() || p->second.Seconds <= 0)
        return;
    const double best = d->second.Seconds / p->second.Seconds;
    const auto turns = In_Turns.find(decode);
    const double t = turns != In_Turns.end() ? turns->second : best;
    std::printf("%-20s time %7.2f ms / %7.2f ms = %4.2fx", what, d->second.Seconds * 1e3, p->second.Seconds * 1e3,
                best);
    if (turns != In_Turns.end())
        std::printf(", in turns %4.2fx", t);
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
        benchmark::RegisterBenchmark(("decode/" + label).c_str(), BM_Decode, "decode corpus", corpus, QString())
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
        benchmark::RegisterBenchmark("in-turns/scd:first-ied", BM_In_Turns, "decode scd first", scd, QString())
            ->Unit(benchmark::kMillisecond)
            ->Iterations(12);
        benchmark::RegisterBenchmark("in-turns/scd:last-ied", BM_In_Turns, "decode scd last", scd, names.last())
            ->Unit(benchmark::kMillisecond)
            ->Iterations(12);
    } else {
        std::fprintf(stderr, "scd: no source file %s, skipped\n", qPrintable(source));
    }
    if (Make_Big_Ied(ied, 40, 100)) {
        const TIEC_Device d = Decode_IEC_Device(ied);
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

    std::printf("\nTargets (decode next to pugixml's parse alone of the same file; best run of each, and for\n"
                "the big SCD also timed in turns, which the verdict then takes):\n");
    Summary_Line("corpus, first IED", "decode corpus", "parse corpus", 0, 0);
    Summary_Line("scd, first IED", "decode scd first", "parse scd", 1.5, 1.25);
    Summary_Line("scd, last IED", "decode scd last", "parse scd", 1.5, 1.25);
    Summary_Line("scd, IED names", "names scd", "parse scd", 1.5, 1.25);
    Summary_Line("scd, names then last IED", "pick scd", "parse scd", 1.5, 1.25);
    Summary_Line("single big IED", "decode ied", "parse ied", 3.0, 0);
    return 0;
}
