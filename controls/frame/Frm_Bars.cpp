// The frame's title bar and status bar: made at load, their pending events
// read on every tick, the status-bar members handed on to the bar.
#include "Frm.h"

#include "Q4Controls/MTasks.h"

void Frm::makeTitleBar()
{
}

void Frm::makeStatusBar()
{
}

void Frm::makeToolButton(QWidget* image, quint8 number)
{
}

void Frm::refreshStatusBar()
{
}

void Frm::titleBarCaption(const QString& caption, bool append)
{
}

void Frm::releaseBars()
{
    m_titleBar = nullptr;
    m_statusBar = nullptr;
}

void Frm::Events_CStatusbar()
{
}

void Frm::Events_CTitlebar()
{
}

QVariant Frm::Sb_PanelText_Set(const QVariant& nPanel, const QVariant& vtText, bool bBold, qint32 Color, qint16 Align,
                               qint32 nTimer)
{
    m_noticeCountdown = nTimer;
    m_noticePanel = nPanel.toInt();
    return QVariant();
}

QString Frm::Sb_PanelText_Get(const QVariant& nPanel_1or3)
{
    return QString();
}

void Frm::Sb_PanelClear(float nPanel)
{
}

void Frm::Sb_ProgressValue(const QVariant& nProgress, const QVariant& sTextProgressForPanel1)
{
}

bool Frm::Sb_IsInProgress() const
{
    return false;
}

void Frm::setSb_PanelWidth(const QVariant& nPanel, qint32 value)
{
}

void Frm::setSb_PanelTextAlign(const QVariant& nPanel_1or3, qint16 value)
{
}

void Frm::Sb_PanelsTooltips(const QString& sTTPanel1, const QString& sTTPanel2, const QString& sTTPanel3)
{
}

void Frm::Sb_PanelsBackColors(qint32 nColorPanel1, qint32 nColorPanel2, qint32 nColorPanel3)
{
}
