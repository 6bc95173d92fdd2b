// CSV point lists of a 2000-row BACnet table (30-character mnemonics, one in
// ten quoted). A user notices an import above about 100 ms:
//   BM_Import_2000: the CSV text read, bound by key, every row checked as
//     the window checks it, the new table made (no disk: the text is given);
//   BM_Import_And_Save_2000: the same from the CSV file, then the project
//     file written (wall time: the save waits for the disk);
//   BM_Export_2000: the table's CSV text.
#include "BACnet_Access_File.h"
#include "BACnet_Object_Types.h"
#include "BACnet_Points.h"
#include "ParGen_File.h"
#include "Text_Table.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 2000;

// Eight display names: row i takes Read_Types[i % 8], so each type appears 250 times in the 2000
// rows.
const char* const Read_Types[] = {"Analog Input",      "Analog Value",  "Binary Input",       "Binary Value",
                                  "Multi State Input", "Integer Value", "Large Analog Value", "Accumulator"};

TBACnet_Access Bench_Tables()
{
    TBACnet_Access tables;
    for (int i = 0; i < Rows; ++i) {
        const char* type = Read_Types[i % 8];
        const TBACnet_Object_Type* t = BACnet_Type_By_Display_Name(QString::fromLatin1(type));
        // A row counts as binary only when its type is found and reads by start bit. If the lookup
        // returns null, the row is treated as non-binary and its length falls back to 4 on the
        // next line.
        const bool binary = t && t->Read_Rule == TBACnet_Length_Rule::Start_Bit;
        TBACnet_Row row;
        row[TBACnet_Field::Data_Type] = QString::fromLatin1(type);
        row[TBACnet_Field::Eng_Unit] = QString::number((i * 7) % 237);
        // Positions step by 4 and wrap at 1492, e.g. row 373 gives 1492 % 1492 = 0, so positions
        // repeat across the table.
        row[TBACnet_Field::Position] = QString::number((i * 4) % 1492);
        row[TBACnet_Field::Bit] = binary ? QString::number(i % 8) : QString();
        row[TBACnet_Field::Length] = binary ? QStringLiteral("1") : QString::number(t ? t->Length_Max : 4);
        row[TBACnet_Field::Swap] = i % 2 ? QStringLiteral("Y") : QStringLiteral("N");
        // Every tenth row (i % 10 == 0) carries a ';' and double quotes, which the ';'-separated
        // CSV has to quote. arg(i / 3, 3) pads the bay number to three characters.
        row[TBACnet_Field::Mnemonic] = i % 10
                                           ? QStringLiteral("Bay %1 feeder measure L%2 ab").arg(i / 3, 3).arg(i % 3)
                                           : QStringLiteral("Bay %1; feeder \"L%2\" measure").arg(i / 3, 3).arg(i % 3);
        tables.Read << row;
    }
    return tables;
}

// Members initialise in declaration order: Dir comes before the two paths, and Tables before Csv,
// which is exported from Tables.Read.
struct TBench
{
    QTemporaryDir Dir;
    TBACnet_Access Tables = Bench_Tables();
    QByteArray Csv = Export_BACnet_Points(Tables.Read, u';');
    QString Csv_Path = Dir.filePath(QStringLiteral("points.csv"));
    QString Project_Path = Dir.filePath(QStringLiteral("BACnet_Slave_SetAccess.xml"));

    // Writes the CSV once, so BM_Import_And_Save_2000 reads it from disk. If the open fails, no
    // file is written.
    TBench()
    {
        QFile f(Csv_Path);
        if (f.open(QIODevice::WriteOnly))
            f.write(Csv);
    }
};

TBench& Bench()
{
    // Built on first use and shared by all three benchmarks, so the cost of the fixture stays
    // outside the timed loops.
    static TBench bench;
    return bench;
}

void BM_Import_2000(benchmark::State& state)
{
    TBench& b = Bench();
    for (auto _ : state) {
        const TBACnet_Points_Import import = Import_BACnet_Points(b.Csv, TBACnet_Table::Read, b.Tables.Read,
                                                                  b.Tables.Write, false, false, Default_Texts());
        // A failed import, or one that drops any of the 2000 rows, marks the benchmark as errored
        // rather than reporting a time.
        if (!import.Ok() || import.Rows.size() != Rows)
            state.SkipWithError("the import failed");
        benchmark::DoNotOptimize(import.Rows.data());
    }
    state.counters["csv_bytes"] = double(b.Csv.size());
}
BENCHMARK(BM_Import_2000)->Unit(benchmark::kMillisecond);

void BM_Import_And_Save_2000(benchmark::State& state)
{
    TBench& b = Bench();
    for (auto _ : state) {
        QByteArray csv;
        Read_Guarded_File(b.Csv_Path, TFile_Kind::Project, csv);
        // A fresh copy each iteration, so every save starts from the same tables and b.Tables
        // stays unchanged for the other benchmarks.
        TBACnet_Access tables = b.Tables;
        const TBACnet_Points_Import import =
            Import_BACnet_Points(csv, TBACnet_Table::Read, tables.Read, tables.Write, false,
                                 Read_Desc_Chars_Limit(b.Dir.filePath("ParGen.xml")), Default_Texts());
        if (!import.Ok())
            state.SkipWithError("the import failed");
        // The imported rows replace the Read table before it is saved with the untouched Write
        // table.
        tables.Read = import.Rows;
        Save_BACnet_Access(b.Project_Path, tables);
    }
}
BENCHMARK(BM_Import_And_Save_2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Export_2000(benchmark::State& state)
{
    TBench& b = Bench();
    for (auto _ : state)
        benchmark::DoNotOptimize(Export_BACnet_Points(b.Tables.Read, u';'));
}
BENCHMARK(BM_Export_2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
