/*
 * Shows and stores one grooming session, and turns its used items into pending invoice items.
 * Form_Load fills the suggestion combos and the item picker and then shows the starting record,
 * while Form_Activate does its window setup once. DisplayInForm replaces the client and pet given
 * to the constructor by those of a stored session, and saving and billing both read these two
 * members. The picker's used list feeds both the session's item rows and the invoice items,
 * through UsedItems, so the selector must exist before either runs.
 */
#include "Sesion.h"
#include "ui_Sesion.h"

#include "PeluqueriaInformes.h"
#include "PeluqueriaSql.h"

#include "CSelector.h"
#include "G.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Currency.h"
#include "Notice.h"
#include "Q4Error.h"
#include "TransactionScope.h"
#include "VbConvert.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

const QString kTable = QStringLiteral("PeluqueriaSesiones");

qint32 toId(const QVariant& v)
{
    return v.isNull() ? 0 : v.toInt();
}

// An amount as the SQL text of a number: a dot, at most four decimals.
QString sqlAmount(const Currency& amount)
{
    return amount.toShortString();
}

// The first row of a statement, one value per column (empty when none).
QVector<QVariant> firstRow(CAdo& ado, const QString& sql)
{
    // The result is ordered by column and then by row, so the first element of each column makes
    // up the first row. Without rows the values are null or the vector is empty, which is why
    // callers check the size and also convert nulls.
    const AdoRows rows = ado.GetRows(sql);
    QVector<QVariant> row;
    for (const QVector<QVariant>& column : rows)
        row << (column.isEmpty() ? QVariant() : column.first());
    return row;
}

// A number column as the database gives it; empty (an item gone from the
// catalogue) is 0.
double numberOf(const QVariant& v)
{
    // For a null the conversion is not tried and ok stays false; text that is no number also
    // leaves it false. Both end as 0.
    bool ok = false;
    const double n = v.isNull() ? 0.0 : v.toDouble(&ok);
    return ok ? n : 0.0;
}

Currency amountOf(const QVariant& v)
{
    return Currency::fromDouble(numberOf(v));
}

} // namespace

Sesion::Sesion(qint32 nIdSesion, eCardMode mode, qint32 nIdCliente, qint32 nIdMascota, QWidget* parent)
    : CardScreen(nIdSesion, mode, parent), m_ui(std::make_unique<Ui::Sesion>()), m_nIdCliente(nIdCliente),
      m_nIdMascota(nIdMascota)
{
    setObjectName(QStringLiteral("Sesion"));
    // The widgets exist only after setupUi, so each later line that uses m_ui depends on this
    // order.
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Sesión de Peluquería"));
    bindControls();
    declareTools();
    SetupRecord(kTable, QStringLiteral("nIdSesion"), m_ui->lblnIdSesion);
    setRequiredContainer(m_ui->frInfoAdicional);
    m_ui->cmdDer->setIcon(QIcon(QStringLiteral(":/icons/DirDer_NA.svg")));
    m_ui->cmdIzq->setIcon(QIcon(QStringLiteral(":/icons/DirIzq_NA.svg")));
    // Room for four lines of text plus 10 pixels: a line spacing of 16 gives a minimum height of
    // 74.
    m_ui->txtNotas_TX->setMinimumHeight(m_ui->txtNotas_TX->fontMetrics().lineSpacing() * 4 + 10);
}

Sesion::~Sesion() = default;

QString Sesion::Where(const char* procedure) const
{
    return QStringLiteral("Sesion::") + QString::fromLatin1(procedure);
}

void Sesion::bindControls()
{
}

void Sesion::declareTools()
{
    // The actions run on a click, not here: the report reads CurrentId() at that moment and so
    // prints the session then on the card.
    SetupTools(m_ui->toolsRow, {
        {QStringLiteral("Informe_NA"), QStringLiteral("Presentación Preliminar [Ctl+P]"), QLatin1Char('P'),
         [this]() { PeluqueriaInformes::PeluqueriaSesion(CurrentId(), this); }},
        {QStringLiteral("Save_NA"), QStringLiteral("Guardar datos [Ctl+G]"), QLatin1Char('G'),
         [this]() { SaveFormValues(); }},
        {QStringLiteral("ProdServ_NA"), QStringLiteral("Productos y Servicios"), QChar(),
         []() { G::ShellMod(QStringLiteral("ovProductosServicios"), QString()); }},
        {QStringLiteral("Facturacion_NA"), QStringLiteral("Facturación [Ctl+F]"), QLatin1Char('F'),
         [this]() { PrepararFactura(); }},
    });
}

// In the order the suggestions are filled.
QList<QComboBox*> Sesion::combos() const
{
    // LlenarCombos pairs this list with its column names by position: index 3, cboTratOrejas_TX,
    // goes with sTratamientoOrejas. A combo added here without a column there would make that loop
    // read past the end of its array.
    return {m_ui->cboCorteCabeza_TX, m_ui->cboCorteCuerpo_TX, m_ui->cboCortePatas_TX, m_ui->cboTratOrejas_TX,
            m_ui->cboCondPiel_TX,    m_ui->cboTipoShampoo_TX, m_ui->cboAcondicionador_TX, m_ui->cboStatus_TX};
}

void Sesion::Form_Load()
{
    try {
        setWindowTitle(G::Ado().Translate(QStringLiteral("Sesión de Peluquería")));
        frm()->setReturnIsTab(G::gbReturnIsTab);
        LlenarCombos();
        setupPicker();
        if (Mode() == cm_Consult) {
            m_ui->cmdDer->setEnabled(false);
            m_ui->cmdIzq->setEnabled(false);
        }
        ShowStartRecord();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("Form_Load"));
    }
}

void Sesion::Form_Activate()
{
    // A window can be activated many times, but the caption, status bar, maximizing and first
    // focus are wanted once. The flag is set before the work, so a failed setup is logged and not
    // tried again.
    if (m_activated)
        return;
    m_activated = true;
    try {
        G::CaptionMascota(this, m_nIdMascota);
        G::SetupStatusBar(frm());
        frm()->CBoxProperty_Set(m_ui->txtDescripcion_TX, bFirstToUCase, true);
        if (G::gbExpandedForms)
            window()->showMaximized();
        frm()->Focus(m_ui->txtDescripcion_TX, true);
    } catch (const Q4Error&) {
        G::ErrorLog(Where("Form_Activate"));
    }
}

// Every value a column held before, for any pet, is offered again.
void Sesion::LlenarCombos()
{
    const char* const columns[] = {"sCorteCabeza", "sCorteCuerpo",   "sCortePatas",         "sTratamientoOrejas",
                                   "sCondPiel",    "sTipoShampoo",   "sTipoAcondicionador", "sStatus"};
    const QList<QComboBox*> boxes = combos();
    for (int i = 0; i < boxes.size(); ++i) {
        const QString column = QString::fromLatin1(columns[i]);
        // The test <>'' leaves out nulls as well as empty texts, because in SQL a comparison with
        // null is not true.
        G::Ado().FillControl(boxes[i],
                             QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM PeluqueriaSesiones WHERE ")
                                 + column + QStringLiteral("<>''"),
                             false, false);
    }
}

// The catalogue's active grooming items, by the type's translated name or
// its Spanish one; those the session used go to the used list.
void Sesion::setupPicker()
{
    // The selector is null until this runs. UsedItems uses it for each row of the used list, so
    // saving and billing rely on Form_Load having come this far.
    selector = new CSelector(this);
    selector->Setup(this, m_ui->LstOrig, m_ui->LstDest, m_ui->cmdDer, m_ui->cmdIzq);
    selector->Llenar(CSelector::dt_Productos, CSelector::vl_ProductoServicio,
                     PeluqueriaSql::GroomingItemsWhere(G::Ado().Translate(QStringLiteral("Peluquería"))));
    selector->DatosRecuperar(QStringLiteral("PeluqueriaSesionesServicios"), QStringLiteral("nIdProductoServicio"),
                             QStringLiteral("nIdSesion=") + QString::number(StartId()));
}

QList<qint32> Sesion::UsedItems() const
{
    // The list widget only supplies the number of rows; the id behind row i comes from the
    // selector. The result is what the card shows now, whether or not it has been saved.
    QList<qint32> ids;
    for (int i = 0; i < m_ui->LstDest->count(); ++i)
        ids << selector->Dato1(i, true).toInt();
    return ids;
}

// A stored session bills its own client and pet, whatever the list shows.
bool Sesion::DisplayInForm(qint32 nId)
{
    try {
        CAdo& ado = G::Ado();
        const bool shown = ado.SendData_Db_To_Frm(this, RecordSql(nId));
        // Client and pet are read by a query of their own because they live in members, not in
        // what the form call returns.
        const QVector<QVariant> row =
            firstRow(ado, QStringLiteral("SELECT nIdCliente, nIdMascota FROM PeluqueriaSesiones WHERE nIdSesion = ")
                              + QString::number(nId));
        // Both members change together or not at all. A row with client 12 and pet 40 replaces the
        // pair; a missing row or a null client keeps the pair held before, so a client is never
        // joined to the pet of another session.
        if (row.size() == 2 && toId(row[0]) > 0) {
            m_nIdCliente = toId(row[0]);
            m_nIdMascota = toId(row[1]);
        }
        setCurrentId(nId);
        return shown;
    } catch (const Q4Error&) {
        G::ErrorLog(Where("DisplayInForm"));
        return false;
    }
}

void Sesion::CleanFields()
{
    try {
        for (QComboBox* combo : combos()) {
            // Deselecting drops a picked suggestion and the empty edit text drops a typed value.
            combo->setCurrentIndex(-1);
            combo->setEditText(QString());
        }
        m_ui->txtNotas_TX->clear();
        m_ui->txtFactura_TX->clear();
        CUniversal& u = G::Universal();
        // A new session starts with the current date and time.
        m_ui->TxtAlta_LD->setText(u.Time_Today(false));
        m_ui->TxtAlta_HR->setText(vbText(u.Time_Now(false)));
        setCurrentId(0);
    } catch (const Q4Error&) {
        G::ErrorLog(Where("CleanFields"));
    }
}

void Sesion::NewRecordValues(QString& sFlds, QString& sVals)
{
    // Names and values are matched by position, so both lists must keep one order: user 3, client
    // 12 and pet 40 give "3,12,40".
    sFlds = QStringLiteral("nIdUsuario,nIdCliente,nIdMascota");
    sVals = QString::number(G::gnIdUsuario) + QLatin1Char(',') + QString::number(m_nIdCliente) + QLatin1Char(',')
        + QString::number(m_nIdMascota);
}

void Sesion::SaveExtra(CAdo& ado, qint32 nId)
{
    GuardarServiciosUtilizados(ado, nId);
}

// The session's rows are replaced as a whole, inside the save's
// transaction, with the catalogue's prices of now.
void Sesion::GuardarServiciosUtilizados(CAdo& ado, qint32 nIdSesion)
{
    const QString session = QString::number(nIdSesion);
    // Deleting first removes items taken off the used list and keeps the remaining ones from being
    // stored twice. It must use the same connection object as the inserts below, the one the save
    // passed in.
    ado.RecDelete(QStringLiteral("PeluqueriaSesionesServicios"), QStringLiteral("nIdSesion=") + session, false);
    for (const qint32 item : UsedItems()) {
        const QVector<QVariant> prices =
            firstRow(ado, QStringLiteral("SELECT nPvp1, nPvp2, nPvp3 FROM ProductosServicios WHERE nIdProductoServicio=")
                              + QString::number(item));
        QStringList values{session, QString::number(item)};
        // Three prices are added whatever the query returned, so the values match the six columns
        // named below. Session 7 and item 15 with prices 20, 18 and null give 7, 15, 20, 18, 0 and
        // an empty note.
        for (int i = 0; i < 3; ++i)
            values << sqlAmount(i < prices.size() ? amountOf(prices[i]) : Currency());
        values << QStringLiteral("''");
        ado.RecInsert(QStringLiteral("PeluqueriaSesionesServicios"),
                      QStringLiteral("nIdSesion,nIdProductoServicio,nPvp1,nPvp2,nPvp3,sNotasServicio"),
                      values.join(QLatin1Char(',')));
    }
}

void Sesion::PrepararFactura()
{
    try {
        CAdo& ado = G::Ado();
        const QMessageBox::StandardButton answer = Notice::ask(
            QMessageBox::NoIcon, ado.Translate(QStringLiteral("Preparación Automática de Factura")),
            ado.Translate(QStringLiteral("¿Desea preparar en la factura los productos y servicios utilizados?")),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            // Without a client there is nobody to bill, so no item is written, but the code below
            // still starts invoicing.
            if (m_nIdCliente <= 0) {
                G::Msg(G::msg_Info, QStringLiteral("No hay ningún cliente elegido: no se ha preparado la factura."));
            } else {
                // Commit comes after the last insert. An exception from any item skips it and goes
                // to the handler, so a partly written set of items is not committed.
                TransactionScope scope(ado);
                addPendingItems(ado);
                scope.Commit();
            }
        }
        // Invoicing is given an employee id, not a user id, so the current user is looked up
        // first; a null result becomes 0.
        const qint32 empleado = toId(ado.GetValue(QStringLiteral("Empleados"),
                                                  QStringLiteral("nIdUsuario=") + QString::number(G::gnIdUsuario),
                                                  QStringLiteral("nIdEmpleado")));
        // Pet 40 and employee 5 are passed as "40|||5", leaving the places between them empty. A
        // database error above jumps to the handler, and invoicing is then not started.
        G::ShellMod(QStringLiteral("ovFacturacion"),
                    QString::number(m_nIdMascota) + QStringLiteral("|||") + QString::number(empleado));
    } catch (const Q4Error&) {
        G::ErrorLog(Where("PrepararFactura"));
    }
}

// One pending item per used item, at the client's tariff price of the
// catalogue now.
void Sesion::addPendingItems(CAdo& ado)
{
    const QString tarifa = vbText(ado.GetValue(QStringLiteral("Clientes"),
                                               QStringLiteral("nIdCliente=") + QString::number(m_nIdCliente),
                                               QStringLiteral("nPvpUtilizado")));
    // The tariff belongs to the client, so the price column is chosen once and serves all the
    // items.
    const QString priceColumn = PeluqueriaSql::TarifaColumn(tarifa);
    for (const qint32 item : UsedItems()) {
        const QVector<QVariant> row =
            firstRow(ado, QStringLiteral("SELECT ") + priceColumn
                              + QStringLiteral(", nPorcIpto FROM ProductosServicios WHERE nIdProductoServicio=")
                              + QString::number(item));
        // An item no longer in the catalogue is still billed, with price and tax 0, instead of
        // stopping the others.
        const Currency price = row.size() == 2 ? amountOf(row[0]) : Currency();
        const double percent = row.size() == 2 ? numberOf(row[1]) : 0.0;
        // One unit is billed per item, so the base equals the price. With price 20 and 21 percent,
        // the tax is 20 * 21 / 100 = 4.2 and the total 24.2.
        const Currency base = price * 1;
        // The tax becomes a Currency before it is added, so the stored total is the sum of the
        // stored base and tax.
        const Currency tax = Currency::fromDouble(base.toDouble() * percent / 100.0);
        const Currency total = base + tax;
        // These nine values follow the order of the column names in the insert below; a change to
        // one list needs the same change in the other.
        const QStringList values{QString::number(m_nIdCliente), QString::number(m_nIdMascota), QString::number(item),
                                 QStringLiteral("1"),          sqlAmount(price),            sqlAmount(base),
                                 sqlAmount(Currency::fromDouble(percent)), sqlAmount(tax), sqlAmount(total)};
        ado.RecInsert(QStringLiteral("FacturasItems"),
                      QStringLiteral("nIdCliente, nIdMascota, nIdProductoServicio, nUnidades, nPvp, nBaseImp, "
                                     "nPorcIpto, nImpuestos, nTotal"),
                      values.join(QLatin1Char(',')));
    }
}
