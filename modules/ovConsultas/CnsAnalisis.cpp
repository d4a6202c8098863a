/*
 * Shows and edits the laboratory results of one consultation in a grid that follows the type
 * picked in the combo. A pick runs Display, which first creates the result rows the type lacks and
 * then loads the grid; the grid calls back for its query and column widths. Edited rows return
 * through the row writer, which stores the catalogue entry and the result together. These paths
 * share the consultation's id, which is 0 until a first write makes the record. Form_Load must run
 * before anything that uses gd, and a Q4Error caught here ends the program through failed.
 */
#include "CnsAnalisis.h"
#include "ui_CnsAnalisis.h"

#include "ConsultasInformes.h"

#include "G.h"
#include "GridRowWriter.h"
#include "ToolImage.h"
#include "Viewer.h"

#include "BusyCursor.h"
#include "ImageBox.h"
#include "PictureBox.h"
#include "ToolIcons.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "TransactionScope.h"
#include "VbConvert.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>

namespace {

// The grid's columns (the row header is column 0).
enum Col : qint32 {
    // The numbers follow the select list of GridSql, one by one. The type string in setupGrid and
    // the nine widths of DefinirCols use the same order, so a column added or moved has to change
    // in all four places, or the row writer would store one cell's text under another field.
    colId = 1,
    colIdAc = 2,
    colDeterminacion = 3,
    colUnidades = 4,
    colValorPerros = 5,
    colValorGatos = 6,
    colTecnica = 7,
    colResultado = 8,
    colObservaciones = 9,
};

const char* const confirmTipoDelete =
    "Esta operación eliminará no sólo el tipo de análisis, sino también los análisis y consultas derivados "
    "de él.//¿Desea continuar la operación?";
const char* const confirmRowDelete =
    "Se eliminará la determinación del catálogo y sus resultados en todas las consultas.//¿Desea continuar la "
    "operación?";

QString n(qint32 value)
{
    return QString::number(value);
}

// The comparison is exact and knows the Spanish and the English name. An empty species or another
// spelling is neither dog nor cat, and then both reference columns get no width.
bool isDog(const QString& sEspecie)
{
    return sEspecie == QLatin1String("Canina") || sEspecie == QLatin1String("Canine");
}

bool isCat(const QString& sEspecie)
{
    return sEspecie == QLatin1String("Felina") || sEspecie == QLatin1String("Feline");
}

// AdoRows is indexed by field first and record second, so first().first() is the first field of
// the first record. No fields or no records count as 0, which lets createResultRows use the number
// without a check.
qint32 firstNumber(const AdoRows& rows)
{
    if (rows.isEmpty() || rows.first().isEmpty())
        return 0;
    return qint32(vbVal(vbText(rows.first().first())));
}

// The pet's species: of the consultation's pet, else of the pet the list
// picked.
QString especieOf(qint32 nIdConsulta, qint32 nIdMascota)
{
    CAdo& ado = G::Ado();
    qint32 pet = qint32(vbVal(vbText(
        ado.GetValue(QStringLiteral("Consultas"), QStringLiteral("nIdConsulta=") + n(nIdConsulta),
                     QStringLiteral("nIdMascota")))));
    // A new consultation has id 0 and no stored pet, so the pet of the context takes over. With
    // neither, the species is empty and the grid shows no reference column.
    if (pet <= 0)
        pet = nIdMascota;
    if (pet <= 0)
        return QString();
    return vbText(ado.GetValue(
        QStringLiteral("Mascotas LEFT JOIN TipoEspecie ON Mascotas.nIdTipoEspecie=TipoEspecie.nIdTipoEspecie"),
        QStringLiteral("Mascotas.nIdMascota=") + n(pet), QStringLiteral("sTipoEspecie")));
}

// Gives the inside of an SQL IN list: 4, 7 and 9 become "4,7,9". An empty vector gives an empty
// text, and "IN ()" is not valid SQL, so the caller tests for that first.
QString inList(const QVector<qint32>& ids)
{
    QStringList texts;
    for (qint32 id : ids)
        texts << n(id);
    return texts.join(QLatin1Char(','));
}

} // namespace

// Only the controls and their signals are made here. The record, the species, the grid and the
// list of types wait for Form_Load, so gd is still null when the constructor ends.
CnsAnalisis::CnsAnalisis(const ConsultaContexto& contexto, QWidget* parent)
    : CardScreen(contexto.nIdConsulta, contexto.Modo(), parent), ui(std::make_unique<Ui::CnsAnalisis>()),
      m_contexto(contexto)
{
    setObjectName(QStringLiteral("CnsAnalisis"));
    buildControls();
    frm()->setBorder(bf_3Dimensional);
    frm()->setStatusBar(false);
    // The frame reports its picture buttons by object name, so renaming either one in the form
    // breaks the link without a compile error.
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& sControlName) {
        try {
            if (sControlName == QLatin1String("pTaAdd_BI"))
                TipoAnalisis(1);
            else if (sControlName == QLatin1String("pTaDel_BI"))
                TipoAnalisis(0);
        } catch (const Q4Error& e) {
            failed("CnsAnalisis::Frm_evtButtonPressed", e);
        }
    });
}

// Defined here because the header only declares Ui::CnsAnalisis, and unique_ptr needs the complete
// type to delete it.
CnsAnalisis::~CnsAnalisis() = default;

void CnsAnalisis::buildControls()
{
    ui->setupUi(this);
    ui->cboTipoAnalisis_SC->setEditable(false);
    ui->cboTipoAnalisis_SC->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    for (PictureBox* box : {static_cast<PictureBox*>(ui->pTaAdd_BI), static_cast<PictureBox*>(ui->pTaDel_BI)}) {
        box->setPicture(ToolIcons::pixmap(box->objectName(), box->minimumSize(), box->devicePixelRatioF()));
        box->setCursor(Qt::PointingHandCursor);
    }

    auto* bar = qobject_cast<QHBoxLayout*>(ui->FrBotoneraGrid->layout());
    // The label is made before the bar because the bar is handed its pointer, but it enters the
    // layout only after the images and the stretch, which keeps it at the far end. The print
    // action runs later than this, when gd exists.
    lGd = new QLabel(ui->FrBotoneraGrid);
    lGd->setObjectName(QStringLiteral("lGd"));
    // Room for the longest position text from the start, before any is shown.
    lGd->setMinimumWidth(lGd->fontMetrics().horizontalAdvance(QStringLiteral("  L: 0000/0000  P: 0000/0000  ")));
    ImgGd_NR = DeclareGridBar(0, {bar, 0, CGridBar::AllImages(), lGd, [this]() { printList(); }, QStringLiteral("  "), 20})
                   ->Images();
    bar->addStretch();
    bar->addWidget(lGd);

    SetupTools(ui->layTools, {Tool{QStringLiteral("Informe_NA"), QStringLiteral("Presentación Preliminar [Ctl+P]"),
                                   QLatin1Char('P'), [this]() { Informe(); }}});

    // A pick of the list (mouse or keys) shows its type; the programs'
    // own changes of the combo do not.
    connect(ui->cboTipoAnalisis_SC, qOverload<int>(&QComboBox::activated), this, [this](int) {
        try {
            if (ui->cboTipoAnalisis_SC->currentText().isEmpty())
                return;
            // Pending events, such as the repaint after the list closes, are handled before the
            // queries of Display hold up the window.
            QApplication::processEvents();
            Display();
        } catch (const Q4Error& e) {
            failed("CnsAnalisis::cboTipoAnalisis_SC_Click", e);
        }
    });
}

// The order matters: the current id has to be set before especieOf looks up the consultation's
// pet, and the grid has to exist before FirstActivation shows a type in it. The species is read
// once here and kept for all later displays.
void CnsAnalisis::Form_Load()
{
    try {
        SetupRecord(QStringLiteral("Consultas"), QStringLiteral("nIdConsulta"), nullptr);
        setCurrentId(StartId());
        m_sEspecie = especieOf(IdConsulta(), m_contexto.nIdMascota);
        setupGrid();
        fillTipos();
    } catch (const Q4Error& e) {
        failed("CnsAnalisis::Form_Load", e);
    }
}

void CnsAnalisis::setupGrid()
{
    // The widths follow the species and the type on every display.
    gd = DeclareGrid(0, {ui->gdGeneral, QStringLiteral("nnttttttt"), QString()},
                     [this](QString& RV_sSQL, QString& RV_sReplacingFlds) { gd_evtBuildSQL(RV_sSQL, RV_sReplacingFlds); });
    gd->setEditableCells(true);
    // Column 3 is the determination, the name by which the row stands in the catalogue.
    gd->setColsRequired(QStringLiteral("3"));
    gd->setColsFixed(3);
    gd->setColsMaxLength(QStringLiteral("40,10,20,20,50,50,50"));
    // Once a display is done, the hidden state of the columns goes back to the type, where
    // applyColumnWidths reads it for the next display.
    connect(gd, &CGrid::evtAfterDisplay, this, [this]() {
        try {
            storeColumnFlags();
        } catch (const Q4Error& e) {
            failed("CnsAnalisis::gd_evtAfterDisplay", e);
        }
    });
    setupWriter();
}

void CnsAnalisis::fillTipos()
{
    ui->cboTipoAnalisis_SC->clear();
    G::Ado().FillControl2(ui->cboTipoAnalisis_SC, QStringLiteral("SELECT nIdTipoAnalisis,sTipoAnalisis FROM TipoAnalisis"),
                          QStringLiteral("sTipoAnalisis"), QStringLiteral("nIdTipoAnalisis"), false, false);
    // QComboBox selects the first item added to an empty list, so the choice is taken off again;
    // otherwise a type nobody picked would count as chosen and closingWrite would name the
    // consultation after it. Neither the refill nor this line emits activated, so no rows are
    // created.
    ui->cboTipoAnalisis_SC->setCurrentIndex(-1);
}

void CnsAnalisis::FirstActivation()
{
    try {
        // A consult gets its controls and grid disabled. This is only the visible half:
        // createResultRows, storeColumnFlags and closingWrite each test isConsult themselves
        // before they write.
        frm()->Ctls_Enable(QString(), !isConsult());
        gd->setEnabled(!isConsult());
        frm()->setReturnIsTab(G::gbReturnIsTab);
        showTypeOfConsulta();
    } catch (const Q4Error& e) {
        failed("CnsAnalisis::Form_Activate", e);
    }
}

// The type of the consultation's first result, chosen and shown; a new
// consultation has none and stays empty.
void CnsAnalisis::showTypeOfConsulta()
{
    const QString name = vbText(G::Ado().GetValue(
        QStringLiteral("((CnsAnalisisConsulta  LEFT JOIN CnsAnalisis ON "
                       "CnsAnalisisConsulta.nIdAnalisis=CnsAnalisis.nIdAnalisis) "
                       " LEFT JOIN TipoAnalisis ON CnsAnalisis.nIdTipoAnalisis=TipoAnalisis.nIdTipoAnalisis)"),
        QStringLiteral(" CnsAnalisisConsulta.nIdConsulta=") + n(IdConsulta()), QStringLiteral("sTipoAnalisis")));
    if (name.isEmpty())
        return;
    // Setting the combo from code does not emit activated, so the grid is loaded explicitly below.
    // Display is not used because the rows already exist here. If the name is not in the list,
    // IdTipoAnalisis gives 0 and the grid is left alone.
    frm()->CBoxProperty_Set(ui->cboTipoAnalisis_SC, sCboItemToSelect, name);
    if (IdTipoAnalisis() > 0)
        gd->SendData_Db_To_Grid();
}

// The id passed in is ignored; the screen's current record decides what is shown. The answer is
// true even for a consultation without results, which simply shows no type.
bool CnsAnalisis::DisplayInForm(qint32)
{
    showTypeOfConsulta();
    return true;
}

void CnsAnalisis::CleanFields()
{
    ui->cboTipoAnalisis_SC->setCurrentIndex(-1);
    gd->CleanAll();
}

// 0 stands for no type chosen. No-choice tests elsewhere compare with 0, and GridSql run with it
// asks for type 0.
qint32 CnsAnalisis::IdTipoAnalisis() const
{
    if (ui->cboTipoAnalisis_SC->currentIndex() < 0)
        return 0;
    return qint32(vbVal(vbText(ui->cboTipoAnalisis_SC->currentData())));
}

// Each of the eight combinations adds up to 100. A dog with both flags gets "0,0,25,10," + "11,0"
// + ",15,15,24", that is 25+10+11+15+15+24. Another species gives the 11 of the reference column
// to the last columns: with both flags the observations grow from 24 to 35. The two ids have width
// 0, and a flag that is off sets its column to 0. When changing one number, take the difference
// from another in the same row.
QString CnsAnalisis::DefinirCols(const QString& sEspecie, bool bTecnica, bool bObservaciones)
{
    const bool dogOrCat = isDog(sEspecie) || isCat(sEspecie);
    const QString q = isDog(sEspecie) ? QStringLiteral("11,0") : isCat(sEspecie) ? QStringLiteral("0,11")
                                                                                 : QStringLiteral("0,0");
    QString first;
    QString last;
    if (bTecnica && bObservaciones) {
        first = QStringLiteral("0,0,25,10,");
        last = dogOrCat ? QStringLiteral(",15,15,24") : QStringLiteral(",15,15,35");
    } else if (bTecnica) {
        first = QStringLiteral("0,0,36,10,");
        last = dogOrCat ? QStringLiteral(",20,23,0") : QStringLiteral(",26,28,0");
    } else if (bObservaciones) {
        first = QStringLiteral("0,0,25,10,");
        last = dogOrCat ? QStringLiteral(",0,20,34") : QStringLiteral(",0,20,45");
    } else {
        first = QStringLiteral("0,0,33,10,");
        last = dogOrCat ? QStringLiteral(",0,46,0") : QStringLiteral(",0,57,0");
    }
    return first + q + last;
}

// The condition on nIdConsulta drops the empty side of the LEFT JOIN, so a determination without a
// result row in this consultation does not appear. That is why Display creates the rows before it
// loads the grid.
QString CnsAnalisis::GridSql(qint32 nIdTipoAnalisis, qint32 nIdConsulta)
{
    return QStringLiteral("SELECT ") + QStringLiteral(" CnsAnalisis.nIdAnalisis AS [Id], ")
           + QStringLiteral(" CnsAnalisisConsulta.nIdAnalisisConsulta AS [nId Ac], ")
           + QStringLiteral(" CnsAnalisis.sDeterminacion AS [Determinación], ")
           + QStringLiteral(" CnsAnalisis.sUnidades AS [Un], ")
           + QStringLiteral(" CnsAnalisis.sValorPerros AS [V Perros], ")
           + QStringLiteral(" CnsAnalisis.sValorGatos AS [V Gatos], ")
           + QStringLiteral(" CnsAnalisisConsulta.sTecnica AS [Técnica], ")
           + QStringLiteral(" CnsAnalisisConsulta.sResultado AS [Resultado], ")
           + QStringLiteral(" CnsAnalisisConsulta.sObservaciones AS [Observaciones] ")
           + QStringLiteral(" FROM CnsAnalisis ")
           + QStringLiteral(" LEFT JOIN CnsAnalisisConsulta ON CnsAnalisis.nIdAnalisis=CnsAnalisisConsulta.nIdAnalisis ")
           + QStringLiteral(" WHERE CnsAnalisis.nIdTipoAnalisis=") + n(nIdTipoAnalisis)
           + QStringLiteral(" AND ( CnsAnalisisConsulta.nIdConsulta=") + n(nIdConsulta) + QStringLiteral(" )");
}

// The rows come first because the query finds only stored ones, and because a new consultation
// gets its id in that step. The cursor is restored before failed, which does not return.
void CnsAnalisis::Display()
{
    try {
        BusyCursor::set(true);
        const qint32 tipo = IdTipoAnalisis();
        createResultRows(tipo);
        gd->SendData_Db_To_Grid();
        BusyCursor::set(false);
    } catch (const Q4Error& e) {
        BusyCursor::set(false);
        failed("CnsAnalisis::Display", e);
    }
}

// One result row per determination of the type, once: a type chosen again
// finds its rows and adds none.
void CnsAnalisis::createResultRows(qint32 nIdTipo)
{
    if (nIdTipo <= 0 || isConsult())
        return;
    CAdo& ado = G::Ado();
    // One row is enough to stop: the count is not compared with the catalogue, so a determination
    // added to the type later from another consultation gets no row here.
    const qint32 existing = firstNumber(ado.GetRows(
        QStringLiteral("SELECT COUNT(*) FROM CnsAnalisisConsulta LEFT JOIN CnsAnalisis ON "
                       "CnsAnalisisConsulta.nIdAnalisis=CnsAnalisis.nIdAnalisis WHERE CnsAnalisis.nIdTipoAnalisis=")
        + n(nIdTipo) + QStringLiteral(" AND CnsAnalisisConsulta.nIdConsulta=") + n(IdConsulta())));
    if (existing > 0)
        return;
    // The consultation and its result rows form one transaction. Leaving on a refused id skips
    // Commit, so nothing is kept half done.
    TransactionScope scope(ado);
    // The type chosen names a new consultation: it is written with its rows.
    const qint32 consulta = RecordForWrite(ado);
    if (consulta <= 0)
        return;
    // A single statement copies the whole type. With determinations 4, 5 and 6 and consultation
    // 20, it adds (4,20), (5,20) and (6,20), with technique, result and observations left for the
    // user to fill in.
    ado.Execute(QStringLiteral("INSERT INTO CnsAnalisisConsulta (nIdAnalisis, nIdConsulta) SELECT nIdAnalisis, ")
                + n(consulta) + QStringLiteral(" FROM CnsAnalisis WHERE nIdTipoAnalisis=") + n(nIdTipo)
                + QStringLiteral(" ORDER BY nIdAnalisis"));
    scope.Commit();
    // Reported only after Commit, so the screen does not take up a consultation that the database
    // might still drop.
    RecordWritten(consulta);
}

// Called by the grid when it needs its query, so the type and consultation are read at that
// moment. The widths are set here too, before the data arrives. The second block is reached only
// if the first succeeded, as failed does not return.
void CnsAnalisis::gd_evtBuildSQL(QString& RV_sSQL, QString& RV_sReplacingFlds)
{
    try {
        RV_sSQL = GridSql(IdTipoAnalisis(), IdConsulta());
        RV_sReplacingFlds = QStringLiteral("CnsAnalisisConsulta.sTecnica,CnsAnalisisConsulta.sResultado");
    } catch (const Q4Error& e) {
        failed("CnsAnalisis::gd_evtBuildSQL", e);
    }
    try {
        applyColumnWidths();
    } catch (const Q4Error& e) {
        failed("CnsAnalisis::DefinirCols", e);
    }
}

void CnsAnalisis::applyColumnWidths()
{
    const AdoRows rows = G::Ado().GetRows(
        QStringLiteral("SELECT bTecnica,bObservaciones FROM TipoAnalisis WHERE nIdTipoAnalisis=") + n(IdTipoAnalisis()));
    // Both columns are shown unless the type says otherwise, which covers the case of no type
    // chosen, when the query finds no record. In the result, rows[0] is bTecnica and rows[1] is
    // bObservaciones, each with its value at record 0.
    bool tecnica = true;
    bool observaciones = true;
    if (rows.size() >= 2 && !rows[0].isEmpty()) {
        tecnica = vbToBool(rows[0][0]);
        observaciones = vbToBool(rows[1][0]);
    }
    // The widths follow the species and the type's flags on every display,
    // over whatever layout the grid kept from the type shown before.
    gd->setColsWidthPercent(QString());
    gd->setColsWidthPercent(DefinirCols(m_sEspecie, tecnica, observaciones));
}

// A column the user hid on the grid stays hidden for the type, and a shown
// one shown, on every computer.
void CnsAnalisis::storeColumnFlags()
{
    const qint32 tipo = IdTipoAnalisis();
    if (tipo <= 0 || isConsult())
        return;
    // The flag is the reverse of the hidden state: "1" from ColsHidden is stored as False. The
    // values are plain words in a comma list that must keep the order of the field list.
    const QString tecnica = gd->ColsHidden(colTecnica) == QLatin1String("1") ? QStringLiteral("False")
                                                                            : QStringLiteral("True");
    const QString observaciones = gd->ColsHidden(colObservaciones) == QLatin1String("1") ? QStringLiteral("False")
                                                                                        : QStringLiteral("True");
    G::Ado().RecUpdate(QStringLiteral("TipoAnalisis"), QStringLiteral("bTecnica,bObservaciones"),
                       tecnica + QLatin1Char(',') + observaciones, QStringLiteral("nIdTipoAnalisis=") + n(tipo));
}

QString CnsAnalisis::cell(qint32 nRow, qint32 nCol) const
{
    return gd->CellText(nRow, nCol);
}

// Tries the update first and inserts when there is no id or when the update touched no record, so
// a determination deleted meanwhile is written again under a new id. The caller has to go on with
// the id returned, not the one it passed. Cell texts pass through sqlQuote because the values are
// joined into one comma list.
qint32 CnsAnalisis::writeDeterminacion(CAdo& ado, qint32 nRow, qint32 nIdAnalisis)
{
    const QString flds = QStringLiteral("nIdTipoAnalisis,sDeterminacion,sUnidades,sValorPerros,sValorGatos");
    const QString vals = n(IdTipoAnalisis()) + QLatin1Char(',') + sqlQuote(cell(nRow, colDeterminacion))
                         + QLatin1Char(',') + sqlQuote(cell(nRow, colUnidades)) + QLatin1Char(',')
                         + sqlQuote(cell(nRow, colValorPerros)) + QLatin1Char(',') + sqlQuote(cell(nRow, colValorGatos));
    if (nIdAnalisis > 0 && ado.RecUpdate(QStringLiteral("CnsAnalisis"), flds, vals,
                                         QStringLiteral("nIdAnalisis=") + n(nIdAnalisis)) > 0)
        return nIdAnalisis;
    return ado.RecInsert(QStringLiteral("CnsAnalisis"), flds, vals);
}

qint32 CnsAnalisis::writeResultado(CAdo& ado, qint32 nRow, qint32 nIdConsulta, qint32 nIdAnalisis, qint32 nIdResultado)
{
    const QString flds = QStringLiteral("nIdAnalisis,nIdConsulta,sTecnica,sResultado,sObservaciones");
    const QString vals = n(nIdAnalisis) + QLatin1Char(',') + n(nIdConsulta) + QLatin1Char(',')
                         + sqlQuote(cell(nRow, colTecnica)) + QLatin1Char(',') + sqlQuote(cell(nRow, colResultado))
                         + QLatin1Char(',') + sqlQuote(cell(nRow, colObservaciones));
    if (nIdResultado > 0 && ado.RecUpdate(QStringLiteral("CnsAnalisisConsulta"), flds, vals,
                                          QStringLiteral("nIdAnalisisConsulta=") + n(nIdResultado)) > 0)
        return nIdResultado;
    const qint32 id = ado.RecInsert(QStringLiteral("CnsAnalisisConsulta"), flds, vals);
    // The new id goes into the row's cell because the next edit reads it from there. Without it,
    // that edit would find no id and insert a second result for the same determination.
    if (id > 0)
        gd->setCellText(nRow, colIdAc, n(id));
    return id;
}

// A row is a determination of the type with its unit and reference values
// and its result in this consultation, inserted and edited as one. Deleting
// it takes it from the catalogue with its results in every consultation, so
// the user is told and asked first.
void CnsAnalisis::setupWriter()
{
    auto* writer = new GridRowWriter(gd, {QStringLiteral("CnsAnalisis"), QStringLiteral("nIdAnalisis"), QString(), {},
                                          QString()},
                                     this);
    // A row of a new consultation writes the consultation with it.
    writer->parentForWrite = {[this](CAdo& ado) { return RecordForWrite(ado); },
                              [this](qint32 nId) { RecordWritten(nId); }};
    // Insert and edit share this code and differ in one flag. The determination goes first because
    // the result needs its id. A failure of either refuses the row as a whole.
    const auto write = [this, writer](bool bNewRow) -> GridRowWriter::Write {
        return [this, writer, bNewRow](CAdo& ado, qint32 nRow, qint32 nId) {
            const qint32 analisis = writeDeterminacion(ado, nRow, nId);
            if (analisis <= 0)
                return GridRowWriter::Result::Refused();
            // A new row ignores whatever its id cell holds and inserts a result; an edited row
            // updates the result named in that cell.
            const qint32 shown = bNewRow ? 0 : qint32(vbVal(cell(nRow, colIdAc)));
            const qint32 resultado = writeResultado(ado, nRow, writer->ParentId(), analisis, shown);
            return resultado > 0 ? GridRowWriter::Result::Written(analisis) : GridRowWriter::Result::Refused();
        };
    };
    writer->onInsert.write = write(true);
    writer->onEdit.write = write(false);
    writer->onDelete.check = [](qint32, qint32) {
        return G::Msg(G::msg_Confirm, QString::fromUtf8(confirmRowDelete)).toBool();
    };
    writer->onDelete.write = [](CAdo& ado, qint32, qint32 nId) {
        // The results go before the determination they point to. The condition names only the
        // determination, so this reaches beyond the open consultation, as the question asked
        // beforehand says.
        ado.RecDelete(QStringLiteral("CnsAnalisisConsulta"), QStringLiteral("nIdAnalisis=") + n(nId));
        ado.RecDelete(QStringLiteral("CnsAnalisis"), QStringLiteral("nIdAnalisis=") + n(nId));
        return GridRowWriter::Result::Written();
    };
    writer->onError = [this](const QString& sProcedure, const Q4Error& e) { failed(qPrintable(sProcedure), e); };
}

// 1 adds; any other value deletes, not only 0.
void CnsAnalisis::TipoAnalisis(qint16 nMode)
{
    try {
        if (nMode == 1)
            addTipo();
        else
            deleteTipo();
    } catch (const Q4Error& e) {
        failed("CnsAnalisis::TipoAnalisis", e);
    }
}

void CnsAnalisis::addTipo()
{
    CAdo& ado = G::Ado();
    const std::optional<QString> answer = Notice::input(ado.Translate(QStringLiteral("Añadir Tipo de Análisis")),
                                                        ado.Translate(QStringLiteral("Escriba el tipo de análisis a añadir")));
    // A cancelled box gives no value and a blank answer trims to nothing; both add nothing.
    // Otherwise "  Orina " is stored as "Orina". The type starts without determinations, which are
    // added as grid rows.
    if (!answer || answer->trimmed().isEmpty())
        return;
    TransactionScope scope(ado);
    ado.RecInsert(QStringLiteral("TipoAnalisis"), QStringLiteral("sTipoAnalisis"), sqlQuote(answer->trimmed()));
    scope.Commit();
    fillTipos();
}

// For type 3, a consultation with results of 3 only is listed, while one with results of 3 and 5
// is not. A result whose determination no longer exists gives NULL in the LEFT JOIN and also keeps
// its consultation off the list. One without results is listed only if its observations equal the
// type's name, the text that closingWrite stores. Only consultations with nEspecialidad 0 are
// considered.
QVector<qint32> CnsAnalisis::ConsultasDerivadas(qint32 nIdTipoAnalisis, const QString& sTipoAnalisis)
{
    const QString tipo = n(nIdTipoAnalisis);
    const QString sql =
        QStringLiteral("SELECT Consultas.nIdConsulta FROM Consultas WHERE Consultas.nEspecialidad=0 AND (("
                       " EXISTS (SELECT CnsAnalisisConsulta.nIdAnalisisConsulta FROM CnsAnalisisConsulta"
                       " INNER JOIN CnsAnalisis ON CnsAnalisisConsulta.nIdAnalisis=CnsAnalisis.nIdAnalisis"
                       " WHERE CnsAnalisisConsulta.nIdConsulta=Consultas.nIdConsulta AND CnsAnalisis.nIdTipoAnalisis=")
        + tipo
        + QStringLiteral(") AND NOT EXISTS (SELECT CnsAnalisisConsulta.nIdAnalisisConsulta FROM CnsAnalisisConsulta"
                         " LEFT JOIN CnsAnalisis ON CnsAnalisisConsulta.nIdAnalisis=CnsAnalisis.nIdAnalisis"
                         " WHERE CnsAnalisisConsulta.nIdConsulta=Consultas.nIdConsulta AND"
                         " (CnsAnalisis.nIdTipoAnalisis IS NULL OR CnsAnalisis.nIdTipoAnalisis<>")
        + tipo
        + QStringLiteral("))) OR (NOT EXISTS (SELECT CnsAnalisisConsulta.nIdAnalisisConsulta FROM CnsAnalisisConsulta"
                         " WHERE CnsAnalisisConsulta.nIdConsulta=Consultas.nIdConsulta)"
                         " AND Consultas.sObservaciones=")
        + sqlQuote(sTipoAnalisis) + QStringLiteral("))");
    QVector<qint32> ids;
    const AdoRows rows = G::Ado().GetRows(sql);
    if (!rows.isEmpty()) {
        // The query has one field, so the first entry of the rows holds the ids of all the records
        // found.
        for (const QVariant& id : rows.first())
            ids << qint32(vbVal(vbText(id)));
    }
    return ids;
}

// The type goes with its determinations, their results and the
// consultations derived from it, all or nothing; every other consultation
// stays.
void CnsAnalisis::deleteTipo()
{
    CAdo& ado = G::Ado();
    const qint32 tipo = IdTipoAnalisis();
    if (!G::Msg(G::msg_Confirm, QString::fromUtf8(confirmTipoDelete)).toBool())
        return;
    if (ui->cboTipoAnalisis_SC->currentText().isEmpty() || tipo <= 0) {
        G::Msg(G::msg_Info, QStringLiteral("Debe elegir un tipo de análisis a eliminar"));
        return;
    }
    const QString where = QStringLiteral("nIdTipoAnalisis=") + n(tipo);
    // Worked out before any delete, because the result rows are what shows that a consultation
    // belongs to the type; once they are gone it could no longer be told apart.
    const QVector<qint32> derived = ConsultasDerivadas(tipo, ui->cboTipoAnalisis_SC->currentText());
    {
        TransactionScope scope(ado);
        // The subquery reads the determinations, so this has to run while they still exist. From
        // here the order goes from dependent to parent: results, consultations, determinations and
        // the type last.
        ado.RecDelete(QStringLiteral("CnsAnalisisConsulta"),
                      QStringLiteral("nIdAnalisis IN (SELECT nIdAnalisis FROM CnsAnalisis WHERE ") + where
                          + QLatin1Char(')'));
        if (!derived.isEmpty()) {
            const QString ids = inList(derived);
            ado.RecDelete(QStringLiteral("CnsAnalisisConsulta"), QStringLiteral("nIdConsulta IN (") + ids + QLatin1Char(')'));
            ado.RecDelete(QStringLiteral("Consultas"), QStringLiteral("nIdConsulta IN (") + ids + QLatin1Char(')'));
        }
        ado.RecDelete(QStringLiteral("CnsAnalisis"), where);
        ado.RecDelete(QStringLiteral("TipoAnalisis"), where);
        scope.Commit();
    }
    // The refill leaves no type chosen, so the display after it asks for type 0 and clears the
    // deleted rows from the grid. The inner block has already ended the transaction by then.
    fillTipos();
    gd->SendData_Db_To_Grid();
}

void CnsAnalisis::ImgGd_NR_MouseDown(qint32 nIndex)
{
    try {
        GridBar(0)->Run(qint16(nIndex));
    } catch (const Q4Error& e) {
        failed("CnsAnalisis::ImgGd_NR_MouseDown", e);
    }
}

void CnsAnalisis::printList()
{
    Viewer viewer(this);
    QString title = G::Ado().Translate(QStringLiteral("Análisis"));
    // The branch name with its number in brackets, for example "Centro (2)".
    const QString header = G::gsSucursal + QStringLiteral(" (") + n(G::gnIdSucursal) + QLatin1Char(')');
    const bool inTable = vbToBool(G::ConfigSucursal(QStringLiteral("bListadosEnTabla")));
    gd->SendData_Grid_To_VsPrinter(viewer.vp, QPrinterInfo::defaultPrinter().printerName(), title, header, QString(),
                                   QString(), inTable, false, false, QStringLiteral("Arial Narrow"), 8,
                                   QStringLiteral("1"), 10000, 4);
}

void CnsAnalisis::Informe()
{
    ConsultasInformes::Analisis(IdConsulta(), IdTipoAnalisis(), this);
}

void CnsAnalisis::Form_QueryUnload(qint16& Cancel, qint16)
{
    // Nothing is written if the closing was already cancelled, or if an earlier call has done the
    // write. m_closed is set only after closingWrite succeeds.
    if (Cancel != 0 || m_closed)
        return;
    try {
        closingWrite();
        m_closed = true;
    } catch (const Q4Error& e) {
        failed("CnsAnalisis::Form_QueryUnload", e);
    }
}

// A consult leaves everything as it was. A chosen type names the
// consultation; a new consultation nothing was written of does not exist,
// so there is nothing to take away.
void CnsAnalisis::closingWrite()
{
    if (isConsult() || IdConsulta() <= 0)
        return;
    const QString name = ui->cboTipoAnalisis_SC->currentIndex() >= 0 ? ui->cboTipoAnalisis_SC->currentText() : QString();
    if (name.isEmpty())
        return;
    CAdo& ado = G::Ado();
    TransactionScope scope(ado);
    // The type's name is kept in the consultation's observations, where ConsultasDerivadas looks
    // for it when there are no results. A change to what is stored here has to be made there as
    // well.
    ado.RecUpdate(QStringLiteral("Consultas"), QStringLiteral("sObservaciones"), sqlQuote(name),
                  QStringLiteral("nIdConsulta=") + n(IdConsulta()));
    scope.Commit();
}

void CnsAnalisis::NewRecordValues(QString& sFlds, QString& sVals)
{
    m_contexto.ValoresNuevos(sFlds, sVals);
}

// Logs the error number and description under the procedure's name and then ends the program. It
// is declared noreturn, so the catch blocks need no recovery after it.
void CnsAnalisis::failed(const char* procedure, const Q4Error& e) const
{
    G::ErrorLog(QLatin1String(procedure), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
    G::EndProgram(1);
}
