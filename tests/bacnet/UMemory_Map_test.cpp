// The memory map page of the BACnet access window: a click on a block goes to
// its row, the map follows the cells, the IEC side comes from its file at
// each show, and the picture is saved.
#include "BACnet_Access_File.h"
#include "BACnet_Test_Rows.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"
#include "Text_Table.h"
#include "UBACnetSlaveSetAccess.h"
#include "UGrid_View.h"
#include "UMemory_Map.h"
#include "UMessage.h"
#include "Window_Test.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using F = TBACnet_Field;
const auto Row = BACnet_Test_Row;

// Each test gets a fresh fixture. Members are built in declaration order: Program, then Messages,
// then Window. That order lets Window take Program.State in the initializer list. Window is built
// before the body below runs, so the texts, project folder and access file set up there only exist
// after the window is constructed.
struct TMap_Window : ::testing::Test
{
    TMap_Window() : Window(Program.State)
    {
        Build_Default_Texts(Program.State);
        // The state's project folder is set first and created on disk, then Set_Files runs.
        // File_BACnet_Slave_SetAccess, used below, is read from the state only after these steps.
        Program.State.Dir_Project = Program.State.Dir_Projects + QStringLiteral("/P1");
        QDir().mkpath(Program.State.Dir_Project);
        Set_Files(Program.State);
        Window.Set_Lang();
        TBACnet_Access t;
        // Read holds an Analog Input at byte 0 with length 4 (bytes 0-3) and a Binary Input at
        // byte 10, bit 3. Write holds an Analog Out at byte 100 with length 4 (bytes 100-103).
        // Byte 700 stays free. The tests below click, hover and edit against exactly these places.
        t.Read = {Row({"Analog Input", "62", "0", "", "4", "", "Boiler_T"}),
                  Row({"Binary Input", "95", "10", "3", "1", "", "Pump_On"})};
        t.Write = {Row({"Analog Out", "62", "100", "", "4", "", "Setpoint"})};
        Save_BACnet_Access(Program.State.File_BACnet_Slave_SetAccess, t);
    }

    // Shows the window on its map page.
    TMemory_Map_View* Show_Map()
    {
        // The window is shown and switched to the map tab, then events are processed, so the view
        // has its current layout before any Byte_Rect or size is queried.
        Window.show();
        Child<QTabWidget>(Window, "PageControl1")->setCurrentWidget(Child<TMemory_Map_Page>(Window, "TS_Memory_Map"));
        QApplication::processEvents();
        return Child<TMemory_Map_View>(Window, "Memory_Map_View");
    }

    // The centre of byte b of memory m, or of its bit.
    static QPoint Point(const TMemory_Map_View* view, int m, int b, int bit = -1)
    {
        // Byte_Rect comes from the layout in force now, so the point follows the zoom. Bit n is
        // placed at left + (n + 0.5) * width / 8. In a cell 16 wide starting at x 0, bit 3 lands
        // at x 7.
        const QRectF cell = view->Layout_Now().Byte_Rect(m, b);
        if (bit < 0)
            return cell.center().toPoint();
        return QPointF(cell.left() + (bit + 0.5) * cell.width() / 8, cell.center().y()).toPoint();
    }

    TTest_Program Program;
    // Records messages raised during a test. The IEC test expects it to stay empty after an
    // unreadable file.
    TMessage_Recorder Messages;
    TFBACnetSlaveSetAccess Window;
};

TEST_F(TMap_Window, Clicking_A_Block_Selects_Its_Row_On_Its_Page)
{
    TMemory_Map_View* view = Show_Map();
    // The map is the third tab. While it is current, with no row selected, the delete button is
    // off.
    EXPECT_EQ(Child<QTabWidget>(Window, "PageControl1")->tabText(2), QStringLiteral("Memory Map"));
    EXPECT_FALSE(Child<QPushButton>(Window, "Btn_DelRow")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(Window, "Btn_Save_Picture")->text().isEmpty());
    EXPECT_FALSE(view->accessibleName().isEmpty());

    struct TCase
    {
        int Memory, Byte, Bit;
        int Page;
        TGrid_View* Grid;
        int Grid_Row;
    };
    // Memory 1 is the Write memory: byte 102 lies in the Analog Out at 100-103, found on page 1 as
    // Write row 1. Memory 0, byte 10, bit 3 is the Binary Input, Read row 2. Byte 3 is the last
    // byte of the Analog Input, Read row 1. Grid_Row counts from 1.
    const TCase cases[] = {
        {1, 102, -1, 1, Child<TGrid_View>(Window, "ACG_BACnet_in_Write"), 1}, // the Analog Out's third byte
        {0, 10, 3, 0, Child<TGrid_View>(Window, "ACG_BACnet_in_Read"), 2},    // the Binary Input's bit
        {0, 3, -1, 0, Child<TGrid_View>(Window, "ACG_BACnet_in_Read"), 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Byte);
        // A successful click leaves the map for a grid page, so each case returns to the map tab
        // first.
        Child<QTabWidget>(Window, "PageControl1")->setCurrentWidget(Child<TMemory_Map_Page>(Window, "TS_Memory_Map"));
        QApplication::processEvents();
        QTest::mouseClick(view, Qt::LeftButton, {}, Point(view, c.Memory, c.Byte, c.Bit));
        EXPECT_EQ(Child<QTabWidget>(Window, "PageControl1")->currentIndex(), c.Page);
        EXPECT_EQ(c.Grid->Current_Grid_Row(), c.Grid_Row);
        // The selection model counts rows from 0, so grid row 1 is model row 0.
        EXPECT_TRUE(c.Grid->selectionModel()->isRowSelected(c.Grid_Row - 1, QModelIndex()));
        // Selecting a row through the map enables deleting it.
        EXPECT_TRUE(Child<QPushButton>(Window, "Btn_DelRow")->isEnabled());
    }

    // A free byte goes nowhere: the map stays.
    Child<QTabWidget>(Window, "PageControl1")->setCurrentWidget(Child<TMemory_Map_Page>(Window, "TS_Memory_Map"));
    QApplication::processEvents();
    QTest::mouseClick(view, Qt::LeftButton, {}, Point(view, 0, 700));
    EXPECT_EQ(Child<QTabWidget>(Window, "PageControl1")->currentWidget(),
              Child<TMemory_Map_Page>(Window, "TS_Memory_Map"));
}

TEST_F(TMap_Window, Ctrl_And_The_Wheel_Zoom)
{
    TMemory_Map_View* view = Show_Map();
    // Each call sends one wheel event at the centre of byte 0; 120 is one notch up and -120 one
    // notch down.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers keys) {
        const QPointF at = Point(view, 0, 0);
        QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, keys, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(view, &e);
    };
    const double fitted = view->Cell_Size();
    wheel(120, Qt::NoModifier);
    // Without Ctrl the wheel leaves the cell size alone.
    EXPECT_EQ(view->Cell_Size(), fitted);
    wheel(120, Qt::ControlModifier);
    const double bigger = view->Cell_Size();
    EXPECT_GT(bigger, fitted);
    // After zooming, the widget takes the size of the new layout.
    EXPECT_EQ(view->size(), view->Layout_Now().Size);
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    EXPECT_LT(view->Cell_Size(), bigger);
    for (int i = 0; i < 20; ++i)
        wheel(-120, Qt::ControlModifier);
    // Twenty notches down go well past the start, and the size stops at 8 rather than shrinking
    // further.
    EXPECT_EQ(view->Cell_Size(), 8);
}

TEST_F(TMap_Window, Follows_Each_Edit_And_Names_The_Rows_That_Share_Memory)
{
    TMemory_Map_View* view = Show_Map();
    // Before any edit, the Read occupancy has two rows and byte 700 is reported as free.
    EXPECT_EQ(view->Occupancy(TBACnet_Table::Read).Rows(), 2);
    EXPECT_EQ(view->Hint_At(Point(view, 0, 700)), QStringLiteral("Byte 700: free"));

    // Row 2 becomes a four-byte value over row 1's last bytes.
    Child<TBACnet_Grid_Model>(Window, "Read_Grid")
        ->setData(Child<TBACnet_Grid_Model>(Window, "Read_Grid")->index(1, int(F::Data_Type)),
                  QStringLiteral("Analog Input"));
    // Model row 1 is grid row 2. As an Analog Input at 2 with length 4, it covers bytes 2-5 and
    // overlaps row 1's bytes 2-3.
    Child<TBACnet_Grid_Model>(Window, "Read_Grid")
        ->setData(Child<TBACnet_Grid_Model>(Window, "Read_Grid")->index(1, int(F::Position)), QStringLiteral("2"));
    Child<TBACnet_Grid_Model>(Window, "Read_Grid")
        ->setData(Child<TBACnet_Grid_Model>(Window, "Read_Grid")->index(1, int(F::Length)), QStringLiteral("4"));
    const TMemory_Occupancy& read = view->Occupancy(TBACnet_Table::Read);
    // An extent reads first byte, last byte, bit. Here the bit is -1, since the value takes whole
    // bytes. Byte 3 is in both rows; byte 4 is in row 2 only.
    EXPECT_EQ(read.Extents[1], (TBACnet_Extent{2, 5, -1}));
    EXPECT_TRUE(read.Use.Byte_Shared(3));
    EXPECT_FALSE(read.Use.Byte_Shared(4));
    const QString hint = view->Hint_At(Point(view, 0, 2));
    EXPECT_TRUE(hint.startsWith(QStringLiteral("BACnet in Read, row 2: \"Analog Input\" \"Pump_On\", bytes 2-5")))
        << hint.toStdString();
    // The hint names the other rows that share memory, here row 1.
    EXPECT_TRUE(hint.contains(QStringLiteral("Memory shared with rows: 1"))) << hint.toStdString();

    // A new row at the end of the Write table shows at once.
    Child<TBACnet_Grid_Model>(Window, "Write_Grid")
        ->setData(Child<TBACnet_Grid_Model>(Window, "Write_Grid")->index(1, int(F::Data_Type)),
                  QStringLiteral("Binary Out"));
    // Write has one row, so model row 1 is the next one. Filling it must show at once as the last
    // extent.
    Child<TBACnet_Grid_Model>(Window, "Write_Grid")
        ->setData(Child<TBACnet_Grid_Model>(Window, "Write_Grid")->index(1, int(F::Position)), QStringLiteral("101"));
    Child<TBACnet_Grid_Model>(Window, "Write_Grid")
        ->setData(Child<TBACnet_Grid_Model>(Window, "Write_Grid")->index(1, int(F::Bit)), QStringLiteral("6"));
    EXPECT_EQ(view->Occupancy(TBACnet_Table::Write).Extents.back(), (TBACnet_Extent{101, 101, 6}));
    // Byte 101, bit 6 lies inside the Analog Out's bytes 100-103, so that bit is shared.
    EXPECT_TRUE(view->Occupancy(TBACnet_Table::Write).Use.Bit_Shared(101, 6));
}

TEST_F(TMap_Window, Reads_The_IEC_File_At_Each_Show)
{
    const QString iec = Program.State.File_IEC_61850_Client;
    // Two Read variables sit at byte 0 and byte 40. Byte 0 feeds the Analog Input at 0-3. Nothing
    // in Read covers byte 40, and nothing at byte 40 feeds the Binary Input at byte 10.
    Write_Test_File(iec, "<IEC_68850_Client><List_ICD_Files/><List_DA_Selected>"
                         "<DA_Item Reference=\"LD0/MMXU1.TotW.mag.f\" Position=\"0\" StartBit=\"\" ReadWrite=\"Read\"/>"
                         "<DA_Item Reference=\"LD0/MMXU1.Hz.mag.f\" Position=\"40\" StartBit=\"\" ReadWrite=\"Read\"/>"
                         "</List_DA_Selected></IEC_68850_Client>");
    TMemory_Map_View* view = Show_Map();
    const TMemory_Occupancy* read = &view->Occupancy(TBACnet_Table::Read);
    EXPECT_EQ(read->Values.size(), 2u);
    // Unfed has one flag per Read row: the row at byte 10 gets no value. Unexposed has one flag
    // per variable: the one at 40 lies under no row.
    EXPECT_EQ(read->Unfed, std::vector<bool>({false, true}));
    EXPECT_EQ(read->Unexposed, std::vector<bool>({false, true}));
    EXPECT_TRUE(Child<QLabel>(Window, "L_IEC")->text().contains(QStringLiteral("2 on the Read memory")));
    // Byte 40 has no BACnet row, yet its hint still names the IEC variable placed there.
    const QString hint = view->Hint_At(Point(view, 0, 40));
    EXPECT_TRUE(hint.contains(QStringLiteral("IEC 61850 variable 2: LD0/MMXU1.Hz.mag.f at 40.0")))
        << hint.toStdString();

    // Unreadable: named on the page; no markers and no hints rather than
    // every object called unfed.
    Window.hide();
    Write_Test_File(iec, "<IEC_68850_Client>");
    view = Show_Map();
    read = &view->Occupancy(TBACnet_Table::Read);
    EXPECT_TRUE(read->Values.empty());
    // With an unreadable file, every Unfed flag is false rather than every row flagged.
    EXPECT_EQ(read->Unfed, std::vector<bool>({false, false}));
    // The failure is shown on the label by file name, and no message is raised.
    EXPECT_TRUE(Child<QLabel>(Window, "L_IEC")->text().contains(QStringLiteral("IEC_61850_Client.xml")));
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(TMap_Window, Saves_The_Picture_As_SVG_Or_PNG)
{
    TMemory_Map_View* view = Show_Map();
    const QString svg = Program.State.Dir_Project + QStringLiteral("/map.SVG");
    const QString png = Program.State.Dir_Project + QStringLiteral("/map.png");
    // The same call writes SVG for an upper-case ".SVG" name and PNG for ".png". Both pictures
    // take the layout's size.
    Child<TMemory_Map_Page>(Window, "TS_Memory_Map")->Save_Picture(svg);
    Child<TMemory_Map_Page>(Window, "TS_Memory_Map")->Save_Picture(png);
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), view->Layout_Now().Size));
    EXPECT_TRUE(Read_Test_File(svg).contains("Analog Input")); // the legend
    QImage image;
    ASSERT_TRUE(image.load(png));
    EXPECT_EQ(image.size(), view->Layout_Now().Size);

    // Not over a FIFO: refused with the file's name, the FIFO left alone.
    const QString fifo = Program.State.Dir_Project + QStringLiteral("/pipe.png");
    // The FIFO is created at a path that ends in .png, so only the kind of file can stop the
    // write.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    try {
        // Save_Picture must throw TTessitor_Error. Returning normally is a failure, and another
        // exception type escapes the test. Afterwards the path must still not be a regular file.
        Child<TMemory_Map_Page>(Window, "TS_Memory_Map")->Save_Picture(fifo);
        ADD_FAILURE() << "wrote over a FIFO";
    } catch (const TTessitor_Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("pipe.png"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

} // namespace
