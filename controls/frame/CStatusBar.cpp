#include "CStatusBar.h"

#include "BusyCursor.h"
#include "DrawnControls.h"
#include "PictureBox.h"
#include "Q4Controls/CEntry.h"
#include "Twips.h"
#include "VbColor.h"

#include "Notice.h"
#include "VbConvert.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QResizeEvent>

namespace {

constexpr int standardHeight = 330;
constexpr int sidePanelWidth = 2000;

template <class W>
W* made(QWidget* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

Qt::Alignment alignmentOf(qint16 align)
{
    switch (align) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Panel numbers count as the whole numbers 1, 2 and 3; 0 for any other.
int panelNumber(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || number != double(qint64(number)))
        return 0;
    const int n = int(number);
    return n >= 1 && n <= 3 ? n : 0;
}

} // namespace

CStatusBar::CStatusBar(QObject* parent)
    : QObject(parent)
{
}

void CStatusBar::Setup(QWidget* oFormCurrent, qint16 nMarginLeft, qint16 nMarginRight, qint16 nMarginBottom)
{
    m_form = oFormCurrent;
    m_marginLeft = nMarginLeft;
    m_marginSides = qint16(nMarginLeft + nMarginRight);
    m_marginBottom = nMarginBottom;

    m_bar = made<PictureBox>(oFormCurrent, "psSBar_NN");
    m_panels[0] = made<PictureBox>(m_bar, "p1SBar_NN");
    m_panels[1] = made<PictureBox>(m_bar, "p2SBar_NN");
    m_panels[2] = made<PictureBox>(m_bar, "p3SBar_NN");
    m_labels[0] = made<QLabel>(m_panels[0], "l1SBar_NN");
    m_labels[1] = made<QLabel>(m_panels[1], "l2SBar_NN");
    m_labels[2] = made<QLabel>(m_panels[2], "l3SBar_NN");
    m_progressBox = made<PictureBox>(m_panels[1], "pbSBar_NN");

    for (PictureBox* box : {m_bar.data(), m_panels[0].data(), m_panels[1].data(), m_panels[2].data(),
                            m_progressBox.data()})
        box->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < 3; ++i) {
        m_panels[i]->setBorderStyle(1);
        m_labels[i]->setAutoFillBackground(false);
        m_labels[i]->setAlignment(alignmentOf(0));
        m_labels[i]->installEventFilter(this);
    }
    m_panels[1]->resize(Twips::toPixelsX(m_bar, sidePanelWidth), m_panels[1]->height());
    m_panels[2]->resize(Twips::toPixelsX(m_bar, sidePanelWidth), m_panels[2]->height());
    m_progressBox->setBackColor(VbColor::toQColor(qint32(0x8000000F)));
    m_progressBox->installEventFilter(this);
    m_progressBox->hide();
    oFormCurrent->installEventFilter(this);

    Layout();
    m_bar->show();
    for (int i = 0; i < 3; ++i) {
        m_panels[i]->show();
        m_labels[i]->show();
    }
    m_bar->raise();
}

PictureBox* CStatusBar::panel(int n) const
{
    return n >= 1 && n <= 3 ? m_panels[n - 1].data() : nullptr;
}

QLabel* CStatusBar::label(int n) const
{
    return n >= 1 && n <= 3 ? m_labels[n - 1].data() : nullptr;
}

// The bar keeps the form's layout clear of its own place, so no field of a
// laid-out screen ever hides behind it.
void CStatusBar::reserveRoomInLayout()
{
    QLayout* layout = m_form ? m_form->layout() : nullptr;
    if (!layout)
        return;
    const int room = Twips::toPixelsY(m_form, barHeightTwips() + m_marginBottom);
    if (room == m_reservedRoom)
        return;
    QMargins margins = layout->contentsMargins();
    margins.setBottom(margins.bottom() - m_reservedRoom + room);
    layout->setContentsMargins(margins);
    m_reservedRoom = room;
}

void CStatusBar::Layout()
{
    if (!m_form || !m_bar || m_form->isMinimized() || m_form->width() == 0 || m_form->height() == 0)
        return;
    reserveRoomInLayout();
    const QWidget* f = m_form;
    const double scaleWidth = Twips::fromPixelsX(f, f->width());
    const double scaleHeight = Twips::fromPixelsY(f, f->height());
    const int h = barHeightTwips();
    m_bar->setGeometry(Twips::toPixels(f, m_marginLeft, scaleHeight - standardHeight - m_marginBottom,
                                       scaleWidth - m_marginSides, h));
    const double barWidth = Twips::fromPixelsX(f, m_bar->width());
    const double panel3Width = Twips::fromPixelsX(f, m_panels[2]->width());
    const double panel2Width = Twips::fromPixelsX(f, m_panels[1]->width());
    const double left3 = barWidth - 45 - panel3Width;
    m_panels[2]->setGeometry(Twips::toPixels(f, left3, 30, panel3Width, h - 75));
    const double left2 = qMax(60.0, left3 - 30 - panel2Width);
    m_panels[1]->setGeometry(Twips::toPixels(f, left2, 30, panel2Width, h - 75));
    m_panels[0]->setGeometry(Twips::toPixels(f, 30, 30, qMax(0.0, left2 - 60), h - 75));
    m_progressBox->setGeometry(m_panels[1]->innerRect());
    for (int i = 0; i < 3; ++i) {
        const QRect inner = m_panels[i]->innerRect();
        m_labels[i]->setGeometry(inner);
    }
    Refresh();
}

QLabel* CStatusBar::panelLabel(const QVariant& nPanel) const
{
    const int n = panelNumber(nPanel);
    return n ? m_labels[n - 1].data() : nullptr;
}

void CStatusBar::setPanelWidth(const QVariant& nPanel, qint32 nWidth)
{
    const int n = panelNumber(nPanel);
    if (n)
        m_panels[n - 1]->resize(Twips::toPixelsX(m_panels[n - 1], nWidth), m_panels[n - 1]->height());
}

QString CStatusBar::PanelText_Get(const QVariant& nPanel_1or3)
{
    QLabel* label = panelLabel(nPanel_1or3);
    if (!label) {
        Notice::show(QMessageBox::Critical, QStringLiteral("CStatusBar::PanelText_Get"),
                     QStringLiteral("Los paneles elegibles son 1 a 3!"));
        return QString();
    }
    return label->text();
}

void CStatusBar::PanelText_Set(const QVariant& nPanel_1or3, const QVariant& vtText, bool bBold, qint32 Color,
                               qint16 Align, bool bPaintNow)
{
    const QString text = Q4Controls::CEntry::Translate(vbText(vtText));
    const int n = panelNumber(nPanel_1or3);
    if (!n) {
        Notice::show(QMessageBox::Critical, QStringLiteral("CStatusBar::PanelText_Set"),
                     QStringLiteral("Los paneles elegibles son 1 y 3 !"));
        return;
    }
    QLabel* label = m_labels[n - 1];
    QFont font = label->font();
    font.setBold(bBold);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, VbColor::toQColor(Color));
    const QString shown = n == 1 ? QLatin1Char(' ') + text.trimmed() : text;
    const Qt::Alignment alignment = alignmentOf(Align);
    // The same notice again (a second save) only restarts its countdown:
    // the panel already shows it, set as it is, and a paint would draw the
    // same pixels.
    const QFont& shownFont = label->font();
    const QPalette& shownPalette = label->palette();
    if (label->text() == shown && label->alignment() == alignment && shownFont == font
        && shownFont.resolveMask() == font.resolveMask() && shownPalette == palette
        && shownPalette.resolveMask() == palette.resolveMask())
        return;
    label->setFont(font);
    label->setPalette(palette);
    label->setText(shown);
    label->setAlignment(alignment);
    if (bPaintNow && m_labelPainted[n - 1])
        label->repaint();
    else
        label->update();
}

void CStatusBar::PanelClear(float nPanel)
{
    switch (qRound(nPanel)) {
    case 0:
        drawProgress(0);
        m_labels[0]->clear();
        m_labels[1]->clear();
        BusyCursor::set(false);
        break;
    case 1:
        m_labels[0]->clear();
        break;
    case 2:
        drawProgress(0);
        BusyCursor::set(false);
        break;
    case 3:
        m_labels[2]->clear();
        break;
    default:
        break;
    }
}

void CStatusBar::drawProgress(float percent)
{
    m_progress = DrawnControls::ProgressDraw(m_progressBox, percent);
}

void CStatusBar::ProgressValue(const QVariant& nProgress, const QVariant& sTextProgressForPanel1)
{
    if (sTextProgressForPanel1.isValid()) {
        QLabel* label = m_labels[0];
        QFont font = label->font();
        font.setBold(false);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        label->setText(QLatin1Char(' ') + Q4Controls::CEntry::Translate(vbText(sTextProgressForPanel1)));
        label->repaint();
    }
    drawProgress(float(vbVal(vbText(nProgress))));
    const bool busy = m_progress != 0;
    BusyCursor::set(busy);
    m_progressBox->setVisible(busy);
    if (busy)
        m_progressBox->raise();
    // Long work runs on the user-interface thread: the bar is shown now.
    m_progressBox->repaint();
}

void CStatusBar::setPanelTextAlign(const QVariant& nPanel_1or3, qint16 Align)
{
    QLabel* label = panelLabel(nPanel_1or3);
    if (!label) {
        Notice::show(QMessageBox::Critical, QStringLiteral("CStatusBar::Let PanelTextAlign"),
                     QStringLiteral("Los paneles elegibles son 1 a 3 !"));
        return;
    }
    label->setAlignment(alignmentOf(Align));
}

void CStatusBar::PanelsTooltips(const QString& sTTPanel1, const QString& sTTPanel2, const QString& sTTPanel3)
{
    const QString tips[] = {sTTPanel1, sTTPanel2, sTTPanel3};
    for (int i = 0; i < 3; ++i)
        m_labels[i]->setToolTip(Q4Controls::CEntry::Translate(tips[i]));
}

void CStatusBar::PanelsBackColors(qint32 nColorPanel1, qint32 nColorPanel2, qint32 nColorPanel3)
{
    const qint32 colors[] = {nColorPanel1, nColorPanel2, nColorPanel3};
    for (int i = 0; i < 3; ++i) {
        QPalette palette = m_labels[i]->palette();
        palette.setColor(QPalette::Window, VbColor::toQColor(colors[i]));
        m_labels[i]->setPalette(palette);
        m_labels[i]->setAutoFillBackground(true);
    }
}

void CStatusBar::Refresh()
{
    if (!m_bar)
        return;
    m_bar->raise();
    m_bar->update();
}

void CStatusBar::Evt_Set(const QString& sEventName, const QVariantList& vParam)
{
    EventSlot::Evt_Set(QStringLiteral("StatusBar"), sEventName, vParam);
}

bool CStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form && event->type() == QEvent::Resize) {
        Layout();
    } else if (event->type() == QEvent::Paint) {
        for (int i = 0; i < 3; ++i)
            if (watched == m_labels[i])
                m_labelPainted[i] = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 3; ++i)
            if (watched == m_labels[i])
                Evt_Set(QStringLiteral("SBarPanelClick"), {i + 1});
        if (watched == m_progressBox)
            Evt_Set(QStringLiteral("SBarPanelClick"), {2});
    }
    return QObject::eventFilter(watched, event);
}
