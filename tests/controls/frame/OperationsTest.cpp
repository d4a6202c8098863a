/*
 * Runs the text, tab and list helpers of TextListOps on real Qt widgets and compares the state
 * they leave behind. The helpers change what they are given in place, so the checks read the same
 * key, string or widget again after the call. Some calls build on the one before: a search goes on
 * from where the last one stopped, and the tab stop delegate stays installed on its list. Only the
 * tab stop check at the end shows a widget and reads its pixels.
 */
#include "TextListOps.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace TextListOps;

TEST(TextListOpsTest, KeyCaseOfSpanishLetters)
{
    struct Case
    {
        qint16 key;
        bool toUpper;
        qint16 expected;
    };
    // The codes are those of Latin-1: 241 (ñ) becomes 209 (Ñ), 32 lower, just as 97 becomes 65.
    // The ü is left alone, 252 when raising and 220 when lowering, and so is the digit 49.
    for (const Case& c : {Case{97, true, 65}, {241, true, 209}, {225, true, 193}, {252, true, 252}, {65, false, 97},
                          {209, false, 241}, {218, false, 250}, {220, false, 220}, {49, true, 49}}) {
        qint16 key = c.key;
        KeyUpperCase(key, c.toUpper);
        EXPECT_EQ(key, c.expected) << c.key;
    }
}

TEST(TextListOpsTest, CaseAndAccentsOfTexts)
{
    QLineEdit box(QStringLiteral("juan PÉREZ.gómez"));
    FirstLettersToUpper(&box);
    EXPECT_EQ(box.text(), QStringLiteral("Juan Pérez.Gómez"));
    // This word begins with a digit, so its a is not a first letter and stays small; only the b
    // after the space is raised.
    box.setText(QStringLiteral("1a b"));
    FirstLettersToUpper(&box);
    EXPECT_EQ(box.text(), QStringLiteral("1a B"));

    QString text = QStringLiteral("Canción Ñandú");
    EXPECT_EQ(AccentsRemove(text, false), QStringLiteral("Cancion Ñandu"));
    EXPECT_EQ(text, QStringLiteral("Cancion Ñandu"));
    // The call above has already rewritten the string, so the accents must be put back before the
    // variant with capitals can show anything. The Ñ survives both variants.
    text = QStringLiteral("Canción Ñandú");
    EXPECT_EQ(AccentsRemove(text, true), QStringLiteral("CANCION ÑANDU"));
}

TEST(TextListOpsTest, SearchStepsThroughTheOccurrencesAfterTheCaret)
{
    QLineEdit box(QStringLiteral("Pepe Pérez"));
    box.setCursorPosition(0);
    EXPECT_TRUE(TextSearch(&box, QStringLiteral("pe")));
    EXPECT_EQ(box.selectionStart(), 2);
    EXPECT_EQ(box.selectedText(), QStringLiteral("pe"));
    EXPECT_FALSE(TextSearch(&box, QStringLiteral("pe"))) << "Pé is not pe";
    // A miss puts the caret back to 0 and drops the selection, the same state the first search
    // started from.
    EXPECT_EQ(box.cursorPosition(), 0);
    EXPECT_FALSE(box.hasSelectedText());

    QLineEdit twice(QStringLiteral("a rosa y otra rosa"));
    twice.setCursorPosition(0);
    EXPECT_TRUE(TextSearch(&twice, QStringLiteral("rosa")));
    EXPECT_EQ(twice.selectionStart(), 2);
    // No position is passed: the second call finds 14 because the first one left its hit at 2
    // selected.
    EXPECT_TRUE(TextSearch(&twice, QStringLiteral("rosa")));
    EXPECT_EQ(twice.selectionStart(), 14);
    EXPECT_FALSE(TextSearch(&twice, QStringLiteral("rosa")));
}

TEST(TextListOpsTest, LineLimitCutsTheText)
{
    QPlainTextEdit box;
    box.resize(300, 200);
    box.setPlainText(QStringLiteral("uno\ndos\ntres\ncuatro"));
    EXPECT_EQ(TextLinesLimit(&box, 0), 4);
    // With a limit of 0 the result was the number of lines, 4. Here it is 1 for a text that had to
    // be cut, and the fourth line goes together with the break before it.
    EXPECT_EQ(TextLinesLimit(&box, 3), 1);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("uno\ndos\ntres"));
    box.setPlainText(QStringLiteral("aaaaa\nb\nc\nd\ne\nf"));
    EXPECT_EQ(TextLinesLimit(&box, 3), 1);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("aa")) << "a sixth of 16 characters, rounded";
}

TEST(TextListOpsTest, WizardShowsOneTab)
{
    QTabWidget tabs;
    for (int i = 0; i < 5; ++i)
        tabs.addTab(new QWidget, QString::number(i));
    SSTabWizardShow(&tabs, 2, QStringLiteral("Paso 3"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tabs.isTabVisible(i), i == 2) << i;
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_EQ(tabs.tabText(2), QStringLiteral("Paso 3"));
    EXPECT_EQ(tabs.focusPolicy(), Qt::NoFocus);
}

TEST(TextListOpsTest, CutAtMatch)
{
    struct Case
    {
        const char* text;
        const char* start;
        const char* end;
        const char* replacement;
        bool toLastEnd;
        bool once;
        const char* expected;
    };
    // In the first case " AS x," becomes ",", and the second " AS " has no comma after it, so the
    // cut runs to the end: "a, b". With once set the second match stays. A text without the mark
    // is only trimmed. In the last case the cut goes from the first "[" to the last "]", and the
    // two spaces left over come out as one.
    const Case cases[] = {
        {"a AS x, b AS y", " AS ", ",", ",", false, false, "a, b"},
        {"a AS x, b AS y", " AS ", ",", ",", false, true, "a, b AS y"},
        {"  sin marca  ", "[", "]", "", false, false, "sin marca"},
        {"x [a] y [b] z", "[", "]", "", true, true, "x z"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TextCutAtMatch(text, QString::fromUtf8(c.start), QString::fromUtf8(c.end),
                                 QString::fromUtf8(c.replacement), c.toLastEnd, c.once),
                  QString::fromUtf8(c.expected))
            << c.text;
    }
}

TEST(TextListOpsTest, ListSelection)
{
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    ListSelectAll(&list);
    EXPECT_EQ(list.selectedItems().size(), 3);

    ListTabStopsSet(&list, QString());
    EXPECT_EQ(qobject_cast<TabStopsDelegate*>(list.itemDelegate()), nullptr) << "no stops, nothing set";
    ListTabStopsSet(&list, QStringLiteral("5, 10.4"));
    auto* delegate = qobject_cast<TabStopsDelegate*>(list.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->stops(), (QList<int>{5, 10}));
    // The 8 is a good number but is not taken either: the list is accepted as a whole or not at
    // all.
    ListTabStopsSet(&list, QStringLiteral("8,x"));
    EXPECT_EQ(delegate->stops(), (QList<int>{5, 10})) << "a list that is no number changes nothing";

    // The second part of an item starts at its stop.
    list.clear();
    list.addItem(QStringLiteral("\tW"));
    list.resize(300, 60);
    list.show();
    ListTabStopsSet(&list, QStringLiteral("80"));
    const QImage drawn = list.viewport()->grab().toImage();
    // Stops count in quarters of the average character width: 80 is 20 characters, or 140 pixels
    // for a font averaging 7.
    const int stop = qRound(80 * list.fontMetrics().averageCharWidth() / 4.0);
    int firstInk = -1;
    const QRgb background = drawn.pixel(drawn.width() - 1, 2);
    // Columns are scanned from the left, so the first dark pixel is the leftmost ink of the W.
    // Pale smoothing pixels are passed over by the grey limit of 128.
    for (int x = 0; x < drawn.width() && firstInk < 0; ++x)
        for (int y = 0; y < qMin(drawn.height(), list.fontMetrics().height() + 4); ++y)
            if (drawn.pixel(x, y) != background && qGray(drawn.pixel(x, y)) < 128) {
                firstInk = x;
                break;
            }
    EXPECT_GE(firstInk, stop);
}
