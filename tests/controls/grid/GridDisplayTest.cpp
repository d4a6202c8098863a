// The paged display: a page of the list in the flex grid, the keys that page
// through it, the row positions and ids, the position report, the cell
// formats by column kind and the bands of equal values.
#include "GridFixture.h"

#include "FlexGrid.h"
#include "Twips.h"

#include <QApplication>
#include <QSignalSpy>

namespace {

using GridDisplay = GridFixture;

// Holds the four arguments of evtRecInfo in the order the signal sends them. lastRecInfo() fills
// it by position, so the order of the fields must follow that of the signal's parameters.
struct RecInfo
{
    qint32 rec, recs, page, pages;
};

// Reads the latest report and passes over the earlier ones. QSignalSpy::last() needs a list that
// isn't empty, so the spy must have caught a report before this is called.
RecInfo lastRecInfo(const QSignalSpy& spy)
{
    const QList<QVariant> a = spy.last();
    return {a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()};
}

// The fixture's list is 2700 twips high. It fits eight rows by nRowsPerPage(), and the page read
// into it holds one record more, nine.
TEST_P(GridDisplay, ShowsOnePageWithTitlesAndTheEmptyNewRecordRow)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    EXPECT_EQ(gd.nRowsPerPage(), 8);  // 2700 twips high
    // One title row, nine record rows and the row for a new record: rows 1 to 9 hold records and
    // row 10 is empty.
    EXPECT_EQ(fg.Rows(), 1 + 9 + 1);
    EXPECT_EQ(fg.Cols(), 7);
    EXPECT_EQ(fg.TextMatrix(0, 2), QStringLiteral("Cliente"));
    EXPECT_EQ(fg.TextMatrix(1, 2), QStringLiteral("Cliente 000001"));
    // RowData holds the record's position in the record set, so it tells which part of the set the
    // page shows.
    EXPECT_EQ(fg.RowData(1), 1);
    EXPECT_EQ(fg.RowData(9), 9);
    EXPECT_EQ(fg.TextMatrix(10, 1), QString());
    // The marker column takes a fixed 220 twips, which are subtracted before the other columns
    // share the width by percent.
    EXPECT_EQ(fg.ColWidth(0), 220);
    // (6420 - 200 - 220) x 35 %
    EXPECT_EQ(fg.ColWidth(2), 2100);
    // Counts the records of the whole set, not the nine on the page.
    EXPECT_EQ(gd.RecordsQy(), 23);
    EXPECT_EQ(gd.Row(), 1);
    EXPECT_EQ(fg.TextMatrix(1, 0), QStringLiteral("0"));  // the marker of an unfocused grid
}

// Each step starts from the page the step before it left, so the steps can't be reordered or run
// alone.
TEST_P(GridDisplay, PagingKeysMoveThroughTheRecordSetWithoutAQuery)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    // Both spies are made after the list is open: the query and the reports of the first load
    // aren't counted.
    QSignalSpy info(&gd, &CGrid::evtRecInfo);
    QSignalSpy sql(&gd, &CGrid::evtBuildSQL);
    struct Step
    {
        qint32 key;
        qint64 firstRowData;
        qint32 selectedRow;
    };
    // Pages of nine start at 1 and then at 10. A third would start at 19, but the end of the set
    // holds the page at 16, with records 16 to 23 above the new-record row. Page Up then goes back
    // nine, 16 - 9 = 7.
    const Step steps[] = {
        {34, 10, 2},  // Page Down: records 10 to 18
        {34, 16, 2},  // the rest, from the page parameter's end
        {33, 7, 2},   // Page Up
        {35, 16, 8},  // End: the last record on the row above the new-record row
        {36, 1, 1},   // Home
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        gd.Page_Movement(s.key);
        EXPECT_EQ(fg.RowData(1), s.firstRowData);
        // The row is relative to the page: after End, row 8 of a page that starts at 16 is record
        // 16 + 8 - 1 = 23.
        EXPECT_EQ(gd.Row(), s.selectedRow);
    }
    // evtBuildSQL asks the screen for its statement, so a count of zero shows that the pages came
    // from the record set already open.
    EXPECT_EQ(sql.count(), 0);
    // The last report belongs to the Home step: record 1 of 23 on page 1 of 3, as 23 records in
    // pages of nine need three pages.
    const RecInfo r = lastRecInfo(info);
    EXPECT_EQ(r.rec, 1);
    EXPECT_EQ(r.recs, 23);
    EXPECT_EQ(r.page, 1);
    EXPECT_EQ(r.pages, 3);
}

// Runs the same questions on a list shorter than a page, on one of several pages and on an empty
// one. The ids run from 1 without gaps, so an id and a record's position are the same number here.
TEST_P(GridDisplay, IdsPositionsAndSelectionOnListsOfEverySize)
{
    struct Case
    {
        const char* where;
        qint32 records;
    };
    const Case cases[] = {{"nIdCliente <= 5", 5}, {"", 23}, {"nIdCliente < 0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The list is built here and not through openList(), because the condition must be in its
        // SQL and the spy connected before the first page is read.
        auto list = std::make_unique<ClientesList>();
        // The condition has to stand before ORDER BY, so it is put in at that point of the text;
        // the default statement must therefore contain " ORDER BY".
        if (*c.where)
            list->sql.replace(QStringLiteral(" ORDER BY"), QStringLiteral(" WHERE ") + QLatin1String(c.where) + QStringLiteral(" ORDER BY"));
        list->show();
        CGrid& gd = *list->gd_fgClientes;
        QSignalSpy info(&gd, &CGrid::evtRecInfo);
        gd.SendData_Db_To_Grid();
        EXPECT_EQ(gd.RecordsQy(), c.records);
        // An empty set answers 0 for its ids instead of failing. There is no record to move to, so
        // the case ends here.
        if (c.records == 0) {
            EXPECT_TRUE(gd.EmptyGrid());
            EXPECT_EQ(gd.nId(rp_Current), 0);
            EXPECT_EQ(gd.nId(rp_FirstInRs), 0);
            EXPECT_EQ(lastRecInfo(info).recs, 0);
            EXPECT_EQ(list->fgClientes->Rows(), 2);  // titles and the new-record row
            continue;
        }
        // To answer for the first, last, lowest and highest ids, nId() has to look at other
        // records. The position taken here is compared after those reads.
        const qint32 position = gd.pRecordset()->AbsolutePosition();
        EXPECT_EQ(gd.nId(rp_Current), 1);
        EXPECT_EQ(gd.nId(rp_FirstInPage), 1);
        // Five records end the page at id 5; with 23 the page ends at its ninth record.
        EXPECT_EQ(gd.nId(rp_LastInPage), qMin(c.records, 9));
        EXPECT_EQ(gd.nId(rp_LastInRs), c.records);
        EXPECT_EQ(gd.nId(rp_MaxInRs), c.records);
        EXPECT_EQ(gd.nId(rp_MinInRs), 1);
        EXPECT_EQ(gd.pRecordset()->AbsolutePosition(), position);  // left where it was
        gd.nId_Go(go_LastInRs);
        EXPECT_EQ(gd.nId(rp_Current), c.records);
        gd.nId_Go(go_FirstInRs);
        EXPECT_EQ(gd.nId(rp_Current), 1);
        gd.nId_Go(go_Next);
        EXPECT_EQ(gd.nId(rp_Current), 2);
        // 4 is a record even of the five-record list, so both lists can go to it.
        gd.nId_Go(go_Selected, 4);
        EXPECT_EQ(gd.nId(rp_Current), 4);
        const RecInfo r = lastRecInfo(info);
        EXPECT_EQ(r.rec, 4);
        EXPECT_EQ(r.recs, c.records);
    }
}

TEST_P(GridDisplay, TheLastRowOfAFullPageMovesThePageByOneRecord)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    // The last record row of a full page is the page's edge: the page
    // moves down by one record and the record keeps the selection.
    gd.nId_Go(go_LastInPage);
    // The page held records 1 to 9. Selecting row 9 turns it into 2 to 10, which puts record 9 on
    // row 8.
    EXPECT_EQ(fg.RowData(1), 2);
    EXPECT_EQ(gd.nId(rp_Current), 9);
    gd.nId_Go(go_Next);
    // Record 10 stood on row 9, the edge again, so the page becomes 3 to 11 and the record lands
    // on row 8: 3 + 8 - 1 = 10.
    EXPECT_EQ(fg.RowData(1), 3);
    EXPECT_EQ(gd.nId(rp_Current), 10);
    EXPECT_EQ(gd.Row(), 8);
    // Row 1 holds record 3. The page moves up to 2 to 10 and record 3 is then on row 2, still
    // selected.
    gd.Page_RowSelect(1);  // the top edge
    EXPECT_EQ(fg.RowData(1), 2);
    EXPECT_EQ(gd.nId(rp_Current), 3);
    // A rebuilt page selects the record selected before.
    gd.nId_Go(go_Next);
    gd.RefreshData();
    EXPECT_EQ(gd.nId(rp_Current), 4);
}

// The grid keeps the values of the selected row beside the texts of its cells. setCellText()
// changes the text alone, setRowContents() changes both.
TEST_P(GridDisplay, RowValuesAndCellsAreApart)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    // Row -1 stands for the selected row, and a column is found by its title whatever the case:
    // "cliente" finds "Cliente".
    EXPECT_EQ(gd.CellText(-1, QStringLiteral("cliente")), QStringLiteral("Cliente 000001"));
    gd.setCellText(-1, 2, QStringLiteral("Otro"));
    EXPECT_EQ(gd.RowContents(2).toString(), QStringLiteral("Cliente 000001"));
    gd.setRowContents(QStringLiteral("Cliente"), QStringLiteral("Tercero"));
    EXPECT_EQ(gd.RowContents(2).toString(), QStringLiteral("Tercero"));
    EXPECT_EQ(gd.CellText(-1, 2), QStringLiteral("Tercero"));
    // A column beyond the last is an error, not an empty value.
    EXPECT_THROW(gd.RowContents(40), Q4Error);
    gd.setnId(rp_FirstInPage, 99);  // refused with a notice
    EXPECT_EQ(gd.nId(rp_Current), 1);
    // The current id lives in the cell of column 1, so setting it shows there.
    gd.setnId(rp_Current, 77);
    EXPECT_EQ(gd.CellText(-1, 1), QStringLiteral("77"));
}

TEST_P(GridDisplay, DontPutLastEmptyRowKeepsTheSelectedRowsValues)
{
    auto list = std::make_unique<ClientesList>();
    list->show();
    CGrid& gd = *list->gd_fgClientes;
    // Set before the first load, since the row for a new record is added or left out when the page
    // is built. Ten rows are then the titles and nine records.
    gd.setDontPutLastEmptyRow(true);
    gd.SendData_Db_To_Grid();
    EXPECT_EQ(list->fgClientes->Rows(), 10);
    gd.Page_RowSelect(3);
    EXPECT_EQ(gd.RowContents(2).toString(), QStringLiteral("Cliente 000003"));
    // The moves go to the end of the set, back by one, to the start and on by one. After each, the
    // held values must be those of the row now selected, also where no empty row follows the last
    // record.
    for (eGoTo go : {go_LastInRs, go_Prev, go_FirstInRs, go_Next}) {
        gd.nId_Go(go);
        EXPECT_EQ(gd.RowContents(1).toString(), list->fgClientes->TextMatrix(gd.Row(), 1)) << go;
        EXPECT_EQ(gd.RowContents(2).toString(), list->fgClientes->TextMatrix(gd.Row(), 2)) << go;
    }
}

// Two records cover the formats: client 1 has a full date, a balance and a yes; client 2 has a
// year and month, a Null balance and a no.
TEST_P(GridDisplay, CellFormatsFollowTheColumnKindAndLanguage)
{
    // Dates are stored as numbers, 20240131 for a day and 202401 for a month.
    ado.Execute(QStringLiteral("UPDATE Clientes SET nSaldo = 1234.5, dAlta = 20240131, bActivo = TRUE WHERE nIdCliente = 1"));
    ado.Execute(QStringLiteral("UPDATE Clientes SET nSaldo = NULL, dAlta = 202401, bActivo = FALSE WHERE nIdCliente = 2"));
    struct Case
    {
        const char* lang;
        const char* money;  // in the suite's number settings, whatever the language
        const char* date;
        const char* yes;
    };
    // Gives only "Sí" another text in English; "No" reads the same in both languages, so the check
    // on it needs no field in the table.
    addTranslation("Sí", "Yes");
    const Case cases[] = {{"es", "1234,50", "31/01/2024", "Sí"}, {"en", "1234,50", "01/31/2024", "Yes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        ado.setLang(QString::fromLatin1(c.lang));
        auto list = std::make_unique<ClientesList>();
        // dAlta is selected twice, as column 3 shown as a month and as column 6 shown as a date.
        // Each leaves a value of the other length blank.
        list->sql = QStringLiteral("SELECT nIdCliente AS [Id], sCliente AS [Cliente], dAlta AS [Mes], nSaldo AS [Saldo], "
                                   "bActivo AS [Activo], dAlta AS [Alta] FROM Clientes ORDER BY nIdCliente");
        list->show();
        CGrid& gd = *list->gd_fgClientes;
        // One letter for each column from column 1. Here d is the month, m the money, k the yes or
        // no and l the date.
        gd.setColsCtlType(QStringLiteral("ntdmkl"));
        gd.SendData_Db_To_Grid();
        FlexGrid& fg = *list->fgClientes;
        EXPECT_EQ(fg.TextMatrix(1, 4), QString::fromUtf8(c.money));
        EXPECT_EQ(fg.TextMatrix(1, 6), QString::fromUtf8(c.date));
        EXPECT_EQ(fg.TextMatrix(1, 5), QString::fromUtf8(c.yes));
        EXPECT_EQ(fg.TextMatrix(1, 3), QString());  // a date is no month
        EXPECT_EQ(fg.TextMatrix(2, 3), QStringLiteral("01/2024"));
        EXPECT_EQ(fg.TextMatrix(2, 6), QString());  // a month is no date
        EXPECT_EQ(fg.TextMatrix(2, 4), QString());  // Null
        EXPECT_EQ(fg.TextMatrix(2, 5), QStringLiteral("No"));
    }
    ado.setLang(QStringLiteral("es"));
}

TEST_P(GridDisplay, TimeAndPaddedIntegerCells)
{
    auto list = std::make_unique<ClientesList>();
    list->sql = QStringLiteral("SELECT nIdCliente AS [Id], nIdCliente * 100 + 5 AS [Hora], nIdCliente AS [Numero] FROM Clientes "
                               "ORDER BY nIdCliente");
    list->show();
    CGrid& gd = *list->gd_fgClientes;
    gd.setColsWidthPercent(QStringLiteral("20,40,40"));
    gd.setColsCtlType(QStringLiteral("nhn"));
    // This list starts at column 0, unlike the widths and the kinds: its fourth entry, 5, is for
    // column 3 and pads 2 to "00002".
    gd.setColsNumeric(QStringLiteral("0,0,0,5"));
    gd.SendData_Db_To_Grid();
    // Client 1 gives 1 * 100 + 5 = 105, which is one hour and five minutes.
    EXPECT_EQ(list->fgClientes->TextMatrix(1, 2), QStringLiteral("01:05"));
    EXPECT_EQ(list->fgClientes->TextMatrix(2, 3), QStringLiteral("00002"));
}

TEST_P(GridDisplay, TimeCellsOfEveryWidth)
{
    auto list = std::make_unique<ClientesList>();
    // The last two digits are the minutes and the rest the hours: 930 is 09:30 and 12345 is
    // 123:45. Client 6 matches no WHEN and gets Null, which shows as nothing, while 0 is midnight.
    list->sql = QStringLiteral("SELECT nIdCliente AS [Id], CASE nIdCliente WHEN 1 THEN 0 WHEN 2 THEN 5 WHEN 3 THEN 930 "
                               "WHEN 4 THEN 2359 WHEN 5 THEN 12345 END AS [Hora] FROM Clientes WHERE nIdCliente <= 6 "
                               "ORDER BY nIdCliente");
    list->show();
    CGrid& gd = *list->gd_fgClientes;
    gd.setColsWidthPercent(QStringLiteral("30,70"));
    gd.setColsCtlType(QStringLiteral("nh"));
    gd.SendData_Db_To_Grid();
    const char* shown[] = {"00:00", "00:05", "09:30", "23:59", "123:45", ""};
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(list->fgClientes->TextMatrix(row, 2).toStdString(), shown[row - 1]) << row;
}

TEST_P(GridDisplay, BandsFollowRunsOfEqualValuesAcrossOneRecordMoves)
{
    // Towns in runs: two Vigo, one Lugo, ...
    ado.Execute(QStringLiteral("UPDATE Clientes SET sPoblacion = 'A' WHERE nIdCliente IN (1, 2, 5, 6, 7, 10, 11)"));
    // Works on what the first update left: the clients it didn't name become B.
    ado.Execute(QStringLiteral("UPDATE Clientes SET sPoblacion = 'B' WHERE sPoblacion <> 'A'"));
    auto list = std::make_unique<ClientesList>();
    list->sql = QStringLiteral("SELECT nIdCliente AS [Id], sCliente AS [Cliente], sPoblacion AS [Población], nSaldo AS [Saldo], "
                               "bActivo AS [Activo], dAlta AS [Alta] FROM Clientes ORDER BY nIdCliente");
    list->show();
    CGrid& gd = *list->gd_fgClientes;
    // The bands follow the values of column 3, the town.
    gd.setRowsColorAltern(QVariant(3));
    gd.SendData_Db_To_Grid();
    FlexGrid& fg = *list->fgClientes;
    // Finds the row by its record, since a record changes rows when the page moves. The title row
    // and the new-record row are skipped, and a record off the page gives an invalid colour.
    auto colourOfRecord = [&fg](qint64 record) {
        for (qint32 r = 1; r < fg.Rows() - 1; ++r)
            if (fg.RowData(r) == record)
                return fg.CellBackColorAt(r, 2);
        return QColor();
    };
    // A, A, B, B, A, A, A, B, B: bands of two colours by runs.
    EXPECT_EQ(colourOfRecord(1), colourOfRecord(2));
    EXPECT_NE(colourOfRecord(2), colourOfRecord(3));
    EXPECT_EQ(colourOfRecord(3), colourOfRecord(4));
    EXPECT_NE(colourOfRecord(4), colourOfRecord(5));
    EXPECT_EQ(colourOfRecord(5), colourOfRecord(7));
    // Records 2 to 9 are on the page both before and after the moves; record rec is kept at index
    // rec - 2.
    QVector<QColor> before;
    for (qint64 rec = 2; rec <= 9; ++rec)
        before << colourOfRecord(rec);
    // The page becomes 2 to 10. Record 2 is now the top row and must keep its band's colour,
    // though the band began at record 1, which is off the page.
    gd.nId_Go(go_LastInPage);  // the page's edge: one record down
    ASSERT_EQ(fg.RowData(1), 2);
    for (qint64 rec = 2; rec <= 9; ++rec)
        EXPECT_EQ(colourOfRecord(rec), before[rec - 2]) << rec;
    // Row 1 holds record 2, the top edge, so record 1 comes back above it and the bands must again
    // stay as they were.
    gd.Page_RowSelect(1);  // one record up
    ASSERT_EQ(fg.RowData(1), 1);
    for (qint64 rec = 2; rec <= 9; ++rec)
        EXPECT_EQ(colourOfRecord(rec), before[rec - 2]) << rec;
}

TEST_P(GridDisplay, CleanAllAndAsynchronousDisplays)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    QSignalSpy info(&gd, &CGrid::evtRecInfo);
    // Takes the title row away too, and reports a set of no records. The statement is kept, so
    // gd.SQL() can show the list again.
    gd.CleanAll();
    EXPECT_EQ(list->fgClientes->Rows(), 0);
    EXPECT_EQ(lastRecInfo(info).recs, 0);
    // The last argument asks for the asynchronous fetch. The call waits for its end, so the count
    // can be read right after it.
    EXPECT_TRUE(gd.Page_Display(0, 1, gd.SQL(), true));
    EXPECT_EQ(gd.RecordsQy(), 23);
    // A fetch that fails ends the wait and raises its error.
    EXPECT_THROW(gd.Page_Display(0, 1, QStringLiteral("SELECT nNada AS [Id] FROM Nada"), true), Q4Error);
    // The failed fetch must leave the grid able to start and finish another one.
    EXPECT_TRUE(gd.Page_Display(0, 1, ClientesList::defaultSql(), true));
}

TEST_P(GridDisplay, AResizedGridPagesByItsNewHeight)
{
    auto list = openList();
    CGrid& gd = *list->gd_fgClientes;
    FlexGrid& fg = *list->fgClientes;
    // Starts from the second page, so the page is rebuilt away from the start of the set.
    gd.Page_Movement(34);
    ASSERT_EQ(fg.RowData(1), 10);
    // The width stays the same, so the new height is what changes the page. It is given in twips
    // and turned into pixels.
    fg.setFixedSize(fg.width(), Twips::toPixelsY(&fg, 4050));
    // The resize reaches the grid through events; the second pass runs what the first one left
    // queued.
    QApplication::processEvents();
    QApplication::processEvents();
    // 1350 more twips give five more rows, about 270 twips each, and the page again holds one
    // record more than that.
    EXPECT_EQ(gd.nRowsPerPage(), 13);
    EXPECT_EQ(fg.Rows(), 1 + 14 + 1);
    EXPECT_EQ(gd.RecordsQy(), 23);
}

// Rows given up by a shrink come back as new rows when the grid grows
// again: nothing of a cell's text, colour, font or the row's data survives,
// whether the grid was emptied or cut, with columns added in between.
TEST(FlexGridRows, RowsMadeAgainAfterAShrinkAreNew)
{
    FlexGrid fg;
    fg.setCols(3);
    // Gives all cells of six rows a text, a colour and a font, and each row a number that isn't 0.
    // The font setters work on the current cell, so row and column are set first.
    const auto fill = [&fg] {
        fg.setRows(6);
        for (qint32 r = 0; r < fg.Rows(); ++r) {
            fg.setRowData(r, 100 + r);
            for (qint32 c = 0; c < fg.Cols(); ++c) {
                fg.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
                fg.setCellBackColorAt(r, c, Qt::red);
                fg.setRow(r);
                fg.setCol(c);
                fg.setCellFontBold(true);
                fg.setCellFontName(QStringLiteral("Serif"));
            }
        }
    };
    // The grid is emptied, cut to two rows, emptied with two columns added, and cut to four rows
    // with one added.
    const struct
    {
        qint32 shrinkTo;
        qint32 addedCols;
    } cases[] = {{0, 0}, {2, 0}, {0, 2}, {4, 1}};
    for (const auto& k : cases) {
        // One grid serves all the cases, so each also starts over the cells of the case before it.
        fg.setCols(3);
        fill();
        fg.setRows(k.shrinkTo);
        ASSERT_EQ(fg.Rows(), k.shrinkTo);
        fg.setCols(3 + k.addedCols);
        fg.setRows(8);
        // A grid that never held anything, of the same shape.
        FlexGrid fresh;
        // The fixed rows and columns are copied as well, so that each cell is compared with one of
        // the same kind and no default colour or font is written into the test.
        fresh.setCols(fg.Cols());
        fresh.setRows(fg.Rows());
        fresh.setFixedRows(fg.FixedRows());
        fresh.setFixedCols(fg.FixedCols());
        // Starts at the first row given up; the rows before it were kept.
        for (qint32 r = k.shrinkTo; r < fg.Rows(); ++r) {
            EXPECT_EQ(fg.RowData(r), 0) << r;
            for (qint32 c = 0; c < fg.Cols(); ++c) {
                EXPECT_TRUE(fg.TextMatrix(r, c).isNull()) << r << "," << c;
                EXPECT_EQ(fg.CellBackColorAt(r, c), fresh.CellBackColorAt(r, c)) << r << "," << c;
                // The font getters read the current cell, so both grids must stand on the same
                // one.
                fg.setRow(r);
                fg.setCol(c);
                fresh.setRow(r);
                fresh.setCol(c);
                EXPECT_EQ(fg.CellFontBold(), fresh.CellFontBold()) << r << "," << c;
                EXPECT_EQ(fg.CellFontName(), fresh.CellFontName()) << r << "," << c;
            }
        }
        // A row kept by the shrink keeps what it held.
        if (k.shrinkTo > 2)
            EXPECT_EQ(fg.TextMatrix(2, 1), QStringLiteral("r2c1"));
    }
}

// Runs each GridDisplay test once for each of the two engines. FlexGridRows is a plain test and
// runs once.
INSTANTIATE_TEST_SUITE_P(Engines, GridDisplay, ::testing::Values(0, 1), engineName);

} // namespace
