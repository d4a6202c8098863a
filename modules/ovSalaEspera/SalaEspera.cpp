#include "SalaEspera.h"
#include "ui_SalaEspera.h"

#include "SalaEspera_Turno.h"

#include "G.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QApplication>
#include <QLabel>

namespace {

const QString kTable = QStringLiteral("SalaEspera");
const QString kWidthsRecepcion = QStringLiteral("0,11,6,0,13,0,15,15,25,15");
const QString kWidthsConsultorio = QStringLiteral("0,11,6,0,13,0,15,0,40,15");
constexpr int kColIdm = 4;

// The bar of the queue: every image but consult (a double click consults).
QList<qint16> barImages()
{
    QList<qint16> images = CGridBar::AllImages();
    images.removeAll(CGridBar::gbi_Consult);
    return images;
}

} // namespace

SalaEspera::SalaEspera(QWidget* parent) : ListScreen(parent), m_ui(std::make_unique<Ui::SalaEspera>())
{
    setObjectName(QStringLiteral("SalaEspera"));
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Sala de Espera"));

    const QList<qint16> bar = barImages();
    DeclareGridBar(m_ui->FrBotoneraGrid, 0, bar, m_ui->lgd);
    m_ui->FrBotoneraGrid->insertSpacing(int(bar.size()), 12);
    // A read-only list; reception shows the vet of each turn, a consulting
    // room (whose turns are all its own) does not.
    DeclareGrid({m_ui->grid, QStringLiteral("nlhnsnsttt"), G::gbAccesoInterUsr ? kWidthsRecepcion : kWidthsConsultorio,
                 nullptr, false, true});
    SetupTools(m_ui->toolsRow, {
        {QStringLiteral("Mascota_NA"), QStringLiteral("Ver Mascota [Ctl+M]"), QLatin1Char('M'),
         [this]() { openPetCard(); }},
        {QStringLiteral("Facturacion_NA"), QStringLiteral("Facturación [Ctl+F]"), QLatin1Char('F'),
         [this]() { openInvoicing(); }},
        {QStringLiteral("Dietario_NA"), QStringLiteral("Dietario"), QChar(),
         []() { G::ShellMod(QStringLiteral("ovDietario")); }},
    });
    frm()->setTimerInterval(kIntervaloMs);
    connect(frm(), &Frm::evtTimer, this, &SalaEspera::Timer_Timer);
}

SalaEspera::~SalaEspera() = default;

SalaEsperaFiltro SalaEspera::FiltroActual() const
{
    return {G::gnWorkDate, G::gbAccesoInterUsr, G::gnIdUsuario};
}

ListScreen::ListQuery SalaEspera::BuildList()
{
    const SalaEsperaFiltro f = FiltroActual();
    return {SalaEsperaSql::Build(f), SalaEsperaSql::Where(f), QString()};
}

void SalaEspera::ListLoaded()
{
    gd->setEditableCells(0);
    auto turn = [this](bool& RV_bSuccess) { RV_bSuccess = showTurn(); };
    connect(gd, &CGrid::evtRecInsert, this, [turn](qint32, bool& RV_bSuccess) { turn(RV_bSuccess); });
    connect(gd, &CGrid::evtRecEdit, this, [turn](qint32, qint32, bool& RV_bSuccess) { turn(RV_bSuccess); });
    connect(gd, &CGrid::evtRecConsult, this, [turn](qint32, qint32, bool& RV_bSuccess) { turn(RV_bSuccess); });
    connect(gd, &CGrid::evtRecDelete, this, &SalaEspera::gd_evtRecDelete);
}

// The view follows the user's right to other users' data; the queue itself
// is first shown at the first tick.
bool SalaEspera::FirstActivation()
{
    try {
        const bool recepcion = G::gbAccesoInterUsr;
        const QString title = G::Ado().Translate(recepcion ? QStringLiteral("Sala de Espera - Recepción")
                                                           : QStringLiteral("Sala de Espera - Consultorio"));
        setWindowTitle(title);
        frm()->Caption(title);
        m_ui->lblAviso->setText(G::Ado().Translate(
            QStringLiteral("No se ha podido leer la sala de espera. Se mostrará de nuevo en cuanto la base de datos responda.")));
        Status(QStringLiteral("Doble click para modificar un turno."));
    } catch (const Q4Error&) {
        G::ErrorLog(Where("Form_Activate"));
    }
    return true;
}

QString SalaEspera::PrintTitle() const
{
    return QStringLiteral("Sala de Espera");
}

GridPrint::Options SalaEspera::PrintOptions() const
{
    return {vbToBool(G::ConfigSucursal(QStringLiteral("bListadosEnTabla"))), QStringLiteral("1")};
}

// A cell editor, an open list or the calendar pop-up takes Escape for
// itself; only then does it end the program.
void SalaEspera::Frm_evtKeyEscape()
{
    if ((gd && gd->Editing()) || QApplication::activePopupWidget())
        return;
    ListScreen::Frm_evtKeyEscape();
}

void SalaEspera::Timer_Timer()
{
    if (!gd)
        return;
    try {
        refreshKeepingPlace();
        if (m_refreshFailed) {
            m_refreshFailed = false;
            m_ui->lblAviso->hide();
        }
    } catch (const Q4Error& e) {
        // A database that does not answer for a moment must not end the
        // program: the last queue stays on screen and the next tick asks again.
        m_refreshFailed = true;
        m_ui->lblAviso->setToolTip(QString::number(e.Number()) + QStringLiteral(": ") + e.Description());
        m_ui->lblAviso->show();
    }
}

// The grid keeps its page and its row number on a refresh; a turn added or
// removed above the user's row would move the selection to another turn,
// so the row is found again by its id and the scroll put back.
void SalaEspera::refreshKeepingPlace()
{
    if (!m_listShown) {
        gd->SendData_Db_To_Grid();
        m_listShown = true;
        return;
    }
    FlexGrid* fg = gd->Fg();
    const qint32 id = fg->Rows() > 1 ? gd->nId() : 0;
    const qint32 topRow = fg->TopRow();
    const qint32 leftCol = fg->LeftCol();
    gd->RefreshData();
    if (id > 0)
        selectRowOfId(id);
    if (topRow < fg->Rows())
        fg->setTopRow(topRow);
    if (leftCol < fg->Cols())
        fg->setLeftCol(leftCol);
}

void SalaEspera::selectRowOfId(qint32 nId)
{
    FlexGrid* fg = gd->Fg();
    const QString id = QString::number(nId);
    for (qint32 r = fg->FixedRows(); r < fg->Rows(); ++r) {
        if (fg->TextMatrix(r, 1).trimmed() == id) {
            if (r != fg->Row())
                gd->Page_RowSelect(r);
            return;
        }
    }
}

qint32 SalaEspera::selectedPetId() const
{
    if (!gd || gd->Fg()->Rows() < 2)
        return 0;
    return qint32(vbVal(gd->CellText(-1, kColIdm)));
}

void SalaEspera::openInvoicing()
{
    const qint32 nIdEmpleado = qint32(vbVal(vbText(G::Ado().GetValue(
        QStringLiteral("Empleados"), QStringLiteral("nIdUsuario=") + QString::number(G::gnIdUsuario),
        QStringLiteral("nIdEmpleado")))));
    G::ShellMod(QStringLiteral("ovFacturacion"),
                QString::number(selectedPetId()) + QStringLiteral("|||") + QString::number(nIdEmpleado));
}

void SalaEspera::openPetCard()
{
    G::ShellMod(QStringLiteral("ovClientesMascotas"), QString::number(selectedPetId()) + QStringLiteral("|0"));
}

bool SalaEspera::showTurn()
{
    SalaEspera_Turno dialog(gd, this);
    dialog.exec();
    return true;
}

// A turn another computer holds (its dialog open there) is not deleted
// under it: the lock's message says who holds it.
void SalaEspera::gd_evtRecDelete(qint32, bool& RV_bSuccess)
{
    RV_bSuccess = false;
    try {
        const qint32 id = gd->nId();
        if (id <= 0)
            return;
        RV_bSuccess = RecordAction(kTable, id, [id]() {
            G::Ado().RecDelete(kTable, QStringLiteral("nIdSalaEspera=") + QString::number(id));
        });
    } catch (const Q4Error&) {
        G::ErrorLog(Where("gd_evtRecDelete"));
    }
}
