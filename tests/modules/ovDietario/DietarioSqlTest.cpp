// The diary's statements and the reminder it proposes, as pure functions.
#include "DietarioAviso.h"
#include "DietarioSql.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The expected text is UTF-8 and serves twice: as the whole condition and as the end of the full
// statement.
struct WhereCase
{
    DietarioSql::Filtro filtro;
    const char* where;
};

TEST(DietarioSql, ConditionFollowsTheFiltersInTheirOrder)
{
    // An hDesde of 0 is midnight, a real bound, and must still give "BETWEEN 0 AND 1230". unaFecha
    // sets just one end of the dates and one of the hours, so neither range may appear. The
    // default filter still yields "nIdEmpleado=0", so the condition is never empty.
    DietarioSql::Filtro todos;
    todos.nIdEmpleado = 3;
    todos.nIdTipoAsunto = 2;
    todos.sCliente = QStringLiteral("Luis O'N");
    todos.sMascota = QStringLiteral("D'Art");
    todos.dDesde = 20240301;
    todos.dHasta = 20240331;
    todos.hDesde = 0;
    todos.hHasta = 1230;
    DietarioSql::Filtro unaFecha;
    unaFecha.nIdEmpleado = 1;
    unaFecha.dDesde = 20240301;
    unaFecha.hHasta = 1200;
    const WhereCase cases[] = {
        {{}, "Dietario.nIdEmpleado=0"},
        {unaFecha, "Dietario.nIdEmpleado=1"},
        {todos, "Dietario.nIdEmpleado=3 AND Dietario.nIdTipoAsunto=2 AND Clientes.sCliente LIKE 'Luis O''N%' "
                "AND Mascotas.sMascota LIKE 'D''Art%' AND (Dietario.dAsunto BETWEEN 20240301 AND 20240331) "
                "AND (Dietario.hAsunto BETWEEN 0 AND 1230)"},
    };
    for (const WhereCase& c : cases) {
        EXPECT_EQ(DietarioSql::Where(c.filtro), QString::fromUtf8(c.where));
        EXPECT_TRUE(DietarioSql::Build(c.filtro).endsWith(QStringLiteral(" WHERE ") + QString::fromUtf8(c.where)));
    }
    // The doubled spaces between columns are part of the compared text; reformatting the
    // statement's pieces breaks these checks.
    const QString sql = DietarioSql::Build({});
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT Dietario.nIdDietario AS [Id],  Dietario.dAsunto AS [Fecha], ")));
    EXPECT_TRUE(sql.contains(QStringLiteral(" Dietario.bAvisado AS [Avisado],  Dietario.nIdMascota AS [IdMascota],  "
                                            "Dietario.nIdCliente AS [IdCliente]  FROM (((Dietario ")));
}

TEST(DietarioSql, NamesInTheCellListsAreQuoted)
{
    EXPECT_TRUE(DietarioSql::ClientesDeMascota(QStringLiteral("D'Artagnan"))
                    .endsWith(QStringLiteral("WHERE Clientes.bActivo=true AND sMascota='D''Artagnan' ORDER BY sCliente")));
    EXPECT_TRUE(DietarioSql::MascotaDeCliente(QStringLiteral("Toby"), QStringLiteral("Luis O'Neill"))
                    .contains(QStringLiteral("Mascotas.sMascota='Toby' AND Clientes.sCliente='Luis O''Neill'")));
}

struct ProposalCase
{
    qint32 day, hour, remindDay, remindHour;
};

// Times are hhmm numbers, so plain subtraction fails: 1015 - 30 is 985, while 615 minutes - 30 is
// 585, or 945. Minute 29 falls one minute before midnight, giving 2359 of the previous day. The
// other rows cross a year end and reach 29 February in a leap year.
TEST(DietarioAviso, ProposesHalfAnHourBeforeCountingInMinutes)
{
    const ProposalCase cases[] = {
        {20240315, 1015, 20240315, 945}, {20240315, 1000, 20240315, 930}, {20240315, 30, 20240315, 0},
        {20240315, 29, 20240314, 2359},  {20240315, 0, 20240314, 2330},   {20240101, 10, 20231231, 2340},
        {20240301, 15, 20240229, 2345},  {20240315, 2359, 20240315, 2329},
    };
    for (const ProposalCase& c : cases) {
        const DietarioAviso::Momento m = DietarioAviso::Propuesta(c.day, c.hour);
        EXPECT_EQ(m.dAviso, c.remindDay) << c.day << " " << c.hour;
        EXPECT_EQ(m.hAviso, c.remindHour) << c.day << " " << c.hour;
    }
}

TEST(DietarioAviso, HandOverKeepsDayAndMinuteInTheirFields)
{
    EXPECT_EQ(DietarioAviso::Texto(QStringLiteral("Toby"), QStringLiteral("Ana Ruiz"), QStringLiteral("Vacuna")),
              QStringLiteral("(Toby - Ana Ruiz) Vacuna"));
    // The three fields are joined by "|", so a bar within the text becomes "/" and the line break
    // a space; otherwise the split below would give more than three parts.
    const QString args = DietarioAviso::Argumentos(QStringLiteral("(Toby | Rex - Ana) a|b\nc"), 20240315, 945);
    EXPECT_EQ(args, QStringLiteral("(Toby / Rex - Ana) a/b c|20240315|945"));
    EXPECT_EQ(args.split(QLatin1Char('|')).size(), 3);
}

} // namespace
