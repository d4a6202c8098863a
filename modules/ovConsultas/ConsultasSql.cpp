/*
 * Composes the SQL fragments of the consultation list and maps a specialty code to its name and
 * sheet table. The code is the index into one table, and IsEspecialidad guards each lookup in it.
 * Conditions come without WHERE, so a caller can use them in a SELECT, a count, an update or a
 * delete.
 */
#include "ConsultasSql.h"

#include "SqlToken.h"

namespace ConsultasSql {

namespace {

struct Especialidad
{
    // UTF-8, for the accents; the table names are plain ASCII, hence the two different conversions
    // below.
    const char* nombre;
    const char* sheetTable;
};

// In code order.
constexpr Especialidad kTable[kEspecialidades] = {
    {"Análisis", "CnsAnalisisConsulta"},
    {"Hospitalización", "CnsHospitalizacion"},
    {"Cardiología", "CnsCardiologia"},
    {"Dermatología", "CnsDermatologia"},
    {"Odontología", "CnsOdontologia"},
    {"Oftalmología", "CnsOftalmologia"},
};

} // namespace

// False for -1, the list's value while no button is pressed.
bool IsEspecialidad(qint16 nEspecialidad)
{
    return nEspecialidad >= 0 && nEspecialidad < kEspecialidades;
}

QString NombreEspecialidad(qint16 nEspecialidad)
{
    return IsEspecialidad(nEspecialidad) ? QString::fromUtf8(kTable[nEspecialidad].nombre) : QString();
}

QString SheetTable(qint16 nEspecialidad)
{
    return IsEspecialidad(nEspecialidad) ? QString::fromLatin1(kTable[nEspecialidad].sheetTable) : QString();
}

QString Where(qint16 nEspecialidad, qint32 nIdMascota)
{
    // The code is not checked: -1 simply becomes nEspecialidad=-1.
    return QStringLiteral("nEspecialidad=") + QString::number(nEspecialidad) + QStringLiteral(" AND nIdMascota=")
           + QString::number(nIdMascota);
}

QString Build(qint16 nEspecialidad, qint32 nIdMascota)
{
    // The list finds rows by the name Id and addresses the observations by column number, so names
    // and order matter.
    return QStringLiteral("SELECT  nIdConsulta AS [Id],  dConsulta AS [Fecha],  sObservaciones AS [Observaciones] "
                          " FROM Consultas  WHERE ")
           + Where(nEspecialidad, nIdMascota);
}

QString ConsultaWhere(qint32 nIdConsulta)
{
    return QStringLiteral("nIdConsulta=") + QString::number(nIdConsulta);
}

QString NewFields()
{
    return QStringLiteral("nEspecialidad,dConsulta,nIdMascota,nIdCliente");
}

QString NewValues(qint16 nEspecialidad, qint32 nWorkDate, qint32 nIdMascota, qint32 nIdCliente)
{
    // Same order as NewFields.
    return QString::number(nEspecialidad) + QLatin1Char(',') + QString::number(nWorkDate) + QLatin1Char(',')
           + QString::number(nIdMascota) + QLatin1Char(',') + QString::number(nIdCliente);
}

QString ObservacionesLiteral(const QString& sTyped)
{
    // With 151 units and a surrogate pair across positions 149 and 150, 149 are kept.
    qsizetype length = qMin<qsizetype>(sTyped.size(), kObservacionesMax);
    // A character outside the basic plane is never cut in half.
    if (length == kObservacionesMax && length < sTyped.size() && sTyped.at(length - 1).isHighSurrogate())
        --length;
    // Cut before quoting, so doubled quotes do not count.
    return sqlQuote(QStringView(sTyped).left(length));
}

} // namespace ConsultasSql
