#include "CGrid.h"

#include "CGrid_aux.h"
#include "FlexGrid.h"
#include "VbConvert.h"

#include <QTabWidget>

void CGrid::Show_CGrid_aux(qint32 nCol)
{
    Q_UNUSED(nCol)
    try {
        requireSetup();
        if (QTabWidget* tabs = tabContainer(); tabs && nInTab != -1 && tabs->currentIndex() != nInTab)
            return;
        if (m_fg->Rows() == 0)
            return;
        // A list cut by TOP is not all there is: ordering and filtering
        // the rows shown would mislead, so those pages are left out.
        const qsizetype top = m_sql.indexOf(QLatin1String(" TOP "), 0, Qt::CaseInsensitive);
        const bool cutByTop = top >= 0 && vbVal(m_sql.mid(top + 5).trimmed()) <= RecordsQy();
        if (!m_enableInternalFFO || cutByTop)
            sGdWndDisabledOptions = QStringLiteral("1,2");
        nColWithItemSelected = -1;
        {
            CGrid_aux window(m_form);
            window.Setup(this, &db(), qint16(m_fg->MouseCol()));
            window.exec();
        }
        if (nColWithItemSelected >= 0) {
            DoAction(Edit);
            nColWithItemSelected = -1;
        }
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Show_CGrid_aux"), e);
    }
}
