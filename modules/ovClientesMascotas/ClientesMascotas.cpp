#include "ClientesMascotas.h"
#include "ui_ClientesMascotas.h"

#include "Cliente.h"
#include "ClientesMascotasSql.h"
#include "GClientesMascotas.h"
#include "Mascota.h"

#include "G.h"
#include "HandOver.h"
#include "SuiteIni.h"
#include "ToolImage.h"
#include "Viewer.h"

#include "CGrid.h"
#include "FlexGrid.h"
#include "ImageBox.h"
#include "ToolIcons.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Q4Error.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kCliente = QStringLiteral("Cliente");
const QString kMascota = QStringLiteral("Mascota");
const QString iniSection = QStringLiteral("ClientesMascotas_gdClientes");

ImageBox* toolImage(QWidget* parent, const char* name, const char* tip)
{
    return ToolImage::Make(parent, QString::fromLatin1(name), QString::fromUtf8(tip));
}

qint32 idOf(const QString& cell)
{
    bool ok = false;
    const qint32 n = cell.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

ClientesMascotas::ClientesMascotas(QWidget* parent)
    : ScreenWidget(parent), m_ui(std::make_unique<Ui::ClientesMascotas>())
{
    setObjectName(QStringLiteral("ClientesMascotas"));
    setWindowTitle(QStringLiteral("Clientes y Mascotas"));
    buildControls();
    m_cards = new ListCards(this);
    connect(m_cards, &ListCards::CardClosed, this, &ClientesMascotas::cardClosed);
    connect(frm(), &Frm::evtToolClick, this, &ClientesMascotas::Frm_evtToolClick);
    connect(frm(), &Frm::evtKeyEscape, this, &ClientesMascotas::Frm_evtKeyEscape);
}

ClientesMascotas::~ClientesMascotas() = default;

// The screen's controls come from its form file; the tool images, the
// pictures of the quick filters and the grid bar are added here, and the
// frames and size options are named as the control arrays they are. The
// frame translates the captions at load.
void ClientesMascotas::buildControls()
{
    m_ui->setupUi(this);
    txtFiltroMascota_TX = m_ui->txtFiltroMascota_TX;
    txtFiltroCliente_TX = m_ui->txtFiltroCliente_TX;
    ckClientesInactivos_TX = m_ui->ckClientesInactivos_TX;
    ckTiposClientes_TX = m_ui->ckTiposClientes_TX;
    ckPoblacion_TX = m_ui->ckPoblacion_TX;
    ckProvincia_TX = m_ui->ckProvincia_TX;
    ckEspecieMascota_TX = m_ui->ckEspecieMascota_TX;
    ckRazaMascota_TX = m_ui->ckRazaMascota_TX;
    ckSexoMascota_TX = m_ui->ckSexoMascota_TX;
    opTable[0] = m_ui->opTable_0;
    opTable[1] = m_ui->opTable_1;
    opTable[2] = m_ui->opTable_2;
    gdClientes = m_ui->gdClientes;
    lgdClientes = m_ui->lgdClientes;
    ckFullList_TX = m_ui->ckFullList_TX;

    const QList<QWidget*> frames = {m_ui->FrGral_0, m_ui->FrGral_1};
    for (int i = 0; i < frames.size(); ++i) {
        frames[i]->setObjectName(QStringLiteral("FrGral"));
        frames[i]->setProperty("Index", i);
    }
    for (int i = 0; i < 3; ++i) {
        opTable[i]->setObjectName(QStringLiteral("opTable"));
        opTable[i]->setProperty("Index", i);
        connect(opTable[i], &QRadioButton::clicked, this, [this]() {
            gd->SendData_Db_To_Grid();
            gd->Focus();
        });
    }

    struct Tool { const char* name; const char* tip; };
    const Tool toolList[] = {
        {"Clientes_NA", "Ver Cliente [Ctl+C]"},
        {"Mascotas_NA", "Ver Mascota [Ctl+M]"},
        {"Email_NA", "Enviar E-Mail"},
        {"Fax_NA", "Enviar Fax a todos los clientes listados que posean número."},
        {"Sms_NA", "Enviar Sms a todos los clientes listados que posean móvil"},
    };
    for (const Tool& t : toolList) {
        ImageBox* image = toolImage(this, t.name, t.tip);
        m_ui->toolsRow->addWidget(image);
        ToolImage::OnClick(image, [this, name = image->objectName()]() {
            QString tool = name;
            Frm_evtToolClick(tool);
        });
    }
    m_ui->toolsRow->addStretch();

    const struct { QCheckBox* box; const char* icon; } quicks[] = {
        {ckClientesInactivos_TX, "FiltroInactivos"}, {ckTiposClientes_TX, "FiltroTipo"},
        {ckPoblacion_TX, "FiltroPoblacion"},         {ckProvincia_TX, "FiltroProvincia"},
        {ckEspecieMascota_TX, "FiltroEspecie"},      {ckRazaMascota_TX, "FiltroRaza"},
        {ckSexoMascota_TX, "FiltroSexo"},
    };
    for (const auto& q : quicks) {
        q.box->setIcon(ToolIcons::icon(QString::fromLatin1(q.icon)));
        q.box->setIconSize(QSize(20, 20));
        connect(q.box, &QCheckBox::clicked, this, &ClientesMascotas::quickFilterClicked);
    }

    // The two new-record images, with their captions beside them.
    const struct { ImageBox* image; const char* tool; } news[] = {
        {m_ui->ImgGdAltaMascota_NR, "N"},
        {m_ui->ImgGdAltaCliente_NR, "K"},
    };
    for (const auto& n : news) {
        n.image->setFixedSize(ToolImage::kSize, ToolImage::kSize);
        n.image->setStretch(true);
        n.image->setCursor(Qt::PointingHandCursor);
        ToolImage::OnClick(n.image, [this, tool = QString::fromLatin1(n.tool)]() {
            QString t = tool;
            Frm_evtToolClick(t);
        });
    }

    const struct { int index; const char* icon; const char* tip; } gridBar[] = {
        {0, "GdRedesplegar", "Redesplegar"},
        {1, "GdOpciones", "Opciones de despliegue"},
        {5, "GdBaja", "Baja"},
        {6, "GdIzquierda", "Moverse hacia la Izquierda"},
        {7, "GdDerecha", "Moverse hacia la Derecha"},
        {8, "GdAbajo", "Moverse hacia abajo"},
        {9, "GdArriba", "Moverse hacia arriba"},
        {10, "GdImprimir", "Listado para impresión"},
    };
    int place = 0;
    for (const auto& b : gridBar) {
        ImageBox* image = toolImage(m_ui->FrPrincipal, "ImgGd_NR", b.tip);
        image->setProperty("Index", b.index);
        image->setPicture(ToolIcons::pixmap(QString::fromLatin1(b.icon), image->size(), devicePixelRatioF()));
        m_ui->gridBar->insertWidget(place++, image);
        ToolImage::OnClick(image, [this, index = b.index]() { ImgGd_NR_MouseDown(index); });
    }
    m_ui->gridBar->insertSpacing(place, 12);

    txtFiltroMascota_TX->installEventFilter(this);
    txtFiltroCliente_TX->installEventFilter(this);
    connect(txtFiltroMascota_TX, &QLineEdit::textChanged, this, &ClientesMascotas::nameBoxChanged);
    connect(txtFiltroCliente_TX, &QLineEdit::textChanged, this, &ClientesMascotas::nameBoxChanged);
    connect(ckFullList_TX, &QCheckBox::clicked, this, [this](bool checked) {
        G::Universal().File_IniWrite(G::gsIniPath, iniSection, QStringLiteral("FullList"),
                                     checked ? QStringLiteral("1") : QStringLiteral("0"));
        if (checked)
            ckFullList_TX->setFocus();
        gd->SendData_Db_To_Grid();
    });
}

void ClientesMascotas::ImgGd_NR_MouseDown(qint32 nIndex)
{
    try {
        if (nIndex == 10)
            printList();
        else
            gd->DoActionButtons(qint16(nIndex));
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("ClientesMascotas::ImgGd_NR_MouseDown"));
    }
}

// The list as a document of the report viewer, headed by the branch.
void ClientesMascotas::printList()
{
    Viewer viewer(this);
    const QString header = G::gsSucursal + QStringLiteral(" (") + QString::number(G::gnIdSucursal) + QStringLiteral(")");
    QString title = G::Ado().Translate(QStringLiteral("Clientes y Mascotas"));
    gd->SendData_Grid_To_VsPrinter(viewer.vp, QPrinterInfo::defaultPrinter().printerName(), title, header, QString(),
                                   QString(), false, false, false, QStringLiteral("Arial Narrow"), 8, QString(), 10000, 4);
    viewer.exec();
}

void ClientesMascotas::Form_Load()
{
    try {
        setWindowTitle(G::Ado().Translate(QStringLiteral("Clientes y Mascotas")));
        gd = new CGrid(this);
        connect(gd, &CGrid::evtBuildSQL, this, &ClientesMascotas::gd_evtBuildSQL);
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
        connect(gd, &CGrid::evtRecInfo, this, [this](qint32 rec, qint32 recs, qint32 page, qint32 pages) {
            const auto f = [](qint32 n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); };
            lgdClientes->setText(QStringLiteral("  L: ") + f(rec) + QStringLiteral("/") + f(recs)
                                 + QStringLiteral("  P: ") + f(page) + QStringLiteral("/") + f(pages));
        });
        gd->Setup(gdClientes);
        gd->setColsCtlType(QStringLiteral("ntkttttttntkttttk"));
        gd->setColsWidthPercent(QStringLiteral("0,37,7,0,0,0,0,0,0,0,15,7,0,9,17,9,0"));
        gd->setEnable_Internal_FFO_Operations(true);
        gd->setPrioritizeEdition(true);
        gd->setDirectory_For_Export(G::gsExportPath);
        frm()->setReturnIsTab(G::gbReturnIsTab);
        const QString full = G::Universal().File_IniRead(G::gsIniPath, iniSection, QStringLiteral("FullList"));
        ckFullList_TX->setChecked(full.trimmed() == QLatin1String("1"));
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("ClientesMascotas::SetupGridsForm_Load"));
    }
}

void ClientesMascotas::Form_Activate()
{
    try {
        if (!m_activated) {
            m_activated = true;
            G::SetupStatusBar(frm());
            if (G::gbExpandedForms)
                window()->showMaximized();
            frm()->DataAltered(true);
            frm()->CBoxProperty_Set(this, bUCase, true);
            if (G::gnIdMascota > 0) {
                gd->SendData_Db_To_Grid();
                gd->FFO_Find(QStringLiteral("IdM"), QString::number(G::gnIdMascota));
                OpenMascota(cm_Edit);
            } else if (G::gnIdCliente > 0) {
                gd->SendData_Db_To_Grid();
                gd->FFO_Find(QStringLiteral("IdC"), QString::number(G::gnIdCliente));
                OpenCliente(cm_Edit);
            } else if (ckFullList_TX->isChecked()) {
                gd->SendData_Db_To_Grid();
            }
            return;
        }
        if (bNuevaBusqueda) {
            bNuevaBusqueda = false;
            txtFiltroMascota_TX->clear();
            txtFiltroCliente_TX->clear();
        }
        frm()->Focus(txtFiltroMascota_TX, true);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("ClientesMascotas::SetupGridsForm_Activate"));
    }
}

ClientesMascotasFiltro ClientesMascotas::FiltroActual()
{
    ClientesMascotasFiltro f;
    const auto cell = [this](const char* title) {
        return gd && !gd->EmptyGrid() ? gd->CellText(-1, QString::fromUtf8(title)) : QString();
    };
    f.bInactivos = ckClientesInactivos_TX->isChecked();
    if ((f.bTipo = ckTiposClientes_TX->isChecked()))
        f.sTipo = cell("C Tipo");
    if ((f.bPoblacion = ckPoblacion_TX->isChecked()))
        f.sPoblacion = cell("Población");
    if ((f.bProvincia = ckProvincia_TX->isChecked()))
        f.sProvincia = cell("Provincia");
    if ((f.bEspecie = ckEspecieMascota_TX->isChecked()))
        f.sEspecie = cell("Especie");
    if ((f.bRaza = ckRazaMascota_TX->isChecked()))
        f.sRaza = cell("Raza");
    if ((f.bSexo = ckSexoMascota_TX->isChecked()))
        f.sSexo = cell("Sexo");
    f.sMascota = txtFiltroMascota_TX->text();
    f.sCliente = txtFiltroCliente_TX->text();
    f.nTamano = opTable[2]->isChecked() ? 2 : opTable[1]->isChecked() ? 1 : 0;
    return f;
}

void ClientesMascotas::gd_evtBuildSQL(QString& RV_sSQL, QString& RV_sReplacingFlds)
{
    try {
        const ClientesMascotasFiltro f = FiltroActual();
        RV_sSQL = ClientesMascotasSql::Build(f);
        sSQL_Last = RV_sSQL;
        m_lastWhere = ClientesMascotasSql::Where(f);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("clientesmascotas::gd_evtBuildSQL"));
    }
}

QString ClientesMascotas::CondicionLista() const
{
    return m_lastWhere;
}

void ClientesMascotas::quickFilterClicked()
{
    G::gnIdMascota = gd->EmptyGrid() ? 0 : idOf(gd->CellText(-1, QStringLiteral("IdM")));
    gd->SendData_Db_To_Grid();
    gd->FFO_Find(QStringLiteral("IdM"), QString::number(G::gnIdMascota));
}

void ClientesMascotas::nameBoxChanged()
{
    if (txtFiltroMascota_TX->text().trimmed().isEmpty() && txtFiltroCliente_TX->text().trimmed().isEmpty()
        && !ckFullList_TX->isChecked())
        gd->CleanAll();
    else
        gd->SendData_Db_To_Grid();
}

// Return in a name box on a list of one record opens that record's card.
void ClientesMascotas::Form_KeyPress(qint16& KeyAscii)
{
    if (KeyAscii != 13 || !gd || gd->Rows() != 3)
        return;
    QWidget* focused = QApplication::focusWidget();
    if (focused != txtFiltroCliente_TX && focused != txtFiltroMascota_TX)
        return;
    KeyAscii = 0;
    gd->Focus();
    QString tool = focused == txtFiltroCliente_TX ? QStringLiteral("Clientes_NA") : QStringLiteral("Mascotas_NA");
    Frm_evtToolClick(tool);
}

// The name boxes say what they search for while they have the focus.
bool ClientesMascotas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFiltroCliente_TX || watched == txtFiltroMascota_TX) {
        if (event->type() == QEvent::FocusIn)
            frm()->Sb_PanelText_Set(1,
                                    G::Ado().Translate(watched == txtFiltroCliente_TX
                                                           ? QStringLiteral("Ingrese el nombre del cliente a buscar.")
                                                           : QStringLiteral("Ingrese el nombre de la mascota a buscar.")),
                                    false, 0, 0, 400);
        else if (event->type() == QEvent::FocusOut)
            frm()->Sb_PanelClear(1);
    }
    return ScreenWidget::eventFilter(watched, event);
}

void ClientesMascotas::status(const QString& sSpanish, qint32 nTicks)
{
    frm()->Sb_PanelText_Set(1, G::Ado().Translate(sSpanish), false, 255, 0, nTicks);
}

void ClientesMascotas::openSelected(bool bCliente)
{
    if (gd->EmptyGrid()) {
        status(QStringLiteral("Debe seleccionar previamente una Mascota/Cliente de la lista."), bCliente ? 300 : 200);
        return;
    }
    const qint32 idCliente = idOf(gd->CellText(-1, QStringLiteral("IdC")));
    const qint32 idMascota = idOf(gd->CellText(-1, QStringLiteral("IdM")));
    // An open card comes forward unchanged: the current ids stay those of
    // the records the open cards hold.
    if (m_cards->Card(bCliente ? kCliente : kMascota)) {
        m_cards->Open(bCliente ? kCliente : kMascota, QString(), 0, cm_Edit, {});
        return;
    }
    G::gnIdCliente = idCliente;
    G::gnIdMascota = idMascota;
    if (bCliente)
        OpenCliente(cm_Edit);
    else
        OpenMascota(idMascota > 0 ? cm_Edit : cm_New);
}

bool ClientesMascotas::OpenCliente(eCardMode mode)
{
    const qint32 id = mode == cm_New ? 0 : G::gnIdCliente;
    return m_cards->Open(kCliente, QStringLiteral("Clientes"), id, id > 0 ? mode : cm_New,
                  [this]() { return followCard(new Cliente); });
}

bool ClientesMascotas::OpenMascota(eCardMode mode)
{
    const qint32 id = mode == cm_New ? 0 : G::gnIdMascota;
    return m_cards->Open(kMascota, QStringLiteral("Mascotas"), id, id > 0 ? mode : cm_New,
                  [this]() {
                      auto* card = new Mascota;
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

void ClientesMascotas::openCardAsked(const QString& sKind, qint32 nId, eCardMode mode, bool& RV_bOpened)
{
    if (m_cards->Card(sKind)) {
        RV_bOpened = m_cards->Open(sKind, QString(), 0, cm_Edit, {});
        return;
    }
    qint32& current = sKind == kCliente ? G::gnIdCliente : G::gnIdMascota;
    const qint32 before = current;
    current = nId;
    RV_bOpened = sKind == kCliente ? OpenCliente(mode) : OpenMascota(mode);
    if (!RV_bOpened)
        current = before;
}

void ClientesMascotas::Frm_evtToolClick(QString& sControlName)
{
    try {
        const QString tool = sControlName;
        if (tool == QLatin1String("N") || tool == QLatin1String("ImgGdAltaMascota_NR")) {
            if (!m_cards->Card(kMascota))
                G::gnIdMascota = 0;
            OpenMascota(cm_New);
        } else if (tool == QLatin1String("K") || tool == QLatin1String("ImgGdAltaCliente_NR")) {
            if (!m_cards->Card(kCliente))
                G::gnIdCliente = 0;
            OpenCliente(cm_New);
        } else if (tool == QLatin1String("C") || tool == QLatin1String("Clientes_NA")) {
            openSelected(true);
        } else if (tool == QLatin1String("M") || tool == QLatin1String("Mascotas_NA")) {
            openSelected(false);
        } else if (tool == QLatin1String("Fax_NA")) {
            sendToProgram(QStringLiteral("ovFax"), QStringLiteral("|1|"));
        } else if (tool == QLatin1String("Email_NA")) {
            sendToProgram(QStringLiteral("ovEmail"), QStringLiteral("|1|"));
        } else if (tool == QLatin1String("Sms_NA")) {
            sendToProgram(QStringLiteral("ovSms"), QStringLiteral("1|"));
        }
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("ClientesMascotas::Frm_evtToolClick"));
    }
}

void ClientesMascotas::sendToProgram(const QString& sProgram, const QString& sPrefix)
{
    if (!HandOver::Send(sProgram, sPrefix, CondicionLista()))
        status(QStringLiteral("El filtro de la lista no puede enviarse a otro programa."), 300);
}

void ClientesMascotas::Frm_evtKeyEscape()
{
    // The cards go first, so their locks are given back.
    m_cards->CloseAll();
    G::Reiniciar(false, false);
}

void ClientesMascotas::gd_evtRecDelete(qint32 nRow, bool& RV_bSuccess)
{
    RV_bSuccess = true;
    try {
        const qint32 idCliente = idOf(gd->CellText(-1, QStringLiteral("IdC")));
        const qint32 idMascota = idOf(gd->CellText(-1, QStringLiteral("IdM")));
        if (idCliente <= 0)
            return;
        const QString yes = G::Ado().Translate(QStringLiteral("Sí"));
        const QString no = G::Ado().Translate(QStringLiteral("No"));
        const QString cAct = gd->CellText(-1, QStringLiteral("C Act"));
        const QString mAct = gd->CellText(-1, QStringLiteral("M Act"));
        CAdo& ado = G::Ado();
        if (cAct == yes && mAct == no) {
            if (G::Msg(3, QStringLiteral("¿Desea dar de baja al cliente y todas sus mascotas?")).toBool()) {
                ado.RecUpdate(QStringLiteral("Clientes"), QStringLiteral("bActivo"), QStringLiteral("false"),
                              QStringLiteral("nIdCliente = ") + QString::number(idCliente));
                ado.RecUpdate(QStringLiteral("Mascotas"), QStringLiteral("bActivo"), QStringLiteral("false"),
                              QStringLiteral("nIdCliente = ") + QString::number(idCliente));
            }
        } else if (idMascota > 0) {
            if (G::Msg(3, QStringLiteral("¿Desea dar de baja a la mascota?")).toBool())
                ado.RecUpdate(QStringLiteral("Mascotas"), QStringLiteral("bActivo"), QStringLiteral("false"),
                              QStringLiteral("nIdMascota = ") + QString::number(idMascota));
        } else {
            // An inactive client without pets: there is nothing to deactivate.
            G::Msg(0, QStringLiteral("El cliente no tiene mascotas que dar de baja."));
        }
        gd->RefreshData();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("ClientesMascotas::gd_evtRecDelete"));
    }
}

void ClientesMascotas::gd_evtRecEdit(qint32 nRow, qint32 nCol, bool& RV_bSuccess)
{
    RV_bSuccess = true;
    if (gd->nColWithItemSelected == 1)
        openSelected(true);
    else if (gd->nColWithItemSelected == 10)
        openSelected(false);
}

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
