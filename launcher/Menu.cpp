/*
 * Builds the launcher's main screen and routes what the user does on it. Form_Load fills the Mods
 * catalogue and then makes one list page per group of Grupos. Clicks and the module hot keys lead
 * to EntradaPulsada, which opens a page or document or starts a module through G::ShellMod, while
 * F1 to F6 only change the page. The untranslated group and entry keys tie the parts together: the
 * widgets carry them, and the catalogue finds descriptions by them. Each timer tick polls the
 * reminders and then refills a blank status panel.
 */
#include "Menu.h"

#include "Acerca.h"
#include "G.h"
#include "LauncherImages.h"
#include "SuiteIni.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "MTasks.h"
#include "Notice.h"
#include "ProtectedValue.h"
#include "Q4Error.h"
#include "SecretRegistry.h"
#include "Twips.h"
#include "VbConvert.h"
#include "VbKeys.h"
#include "VbVariant.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QToolBox>
#include <QUrl>

#include <algorithm>

namespace {

// Milliseconds. Reminders are matched on the exact minute, so the interval has to stay well under
// 60000; at 7000 a minute gets about eight ticks.
constexpr qint32 kTimerInterval = 7000;
constexpr qint32 kEntryNoticeTicks = 300;
constexpr int kFirstFunctionKey = 112;  // F1
constexpr int kLastGroupKey = 117;      // F6

const QString kZonaClientesKey = QStringLiteral("ZonaClientes");
const QString kZonaClientesDefault = QStringLiteral("https://www.orvela.es/zonaclientes/");

// Takes only the codes 112 to 117, a range TeclaPulsada checks beforehand. 114 (F3) minus 112
// gives index 2, Contabilidad. The order follows the F1 to F6 texts of the Mods catalogue, not the
// page order of Grupos.
QString groupOfFunctionKey(int keyCode)
{
    static const char* const groups[] = {"Ayuda", "Clínica", "Contabilidad", "Proveedores", "Comunicación",
                                         "Utilidades"};
    return QString::fromUtf8(groups[keyCode - kFirstFunctionKey]);
}

// A value not marked as protected is returned as stored. A protected one that cannot be opened
// with the key file gives an empty string, which AbrirZonaClientes treats like a missing password.
QString webPassword(const QString& stored)
{
    if (!ProtectedValue::isProtected(stored))
        return stored;
    const std::optional<QString> clear = ProtectedValue::unprotect(stored, G::KeyFilePath());
    return clear ? *clear : QString();
}

QIcon entryIcon(const char* iconKey)
{
    return QIcon(QStringLiteral(":/launcher/") + QString::fromLatin1(iconKey) + QStringLiteral(".svg"));
}

} // namespace

Menu::Menu(QWidget* parent)
    : ScreenWidget(parent)
{
    setObjectName(QStringLiteral("Menu"));
    setWindowFlags(Qt::FramelessWindowHint);
    frm()->setBorder(bf_3Dimensional);
    frm()->setTitlebar_Help(false);
    frm()->setTimerInterval(kTimerInterval);
    frm()->setF12Windows(false);
    frm()->setStatusBar(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new QToolBox(this);
    m_bar->setObjectName(QStringLiteral("barMenu"));
    m_bar->setFixedWidth(Twips::toPixelsX(this, 2340));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imMascotas"));
    m_picture->setPixmap(LauncherImages::picture(QStringLiteral("Mascotas"), QSize(640, 480), devicePixelRatioF()));
    m_picture->setScaledContents(true);
    m_picture->setMinimumSize(320, 240);
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_picture->installEventFilter(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_picture, 1);
    setStyleSheet(QStringLiteral("#Menu { background: #c0c0c0; }"));
    resize(Twips::toPixelsX(this, 9480), Twips::toPixelsY(this, 7080));

    connect(frm(), &Frm::evtTimer, this, &Menu::onTimer);
    connect(frm(), &Frm::evtKeyDown, this, &Menu::onKeyDown);
    connect(frm(), &Frm::evtKeyEscape, this, [] { G::Reiniciar(true, false); });
}

// The table is built once, on first use. Each key has to match one in Mods::CargarCatalogo
// exactly, accents included, or the status bar finds no description for it.
const QList<Menu::Grupo>& Menu::Grupos()
{
    static const QList<Grupo> groups = {
        {"Clínica",
         {{" Clientes y Mascotas", "ovClientesMascotas", "ClientesMascotas"},
          {" Consultas", "ovConsultas", "Consultas"},
          {" Dietario", "ovDietario", "Dietario"},
          {" Recordatorios", "ovRecordatorios", "Recordatorios"},
          {" Sala de Espera", "ovSalaEspera", "SalaEspera"},
          {" Empleados", "ovEmpleados", "Empleados"},
          {" Clínicas Referencia", "ovClinicasRef", "ClinicasRef"},
          {" Peluquería", "ovPeluqueria", "Peluqueria"}}},
        {"Contabilidad",
         {{" Facturación", "ovFacturacion", "Facturacion"},
          {" Caja Diaria", "ovCajaDiaria", "CajaDiaria"},
          {" Estadísticas", "ovEstadisticas", "Estadisticas"}}},
        {"Proveedores",
         {{" Proveedores", "ovProveedores", "Proveedores"},
          {" Productos Servicios", "ovProductosServicios", "ProdServ"},
          {" Compras", "ovCompras", "Compras"},
          {" Pagos", "ovProvPagos", "ProvPagos"},
          {" Almacén", "ovAlmacen", "Almacen"}}},
        {"Comunicación",
         {{" Correo", "ovCorreo", "Correo"},
          {" Internet", "ovInternet", "Internet"},
          {" Sms", "ovSms", "Sms"},
          {" Fax", "ovFax", "Fax"},
          {" E-Mail", "ovEmail", "Email"}}},
        {"Utilidades",
         {{" Configuración", "ovConfiguracion", "Configuracion"},
          {" Zona Clientes", "ZonaClientes", "ZonaClientes"}}},
        {"Ayuda",
         {{" Primeros Pasos", "PrimerosPasos", "PrimerosPasos"},
          {" Manual del Usuario", "Manual", "AyudaManual"}}},
    };
    return groups;
}

// The list bar is made from the table of groups, one list per group.
void Menu::buildListBar()
{
    for (const Grupo& group : Grupos()) {
        const QString groupKey = QString::fromUtf8(group.key);
        auto* list = new QListWidget(m_bar);
        list->setObjectName(groupKey);
        list->setIconSize(QSize(32, 32));
        // With mouse tracking off, itemEntered would come only while a button is held, and merely
        // moving over an entry would not show its description.
        list->setMouseTracking(true);
        list->setSpacing(2);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (const Entrada& entry : group.entradas) {
            auto* item = new QListWidgetItem(entryIcon(entry.icon), G::Ado().Translate(QString::fromUtf8(entry.caption)),
                                             list);
            item->setData(Qt::UserRole, QString::fromUtf8(entry.key));
        }
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { EntradaPulsada(item->data(Qt::UserRole).toString()); });
        connect(list, &QListWidget::itemEntered, this, &Menu::onEntryHovered);
        const int index = m_bar->addItem(list, G::Ado().Translate(groupKey));
        // The visible title is translated, so the page also keeps the untranslated key;
        // GrupoActual and setGrupoActual rely on it whatever the language.
        m_bar->widget(index)->setProperty("Clave", groupKey);
    }
    // Connected after the pages exist: QToolBox makes its first page current on insertion and
    // would otherwise emit currentChanged while the bar is still being filled.
    connect(m_bar, &QToolBox::currentChanged, this, [this] { MostrarDescripcionGrupo(false); });
}

void Menu::Form_Load()
{
    m_mods.CargarCatalogo();
    buildListBar();
    fitListBarToCaptions();
    // The menu is the host's one screen: it fills it, without a frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setWindowFlags(Qt::FramelessWindowHint);
        if (QMdiArea* area = sub->mdiArea()) {
            m_hostArea = area->viewport();
            m_hostArea->installEventFilter(this);
            // Runs once control is back in the event loop, after the current load has finished;
            // later size changes arrive through eventFilter.
            QTimer::singleShot(0, this, &Menu::fillHostArea);
        }
    }
}

// The list bar is as wide as its longest caption, translated, needs.
void Menu::fitListBarToCaptions()
{
    // Measures the entries and the page titles, as either can be the longer. A widest value of 200
    // pixels gives a bar of 216, unless the 2340 twips set in the constructor come to more.
    int widest = 0;
    for (int i = 0; i < m_bar->count(); ++i) {
        if (auto* list = qobject_cast<QListWidget*>(m_bar->widget(i)))
            widest = std::max(widest, list->sizeHintForColumn(0));
        widest = std::max(widest, m_bar->fontMetrics().horizontalAdvance(m_bar->itemText(i)) + 40);
    }
    m_bar->setFixedWidth(std::max(Twips::toPixelsX(this, 2340), widest + 16));
}

// Acts only in state fcs_Loaded; an activation in another state returns at once. Without
// gbExpandedForms the host can only grow, as expandedTo takes the larger value per dimension: 1200
// by 400 against a wanted 632 by 472 becomes 1200 by 472.
void Menu::Form_Activate()
{
    if (frm()->FormCurrentState() != fcs_Loaded)
        return;
    G::SetupStatusBar(frm());
    if (auto* host = qobject_cast<QMainWindow*>(window()); host) {
        if (G::gbExpandedForms)
            host->showMaximized();
        else
            host->resize(host->size().expandedTo(QSize(Twips::toPixelsX(this, 9480), Twips::toPixelsY(this, 7080))));
    }
    MostrarDescripcionGrupo(false);
}

void Menu::Form_QueryUnload(qint16& Cancel, qint16 UnloadMode)
{
    G::Reiniciar(true, false);
}

QString Menu::GrupoActual() const
{
    QWidget* page = m_bar->currentWidget();
    return page ? page->property("Clave").toString() : QString();
}

// Selecting another page makes QToolBox emit currentChanged, which rewrites the description. An
// unknown key, or the key of the page already open, changes nothing.
void Menu::setGrupoActual(const QString& sGrupo)
{
    for (int i = 0; i < m_bar->count(); ++i) {
        if (m_bar->widget(i)->property("Clave").toString() == sGrupo)
            m_bar->setCurrentIndex(i);
    }
}

// Keys without a branch of their own are passed to G::ShellMod as they are. A Q4Error is logged
// and ends the program with code 1, except in the customer zone, which absorbs its own.
void Menu::EntradaPulsada(const QString& sClave)
{
    try {
        if (sClave == kZonaClientesKey)
            AbrirZonaClientes();
        else if (sClave == QLatin1String("PrimerosPasos"))
            openFirstSteps();
        else if (sClave == QLatin1String("Manual"))
            openManual();
        else if (sClave == QLatin1String("Acerca"))
            showAbout();
        else
            G::ShellMod(sClave, QString());
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Menu::Frm_evtButtonPressed"));
        G::EndProgram(1);
    }
}

void Menu::openFirstSteps()
{
    const QString path =
        G::gsHelpPath + QLatin1Char('/') + G::Ado().Translate(QStringLiteral("PrimerosPasos")) + QStringLiteral(".pdf");
    if (!QFileInfo(path).isFile()) {
        G::Msg(G::msg_Info, QStringLiteral("Archivo no disponible actualmente."));
        return;
    }
    G::Universal().App_Open_Pdf(path);
}

void Menu::openManual()
{
    G::Universal().App_HtmlHelp(this, G::gsHelpPath + QLatin1Char('/') + G::Ado().Translate(QStringLiteral("Ayuda"))
                                          + QStringLiteral(".chm"));
}

void Menu::showAbout()
{
    Acerca about(this);
    about.exec();
}

void Menu::onKeyDown(qint16& KeyCode, qint16& Shift)
{
    TeclaPulsada(KeyCode, Shift);
}

// Function keys are tested first and ignore nShift, so Shift+F2 also opens Clínica; the letters
// need nShift to be 0. The code is used directly as a character: 67 becomes "C", which the
// catalogue maps to ovConsultas. F7, 118, becomes "v" and finds nothing, since the hot keys are
// uppercase and the match is exact.
void Menu::TeclaPulsada(qint16 nKeyCode, qint16 nShift)
{
    if (nKeyCode >= kFirstFunctionKey && nKeyCode <= kLastGroupKey) {
        setGrupoActual(groupOfFunctionKey(nKeyCode));
        return;
    }
    if (nShift != 0)
        return;
    if (nKeyCode < 32 || nKeyCode > 126)
        return;
    const QString letter = QString(QChar(nKeyCode));
    if (letter == QLatin1String("Z")) {
        AbrirZonaClientes();
        return;
    }
    const QString key = m_mods.ModuloPorTecla(letter);
    if (!key.isEmpty())
        EntradaPulsada(key);
}

// With bSoloSiPanelVacio true, a text already in panel 1 stays. The timer passes true so that it
// does not replace the description of a hovered entry; a page change passes false and rewrites the
// panel.
void Menu::MostrarDescripcionGrupo(bool bSoloSiPanelVacio)
{
    if (bSoloSiPanelVacio && !frm()->Sb_PanelText_Get(1).trimmed().isEmpty())
        return;
    frm()->Sb_PanelText_Set(1, G::Ado().Translate(m_mods.Descripcion(GrupoActual())), true, 0);
}

void Menu::onEntryHovered(QListWidgetItem* item)
{
    const QString description = m_mods.Descripcion(item->data(Qt::UserRole).toString());
    frm()->Sb_PanelText_Set(1, G::Ado().Translate(description), true, 0, 0, kEntryNoticeTicks);
}

void Menu::onTimer()
{
    ChequearRecordatorios();
    MostrarDescripcionGrupo(true);
}

// Percent-encoding keeps characters such as & inside a value from being read as separators: the
// user "a&b" goes in as a%26b. The slash is added only when sBase lacks one, so both spellings of
// the base give the same address.
QString Menu::DireccionZonaClientes(const QString& sBase, const QString& sUsuario, const QString& sClave)
{
    QString base = sBase;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("_page.php?mod=cliente&sUsuario=") + QString::fromLatin1(QUrl::toPercentEncoding(sUsuario))
           + QStringLiteral("&sClave=") + QString::fromLatin1(QUrl::toPercentEncoding(sClave));
}

void Menu::AbrirZonaClientes()
{
    // Errors here leave the menu as it is: the page is a convenience.
    try {
        const QString user =
            vbText(G::Ado().GetValue(QStringLiteral("ConfiguracionEmpresa"), QString(), QStringLiteral("sWebOrvelaUsr")));
        const QString password = webPassword(
            vbText(G::Ado().GetValue(QStringLiteral("ConfiguracionEmpresa"), QString(), QStringLiteral("sWebOrvelaPwd"))));
        if (user.trimmed().isEmpty() || password.isEmpty()) {
            G::Msg(G::msg_Info,
                   QStringLiteral("Debe añadir un usuario y clave de ingreso web válidos en Configuración/Empresa."));
            return;
        }
        SecretRegistry::Add(password);
        QString base = SuiteIni::Read(G::Universal(), G::gsIniPath, SuiteIni::kApplications, kZonaClientesKey);
        if (base == SuiteIni::kNotSet)
            base = kZonaClientesDefault;
        QString browser =
            SuiteIni::Read(G::Universal(), G::gsIniPath, SuiteIni::kApplications, SuiteIni::kInternetExplorer);
        if (browser == SuiteIni::kNotSet)
            browser.clear();
        G::Universal().App_Open_Document(CUniversal::es_IExplorer, DireccionZonaClientes(base, user, password), browser);
    } catch (const Q4Error&) {
    }
}

// The time is compared as a number: 09:05 is 9 * 100 + 5 = 905, without a leading zero. GetRows
// delivers columns first, so rows[1][0] is sRecordatorio of the first row. The query sets no
// order, so when several are due in the same minute the database decides which comes first, and
// the others are left to later polls.
Menu::Recordatorio Menu::RecordatorioPendiente() const
{
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    const QString today = now.date().toString(QStringLiteral("yyyyMMdd"));
    const QString minute = QString::number(now.time().hour() * 100 + now.time().minute());
    const AdoRows rows = G::Ado().GetRows(QStringLiteral("SELECT nIdRecordatorio, sRecordatorio, dAviso, hAviso "
                                                         "FROM Recordatorios WHERE dAviso=")
                                          + today + QStringLiteral(" AND hAviso=") + minute
                                          + QStringLiteral(" AND bAvisado=false"));
    Recordatorio due;
    if (rows.size() < 4 || rows.first().isEmpty())
        return due;
    due.nIdRecordatorio = vbText(rows[0][0]);
    due.sRecordatorio = vbText(rows[1][0]);
    due.dAviso = rows[2][0];
    due.hAviso = rows[3][0];
    return due;
}

// The value written for true depends on the engine: -1 for engine 0, 1 otherwise. A row already
// marked no longer meets bAvisado=false, so the count is not 1 and the result is false.
bool Menu::MarcarRecordatorio(const QString& nIdRecordatorio) const
{
    // Marked only while still unmarked: of two launchers polling at once,
    // one changes the row and shows it.
    const QString mark = G::Ado().Engine() == 0 ? QStringLiteral("-1") : QStringLiteral("1");
    return G::Ado().RecUpdate(QStringLiteral("Recordatorios"), QStringLiteral("bAvisado"), mark,
                              QStringLiteral("nIdRecordatorio=") + nIdRecordatorio
                                  + QStringLiteral(" AND bAvisado=false"))
           == 1;
}

void Menu::ChequearRecordatorios()
{
    try {
        const Recordatorio due = RecordatorioPendiente();
        // Marking comes before showing, so a later poll no longer finds this reminder even while
        // its notice is still open.
        if (due.nIdRecordatorio.isEmpty() || !MarcarRecordatorio(due.nIdRecordatorio))
            return;
        G::Universal().Ipc_AppActivate(QString::number(QCoreApplication::applicationPid()));
        window()->raise();
        window()->activateWindow();
        const QString title = G::Ado().Translate(QStringLiteral("Recordatorio")) + QLatin1Char(' ')
                              + vbText(G::Universal().Fmt_DateTime(efd_Date_NumToStr, due.dAviso)) + QLatin1Char(' ')
                              + vbText(G::Universal().Fmt_DateTime(efd_Time_NumToStr, due.hAviso));
        Notice::show(QMessageBox::Information, title, due.sRecordatorio);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Menu::ChequearRecordatorios"));
        G::EndProgram(1);
    }
}

void Menu::fillHostArea()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && m_hostArea)
        sub->setGeometry(m_hostArea->rect());
}

// One filter serves both the host's viewport and the picture. It reacts and then passes the event
// on to the base class instead of consuming it, so normal handling goes on.
bool Menu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_hostArea && event->type() == QEvent::Resize)
        fillHostArea();
    if (watched == m_picture && event->type() == QEvent::MouseButtonDblClick)
        showAbout();
    return ScreenWidget::eventFilter(watched, event);
}
