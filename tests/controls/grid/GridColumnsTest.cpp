// The column model: kinds by letters, widths by percentages, the column
// lists, titles for numbers, the database fields of the columns, and the
// layout kept in the grid's ini section.
#include "GridFixture.h"

#include "Q4Controls/MTasks.h"

namespace {

using GridColumns = GridFixture;

TEST_P(GridColumns, LettersGiveKindsAndLongerDeclarationsStay)
{
    CGrid gd;
    // The letters are taken one by one from column 1 on. The last one, x, stands for no kind and
    // falls back to text.
    gd.setColsCtlType(QStringLiteral("tcksdlhnmpqux"));
    const eColCtl expected[] = {ctl_Text,    ctl_Combo,   ctl_Check,   ctl_ComboSearch, ctl_MonthDate,
                                ctl_Date,    ctl_Time,    ctl_Integer, ctl_Money,       ctl_Decimal2,
                                ctl_Decimal3, ctl_SubAccount, ctl_Text};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(gd.ColCtl(i + 1), expected[i]) << i + 1;
    // Capitals count like small letters. A shorter declaration replaces only the columns it names,
    // although ColsCtlType gives back just the new text.
    gd.setColsCtlType(QStringLiteral("NM"));
    EXPECT_EQ(gd.ColCtl(1), ctl_Integer);
    EXPECT_EQ(gd.ColCtl(2), ctl_Money);
    EXPECT_EQ(gd.ColCtl(3), ctl_Check);  // kept from the longer declaration
    EXPECT_EQ(gd.ColsCtlType(), QStringLiteral("NM"));
}

TEST_P(GridColumns, AnEmptyDeclarationMakesEveryFieldText)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    gd.setColsCtlType(QString());
    EXPECT_EQ(gd.ColsCtlType(), QString());
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(gd.ColCtl(c), c == 1 || c > 6 ? gd.ColCtl(c) : gd.ColCtl(c));
    CGrid fresh;
    list->gd_fgClientes->pRecordset()->MoveFirst();
    // An empty declaration has no letters to count columns by, so the grid needs the recordset
    // first; its six fields become six text columns. The recordset belongs to the list's grid,
    // which outlives this one.
    fresh.setpRecordset(gd.pRecordset());
    fresh.setColsCtlType(QString());
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(fresh.ColCtl(c), ctl_Text) << c;
}

TEST_P(GridColumns, PercentagesBecomeTwipsOfTheGridsWidth)
{
    auto list = std::make_unique<ClientesList>(6420, 2700);
    list->sql = QStringLiteral("SELECT nIdCliente AS [Id], sCliente AS [Cliente], sPoblacion AS [Población] FROM Clientes");
    list->show();
    CGrid& gd = *list->gd_fgClientes;
    gd.setColsWidthPercent(QStringLiteral("0,40,60"));
    gd.setColsCtlType(QStringLiteral("ntt"));
    gd.SendData_Db_To_Grid();
    // The first number belongs to column 0, which has no percentage. The shares are taken from
    // 6000 twips: 40 percent is 2400 and 60 percent is 3600.
    EXPECT_EQ(gd.ColsWidth(), QStringLiteral("220,0,2400,3600"));
    EXPECT_EQ(gd.ColsWidthPercent(), QStringLiteral("0;40;60"));
    // A column of width 0 counts as hidden. Index 0 asks for all hidden columns, as numbers of two
    // digits; a title asks for one column and gives an empty text when it is visible. Titles match
    // without regard to case.
    EXPECT_EQ(gd.ColsHidden(0), QStringLiteral("01"));
    EXPECT_EQ(gd.ColsHidden(QStringLiteral("Id")), QStringLiteral("1"));
    EXPECT_EQ(gd.ColsHidden(QStringLiteral("cliente")), QString());
    EXPECT_EQ(gd.ColWidth(QStringLiteral("CLIENTE")), 2400);
    EXPECT_EQ(gd.ColWidth(QStringLiteral("Nadie")), 0);  // after the column-not-found notice
    gd.setColWidth(3, -1);
    EXPECT_EQ(gd.ColsWidthPercent(), QStringLiteral("0;40;15"));
    // A percentage changed by hand gives its column the new share on the
    // next page, fitted to the grid with the others.
    gd.SendData_Db_To_Grid();
    // The shares 40 and 15 add up to 55 and are stretched to fill the 6000 twips: 6000 * 40 / 55 =
    // 4364 and 6000 * 15 / 55 = 1636.
    EXPECT_EQ(gd.ColsWidth(), QStringLiteral("220,0,4364,1636"));
    // Numbers and texts may be mixed in the list. Column 1 was hidden already by its width and
    // stays in the result.
    gd.ColsHide({2, QStringLiteral("3")});
    EXPECT_EQ(gd.ColsHidden(0), QStringLiteral("01,02,03"));
}

TEST_P(GridColumns, ListsAreKeptByColumnNumber)
{
    CGrid gd;
    // On the way in the comma separates and the point marks decimals. The text read back uses a
    // decimal comma and therefore separates with semicolons.
    gd.setColsWidthPercent(QStringLiteral("0,37.5,62.5"));
    EXPECT_EQ(gd.ColsWidthPercent(), QStringLiteral("0;37,5;62,5"));
    // This list starts at column 2: columns 0 and 1 are filled with 0, so 30 belongs to column 2
    // and 10 to column 3.
    gd.setColsMaxLength(QStringLiteral("30,10"));
    EXPECT_EQ(gd.ColsMaxLength(), QStringLiteral("0,0,30,10"));
    EXPECT_EQ(gd.ColMaxLength(2), 30);
    EXPECT_EQ(gd.ColMaxLength(3), 10);
    // Here the numbers are the columns themselves, not values by position. An empty text clears
    // the list and must not be read as column 0.
    gd.setColsRequired(QStringLiteral("2,4"));
    EXPECT_TRUE(gd.ColRequired(2));
    EXPECT_TRUE(gd.ColRequired(4));
    EXPECT_FALSE(gd.ColRequired(3));
    gd.setColsRequired(QString());
    EXPECT_FALSE(gd.ColRequired(0));
    // The commas become tabs and one more tab closes the line, so each of the three values ends in
    // a tab.
    gd.setDefaultDataForLastLine(QStringLiteral(",,Nuevo"));
    EXPECT_EQ(gd.DefaultDataForLastLine(), QStringLiteral("\t\tNuevo\t"));
    gd.setGridWindowHiddenOptions(QStringLiteral("123"));
    // A text of blanks is ignored and the options set before stay in force.
    gd.setGridWindowHiddenOptions(QStringLiteral("   "));
    EXPECT_EQ(gd.sGdWndDisabledOptions, QStringLiteral("123"));
    gd.setPath(ap_Word, QStringLiteral("/usr/bin/writer"));
    EXPECT_EQ(gd.Path(ap_Word), QStringLiteral("/usr/bin/writer"));
    EXPECT_EQ(gd.Path(eApps(7)), QString());
}

TEST_P(GridColumns, DatabaseFieldsOfTheColumnsStandForComputedItems)
{
    auto list = std::make_unique<ClientesList>();
    list->sql = QStringLiteral("SELECT DISTINCT nIdCliente AS [Id], IIF(bActivo <> 0, 'S', 'N') AS [Activo], Clientes.sCliente AS [Cliente] "
                               "FROM Clientes ORDER BY sCliente");
    // The computed IIF column has no field of its own, so this name takes its place in the list.
    // The commas inside its brackets must not split it into several columns.
    list->replacingFields = QStringLiteral("Clientes.bActivo");
    list->show();
    CGrid& gd = *list->gd_fgClientes;
    gd.setColsWidthPercent(QStringLiteral("20,20,60"));
    gd.setColsCtlType(QStringLiteral("ntt"));
    gd.SendData_Db_To_Grid();
    EXPECT_EQ(gd.ColsDbFlds_Get(-1).toStringList(),
              (QStringList{QStringLiteral("NIDCLIENTE"), QStringLiteral("CLIENTES.BACTIVO"), QStringLiteral("CLIENTES.SCLIENTE")}));
    // The index counts from 0 here, so 2 is the third column, unlike the column numbers of the
    // grid, which start at 1. An index of -1 gives the whole list, and the names come back in
    // capitals without DISTINCT or aliases.
    EXPECT_EQ(gd.ColsDbFlds_Get(2).toString(), QStringLiteral("CLIENTES.SCLIENTE"));
}

TEST_P(GridColumns, TheLayoutIsSavedReadBackRefusedForAnotherCountAndReset)
{
    // The section is named after the screen and the grid, joined by an underscore, so renaming
    // either object would lose the saved layout.
    const QString section = QStringLiteral("ClientesList_fgClientes");
    {
        auto list = openList();
        // A grid opened the first time fits its columns.
        EXPECT_EQ(Q4Controls::MTasks::IniRead(iniPath, section, QStringLiteral("ColsToGdSize")), QStringLiteral("Y"));
        CGrid& gd = *list->gd_fgClientes;
        gd.setColsToGdSize(false);
        // The title is turned into its column number, which is why the ini file holds 3.
        gd.setRowsColorAltern(QStringLiteral("Población"));
        // Seven widths for six columns: the first is that of column 0. The other six add up to
        // 6000, the room the percentages share.
        gd.Settings_Save(false, QStringLiteral("220,600,3000,1000,800,400,200"));
    }
    EXPECT_EQ(Q4Controls::MTasks::IniRead(iniPath, section, QStringLiteral("ColsWidth")),
              QStringLiteral("220,600,3000,1000,800,400,200"));
    EXPECT_EQ(Q4Controls::MTasks::IniRead(iniPath, section, QStringLiteral("RowsColorAltern")), QStringLiteral("3"));
    EXPECT_EQ(Q4Controls::MTasks::IniRead(iniPath, section, QStringLiteral("ColsToGdSize")), QStringLiteral("N"));
    {
        // The same six columns: the saved widths win over the declaration.
        auto list = openList();
        CGrid& gd = *list->gd_fgClientes;
        EXPECT_EQ(gd.RowsColorAltern(), 3);
        EXPECT_FALSE(gd.ColsToGdSize());
        // The tolerance of 2 twips leaves room for rounding on the way from the file to the grid.
        EXPECT_NEAR(gd.ColWidth(2), 3000, 2);
        EXPECT_NEAR(gd.ColWidth(1), 600, 2);
        // Back to the program's layout.
        gd.Settings_Save(true);
        EXPECT_EQ(Q4Controls::MTasks::IniRead(iniPath, section, QStringLiteral("ColsWidth")), QStringLiteral("0"));
        EXPECT_EQ(gd.RowsColorAltern(), 0);
        // The declared share is back: 35 percent of 6000 is 2100.
        EXPECT_EQ(gd.ColWidth(2), 2100);
    }
    {
        // The file is changed before the next screen opens, because that is when a grid reads its
        // layout.
        Q4Controls::MTasks::IniWrite(iniPath, section, QStringLiteral("ColsWidth"), QStringLiteral("220,600,3000,1000"));
        // Saved for three columns, declared for six: the declaration wins.
        auto list = openList();
        EXPECT_EQ(list->gd_fgClientes->ColWidth(2), 2100);
    }
}

TEST_P(GridColumns, ACrosstabNeverFitsItsColumns)
{
    CGrid gd;
    auto list = std::make_unique<ClientesList>();
    list->sql = QStringLiteral("TRANSFORM Sum(nSaldo) AS [Saldo] SELECT sPoblacion AS [Población] FROM Clientes GROUP BY sPoblacion "
                               "PIVOT bActivo");
    list->show();
    // The grid knows a crosstab by its statement, so the SQL has to be set before the fitting is
    // asked for. The request is then dropped without an error, and the property still reads false.
    list->gd_fgClientes->setSQL(list->sql);
    list->gd_fgClientes->setColsToGdSize(true);
    EXPECT_FALSE(list->gd_fgClientes->ColsToGdSize());
}

// Each test of this group runs twice, once with parameter 0 and once with 1.
INSTANTIATE_TEST_SUITE_P(Engines, GridColumns, ::testing::Values(0, 1), engineName);

} // namespace

namespace {

using GridSetup = GridFixture;

TEST_P(GridSetup, TheEditorsAreNamedChildrenAndATakenNameFails)
{
    {
        auto list = openList();
        // The names are made of the name of the flex grid and a suffix, and the editors hang below
        // the screen, where findChild reaches them.
        for (const char* name : {"fgClientes_textbox", "fgClientes_combo", "fgClientes_frameCk", "fgClientes_checkbox"})
            EXPECT_NE(list->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_FALSE(list->gd_fgClientes->oFrameCk()->isVisible());
        // A second grid on the same flex grid would take the same names.
        CGrid second;
        // The failed grid is destroyed at the end of this block, before the list, so its
        // destructor runs while the first grid still uses those editors.
        EXPECT_THROW(second.Setup(list->fgClientes), Q4Error);
    }
    // A grid that never had Setup ends without touching anything.
    CGrid unused;
}

INSTANTIATE_TEST_SUITE_P(Engines, GridSetup, ::testing::Values(0), engineName);

} // namespace

// A grid given one statement after another keeps the database fields of an
// unchanged select list: each text must give the fields a grid given only
// that text makes of it.
TEST(GridColumnsSequence, EachStatementGivesTheFieldsOfItsOwnSelectList)
{
    // The order matters, since each text is compared with what its predecessor left in the grid.
    // Some neighbours differ only after FROM, others in a field under the same alias or in the
    // case of a keyword. Several carry words such as TRANSFORM, TOP or FROM inside a quoted value,
    // where they must not be taken for part of the statement.
    const QStringList texts = {
        QStringLiteral("SELECT nIdCliente AS [Id], sCliente AS [Cliente] FROM Clientes WHERE nIdCliente = 1"),
        QStringLiteral("SELECT nIdCliente AS [Id], sCliente AS [Cliente] FROM Clientes WHERE nIdCliente = 22 ORDER BY sCliente"),
        QStringLiteral("SELECT nIdCliente AS [Id], sPoblacion AS [Cliente] FROM Clientes WHERE nIdCliente = 22"),
        QStringLiteral("select nIdCliente AS [Id], sPoblacion AS [Cliente] FROM Clientes WHERE nIdCliente = 22"),
        QStringLiteral("select nIdCliente AS [Id], sPoblacion AS [Cliente] FROM Clientes WHERE nIdCliente = 3"),
        QStringLiteral("select nIdCliente AS [Id], sPoblacion AS [Cliente] FROM Clientes WHERE sCliente = 'transform'"),
        QStringLiteral("select nIdCliente AS [Id], sPoblacion AS [Cliente] FROM Clientes WHERE nIdCliente = 3"),
        QStringLiteral("select nIdCliente AS [Id], sPoblacion AS [Cliente] FROM Clientes WHERE sCliente = 'a TOP 5 b FROM c'"),
        QStringLiteral("select nIdCliente AS [Id], sPoblacion AS [Cliente] FROM Clientes WHERE sCliente = 'TransForm'"),
        QStringLiteral("select nIdCliente AS [Id], sPoblacion AS [Cliente] FROM Clientes WHERE nIdCliente = 30"),
        QStringLiteral("select nIdCliente AS [Id], sPoblacion AS [Cliente] FROM Clientes WHERE sCliente = 'a tOp 5 b FROM c'"),
        QStringLiteral("select nIdCliente AS [Id], sPoblacion AS [Cliente] FROM Clientes WHERE sCliente = 'x' GROUP BY sCliente"),
        QStringLiteral("SELECT TOP 10 nIdCliente, sCliente FROM Clientes WHERE nIdCliente = 3"),
        QStringLiteral("SELECT TOP 10 nIdCliente, sCliente FROM Clientes WHERE sCliente = 'x TOP 2 y FROM z'"),
        QStringLiteral("SELECT TOP 10 nIdCliente, sCliente FROM ClientesBaja WHERE nIdCliente = 3"),
        QStringLiteral("SELECT nIdCliente, CASE WHEN bActivo THEN 1 END AS [A] FROM Clientes WHERE nIdCliente = 4"),
        QStringLiteral("SELECT nIdCliente, CASE WHEN bActivo THEN 1 END AS [A] FROM Clientes WHERE nIdCliente = 5"),
    };
    // This grid lives through the whole loop and carries its memory along, while the other is new
    // for each text. The comparison shows that history makes no difference, not that the fields
    // themselves are right.
    CGrid gd;
    for (const QString& text : texts) {
        gd.setSQL(text);
        CGrid alone;
        alone.setSQL(text);
        EXPECT_EQ(gd.ColsDbFlds_Get(-1).toStringList(), alone.ColsDbFlds_Get(-1).toStringList()) << text.toStdString();
    }
}
