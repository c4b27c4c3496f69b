// FlexGrid: see the header. Rows are QTableWidget rows shifted by the heading.
#include "FlexGrid.h"
#include "runtime/VbRuntime.h"
#include <QEvent>
#include <QSignalBlocker>
#include <QScrollBar>
#include <set>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStyledItemDelegate>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace ravo {

namespace {

// A text read as a number with the Italian separators ("1.234,50", "-3"), or none.
std::optional<double> numberOf(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*-?(\\d{1,3}(\\.\\d{3})+|\\d+)?(,\\d+)?\\s*$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || !re.match(t).hasMatch()) return std::nullopt;
    QString n = t;
    n.remove(QLatin1Char('.'));
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = n.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

} // namespace

class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* le = qobject_cast<QLineEdit*>(editor);
        if (!le) { QStyledItemDelegate::setModelData(editor, model, index); return; }
        QString text = le->text();
        const int row = index.row() + m_grid->headerRows();
        if (!m_grid->commitEdit(row, index.column(), text)) return;
        model->setData(index, text, Qt::EditRole);
        Q_EMIT m_grid->AfterEdit(row, index.column());
    }

private:
    FlexGrid* m_grid;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setDefaultSectionSize(std::max(18, fontMetrics().height() + 4));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new FlexGridDelegate(this));
    setWordWrap(false);
    setColumnCount(2);
    setRowCount(0);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &FlexGrid::onHeaderClicked);
    connect(this, &QTableWidget::currentCellChanged, this, &FlexGrid::onCurrentCellChanged);
    connect(this, &QTableWidget::cellClicked, this, [this](int, int) { Q_EMIT GridClick(); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Q_EMIT GridDblClick(); });
    m_typeAheadClock.start();
    // The highlighted row shows also when the grid has not the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

double FlexGrid::TwipsPerPixel() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

// ---- Shape ----

int FlexGrid::Rows() const { return rowCount() + headerRows(); }

void FlexGrid::setRows(int rows) { setRowCount(std::max(0, rows - headerRows())); }

void FlexGrid::setCols(int cols) {
    const int old = columnCount();
    setColumnCount(std::max(0, cols));
    for (int c = old; c < cols; ++c)
        if (!horizontalHeaderItem(c)) setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    if (m_col >= cols) m_col = std::max(0, cols - 1);
}

void FlexGrid::setFixedRows(int n) {
    const int before = headerRows();
    m_fixedRows = std::max(0, n);
    const int after = headerRows();
    if (before == after) return;
    if (after == 1) {
        // The first data row becomes the heading.
        if (rowCount() > 0) {
            for (int c = 0; c < columnCount(); ++c) {
                QTableWidgetItem* it = item(0, c);
                setHorizontalHeaderItem(c, new QTableWidgetItem(it ? it->text() : QString()));
            }
            removeRow(0);
        }
        horizontalHeader()->show();
    } else {
        insertRow(0);
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* h = horizontalHeaderItem(c);
            setItem(0, c, new QTableWidgetItem(h ? h->text() : QString()));
        }
        horizontalHeader()->hide();
    }
}

void FlexGrid::setFixedCols(int n) {
    m_fixedCols = std::max(0, n);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c)) styleItem(it, r + headerRows(), c);
}

// ---- Cells ----

QTableWidgetItem* FlexGrid::itemFor(int row, int col, bool create) {
    if (row < 0 || col < 0 || col >= columnCount() || row >= Rows())
        throw std::out_of_range("FlexGrid: subscript out of range");
    if (row < headerRows()) {
        QTableWidgetItem* h = horizontalHeaderItem(col);
        if (!h && create) { h = new QTableWidgetItem(QString()); setHorizontalHeaderItem(col, h); }
        return h;
    }
    QTableWidgetItem* it = item(tableRow(row), col);
    if (!it && create) {
        it = new QTableWidgetItem(QString());
        styleItem(it, row, col);
        setItem(tableRow(row), col, it);
    }
    return it;
}

QString FlexGrid::TextMatrix(int row, int col) const {
    if (row < 0 || col < 0 || col >= columnCount() || row >= Rows())
        throw std::out_of_range("FlexGrid: subscript out of range");
    const QTableWidgetItem* it = row < headerRows() ? horizontalHeaderItem(col) : item(tableRow(row), col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    QTableWidgetItem* it = itemFor(row, col, true);
    it->setText(row < headerRows() ? text : formatted(col, text));
    if (row >= headerRows()) styleItem(it, row, col);
}

void FlexGrid::styleItem(QTableWidgetItem* it, int row, int col) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool fixed = row < m_fixedRows || col < m_fixedCols;
    if (m_editable && !fixed) f |= Qt::ItemIsEditable;
    it->setFlags(f);
    if (fixed && m_backFixed.isValid()) it->setBackground(m_backFixed);
    const int align = ColAlignment(col);
    Qt::Alignment a = Qt::AlignVCenter;
    switch (align) {
    case flexAlignLeftCenter: a |= Qt::AlignLeft; break;
    case flexAlignCenterCenter: a |= Qt::AlignHCenter; break;
    case flexAlignRightCenter: a |= Qt::AlignRight; break;
    default: a |= numberOf(it->text()) ? Qt::AlignRight : Qt::AlignLeft; break;
    }
    it->setTextAlignment(int(a));
}

void FlexGrid::AddItem(const QString& itemText, int index) {
    const QStringList parts = itemText.contains(QLatin1Char('\t')) ? itemText.split(QLatin1Char('\t'))
                                                                  : itemText.split(QLatin1Char('|'));
    int r = (index < headerRows() || index > Rows() || index < 0) ? rowCount() : tableRow(index);
    if (index >= 0 && index < headerRows()) r = 0;
    insertRow(r);
    fillRow(r, parts);
}

void FlexGrid::fillRow(int r, const QStringList& cells) {
    for (int c = 0; c < columnCount(); ++c) {
        auto* it = new QTableWidgetItem(c < cells.size() ? formatted(c, cells.at(c)) : QString());
        styleItem(it, r + headerRows(), c);
        setItem(r, c, it);
    }
}

int FlexGrid::InsertRow(const QStringList& cells, int index) {
    const int r = (index < headerRows() || index >= Rows()) ? rowCount() : tableRow(index);
    insertRow(r);
    fillRow(r, cells);
    return r + headerRows();
}

void FlexGrid::AppendRows(const std::vector<QStringList>& rows) {
    if (rows.empty()) return;
    const bool updates = updatesEnabled();
    const bool sorting = isSortingEnabled();
    setUpdatesEnabled(false);
    setSortingEnabled(false);
    const int first = rowCount();
    setRowCount(first + int(rows.size()));
    {
        // One change notice for the whole batch rather than one per cell.
        const QSignalBlocker quiet(model());
        for (size_t i = 0; i < rows.size(); ++i) fillRow(first + int(i), rows[i]);
    }
    if (columnCount() > 0)
        Q_EMIT model()->dataChanged(model()->index(first, 0), model()->index(rowCount() - 1, columnCount() - 1));
    setSortingEnabled(sorting);
    setUpdatesEnabled(updates);
}

void FlexGrid::RemoveItem(int row) {
    if (row < headerRows() || row >= Rows()) throw std::out_of_range("FlexGrid: subscript out of range");
    removeRow(tableRow(row));
}

void FlexGrid::Clear() { setRowCount(0); }

// ---- Current cell ----

int FlexGrid::Row() const {
    const int r = currentRow();
    if (r < 0) return headerRows() ? 0 : -1;
    return r + headerRows();
}

void FlexGrid::setRow(int row) {
    if (row < headerRows()) {
        m_syncing = true;
        setCurrentCell(-1, -1);
        clearSelection();
        m_syncing = false;
        m_captionSelected = headerRows() > 0;
        Q_EMIT RowColChange();
        return;
    }
    if (row >= Rows()) throw std::out_of_range("FlexGrid: subscript out of range");
    m_captionSelected = false;
    setCurrentCell(tableRow(row), std::min(m_col, std::max(0, columnCount() - 1)));
}

int FlexGrid::TopRow() const { return verticalScrollBar()->value() + headerRows(); }

void FlexGrid::setTopRow(int row) {
    if (row < headerRows() || row >= Rows()) throw std::out_of_range("FlexGrid: subscript out of range");
    verticalScrollBar()->setValue(tableRow(row));
}

// ---- Selection ----

bool FlexGrid::IsSelected(int row) const {
    if (row < headerRows() || row >= Rows()) throw std::out_of_range("FlexGrid: subscript out of range");
    return selectionModel()->rowIntersectsSelection(tableRow(row), QModelIndex());
}

void FlexGrid::setIsSelected(int row, bool on) {
    if (row < headerRows() || row >= Rows()) throw std::out_of_range("FlexGrid: subscript out of range");
    if (columnCount() == 0) return;
    const int r = tableRow(row);
    const QItemSelection sel(model()->index(r, 0), model()->index(r, columnCount() - 1));
    selectionModel()->select(sel, on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    if (on) m_captionSelected = false;
}

std::vector<int> FlexGrid::SelectedRows() const {
    std::set<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedIndexes()) rows.insert(i.row() + headerRows());
    return std::vector<int>(rows.begin(), rows.end());
}

int FlexGrid::FirstSelectedRow() const {
    const std::vector<int> rows = SelectedRows();
    if (!rows.empty()) return rows.front();
    return m_captionSelected ? 0 : -1;
}

void FlexGrid::checkRange(int row1, int col1, int row2, int col2) const {
    if (row1 < 0 || row2 < 0 || col1 < 0 || col2 < 0 || row1 >= Rows() || row2 >= Rows() || col1 >= columnCount() ||
        col2 >= columnCount())
        throw std::out_of_range("FlexGrid: subscript out of range");
}

void FlexGrid::Select(int row1, int col1, int row2, int col2) {
    checkRange(row1, col1, row2, col2);
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    m_syncing = true;
    clearSelection();
    m_syncing = false;
    m_captionSelected = row1 < headerRows();
    const int first = std::max(row1, headerRows());
    if (first > row2) {
        setRow(0);
        return;
    }
    m_col = col1;
    setCurrentCell(tableRow(first), col1, QItemSelectionModel::NoUpdate);
    const bool rows = selectionBehavior() == QAbstractItemView::SelectRows;
    const QItemSelection sel(model()->index(tableRow(first), rows ? 0 : col1),
                             model()->index(tableRow(row2), rows ? columnCount() - 1 : col2));
    selectionModel()->select(sel, QItemSelectionModel::Select);
}

void FlexGrid::setCol(int col) {
    if (col < 0 || col >= columnCount()) throw std::out_of_range("FlexGrid: subscript out of range");
    m_col = col;
    if (currentRow() >= 0) setCurrentCell(currentRow(), col);
    else Q_EMIT RowColChange();
}

void FlexGrid::onCurrentCellChanged(int row, int col, int, int) {
    if (col >= 0) m_col = col;
    if (m_syncing) return;
    if (row >= 0) m_captionSelected = false;
    Q_EMIT RowColChange();
}

// ---- Columns ----

int FlexGrid::ColWidth(int col) const { return int(columnWidth(col) * TwipsPerPixel() + 0.5); }

void FlexGrid::setColWidth(int col, int twips) { setColumnWidth(col, std::max(0, int(twips / TwipsPerPixel() + 0.5))); }

int FlexGrid::ColAlignment(int col) const {
    const QTableWidgetItem* h = horizontalHeaderItem(col);
    const QVariant v = h ? h->data(Qt::UserRole + 1) : QVariant();
    return v.isValid() ? v.toInt() : int(flexAlignGeneral);
}

void FlexGrid::setColAlignment(int col, int alignment) {
    QTableWidgetItem* h = horizontalHeaderItem(col);
    if (!h) { h = new QTableWidgetItem(QString()); setHorizontalHeaderItem(col, h); }
    h->setData(Qt::UserRole + 1, alignment);
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, col)) styleItem(it, r + headerRows(), col);
}

QString FlexGrid::ColFormat(int col) const {
    const QTableWidgetItem* h = horizontalHeaderItem(col);
    return h ? h->data(Qt::UserRole + 2).toString() : QString();
}

void FlexGrid::setColFormat(int col, const QString& mask) {
    if (col < 0 || col >= columnCount()) throw std::out_of_range("FlexGrid: subscript out of range");
    QTableWidgetItem* h = horizontalHeaderItem(col);
    if (!h) { h = new QTableWidgetItem(QString()); setHorizontalHeaderItem(col, h); }
    h->setData(Qt::UserRole + 2, mask);
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, col)) it->setText(formatted(col, it->text()));
}

// A number of the column formatted with its mask; other text as it is.
QString FlexGrid::formatted(int col, const QString& text) const {
    const QString mask = ColFormat(col);
    if (mask.isEmpty() || text.trimmed().isEmpty()) return text;
    const std::optional<double> n = numberOf(text);
    if (!n) return text;
    return vb::Format(Variant(*n), mask);
}

QColor FlexGrid::ColoreVB(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

void FlexGrid::setCellForeColor(int row1, int col1, int row2, int col2, const QColor& c) {
    checkRange(row1, col1, row2, col2);
    for (int r = std::max(std::min(row1, row2), headerRows()); r <= std::max(row1, row2); ++r)
        for (int col = std::min(col1, col2); col <= std::max(col1, col2); ++col)
            itemFor(r, col, true)->setForeground(c.isValid() ? QBrush(c) : QBrush());
}

void FlexGrid::setCellBackColor(int row1, int col1, int row2, int col2, const QColor& c) {
    checkRange(row1, col1, row2, col2);
    for (int r = std::max(std::min(row1, row2), headerRows()); r <= std::max(row1, row2); ++r)
        for (int col = std::min(col1, col2); col <= std::max(col1, col2); ++col)
            itemFor(r, col, true)->setBackground(c.isValid() ? QBrush(c) : QBrush());
}

QColor FlexGrid::CellForeColor(int row, int col) const {
    checkRange(row, col, row, col);
    const QTableWidgetItem* it = row < headerRows() ? horizontalHeaderItem(col) : item(tableRow(row), col);
    const QBrush b = it ? it->foreground() : QBrush();
    return b.style() == Qt::NoBrush ? palette().color(QPalette::Text) : b.color();
}

QColor FlexGrid::CellBackColor(int row, int col) const {
    checkRange(row, col, row, col);
    const QTableWidgetItem* it = row < headerRows() ? horizontalHeaderItem(col) : item(tableRow(row), col);
    const QBrush b = it ? it->background() : QBrush();
    return b.style() == Qt::NoBrush ? palette().color(QPalette::Base) : b.color();
}

void FlexGrid::AutoSize(int col1, int col2) {
    if (col2 < 0) col2 = col1;
    for (int c = col1; c <= col2 && c < columnCount(); ++c) {
        resizeColumnToContents(c);
        const QTableWidgetItem* h = horizontalHeaderItem(c);
        if (h) {
            const int hw = fontMetrics().horizontalAdvance(h->text()) + 16;
            if (columnWidth(c) < hw) setColumnWidth(c, hw);
        }
    }
}

void FlexGrid::SortByColumn(int col, bool ascending) {
    if (col < 0 || col >= columnCount() || rowCount() < 2) return;
    const int n = rowCount(), cols = columnCount();
    const int curRow = currentRow();
    std::vector<std::vector<QTableWidgetItem*>> rows(static_cast<size_t>(n), std::vector<QTableWidgetItem*>(static_cast<size_t>(cols)));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < cols; ++c) rows[size_t(r)][size_t(c)] = takeItem(r, c);
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[size_t(i)] = i;
    auto key = [&](int r) { QTableWidgetItem* it = rows[size_t(r)][size_t(col)]; return it ? it->text() : QString(); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QString ta = key(a), tb = key(b);
        const auto na = numberOf(ta), nb = numberOf(tb);
        int cmp;
        if (na && nb) cmp = *na < *nb ? -1 : (*na > *nb ? 1 : 0);
        else if (na != nb && (na || nb)) cmp = na ? -1 : 1;   // numbers before text
        else cmp = QString::compare(ta, tb, Qt::CaseInsensitive);
        return ascending ? cmp < 0 : cmp > 0;
    });
    int newCur = -1;
    for (int r = 0; r < n; ++r) {
        const int src = order[size_t(r)];
        if (src == curRow) newCur = r;
        for (int c = 0; c < cols; ++c) setItem(r, c, rows[size_t(src)][size_t(c)]);
    }
    if (newCur >= 0) setCurrentCell(newCur, m_col);
    m_sortCol = col;
    m_sortAscending = ascending;
    Q_EMIT AfterSort(col, ascending);
}

void FlexGrid::onHeaderClicked(int section) {
    m_col = section;
    if (!m_explorerBar) { Q_EMIT RowColChange(); return; }
    const bool asc = !(m_sortCol == section && m_sortAscending);
    SortByColumn(section, asc);
}

// ---- Behaviour and look ----

void FlexGrid::setEditable(bool on) {
    m_editable = on;
    setEditTriggers(on ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed)
                       : QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c)) styleItem(it, r + headerRows(), c);
}

void FlexGrid::setSelectionModeSetting(int mode) {
    switch (mode) {
    case flexSelectionFree:
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setSelectionMode(QAbstractItemView::SingleSelection);
        break;
    case flexSelectionListBox:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    default:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        break;
    }
}

void FlexGrid::setBackColorFixed(const QColor& c) {
    m_backFixed = c;
    horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }").arg(c.name()));
}

void FlexGrid::setBackColorAlternate(const QColor& c) {
    m_backAlternate = c;
    setAlternatingRowColors(c.isValid());
    applyPalette();
}

void FlexGrid::setBackColorBkg(const QColor& c) {
    m_backBkg = c;
    applyPalette();
}

void FlexGrid::applyPalette() {
    QPalette p = palette();
    if (m_backAlternate.isValid()) p.setColor(QPalette::AlternateBase, m_backAlternate);
    if (m_backBkg.isValid()) p.setColor(QPalette::Window, m_backBkg);
    setPalette(p);
    if (m_backBkg.isValid()) {
        viewport()->setAutoFillBackground(true);
        QPalette vp = viewport()->palette();
        vp.setColor(QPalette::Window, m_backBkg);
        viewport()->setPalette(vp);
    }
}

// A disabled grid shows grey like the other disabled controls.
void FlexGrid::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        QPalette p = viewport()->palette();
        const QColor grigio = palette().color(QPalette::Active, QPalette::Window);
        p.setColor(QPalette::Disabled, QPalette::Base, grigio);
        p.setColor(QPalette::Disabled, QPalette::Window, grigio);
        p.setColor(QPalette::Disabled, QPalette::AlternateBase, grigio);
        viewport()->setPalette(p);
        QPalette g = palette();
        g.setColor(QPalette::Disabled, QPalette::Base, grigio);
        g.setColor(QPalette::Disabled, QPalette::AlternateBase, grigio);
        setPalette(g);
    }
    QTableWidget::changeEvent(e);
}

// ---- Editing ----

bool FlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!m_editable || !index.isValid()) return false;
    if (trigger != QAbstractItemView::AllEditTriggers && !(editTriggers() & trigger)) return false;
    const int row = index.row() + headerRows();
    if (row < m_fixedRows || index.column() < m_fixedCols) return false;
    bool cancel = false;
    Q_EMIT BeforeEdit(row, index.column(), cancel);
    if (cancel) return false;
    return QTableWidget::edit(index, trigger, event);
}

bool FlexGrid::commitEdit(int row, int col, QString& text) {
    m_editText = text;
    bool cancel = false;
    Q_EMIT ValidateEdit(row, col, cancel);
    if (cancel) return false;
    text = m_editText;
    return true;
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    // Enter is the window's key (OK of a list); the grid does not move on it.
    if (!m_editable && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) { e->ignore(); return; }
    QTableWidget::keyPressEvent(e);
}

void FlexGrid::keyboardSearch(const QString& search) {
    if (search.isEmpty() || rowCount() == 0) return;
    if (m_typeAheadClock.restart() > m_typeAheadMs) m_typeAhead.clear();
    m_typeAhead += search;
    const int start = std::max(0, currentRow());
    for (int i = 0; i < rowCount(); ++i) {
        const int r = (start + i) % rowCount();
        const QTableWidgetItem* it = item(r, m_col);
        if (it && it->text().startsWith(m_typeAhead, Qt::CaseInsensitive)) {
            setCurrentCell(r, m_col);
            return;
        }
    }
}

} // namespace ravo
