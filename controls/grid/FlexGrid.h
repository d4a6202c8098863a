#pragma once

#include <QColor>
#include <QSet>
#include <QString>
#include <QVector>
#include <QWidget>

// The grid control under CGrid: rows and columns of text cells with fixed
// (title) rows and columns at the top and left, a current cell, per-row
// data, per-cell colours and fonts, and widths and heights in twips. It holds
// what it is given (CGrid puts one page of a list in it) and draws the rows
// from TopRow and the columns from LeftCol; it has no scroll bars of its own
// unless asked for. Redraw off defers every repaint until it is on again.
class FlexGrid : public QWidget
{
    Q_OBJECT

public:
    enum Alignment { flexAlignGeneral = 9, flexAlignLeftCenter = 1, flexAlignRightCenter = 7 };

    explicit FlexGrid(QWidget* parent = nullptr);

    qint32 Rows() const { return m_rows; }
    void setRows(qint32 rows);
    qint32 Cols() const { return m_cols; }
    void setCols(qint32 cols);
    qint32 FixedRows() const { return m_fixedRows; }
    void setFixedRows(qint32 rows);
    qint32 FixedCols() const { return m_fixedCols; }
    void setFixedCols(qint32 cols);

    // The current cell; setting Row or Col leaves the other as it is.
    qint32 Row() const { return m_row; }
    void setRow(qint32 row);
    qint32 Col() const { return m_col; }
    void setCol(qint32 col);
    qint32 TopRow() const { return m_topRow; }
    void setTopRow(qint32 row);
    qint32 LeftCol() const { return m_leftCol; }
    void setLeftCol(qint32 col);
    // The cell under the mouse, -1 outside the cells.
    qint32 MouseRow() const { return m_mouseRow; }
    qint32 MouseCol() const { return m_mouseCol; }

    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    QString TextMatrix(qint32 row, qint32 col) const;
    void setTextMatrix(qint32 row, qint32 col, const QString& text);
    // The same with a text made for the cell, taken over as it is.
    void setTextMatrix(qint32 row, qint32 col, QString&& text);
    // The text of the current cell.
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }
    qint64 RowData(qint32 row) const;
    void setRowData(qint32 row, qint64 data);
    // A row from a text whose cells are separated by tabs, at the end or at `index`.
    void AddItem(const QString& item, qint32 index = -1);
    void RemoveItem(qint32 index);

    // Widths in twips; -1 is the default width.
    qint32 ColWidth(qint32 col) const;
    void setColWidth(qint32 col, qint32 twips);
    qint32 ColAlignment(qint32 col) const;
    void setColAlignment(qint32 col, qint32 alignment);
    qint32 RowHeightMin() const { return m_rowHeightMin; }
    void setRowHeightMin(qint32 twips);
    // The height of every row in twips: the minimum or what the font needs.
    qint32 RowHeight(qint32 row = 0) const;
    bool RowIsVisible(qint32 row) const;
    bool ColIsVisible(qint32 col) const;

    // The current cell's place and size in twips, from the grid's corner.
    qint32 CellLeft() const;
    qint32 CellTop() const;
    qint32 CellWidth() const;
    qint32 CellHeight() const;
    // The current cell's look.
    QColor CellBackColor() const;
    void setCellBackColor(const QColor& color);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    QString CellFontName() const;
    void setCellFontName(const QString& name);
    void setCellBackColorAt(qint32 row, qint32 col, const QColor& color);
    QColor CellBackColorAt(qint32 row, qint32 col) const;

    // The grid's size in twips.
    qint32 WidthTwips() const;
    qint32 HeightTwips() const;
    void setHeightTwips(qint32 twips);

    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& c);
    QColor BackColorBkg() const { return m_backColorBkg; }
    void setBackColorBkg(const QColor& c);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& c);
    QColor ForeColorFixed() const { return m_foreColorFixed; }
    void setForeColorFixed(const QColor& c);
    QColor GridColor() const { return m_gridColor; }
    void setGridColor(const QColor& c);
    QColor GridColorFixed() const { return m_gridColorFixed; }
    void setGridColorFixed(const QColor& c);
    // 0 none, 1 horizontal, 2 vertical, 3 both: only shown, never scrolled by the user.
    qint32 ScrollBars() const { return m_scrollBars; }
    void setScrollBars(qint32 bars) { m_scrollBars = bars; }
    // 0 flat without border, 1 raised with border.
    qint32 BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint32 style);
    qint32 Appearance() const { return m_appearance; }
    void setAppearance(qint32 appearance) { m_appearance = appearance; update(); }
    // Kept as set: the grid never highlights a selection nor draws a focus rectangle.
    qint32 HighLight() const { return m_highLight; }
    void setHighLight(qint32 v) { m_highLight = v; }
    qint32 FocusRect() const { return m_focusRect; }
    void setFocusRect(qint32 v) { m_focusRect = v; }
    qint32 GridLines() const { return m_gridLines; }
    void setGridLines(qint32 v) { m_gridLines = v; update(); }
    qint32 GridLinesFixed() const { return m_gridLinesFixed; }
    void setGridLinesFixed(qint32 v) { m_gridLinesFixed = v; update(); }
    qint32 TextStyleFixed() const { return m_textStyleFixed; }
    void setTextStyleFixed(qint32 v) { m_textStyleFixed = v; update(); }

    // The data row visible rows hold: rows that fit below the fixed ones.
    qint32 visibleDataRows() const;
    // The cell at a point of the widget, -1 for none.
    void cellAt(const QPoint& p, qint32& row, qint32& col) const;
    QRect cellRect(qint32 row, qint32 col) const;
    // Whether a key (by its key code, 33 Page Up, 34 Page Down, ...) is held down on the grid.
    bool isKeyDown(int keyCode) const { return m_keysDown.contains(keyCode); }

signals:
    void RowColChange();
    void EnterCell();
    void LeaveCell();
    void Click();
    void DblClick();
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    // Buttons held as a mask (1 left, 2 right, 4 middle).
    void MouseMove(int button, int shift, int x, int y);
    void Scroll();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The arrows move the current cell, as a key the screen left does.
    void moveByArrow(int keyCode);

private:
    struct Cell
    {
        QString text;
        QColor back;
        bool bold = false;
        QString fontName;

        // Back to a new cell's state, keeping nothing of what it held.
        void clear()
        {
            text.clear();
            back = QColor();
            bold = false;
            fontName.clear();
        }
    };

    Cell* cell(qint32 row, qint32 col);
    const Cell* cell(qint32 row, qint32 col) const;
    int colWidthPx(qint32 col) const;
    int rowHeightPx() const;
    void changeCurrent(qint32 row, qint32 col);
    void repaintIfDrawing();
    void trackMouse(const QPoint& p);

    QSet<int> m_keysDown;
    // Rows past m_rows are spare, emptied when given up: a list that clears
    // its page and fills the next keeps their storage.
    QVector<QVector<Cell>> m_cells;
    qint32 m_rows = 0;
    QVector<qint64> m_rowData;
    QVector<qint32> m_colWidth;
    QVector<qint32> m_colAlign;
    qint32 m_cols = 2;
    qint32 m_fixedRows = 1;
    qint32 m_fixedCols = 1;
    qint32 m_row = 0;
    qint32 m_col = 0;
    qint32 m_topRow = 1;
    qint32 m_leftCol = 1;
    qint32 m_mouseRow = -1;
    qint32 m_mouseCol = -1;
    qint32 m_rowHeightMin = 0;
    bool m_redraw = true;
    QColor m_backColor = Qt::white;
    QColor m_backColorBkg = QColor(0x80, 0x80, 0x80);
    QColor m_foreColor = Qt::black;
    QColor m_foreColorFixed = Qt::black;
    QColor m_gridColor = QColor(0xC0, 0xC0, 0xC0);
    QColor m_gridColorFixed = QColor(0x80, 0x80, 0x80);
    QColor m_backColorFixed;
    qint32 m_scrollBars = 3;
    qint32 m_borderStyle = 1;
    qint32 m_appearance = 1;
    qint32 m_highLight = 1;
    qint32 m_focusRect = 1;
    qint32 m_gridLines = 1;
    qint32 m_gridLinesFixed = 2;
    qint32 m_textStyleFixed = 0;
};
