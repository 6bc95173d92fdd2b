// The EDE export of 4000 objects (2000 in each table, 30-character mnemonics),
// next to pugixml's parse alone of the two files it reads.
// Target: export <= 1.5 x parse.
//
// BM_Export_Over_Parse gives the figures to quote: it parses, builds and
// writes in turns and divides the CPU times of this thread, so the ratios
// hold while a shared machine's speed drifts. build_over_parse is
// Build_EDE_File (reading both files, the lines, the warnings, the encoding);
// export_over_parse adds Write_EDE_Files, the atomic write (QSaveFile, whose
// commit syncs the file to disk). read_cells_over_parse is the part no export
// can skip: the access file loaded and every cell of its rows found. BM_Build and BM_Export give the wall times,
// which include the disk's share.
#include "BACnet_Access_File.h"
#include "Bench_Clock.h"
#include "EDE_Export.h"
#include "ParGen_File.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const char* const Read_Types[] = {"Analog Input",      "Analog Value",  "Binary Input", "Binary Value",
                                  "Multi State Input", "Integer Value", "Octet String", "Accumulator"};
const char* const Write_Types[] = {"Analog Out",         "Analog Value",           "Binary Out",
                                   "Multi State Output", "Positive Integer Value", "CharacterString Value",
                                   "Access Door"};

struct TBench_Project
{
    QTemporaryDir Dir;
    QString ParGen = Dir.filePath(QStringLiteral("ParGen.xml"));
    QString Access = Dir.filePath(QStringLiteral("BACnet_Slave_SetAccess.xml"));
    QString Out = Dir.filePath(QStringLiteral("plant.csv"));

    TBench_Project()
    {
        TParGen p(TParGen_Reader::Window);
        p[TParGen_Element::BACnet_DEV_IDE] = QStringLiteral("770");
        Save_ParGen(ParGen, p);
        TBACnet_Access tables;
        for (int i = 0; i < 4000; ++i) {
            const bool read = i % 2 == 0;
            TBACnet_Row row;
            row[TBACnet_Field::Data_Type] = QString::fromLatin1(read ? Read_Types[i % 8] : Write_Types[i % 7]);
            row[TBACnet_Field::Eng_Unit] = QString::number(i % 237);
            row[TBACnet_Field::Position] = QString::number(i % 1496);
            row[TBACnet_Field::Bit] = QString::number(i % 8);
            row[TBACnet_Field::Length] = QStringLiteral("4");
            row[TBACnet_Field::Swap] = QStringLiteral("N");
            row[TBACnet_Field::Mnemonic] =
                QStringLiteral("Bay %1 feeder temperature mea").arg(i, 4, 10, QLatin1Char('0'));
            (read ? tables.Read : tables.Write).push_back(row);
        }
        Save_BACnet_Access(Access, tables);
    }
};

TBench_Project& Project()
{
    static const std::unique_ptr<TBench_Project> p = std::make_unique<TBench_Project>();
    return *p;
}

TEDE_Options Options(int layout)
{
    TEDE_Options o;
    o.Project_Name = QStringLiteral("Plant");
    o.Layout = layout ? TEDE_Layout::Standard : TEDE_Layout::Stated;
    return o;
}

const char* Layout_Label(int layout)
{
    return layout ? "standard layout (3 files)" : "stated layout";
}

void Parse(const TBench_Project& p)
{
    for (const QString* path : {&p.ParGen, &p.Access}) {
        pugi::xml_document doc;
        const pugi::xml_parse_result r = doc.load_file(path->toLocal8Bit().constData(), pugi::parse_full);
        benchmark::DoNotOptimize(r.status);
    }
}

// What every export does before it writes a byte: the access file loaded
// and every cell of every row found.
void Read_Cells(const TBench_Project& p)
{
    TBACnet_Access_Document doc;
    doc.Load(p.Access);
    std::array<std::string_view, BACnet_Field_Count> cells;
    std::size_t n = 0;
    for (TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write})
        for (const TBACnet_Access_Document::TRow row : doc.Rows(t)) {
            doc.Cells(row, cells);
            n += cells[0].size();
        }
    benchmark::DoNotOptimize(n);
}

void BM_Parse_Only(benchmark::State& st)
{
    const TBench_Project& p = Project();
    for (auto _ : st)
        Parse(p);
}

void BM_Build(benchmark::State& st)
{
    st.SetLabel(Layout_Label(static_cast<int>(st.range(0))));
    const TBench_Project& p = Project();
    const TEDE_Options o = Options(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        const TEDE_Export e = Build_EDE_File(p.Out, p.ParGen, p.Access, o);
        benchmark::DoNotOptimize(e.Files.front().Bytes.size());
    }
}

void BM_Export(benchmark::State& st)
{
    st.SetLabel(Layout_Label(static_cast<int>(st.range(0))));
    const TBench_Project& p = Project();
    const TEDE_Options o = Options(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        const TEDE_Export e = Create_EDE_File(p.Out, p.ParGen, p.Access, o);
        benchmark::DoNotOptimize(e.Object_Count);
    }
}

void BM_Export_Over_Parse(benchmark::State& st)
{
    st.SetLabel(Layout_Label(static_cast<int>(st.range(0))));
    const TBench_Project& p = Project();
    const TEDE_Options o = Options(static_cast<int>(st.range(0)));
    double parse = 0, build = 0, write = 0, read = 0;
    for (auto _ : st) {
        const double t0 = Thread_Seconds();
        Parse(p);
        const double t1 = Thread_Seconds();
        const TEDE_Export e = Build_EDE_File(p.Out, p.ParGen, p.Access, o);
        const double t2 = Thread_Seconds();
        Write_EDE_Files(e);
        const double t3 = Thread_Seconds();
        Read_Cells(p);
        const double t4 = Thread_Seconds();
        parse += t1 - t0;
        build += t2 - t1;
        write += t3 - t2;
        read += t4 - t3;
        st.SetIterationTime(t3 - t0);
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["parse_ms"] = 1e3 * parse / n;
    st.counters["build_ms"] = 1e3 * build / n;
    st.counters["write_ms"] = 1e3 * write / n;
    st.counters["build_over_parse"] = build / parse;
    st.counters["read_cells_over_parse"] = read / parse;
    st.counters["export_over_parse"] = (build + write) / parse;
}

} // namespace

BENCHMARK(BM_Parse_Only)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export_Over_Parse)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
