// The grid's SQL (rebuilt with a limit, a condition and an order; titles in
// the language in use), the find within the record set and the order by a
// column, and the filter of the options window.
#include "GridFixture.h"

#include <QSignalSpy>

namespace {

using GridSql = GridFixture;

// The grid needs no screen here, because SQL_Builder works only on the texts passed in. An empty
// limit, condition or order keeps what the SQL already has: the first case changes TOP and ORDER
// BY but keeps bActivo = 1, and the second changes only the condition.
TEST_P(GridSql, TheBuilderReplacesLimitConditionAndOrder)
{
    CGrid gd;
    struct Case
    {
        const char* sql;
        // The limit carries its keyword and a leading space (" TOP 5"), while the condition and
        // the order come without WHERE and ORDER BY, which the builder writes itself.
        const char* top;
        const char* where;
        const char* order;
        // Compared character by character, so the doubled and trailing blanks count. In the
        // DISTINCT case the word is taken out of the order, which leaves two blanks after ORDER
        // BY.
        const char* expected;
    };
    const Case cases[] = {
        {"SELECT TOP 10 nIdCliente AS [Id] FROM Clientes WHERE bActivo = 1 ORDER BY sCliente", " TOP 5", "", "nIdCliente DESC",
         "SELECT TOP 5 nIdCliente AS [Id] FROM Clientes  WHERE bActivo = 1  ORDER BY nIdCliente DESC"},
        {"SELECT TOP 10 nIdCliente AS [Id] FROM Clientes WHERE bActivo = 1 ORDER BY sCliente", "", "nSaldo > 0", "",
         "SELECT TOP 10 nIdCliente AS [Id] FROM Clientes  WHERE nSaldo > 0  ORDER BY sCliente"},
        {"SELECT nIdCliente AS [Id] FROM Clientes", " TOP 3", "", "",
         "SELECT TOP 3 nIdCliente AS [Id] FROM Clientes  "},
        {"SELECT sPoblacion AS [Población], COUNT(*) AS [N] FROM Clientes GROUP BY sPoblacion ORDER BY sPoblacion", "", "", "",
         "SELECT sPoblacion AS [Población], COUNT(*) AS [N] FROM Clientes   ORDER BY sPoblacion"},
        {"SELECT DISTINCT sPoblacion AS [Población] FROM Clientes", "", "", "DISTINCT sPoblacion",
         "SELECT DISTINCT sPoblacion AS [Población] FROM Clientes   ORDER BY  sPoblacion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(gd.SQL_Builder(QString::fromUtf8(c.sql), QString::fromUtf8(c.top), QString::fromUtf8(c.where),
                                 QString::fromUtf8(c.order)),
                  QString::fromUtf8(c.expected));
    }
}

// Only the bracketed aliases change. The column names and the ORDER BY stay as they are, and Id,
// for which no translation is added, reads the same in both languages.
TEST_P(GridSql, AliasesAreTranslatedInTheLanguageInUse)
{
    addTranslation("Cliente", "Client");
    addTranslation("Población", "Town");
    const QString sql = QStringLiteral("SELECT nIdCliente AS [Id], sCliente AS [Cliente], sPoblacion AS [Población] FROM Clientes "
                                       "ORDER BY sCliente");
    struct Case
    {
        const char* lang;
        QStringList aliases;
        const char* translated;
    };
    const Case cases[] = {
        {"es", {"Id", "Cliente", "Población"}, "SELECT nIdCliente AS [Id], sCliente AS [Cliente], sPoblacion AS [Población] FROM Clientes ORDER BY sCliente"},
        {"en", {"Id", "Client", "Town"}, "SELECT nIdCliente AS [Id], sCliente AS [Client], sPoblacion AS [Town] FROM Clientes ORDER BY sCliente"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        ado.setLang(QString::fromLatin1(c.lang));
        // A new grid for each language, so that vColsAliases holds nothing from the pass before.
        CGrid gd;
        gd.ColsAliases_Set(sql);
        EXPECT_EQ(gd.vColsAliases, c.aliases);
        // SQL_Lang gets a copy, so each pass starts from the same Spanish text.
        QString s = sql;
        EXPECT_EQ(gd.SQL_Lang(s), QString::fromUtf8(c.translated));
    }
    // The last case leaves "en" set, so the language is put back.
    ado.setLang(QStringLiteral("es"));
}

// An empty answer from the screen is not kept: two calls to SQL() leave displays at 2, and once
// the screen has a text the next call returns it.
TEST_P(GridSql, TheScreensSqlIsAskedForUntilItGivesOne)
{
    auto list = std::make_unique<ClientesList>();
    list->sql.clear();
    list->show();
    CGrid& gd = *list->gd_fgClientes;
    EXPECT_EQ(gd.SQL(), QString());
    EXPECT_EQ(gd.SQL(), QString());
    EXPECT_EQ(list->displays, 2);
    list->sql = ClientesList::defaultSql();
    EXPECT_EQ(gd.SQL(), ClientesList::defaultSql());
    // A grouped SQL switches the grid's own find and order off.
    gd.setEnable_Internal_FFO_Operations(true);
    // The keyword is in lower case on purpose of the check: a grouped SQL must be recognised
    // whatever its case.
    gd.setSQL(QStringLiteral("SELECT sPoblacion AS [P] FROM Clientes group by sPoblacion"));
    gd.setSQL(QStringLiteral("SELECT sPoblacion AS [P] FROM Clientes group by sPoblacion"));
    EXPECT_FALSE(gd.Enable_Internal_FFO_Operations());
}

using GridFind = GridFixture;

// The cases share one grid and depend on their order, since each find starts from the selection
// the previous one left. "cliente 000005" gives 5, then 12, then 5 again; "no" gives 9 only
// because 7 is still selected after the failed find before it.
TEST_P(GridFind, FindsByKindFromTheRowAfterTheSelectedOne)
{
    // The null balance matters for the "abc" case: that text is searched as 0, and a null must not
    // match it.
    ado.Execute(QStringLiteral("UPDATE Clientes SET sCliente = 'O''Brien', nSaldo = NULL WHERE nIdCliente = 20"));
    // Gives clients 5 and 12 the same name, so that repeating a find has a second record to move
    // on to.
    ado.Execute(QStringLiteral("UPDATE Clientes SET sCliente = 'Cliente 000005' WHERE nIdCliente = 12"));
    auto list = std::make_unique<ClientesList>();
    list->sql = QStringLiteral("SELECT nIdCliente AS [Id], sCliente AS [Cliente], sPoblacion AS [Población], nSaldo AS [Saldo], "
                               "bActivo AS [Activo], dAlta AS [Alta] FROM Clientes ORDER BY nIdCliente");
    list->show();
    CGrid& gd = *list->gd_fgClientes;
    gd.SendData_Db_To_Grid();
    struct Case
    {
        // Either the alias or the column's number counted from 1: "Cliente" and 2 are the same
        // column. An unknown alias finds nothing.
        QVariant col;
        const char* text;
        // With complete the whole text must match, and with internal it may stand anywhere, as
        // "000007" does in "Cliente 000007". With neither, the value must start with the text;
        // case is ignored in all these finds.
        bool complete;
        bool internal;
        qint32 found;  // the id found, 0 none
    };
    const Case cases[] = {
        {QStringLiteral("Cliente"), "cliente 000005", false, false, 5},
        {2, "CLIENTE 000005", true, false, 12},    // the same text again: the next one
        {2, "cliente 000005", false, false, 5},    // and round to the first
        {2, "o'brien", false, false, 20},          // an apostrophe in the text
        {2, "%brie", false, false, 20},            // the LIKE wildcards of the text
        {2, "000007", false, true, 7},
        {2, "000007", false, false, 0},            // starts with: none
        {QStringLiteral("Activo"), "no", false, false, 9},   // after 7, the next inactive one
        {QStringLiteral("Activo"), "Sí", false, false, 10},
        {QStringLiteral("Saldo"), "6,25", false, false, 5},  // the suite's decimal comma
        {QStringLiteral("Saldo"), "abc", false, false, 0},   // no number: 0, no client has 0
        {QStringLiteral("Alta"), "06/01/2024", false, false, 5},
        {QStringLiteral("Nadie"), "x", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const qint32 position = gd.FFO_Find(c.col, QString::fromUtf8(c.text), c.complete, c.internal);
        if (c.found == 0) {
            EXPECT_EQ(position, 0);
            continue;
        }
        EXPECT_EQ(gd.nId(rp_Current), c.found);
        EXPECT_EQ(position, c.found);  // ordered by id: the position is the id
    }
}

// With 23 records and the last one in row 8, the page runs from 16 to 23. The end of the list
// fills the page instead of leaving one record above the one found, which would put 22 first.
TEST_P(GridFind, TheLastRecordShowsTheLastPageAndTheFirstTheFirst)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    EXPECT_EQ(gd.FFO_Find(2, QStringLiteral("Cliente 000023")), 23);
    EXPECT_EQ(fg.RowData(1), 16);
    EXPECT_EQ(gd.Row(), 8);
    EXPECT_EQ(gd.FFO_Find(2, QStringLiteral("Cliente 000001")), 1);
    EXPECT_EQ(fg.RowData(1), 1);
    EXPECT_EQ(gd.Row(), 1);
    // The page showing is 1 to 8, so 12 lies outside it and a new page is loaded from 11.
    EXPECT_EQ(gd.FFO_Find(2, QStringLiteral("Cliente 000012")), 12);
    EXPECT_EQ(fg.RowData(1), 11);  // one record of context above
    EXPECT_EQ(gd.Row(), 2);
}

TEST_P(GridFind, OrderingTwiceTurnsTheListAndKeepsTheSelection)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    // Client 4 is neither first nor last in either direction, so a selection that fell back to an
    // end of the list would be noticed.
    gd.nId_Go(go_Selected, 4);
    gd.FFO_OrderBy(2);
    // The comparison is case-sensitive: the column name comes back in capitals in the new clause.
    EXPECT_TRUE(gd.SQL().endsWith(QStringLiteral("ORDER BY SCLIENTE DESC")));
    EXPECT_EQ(gd.nId(rp_Current), 4);
    EXPECT_EQ(gd.nId(rp_FirstInRs), 23);
    gd.FFO_OrderBy(2);
    EXPECT_TRUE(gd.SQL().endsWith(QStringLiteral("ORDER BY SCLIENTE ASC")));
    EXPECT_EQ(gd.nId(rp_FirstInRs), 1);
    EXPECT_EQ(gd.nId(rp_Current), 4);
    gd.OrderBy_Remove();
    EXPECT_FALSE(gd.SQL().contains(QStringLiteral("ORDER BY")));
}

// Under TOP 5 another order would choose other records instead of rearranging the same five, and a
// single record has nothing to rearrange. In both lists FFO_OrderBy must leave the SQL untouched.
TEST_P(GridFind, ListsCutByTopAndListsOfOneRecordAreNotOrdered)
{
    const char* sqls[] = {
        "SELECT TOP 5 nIdCliente AS [Id], sCliente AS [Cliente], sPoblacion AS [Población], nSaldo AS [Saldo], "
        "bActivo AS [Activo], dAlta AS [Alta] FROM Clientes ORDER BY sCliente",
        "SELECT nIdCliente AS [Id], sCliente AS [Cliente], sPoblacion AS [Población], nSaldo AS [Saldo], "
        "bActivo AS [Activo], dAlta AS [Alta] FROM Clientes WHERE nIdCliente = 3 ORDER BY sCliente",
    };
    for (const char* sql : sqls) {
        SCOPED_TRACE(sql);
        auto list = std::make_unique<ClientesList>();
        list->sql = QString::fromUtf8(sql);
        list->show();
        CGrid& gd = *list->gd_fgClientes;
        gd.SendData_Db_To_Grid();
        // Read after the load, so that only a change made by FFO_OrderBy can make the texts
        // differ.
        const QString before = gd.SQL();
        gd.FFO_OrderBy(2);
        EXPECT_EQ(gd.SQL(), before);
    }
}

TEST_P(GridFind, AFilterNarrowsTheScreensConditionAndReplacesAnEarlierFilter)
{
    auto list = std::make_unique<ClientesList>();
    // Puts the screen's own condition in front of the order. It relies on the default SQL having
    // an ORDER BY; without one nothing would be replaced and the count would cover all clients.
    list->sql.replace(QStringLiteral(" ORDER BY"), QStringLiteral(" WHERE sPoblacion = 'Vigo' ORDER BY"));
    list->show();
    CGrid& gd = *list->gd_fgClientes;
    gd.SendData_Db_To_Grid();
    const qint32 vigo = gd.RecordsQy();
    EXPECT_GT(vigo, 2);
    gd.FFO_Apply(QString(), QStringLiteral("bActivo = 0"), QString());
    const qint32 inactiveInVigo = gd.RecordsQy();
    EXPECT_LT(inactiveInVigo, vigo);
    EXPECT_GT(inactiveInVigo, 0);
    // If this filter were added to the earlier one, the two would exclude each other and the count
    // would be 0. The expected difference also needs every Vigo client to have a value in bActivo.
    gd.FFO_Apply(QString(), QStringLiteral("bActivo <> 0"), QString());
    EXPECT_EQ(gd.RecordsQy(), vigo - inactiveInVigo);
    gd.FFO_Apply(QStringLiteral(" TOP 1"), QString(), QString());
    EXPECT_EQ(gd.RecordsQy(), 1);
    // Three empty texts remove both the limit and the filter, but the Vigo condition remains, so
    // the first count returns.
    gd.FFO_Apply(QString(), QString(), QString());
    EXPECT_EQ(gd.RecordsQy(), vigo);
}

// Both suite names are aliases of GridFixture, yet each needs its own instantiation for its tests
// to run. Every test runs twice, with parameters 0 and 1, and engineName supplies the suffix of
// the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, GridSql, ::testing::Values(0, 1), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, GridFind, ::testing::Values(0, 1), engineName);

} // namespace
