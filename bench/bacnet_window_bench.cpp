// The BACnet access window over 2000 + 2000 filled rows, offscreen, wall
// time (a user notices above about 100 ms):
//   BM_Show_To_First_Paint: from show() to the end of the first paint of
//     the Read grid, which must follow the load at once; the window is
//     hidden again between runs, so every run reloads the file as a user's
//     every showing does;
//   BM_Import_Step_2000: Import... of a 2000-row CSV point list over the
//     Read table (the file read, every row checked, the table replaced, the
//     undo step recorded) up to the repaint;
//   BM_Undo_Import_2000 / BM_Redo_Import_2000: Ctrl+Z and Ctrl+Y of that
//     step, up to the repaint.
#include "BACnet_Access_File.h"
#include "BACnet_Points.h"
#include "File_Save.h"
#include "Text_Table.h"
#include "UBACnetSlaveSetAccess.h"
#include "UGrid_View.h"
#include "UMessage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <memory>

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

    TFBACnetSlaveSetAccess window(state);
    TPaint_Watch watch;
    window.findChild<TGrid_View*>(QStringLiteral("ACG_BACnet_in_Read"))->viewport()->installEventFilter(&watch);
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

// The window shown over 2000 Read rows (the Write table empty: both share
// the limit of 2000 objects), with a CSV file of 2000 other Read rows
// (30-character mnemonics, one in ten quoted) to import.
struct TImport_Bench
{
    TApp_State State;
    QTemporaryDir Dir;
    QString Csv_Path;
    std::unique_ptr<TFBACnetSlaveSetAccess> Window;

    TImport_Bench()
    {
        Build_Default_Texts(State);
        State.Dir_Project = Dir.path();
        Set_Files(State);
        TBACnet_Access tables;
        QList<TBACnet_Row> csv_rows;
        for (int i = 0; i < Rows; ++i) {
            tables.Read << Row("Analog Input", "4", i);
            TBACnet_Row r = Row("Analog Value", "2", i);
            r[TBACnet_Field::Mnemonic] =
                i % 10 ? QStringLiteral("Bay %1 feeder measure L%2 ab").arg(i / 3, 3).arg(i % 3)
                       : QStringLiteral("Bay %1; feeder \"L%2\" measure").arg(i / 3, 3).arg(i % 3);
            csv_rows << r;
        }
        Save_BACnet_Access(State.File_BACnet_Slave_SetAccess, tables);
        Csv_Path = Dir.filePath(QStringLiteral("points.csv"));
        Write_File_Atomic(Csv_Path, Export_BACnet_Points(csv_rows, u';'));
        Window = std::make_unique<TFBACnetSlaveSetAccess>(State);
        Window->Choose_Import_File = [this] { return Csv_Path; };
        // Replace the table's rows: the answer to the one question.
        Set_Message_Shower([](TMessage_Kind, const QString&) { return TMessage_Answer::Yes; });
        Window->show();
        QCoreApplication::processEvents();
    }
    ~TImport_Bench() { Set_Message_Shower({}); }
    bool Imported() const
    {
        return Window->findChild<TBACnet_Grid_Model*>(QStringLiteral("Read_Grid"))
                   ->Cell(0, int(TBACnet_Field::Data_Type)) == QStringLiteral("Analog Value");
    }
    // Import... on the Read page, as the user runs it.
    void Import() const { Window->findChild<QPushButton*>(QStringLiteral("Btn_Import"))->click(); }
    QUndoStack* Undo_Stack() const { return Window->findChild<QUndoStack*>(QStringLiteral("Undo_Stack")); }
};

template <class F>
double Seconds(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    QCoreApplication::processEvents(); // the repaint
    return double(t.nsecsElapsed()) * 1e-9;
}

void BM_Import_Step_2000(benchmark::State& st)
{
    TImport_Bench b;
    for (auto _ : st) {
        st.SetIterationTime(Seconds([&] { b.Import(); }));
        if (!b.Imported() || b.Undo_Stack()->count() != 1) {
            st.SkipWithError("the import failed");
            break;
        }
        st.PauseTiming();
        b.Undo_Stack()->undo();
        b.Undo_Stack()->clear();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Import_Step_2000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Undo_Import_2000(benchmark::State& st)
{
    TImport_Bench b;
    b.Import();
    for (auto _ : st) {
        st.SetIterationTime(Seconds([&] { b.Window->findChild<QAction*>(QStringLiteral("Act_Undo"))->trigger(); }));
        if (b.Imported()) {
            st.SkipWithError("the undo failed");
            break;
        }
        st.PauseTiming();
        b.Undo_Stack()->redo();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Undo_Import_2000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Redo_Import_2000(benchmark::State& st)
{
    TImport_Bench b;
    b.Import();
    b.Undo_Stack()->undo();
    for (auto _ : st) {
        st.SetIterationTime(Seconds([&] { b.Window->findChild<QAction*>(QStringLiteral("Act_Redo"))->trigger(); }));
        if (!b.Imported()) {
            st.SkipWithError("the redo failed");
            break;
        }
        st.PauseTiming();
        b.Undo_Stack()->undo();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Redo_Import_2000)->UseManualTime()->Unit(benchmark::kMillisecond);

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
