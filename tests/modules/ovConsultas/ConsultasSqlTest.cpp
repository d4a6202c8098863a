/*
 * Checks the SQL text that ConsultasSql builds, as plain strings and with no database: the list's
 * filter and query, the table behind each specialty code, the columns and values of a new
 * consultation, and the quoted observations. The texts are compared character by character, so a
 * change of spacing alone in a builder fails here.
 */
#include "ConsultasSql.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsultasSql, TheListIsOnePetsConsultationsOfOneSpecialty)
{
    // Zero is an ordinary number for both arguments: neither condition is dropped from the filter.
    const struct { qint16 esp; qint32 pet; const char* where; } cases[] = {
        {0, 7, "nEspecialidad=0 AND nIdMascota=7"},
        {5, 12345, "nEspecialidad=5 AND nIdMascota=12345"},
        {2, 0, "nEspecialidad=2 AND nIdMascota=0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConsultasSql::Where(c.esp, c.pet).toStdString(), c.where);
        EXPECT_EQ(ConsultasSql::Build(c.esp, c.pet).toStdString(),
                  std::string("SELECT  nIdConsulta AS [Id],  dConsulta AS [Fecha],  sObservaciones AS [Observaciones] "
                              " FROM Consultas  WHERE ")
                      + c.where);
    }
}

TEST(ConsultasSql, EachSpecialtyHasItsSheetTable)
{
    // The position in the array is the specialty code, so the order matters.
    const char* const tables[] = {"CnsAnalisisConsulta", "CnsHospitalizacion", "CnsCardiologia",
                                  "CnsDermatologia",     "CnsOdontologia",     "CnsOftalmologia"};
    for (qint16 code = 0; code < ConsultasSql::kEspecialidades; ++code)
        EXPECT_EQ(ConsultasSql::SheetTable(code).toStdString(), tables[code]) << code;
    // The neighbours of the range 0 to 5 give an empty table name.
    for (qint16 code : {qint16(-1), qint16(6)}) {
        EXPECT_FALSE(ConsultasSql::IsEspecialidad(code));
        EXPECT_EQ(ConsultasSql::SheetTable(code), QString());
    }
}

TEST(ConsultasSql, ANewConsultationIsWrittenInPlainNumbers)
{
    EXPECT_EQ(ConsultasSql::NewFields(), QStringLiteral("nEspecialidad,dConsulta,nIdMascota,nIdCliente"));
    EXPECT_EQ(ConsultasSql::NewValues(3, 20240315, 12, 4), QStringLiteral("3,20240315,12,4"));
}

TEST(ConsultasSql, ObservationsAreOneLiteralOfAtMost150Characters)
{
    const QString long200 = QString(200, QLatin1Char('x'));
    // An emoji straddling the limit is left out whole.
    const QString straddling = QString(149, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x90\xB6") + QStringLiteral("b");
    // Inner quotes are doubled. The emoji takes two UTF-16 units, 150 and 151, so that text is cut
    // to 149.
    const struct { QString typed; QString literal; } cases[] = {
        {QStringLiteral("Dijo 'sí', luego no"), QStringLiteral("'Dijo ''sí'', luego no'")},
        {long200, QLatin1Char('\'') + QString(150, QLatin1Char('x')) + QLatin1Char('\'')},
        {straddling, QLatin1Char('\'') + QString(149, QLatin1Char('a')) + QLatin1Char('\'')},
        {QString(), QStringLiteral("''")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConsultasSql::ObservacionesLiteral(c.typed).toStdString(), c.literal.toStdString());
}

} // namespace
