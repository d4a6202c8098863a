#include "Consultas.h"
#include "ui_Consultas.h"

#include "ConsultaContexto.h"
#include "ConsultaSheets.h"
#include "ConsultasSql.h"
#include "GConsultas.h"
#include "UltimaVisita.h"

#include "CSearch.h"
#include "CardScreen.h"
#include "G.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"
#include "ImageBox.h"
#include "ToolIcons.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>

namespace {

// A specialty's button shows the picture of its index, sunk while pressed.
QIcon especialidadIcon(qint16 nIndex)
{
    const QString name = QStringLiteral("opEsp") + QString::number(nIndex);
    QIcon icon;
    if (ToolIcons::has(name))
        icon.addFile(ToolIcons::resourcePath(name), QSize(), QIcon::Normal, QIcon::Off);
    if (ToolIcons::has(name + QStringLiteral("_Down")))
        icon.addFile(ToolIcons::resourcePath(name + QStringLiteral("_Down")), QSize(), QIcon::Normal, QIcon::On);
    return icon;
}

constexpr qint32 kRed = 255;
constexpr int kColObservaciones = 3;

qint32 toNumber(const QString& text)
{
    return qint32(vbVal(text));
}

} // namespace

const QString Consultas::kSheet = QStringLiteral("Consulta");

Consultas::Consultas(QWidget* parent) : ListScreen(parent), m_ui(std::make_unique<Ui::Consultas>())
{
    setObjectName(QStringLiteral("Consultas"));
    setWindowTitle(QStringLiteral("Consultas"));
    buildControls();
    connect(Cards(), &ListCards::CardClosed, this, [](const QString& sKind, qint32 nId, bool) {
        if (sKind == kSheet && nId > 0)
            G::gnIdConsulta = nId;
    });
}

Consultas::~Consultas() = default;

// The form file holds the controls; the specialty buttons become the control
// array opEsp, grouped by their codes (their order on the screen is not
// their codes' order), and the
// grid bar with all eleven images goes in front of the position label.
void Consultas::buildControls()
{
    m_ui->setupUi(this);

    m_especialidades = new QButtonGroup(this);
    m_especialidades->setExclusive(true);
    for (qint16 i = 0; i < ConsultasSql::kEspecialidades; ++i) {
        auto* button = findChild<QAbstractButton*>(QStringLiteral("opEsp_") + QString::number(i));
        Q_ASSERT(button);
        button->setObjectName(QStringLiteral("opEsp"));
        button->setProperty("Index", i);
        button->setIcon(especialidadIcon(i));
        button->setIconSize(QSize(24, 24));
        m_especialidades->addButton(button, i);
    }
    connect(m_especialidades, &QButtonGroup::idClicked, this, [this](int id) { opEsp_Click(qint16(id)); });

    const QList<qint16> bar = CGridBar::AllImages();
    DeclareGridBar(m_ui->FrBotoneraGrid, 0, bar, m_ui->lgd);
    m_ui->FrBotoneraGrid->insertSpacing(int(bar.size()), 12);
    // Seen before the bar's own filter, which runs the image's action.
    for (ImageBox* image : GridBar()->Images())
        image->installEventFilter(this);
    DeclareGrid({m_ui->gdConsultas, QStringLiteral("nlt"), QStringLiteral("8,12,80"), nullptr});
}

void Consultas::ListLoaded()
{
    dm = new CSearch(this);
    dm->Setup(this, m_ui->cboMascota_SN, m_ui->cboCliente_SN);
    connect(dm, &CSearch::ClientesRedefinidos, this, &Consultas::pickersChanged);
    connect(dm, &CSearch::ClienteElegido, this, &Consultas::pickersChanged);
    connect(gd, &CGrid::evtRecInsert, this, &Consultas::gd_evtRecInsert);
    connect(gd, &CGrid::evtRecConsult, this, &Consultas::gd_evtRecConsult);
    connect(gd, &CGrid::evtRecEdit, this, &Consultas::gd_evtRecEdit);
    connect(gd, &CGrid::evtRecDelete, this, &Consultas::gd_evtRecDelete);
    for (QAbstractButton* button : m_especialidades->buttons())
        button->setChecked(false);
}

// The pet of the command line fills both pickers; a consultation named
// there selects its specialty and its row. Nothing opens.
bool Consultas::FirstActivation()
{
    try {
        const bool listed = selectStartConsulta();
        if (!listed && G::gnIdMascota > 0)
            dm->DefineFrom_nIdMascota(G::gnIdMascota);
        if (!listed)
            frm()->Focus(m_ui->cboMascota_SN, true);
        return listed;
    } catch (const Q4Error&) {
        failed("Form_Activate");
    }
}

bool Consultas::selectStartConsulta()
{
    if (G::gnIdConsultaInicio <= 0)
        return false;
    CAdo& ado = G::Ado();
    const QString where = ConsultasSql::ConsultaWhere(G::gnIdConsultaInicio);
    if (ado.GetCount(QStringLiteral("Consultas"), where) == 0)
        return false;
    const qint16 especialidad = qint16(toNumber(vbText(ado.GetValue(QStringLiteral("Consultas"), where,
                                                                    QStringLiteral("nEspecialidad")))));
    const qint32 mascota = toNumber(vbText(ado.GetValue(QStringLiteral("Consultas"), where,
                                                        QStringLiteral("nIdMascota"))));
    if (!ConsultasSql::IsEspecialidad(especialidad) || mascota <= 0)
        return false;
    G::gnIdMascota = mascota;
    dm->DefineFrom_nIdMascota(mascota);
    m_especialidades->button(especialidad)->setChecked(true);
    nEspecialidad = especialidad;
    gd->SendData_Db_To_Grid();
    gd->FFO_Find(QStringLiteral("Id"), QString::number(G::gnIdConsultaInicio));
    gd->Focus(true);
    return true;
}

void Consultas::opEsp_Click(qint16 nIndex)
{
    if (!ConsultasSql::IsEspecialidad(nIndex))
        return;
    m_especialidades->button(nIndex)->setChecked(true);
    nEspecialidad = nIndex;
    gd->SendData_Db_To_Grid();
    gd->Focus(true);
}

void Consultas::pickersChanged()
{
    if (nEspecialidad < 0)
        return;
    gd->SendData_Db_To_Grid();
}

qint32 Consultas::pickedPet()
{
    return dm ? toNumber(dm->Dato(0)) : 0;
}

ListScreen::ListQuery Consultas::BuildList()
{
    try {
        const qint32 mascota = pickedPet();
        return {ConsultasSql::Build(nEspecialidad, mascota), ConsultasSql::Where(nEspecialidad, mascota), QString()};
    } catch (const Q4Error&) {
        failed("gd_evtBuildSQL");
    }
}

GridPrint::Options Consultas::PrintOptions() const
{
    return {vbToBool(G::ConfigSucursal(QStringLiteral("bListadosEnTabla"))), QStringLiteral("1")};
}

// A press on a bar image other than the print marks the next edit as the
// bar's: it opens the sheet wherever the mouse is.
bool Consultas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && GridBar() && GridBar()->Images().contains(qobject_cast<ImageBox*>(watched))
        && watched->property("Index").toInt() != CGridBar::gbi_Print)
        m_bBarra = true;
    return ListScreen::eventFilter(watched, event);
}

void Consultas::gd_evtRecInsert(qint32, bool& RV_bSuccess)
{
    RV_bSuccess = true;
    AbrirConsulta();
}

void Consultas::gd_evtRecConsult(qint32, qint32, bool& RV_bSuccess)
{
    m_bBarra = false;
    RV_bSuccess = true;
    AbrirConsulta();
}

// On the observations column (and not from the bar) an edit is of the
// observations, which an analyses consultation takes from its sheet.
void Consultas::gd_evtRecEdit(qint32, qint32, bool& RV_bSuccess)
{
    if (m_bBarra || gd->MouseCol() < kColObservaciones)
        AbrirConsulta();
    else if (nEspecialidad != ConsultasSql::esp_Analisis)
        EditarObservaciones();
    m_bBarra = false;
    RV_bSuccess = true;
}

void Consultas::gd_evtRecDelete(qint32, bool& RV_bSuccess)
{
    EliminarConsulta();
    RV_bSuccess = true;
}

CardScreen* Consultas::Sheet() const
{
    return qobject_cast<CardScreen*>(Cards()->Card(kSheet));
}

void Consultas::AbrirConsulta()
{
    if (m_ui->cboMascota_SN->currentText().isEmpty())
        return;
    if (Sheet()) {
        Cards()->Open(kSheet, QString(), 0, cm_Edit, {});
        return;
    }
    const qint16 especialidad = nEspecialidad;
    if (!ConsultaSheets::Has(especialidad))
        return;
    const eRecOperation operation = gd->RecOperation();
    qint32 id = gd->nId(rp_Current);
    // A consult looks at a consultation; there is none on the empty row.
    if (id <= 0 && operation == rop_Consult)
        return;
    // Pickers that name no pet of the client: a consultation of nobody.
    const qint32 mascota = pickedPet();
    if (mascota <= 0) {
        Status(QStringLiteral("La mascota elegida no es del cliente elegido."), true, kRed, 300);
        frm()->Focus(m_ui->cboMascota_SN, true);
        return;
    }
    ConsultaContexto contexto;
    contexto.nIdConsulta = id > 0 ? id : 0;
    contexto.nEspecialidad = especialidad;
    contexto.operacion = operation;
    contexto.nIdMascota = mascota;
    contexto.nIdCliente = toNumber(dm->Dato(3));
    contexto.sMascota = dm->Dato(1);
    contexto.sEspecie = dm->Dato(2);
    contexto.sCliente = dm->Dato(4);
    contexto.nIdEmpleadoMascota = toNumber(dm->Dato(5));
    // The picked pet and the consultation opened are the program's current
    // ones; a new consultation's id is known once its sheet has written it.
    G::gnIdMascota = mascota;
    if (contexto.nIdConsulta > 0)
        G::gnIdConsulta = contexto.nIdConsulta;
    // The sheet holds the consultation's lock until it closes (a new one's
    // from its first write); a consult takes none.
    Cards()->Open(kSheet, QStringLiteral("Consultas"), contexto.nIdConsulta, contexto.Modo(),
                  [this, contexto](qint32, eCardMode) -> QWidget* { return ConsultaSheets::Make(contexto, this); });
}

void Consultas::EditarObservaciones()
{
    const qint32 id = gd->nId(rp_Current);
    if (id <= 0)
        return;
    CAdo& ado = G::Ado();
    const std::optional<QString> typed =
        Notice::input(ado.Translate(QStringLiteral("Observaciones")),
                      ado.Translate(QStringLiteral("Escriba las observaciones a añadir")),
                      gd->CellText(-1, kColObservaciones));
    if (!typed)
        return;
    const bool written = RecordAction(QStringLiteral("Consultas"), id, [&]() {
        ado.RecUpdate(QStringLiteral("Consultas"), QStringLiteral("sObservaciones"),
                      ConsultasSql::ObservacionesLiteral(*typed), ConsultasSql::ConsultaWhere(id));
    });
    if (!written)
        return;
    gd->SendData_Db_To_Grid();
    gd->FFO_Find(QStringLiteral("Id"), QString::number(id));
}

// The consultation goes with its sheet row, both or neither, once the user
// has said so: a Delete key pressed by mistake destroys nothing.
void Consultas::EliminarConsulta()
{
    try {
        const qint32 id = gd->nId(rp_Current);
        if (id <= 0 || !ConsultasSql::IsEspecialidad(nEspecialidad))
            return;
        if (!G::MsgConfirmDefaultNo(QStringLiteral("¿Desea eliminar la consulta seleccionada y su ficha?")))
            return;
        const QString where = ConsultasSql::ConsultaWhere(id);
        const QString sheetTable = ConsultasSql::SheetTable(nEspecialidad);
        CAdo& ado = G::Ado();
        RecordAction(QStringLiteral("Consultas"), id, [&]() {
            ado.RecDelete(sheetTable, where);
            ado.RecDelete(QStringLiteral("Consultas"), where);
        });
    } catch (const Q4Error&) {
        failed("gd_evtRecDelete");
    }
}

void Consultas::ActualizarFechaUltimaVisitaEnFichaMascota()
{
    UltimaVisita::ActualizarFechaUltimaVisitaEnFichaMascota(pickedPet());
}

void Consultas::failed(const char* procedure) const
{
    G::ErrorLog(Where(procedure));
    G::EndProgram(1);
}
