#include "CGrid.h"

#include "CBoxPopups.h"
#include "FlexGrid.h"
#include "FormEvents.h"
#include "Frm.h"
#include "MControls.h"
#include "Notice.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"
#include "VbConvert.h"
#include "VbKeys.h"

#include "CUniversal.h"

#include <QApplication>
#include <QClipboard>
#include <QTabWidget>
#include <QTimer>

using namespace Q4Controls;
using namespace VbKeys;

// Qt hands the grid its events: an error raised while one is handled ends
// there, in the suite's error report, and never unwinds through Qt's event
// loop (which would end the program).
void CGrid::onEvent(const char* procedure, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Q4Error& e) {
        CUniversal().App_ErrorReport(e, QStringLiteral("CGrid::") + QLatin1String(procedure));
    }
}

void CGrid::connectFlexGrid()
{
    connect(m_fg, &FlexGrid::KeyDown, this, [this](int& keyCode, int shift) {
        onEvent("Fg_KeyDown", [&] {
            qint16 code = qint16(keyCode);
            Fg_KeyDown(code, qint16(shift));
            keyCode = code;
        });
    });
    connect(m_fg, &FlexGrid::KeyPress, this, [this](int& keyAscii) {
        onEvent("Fg_KeyPress", [&] {
            qint16 ascii = qint16(keyAscii);
            Fg_KeyPress(ascii);
            keyAscii = ascii;
        });
    });
    connect(m_fg, &FlexGrid::KeyUp, this, [this](int& keyCode, int shift) {
        onEvent("Fg_KeyUp", [&] {
            qint16 code = qint16(keyCode);
            Fg_KeyUp(code, qint16(shift));
            keyCode = code;
        });
    });
    connect(m_fg, &FlexGrid::Click, this, [this] { onEvent("Fg_Click", [this] { Fg_Click(); }); });
    connect(m_fg, &FlexGrid::DblClick, this, [this] { onEvent("Fg_DblClick", [this] { Fg_DblClick(); }); });
    connect(m_fg, &FlexGrid::MouseDown, this, [this](int button, int shift, int x, int y) {
        onEvent("Fg_MouseDown", [&] { Fg_MouseDown(button, shift, x, y); });
    });
    connect(m_fg, &FlexGrid::MouseUp, this, [this](int button, int shift, int x, int y) {
        onEvent("Fg_MouseUp", [&] { Fg_MouseUp(button, shift, x, y); });
    });
    connect(m_fg, &FlexGrid::MouseMove, this, [this](int button, int shift, int x, int y) {
        onEvent("Fg_MouseMove", [&] { Fg_MouseMove(button, shift, x, y); });
    });
    connect(m_fg, &FlexGrid::LeaveCell, this, [this] { onEvent("Fg_LeaveCell", [this] { Fg_LeaveCell(); }); });
    connect(m_fg, &FlexGrid::RowColChange, this,
            [this] { onEvent("Fg_RowColChange", [this] { Fg_RowColChange(); }); });
    connect(m_fg, &FlexGrid::Scroll, this, [this] { onEvent("Fg_Scroll", [this] { Fusion(); }); });
}

void CGrid::Fg_KeyDown(qint16& KeyCode, qint16 Shift)
{
    try {
        if (!m_fg)
            return;
        const bool empty = m_fg->Rows() == 0;
        if (empty && KeyCode != vbKeyInsert && KeyCode != vbKeySpace && KeyCode != vbKeyReturn)
            return;
        const bool editable = m_gridType == gt_Editable;
        switch (KeyCode) {
        case vbKeyEscape:
            if (m_frameCk && m_frameCk->isVisible())
                Fusion();
            else
                setEditing(false);
            break;
        case vbKeyReturn:
            if (m_editing) {
                if (!Edition_PasteMoveEdit(0, true))
                    Edition_PasteMoveEdit((Shift & vbShiftMask) ? 2 : 1, true);
            } else {
                if (m_frameCk && m_frameCk->isVisible())
                    Fusion();
                else
                    Edition_PasteMoveEdit(0, true);
                if (m_returnIsTab) {
                    qint16 ascii = vbKeyReturn;
                    SendTabKey(m_fg, ascii, true,
                               (Shift & vbShiftMask) ? Qt::ShiftModifier : Qt::NoModifier);
                }
            }
            break;
        case vbKeySpace:
            if (empty) {
                if (!SQL().isEmpty())
                    Page_Display(0, -1, SQL());
            } else if (editable) {
                setEditing((Shift & vbCtrlMask) ? !m_prioritizeEdition : m_prioritizeEdition);
            } else if (!m_fg->TextMatrix(m_fg->Row(), 1).isEmpty()) {
                const bool edit = (Shift & vbCtrlMask) ? !m_prioritizeEdition : m_prioritizeEdition;
                Throw_RecOperation(edit ? 2 : 3);
            } else {
                Throw_RecOperation(0);
            }
            break;
        case vbKeyInsert:
            if (empty) {
                if (SQL().isEmpty())
                    break;
                Page_Display(0, -1, SQL());
                if (m_fg->Rows() == 0)
                    break;
            }
            Page_Movement(vbKeyEnd);
            QCoreApplication::processEvents();
            Page_RowSelect(m_fg->Rows() - 1);
            if (editable)
                setEditing(true);
            else
                Throw_RecOperation(0);
            break;
        case vbKeyDelete:
            Throw_RecOperation(1);
            break;
        default:
            break;
        }
        Throw_RecInfo();
        emit evtKeyUp(KeyCode, Shift, m_fg->Row());
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Fg_KeyDown"), e);
    }
}

void CGrid::Fg_KeyPress(qint16& KeyAscii)
{
    CtrlAS_Drop(KeyAscii);
    m_keyTyped = true;
}

void CGrid::CtrlAS_Drop(qint16& KeyAscii) const
{
    if (KeyAscii == 1 || KeyAscii == 19)
        KeyAscii = 0;
}

void CGrid::Fg_KeyUp(qint16& KeyCode, qint16 Shift)
{
    Q_UNUSED(Shift)
    if (!m_fg)
        return;
    Page_Movement(KeyCode);
    if (KeyCode != vbKeyF12)
        return;
    if (m_enableInternalFFO)
        Show_CGrid_aux(m_fg->MouseCol());
    else
        staticTableNotice();
}

void CGrid::staticTableNotice()
{
    Notice::show(QMessageBox::Information, CEntry::Translate(QStringLiteral("Aviso")),
                 CEntry::Translate(QStringLiteral("Esta es una tabla estática que no puede ser manipulada.")));
    m_fg->setFocus();
}

void CGrid::AllControls_KeyDown(qint16& KeyCode, qint16 Shift)
{
    try {
        qint32 first = 0;
        qint32 last = 0;
        EditableCols_Range(first, last);
        QCoreApplication::processEvents();
        emit evtKeyDown(KeyCode, Shift, m_fg->Row());
        if (KeyCode == 0)
            return;
        // Tab in an open editor moves on as Return does: a tab is no
        // character of a cell.
        if (KeyCode == vbKeyTab && m_editing && m_frameCk && m_frameCk->isVisible())
            KeyCode = vbKeyReturn;
        switch (KeyCode) {
        case vbKeyReturn:
            if (m_editing) {
                if (Shift & vbShiftMask) {
                    if (!(m_fg->Row() == m_fg->FixedRows() && m_fg->Col() == first))
                        Edition_PasteMoveEdit(2, true);
                } else {
                    const bool atEnd = m_fg->Row() == m_fg->Rows() - 1 && m_fg->Col() == last;
                    if (!(atEnd && (nId(rp_Current) != 0 || ControlActive_IsEmpty())))
                        Edition_PasteMoveEdit(1, true);
                }
                ControlActive_SelectAll();
                QCoreApplication::processEvents();
            } else {
                Edition_PasteMoveEdit(0, false);
                if (m_frameCk)
                    m_frameCk->hide();
            }
            KeyCode = 0;
            break;
        case vbKeyEscape:
            setEditing(false);
            KeyCode = 0;
            break;
        case vbKeyDown:
        case vbKeyUp:
        case vbKeyRight:
        case vbKeyLeft:
            if (Shift & vbCtrlMask) {
                const qint32 direction = KeyCode == vbKeyDown ? 3 : KeyCode == vbKeyUp ? 4 : KeyCode == vbKeyRight ? 1 : 2;
                KeyCode = 0;
                Edition_PasteMoveEdit(direction, true);
            }
            break;
        case vbKeyF12: {
            MTasks::WaitSeconds(0.2);
            bool success = false;
            emit evtKeyF12(m_fg->Col(), success);
            if (!success)
                Show_F12Windows();
            KeyCode = 0;
            break;
        }
        default:
            break;
        }
    } catch (const Q4Error& e) {
        raise(QStringLiteral("AllControls_KeyDown"), e);
    }
}

void CGrid::Show_F12Windows()
{
    try {
        switch (ColCtl(m_fg->Col())) {
        case ctl_Text:
        case ctl_Combo:
            CBoxPopups::openMacro(m_form, m_tb && m_tb->isVisible() ? static_cast<QWidget*>(m_tb)
                                                                    : static_cast<QWidget*>(m_cb));
            break;
        case ctl_Date:
            CBoxPopups::openCalendar(m_form, m_tb);
            break;
        case ctl_Money:
            CBoxPopups::openCalculator(m_form, m_tb);
            break;
        default:
            break;
        }
        Edition_PasteMoveEdit(0, true);
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Show_F12Windows"), e);
    }
}

void CGrid::Fg_Click()
{
    if (!m_fg)
        return;
    emit evtClick(m_fg->MouseRow() == 0);
    if (m_fg->MouseRow() == 0 && m_fg->MouseCol() == 0) {
        setEditing(false);
        ColsToFullSize();
    }
}

void CGrid::Fg_DblClick()
{
    try {
        if (!m_fg || m_fg->Rows() == 0)
            return;
        const qint32 row = m_fg->MouseRow();
        emit evtDblClick(row == 0);
        if (m_gridType == gt_Editable) {
            if (row >= m_fg->FixedRows() && m_fg->MouseCol() >= m_fg->FixedCols())
                setEditing(true);
            return;
        }
        // Only the selected row (its marker cell is filled) opens a record.
        if (row <= 0 || m_dontPutLastEmptyRow || m_fg->TextMatrix(row, 0).isEmpty())
            return;
        if (m_fg->TextMatrix(m_fg->Row(), 1).isEmpty())
            DoAction(AddNew);
        else
            DoAction(m_prioritizeEdition ? Edit : Consult);
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Fg_DblClick"), e);
    }
}

void CGrid::Fg_MouseDown(int button, int shift, int x, int y)
{
    Q_UNUSED(shift)
    Q_UNUSED(x)
    Q_UNUSED(y)
    try {
        if (!m_fg)
            return;
        if (button == 1)
            m_leftPressed = true;
        const qint32 row = m_fg->MouseRow();
        const qint32 col = m_fg->MouseCol();
        if (col > 0 && button == 1) {
            if (row == 0 && m_enableInternalFFO && !EmptyGrid())
                orderByTitle(col);
        } else if (col > 0) {
            if (m_enableInternalFFO)
                Show_CGrid_aux(col);
            else
                staticTableNotice();
        } else if (col == 0 && button == 2 && row >= 0) {
            RowToClipboard(row);
            Notice::show(QMessageBox::Warning, CEntry::Translate(QStringLiteral("Aviso")),
                         CEntry::Translate(QStringLiteral("La fila ha sido copiada al portapapeles.")));
        }
        if (m_fg->Row() < m_fg->FixedRows() && m_fg->Rows() > 0)
            m_fg->setRow(m_fg->FixedRows());
        if (m_fg->Col() < m_fg->FixedCols() && m_fg->Cols() > 0)
            m_fg->setCol(m_fg->FixedCols());
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Fg_MouseDown"), e);
    }
}

// A left press on a column title orders by it, unless the screen refuses.
void CGrid::orderByTitle(qint32 nCol)
{
    bool allowed = true;
    emit evtAllowOrderby(nCol, allowed);
    if (allowed) {
        FFO_OrderBy(nCol);
        return;
    }
    Notice::show(QMessageBox::Warning, CEntry::Translate(QStringLiteral("Aviso")),
                 CEntry::Translate(QStringLiteral("No está permitido ordenar por esta columna.")));
}

QString CGrid::RowToClipboard(qint32 nRow)
{
    QString text;
    for (qint32 c = 1; c < m_fg->Cols(); ++c) {
        if (m_fg->ColWidth(c) > 0)
            text += m_fg->TextMatrix(nRow, c) + QLatin1Char('\t');
    }
    QGuiApplication::clipboard()->setText(text);
    return text;
}

void CGrid::Fg_LeaveCell()
{
    if (!m_fg || !m_userMove || m_movingCell || !m_editing || !CurrentCellEditable())
        return;
    if (pagingOrTitlesHeld())
        return;
    Fusion();
    emit evtLeaveCell(m_fg->Row(), m_fg->Col());
}

// Page Up or Page Down held, or the left button held on the titles: the
// current cell moves by the paging or the ordering, not by the user.
bool CGrid::pagingOrTitlesHeld() const
{
    return m_fg->isKeyDown(vbKeyPageUp) || m_fg->isKeyDown(vbKeyPageDown)
        || ((QGuiApplication::mouseButtons() & Qt::LeftButton) && m_fg->MouseRow() == 0);
}

// A row change then is none: the selected row (its marker is filled)
// becomes current again. True when it fired.
bool CGrid::rowChangeGuard()
{
    if (!pagingOrTitlesHeld())
        return false;
    m_movingCell = true;
    for (qint32 r = m_fg->FixedRows(); r < m_fg->Rows(); ++r) {
        if (!m_fg->TextMatrix(r, 0).isEmpty()) {
            m_fg->setRow(r);
            break;
        }
    }
    m_movingCell = false;
    if (m_fg->Col() > 0)
        Focus(true);
    return true;
}

void CGrid::Fg_RowColChange()
{
    try {
        if (!m_fg || !m_userMove || m_movingCell)
            return;
        if (m_tb)
            m_tb->hide();
        if (m_cb)
            m_cb->hide();
        if (rowChangeGuard())
            return;
        if (m_colsCtl.size() < m_fg->Cols())
            setColsCtlType(QString());
        if (m_fg->Row() >= 1 && ColCtl(m_fg->Col()) == ctl_Check) {
            m_keyTyped = false;
            if (m_ck)
                m_ck->setChecked(m_fg->Text() == m_yes);
        }
        m_movingCell = true;
        Page_RowSelect(m_fg->Row());
        m_movingCell = false;
    } catch (const Q4Error& e) {
        m_movingCell = false;
        raise(QStringLiteral("Fg_RowColChange"), e);
    }
}

void CGrid::Fg_MouseUp(int button, int shift, int x, int y)
{
    Q_UNUSED(button)
    Q_UNUSED(shift)
    Q_UNUSED(x)
    Q_UNUSED(y)
    if (!m_fg)
        return;
    if (!m_editing) {
        Focus(true);
        return;
    }
    if (m_fg->MouseRow() <= 0 || m_fg->Rows() < 2)
        return;
    // Lengths given for fewer columns than the grid has leave the others closed.
    if (!m_colsMaxLength.isEmpty() && m_fg->Col() >= m_vColsMaxLength.size())
        return;
    Edition_PasteMoveEdit(0, true);
}

// The list holds fewer records than the table: its SQL took only the first
// ones with TOP.
bool CGrid::listCutByTop() const
{
    const qsizetype top = m_sql.indexOf(QLatin1String(" TOP "), 0, Qt::CaseInsensitive);
    if (top < 0)
        return false;
    const QString rest = m_sql.mid(top + 5).trimmed();
    const QString number = rest.left(rest.indexOf(QLatin1Char(' ')));
    return vbVal(number) <= RecordsQy();
}

void CGrid::Fg_MouseMove(int button, int shift, int x, int y)
{
    Q_UNUSED(shift)
    try {
        if (!m_fg || EmptyGrid() || m_focusRecaptured)
            return;
        const qint32 row = m_fg->MouseRow();
        const qint32 col = m_fg->MouseCol();
        ColHelp_ShowTip(m_fg, col);
        const bool busy = m_fg->cursor().shape() == Qt::WaitCursor;
        if (row > 0) {
            // The first and last rows of a page tell that the list scrolls on.
            const qint64 data = m_fg->RowData(row);
            const bool edge = (row == 1 || row == m_rowsPerPage + 1) && data >= 2 && data <= RecordsQy();
            if (!busy)
                m_fg->setCursor(edge ? Qt::SizeVerCursor : Qt::ArrowCursor);
            if (button != 1 || m_editing) {
                TabStops(true);
            } else {
                // Dragging with the left button scrolls the list.
                TabStops(false);
                if (x < m_lastX - 100 && m_fg->LeftCol() + 1 < m_fg->Cols())
                    ScrollData(1);
                if (x > m_lastX + 100 && m_fg->LeftCol() - 1 >= m_fg->FixedCols())
                    ScrollData(2);
                if (y < m_lastY - 100)
                    ScrollData(3);
                if (y > m_lastY + 100)
                    ScrollData(4);
            }
        } else if (row == 0) {
            m_fg->setCursor(Qt::ArrowCursor);
            if (col != 0) {
                if (!busy && (!m_enableInternalFFO || listCutByTop()))
                    m_fg->setCursor(Qt::ForbiddenCursor);
            } else if (!m_statsGrid) {
                // The top-left cell stretches the columns to the grid.
                m_fg->setCursor(Qt::SizeHorCursor);
            }
        }
        m_lastX = x;
        m_lastY = y;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Fg_MouseMove"), e);
    }
}

void CGrid::ColHelp_ShowTip(QWidget* Ctl, qint32 nCol)
{
    if (m_colsHelp.isEmpty() || !Ctl)
        return;
    const QStringList parts = m_colsHelp.split(QLatin1Char('|'));
    QString help = MTasks::SplitAndGet(m_colsHelp, QStringLiteral("|"), nCol - 1);
    bool success = false;
    emit evtColsHelp(nCol, help, success);
    Ctl->setToolTip(success ? QString() : help);
}

QTabWidget* CGrid::tabContainer() const
{
    QWidget* page = m_fg ? m_fg->parentWidget() : nullptr;
    QWidget* stack = page ? page->parentWidget() : nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr);
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

void CGrid::F12Hint_Show()
{
    if (!m_fg)
        return;
    bool shown = false;
    if (QTabWidget* tabs = tabContainer())
        shown = nInTab != -1 && tabs->currentIndex() == nInTab;
    else
        shown = m_fg->Rows() > 0;
    const QString text = shown ? CEntry::Translate(QStringLiteral("F12: Opciones")) : QString();
    auto* events = dynamic_cast<FormEvents*>(m_form.data());
    if (events && events->frm())
        events->frm()->Sb_PanelText_Set(2, text, false, 0xFF0000, 2);
}

void CGrid::Fg_GotFocus()
{
    if (!m_fg || m_focusRecaptured)
        return;
    if (m_selfFocused) {
        m_selfFocused = false;
        F12Hint_Show();
        return;
    }
    if (m_fg->Cols() == 0)
        return;
    PendingRefresh_Apply();
    Fusion();
    RowMarker_Draw(true);
    TabStops(true);
    if (!FocusInAnyGridCtl()) {
        Focus(true);
        m_selfFocused = true;
    }
    F12Hint_Show();
}

void CGrid::Fg_LostFocus()
{
    if (!m_fg || m_fg->Cols() == 0 || m_focusRecaptured || FocusInAnyGridCtl())
        return;
    Fusion();
    RowMarker_Draw(false);
    TabStops(true);
}

bool CGrid::flexGridEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
        // Cell changes that follow come from the user.
        m_userMove = true;
        QTimer::singleShot(0, this, [this] { m_userMove = false; });
        break;
    case QEvent::FocusIn:
        Fg_GotFocus();
        break;
    case QEvent::FocusOut:
        Fg_LostFocus();
        break;
    default:
        break;
    }
    return false;
}
