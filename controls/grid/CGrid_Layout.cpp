/*
 * Keeps the grid's look between sessions in the INI file and fits its columns to its width.
 * Settings_Load and Settings_Save share three keys under the section built by IniSection from the
 * form's object name and the control name, so renaming either one starts a new section.
 * m_colsToGdSize carries the fit to width; setColsToGdSize holds it off for a crosstab, and
 * ColsToFullSize turns it on for a single page display. TabStops works apart from these, on the
 * focus policies of the form's widgets during editing.
 */
#include "CGrid.h"

#include "FlexGrid.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"
#include "VbConvert.h"

#include <QWidget>

using namespace Q4Controls;

namespace {

const QString keyColsWidth = QStringLiteral("ColsWidth");
const QString keyRowsColorAltern = QStringLiteral("RowsColorAltern");
const QString keyColsToGdSize = QStringLiteral("ColsToGdSize");

bool isCrosstab(const QString& sql)
{
    return sql.contains(QLatin1String("TRANSFORM"), Qt::CaseInsensitive);
}

} // namespace

QString CGrid::IniSection() const
{
    return (m_form ? m_form->objectName() : QString()) + QLatin1Char('_') + sControlName;
}

void CGrid::setColsToGdSize(bool b)
{
    m_colsToGdSize = isCrosstab(m_sql) ? false : b;
}

bool CGrid::Settings_Load()
{
    try {
        const QString ini = CEntry::IniPath();
        const QString section = IniSection();
        const QString widths = MTasks::IniRead(ini, section, keyColsWidth);
        if (widths != QLatin1String("0"))
            ColsWidthPercent_AutoSet(widths, false);
        const qint32 altern = qint32(vbVal(MTasks::IniRead(ini, section, keyRowsColorAltern)));
        if (altern != 0)
            m_rowsColorAltern = altern;
        const QString fit = MTasks::IniRead(ini, section, keyColsToGdSize);
        // A "0" read here counts as no choice made yet: the fit is switched on and Y is written,
        // so the next load finds an explicit answer. Other texts switch it on only when they are
        // Y, in either case.
        if (fit == QLatin1String("0")) {
            MTasks::IniWrite(ini, section, keyColsToGdSize, QStringLiteral("Y"));
            setColsToGdSize(true);
        } else {
            setColsToGdSize(fit.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0);
        }
        return true;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Settings_Load"), e, e.Description());
    }
}

void CGrid::Settings_Save(bool bReset, const QString& sChosenWidths)
{
    try {
        const QString ini = CEntry::IniPath();
        const QString section = IniSection();
        if (!bReset) {
            MTasks::IniWrite(ini, section, keyColsWidth, sChosenWidths.isEmpty() ? ColsWidth() : sChosenWidths);
            MTasks::IniWrite(ini, section, keyRowsColorAltern, QString::number(m_rowsColorAltern));
            MTasks::IniWrite(ini, section, keyColsToGdSize, m_colsToGdSize ? QStringLiteral("Y") : QStringLiteral("N"));
            return;
        }
        MTasks::IniWrite(ini, section, keyColsWidth, QString());
        MTasks::IniWrite(ini, section, keyRowsColorAltern, QString());
        // The definition is copied first because the member is cleared before
        // ColsWidthPercent_Define takes the same text again.
        const QString defined = m_colsWidthPercentDefined;
        m_colsWidthPercentDefined.clear();
        m_colsWidthPercent.clear();
        ColsWidthPercent_Define(defined);
        m_rowsColorAltern = 0;
        setColsToGdSize(true);
        MTasks::IniWrite(ini, section, keyColsToGdSize, QStringLiteral("Y"));
        SendData_Db_To_Grid();
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Settings_Save"), e, e.Description());
    }
}

void CGrid::ColsToFullSize()
{
    try {
        if (!m_fg || isCrosstab(m_sql))
            return;
        const QString percents = ColsWidthPercent_AutoSet(ColsWidth(), true);
        if (percents.isEmpty())
            return;
        const QString defined = m_colsWidthPercentDefined;
        ColsWidthPercent_Define(percents);
        // The widths measured on screen serve this display, but the earlier definition is put back
        // so that a reset in Settings_Save still returns to it. Only a grid with no definition
        // keeps the measured ones.
        m_colsWidthPercentDefined = defined.isEmpty() ? percents : defined;
        const bool was = m_colsToGdSize;
        m_colsToGdSize = true;
        m_fg->setRedraw(false);
        m_fg->setLeftCol(m_fg->FixedCols());
        m_fg->setRedraw(true);
        Page_Display(-1, -1, QString());
        m_colsToGdSize = was;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColsToFullSize"), e);
    }
}

void CGrid::TabStops(bool bSet)
{
    if (!m_editing || !m_form)
        return;
    // A widget that never takes the focus has no tab stop to switch.
    QList<QWidget*> controls;
    for (QWidget* w : m_form->findChildren<QWidget*>()) {
        if (w->focusPolicy() != Qt::NoFocus)
            controls << w;
    }
    // Done on the first call alone, before any policy is changed: later on, a widget stripped by
    // TabStops(false) would look like one that never had a tab stop.
    if (!m_tabStopsRemembered) {
        m_tabStopsRemembered = true;
        for (QWidget* w : std::as_const(controls)) {
            if (!(w->focusPolicy() & Qt::TabFocus))
                m_noTabStop << w;
        }
    }
    for (QWidget* w : std::as_const(controls)) {
        const int policy = bSet ? (w->focusPolicy() | Qt::TabFocus) : (w->focusPolicy() & ~Qt::TabFocus);
        w->setFocusPolicy(Qt::FocusPolicy(policy));
    }
    // The loop above gives Tab to all the controls when bSet is true, so it is taken back here
    // from those that began without it. A widget destroyed since then reads as null and is passed
    // over.
    for (const QPointer<QWidget>& w : std::as_const(m_noTabStop)) {
        if (w)
            w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
    }
}
