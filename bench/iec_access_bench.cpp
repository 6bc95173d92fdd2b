// The IEC 61850 access configuration: what loading a project, saving it and
// filtering the tree of a big IED cost a user, each action with the share of
// it that is pugixml's own work (Report_Action). Nothing is judged: the
// figures are for a person to read.
//
// Project: a catalogue holding a substation file of at least 40 MB (copies of
// one generated IED with twelve data sets of 50 members each), one of its
// IEDs chosen, and an IEC_61850_Client.xml of 2000 variables and 100 data
// sets of 50 members, all found again on loading.
//  - load:   Load_IEC_Access of that project (the window's show, the check's
//            and the points' load), pugixml's part being its parse of the
//            configuration file; the decode of the chosen IED alone; the
//            report of what the SCL files changed, which the window makes
//            as it opens;
//  - save:   Save_IEC_Access of the same configuration (OK), pugixml's part
//            being its building and serialising of the document; the
//            atomic write of the bytes alone.
//
// Tree: an IED of 4000 logical nodes (the SCL benchmark's big IED); the time
// of one keystroke in the filter field is Set_Filter with the text typed so
// far plus the list of nodes to expand, for "stVal" typed letter by letter,
// for a reference, and for hiding the CF and DC constraints.
//
// Time: process CPU time per run (noise on a shared machine only ever adds
// time). Environment: IEC_BENCH_DIR = an existing folder to write
// the generated files to and keep them (the project is its "Plant" folder).
#include "Bench_Clock.h"
#include "Bench_Report.h"
#include "IEC_Access.h"
#include "IEC_Tree_Model.h"
#include "Scl_Bench_Files.h"
#include "Scl_Decoder.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// Registers an action: run is timed, and part (when given) is timed in the
// same iteration as the share of the action that is pugixml's own.
void Register(const std::string& name, std::function<void()> run, std::function<void()> part = {})
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [run, part](benchmark::State& state) {
                                     double action = 0, pugixml = 0;
                                     for (auto _ : state) {
                                         const double t0 = Process_Seconds();
                                         run();
                                         const double t = Process_Seconds() - t0;
                                         action += t;
                                         state.SetIterationTime(t);
                                         if (part) {
                                             const double p0 = Process_Seconds();
                                             part();
                                             pugixml += Process_Seconds() - p0;
                                         }
                                     }
                                     Report_Action(state, action, 0, pugixml);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(0.5);
}

// Calls f for every attribute of the device, in tree order.
void For_Each_DA(const TIEC_Device& d, const std::function<void(const TIEC_DA&)>& f)
{
    std::function<void(const TIEC_DA&)> da = [&](const TIEC_DA& a) {
        f(a);
        for (const TIEC_DA& b : a.List_DA())
            da(b);
    };
    std::function<void(const TIEC_DO&)> dobj = [&](const TIEC_DO& o) {
        for (const TIEC_DO& s : o.List_DO())
            dobj(s);
        for (const TIEC_DA& a : o.List_DA())
            da(a);
    };
    for (const TIEC_LDevice& ld : d.List_LDevice())
        for (const TIEC_LN& ln : ld.List_LN())
            for (const TIEC_DO& o : ln.List_DO())
                dobj(o);
}

// Every attribute without sub-attributes of the device, in tree order.
void Leaves(const TIEC_Device& d, std::vector<const TIEC_DA*>& out)
{
    For_Each_DA(d, [&](const TIEC_DA& a) {
        if (a.List_DA().empty())
            out.push_back(&a);
    });
}

std::size_t Count_Attributes(const TIEC_Device& d)
{
    std::size_t n = 0;
    For_Each_DA(d, [&](const TIEC_DA&) { ++n; });
    return n;
}

// The project: big.scd in the catalogue, the middle IED chosen, 2000
// variables and 100 data sets of 50 members with every text filled in.
bool Make_Project(const QString& dir, QString& scd, QString& ied)
{
    const QString unit = dir + QStringLiteral("/unit.icd");
    const QString big = dir + QStringLiteral("/big.scd");
    if (!QFileInfo::exists(big)) {
        if (!Make_Big_Ied(unit, 3, 30, 4, 50, "UNIT") || !Make_Big_Scd(unit, big, qint64(40) << 20))
            return false;
    }
    const QString plant = dir + QStringLiteral("/Plant");
    QDir().mkpath(plant);
    TIEC_Access_Config c;
    const QString fault = Add_Bench_Scl(c, plant, big, [&ied](const QStringList& names, int) {
        ied = names[names.size() / 2];
        return static_cast<int>(names.size() / 2);
    });
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "import: %s\n", qPrintable(fault));
        return false;
    }
    scd = IEC_Catalog_Dir(plant) + QStringLiteral("/big.scd");
    const TIEC_Device& dev = *c.List_IEC_Dev[0].Device;

    std::vector<const TIEC_DA*> leaves;
    Leaves(dev, leaves);
    for (int i = 0; i < 2000; ++i) {
        const int row = c.Add_DA(0, *leaves[static_cast<std::size_t>(i * 7) % leaves.size()]);
        const QStringList cells = {QStringLiteral("192.168.10.%1").arg(i % 250 + 1),
                                   QStringLiteral("102"),
                                   QStringLiteral("Y"),
                                   QStringLiteral("N"),
                                   QStringLiteral("Y"),
                                   QStringLiteral("1000"),
                                   QString::number(i % 1400),
                                   QString::number(i % 8),
                                   QStringLiteral("Read"),
                                   QStringLiteral("ItoF/FtoI"),
                                   QStringLiteral("0,5"),
                                   QStringLiteral("Variable number %1").arg(i)};
        for (int k = 0; k < cells.size(); ++k)
            c.DA_Rows.Set_Cell(row, static_cast<int>(TIEC_DA_Attr::IPAddress) + k, cells[k]);
    }
    std::vector<const TIEC_DataSet*> sets;
    for (const TIEC_LDevice& ld : dev.List_LDevice())
        for (const TIEC_LN& ln : ld.List_LN())
            for (const TIEC_DataSet& ds : ln.List_DataSet())
                sets.push_back(&ds);
    for (int d = 0; d < 100; ++d) {
        const TIEC_DataSet& ds = *sets[static_cast<std::size_t>(d) % sets.size()];
        const int row = c.Add_DataSet(0, ds);
        c.DataSet_Rows.Set_Cell(row, static_cast<int>(TIEC_DataSet_Attr::IPAddress), QStringLiteral("192.168.10.7"));
        c.DataSet_Rows.Set_Cell(row, static_cast<int>(TIEC_DataSet_Attr::Port), QStringLiteral("102"));
        c.DataSet_Rows.Set_Cell(row, static_cast<int>(TIEC_DataSet_Attr::Time), QStringLiteral("500"));
        c.Show_DataSet_DAs(row);
        TGrid_Model& members = c.Member_Rows;
        for (int m = 0; m < members.rowCount(); ++m) {
            using MB = TIEC_Member_Attr;
            members.Set_Cell(m, IEC_Col(MB::Position), QString::number((d * 50 + m) % 1400));
            members.Set_Cell(m, IEC_Col(MB::StartBit), QStringLiteral("0"));
            members.Set_Cell(m, IEC_Col(MB::Convertion), QStringLiteral("None"));
            members.Set_Cell(m, IEC_Col(MB::MoltFact), QStringLiteral("None"));
            members.Set_Cell(m, IEC_Col(MB::Mnemonic), QStringLiteral("Member %1 of set %2").arg(m).arg(d));
        }
    }
    Save_IEC_Access(plant + QStringLiteral("/IEC_61850_Client.xml"), c);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool keep = qEnvironmentVariableIsSet("IEC_BENCH_DIR");
    std::unique_ptr<QTemporaryDir> tmp = keep ? nullptr : std::make_unique<QTemporaryDir>();
    const QString dir = keep ? qEnvironmentVariable("IEC_BENCH_DIR") : tmp->path();
    const QString plant = dir + QStringLiteral("/Plant");
    const QString file = plant + QStringLiteral("/IEC_61850_Client.xml");
    const QString saved = plant + QStringLiteral("/Saved.xml");

    QString scd, ied;
    if (!Make_Project(dir, scd, ied)) {
        std::fprintf(stderr, "could not build the project\n");
        return 1;
    }
    auto loaded = std::make_shared<TIEC_Access_Config>();
    const TIEC_Load_Report report = Load_IEC_Access(file, IEC_Catalog_Dir(plant), *loaded);
    std::size_t members = 0;
    for (const auto& r : loaded->List_DataSet())
        members += r.List_DAs.size();
    std::fprintf(stderr, "project: %s, %.1f MB, IED %s; %s %.2f MB: %d variables, %zu data sets, %zu members\n",
                 qPrintable(scd), QFileInfo(scd).size() / 1048576.0, qPrintable(ied), qPrintable(file),
                 QFileInfo(file).size() / 1048576.0, loaded->DA_Rows.rowCount(), loaded->List_DataSet().size(),
                 members);
    if (report.Status != TXml_Status::Ok) {
        std::fprintf(stderr, "load: %s\n", qPrintable(report.Message));
        return 1;
    }

    Register(
        "load/project",
        [&] {
            TIEC_Access_Config c;
            Load_IEC_Access(file, IEC_Catalog_Dir(plant), c);
        },
        [&] {
            pugi::xml_document doc;
            Try_Load_Xml(file, doc);
        });
    Register("load/decode-ied", [&] { const TIEC_Device d = Decode_IEC_Device(scd, ied); });
    // What the window adds on opening: the report of what the SCL files
    // changed (nothing here), over every row and member.
    std::fprintf(stderr, "revision report: %zu differences\n", IEC_Revision_Report(*loaded).size());
    Register("load/revision-report", [&] { benchmark::DoNotOptimize(IEC_Revision_Report(*loaded).size()); });
    Register(
        "save/project", [&] { Save_IEC_Access(saved, *loaded); },
        [&] {
            pugi::xml_document doc;
            Build_IEC_Access_Document(*loaded, doc);
            benchmark::DoNotOptimize(Xml_To_Bytes(doc, true).size());
        });
    const QByteArray bytes = [&] {
        pugi::xml_document doc;
        Build_IEC_Access_Document(*loaded, doc);
        return Xml_To_Bytes(doc, true);
    }();
    Register("save/write", [&] { Write_File_Atomic(saved, bytes); });

    // The tree of the big IED.
    const QString big_ied = dir + QStringLiteral("/big-ied.icd");
    if (!QFileInfo::exists(big_ied))
        Make_Big_Ied(big_ied, 40, 100);
    auto dev = std::make_shared<TIEC_Device>(Decode_IEC_Device(big_ied));
    std::size_t lns = 0;
    for (const TIEC_LDevice& ld : dev->List_LDevice())
        lns += ld.List_LN().size();
    auto model = std::make_shared<TIEC_Tree_Model>();
    model->Set_Device(dev.get());
    std::fprintf(stderr, "tree: %s, %zu logical nodes, %zu attributes\n", qPrintable(big_ied), lns,
                 Count_Attributes(*dev));
    Register("tree/first-filter", [&] {
        // A fresh model: its first filter makes the records of the whole tree.
        TIEC_Tree_Model m;
        m.Set_Device(dev.get());
        m.Set_Filter(QStringLiteral("s"));
        benchmark::DoNotOptimize(m.Expand_List().size());
    });
    model->Set_Filter(QStringLiteral("s"));
    std::fprintf(stderr, "tree: %zu node records once filtered\n", model->Node_Count());
    const QString typed = QStringLiteral("stVal");
    for (int n = 1; n <= typed.size(); ++n) {
        const QString text = typed.left(n);
        Register("tree/key:" + text.toStdString(), [model, text] {
            model->Set_Filter(text);
            benchmark::DoNotOptimize(model->Expand_List().size());
        });
    }
    Register("tree/key:LD17/Q3MMXU2", [model] {
        model->Set_Filter(QStringLiteral("LD17/Q3MMXU2"));
        benchmark::DoNotOptimize(model->Expand_List().size());
    });
    Register("tree/fc:hide-CF-DC", [model] {
        model->Set_Filter(QString(), {QStringLiteral("CF"), QStringLiteral("DC")});
        benchmark::DoNotOptimize(model->Expand_List().size());
    });
    Register("tree/clear", [model] {
        model->Set_Filter(QString());
        benchmark::DoNotOptimize(model->Expand_List().size());
    });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    return 0;
}
