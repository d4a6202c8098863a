#pragma once

#include <QString>
#include <QStringList>

// What the list's query depends on: the boxes, the quick filters with the
// cells of the selected row they take, and the size option; the screen
// reads every value, the builder only writes them into the statement.
struct ClientesMascotasFiltro
{
    bool bInactivos = false;
    bool bTipo = false, bPoblacion = false, bProvincia = false;
    bool bEspecie = false, bRaza = false, bSexo = false;
    QString sTipo, sPoblacion, sProvincia, sEspecie, sRaza;
    QStringList sSexos;  // the words the row's sex may be stored as (MascotaSexo::Words)
    QString sMascota, sCliente;
    int nTamano = 0;  // 0 all, 1 last 50, 2 last 10
};

// The list's statements: pure functions of the filter, no database, no
// widgets; every value a literal through sqlQuote.
namespace ClientesMascotasSql {

// The condition of the list, without the keyword WHERE ("" for none).
QString Where(const ClientesMascotasFiltro& f);
// The list's whole statement.
QString Build(const ClientesMascotasFiltro& f);

// The client card's list of client types.
QString TiposCliente();

// The pet card's pickers: active vets, characters, breeds, active referral
// clinics and clients.
QString Veterinarios();
QString Caracteres();
QString Razas();
QString ClinicasRemitentes();
QString Clientes();
// The English and Portuguese words of a Spanish text in the translation table.
QString Traducciones(const QString& sEspanol);

// The client card's history, by the position of its mode in the combo.
enum eHistorialCliente { hm_Consultas, hm_Facturas, hm_FacturadoPagado };
// The history of client nIdCliente in that mode, with its grid's column
// kinds and widths; "" for a mode without a history.
QString Historial(int nModo, qint32 nIdCliente, QString* pTypes = nullptr, QString* pWidths = nullptr);

} // namespace ClientesMascotasSql
