// The BACnet access window shown over 2000 + 2000 filled rows, offscreen:
// from show() to the end of the first paint of the Read grid, which must
// follow the load at once. Wall time; the window is hidden again between
// runs, so every run reloads the file as a user's every showing does.
#include "BACnet_Access_File.h"
#include "Text_Table.h"
#include "UBACnetSlaveSetAccess.h"
#include "UBACnet_Eng_Unit.h"
#include "UGrid_View.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 2000;

TBACnet_Row Row(const char* type, const char* length, int i)
{
    TBACnet_Row r;
    r[TBACnet_Field::Data_Type] = QString::fromLatin1(type);
    r[TBACnet_Field::Eng_Unit] = QString::number(i % 237);
    r[TBACnet_Field::Position] = QString::number((i * 4) % 1492);
    r[TBACnet_Field::Length] = QString::fromLatin1(length);
    r[TBACnet_Field::Swap] = i % 2 ? QStringLiteral("Y") : QStringLiteral("N");
    r[TBACnet_Field::Mnemonic] = QStringLiteral("Bay %1 feeder measure").arg(i);
    return r;
}

// Notes the end of the grid's first paint after each show.
struct TPaint_Watch : QObject
{
    bool Painted = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            // The paint itself runs after this filter: time it too.
            o->removeEventFilter(this);
            QCoreApplication::sendEvent(o, e);
            o->installEventFilter(this);
            Painted = true;
            return true;
        }
        return false;
    }
};

void BM_Show_To_First_Paint(benchmark::State& st)
{
    st.SetLabel("2000 + 2000 rows, offscreen");
    TApp_State state;
    Build_Default_Texts(state);
    QTemporaryDir dir;
    state.Dir_Project = dir.path();
    Set_Files(state);
    TBACnet_Access tables;
    for (int i = 0; i < Rows; ++i) {
        tables.Read << Row("Analog Input", "4", i);
        tables.Write << Row("Analog Out", "4", i);
    }
    Save_BACnet_Access(state.File_BACnet_Slave_SetAccess, tables);

    TFBACnet_Eng_Unit selector(state);
    TFBACnetSlaveSetAccess window(state, &selector);
    TPaint_Watch watch;
    window.ACG_BACnet_in_Read->viewport()->installEventFilter(&watch);
    for (auto _ : st) {
        watch.Painted = false;
        QElapsedTimer t;
        t.start();
        window.show();
        while (!watch.Painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        st.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
        st.PauseTiming();
        window.hide();
        QCoreApplication::processEvents();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Show_To_First_Paint)->UseManualTime()->Unit(benchmark::kMillisecond);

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
