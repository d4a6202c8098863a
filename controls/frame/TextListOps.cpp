/*
 * Works on widgets and strings handed in by the caller; the one thing that outlasts a call is the
 * list of tab stops, held by the list's own delegate. The text box functions take a plain QWidget
 * and reach its text, caret and selection through private helpers that cast it to a line edit,
 * plain or rich text box. For any other widget these helpers read an empty text and write nothing.
 * ListTabStopsSet() parses the stops and hands them to a TabStopsDelegate, whose paint() places
 * the parts of each item.
 */
#include "TextListOps.h"

#include "Twips.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>

#include <cmath>

namespace TextListOps {

namespace {

struct CasePair
{
    qint16 lower;
    qint16 upper;
};
// ñ, á, é, í, ó and ú with their capitals, as Unicode values. KeyUpperCase searches the pairs from
// either side.
constexpr CasePair spanishLetters[] = {{241, 209}, {225, 193}, {233, 201}, {237, 205}, {243, 211}, {250, 218}};

QString textOf(const QWidget* box)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(box))
        return edit->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(box))
        return rich->toPlainText();
    return QString();
}

void setTextOf(QWidget* box, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        rich->setPlainText(text);
}

// With a selection this is its start, not the end where the caret may stand; TextSearch counts on
// that to step on from the last match.
int caretOf(const QWidget* box)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(box))
        return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->textCursor().selectionStart();
    if (auto* rich = qobject_cast<const QTextEdit*>(box))
        return rich->textCursor().selectionStart();
    return 0;
}

void selectIn(QWidget* box, int start, int length)
{
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        edit->setSelection(start, length);
        if (length == 0)
            edit->setCursorPosition(start);
        return;
    }
    // A generic lambda, since the two editor classes share no base class that has textCursor().
    auto select = [start, length](auto* editor) {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    };
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        select(plain);
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        select(rich);
}

// The lines the box shows, wrapped lines counted.
int shownLines(QWidget* box)
{
    QTextDocument* document = nullptr;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        document = plain->document();
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        document = rich->document();
    if (!document)
        return 1;
    int lines = 0;
    // A block that has not been laid out yet reports no lines and still counts as one.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    return qMax(1, lines);
}

} // namespace

TabStopsDelegate::TabStopsDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void TabStopsDelegate::setStops(const QList<int>& dialogUnits)
{
    // Does not repaint; ListTabStopsSet updates the viewport after it.
    m_stops = dialogUnits;
}

// Each tab-separated part of an item's text starts at its stop, in dialog
// units of the list's font (a quarter of its average character width).
void TabStopsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (m_stops.isEmpty() || !text.contains(QLatin1Char('\t'))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The style draws background, selection and icon with the text left out; the parts are then
    // painted over that, inside the style's own text area.
    QStyleOptionViewItem blank = option;
    initStyleOption(&blank, index);
    blank.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &blank, painter, widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &blank, widget);
    const double unit = option.fontMetrics.averageCharWidth() / 4.0;
    const QStringList parts = text.split(QLatin1Char('\t'));
    painter->save();
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                 : QPalette::Text));
    for (int i = 0; i < parts.size(); ++i) {
        // With stops 40 and 80 and an average character width of 8, a unit is 2 pixels: the second
        // part starts at 80, the third at 160. Parts beyond the last stop use that stop times
        // their index, so the fourth starts at 80 * 3 * 2 = 480.
        const int stop = i == 0 ? 0 : qRound(m_stops.value(i - 1, m_stops.last() * i) * unit);
        painter->drawText(area.adjusted(stop, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, parts.at(i));
    }
    painter->restore();
}

void KeyUpperCase(qint16& keyCode, bool toUpper)
{
    // Works on the code in place: 97 (a) becomes 65 (A). A code in neither the letter range nor
    // the table stays as it is.
    if (toUpper) {
        if (keyCode >= 97 && keyCode <= 122) {
            keyCode -= 32;
            return;
        }
        for (const CasePair& pair : spanishLetters)
            if (keyCode == pair.lower) {
                keyCode = pair.upper;
                return;
            }
    } else {
        if (keyCode >= 65 && keyCode <= 90) {
            keyCode += 32;
            return;
        }
        for (const CasePair& pair : spanishLetters)
            if (keyCode == pair.upper) {
                keyCode = pair.lower;
                return;
            }
    }
}

void FirstLettersToUpper(QWidget* textBox)
{
    const QString text = textOf(textBox);
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The test looks at the source text, not at the result: "ana m.lópez" becomes "Ana
        // M.López".
        const bool startsWord = i == 0 || text.at(i - 1) == QLatin1Char(' ') || text.at(i - 1) == QLatin1Char('.');
        result += startsWord ? text.at(i).toUpper() : text.at(i).toLower();
    }
    setTextOf(textBox, result);
}

QString AccentsRemove(QString& text, bool toUpper)
{
    static const QPair<QChar, QChar> accents[] = {
        {QChar(0xE1), QLatin1Char('a')}, {QChar(0xE9), QLatin1Char('e')}, {QChar(0xED), QLatin1Char('i')},
        {QChar(0xF3), QLatin1Char('o')}, {QChar(0xFA), QLatin1Char('u')}, {QChar(0xC1), QLatin1Char('A')},
        {QChar(0xC9), QLatin1Char('E')}, {QChar(0xCD), QLatin1Char('I')}, {QChar(0xD3), QLatin1Char('O')},
        {QChar(0xDA), QLatin1Char('U')},
    };
    // Changes the caller's string as well as returning it. Both cases are in the table, so the
    // later upper-casing cannot bring an accent back.
    for (const auto& [accented, plain] : accents)
        text.replace(accented, plain);
    if (toUpper)
        text = text.toUpper();
    return text;
}

qint32 TextLinesLimit(QWidget* textBox, qint32 lines)
{
    if (!textBox)
        return 0;
    if (lines == 0)
        return shownLines(textBox);
    // Each round measures again, because what fits depends on how the box wraps the text.
    for (;;) {
        const int shown = shownLines(textBox);
        if (shown <= lines)
            return 1;
        QString text = textOf(textBox);
        // Two or more lines too many: one cut to the text's length divided by the lines shown, and
        // no second count. 100 characters in 8 lines give 12.5, which rounds to the even 12.
        if (shown - lines > 1) {
            // Banker's rounding, as the cut was always computed.
            const qsizetype keep = qsizetype(std::nearbyint(double(text.size()) / shown));
            setTextOf(textBox, text.left(keep));
            selectIn(textBox, int(keep), 0);
            return 1;
        }
        if (text.isEmpty())
            return 1;
        // One line too many: characters go from the end one at a time until the line is gone, a CR
        // LF pair together so that no lone CR remains.
        text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
        setTextOf(textBox, text);
        // Setting the text sends the caret to the start, so it is put back at the end.
        selectIn(textBox, int(text.size()), 0);
    }
}

bool TextSearch(QWidget* textBox, const QString& text)
{
    const QString haystack = textOf(textBox).toUpper();
    // One past the caret or the start of the selection, so a repeated search finds the next match
    // instead of the same one.
    const int from = caretOf(textBox) + 1;
    // An empty text counts as not found. After a miss the selection is dropped and the caret goes
    // to 0, from where the next search starts.
    const qsizetype found = text.isEmpty() ? -1 : haystack.indexOf(text.toUpper(), from);
    if (found >= 0)
        selectIn(textBox, int(found), int(text.size()));
    else
        selectIn(textBox, 0, 0);
    textBox->setFocus(Qt::OtherFocusReason);
    return found >= 0;
}

void ListSelectAll(QListWidget* list)
{
    // The list must not be null here, unlike in ListTabStopsSet.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(true);
}

void ListTabStopsSet(QListWidget* list, const QString& stops)
{
    if (!list)
        return;
    // Collected in full before the delegate is touched, so a part that is no number leaves the
    // earlier stops in force. "40, 80" gives 40 and 80; empty parts are skipped.
    QList<int> positions;
    for (const QString& part : stops.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double stop = part.trimmed().toDouble(&ok);
        if (!ok)
            return; // as a failed call: nothing is set
        positions.append(qRound(stop));
    }
    if (positions.isEmpty())
        return;
    // A delegate from an earlier call is used again; a new one belongs to the list, its parent.
    auto* delegate = qobject_cast<TabStopsDelegate*>(list->itemDelegate());
    if (!delegate) {
        delegate = new TabStopsDelegate(list);
        list->setItemDelegate(delegate);
    }
    delegate->setStops(positions);
    list->viewport()->update();
}

// A list scrolls over the width of its widest item by itself; the width
// handed in changes nothing.
void ListHorizontalExtentSet(QListWidget* list, qint32 width)
{
}

void SSTabWizardShow(QTabWidget* tabs, qint32 tab, const QString& caption)
{
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabVisible(i, i == tab);
    // Set after the hiding, because a tab widget moves to another page by itself when its current
    // tab is hidden.
    tabs->setCurrentIndex(tab);
    tabs->tabBar()->setExpanding(true);
    if (!caption.isEmpty())
        tabs->setTabText(tab, caption);
    tabs->setFocusPolicy(Qt::NoFocus);
}

void RedrawLock(QWidget* object, bool lock)
{
    // A plain switch, not a counter: one unlock ends any number of locks.
    object->setUpdatesEnabled(!lock);
    if (!lock)
        object->update();
}

QString TextCutAtMatch(QString& text, const QString& startMarker, const QString& endMarker,
                       const QString& replacement, bool toLastEnd, bool once)
{
    text = text.trimmed();
    qsizetype e = 1;
    for (;;) {
        // Each round searches from the front again, so with once false a replacement that holds
        // the start marker is itself found.
        const qsizetype p = text.indexOf(startMarker) + 1; // 1-based, 0 when none
        if (p == 0 || startMarker.isEmpty())
            break;
        if (!toLastEnd) {
            // The end marker is looked for behind the start marker. In "a[x]b" with "[" and "]", p
            // is 2 and e is 4: "a" stays, the replacement follows, and mid(4) adds "b".
            const qsizetype found = text.indexOf(endMarker, p - 1 + startMarker.size());
            e = found >= 0 ? found + 1 : 0;
        } else {
            const qsizetype last = text.lastIndexOf(endMarker);
            if (last >= 1)
                e = last + 1 + endMarker.size();
        }
        QString rebuilt = text.left(p - 1);
        // With e at 0, no end marker found, all from the start marker on is dropped and no
        // replacement goes in.
        if (e != 0)
            rebuilt += replacement + text.mid(e);
        text = rebuilt;
        if (once)
            break;
    }
    return text;
}

} // namespace TextListOps
