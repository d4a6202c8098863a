/*
 * Shows clients joined with their pets, turns the filter controls into the list's query, and
 * opens, creates or deactivates records from the selected row. A change in a filter makes the grid
 * reload, and the SQL for it comes from BuildList, which reads the controls through FiltroActual
 * and passes them to ClientesMascotasSql. Cards go through Cards(), which takes a factory for the
 * card and reports its closing to cardClosed. G::gnIdCliente and G::gnIdMascota hold the current
 * records for the list and the cards, so the moment at which they are set matters.
 */
#include "ClientesMascotas.h"
#include "ui_ClientesMascotas.h"

#include "Cliente.h"
#include "ClientesMascotasSql.h"
#include "GClientesMascotas.h"
#include "Mascota.h"
#include "MascotaSexo.h"

#include "G.h"
#include "ToolImage.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"
#include "ImageBox.h"
#include "ToolIcons.h"

#include "CAdo.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// These keys tell the two cards apart in Cards() and in the kinds that CardClosed and evtOpenCard
// carry, so both ends of a signal must use the same text.
const QString kCliente = QStringLiteral("Cliente");
const QString kMascota = QStringLiteral("Mascota");

} // namespace

ClientesMascotas::ClientesMascotas(QWidget* parent)
    : ListScreen(parent), m_ui(std::make_unique<Ui::ClientesMascotas>())
{
    setObjectName(QStringLiteral("ClientesMascotas"));
    setWindowTitle(QStringLiteral("Clientes y Mascotas"));
    buildControls();
    connect(Cards(), &ListCards::CardClosed, this, &ClientesMascotas::cardClosed);
}

// Defined here and not in the header, where Ui::ClientesMascotas is only declared: unique_ptr
// needs the complete type to delete it.
ClientesMascotas::~ClientesMascotas() = default;

// The screen's controls come from its form file; the tools, the pictures of
// the quick filters and the grid bar are added here, and the frames and size
// options are named as the control arrays they are. The frame translates the
// captions at load.
void ClientesMascotas::buildControls()
{
    // Has to run first: the m_ui pointers used below are set by setupUi.
    m_ui->setupUi(this);
    const QList<QWidget*> frames = {m_ui->FrGral_0, m_ui->FrGral_1};
    for (int i = 0; i < frames.size(); ++i) {
        // Both frames end up with the same object name, so the Index property is what tells them
        // apart. The three opTable buttons follow the same scheme.
        frames[i]->setObjectName(QStringLiteral("FrGral"));
        frames[i]->setProperty("Index", i);
    }
    const QList<QRadioButton*> sizes = {m_ui->opTable_0, m_ui->opTable_1, m_ui->opTable_2};
    for (int i = 0; i < sizes.size(); ++i) {
        sizes[i]->setObjectName(QStringLiteral("opTable"));
        sizes[i]->setProperty("Index", i);
        // The clicked signal comes from the user's click and not from setChecked, so code can set
        // a size without causing a reload. The lambda reads gd when the click arrives, not when
        // the connection is made.
        connect(sizes[i], &QRadioButton::clicked, this, [this]() {
            gd->SendData_Db_To_Grid();
            gd->Focus();
        });
    }

    declareTools();

    const struct { QCheckBox* box; const char* icon; } quicks[] = {
        {m_ui->ckClientesInactivos_TX, "FiltroInactivos"}, {m_ui->ckTiposClientes_TX, "FiltroTipo"},
        {m_ui->ckPoblacion_TX, "FiltroPoblacion"},         {m_ui->ckProvincia_TX, "FiltroProvincia"},
        {m_ui->ckEspecieMascota_TX, "FiltroEspecie"},      {m_ui->ckRazaMascota_TX, "FiltroRaza"},
        {m_ui->ckSexoMascota_TX, "FiltroSexo"},
    };
    for (const auto& q : quicks) {
        q.box->setIcon(ToolIcons::icon(QString::fromLatin1(q.icon)));
        q.box->setIconSize(QSize(20, 20));
        // As with the sizes, setting a box from code does not run the filter; a user's click does.
        connect(q.box, &QCheckBox::clicked, this, &ClientesMascotas::quickFilterClicked);
    }

    const QList<qint16> bar = CGridBar::ListImages();
    DeclareGridBar(m_ui->gridBar, 0, bar, m_ui->lgdClientes);
    // The gap goes in at the index after the list images, so the bar has to be filled first: with
    // 5 images it takes index 5.
    m_ui->gridBar->insertSpacing(int(bar.size()), 12);
    // Types and widths are matched by position with the 17 columns of the list query in
    // ClientesMascotasSql. Position 0 (IdC) is n with width 0, position 1 (Cliente) is t with 37,
    // position 2 (C Act) is k with 7, and position 10 (Mascota) is t with 15. Adding or moving a
    // column there means changing both strings here.
    DeclareGrid({m_ui->gdClientes, QStringLiteral("ntkttttttntkttttk"),
                 QStringLiteral("0,37,7,0,0,0,0,0,0,0,15,7,0,9,17,9,0"), m_ui->ckFullList_TX});

    // Focus events go to the line edits and not to the screen, so eventFilter sees them only
    // through these two registrations.
    m_ui->txtFiltroMascota_TX->installEventFilter(this);
    m_ui->txtFiltroCliente_TX->installEventFilter(this);
    connect(m_ui->txtFiltroMascota_TX, &QLineEdit::textChanged, this, &ClientesMascotas::nameBoxChanged);
    connect(m_ui->txtFiltroCliente_TX, &QLineEdit::textChanged, this, &ClientesMascotas::nameBoxChanged);
}

// The title-bar tools in the tools row, the two new-record images of the
// form file, and the Ctrl letters of each.
void ClientesMascotas::declareTools()
{
    for (ImageBox* image : {m_ui->ImgGdAltaMascota_NR, m_ui->ImgGdAltaCliente_NR})
        image->setFixedSize(ToolImage::kSize, ToolImage::kSize);
    // Frm_evtToolClick finds a tool by the name given here, and Form_KeyPress uses two of these
    // names, so a renamed tool must be renamed there too. A plain QChar() leaves the tool without
    // a Ctrl letter.
    SetupTools(m_ui->toolsRow, {
        {QStringLiteral("Clientes_NA"), QStringLiteral("Ver Cliente [Ctl+C]"), QLatin1Char('C'),
         [this]() { openSelected(true); }},
        {QStringLiteral("Mascotas_NA"), QStringLiteral("Ver Mascota [Ctl+M]"), QLatin1Char('M'),
         [this]() { openSelected(false); }},
        {QStringLiteral("Email_NA"), QStringLiteral("Enviar E-Mail"), QChar(),
         [this]() { SendList(QStringLiteral("ovEmail"), QStringLiteral("|1|")); }},
        {QStringLiteral("Fax_NA"), QStringLiteral("Enviar Fax a todos los clientes listados que posean número."),
         QChar(), [this]() { SendList(QStringLiteral("ovFax"), QStringLiteral("|1|")); }},
        {QStringLiteral("Sms_NA"), QStringLiteral("Enviar Sms a todos los clientes listados que posean móvil"),
         QChar(), [this]() { SendList(QStringLiteral("ovSms"), QStringLiteral("1|")); }},
        {QStringLiteral("ImgGdAltaMascota_NR"), QString(), QLatin1Char('N'), [this]() { newCard(false); }},
        {QStringLiteral("ImgGdAltaCliente_NR"), QString(), QLatin1Char('K'), [this]() { newCard(true); }},
    });
}

// Connects the grid's own events, so gd must already exist when this runs. Double clicks on the
// titles are ignored; on a record, column 2 leads to the client's card and column 11 to the pet's.
// These numbers are positions and depend on the column order of the query.
void ClientesMascotas::ListLoaded()
{
    connect(gd, &CGrid::evtRecDelete, this, &ClientesMascotas::gd_evtRecDelete);
    connect(gd, &CGrid::evtRecEdit, this, &ClientesMascotas::gd_evtRecEdit);
    connect(gd, &CGrid::evtDblClick, this, [this](bool overTitles) {
        if (overTitles)
            return;
        if (gd->Col() == 2)
            openSelected(true);
        else if (gd->Col() == 11)
            openSelected(false);
    });
}

// A pet or client named on the command line: its row is searched and its
// card opened.
bool ClientesMascotas::FirstActivation()
{
    frm()->CBoxProperty_Set(this, bUCase, true);
    // The pet is tested first, so when both ids are set the pet's card opens and the client's id
    // is not used here. The list is loaded before the search because FFO_Find needs the rows to be
    // there.
    if (G::gnIdMascota > 0) {
        gd->SendData_Db_To_Grid();
        gd->FFO_Find(QStringLiteral("IdM"), QString::number(G::gnIdMascota));
        OpenMascota(G::gnIdMascota, cm_Edit);
        return true;
    }
    if (G::gnIdCliente > 0) {
        gd->SendData_Db_To_Grid();
        gd->FFO_Find(QStringLiteral("IdC"), QString::number(G::gnIdCliente));
        OpenCliente(G::gnIdCliente, cm_Edit);
        return true;
    }
    return false;
}

// Acts on the flag that a card's evtNewSearch left behind, so the boxes are emptied when the user
// comes back to the list and not while the card is in front. Clearing a filled box raises
// textChanged, which runs nameBoxChanged and so updates the list as well.
void ClientesMascotas::LaterActivation()
{
    if (bNuevaBusqueda) {
        bNuevaBusqueda = false;
        m_ui->txtFiltroMascota_TX->clear();
        m_ui->txtFiltroCliente_TX->clear();
    }
    frm()->Focus(m_ui->txtFiltroMascota_TX, true);
}

ClientesMascotasFiltro ClientesMascotas::FiltroActual()
{
    ClientesMascotasFiltro f;
    // Gives the selected row's cell under that title, or an empty string when there is no grid or
    // no record. The titles must match the AS names of the query, and they are read as UTF-8
    // because of accents such as the one in Población.
    const auto cell = [this](const char* title) {
        return gd && !gd->EmptyGrid() ? gd->CellText(-1, QString::fromUtf8(title)) : QString();
    };
    f.bInactivos = m_ui->ckClientesInactivos_TX->isChecked();
    // The single = is meant: it stores the box's state and tests it at once, so the cell is read
    // only for a ticked box. The boxes below work the same way.
    if ((f.bTipo = m_ui->ckTiposClientes_TX->isChecked()))
        f.sTipo = cell("C Tipo");
    if ((f.bPoblacion = m_ui->ckPoblacion_TX->isChecked()))
        f.sPoblacion = cell("Población");
    if ((f.bProvincia = m_ui->ckProvincia_TX->isChecked()))
        f.sProvincia = cell("Provincia");
    if ((f.bEspecie = m_ui->ckEspecieMascota_TX->isChecked()))
        f.sEspecie = cell("Especie");
    if ((f.bRaza = m_ui->ckRazaMascota_TX->isChecked()))
        f.sRaza = cell("Raza");
    // This filter takes a list of words instead of one cell; Where turns several of them into an
    // IN condition.
    if ((f.bSexo = m_ui->ckSexoMascota_TX->isChecked()))
        f.sSexos = MascotaSexo::Words(cell("Sexo"));
    f.sMascota = m_ui->txtFiltroMascota_TX->text();
    f.sCliente = m_ui->txtFiltroCliente_TX->text();
    // 2 becomes Top 10 and 1 becomes Top 50 in ClientesMascotasSql::Build, while 0 sets no limit.
    f.nTamano = m_ui->opTable_2->isChecked() ? 2 : m_ui->opTable_1->isChecked() ? 1 : 0;
    return f;
}

// The query and its condition are built from one reading of the controls, so they cannot disagree.
// A Q4Error is logged and an empty ListQuery returned.
ListScreen::ListQuery ClientesMascotas::BuildList()
{
    try {
        const ClientesMascotasFiltro f = FiltroActual();
        return {ClientesMascotasSql::Build(f), ClientesMascotasSql::Where(f), QString()};
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("clientesmascotas::gd_evtBuildSQL"));
    }
    return {};
}

void ClientesMascotas::quickFilterClicked()
{
    // The selected pet is remembered before the reload replaces the rows, then searched again so
    // that the selection stays on it if it passes the new filter.
    G::gnIdMascota = SelectedId(QStringLiteral("IdM"));
    gd->SendData_Db_To_Grid();
    gd->FFO_Find(QStringLiteral("IdM"), QString::number(G::gnIdMascota));
}

// With both boxes blank the grid is emptied instead of loading the whole table, unless the full
// list is ticked. Boxes holding only spaces count as blank for this test.
void ClientesMascotas::nameBoxChanged()
{
    if (m_ui->txtFiltroMascota_TX->text().trimmed().isEmpty()
        && m_ui->txtFiltroCliente_TX->text().trimmed().isEmpty() && !m_ui->ckFullList_TX->isChecked())
        gd->CleanAll();
    else
        gd->SendData_Db_To_Grid();
}

// Return in a name box on a list of one record opens that record's card.
void ClientesMascotas::Form_KeyPress(qint16& KeyAscii)
{
    // Any other key, a missing grid or another number of records leaves KeyAscii untouched, so the
    // key keeps its usual effect.
    if (KeyAscii != 13 || !gd || gd->Rows() != 3)
        return;
    QWidget* focused = QApplication::focusWidget();
    if (focused != m_ui->txtFiltroCliente_TX && focused != m_ui->txtFiltroMascota_TX)
        return;
    // Zero marks the key as used. The box that had the focus was noted above, because gd->Focus()
    // moves the focus before the tool is chosen.
    KeyAscii = 0;
    gd->Focus();
    QString tool = focused == m_ui->txtFiltroCliente_TX ? QStringLiteral("Clientes_NA") : QStringLiteral("Mascotas_NA");
    Frm_evtToolClick(tool);
}

// The name boxes say what they search for while they have the focus.
bool ClientesMascotas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->txtFiltroCliente_TX || watched == m_ui->txtFiltroMascota_TX) {
        if (event->type() == QEvent::FocusIn)
            Status(watched == m_ui->txtFiltroCliente_TX ? QStringLiteral("Ingrese el nombre del cliente a buscar.")
                                                        : QStringLiteral("Ingrese el nombre de la mascota a buscar."),
                   false, 0, 400);
        else if (event->type() == QEvent::FocusOut)
            frm()->Sb_PanelClear(1);
    }
    // The event is passed on in both cases, so the boxes still handle their focus changes.
    return ListScreen::eventFilter(watched, event);
}

// The current id is reset only when no card of that kind is open. An open card keeps its record,
// and the id must go on matching it.
void ClientesMascotas::newCard(bool bCliente)
{
    if (bCliente) {
        if (!Cards()->Card(kCliente))
            G::gnIdCliente = 0;
        OpenCliente(0, cm_New);
    } else {
        if (!Cards()->Card(kMascota))
            G::gnIdMascota = 0;
        OpenMascota(0, cm_New);
    }
}

void ClientesMascotas::openSelected(bool bCliente)
{
    if (gd->EmptyGrid()) {
        Status(QStringLiteral("Debe seleccionar previamente una Mascota/Cliente de la lista."), false, 255,
               bCliente ? 300 : 200);
        return;
    }
    const qint32 idCliente = SelectedId(QStringLiteral("IdC"));
    const qint32 idMascota = SelectedId(QStringLiteral("IdM"));
    // An open card comes forward unchanged: the current ids stay those of
    // the records the open cards hold.
    if (Cards()->Card(bCliente ? kCliente : kMascota)) {
        // No factory or real id is needed here, since the card already exists.
        Cards()->Open(bCliente ? kCliente : kMascota, QString(), 0, cm_Edit, {});
        return;
    }
    // The row's ids become the program's current ones, as the user chose them.
    G::gnIdCliente = idCliente;
    G::gnIdMascota = idMascota;
    if (bCliente)
        OpenCliente(idCliente, cm_Edit);
    else
        OpenMascota(idMascota, idMascota > 0 ? cm_Edit : cm_New);
}

// Id and mode are brought into line before opening: (7, cm_Edit) stays as it is, (7, cm_New)
// becomes (0, cm_New), and (0, cm_Edit) becomes (0, cm_New). The factory uses the id and mode that
// Open hands it, not the ones asked for.
bool ClientesMascotas::OpenCliente(qint32 nId, eCardMode mode)
{
    const qint32 id = mode == cm_New ? 0 : nId;
    return Cards()->Open(kCliente, QStringLiteral("Clientes"), id, id > 0 ? mode : cm_New,
                  [this](qint32 nCardId, eCardMode cardMode) { return followCard(new Cliente(nCardId, cardMode)); });
}

bool ClientesMascotas::OpenMascota(qint32 nId, eCardMode mode)
{
    const qint32 id = mode == cm_New ? 0 : nId;
    return Cards()->Open(kMascota, QStringLiteral("Mascotas"), id, id > 0 ? mode : cm_New,
                  [this](qint32 nCardId, eCardMode cardMode) {
                      auto* card = new Mascota(nCardId, cardMode);
                      // The list is refreshed at each save of the pet, while its card may still be
                      // open.
                      connect(card, &CardScreen::evtSaved, this, [this]() {
                          if (gd)
                              gd->RefreshData();
                      });
                      return followCard(card);
                  });
}

// What a card asks of the list: a new search, or the card of the other kind.
CardScreen* ClientesMascotas::followCard(CardScreen* card)
{
    connect(card, &CardScreen::evtNewSearch, this, [this]() { bNuevaBusqueda = true; });
    connect(card, &CardScreen::evtOpenCard, this, &ClientesMascotas::openCardAsked);
    return card;
}

// Runs when one card asks for another. If that kind is already open it only comes forward, and nId
// is ignored. Otherwise the current id changes after a successful opening, so a refused lock
// leaves it as it was. Any kind other than kCliente is taken as a pet.
void ClientesMascotas::openCardAsked(const QString& sKind, qint32 nId, eCardMode mode, bool& RV_bOpened)
{
    if (Cards()->Card(sKind)) {
        RV_bOpened = Cards()->Open(sKind, QString(), 0, cm_Edit, {});
        return;
    }
    RV_bOpened = sKind == kCliente ? OpenCliente(nId, mode) : OpenMascota(nId, mode);
    if (RV_bOpened)
        (sKind == kCliente ? G::gnIdCliente : G::gnIdMascota) = nId;
}

// Baja deactivates, never deletes: an active client whose pet is inactive
// (or who has none) with all its pets, else the row's pet; each under the
// record's short lock, in one transaction.
void ClientesMascotas::gd_evtRecDelete(qint32, bool& RV_bSuccess)
{
    RV_bSuccess = true;
    try {
        const qint32 idCliente = SelectedId(QStringLiteral("IdC"));
        const qint32 idMascota = SelectedId(QStringLiteral("IdM"));
        if (idCliente <= 0)
            return;
        CAdo& ado = G::Ado();
        // An id of 0 or less counts as not active without a query, which is how a client without
        // pets reaches the first case below.
        const auto active = [&ado](const char* table, const char* key, qint32 id) {
            return id > 0
                   && vbToBool(ado.GetValue(QString::fromLatin1(table),
                                            QString::fromLatin1(key) + QStringLiteral("=") + QString::number(id),
                                            QStringLiteral("bActivo")));
        };
        const auto inactive = [&ado](const char* table, const char* key, qint32 id) {
            ado.RecUpdate(QString::fromLatin1(table), QStringLiteral("bActivo"), QStringLiteral("false"),
                          QString::fromLatin1(key) + QStringLiteral(" = ") + QString::number(id));
        };
        // The stored state decides, not the row's shown words: those are
        // translated, and the row may be older than another computer's save.
        if (active("Clientes", "nIdCliente", idCliente) && !active("Mascotas", "nIdMascota", idMascota)) {
            if (G::Msg(3, QStringLiteral("¿Desea dar de baja al cliente y todas sus mascotas?")).toBool())
                RecordAction(QStringLiteral("Clientes"), idCliente, [&]() {
                    inactive("Clientes", "nIdCliente", idCliente);
                    // The key here is the client's id, so one update covers all the client's pets.
                    // It belongs in the same action as the line above, so that both changes share
                    // one transaction.
                    inactive("Mascotas", "nIdCliente", idCliente);
                });
        } else if (idMascota > 0) {
            if (G::Msg(3, QStringLiteral("¿Desea dar de baja a la mascota?")).toBool())
                RecordAction(QStringLiteral("Mascotas"), idMascota,
                             [&]() { inactive("Mascotas", "nIdMascota", idMascota); });
        } else {
            // An inactive client without pets: there is nothing to deactivate.
            G::Msg(0, QStringLiteral("El cliente no tiene mascotas que dar de baja."));
        }
        // Also reached when the user answers no, so the row then shows the stored state.
        gd->RefreshData();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("ClientesMascotas::gd_evtRecDelete"));
    }
}

// Columns other than 1 and 10 open nothing, yet the event is still answered with success.
void ClientesMascotas::gd_evtRecEdit(qint32, qint32, bool& RV_bSuccess)
{
    RV_bSuccess = true;
    if (gd->nColWithItemSelected == 1)
        openSelected(true);
    else if (gd->nColWithItemSelected == 10)
        openSelected(false);
}

// The closed card's record becomes the current one of its kind. Only a new record needs the reload
// and search here, as its row was not in the list before.
void ClientesMascotas::cardClosed(const QString& sKind, qint32 nId, bool bWasNew)
{
    if (sKind == kCliente) {
        G::gnIdCliente = nId;
        if (bWasNew && gd) {
            gd->RefreshData();
            gd->FFO_Find(QStringLiteral("IdC"), QString::number(nId));
        }
    } else if (sKind == kMascota) {
        G::gnIdMascota = nId;
        if (bWasNew && gd) {
            gd->RefreshData();
            gd->FFO_Find(QStringLiteral("IdM"), QString::number(nId));
        }
    }
}
