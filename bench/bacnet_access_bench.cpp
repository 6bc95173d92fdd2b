// The BACnet access window's user actions on its largest tables, 2000 Read
// and 2000 Write rows, each with the share of it that is pugixml's own work.
// It reports; it sets no target.
//
//   BM_Show: the file read into the rows and given to both grids, with their
//     overlap marks (bacnet_window_bench times the whole way to the first
//     paint). pugixml_ms: its parse of the file (load_file, the program's
//     parse options).
//   BM_OK: the check and the save of the 4000 rows. pugixml_ms: building the
//     same document from texts already in UTF-8, and serialising it. The
//     save's wall time (ok_wall_ms) also waits for the disk (its fsync).
//   BM_Overlaps_After_Edit: one Position cell of a 2000-row table edited
//     through the user's edit path, the marks recomputed and repainted.
//
// CPU times are of this thread; the action and pugixml's part are taken in
// turns, so their ratio holds while a shared machine's speed drifts. 4000
// rows are more objects than the device takes (2000): a real OK stops at
// the object count after checking every row; the benchmark saves anyway.
#include "BACnet_Access_Check.h"
#include "BACnet_Access_File.h"
#include "BACnet_Grid_Model.h"
#include "Bench_Clock.h"
#include "Bench_Report.h"

#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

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

// What the window does when it is shown, up to the first paint: read the
// file and give both grids its rows.
void Show_Load(const QString& path, TBACnet_Grid_Model& read, TBACnet_Grid_Model& write)
{
    TBACnet_Access tables;
    Load_BACnet_Access(path, tables);
    read.Set_Table_Rows(std::move(tables.Read), Rows);
    write.Set_Table_Rows(std::move(tables.Write), Rows);
}

// pugixml's own part of a save: the document of the tables built from texts
// already in UTF-8, and serialised.
struct TUtf8_Tables
{
    std::vector<std::array<std::string, BACnet_Field_Count>> Rows[2];

    explicit TUtf8_Tables(const TBACnet_Access& t)
    {
        for (int k = 0; k < 2; ++k)
            for (const TBACnet_Row& r : k == 0 ? t.Read : t.Write) {
                auto& cells = Rows[k].emplace_back();
                for (int f = 0; f < BACnet_Field_Count; ++f)
                    cells[size_t(f)] = r.Cells[size_t(f)].toStdString();
            }
    }

    size_t Build_And_Serialise() const
    {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("BACnet_to_Modbus");
        doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.001");
        for (int k = 0; k < 2; ++k) {
            pugi::xml_node list =
                root.append_child(BACnet_Table_Element(k == 0 ? TBACnet_Table::Read : TBACnet_Table::Write));
            for (const auto& cells : Rows[k]) {
                pugi::xml_node row = list.append_child("row");
                for (int f = 0; f < BACnet_Field_Count; ++f)
                    row.append_attribute(BACnet_Field_Name(static_cast<TBACnet_Field>(f)))
                        .set_value(cells[size_t(f)].c_str());
            }
        }
        return size_t(Xml_To_Bytes(doc, true).size());
    }
};

void BM_Show(benchmark::State& st)
{
    st.SetLabel("2000 + 2000 rows");
    const TBench_File& f = File();
    TBACnet_Grid_Model read(TBACnet_Table::Read), write(TBACnet_Table::Write);
    double parse = 0, show = 0;
    for (auto _ : st) {
        const double t0 = Thread_Seconds();
        Parse(f.Path);
        const double t1 = Thread_Seconds();
        Show_Load(f.Path, read, write);
        const double t2 = Thread_Seconds();
        parse += t1 - t0;
        show += t2 - t1;
        st.SetIterationTime(t2 - t1);
    }
    Report_Action(st, show, 0, parse);
}
BENCHMARK(BM_Show)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OK(benchmark::State& st)
{
    st.SetLabel("2000 + 2000 rows");
    TBench_File& f = File();
    TBACnet_Grid_Model read(TBACnet_Table::Read), write(TBACnet_Table::Write);
    Show_Load(f.Path, read, write);
    const TUtf8_Tables utf8(f.Tables);
    double ok = 0, ok_wall = 0, own = 0;
    for (auto _ : st) {
        const double t0 = Thread_Seconds();
        const double w0 = Wall_Seconds();
        const TBACnet_Check_Result r = Controllo_dati(read.Rows(), write.Rows(), false);
        benchmark::DoNotOptimize(r.Text);
        Save_BACnet_Access(f.Out, read.Rows(), write.Rows());
        const double t1 = Thread_Seconds();
        const double w1 = Wall_Seconds();
        benchmark::DoNotOptimize(utf8.Build_And_Serialise());
        const double t2 = Thread_Seconds();
        ok += t1 - t0;
        ok_wall += w1 - w0;
        own += t2 - t1;
        st.SetIterationTime(w1 - w0);
    }
    Report_Action(st, ok, ok_wall, own);
}
BENCHMARK(BM_OK)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every row overlaps some other, the most the marks have to report.
void BM_Overlaps_After_Edit(benchmark::State& st)
{
    st.SetLabel("2000 rows");
    const TBench_File& f = File();
    TBACnet_Grid_Model grid(TBACnet_Table::Read);
    grid.Set_Table_Rows(f.Tables.Read, Rows);
    const QModelIndex cell = grid.index(Rows / 2, int(TBACnet_Field::Position));
    int i = 0;
    double edit = 0;
    for (auto _ : st) {
        const double t0 = Thread_Seconds();
        grid.setData(cell, QString::number(i++ % 1400));
        benchmark::DoNotOptimize(grid.Overlap_Marks().size());
        edit += Thread_Seconds() - t0;
    }
    Report_Action(st, edit, 0, 0);
}
BENCHMARK(BM_Overlaps_After_Edit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
