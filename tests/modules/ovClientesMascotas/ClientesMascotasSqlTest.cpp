/*
 * Checks the SQL behind the client and pet list twice over: as text, and by running it on the
 * clinic's database. A filter goes into ClientesMascotasSql::Where for the condition and into
 * Build for the whole statement; listed() runs that statement and cuts its rows down to
 * "client/pet" strings for comparison. The ListSql tests run on both engines and depend on the
 * clients and pets that the fixture inserts. The hand-over test works on the condition's text
 * alone and needs no database.
 */
#include "ClinicFixture.h"

#include "ClientesMascotasSql.h"
#include "MascotaSexo.h"

#include "G.h"
#include "HandOver.h"

#include "CAdo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

struct FilterCase
{
    const char* label;
    ClientesMascotasFiltro filter;
    // Compared as a whole, so the leading blank and the order of the clauses count; an empty text
    // means no condition at all.
    const char* where;
    QStringList rows;  // "client/pet" of the rows listed, in list order
};

// Starts from a default filter, so a case names just the fields that differ and can be written
// inside the braces of the table.
ClientesMascotasFiltro with(std::function<void(ClientesMascotasFiltro&)> set)
{
    ClientesMascotasFiltro f;
    set(f);
    return f;
}


std::vector<FilterCase> filterCases()
{
    // Name boxes become prefix matches (LIKE 't%'), which find "Toby" from a small t on both
    // engines; the other filters are exact matches, switched on by their flag even when their text
    // is empty. Apostrophes are doubled inside the literal. Berta Gil has no pet and is still
    // listed, as "Berta Gil/", so the join to the pets must keep clients without any.
    return {
        {"nothing: active clients", {}, " Clientes.bActivo=true",
         {"Luis O'Neill/Rex", "Luis O'Neill/Tom", "Ana Ruiz/Misi", "Ana Ruiz/Toby"}},
        {"inactive clients too", with([](auto& f) { f.bInactivos = true; }), "",
         {"Berta Gil/", "Luis O'Neill/Rex", "Luis O'Neill/Tom", "Ana Ruiz/Misi", "Ana Ruiz/Toby"}},
        {"both boxes", with([](auto& f) { f.sMascota = QStringLiteral("t"); f.sCliente = QStringLiteral("an"); }),
         " Clientes.bActivo=true AND Mascotas.sMascota LIKE 't%' AND Clientes.sCliente LIKE 'an%'", {"Ana Ruiz/Toby"}},
        {"pet box with inactive clients",
         with([](auto& f) { f.bInactivos = true; f.sMascota = QStringLiteral("R"); }), " Mascotas.sMascota LIKE 'R%'",
         {"Luis O'Neill/Rex"}},
        {"apostrophe typed", with([](auto& f) { f.sCliente = QStringLiteral("Luis O'"); }),
         " Clientes.bActivo=true AND Clientes.sCliente LIKE 'Luis O''%'", {"Luis O'Neill/Rex", "Luis O'Neill/Tom"}},
        {"type", with([](auto& f) { f.bTipo = true; f.sTipo = QStringLiteral("Criador"); }),
         " Clientes.bActivo=true AND TipoCliente.sTipoCliente='Criador'", {"Luis O'Neill/Rex", "Luis O'Neill/Tom"}},
        {"town with apostrophe", with([](auto& f) { f.bInactivos = true; f.bPoblacion = true; f.sPoblacion = QStringLiteral("O'Grove"); }),
         " Clientes.sPoblacion='O''Grove'", {}},
        {"province", with([](auto& f) { f.bProvincia = true; f.sProvincia = QStringLiteral("Pontevedra"); }),
         " Clientes.bActivo=true AND Clientes.sProvincia='Pontevedra'", {"Ana Ruiz/Misi", "Ana Ruiz/Toby"}},
        {"species", with([](auto& f) { f.bEspecie = true; f.sEspecie = QStringLiteral("Gato"); }),
         " Clientes.bActivo=true AND TipoEspecie.sTipoEspecie='Gato'", {"Luis O'Neill/Tom", "Ana Ruiz/Misi"}},
        {"breed", with([](auto& f) { f.bRaza = true; f.sRaza = QStringLiteral("Siamés"); }),
         " Clientes.bActivo=true AND TipoRaza.sTipoRaza='Siamés'", {"Ana Ruiz/Misi"}},
        {"no breed in the row lists nothing", with([](auto& f) { f.bRaza = true; }),
         " Clientes.bActivo=true AND TipoRaza.sTipoRaza=''", {}},
        {"sex", with([](auto& f) { f.bSexo = true; f.sSexos = MascotaSexo::Words(QStringLiteral("Hembra")); }),
         " Clientes.bActivo=true AND Mascotas.sSexo IN ('Hembra','Female','Fêmea')", {"Ana Ruiz/Misi"}},
        {"first quick filter without the active clause",
         with([](auto& f) { f.bInactivos = true; f.bSexo = true; f.sSexos = MascotaSexo::Words(QStringLiteral("Macho")); f.bTipo = true;
                            // The type clause comes out ahead of the sex clause, and with no
                            // active clause before it the condition must not open with AND.
                            f.sTipo = QStringLiteral("Criador"); }),
         " TipoCliente.sTipoCliente='Criador' AND Mascotas.sSexo IN ('Macho','Male')", {"Luis O'Neill/Rex", "Luis O'Neill/Tom"}},
    };
}

class ListSql : public ClinicFixture
{
};

QStringList listed(const QString& sql)
{
    // The outer index is the column and the inner one the row: rows[1] holds the client names and
    // rows[10] the pet names, so moving columns in Build's SELECT breaks this helper.
    const AdoRows rows = G::Ado().GetRows(sql);
    QStringList out;
    if (rows.isEmpty())
        return out;
    for (int r = 0; r < rows[0].size(); ++r)
        out << rows[1][r].toString() + QStringLiteral("/") + rows[10][r].toString();
    return out;
}

TEST_P(ListSql, FilterStatesGiveTheirConditionAndRows)
{
    for (const FilterCase& c : filterCases()) {
        EXPECT_EQ(ClientesMascotasSql::Where(c.filter), QString::fromUtf8(c.where)) << c.label;
        QStringList rows = listed(ClientesMascotasSql::Build(c.filter));
        // Rows of one client come in the engine's order.
        QStringList expected = c.rows;
        EXPECT_EQ(rows.size(), expected.size()) << c.label;
        // Sorting both sides leaves the order of the clients unchecked here too; the test of the
        // sizes looks at that.
        std::sort(rows.begin(), rows.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rows, expected) << c.label;
    }
}

// Each session stores the sex in its own language: the filter taken from a
// row in any of them lists the pets stored in all three.
TEST_P(ListSql, TheSexFilterMatchesTheWordOfEveryLanguage)
{
    CAdo& ado = G::Ado();
    ado.Execute(QStringLiteral("INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, sSexo) VALUES ('Lady', 1, 1, 'Female')"));
    ado.Execute(QStringLiteral("INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, sSexo) VALUES ('Nina', 2, 1, 'Fêmea')"));
    ado.Execute(QStringLiteral("INSERT INTO Mascotas (sMascota, nIdCliente, bActivo, sSexo) VALUES ('Duke', 2, 1, 'Male')"));
    const QStringList females{"Ana Ruiz/Lady", "Ana Ruiz/Misi", "Luis O'Neill/Nina"};
    const QStringList males{"Ana Ruiz/Toby", "Luis O'Neill/Duke", "Luis O'Neill/Rex", "Luis O'Neill/Tom"};
    // "female" in small letters must find the same words as "Female". The last case gives a
    // condition on the typed word alone, which no pet holds, so nothing is listed.
    const struct { const char* cell; QStringList rows; } cases[] = {
        {"Hembra", females}, {"Female", females}, {"Fêmea", females}, {"female", females},
        {"Macho", males}, {"Male", males},
        // A word that is no sex stands for itself.
        {"Hermafrodita", {}},
    };
    for (const auto& c : cases) {
        ClientesMascotasFiltro f;
        f.bSexo = true;
        f.sSexos = MascotaSexo::Words(QString::fromUtf8(c.cell));
        QStringList rows = listed(ClientesMascotasSql::Build(f));
        std::sort(rows.begin(), rows.end());
        QStringList expected = c.rows;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rows.join(','), expected.join(',')) << c.cell;
    }
}

TEST_P(ListSql, SizesCapTheJoinedRowsNewestClientFirst)
{
    // Four rows fit under each cap, so this loop proves the text and the order; the cap itself is
    // proved by the inserts further down.
    const struct { int size; const char* top; int rows; } cases[] = {{0, "", 4}, {1, "Top 50", 4}, {2, "Top 10", 4}};
    for (const auto& c : cases) {
        ClientesMascotasFiltro f;
        f.nTamano = c.size;
        const QString sql = ClientesMascotasSql::Build(f);
        // Size 0 puts an empty text between the two literals, so two blanks after DISTINCT are
        // expected there.
        EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT DISTINCT ") + QString::fromLatin1(c.top) + QStringLiteral(" Clientes.nIdCliente AS [IdC],")))
            << sql.left(60).toStdString();
        EXPECT_TRUE(sql.endsWith(QStringLiteral(" ORDER BY Clientes.nIdCliente DESC")));
        const QStringList rows = listed(sql);
        // Stops the test on a wrong count, because first() must not be called on an empty list.
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_TRUE(rows.first().startsWith(QStringLiteral("Luis")));
    }
    // Twelve clients without pets add one row each: 4 + 12 = 16 active rows, which Top 10 cuts to
    // 10.
    for (int i = 0; i < 12; ++i)
        G::Ado().Execute(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('Nuevo %1', 1)").arg(i));
    ClientesMascotasFiltro f;
    f.nTamano = 2;
    EXPECT_EQ(listed(ClientesMascotasSql::Build(f)).size(), 10);
}

TEST(ListHandOver, TheListsConditionIsHandedOverWhole)
{
    ClientesMascotasFiltro f;
    f.sCliente = QStringLiteral("x ORDER BY y");
    // The words ORDER BY sit inside the quoted name, so they must not be taken for the end of the
    // condition. The leading blank that Where writes is gone from the result.
    EXPECT_EQ(HandOver::Condition(ClientesMascotasSql::Where(f)),
              QStringLiteral("Clientes.bActivo=true AND Clientes.sCliente LIKE 'x ORDER BY y%'"))
        << "the literal stays whole";
}

INSTANTIATE_TEST_SUITE_P(Engines, ListSql, ::testing::Values(qint16(0), qint16(1)));

} // namespace
