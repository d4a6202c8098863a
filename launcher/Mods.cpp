/*
 * Keeps a flat list that answers two questions for the menu: which text describes a key, and which
 * key belongs to a hot key. CargarCatalogo feeds the fixed table through AgregarModulo, which
 * derives the hot key from the text. Both lookups scan the list in order, so the first match wins,
 * and they find nothing until the catalogue is loaded.
 */
#include "Mods.h"

void Mods::CargarCatalogo()
{
    // Emptied first, so that loading again does not double the entries.
    m_modulos.clear();
    // The start of each text is data as well as wording: changing the part before the hyphen
    // changes the hot key. The last two entries have no hyphen and therefore no hot key.
    static const char* const entries[][2] = {
        {"Ayuda", "F1 - Primeros pasos y manual de usuario"},
        {"Clínica", "F2 - Módulos generales de la clínica"},
        {"Contabilidad", "F3 - Módulos contables y de facturación"},
        {"Proveedores", "F4 - Módulos de proveedores, servicios y compras"},
        {"Comunicación", "F5 - Módulos de comunicación"},
        {"Utilidades", "F6 - Módulos de configuración y utilidades"},
        {"ovEmpleados", "A - Administración de los empleados de la clínica."},
        {"ovConsultas", "C - Consultas y atención según especialidad."},
        {"ovDietario", "D - Gestión del calendario de actividades."},
        {"ovSalaEspera", "E - Administración de clientes en recepción-consulta."},
        {"ovFacturacion", "F - Emisión de facturas e historial de las mismas."},
        {"ovProvPagos", "G - Gestión de los pagos a los proveedores."},
        {"ovInternet", "I - Acceso a internet a través del programa."},
        {"ovCajaDiaria", "J - Movimientos de caja de la clínica."},
        {"ovEstadisticas", "K - Estadísticas de contabilidad de la clínica."},
        {"ovAlmacen", "L - Administración del stock de productos."},
        {"ovClientesMascotas", "M - Alta, baja y modificación de clientes y mascotas."},
        {"ovClinicasRef", "N - Clínicas veterinarias de referencia."},
        {"ovCompras", "O - Gestión de las compras de productos y servicios."},
        {"ovProductosServicios", "P - Administración de productos y servicios."},
        {"ovPeluqueria", "Q - Gestión de sesiones de peluquería de la clínica."},
        {"ovCorreo", "R - Envío de correo postal a clientes y proveedores."},
        {"ovSms", "S - Envío de sms a clientes y proveedores."},
        {"ovRecordatorios", "T - Recordatorios y alarmas de la aplicación."},
        {"ovConfiguracion", "U - Configuración general de la aplicación."},
        {"ovProveedores", "V - Administración de los proveedores de la clínica."},
        {"ovFax", "X - Envío de fax a clientes y proveedores."},
        {"ovEmail", "Y - Envío y recepción de correo electrónico."},
        {"ZonaClientes", "Z - Acceso a Zona Clientes en internet."},
        {"PrimerosPasos", "Primeros pasos para aprender a utilizar Orvela Windows."},
        {"Manual", "Manual del usuario de Orvela Windows."},
    };
    for (const auto& entry : entries)
        AgregarModulo(QString::fromUtf8(entry[0]), QString::fromUtf8(entry[1]));
}

// A hyphen anywhere in the text means that its first two characters hold the hot key: "F1 - ..."
// gives "F1", and "A - ..." gives "A " and, trimmed, "A". A longer name would be cut, "F10" to
// "F1".
void Mods::AgregarModulo(const QString& sClave, const QString& sDescripcion)
{
    Modulo modulo;
    modulo.Clave = sClave;
    modulo.Descripcion = sDescripcion;
    if (sDescripcion.contains(QLatin1Char('-')))
        modulo.Tecla = sDescripcion.trimmed().left(2).trimmed();
    m_modulos.append(modulo);
}

QString Mods::Descripcion(const QString& sClave) const
{
    for (const Modulo& modulo : m_modulos) {
        if (modulo.Clave == sClave)
            return modulo.Descripcion;
    }
    return QString();
}

// The match is case-sensitive and covers the whole hot key, so "F" finds ovFacturacion and not the
// group of "F1". An empty sTecla would match the first entry without a hot key; TeclaPulsada
// passes one character.
QString Mods::ModuloPorTecla(const QString& sTecla) const
{
    for (const Modulo& modulo : m_modulos) {
        if (modulo.Tecla == sTecla)
            return modulo.Clave;
    }
    return QString();
}
