// The grid's options window driven as the user drives it: filters, order,
// columns and widths, colouring, search, export and the saved layout, and
// its opening from the grid.
#include "GridFixture.h"

#include "CBox.h"
#include "CGrid_aux.h"
#include "ImageBox.h"
#include "Notice.h"
#include "NoticeLog.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"
#include "Twips.h"
#include "VbConvert.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

// Texts in the failure messages as texts.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The aliases of the clients list, in column order (grid columns 1 to 6).
enum Alias { aId = 0, aCliente, aPoblacion, aSaldo, aActivo, aAlta };

// Runs the options window over a real list screen. The base SetUp must come first, because the
// list reads the database it fills. A test then calls open() and works through the helpers, most
// of which go through `window` and so need it to be there.
class GridOptions : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        list = openList();
        gd = list->gd_fgClientes;
        gd->setEnable_Internal_FFO_Operations(true);
    }
    void TearDown() override
    {
        // The window was set up on the list's grid, so it goes first, then the list, and only then
        // is the library cut off from the database. The prepared replies are set through static
        // calls and would otherwise reach the next test.
        window.reset();
        list.reset();
        Notice::setUnattendedInputs({});
        Notice::setUnattendedAnswer(QMessageBox::No);
        GridFixture::TearDown();
    }

    // nCol is a grid column, so the default 2 is Cliente, whose alias is 1. A second call destroys
    // the earlier window, and references taken from it must not be used any more. Pending events
    // are run so that the window is laid out before a test looks at it.
    CGrid_aux& open(qint16 nCol = 2)
    {
        window = std::make_unique<CGrid_aux>(list.get());
        window->Setup(gd, &ado, nCol);
        window->show();
        QCoreApplication::processEvents();
        return *window;
    }

    // What the user types, into a field that has the focus.
    static void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        for (const QChar ch : text) {
            // keyClick with a char handles ASCII only. Other letters, such as the í of "sí", are
            // sent as a key event that carries the text itself.
            if (ch.unicode() < 0x80)
                QTest::keyClick(field, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    void filterRow(int k, Alias alias, const QString& from, const QString& to)
    {
        // The alias doubles as the index in the combo. The column is chosen before typing because
        // the choice sets the input style of both boxes, and the keys have to pass through that
        // style.
        window->cboFil_Col_SN(k)->setCurrentIndex(alias);
        type(window->txtFil_Desde_TX(k), from);
        type(window->txtFil_Hasta_TX(k), to);
    }

    // A control of the window by its name.
    template <class T>
    T* ctl(const char* name) const
    {
        // The search goes through nested children too, so controls inside the pages are found. The
        // type must match as well as the name: otherwise a failure is noted and null comes back.
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Numbers are typed and compared in the form vbText gives them, so the tests assume no decimal
    // mark. The SQL condition has a point whatever was typed.
    QString decimal(double v) const { return vbText(QVariant(v)); }

    // The list owns the grid, and gd only points into it. The window is declared last, so it is
    // also destroyed first if TearDown did not get to it.
    std::unique_ptr<ClientesList> list;
    CGrid* gd = nullptr;
    std::unique_ptr<CGrid_aux> window;
};

// Clients are "Cliente 000001" on; the balance of client i is (i % 100) *
// 1.25, every third one is inactive, towns go round from Vigo (i % 5 == 0),
// client i joined on 20240101 + i % 28.
TEST_P(GridOptions, FiltersWriteTheirConditionAndNarrowTheList)
{
    const bool embedded = GetParam() == 0;
    // Yes as the suite writes it on each engine (-1 on the embedded one).
    ado.Execute(QStringLiteral("UPDATE Clientes SET bActivo = True WHERE bActivo <> 0"));
    struct Row
    {
        int k;
        Alias alias;
        QString from, to;
    };
    struct Case
    {
        const char* name;
        QVector<Row> rows;
        QString where;
        int records;
    };
    // The same typed "sí" or "no" ends up as a different literal on each engine, so the expected
    // conditions are filled in from these two.
    const QString yes = embedded ? QStringLiteral("true") : QStringLiteral("1");
    const QString no = embedded ? QStringLiteral("false") : QStringLiteral("0");
    // The counts follow from 23 clients. Balances from 10.5 to 20.75 take clients 9 (11.25) to 16
    // (20), which is 8. The dates take clients 14 to 19, which is 6. Clients 3, 6 and so on to 21
    // are the 7 inactive ones, leaving 16 active. Vigo has clients 5, 10, 15 and 20, and 15 is
    // inactive, so the joined rows give 3. The range from 5 to 0 is upside down and matches
    // nothing.
    const Case cases[] = {
        {"text range in row 2, typed in small letters",
         {{2, aCliente, QStringLiteral("cliente 000003"), QStringLiteral("cliente 000005")}},
         QStringLiteral("(SCLIENTE BETWEEN 'CLIENTE 000003' AND 'CLIENTE 000005')"), 3},
        {"numbers keep their decimals",
         {{0, aSaldo, decimal(10.5), decimal(20.75)}}, QStringLiteral("(NSALDO BETWEEN 10.5 AND 20.75)"), 8},
        {"an empty side is 0", {{0, aSaldo, QStringLiteral("5"), QString()}}, QStringLiteral("(NSALDO BETWEEN 5 AND 0)"), 0},
        {"dates as numbers", {{0, aAlta, QStringLiteral("15/01/2024"), QStringLiteral("20/01/2024")}},
         QStringLiteral("(DALTA BETWEEN 20240115 AND 20240120)"), 6},
        {"yes", {{0, aActivo, QStringLiteral("sí"), QStringLiteral("sí")}},
         QStringLiteral("(BACTIVO BETWEEN %1 AND %1)").arg(yes), 16},
        {"no", {{0, aActivo, QStringLiteral("no"), QStringLiteral("no")}},
         QStringLiteral("(BACTIVO BETWEEN %1 AND %1)").arg(no), 7},
        {"a typed apostrophe becomes the suite's backtick", {{1, aCliente, QStringLiteral("o'neil"), QStringLiteral("o'neil")}},
         QStringLiteral("(SCLIENTE BETWEEN 'O`NEIL' AND 'O`NEIL')"), 0},
        {"rows joined by AND",
         {{0, aPoblacion, QStringLiteral("vigo"), QStringLiteral("vigo")}, {3, aActivo, QStringLiteral("si"), QStringLiteral("si")}},
         QStringLiteral("(SPOBLACION BETWEEN 'VIGO' AND 'VIGO') AND (BACTIVO BETWEEN %1 AND %1)").arg(yes), 3},
        {"a number box of letters is 0", {{4, aId, QStringLiteral("abc"), QStringLiteral("4")}},
         QStringLiteral("(NIDCLIENTE BETWEEN 0 AND 4)"), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case starts with blank rows, so the condition holds this case's
        // rows alone. The apply also replaces the filter of the case before: the dates find 6
        // records right after a case that found none.
        CGrid_aux& w = open();
        for (const Row& r : c.rows)
            filterRow(r.k, r.alias, r.from, r.to);
        // This only builds the text, which can be read until ApplyRequest has used and emptied it.
        // The comparison of sWhere() therefore stands before the apply.
        EXPECT_TRUE(w.SQL_SetWhere());
        EXPECT_EQ(w.sWhere().toStdString(), c.where.toStdString());
        w.ApplyRequest();
        EXPECT_EQ(gd->RecordsQy(), c.records);
        EXPECT_EQ(w.sWhere(), QString()) << "emptied after the apply";
        EXPECT_TRUE(w.isVisible()) << "the window stays open";
    }
}

TEST_P(GridOptions, OrderRowsMakeOneListWithoutALeadingComma)
{
    CGrid_aux& w = open();
    // Rows 0 and 2 stay blank. Row 0 is the one that could leave a comma in front, and row 2 the
    // one that could leave two in the middle.
    w.cboOrd_Col_SN(1)->setCurrentIndex(aPoblacion);
    w.cboOrd_Col_SN(3)->setCurrentIndex(aCliente);
    w.ckOrd_TX(3)->setChecked(true);
    EXPECT_TRUE(w.SQL_SetOrder());
    EXPECT_EQ(w.sOrderBy().toStdString(), "SPOBLACION,SCLIENTE DESC");
    w.ApplyRequest();
    // Grid columns count from 1, hence alias + 1. Ferrol comes first by name and has clients 4, 9,
    // 14 and 19, so the descending second key puts 19 on top.
    EXPECT_EQ(gd->CellText(1, aPoblacion + 1), QStringLiteral("Ferrol"));
    EXPECT_EQ(gd->CellText(1, aCliente + 1), QStringLiteral("Cliente 000019"));
}

TEST_P(GridOptions, ColumnListsFollowTheWidthsAndAnApplyWritesThemBack)
{
    // Width 0 is what makes a column a missing one. It is set before the window opens, because the
    // lists are filled from the widths found then.
    gd->setColWidth(3, 0);
    CGrid_aux& w = open();
    QListWidget* missing = w.LstMissing_TX();
    QListWidget* present = w.LstPresent_TX();
    ASSERT_EQ(missing->count(), 1);
    EXPECT_EQ(missing->item(0)->text(), QStringLiteral("03 - Población"));
    ASSERT_EQ(present->count(), 5);
    // With column 3 gone, index 2 of the list is grid column 4. Each item carries its column's
    // width in UserRole.
    EXPECT_EQ(present->item(2)->text(), QStringLiteral("04 - Saldo"));
    EXPECT_EQ(present->item(2)->data(Qt::UserRole).toInt(), gd->ColWidth(4));

    // Población back among the present columns, Saldo out of them.
    missing->item(0)->setSelected(true);
    // The list that receives comes first and the list that gives second.
    w.Lst_MoveSelections(present, missing, true);
    EXPECT_EQ(missing->count(), 0);
    // A move takes the selected items, so any selection left over is cleared to send Saldo alone.
    // Index 2 is still Saldo here: Población came back further down and not at its old place.
    present->clearSelection();
    present->item(2)->setSelected(true);
    w.Lst_MoveSelections(missing, present, true);
    ASSERT_EQ(missing->count(), 1);
    EXPECT_EQ(missing->item(0)->text(), QStringLiteral("04 - Saldo"));
    EXPECT_EQ(gd->ColWidth(3), 0) << "the grid changes only on apply";
    w.ApplyRequest();
    EXPECT_EQ(gd->ColWidth(4), 0);
    EXPECT_GT(gd->ColWidth(3), 0) << "the flex grid's default width";
}

TEST_P(GridOptions, TheWidthBoxHoldsItsRangeAndSetsTheSelectedColumnsAtOnce)
{
    CGrid_aux& w = open();
    QListWidget* present = w.LstPresent_TX();
    QLineEdit* box = ctl<QLineEdit>("txtCols_Ancho_NU");
    QScrollBar* bar = ctl<QScrollBar>("HScrollColWidth");
    EXPECT_FALSE(box->isEnabled()) << "nothing selected";
    EXPECT_FALSE(bar->isEnabled());

    // All six columns are present here, so items 1 and 3 are grid columns 2 and 4.
    present->item(1)->setSelected(true);
    present->item(3)->setSelected(true);
    EXPECT_EQ(w.nPresentSelected(), 2);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->text(), QString::number(gd->ColWidth(4))) << "the last selected one's width";
    EXPECT_TRUE(gd->ColsToGdSize());

    struct Case
    {
        const char* keys;
        int width;
    };
    // 8000 is above the range and is held to 7000, in the box as well as in the bar. 1500 is
    // inside and stays as typed.
    const Case cases[] = {{"8000", 7000}, {"1500", 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        box->clear();
        type(box, QString::fromLatin1(c.keys));
        // One entry has to reach the bar, the box, both selected grid columns and the width kept
        // in the list item, all without an apply.
        EXPECT_EQ(bar->value(), c.width);
        EXPECT_EQ(box->text(), QString::number(c.width));
        EXPECT_EQ(gd->ColWidth(2), c.width);
        EXPECT_EQ(gd->ColWidth(4), c.width);
        EXPECT_EQ(present->item(3)->data(Qt::UserRole).toInt(), c.width);
    }
    EXPECT_FALSE(gd->ColsToGdSize()) << "widths chosen by hand";
    EXPECT_TRUE(ctl<QCheckBox>("ckAjustar_TX")->isChecked()) << "the check box keeps its state";

    // A page key moves the width by 50: down from 1500 gives 1550. Page up on the emptied box
    // would give -50, which is held to 0 and so hides both columns.
    QTest::keyClick(box, Qt::Key_PageDown);
    EXPECT_EQ(gd->ColWidth(2), 1550);
    box->clear();
    QTest::keyClick(box, Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 0) << "an empty box counts as 0, held to the range";
    EXPECT_EQ(gd->ColWidth(4), 0);
}

TEST_P(GridOptions, ColouringAppliesTheChosenColumn)
{
    CGrid_aux& w = open();
    w.cboColor_Col_SN()->setCurrentIndex(aPoblacion);
    w.ApplyRequest();
    // The grid keeps the colouring column counted from 1, so alias 2 becomes 3, and 0 stands for
    // no colouring.
    EXPECT_EQ(gd->RowsColorAltern(), aPoblacion + 1);
    // Both the index and the edit text are cleared, so that neither still names a column when the
    // apply reads the combo.
    w.cboColor_Col_SN()->setCurrentIndex(-1);
    w.cboColor_Col_SN()->setEditText(QString());
    w.ApplyRequest();
    EXPECT_EQ(gd->RowsColorAltern(), 0);
}

TEST_P(GridOptions, SearchBoxesTakeTheInputOfTheChosenColumnsKind)
{
    CGrid_aux& w = open();
    struct Case
    {
        Alias alias;
        eCBoxStyle style;
    };
    // QComboBox signals a change only when the index really changes. The search combo opens on
    // Cliente, so Saldo goes first and Cliente last, which makes every step a change and also
    // checks the way back to plain text.
    const Case cases[] = {{aSaldo, S_MN}, {aAlta, S_LD}, {aId, S_NU}, {aCliente, S_TX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alias));
        w.cboLoc_Col_SN()->setCurrentIndex(c.alias);
        EXPECT_EQ(w.frm()->CBox_Get(w.txtLoc_Buscar_TX())->style(), c.style);
        w.cboFil_Col_SN(2)->setCurrentIndex(c.alias);
        EXPECT_EQ(w.frm()->CBox_Get(w.txtFil_Desde_TX(2))->style(), c.style);
        EXPECT_EQ(w.frm()->CBox_Get(w.txtFil_Hasta_TX(2))->style(), c.style);
    }
}

TEST_P(GridOptions, SearchFindsTheRowAndAChosenColumnClosesTheWindow)
{
    CGrid_aux& w = open(2);
    EXPECT_EQ(w.cboLoc_Col_SN()->currentText(), QStringLiteral("Cliente")) << "the column under the mouse";
    EXPECT_EQ(w.shownPage(), 0);
    type(w.txtLoc_Buscar_TX(), QStringLiteral("cliente 000012"));
    w.SearchInGrid();
    // Rows are counted from 1, and in the list's opening order client 12 is on row 12.
    EXPECT_EQ(ctl<QLabel>("LblSearchResult")->text(), QStringLiteral("Item encontrado en la 12ª fila"));
    // setText does not pass through the keyboard input, so the text is given in capitals already.
    w.txtLoc_Buscar_TX()->setText(QStringLiteral("NADIE"));
    w.SearchInGrid();
    EXPECT_EQ(ctl<QLabel>("LblSearchResult")->text(), QStringLiteral("Item no encontrado"));

    w.cboLoc_Col_SN()->setCurrentIndex(aSaldo);
    w.Column_Select();
    // The choice is kept as the alias counted from 0, here 3, and not as grid column 4.
    EXPECT_EQ(gd->nColWithItemSelected, aSaldo);
    EXPECT_FALSE(w.isVisible());
}

TEST_P(GridOptions, FunctionKeysApplySearchAndChooseAndEscapeCloses)
{
    CGrid_aux& w = open(2);
    QLabel* result = ctl<QLabel>("LblSearchResult");
    type(w.txtLoc_Buscar_TX(), QStringLiteral("cliente 000004"));
    // The search text is already waiting when page 1 is shown, so an empty result label proves
    // that F3 was ignored there and not that there was nothing to look for.
    w.Page_Show(1);
    QTest::keyClick(w.cboOrd_Col_SN(0), Qt::Key_F3);
    EXPECT_EQ(result->text(), QString()) << "F3 searches on the search page only";
    w.cboOrd_Col_SN(0)->setCurrentIndex(aSaldo);
    w.ckOrd_TX(0)->setChecked(true);
    QTest::keyClick(w.cboOrd_Col_SN(0), Qt::Key_F2);
    // The highest balance is that of client 23: 23 * 1.25 = 28.75.
    EXPECT_EQ(gd->CellText(1, aSaldo + 1), vbText(QVariant(28.75))) << "F2 applies: the highest balance first";

    w.Page_Show(0);
    QTest::keyClick(w.txtLoc_Buscar_TX(), Qt::Key_F3);
    // By falling balance client 4 is no longer on row 4 but 20th, so only the start of the message
    // is compared.
    EXPECT_TRUE(result->text().startsWith(QStringLiteral("Item encontrado en la "))) << result->text().toStdString();
    QTest::keyClick(w.txtLoc_Buscar_TX(), Qt::Key_F4);
    EXPECT_EQ(gd->nColWithItemSelected, aCliente);
    // The window may close after the key event has returned, so the check is repeated for a while
    // instead of being made once.
    QTRY_VERIFY(!w.isVisible());

    // Opening again destroys the first window, so neither `w` nor `result` may be used from here
    // on.
    CGrid_aux& again = open();
    QTest::keyClick(again.txtLoc_Buscar_TX(), Qt::Key_Escape);
    QTRY_VERIFY(!again.isVisible());
}

TEST_P(GridOptions, PageIconsLeaveOutPagesWithoutUseAndCloseRanks)
{
    struct Case
    {
        const char* disabled;
        bool emptyGrid;
        QVector<int> shown;
    };
    // The cases share one grid, and nothing fills it again after CleanAll, so the empty one must
    // stay last. The list of disabled pages is set anew each time.
    const Case cases[] = {
        {"", false, {0, 1, 2, 3, 4, 5, 6}},
        {"1,2", false, {0, 3, 4, 5, 6}},
        {"", true, {1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disabled);
        gd->sGdWndDisabledOptions = QString::fromLatin1(c.disabled);
        if (c.emptyGrid) {
            gd->CleanAll();
        }
        CGrid_aux& w = open();
        QVector<int> shown;
        for (int i = 0; i < CGrid_aux::kPages; ++i) {
            // isVisible() is true only when the parents are shown too, which open() has seen to.
            if (w.ImBar(i)->isVisible())
                shown << i;
        }
        EXPECT_EQ(shown, c.shown);
        for (int k = 0; k < shown.size(); ++k) {
            const int left = w.ImBar(shown[k])->mapTo(&w, QPoint(0, 0)).x();
            // An icon's place depends on its rank among those shown, not on its page number. With
            // pages 1 and 2 left out, page 3 is second and sits at 120 + 300 = 420 twips, where
            // page 1 would have been. One pixel is allowed for rounding.
            EXPECT_NEAR(left, Twips::toPixelsX(&w, 120 + 300 * k), 1) << "icon " << shown[k];
        }
        EXPECT_EQ(w.shownPage(), 0) << "page 0 even when its icon is hidden";
        EXPECT_EQ(ctl<QStackedWidget>("stkPages")->currentWidget(), ctl<QWidget>("FraPage0"));
    }
}

TEST_P(GridOptions, ExportWritesTheWholeFilteredQueryInEachFormat)
{
    const QString dir = folder.filePath(QStringLiteral("Export"));
    gd->setDirectory_For_Export(dir);
    gd->setColWidth(3, 0);
    CGrid_aux& w = open();
    // Balances from 10 to 30 leave clients 8 (exactly 10) to 23 (28.75), 16 in all. Client 7 with
    // 8.75 falls just outside, so its absence below checks the lower limit.
    filterRow(0, aSaldo, QStringLiteral("10"), QStringLiteral("30"));
    w.ApplyRequest();
    ASSERT_EQ(gd->RecordsQy(), 16);
    ASSERT_LT(gd->nRowsPerPage(), 16) << "more records than one page";

    struct Case
    {
        QRadioButton* option;
        const char* typed;
        const char* file;
        const char* contains;
        const char* leftOut;
    };
    // A name typed without an ending gets that of the chosen format, and one that has it is not
    // given a second. The hidden Población is left out of the Excel file, while the names' line of
    // the text file still lists it.
    const Case cases[] = {
        {ctl<QRadioButton>("opExport_Excel_TX"), "lista", "lista.xls", "Cliente 000023", "Población"},
        {ctl<QRadioButton>("opExport_Text_TX"), "lista.txt", "lista.txt", "Id;Cliente;Población;Saldo;Activo;Alta", nullptr},
        {ctl<QRadioButton>("opExport_Html_TX"), "lista", "lista.htm", "<TABLE border='1' width='100%'>", nullptr},
        {ctl<QRadioButton>("opExport_Xml_TX"), "lista", "lista.xml", "Cliente 000008", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        c.option->setChecked(true);
        // The reply has to be in place before the call, since Export_ChooseFolder asks for the
        // file name at once.
        Notice::setUnattendedInputs({QString::fromLatin1(c.typed)});
        w.Export_ChooseFolder();
        const QString path = QDir(dir).filePath(QString::fromLatin1(c.file));
        EXPECT_EQ(w.sExportFile(), path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.contains))) << text.left(300).toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Cliente 000001"))) << "filtered out";
        EXPECT_FALSE(text.contains(QStringLiteral("Cliente 000007")));
        if (c.leftOut)
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.leftOut))) << "the hidden column";
    }
    // 16 records and the names' line, not only the page shown.
    QFile txt(QDir(dir).filePath(QStringLiteral("lista.txt")));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // Lines end in CR LF, and the empty part after the last one is skipped: 16 + 1 = 17.
    EXPECT_EQ(QString::fromUtf8(txt.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 17);

    // A cancelled dialog, or a file that cannot be written (a folder of
    // that name), leaves the last file.
    Notice::setUnattendedInputs({});
    w.Export_ChooseFolder();
    EXPECT_TRUE(w.sExportFile().endsWith(QStringLiteral("lista.xml")));
    // A folder cannot be opened as a file for writing, so this export fails on any platform. The
    // name kept is still that of the XML export, the last to succeed.
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("carpeta.xml")));
    Notice::setUnattendedInputs({QStringLiteral("carpeta.xml")});
    w.Export_ChooseFolder();
    EXPECT_TRUE(w.sExportFile().endsWith(QStringLiteral("lista.xml")));
}

TEST_P(GridOptions, ViewingGoesByTheExportedFilesEnding)
{
    const QString dir = folder.filePath(QStringLiteral("Export"));
    gd->setDirectory_For_Export(dir);
    CGrid_aux& w = open();
    struct Case
    {
        const char* typed;
        const char* notice;  // the program that has no path, or none at all
    };
    // The name in capitals is exported with the Excel option but brings no notice about a path
    // when viewed.
    const Case cases[] = {
        {"a.xls", "Excel"}, {"b.txt", "Word"}, {"c.htm", "Internet Explorer"}, {"LISTA.XLS", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        (QString::fromLatin1(c.typed).endsWith(QLatin1String("txt")) ? ctl<QRadioButton>("opExport_Text_TX")
         : QString::fromLatin1(c.typed).endsWith(QLatin1String("htm")) ? ctl<QRadioButton>("opExport_Html_TX")
                                                                        : ctl<QRadioButton>("opExport_Excel_TX"))
            ->setChecked(true);
        Notice::setUnattendedInputs({QString::fromLatin1(c.typed)});
        w.Export_ChooseFolder();
        ASSERT_TRUE(QFile::exists(QDir(dir).filePath(QString::fromLatin1(c.typed))));
        // The log is started after the export, so only notices from the viewing are looked at.
        NoticeLog log;
        w.Export_SeeFile();
        if (c.notice)
            EXPECT_TRUE(log.contains(QStringLiteral("No puede encontrar la ruta del ") + QString::fromLatin1(c.notice)));
        else
            EXPECT_FALSE(log.contains(QStringLiteral("No puede encontrar la ruta")));
    }
    // After an apply there is no file to view until the next export.
    w.ApplyRequest();
    EXPECT_EQ(w.sExportFile(), QString());
}

TEST_P(GridOptions, LayoutIsSavedAndResetInTheIniFile)
{
    // The control is named before its section is asked for, so the reads below and the window's
    // saves refer to the same section.
    gd->sControlName = QStringLiteral("fgClientes");
    const QString section = gd->IniSection();
    CGrid_aux& w = open();
    ctl<QCheckBox>("ckAjustar_TX")->click();
    EXPECT_FALSE(gd->ColsToGdSize());
    w.LstPresent_TX()->item(0)->setSelected(true);
    // Moving the bar sets the selected column, grid column 1, to 2000 at once, just as typing in
    // the box does.
    ctl<QScrollBar>("HScrollColWidth")->setValue(2000);
    w.cboColor_Col_SN()->setCurrentIndex(aPoblacion);
    w.ApplyRequest();
    w.Settings_Save(false);
    EXPECT_EQ(Q4Controls::MTasks::IniRead(iniPath, section, QStringLiteral("RowsColorAltern")), QStringLiteral("3"));
    EXPECT_EQ(Q4Controls::MTasks::IniRead(iniPath, section, QStringLiteral("ColsToGdSize")), QStringLiteral("N"));
    // The widths are saved as one comma list that starts with grid column 0, so part 1 is grid
    // column 1.
    EXPECT_EQ(Q4Controls::MTasks::IniRead(iniPath, section, QStringLiteral("ColsWidth")).section(QLatin1Char(','), 1, 1),
              QStringLiteral("2000"));

    // With true the saved layout is reset instead: the width list becomes a single 0, fitting to
    // the grid is on again and the colouring is off. Grid and window follow at once, with no
    // apply.
    w.Settings_Save(true);
    EXPECT_EQ(Q4Controls::MTasks::IniRead(iniPath, section, QStringLiteral("ColsWidth")), QStringLiteral("0"));
    EXPECT_EQ(Q4Controls::MTasks::IniRead(iniPath, section, QStringLiteral("ColsToGdSize")), QStringLiteral("Y"));
    EXPECT_EQ(gd->RowsColorAltern(), 0);
    ASSERT_EQ(w.LstPresent_TX()->count(), 6) << "the lists rebuilt";
    EXPECT_NE(w.LstPresent_TX()->item(0)->data(Qt::UserRole).toInt(), 2000);
}

TEST_P(GridOptions, TheGridOpensTheWindowAndEditsTheColumnChosenThere)
{
    bool opened = false;
    // DoAction does not return while the window is open, so the steps are queued beforehand and
    // run inside its event loop. Column_Select closes the window and lets the call below return.
    // If another widget is modal, or none, `opened` stays false.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<CGrid_aux*>(QApplication::activeModalWidget());
        opened = w != nullptr;
        if (!w)
            return;
        w->cboLoc_Col_SN()->setCurrentIndex(aPoblacion);
        w->Column_Select();
    });
    gd->DoAction(CGrid::ShowOpt);
    EXPECT_TRUE(opened);
    // The grid has used up the choice by the time DoAction returns: it is back to -1, and the edit
    // was passed to the list as its last operation.
    EXPECT_EQ(gd->nColWithItemSelected, -1);
    ASSERT_FALSE(list->operations.isEmpty());
    EXPECT_TRUE(list->operations.last().startsWith(QStringLiteral("edit:"))) << list->operations.last().toStdString();
    EXPECT_EQ(gd->sGdWndDisabledOptions, QString());
}

TEST_P(GridOptions, AListCutByTopOpensWithoutOrderAndFilters)
{
    // The changed SQL takes effect only with the reload below, and the count of 5 confirms it
    // before the window is opened.
    list->sql = ClientesList::defaultSql().replace(QStringLiteral("SELECT "), QStringLiteral("SELECT TOP 5 "));
    gd->CleanAll();
    gd->SendData_Db_To_Grid();
    ASSERT_EQ(gd->RecordsQy(), 5);
    QVector<bool> shown;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<CGrid_aux*>(QApplication::activeModalWidget());
        if (!w)
            return;
        for (int i = 0; i < CGrid_aux::kPages; ++i)
            shown << w->ImBar(i)->isVisible();
        // The window has to be closed from in here, or DoAction would not return. Had it not
        // opened, `shown` would stay empty and the comparison would fail.
        w->frm()->FormUnload();
    });
    gd->DoAction(CGrid::ShowOpt);
    EXPECT_EQ(shown, (QVector<bool>{true, false, false, true, true, true, true}));
    // The grid itself disabled pages 1 and 2 because of the TOP. For an ordinary list the same
    // property stays empty, as the test before this one checks.
    EXPECT_EQ(gd->sGdWndDisabledOptions, QStringLiteral("1,2"));
}

// Each test runs once per value, and engineName ends its name in Embedded or Server.
INSTANTIATE_TEST_SUITE_P(Engines, GridOptions, ::testing::Values(0, 1), engineName);

// The question before a large export: asked above 5000 records only.
class GridOptionsLarge : public GridOptions
{
protected:
    void SetUp() override
    {
        // The number must be set before the base SetUp, which creates the clients from it. 5001 is
        // the first count that brings up the question.
        clients = 5001;
        GridOptions::SetUp();
    }
};

TEST_P(GridOptionsLarge, ALargeExportIsConfirmedFirst)
{
    const QString dir = folder.filePath(QStringLiteral("Export"));
    gd->setDirectory_For_Export(dir);
    CGrid_aux& w = open();
    ctl<QRadioButton>("opExport_Text_TX")->setChecked(true);
    {
        // The inner block ends this log before the second export, which has its own and must not
        // see this notice.
        NoticeLog log;
        Notice::setUnattendedInputs({QStringLiteral("grande.txt")});
        w.Export_ChooseFolder();
        EXPECT_TRUE(log.contains(QStringLiteral("El volumen de datos es grande")));
        EXPECT_FALSE(QFile::exists(QDir(dir).filePath(QStringLiteral("grande.txt")))) << "cancelled";
    }
    // One client fewer gives exactly 5000, which is still exported without a question. The grid is
    // reloaded because the count it holds comes from its last query.
    ado.Execute(QStringLiteral("DELETE FROM Clientes WHERE nIdCliente = 1"));
    gd->SendData_Db_To_Grid();
    ASSERT_EQ(gd->RecordsQy(), 5000);
    NoticeLog log;
    Notice::setUnattendedInputs({QStringLiteral("grande.txt")});
    w.Export_ChooseFolder();
    EXPECT_FALSE(log.contains(QStringLiteral("El volumen de datos es grande")));
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath(QStringLiteral("grande.txt"))));
}

// The tests of GridOptions are not run again for this class, and its own test needs this separate
// instantiation to run at all.
INSTANTIATE_TEST_SUITE_P(Engines, GridOptionsLarge, ::testing::Values(0, 1), engineName);

} // namespace
