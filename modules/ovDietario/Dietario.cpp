/*
 * Runs the diary screen, a grid of one employee's appointments edited in place and narrowed by
 * filter fields and a month calendar. The filter signals and the calendar lead to redisplay, which
 * loads the grid anew; BuildList supplies the statement, reading the fields through FiltroActual
 * and leaving the SQL to DietarioSql. ListLoaded finishes the setup that needs the grid, so
 * handlers wired in the constructor can't count on it yet. Before a row is written, resolveIds
 * turns its typed names into the hidden ids, and the card tools later read those same ids to open
 * another module.
 */
#include "Dietario.h"
#include "ui_Dietario.h"

#include "CalendarioMes.h"
#include "DietarioAviso.h"
#include "Recordatorio.h"

#include "G.h"
#include "GridRowWriter.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "Calend.h"
#include "Q4Controls/CEntry.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Notice.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kTable = QStringLiteral("Dietario");
// The name columns stand for the ids the screen finds itself (resolveIds).
const QString kNameColumns = QStringLiteral("Mascotas.sMascota,Clientes.sCliente");

// The grid's columns by number (0 is the row header).
constexpr qint32 colTipo = 4;
// These numbers follow the order of the SELECT in DietarioSql::Build: Id is 1, Fecha 2, Hora 3,
// Tipo 4, Mascota 5 and Cliente 6. A column added or moved there must be followed here and in the
// column lists of the constructor and ListLoaded.
constexpr qint32 colMascota = 5;
constexpr qint32 colCliente = 6;
constexpr qint32 colHora = 3;

// Cells are looked up by their translated titles, so cell and setCell pass the Spanish title
// through here first.
QString translated(const char* title)
{
    return G::Ado().Translate(QString::fromUtf8(title));
}

// Null and empty both become 0, which resolveIds takes as "no such row".
qint32 numberOf(const QVariant& v)
{
    return vbIsNull(v) || vbIsEmpty(v) ? 0 : qint32(vbVal(vbText(v)));
}

// A filter field's date or time as a number, -1 when it is empty.
qint32 fieldNumber(const QLineEdit* field, eFmtDate fmt)
{
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return -1;
    // The field's text goes through the suite's own format first, so a time such as 09:30 arrives
    // as 930, the form the hAsunto column is compared with.
    return qint32(vbVal(vbText(G::Universal().Fmt_DateTime(fmt, text))));
}

} // namespace

Dietario::Dietario(QWidget* parent) : ListScreen(parent), m_ui(std::make_unique<Ui::Dietario>())
{
    setObjectName(QStringLiteral("Dietario"));
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Dietario"));

    SetupTools(m_ui->toolsRow, {{QStringLiteral("Recordatorios_NA"), QStringLiteral("Establecer Recordatorio"), QChar(),
                                 [this] { Recordatorios_NA_Click(); }},
                                {QStringLiteral("LimpiarFiltros_NA"), QStringLiteral("Limpiar filtros"), QChar(),
                                 [this] { LimpiarFiltros_NA_Click(); }},
                                {QStringLiteral("Clientes_NA"), QStringLiteral("Ir a Clientes"), QChar(),
                                 [this] { Clientes_NA_Click(); }},
                                {QStringLiteral("Mascotas_NA"), QStringLiteral("Ir a Mascotas"), QChar(),
                                 [this] { Mascotas_NA_Click(); }}});
    // The bar is declared with the whole set of images; the gap after them is placed by their
    // count, so it follows the set if that changes.
    DeclareGridBar(m_ui->FrBotoneraGrid, 0, CGridBar::AllImages(), m_ui->lGd);
    m_ui->FrBotoneraGrid->insertSpacing(int(CGridBar::AllImages().size()), 12);
    // The ids of the pet and the client follow Avisado, hidden.
    DeclareGrid({m_ui->gdDietario, QStringLiteral("nlhssstknn"), QStringLiteral("0,11,6,10,15,25,24,9,0,0"), nullptr, true,
                 true});

    connect(m_ui->cboEmpleado_SN, qOverload<int>(&QComboBox::activated), this, &Dietario::redisplay);
    connect(m_ui->cboTipoAsunto1_SN, qOverload<int>(&QComboBox::activated), this, &Dietario::redisplay);
    // Typing in the combo or emptying its text need not raise activated, so its line edit is
    // watched as well.
    connect(m_ui->cboTipoAsunto1_SN->lineEdit(), &QLineEdit::editingFinished, this, &Dietario::redisplay);
    for (QLineEdit* field : filterFields())
        connect(field, &QLineEdit::editingFinished, this, &Dietario::redisplay);
    connect(m_ui->Calend, &CalendarioMes::dayClicked, this, &Dietario::Calend_Click);
    // The default runner blocks until the dialog closes; Recordatorios_NA_Click relies on that,
    // because it reads the dialog's result right after the call.
    m_runDialog = [](Recordatorio& dialog) { dialog.exec(); };
}

// Defined here because the unique_ptr needs the complete Ui::Dietario to delete it, and the header
// only declares that class.
Dietario::~Dietario() = default;

// The one list of text filters, used both to wire their signals and to clear them; a field added
// here gets both, but FiltroActual must still be taught to read it.
QList<QLineEdit*> Dietario::filterFields() const
{
    return {m_ui->FechaDesde_LD, m_ui->FechaHasta_LD, m_ui->HoraDesde_HR, m_ui->HoraHasta_HR, m_ui->Cliente_TX, m_ui->Mascota_TX};
}

// Gives 0 when no employee is chosen. The condition on the employee is not optional in
// DietarioSql::Where, so the list then asks for employee 0 rather than for everybody.
qint32 Dietario::selectedEmployee() const
{
    const int i = m_ui->cboEmpleado_SN->currentIndex();
    return i < 0 ? 0 : m_ui->cboEmpleado_SN->itemData(i).toInt();
}

DietarioSql::Filtro Dietario::FiltroActual() const
{
    DietarioSql::Filtro f;
    f.nIdEmpleado = selectedEmployee();
    const int tipo = m_ui->cboTipoAsunto1_SN->currentIndex();
    // The combo is editable, so its index can stay on an item while the text has been changed. The
    // kind counts only while the text is still that item's text; otherwise nIdTipoAsunto stays 0
    // and no kind is filtered.
    if (tipo >= 0 && m_ui->cboTipoAsunto1_SN->currentText() == m_ui->cboTipoAsunto1_SN->itemText(tipo))
        f.nIdTipoAsunto = m_ui->cboTipoAsunto1_SN->itemData(tipo).toInt();
    f.sCliente = m_ui->Cliente_TX->text();
    f.sMascota = m_ui->Mascota_TX->text();
    f.dDesde = fieldNumber(m_ui->FechaDesde_LD, efd_Date_StrToNum);
    f.dHasta = fieldNumber(m_ui->FechaHasta_LD, efd_Date_StrToNum);
    f.hDesde = fieldNumber(m_ui->HoraDesde_HR, efd_Time_StrToNum);
    f.hHasta = fieldNumber(m_ui->HoraHasta_HR, efd_Time_StrToNum);
    return f;
}

ListScreen::ListQuery Dietario::BuildList()
{
    // One reading of the fields serves both the statement and the condition, so the two can't
    // disagree.
    const DietarioSql::Filtro f = FiltroActual();
    return {DietarioSql::Build(f), DietarioSql::Where(f), QString()};
}

void Dietario::ListLoaded()
{
    gd->setEditableCells(true);
    // By the grid's order these are Fecha, Hora and Tipo; gd_evtLeaveCell helps with the first by
    // filling in the calendar's day.
    gd->setColsRequired(QStringLiteral("2,3,4"));
    gd->setColsFixed(3);
    setupWriter();
    connect(gd, &CGrid::evtComboDropDown, this, &Dietario::gd_evtComboDropDown);
    connect(gd, &CGrid::evtLeaveCell, this, &Dietario::gd_evtLeaveCell);
    // The employee list has to be filled before the first load in FirstActivation, as the chosen
    // employee is part of the condition.
    fillFilterLists();
    m_ui->Calend->setDate(QDate::currentDate());
}

void Dietario::fillFilterLists()
{
    CAdo& ado = G::Ado();
    ado.FillControl2(m_ui->cboEmpleado_SN,
                     QStringLiteral("SELECT nIdEmpleado,sEmpleado FROM Empleados WHERE bUsaDietario=true AND bActivo=true"),
                     QStringLiteral("sEmpleado"), QStringLiteral("nIdEmpleado"), false, true, QString(), true);
    ado.FillControl2(m_ui->cboTipoAsunto1_SN, QStringLiteral("SELECT nIdTipoAsunto,sTipoAsunto FROM TipoAsunto"),
                     QStringLiteral("sTipoAsunto"), QStringLiteral("nIdTipoAsunto"), false, false, QString(), true);
    // Filling the list may leave an item current, which would filter by that kind from the start;
    // the index and the typed text are both reset.
    m_ui->cboTipoAsunto1_SN->setCurrentIndex(-1);
    m_ui->cboTipoAsunto1_SN->clearEditText();
}

// Puts the focus on the employee and loads the grid for the first time. A database error is logged
// and the activation still counts as done.
bool Dietario::FirstActivation()
{
    try {
        frm()->Focus(m_ui->cboEmpleado_SN, true);
        gd->SendData_Db_To_Grid();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("Form_Activate"));
    }
    return true;
}

QString Dietario::PrintTitle() const
{
    return QStringLiteral("Citas");
}

void Dietario::redisplay()
{
    // The filter signals are connected in the constructor and can arrive while there is no grid.
    if (gd)
        gd->SendData_Db_To_Grid();
}

// Narrows the list to one day by writing the same date at both ends of the range, since
// DietarioSql::Where applies a range only when both are given. setText does not raise
// editingFinished, so the reload is asked for once, explicitly.
void Dietario::Calend_Click(const QDate& date)
{
    const QString text = Calend::dateText(date, Q4Controls::CEntry::Lang());
    m_ui->FechaDesde_LD->setText(text);
    m_ui->FechaHasta_LD->setText(text);
    redisplay();
}

// Clears the kind, the dates, the hours and the names but leaves the employee chosen. Clearing in
// code raises neither activated nor editingFinished, hence the redisplay at the end.
void Dietario::LimpiarFiltros_NA_Click()
{
    try {
        m_ui->cboTipoAsunto1_SN->setCurrentIndex(-1);
        m_ui->cboTipoAsunto1_SN->clearEditText();
        for (QLineEdit* field : filterFields())
            field->clear();
        frm()->Focus(m_ui->cboEmpleado_SN, true);
        redisplay();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("LimpiarFiltros_NA_Click"));
    }
}

QString Dietario::cell(qint32 nRow, const char* title) const
{
    return gd->CellText(nRow, translated(title)).trimmed();
}

void Dietario::setCell(qint32 nRow, const char* title, const QString& text)
{
    gd->setCellText(nRow, translated(title), text);
}

// ---- the grid's records

bool Dietario::resolveIds(qint32 nRow)
{
    CAdo& ado = G::Ado();
    const QString pet = cell(nRow, "Mascota");
    const QString client = cell(nRow, "Cliente");
    qint32 nIdMascota = 0;
    qint32 nIdCliente = 0;
    if (!pet.isEmpty() && !client.isEmpty()) {
        // With both names given, the pair must exist as pet and owner. Two pets called Luna are
        // told apart by the client; if one client has two of them, the lowest nIdMascota wins
        // through the statement's order.
        const AdoRows rows = ado.GetRows(DietarioSql::MascotaDeCliente(pet, client));
        // The rows come field first: rows[0] holds the pet ids and rows[1] the client ids, and the
        // second index is the record.
        if (rows.size() >= 2 && !rows[0].isEmpty()) {
            nIdMascota = numberOf(rows[0][0]);
            nIdCliente = numberOf(rows[1][0]);
        }
    } else if (!pet.isEmpty()) {
        // With the pet alone, the client's id is taken from the pet's own record, so the
        // appointment gets its owner even though the Cliente cell is blank.
        nIdMascota = numberOf(ado.GetValue(QStringLiteral("Mascotas"), QStringLiteral("sMascota=") + sqlQuote(pet),
                                           QStringLiteral("nIdMascota")));
        nIdCliente = numberOf(ado.GetValue(QStringLiteral("Mascotas"),
                                           QStringLiteral("nIdMascota=") + QString::number(nIdMascota),
                                           QStringLiteral("nIdCliente")));
    } else if (!client.isEmpty()) {
        nIdCliente = numberOf(ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("sCliente=") + sqlQuote(client),
                                           QStringLiteral("nIdCliente")));
    }
    // Only a typed name can be missing: a row with both names blank passes and gets 0 in both ids.
    // When a pair is not found both ids are 0, and the notice names the pet's column first.
    const bool petMissing = !pet.isEmpty() && nIdMascota <= 0;
    const bool clientMissing = !client.isEmpty() && nIdCliente <= 0;
    if (petMissing || clientMissing) {
        const qint32 col = petMissing ? colMascota : colCliente;
        Notice::show(QMessageBox::Warning, ado.Translate(QStringLiteral("Operación Cancelada")),
                     ado.Translate(QStringLiteral("No se encontró el valor de la columna")) + QLatin1Char(' ')
                         + m_ui->gdDietario->TextMatrix(0, col) + QStringLiteral(": ") + (petMissing ? pet : client));
        return false;
    }
    // Both cells are written even when an id is 0, so an id left from an earlier name does not
    // survive in an edited row.
    setCell(nRow, "IdMascota", QString::number(nIdMascota));
    setCell(nRow, "IdCliente", QString::number(nIdCliente));
    return true;
}

// An appointment's names are found before its write, where a name no row
// holds can be told; a deleted appointment goes under its lock.
void Dietario::setupWriter()
{
    // The employee is given as a function, so it is the one chosen when the writer asks, not the
    // one chosen at setup. The writer is owned by the screen.
    auto* writer = new GridRowWriter(gd, {kTable, QStringLiteral("nIdDietario"), QStringLiteral("nIdEmpleado"),
                                          [this]() { return selectedEmployee(); }, kNameColumns},
                                     this);
    writer->onInsert.check = [this](qint32 nRow, qint32) { return resolveIds(nRow); };
    writer->onEdit.check = writer->onInsert.check;
}

// Fills a cell's list at the moment it opens, so it shows the current tables and, for the client,
// the current row's pet.
void Dietario::gd_evtComboDropDown(qint32 nCol)
{
    try {
        if (nCol == colTipo) {
            gd->Combo_FillControl2(QStringLiteral("SELECT nIdTipoAsunto,sTipoAsunto FROM TipoAsunto"),
                                   QStringLiteral("sTipoAsunto"), QStringLiteral("nIdTipoAsunto"), false);
        } else if (nCol == colMascota) {
            gd->Combo_FillControl(QStringLiteral("SELECT DISTINCT sMascota FROM Mascotas WHERE bActivo=true"), true);
        } else if (nCol == colCliente) {
            // Waiting events are handled before the Mascota cell is read, because the client list
            // depends on its text.
            QCoreApplication::processEvents();
            gd->Combo_FillControl2(DietarioSql::ClientesDeMascota(cell(gd->Row(), "Mascota")),
                                   QStringLiteral("sCliente"), QStringLiteral("nIdCliente"), false);
        }
    } catch (const Q4Error&) {
        G::ErrorLog(Where("gd_evtComboDropDown"));
    }
}

// Fills in what can be deduced when a cell is left, and only into an empty cell: the calendar's
// day after the hour, the owner's name after the pet. Text the user has typed is not replaced.
void Dietario::gd_evtLeaveCell(qint32 nRow, qint32 nCol)
{
    try {
        if (nCol == colHora && cell(nRow, "Fecha").isEmpty()) {
            setCell(nRow, "Fecha", Calend::dateText(m_ui->Calend->date(), Q4Controls::CEntry::Lang()));
        } else if (nCol == colMascota && cell(nRow, "Cliente").isEmpty()) {
            const QString pet = cell(nRow, "Mascota");
            if (pet.isEmpty())
                return;
            const QVariant owner = G::Ado().GetValue(
                QStringLiteral("Mascotas LEFT JOIN Clientes On Mascotas.nIdCliente=Clientes.nIdCliente"),
                QStringLiteral("sMascota=") + sqlQuote(pet), QStringLiteral("sCliente"));
            // A pet without an owner gives a null through the LEFT JOIN; the cell then stays
            // blank. The name written here is checked again as a pair by resolveIds.
            if (!vbIsNull(owner) && !vbIsEmpty(owner))
                setCell(nRow, "Cliente", vbText(owner));
        }
    } catch (const Q4Error&) {
        G::ErrorLog(Where("gd_evtLeaveCell"));
    }
}

// ---- the tools

void Dietario::openCard(const char* idTitle, bool bPet)
{
    if (gd->EmptyGrid() || gd->nId(rp_Current) <= 0)
        return;
    const qint32 id = qint32(vbVal(cell(-1, idTitle)));
    if (id <= 0)
        return;
    G::ShellMod(QStringLiteral("ovClientesMascotas"),
                bPet ? QString::number(id) + QStringLiteral("|0") : QStringLiteral("0|") + QString::number(id));
}

void Dietario::Clientes_NA_Click()
{
    try {
        openCard("IdCliente", false);
    } catch (const Q4Error&) {
        G::ErrorLog(Where("Clientes_NA_Click"));
    }
}

void Dietario::Mascotas_NA_Click()
{
    try {
        openCard("IdMascota", true);
    } catch (const Q4Error&) {
        G::ErrorLog(Where("Mascotas_NA_Click"));
    }
}

// Proposes a reminder, lets the user change it and starts the reminders module with the result. An
// appointment on 20240301 at 1015 is proposed for the same day at 945, and both numbers are turned
// back into text for the dialog's fields.
void Dietario::Recordatorios_NA_Click()
{
    try {
        if (gd->EmptyGrid() || gd->nId(rp_Current) <= 0) {
            G::Msg(G::msg_Info, QStringLiteral("No se ha seleccionado ninguna cita!"));
            return;
        }
        CUniversal& u = G::Universal();
        const qint32 day = qint32(vbVal(vbText(u.Fmt_DateTime(efd_Date_StrToNum, cell(-1, "Fecha")))));
        const qint32 hour = qint32(vbVal(vbText(u.Fmt_DateTime(efd_Time_StrToNum, cell(-1, "Hora")))));
        const DietarioAviso::Momento proposed = DietarioAviso::Propuesta(day, hour);
        Recordatorio dialog(DietarioAviso::Texto(cell(-1, "Mascota"), cell(-1, "Cliente"), cell(-1, "Asunto")),
                            vbText(u.Fmt_DateTime(efd_Date_NumToStr, proposed.dAviso)),
                            vbText(u.Fmt_DateTime(efd_Time_NumToStr, proposed.hAviso)), this);
        m_runDialog(dialog);
        QCoreApplication::processEvents();
        // Closing the dialog without "Aceptar" leaves the text empty, so nothing is started. The
        // result is copied while the dialog still exists.
        const Recordatorio::Pendiente pending = dialog.Aceptado();
        if (pending.sTexto.isEmpty() || pending.momento.dAviso == 0 || pending.momento.hAviso == 0)
            return;
        G::ShellMod(QStringLiteral("ovRecordatorios"),
                    DietarioAviso::Argumentos(pending.sTexto, pending.momento.dAviso, pending.momento.hAviso));
    } catch (const Q4Error&) {
        G::ErrorLog(Where("Recordatorios_NA_Click"));
    }
}
