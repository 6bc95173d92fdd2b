// The IEC 61850 access window on a real display, as a user with a screen
// reader meets it: choosing a device in the list (its tree shown and painted)
// and Cancel (the window closed), each timed on the wall clock until the
// window answers again. Run it through bench/iec_a11y_measure, which starts a
// private X server and accessibility bus and runs it with the bus on and off;
// run alone it measures whatever display and bus the environment gives.
//
// Arguments: [LDS LNS_PER_LD] of the generated IED (default 18 x 100, about
// 173 000 attributes). Environment: IEC_BENCH_DIR keeps the generated file
// between runs; IEC_A11Y_OPEN_ALL=1 opens every logical node of the tree (as
// the window did for any device before it opened big ones at their logical
// nodes); A11Y_QUIET_MS is how long the window must stay idle after a step
// (default 300 ms; more when a slow screen reader answers).
#include "App_State.h"
#include "IEC_Access.h"
#include "Scl_Bench_Files.h"
#include "Scl_Import.h"
#include "Text_Table.h"
#include "UIEC_61850_Access.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

std::size_t Count_DA(const TIEC_DA& a)
{
    std::size_t n = 1;
    for (const TIEC_DA& b : a.List_DA())
        n += Count_DA(b);
    return n;
}

std::size_t Count_DO(const TIEC_DO& d)
{
    std::size_t n = 0;
    for (const TIEC_DO& s : d.List_DO())
        n += Count_DO(s);
    for (const TIEC_DA& a : d.List_DA())
        n += Count_DA(a);
    return n;
}

std::size_t Attribute_Count(const TIEC_Device& dev)
{
    std::size_t n = 0;
    for (const TIEC_LDevice& ld : dev.List_LDevice())
        for (const TIEC_LN& ln : ld.List_LN())
            for (const TIEC_DO& d : ln.List_DO())
                n += Count_DO(d);
    return n;
}

// Runs the event loop until it has been idle for a moment: the accessibility
// bridge answers the bus's questions there, and the window is not usable
// before they are answered. The idle moment itself is not counted.
double Until_Idle(const std::function<void()>& action)
{
    const qint64 Quiet_Ms =
        qEnvironmentVariableIntValue("A11Y_QUIET_MS") > 0 ? qEnvironmentVariableIntValue("A11Y_QUIET_MS") : 300;
    QElapsedTimer t;
    t.start();
    action();
    qint64 last_busy = t.elapsed();
    for (;;) {
        QElapsedTimer step;
        step.start();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QApplication::sendPostedEvents();
        const qint64 now = t.elapsed();
        if (step.elapsed() > 2)
            last_busy = now;
        else if (now - last_busy >= Quiet_Ms)
            break;
        else
            QThread::msleep(5);
    }
    return static_cast<double>(last_busy) / 1e3;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int lds = argc > 2 ? QString::fromLocal8Bit(argv[1]).toInt() : 18;
    const int lns = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100;
    const bool keep = qEnvironmentVariableIsSet("IEC_BENCH_DIR");
    std::unique_ptr<QTemporaryDir> tmp = keep ? nullptr : std::make_unique<QTemporaryDir>();
    const QString dir = keep ? qEnvironmentVariable("IEC_BENCH_DIR") : tmp->path();
    const QString big_ied = dir + QStringLiteral("/a11y-ied-%1x%2.icd").arg(lds).arg(lns);
    if (!QFileInfo::exists(big_ied) && !Make_Big_Ied(big_ied, lds, lns))
        return 1;

    TApp_State state;
    Build_Default_Texts(state);
    state.SW_Code = QString::fromLatin1(SW_Code_Text);
    state.Dir_Project = dir + QStringLiteral("/A11yPlant");
    QDir(state.Dir_Project).removeRecursively();
    QDir().mkpath(state.Dir_Project);
    Set_Files(state);
    {
        TIEC_Access_Config c;
        TScl_Import_Hooks hooks;
        hooks.Ask_Overwrite = [] { return TScl_Overwrite::Yes; };
        const TScl_Import_Result r = Import_Scl_File(c, IEC_Catalog_Dir(state.Dir_Project), big_ied, hooks);
        if (r.Status != TScl_Import_Result::TStatus::Added) {
            std::fprintf(stderr, "import: %s\n", qPrintable(r.Message));
            return 1;
        }
        std::printf("IED: %d logical devices x %d logical nodes, %zu attributes\n", lds, lns,
                    Attribute_Count(*c.List_IEC_Dev.front().Device));
        Save_IEC_Access(state.File_IEC_61850_Client, c);
    }

    TFIEC_61850_Access w(state);
    // The bridge joins the accessibility bus through the event loop.
    Until_Idle([] {});
    const double show = Until_Idle([&] { w.show(); });
    std::printf("platform %s, accessibility %s\n", qPrintable(QApplication::platformName()),
                QAccessible::isActive() ? "active" : "off");
    std::printf("show the window: %.2f s\n", show);
    // The first device may already be shown by the window itself; choose it
    // afresh so that the time covers building and showing its tree.
    w.findChild<QListWidget*>(QStringLiteral("LB_IEC_Devices"))->setCurrentRow(-1);
    Until_Idle([] {});
    // IEC_A11Y_OPEN_ALL=1 opens every logical node as the window did before
    // it kept big devices at their logical nodes: the figures to compare.
    const bool open_all = qEnvironmentVariableIntValue("IEC_A11Y_OPEN_ALL") == 1;
    const double open = Until_Idle([&] {
        w.findChild<QListWidget*>(QStringLiteral("LB_IEC_Devices"))->setCurrentRow(0);
        if (open_all)
            for (const QModelIndex& i : w.Tree_Model.Expand_List(TIEC_Tree_Model::Expand_Limit, INT_MAX))
                w.findChild<QTreeView*>(QStringLiteral("TV_IEC_Device"))->expand(i);
        w.findChild<QTreeView*>(QStringLiteral("TV_IEC_Device"))->viewport()->repaint();
    });
    int rows = 0;
    for (QModelIndex i = w.Tree_Model.index(0, 0); i.isValid();
         i = w.findChild<QTreeView*>(QStringLiteral("TV_IEC_Device"))->indexBelow(i))
        ++rows;
    std::printf("open the IED: %.2f s (%s; rows laid out: %d, tree records made: %zu)\n", open,
                open_all ? "every logical node open" : "as the window opens it", rows, w.Tree_Model.Node_Count());
    const double focus = Until_Idle([&] {
        w.findChild<QTreeView*>(QStringLiteral("TV_IEC_Device"))->setFocus(Qt::TabFocusReason);
        w.findChild<QTreeView*>(QStringLiteral("TV_IEC_Device"))->setCurrentIndex(w.Tree_Model.index(0, 0));
    });
    std::printf("focus the tree: %.2f s\n", focus);
    const double cancel = Until_Idle([&] { w.findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click(); });
    std::printf("Cancel: %.2f s\n", cancel);
    return 0;
}
