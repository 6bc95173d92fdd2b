#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The table behind every grid of the program.
//
// Numbering. A grid, as the windows and the row helpers (Grid_Rows.h) speak of
// it, has a fixed header row 0 and a fixed first column 0 holding the row
// number; data rows are 1..row count - 1 and data columns 1..last column. The
// model holds only the data cells:
//
//     grid row r >= 1     <->  model row r - 1
//     grid column c >= 1  <->  model column c - 1
//     grid row 0          ==   the horizontal header (headerData, Horizontal)
//     grid column 0       ==   the vertical header: the row number r, and the
//                              corner text Row_Number_Header()
//
// so Grid_Row_Count() == rowCount() + 1 and Grid_Column_Count() ==
// columnCount() + 1. Hidden columns are model columns like any other: they
// count as data columns.
//
// Cells are plain texts; a check-box column stores "Y" (ticked) or "N" and
// shows it through Qt::CheckStateRole (ticked only for exactly "Y").

// Editor of a column.
enum class TGrid_Editor {
    Text,      // free text, up to Max_Length characters
    Read_Only, // shown, never edited
    Check_Box, // "Y" / "N", toggled without an editor
    Drop_Down, // one of Items; a text not in Items is kept until the user picks
};

// Description of one data column.
struct TGrid_Column
{
    QString Header;
    QString Hint;   // tool tip of the header cell; empty: none
    int Width = 64; // pixels
    TGrid_Editor Editor = TGrid_Editor::Text;
    QStringList Items;                 // Drop_Down entries (implicitly shared: cheap to hand around)
    int Max_Length = 0;                // Text: most characters the editor accepts; 0 = no limit
    std::optional<quint32> Background; // 0xRRGGBB; none = the window colour
    bool Hidden = false;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// Extra item roles, for the view and delegate.
enum TGrid_Role {
    Grid_Background_Role = Qt::UserRole + 1, // uint 0xRRGGBB, or invalid: none
    Grid_Editor_Role,                        // int(TGrid_Editor)
};

class TGrid_Model : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TGrid_Model(QObject* parent = nullptr);

    // --- Columns ---------------------------------------------------------
    // Replaces every column description. Existing rows keep their cells by
    // column position (cut or padded with empty texts). Resets the model.
    void Set_Columns(const QList<TGrid_Column>& columns);
    const QList<TGrid_Column>& Columns() const { return Cols; }
    // Description of model column c; c must be valid (0..columnCount()-1).
    const TGrid_Column& Column(int c) const { return Cols.at(c); }
    // Single-field updates (Set_Lang, refilled lists). Out-of-range columns are
    // ignored.
    void Set_Header(int c, const QString& text);
    void Set_Hint(int c, const QString& hint);
    void Set_Items(int c, const QStringList& items);
    void Set_Hidden(int c, bool hidden);

    // Header text and width of the row-number column (grid column 0).
    void Set_Row_Number_Column(const QString& header, int width);
    QString Row_Number_Header() const { return Row_Header; }
    int Row_Number_Width() const { return Row_Width; }

    // --- Rows (model numbering) ------------------------------------------
    // All of these reset the model in one go: no per-cell signal.
    // Set_Rows: each row is cut or padded to the column count.
    void Set_Rows(const QList<QStringList>& rows);
    // Set_Row_Count: n empty rows (n < 0 reads as 0).
    void Set_Row_Count(int n);
    // Adds n empty rows at the end without a reset, so the view keeps its
    // current cell and scroll position (n <= 0: nothing).
    void Append_Rows(int n);

    // Inserts one row before model row `row` (rowCount() appends), its
    // cells from texts (cut or padded to the column count), and removes one
    // row; the view keeps its current cell and scroll position, unlike a
    // reset. A row out of range: ignored.
    void Insert_Row(int row, const QStringList& texts = {});
    void Remove_Row(int row);
    // Replaces the count rows from model row `row` by rows (each cut or
    // padded to the column count), in one change: an equal number of rows
    // is rewritten in place (the view keeps its current cell), any other
    // number is removed and inserted. row and count are clamped to the
    // table. For undo and bulk changes, which know the rows they touch.
    void Replace_Rows(int row, int count, const QList<QStringList>& rows);
    // The texts of the count rows from model row `first` (clamped to the
    // table); count < 0: down to the last row.
    QList<QStringList> Rows_Texts(int first, int count = -1) const;

    // Text of a cell; empty for a cell outside the table.
    QString Cell(int row, int column) const;
    // Sets a cell from the program (not a user edit: Cell_Edited is not
    // emitted). Outside the table: ignored. An unchanged text emits nothing.
    void Set_Cell(int row, int column, const QString& text);
    // The texts of a row, column 0 first; empty list outside the table.
    QStringList Row_Texts(int row) const;

    // Grouping many Set_Cell calls: between Begin_Update and End_Update no
    // signal is sent; End_Update sends one dataChanged over the cells that
    // changed. Calls nest. Use TGrid_Update to keep them paired.
    void Begin_Update();
    void End_Update();

    int Grid_Row_Count() const { return rowCount() + 1; }
    int Grid_Column_Count() const { return columnCount() + 1; }

    // --- QAbstractTableModel ---------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The user's edit path (views, delegates): EditRole text for Text and
    // Drop_Down columns, CheckStateRole for Check_Box columns (writes "Y" or
    // "N"). Refuses read-only cells and other roles. Emits Cell_Edited.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A user edit changed a cell (model numbering).
    void Cell_Edited(int row, int column);
    // Sent after Cell_Edited and whatever it set off (a Length filled by a
    // type picked, say): before holds the row's texts before the edit. Undo
    // takes the row as it is now against before, so one user edit is one
    // step with everything it filled.
    void Row_Edited(int row, int column, const QStringList& before);
    // Widths or hidden flags changed: the view re-applies them.
    void Columns_Changed();

protected:
    // Where the texts live. By default the model keeps them itself; a model
    // that shows a list of records of its own overrides all six below, so
    // that its records stay the one copy of the texts. The model calls them
    // only within rowCount() and columnCount(), and resets or signals around
    // them.
    virtual int Stored_Rows() const;
    // The columnCount() texts of a row, contiguous.
    virtual QString* Row_Cells(int row);
    virtual const QString* Row_Cells(int row) const;
    // n empty rows in place of every row.
    virtual void Store_Rows(int n);
    // n empty rows before row (row == rowCount(): at the end); one row out.
    virtual void Store_Insert(int row, int n);
    virtual void Store_Remove(int row);
    // Replaces every row at once, as a reset: replace changes the store.
    void Reset_Rows(const std::function<void()>& replace);

private:
    bool Is_Cell(const QModelIndex& index) const;
    void Touch(int row, int column);
    void Clear_Dirty();
    QString& At(int row, int column) { return Row_Cells(row)[column]; }
    const QString& At(int row, int column) const { return Row_Cells(row)[column]; }
    void Shift_Dirty(int row);

    QList<TGrid_Column> Cols;
    QList<QString> Cells; // the model's own store: row-major, Own_Rows * Cols.size()
    int Own_Rows = 0;
    QString Row_Header = QStringLiteral("N");
    int Row_Width = 40;

    int Update_Depth = 0;
    int Dirty_Top = -1, Dirty_Bottom = -1, Dirty_Left = -1, Dirty_Right = -1;
};

// Keeps Begin_Update / End_Update paired over a scope.
class TGrid_Update
{
public:
    explicit TGrid_Update(TGrid_Model& model) : Model(model) { Model.Begin_Update(); }
    ~TGrid_Update() { Model.End_Update(); }
    TGrid_Update(const TGrid_Update&) = delete;
    TGrid_Update& operator=(const TGrid_Update&) = delete;

private:
    TGrid_Model& Model;
};
