/*
 * Lists the grooming sessions of the pet chosen in two linked combos, and opens, deletes and
 * refreshes them through the base list screen. ListLoaded creates the search object behind the
 * combos and connects its signals to petChosen. That method holds the chosen pet's row while
 * dm_evtPetChanged updates the program's pet, the caption and the grid, whose statement comes from
 * BuildList. Until the search object exists, the chosen pet and client both count as 0.
 */
#include "Sesiones.h"
#include "ui_Sesiones.h"

#include "PeluqueriaSql.h"
#include "Sesion.h"

#include "CSearch.h"
#include "Docs.h"
#include "G.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "Q4Error.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QScopeGuard>

#include <utility>

namespace {

const QString kCard = QStringLiteral("Sesion");
const QString kTable = QStringLiteral("PeluqueriaSesiones");

qint32 toId(const QString& text)
{
    // Empty or non-numeric text becomes 0, which the callers take as nothing chosen.
    bool ok = false;
    const qint32 n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

Sesiones::Sesiones(QWidget* parent) : ListScreen(parent), m_ui(std::make_unique<Ui::Sesiones>())
{
    setObjectName(QStringLiteral("Sesiones"));
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Sesiones de Peluquería"));

    const QList<qint16> bar = CGridBar::AllImages();
    DeclareGridBar(m_ui->FrBotoneraGrid, 0, bar, m_ui->lGd);
    m_ui->FrBotoneraGrid->insertSpacing(int(bar.size()), 12);
    // The seven letters and seven widths go by position with the seven columns selected in
    // PeluqueriaSql::Sesiones; the width 0 falls on Factura. A column added there needs an entry
    // in both strings.
    DeclareGrid({m_ui->grd, QStringLiteral("nlhtttt"), QStringLiteral("5,11,6,15,18,0,45"), nullptr, true, true});
    SetupTools(m_ui->toolsRow, {
        {QStringLiteral("Dietario_NA"), QStringLiteral("Dietario"), QChar(),
         []() { G::ShellMod(QStringLiteral("ovDietario"), QString()); }},
        {QStringLiteral("Docs_NA"), QStringLiteral("Documentos"), QChar(), [this]() { showDocs(); }},
    });
    FollowRecordEvents(kCard, kTable, [this](qint32 nId, eCardMode mode) { return makeCard(nId, mode); });
    m_ui->cboCliente_SN->installEventFilter(this);
}

Sesiones::~Sesiones() = default;

QWidget* Sesiones::Card() const
{
    return Cards()->Card(kCard);
}

// The card keeps the client and pet chosen now: a later change of the
// combos does not move a session, or its invoice items, to another pet.
QWidget* Sesiones::makeCard(qint32 nId, eCardMode mode)
{
    return new Sesion(nId, mode, ChosenClient(), ChosenPet());
}

qint32 Sesiones::ChosenPet()
{
    // While petChosen is running, the row it holds answers; at other times the search object is
    // asked. Position 0 of either is the pet's id.
    if (!m_petRowOfChange.isEmpty())
        return toId(m_petRowOfChange.value(0));
    return dm ? toId(dm->Dato(0)) : 0;
}

qint32 Sesiones::ChosenClient()
{
    return dm ? toId(dm->Dato(3)) : 0;
}

ListScreen::ListQuery Sesiones::BuildList()
{
    // Read once, so the statement and its separate condition name the same pet; with none chosen,
    // both ask for pet 0.
    const qint32 pet = ChosenPet();
    return {PeluqueriaSql::Sesiones(pet), PeluqueriaSql::SesionesWhere(pet), QString()};
}

void Sesiones::ListLoaded()
{
    try {
        dm = new CSearch(this);
        dm->Setup(this, m_ui->cboMascota_SN, m_ui->cboCliente_SN);
        // The signals' own flag is ignored, because petChosen judges from the row whether a pet
        // was found.
        connect(dm, &CSearch::ClientesRedefinidos, this, [this](bool) { petChosen(); });
        connect(dm, &CSearch::ClienteElegido, this, [this](bool) { petChosen(); });
        connect(gd, &CGrid::evtRecDelete, this, &Sesiones::gd_evtRecDelete);
        gd->setEditableCells(0);
        gd->setEnabled(false);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Peluqueria::Form_Load"));
    }
}

// The pet of the command line chooses itself and its owner; the program's
// pet then follows the combos.
bool Sesiones::FirstActivation()
{
    try {
        // The program's pet is cleared before the search and set again by dm_evtPetChanged only if
        // the pet is found, so an unknown starting id does not stay in force.
        const qint32 start = G::gnIdMascota;
        G::gnIdMascota = 0;
        if (start > 0) {
            dm->DefineFrom_nIdMascota(start);
            petChosen();
        }
        // A grid still disabled means that no pet was found, so the user starts at the pet combo.
        if (!gd->Enabled())
            frm()->Focus(m_ui->cboMascota_SN, true);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Peluqueria::Form_Activate"));
    }
    return true;
}

QString Sesiones::PrintTitle() const
{
    return G::Ado().Translate(QStringLiteral("Sesiones de Peluquería"));
}

// The combos name the same pet all through one change: its row is read
// once, not again for the program's pet and for the list's statement.
void Sesiones::petChosen()
{
    const QStringList row = dm ? dm->Datos() : QStringList();
    // The previous row is kept and put back on leaving, even by an exception. A nested change thus
    // returns the outer one to its own row, and after the outermost the member is empty again, so
    // ChosenPet goes back to the search object.
    QStringList outerRow = std::exchange(m_petRowOfChange, row);
    const auto restore = qScopeGuard([this, &outerRow] { m_petRowOfChange = std::move(outerRow); });
    dm_evtPetChanged(toId(row.value(0)) > 0);
}

void Sesiones::dm_evtPetChanged(bool bFound)
{
    try {
        // Cleared before the test, so the sessions of the previous pet do not stay on view when no
        // pet is found.
        gd->CleanAll();
        if (!bFound) {
            gd->setEnabled(false);
            return;
        }
        G::gnIdMascota = ChosenPet();
        G::CaptionMascota(this, m_petRowOfChange.value(4), m_petRowOfChange.value(1));
        gd->setEnabled(true);
        gd->SendData_Db_To_Grid();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Peluqueria::dm_evtPetChanged"));
    }
}

void Sesiones::cboCliente_SN_KeyDown()
{
    try {
        // Pending events are handled first, so that the list is read with the combos as those
        // events leave them.
        QCoreApplication::processEvents();
        gd->SendData_Db_To_Grid();
        gd->Focus(true);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Peluqueria::cboCliente_SN_KeyDown"));
    }
}

void Sesiones::cboCliente_SN_LostFocus()
{
    gd->setEnabled(ChosenClient() != 0);
}

bool Sesiones::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed in the constructor, but dm is set only in ListLoaded; events that
    // arrive before then go straight to the base class.
    if (watched == m_ui->cboCliente_SN && dm) {
        if (event->type() == QEvent::KeyPress)
            cboCliente_SN_KeyDown();
        else if (event->type() == QEvent::FocusOut)
            cboCliente_SN_LostFocus();
    }
    return ListScreen::eventFilter(watched, event);
}

// A session open on another computer is not deleted under it: the lock's
// message says who holds it. Its used items stay with it.
void Sesiones::gd_evtRecDelete(qint32, bool& RV_bSuccess)
{
    // Set first, so that no selected row, a refused confirmation or an exception all report that
    // nothing was deleted.
    RV_bSuccess = false;
    try {
        const qint32 id = gd->nId();
        if (id == 0)
            return;
        if (!G::Msg(G::msg_Confirm).toBool())
            return;
        // The deletion is passed as a function for RecordAction to run, and its result becomes the
        // answer to the grid.
        RV_bSuccess = RecordAction(kTable, id, [id]() {
            G::Ado().RecDelete(kTable, QStringLiteral("nIdSesion = ") + QString::number(id), false);
        });
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Sesiones::gd_evtRecDelete"));
    }
}

void Sesiones::showDocs()
{
    // exec() returns only when the dialog is closed, so a local object lives long enough.
    Docs docs(this);
    docs.Setup(Docs::dl_Empresa, QString());
    docs.exec();
}
