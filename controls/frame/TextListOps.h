#pragma once

#include <QList>
#include <QString>
#include <QStyledItemDelegate>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QWidget;

// Small operations on single controls: case and accents of typed text, a
// line limit and a search for text boxes, tab stops and selection of list
// boxes, the wizard view of a tab control, a redraw lock and the text
// cutter of the grid's column list. None keeps state.
namespace TextListOps {

// Upper or lower case of a typed character code, Spanish letters included
// (ü and Ü stay).
void KeyUpperCase(qint16& keyCode, bool toUpper);
// Upper case after a blank or a point and at the start, lower elsewhere.
void FirstLettersToUpper(QWidget* textBox);
// á é í ó ú (both cases) lose their accents; ñ and ü stay.
QString AccentsRemove(QString& text, bool toUpper);
// With 0 lines the box's line count; else cuts the text to that many
// lines: 1, or 0 on failure. A multi-line box (QPlainTextEdit, QTextEdit).
qint32 TextLinesLimit(QWidget* textBox, qint32 lines);
// Finds the text (without regard to case) after the caret and selects it;
// the box gets the focus either way.
bool TextSearch(QWidget* textBox, const QString& text);
void ListSelectAll(QListWidget* list);
// Tab stops in dialog units (a quarter of the average character width):
// the list draws its items' tab-separated parts at them.
void ListTabStopsSet(QListWidget* list, const QString& stops);
// Kept for its callers: a list scrolls over its widest item by itself.
void ListHorizontalExtentSet(QListWidget* list, qint32 width);

// The item painter of a list with tab stops.
class TabStopsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TabStopsDelegate(QObject* parent = nullptr);
    void setStops(const QList<int>& dialogUnits);
    QList<int> stops() const { return m_stops; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QList<int> m_stops;
};
// Shows only that tab, as the one page of a wizard step.
void SSTabWizardShow(QTabWidget* tabs, qint32 tab, const QString& caption);
void RedrawLock(QWidget* object, bool lock);
QString TextCutAtMatch(QString& text, const QString& startMarker, const QString& endMarker,
                       const QString& replacement, bool toLastEnd, bool once);

} // namespace TextListOps
