// The IEC 61850 access window with an IED of 4000 logical nodes, as a user
// meets it (offscreen): choosing the device in the list (tree built and
// laid out), and each keystroke in the tree's filter field (filter, nodes
// expanded, tree laid out and painted).
//
// Time: process CPU time from the action to the end of the repaint of the
// tree, best of the runs. Environment: IEC_BENCH_DIR as for iec_access_bench
// (the big IED is read from, or written to, that folder).
#include "App_State.h"
#include "Bench_Clock.h"
#include "IEC_Access.h"
#include "Scl_Bench_Files.h"
#include "Text_Table.h"
#include "UIEC_61850_Access.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

std::map<std::string, double> Best;

// Lets queued work run (the filter's timer) and repaints the tree, which
// lays it out first.
void Settle(TFIEC_61850_Access& w)
{
    QApplication::processEvents();
    QApplication::processEvents();
    w.findChild<QTreeView*>(QStringLiteral("TV_IEC_Device"))->viewport()->repaint();
}

void Register(const std::string& name, std::function<void()> before, std::function<void()> run)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [name, before, run](benchmark::State& state) {
                                     for (auto _ : state) {
                                         before();
                                         const double t0 = Process_Seconds();
                                         run();
                                         const double t = Process_Seconds() - t0;
                                         state.SetIterationTime(t);
                                         auto [it, fresh] = Best.try_emplace(name, t);
                                         if (!fresh && t < it->second)
                                             it->second = t;
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(8);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool keep = qEnvironmentVariableIsSet("IEC_BENCH_DIR");
    std::unique_ptr<QTemporaryDir> tmp = keep ? nullptr : std::make_unique<QTemporaryDir>();
    const QString dir = keep ? qEnvironmentVariable("IEC_BENCH_DIR") : tmp->path();
    const QString big_ied = dir + QStringLiteral("/big-ied.icd");
    if (!QFileInfo::exists(big_ied) && !Make_Big_Ied(big_ied, 40, 100))
        return 1;

    TApp_State state;
    Build_Default_Texts(state);
    state.SW_Code = QString::fromLatin1(SW_Code_Text);
    state.Dir_Project = dir + QStringLiteral("/WindowPlant");
    QDir().mkpath(state.Dir_Project);
    Set_Files(state);
    {
        TIEC_Access_Config c;
        if (const QString fault = Add_Bench_Scl(c, state.Dir_Project, big_ied); !fault.isEmpty()) {
            std::fprintf(stderr, "import: %s\n", qPrintable(fault));
            return 1;
        }
        Save_IEC_Access(state.File_IEC_61850_Client, c);
    }

    TFIEC_61850_Access w(state);
    w.show();
    QApplication::processEvents();

    Register(
        "window/choose-device", [&] { w.findChild<QListWidget*>(QStringLiteral("LB_IEC_Devices"))->setCurrentRow(-1); },
        [&] {
            w.LB_IEC_DevicesClick(0);
            Settle(w);
        });
    const QString typed = QStringLiteral("stVal");
    for (int n = 1; n <= typed.size(); ++n) {
        const QString before = typed.left(n - 1);
        const QString text = typed.left(n);
        Register(
            "window/key:" + text.toStdString(),
            [&w, before] {
                w.findChild<QLineEdit*>(QStringLiteral("E_Tree_Filter"))->setText(before);
                Settle(w);
            },
            [&w, text] {
                w.findChild<QLineEdit*>(QStringLiteral("E_Tree_Filter"))->setText(text);
                Settle(w);
            });
    }
    Register(
        "window/key:LD17/Q3MMXU2",
        [&] {
            w.findChild<QLineEdit*>(QStringLiteral("E_Tree_Filter"))->setText(QStringLiteral("LD17/Q3MMXU"));
            Settle(w);
        },
        [&] {
            w.findChild<QLineEdit*>(QStringLiteral("E_Tree_Filter"))->setText(QStringLiteral("LD17/Q3MMXU2"));
            Settle(w);
        });
    Register(
        "window/clear-filter",
        [&] {
            w.findChild<QLineEdit*>(QStringLiteral("E_Tree_Filter"))->setText(QStringLiteral("stVal"));
            Settle(w);
        },
        [&] {
            w.findChild<QLineEdit*>(QStringLiteral("E_Tree_Filter"))->clear();
            Settle(w);
        });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double worst = 0;
    for (const auto& [name, s] : Best)
        if (name.rfind("window/key:", 0) == 0 || name == "window/clear-filter")
            worst = std::max(worst, s * 1e3);
    std::printf("\nwindow: choosing the 4000-LN device %.1f ms; slowest filter keystroke %.1f ms\n",
                Best["window/choose-device"] * 1e3, worst);
    return 0;
}
