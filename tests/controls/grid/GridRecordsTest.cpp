// Record operations: the events a request raises on read-only, editable and
// disabled grids, the refresh that follows, the required columns and the
// open-cell rules; and a row written to its table and read back.
#include "GridFixture.h"

#include "Frm.h"
#include "VbConvert.h"

#include <QSignalSpy>

namespace {

using GridRecords = GridFixture;

TEST_P(GridRecords, AGridWithoutRowsTakesNoButton)
{
    // Shown but never filled, so there is no record for a button to act on.
    auto list = std::make_unique<ClientesList>();
    list->show();
    EXPECT_FALSE(list->gd_fgClientes->DoActionButtons(4));
    EXPECT_TRUE(list->operations.isEmpty());
}

TEST_P(GridRecords, RequestsOnReadOnlyEditableAndDisabledGrids)
{
    // One request and its expected outcome. raised is compared as a prefix, so "edit:1:" accepts
    // whatever follows the second colon.
    struct Case
    {
        const char* name;
        bool editable;
        bool enabled;
        CGrid::eGridAction action;
        const char* raised;  // the operation noted, empty for none
    };
    // Consulting still works on a disabled grid, while editing and deleting raise nothing there.
    // On an editable grid Edit raises no event either, because it opens the cell editor instead.
    const Case cases[] = {
        {"edit", false, true, CGrid::Edit, "edit:1:"},
        {"consult", false, true, CGrid::Consult, "consult:1:"},
        {"delete", false, true, CGrid::Delete, "delete:1"},
        {"disabled consult", false, false, CGrid::Consult, "consult:1:"},
        {"disabled edit", false, false, CGrid::Edit, ""},
        {"disabled delete", false, false, CGrid::Delete, ""},
        {"editable edit opens the editor", true, true, CGrid::Edit, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, so that noted operations and an open editor do not carry over
        // to the next one.
        auto list = openList();
        CGrid& gd = *list->gd_fgClientes;
        gd.setEditableCells(c.editable);
        gd.setEnabled(c.enabled);
        gd.DoAction(c.action);
        if (*c.raised == 0)
            EXPECT_TRUE(list->operations.isEmpty()) << list->operations.join(QLatin1Char(' ')).toStdString();
        else
            EXPECT_TRUE(list->operations.size() == 1 && list->operations[0].startsWith(QLatin1String(c.raised)))
                << list->operations.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(gd.Editing(), c.editable && c.action == CGrid::Edit);
    }
}

TEST_P(GridRecords, AnInsertOnAReadOnlyGridShowsTheNewRecordWhenTheFormComesBack)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    // Plays the part of the entry form: the record reaches the table while the event is being
    // handled, before DoAction returns.
    QObject::connect(&gd, &CGrid::evtRecInsert, list.get(), [this](qint32, bool&) {
        ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente, sPoblacion) VALUES ('Zeta', 'Vigo')"));
    });
    gd.DoAction(CGrid::AddNew);
    ASSERT_EQ(list->operations.value(0), QStringLiteral("insert:9"));  // the new-record row of the last page
    // The table already holds 24 records. The grid still says 23 because it has not fetched again,
    // only noted that a refresh is due.
    EXPECT_EQ(gd.RecordsQy(), 23);
    EXPECT_EQ(gd.nPendingRefresh(), -2);
    // Coming back to the form pays the pending refresh: the count rises, the new record (id 24,
    // following the 23 existing ones) becomes current, and the debt returns to 0.
    gd.FormCurrent_Activate();
    EXPECT_EQ(gd.RecordsQy(), 24);
    EXPECT_EQ(gd.nId(rp_Current), 24);
    EXPECT_EQ(gd.nPendingRefresh(), 0);
    // A failed edit owes nothing.
    list->answer = false;
    gd.DoAction(CGrid::Edit);
    EXPECT_EQ(gd.nPendingRefresh(), 0);
}

TEST_P(GridRecords, DeleteOnTheLastPageKeepsItFullAndTheNewRowRaisesNothing)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    // Deletes whatever record is current while the event is handled, so this also checks that the
    // grid has not moved before its handler runs.
    QObject::connect(&gd, &CGrid::evtRecDelete, list.get(), [this, &gd](qint32, bool&) {
        ado.Execute(QStringLiteral("DELETE FROM Clientes WHERE nIdCliente = %1").arg(gd.nId(rp_Current)));
    });
    gd.nId_Go(go_LastInRs);
    // The last row holds no record yet, so a delete requested there must not reach the handler
    // above.
    gd.Page_RowSelect(fg.Rows() - 1);  // the new-record row
    gd.DoAction(CGrid::Delete);
    EXPECT_TRUE(list->operations.isEmpty());
    gd.Page_RowSelect(5);
    // Read before the delete, because the refresh puts another record in this row.
    const qint32 deleted = gd.nId(rp_Current);
    gd.DoAction(CGrid::Delete);
    ASSERT_EQ(list->operations.size(), 1);
    EXPECT_EQ(gd.RecordsQy(), 22);
    // The new-record row comes last, so the last record sits at Rows() - 2, which is row 8 of the
    // ten rows numbered 0 to 9.
    EXPECT_EQ(fg.RowData(fg.Rows() - 2), 22);  // the page still ends at the last record
    // One title row, eight records and the new-record row. Fetching again from the same first
    // record would leave only seven, so the page has to start one record earlier.
    EXPECT_EQ(fg.Rows(), 1 + 8 + 1);
    for (qint32 r = 1; r < fg.Rows() - 1; ++r)
        EXPECT_NE(fg.TextMatrix(r, 1).toInt(), deleted);
}

TEST_P(GridRecords, RequiredColumnsAndRequestsDuringAHandler)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    gd.setColsRequired(QStringLiteral("3"));
    // A new row waits silently for its required cells.
    gd.DoAction(CGrid::AddNew);
    EXPECT_TRUE(list->operations.isEmpty());
    // A saved row with an empty required cell says which one.
    gd.nId_Go(go_FirstInRs);
    // Changes the cell on screen only. The table keeps its town, so the refusal below must come
    // from the grid's text.
    fg.setTextMatrix(gd.Row(), 3, QString());
    // Created after the AddNew request, so the single message counted below belongs to the edit.
    QSignalSpy said(&gd, &CGrid::evtMessageToParent);
    gd.DoAction(CGrid::Edit);
    EXPECT_TRUE(list->operations.isEmpty());
    ASSERT_EQ(said.count(), 1);
    EXPECT_TRUE(said.last().value(0).toString().endsWith(QStringLiteral("Población")));
    // A second request while the handler runs is dropped.
    gd.setColsRequired(QString());
    // The requirement had to be lifted first, as column 3 is still empty and would stop the edit
    // before any event. If the inner request were not dropped, each handler call would start
    // another and the recursion would not end.
    QObject::connect(&gd, &CGrid::evtRecEdit, list.get(), [&gd](qint32, qint32, bool&) { gd.DoAction(CGrid::Edit); });
    gd.DoAction(CGrid::Edit);
    EXPECT_EQ(list->operations.size(), 1);
}

TEST_P(GridRecords, OpenCellRulesAndTheCommitOfAnEditor)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    gd.setEditableCells(true);
    // Column 4 may be opened only while columns 2 and 3 of the same row have text.
    gd.ColsRequired_SetWhichInRowToOpenCell(4, QStringLiteral("2,3"));
    gd.setEditing(true);
    fg.setCol(4);
    EXPECT_FALSE(gd.EmptyColsRequiredToOpenCell_InRow());
    EXPECT_TRUE(gd.CurrentCellEditable());
    fg.setTextMatrix(gd.Row(), 3, QString());
    EXPECT_TRUE(gd.EmptyColsRequiredToOpenCell_InRow());
    EXPECT_FALSE(gd.CurrentCellEditable());
    // Column 3 is still empty here, so the false that follows shows that the rule itself is gone,
    // not that the cell was filled.
    gd.ColsRequired_SetWhichInRowToOpenCell(-1, QString());  // the rules start again
    EXPECT_FALSE(gd.EmptyColsRequiredToOpenCell_InRow());
    // An editor holding a new text commits it as an edit of the record; the
    // handler does not save it, so the grid is not fetched again.
    list->answer = false;
    fg.setCol(2);
    // The editor is put up by hand, frame and text box both, instead of through a key or click.
    // isVisible() is also false while a parent is hidden, hence the two checks before the commit.
    gd.oFrameCk()->show();
    gd.Tb()->show();
    gd.Tb()->setText(QStringLiteral("Nuevo nombre"));
    ASSERT_TRUE(gd.oFrameCk()->isVisible());
    ASSERT_TRUE(gd.Tb()->isVisible());
    // The commit has three results, checked in turn: the cell's text, the row's contents and one
    // edit event.
    gd.Fusion();
    EXPECT_EQ(fg.TextMatrix(gd.Row(), 2), QStringLiteral("Nuevo nombre"));
    EXPECT_EQ(gd.RowContents(2).toString(), QStringLiteral("Nuevo nombre"));
    EXPECT_EQ(list->operations.value(0), QStringLiteral("edit:1:2"));
    // The same text again raises nothing.
    gd.oFrameCk()->show();
    // The text box still holds "Nuevo nombre", which the cell now shows too, so there is no change
    // to report.
    gd.Fusion();
    EXPECT_EQ(list->operations.size(), 1);
}

// Gives the grid a query whose town comes from a joined table. A row written back then has to turn
// the town's text into its key, which the plain list never needs.
class GridRowWrite : public GridFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first: the statements below alter and update the Clientes table,
        // which must exist by then.
        GridFixture::SetUp();
        ado.Execute(QStringLiteral("CREATE TABLE Poblaciones (nIdPoblacion INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                   "sPoblacion NVARCHAR(50), nIdPais INT)"));
        // The identity column numbers from 1, so Vigo gets key 1 and Lugo key 2. The stored rows
        // expected in the tests depend on this order.
        ado.Execute(QStringLiteral("INSERT INTO Poblaciones (sPoblacion, nIdPais) VALUES ('Vigo', 1)"));
        ado.Execute(QStringLiteral("INSERT INTO Poblaciones (sPoblacion, nIdPais) VALUES ('Lugo', 1)"));
        ado.Execute(QStringLiteral("UPDATE Clientes SET nIdPoblacion = 1"));
        // This column is not in the list's query, so it can only be written through the extra
        // field names and values passed to SendData_GridRow_To_Db.
        ado.Execute(QStringLiteral("ALTER TABLE Clientes ADD nIdPais INT"));
        list = std::make_unique<ClientesList>();
        list->sql = QStringLiteral("SELECT Clientes.nIdCliente AS [Id], Clientes.sCliente AS [Cliente], Poblaciones.sPoblacion AS "
                                   "[Población], Clientes.nSaldo AS [Saldo], Clientes.bActivo AS [Activo], Clientes.dAlta AS "
                                   "[Alta] FROM Clientes LEFT JOIN Poblaciones ON Clientes.nIdPoblacion = Poblaciones.nIdPoblacion "
                                   "ORDER BY Clientes.nIdCliente");
        list->show();
        list->gd_fgClientes->SendData_Db_To_Grid();
    }

    // Fills columns 2 to 6 with text as a user would type it. Column 1, the id, is left alone, and
    // nothing reaches the table until the row is sent.
    void fillRow(qint32 row, const char* name, const char* town, const char* balance, const QString& active, const char* date)
    {
        FlexGrid& fg = *list->fgClientes;
        fg.setTextMatrix(row, 2, QString::fromUtf8(name));
        fg.setTextMatrix(row, 3, QString::fromUtf8(town));
        fg.setTextMatrix(row, 4, QString::fromUtf8(balance));
        fg.setTextMatrix(row, 5, active);
        fg.setTextMatrix(row, 6, QString::fromUtf8(date));
    }

    QString stored(qint32 id)
    {
        auto rs = std::make_shared<AdoRecordset>();
        ado.GetRs(QStringLiteral("SELECT sCliente, nIdPoblacion, nSaldo, bActivo, dAlta, nIdPais FROM Clientes WHERE nIdCliente = %1")
                      .arg(id),
                  rs);
        if (rs->Eof())
            return QStringLiteral("<none>");
        QStringList v;
        for (int f = 0; f < rs->FieldCount(); ++f)
            v << vbText(rs->Fields(f).Value());
        return v.join(QLatin1Char('|'));
    }

    std::unique_ptr<ClientesList> list;
};

TEST_P(GridRowWrite, InsertsAndUpdatesConvertingEveryCell)
{
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    gd.nId_Go(go_LastInRs);
    gd.Page_RowSelect(fg.Rows() - 1);
    fillRow(gd.Row(), "O'Hara, Ana", "Lugo", "1.234,50", gd.sYes(), "31/01/2024");
    // An empty condition means insert, and the result is the new record's id.
    const qint32 id = gd.SendData_GridRow_To_Db(QStringLiteral("Clientes"), QString(), QStringLiteral("nIdPais"), QStringLiteral("7"));
    ASSERT_GT(id, 23);
    // Every kind of cell is converted: Lugo to its key 2, "1.234,50" to 1234,5, the yes text to
    // True and the date to 20240131. The apostrophe in the name must survive the SQL.
    EXPECT_EQ(stored(id), QStringLiteral("O'Hara, Ana|2|1234,5|True|20240131|7"));

    gd.nId_Go(go_FirstInRs);
    fillRow(gd.Row(), "Ana", "Vigo", "12", gd.sNo(), "");
    // With a condition the row is updated and the result is 0. The extra field is not written in
    // this case: stored(1) ends with an empty nIdPais, not 9. The empty date is stored as 0.
    EXPECT_EQ(gd.SendData_GridRow_To_Db(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 1"), QStringLiteral("nIdPais"),
                                        QStringLiteral("9")),
              0);
    EXPECT_EQ(stored(1), QStringLiteral("Ana|1|12|False|0|"));
    // The neighbouring record shows that the condition confined the update to client 1.
    EXPECT_EQ(stored(2).section(QLatin1Char('|'), 0, 0), QStringLiteral("Cliente 000002"));
}

TEST_P(GridRowWrite, RefusesAnUnknownJoinedTextAndAnythingThatIsNoNumber)
{
    CGrid& gd = *list->gd_fgClientes;
    struct Case
    {
        const char* town;
        const char* balance;
        const char* date;
    };
    // Each case has exactly one bad cell: a town missing from Poblaciones, a balance in words, and
    // a date with day 32 and month 13.
    const Case cases[] = {{"Madrid", "1", "01/01/2024"}, {"Vigo", "doce", "01/01/2024"}, {"Vigo", "1", "32/13/2024"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.town);
        gd.nId_Go(go_FirstInRs);
        fillRow(gd.Row(), "Nadie", c.town, c.balance, gd.sYes(), c.date);
        EXPECT_EQ(gd.SendData_GridRow_To_Db(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 1")), -1);
        // The name was changed to "Nadie" in every case, so a write that went through only in part
        // would show here.
        EXPECT_EQ(stored(1).section(QLatin1Char('|'), 0, 1), QStringLiteral("Cliente 000001|1"));
    }
}

// Both suites run twice, once for each engine parameter.
INSTANTIATE_TEST_SUITE_P(Engines, GridRecords, ::testing::Values(0, 1), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, GridRowWrite, ::testing::Values(0, 1), engineName);

} // namespace
