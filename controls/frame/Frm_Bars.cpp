// The frame's title bar and status bar: made at load, their pending events
// read on every tick, the status-bar members handed on to the bar.
#include "Frm.h"

#include "CStatusBar.h"
#include "CTitleBar.h"
#include "Q4Controls/MTasks.h"

#include "VbConvert.h"

namespace {

qint16 roundedToInt16(const QString& text)
{
    return qint16(qRound(vbVal(text)));
}

} // namespace

void Frm::makeTitleBar()
{
    m_titleBar = new CTitleBar(this);
    m_titleBar->Setup(FormCurrent, m_titlebarLeft, m_titlebarCenter, m_titlebarRight);
}

// "left,right,bottom" in twips; anything short of three parts is no margin.
void Frm::makeStatusBar()
{
    qint16 margins[3] = {0, 0, 0};
    const QStringList parts = m_statusBarMargins.split(QLatin1Char(','));
    if (!m_statusBarMargins.isEmpty() && parts.size() >= 3)
        for (int i = 0; i < 3; ++i)
            margins[i] = roundedToInt16(parts.at(i));
    m_statusBar = new CStatusBar(this);
    m_statusBar->Setup(FormCurrent, margins[0], margins[1], margins[2]);
}

void Frm::makeToolButton(QWidget* image, quint8 number)
{
    if (m_titleBar)
        m_titleBar->Setup_ToolButton(image, number);
}

void Frm::refreshStatusBar()
{
    if (m_statusBar)
        m_statusBar->Refresh();
}

void Frm::titleBarCaption(const QString& caption, bool append)
{
    m_titleBar->SetCaption(caption, append);
}

void Frm::releaseBars()
{
    delete m_titleBar;
    m_titleBar = nullptr;
    delete m_statusBar;
    m_statusBar = nullptr;
}

void Frm::Events_CStatusbar()
{
    if (!m_statusBar)
        return;
    try {
        const QStringList parts = m_statusBar->take();
        if (parts.size() >= 2 && parts.at(1) == QLatin1String("SBarPanelClick")) {
            qint16 panel = roundedToInt16(parts.value(2));
            emit evtSBarPanelClick(panel);
        }
    } catch (const Q4Error& e) {
        Q4Controls::MTasks::RaiseWithContext(QStringLiteral("Frm::Events_CStatusbar"), QString(), e);
    }
}

void Frm::Events_CTitlebar()
{
    if (!m_titleBar)
        return;
    try {
        const QStringList parts = m_titleBar->take();
        if (parts.size() < 2)
            return;
        const QString& event = parts.at(1);
        if (event == QLatin1String("Unload")) {
            FormUnload(false);
        } else if (event == QLatin1String("MdiUnload")) {
            FormUnload(true);
        } else if (event == QLatin1String("TitlebarButtons")) {
            qint16 button = roundedToInt16(parts.value(2));
            TitlebarButton(button);
        } else if (event == QLatin1String("ToolClick")) {
            QString name = parts.value(2);
            emit evtToolClick(name);
        }
    } catch (const Q4Error& e) {
        Q4Controls::MTasks::RaiseWithContext(QStringLiteral("Frm::Events_CTitlebar"), QString(), e);
    }
}

QVariant Frm::Sb_PanelText_Set(const QVariant& nPanel, const QVariant& vtText, bool bBold, qint32 Color, qint16 Align,
                               qint32 nTimer, bool bPaintNow)
{
    m_noticeCountdown = nTimer;
    m_noticePanel = qRound(vbVal(vbText(nPanel)));
    if (m_statusBar)
        m_statusBar->PanelText_Set(nPanel, vtText, bBold, Color, Align, bPaintNow);
    return QVariant();
}

QString Frm::Sb_PanelText_Get(const QVariant& nPanel_1or3)
{
    return m_statusBar ? m_statusBar->PanelText_Get(nPanel_1or3) : QString();
}

void Frm::Sb_PanelClear(float nPanel)
{
    if (m_statusBar)
        m_statusBar->PanelClear(nPanel);
}

void Frm::Sb_ProgressValue(const QVariant& nProgress, const QVariant& sTextProgressForPanel1)
{
    if (m_statusBar)
        m_statusBar->ProgressValue(nProgress, sTextProgressForPanel1);
}

bool Frm::Sb_IsInProgress() const
{
    return m_statusBar && m_statusBar->IsInProgress();
}

void Frm::setSb_PanelWidth(const QVariant& nPanel, qint32 value)
{
    if (m_statusBar)
        m_statusBar->setPanelWidth(nPanel, value);
}

void Frm::setSb_PanelTextAlign(const QVariant& nPanel_1or3, qint16 value)
{
    if (m_statusBar)
        m_statusBar->setPanelTextAlign(nPanel_1or3, value);
}

void Frm::Sb_PanelsTooltips(const QString& sTTPanel1, const QString& sTTPanel2, const QString& sTTPanel3)
{
    if (m_statusBar)
        m_statusBar->PanelsTooltips(sTTPanel1, sTTPanel2, sTTPanel3);
}

void Frm::Sb_PanelsBackColors(qint32 nColorPanel1, qint32 nColorPanel2, qint32 nColorPanel3)
{
    if (m_statusBar)
        m_statusBar->PanelsBackColors(nColorPanel1, nColorPanel2, nColorPanel3);
}
