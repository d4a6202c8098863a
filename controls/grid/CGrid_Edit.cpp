#include "CGrid.h"

#include "FlexGrid.h"
#include "MControls.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"
#include "TextControl.h"
#include "TextListOps.h"
#include "VbConvert.h"
#include "VbKeys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

using namespace Q4Controls;

namespace {

const QColor editingWhite(0xFF, 0xFF, 0xFF);

bool rightAligned(eColCtl kind)
{
    switch (kind) {
    case ctl_MonthDate:
    case ctl_Date:
    case ctl_Time:
    case ctl_Integer:
    case ctl_Money:
    case ctl_Decimal2:
    case ctl_Decimal3:
        return true;
    default:
        return false;
    }
}

bool usesCombo(eColCtl kind)
{
    return kind == ctl_Combo || kind == ctl_ComboSearch;
}

} // namespace

void CGrid::EditableCols_Range(qint32& nFirst, qint32& nLast) const
{
    nFirst = 0;
    nLast = 0;
    if (!m_fg || m_fg->Rows() == 0)
        return;
    for (qint32 i = m_fg->FixedCols(); i < m_fg->Cols(); ++i) {
        if (m_fg->ColWidth(i) <= 0)
            continue;
        if (nFirst == 0 && m_fg->ColIsVisible(i))
            nFirst = i;
        nLast = i;
    }
}

void CGrid::setEditing(bool bEditing)
{
    try {
        qint32 first = 0;
        qint32 last = 0;
        EditableCols_Range(first, last);
        if (!m_fg || m_gridType != gt_Editable || !m_enabled || first == 0) {
            // A grid that cannot edit still closes what is open.
            if (!bEditing && m_editing) {
                Fusion();
                m_editing = false;
            }
            return;
        }
        m_editing = bEditing;
        emit evtEditing(m_editing);
        // The form's own key handling (Escape, Return as Tab) would take the
        // editors' keys: it is off while cells are edited.
        if (m_form)
            m_form->setProperty("KeyPreview", !m_editing);
        if (m_editing) {
            qint32 col = first;
            const qint32 mouseCol = m_fg->MouseCol();
            if (mouseCol >= m_fg->FixedCols() && mouseCol < m_fg->Cols() && m_fg->ColWidth(mouseCol) > 0
                && !m_inDoAction && m_leftPressed)
                col = mouseCol;
            m_leftPressed = false;
            m_fg->setCol(col);
            m_fg->setBackColor(editingWhite);
            CellsBackColor_Apply();
            OrderBy_Remove();
            FocusRecapture(true);
            Edition_InitEdit();
        } else {
            Fusion();
            m_fg->setBackColor(QColor(0xE3, 0xE3, 0xE3));
            CellsBackColor_Apply();
            RowsColorAltern_Draw();
            FocusRecapture(false);
        }
        RowMarker_Draw(true);
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Editing"), e);
    }
}

// Editing ended without its own way out (the grid disabled): the form gets
// its keys back and the flex grid its place in the tab order, or the screen
// would stay without them until cells are edited again.
void CGrid::editingHousekeepingOff()
{
    if (m_form)
        m_form->setProperty("KeyPreview", true);
    FocusRecapture(false);
}

// While cells are edited the flex grid comes first in the form's tab order,
// so that the focus comes back to it; its own place is kept from the first call.
void CGrid::FocusRecapture(bool bRecapture)
{
    if (!m_fg)
        return;
    if (!m_fgTabIndexKept) {
        m_fgTabIndexKept = true;
        m_fgTabIndexSaved = m_fg->property("TabIndex");
    }
    m_focusRecaptured = bRecapture;
    m_fg->setProperty("TabIndex", bRecapture ? QVariant(0) : m_fgTabIndexSaved);
}

QWidget* CGrid::ControlActive() const
{
    if (m_ck && m_ck->isVisible())
        return m_ck;
    if (m_cb && m_cb->isVisible())
        return m_cb;
    if (m_tb && m_tb->isVisible())
        return m_tb;
    return nullptr;
}

void CGrid::ControlActiveClean()
{
    if (m_tb && m_tb->isVisible())
        m_tb->clear();
    if (m_cb && m_cb->isVisible())
        m_cb->setEditText(QString());
    if (m_ck && m_ck->isVisible())
        m_ck->setChecked(false);
}

bool CGrid::ControlActive_IsEmpty() const
{
    if (m_tb && m_tb->isVisible())
        return m_tb->text().isEmpty();
    if (m_cb && m_cb->isVisible())
        return m_cb->currentText().isEmpty();
    if (m_ck && m_ck->isVisible())
        return !m_ck->isChecked();
    return false;
}

void CGrid::ControlActive_SelectAll()
{
    if (!m_fg)
        return;
    const eColCtl kind = ColCtl(m_fg->Col());
    if (usesCombo(kind)) {
        if (m_cb && m_cb->lineEdit())
            m_cb->lineEdit()->selectAll();
    } else if (kind == ctl_Check) {
        if (m_ck)
            m_ck->setChecked(m_fg->Text() == m_yes);
    } else if (m_tb) {
        m_tb->selectAll();
    }
}

void CGrid::Edition_InitEdit()
{
    try {
        if (!m_fg || !m_frameCk)
            return;
        qint32 first = 0;
        qint32 last = 0;
        EditableCols_Range(first, last);
        const qint32 col = m_fg->Col();
        if (col < m_fg->FixedCols() || col < first || m_fg->Row() < 1)
            return;
        if (m_colsCtl.size() < m_fg->Cols())
            setColsCtlType(QString());
        const eColCtl kind = ColCtl(col);
        const bool accepts = CurrentCellEditable();
        QWidget* parent = m_frameCk->parentWidget();
        const QRect cell = m_fg->cellRect(m_fg->Row(), col);
        const QPoint origin = parent ? m_fg->mapTo(parent, cell.topLeft()) : cell.topLeft();
        const int w = qMax(1, cell.width() - 1);
        const int h = qMax(1, cell.height() - 1);
        const QPoint gridRight = parent ? m_fg->mapTo(parent, QPoint(m_fg->width(), 0)) : QPoint(m_fg->width(), 0);
        QWidget* editor = nullptr;
        if (usesCombo(kind)) {
            m_frameCk->setGeometry(origin.x(), origin.y(), w, h);
            comboEditable();
            m_cb->setGeometry(-2, -2, w + 5, h + 4);
            m_tb->hide();
            m_ck->hide();
            m_cb->show();
            m_frameCk->show();
            m_cb->setEditText(m_fg->Text());
            m_cb->lineEdit()->setReadOnly(!accepts);
            editor = m_cb;
        } else if (kind == ctl_Check) {
            const int side = qMin(h, 16);
            m_frameCk->setGeometry(origin.x() + cell.width() - side - 2, origin.y() + (cell.height() - side) / 2, side, side);
            m_ck->setGeometry(0, 0, side, side);
            m_tb->hide();
            m_cb->hide();
            m_ck->show();
            m_frameCk->show();
            m_ck->setChecked(m_fg->Text() == m_yes);
            editor = m_ck;
        } else {
            m_tb->setAlignment(rightAligned(kind) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
            m_cb->hide();
            m_ck->hide();
            m_tb->show();
            m_frameCk->setGeometry(origin.x(), origin.y(), w, h);
            m_frameCk->show();
            m_tb->setText(m_fg->Text());
            m_tb->setGeometry(2, 0, qMax(1, w - 3), h);
            m_tb->setReadOnly(!accepts);
            editor = m_tb;
        }
        if (m_frameCk->geometry().right() > gridRight.x()) {
            const int width = gridRight.x() - m_frameCk->x() - 3;
            if (width > 0)
                m_frameCk->resize(width, m_frameCk->height());
            else
                m_frameCk->hide();
        }
        m_frameCk->raise();
        if (accepts)
            emit evtEnterCell(m_fg->Row(), col, editor);
        if (editor->isVisible())
            editor->setFocus(Qt::OtherFocusReason);
        ControlActive_SelectAll();
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Edition_InitEdit"), e);
    }
}

// The text box's text completed as its column's kind has it written: dates,
// times, numbers with their decimals, sub-account codes. An empty number
// stays empty (passing through a cell writes nothing), and a text that is no
// value of its kind goes back to what the cell holds: nothing typed is saved
// as a wrong value. A date that does not exist answers false, for the caller
// to tell the user: the cell keeps its own date, or, when it has none, the
// text as typed, for correcting.
bool CGrid::completeByKind(qint32 col)
{
    TextControl field(m_tb);
    const QString typed = field.Text();
    qint16 none = 0;
    bool isNumber = true;
    switch (ColCtl(col)) {
    case ctl_MonthDate: KeyFilterDate(field, none, kfs_Leaving, false); break;
    case ctl_Date: KeyFilterDate(field, none, kfs_Leaving, true); break;
    case ctl_Time: KeyFilterTime(field, none, kfs_Leaving); break;
    case ctl_Money:
        if (!typed.isEmpty())
            KeyFilterMoney(field, false, none);
        break;
    case ctl_Decimal2: isNumber = typed.isEmpty() || KeyFilterDecimal2(field, false, none); break;
    case ctl_Decimal3: isNumber = typed.isEmpty() || KeyFilterDecimal3(field, false, none); break;
    case ctl_SubAccount: {
        if (typed.isEmpty())
            m_tb->setText(QStringLiteral("0"));
        qint16 digits = m_digSubCta;
        MTasks::SubAccountComplete(m_tb, digits);
        break;
    }
    default: break;
    }
    const bool dateKind = ColCtl(col) == ctl_Date || ColCtl(col) == ctl_MonthDate;
    if (dateKind && field.Text().isEmpty() && !typed.trimmed().isEmpty()) {
        const QString own = m_fg->TextMatrix(m_fg->Row(), col);
        field.setText(own.isEmpty() ? typed : own);
        return false;
    }
    if (!isNumber || (field.Text().isEmpty() && !typed.isEmpty()))
        field.setText(m_fg->TextMatrix(m_fg->Row(), col));
    return true;
}

// One step of a move, from the current cell; false when it cannot move.
bool CGrid::moveStep(qint32 nDirection, qint32 first)
{
    const qint32 row = m_fg->Row();
    const qint32 col = m_fg->Col();
    const qint32 lastCol = m_fg->Cols() - 1;
    const qint32 lastRow = m_fg->Rows() - 1;
    const qint32 firstRow = m_fg->FixedRows();
    switch (nDirection) {
    case 1:
        if (col < lastCol) {
            m_fg->setCol(col + 1);
        } else if (row < lastRow) {
            m_fg->setRow(row + 1);
            m_fg->setCol(first);
        } else if (m_fg->ColWidth(col) == 0) {
            m_fg->setCol(col - 1);
        } else {
            return false;
        }
        return true;
    case 2:
        if (col > first) {
            m_fg->setCol(col - 1);
        } else if (row > firstRow) {
            m_fg->setRow(row - 1);
            m_fg->setCol(lastCol);
        } else {
            return false;
        }
        return true;
    case 3:
        if (row < lastRow) {
            m_fg->setRow(row + 1);
        } else if (col < lastCol) {
            m_fg->setRow(firstRow);
            m_fg->setCol(col + 1);
        } else {
            return false;
        }
        return true;
    case 4:
        if (row > firstRow) {
            m_fg->setRow(row - 1);
        } else if (col - 1 >= m_fg->FixedCols()) {
            m_fg->setRow(lastRow);
            m_fg->setCol(col - 1);
        } else {
            return false;
        }
        return true;
    default:
        return false;
    }
}

// A step in the direction, then on over hidden (zero-width) columns: a step
// that lands on one is made again from there (the vertical moves go on to
// the next column of their row), so that the move ends on a column the user
// sees; a move that cannot get past them leaves the cell where it was.
void CGrid::moveOverHidden(qint32 nDirection, qint32 first)
{
    const qint32 startRow = m_fg->Row();
    const qint32 startCol = m_fg->Col();
    auto hidden = [this] { return m_fg->ColWidth(m_fg->Col()) == 0; };
    if (!moveStep(nDirection, first))
        return;
    // Every cell once at most: a row of hidden columns ends the loop.
    qint32 steps = m_fg->Cols() * qMax(1, m_fg->Rows());
    while (hidden() && steps-- > 0) {
        const qint32 col = m_fg->Col();
        if (nDirection == 3 && col + 1 < m_fg->Cols())
            m_fg->setCol(col + 1);
        else if (nDirection == 4 && col - 1 >= m_fg->FixedCols())
            m_fg->setCol(col - 1);
        else if (nDirection >= 3 || !moveStep(nDirection, first))
            break;
    }
    if (hidden()) {
        m_fg->setRow(startRow);
        m_fg->setCol(startCol);
    }
}

bool CGrid::Edition_PasteMoveEdit(qint32 nDirection, bool bInitEdit)
{
    try {
        if (!m_fg || m_fg->Col() < m_fg->FixedCols() || m_fg->Row() < m_fg->FixedRows())
            return false;
        // A move by the keys leaves the cell as a click on another one does:
        // the screen hears of it (prices a line, completes the row) before
        // the current cell changes.
        const bool leaving = m_gridType == gt_Editable && nDirection != 0 && m_editing && CurrentCellEditable();
        const qint32 leftRow = m_fg->Row();
        const qint32 leftCol = m_fg->Col();
        Fusion();
        QCoreApplication::processEvents();
        Focus(true);
        if (leaving && m_fg)
            emit evtLeaveCell(leftRow, leftCol);
        if (m_fg && m_gridType == gt_Editable && nDirection != 0) {
            qint32 first = 0;
            qint32 last = 0;
            EditableCols_Range(first, last);
            m_fg->setRedraw(false);
            m_movingCell = true;
            moveOverHidden(nDirection, first);
            m_movingCell = false;
            m_fg->setRedraw(true);
        }
        if (bInitEdit)
            Edition_InitEdit();
        return true;
    } catch (const Q4Error& e) {
        m_movingCell = false;
        if (m_fg)
            m_fg->setRedraw(true);
        raise(QStringLiteral("Edition_PasteMoveEdit"), e);
    }
}

void CGrid::EnableCol(QVariant vColTitleOrNumber, bool bEnable)
{
    try {
        if (!ColNumber_Transform(vColTitleOrNumber))
            return;
        const QString col = QString::number(vColTitleOrNumber.toInt());
        QStringList kept;
        for (const QString& entry : std::as_const(m_vColsDisabled)) {
            if (entry.trimmed().isEmpty())
                continue;
            if (bEnable && entry.trimmed().toUpper() == col)
                continue;
            kept << entry.trimmed();
        }
        if (!bEnable)
            kept << col;
        setColsDisabled(kept.join(QLatin1Char(',')));
    } catch (const Q4Error& e) {
        raise(QStringLiteral("EnableCol"), e);
    }
}

QVariant CGrid::GetValueInGrid(qint32 nColCond, const QVariant& nValCond, qint32 nColSelected) const
{
    if (!m_fg)
        return 0;
    const QString wanted = vbText(nValCond).toUpper();
    for (qint32 r = 1; r < m_fg->Rows(); ++r) {
        if (m_fg->TextMatrix(r, nColCond).toUpper() == wanted)
            return m_fg->TextMatrix(r, nColSelected);
    }
    return 0;
}

// ------------------------------------------------------------------ combo

void CGrid::Combo_AddItems(const QString& sTextSelected, const QStringList& vItems)
{
    comboEditable();
    m_cb->clear();
    m_cb->addItems(vItems);
    m_cb->setEditText(sTextSelected);
    m_cb->lineEdit()->selectAll();
}

void CGrid::Combo_FillControl(const QString& sSql, bool bKeepTextSelected)
{
    comboEditable();
    const QString kept = m_cb->currentText();
    m_cb->clear();
    db().FillControl(m_cb, sSql);
    if (bKeepTextSelected) {
        m_cb->setEditText(kept);
        m_cb->lineEdit()->selectAll();
    }
}

qint32 CGrid::Combo_FillControl2(const QString& sSql, const QString& sShowField, const QString& sItemDataField,
                                 bool bAddItemDataToText)
{
    comboEditable();
    const QString kept = m_cb->currentText();
    m_cb->clear();
    const qint32 result = db().FillControl2(m_cb, sSql, sShowField, sItemDataField, bAddItemDataToText);
    if (!kept.isEmpty()) {
        m_cb->setEditText(kept);
        m_cb->lineEdit()->selectAll();
    }
    return result;
}

void CGrid::Combo_SetWidth(qint32 nWidth)
{
    comboEditable();
    ComboDropWidthSet(m_cb, nWidth);
}

void CGrid::Combo_SetHeight(qint32 nHeight)
{
    comboEditable();
    ComboDropRowsSet(m_cb, nHeight);
}

qint32 CGrid::Combo_ListIndex() const
{
    return m_cb ? m_cb->currentIndex() : 0;
}

void CGrid::setCombo_ListIndex(qint32 nIndex)
{
    if (!m_cb)
        return;
    comboEditable();
    m_cb->setCurrentIndex(nIndex);
}

qint32 CGrid::Combo_ListCount() const
{
    return m_cb ? m_cb->count() : 0;
}

qint32 CGrid::Combo_ItemData(qint32 nListIndex) const
{
    if (!m_cb)
        return 0;
    const qint32 index = nListIndex == -1 ? m_cb->currentIndex() : nListIndex;
    if (index < 0 || index >= m_cb->count())
        return 0;
    return m_cb->itemData(index).toInt();
}

// ------------------------------------------------------------------ editor keys

// The character filters of a text box or combo; 0 drops the character.
void CGrid::editorKeyPress(QWidget* editor, qint16& keyAscii)
{
    const qint32 col = m_fg->Col();
    const eColCtl kind = ColCtl(col);
    if (!CurrentCellEditable() && keyAscii != 13 && keyAscii != 27) {
        keyAscii = 0;
        return;
    }
    CtrlAS_Drop(keyAscii);
    if (keyAscii == 0)
        return;
    TextControl field(editor);
    const qint32 maxLength = m_colsMaxLength.isEmpty() ? 0 : ColMaxLength(col);
    if (maxLength > 0 && keyAscii != 8 && field.Text().size() - field.SelLength() >= maxLength) {
        keyAscii = 0;
        return;
    }
    if (editor == m_tb) {
        switch (kind) {
        case ctl_MonthDate: KeyFilterDate(field, keyAscii, kfs_KeyPress, false); break;
        case ctl_Date: KeyFilterDate(field, keyAscii, kfs_KeyPress, true); break;
        case ctl_Time: KeyFilterTime(field, keyAscii, kfs_KeyPress); break;
        case ctl_Integer: KeyFilterInteger(field, keyAscii, true); break;
        case ctl_Money: KeyFilterMoney(field, true, keyAscii); break;
        case ctl_Decimal2: KeyFilterDecimal2(field, true, keyAscii); break;
        case ctl_Decimal3: KeyFilterDecimal3(field, true, keyAscii); break;
        default: break;
        }
    } else if (kind == ctl_ComboSearch && keyAscii != 0) {
        MTasks::ComboAutoComplete(m_cb, keyAscii, true);
    }
    Editor_KeyFilter(keyAscii);
}

void CGrid::Editor_KeyFilter(qint16& keyAscii) const
{
    switch (keyAscii) {
    case 9:
    case 13:
    case 27:
        keyAscii = 0;
        return;
    case 39:
        // An apostrophe would end the SQL text the value goes into.
        keyAscii = 96;
        return;
    default:
        if (m_cellTextToUCase)
            TextListOps::KeyUpperCase(keyAscii, true);
    }
}

// Texts that reach an editor by other ways than typing: no apostrophes, the
// column's length at most, and "?" is no value in a combo.
void CGrid::editorTextChanged(QWidget* editor)
{
    TextControl field(editor);
    QString text = field.Text();
    const QString original = text;
    text.replace(QLatin1Char('\''), QLatin1Char('`'));
    const qint32 maxLength = m_colsMaxLength.isEmpty() || !m_fg ? 0 : ColMaxLength(m_fg->Col());
    if (maxLength > 0 && text.size() > maxLength)
        text.truncate(maxLength);
    if (editor == m_cb) {
        m_cbDropped = false;
        if (text == QLatin1String("?"))
            text.clear();
    }
    if (text != original) {
        field.setText(text);
        field.caretToEnd();
    }
}

// A key down in one of the three editors; true when it was consumed.
bool CGrid::editorKeyDown(QWidget* editor, QKeyEvent* event)
{
    qint16 keyCode = VbKeys::fromQtKey(event->key());
    const qint16 shift = VbKeys::shiftFromQt(event->modifiers());
    const bool accepts = CurrentCellEditable();
    // Characters without a key code of their own (the apostrophe) are left
    // to the key press.
    if (keyCode == 0)
        return !accepts && editor != m_ck;
    if (editor == m_ck) {
        // The space bar toggles the box; on a cell that refuses input the
        // toggle never happens.
        if (keyCode == 32 && m_frameCk->isVisible()) {
            if (!accepts)
                return true;
            m_ckByUser = true;
        }
    } else if (!accepts && keyCode != 13 && keyCode != 27) {
        return true;
    }
    if (editor == m_tb)
        textBoxKeyDown(keyCode, shift);
    if (editor == m_cb && (keyCode == 38 || keyCode == 40) && m_cb->count() == 0) {
        m_cbDropped = true;
        emit evtComboDropDown(m_fg->Col());
    }
    if (keyCode != 0)
        AllControls_KeyDown(keyCode, shift);
    return keyCode == 0;
}

// The arrows step numbers, dates and times; dates and times are completed
// as they are typed.
void CGrid::textBoxKeyDown(qint16& keyCode, qint16 shift)
{
    TextControl field(m_tb);
    const eColCtl kind = ColCtl(m_fg->Col());
    switch (kind) {
    case ctl_Date: ArrowKeyStep(field, ask_Date, keyCode, shift); break;
    case ctl_Time: ArrowKeyStep(field, ask_Time, keyCode, shift); break;
    case ctl_Integer: ArrowKeyStep(field, ask_Integer, keyCode, shift); break;
    case ctl_Money:
    case ctl_Decimal2:
    case ctl_Decimal3: ArrowKeyStep(field, ask_Decimal, keyCode, shift); break;
    default: break;
    }
    if (keyCode == 0 || (shift & 7) || keyCode == 27 || (keyCode >= 112 && keyCode <= 127))
        return;
    switch (kind) {
    case ctl_MonthDate: KeyFilterDate(field, keyCode, kfs_KeyDown, false); break;
    case ctl_Date: KeyFilterDate(field, keyCode, kfs_KeyDown, true); break;
    case ctl_Time: KeyFilterTime(field, keyCode, kfs_KeyDown); break;
    default: break;
    }
}

// True when the key is consumed.
bool CGrid::textBoxKeyUp(qint16 keyCode)
{
    // A cell that refuses input has its text box locked (no pasting from
    // the context menu either) since the editor opened.
    if (!CurrentCellEditable())
        return keyCode != 27 && keyCode != 13;
    if (keyCode == 0)
        return false;
    TextControl field(m_tb);
    switch (ColCtl(m_fg->Col())) {
    case ctl_MonthDate: KeyFilterDate(field, keyCode, kfs_KeyUp, false); break;
    case ctl_Date: KeyFilterDate(field, keyCode, kfs_KeyUp, true); break;
    case ctl_Time: KeyFilterTime(field, keyCode, kfs_KeyUp); break;
    default: break;
    }
    return keyCode == 0;
}

// An editor that takes the focus shows its column's help; the combo is
// locked on a cell that refuses input and asks the screen for its list. The
// focus coming back from the combo's own list is no new visit of the cell:
// the list is not asked for again, which would empty the item just picked.
void CGrid::editorFocusIn(QWidget* editor, Qt::FocusReason reason)
{
    const qint32 col = m_fg->Col();
    ColHelp_ShowTip(editor, col);
    if (editor != m_cb || reason == Qt::PopupFocusReason)
        return;
    if (m_cb->lineEdit())
        m_cb->lineEdit()->setReadOnly(!CurrentCellEditable());
    m_cbDropped = true;
    emit evtComboDropDown(col);
}

// The focus left the grid and its editors for another control of the same
// window: the open editor is committed and, while cells are edited, the grid
// takes the focus back. Another window (a pop-up tool, a message) is left
// alone. The check waits for the events being handled: an editor may be
// losing the focus because its form is being destroyed.
void CGrid::focusChanged(QWidget* old, QWidget* now)
{
    Q_UNUSED(now)
    if (!old || (old != m_tb && old != m_cb && old != m_cbEdit && old != m_ck))
        return;
    QTimer::singleShot(0, this, [this] {
        onEvent("Editor_LostFocus", [this] {
            QWidget* focused = QApplication::focusWidget();
            if (!m_fg || !m_frameCk || !focused || FocusInAnyGridCtl() || focused->window() != m_fg->window())
                return;
            if (m_frameCk->isVisible()) {
                Fusion();
                if (m_editing)
                    Focus(true);
            }
            RowMarker_Draw(false);
        });
    });
}

void CGrid::ckClicked(bool checked)
{
    if (!m_fg || !m_ck->isVisible())
        return;
    if (!CurrentCellEditable()) {
        // The click is undone: the cell keeps its value.
        const QSignalBlocker block(m_ck);
        m_ck->setChecked(!checked);
        m_ckByUser = false;
        return;
    }
    m_fg->setText(checked ? m_yes : m_no);
    if (m_ckByUser) {
        m_ckByUser = false;
        Throw_RecOperation(m_fg->TextMatrix(m_fg->Row(), 1).isEmpty() ? 0 : 2);
    }
    emit evtCkClick(m_fg->Row(), m_fg->Col(), checked);
}

void CGrid::connectEditors()
{
    connect(m_tb, &QLineEdit::textChanged, this,
            [this] { onEvent("Tb_Change", [this] { editorTextChanged(m_tb); }); });
    connect(m_cb, &QComboBox::editTextChanged, this,
            [this] { onEvent("cb_Change", [this] { editorTextChanged(m_cb); }); });
    connect(m_ck, &QCheckBox::clicked, this, [this](bool checked) {
        onEvent("ck_Click", [&] { ckClicked(checked); });
    });
    connect(m_cb, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) && !m_cbMousePick)
            return;
        m_cbMousePick = false;
        // A screen's own handler of the pick (it keeps the item's data for
        // the record operation) runs before the cell is committed.
        QMetaObject::invokeMethod(
            this,
            [this] {
                onEvent("cb_Click", [this] {
                    if (!m_fg)
                        return;
                    Edition_PasteMoveEdit(0, true);
                    emit evtComboClickMouse(m_fg->Col());
                });
            },
            Qt::QueuedConnection);
    });
    for (QWidget* w : {static_cast<QWidget*>(m_tb.data()), static_cast<QWidget*>(m_cb.data()),
                       static_cast<QWidget*>(m_ck.data())})
        w->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &CGrid::focusChanged);
}

QComboBox* CGrid::cb() const
{
    if (m_cb)
        comboEditable();
    return m_cb;
}

void CGrid::comboEditable() const
{
    if (m_cb->isEditable())
        return;
    m_cb->setEditable(true);
    m_cbEdit = m_cb->lineEdit();
    m_cbEdit->installEventFilter(const_cast<CGrid*>(this));
}

bool CGrid::editorEvent(QObject* watched, QEvent* event)
{
    // Only the events the editors act on: others also come while a form and
    // its editors are being destroyed.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
        break;
    default:
        return false;
    }
    QWidget* editor = nullptr;
    if (watched == m_tb)
        editor = m_tb;
    else if (watched == m_ck)
        editor = m_ck;
    else if (watched == m_cb || watched == m_cbEdit)
        editor = m_cb;
    if (!editor || !m_fg)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The combo has the focus and hands its keys on to its line edit
        // itself: they are filtered where they arrive.
        if (watched != editor)
            return false;
        if (editorKeyDown(editor, key))
            return true;
        if (editor == m_ck || key->text().isEmpty())
            return false;
        qint16 ascii = qint16(key->text().at(0).unicode());
        const qint16 typed = ascii;
        editorKeyPress(editor, ascii);
        if (ascii == 0)
            return true;
        if (ascii != typed) {
            TextControl(editor).insert(QString(QChar(ascii)));
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        if (editor != m_tb)
            return false;
        return textBoxKeyUp(VbKeys::fromQtKey(static_cast<QKeyEvent*>(event)->key()));
    }
    case QEvent::MouseButtonPress:
        if (editor == m_ck) {
            m_ckByUser = true;
            if (!CurrentCellEditable()) {
                m_ckByUser = false;
                return true;
            }
        } else if (editor == m_cb) {
            // A locked combo opens no list to choose from.
            if (!CurrentCellEditable())
                return true;
            m_cbMousePick = true;
        }
        return false;
    case QEvent::MouseButtonDblClick:
        if (editor == m_tb) {
            Edition_PasteMoveEdit(0, true);
            return true;
        }
        return false;
    case QEvent::FocusIn:
        if (watched == editor)
            editorFocusIn(editor, static_cast<QFocusEvent*>(event)->reason());
        return false;
    default:
        return false;
    }
}
