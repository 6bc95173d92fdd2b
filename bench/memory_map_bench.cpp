// The memory map over 2000 + 2000 BACnet rows and 2000 IEC 61850 values,
// offscreen: one edit of a Position cell until the map has repainted (what
// a user waits for while typing), the repaint alone, the occupancy alone,
// and "tessitor-cli map"'s report read from the project files. Wall time.
#include "BACnet_Access_File.h"
#include "BACnet_Grid_Model.h"
#include "Memory_Map.h"
#include "Text_Table.h"
#include "UMemory_Map.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 2000;
constexpr int Values = 2000;

using F = TBACnet_Field;

// A crowded table: values of 1 to 8 bytes and bits all over the memory, so
// that overlaps, free bytes and every kind of block are drawn.
TBACnet_Row Row(TBACnet_Table t, int i)
{
    static const char* const read_types[] = {"Analog Input", "Binary Input", "Large Analog Value", "Multi State Input"};
    static const char* const write_types[] = {"Analog Out", "Binary Out", "Large Analog Value", "Multi State Output"};
    TBACnet_Row r;
    const int k = i % 4;
    r[F::Data_Type] = QString::fromLatin1(t == TBACnet_Table::Read ? read_types[k] : write_types[k]);
    r[F::Eng_Unit] = QStringLiteral("62");
    r[F::Position] = QString::number((i * 7) % 1490);
    r[F::Bit] = QString::number(i % 8);
    r[F::Length] = QString::number(k == 2 ? 8 : 1 + i % 4);
    r[F::Swap] = QStringLiteral("N");
    r[F::Mnemonic] = QStringLiteral("Bay %1 feeder measure").arg(i);
    return r;
}

QList<TBACnet_Row> Table(TBACnet_Table t)
{
    QList<TBACnet_Row> rows;
    for (int i = 0; i < Rows; ++i)
        rows << Row(t, i);
    return rows;
}

std::vector<TIEC_Memory_Value> Iec_Values()
{
    std::vector<TIEC_Memory_Value> values;
    for (int i = 0; i < Values; ++i) {
        TIEC_Memory_Value v;
        v.Memory = i % 3 == 0 ? TBACnet_Table::Write : TBACnet_Table::Read;
        v.Item = i;
        v.Reference = QStringLiteral("E1Q1LD0/MMXU1.TotW.mag.f");
        v.Position = (i * 11) % 1500;
        v.Bit = i % 8;
        values.push_back(v);
    }
    return values;
}

struct TMap_Fixture
{
    TMap_Fixture() : Read(TBACnet_Table::Read), Write(TBACnet_Table::Write), View(&Read, &Write)
    {
        Build_Default_Texts(State);
        for (auto* g : {&Read, &Write})
            g->Set_Columns(QList<TGrid_Column>(BACnet_Field_Count));
        Read.Set_Table_Rows(Table(TBACnet_Table::Read), Rows);
        Write.Set_Table_Rows(Table(TBACnet_Table::Write), Rows);
        TMemory_Map_Texts texts;
        texts.Set_Lang(State);
        View.Set_Texts(texts);
        View.Set_IEC_Values(Iec_Values(), true);
        // The cell side that fits a maximised window.
        View.Set_Cell_Size(20);
        View.show();
        QApplication::processEvents();
    }
    TApp_State State;
    TBACnet_Grid_Model Read;
    TBACnet_Grid_Model Write;
    TMemory_Map_View View;
};

// Argument 0: the part a maximised window shows (1280 x 720 pixels of the
// map, all the scroll area asks for); 1: the whole map.
void BM_Edit_To_Repainted_Map(benchmark::State& st)
{
    st.SetLabel(st.range(0) == 0 ? "2000 + 2000 rows, 2000 IEC values, 1280 x 720 in view"
                                 : "2000 + 2000 rows, 2000 IEC values, whole map");
    TMap_Fixture f;
    const QRect region = st.range(0) == 0 ? QRect(0, 0, 1280, 720) : f.View.rect();
    int n = 0;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        // A keystroke's worth: one Position cell, as the editor commits it.
        f.Read.setData(f.Read.index(500, int(F::Position)), QString::number(++n % 1490));
        f.View.repaint(region);
        st.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
    }
}
BENCHMARK(BM_Edit_To_Repainted_Map)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Argument 0: the same map without IEC values (the markers' share).
void BM_Repaint_Only(benchmark::State& st)
{
    TMap_Fixture f;
    if (st.range(0) == 0)
        f.View.Set_IEC_Values({}, true);
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        f.View.repaint();
        st.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
    }
}
BENCHMARK(BM_Repaint_Only)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Occupancy_Of_One_Memory(benchmark::State& st)
{
    TBACnet_Grid_Model grid(TBACnet_Table::Read);
    grid.Set_Columns(QList<TGrid_Column>(BACnet_Field_Count));
    grid.Set_Table_Rows(Table(TBACnet_Table::Read), Rows);
    const std::vector<TIEC_Memory_Value> values = Iec_Values();
    for (auto _ : st)
        benchmark::DoNotOptimize(Memory_Occupancy(TBACnet_Table::Read, grid.Rows(), &values));
}
BENCHMARK(BM_Occupancy_Of_One_Memory)->Unit(benchmark::kMillisecond);

void BM_Cli_Report_From_Files(benchmark::State& st)
{
    QTemporaryDir dir;
    TBACnet_Access tables;
    for (int i = 0; i < Rows; ++i) {
        tables.Read << Row(TBACnet_Table::Read, i);
        tables.Write << Row(TBACnet_Table::Write, i);
    }
    Save_BACnet_Access(dir.filePath(QStringLiteral("BACnet_Slave_SetAccess.xml")), tables);
    qsizetype lines = 0;
    for (auto _ : st)
        lines = Memory_Map_Report(dir.path()).Lines.size();
    st.counters["lines"] = double(lines);
}
BENCHMARK(BM_Cli_Report_From_Files)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
