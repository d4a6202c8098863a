/*
 * Runs a dialog that adjoins a database to a PostgreSQL server, detaches it, deletes it or
 * restores it. The constructor fills the boxes from the tool's paths and ini file, and the option
 * buttons decide which file rows show. The execute button leads to EjecutarOperacion, which reads
 * the boxes, asks before the two destructive operations and fetches the login. AttachDB then turns
 * the operation number into one PgAdmin call and passes a Q4Error to showFailure. Its result
 * decides whether the server name is written to the ini file.
 */
#include "Attach.h"

#include "DbTool.h"
#include "U_PartialCopy.h"
#include "WaitCursor.h"

#include "Q4Error.h"
#include "pg/PgAdmin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

// Ini section shared by the read of the default database name and the write of MdfServer after a
// success.
const QString kDatabase = QStringLiteral("Database");

// filePath sets the separator between the two parts, and returns an absolute file name unchanged.
QString joinPath(const QString& folder, const QString& file)
{
    return QDir(folder).filePath(file);
}

} // namespace

Attach::Attach(DbTool& tool, QWidget* parent)
    : QDialog(parent)
    , m_tool(tool)
{
    setObjectName(QStringLiteral("Attach"));
    setWindowTitle(QStringLiteral("Añadir o Quitar Db del Servidor Sql"));

    Frame1 = new QGroupBox(QStringLiteral("Seleccione la operación a realizar"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QHBoxLayout(Frame1);
    const QString captions[4] = {QStringLiteral("Adjuntar"), QStringLiteral("Separar"), QStringLiteral("Eliminar"),
                                 QStringLiteral("Restaurar")};
    // The position is also the Operacion value: button 2, "Eliminar", must stay opEliminar.
    // Reordering the captions without the enum would make a button run another operation.
    for (int i = 0; i < 4; ++i) {
        opOperacion[i] = new QRadioButton(captions[i], Frame1);
        opOperacion[i]->setObjectName(QStringLiteral("opOperacion"));
        opOperacion[i]->setProperty("Index", i);
        options->addWidget(opOperacion[i]);
        // clicked comes from the user and not from setChecked, which is why the constructor has to
        // call Habilitar itself at its end.
        connect(opOperacion[i], &QRadioButton::clicked, this, &Attach::Habilitar);
    }

    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto box = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    Label4 = label("Label4", QStringLiteral("Nombre del servidor para la base de datos"));
    txtServer_TX = box("txtServer_TX");
    Label3 = label("Label3", QStringLiteral("Nombre de la base de datos"));
    txtDatabase_TX = box("txtDatabase_TX");
    Label2 = label("Label2", QStringLiteral("Nombre y ruta de la base de datos"));
    txtMDF_TX = box("txtMDF_TX");
    Label1 = label("Label1", QStringLiteral("Nombre y ruta del archivo log"));
    txtLDF_TX = box("txtLDF_TX");
    for (int i = 0; i < 2; ++i) {
        cmdFile[i] = new QPushButton(QStringLiteral("..."), this);
        cmdFile[i]->setObjectName(QStringLiteral("cmdFile"));
        cmdFile[i]->setProperty("Index", i);
        // The captured index tells cmdFile_Click which box to fill: 0 the data file, 1 the log
        // file.
        connect(cmdFile[i], &QPushButton::clicked, this, [this, i] { cmdFile_Click(i); });
    }
    Label5 = label("Label5", QStringLiteral("ATENCION: MSDE DEBE ESTAR EN MODO EJECUCION"));
    Label5->setStyleSheet(QStringLiteral("color: #8b0000;"));
    cmdEjecutar = new QPushButton(QStringLiteral("Ejecutar"), this);
    cmdEjecutar->setObjectName(QStringLiteral("cmdEjecutar"));
    // The operation is looked up at the click, so the button follows the option chosen at that
    // moment.
    connect(cmdEjecutar, &QPushButton::clicked, this, [this] { EjecutarOperacion(Operation()); });
    connect(txtMDF_TX, &QLineEdit::textChanged, this, &Attach::txtMDF_TX_Change);

    auto* grid = new QGridLayout;
    grid->addWidget(Label4, 0, 0, 1, 2);
    grid->addWidget(txtServer_TX, 1, 0, 1, 2);
    grid->addWidget(Label3, 2, 0, 1, 2);
    grid->addWidget(txtDatabase_TX, 3, 0, 1, 2);
    grid->addWidget(Label2, 4, 0, 1, 2);
    grid->addWidget(txtMDF_TX, 5, 0);
    grid->addWidget(cmdFile[0], 5, 1);
    grid->addWidget(Label1, 6, 0, 1, 2);
    grid->addWidget(txtLDF_TX, 7, 0);
    grid->addWidget(cmdFile[1], 7, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(grid);
    layout->addWidget(Label5);
    layout->addWidget(cmdEjecutar, 0, Qt::AlignRight);

    // The tool has derived the data folder and the ini file from its own
    // folder at its start, as this window would.
    const QString dataFile = joinPath(m_tool.dataFolder, DataFileName());
    const QString logFile = joinPath(m_tool.dataFolder, LogFileName());
    // An installation may name its database under the product's key; else
    // it is the name every program of the suite opens.
    QString database = File_IniRead(m_tool.iniFile, kDatabase, DbTool::ProductName());
    // File_IniRead answers "0" for a missing key, so "0" stands for "not set" here and the product
    // name takes its place.
    if (database == QLatin1String("0"))
        database = DbTool::ProductName();
    // Filling the data box next fires txtMDF_TX_Change, which writes the log box again. Both ways
    // give the same path, because Orvela_Data.mdf turns into Orvela_Log.ldf; default names that
    // break this pattern would lose the value set here.
    txtLDF_TX->setText(logFile);
    txtMDF_TX->setText(dataFile);
    txtServer_TX->setText(OS_ComputerName());
    txtDatabase_TX->setText(database);
    opOperacion[opAdjuntar]->setChecked(true);
    Habilitar();
}

// The buttons share one parent, so Qt keeps at most one checked and the first hit is the answer.
// AttachDB refuses the -1 before it connects.
int Attach::Operation() const
{
    for (int i = 0; i < 4; ++i) {
        if (opOperacion[i]->isChecked())
            return i;
    }
    return -1;
}

// Switches the label, box and button of both file rows together. With no operation chosen the rows
// stay as they are.
void Attach::Habilitar()
{
    const int operation = Operation();
    if (operation < 0)
        return;
    const bool files = operation == opAdjuntar || operation == opRestaurar;
    // The casts give the list a single element type; a braced list of mixed pointer types would
    // not compile in this loop.
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(txtMDF_TX),
                       static_cast<QWidget*>(cmdFile[0]), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(txtLDF_TX), static_cast<QWidget*>(cmdFile[1])})
        w->setVisible(files);
}

// Keeps the log path in step with the data path: "/x/Orvela_Data.mdf" gives "/x/Orvela_Log.ldf". A
// path without "_Data.mdf" in exactly this case is copied as it is. Each change of the data path
// overwrites a log path typed by hand.
void Attach::txtMDF_TX_Change()
{
    txtLDF_TX->setText(QString(txtMDF_TX->text()).replace(QStringLiteral("_Data.mdf"), QStringLiteral("_Log.ldf"),
                                                          Qt::CaseSensitive));
}

// A cancelled dialog returns an empty name and leaves the box alone. A new data file also changes
// the log box through txtMDF_TX_Change; a new log file leaves the data box as it was.
void Attach::cmdFile_Click(int index)
{
    QLineEdit* target = index == 0 ? txtMDF_TX : txtLDF_TX;
    const QString file = ChooseFile(QStringLiteral("Seleccione el archivo de la base de datos"), target->text());
    if (!file.isEmpty())
        target->setText(file);
}

bool Attach::Confirm(const QString& text)
{
    return m_tool.Question(text, windowTitle());
}

QString Attach::ChooseFile(const QString& title, const QString& startPath)
{
    // Nobody could answer a dialog unattended: it counts as cancelled.
    if (!m_tool.BoxesShown())
        return QString();
    return QFileDialog::getOpenFileName(this, title, startPath);
}

void Attach::EjecutarOperacion(int operation)
{
    // Read once, before any question, so the names the user confirms are the ones the operation
    // then uses.
    const QString logFile = txtLDF_TX->text();
    const QString dataFile = txtMDF_TX->text();
    const QString server = txtServer_TX->text();
    const QString database = txtDatabase_TX->text();

    // The arg call with two values fills %1 and %2 in one pass, so a database name that itself
    // holds "%2" is not expanded again.
    if (operation == opEliminar
        && !Confirm(QStringLiteral("Se eliminará la base de datos %1 del servidor %2 con todos sus datos. "
                                   "¿Desea continuar?")
                        .arg(database, server)))
        return;
    if (operation == opRestaurar
        && !Confirm(QStringLiteral("Se reemplazará el contenido de la base de datos %1 del servidor %2 por una "
                                   "copia de seguridad. ¿Desea continuar?")
                        .arg(database, server)))
        return;

    QString login;
    QString password;
    m_tool.ServerLogin(login, password);
    // Every program connects to the server this key names: it changes only
    // when the server has done what was asked of it.
    if (AttachDB(login, password, server, database, dataFile, logFile, operation))
        File_IniWrite(m_tool.iniFile, kDatabase, QStringLiteral("MdfServer"), server);
    // Reached after success and failure alike, since AttachDB has shown its error by then. A
    // cancelled choice of backup closes the window too.
    close();
}

bool Attach::AttachDB(const QString& login, const QString& password, const QString& server,
                      const QString& database, const QString& dataFile, const QString& logFile, int operation)
{
    // The server keeps one log for all its databases: there is no log file
    // of the database to attach or to move.
    Q_UNUSED(logFile)
    if (operation < opAdjuntar || operation > opRestaurar)
        return false;
    // The PgAdmin object is made inside the try, so a Q4Error raised while creating it is reported
    // like one raised by the operation itself.
    try {
        PgAdmin admin(server, login, password);
        switch (operation) {
        case opAdjuntar: {
            // Each case has its own wait cursor object. It is destroyed when the block ends, also
            // by an exception, and so before showFailure opens its box.
            WaitCursor wait;
            admin.attach(database, dataFile);
            break;
        }
        case opSeparar: {
            WaitCursor wait;
            // The file rows are hidden for this operation, yet the text of the data box still
            // names the archive that is written.
            admin.detach(database, dataFile);
            break;
        }
        case opEliminar: {
            WaitCursor wait;
            admin.kill(database);
            break;
        }
        case opRestaurar: {
            // The backup comes from this dialog; the data file only gives the folder it starts in,
            // "/x/Data" for "/x/Data/Orvela_Data.mdf". The wait cursor is made after it, so it
            // does not cover the user's choice.
            const QString backup = ChooseFile(QStringLiteral("Seleccione la copia de seguridad a restaurar"),
                                              QFileInfo(dataFile).absolutePath());
            // A cancel is no error: no message appears, and the false keeps the caller from
            // writing MdfServer.
            if (backup.isEmpty())
                return false;
            WaitCursor wait;
            // Lets the window repaint under the hourglass before the long wait.
            QCoreApplication::processEvents();
            admin.restore(database, backup);
            break;
        }
        }
    } catch (const Q4Error& e) {
        showFailure(e.Number(), e.Description());
        return false;
    }
    return true;
}

// Two PgAdmin numbers share one fixed text under the tool's default title. Any other number is
// shown with its description, such as "75 - text", and a hint to check that the server runs.
void Attach::showFailure(qint32 number, const QString& description)
{
    if (number == PgAdmin::errNoDatabase || number == PgAdmin::errDatabaseInUse) {
        m_tool.MsgBox(QStringLiteral("debe cerrar previamente la db antes de intentar esta operación"));
        return;
    }
    m_tool.MsgBox(QString::number(number) + QStringLiteral(" - ") + description
                      + QStringLiteral("\nCompruebe que el servidor pedido esté en ejecución"),
                  DbTool::msgInformation, QStringLiteral("ERROR"));
}

QString Attach::File_DirUp(const QString& path, const QString& folderName)
{
    return U_PartialCopy::File_DirUp(path, folderName);
}

qint16 Attach::File_IniWrite(const QString& iniFile, const QString& section, const QString& key,
                             const QString& value)
{
    return U_PartialCopy::File_IniWrite(iniFile, section, key, value);
}

QString Attach::File_IniRead(const QString& iniFile, const QString& section, const QString& key)
{
    return U_PartialCopy::File_IniRead(iniFile, section, key);
}

QString Attach::OS_ComputerName()
{
    // The name of this machine becomes the default server, on the assumption of a local
    // installation that the user can overwrite.
    return QSysInfo::machineHostName();
}
