/*
 * Offers two data corrections, rebuilding the access rights and deleting the invoices, and runs
 * the ticked ones. Each correction sends its changes through a StatementBatch of its own. It ends
 * in Finish, and a false result or a Q4Error is reported in a message titled with the procedure.
 * The statements are written in the Access dialect, and the direct reads pass through the Ado
 * object's translation first.
 */
#include "FixData.h"

#include "Ado.h"
#include "DbTool.h"
#include "StatementBatch.h"
#include "WaitCursor.h"

#include "AdoConnection.h"
#include "Q4Error.h"
#include "VbVariant.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every id column of the suite is a 32-bit integer; an empty value counts as 0.
qint32 idOf(const QVariant& v)
{
    if (!v.isValid() || vbIsNull(v))
        return 0;
    return qint32(v.toLongLong());
}

} // namespace

FixData::FixData(DbTool& tool, Ado& ado, QWidget* parent)
    : QDialog(parent)
    , m_tool(tool)
    , m_ado(ado)
{
    // Both boxes start unticked, so pressing the button changes nothing until the user has chosen
    // a correction.
    setObjectName(QStringLiteral("FixData"));
    setWindowTitle(QStringLiteral("Correcciones de datos"));

    ckReconstruirAccesos = new QCheckBox(QStringLiteral("Reconstruir Accesos"), this);
    ckReconstruirAccesos->setObjectName(QStringLiteral("ckReconstruirAccesos"));
    ckReconstruirAccesos->setToolTip(QStringLiteral(
        "Reconstruye la tabla AccesosGrupos poniendo todos los accesos para todos los módulos para cada uno de los "
        "grupos existentes."));

    ckBorrarFacturas = new QCheckBox(QStringLiteral("Borrar todas las facturas"), this);
    ckBorrarFacturas->setObjectName(QStringLiteral("ckBorrarFacturas"));
    ckBorrarFacturas->setToolTip(QStringLiteral("Borra todas las facturas que hay en la base de datos"));

    cmdAplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    cmdAplicar->setObjectName(QStringLiteral("cmdAplicar"));
    connect(cmdAplicar, &QPushButton::clicked, this, &FixData::cmdAplicar_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ckReconstruirAccesos);
    layout->addWidget(ckBorrarFacturas);
    layout->addWidget(cmdAplicar, 0, Qt::AlignRight);
}

bool FixData::Confirm(const QString& text, const QString& title)
{
    return m_tool.Question(text, title);
}

void FixData::report(const QString& procedure, const QString& text)
{
    m_tool.MsgBox(text, DbTool::msgExclamation, procedure);
}

// The corrections run one after the other, rights first, and a failure of the first does not stop
// the second. Their results are not used here, because each has already reported its own failure.
// Only the deletion asks first.
void FixData::cmdAplicar_Click()
{
    if (ckReconstruirAccesos->isChecked())
        ReconstruirAccesos();
    if (ckBorrarFacturas->isChecked()
        && Confirm(QStringLiteral("Se borrarán todas las facturas con sus líneas, cobros y apuntes de caja. "
                                  "¿Desea continuar?"),
                   QStringLiteral("Fix::BorrarFacturas")))
        BorrarFacturas();
}

// Gives every group every access: 3 groups and 40 accesses make 120 rows. If either table is
// empty, nothing is inserted and AccesosGrupos ends up empty.
bool FixData::ReconstruirAccesos()
{
    const QString procedure = QStringLiteral("Fix::ReconstruirAccesos");
    WaitCursor wait;
    try {
        // Declared inside the try, so the batch is destroyed before the catch block runs and the
        // error box does not hold it open.
        StatementBatch batch(m_tool, m_ado);
        m_ado.IdentityReset(QStringLiteral("Accesos"));
        batch.Execute(QStringLiteral("DELETE * FROM AccesosGrupos"));

        // Read before anything is inserted: a group or an access that cannot
        // be read undoes the delete as well, instead of leaving no rights.
        QVector<qint32> groups;
        QVector<qint32> accesses;
        AdoConnection* conn = m_tool.Connection();
        // The ids are copied into lists and the record set is closed before the inserts begin, so
        // none is left open on the shared connection while they run.
        AdoRecordsetPtr rs = conn->Execute(m_ado.SQL_MutateFunctions(QStringLiteral("SELECT * FROM UsuariosGrupos")));
        for (; !rs->Eof(); rs->MoveNext())
            groups.append(idOf(rs->Fields(QStringLiteral("nIdUsuarioGrupo")).Value()));
        rs->Close();
        rs = conn->Execute(m_ado.SQL_MutateFunctions(QStringLiteral("SELECT * FROM Accesos")));
        for (; !rs->Eof(); rs->MoveNext())
            accesses.append(idOf(rs->Fields(QStringLiteral("nIdAcceso")).Value()));
        rs->Close();

        for (const qint32 group : std::as_const(groups)) {
            for (const qint32 access : std::as_const(accesses)) {
                // Only integers are joined into the text, as in "VALUES (2,15,true)", so no
                // quoting is needed.
                batch.Execute(QStringLiteral("INSERT INTO AccesosGrupos(nIdUsuarioGrupo,nIdAcceso,bAcceso) VALUES (")
                              + QString::number(group) + QLatin1Char(',') + QString::number(access)
                              + QStringLiteral(",true)"));
            }
        }
        // Finish answering false is the second way to fail, beside an exception; the batch then
        // supplies the text itself.
        if (batch.Finish())
            return true;
        report(procedure, batch.FailureReport());
    } catch (const Q4Error& e) {
        // The batch has rolled back on its way out.
        report(procedure, QString::number(e.Number()) + QStringLiteral(" - ") + e.Description());
    }
    return false;
}

// Asks nothing itself: the question is in cmdAplicar_Click, so another caller has to ask before
// calling this. Besides the invoices, their lines, payments and cash entries, it empties
// MascotasProdServ and sets the stock of every product to 0.
bool FixData::BorrarFacturas()
{
    const QString procedure = QStringLiteral("Fix::BorrarFacturas");
    // With every invoice and every payment gone, nothing is invoiced or paid
    // and the balance (paid minus invoiced) is 0 as well.
    static const char* const statements[] = {
        "DELETE * FROM facturas",
        "DELETE * FROM facturasitems",
        "DELETE * FROM apuntescaja",
        "DELETE * FROM facturascobros",
        "DELETE * FROM MascotasProdServ",
        "UPDATE clientes SET nfacturado=0, npagado=0, nsaldo=0",
        "UPDATE productosservicios SET nstockactual=0",
    };
    WaitCursor wait;
    try {
        StatementBatch batch(m_tool, m_ado);
        // All seven statements go into one batch, so the client totals are reset together with the
        // deletions they depend on.
        for (const char* statement : statements)
            batch.Execute(QString::fromLatin1(statement));
        if (batch.Finish())
            return true;
        report(procedure, batch.FailureReport());
    } catch (const Q4Error& e) {
        report(procedure, QString::number(e.Number()) + QStringLiteral(" - ") + e.Description());
    }
    return false;
}
