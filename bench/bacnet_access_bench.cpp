// The BACnet access window's work on its largest tables, 2000 Read and 2000
// Write rows, against pugixml's parse of the file (load_file, the program's
// parse options). Targets:
//   showing: load and model fill <= 1.5 x the parse of the file
//     (BM_Show_Over_Parse);
//   OK: check and save of the 4000 rows <= 1.5 x the parse of the written
//     file (BM_OK_Over_Parse);
//   overlap marks recomputed after an edit of a 2000-row table <= 5 ms
//     (BM_Overlaps_After_Edit).
//
// The ratios use thread CPU time and take the two sides in turns, dividing
// the sums, so they hold while a shared machine's speed drifts. Beside OK's
// ratio, the same runs give those of the check and of pugixml's serialising
// of the finished document, which no save through pugixml can avoid. The save's
// wall time is reported beside it: its commit waits for the disk (fsync),
// which is the price of never leaving a half-written file.
//
// 4000 rows are more objects than the device takes (2000), so a real OK stops
// at the object count, after checking every row; the benchmark saves anyway.
//
// Showing gives the grids the loaded document's rows, made into texts as
// they are read; the first paint makes the rows on screen and the overlap
// marks (BM_First_Marks_4000; bacnet_window_bench times the whole way to the
// first paint). OK reads every row, so it makes the rest first
// (BM_Make_All_Rows_4000), then checks (BM_Check_4000), builds the document
// (BM_Build_Document_4000), serialises it (BM_Serialise_4000) and writes it.
#include "BACnet_Access_Check.h"
#include "BACnet_Access_File.h"
#include "BACnet_Grid_Model.h"
#include "Bench_Clock.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Rows = 2000;

const char* const Read_Types[] = {"Analog Input",      "Analog Value",  "Binary Input",       "Binary Value",
                                  "Multi State Input", "Integer Value", "Large Analog Value", "Accumulator"};
const char* const Write_Types[] = {"Analog Out",         "Analog Value",           "Binary Out",
                                   "Multi State Output", "Positive Integer Value", "Large Analog Value",
                                   "Access Door"};

TBACnet_Row Bench_Row(const char* type, int i)
{
    TBACnet_Row row;
    const TBACnet_Object_Type* t = BACnet_Type_By_Display_Name(QString::fromLatin1(type));
    const bool binary = t && t->Read_Rule == TBACnet_Length_Rule::Start_Bit;
    row[TBACnet_Field::Data_Type] = QString::fromLatin1(type);
    row[TBACnet_Field::Eng_Unit] = QString::number((i * 7) % 237);
    row[TBACnet_Field::Position] = QString::number((i * 4) % 1492);
    row[TBACnet_Field::Bit] = binary ? QString::number(i % 8) : QString();
    row[TBACnet_Field::Length] = binary ? QString() : QString::number(t ? t->Length_Max : 4);
    row[TBACnet_Field::Swap] = i % 3 == 0 ? QStringLiteral("Y") : (i % 3 == 1 ? QStringLiteral("N") : QString());
    row[TBACnet_Field::Mnemonic] = QStringLiteral("Bay %1 feeder measure L%2").arg(i / 3).arg(i % 3 + 1);
    return row;
}

struct TBench_File
{
    QTemporaryDir Dir;
    QString Path;
    QString Out;
    TBACnet_Access Tables;

    TBench_File()
    {
        Path = Dir.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml");
        Out = Dir.path() + QStringLiteral("/Saved.xml");
        for (int i = 0; i < Rows; ++i) {
            Tables.Read << Bench_Row(Read_Types[i % 8], i);
            Tables.Write << Bench_Row(Write_Types[i % 7], i);
        }
        Save_BACnet_Access(Path, Tables);
    }
};

TBench_File& File()
{
    static std::unique_ptr<TBench_File> f;
    if (!f)
        f = std::make_unique<TBench_File>();
    return *f;
}

void Parse(const QString& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_file(path.toLocal8Bit().constData(), Xml_Parse_Options);
    benchmark::DoNotOptimize(r.status);
}

QList<TGrid_Column> Columns()
{
    return QList<TGrid_Column>(BACnet_Field_Count);
}

// What the window does when it is shown, up to the first paint: read the
// file and give both grids its rows.
void Show_Load(const QString& path, TBACnet_Grid_Model& read, TBACnet_Grid_Model& write)
{
    auto doc = std::make_shared<TBACnet_Access_Document>();
    doc->Load(path);
    read.Load_Rows(doc, Rows);
    write.Load_Rows(doc, Rows);
}

void BM_Show_Over_Parse(benchmark::State& st)
{
    st.SetLabel("2000 + 2000 rows");
    const TBench_File& f = File();
    TBACnet_Grid_Model read(TBACnet_Table::Read), write(TBACnet_Table::Write);
    read.Set_Columns(Columns());
    write.Set_Columns(Columns());
    double parse = 0, show = 0;
    for (auto _ : st) {
        const double t0 = Thread_Seconds();
        Parse(f.Path);
        const double t1 = Thread_Seconds();
        Show_Load(f.Path, read, write);
        const double t2 = Thread_Seconds();
        parse += t1 - t0;
        show += t2 - t1;
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["parse_ms"] = 1e3 * parse / n;
    st.counters["show_ms"] = 1e3 * show / n;
    st.counters["show_over_parse"] = show / parse;
}
BENCHMARK(BM_Show_Over_Parse)->Unit(benchmark::kMillisecond);

void BM_OK_Over_Parse(benchmark::State& st)
{
    st.SetLabel("2000 + 2000 rows");
    TBench_File& f = File();
    TBACnet_Grid_Model read(TBACnet_Table::Read), write(TBACnet_Table::Write);
    read.Set_Columns(Columns());
    write.Set_Columns(Columns());
    Show_Load(f.Path, read, write);
    Save_BACnet_Access(f.Out, read.View(), write.View());
    pugi::xml_document built;
    Build_BACnet_Access_Document(read.View(), write.View(), built);
    double parse = 0, ok = 0, ok_wall = 0, check = 0, serialise = 0;
    for (auto _ : st) {
        // A fresh show: OK makes every row's texts, as for a user who
        // presses OK without scrolling.
        Show_Load(f.Path, read, write);
        const double t0 = Thread_Seconds();
        Parse(f.Out);
        const double t1 = Thread_Seconds();
        const double w1 = Wall_Seconds();
        const TBACnet_Check_Result r = Controllo_dati(read.View(), write.View(), false);
        benchmark::DoNotOptimize(r.Text);
        const double t_check = Thread_Seconds();
        Save_BACnet_Access(f.Out, read.View(), write.View());
        const double t2 = Thread_Seconds();
        const double w2 = Wall_Seconds();
        // The part of the save no build of the document can avoid.
        benchmark::DoNotOptimize(Xml_To_Bytes(built, true).size());
        const double t3 = Thread_Seconds();
        parse += t1 - t0;
        ok += t2 - t1;
        ok_wall += w2 - w1;
        check += t_check - t1;
        serialise += t3 - t2;
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["parse_ms"] = 1e3 * parse / n;
    st.counters["ok_ms"] = 1e3 * ok / n;
    st.counters["ok_wall_ms"] = 1e3 * ok_wall / n;
    st.counters["ok_over_parse"] = ok / parse;
    st.counters["check_over_parse"] = check / parse;
    st.counters["serialise_over_parse"] = serialise / parse;
}
BENCHMARK(BM_OK_Over_Parse)->Unit(benchmark::kMillisecond);

// The parts of showing and of OK, for finding where the time goes.
void BM_Load_Document_4000(benchmark::State& st)
{
    const TBench_File& f = File();
    for (auto _ : st) {
        TBACnet_Access_Document doc;
        benchmark::DoNotOptimize(doc.Load(f.Path));
    }
}
BENCHMARK(BM_Load_Document_4000)->Unit(benchmark::kMillisecond);

// Every row made, as when the window checks or saves them.
void BM_Make_All_Rows_4000(benchmark::State& st)
{
    const TBench_File& f = File();
    auto doc = std::make_shared<TBACnet_Access_Document>();
    doc->Load(f.Path);
    TBACnet_Grid_Model read(TBACnet_Table::Read), write(TBACnet_Table::Write);
    read.Set_Columns(Columns());
    write.Set_Columns(Columns());
    for (auto _ : st) {
        st.PauseTiming();
        read.Load_Rows(doc, Rows);
        write.Load_Rows(doc, Rows);
        st.ResumeTiming();
        benchmark::DoNotOptimize(read.Row_Major_Cells().size() + write.Row_Major_Cells().size());
    }
}
BENCHMARK(BM_Make_All_Rows_4000)->Unit(benchmark::kMillisecond);

// The marks of a loaded table, made at the first paint.
void BM_First_Marks_4000(benchmark::State& st)
{
    const TBench_File& f = File();
    auto doc = std::make_shared<TBACnet_Access_Document>();
    doc->Load(f.Path);
    TBACnet_Grid_Model read(TBACnet_Table::Read), write(TBACnet_Table::Write);
    read.Set_Columns(Columns());
    write.Set_Columns(Columns());
    for (auto _ : st) {
        st.PauseTiming();
        read.Load_Rows(doc, Rows);
        write.Load_Rows(doc, Rows);
        st.ResumeTiming();
        benchmark::DoNotOptimize(read.Overlap_Marks().size() + write.Overlap_Marks().size());
    }
}
BENCHMARK(BM_First_Marks_4000)->Unit(benchmark::kMillisecond);

void BM_Check_4000(benchmark::State& st)
{
    const TBench_File& f = File();
    for (auto _ : st) {
        const TBACnet_Check_Result r = Controllo_dati(f.Tables.Read, f.Tables.Write, false);
        benchmark::DoNotOptimize(r.Text);
    }
}
BENCHMARK(BM_Check_4000)->Unit(benchmark::kMillisecond);

void BM_Build_Document_4000(benchmark::State& st)
{
    const TBench_File& f = File();
    for (auto _ : st) {
        pugi::xml_document doc;
        Build_BACnet_Access_Document(f.Tables, doc);
        benchmark::DoNotOptimize(doc.first_child());
    }
}
BENCHMARK(BM_Build_Document_4000)->Unit(benchmark::kMillisecond);

void BM_Serialise_4000(benchmark::State& st)
{
    const TBench_File& f = File();
    pugi::xml_document doc;
    Build_BACnet_Access_Document(f.Tables, doc);
    for (auto _ : st)
        benchmark::DoNotOptimize(Xml_To_Bytes(doc, true).size());
}
BENCHMARK(BM_Serialise_4000)->Unit(benchmark::kMillisecond);

// An edit of one Position cell of a 2000-row table, through the user's edit
// path, with the marks recomputed and their repaint sent. Every row overlaps
// some other, the most the marks have to report.
void BM_Overlaps_After_Edit(benchmark::State& st)
{
    st.SetLabel("2000 rows");
    const TBench_File& f = File();
    TBACnet_Grid_Model grid(TBACnet_Table::Read);
    grid.Set_Columns(Columns());
    QList<QString> cells;
    for (const TBACnet_Row& r : f.Tables.Read)
        for (const QString& c : r.Cells)
            cells << c;
    grid.Set_Cells(Rows, cells);
    const QModelIndex cell = grid.index(Rows / 2, int(TBACnet_Field::Position));
    int i = 0;
    for (auto _ : st) {
        grid.setData(cell, QString::number(i++ % 1400));
        benchmark::DoNotOptimize(grid.Overlap_Marks().size());
    }
}
BENCHMARK(BM_Overlaps_After_Edit)->Unit(benchmark::kMillisecond);

// The first edit after a show also makes the texts of every row of the
// table, which the marks are then recomputed from.
void BM_Overlaps_First_Edit_After_Show(benchmark::State& st)
{
    st.SetLabel("2000 rows");
    const TBench_File& f = File();
    auto doc = std::make_shared<TBACnet_Access_Document>();
    doc->Load(f.Path);
    TBACnet_Grid_Model grid(TBACnet_Table::Read);
    grid.Set_Columns(Columns());
    int i = 0;
    for (auto _ : st) {
        st.PauseTiming();
        grid.Load_Rows(doc, Rows);
        benchmark::DoNotOptimize(grid.Overlap_Marks().size()); // the first paint
        st.ResumeTiming();
        grid.setData(grid.index(Rows / 2, int(TBACnet_Field::Position)), QString::number(i++ % 1400));
    }
}
BENCHMARK(BM_Overlaps_First_Edit_After_Show)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
