// The grid at the size of the BACnet tables: 2000 rows of 12 columns, one of
// them a drop-down of 1500 positions. Window-side sizing (fonts) is not here:
// only the scan of the texts it measures.
#include "App_State.h"
#include "Grid_Model.h"
#include "Grid_Rows.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 2000;
constexpr int Cols = 12;

QList<TGrid_Column> Columns()
{
    QList<TGrid_Column> cols(Cols);
    QStringList positions;
    for (int i = 0; i < 1500; ++i)
        positions << QString::number(i);
    cols[0].Editor = TGrid_Editor::Drop_Down;
    cols[0].Items = {"Analog Input", "Analog Value", "Binary Input"};
    cols[2].Editor = TGrid_Editor::Drop_Down;
    cols[2].Items = positions;
    cols[5].Editor = TGrid_Editor::Check_Box;
    cols[6].Editor = TGrid_Editor::Read_Only;
    cols[11].Hidden = true;
    return cols;
}

QList<QStringList> Content()
{
    QList<QStringList> rows;
    rows.reserve(Rows);
    for (int r = 0; r < Rows; ++r) {
        QStringList row;
        row.reserve(Cols);
        for (int c = 0; c < Cols; ++c)
            row << (c == 5 ? QStringLiteral("N") : QStringLiteral("cell %1.%2").arg(r).arg(c));
        rows << row;
    }
    return rows;
}

void BM_Fill_2000x12(benchmark::State& st)
{
    TGrid_Model grid;
    grid.Set_Columns(Columns());
    const QList<QStringList> rows = Content();
    for (auto _ : st) {
        grid.Set_Rows(rows);
        benchmark::DoNotOptimize(grid.rowCount());
    }
}
BENCHMARK(BM_Fill_2000x12)->Unit(benchmark::kMillisecond);

// The user's path: setData on every row, each a separate edit with its signals.
void BM_SetData_2000(benchmark::State& st)
{
    TGrid_Model grid;
    grid.Set_Columns(Columns());
    grid.Set_Rows(Content());
    int n = 0;
    for (auto _ : st) {
        const QString text = QString::number(n++ % 1500);
        for (int r = 0; r < Rows; ++r)
            grid.setData(grid.index(r, 2), text);
    }
    st.SetItemsProcessed(st.iterations() * Rows);
}
BENCHMARK(BM_SetData_2000)->Unit(benchmark::kMillisecond);

// Copy then paste into every row: the paste scans the row for use first.
void BM_Copy_Paste_Sweep(benchmark::State& st)
{
    TGrid_Model grid;
    grid.Set_Columns(Columns());
    grid.Set_Rows(Content());
    TApp_State state;
    for (auto _ : st) {
        Grid_Copy_Row(grid, state, 1);
        for (int r = 1; r <= Rows; ++r)
            Grid_Paste_Row(grid, state, r, true, [] { return true; });
    }
    st.SetItemsProcessed(st.iterations() * Rows);
}
BENCHMARK(BM_Copy_Paste_Sweep)->Unit(benchmark::kMillisecond);

// Insert and delete at the top: the worst case, every row moves.
void BM_Insert_Delete_Top(benchmark::State& st)
{
    TGrid_Model grid;
    grid.Set_Columns(Columns());
    grid.Set_Rows(Content());
    for (auto _ : st) {
        Grid_Insert_Row(grid, 1);
        Grid_Delete_Row(grid, 1);
    }
}
BENCHMARK(BM_Insert_Delete_Top)->Unit(benchmark::kMillisecond);

// What sizing a column to its contents has to look at: every row's text.
void BM_Distinct_Texts_2000(benchmark::State& st)
{
    TGrid_Model grid;
    grid.Set_Columns(Columns());
    grid.Set_Rows(Content());
    for (int r = 0; r < Rows; ++r)
        grid.Set_Cell(r, 2, QString::number(r % 1500));
    for (auto _ : st)
        benchmark::DoNotOptimize(Grid_Distinct_Texts(grid, 2));
}
BENCHMARK(BM_Distinct_Texts_2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
