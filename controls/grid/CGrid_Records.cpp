/*
 * Carries out what the user asks of a record and turns a grid row into database values. A button
 * index becomes an action in DoActionButtons, DoAction prepares the row, and Throw_RecOperation
 * emits the signal whose receiver does the work and answers through success. In a grid that is not
 * editable the redisplay is put off: m_pendingRefresh holds what is due until PendingRefresh_Apply
 * runs. SendData_GridRow_To_Db writes the current row, with writeValue checking and converting
 * each cell. Flags stop a second record operation from starting inside the first.
 */
#include "CGrid.h"

#include "FlexGrid.h"
#include "FormEvents.h"
#include "Frm.h"
#include "Notice.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"
#include "SqlToken.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QApplication>
#include <QTime>

using namespace Q4Controls;

namespace {

// The key codes the record operations stand for.
constexpr qint32 keyInsert = 45;
constexpr qint32 keyEnd = 35;

} // namespace

bool CGrid::DoActionButtons(qint16 nIndex)
{
    try {
        if (!m_fg || m_fg->Rows() == 0)
            return false;
        // The button's index picks the action by position, so the order here has to match the
        // buttons: 3 is Edit, 5 is Delete. An index outside the list still moves the focus and
        // returns true.
        static const eGridAction actions[] = {Display, ShowOpt, Consult, Edit, AddNew,
                                               Delete, ScrollLeft, ScrollRight, ScrollDown, ScrollUp};
        Focus(true);
        if (nIndex >= 0 && nIndex < qint16(std::size(actions)))
            DoAction(actions[nIndex]);
        return true;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("DoActionButtons"), e);
    }
}

// m_inDoAction is set for the whole run, so each way out, the early return and the exception
// included, has to clear it.
void CGrid::DoAction(eGridAction Action)
{
    m_inDoAction = true;
    try {
        requireSetup();
        // A grid with no rows is loaded first, because the actions below need a current row. If it
        // still has none, nothing is done.
        if (m_fg->Rows() == 0) {
            Page_Display(0, -1, SQL());
            if (m_fg->Rows() == 0) {
                m_inDoAction = false;
                return;
            }
        }
        if (!FocusInAnyGridCtl())
            m_fg->setFocus();
        const bool editable = m_gridType == gt_Editable;
        switch (Action) {
        case AddNew:
            Fusion();
            // The last page is fetched first, so that the last row of the grid is the end of the
            // list and not of the page on screen.
            Page_Movement(keyEnd);
            Page_RowSelect(m_fg->Rows() - 1);
            if (editable)
                setEditing(true);
            else
                Throw_RecOperation(0);
            break;
        case Delete:
            Fusion();
            Throw_RecOperation(1);
            break;
        case Edit:
            if (editable)
                setEditing(true);
            else
                Throw_RecOperation(m_fg->TextMatrix(m_fg->Row(), 1).isEmpty() ? 0 : 2);
            break;
        case Consult:
            // A row with no id has nothing to consult. An editable grid gets through all the same,
            // since there the action only leaves editing.
            if (nId(rp_Current) > 0 || editable) {
                if (editable)
                    setEditing(false);
                else
                    Throw_RecOperation(3);
            }
            break;
        case ScrollUp: Fusion(); ScrollData(4); break;
        case ScrollDown: Fusion(); ScrollData(3); break;
        case ScrollLeft: Fusion(); ScrollData(2); break;
        case ScrollRight: Fusion(); ScrollData(1); break;
        case Cancel:
            m_pendingRefresh = 0;
            Focus(true);
            break;
        case Display:
            SendData_Db_To_Grid();
            Focus(true);
            break;
        case ShowOpt:
            Show_CGrid_aux(MouseCol());
            break;
        default: break;
        }
    } catch (const Q4Error& e) {
        m_inDoAction = false;
        raise(QStringLiteral("DoAction"), e);
    }
    m_inDoAction = false;
}

// As a date field tells it: bold red in the screen's notice panel.
void CGrid::noticeDateRefused(const QString& sTyped)
{
    // The cast gives null when there is no form or it is of another kind; the text then reaches
    // the parent through the signal alone.
    auto* events = dynamic_cast<FormEvents*>(m_form.data());
    const QString text = CEntry::Translate(QStringLiteral("Fecha no válida:")) + QLatin1Char(' ') + sTyped;
    if (events && events->frm())
        events->frm()->Sb_PanelText_Set(1, text, true, 255, 0, 300);
    emit evtMessageToParent(text);
}

void CGrid::noticeEmptyRequired(qint32 col)
{
    auto* events = dynamic_cast<FormEvents*>(m_form.data());
    const QString text = CEntry::Translate(QStringLiteral("Falta completar la columna")) + QLatin1Char(' ')
        + m_fg->TextMatrix(0, col);
    if (events && events->frm())
        events->frm()->Sb_PanelText_Set(1, text);
    emit evtMessageToParent(text);
}

// n picks the operation: 0 insert, 1 delete, 2 edit, 3 consult. A call made while another is
// running is dropped, and a disabled grid lets only consult through. success starts as false and
// is read right after each emit, so the receiver has to set it before it returns; with no receiver
// the operation counts as failed.
void CGrid::Throw_RecOperation(qint16 n)
{
    if (m_inRecOperation || !m_fg || (!m_enabled && n != 3))
        return;
    m_inRecOperation = true;
    try {
        const bool editable = m_gridType == gt_Editable;
        bool success = false;
        // A column above 0 chosen in the options window comes first, then the grid's current
        // column. If that is the marker column 0, the one under the mouse is reported.
        auto reportedCol = [this] {
            if (nColWithItemSelected >= 0 && nColWithItemSelected != 0)
                return nColWithItemSelected;
            return m_fg->Col() == 0 ? m_fg->MouseCol() : m_fg->Col();
        };
        switch (n) {
        case 0:
            if (ColRequired_EmptyExists())
                break;
            // Set before the emit so that the request is already in place should
            // PendingRefresh_Apply run while the receiver is at work. A failed insert withdraws it
            // below.
            if (!editable)
                m_pendingRefresh = -2;
            m_recOperation = rop_Insert;
            emit evtRecInsert(m_fg->Row(), success);
            // The new record may belong on any page, so the list is reloaded from its start and
            // the highest id is looked up in column 1.
            if (success && editable && nId(rp_Current) > 0) {
                Page_Display(0, -1, SQL());
                if (m_fg->Rows() > 2)
                    FFO_Find(1, QString::number(nId(rp_MaxInRs)), false, false);
            } else if (!success && !editable) {
                m_pendingRefresh = 0;
            }
            break;
        case 1: {
            if (nId(rp_Current) <= 0)
                break;
            m_recOperation = rop_Delete;
            const qint32 before = RecordsQy();
            const qint32 row = m_fg->Row();
            emit evtRecDelete(row, success);
            if (success) {
                // p is the position of the page's first record, so before - p + 1 records ran from
                // there to the end. With 10 rows per page and 35 records, p = 21 leaves 15: the
                // page can refill from below and starts at 20 again. With p = 26 only 10 were
                // left, so it starts one earlier, at 24 instead of 25, and the selected row moves
                // down by one to stay on the same place.
                const qint32 p = qint32(m_fg->RowData(1));
                if (m_rowsPerPage < before - p + 1)
                    Page_Display(qMax(0, p - 1), row, SQL());
                else
                    Page_Display(qMax(0, p - 2), row + 1, SQL());
            }
            break;
        }
        case 2: {
            if (ColRequired_EmptyExists()) {
                // A saved row would keep showing text that was never written.
                for (qint32 c = 0; c < m_fg->Cols(); ++c) {
                    if (ColRequired(c) && isBlankRequired(m_fg->TextMatrix(m_fg->Row(), c))) {
                        noticeEmptyRequired(c);
                        break;
                    }
                }
                break;
            }
            // An edit keeps the record where it is, so -1 asks just for the current page again,
            // not for a reload as -2 does.
            if (!editable)
                m_pendingRefresh = -1;
            m_recOperation = rop_Edit;
            emit evtRecEdit(m_fg->Row(), reportedCol(), success);
            if (success && editable)
                Page_Display(-1, -1, QString());
            else if (!success && !editable)
                m_pendingRefresh = 0;
            break;
        }
        case 3:
            m_recOperation = rop_Consult;
            emit evtRecConsult(m_fg->Row(), reportedCol(), success);
            break;
        default: break;
        }
    } catch (const Q4Error& e) {
        m_inRecOperation = false;
        raise(QStringLiteral("Throw_RecOperation"), e);
    }
    m_inRecOperation = false;
}

bool CGrid::isBlankRequired(const QString& text) const
{
    // The text for an unticked check counts as blank too, so a required check column has to be
    // ticked.
    return text.isEmpty() || text == m_no;
}

bool CGrid::ColRequired_EmptyExists()
{
    try {
        // With no required columns, or with no current row, nothing can be missing.
        if (m_colsRequired.isEmpty() || !m_fg || m_fg->Row() == -1)
            return false;
        for (qint32 c = 0; c < m_fg->Cols(); ++c) {
            if (ColRequired(c) && isBlankRequired(m_fg->TextMatrix(m_fg->Row(), c)))
                return true;
        }
        return false;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColRequired_EmptyExists"), e);
    }
}

bool CGrid::EmptyColsRequiredToOpenCell_InRow()
{
    try {
        if (EmptyGrid())
            return false;
        qint32 rule = -1;
        // The search runs to the end, so if a column was given several rules the last one counts.
        for (qint32 k = 0; k < m_openCellRules; ++k) {
            if (m_colsToOpen[k] == m_fg->Col())
                rule = k;
        }
        if (rule < 0)
            return false;
        for (const QString& item : std::as_const(m_colsRequiredToOpenCell[rule])) {
            const qint32 col = qint32(vbVal(item));
            // Covers the blank entries that pad each rule to six, as their value is 0.
            if (col <= 0)
                continue;
            const QString text = m_fg->TextMatrix(m_fg->Row(), col);
            // A zero amount counts as not filled in, both as plain 0 and with two decimals after a
            // comma, and so does an unticked check.
            if (text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("0,00") || text == m_no)
                return true;
        }
        return false;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("EmptyColsRequiredToOpenCell_InRow"), e);
    }
}

void CGrid::ColsRequired_SetWhichInRowToOpenCell(qint16 nCol_ToOpen, const QString& sColsRequiredInRowToOpenCell)
{
    try {
        // Column -1 starts the rules afresh; the call then stores its own entry in slot 0 like any
        // other.
        if (nCol_ToOpen == -1)
            m_openCellRules = 0;
        if (m_openCellRules >= m_colsToOpen.size())
            throw Q4Error(errSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        QStringList items = sColsRequiredInRowToOpenCell.split(QLatin1Char(','));
        if (items.size() > 6) {
            Notice::show(QMessageBox::Warning, QString(),
                         CEntry::Translate(QStringLiteral("Exceso de límites en Str_SplitBidimensional")));
            items = items.mid(0, 6);
        }
        // Each rule has six places whatever was passed: "3, 5" becomes 3, 5 and four blanks. Items
        // past the sixth were dropped after the warning.
        QStringList row(6);
        for (qsizetype k = 0; k < items.size(); ++k)
            row[k] = items[k].trimmed();
        m_colsRequiredToOpenCell[m_openCellRules] = row;
        m_colsToOpen[m_openCellRules] = nCol_ToOpen;
        ++m_openCellRules;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColsRequired_SetWhichInRowToOpenCell"), e);
    }
}

void CGrid::PendingRefresh_Apply()
{
    if (!m_fg || m_gridType == gt_Editable || m_pendingRefresh == 0)
        return;
    // Taken over and cleared before the display, so that a call arriving while the page is drawn
    // finds nothing pending and does not repeat the work.
    const qint16 pending = m_pendingRefresh;
    m_pendingRefresh = 0;
    if (pending == -2) {
        Page_Display(0, -1, SQL());
        if (m_fg->Rows() > 2)
            FFO_Find(1, QString::number(nId(rp_MaxInRs)), false, false);
    } else if (pending == -1) {
        if (m_fg->Rows() > 0)
            Page_Display(-1, -1, QString());
        else
            Page_Display(0, -1, SQL());
    }
    m_pendingRefresh = 0;
}

void CGrid::refuseCell(qint32 col, const char* why, const QString& text, QString* refusal) const
{
    const QString notice = CEntry::Translate(QString::fromUtf8(why)) + QLatin1Char(' ') + m_fg->TextMatrix(0, col)
        + QStringLiteral(": ") + text;
    // A caller that passes refusal gets the text and no box is shown; without it the user is told
    // at once.
    if (refusal)
        *refusal = notice;
    else
        Notice::show(QMessageBox::Warning, CEntry::Translate(QStringLiteral("Operación Cancelada")), notice);
}

// The first letter of the field's name, in either case, decides how the cell is written. An empty
// result means refusal to SendData_GridRow_To_Db, which is why blank dates, times and n fields
// give "0" instead.
QString CGrid::writeValue(const QString& field, const QString& text, qint32 col, QString* refusal) const
{
    auto refuse = [this, col, &text, refusal](const char* why) {
        refuseCell(col, why, text, refusal);
        return QString();
    };
    const QChar prefix = field.isEmpty() ? QChar() : field.at(0).toLower();
    if (prefix == QLatin1Char('s') || prefix == QLatin1Char('m'))
        return sqlQuote(text);
    // Whatever is not the text for no is stored as true, a blank cell included.
    if (prefix == QLatin1Char('b'))
        return text == m_no ? QStringLiteral("False") : QStringLiteral("True");
    if (prefix == QLatin1Char('d') || prefix == QLatin1Char('h')) {
        if (text.trimmed().isEmpty())
            return QStringLiteral("0");
        const bool isDate = prefix == QLatin1Char('d');
        // The text is checked by itself as well as converted, and both have to succeed. For dates
        // the accepted order depends on whether the language is English; a time such as 9:05
        // passes and 24:00 does not.
        const bool valid = isDate ? vbIsDateOrdered(text.trimmed(), CEntry::Lang() == QLatin1String("en"))
                                  : QTime::fromString(text.trimmed(), QStringLiteral("H:mm")).isValid();
        const QString stored = vbText(MTasks::Fmt_DateTime(isDate ? efd_Date_StrToNum : efd_Time_StrToNum, text));
        double v = 0;
        if (!valid || stored.isEmpty() || !vbLocaleNumber(stored, v))
            return refuse(prefix == QLatin1Char('d') ? "Fecha no válida en la columna" : "Hora no válida en la columna");
        return QString::number(qint64(v));
    }
    if (prefix == QLatin1Char('n') && text.trimmed().isEmpty())
        return QStringLiteral("0");
    // The number is read by the user's locale but written with a point, as SQL needs: 12,5 typed
    // where the comma is the decimal sign becomes 12.5. A text that is no number is refused for an
    // n field and quoted for the remaining prefixes.
    double v = 0;
    if (!vbLocaleNumber(text, v))
        return prefix == QLatin1Char('n') ? refuse("Valor no numérico en la columna") : sqlQuote(text);
    return QString::number(v, 'g', 15);
}

// Returns -1 when a cell is refused, 0 after an update and the result of RecInsert after an
// insert. All the cells are converted before the single write at the end, so a refusal leaves the
// database untouched.
qint32 CGrid::SendData_GridRow_To_Db(const QString& sTable, const QString& sWheres, const QString& sOtherFlds,
                                     const QString& sOtherVals, const QString& sExcludedFlds, QString* RV_sRefusal)
{
    QStringList names;
    QStringList values;
    QString where0;
    try {
        requireSetup();
        const QVariant fields = ColsDbFlds_Get(-1);
        const QStringList dbFields = fields.toStringList();
        const qint32 row = m_fg->Row();
        // The part before the bar is the condition of the update, and without it the row is
        // inserted. The part after the bar narrows the lookups in joined tables.
        const QStringList wheres = sWheres.split(QLatin1Char('|'));
        where0 = wheres.value(0);
        const QString where1 = wheres.value(1);
        QVariantList excluded;
        for (const QString& x : sExcludedFlds.split(QLatin1Char(',')))
            excluded << x.trimmed().toUpper();
        // Field 0 is the id and is not written. Field k stands in grid column k + 1, so field 2 is
        // read from column 3.
        for (qsizetype k = 1; k < dbFields.size(); ++k) {
            QString field = dbFields[k].trimmed();
            if (MTasks::ArraySearch(excluded, field.toUpper()) >= 0)
                continue;
            const qint32 col = qint32(k + 1);
            const QString text = m_fg->TextMatrix(row, col);
            QString table;
            const qsizetype dot = field.indexOf(QLatin1Char('.'));
            if (dot >= 0) {
                table = field.left(dot);
                field = field.mid(dot + 1);
            }
            QString value = writeValue(field, text, col, RV_sRefusal);
            if (value.isEmpty())
                return -1;
            // A field of another table is shown as text but stored as a key. For Clients.sCity,
            // the row of Clients with that city is looked up, and the name and value of its key
            // replace the field and the text in the write.
            if (!table.isEmpty() && table.compare(sTable, Qt::CaseInsensitive) != 0) {
                QVariant keyName;
                QString condition = field + QLatin1Char('=') + value;
                if (!where1.isEmpty())
                    condition += QStringLiteral(" AND ") + where1;
                const QVariant key = db().GetValue(table, condition, keyName);
                // A text no row of the joined table holds would unlink the record.
                if (vbIsNull(key) || vbIsEmpty(key) || qint64(vbVal(vbText(key))) == 0) {
                    refuseCell(col, "No se encontró el valor de la columna", text, RV_sRefusal);
                    return -1;
                }
                field = keyName.toString();
                value = QString::number(qint64(vbVal(vbText(key))));
            }
            names << field;
            values << value;
        }
        if (where0.isEmpty()) {
            QString flds = names.join(QStringLiteral(", "));
            QString vals = values.join(QStringLiteral(", "));
            if (!sOtherFlds.isEmpty()) {
                flds += QLatin1Char(',') + sOtherFlds;
                vals += QLatin1Char(',') + sOtherVals;
            }
            return db().RecInsert(sTable, flds, vals);
        }
        db().RecUpdate(sTable, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), where0);
        return 0;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("SendData_GridRow_To_Db"), e,
              QStringLiteral("sTable: ") + sTable + QStringLiteral("\r\nsLineNewFlds: ") + names.join(QStringLiteral(", "))
                  + QStringLiteral("\r\nsLineNewVals: ") + values.join(QStringLiteral(", ")) + QStringLiteral("\r\nvWhere: ")
                  + where0 + QStringLiteral("\r\n") + e.Description());
    }
}
