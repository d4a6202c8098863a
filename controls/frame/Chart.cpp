/*
 * Shows a chart in a modal, frameless window that draws its own title row. The title label and the
 * title images have no click handling here of their own: an event filter on the window receives
 * their mouse events and calls the matching action. Those actions work on the one embedded
 * ChartControl, which redraws itself when its type or a series colour changes. Printing takes a
 * picture of that control as it stands on the screen.
 */
#include "Chart.h"

#include "ChartControl.h"
#include "ColorChoice.h"
#include "Frm.h"
#include "ImageBox.h"
#include "PopupTitle.h"
#include "Notice.h"
#include "PrintDocument.h"
#include "PrintRenderer.h"
#include "Q4Controls/CEntry.h"
#include "ToolIcons.h"
#include "Twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QVBoxLayout>

namespace {

// Above this width, measured in twips and not in pixels, the axis labels switch to the large size.
constexpr double kWideWindowTwips = 7900;

} // namespace

Chart::Chart(QWidget* parent)
    : ScreenDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // ChartFill compares this object name before it opens the window of a chart it was handed, so
    // a changed name would stop that window from opening.
    setObjectName(QStringLiteral("Chart"));
    setModal(true);
    frm()->setReturnIsTab(false);
    frm()->setStatusBar(false);
    frm()->setF12Windows(false);
    buildWindow();
}

void Chart::buildWindow()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    setStyleSheet(QStringLiteral("Chart { border: 1px solid #404040; }"));
    resize(Twips::toPixelsX(this, 3885), Twips::toPixelsY(this, 3885));

    const QSize imageSize(Twips::toPixelsX(this, 240), Twips::toPixelsY(this, 240));
    // Makes one title image. An index below 0 means that no Index property is set, and an empty
    // picture name leaves the box without a picture.
    const auto image = [this, imageSize](const QString& name, int index, const QString& picture) {
        auto* box = new ImageBox(this);
        box->setObjectName(name);
        if (index >= 0)
            box->setProperty("Index", index);
        box->setFixedSize(imageSize);
        // The device pixel ratio is passed along so that the icon can be rendered for the screen's
        // real resolution.
        if (!picture.isEmpty())
            box->setPicture(ToolIcons::pixmap(picture, imageSize, devicePixelRatioF()));
        // This is what makes the image clickable: its mouse events now pass through
        // Chart::eventFilter first.
        box->installEventFilter(this);
        return box;
    };
    m_nextType = image(QStringLiteral("imTitle_NN"), 0, QStringLiteral("ChartNextType"));
    m_print = image(QStringLiteral("imTitle_NN"), 1, QStringLiteral("ChartPrint"));
    m_help = image(QStringLiteral("imTitle_NN"), 2, QStringLiteral("ChartHelp"));
    m_maximize = image(QStringLiteral("TitleBarMaximize_NA"), -1, QString());
    m_close = image(QStringLiteral("TitleBarClose_NA"), -1, QString());

    m_title = PopupTitle::create(this, QStringLiteral("Gráfica"), QStringLiteral("lTitle"));
    m_title->installEventFilter(this);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(Twips::toPixelsX(this, 10));
    titleRow->addWidget(m_nextType);
    titleRow->addWidget(m_print);
    titleRow->addWidget(m_help);
    // The stretch of 1 gives the title all the spare width, which pushes the maximize and close
    // images to the right edge.
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_maximize);
    titleRow->addWidget(m_close);
    outer->addLayout(titleRow);

    m_chart = new ChartControl(this);
    m_chart->setObjectName(QStringLiteral("Chart1"));
    outer->addWidget(m_chart, 1);
    outer->addWidget(new QSizeGrip(this), 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_chart, &ChartControl::SeriesActivated, this, &Chart::recolorSeries);
}

void Chart::Form_Load()
{
    connect(frm(), &Frm::evtKeyEscape, this, [this] { frm()->FormUnload(); });
}

void Chart::Form_Resize()
{
    // A width of exactly 7900 twips still gets the 10 point labels, and the first twip above it
    // gets 24.
    m_chart->setAxisLabelSize(Twips::fromPixelsX(this, width()) > kWideWindowTwips ? 24 : 10);
}

void Chart::nextChartType()
{
    m_chart->setChartType(ChartControl::nextChartType(m_chart->chartType()));
}

PrintDocument Chart::chartPrintDocument() const
{
    // The chart widget alone is grabbed, without the title row, in its current size, type and
    // colours.
    const QImage picture = m_chart->grab().toImage();
    PrintDocument document;
    document.setTitle(m_title->text());
    document.startDoc();
    const double width = Twips::fromPixelsX(m_chart, picture.width() / int(picture.devicePixelRatio()));
    const double height = Twips::fromPixelsY(m_chart, picture.height() / int(picture.devicePixelRatio()));
    document.drawImage(QRectF(0, 0, width, height), picture);
    document.endDoc();
    return document;
}

void Chart::printChart()
{
    const PrintDocument document = chartPrintDocument();
    if (!PrintRenderer(document).printTo())
        Notice::show(QMessageBox::Warning, Q4Controls::CEntry::Translate(QStringLiteral("Aviso")),
                     Q4Controls::CEntry::Translate(QStringLiteral("No hay conexión con la impresora")));
}

void Chart::showHelp()
{
    Notice::show(QMessageBox::Information, Q4Controls::CEntry::Translate(QStringLiteral("Ayuda")),
                 Q4Controls::CEntry::Translate(QStringLiteral(
                     "1) Puede cambiar el tipo de gráfico presionando el botón Cambiar gráfico//2) Para modificar el "
                     "color de las series, haga doble click sobre ellas//3) Para rotarlo, presione Ctrl y muévalo "
                     "con el ratón (sólo para graficos 3d)")));
}

// A cancelled colour dialog leaves the series as it was.
void Chart::recolorSeries(int series)
{
    // The dialog starts from the colour the series has now, be it the user's or the default one.
    const std::optional<QColor> color = ColorChoice::ask(this, m_chart->seriesColor(series));
    if (color)
        m_chart->setSeriesColor(series, *color);
}

void Chart::maximizeOrRestore()
{
    // Any state other than normal, minimized included, goes back to normal.
    if (windowState() == Qt::WindowNoState)
        showMaximized();
    else
        showNormal();
}

bool Chart::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The type test must come before the cast, because only these mouse events are QMouseEvent
    // objects with a button to ask for.
    const bool left = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                       || type == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (left && watched == m_title) {
        if (type == QEvent::MouseButtonDblClick)
            maximizeOrRestore();
        else if (type == QEvent::MouseButtonPress)
            frm()->FormDrag();
        // Left button events on the title end here, the release included, so neither the label nor
        // the image branch below sees them.
        return true;
    }
    // The images act when the button is released, not when it is pressed.
    if (left && type == QEvent::MouseButtonRelease) {
        if (watched == m_nextType)
            nextChartType();
        else if (watched == m_print)
            printChart();
        else if (watched == m_help)
            showHelp();
        else if (watched == m_maximize)
            maximizeOrRestore();
        else if (watched == m_close)
            frm()->FormUnload();
        else
            return ScreenDialog::eventFilter(watched, event);
        return true;
    }
    return ScreenDialog::eventFilter(watched, event);
}
