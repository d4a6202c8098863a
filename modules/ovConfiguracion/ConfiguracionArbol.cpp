#include "ConfiguracionArbol.h"

namespace ConfiguracionArbol {

namespace {

NodoConfiguracion root(const char* texto, const char* clave, const char* pantalla, bool soloMaster)
{
    return {QString::fromUtf8(texto), QString::fromUtf8(clave), QString(), QString::fromUtf8(pantalla), -1,
            soloMaster};
}

NodoConfiguracion tipo(const char* texto, qint32 nTabla)
{
    const QString t = QString::fromUtf8(texto);
    return {t, t, QStringLiteral("Definiciones"), kTipo, nTabla, false};
}

QVector<NodoConfiguracion> build()
{
    QVector<NodoConfiguracion> n = {
        root("Preferencias Locales", "Preferencias Locales", "Preferencias", false),
        root("Empresa", "Empresa", "Empresa", true),
        root("Sucursal", "Sucursal", "Sucursal", true),
        root("Seguridad", "Seguridad", "Seguridad", true),
        root("Base de Datos", "Base de Datos", "BaseDatos", true),
        root("Diseñador de Informes", "Informes", "Informes", true),
        root("Definiciones", "Definiciones", "", false),
        tipo("Analisis", 0),
        tipo("Asuntos", 3),
        tipo("Cajas", 9),
        tipo("Cajas-Movimientos", 10),
        {QStringLiteral("Cajas-Usuarios"), QStringLiteral("Cajas-Usuarios"), QStringLiteral("Definiciones"),
         QStringLiteral("Tipo_CajasUsuarios"), -1, true},
        tipo("Caracteres", 4),
        tipo("Clientes", 5),
        tipo("Cobros", 7),
        tipo("Especies", 1),
        tipo("Estado-SalaEspera", 11),
        tipo("Imagenes", 6),
        tipo("Productos", 8),
        tipo("Razas", 2),
    };
    return n;
}

} // namespace

const QVector<NodoConfiguracion>& Nodos()
{
    static const QVector<NodoConfiguracion> nodos = build();
    return nodos;
}

const NodoConfiguracion* Nodo(const QString& sClave)
{
    for (const NodoConfiguracion& n : Nodos())
        if (n.sClave == sClave)
            return &n;
    return nullptr;
}

} // namespace ConfiguracionArbol
