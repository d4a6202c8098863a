// The cell editors over an editable grid and the grid's keys and mouse, typed
// through QTest on the clients list.
#include "GridFixture.h"

#include "CBoxPopups.h"
#include "CGrid_aux.h"
#include "Frm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Opens the clients list ready for typing and puts an editor on a given cell. The tests that use
// it start from row 1, client 1, or from the empty row for a new record.
class GridEdit : public GridFixture
{
protected:
    std::unique_ptr<ClientesList> editableList()
    {
        auto list = openList();
        list->gd_fgClientes->setEditableCells(true);
        // The screen refuses the writes: the page is not read again and the
        // cells keep what was typed.
        list->answer = false;
        // The editors get their keys and focus changes as in a window in use, so the list is made
        // active and the grid focused first.
        list->activateWindow();
        list->fgClientes->setFocus();
        return list;
    }

    // Editing on at a cell, once the screen's own events (its first paint
    // commits any open editor) are done.
    static void editAt(ClientesList& list, qint32 row, qint32 col)
    {
        QCoreApplication::processEvents();
        CGrid& gd = *list.gd_fgClientes;
        gd.setEditing(true);
        gd.Fusion();
        // Edition_InitEdit() opens the editor on the current cell, so the row and column are set
        // before it.
        list.fgClientes->setRow(row);
        list.fgClientes->setCol(col);
        gd.Edition_InitEdit();
    }
};

// Each case opens a new list, sets up its columns, types into one cell of row 1 and presses
// Return. It then compares the text left in the cell and the operation the screen was asked for.
TEST_P(GridEdit, EachEditorTakesTheKeysOfItsColumn)
{
    struct Case
    {
        const char* name;
        // The letter of a column decides its editor and what it accepts: with "ntcmkl", column 3
        // is a combo and column 4 money.
        const char* kinds;       // from column 1
        qint32 col;
        // "0,5" leaves column 2 at 0 and gives column 3 five characters. Of "Abcdefg" the box
        // takes "Abcde", the backspace removes the e and X fills the place: "AbcdX".
        const char* maxLengths;  // from column 2
        // Names the column whose value locks a row. Column 5 is the active mark and client 1 is
        // active, so "5" locks row 1.
        const char* locks;
        // A column listed here can still be edited in a locked row.
        const char* exempt;
        const char* disabled;
        // A character the column doesn't take is left out: "12a,5" in money ends as 12,50 and
        // "12a3" in an integer as 123. An apostrophe becomes a backtick.
        const char* typed;
        // A std::string, since one expected date is built when the test runs: "1503" takes the
        // current year.
        std::string cell;        // after Return
        // Written as the operation, the row and the column, so "edit:1:2" is an edit of row 1,
        // column 2.
        const char* operation;   // "" for none
    };
    // Row 1 is client 1: "Cliente 000001" of Lugo, balance 1,25, active.
    const Case cases[] = {
        {"text", "nttmkl", 2, "", "", "", "", "Ana", "Ana", "edit:1:2"},
        {"apostrophe", "nttmkl", 2, "", "", "", "", "O'Neil", "O`Neil", "edit:1:2"},
        {"max length, backspace kept", "nttmkl", 3, "0,5", "", "", "", "Abcdefg\bX", "AbcdX", "edit:1:3"},
        {"money keeps its characters", "nttmkl", 4, "", "", "", "", "12a,5", "12,50", "edit:1:4"},
        {"two decimals", "nttpkl", 4, "", "", "", "", "7.5", "7,50", "edit:1:4"},
        {"a day and month are this year's", "nttmkl", 6, "", "", "", "", "1503",
         "15/03/" + std::to_string(QDate::currentDate().year()), "edit:1:6"},
        {"no date: the cell keeps its own", "nttmkl", 6, "", "", "", "", "9", "02/01/2024", ""},
        {"time", "nthmkl", 3, "", "", "", "", "0930", "09:30", "edit:1:3"},
        {"integer", "ntnmkl", 3, "", "", "", "", "12a3", "123", "edit:1:3"},
        {"date completed as typed", "nttmkl", 6, "", "", "", "", "15032024", "15/03/2024", "edit:1:6"},
        {"combo", "ntcmkl", 3, "", "", "", "", "Vigo", "Vigo", "edit:1:3"},
        {"combo apostrophe", "ntcmkl", 3, "", "", "", "", "A'B", "A`B", "edit:1:3"},
        {"combo question mark is no value", "ntcmkl", 3, "", "", "", "", "?", "", "edit:1:3"},
        {"locked row", "nttmkl", 2, "", "5", "", "", "Ana", "Cliente 000001", ""},
        {"locked row, combo", "ntcmkl", 3, "", "5", "", "", "Vigo", "Lugo", ""},
        {"locked row, exempt column", "nttmkl", 2, "", "5", "2", "", "Ana", "Ana", "edit:1:2"},
        {"disabled column", "nttmkl", 2, "", "", "", "2", "Ana", "Cliente 000001", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = editableList();
        CGrid& gd = *list->gd_fgClientes;
        // The columns are set up before the cell is opened, since the editor is chosen by the kind
        // of its column.
        gd.setColsCtlType(QString::fromUtf8(c.kinds));
        gd.setColsMaxLength(QString::fromUtf8(c.maxLengths));
        gd.ColsLocks(QString::fromUtf8(c.locks), QString::fromUtf8(c.exempt));
        gd.setColsDisabled(QString::fromUtf8(c.disabled));
        editAt(*list, 1, c.col);
        QWidget* editor = gd.ControlActive();
        // A locked or disabled cell opens an editor as well; what shows the lock is that the
        // typing doesn't reach the cell.
        ASSERT_TRUE(editor);
        // In these cases the combo is the editor of kind c and of no other. The letters start at
        // column 1, so column 3 is at index 2.
        EXPECT_EQ(editor == gd.cb(), QByteArray(c.kinds).at(c.col - 1) == 'c');
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(list->fgClientes->TextMatrix(1, c.col).toStdString(), c.cell);
        // The join gives an empty text when nothing was asked for, and would show a second
        // operation if the edit were raised twice.
        EXPECT_EQ(list->operations.join(QLatin1Char(' ')), QString::fromUtf8(c.operation));
    }
}

// Turning the editing on is a request. A read-only or disabled grid refuses it by itself, and then
// the screen's handler may refuse it too.
TEST_P(GridEdit, EditingModeFollowsTheGridAndItsHandler)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    QList<bool> raised;
    bool veto = false;
    // The flag comes by reference: what the handler writes into it decides whether the editing
    // starts.
    QObject::connect(&gd, &CGrid::evtEditing, list.get(), [&](bool& RV_bEditing) {
        raised << RV_bEditing;
        if (veto)
            RV_bEditing = false;
    });
    gd.setEditing(true);
    EXPECT_FALSE(gd.Editing()) << "a read-only grid";
    gd.setEditableCells(true);
    gd.setEnabled(false);
    gd.setEditing(true);
    EXPECT_FALSE(gd.Editing()) << "a disabled grid";
    // The two refusals above were the grid's own, so the handler wasn't asked.
    EXPECT_TRUE(raised.isEmpty());

    gd.setEnabled(true);
    veto = true;
    gd.setEditing(true);
    // Asked once, with the value wanted, before the veto changed it.
    EXPECT_EQ(raised, QList<bool>{true});
    EXPECT_FALSE(gd.Editing()) << "the handler's veto";
    // A refused request must not leave the frame of the editors on screen.
    EXPECT_FALSE(gd.oFrameCk()->isVisible());
}

// Client 1 is active, so the box starts checked and one accepted click takes the cell from "Sí" to
// "No". The same must hold for the key and for the mouse.
TEST_P(GridEdit, ACheckBoxCellTogglesUnlessItsRowIsLocked)
{
    struct Case
    {
        const char* name;
        // "5" makes the check box column itself the lock: its yes keeps the row from being edited,
        // the box included.
        const char* locks;
        bool byMouse;
        const char* cell;
        const char* operation;
        qint32 clicks;
    };
    const Case cases[] = {
        {"space bar", "", false, "No", "edit:1:5", 1},
        {"mouse", "", true, "No", "edit:1:5", 1},
        {"locked row, space bar", "5", false, "Sí", "", 0},
        {"locked row, mouse", "5", true, "Sí", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = editableList();
        CGrid& gd = *list->gd_fgClientes;
        gd.ColsLocks(QString::fromUtf8(c.locks), QString());
        QSignalSpy clicks(&gd, &CGrid::evtCkClick);
        editAt(*list, 1, 5);
        ASSERT_TRUE(gd.Ck()->isVisible());
        EXPECT_TRUE(gd.Ck()->isChecked()) << "the cell holds Sí";
        if (c.byMouse)
            QTest::mouseClick(gd.Ck(), Qt::LeftButton, {}, gd.Ck()->rect().center());
        else
            QTest::keyClick(gd.Ck(), Qt::Key_Space);
        EXPECT_EQ(list->fgClientes->TextMatrix(1, 5), QString::fromUtf8(c.cell));
        // The box follows the cell: it stays checked exactly in the cases where no click is
        // accepted.
        EXPECT_EQ(gd.Ck()->isChecked(), c.clicks == 0);
        EXPECT_EQ(list->operations.join(QLatin1Char(' ')), QString::fromUtf8(c.operation));
        ASSERT_EQ(clicks.size(), c.clicks);
        // A locked row raises no click, so there is no first one to read. The arguments are the
        // row, the column and the new state.
        if (c.clicks)
            EXPECT_EQ(clicks[0], (QVariantList{1, 5, false}));
    }
}

// Walks from cell to cell with column 3 hidden, so the visible neighbours of column 2 are 1 and 4.
TEST_P(GridEdit, ReturnAndCtrlArrowsMoveBetweenCells)
{
    auto list = editableList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    // Text columns: Ctrl and the arrows step the values of number and date columns.
    gd.setColsCtlType(QStringLiteral("ntttkl"));
    gd.setColWidth(3, 0);  // Población hidden
    editAt(*list, 1, 2);
    // Return goes from column 2 to 4, and with Shift back from 4 to 2.
    QTest::keyClick(gd.Tb(), Qt::Key_Return);
    EXPECT_EQ(fg.Col(), 4) << "the hidden column is stepped over";
    QTest::keyClick(gd.Tb(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(fg.Col(), 2);

    // The last row is the one for a new record, and the moves down a column include it.
    const qint32 lastRow = fg.Rows() - 1;
    editAt(*list, lastRow, 2);
    // Below the last row the move goes on at the top of the next visible column, (last, 2) to (1,
    // 4). Ctrl and Up from there is the exact way back.
    QTest::keyClick(gd.Tb(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(fg.Row(), 1);
    EXPECT_EQ(fg.Col(), 4) << "first data row of the next visible column";
    QTest::keyClick(gd.Tb(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(fg.Row(), lastRow);
    EXPECT_EQ(fg.Col(), 2);

    // Escape ends the editing as a whole and doesn't just close this cell's editor.
    QTest::keyClick(gd.Tb(), Qt::Key_Escape);
    EXPECT_FALSE(gd.Editing());
    EXPECT_FALSE(gd.oFrameCk()->isVisible());
}

// Return and Tab leave a cell as a click on another does: the screen hears
// of the cell left while it is still the current one (it prices a line from
// it), and a tab never becomes a character of a cell, in a text box or a
// combo whose typing is completed from its list.
TEST_P(GridEdit, ReturnAndTabLeaveTheCellAsAClickDoes)
{
    auto list = editableList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    // Column 3 becomes a search combo, kind s, whose typed text is completed from its list.
    gd.setColsCtlType(QStringLiteral("ntstkl"));
    // The screen fills the list when it is asked for. Passing the combo's own text back keeps what
    // has been typed so far.
    QObject::connect(&gd, &CGrid::evtComboDropDown, list.get(), [&](qint32) {
        gd.Combo_AddItems(gd.cb()->currentText(), {QStringLiteral("Vigo"), QStringLiteral("Ferrol")});
    });
    // Each entry holds the cell left, the cell current at that moment and the text of the cell
    // left. Equal pairs prove that the signal comes before the move, and the text that the commit
    // comes before the signal.
    QStringList left;
    QObject::connect(&gd, &CGrid::evtLeaveCell, list.get(), [&](qint32 nRow, qint32 nCol) {
        left << QStringLiteral("%1:%2 at %3:%4 = %5").arg(nRow).arg(nCol).arg(fg.Row()).arg(fg.Col())
                    .arg(fg.TextMatrix(nRow, nCol));
    });
    const struct
    {
        const char* name;
        qint32 col;
        // Qt sends Shift+Tab as Key_Backtab, so that case has a key of its own.
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        qint32 colAfter;
    } cases[] = {
        {"Return in a text box", 2, Qt::Key_Return, Qt::NoModifier, 3},
        {"Tab in a text box", 2, Qt::Key_Tab, Qt::NoModifier, 3},
        {"Return in a search combo", 3, Qt::Key_Return, Qt::NoModifier, 4},
        {"Tab in a search combo", 3, Qt::Key_Tab, Qt::NoModifier, 4},
        {"Shift+Tab in a search combo", 3, Qt::Key_Backtab, Qt::ShiftModifier, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the cell is opened, so the single entry expected below also rules out a
        // leave raised by editAt().
        left.clear();
        editAt(*list, 1, c.col);
        QWidget* editor = gd.ControlActive();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("Fe"));
        QTest::keyClick(editor, c.key, c.modifiers);
        // The text box keeps "Fe" as it was typed, while the combo completes it to "Ferrol", the
        // item that starts with it.
        const QString typed = c.col == 3 ? QStringLiteral("Ferrol") : QStringLiteral("Fe");
        EXPECT_EQ(left, QStringList{QStringLiteral("1:%1 at 1:%1 = %2").arg(c.col).arg(typed)});
        EXPECT_EQ(fg.Col(), c.colAfter);
        // A tab moves on from the cell; typed into the editor it would end up in the text.
        EXPECT_FALSE(fg.TextMatrix(1, c.col).contains(QLatin1Char('\t')));
    }
}

// Covers the places where there is no next cell: beyond the last visible column, in the last cell
// of the new-record row and in the last cell of a grid without that row.
TEST_P(GridEdit, TheLastCellsOfTheGridEndTheMoves)
{
    auto list = editableList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    const qint32 lastRow = fg.Rows() - 1;
    // What follows relies on this row being empty: a Return in its last cell then asks for an
    // insert and not for an edit.
    ASSERT_TRUE(fg.TextMatrix(lastRow, 1).isEmpty()) << "the row for a new record";

    // The hidden last column: right from the last visible cell stays there.
    gd.setColWidth(6, 0);
    editAt(*list, lastRow, 5);
    // Column 5 is a check box, so here the box itself has to handle Ctrl and the arrow.
    QTest::keyClick(gd.Ck(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(fg.Row(), lastRow);
    EXPECT_EQ(fg.Col(), 5);
    // Shows column 6 again, which the next steps edit.
    gd.setColWidth(6, -1);

    // An empty editor in the last cell of the new row only selects again.
    editAt(*list, lastRow, 6);
    QTest::keyClick(gd.Tb(), Qt::Key_Return);
    EXPECT_EQ(fg.Col(), 6);
    // With nothing typed there is no record to add, so the screen isn't asked.
    EXPECT_TRUE(list->operations.isEmpty());
    // Typed into, it commits and asks for the insert.
    QTest::keyClicks(gd.Tb(), QStringLiteral("01022024"));
    QTest::keyClick(gd.Tb(), Qt::Key_Return);
    EXPECT_EQ(fg.TextMatrix(lastRow, 6), QStringLiteral("01/02/2024"));
    // Reads the first operation: the commit in the last cell is followed by the request for the
    // insert of that row.
    EXPECT_EQ(list->operations.value(0), QStringLiteral("insert:%1").arg(lastRow));

    // A last row that holds a record: Return there only selects again.
    list->operations.clear();
    // The editing is ended before the reload, so that no editor stays open over a page being
    // rebuilt.
    gd.setEditing(false);
    // Without the empty row the last row of the grid is a record, which the check on its id makes
    // sure of.
    gd.setDontPutLastEmptyRow(true);
    gd.SendData_Db_To_Grid();
    const qint32 lastRecordRow = fg.Rows() - 1;
    ASSERT_FALSE(fg.TextMatrix(lastRecordRow, 1).isEmpty());
    editAt(*list, lastRecordRow, 6);
    QTest::keyClick(gd.Tb(), Qt::Key_Return);
    EXPECT_EQ(fg.Row(), lastRecordRow);
    EXPECT_EQ(fg.Col(), 6);
    // Selecting the text again leaves no selection when the box is empty, so an empty box is
    // accepted too.
    EXPECT_TRUE(gd.Tb()->hasSelectedText() || gd.Tb()->text().isEmpty());
}

// The form takes Escape as a key of the whole screen. While a cell is edited the key must stop at
// the grid, and it must reach the form again once the editing is over.
TEST_P(GridEdit, EscapeInAnEditorIsTheGridsNotTheScreens)
{
    auto list = editableList();
    CGrid& gd = *list->gd_fgClientes;
    // Listens on the screen's form, where an Escape that the grid lets through arrives.
    QSignalSpy escapes(list->frm(), &Frm::evtKeyEscape);
    editAt(*list, 1, 2);
    QTest::keyClick(gd.Tb(), Qt::Key_Escape);
    EXPECT_FALSE(gd.Editing());
    EXPECT_TRUE(escapes.isEmpty());
    QTest::keyClick(list->fgClientes, Qt::Key_Escape);
    EXPECT_EQ(escapes.size(), 1) << "outside editing the screen sees its keys again";

    editAt(*list, 1, 2);
    // Disabling the grid is another way out of the editing, without an Escape. It must also give
    // the keys back, or the form would miss the next one.
    gd.setEnabled(false);
    QTest::keyClick(list->fgClientes, Qt::Key_Escape);
    EXPECT_EQ(escapes.size(), 2) << "and after a grid disabled while it edited";
    EXPECT_FALSE(gd.bFocusRecaptured());
}

// Moving the focus away commits the typed text as Return does, and the grid takes the focus back
// as long as the editing is on.
TEST_P(GridEdit, FocusLeavingTheGridCommitsTheCellAndComesBack)
{
    auto list = editableList();
    // A second field gives the focus somewhere to go inside the same window.
    auto* other = new QLineEdit(list.get());
    list->layout()->addWidget(other);
    other->show();
    // QApplication::focusWidget() answers for the active window, so the checks on the focus wait
    // until the list is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    CGrid& gd = *list->gd_fgClientes;
    editAt(*list, 1, 2);
    ASSERT_EQ(QApplication::focusWidget(), gd.Tb());
    QTest::keyClicks(gd.Tb(), QStringLiteral("Ana"));
    other->setFocus();
    // The grid may take the focus back through queued events, so these are run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(list->fgClientes->TextMatrix(1, 2), QStringLiteral("Ana"));
    EXPECT_EQ(list->operations, QStringList{QStringLiteral("edit:1:2")});
    EXPECT_EQ(QApplication::focusWidget(), list->fgClientes) << "the grid keeps the focus while it edits";

    // With the editing off, the same move must leave the focus on the other field.
    gd.setEditing(false);
    other->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), other) << "outside editing the focus goes where it is sent";
}

TEST_P(GridEdit, AClickWhileEditingOpensTheClickedCellAndTheScreenMayCancelAKey)
{
    auto list = editableList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    QSignalSpy leaves(&gd, &CGrid::evtLeaveCell);
    editAt(*list, 1, 2);
    QTest::keyClicks(gd.Tb(), QStringLiteral("Ana"));
    // The click goes to the grid itself while the editor of row 1 is open: it commits that cell
    // and then opens the clicked one.
    QTest::mouseClick(&fg, Qt::LeftButton, {}, fg.cellRect(3, 4).center());
    EXPECT_EQ(fg.TextMatrix(1, 2), QStringLiteral("Ana"));
    EXPECT_EQ(list->operations, QStringList{QStringLiteral("edit:1:2")});
    // One leave for one click, though the click both commits a cell and changes the row and
    // column.
    EXPECT_EQ(leaves.size(), 1);
    EXPECT_EQ(fg.Row(), 3);
    EXPECT_EQ(fg.Col(), 4);
    ASSERT_EQ(gd.ControlActive(), gd.Tb());
    // The text box is shared by the cells, so after the move it must hold the text of the new cell
    // and not "Ana".
    EXPECT_EQ(gd.Tb()->text(), fg.TextMatrix(3, 4));

    // The key code comes by reference, and a handler that sets it to 0 cancels the key. 13 is
    // Return.
    QObject::connect(&gd, &CGrid::evtKeyDown, list.get(), [](qint16& KeyCode, qint16, qint32) {
        if (KeyCode == 13)
            KeyCode = 0;
    });
    QTest::keyClick(gd.Tb(), Qt::Key_Return);
    EXPECT_EQ(fg.Col(), 4) << "the screen took the Return";
}

// A choice made with the mouse is committed by the event loop after the combo's signal, so a
// handler of the screen still reads the old cell. The test shows both sides: "Lugo" in the signal,
// "Ferrol" afterwards.
TEST_P(GridEdit, AMouseChoiceInTheComboCommitsAfterTheScreenSawIt)
{
    // Outlives the screen, whose combo may still raise its events as it goes.
    QString cellSeenByScreen;
    auto list = editableList();
    CGrid& gd = *list->gd_fgClientes;
    gd.setColsCtlType(QStringLiteral("ntcmkl"));
    QList<qint32> dropDowns;
    // Notes the column each time the list is asked for, then fills it as a screen would, keeping
    // the text of the combo.
    QObject::connect(&gd, &CGrid::evtComboDropDown, list.get(), [&](qint32 nCol) {
        dropDowns << nCol;
        gd.Combo_AddItems(gd.cb()->currentText(), {QStringLiteral("Vigo"), QStringLiteral("Ferrol")});
    });
    QSignalSpy mouseChoices(&gd, &CGrid::evtComboClickMouse);
    editAt(*list, 1, 3);
    ASSERT_EQ(gd.ControlActive(), gd.cb());
    gd.cb()->setFocus();
    EXPECT_EQ(dropDowns.value(0), 3) << "the list is asked for when the combo takes the focus";
    // Takes the cell's text at the moment of the signal, before the events that commit the choice
    // have run.
    QObject::connect(gd.cb(), qOverload<int>(&QComboBox::activated), list.get(),
                     [&] { cellSeenByScreen = list->fgClientes->TextMatrix(1, 3); });
    // A press on the line edit is what marks the choice that follows as made with the mouse.
    QTest::mousePress(gd.cb()->lineEdit(), Qt::LeftButton);
    QTest::mouseRelease(gd.cb()->lineEdit(), Qt::LeftButton);
    // setCurrentIndex() doesn't emit activated(), which Qt keeps for the user's choices, so the
    // signal is raised by hand. Index 1 is "Ferrol".
    gd.cb()->setCurrentIndex(1);
    emit gd.cb()->activated(1);
    EXPECT_EQ(cellSeenByScreen, QStringLiteral("Lugo"));
    // Runs the commit that was left for the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(list->fgClientes->TextMatrix(1, 3), QStringLiteral("Ferrol"));
    EXPECT_EQ(list->operations, QStringList{QStringLiteral("edit:1:3")});
    ASSERT_EQ(mouseChoices.size(), 1);
    EXPECT_EQ(mouseChoices[0], QVariantList{3});
    EXPECT_TRUE(gd.cb()->isVisible()) << "the combo open again on the cell";
}

// A pick in the combo's open list, made with the mouse: when the list
// closes the focus comes back to the combo, which is no new visit of the
// cell, so the screen's list is not asked for again (its refill empties the
// text) and the picked item is what the cell keeps.
TEST_P(GridEdit, AnItemPickedInTheOpenListIsWhatTheCellKeeps)
{
    auto list = editableList();
    // Opening the list and closing it moves the focus, which needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    gd.setColsCtlType(QStringLiteral("ntcmkl"));
    // This handler refills with an empty text on purpose. If the list were asked for again after
    // the pick, the text would be lost and the check on the cell would fail.
    QObject::connect(&gd, &CGrid::evtComboDropDown, list.get(), [&](qint32) {
        gd.Combo_AddItems(QString(), {QStringLiteral("Vigo"), QStringLiteral("Ferrol")});
    });
    QSignalSpy mouseChoices(&gd, &CGrid::evtComboClickMouse);
    editAt(*list, 1, 3);
    QComboBox* combo = gd.cb();
    ASSERT_TRUE(combo->isVisible());
    // The press tells the grid that the mouse is in use; the list is then opened by a direct call,
    // so the test doesn't depend on where a style puts the arrow.
    QTest::mousePress(combo, Qt::LeftButton);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // The place of an item can be trusted for a click only once the list's window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QRect item = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    // The choice may be handled after the list has closed, so the check is repeated until it is
    // true or the time is up.
    QTRY_COMPARE(mouseChoices.size(), 1);
    EXPECT_EQ(fg.TextMatrix(1, 3), QStringLiteral("Ferrol"));
    EXPECT_EQ(list->operations, QStringList{QStringLiteral("edit:1:3")});
}

// However the combo editor is first reached, here by a cell shown for
// editing, its line edit is there and a pick made with the mouse on it
// reaches the screen.
TEST_P(GridEdit, TheComboEditorFirstShownByACellTakesMousePicksOnItsLineEdit)
{
    auto list = editableList();
    CGrid& gd = *list->gd_fgClientes;
    gd.setColsCtlType(QStringLiteral("ntcmkl"));
    // The combo is found by its object name and not through gd.cb(), so that opening the cell is
    // what first reaches it.
    auto* combo = list->findChild<QComboBox*>(QStringLiteral("fgClientes_combo"));
    ASSERT_NE(combo, nullptr);
    editAt(*list, 1, 3);
    ASSERT_TRUE(combo->isVisible());
    ASSERT_NE(combo->lineEdit(), nullptr);
    // No handler fills this list. The items are put in directly, and the pick can concern nothing
    // but the line edit and the mouse.
    combo->addItems({QStringLiteral("Vigo"), QStringLiteral("Ferrol")});
    QSignalSpy mouseChoices(&gd, &CGrid::evtComboClickMouse);
    QTest::mousePress(combo->lineEdit(), Qt::LeftButton);
    QTest::mouseRelease(combo->lineEdit(), Qt::LeftButton);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(mouseChoices.size(), 1);
    EXPECT_EQ(list->fgClientes->TextMatrix(1, 3), QStringLiteral("Ferrol"));
}

// "Fe" begins just one of the two items, so Return commits "Ferrol" and not the two letters typed.
TEST_P(GridEdit, ASearchComboCompletesTheTypedTextFromItsList)
{
    auto list = editableList();
    CGrid& gd = *list->gd_fgClientes;
    gd.setColsCtlType(QStringLiteral("ntsmkl"));
    // The handler leaves out the column the signal sends, which Qt allows for a slot with fewer
    // parameters.
    QObject::connect(&gd, &CGrid::evtComboDropDown, list.get(), [&] {
        gd.Combo_AddItems(gd.cb()->currentText(), {QStringLiteral("Vigo"), QStringLiteral("Ferrol")});
    });
    editAt(*list, 1, 3);
    ASSERT_EQ(gd.ControlActive(), gd.cb());
    gd.cb()->setFocus();
    QTest::keyClicks(gd.cb(), QStringLiteral("Fe"));
    QTest::keyClick(gd.cb(), Qt::Key_Return);
    EXPECT_EQ(list->fgClientes->TextMatrix(1, 3).toStdString(), "Ferrol");
}

TEST_P(GridEdit, ColumnsAndCombosAnswerTheirMembers)
{
    auto list = editableList();
    CGrid& gd = *list->gd_fgClientes;
    // A column can be named by number or by title. The list keeps the order of the calls, so 3 and
    // then "Cliente", column 2, give "3,2".
    gd.EnableCol(3, false);
    gd.EnableCol(QStringLiteral("Cliente"), false);
    EXPECT_EQ(gd.ColsDisabled(), QStringLiteral("3,2"));
    gd.EnableCol(3, true);
    gd.EnableCol(2, true);
    EXPECT_EQ(gd.ColsDisabled(), QString());

    // Looks for the text in column 2, whatever its case, and answers with column 4 of the row
    // found; client 2 is on row 2.
    EXPECT_EQ(gd.GetValueInGrid(2, QStringLiteral("cliente 000002"), 4).toString(), list->fgClientes->TextMatrix(2, 4));
    // A text that no row holds gives 0, not an empty value.
    EXPECT_EQ(gd.GetValueInGrid(2, QStringLiteral("nadie"), 4), QVariant(0));

    gd.Combo_AddItems(QStringLiteral("Lugo"), {QStringLiteral("Vigo"), QStringLiteral("Lugo")});
    EXPECT_EQ(gd.Combo_ListCount(), 2);
    EXPECT_EQ(gd.cb()->currentText(), QStringLiteral("Lugo"));
    // With no item chosen the index is -1, and the data asked for at -1 must be 0.
    gd.cb()->setCurrentIndex(-1);
    EXPECT_EQ(gd.Combo_ItemData(-1), 0);
}

using GridKeys = GridFixture;

// In a grid that isn't edited, Space consults the record, Ctrl+Space edits it, Delete deletes it
// and Insert goes to the empty row.
TEST_P(GridKeys, KeysOnAReadOnlyGridRaiseItsRecordOperations)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    QList<qint16> keyUps;
    QObject::connect(&gd, &CGrid::evtKeyUp, list.get(), [&](qint16& KeyCode, qint16, qint32) { keyUps << KeyCode; });
    fg.setFocus();
    QTest::keyClick(&fg, Qt::Key_Space);
    QTest::keyClick(&fg, Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(&fg, Qt::Key_Delete);
    // The -1 stands where an edited cell has its column: the operation concerns the whole record.
    EXPECT_EQ(list->operations, (QStringList{QStringLiteral("consult:1:-1"), QStringLiteral("edit:1:-1"),
                                             QStringLiteral("delete:1")}));
    // 32 is the space bar, 17 Ctrl and 46 Delete. In the second click the release of Ctrl comes
    // before that of the space bar.
    EXPECT_EQ(keyUps, (QList<qint16>{32, 17, 32, 46})) << "Ctrl comes as a key of its own";

    list->operations.clear();
    // The screen now refuses, so the selection stays on the empty row and can be checked there.
    list->answer = false;
    QTest::keyClick(&fg, Qt::Key_Insert);
    // Compares the word alone, since the row it names depends on the page.
    EXPECT_EQ(list->operations.value(0).left(7), QStringLiteral("insert:"));
    EXPECT_TRUE(fg.TextMatrix(fg.Row(), 1).isEmpty()) << "the empty last row";

    gd.Page_RowSelect(2);
    // An empty cell and a hidden column are prepared for the copy: the first must keep its place
    // as two tabs in a row, and the second must be left out.
    fg.setTextMatrix(2, 3, QString());
    gd.setColWidth(1, 0);
    const QString copied = gd.RowToClipboard(2);
    // Each visible column ends in a tab, the last one too.
    EXPECT_EQ(copied, fg.TextMatrix(2, 2) + QStringLiteral("\t\t") + fg.TextMatrix(2, 4) + QLatin1Char('\t')
                          + fg.TextMatrix(2, 5) + QLatin1Char('\t') + fg.TextMatrix(2, 6) + QLatin1Char('\t'));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), copied);
}

// The list is shown but not loaded. Until it is, keys that work on a record have none to work on,
// and the screen must not hear of them.
TEST_P(GridKeys, AnEmptyGridTakesOnlyTheKeysThatShowIt)
{
    ClientesList list;
    list.show();
    CGrid& gd = *list.gd_fgClientes;
    FlexGrid& fg = *list.fgClientes;
    qint32 keyUps = 0;
    QObject::connect(&gd, &CGrid::evtKeyUp, &list, [&] { ++keyUps; });
    fg.setFocus();
    QTest::keyClick(&fg, Qt::Key_Delete);
    QTest::keyClick(&fg, Qt::Key_Down);
    EXPECT_EQ(keyUps, 0);
    EXPECT_TRUE(list.operations.isEmpty());
    // Space has another meaning here than on a loaded grid: it reads the first page and doesn't
    // consult.
    QTest::keyClick(&fg, Qt::Key_Space);
    EXPECT_GT(fg.Rows(), 1) << "Space shows the first page";
}

// Qt's event loop doesn't support exceptions that leave an event handler, so the grid has to catch
// the failure of the query and report it. The test passes by reaching its end with no rows and no
// operations.
TEST_P(GridKeys, AnErrorWhileAKeyIsHandledEndsInTheErrorReport)
{
    ClientesList list;
    list.sql = QStringLiteral("SELECT nIdMascota AS [Id], sNombre AS [Nombre] FROM TablaQueNoExiste");
    list.show();
    FlexGrid& fg = *list.fgClientes;
    fg.setFocus();
    // Space shows the first page; the query fails inside the key handler.
    QTest::keyClick(&fg, Qt::Key_Space);
    // After the failure the grid is still without a page, so an insert has no row to go to and
    // isn't asked for.
    QTest::keyClick(&fg, Qt::Key_Insert);
    EXPECT_EQ(fg.Rows(), 0);
    EXPECT_TRUE(list.operations.isEmpty());
}

// F12 asks the screen first. If its handler doesn't answer, the kind of the column chooses the
// tool: macros for text, the calculator for money, the calendar for a date, none for a yes or no.
TEST_P(GridKeys, F12InAnEditorOpensThePopupUnlessTheScreenDid)
{
    QStringList opened;
    // Each tool writes its answer into the field it was opened for.
    auto opener = [&](const char* name, const char* answer) {
        // Keeps a reference to the shared list and copies of the two pointers, which point to
        // literals and stay valid. The field can be the text box or the combo, so each gets its
        // text in its own way.
        return [&opened, name, answer](QWidget*, QWidget* field) {
            opened << QString::fromUtf8(name);
            if (auto* box = qobject_cast<QLineEdit*>(field))
                box->setText(QString::fromUtf8(answer));
            else if (auto* combo = qobject_cast<QComboBox*>(field))
                combo->setEditText(QString::fromUtf8(answer));
        };
    };
    // The openers are static and would serve any popup of the process, not just those of this
    // test.
    CBoxPopups::setMacroOpener(opener("macro", "Texto fijo"));
    CBoxPopups::setCalendarOpener(opener("calendar", "05/05/2024"));
    CBoxPopups::setCalculatorOpener(opener("calculator", "7,50"));
    struct Case
    {
        const char* name;
        qint32 col;
        bool screenAnswers;
        const char* opened;
        const char* cell;  // nullptr: as it was
    };
    const Case cases[] = {
        {"text: the macros", 3, false, "macro", "Texto fijo"},
        {"money: the calculator", 4, false, "calculator", "7,50"},
        {"date: the calendar", 6, false, "calendar", "05/05/2024"},
        {"the screen answered", 6, true, "", nullptr},
        {"yes/no: nothing", 5, false, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by all the cases, so the tools of the case before are cleared.
        opened.clear();
        auto list = openList();
        CGrid& gd = *list->gd_fgClientes;
        FlexGrid& fg = *list->fgClientes;
        gd.setEditableCells(true);
        list->answer = false;
        QObject::connect(&gd, &CGrid::evtKeyF12, list.get(),
                         [&](qint32, bool& RV_bSuccess) { RV_bSuccess = c.screenAnswers; });
        // Read before the editor opens, so that a case without a tool can be compared with the
        // text the cell had.
        const QString before = fg.TextMatrix(1, c.col);
        QCoreApplication::processEvents();  // the first paint
        gd.setEditing(true);
        fg.setCol(c.col);
        gd.Edition_InitEdit();
        QTest::keyClick(gd.ControlActive(), Qt::Key_F12);
        // One name means one tool: a second popup would add another word.
        EXPECT_EQ(opened.join(QLatin1Char(' ')), QString::fromUtf8(c.opened));
        EXPECT_EQ(fg.TextMatrix(1, c.col), c.cell ? QString::fromUtf8(c.cell) : before);
        EXPECT_TRUE(gd.oFrameCk()->isVisible()) << "the editor open again on the cell";
    }
    // The openers hold a reference to the local list of names, so they are removed before it goes
    // out of scope.
    CBoxPopups::setMacroOpener(nullptr);
    CBoxPopups::setCalendarOpener(nullptr);
    CBoxPopups::setCalculatorOpener(nullptr);
}

// A record operation can open a window of the screen that changes the data. The grid reads its
// page again when the focus returns to it, not when the operation is asked for.
TEST_P(GridKeys, FocusComingBackShowsWhatTheRecordOperationChanged)
{
    auto list = openList();
    auto* other = new QLineEdit(list.get());
    list->layout()->addWidget(other);
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    FlexGrid& fg = *list->fgClientes;
    // The screen's card saves another town for client 1.
    QObject::connect(list->gd_fgClientes, &CGrid::evtRecEdit, list.get(), [&](qint32, qint32, bool&) {
        // Runs inside the key click, so the database already has the new town when the first check
        // still finds the old one in the grid.
        ado.Execute(QStringLiteral("UPDATE Clientes SET sPoblacion='Zamora' WHERE nIdCliente=1"));
    });
    fg.setFocus();
    QTest::keyClick(&fg, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(list->operations, QStringList{QStringLiteral("edit:1:-1")});
    EXPECT_EQ(fg.TextMatrix(1, 3), QStringLiteral("Lugo")) << "the list waits for the focus";
    // Going to the other field and back gives the grid the focus event it waits for.
    other->setFocus();
    fg.setFocus();
    EXPECT_EQ(fg.TextMatrix(1, 3), QStringLiteral("Zamora"));
}

// The warnings the message boxes leave where no box can be shown.
class MessageLog
{
public:
    MessageLog()
    {
        // The lines are static and outlast the object, so each log starts by dropping those of the
        // one before. Two logs at once would share them.
        s_lines.clear();
        // qInstallMessageHandler() takes a plain function, so the lambda can capture nothing and
        // writes to the static list. Messages that aren't warnings are dropped meanwhile.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            // The offscreen platform's own notes on the windows shown are
            // not the grid's messages.
            if (type == QtWarningMsg && !message.startsWith(QLatin1String("This plugin does not support")))
                s_lines << message;
        });
    }
    // The handler belongs to the whole process and is put back when the log ends.
    ~MessageLog() { qInstallMessageHandler(m_previous); }
    QString text() const { return s_lines.join(QLatin1Char('\n')); }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// Closes every options window that opens while it lives, and counts them.
class OptionsWindowCloser
{
public:
    OptionsWindowCloser()
    {
        // The options window is modal, so the key or click that opens it may not return until it
        // closes. The timer runs in the window's own event loop and closes it from there.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The cast lets through the options window alone; another modal window is neither
            // counted nor closed.
            if (auto* window = qobject_cast<CGrid_aux*>(QApplication::activeModalWidget())) {
                // A window counts once as long as FormUnload() ends its modal state before the
                // next tick, ten milliseconds later.
                ++m_count;
                window->frm()->FormUnload();
            }
        });
        m_timer.start(10);
    }
    int count() const { return m_count; }

private:
    QTimer m_timer;
    int m_count = 0;
};

// Five clients: one page with the empty row for a new record at its end.
class GridMouse : public GridFixture
{
protected:
    // Set in the constructor, which GoogleTest runs before SetUp().
    GridMouse() { clients = 5; }

    // Asks the grid for the cell's rectangle, so the tests name cells and don't depend on widths
    // or heights. The cell must be in view to be clicked there.
    static QPoint cellCentre(FlexGrid& fg, qint32 row, qint32 col) { return fg.cellRect(row, col).center(); }
};

// What a double click does depends on the row and on the settings of the grid. Each case changes
// them before the load and compares the first operation asked for.
TEST_P(GridMouse, ADoubleClickOpensTheRecordOfTheRow)
{
    struct Case
    {
        const char* name;
        bool editable;
        // Without the row for a new record, a double click on a record asks for nothing, even when
        // edition is put first.
        bool dontPutLastEmptyRow;
        // Turns the consultation of a record into its edition.
        bool prioritizeEdition;
        bool lastRow;
        const char* operation;  // its first word
    };
    const Case cases[] = {
        {"a record is consulted", false, false, false, false, "consult"},
        {"or edited first", false, false, true, false, "edit"},
        {"the empty row inserts", false, false, false, true, "insert"},
        {"no empty row: nothing", false, true, true, false, ""},
        {"an editable grid edits in place", true, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = std::make_unique<ClientesList>();
        list->show();
        CGrid& gd = *list->gd_fgClientes;
        FlexGrid& fg = *list->fgClientes;
        gd.setDontPutLastEmptyRow(c.dontPutLastEmptyRow);
        gd.setPrioritizeEdition(c.prioritizeEdition);
        gd.setEditableCells(c.editable);
        gd.SendData_Db_To_Grid();
        QSignalSpy dblClicks(&gd, &CGrid::evtDblClick);
        // The last row is the empty one in the case that uses it; the other cases take the second
        // record.
        const qint32 row = c.lastRow ? fg.Rows() - 1 : 2;
        // The first click of the two selects the row.
        QTest::mouseClick(&fg, Qt::LeftButton, {}, cellCentre(fg, row, 3));
        QTest::mouseDClick(&fg, Qt::LeftButton, {}, cellCentre(fg, row, 3));
        EXPECT_EQ(dblClicks.size(), 1);
        // Takes the word before the first colon, so "consult:2:-1" gives "consult" and a missing
        // operation gives an empty text.
        EXPECT_EQ(list->operations.value(0).section(QLatin1Char(':'), 0, 0), QString::fromUtf8(c.operation));
        // An editable grid answers by opening its editor, and asks for no operation on the record.
        EXPECT_EQ(gd.Editing(), c.editable);
    }
}

// A press is judged by its button and by the part of the grid under it: title, data cell or marker
// column. Each case expects one visible effect and either its own message or none.
TEST_P(GridMouse, PressesOnTheGridAnswerByButtonAndPlace)
{
    struct Case
    {
        const char* name;
        Qt::MouseButton button;
        qint32 row;
        qint32 col;
        // Whether the grid may order its rows and show its options by itself. Without this it is a
        // static table.
        bool ownOperations;
        // The screen's answer to evtAllowOrderby; a refusal is explained to the user in a message.
        bool orderAllowed;
        const char* message;  // part of it, "" for none
        bool ordered;
        bool optionsWanted;
    };
    const Case cases[] = {
        {"left on a title orders", Qt::LeftButton, 0, 4, true, true, "", true, false},
        {"the screen refuses the order", Qt::LeftButton, 0, 4, true, false, "No está permitido ordenar", false, false},
        {"no own operations, no order", Qt::LeftButton, 0, 4, false, true, "", false, false},
        {"right on a data column: the options", Qt::RightButton, 2, 3, true, true, "", false, true},
        {"right on a static table", Qt::RightButton, 2, 3, false, true, "tabla estática", false, false},
        {"right on the marker copies the row", Qt::RightButton, 2, 0, false, true, "La fila ha sido copiada", false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = openList();
        CGrid& gd = *list->gd_fgClientes;
        FlexGrid& fg = *list->fgClientes;
        gd.setEnable_Internal_FFO_Operations(c.ownOperations);
        QObject::connect(&gd, &CGrid::evtAllowOrderby, list.get(),
                         [&](qint32, bool& RV_bSuccess) { RV_bSuccess = c.orderAllowed; });
        // Must be alive before the press, since the press itself opens the modal window.
        OptionsWindowCloser options;
        // Ordering changes the statement, so comparing it before and after tells whether the press
        // ordered.
        const QString sqlBefore = gd.SQL();
        const QString rowText = fg.TextMatrix(c.row, 1);
        // Made after the list is open, so that warnings from its opening don't reach the check for
        // an empty log.
        MessageLog log;
        QTest::mousePress(&fg, c.button, {}, cellCentre(fg, c.row, c.col));
        QTest::mouseRelease(&fg, c.button, {}, cellCentre(fg, c.row, c.col));
        if (*c.message)
            EXPECT_TRUE(log.text().contains(QString::fromUtf8(c.message))) << log.text().toStdString();
        else
            EXPECT_TRUE(log.text().isEmpty()) << log.text().toStdString();
        EXPECT_EQ(gd.SQL() != sqlBefore, c.ordered);
        EXPECT_EQ(options.count(), c.optionsWanted ? 1 : 0);
        // The marker case is the one in column 0. The copied row starts with the text of column 1
        // followed by a tab.
        if (c.col == 0)
            EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(rowText + QLatin1Char('\t')));
    }
}

// On the grid itself F12 opens the options window, or tells that the table is static when it has
// no operations of its own.
TEST_P(GridMouse, F12OnTheGridIsTheOptionsWindowsOrAStaticTable)
{
    for (const bool ownOperations : {true, false}) {
        SCOPED_TRACE(ownOperations);
        auto list = openList();
        CGrid& gd = *list->gd_fgClientes;
        gd.setEnable_Internal_FFO_Operations(ownOperations);
        OptionsWindowCloser options;
        MessageLog log;
        QTest::keyClick(list->fgClientes, Qt::Key_F12);
        EXPECT_EQ(options.count(), ownOperations ? 1 : 0);
        EXPECT_EQ(log.text().contains(QStringLiteral("tabla estática")), !ownOperations);
    }
}

// The grid proposes a text for the column under the mouse, the screen may change it or take over,
// and what is left becomes the tool tip.
TEST_P(GridMouse, ColumnHelpFollowsTheMouseAndTheScreensAnswer)
{
    struct Case
    {
        const char* name;
        qint32 col;
        // A null pointer is a handler that doesn't touch the text, which differs from one that
        // sets an empty text.
        const char* changedTo;  // nullptr: the handler leaves the text
        // True tells the grid that the screen shows the help itself, so the tool tip stays empty.
        bool handled;
        const char* tip;
    };
    const Case cases[] = {
        {"the column's text", 3, nullptr, false, "Pueblo"},
        {"beyond the texts", 5, nullptr, false, "0"},
        {"changed by the screen", 2, "Nombre completo", false, "Nombre completo"},
        {"taken by the screen", 2, nullptr, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = openList();
        CGrid& gd = *list->gd_fgClientes;
        FlexGrid& fg = *list->fgClientes;
        // The texts are parted by bars and start at column 1: the third, "Pueblo", is for column
        // 3. Column 5 has none and shows "0".
        gd.setColsHelp(QStringLiteral("Id|Nombre|Pueblo"));
        QObject::connect(&gd, &CGrid::evtColsHelp, list.get(), [&](qint32, QString& sHelp, bool& RV_bSuccess) {
            if (c.changedTo)
                sHelp = QString::fromUtf8(c.changedTo);
            RV_bSuccess = c.handled;
        });
        QTest::mouseMove(&fg, cellCentre(fg, 2, c.col));
        EXPECT_EQ(fg.toolTip(), QString::fromUtf8(c.tip));
    }
}

// Calls the handler directly with positions in twips, so the distances are exact. A drag is
// measured from the position of an earlier call, which makes the order of the calls part of the
// test.
TEST_P(GridMouse, DraggingScrollsWhileThereIsMoreToShow)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    QTest::mouseMove(&fg, cellCentre(fg, 2, 3));
    // With no button held this just sets the starting point.
    gd.Fg_MouseMove(0, 0, 3000, 600);
    const qint32 left = fg.LeftCol();
    // Button 1 is held now, and the move from 3000 to 2850 brings the next column to the left
    // edge.
    gd.Fg_MouseMove(1, 0, 2850, 600);
    EXPECT_EQ(fg.LeftCol(), left + 1) << "150 twips to the left";
    // Puts the last column at the left edge, so another drag of 150 twips has nothing more to
    // show.
    fg.setLeftCol(fg.Cols() - 1);
    gd.Fg_MouseMove(1, 0, 2700, 600);
    EXPECT_EQ(fg.LeftCol(), fg.Cols() - 1) << "no column beyond";
    gd.Fg_MouseMove(1, 0, 2750, 600);
    EXPECT_EQ(fg.LeftCol(), fg.Cols() - 1) << "50 twips are no drag";

    const qint32 selected = gd.nSelectedRecPos();
    // The x is that of the last call, so the whole move is vertical, from 600 to 450. The first
    // record is selected and five exist, so there is a next one.
    gd.Fg_MouseMove(1, 0, 2750, 450);
    EXPECT_EQ(gd.nSelectedRecPos(), selected + 1) << "150 twips up: the next record";
}

// The shape of the pointer announces the press: a title that can't order forbids it, and the
// corner shows that the columns can be stretched.
TEST_P(GridMouse, ThePointerTellsWhatAPressWouldDo)
{
    struct Case
    {
        const char* name;
        qint32 row;
        qint32 col;
        bool ownOperations;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {"a title that orders", 0, 3, true, Qt::ArrowCursor},
        {"a title of a static table", 0, 3, false, Qt::ForbiddenCursor},
        {"the corner stretches the columns", 0, 0, true, Qt::SizeHorCursor},
        {"a data row", 2, 3, true, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = openList();
        FlexGrid& fg = *list->fgClientes;
        list->gd_fgClientes->setEnable_Internal_FFO_Operations(c.ownOperations);
        // A move to where the mouse already is makes no event.
        QTest::mouseMove(&fg, QPoint(1, 1));
        QTest::mouseMove(&fg, cellCentre(fg, c.row, c.col));
        EXPECT_EQ(fg.cursor().shape(), c.shape);
    }
}

// While Page Down is down, a click must not select another row. The key is pressed and released in
// separate calls, so that the first click falls in between.
TEST_P(GridMouse, PageDownHeldKeepsTheSelectedRow)
{
    auto list = openList();
    FlexGrid& fg = *list->fgClientes;
    CGrid& gd = *list->gd_fgClientes;
    gd.Page_RowSelect(2);
    fg.setFocus();
    QTest::keyPress(&fg, Qt::Key_PageDown);
    QTest::mouseClick(&fg, Qt::LeftButton, {}, cellCentre(fg, 4, 3));
    EXPECT_EQ(fg.Row(), 2) << "the row whose marker is filled";
    QTest::keyRelease(&fg, Qt::Key_PageDown);
    // The same click works once the key is up, which shows that the held key was what stopped it.
    QTest::mouseClick(&fg, Qt::LeftButton, {}, cellCentre(fg, 4, 3));
    EXPECT_EQ(fg.Row(), 4);
}

// A grid on the second page of a tab control.
class TabbedList : public ScreenWidget
{
public:
    TabbedList()
    {
        auto* layout = new QVBoxLayout(this);
        tabs = new QTabWidget(this);
        layout->addWidget(tabs);
        // An empty first page gives the grid's page index 1, so that its tab differs from the
        // default one.
        tabs->addTab(new QWidget, QStringLiteral("Uno"));
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        fg = new FlexGrid(page);
        fg->setObjectName(QStringLiteral("fgTabbed"));
        fg->setMinimumSize(300, 150);
        pageLayout->addWidget(fg);
        tabs->addTab(page, QStringLiteral("Dos"));
        gd = new CGrid(this);
        // The screen gives its statement through the reference when the grid asks for it, so this
        // is connected before any load.
        connect(gd, &CGrid::evtBuildSQL, this,
                [](QString& RV_sSQL, QString&) { RV_sSQL = ClientesList::defaultSql(); });
    }
    // These are children of the screen or of its pages, and Qt deletes them with it.
    QTabWidget* tabs;
    FlexGrid* fg;
    CGrid* gd;

protected:
    // The grid is bound to its widget when the screen loads, after the constructor has made both.
    void Form_Load() override { gd->Setup(fg); }
};

// The hint goes to the status bar that all the pages share, so it must show just for the grid
// whose page is open.
TEST_P(GridMouse, TheF12HintShowsOnlyOnTheGridsOwnTab)
{
    struct Case
    {
        const char* name;
        // The index of the page the grid stands on. The tests open page 1, so 0 is a grid on a
        // page out of sight, and -1 names no page.
        qint16 nInTab;
        bool hint;
    };
    const Case cases[] = {
        {"its page", 1, true},
        {"another page's grid", 0, false},
        {"any page", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TabbedList screen;
        screen.show();
        screen.tabs->setCurrentIndex(1);
        screen.gd->SendData_Db_To_Grid();
        // Set after the load, right before the hint is asked for, so the panel shows the answer to
        // this value.
        screen.gd->nInTab = c.nInTab;
        screen.gd->F12Hint_Show();
        EXPECT_EQ(screen.frm()->Sb_PanelText_Get(2), c.hint ? QStringLiteral("F12: Opciones") : QString());
    }
    // Away from a tab control the page doesn't count, but the grid needs records: no hint before
    // the load, and the hint after it.
    ClientesList plain;
    plain.show();
    plain.gd_fgClientes->F12Hint_Show();
    EXPECT_EQ(plain.frm()->Sb_PanelText_Get(2), QString()) << "an empty grid off a tab control";
    plain.gd_fgClientes->SendData_Db_To_Grid();
    plain.gd_fgClientes->F12Hint_Show();
    EXPECT_EQ(plain.frm()->Sb_PanelText_Get(2), QStringLiteral("F12: Opciones"));
}

// The same three values of nInTab as for the hint, with another answer for -1: the window opens,
// although the hint isn't shown.
TEST_P(GridMouse, TheOptionsWindowOpensOnlyOnTheGridsOwnTab)
{
    struct Case
    {
        const char* name;
        qint16 nInTab;
        int windows;
    };
    const Case cases[] = {
        {"its page", 1, 1},
        {"another page's grid", 0, 0},
        {"any page", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TabbedList screen;
        screen.show();
        screen.tabs->setCurrentIndex(1);
        // TabbedList sets up no columns of its own. These are the six of the default statement,
        // and their widths add up to 100.
        screen.gd->setColsWidthPercent(QStringLiteral("8,35,17,12,10,18"));
        screen.gd->setColsCtlType(QStringLiteral("nttmkl"));
        screen.gd->SendData_Db_To_Grid();
        // The right click below needs a row 1 to fall on.
        ASSERT_GT(screen.gd->Rows(), 1);
        screen.gd->setEnable_Internal_FFO_Operations(true);
        screen.gd->nInTab = c.nInTab;
        OptionsWindowCloser options;
        // The window is asked for in two ways, by the key and by the right button on a data cell,
        // so a case gives two windows or none.
        QTest::keyClick(screen.fg, Qt::Key_F12);
        QTest::mousePress(screen.fg, Qt::RightButton, {}, cellCentre(*screen.fg, 1, 2));
        QTest::mouseRelease(screen.fg, Qt::RightButton, {}, cellCentre(*screen.fg, 1, 2));
        EXPECT_EQ(options.count(), 2 * c.windows);
    }
}

// The editing and key tests run for both engines, while the mouse tests run for the first one
// alone.
INSTANTIATE_TEST_SUITE_P(Engines, GridEdit, ::testing::Values(0, 1), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, GridKeys, ::testing::Values(0, 1), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, GridMouse, ::testing::Values(0), engineName);

} // namespace
