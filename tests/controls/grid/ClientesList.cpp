/*
 * Builds a list screen for the grid tests and fills the table behind it. The constructor creates
 * the flex grid and its CGrid and connects the signals; Form_Load then binds the two and declares
 * the columns. When the grid wants data it asks through evtBuildSQL and gets whatever statement
 * the test has put in sql.
 */
#include "ClientesList.h"

#include "CAdo.h"
#include "Twips.h"

#include <QVBoxLayout>

ClientesList::ClientesList(int widthTwips, int heightTwips, QWidget* parent) : ScreenWidget(parent)
{
    setObjectName(QStringLiteral("ClientesList"));
    auto* layout = new QVBoxLayout(this);
    fgClientes = new FlexGrid(this);
    fgClientes->setObjectName(QStringLiteral("fgClientes"));
    // Rows of 270 twips: a font that fits in them.
    QFont f = fgClientes->font();
    f.setPixelSize(11);
    fgClientes->setFont(f);
    fgClientes->setFixedSize(Twips::toPixelsX(this, widthTwips), Twips::toPixelsY(this, heightTwips));
    layout->addWidget(fgClientes);
    gd_fgClientes = new CGrid(this);
    // The strings are references that the grid reads once the signal returns. This works because
    // both objects live in one thread, so the handler runs directly; a queued connection would
    // answer too late.
    connect(gd_fgClientes, &CGrid::evtBuildSQL, this, [this](QString& RV_sSQL, QString& RV_sReplacingFlds) {
        ++displays;
        RV_sSQL = sql;
        RV_sReplacingFlds = replacingFields;
    });
    // The row is noted whether or not the operation is granted; a test sets answer to false to
    // have it refused.
    connect(gd_fgClientes, &CGrid::evtRecInsert, this, [this](qint32 nRow, bool& ok) {
        operations << QStringLiteral("insert:%1").arg(nRow);
        ok = answer;
    });
    connect(gd_fgClientes, &CGrid::evtRecDelete, this, [this](qint32 nRow, bool& ok) {
        operations << QStringLiteral("delete:%1").arg(nRow);
        ok = answer;
    });
    connect(gd_fgClientes, &CGrid::evtRecEdit, this, [this](qint32 nRow, qint32 nCol, bool& ok) {
        operations << QStringLiteral("edit:%1:%2").arg(nRow).arg(nCol);
        ok = answer;
    });
    connect(gd_fgClientes, &CGrid::evtRecConsult, this, [this](qint32 nRow, qint32 nCol, bool& ok) {
        operations << QStringLiteral("consult:%1:%2").arg(nRow).arg(nCol);
        ok = answer;
    });
}

QString ClientesList::defaultSql()
{
    return QStringLiteral("SELECT nIdCliente AS [Id], sCliente AS [Cliente], sPoblacion AS [Población], nSaldo AS [Saldo], "
                          "bActivo AS [Activo], dAlta AS [Alta] FROM Clientes ORDER BY sCliente");
}

void ClientesList::Form_Load()
{
    gd_fgClientes->Setup(fgClientes);
    // One entry per column of defaultSql(), in its order; the shares add up to 100. The letters
    // give integer, text, text, money, check and date.
    gd_fgClientes->setColsWidthPercent(QStringLiteral("8,35,17,12,10,18"));
    gd_fgClientes->setColsCtlType(QStringLiteral("nttmkl"));
}

void createClientes(CAdo& ado, int count)
{
    ado.Execute(QStringLiteral("CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                               "sCliente NVARCHAR(100), sPoblacion NVARCHAR(50), nSaldo FLOAT, bActivo BIT, dAlta INT, "
                               "nIdPoblacion INT)"));
    ado.Execute(QStringLiteral("CREATE INDEX ixClientesCliente ON Clientes (sCliente)"));
    static const char* const towns[] = {"Vigo", "Lugo", "Ourense", "Pontevedra", "Ferrol"};
    const int chunk = 500;
    // One statement carries at most 500 rows: a count of 1200 gives 500, 500 and 200, and a count
    // of 0 leaves the table empty.
    for (int first = 1; first <= count; first += chunk) {
        QStringList rows;
        for (int i = first; i < first + chunk && i <= count; ++i) {
            // Row 7 reads 'Cliente 000007', 'Ourense', 8.75, 1, 20240108. The day is i % 28 added
            // to the first of January, so it stays within 1 to 28. QString::arg writes the balance
            // with a decimal point in any locale, as SQL needs it.
            rows << QStringLiteral("('Cliente %1', '%2', %3, %4, %5)")
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(QLatin1String(towns[i % 5]))
                        .arg((i % 100) * 1.25)
                        .arg(i % 3 ? 1 : 0)
                        .arg(20240101 + (i % 28));
        }
        ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente, sPoblacion, nSaldo, bActivo, dAlta) VALUES ")
                    + rows.join(QStringLiteral(", ")));
    }
}
