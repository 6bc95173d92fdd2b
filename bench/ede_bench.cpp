// The EDE export of 4000 objects (2000 in each table, 30-character
// mnemonics), the user's step 5, in both layouts, with the share of it that
// is pugixml's parse of the two files it reads. It reports; it sets no
// target.
//
// action_ms: Build_EDE_File (both files read, the objects, the warnings, the
// encoding) and Write_EDE_Files (the atomic write, whose commit syncs the
// files to disk), in CPU time of this thread; action_wall_ms the same in
// wall time, which includes the disk's share. pugixml_ms: load_file of
// ParGen.xml and BACnet_Slave_SetAccess.xml with the program's parse
// options, taken in turns with the export.
#include "BACnet_Access_File.h"
#include "Bench_Clock.h"
#include "Bench_Report.h"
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

void Parse(const TBench_Project& p)
{
    for (const QString* path : {&p.ParGen, &p.Access}) {
        pugi::xml_document doc;
        const pugi::xml_parse_result r = doc.load_file(path->toLocal8Bit().constData(), Xml_Parse_Options);
        benchmark::DoNotOptimize(r.status);
    }
}

void BM_Export(benchmark::State& st)
{
    const bool standard = st.range(0) != 0;
    st.SetLabel(standard ? "4000 objects, standard layout (3 files)" : "4000 objects, stated layout");
    const TBench_Project& p = Project();
    TEDE_Options o;
    o.Project_Name = QStringLiteral("Plant");
    o.Layout = standard ? TEDE_Layout::Standard : TEDE_Layout::Stated;
    double parse = 0, action = 0, wall = 0;
    for (auto _ : st) {
        const double t0 = Thread_Seconds();
        Parse(p);
        const double t1 = Thread_Seconds();
        const double w1 = Wall_Seconds();
        const TEDE_Export e = Create_EDE_File(p.Out, p.ParGen, p.Access, o);
        benchmark::DoNotOptimize(e.Object_Count);
        const double t2 = Thread_Seconds();
        const double w2 = Wall_Seconds();
        parse += t1 - t0;
        action += t2 - t1;
        wall += w2 - w1;
        st.SetIterationTime(w2 - w1);
    }
    Report_Action(st, action, wall, parse);
}

} // namespace

BENCHMARK(BM_Export)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
