/*
 * Builds and fills the modal window of yearly figures for one product. Show drives it: it creates
 * the window, has Cargar read the figures into m_datos and the labels, then DibujarChart draws the
 * same m_datos, and only then does the window open. Cargar has to succeed before the chart is
 * drawn, and when it returns false the window is never shown. The labels are laid out so that row
 * k is the year nYear - k and item i is the same text as filas[k][i].
 */
#include "Estad.h"

#include "G.h"

#include "ChartControl.h"
#include "ChartFill.h"
#include "Frm.h"
#include "ToolIcons.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Q4Error.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kTitleHeight = 28;

// Placeholders until Cargar writes the real years over them. buildTable indexes this array up to
// kYears - 1, so it needs an entry for each of those years.
const char* const yearCaptions[] = {"Año Actual", "Año -1", "Año -2", "Año -3", "Año -4"};

QLabel* cell(QWidget* parent, const QString& text, const char* background, const char* colour)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    label->setMinimumWidth(90);
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPointSizeF(9.75);
    label->setFont(font);
    // The text colour counts only together with a background; with a null background the label
    // keeps its default look and the colour is not read.
    if (background)
        label->setStyleSheet(QStringLiteral("background: %1; color: %2;")
                                 .arg(QString::fromLatin1(background), QString::fromLatin1(colour)));
    return label;
}

} // namespace

Estad::Estad(QWidget* parent)
    : ScreenDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Estad"));
    setWindowTitle(QStringLiteral("Estadísticas"));
    setModal(true);
    // The suite's own title bar: the caption and the close button.
    setWindowFlag(Qt::FramelessWindowHint);
    frm()->setTitlebar_Left(ToolIcons::pixmap(QStringLiteral("TitlebarLeft"), QSize(96, kTitleHeight)));
    frm()->setTitlebar_Center(ToolIcons::pixmap(QStringLiteral("TitlebarCenter"), QSize(16, kTitleHeight)));
    frm()->setTitlebar_Right(ToolIcons::pixmap(QStringLiteral("TitlebarRight"), QSize(128, kTitleHeight)));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    root->addLayout(grid);
    buildTable(grid);
    MSChart1 = new ChartControl(this);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setMinimumSize(560, 300);
    // Stays hidden until DibujarChart has given it data.
    MSChart1->hide();
    root->addWidget(MSChart1, 1);
    resize(760, 560);
    connect(frm(), &Frm::evtKeyEscape, this, [this]() { frm()->FormUnload(); });
}

Estad::~Estad() = default;

// The table of labels, built here as the control arrays it is: the three
// group headers over their two columns, the year headers, and Datos0 to
// Datos4 of six items each.
void Estad::buildTable(QGridLayout* grid)
{
    const struct { const char* caption; const char* colour; } groups[] = {
        {"Compras", "#ff8080"}, {"Ventas", "#c0ffc0"}, {"Beneficio", "#8080ff"}};
    // Column 0 belongs to the years, so group g covers columns 1 + 2g and 2 + 2g: Beneficio (g =
    // 2) spans columns 5 and 6, above items 4 and 5 of each Datos row.
    for (int g = 0; g < 3; ++g) {
        grid->addWidget(cell(this, QString::fromUtf8(groups[g].caption), groups[g].colour, "#000000"), 0, 1 + 2 * g,
                        1, 2);
        grid->addWidget(cell(this, QStringLiteral("Unidades"), "#808080", "#ffffff"), 1, 1 + 2 * g);
        grid->addWidget(cell(this, QStringLiteral("Importe (B.I.)"), "#808080", "#ffffff"), 1, 2 + 2 * g);
    }
    for (int k = 0; k < EstadDatos::kYears; ++k) {
        lYear[k] = cell(this, QString::fromUtf8(yearCaptions[k]), nullptr, nullptr);
        lYear[k]->setObjectName(QStringLiteral("lYear"));
        lYear[k]->setProperty("Index", k);
        // Rows 0 and 1 hold the headers, so year k goes to row 2 + k.
        grid->addWidget(lYear[k], 2 + k, 0);
        for (int i = 0; i < EstadDatos::kItems; ++i) {
            QLabel* item = cell(this, QStringLiteral("0"), nullptr, nullptr);
            item->setObjectName(QStringLiteral("Datos%1").arg(k));
            item->setProperty("Index", i);
            Datos[k][i] = item;
            grid->addWidget(item, 2 + k, 1 + i);
        }
    }
}

void Estad::Show(qint32 nIdProductoServicio, QWidget* parent)
{
    Estad window(parent);
    // The year is cut from the first four characters of the date text, which must therefore begin
    // with the year.
    const int year = G::Universal().Time_Today(true).left(4).toInt();
    if (!window.Cargar(nIdProductoServicio, year))
        return;
    window.DibujarChart(QString(), ChartControl::ct_2dBar);
    window.exec();
}

bool Estad::Cargar(qint32 nIdProductoServicio, int nYear)
{
    try {
        // m_datos is replaced only once CargarDatos has returned, so a database error leaves the
        // earlier figures and labels as they were.
        m_datos = CargarDatos(G::Ado(), nIdProductoServicio, nYear);
        // This return also protects the loop below: without purchases filas is empty, and indexing
        // filas[k] would run past its end.
        if (!m_datos.bHayCompras) {
            G::Msg(G::msg_Info, QStringLiteral("No hay datos para este producto/servicio"));
            return false;
        }
        for (int k = 0; k < EstadDatos::kYears; ++k) {
            // Row 0 is nYear itself; with nYear 2024, row 3 reads 2021.
            lYear[k]->setText(QString::number(nYear - k));
            for (int i = 0; i < EstadDatos::kItems; ++i)
                Datos[k][i]->setText(m_datos.filas[k][i]);
        }
        return true;
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Estad::CargarDatos"));
        return false;
    }
}

void Estad::DibujarChart(const QString& sTitle, qint32 nChartType)
{
    // The data comes from m_datos and not from the label widgets, so changing a label's text does
    // not change the chart.
    ChartFill(m_datos.TablaChart(), sTitle, nChartType, MSChart1);
    MSChart1->show();
}

void Estad::Form_Activate()
{
    if (G::gbExpandedForms)
        showMaximized();
}
