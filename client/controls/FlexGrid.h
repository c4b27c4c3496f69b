// FlexGrid: the flexible grid of the windows, a table view over a model of its own
// (texts kept by column, colours only for the cells given one), with the grid
// members the windows use: text matrix, rows and columns counted with the fixed
// ones, widths in twips, hidden columns, AddItem/RemoveItem of joined text,
// current row and column, sorting by a heading click, type-ahead search and the
// edit events, list-box selection (a selected state per row), ranges of cell
// colours, column formats and rows from lists of cell texts. Row 0 is the heading when FixedRows is 1 or more: it is the
// table's horizontal header, so it stays in view while the rows scroll.
#pragma once
#include <QColor>
#include <QElapsedTimer>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <vector>

namespace ravo {

class FlexGridModel;

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    // VSFlexGrid alignment codes that the windows use.
    enum Alignment : int {
        flexAlignLeftCenter = 1, flexAlignCenterCenter = 4, flexAlignRightCenter = 7, flexAlignGeneral = 9
    };
    enum SelectionModeSetting : int { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionListBox = 3 };
    // Column data types: a Boolean column shows its "0"/"1" cells as check boxes; a
    // Date column sorts its "dd/mm/yyyy" and "dd/mm/yyyy hh:mm[:ss]" cells by value.
    enum DataType : int { flexDTDate = 7, flexDTString = 8, flexDTBoolean = 11 };

    explicit FlexGrid(QWidget* parent = nullptr);

    // ---- Shape (counts include the fixed rows and columns) ----
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    // ---- Cells ----
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The current cell's text.
    QString Text() const { return TextMatrix(Row(), Col()); }
    void setText(const QString& text) { setTextMatrix(Row(), Col(), text); }
    // Adds a row from text joined by tabs (or by "|" when the text holds no tab);
    // at the end, or before row `index` (a data row) when given.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int row);
    // Removes every data row (the heading stays).
    void Clear();
    // Adds a row from its cell texts, each kept whole ("|" and tabs included): at the
    // end, or before row `index` (a data row) when given. Returns the new row.
    int InsertRow(const QStringList& cells, int index = -1);
    // Appends many rows at once, laying the grid out once instead of per row.
    void AppendRows(const std::vector<QStringList>& rows);
    // The same taking the rows' cells instead of sharing them.
    void AppendRows(std::vector<QStringList>&& rows);
    // The same from the cells of each column (moved in; a short or missing column
    // gives empty cells): a load read column by column makes no rows to copy.
    void AppendColumns(std::vector<std::vector<QString>>&& columns);
    // The cells that appends have moved to new storage so far: appending keeps the earlier
    // rows in place but for a bounded number of growths, so this stays within about twice
    // the cells appended.
    qint64 RelocatedCells() const;
    // Opens the editor of a cell (as a double click would), through BeforeEdit.
    void EditCell(int row, int col);

    // ---- Current cell ----
    // Current row: 0 (the heading) when no data row is current.
    int Row() const;
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    // First data row on view; setting it scrolls that row to the top.
    int TopRow() const;
    void setTopRow(int row);

    // ---- Selection ----
    // The selected state of a data row (list-box selection marks several).
    bool IsSelected(int row) const;
    void setIsSelected(int row, bool on);
    // The selected data rows, in ascending order.
    std::vector<int> SelectedRows() const;
    // The top row of the selection: -1 when nothing is selected, 0 when the
    // heading is (setRow(0) or a range from row 0), else the first selected data row.
    int FirstSelectedRow() const;
    // Selects the range of cells (whole rows in row selection), current cell r1, c1.
    void Select(int row1, int col1, int row2, int col2);

    // ---- Columns ----
    int ColWidth(int col) const;                 // twips
    void setColWidth(int col, int twips);
    bool ColHidden(int col) const { return isColumnHidden(col); }
    void setColHidden(int col, bool hidden) { setColumnHidden(col, hidden); }
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    // A mask of vb::Format applied to the numbers written in the column (the cells
    // already there are formatted again); empty for none.
    QString ColFormat(int col) const;
    void setColFormat(int col, const QString& mask);
    // flexDTBoolean: the cells keep their text ("0", "1") and show a check box, ticked
    // when the text reads true (non-zero, "True"). Any other type shows the text.
    // The type is also the column's sort type: a flexDTDate column orders its dates
    // by value (the other cells after them, as text); the others sort as SortByColumn says.
    int ColDataType(int col) const;
    void setColDataType(int col, int type);
    // Whether a cell's text reads true, as a Boolean column shows it.
    static bool TestoVero(const QString& text);
    // The cell under the pointer at the last mouse press: -1 outside the cells,
    // row 0 over the heading.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    // Text and back colours of the cells of a range (rows and columns inclusive);
    // an invalid colour goes back to the grid's own.
    void setCellForeColor(int row1, int col1, int row2, int col2, const QColor& c);
    void setCellBackColor(int row1, int col1, int row2, int col2, const QColor& c);
    QColor CellForeColor(int row, int col) const;
    QColor CellBackColor(int row, int col) const;
    // A picture in a data cell, drawn at the cell's left and centred vertically,
    // before its text; it moves with its row when the grid sorts. A null icon takes it away.
    void setCellPicture(int row, int col, const QIcon& picture);
    QIcon CellPicture(int row, int col) const;
    // A colour written as the windows' &HBBGGRR value.
    static QColor ColoreVB(quint32 bgr);
    // Sizes columns col1..col2 to their contents (heading included).
    void AutoSize(int col1, int col2 = -1);
    // Sorts the data rows by a column, ascending or descending: numbers as numbers
    // before other values, those as text without regard to case; in a flexDTDate
    // column dates by value before the other values.
    void SortByColumn(int col, bool ascending);

    // ---- Behaviour and look ----
    bool Editable() const { return m_editable; }
    // Enter on a row of the table does what a double click does (a grid whose double
    // click opens its row for editing); ApriRigaConInvio answers whether it did.
    void setInvioComeDoppioClic(bool on) { m_invioComeDoppioClic = on; }
    bool ApriRigaConInvio();
    void setEditable(bool on);
    void setSelectionModeSetting(int mode);
    // Sorting by a click on the heading, a second click reverses it.
    bool ExplorerBar() const { return m_explorerBar; }
    void setExplorerBar(bool on) { m_explorerBar = on; }
    void setBackColorFixed(const QColor& c);
    void setBackColorAlternate(const QColor& c);
    void setBackColorBkg(const QColor& c);
    // Type-ahead: typed characters search the current column from the current row;
    // the typed prefix is forgotten after this many milliseconds.
    void setTypeAheadInterval(int ms) { m_typeAheadMs = ms; }

    // Twips of a pixel with the program's font (15 with the font the layouts were drawn for).
    static double TwipsPerPixel();

    // The table's own rows and columns (the heading not counted), as the item views count.
    int rowCount() const;
    int columnCount() const;
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    void setCurrentCell(int tableRow, int col);
    void setCurrentCell(int tableRow, int col, QItemSelectionModel::SelectionFlags command);

Q_SIGNALS:
    // Current cell changed (Row/Col hold the new values).
    void RowColChange();
    void GridClick();
    void GridDblClick();
    // Before an edit starts; set cancel to keep the cell read-only.
    void BeforeEdit(int row, int col, bool& cancel);
    // Before an edited text is stored (EditText() holds it); cancel keeps the old text.
    void ValidateEdit(int row, int col, bool& cancel);
    void AfterEdit(int row, int col);
    void AfterSort(int col, bool ascending);
    // A mouse button pressed over the grid, before the grid acts on it: the button
    // (1 left, 2 right, 4 middle), Shift/Ctrl/Alt as 1/2/4, and the cell (-1, -1
    // outside the cells; row 0 over the heading).
    void MouseDown(int button, int shift, int row, int col);

public:
    // The text being committed during ValidateEdit.
    const QString& EditText() const { return m_editText; }
    void setEditText(const QString& t) { m_editText = t; }

protected:
    void changeEvent(QEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyboardSearch(const QString& search) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class FlexGridDelegate;
    friend class FlexGridModel;
    int headerRows() const { return m_fixedRows > 0 ? 1 : 0; }
    int tableRow(int row) const { return row - headerRows(); }
    void onHeaderClicked(int section);
    void onCurrentCellChanged(int row, int col, int prevRow, int prevCol);
    void applyPalette();
    bool commitEdit(int row, int col, QString& text);
    QString formatted(int col, const QString& text) const;
    void checkRange(int row1, int col1, int row2, int col2) const;
    void setCellColor(int row1, int col1, int row2, int col2, const QColor& c, bool back);

    FlexGridModel* m_model;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    int m_col = 0;
    bool m_editable = false;
    bool m_invioComeDoppioClic = false;
    bool m_explorerBar = true;
    int m_sortCol = -1;
    bool m_sortAscending = true;
    QColor m_backFixed;
    QColor m_backAlternate;
    QColor m_backBkg;
    QString m_editText;
    QString m_typeAhead;
    QElapsedTimer m_typeAheadClock;
    int m_typeAheadMs = 2000;
    bool m_syncing = false;
    bool m_captionSelected = false;   // setRow(0) or a range from the heading
    int m_mouseRow = -1;
    int m_mouseCol = -1;
};

} // namespace ravo
