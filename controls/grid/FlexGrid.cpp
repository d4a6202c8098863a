/*
 * Draws a scrollable text grid as one QWidget and turns mouse and key events into signals that
 * carry numeric button, shift and key codes and positions in twips. Cell texts, colours and fonts
 * lie in rows of cells, with separate lists for row data, column widths and alignments that must
 * keep the same counts. Painting, hit testing and the position queries go through one rectangle
 * calculation based on the fixed rows and columns and the first scrolled row and column, so they
 * agree on where a cell is. Setters finish by asking for a repaint, which is held back while
 * redraw is off.
 */
#include "FlexGrid.h"

#include "Twips.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace {

// Widths the grid takes for a column nobody sized, as the control's default.
constexpr qint32 defaultColWidthTwips = 960;

// Emptied rows kept for the next fill when a grid shrinks.
constexpr qint32 maxSpareRows = 256;

// The bits add up, so Shift with Ctrl gives 3 and all three modifiers give 7.
int shiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Takes the one button that caused an event; a button other than these three gives 0.
int buttonOf(Qt::MouseButton b)
{
    return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
}

// The key codes the screens test: Qt's keys for the keys of a keyboard's
// control block and letters, as the original's key codes.
int vbKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    default: break;
    }
    // F1 gives 112 and the rest follow in order, so F12 is 112 + 11 = 123.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    // Qt numbers digits and capital letters by their character codes, so A passes through as 65.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    return qtKey & 0xFFFF;
}

} // namespace

// Mouse tracking delivers moves with no button held, which keeps the row and column under the
// mouse current. The opaque attribute stops Qt from clearing the background, so paintEvent has to
// fill the whole widget itself. Columns are set before rows because new rows are created with the
// column count of that moment.
FlexGrid::FlexGrid(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_backColorFixed = palette().color(QPalette::Button);
    setCols(2);
    setRows(2);
}

// m_cells may hold more rows than m_rows: rows cut off stay behind as emptied spares, and a later
// growth takes them back before it appends new ones. Code that walks the grid must therefore count
// by the row count and not by the size of m_cells.
void FlexGrid::setRows(qint32 rows)
{
    rows = qMax(rows, 0);
    const qint32 old = m_rows;
    if (rows < old) {
        // Rows cut off are emptied now because growing again reuses them as they are; without
        // this, old texts and colours would reappear.
        for (qint32 r = rows; r < old; ++r) {
            for (Cell& c : m_cells[r])
                c.clear();
        }
        // Spare rows beyond a page's worth would only hold memory.
        const qint32 kept = qMax(rows, maxSpareRows);
        // Going from 1000 rows to 10 keeps 256 of them, so growing to 200 afterwards allocates no
        // cells.
        if (m_cells.size() > kept)
            m_cells.resize(kept);
    } else {
        for (qint32 r = qint32(m_cells.size()); r < rows; ++r)
            m_cells.append(QVector<Cell>(m_cols));
    }
    m_rows = rows;
    // Row data has no spares: the values of rows cut off are lost, and added rows start at 0.
    m_rowData.resize(rows);
    for (qint32 r = old; r < rows; ++r)
        m_rowData[r] = 0;
    if (m_fixedRows > rows)
        m_fixedRows = rows;
    // The current row is pulled back inside the grid directly, without the LeaveCell, RowColChange
    // and EnterCell signals that changeCurrent sends.
    if (m_row >= rows)
        m_row = qMax(rows - 1, 0);
    if (m_topRow >= rows || m_topRow < m_fixedRows)
        m_topRow = qMin(m_fixedRows, qMax(rows - 1, 0));
    repaintIfDrawing();
}

void FlexGrid::setCols(qint32 cols)
{
    cols = qMax(cols, 0);
    m_cols = cols;
    // The spare rows are resized too, since setRows hands them out again without checking their
    // width.
    for (QVector<Cell>& row : m_cells) {
        if (row.size() != cols)
            row.resize(cols);
    }
    const qsizetype old = m_colWidth.size();
    m_colWidth.resize(cols);
    m_colAlign.resize(cols);
    // -1 marks a column nobody sized, which ColWidth reports as the default width.
    for (qsizetype c = old; c < cols; ++c)
        m_colWidth[c] = -1;
    if (m_fixedCols > cols)
        m_fixedCols = cols;
    if (m_col >= cols)
        m_col = qMax(cols - 1, 0);
    if (m_leftCol >= cols || m_leftCol < m_fixedCols)
        m_leftCol = qMin(m_fixedCols, qMax(cols - 1, 0));
    repaintIfDrawing();
}

void FlexGrid::setFixedRows(qint32 rows)
{
    m_fixedRows = qBound(0, rows, Rows());
    // The first scrolled row must not lie inside the fixed ones, or cellRect would leave a gap:
    // with 2 fixed rows and a top row of 0, row 2 would be placed 4 row heights down and not 2.
    if (m_topRow < m_fixedRows)
        m_topRow = m_fixedRows;
    repaintIfDrawing();
}

void FlexGrid::setFixedCols(qint32 cols)
{
    m_fixedCols = qBound(0, cols, m_cols);
    if (m_leftCol < m_fixedCols)
        m_leftCol = m_fixedCols;
    repaintIfDrawing();
}

// Does nothing when the cell stays the same. LeaveCell goes out while the old cell is still
// current, and RowColChange and EnterCell once the new one is, so slots can save the old cell and
// then load the new. There is no range check here; callers pass a cell that exists.
void FlexGrid::changeCurrent(qint32 row, qint32 col)
{
    if (row == m_row && col == m_col)
        return;
    emit LeaveCell();
    m_row = row;
    m_col = col;
    emit RowColChange();
    emit EnterCell();
    repaintIfDrawing();
}

// A row outside the grid is ignored, not moved to the nearest valid one as setTopRow does.
void FlexGrid::setRow(qint32 row)
{
    if (row < 0 || row >= Rows())
        return;
    changeCurrent(row, m_col);
}

void FlexGrid::setCol(qint32 col)
{
    if (col < 0 || col >= m_cols)
        return;
    changeCurrent(m_row, col);
}

void FlexGrid::setTopRow(qint32 row)
{
    // With 1 fixed row out of 10, -5 becomes 1 and 50 becomes 9. The inner qMin keeps the lower
    // bound from passing the upper one when all rows are fixed, which qBound requires. Scroll is
    // emitted even if the row did not change.
    m_topRow = qBound(qMin(m_fixedRows, qMax(Rows() - 1, 0)), row, qMax(Rows() - 1, 0));
    emit Scroll();
    repaintIfDrawing();
}

void FlexGrid::setLeftCol(qint32 col)
{
    m_leftCol = qBound(qMin(m_fixedCols, qMax(m_cols - 1, 0)), col, qMax(m_cols - 1, 0));
    emit Scroll();
    repaintIfDrawing();
}

// Switch it off around a long fill so that the setters schedule no repaints; switching it on
// schedules one for all the changes. Paint events that Qt sends for other reasons are still drawn
// meanwhile.
void FlexGrid::setRedraw(bool on)
{
    m_redraw = on;
    if (on)
        update();
}

void FlexGrid::repaintIfDrawing()
{
    if (m_redraw)
        update();
}

// The bounds check shared by the cell accessors. It tests against the row count, so spare rows
// cannot be reached, and the pointer holds only until rows or columns are added or removed.
FlexGrid::Cell* FlexGrid::cell(qint32 row, qint32 col)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= m_cols)
        return nullptr;
    return &m_cells[row][col];
}

const FlexGrid::Cell* FlexGrid::cell(qint32 row, qint32 col) const
{
    return const_cast<FlexGrid*>(this)->cell(row, col);
}

QString FlexGrid::TextMatrix(qint32 row, qint32 col) const
{
    const Cell* c = cell(row, col);
    return c ? c->text : QString();
}

void FlexGrid::setTextMatrix(qint32 row, qint32 col, const QString& text)
{
    if (Cell* c = cell(row, col)) {
        c->text = text;
        repaintIfDrawing();
    }
}

// The text is moved only when the cell exists; otherwise the caller's string is left untouched.
void FlexGrid::setTextMatrix(qint32 row, qint32 col, QString&& text)
{
    if (Cell* c = cell(row, col)) {
        c->text = std::move(text);
        repaintIfDrawing();
    }
}

qint64 FlexGrid::RowData(qint32 row) const
{
    return row >= 0 && row < Rows() ? m_rowData[row] : 0;
}

void FlexGrid::setRowData(qint32 row, qint64 data)
{
    if (row >= 0 && row < Rows())
        m_rowData[row] = data;
}

// A negative index, or one past the end, appends after the last row and ahead of the spare ones.
// The item is split at tabs: with 3 columns, "a\tb" fills the first two and leaves the third
// empty, while surplus parts are dropped. The current row keeps its number, so inserting above it
// makes another row's content current.
void FlexGrid::AddItem(const QString& item, qint32 index)
{
    const qint32 at = index < 0 || index > Rows() ? Rows() : index;
    QVector<Cell> row(m_cols);
    const QStringList parts = item.split(QLatin1Char('\t'));
    for (qint32 c = 0; c < m_cols && c < parts.size(); ++c)
        row[c].text = parts[c];
    m_cells.insert(at, row);
    ++m_rows;
    m_rowData.insert(at, 0);
    repaintIfDrawing();
}

void FlexGrid::RemoveItem(qint32 index)
{
    if (index < 0 || index >= Rows())
        return;
    m_cells.remove(index);
    --m_rows;
    m_rowData.remove(index);
    if (m_row >= Rows())
        m_row = qMax(Rows() - 1, 0);
    // When the top row was the one lost, the view goes back to the first scrolling row, not to the
    // new last one: with 1 fixed row, 10 rows and a top row of 9, removing one gives 1.
    if (m_topRow >= Rows())
        m_topRow = qMax(qMin(m_fixedRows, Rows() - 1), 0);
    repaintIfDrawing();
}

qint32 FlexGrid::ColWidth(qint32 col) const
{
    if (col < 0 || col >= m_cols)
        return 0;
    return m_colWidth[col] < 0 ? defaultColWidthTwips : m_colWidth[col];
}

// Any negative width restores the default, while 0 is kept as a real width and hides the column.
void FlexGrid::setColWidth(qint32 col, qint32 twips)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colWidth[col] = twips < 0 ? -1 : twips;
    repaintIfDrawing();
}

qint32 FlexGrid::ColAlignment(qint32 col) const
{
    return col >= 0 && col < m_cols ? m_colAlign[col] : 0;
}

void FlexGrid::setColAlignment(qint32 col, qint32 alignment)
{
    if (col >= 0 && col < m_cols)
        m_colAlign[col] = alignment;
    repaintIfDrawing();
}

void FlexGrid::setRowHeightMin(qint32 twips)
{
    m_rowHeightMin = qMax(twips, 0);
    repaintIfDrawing();
}

// One height serves all rows, which is why RowHeight ignores its argument. The minimum set in
// twips applies only if it exceeds the font's height plus 2 pixels, so text is never squeezed.
int FlexGrid::rowHeightPx() const
{
    const int text = fontMetrics().height() + 2;
    return qMax(Twips::toPixelsY(this, m_rowHeightMin), text);
}

qint32 FlexGrid::RowHeight(qint32) const
{
    return qint32(qRound(Twips::fromPixelsY(this, rowHeightPx())));
}

int FlexGrid::colWidthPx(qint32 col) const
{
    return Twips::toPixelsX(this, ColWidth(col));
}

// Returns an invalid rectangle for a cell that doesn't exist or is scrolled out above or to the
// left. Cells beyond the bottom or right edge still get one, so callers compare it with the
// widget's size. A column of width 0 also gives an invalid rectangle.
QRect FlexGrid::cellRect(qint32 row, qint32 col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= m_cols)
        return QRect();
    const int h = rowHeightPx();
    int y = 0;
    if (row < m_fixedRows) {
        y = row * h;
    } else {
        if (row < m_topRow)
            return QRect();
        // With 1 fixed row, top row 5 and a height of 20, row 7 is at (1 + 7 - 5) * 20 = 60.
        y = (m_fixedRows + row - m_topRow) * h;
    }
    int x = 0;
    if (col < m_fixedCols) {
        for (qint32 c = 0; c < col; ++c)
            x += colWidthPx(c);
    } else {
        if (col < m_leftCol)
            return QRect();
        for (qint32 c = 0; c < m_fixedCols; ++c)
            x += colWidthPx(c);
        for (qint32 c = m_leftCol; c < col; ++c)
            x += colWidthPx(c);
    }
    return QRect(x, y, colWidthPx(col), h);
}

bool FlexGrid::RowIsVisible(qint32 row) const
{
    const QRect r = cellRect(row, 0);
    return r.isValid() && r.bottom() < height();
}

bool FlexGrid::ColIsVisible(qint32 col) const
{
    const QRect r = cellRect(m_fixedRows < Rows() ? m_fixedRows : 0, col);
    return r.isValid() && r.right() < width();
}

qint32 FlexGrid::visibleDataRows() const
{
    const int h = rowHeightPx();
    // Only whole rows count: 210 pixels with rows of 20 and 1 fixed row give 10 - 1 = 9.
    return h > 0 ? qMax(0, height() / h - m_fixedRows) : 0;
}

// Row and column are searched separately and each stays -1 when nothing matches, so a point below
// the last row can still report a column.
void FlexGrid::cellAt(const QPoint& p, qint32& row, qint32& col) const
{
    row = -1;
    col = -1;
    for (qint32 r = 0; r < Rows(); ++r) {
        const QRect rect = cellRect(r, 0);
        if (rect.isValid() && p.y() >= rect.top() && p.y() <= rect.bottom()) {
            row = r;
            break;
        }
    }
    for (qint32 c = 0; c < m_cols; ++c) {
        const QRect rect = cellRect(row >= 0 ? row : 0, c);
        if (rect.isValid() && rect.width() > 0 && p.x() >= rect.left() && p.x() <= rect.right()) {
            col = c;
            break;
        }
    }
}

qint32 FlexGrid::CellLeft() const
{
    return qint32(qRound(Twips::fromPixelsX(this, cellRect(m_row, m_col).left())));
}

qint32 FlexGrid::CellTop() const
{
    return qint32(qRound(Twips::fromPixelsY(this, cellRect(m_row, m_col).top())));
}

qint32 FlexGrid::CellWidth() const
{
    return ColWidth(m_col);
}

qint32 FlexGrid::CellHeight() const
{
    return RowHeight(m_row);
}

QColor FlexGrid::CellBackColor() const
{
    return CellBackColorAt(m_row, m_col);
}

void FlexGrid::setCellBackColor(const QColor& color)
{
    setCellBackColorAt(m_row, m_col, color);
}

void FlexGrid::setCellBackColorAt(qint32 row, qint32 col, const QColor& color)
{
    if (Cell* c = cell(row, col)) {
        c->back = color;
        repaintIfDrawing();
    }
}

// A cell's own colour wins; without one, the colour for fixed or normal cells applies. Setting an
// invalid QColor therefore returns a cell to its default, and a cell outside the grid yields an
// invalid colour.
QColor FlexGrid::CellBackColorAt(qint32 row, qint32 col) const
{
    const Cell* c = cell(row, col);
    if (!c)
        return QColor();
    if (c->back.isValid())
        return c->back;
    return row < m_fixedRows || col < m_fixedCols ? m_backColorFixed : m_backColor;
}

bool FlexGrid::CellFontBold() const
{
    const Cell* c = cell(m_row, m_col);
    return c && c->bold;
}

void FlexGrid::setCellFontBold(bool bold)
{
    if (Cell* c = cell(m_row, m_col))
        c->bold = bold;
    repaintIfDrawing();
}

QString FlexGrid::CellFontName() const
{
    const Cell* c = cell(m_row, m_col);
    return c && !c->fontName.isEmpty() ? c->fontName : font().family();
}

void FlexGrid::setCellFontName(const QString& name)
{
    if (Cell* c = cell(m_row, m_col))
        c->fontName = name;
    repaintIfDrawing();
}

qint32 FlexGrid::WidthTwips() const
{
    return qint32(qRound(Twips::fromPixelsX(this, width())));
}

qint32 FlexGrid::HeightTwips() const
{
    return qint32(qRound(Twips::fromPixelsY(this, height())));
}

void FlexGrid::setHeightTwips(qint32 twips)
{
    const int h = Twips::toPixelsY(this, twips);
    if (h != height())
        resize(width(), h);
}

void FlexGrid::setBackColor(const QColor& c) { m_backColor = c; repaintIfDrawing(); }
void FlexGrid::setBackColorBkg(const QColor& c) { m_backColorBkg = c; repaintIfDrawing(); }
void FlexGrid::setForeColor(const QColor& c) { m_foreColor = c; repaintIfDrawing(); }
void FlexGrid::setForeColorFixed(const QColor& c) { m_foreColorFixed = c; repaintIfDrawing(); }
void FlexGrid::setGridColor(const QColor& c) { m_gridColor = c; repaintIfDrawing(); }
void FlexGrid::setGridColorFixed(const QColor& c) { m_gridColorFixed = c; repaintIfDrawing(); }

void FlexGrid::setBorderStyle(qint32 style)
{
    m_borderStyle = style;
    repaintIfDrawing();
}

void FlexGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_backColorBkg);
    const QFont base = font();
    for (qint32 r = 0; r < Rows(); ++r) {
        if (r >= m_fixedRows && r < m_topRow)
            continue;
        for (qint32 c = 0; c < m_cols; ++c) {
            const QRect rc = cellRect(r, c);
            if (!rc.isValid() || rc.width() <= 0)
                continue;
            if (rc.top() > height() || rc.left() > width())
                continue;
            const Cell& cl = m_cells[r][c];
            const bool fixed = r < m_fixedRows || c < m_fixedCols;
            p.fillRect(rc, CellBackColorAt(r, c));
            p.setPen(fixed ? m_gridColorFixed : m_gridColor);
            // Each cell draws only its right and bottom edges, so neighbours share a single line.
            p.drawLine(rc.topRight(), rc.bottomRight());
            p.drawLine(rc.bottomLeft(), rc.bottomRight());
            if (cl.text.isEmpty())
                continue;
            const QRect textRect = rc.adjusted(3, 0, -3, 0);
            p.setPen(fixed ? m_foreColorFixed : m_foreColor);
            // The row marker: a glyph font's "8" is the pointer of the
            // current row, its "0" the same when the grid has no focus.
            if (cl.fontName.compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0) {
                // In a cell of 30 by 20 pixels s is 10, so the triangle reaches 5 pixels to each
                // side of the centre.
                const int s = qMin(rc.width(), rc.height()) / 2;
                const QPoint m = rc.center();
                const QPolygon tri({QPoint(m.x() - s / 2, m.y() - s / 2), QPoint(m.x() + s / 2, m.y()),
                                    QPoint(m.x() - s / 2, m.y() + s / 2)});
                p.setBrush(cl.text == QLatin1String("8") ? QBrush(m_foreColor) : QBrush(Qt::NoBrush));
                p.drawPolygon(tri);
                p.setBrush(Qt::NoBrush);
                continue;
            }
            QFont f = base;
            f.setBold(cl.bold);
            p.setFont(f);
            const qint32 align = m_colAlign.value(c);
            Qt::Alignment a = Qt::AlignVCenter;
            // Headings in the fixed rows stay left aligned whatever their column's alignment is.
            if (r < m_fixedRows)
                a |= Qt::AlignLeft;
            else if (align == flexAlignRightCenter)
                a |= Qt::AlignRight;
            else if (align == flexAlignLeftCenter)
                a |= Qt::AlignLeft;
            else {
                // General: numbers to the right, texts to the left.
                bool number = false;
                // Works on a copy so that the drawn text keeps its separators. "1.234,56" loses
                // the point, becomes "1234.56" and parses, so it goes right; "12/05" does not
                // parse and goes left.
                QString t = cl.text;
                t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
                a |= number ? Qt::AlignRight : Qt::AlignLeft;
            }
            p.drawText(textRect, int(a) | Qt::TextSingleLine,
                       p.fontMetrics().elidedText(cl.text, Qt::ElideRight, textRect.width()));
        }
    }
    // Drawn last so that cells cannot cover it; the rectangle is one pixel smaller because
    // drawRect with a thin pen reaches one pixel beyond its size.
    if (m_borderStyle != 0) {
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// The handlers call this before they emit, so slots already find the cell under the mouse, or -1
// where there is none.
void FlexGrid::trackMouse(const QPoint& pos)
{
    cellAt(pos, m_mouseRow, m_mouseCol);
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    trackMouse(event->position().toPoint());
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    emit MouseDown(buttonOf(event->button()), shiftOf(event->modifiers()), int(Twips::fromPixelsX(this, pos.x())),
                   int(Twips::fromPixelsY(this, pos.y())));
    // The current cell moves after MouseDown, so its slots still see the previous one. A press on
    // a fixed row, or below the last row where the mouse row is -1, leaves the current cell alone.
    if (event->button() == Qt::LeftButton && m_mouseRow >= m_fixedRows && m_mouseCol >= 0)
        changeCurrent(m_mouseRow, qMax(m_mouseCol, m_fixedCols > 0 ? m_mouseCol : 0));
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    trackMouse(event->position().toPoint());
    const QPoint pos = event->position().toPoint();
    emit MouseUp(buttonOf(event->button()), shiftOf(event->modifiers()), int(Twips::fromPixelsX(this, pos.x())),
                 int(Twips::fromPixelsY(this, pos.y())));
    if (event->button() == Qt::LeftButton)
        emit Click();
}

// Qt sends this in place of the second press, so a double click with the left button yields Click,
// DblClick and, on the final release, Click again.
void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    trackMouse(event->position().toPoint());
    emit DblClick();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    trackMouse(pos);
    // A move event names no single button, so the mask is built from those held down: left and
    // right together give 3.
    int buttons = 0;
    if (event->buttons() & Qt::LeftButton)
        buttons |= 1;
    if (event->buttons() & Qt::RightButton)
        buttons |= 2;
    if (event->buttons() & Qt::MiddleButton)
        buttons |= 4;
    emit MouseMove(buttons, shiftOf(event->modifiers()), int(Twips::fromPixelsX(this, pos.x())),
                   int(Twips::fromPixelsY(this, pos.y())));
}

// The key is recorded as held before KeyDown goes out, and the grid's own arrow move follows that
// signal. KeyPress comes last, for printable characters only, so Enter or Escape raise just
// KeyDown. Accepting the event keeps it from passing on to the parent widget.
void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    int code = vbKeyCode(event->key());
    m_keysDown.insert(code);
    emit KeyDown(code, shiftOf(event->modifiers()));
    moveByArrow(code);
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        int ascii = event->text().at(0).unicode();
        emit KeyPress(ascii);
    }
    event->accept();
}

// Left and Up stop at the first cell that isn't fixed, Right and Down at the last one. The view is
// not scrolled here.
void FlexGrid::moveByArrow(int keyCode)
{
    if (Rows() == 0)
        return;
    switch (keyCode) {
    case 37:
        if (m_col > m_fixedCols)
            changeCurrent(m_row, m_col - 1);
        break;
    case 38:
        if (m_row > m_fixedRows)
            changeCurrent(m_row - 1, m_col);
        break;
    case 39:
        if (m_col < m_cols - 1)
            changeCurrent(m_row, m_col + 1);
        break;
    case 40:
        if (m_row < Rows() - 1)
            changeCurrent(m_row + 1, m_col);
        break;
    default:
        break;
    }
}

void FlexGrid::keyReleaseEvent(QKeyEvent* event)
{
    int code = vbKeyCode(event->key());
    // While a key is held Qt sends repeated releases; skipping them keeps the key recorded as down
    // until it is really let go, though KeyUp is emitted for each.
    if (!event->isAutoRepeat())
        m_keysDown.remove(code);
    emit KeyUp(code, shiftOf(event->modifiers()));
    event->accept();
}
