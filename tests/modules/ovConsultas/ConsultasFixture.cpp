/*
 * Builds the database state the consultation tests start from and offers small helpers to add and
 * read rows. SetUp runs the base clinic's setup, creates the tables from the schema resources and
 * then loads the seed rows, in that order, since the rows need their tables. The helpers all go
 * through the shared connection G::Ado(), so they see whatever the code under test has written
 * there.
 */
#include "ConsultasFixture.h"

#include "GConsultas.h"
#include "SchemaDefinition.h"

#include "G.h"

#include "CAdo.h"
#include "SqlToken.h"
#include "VbConvert.h"

namespace {

// The constant exists for its initializer, which registers the reset at program start; without it
// an id set by one test could leak into the next.
const bool kConsultaReset = ClinicFixture::AddSessionReset([] { G::gnIdConsulta = 0; });

const char* const sheetTables[] = {"Consultas", "TipoAnalisis", "CnsAnalisis", "CnsAnalisisConsulta",
                                   "CnsCardiologia", "CnsDermatologia", "CnsHospitalizacion",
                                   "CnsHospitalizacionTratamiento", "CnsOdontologia", "CnsOftalmologia"};

// Order matters: the determinations refer to their type by number, so Bioquímica has to become 1
// and Hemograma 2. Counted the same way the determinations are Glucosa 1, Urea 2, Creatinina 3,
// Hematíes 4 and Leucocitos 5, the numbers tests pass to addResultado.
const char* const rows[] = {
    "UPDATE TipoEspecie SET sTipoEspecie='Canina' WHERE nIdTipoEspecie=1",
    "UPDATE TipoEspecie SET sTipoEspecie='Felina' WHERE nIdTipoEspecie=2",
    "INSERT INTO TipoAnalisis (sTipoAnalisis, bTecnica, bObservaciones) VALUES ('Bioquímica', TRUE, TRUE)",
    "INSERT INTO TipoAnalisis (sTipoAnalisis, bTecnica, bObservaciones) VALUES ('Hemograma', FALSE, TRUE)",
    "INSERT INTO CnsAnalisis (nIdTipoAnalisis, sDeterminacion, sUnidades, sValorPerros, sValorGatos) "
    "VALUES (1, 'Glucosa', 'mg/dl', '53 - 117', '57 - 131')",
    "INSERT INTO CnsAnalisis (nIdTipoAnalisis, sDeterminacion, sUnidades, sValorPerros, sValorGatos) "
    "VALUES (1, 'Urea', 'mg/dl', '20 - 50', '30 - 60')",
    "INSERT INTO CnsAnalisis (nIdTipoAnalisis, sDeterminacion, sUnidades, sValorPerros, sValorGatos) "
    "VALUES (1, 'Creatinina', 'mg/dl', '0.5 - 1.8', '0.7 - 2.2')",
    "INSERT INTO CnsAnalisis (nIdTipoAnalisis, sDeterminacion, sUnidades, sValorPerros, sValorGatos) "
    "VALUES (2, 'Hematíes', 'x10^6/uL', '5.5 - 8.5', '5 - 10')",
    "INSERT INTO CnsAnalisis (nIdTipoAnalisis, sDeterminacion, sUnidades, sValorPerros, sValorGatos) "
    "VALUES (2, 'Leucocitos', 'x10^3/uL', '6 - 17', '5.5 - 19.5')",
};

} // namespace

void ConsultasFixture::SetUp()
{
    ClinicFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be checked
    // here before going on.
    if (HasFatalFailure())
        return;
    CAdo& ado = G::Ado();
    // Clears the way for the schema's own Consultas, the first table created in the loop below.
    ado.Execute(QStringLiteral("DROP TABLE Consultas"));
    const SchemaDefinition schema = SchemaDefinition::fromResources();
    for (const char* name : sheetTables) {
        const SchemaTable* table = schema.table(QString::fromLatin1(name));
        ASSERT_NE(table, nullptr) << name;
        ASSERT_TRUE(ado.Execute(SchemaDefinition::createTableStatement(*table))) << name;
    }
    // Read as UTF-8 because the seed texts hold accented letters, such as Bioquímica.
    for (const char* sql : rows)
        ASSERT_TRUE(ado.Execute(QString::fromUtf8(sql))) << sql;
}

qint32 ConsultasFixture::addConsulta(qint32 nIdMascota, qint32 nEspecialidad, const QString& sObservaciones)
{
    const qint32 cliente = number(QStringLiteral("SELECT nIdCliente FROM Mascotas WHERE nIdMascota=") +
                                  QString::number(nIdMascota));
    // The free text is filled in by the last arg call, so a %1 inside it is not mistaken for a
    // placeholder. The date is fixed, which lets a report test expect 15/03/2024.
    return G::Ado().RecInsert(QStringLiteral("Consultas"),
                              QStringLiteral("nEspecialidad,dConsulta,nIdMascota,nIdCliente,sObservaciones"),
                              QStringLiteral("%1,20240315,%2,%3,%4")
                                  .arg(nEspecialidad)
                                  .arg(nIdMascota)
                                  .arg(cliente)
                                  .arg(sqlQuote(sObservaciones)));
}

ConsultaContexto ConsultasFixture::contexto(qint32 nIdConsulta, eRecOperation operation, qint32 nIdMascota,
                                            qint16 nEspecialidad)
{
    ConsultaContexto c;
    c.nIdConsulta = nIdConsulta;
    c.nEspecialidad = nEspecialidad;
    c.operacion = operation;
    c.nIdMascota = nIdMascota;
    c.nIdCliente =
        number(QStringLiteral("SELECT nIdCliente FROM Mascotas WHERE nIdMascota=") + QString::number(nIdMascota));
    c.sEspecie = text(QStringLiteral("SELECT sTipoEspecie FROM Mascotas LEFT JOIN TipoEspecie ON "
                                     "Mascotas.nIdTipoEspecie=TipoEspecie.nIdTipoEspecie WHERE nIdMascota=")
                      + QString::number(nIdMascota));
    return c;
}

qint32 ConsultasFixture::addResultado(qint32 nIdConsulta, qint32 nIdAnalisis, const QString& sResultado)
{
    return G::Ado().RecInsert(QStringLiteral("CnsAnalisisConsulta"), QStringLiteral("nIdConsulta,nIdAnalisis,sResultado"),
                              QStringLiteral("%1,%2,%3").arg(nIdConsulta).arg(nIdAnalisis).arg(sqlQuote(sResultado)));
}

// Rows are indexed column first, so found[0][0] is the first column of the first row. No row gives
// an empty string, the same as an empty field; trimming makes a blank field compare equal to empty
// too.
QString ConsultasFixture::text(const QString& sql)
{
    const AdoRows found = G::Ado().GetRows(sql);
    return found.isEmpty() || found[0].isEmpty() ? QString() : vbText(found[0][0]).trimmed();
}

// Returns -1 when the query finds no row, which keeps that case apart from a stored 0.
qint32 ConsultasFixture::number(const QString& sql)
{
    const AdoRows found = G::Ado().GetRows(sql);
    return found.isEmpty() || found[0].isEmpty() ? -1 : qint32(vbVal(vbText(found[0][0])));
}
