/*
 * Lists the reminders in an editable grid and clears a reminder's shown mark when an edit moves it
 * into the future. ListScreen takes the statement from BuildList and calls the loading and
 * activation hooks. The today box decides which rows are listed, and both a click on it and the
 * start of typing reload through soloHoyClicked. Row edits go through a GridRowWriter, whose edit
 * step compares the stored moment before and after the write.
 */
#include "Recordatorios.h"
#include "ui_Recordatorios.h"

#include "GRecordatorios.h"

#include "G.h"
#include "GridRowWriter.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QLabel>

namespace {

const QString kTable = QStringLiteral("Recordatorios");
const QString kKey = QStringLiteral("nIdRecordatorio");

// The bar without its consult button: a reminder has no card.
QList<qint16> barImages()
{
    QList<qint16> images = CGridBar::AllImages();
    images.removeAll(2);
    return images;
}

// Reads the moment from the table, not from the grid, so that a call before an edit gives the old
// value and one after it the value as written.
qint64 storedMoment(qint32 nId)
{
    CAdo& ado = G::Ado();
    const QString where = kKey + QLatin1Char('=') + QString::number(nId);
    const QVariant day = ado.GetValue(kTable, where, QStringLiteral("dAviso"));
    const QVariant minute = ado.GetValue(kTable, where, QStringLiteral("hAviso"));
    return Recordatorios::Momento(qint64(vbVal(vbText(day))), qint64(vbVal(vbText(minute))));
}

} // namespace

Recordatorios::Recordatorios(QWidget* parent) : ListScreen(parent), m_ui(std::make_unique<Ui::Recordatorios>())
{
    setObjectName(QStringLiteral("Recordatorios"));
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Recordatorios"));

    DeclareGridBar(m_ui->FrBotoneraGrid, 0, barImages(), m_ui->lGd);
    m_ui->FrBotoneraGrid->insertSpacing(int(barImages().size()), 12);
    DeclareGrid({m_ui->gdRecordatorios, QStringLiteral("nlht"), QStringLiteral("7,11,10,72"), nullptr, true, true});
    connect(m_ui->Ed_kSoloHoy_TX, &QCheckBox::clicked, this, &Recordatorios::soloHoyClicked);
}

Recordatorios::~Recordatorios() = default;

qint64 Recordatorios::Momento(qint64 dAviso, qint64 hAviso)
{
    // Day 20240315 and minute 930 give 202403150930, so later moments compare greater. The result
    // does not fit in 32 bits, hence qint64.
    return dAviso * 10000 + hAviso;
}

RecordatoriosSql::Filtro Recordatorios::FiltroActual() const
{
    RecordatoriosSql::Filtro f;
    f.bSoloHoy = m_ui->Ed_kSoloHoy_TX->isChecked();
    if (f.bSoloHoy)
        f.dHoy = qint32(vbVal(G::Universal().Time_Today(true)));
    return f;
}

ListScreen::ListQuery Recordatorios::BuildList()
{
    const RecordatoriosSql::Filtro f = FiltroActual();
    return {RecordatoriosSql::Build(f), RecordatoriosSql::Where(f), QString()};
}

void Recordatorios::ListLoaded()
{
    gd->setEditableCells(true);
    // Columns 2, 3 and 4 are Fecha, Hora and Tema in the SELECT order of RecordatoriosSql::Build,
    // so a column moved there must be moved here too.
    gd->setColsRequired(QStringLiteral("2,3,4"));
    gd->setColsMaxLength(QStringLiteral("10,10,100"));
    setupWriter();
    connect(gd, &CGrid::evtEditing, this, &Recordatorios::gd_evtEditing);
}

bool Recordatorios::FirstActivation()
{
    try {
        gd->SendData_Db_To_Grid();
        gd->Focus(true);
        // The rows must be loaded before the new reminder can be selected.
        if (G::gnIdRecordatorioNuevo > 0) {
            gd->nId_Go(go_Selected, G::gnIdRecordatorioNuevo);
            G::gnIdRecordatorioNuevo = 0;
        }
    } catch (const Q4Error&) {
        G::ErrorLog(Where("Form_Activate"));
    }
    return true;
}

void Recordatorios::LaterActivation()
{
    gd->Focus(true);
}

QString Recordatorios::PrintTitle() const
{
    return QStringLiteral("Recordatorios");
}

GridPrint::Options Recordatorios::PrintOptions() const
{
    GridPrint::Options options;
    options.bInTable = vbToBool(G::ConfigSucursal(QStringLiteral("bListadosEnTabla")));
    options.sColsExcepted = QStringLiteral("1");
    return options;
}

void Recordatorios::soloHoyClicked()
{
    gd->SendData_Db_To_Grid();
    gd->Focus(true);
}

// Typing starts from the whole list, so that a reminder of another day
// stays in sight once written.
void Recordatorios::gd_evtEditing(bool& bEditing)
{
    if (!bEditing || !m_ui->Ed_kSoloHoy_TX->isChecked())
        return;
    // setChecked does not emit clicked, so the reload has to be called by hand.
    m_ui->Ed_kSoloHoy_TX->setChecked(false);
    soloHoyClicked();
}

// A reminder moved is written with its shown mark in the same transaction.
void Recordatorios::setupWriter()
{
    auto* writer = new GridRowWriter(gd, {kTable, kKey, QString(), {}, QString()}, this);
    writer->onEdit.write = [this, writer](CAdo& ado, qint32, qint32 nId) {
        // The old moment has to be read before EditRow overwrites it.
        const qint64 before = storedMoment(nId);
        const GridRowWriter::Result written = writer->EditRow(ado, nId);
        if (written.bWritten)
            rearmIfMovedLater(nId, before);
        return written;
    };
}

void Recordatorios::rearmIfMovedLater(qint32 nId, qint64 nOldMoment)
{
    const qint64 moment = storedMoment(nId);
    CUniversal& u = G::Universal();
    const qint64 now = Momento(qint64(vbVal(u.Time_Today(true))), qint64(vbVal(vbText(u.Time_Now(true)))));
    // The new moment need only differ from the old one and lie after now. At 09:30, a change from
    // 09:00 to 10:00 clears bAvisado, and so does one from 12:00 to 10:00; a change to 09:15 or to
    // 09:30 itself leaves it alone.
    if (moment == nOldMoment || moment <= now)
        return;
    G::Ado().RecUpdate(kTable, QStringLiteral("bAvisado"), QStringLiteral("false"),
                       kKey + QLatin1Char('=') + QString::number(nId));
}
