// The IEC 61850 access window on a real display, as a user with a screen
// reader meets it: showing the window (the first device's tree shown),
// choosing a device in the list (its tree shown and painted), Cancel (the
// window closed) and the window destroyed (the program closing), each timed
// on the wall clock until the window and the bus have gone quiet. Run it
// through bench/iec_a11y_measure, which starts a private X server and
// accessibility bus and runs it with the bus on and off; run alone it
// measures whatever display and bus the environment gives.
//
// Each step prints three figures: the time until quiet (a screen reader's
// requests included: one that walks the window keeps it busy until it has
// read everything), the window's own time (the step's action itself), and
// the requests from the bus answered meanwhile with the time spent on them.
//
// Arguments: [LDS LNS_PER_LD] of the generated IED (default 18 x 100, about
// 173 000 attributes). Environment: IEC_BENCH_DIR keeps the generated file
// between runs; IEC_A11Y_OPEN_ALL=1 opens every logical node of the tree (as
// the window did for any device before it opened big ones at their logical
// nodes); IEC_A11Y_ROWS=N fills the variables and the data sets with N rows
// each; A11Y_QUIET_MS is how long the window must stay idle after a step
// (default 300 ms; more when a slow screen reader answers).
#include "App_State.h"
#include "IEC_Access.h"
#include "Scl_Bench_Files.h"
#include "Text_Table.h"
#include "UIEC_61850_Access.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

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

// The program's event loop, watched: a request from the accessibility bus
// (Qt D-Bus hands each to the main thread as a queued call; the program's own
// queued calls, a few, count with them) or any event handled for longer than
// 2 ms is activity. Requests are answered as soon as they come, as in the
// program: a screen reader is not slowed down by the measurement.
class TWatched_App : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool request = event->type() == QEvent::MetaCall;
        QElapsedTimer t;
        t.start();
        const bool done = QApplication::notify(receiver, event);
        const qint64 ns = t.nsecsElapsed();
        if (request) {
            ++Requests;
            Request_Ns += ns;
        }
        if (request || ns > 2000000)
            Last_Busy = Clock.elapsed();
        return done;
    }

    QElapsedTimer Clock;
    qint64 Last_Busy = 0; // ms on Clock
    int Requests = 0;
    qint64 Request_Ns = 0;
};

struct TStep_Time
{
    double Until_Quiet = 0; // s, from the action to the last activity
    double Own = 0;         // s, the action itself
    int Requests = 0;       // requests from the bus answered
    double Request_Time = 0;
};

// Does action, then runs the event loop, as the window's exec() does, until
// nothing has happened for a moment; the idle moment itself is not counted.
TStep_Time Until_Idle(TWatched_App& app, const std::function<void()>& action)
{
    const qint64 Quiet_Ms =
        qEnvironmentVariableIntValue("A11Y_QUIET_MS") > 0 ? qEnvironmentVariableIntValue("A11Y_QUIET_MS") : 300;
    app.Requests = 0;
    app.Request_Ns = 0;
    const qint64 start = app.Clock.elapsed();
    action();
    const qint64 own = app.Clock.elapsed() - start;
    app.Last_Busy = std::max(app.Last_Busy, start + own);
    QEventLoop loop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (app.Clock.elapsed() - app.Last_Busy >= Quiet_Ms)
            loop.quit();
    });
    watch.start(20);
    loop.exec();
    return {static_cast<double>(app.Last_Busy - start) / 1e3, static_cast<double>(own) / 1e3, app.Requests,
            static_cast<double>(app.Request_Ns) / 1e9};
}

void Print_Step(const char* name, const TStep_Time& t, const QString& note = {})
{
    std::printf("%s: %.2f s%s (the window's own %.3f s; %d requests from the bus answered in %.2f s)\n", name,
                t.Until_Quiet, qPrintable(note), t.Own, t.Requests, t.Request_Time);
}

// N variables (leaf attributes of the device, in turn) and N data sets.
void Fill_Rows(TIEC_Access_Config& c, int n)
{
    const TIEC_Device& dev = *c.List_IEC_Dev.front().Device;
    std::vector<const TIEC_DA*> leaves;
    std::vector<const TIEC_DataSet*> sets;
    const auto add_da = [&](const TIEC_DA& a, const auto& self) -> void {
        if (a.List_DA().empty())
            leaves.push_back(&a);
        for (const TIEC_DA& b : a.List_DA())
            self(b, self);
    };
    const auto add_do = [&](const TIEC_DO& d, const auto& self) -> void {
        for (const TIEC_DO& s : d.List_DO())
            self(s, self);
        for (const TIEC_DA& a : d.List_DA())
            add_da(a, add_da);
    };
    for (const TIEC_LDevice& ld : dev.List_LDevice())
        for (const TIEC_LN& ln : ld.List_LN()) {
            for (const TIEC_DO& d : ln.List_DO())
                add_do(d, add_do);
            for (const TIEC_DataSet& ds : ln.List_DataSet())
                sets.push_back(&ds);
        }
    for (int i = 0; i < n && !leaves.empty(); ++i)
        c.Add_DA(0, *leaves[static_cast<std::size_t>(i) * 7 % leaves.size()]);
    for (int i = 0; i < n && !sets.empty(); ++i)
        c.Add_DataSet(0, *sets[static_cast<std::size_t>(i) % sets.size()]);
}

} // namespace

int main(int argc, char** argv)
{
    TWatched_App app(argc, argv);
    app.Clock.start();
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
        if (const QString fault = Add_Bench_Scl(c, state.Dir_Project, big_ied); !fault.isEmpty()) {
            std::fprintf(stderr, "import: %s\n", qPrintable(fault));
            return 1;
        }
        std::printf("IED: %d logical devices x %d logical nodes, %zu attributes\n", lds, lns,
                    Attribute_Count(*c.List_IEC_Dev.front().Device));
        if (const int n = qEnvironmentVariableIntValue("IEC_A11Y_ROWS"); n > 0) {
            Fill_Rows(c, n);
            std::printf("tables: %d variables, %d data sets\n", c.DA_Rows.rowCount(), c.DataSet_Rows.rowCount());
        }
        Save_IEC_Access(state.File_IEC_61850_Client, c);
    }

    auto window = std::make_unique<TFIEC_61850_Access>(state);
    TFIEC_61850_Access& w = *window;
    // The bridge joins the accessibility bus through the event loop.
    Until_Idle(app, [] {});
    const TStep_Time show = Until_Idle(app, [&] { w.show(); });
    std::printf("platform %s, accessibility %s\n", qPrintable(QApplication::platformName()),
                QAccessible::isActive() ? "active" : "off");
    Print_Step("show the window", show);
    // The first device may already be shown by the window itself; choose it
    // afresh so that the time covers building and showing its tree.
    w.findChild<QListWidget*>(QStringLiteral("LB_IEC_Devices"))->setCurrentRow(-1);
    Until_Idle(app, [] {});
    // IEC_A11Y_OPEN_ALL=1 opens every logical node as the window did before
    // it kept big devices at their logical nodes: the figures to compare.
    const bool open_all = qEnvironmentVariableIntValue("IEC_A11Y_OPEN_ALL") == 1;
    const TStep_Time open = Until_Idle(app, [&] {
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
    Print_Step("open the IED", open,
               QStringLiteral(" (%1; rows laid out: %2, tree records made: %3)")
                   .arg(open_all ? QStringLiteral("every logical node open") : QStringLiteral("as the window opens it"))
                   .arg(rows)
                   .arg(w.Tree_Model.Node_Count()));
    Print_Step("focus the tree", Until_Idle(app, [&] {
                   w.findChild<QTreeView*>(QStringLiteral("TV_IEC_Device"))->setFocus(Qt::TabFocusReason);
                   w.findChild<QTreeView*>(QStringLiteral("TV_IEC_Device"))->setCurrentIndex(w.Tree_Model.index(0, 0));
               }));
    Print_Step("Cancel", Until_Idle(app, [&] { w.findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click(); }));
    // The program closing: the window and its children go.
    Print_Step("destroy the window", Until_Idle(app, [&] { window.reset(); }));
    return 0;
}
