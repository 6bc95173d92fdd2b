// The bank compiler on the largest projects the device takes: the user's
// "Update Device" compiles the image and writes the three bank files. Each
// run reports the action's time and the share of it that is pugixml's parse
// of the three project files; it sets no target.
//
// Projects: BACnet 2000 objects with 16-character names, or 1000 with 32; on
// the IEC 61850 side 800 variables and 40 data sets of 25 members, which fills
// about 90 % of the 131072 bytes that bank 2 may take before bank 3 begins.
//
// BM_Compile_And_Write: action_ms is the compile and the write in CPU time
// of this thread, action_wall_ms in wall time (the writes end with the
// files' commits, which wait on the disk); pugixml_ms is load_file of the
// three files with the program's parse options, taken in turns with the
// action so that the share holds while a shared machine's speed drifts.
// BM_Compile: the compile alone, in memory, as "tessitor-cli check" runs it.
#include "BACnet_Access_File.h"
#include "Bank_Compiler.h"
#include "Bench_Clock.h"
#include "Bench_Report.h"
#include "ParGen_File.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

const char* const Read_Types[] = {"Analog Input",      "Analog Value",  "Binary Input", "Binary Value",
                                  "Multi State Input", "Integer Value", "Octet String", "Accumulator"};
const char* const Write_Types[] = {"Analog Out",         "Analog Value",           "Binary Out",
                                   "Multi State Output", "Positive Integer Value", "CharacterString Value",
                                   "Access Door"};

QByteArray IEC_File(int variables, int data_sets, int members)
{
    QByteArray x = "<IEC_68850_Client><List_ICD_Files><ICD_File Name=\"IED01\" FileName=\"ied01.cid\"/>"
                   "</List_ICD_Files><List_DA_Selected>";
    for (int i = 0; i < variables; ++i) {
        const QByteArray n = QByteArray::number(i);
        x += "<DA_Item Index=\"0\" bType=\"FLOAT32\" fc=\"MX\" Reference=\"IED01LD0/MMXU" + n +
             ".TotW.mag.f\" IPAddress=\"192.168.10.21\" Port=\"102\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" "
             "Time=\"1000\" Position=\"" +
             QByteArray::number(i % 1400) +
             "\" StartBit=\"0\" ReadWrite=\"Read\" Convertion=\"ItoF/FtoI\" MoltFact=\"0,1\" "
             "Mnemonic=\"Power " +
             n + "\"/>";
    }
    x += "</List_DA_Selected><List_DataSet_Selected>";
    for (int d = 0; d < data_sets; ++d) {
        const QByteArray n = QByteArray::number(d);
        x += "<DataSet_Item Index=\"0\" Reference=\"IED01LD0/LLN0.DS" + n + "\" GooseName=\"GCB" + n +
             "\" EnGoose=\"Y\" IPAddress=\"192.168.10.21\" Port=\"102\" Time=\"500\" "
             "Mnemonic=\"\"><DataSet_List_DAs>";
        for (int m = 0; m < members; ++m)
            x += "<DataSet_DA_Item bType=\"BOOLEAN\" Reference=\"IED01LD0/GGIO" + n + ".Ind" + QByteArray::number(m) +
                 ".stVal\" Position=\"" + QByteArray::number(m) +
                 "\" StartBit=\"3\" Convertion=\"None\" MoltFact=\"None\" Mnemonic=\"\"/>";
        x += "</DataSet_List_DAs></DataSet_Item>";
    }
    return x + "</List_DataSet_Selected></IEC_68850_Client><!--SW_VERSION = 1.001-->";
}

struct TBench_Project
{
    QTemporaryDir Dir;
    TProject_Files Files;
    QByteArray Text[3];

    TBench_Project(bool desc_32)
    {
        Files = Project_Files_In(Dir.path());
        TParGen p(TParGen_Reader::Window);
        p[TParGen_Element::BACnet_Desc_Chars_Limit] = desc_32 ? QStringLiteral("1") : QStringLiteral("0");
        Save_ParGen(Files.ParGen, p);

        const int objects = desc_32 ? 1000 : 2000;
        const int name_chars = desc_32 ? 32 : 16;
        TBACnet_Access tables;
        for (int i = 0; i < objects; ++i) {
            const bool read = i % 2 == 0;
            TBACnet_Row row;
            row[TBACnet_Field::Data_Type] = QString::fromLatin1(read ? Read_Types[i % 8] : Write_Types[i % 7]);
            row[TBACnet_Field::Eng_Unit] = QString::number(i % 256);
            row[TBACnet_Field::Position] = QString::number(i % 1496);
            row[TBACnet_Field::Bit] = QString::number(i % 8);
            row[TBACnet_Field::Length] = QStringLiteral("4");
            row[TBACnet_Field::Swap] = (i % 3 == 0) ? QStringLiteral("Y") : QStringLiteral("N");
            row[TBACnet_Field::Mnemonic] = QStringLiteral("Object %1 of the substation bay").arg(i).left(name_chars);
            (read ? tables.Read : tables.Write).push_back(row);
        }
        Save_BACnet_Access(Files.BACnet_Slave_SetAccess, tables);

        Write_File_Atomic(Files.IEC_61850_Client, IEC_File(800, 40, 25));
    }
};

TBench_Project& Project(bool desc_32)
{
    static std::unique_ptr<TBench_Project> p16, p32;
    auto& p = desc_32 ? p32 : p16;
    if (!p)
        p = std::make_unique<TBench_Project>(desc_32);
    return *p;
}

// The project in words, for the report.
std::string Composition(bool desc_32)
{
    return desc_32 ? "1000 BACnet objects (32-char names), 800 IEC variables, 40 data sets x 25 members"
                   : "2000 BACnet objects (16-char names), 800 IEC variables, 40 data sets x 25 members";
}

void Parse(const TProject_Files& f)
{
    for (const QString* path : {&f.ParGen, &f.IEC_61850_Client, &f.BACnet_Slave_SetAccess}) {
        pugi::xml_document doc;
        const pugi::xml_parse_result r = doc.load_file(path->toLocal8Bit().constData(), Xml_Parse_Options);
        benchmark::DoNotOptimize(r.status);
    }
}

void BM_Compile_And_Write(benchmark::State& st)
{
    st.SetLabel(Composition(st.range(0) != 0));
    TBench_Project& p = Project(st.range(0) != 0);
    const QString out = p.Dir.path() + QStringLiteral("/bin");
    double parse = 0, action = 0, wall = 0;
    for (auto _ : st) {
        const double t0 = Thread_Seconds();
        Parse(p.Files);
        const double t1 = Thread_Seconds();
        const double w1 = Wall_Seconds();
        const TCompile_Summary s = Compile_And_Write(p.Dir.path(), out);
        benchmark::DoNotOptimize(s.Checksum);
        const double t2 = Thread_Seconds();
        const double w2 = Wall_Seconds();
        parse += t1 - t0;
        action += t2 - t1;
        wall += w2 - w1;
        st.SetIterationTime(w2 - w1);
    }
    Report_Action(st, action, wall, parse);
}

void BM_Compile(benchmark::State& st)
{
    st.SetLabel(Composition(st.range(0) != 0));
    const TProject_Files& f = Project(st.range(0) != 0).Files;
    TBank_Compiler c;
    double parse = 0, action = 0;
    for (auto _ : st) {
        const double t0 = Thread_Seconds();
        Parse(f);
        const double t1 = Thread_Seconds();
        const TCompile_Summary s = c.Compile_Image(f);
        benchmark::DoNotOptimize(s.Checksum);
        const double t2 = Thread_Seconds();
        parse += t1 - t0;
        action += t2 - t1;
        st.SetIterationTime(t2 - t1);
    }
    Report_Action(st, action, 0, parse);
    const TCompile_Summary& s = c.Summary();
    st.counters["objects"] = s.Object_Count;
}

} // namespace

// Argument: 0 = 2000 objects with 16-character names, 1 = 1000 with 32.
BENCHMARK(BM_Compile_And_Write)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Compile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
