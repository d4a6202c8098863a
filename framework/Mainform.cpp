/*
 * Builds the program's host window around an MDI area and looks up, in one fixed table, the
 * caption and main screen that belong to a program name. The constructor only stores the factory
 * for the main screen; Form_Load calls it later, names the widget it returns and passes it to
 * ShowScreen, which wraps a screen in a sub-window. ActiveScreen then tells which of those screens
 * the user is working in. The static lookups need no window.
 */
#include "Mainform.h"

#include "G.h"

#include "CAdo.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

struct HostEntry
{
    const char* program;
    const char* caption;
    const char* mainScreen;
};

// The host caption and main screen of every program of the suite built on
// the framework, the launcher's included; a program not built yet is named
// here all the same, its main screen by its class name.
constexpr HostEntry kHosts[] = {
    {"ovConfiguracion", "Configuración", "Configuracion"},
    {"ovConsultas", "Consultas", "Consultas"},
    {"ovCompras", "Compras", "Compras"},
    {"ovClientesMascotas", "Clientes y Mascotas", "ClientesMascotas"},
    {"ovImagenes", "Imágenes", "Listado"},
    {"ovProveedores", "Proveedores", "Proveedores"},
    {"ovFacturacion", "Facturación", "Facturacion"},
    {"ovFax", "Fax", "Fax"},
    {"ovEmail", "E-Mail", "Email"},
    {"ovCorreo", "Correo", "Correo"},
    {"ovProductosServicios", "Productos Servicios", "ProductosServicios"},
    {"ovCajaDiaria", "Caja Diaria", "Caja"},
    {"ovSms", "Sms", "Sms"},
    {"ovEmpleados", "Empleados", "Empleados"},
    {"ovClinicasRef", "Clínicas Referencia", "ClinicasRef"},
    {"ovDietario", "Dietario", "Dietario"},
    {"ovSalaEspera", "Sala de Espera", "SalaEspera"},
    {"ovAlmacen", "Almacén", "Almacen"},
    {"ovEstadisticas", "Estadísticas", "Estadisticas"},
    {"ovProvPagos", "Pagos", "ProvPagos"},
    {"ovHistorial", "Historial", "Historial"},
    {"ovVideos", "Videos", "Videos"},
    {"ovRecordatorios", "Recordatorios", "Recordatorios"},
    {"Orvela", "Orvela Windows", "Menu"},
    {"ovInternet", "Internet", "Internet"},
    {"ovTraspasoDatos", "Traspaso de Datos", "TraspasoDatos"},
    {"ovPeluqueria", "Peluquería", "Sesiones"},
};

const HostEntry* hostOf(const QString& program)
{
    for (const HostEntry& entry : kHosts) {
        // The comparison is exact and heeds case: "ovFax" is found, "ovfax" is not and falls to
        // the unlisted case.
        if (program == QLatin1String(entry.program))
            return &entry;
    }
    return nullptr;
}

} // namespace

Mainform::Mainform(ScreenFactory mainScreen, QWidget* parent)
    : ScreenMainWindow(parent)
    , m_mdi(new QMdiArea(this))
    , m_mainScreenFactory(std::move(mainScreen))
{
    setObjectName(QStringLiteral("Mainform"));
    // The frame control finds the MDI area as the central widget when it
    // attaches, at the first show.
    setCentralWidget(m_mdi);
    // An unlisted program's own name goes through Translate too, since HostCaption hands it back
    // in place of a caption.
    setWindowTitle(G::Ado().Translate(HostCaption(G::ProgramName())));
}

QString Mainform::HostCaption(const QString& program)
{
    // Captions hold accented letters, so they are decoded as UTF-8; reading "Almacén" as Latin-1
    // would garble it.
    const HostEntry* entry = hostOf(program);
    return entry ? QString::fromUtf8(entry->caption) : program;
}

QString Mainform::MainScreenName(const QString& program)
{
    const HostEntry* entry = hostOf(program);
    return entry ? QString::fromUtf8(entry->mainScreen) : QString();
}

QStringList Mainform::Programs()
{
    QStringList programs;
    for (const HostEntry& entry : kHosts)
        programs << QString::fromUtf8(entry.program);
    return programs;
}

QMdiSubWindow* Mainform::ShowScreen(QWidget* screen)
{
    QMdiSubWindow* window = m_mdi->addSubWindow(screen);
    // Closing the sub-window deletes it, and the screen inside it goes with it as its child.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (G::gbExpandedForms)
        window->showMaximized();
    else
        window->show();
    return window;
}

QWidget* Mainform::ActiveScreen() const
{
    if (QMdiSubWindow* window = m_mdi->activeSubWindow(); window && window->widget())
        return window->widget();
    // Qt reports no active sub-window while a window outside the MDI area is active, a dialog for
    // instance. The history order puts the sub-window activated most recently at the end, so the
    // last one is the screen the user came from.
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (!windows.isEmpty() && windows.last()->widget())
        return windows.last()->widget();
    return const_cast<Mainform*>(this);
}

void Mainform::Form_Load()
{
    if (!m_mainScreenFactory)
        return;
    m_mainScreen = m_mainScreenFactory();
    if (!m_mainScreen)
        return;
    // A name the factory has set is kept; the table's name only fills an empty one.
    if (m_mainScreen->objectName().isEmpty())
        m_mainScreen->setObjectName(MainScreenName(G::ProgramName()));
    ShowScreen(m_mainScreen);
}
