/*
 * Draws the Read and Write BACnet memories as grids of byte cells. Each row's bytes or bit are
 * coloured by object type, shared bytes are hatched and framed in red, and IEC values are marked
 * with triangles. TMemory_Map_View turns each grid model's rows into a TMemory_Occupancy and a
 * kind per row in Refresh, only for memories marked Stale. TMemory_Map_Layout then places the
 * legend, titles and cells for one cell size, and Paint_Memory_Map draws that scene alike on
 * screen, into SVG and into PNG. The view also maps points back to rows for clicks and tooltips.
 * TMemory_Map_Page holds the view in a scroll area, loads IEC values, saves pictures and zooms
 * with Ctrl and the wheel.
 */
#include "UMemory_Map.h"

#include "BACnet_Grid_Model.h"
#include "BACnet_Object_Types.h"
#include "Tessitor_Error.h"
#include "Text_Slots.h"
#include "UMessage.h"
#include "Window_Texts.h"
#include "Xml_File.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgGenerator>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Memory 0 is Read and memory 1 is Write in every two-element array here; Tables maps each index
// to its table.
constexpr int Read_Memory = 0;
constexpr int Write_Memory = 1;
constexpr TBACnet_Table Tables[2] = {TBACnet_Table::Read, TBACnet_Table::Write};

// Cell sides a zoom step goes through; fitting the width picks within the
// first and the one of 24 pixels.
constexpr double Zoom_Steps[] = {8, 10, 12, 14, 16, 20, 24, 32, 40, 48, 64};
// The upper bound when fitting the width; zooming by steps can still reach 64.
constexpr double Fit_Max = 24;

// Light fills in families (analog blue, binary green, integers orange and
// yellow, multi-state violet, life safety brown, door and accumulator teal,
// strings pink), which differ in lightness too; red is left to overlaps,
// which are also hatched, so no mark rests on colour alone.
constexpr QRgb Type_Colours[] = {
    0x9ecae1, 0x4f9fd1, 0xc6dbef, // Analog Input, Out, Value
    0x41ab5d, 0x2a8c4a, 0xa1d99b, // Binary Input, Out, Value (bits: darker)
    0xfdd0a2, 0xfdae6b, 0xfee391, // Positive Integer, Large Analog, Integer Value
    0xbcbddc, 0x9e9ac8, 0xdadaeb, // Multi State Input, Output, Value
    0xd8b365, 0xf6e8c3,           // Life Safety Point, Zone
    0x80cdc1, 0xc7eae5,           // Access Door, Accumulator
    0xf1b6da, 0xde77ae,           // Octet String, CharacterString Value
    0xbdbdbd,                     // (date-time: no display name)
};
// The colour for kinds outside Type_Colours, -1 included.
constexpr QRgb Other_Colour = 0xbdbdbd;
constexpr QRgb Overlap_Red = 0xd00000;
constexpr QRgb Grid_Grey = 0xd4d4d4;
constexpr QRgb Outline = 0x404040;
constexpr QRgb Marker_Ink = 0x101010;

// Short names drawn in a block when it is wide enough.
const char* const Type_Short[] = {"AI",  "AO",  "AV",  "BI",  "BO", "BV",  "PIV", "LAV", "IV", "MSI",
                                  "MSO", "MSV", "LSP", "LSZ", "AD", "ACC", "OS",  "CSV", ""};

// The kind is the type's index in BACnet_Object_Types, so Type_Colours and Type_Short must follow
// that table's order; a type name the table does not know gives -1.
int Kind_Of(const QString& type)
{
    const TBACnet_Object_Type* t = BACnet_Type_By_Display_Name(type);
    return t ? int(t - BACnet_Object_Types().data()) : -1;
}

int Lines_Of(int size)
{
    // An integer ceiling of size / Bytes_Per_Line, so a part-filled last line still counts as a
    // line; a size of 0 gives 0 lines.
    return (size + TMemory_Map_Layout::Bytes_Per_Line - 1) / TMemory_Map_Layout::Bytes_Per_Line;
}

QString Place_Text(const TMemory_Map_Texts& t, const TBACnet_Extent& e)
{
    // A bit row shows its byte and bit number, and a byte row shows its first and last byte.
    if (e.Bit >= 0)
        return t.Bit.arg(e.First).arg(e.Bit);
    return t.Bytes.arg(e.First).arg(e.Last);
}

QFont Bold(const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

// "BACnet in Read: 730 objects, 180 of 1500 bytes free, 7 objects overlap".
QString Title_Of(const TMemory_Map_Scene& scene, int m)
{
    const TMemory_Map_Texts& t = *scene.Texts;
    const TMemory_Occupancy& occ = *scene.Memories[size_t(m)];
    // Each placeholder is replaced by its name, so a translated title may put the five values in
    // any order.
    return QString(t.Title)
        .replace(QLatin1String("%1"), t.Table[size_t(m)])
        .replace(QLatin1String("%2"), QString::number(occ.Rows()))
        .replace(QLatin1String("%3"), QString::number(occ.Free_Bytes()))
        .replace(QLatin1String("%4"), QString::number(occ.Size))
        .replace(QLatin1String("%5"), QString::number(occ.Overlapping_Rows()));
}

// Diagonal lines over r, spaced step apart, clipped to r by hand (a clip
// per cell would make the SVG picture heavy).
void Hatch_Lines(const QRectF& r, double step, std::vector<QLineF>& lines)
{
    // Each step c is a line u + v = c, cut at the rectangle's edges. For a 10 by 4 rectangle with
    // step 3, the lines run (0,3)-(3,0), (2,4)-(6,0), (5,4)-(9,0) and (8,4)-(10,2). At c = 15 the
    // loop stops, since 15 is not below 14.
    const double w = r.width(), h = r.height();
    for (double c = step; c < w + h; c += step) {
        // Points of u + v = c inside the rectangle, v down from its top.
        const QPointF a(r.left() + std::max(0.0, c - h), r.top() + std::min(c, h));
        const QPointF b(r.left() + std::min(c, w), r.top() + std::max(0.0, c - w));
        lines.emplace_back(a, b);
    }
}

// The hatch as a tile: one red diagonal every step pixels, the rest
// transparent; (x + y) % step repeats across tiles, so the lines run on.
QBrush Hatch_Brush(int step)
{
    QImage tile(step, step, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    for (int x = 0; x < step; ++x)
        tile.setPixel(x, step - 1 - x, QColor(Overlap_Red).rgba());
    return QBrush(tile);
}

// A frame of width w inside r as four strips; the left and right ones only
// where asked for (a block that goes on to the next line has no right edge).
void Frame_Rects(const QRectF& r, double w, bool left, bool right, std::vector<QRectF>& out)
{
    // The top and bottom strips span the full width; the side strips are 2w shorter, so the
    // corners are not covered twice.
    out.emplace_back(r.left(), r.top(), r.width(), w);
    out.emplace_back(r.left(), r.bottom() - w, r.width(), w);
    if (left)
        out.emplace_back(r.left(), r.top() + w, w, r.height() - 2 * w);
    if (right)
        out.emplace_back(r.right() - w, r.top() + w, w, r.height() - 2 * w);
}

QPolygonF Triangle(const QRectF& cell, int bit)
{
    // At least 4 px wide, or 35% of the cell, centred over the bit's eighth of the cell and
    // clamped so it stays inside. A 16 px cell at bit 7 gives w = 5.6 and a centre at 15, clamped
    // to 16 - 2.8 = 13.2 from the cell's left.
    const double w = std::max(4.0, cell.width() * 0.35);
    const double h = w * 0.8;
    double cx = cell.left() + (bit + 0.5) * cell.width() / 8;
    cx = std::clamp(cx, cell.left() + w / 2, cell.right() - w / 2);
    const double top = cell.top() + 1;
    return QPolygonF({QPointF(cx - w / 2, top), QPointF(cx + w / 2, top), QPointF(cx, top + h)});
}

void Draw_Swatch(QPainter& p, const TMemory_Map_Layout::TLegend_Item& item)
{
    const QRectF& r = item.Swatch;
    p.setBrush(Qt::NoBrush);
    // The mark entries each get their own drawing; the default covers the type kinds and
    // Other_Type, coloured as the blocks are through Memory_Map_Type_Colour.
    switch (item.Entry) {
    case TMemory_Map_Layout::Free:
        p.setPen(QColor(Grid_Grey));
        p.setBrush(Qt::white);
        p.drawRect(r);
        break;
    case TMemory_Map_Layout::Overlap:
        p.setPen(QPen(QColor(Overlap_Red), 1));
        p.setBrush(Qt::white);
        p.drawRect(r);
        {
            std::vector<QLineF> lines;
            Hatch_Lines(r, 3, lines);
            p.drawLines(lines.data(), int(lines.size()));
        }
        p.setPen(QPen(QColor(Overlap_Red), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -1, -1));
        break;
    case TMemory_Map_Layout::Value:
    case TMemory_Map_Layout::Unexposed:
        p.setPen(QColor(Grid_Grey));
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.setPen(QColor(Marker_Ink));
        p.setBrush(item.Entry == TMemory_Map_Layout::Unexposed ? QBrush(Qt::white) : QBrush(QColor(Marker_Ink)));
        p.drawPolygon(QPolygonF({QPointF(r.left() + 2, r.top() + 2), QPointF(r.right() - 2, r.top() + 2),
                                 QPointF(r.center().x(), r.bottom() - 2)}));
        break;
    case TMemory_Map_Layout::Unfed:
        p.setPen(QPen(QColor(Outline), 2));
        p.setBrush(Qt::white);
        p.drawRect(r.adjusted(1, 1, -1, -1));
        break;
    default:
        p.setPen(QColor(Outline));
        p.setBrush(Memory_Map_Type_Colour(item.Entry));
        p.drawRect(r);
        break;
    }
}

// Shapes of one style gathered, so that each style costs one call to the
// paint engine: thousands of blocks are drawn in a few calls.
struct TBatch
{
    std::vector<QRectF> Rects;
    std::vector<QLineF> Lines;
};

// One memory: ground and grid, byte blocks, bits, overlaps, markers. Only
// what meets clip is drawn.
void Paint_Memory(QPainter& p, const TMemory_Map_Scene& scene, const TMemory_Map_Layout& l, int m, const QRectF& clip)
{
    const TMemory_Occupancy& occ = *scene.Memories[size_t(m)];
    const std::vector<int>& kinds = *scene.Kinds[size_t(m)];
    const double c = l.Cell;
    const int per_line = TMemory_Map_Layout::Bytes_Per_Line;
    const int size = occ.Size;
    const double top = l.Cells_Top[size_t(m)];
    // The lines of cells that clip meets.
    const int first_line = std::clamp(int(std::floor((clip.top() - top) / c)), 0, l.Lines[size_t(m)]);
    const int end_line = std::clamp(int(std::ceil((clip.bottom() - top) / c)) + 1, 0, l.Lines[size_t(m)]);
    if (first_line >= end_line)
        return;
    const int first_byte = first_line * per_line;
    // end_byte stops at the memory's size, because the last line may be only partly filled.
    const int end_byte = std::min(size, end_line * per_line);
    const auto shown = [&](int first, int last) { return last >= first_byte && first < end_byte; };

    // Ground: white cells in a light grid, of lines as long as they go.
    TBatch ground;
    for (int line = first_line; line < end_line; ++line) {
        // n is this line's cell count: a full line, or size % per_line cells on a short last line.
        const int n = std::min(per_line, size - line * per_line);
        const double y = top + line * c;
        ground.Rects.emplace_back(l.Left, y, n * c, c);
        ground.Lines.emplace_back(l.Left, y, l.Left + n * c, y);
        ground.Lines.emplace_back(l.Left, y + c, l.Left + n * c, y + c);
    }
    // The vertical grid lines run once through all full lines, then through the one short line
    // only as far as its last cell; k counts edges, so per_line cells have per_line + 1 of them.
    const int full_end = std::min(end_line, size / per_line); // lines with every cell
    for (int k = 0; k <= per_line; ++k) {
        const double x = l.Left + k * c;
        if (full_end > first_line)
            ground.Lines.emplace_back(x, top + first_line * c, x, top + full_end * c);
        if (full_end < end_line && k <= size % per_line)
            ground.Lines.emplace_back(x, top + full_end * c, x, top + (full_end + 1) * c);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRects(ground.Rects.data(), int(ground.Rects.size()));
    p.setPen(QPen(QColor(Grid_Grey), 0));
    p.drawLines(ground.Lines.data(), int(ground.Lines.size()));

    // Byte blocks, one rectangle per line they touch, filled by colour (the
    // fill of a hollow one is white); the outline is left open where a block
    // goes on. Blocks of one colour are drawn together, so where two
    // overlap the hatch, not the order, tells it.
    const size_t colours = std::size(Type_Colours) + 1;
    // There is one colour slot more than Type_Colours, used for rows of kind -1.
    std::vector<TBatch> fills(colours), hollow(colours), bits(colours);
    TBatch outlines, white;
    const auto colour_index = [&](int r) {
        const int k = kinds[size_t(r)];
        return k < 0 ? colours - 1 : size_t(k);
    };
    // Short type names are drawn only when cells are at least 32 px.
    const bool labels = c >= 32;
    std::vector<std::pair<QRectF, int>> label_at;
    for (int r = 0; r < occ.Rows(); ++r) {
        const TBACnet_Extent& e = occ.Extents[size_t(r)];
        // Skips rows that take no memory, rows that run past the memory's end, and rows lying
        // wholly outside the bytes in the clip.
        if (!e.Takes_Memory() || e.Last >= size || !shown(e.First, e.Last))
            continue;
        const size_t ci = colour_index(r);
        if (e.Bit >= 0) {
            // A bit: a strip of its byte, bit 0 on the left; a hollow bit
            // keeps only its ends.
            const QRectF cell = l.Byte_Rect(m, e.First);
            const QRectF strip(cell.left() + e.Bit * c / 8, cell.top() + 1, c / 8, cell.height() - 2);
            if (occ.Unfed[size_t(r)]) {
                const double h = strip.height() / 3;
                bits[ci].Rects.emplace_back(strip.left(), strip.top(), strip.width(), h);
                bits[ci].Rects.emplace_back(strip.left(), strip.bottom() - h, strip.width(), h);
            } else {
                bits[ci].Rects.push_back(strip);
            }
            continue;
        }
        const bool is_hollow = occ.Unfed[size_t(r)];
        for (int b = std::max(e.First, first_byte); b <= e.Last && b < end_byte;) {
            // end is the block's last byte on this line. With P bytes per line, a block from P - 3
            // to P + 4 draws one segment up to P - 1, then one from P to P + 4. The left edge is
            // drawn only on the first segment and the right edge only on the last.
            const int end = std::min(e.Last, (b / per_line + 1) * per_line - 1);
            const QRectF seg(l.Byte_Rect(m, b).topLeft(), l.Byte_Rect(m, end).bottomRight());
            const bool left = b == e.First, right = end == e.Last;
            if (is_hollow) {
                // Two pixels wide, as filled strips: cheaper than a wide pen.
                white.Rects.push_back(seg);
                Frame_Rects(seg, 2, left, right, hollow[ci].Rects);
            } else {
                fills[ci].Rects.push_back(seg);
                Frame_Rects(seg, 1, left, right, outlines.Rects);
            }
            if (labels && b == e.First && kinds[size_t(r)] >= 0)
                label_at.emplace_back(seg, kinds[size_t(r)]);
            b = end + 1;
        }
    }
    // The layers are drawn in this order: filled blocks, white insides of hollow blocks, dark
    // outlines, hollow frames, type labels, then bits on top of any block in the same byte.
    p.setPen(Qt::NoPen);
    for (size_t ci = 0; ci < colours; ++ci) {
        if (fills[ci].Rects.empty())
            continue;
        p.setBrush(Memory_Map_Type_Colour(ci + 1 == colours ? -1 : int(ci)));
        p.drawRects(fills[ci].Rects.data(), int(fills[ci].Rects.size()));
    }
    p.setBrush(Qt::white);
    p.drawRects(white.Rects.data(), int(white.Rects.size()));
    p.setBrush(QColor(Outline));
    p.drawRects(outlines.Rects.data(), int(outlines.Rects.size()));
    for (size_t ci = 0; ci < colours; ++ci) {
        if (hollow[ci].Rects.empty())
            continue;
        // A hollow block's frame is its type colour darkened, so it stands out against its white
        // inside.
        p.setBrush(Memory_Map_Type_Colour(ci + 1 == colours ? -1 : int(ci)).darker(160));
        p.drawRects(hollow[ci].Rects.data(), int(hollow[ci].Rects.size()));
    }
    p.setPen(QColor(Marker_Ink));
    for (const auto& [seg, kind] : label_at) {
        const QString text = QString::fromLatin1(Type_Short[kind]);
        // A label is drawn only on a block's first segment, and only when it fits with 2 px on
        // each side.
        if (p.fontMetrics().horizontalAdvance(text) + 4 <= seg.width())
            p.drawText(seg.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignBottom, text);
    }
    p.setPen(Qt::NoPen);
    for (size_t ci = 0; ci < colours; ++ci) {
        if (bits[ci].Rects.empty())
            continue;
        p.setBrush(Memory_Map_Type_Colour(ci + 1 == colours ? -1 : int(ci)));
        p.drawRects(bits[ci].Rects.data(), int(bits[ci].Rects.size()));
    }

    // Overlaps: every byte where two values meet, hatched and framed in red.
    // On screen and in PNG the hatch is a tiled brush; an SVG picture gets
    // the lines themselves, which every SVG reader draws alike.
    const bool hatch_lines = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::SVG;
    TBatch hatch;
    std::vector<QRectF> hatched;
    // The hatch lines are at least 3 px apart: 16 px cells hatch every 4 px, and 8 px cells every
    // 3 px.
    const double step = std::max(3.0, c / 4);
    for (int b = first_byte; b < end_byte; ++b) {
        if (!occ.Use.Byte_Shared(b))
            continue;
        // The hatch runs over the shared bytes that follow on the line.
        int end = b;
        // A run stops at the end of a line, since one rectangle cannot cover two lines; b then
        // moves to the run's end, so each shared byte is handled once.
        while (end + 1 < end_byte && (end + 1) % per_line != 0 && occ.Use.Byte_Shared(end + 1))
            ++end;
        const QRectF run(l.Byte_Rect(m, b).topLeft(), l.Byte_Rect(m, end).bottomRight());
        if (hatch_lines)
            Hatch_Lines(run, step, hatch.Lines);
        else
            hatched.push_back(run);
        // Each shared byte in the run also gets its own 2 px red frame, so the bytes of a run can
        // still be told apart.
        for (int k = b; k <= end; ++k)
            Frame_Rects(l.Byte_Rect(m, k), 2, true, true, hatch.Rects);
        b = end;
    }
    p.setPen(QPen(QColor(Overlap_Red), 0));
    p.drawLines(hatch.Lines.data(), int(hatch.Lines.size()));
    p.setPen(Qt::NoPen);
    if (!hatched.empty()) {
        p.setBrush(Hatch_Brush(int(step)));
        p.drawRects(hatched.data(), int(hatched.size()));
    }
    p.setBrush(QColor(Overlap_Red));
    p.drawRects(hatch.Rects.data(), int(hatch.Rects.size()));

    // The IEC values of this memory: filled triangles framed in white,
    // hollow ones white framed in black.
    // One-pixel pens are cosmetic: drawn as plain lines, never stroked.
    for (const bool hollow_marks : {false, true}) {
        p.setPen(QPen(hollow_marks ? QColor(Marker_Ink) : QColor(Qt::white), 0));
        p.setBrush(hollow_marks ? QColor(Qt::white) : QColor(Marker_Ink));
        for (size_t k = 0; k < occ.Values.size(); ++k) {
            const TIEC_Memory_Value& v = (*scene.Values)[size_t(occ.Values[k])];
            // occ.Values holds indexes into scene.Values, and occ.Unexposed runs parallel to it.
            // Unplaced values, values past the memory's end and values outside the clip are
            // skipped.
            if (occ.Unexposed[k] != hollow_marks || !v.Placed() || v.Position >= size || !shown(v.Position, v.Position))
                continue;
            p.drawPolygon(Triangle(l.Byte_Rect(m, v.Position), v.Bit));
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------

void TMemory_Map_Texts::Set_Lang(const TApp_State& state)
{
    // Table holds the two memory names in Read, Write order, indexed like every per-memory array.
    Table = {state.Text(BACnet_Access_Texts.Read_Page), state.Text(BACnet_Access_Texts.Write_Page)};
    Title = state.Text(Text_Map_Title);
    Row = state.Text(Text_Map_Row);
    Bytes = state.Text(Text_Map_Bytes);
    Bit = state.Text(Text_Map_Bit);
    Shared = state.Text(BACnet_Access_Texts.Shared_With);
    Unfed = state.Text(Text_Map_Unfed);
    Variable = state.Text(Text_Map_Variable);
    Member = state.Text(Text_Map_Member);
    Unexposed = state.Text(Text_Map_Unexposed);
    Free_Byte = state.Text(Text_Map_Free_Byte);
    Legend_Free = state.Text(Text_Map_Legend_Free);
    Legend_Overlap = state.Text(Text_Map_Legend_Overlap);
    Legend_Value = state.Text(Text_Map_Legend_Value);
    Legend_Unexposed = state.Text(Text_Map_Legend_Unexposed);
    Legend_Unfed = state.Text(Text_Map_Legend_Unfed);
    Legend_Other = state.Text(Text_Map_Legend_Other);
}

QColor Memory_Map_Type_Colour(int kind)
{
    // Any kind without an entry in Type_Colours, -1 included, is drawn in the neutral grey.
    if (kind < 0 || size_t(kind) >= std::size(Type_Colours))
        return QColor(Other_Colour);
    return QColor(Type_Colours[kind]);
}

TMemory_Map_Layout::TMemory_Map_Layout(const TMemory_Map_Scene& scene, const QFont& font, double cell) : Cell(cell)
{
    const QFontMetricsF fm(font);
    Font_Height = std::ceil(fm.height());
    Font_Ascent = fm.ascent();
    const TMemory_Map_Texts& t = *scene.Texts;

    int widest_size = 0;
    for (int m = 0; m < 2; ++m) {
        Lines[size_t(m)] = Lines_Of(scene.Memories[size_t(m)]->Size);
        widest_size = std::max(widest_size, scene.Memories[size_t(m)]->Size);
    }
    // The column of byte numbers is as wide as the largest first byte of a line in either memory,
    // plus 8 px. Sizes of 1500 and 800 measure the text "1499".
    const double label_width = std::ceil(fm.horizontalAdvance(QString::number(std::max(0, widest_size - 1)))) + 8;
    Left = Margin + label_width;
    const double cells_width = Bytes_Per_Line * Cell;
    double width = Left + cells_width + Margin;

    // Legend: the types shown, in the order of the type table, then the marks.
    std::vector<bool> shown(BACnet_Object_Types().size(), false);
    bool other = false;
    bool unfed = false;
    bool unexposed = false;
    for (int m = 0; m < 2; ++m) {
        const TMemory_Occupancy& occ = *scene.Memories[size_t(m)];
        const std::vector<int>& kinds = *scene.Kinds[size_t(m)];
        for (int r = 0; r < occ.Rows(); ++r) {
            if (!occ.Extents[size_t(r)].Takes_Memory())
                continue;
            if (kinds[size_t(r)] >= 0)
                shown[size_t(kinds[size_t(r)])] = true;
            else
                other = true;
            unfed = unfed || occ.Unfed[size_t(r)];
        }
        for (const bool u : occ.Unexposed)
            unexposed = unexposed || u;
    }
    for (size_t k = 0; k < shown.size(); ++k)
        if (shown[k])
            Legend.push_back({int(k), QString::fromLatin1(BACnet_Object_Types()[k].Display_Name), {}, {}});
    if (other)
        Legend.push_back({Other_Type, t.Legend_Other, {}, {}});
    // Free, Overlap and Value always appear in the legend; Other, Unexposed and Unfed appear only
    // when some row or value needs them.
    Legend.push_back({Free, t.Legend_Free, {}, {}});
    Legend.push_back({Overlap, t.Legend_Overlap, {}, {}});
    Legend.push_back({Value, t.Legend_Value, {}, {}});
    if (unexposed)
        Legend.push_back({Unexposed, t.Legend_Unexposed, {}, {}});
    if (unfed)
        Legend.push_back({Unfed, t.Legend_Unfed, {}, {}});

    // The legend flows in lines as wide as the cells and their numbers.
    const double swatch = std::max(12.0, Font_Height - 2);
    const double line = std::max(swatch, Font_Height) + 4;
    const double right = Left + cells_width;
    double x = Margin, y = Margin;
    for (TLegend_Item& item : Legend) {
        const double w = swatch + 6 + std::ceil(fm.horizontalAdvance(item.Text));
        // An item moves to a new line when it would pass the cells' right edge, unless it is
        // already first on its line; a single very wide item therefore widens the picture instead.
        if (x > Margin && x + w > right) {
            x = Margin;
            y += line;
        }
        item.Swatch = QRectF(x, y + (line - 4 - swatch) / 2, swatch, swatch);
        item.Text_At = QPointF(x + swatch + 6, y + (line - 4 - Font_Height) / 2 + Font_Ascent);
        width = std::max(width, x + w + Margin);
        x += w + 20;
    }
    y += line + 8;

    // Each memory: its title, the byte numbers of the columns, the cells.
    for (int m = 0; m < 2; ++m) {
        Title_Top[size_t(m)] = y;
        // The cells start below the title line and the line of column numbers, with 4 px between
        // the two.
        Cells_Top[size_t(m)] = y + Font_Height + 4 + Font_Height;
        y = Cells_Top[size_t(m)] + Lines[size_t(m)] * Cell + 16;
        width = std::max(width,
                         Margin + std::ceil(QFontMetricsF(Bold(font)).horizontalAdvance(Title_Of(scene, m))) + Margin);
    }
    // After the loop, y lies 16 px below the last memory's cells; the picture drops that gap and
    // ends with the margin instead.
    Size = QSize(int(std::ceil(width)), int(std::ceil(y - 16 + Margin)));
}

QRectF TMemory_Map_Layout::Byte_Rect(int m, int b) const
{
    // The column is b % Bytes_Per_Line and the line is b / Bytes_Per_Line, counted from this
    // memory's first cell.
    return QRectF(Left + (b % Bytes_Per_Line) * Cell, Cells_Top[size_t(m)] + (b / Bytes_Per_Line) * Cell, Cell, Cell);
}

bool TMemory_Map_Layout::Place_At(QPointF p, int& m, int& byte, int& bit) const
{
    for (int k = 0; k < 2; ++k) {
        const double x = p.x() - Left, y = p.y() - Cells_Top[size_t(k)];
        if (x < 0 || y < 0 || x >= Bytes_Per_Line * Cell || y >= Lines[size_t(k)] * Cell)
            continue;
        // The min keeps an x just below the grid's right edge from rounding into a column past the
        // last.
        const int column = std::min(Bytes_Per_Line - 1, int(x / Cell));
        const int line = int(y / Cell);
        m = k;
        byte = line * Bytes_Per_Line + column;
        // The bit is the eighth of the cell under x, with bit 0 on the left as in painting: 5 px
        // into a 16 px cell gives int(5 * 8 / 16) = bit 2.
        bit = std::clamp(int((x - column * Cell) * 8 / Cell), 0, 7);
        return true;
    }
    return false;
}

void Paint_Memory_Map(QPainter& p, const TMemory_Map_Scene& scene, const TMemory_Map_Layout& l, const QFont& font,
                      const QRectF& clip)
{
    // A null clip means the whole picture, as in the SVG and PNG exports.
    const QRectF area = clip.isNull() ? QRectF(QPointF(0, 0), QSizeF(l.Size)) : clip;
    // save and restore give the caller back its own pen, brush and font.
    p.save();
    p.setFont(font);

    for (const TMemory_Map_Layout::TLegend_Item& item : l.Legend) {
        Draw_Swatch(p, item);
        p.setPen(Qt::black);
        p.drawText(item.Text_At, item.Text);
    }

    for (int m = 0; m < 2; ++m) {
        p.setFont(Bold(font));
        p.setPen(Qt::black);
        p.drawText(QPointF(l.Margin, l.Title_Top[size_t(m)] + l.Font_Ascent), Title_Of(scene, m));
        p.setFont(font);

        // Byte numbers: the columns every ten above, the lines on the left
        // (as many as fit).
        p.setPen(QColor(0x505050));
        // The column numbers sit on the text line just above the cells.
        const double head = l.Cells_Top[size_t(m)] - l.Font_Height + l.Font_Ascent - 2;
        for (int k = 0; k < TMemory_Map_Layout::Bytes_Per_Line; k += 10)
            p.drawText(QPointF(l.Left + k * l.Cell + 1, head), QString::number(k));
        // Line labels skip lines when cells are shorter than the font: 8 px cells with a 15 px
        // font label every second line, since ceil(15 / 8) = 2.
        const int every = std::max(1, int(std::ceil(l.Font_Height / l.Cell)));
        for (int line = 0; line < l.Lines[size_t(m)]; line += every) {
            const QRectF cell = l.Byte_Rect(m, line * TMemory_Map_Layout::Bytes_Per_Line);
            p.drawText(QRectF(l.Margin, cell.top(), l.Left - l.Margin - 6, std::max(cell.height(), l.Font_Height)),
                       Qt::AlignRight | Qt::AlignTop, QString::number(line * TMemory_Map_Layout::Bytes_Per_Line));
        }
        Paint_Memory(p, scene, l, m, area);
    }
    p.restore();
}

// ---------------------------------------------------------------------------

TMemory_Map_View::TMemory_Map_View(TBACnet_Grid_Model* read, TBACnet_Grid_Model* write, QWidget* parent)
    : QWidget(parent), Grids{read, write}
{
    setObjectName(QStringLiteral("Memory_Map_View"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    for (int m = 0; m < 2; ++m) {
        TBACnet_Grid_Model* g = Grids[size_t(m)];
        if (!g)
            continue;
        // A change marks only its own memory stale, but Changed also marks the layout stale, since
        // the legend and the sizes depend on both memories.
        const auto changed = [this, m] { Changed(m); };
        connect(g, &QAbstractItemModel::modelReset, this, changed);
        connect(g, &QAbstractItemModel::rowsInserted, this, changed);
        connect(g, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(g, &QAbstractItemModel::layoutChanged, this, changed);
        connect(g, &QAbstractItemModel::dataChanged, this,
                [this, m](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                    // The overlap marks' own repaint changes no text.
                    if (roles.isEmpty() || roles.contains(Qt::EditRole) || roles.contains(Qt::DisplayRole))
                        Changed(m);
                });
    }
}

void TMemory_Map_View::Set_Texts(const TMemory_Map_Texts& texts)
{
    Texts = texts;
    // New texts change widths in the legend, titles and tooltips, so the layout is rebuilt.
    Layout_Stale = true;
    Refresh();
    update();
}

void TMemory_Map_View::Set_IEC_Values(std::vector<TIEC_Memory_Value> values, bool known)
{
    Values = std::move(values);
    Values_Known = known;
    // Values may fall in either memory, so both are rebuilt.
    Changed(Read_Memory);
    Changed(Write_Memory);
}

void TMemory_Map_View::Changed(int m)
{
    Stale[size_t(m)] = true;
    Layout_Stale = true;
    // Hidden, the map waits for its next showing; shown, it follows at once.
    if (isVisible()) {
        Refresh();
        update();
    }
}

void TMemory_Map_View::Set_Cell_Size(double cell)
{
    Fixed_Cell = cell;
    Layout_Stale = true;
    Refresh();
    update();
}

void TMemory_Map_View::Set_Available_Width(int width)
{
    // Equal widths return at once, so resize events that do not change the width do no work.
    if (width == Available_Width)
        return;
    Available_Width = width;
    // A zoomed map keeps its cell size; only a fitted map follows the width.
    if (Fixed_Cell <= 0) {
        Layout_Stale = true;
        Refresh();
        update();
    }
}

void TMemory_Map_View::Zoom(bool in)
{
    // The next step above or below the present side (which fitting the
    // width may have put between two steps).
    const double now = Layout_Now().Cell;
    const auto* begin = std::begin(Zoom_Steps);
    const auto* end = std::end(Zoom_Steps);
    if (in) {
        const auto* next = std::upper_bound(begin, end, now + 0.01);
        Set_Cell_Size(next != end ? *next : end[-1]);
    } else {
        const auto* next = std::lower_bound(begin, end, now - 0.01);
        Set_Cell_Size(next != begin ? next[-1] : *begin);
    }
}

void TMemory_Map_View::Refresh() const
{
    for (int m = 0; m < 2; ++m) {
        if (!Stale[size_t(m)])
            continue;
        const TBACnet_Grid_Model* g = Grids[size_t(m)];
        // A missing grid model counts as a memory with no rows; without known values, no values
        // are passed.
        Memories[size_t(m)] = Memory_Occupancy(Tables[m], g ? g->Rows() : QList<TBACnet_Row>(),
                                               Values_Known ? &Values : nullptr, BACnet_Memory_Size);
        std::vector<int>& kinds = Kinds[size_t(m)];
        kinds.clear();
        kinds.reserve(size_t(Memories[size_t(m)].Rows()));
        // Kinds run parallel to the occupancy's rows, one per entry of Types.
        for (const QString& type : Memories[size_t(m)].Types)
            kinds.push_back(Kind_Of(type));
        Stale[size_t(m)] = false;
    }
    if (!Layout_Stale)
        return;
    double cell = Fixed_Cell;
    if (cell <= 0) {
        // Fit the width: the cells and their line numbers, when there is room.
        const double free = Available_Width - 60.0;
        cell = std::clamp(std::floor(free / TMemory_Map_Layout::Bytes_Per_Line), Zoom_Steps[0], Fit_Max);
    }
    Layout = TMemory_Map_Layout(Scene(), font(), cell);
    Layout_Stale = false;
    // Refresh is const but sizes the widget, so setFixedSize is reached through a const_cast, and
    // only when the size differs.
    if (Layout.Size != size()) {
        auto* self = const_cast<TMemory_Map_View*>(this);
        self->setFixedSize(Layout.Size);
    }
}

TMemory_Map_Scene TMemory_Map_View::Scene() const
{
    TMemory_Map_Scene s;
    // The scene reads the view's members through pointers, so it shows their state at painting
    // time and must not outlive the view.
    s.Memories = {&Memories[0], &Memories[1]};
    s.Kinds = {&Kinds[0], &Kinds[1]};
    s.Values = &Values;
    s.Texts = &Texts;
    return s;
}

const TMemory_Occupancy& TMemory_Map_View::Occupancy(TBACnet_Table t) const
{
    // Refresh runs first, so callers always get the occupancy of the current rows.
    Refresh();
    return Memories[t == TBACnet_Table::Read ? 0 : 1];
}

const TMemory_Map_Layout& TMemory_Map_View::Layout_Now() const
{
    Refresh();
    return Layout;
}

QSize TMemory_Map_View::sizeHint() const
{
    return Layout_Now().Size;
}

void TMemory_Map_View::showEvent(QShowEvent* event)
{
    Refresh();
    QWidget::showEvent(event);
}

void TMemory_Map_View::paintEvent(QPaintEvent* event)
{
    Refresh();
    QPainter p(this);
    // In a scroll area only the part in view is asked for.
    Paint_Memory_Map(p, Scene(), Layout, font(), event->rect());
}

int TMemory_Map_View::Row_At(QPointF p, TBACnet_Table& table) const
{
    const TMemory_Map_Layout& l = Layout_Now();
    int m = 0, byte = 0, bit = 0;
    if (!l.Place_At(p, m, byte, bit))
        return -1;
    table = Tables[m];
    const TMemory_Occupancy& occ = Memories[size_t(m)];
    // The bit under the pointer, then the last row's byte block, then any
    // bit of the byte.
    int any_bit = -1;
    for (int r = occ.Rows() - 1; r >= 0; --r) {
        const TBACnet_Extent& e = occ.Extents[size_t(r)];
        // Rows are searched from the last, so among rows that share a place, the one latest in the
        // table wins.
        if (e.Takes_Memory() && e.Bit >= 0 && e.First == byte) {
            if (e.Bit == bit)
                return r;
            if (any_bit < 0)
                any_bit = r;
        }
    }
    for (int r = occ.Rows() - 1; r >= 0; --r) {
        const TBACnet_Extent& e = occ.Extents[size_t(r)];
        if (e.Takes_Memory() && e.Bit < 0 && e.First <= byte && byte <= e.Last)
            return r;
    }
    // A click on a byte that holds only other bits still finds one of those rows.
    return any_bit;
}

QString TMemory_Map_View::Hint_At(QPointF p) const
{
    const TMemory_Map_Layout& l = Layout_Now();
    int m = 0, byte = 0, bit = 0;
    if (!l.Place_At(p, m, byte, bit))
        return {};
    const TMemory_Occupancy& occ = Memories[size_t(m)];
    // The last line may be shorter than a full line; points past the memory's end give no hint.
    if (byte >= occ.Size)
        return {};
    QStringList lines;
    TBACnet_Table table = TBACnet_Table::Read;
    const int r = Row_At(p, table);
    if (r >= 0) {
        const TBACnet_Extent& e = occ.Extents[size_t(r)];
        // Rows are shown numbered from 1.
        lines << Texts.Row.arg(Texts.Table[size_t(m)]).arg(r + 1) + QStringLiteral(": ") +
                     Memory_Map_Quoted(occ.Types.at(r)) + QLatin1Char(' ') + Memory_Map_Quoted(occ.Names.at(r)) +
                     QStringLiteral(", ") + Place_Text(Texts, e);
        const QList<int> others = BACnet_Overlapping_Rows(occ.Extents, r);
        if (!others.isEmpty())
            lines << BACnet_Overlap_Hint(Texts.Shared, others);
        if (occ.Unfed[size_t(r)])
            lines << Texts.Unfed;
    } else if (occ.Use.Free(byte)) {
        lines << Texts.Free_Byte.arg(byte);
    }
    // The IEC values placed in this byte.
    constexpr int Shown = 10;
    int listed = 0;
    for (size_t k = 0; k < occ.Values.size(); ++k) {
        const TIEC_Memory_Value& v = Values[size_t(occ.Values[k])];
        if (!v.Placed() || v.Position != byte)
            continue;
        // At most ten values are listed, followed by "..." for the rest.
        if (++listed > Shown) {
            lines << QStringLiteral("...");
            break;
        }
        const QString at = QStringLiteral("%1.%2").arg(v.Position).arg(v.Bit);
        // A value outside any data set (Data_Set < 0) uses the Variable text; a value in a set
        // uses the Member text, with the set also numbered from 1.
        QString line = v.Data_Set < 0 ? Texts.Variable.arg(v.Item + 1).arg(v.Reference, at)
                                      : Texts.Member.arg(v.Data_Set + 1).arg(v.Item + 1).arg(v.Reference, at);
        if (occ.Unexposed[k])
            line += QStringLiteral(" - ") + Texts.Unexposed;
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

void TMemory_Map_View::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    TBACnet_Table table = TBACnet_Table::Read;
    const int r = Row_At(event->position(), table);
    // Only a left click on a byte block or a bit emits; clicks on free bytes do nothing.
    if (r >= 0)
        emit Row_Clicked(table, r);
}

bool TMemory_Map_View::event(QEvent* event)
{
    // Tooltips are built on demand from the pointer's place; an empty hint hides any tooltip, and
    // the event is treated as handled in either case.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = Hint_At(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

QByteArray TMemory_Map_View::Svg_Picture(const QString& title) const
{
    const TMemory_Map_Layout& l = Layout_Now();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // At 96 dots per inch the stated size is the picture's size in CSS
    // pixels, as browsers and drawing programs read it.
    svg.setResolution(96);
    svg.setSize(l.Size);
    svg.setViewBox(QRect(QPoint(0, 0), l.Size));
    svg.setTitle(title);
    {
        QPainter p(&svg);
        p.fillRect(QRect(QPoint(0, 0), l.Size), Qt::white);
        Paint_Memory_Map(p, Scene(), l, font());
    }
    return buffer.data();
}

QByteArray TMemory_Map_View::Png_Picture() const
{
    const TMemory_Map_Layout& l = Layout_Now();
    // RGB32 with a white fill, so the PNG has no transparency.
    QImage image(l.Size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        Paint_Memory_Map(p, Scene(), l, font());
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// ---------------------------------------------------------------------------

TMemory_Map_Page::TMemory_Map_Page(TApp_State& state, TBACnet_Grid_Model* read, TBACnet_Grid_Model* write,
                                   QWidget* parent)
    : QWidget(parent), State(state)
{
    setObjectName(QStringLiteral("TS_Memory_Map"));
    Btn_Save_Picture = new QPushButton(this);
    Btn_Save_Picture->setObjectName(QStringLiteral("Btn_Save_Picture"));
    Btn_Save_Picture->setAutoDefault(false);
    L_Help = new QLabel(this);
    L_Help->setObjectName(QStringLiteral("L_Help"));
    L_Help->setWordWrap(true);
    L_IEC = new QLabel(this);
    L_IEC->setObjectName(QStringLiteral("L_IEC"));
    L_IEC->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // No parent is given here; setWidget below makes the scroll area the view's owner.
    View = new TMemory_Map_View(read, write);
    Scroll = new QScrollArea(this);
    Scroll->setObjectName(QStringLiteral("Memory_Map_Scroll"));
    Scroll->setWidget(View);
    // Not resizable: the view keeps the fixed size Refresh gives it, and the scroll bars cover the
    // rest.
    Scroll->setWidgetResizable(false);
    Scroll->setBackgroundRole(QPalette::Base);
    // Viewport resizes drive the fitted width, and the view's wheel events drive the zoom.
    Scroll->viewport()->installEventFilter(this);
    View->installEventFilter(this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(Btn_Save_Picture);
    bar->addWidget(L_Help, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(L_IEC);
    layout->addWidget(Scroll, 1);

    connect(Btn_Save_Picture, &QPushButton::clicked, this, &TMemory_Map_Page::Btn_Save_PictureClick);
    connect(View, &TMemory_Map_View::Row_Clicked, this, &TMemory_Map_Page::Row_Clicked);
    Set_Lang();
}

void TMemory_Map_Page::Set_Lang()
{
    Btn_Save_Picture->setText(State.Text(Text_Map_Save));
    Btn_Save_Picture->setToolTip(State.Text(Text_Map_Save_Hint));
    L_Help->setText(State.Text(Text_Map_Help));
    View->setAccessibleName(State.Text(Text_Map_Accessible));
    Scroll->setAccessibleName(State.Text(Text_Map_Accessible));
    TMemory_Map_Texts texts;
    texts.Set_Lang(State);
    View->Set_Texts(texts);
    Show_IEC_State();
}

void TMemory_Map_Page::Load_IEC(const QString& path)
{
    std::vector<TIEC_Memory_Value> values;
    IEC_Problem.clear();
    // A failed load keeps the error's message and clears the values, and the view is told the
    // values are not known.
    try {
        Load_IEC_Memory_Values(path, values);
    } catch (const TTessitor_Error& e) {
        IEC_Problem = e.message();
        values.clear();
    }
    View->Set_IEC_Values(std::move(values), IEC_Problem.isEmpty());
    Show_IEC_State();
}

void TMemory_Map_Page::Show_IEC_State()
{
    if (!IEC_Problem.isEmpty()) {
        L_IEC->setText(State.Text(Text_Map_IEC_Unreadable) + IEC_Problem);
        return;
    }
    int read = 0, write = 0;
    for (const TIEC_Memory_Value& v : View->IEC_Values())
        ++(v.Memory == TBACnet_Table::Read ? read : write);
    L_IEC->setText(State.Text(Text_Map_IEC_Values).arg(read).arg(write));
}

void TMemory_Map_Page::Save_Picture(const QString& path) const
{
    // The suffix chooses the format, in any letter case: svg gives SVG, and anything else gives
    // PNG.
    const bool svg = QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    Write_File_Atomic(path, svg ? View->Svg_Picture(State.Text(Text_Map_Page)) : View->Png_Picture());
}

void TMemory_Map_Page::Btn_Save_PictureClick()
{
    const QString svg_filter = State.Text(Text_Map_Filter_Svg);
    const QString png_filter = State.Text(Text_Map_Filter_Png);
    QString chosen = svg_filter;
    const QString start = QDir(State.Dir_Project).filePath(QStringLiteral("Memory_Map.svg"));
    QString path = QFileDialog::getSaveFileName(this, State.Text(Text_Map_Save_Title), start,
                                                svg_filter + QStringLiteral(";;") + png_filter, &chosen);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A name without .svg or .png gets the chosen filter's suffix: "map" under the PNG filter
    // becomes "map.png", and "map.txt" under the SVG filter becomes "map.txt.svg".
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("png"))
        path += chosen == png_filter ? QStringLiteral(".png") : QStringLiteral(".svg");
    // Errors while writing arrive as TTessitor_Error and are shown to the user as a message.
    try {
        Save_Picture(path);
    } catch (const TTessitor_Error& e) {
        Show_Message(this, TMessage_Kind::Error, e.message());
    }
}

bool TMemory_Map_Page::eventFilter(QObject* object, QEvent* event)
{
    if (object == Scroll->viewport() && event->type() == QEvent::Resize) {
        View->Set_Available_Width(Scroll->viewport()->width());
    } else if (object == View && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Without Ctrl, or on a purely sideways turn, the wheel event goes on to scroll.
        if (!(wheel->modifiers() & Qt::ControlModifier) || wheel->angleDelta().y() == 0)
            return false;
        // Zoom about the pointer: the point under it stays there.
        const QPointF at = wheel->position();
        const QPoint in_viewport = View->mapTo(Scroll->viewport(), at.toPoint());
        const double before = View->Cell_Size();
        // Zoom resizes the view at once through Refresh, so the scroll bars already have their new
        // ranges when set below.
        View->Zoom(wheel->angleDelta().y() > 0);
        const double factor = View->Cell_Size() / before;
        // Say the pointer is at 400 px in the view and 100 px from the viewport's left, and cells
        // go from 16 to 20 px. The point moves to 500 px, and the bar goes to 500 - 100 = 400,
        // keeping the point under the pointer.
        Scroll->horizontalScrollBar()->setValue(int(at.x() * factor) - in_viewport.x());
        Scroll->verticalScrollBar()->setValue(int(at.y() * factor) - in_viewport.y());
        return true;
    }
    return QWidget::eventFilter(object, event);
}
