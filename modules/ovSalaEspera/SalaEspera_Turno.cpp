/*
 * Edits one waiting room turn and writes it to the table. Form_Load fills the lists and connects
 * the pet and client search; the first Form_Activate then fills the fields, from the grid's row
 * when it has an id and with the present date and time otherwise. The id kept in lblID carries
 * that choice to Guardar, which updates or inserts accordingly. The pet and client ids come from
 * the search object, while the vet and state ids come from their lists.
 */
#include "SalaEspera_Turno.h"
#include "ui_SalaEspera_Turno.h"

#include "SalaEsperaSql.h"

#include "CSearch.h"
#include "G.h"

#include "CGrid.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Frm.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "TransactionScope.h"
#include "VbConvert.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString kTable = QStringLiteral("SalaEspera");
constexpr int kAsuntoMax = 255;

// The list's own item when the list holds the text: a name typed in would
// have its apostrophes replaced (as every field does) and no longer name
// its pet or client.
void showName(QComboBox* combo, const QString& text)
{
    // findText gives -1 when no item matches exactly; the text is then shown as typed text with no
    // item chosen for it.
    const int at = combo->findText(text, Qt::MatchExactly);
    if (at >= 0)
        combo->setCurrentIndex(at);
    else
        combo->setEditText(text);
}

// Logs the error and ends the program. As it does not return, the FormUnload at the end of Guardar
// is not reached after a database error.
[[noreturn]] void failed(const char* procedure, const Q4Error& e)
{
    G::ErrorLog(QStringLiteral("SalaEspera_Turno::") + QLatin1String(procedure),
                QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
    G::EndProgram(1);
}

} // namespace

SalaEspera_Turno::SalaEspera_Turno(CGrid* gd, QWidget* parent)
    : SmallDialog(parent), ui(std::make_unique<Ui::SalaEspera_Turno>()), m_gd(gd)
{
    ui->setupUi(this);
    setupSmallFrame(ui->lblTitle, ui->TitleBarClose_NA, {ui->Confirmar_BT});
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) {
        if (name == QLatin1String("Confirmar_BT"))
            Guardar();
        else
            frm()->FormUnload();
    });
}

SalaEspera_Turno::~SalaEspera_Turno() = default;

void SalaEspera_Turno::Form_Load()
{
    frm()->setReturnIsTab(G::gbReturnIsTab);
    dm = new CSearch(this);
    // Qt calls slots in the order they were connected, so Setup must come before the connect
    // below: cboMascota_Click reads the data of the pet the search has just found.
    dm->Setup(this, ui->cboMascota_SN, ui->cboCliente_SN);
    // After the search's own handler, which narrows the clients first.
    connect(ui->cboMascota_SN, &QComboBox::activated, this, [this] { cboMascota_Click(); });
    CAdo& ado = G::Ado();
    ado.FillControl2(ui->cboEmpleado_SN, SalaEsperaSql::Veterinarios(), QStringLiteral("sEmpleado"),
                     QStringLiteral("nIdUsuario"), false, false, QString(), false);
    // No vet is preselected, so that the first one in the list is not taken for a choice.
    ui->cboEmpleado_SN->setCurrentIndex(-1);
    ado.FillControl2(ui->cboEstado_SN, SalaEsperaSql::Estados(), QStringLiteral("sTipoEstadoSalaEspera"),
                     QStringLiteral("nIdTipoEstadoSalaEspera"), false, true, QString(), false);
}

void SalaEspera_Turno::Form_Activate()
{
    if (m_filled)
        return;
    // Set before the filling, because the message further down can bring a second activation while
    // this one is still running.
    m_filled = true;
    frm()->CBoxProperty_Set(ui->txtAsunto_TX, nMaxLength, kAsuntoMax);
    const qint32 id = m_gd ? m_gd->nId(rp_Current) : 0;
    // Guardar reads this label back: 0 means insert, any other value is the row to update. A
    // negative id is turned into 0, which agrees with the test below.
    ui->lblID->setText(QString::number(qMax(id, 0)));
    if (id > 0)
        fillFromGrid();
    else
        proposeNow();
    if (ui->cboEmpleado_SN->count() == 0)
        G::Msg(G::msg_Info,
               QStringLiteral("No hay empleados vinculados a usuarios!//La lista de veterinarios estará vacía."));
    frm()->Focus(ui->txtDia_LD, true);
}

// A new turn is for now: the computer's date, not the working date.
void SalaEspera_Turno::proposeNow()
{
    CUniversal& u = G::Universal();
    ui->txtDia_LD->setText(u.Time_Today(false));
    ui->txtHora_HR->setText(vbText(u.Time_Now(false)));
}

// The state list is left at its first state: the row shows only its name.
void SalaEspera_Turno::fillFromGrid()
{
    // The titles are the column aliases of SalaEsperaSql::Build, so an alias renamed there must be
    // renamed here.
    auto cell = [this](const char* title) { return m_gd->CellText(-1, QString::fromLatin1(title)); };
    ui->txtDia_LD->setText(cell("Fecha"));
    ui->txtHora_HR->setText(cell("Hora"));
    showName(ui->cboMascota_SN, cell("Mascota"));
    showName(ui->cboCliente_SN, cell("Cliente"));
    frm()->CBoxProperty_Set(ui->cboEmpleado_SN, sCboItemToSelect, cell("Veterinario"));
    ui->txtAsunto_TX->setPlainText(cell("Asunto"));
}

// The pet's usual vet, when that vet is linked to a user.
void SalaEspera_Turno::cboMascota_Click()
{
    // The search gives the vet's employee id, but the list's items carry user ids, so the vet is
    // looked up and selected by name.
    const QString vet = vbText(G::Ado().GetValue(QStringLiteral("Empleados"),
                                                 QStringLiteral("nIdEmpleado=") + QString::number(qint32(vbVal(dm->Dato(5)))),
                                                 QStringLiteral("sEmpleado")));
    frm()->CBoxProperty_Set(ui->cboEmpleado_SN, sCboItemToSelect, vet);
}

void SalaEspera_Turno::Guardar()
{
    try {
        const qint32 vet = frm()->CBoxProperty_Get(ui->cboEmpleado_SN, nCboGetItemData).toInt();
        // Without a vet's user id the turn would belong to no consulting room's queue, so nothing
        // is written; the dialog still closes after the message.
        if (vet == 0) {
            G::Msg(G::msg_Info, QStringLiteral("El turno no ha podido ser incluído porque el veterinario no está "
                                               "vinculado a su usuario.//Puede solucionar ésto desde la ficha del "
                                               "empleado."));
        } else {
            CUniversal& u = G::Universal();
            // The text is cut before sqlQuote, so the limit counts the user's own characters and
            // the closing quote cannot be cut off.
            const QString asunto = ui->txtAsunto_TX->toPlainText().left(kAsuntoMax);
            // The values must stay in the order of the field list below, since they are matched by
            // position. Dato(0) goes to the pet's id and Dato(3) to the client's; a text with no
            // leading number becomes 0.
            const QStringList values{
                vbText(u.Fmt_DateTime(efd_Date_StrToNum, ui->txtDia_LD->text())),
                vbText(u.Fmt_DateTime(efd_Time_StrToNum, ui->txtHora_HR->text())),
                QString::number(qint32(vbVal(dm->Dato(0)))),
                QString::number(qint32(vbVal(dm->Dato(3)))),
                QString::number(vet),
                sqlQuote(asunto),
                QString::number(ui->cboEstado_SN->currentData().toInt()),
            };
            const QString fields =
                QStringLiteral("dAsunto,hAsunto,nIdMascota,nIdCliente,nIdUsuario,sAsunto,nIdTipoEstadoSalaEspera");
            const qint32 id = ui->lblID->text().toInt();
            CAdo& ado = G::Ado();
            TransactionScope scope(ado);
            if (id != 0)
                ado.RecUpdate(kTable, fields, values.join(QLatin1Char(',')),
                              QStringLiteral("nIdSalaEspera=") + QString::number(id));
            else
                ado.RecInsert(kTable, fields, values.join(QLatin1Char(',')));
            // Reached only when the write raised no error; a Q4Error goes straight to the handler.
            scope.Commit();
        }
    } catch (const Q4Error& e) {
        failed("Guardar", e);
    }
    // Runs both after a saved turn and after one refused for lack of a vet.
    frm()->FormUnload();
}
