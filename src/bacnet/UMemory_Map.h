#pragma once

#include "App_State.h"
#include "Memory_Map.h"

#include <QFont>
#include <QRectF>
#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class TBACnet_Grid_Model;

// The memory map page of the BACnet access window: the Read and the Write
// memory drawn as blocks of byte cells, 50 to a line, each BACnet object a
// block in its type's colour (a binary object its bit within the byte),
// overlaps hatched in red, free bytes plain, the IEC 61850 values as small
// triangles. An object of the Read memory that no IEC value feeds is drawn
// hollow, and so is an IEC value that no object shows (Memory_Map.h).

// The texts of the picture, from the text table.
struct TMemory_Map_Texts
{
    std::array<QString, 2> Table; // "BACnet in Read", "BACnet in Write"
    QString Title;                // %1 table, %2 objects, %3 free bytes, %4 size, %5 overlapping rows
    QString Row, Bytes, Bit, Shared, Unfed, Variable, Member, Unexposed, Free_Byte;
    QString Legend_Free, Legend_Overlap, Legend_Value, Legend_Unexposed, Legend_Unfed, Legend_Other;

    void Set_Lang(const TApp_State& state);
};

// What one picture shows: both memories and the IEC values they refer to.
struct TMemory_Map_Scene
{
    std::array<const TMemory_Occupancy*, 2> Memories{}; // Read, Write; not owned
    const std::vector<TIEC_Memory_Value>* Values = nullptr;
    // Per memory, per row: the place of the row's type in
    // BACnet_Object_Types(), -1 for a type no table offers.
    std::array<const std::vector<int>*, 2> Kinds{};
    const TMemory_Map_Texts* Texts = nullptr;
};

// Where everything of a picture lies, for a byte cell of side Cell pixels.
class TMemory_Map_Layout
{
public:
    TMemory_Map_Layout() = default;
    TMemory_Map_Layout(const TMemory_Map_Scene& scene, const QFont& font, double cell);

    static constexpr int Bytes_Per_Line = 50;

    double Cell = 16;
    QSize Size;
    // The cell of byte b of memory m (0 Read, 1 Write).
    QRectF Byte_Rect(int m, int b) const;
    // The memory, byte and bit under point p; false outside every cell.
    bool Place_At(QPointF p, int& m, int& byte, int& bit) const;

    // Legend entries: a type's place in BACnet_Object_Types(), or one of these.
    enum TLegend_Entry { Other_Type = -1, Free = -2, Overlap = -3, Value = -4, Unexposed = -5, Unfed = -6 };
    struct TLegend_Item
    {
        int Entry;
        QString Text;
        QRectF Swatch;
        QPointF Text_At; // base line start
    };
    std::vector<TLegend_Item> Legend;

    std::array<double, 2> Title_Top{};
    std::array<double, 2> Cells_Top{};
    std::array<int, 2> Lines{};
    double Left = 0; // x of the first cell column
    double Font_Height = 0;
    double Font_Ascent = 0;
    int Margin = 8;
};

// Paints the scene at the layout's scale from (0, 0): the screen, the SVG
// and the PNG picture all come through here. The cells and marks outside
// clip are left out (a null clip: the whole picture).
void Paint_Memory_Map(QPainter& painter, const TMemory_Map_Scene& scene, const TMemory_Map_Layout& layout,
                      const QFont& font, const QRectF& clip = QRectF());

// The fill colour of a type (its place in BACnet_Object_Types(), -1 other).
QColor Memory_Map_Type_Colour(int kind);

// The canvas: draws the two memories from the grid models (not owned; they
// must outlive it) as their cells stand, following every change at once.
class TMemory_Map_View : public QWidget
{
    Q_OBJECT

public:
    TMemory_Map_View(TBACnet_Grid_Model* read, TBACnet_Grid_Model* write, QWidget* parent = nullptr);

    void Set_Texts(const TMemory_Map_Texts& texts);
    // The IEC 61850 values; known false: their file could not be read (no
    // markers, no hints).
    void Set_IEC_Values(std::vector<TIEC_Memory_Value> values, bool known);
    const std::vector<TIEC_Memory_Value>& IEC_Values() const { return Values; }

    // Side of a byte cell in pixels; 0: fit the available width.
    void Set_Cell_Size(double cell);
    double Cell_Size() const { return Layout_Now().Cell; }
    void Set_Available_Width(int width);
    // One step in or out, from the present side.
    void Zoom(bool in);

    // The occupancy and layout as the cells now stand.
    const TMemory_Occupancy& Occupancy(TBACnet_Table t) const;
    const TMemory_Map_Layout& Layout_Now() const;

    // The row (from 0) whose block is at p in widget coordinates, and its
    // table; -1 when none.
    int Row_At(QPointF p, TBACnet_Table& table) const;
    // The hover text at p; empty outside the cells.
    QString Hint_At(QPointF p) const;

    // The picture as SVG or PNG bytes (scene as now shown, white ground).
    QByteArray Svg_Picture(const QString& title) const;
    QByteArray Png_Picture() const;

    QSize sizeHint() const override;

signals:
    // A block was clicked: row (from 0) of the table.
    void Row_Clicked(TBACnet_Table table, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Changed(int m);
    void Refresh() const;
    TMemory_Map_Scene Scene() const;

    std::array<TBACnet_Grid_Model*, 2> Grids;
    std::vector<TIEC_Memory_Value> Values;
    bool Values_Known = false;
    TMemory_Map_Texts Texts;
    double Fixed_Cell = 0;
    int Available_Width = 0;

    // Brought up to date when the map is shown or read; Refresh also sizes
    // the widget to its layout, hence the const_cast there.
    mutable std::array<bool, 2> Stale{true, true};
    mutable bool Layout_Stale = true;
    mutable std::array<TMemory_Occupancy, 2> Memories;
    mutable std::array<std::vector<int>, 2> Kinds;
    mutable TMemory_Map_Layout Layout;
};

// The page: a bar with "Save Picture..." and what the IEC side holds, and
// the canvas in a scroll area. Ctrl + wheel zooms. The controls are private;
// tests find them by their object names.
class TMemory_Map_Page : public QWidget
{
    Q_OBJECT

public:
    TMemory_Map_Page(TApp_State& state, TBACnet_Grid_Model* read, TBACnet_Grid_Model* write, QWidget* parent = nullptr);

    void Set_Lang();
    // Reads the project's IEC_61850_Client.xml afresh (each show of the
    // window); an unreadable file is named on the page, and the map then
    // shows no IEC values and no hints.
    void Load_IEC(const QString& path);
    // Writes the picture to path: SVG when it ends in ".svg" (any case),
    // otherwise PNG. Throws TTessitor_Error naming the file.
    void Save_Picture(const QString& path) const;

signals:
    void Row_Clicked(TBACnet_Table table, int row);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void Btn_Save_PictureClick();
    void Show_IEC_State();

    TApp_State& State;
    QString IEC_Problem; // the reader's message when the file could not be read

    TMemory_Map_View* View = nullptr;
    QScrollArea* Scroll = nullptr;
    QPushButton* Btn_Save_Picture = nullptr;
    QLabel* L_Help = nullptr;
    QLabel* L_IEC = nullptr;
};
