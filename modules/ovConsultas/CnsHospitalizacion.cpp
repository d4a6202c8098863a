/*
 * Builds the hospitalisation sheet, which joins fields described by tables with a treatment grid
 * made by hand. The constructor puts the grid and its button bar into the empty frame of the first
 * tab; SheetLoaded then binds the grid to its query and to a row writer, and SheetActivated fills
 * it. Until SheetLoaded has run, gd is null, so whatever uses the grid's data must come later. The
 * stay in days is worked out again whenever one of the two date boxes loses the focus.
 */
#include "CnsHospitalizacion.h"

#include "ConsultasInformes.h"

#include "G.h"
#include "GridRowWriter.h"
#include "Viewer.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace {

using T = TipoCampo;

// All the fields sit in frame 1, on the report tab. Frame 0 has none, which leaves its space to
// the grid. The two date boxes and the days label are also looked up by these names in the code
// below, so a rename must be made in both places.
const CampoHoja campos[] = {
    {"tIngreso_LD", "dIngreso", T::Fecha, 0, 1, " Fecha de &Ingreso"},
    {"tAlta_LD", "dEgreso", T::Fecha, 0, 1, " Fecha de &Egreso"},
    {"lDiasHospitalizado_NU", "nDiasHospitalizado", T::Numero, 0, 1, " Días hospitalizado"},
    {"tObservaciones_TX", "sObservaciones", T::Multilinea, 0, 1, " &Observaciones", true},
    {"tConclusiones_TX", "sConclusiones", T::Multilinea, 0, 1, " &Conclusiones", true},
};

const MarcoHoja marcos[] = {
    {0, 0, nullptr, 0, 0, 1, 1, 1},
    {1, 1, nullptr, 0, 0, 1, 1, 3},
};

// No tab names a control: SheetActivated puts the focus on the grid itself.
const PestanaHoja pestanas[] = {
    {"Hospitalización", nullptr},
    {"Informe", nullptr},
};

void informe(qint32 nIdConsulta, QWidget* parent)
{
    ConsultasInformes::CnsHospitalizacion(nIdConsulta, parent);
}

const char* const kTable = "CnsHospitalizacionTratamiento";

// Tries the two-digit form first, then the one without leading zeros, so "05/03/2024" and
// "5/3/2024" both give 5 March. The day comes first in both. A text that fits neither gives an
// invalid date, which the caller must test.
QDate dateOf(const QString& text)
{
    for (const char* format : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate date = QDate::fromString(text.trimmed(), QLatin1String(format));
        if (date.isValid())
            return date;
    }
    return QDate();
}

} // namespace

const DefinicionHoja& CnsHospitalizacion::Hoja()
{
    static const DefinicionHoja hoja{"CnsHospitalizacion", "Hospitalización", campos, marcos, pestanas, {}, false,
                                     informe};
    return hoja;
}

// The tool's lambda captures this while the base class is still being built, so it must not run
// before construction ends.
CnsHospitalizacion::CnsHospitalizacion(const ConsultaContexto& contexto, QWidget* parent)
    : HojaEspecialidad(Hoja(), contexto, parent,
                       {Tool{QStringLiteral("Mascotas_NA"), QStringLiteral("Ir a Mascotas"), QChar(),
                             [this]() { Mascotas(); }}})
{
    // The grid must exist before SheetLoaded binds it. The base constructor has already made the
    // frames by now, since Marco(0) is needed here.
    buildGrid();
    // The signal reports controls by name, so the others are dropped first. Errors are caught here
    // because an exception must not escape into Qt's event handling; the handler name passed to
    // Failed tells which box was left.
    connect(frm(), &Frm::evtLostFocus, this, [this](QString& sControlName) {
        if (sControlName != QLatin1String("tIngreso_LD") && sControlName != QLatin1String("tAlta_LD"))
            return;
        try {
            DiasHospitalizado();
        } catch (const Q4Error& e) {
            Failed(sControlName == QLatin1String("tAlta_LD") ? "tAlta_LD_LostFocus" : "tIngreso_LD_LostFocus",
                   QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        }
    });
}

CnsHospitalizacion::~CnsHospitalizacion() = default;

void CnsHospitalizacion::buildGrid()
{
    // Frame 0 must have a horizontal layout, as the cast result is used directly. The grid's
    // column goes in at position 0 and pushes the frame's own fields to position 1.
    QGroupBox* frame = Marco(0);
    auto* fields = qobject_cast<QHBoxLayout*>(frame->layout());
    auto* column = new QVBoxLayout;
    fields->insertLayout(0, column, 1);
    fields->setStretch(1, 0);  // the frame's own fields: none on this tab
    gdHosp = new FlexGrid(frame);
    gdHosp->setObjectName(QStringLiteral("gdHosp"));
    gdHosp->setMinimumSize(600, 300);
    column->addWidget(gdHosp, 1);

    auto* bottom = new QHBoxLayout;
    column->addLayout(bottom);
    lGd = new QLabel(frame);
    lGd->setObjectName(QStringLiteral("lGd"));
    // Sized for four-digit line and page counts, so the label keeps its width as the numbers grow
    // up to that.
    lGd->setMinimumWidth(lGd->fontMetrics().horizontalAdvance(QStringLiteral("  L: 0000/0000  P: 0000/0000  ")));
    bottom->addWidget(lGd);
    bottom->addStretch();
    auto* bar = new QFrame(frame);
    bar->setObjectName(QStringLiteral("FrBotoneraGrid"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    // The bar shows the print image third.
    CGridBar* gridBar = DeclareGridBar(
        0, {barRow, 0,
            {CGridBar::gbi_Redisplay, CGridBar::gbi_Options, CGridBar::gbi_Print, CGridBar::gbi_Consult,
             CGridBar::gbi_Edit, CGridBar::gbi_Insert, CGridBar::gbi_Delete, CGridBar::gbi_Left, CGridBar::gbi_Right,
             CGridBar::gbi_Down, CGridBar::gbi_Up},
            lGd, [this]() { printList(); }, QStringLiteral("  "), 20});
    // Filled in ascending enum order, not in the order of the bar: the print image comes last here
    // although it stands third there.
    for (qint16 i = CGridBar::gbi_Redisplay; i <= CGridBar::gbi_Print; ++i)
        ImgGd_NR << gridBar->Image(i);
    bottom->addWidget(bar);
}

void CnsHospitalizacion::SheetLoaded()
{
    // The type letters and the widths are given one per column, eight of each, in the order of the
    // eight columns GridSql selects; a column added there needs both. The query is built when the
    // grid asks for it, so it uses the consultation's id at that moment.
    gd = DeclareGrid(0, {gdHosp, QStringLiteral("nlhstttt"), QStringLiteral("7,11,7,25,10,10,20,10")},
                     [this](QString& RV_sSQL, QString&) { RV_sSQL = GridSql(IdConsulta()); });
    // The list is read when the combo drops down. It shows the product's name and keeps its id,
    // from the same table that GridSql joins.
    connect(gd, &CGrid::evtComboDropDown, this, [this](qint32) {
        gd->Combo_FillControl2(QStringLiteral("SELECT * FROM ProductosServicios"), QStringLiteral("sProductoServicio"),
                               QStringLiteral("nIdProductoServicio"), false);
    });
    gd->setEditableCells(true);
    gd->setColsRequired(QStringLiteral("2,3,4"));
    // A sheet opened to consult leaves the grid disabled.
    gd->setEnabled(!IsConsult());
    // The parent id is passed as a function because a new consultation has id 0 until its first
    // write.
    auto* writer = new GridRowWriter(gd, {QString::fromLatin1(kTable), QStringLiteral("nIdHospitalizacionTratamiento"),
                                          QStringLiteral("nIdConsulta"), [this]() { return IdConsulta(); }, QString()},
                                     this);
    // A treatment of a new consultation writes the consultation with it.
    writer->parentForWrite = {[this](CAdo& ado) { return RecordForWrite(ado); },
                              [this](qint32 nId) { RecordWritten(nId); }};
    writer->onDelete.check = [](qint32, qint32) {
        return G::Msg(G::msg_Confirm, QStringLiteral("¿Está seguro de eliminar este registro?")).toBool();
    };
}

void CnsHospitalizacion::SheetActivated()
{
    // Reads the rows again at each activation, then takes the focus.
    gd->SendData_Db_To_Grid();
    gd->Focus(true);
}

QString CnsHospitalizacion::GridSql(qint32 nIdConsulta)
{
    // The left join keeps a treatment whose product is not found; its name is then null. There is
    // no ORDER BY, so the query promises no row order.
    return QStringLiteral("SELECT CnsHospitalizacionTratamiento.nIdHospitalizacionTratamiento AS [Id], ")
           + QStringLiteral(" CnsHospitalizacionTratamiento.dEstadia AS [Fecha], ")
           + QStringLiteral(" CnsHospitalizacionTratamiento.hEstadia AS [Hora], ")
           + QStringLiteral(" ProductosServicios.sProductoServicio AS [Tratamiento], ")
           + QStringLiteral(" CnsHospitalizacionTratamiento.sDosis AS [Dosis], ")
           + QStringLiteral(" CnsHospitalizacionTratamiento.sTemp AS [Temp], ")
           + QStringLiteral(" CnsHospitalizacionTratamiento.sObservacionesTratamiento AS [Observaciones], ")
           + QStringLiteral(" CnsHospitalizacionTratamiento.sDieta AS [Dieta] ")
           + QStringLiteral(" FROM CnsHospitalizacionTratamiento ")
           + QStringLiteral(" LEFT JOIN ProductosServicios ON "
                            "CnsHospitalizacionTratamiento.nIdProductoServicio=ProductosServicios.nIdProductoServicio")
           + QStringLiteral(" WHERE CnsHospitalizacionTratamiento.nIdConsulta=") + QString::number(nIdConsulta);
}

void CnsHospitalizacion::ImgGd_NR_MouseDown(qint32 nIndex)
{
    try {
        GridBar(0)->Run(qint16(nIndex));
    } catch (const Q4Error& e) {
        Failed("ImgGd_NR_MouseDown", QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
    }
}

void CnsHospitalizacion::printList()
{
    // The viewer lives on the stack and is gone when this method returns.
    Viewer viewer(this);
    QString title = G::Ado().Translate(QStringLiteral("Hospitalización"));
    // The branch name with its number, such as "Centro (2)".
    const QString header = G::gsSucursal + QStringLiteral(" (") + QString::number(G::gnIdSucursal) + QLatin1Char(')');
    const bool inTable = vbToBool(G::ConfigSucursal(QStringLiteral("bListadosEnTabla")));
    gd->SendData_Grid_To_VsPrinter(viewer.vp, QPrinterInfo::defaultPrinter().printerName(), title, header, QString(),
                                   QString(), inTable, false, false, QStringLiteral("Arial Narrow"), 8,
                                   QStringLiteral("1"), 10000, 4);
}

std::optional<qint32> CnsHospitalizacion::Dias(const QString& sIngreso, const QString& sAlta)
{
    if (sIngreso.trimmed().isEmpty() || sAlta.trimmed().isEmpty())
        return std::nullopt;
    const QDate ingreso = dateOf(sIngreso);
    const QDate alta = dateOf(sAlta);
    // A text that is no date counts as empty.
    if (!ingreso.isValid() || !alta.isValid())
        return std::nullopt;
    // daysTo counts the days between, so one is added to include both ends: 10/03/2024 to
    // 12/03/2024 gives 2 + 1 = 3, and a stay within one day gives 1.
    return qint32(ingreso.daysTo(alta) + 1);
}

void CnsHospitalizacion::DiasHospitalizado()
{
    // A missing control, or one that is no line edit, reads as empty text, and Dias then returns
    // nothing.
    const auto text = [this](const char* name) {
        auto* box = qobject_cast<QLineEdit*>(Control(QString::fromLatin1(name)));
        return box ? box->text() : QString();
    };
    if (const std::optional<qint32> dias = Dias(text("tIngreso_LD"), text("tAlta_LD")))
        qobject_cast<QLabel*>(Control(QStringLiteral("lDiasHospitalizado_NU")))->setText(QString::number(*dias));
}

void CnsHospitalizacion::Mascotas()
{
    // The other program receives the pet's id as text.
    G::ShellMod(QStringLiteral("ovClientesMascotas"), QString::number(IdMascota()));
}
