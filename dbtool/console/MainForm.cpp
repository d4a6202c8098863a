#include "MainForm.h"

#include "CGrid_Light.h"

#include "Ado.h"
#include "Attach.h"
#include "DbTool.h"
#include "U_PartialCopy.h"

#include "AdoConnection.h"
#include "Q4Error.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

static void initConsoleResources()
{
    Q_INIT_RESOURCE(console);
}

namespace {

constexpr int kUpdateTab = 0;
constexpr int kTablesTab = 1;
constexpr int kViewTab = 2;
constexpr int kGridRows = 20; // header, 18 records and the empty row
constexpr int kGridRowTwips = 240;

QLabel* labelFor(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QToolButton* iconButton(const QString& name, const QString& icon, const QString& tip)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(QIcon(QStringLiteral(":/console/") + icon + QStringLiteral(".svg")));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    return button;
}

QPushButton* button(const QString& name, const QString& caption, const QString& tip = QString())
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

template <typename W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// The file systems the kernel makes up, and those of other machines (the
// fixed drives alone are searched): no database file of this machine lies
// on them.
bool isLocalFileSystem(const QByteArray& type)
{
    static const QList<QByteArray> other = {
        "proc",    "sysfs",      "devtmpfs",    "devpts",   "tmpfs",       "cgroup",   "cgroup2",   "securityfs",
        "pstore",  "debugfs",    "tracefs",     "mqueue",   "hugetlbfs",   "configfs", "fusectl",   "autofs",
        "bpf",     "efivarfs",   "nsfs",        "ramfs",    "rpc_pipefs",  "binfmt_misc", "squashfs", "fuse.portal",
        "nfs",     "nfs4",       "cifs",        "smb3",     "fuse.sshfs",  "davfs",    "9p",
    };
    return !other.contains(type);
}

} // namespace

MainForm::MainForm(DbTool& tool, QWidget* parent)
    : QWidget(parent)
    , ConsoleDialogs(tool)
    , m_ado(std::make_unique<Ado>(tool))
{
    initConsoleResources();
    setBoxOwner(this);
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(DbTool::ToolName());
    auto* layout = new QVBoxLayout(this);
    TabGeneral = named(new QTabWidget, QStringLiteral("TabGeneral"));
    auto* update = new QWidget;
    auto* tables = new QWidget;
    auto* view = new QWidget;
    TabGeneral->addTab(update, QStringLiteral("&Actualización y Procesos"));
    TabGeneral->addTab(tables, QStringLiteral("&Tablas y Campos"));
    TabGeneral->addTab(view, QStringLiteral("&Vista"));
    buildUpdateTab(update);
    buildTablesTab(tables);
    buildViewTab(view);
    layout->addWidget(TabGeneral);
    lSb = named(new QLabel, QStringLiteral("lSb"));
    lSb->setFrameShape(QFrame::StyledPanel);
    lSb->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lSb->setWordWrap(true);
    lSb->setMinimumHeight(lSb->fontMetrics().height() + 6);
    layout->addWidget(lSb);
    m_search.setProgress([] { QCoreApplication::processEvents(); });
}

MainForm::~MainForm() = default;

void MainForm::buildUpdateTab(QWidget* page)
{
    auto* grid = new QGridLayout(page);

    Frame1 = named(new QGroupBox(QStringLiteral("Tipo de Base de Datos")), QStringLiteral("Frame1"));
    auto* types = new QVBoxLayout(Frame1);
    const char* const captions[] = {"Abrir DB Access", "Listar DB Access", "Sql Server Local/Lan",
                                    "Sql Server Remota/Internet"};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        opTipoDB[i] = named(new QRadioButton(QString::fromUtf8(captions[i])), QStringLiteral("opTipoDB_%1").arg(i));
        group->addButton(opTipoDB[i], i);
        types->addWidget(opTipoDB[i]);
        connect(opTipoDB[i], &QRadioButton::clicked, this, [this, i] { opTipoDB_Click(i); });
    }
    opTipoDB[0]->setChecked(true);
    grid->addWidget(Frame1, 0, 0);

    auto* login = new QGridLayout;
    const char* const labels[] = {"Nombre Usuario", "Contraseña", "Nombre Servidor/IP", "Puerto Remoto"};
    const char* const tips[] = {"Your Username on the server", "Your Password on the server",
                                "The name of the Server or if remote the IP No", "Standard Port is 5432"};
    for (int i = 0; i < 4; ++i) {
        txtCon[i] = named(new QLineEdit, QStringLiteral("txtCon_%1").arg(i));
        txtCon[i]->setToolTip(QString::fromUtf8(tips[i]));
        login->addWidget(labelFor(QString::fromUtf8(labels[i]), txtCon[i]), i, 0);
        login->addWidget(txtCon[i], i, 1);
    }
    txtCon[1]->setEchoMode(QLineEdit::Password);
    txtCon[3]->setEnabled(false);
    cmdCon = button(QStringLiteral("cmdCon"), QStringLiteral("ABRIR"), QStringLiteral("Open Connection"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("CERRAR"), QStringLiteral("Close Connection"));
    cmdCon->setEnabled(false);
    cmdClose->setEnabled(false);
    connect(cmdCon, &QPushButton::clicked, this, [this] { cmdCon_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    auto* connectRow = new QHBoxLayout;
    connectRow->addWidget(cmdCon);
    connectRow->addWidget(cmdClose);
    login->addLayout(connectRow, 4, 1);
    grid->addLayout(login, 0, 1);

    lstDatBas = named(new QListWidget, QStringLiteral("lstDatBas"));
    lstDatBas->setToolTip(QStringLiteral("Choose a Database"));
    connect(lstDatBas, &QListWidget::itemClicked, this, [this] { lstDatBas_Click(); });
    auto* databases = new QVBoxLayout;
    databases->addWidget(labelFor(QStringLiteral("Bases de datos en el servidor"), lstDatBas));
    databases->addWidget(lstDatBas);
    grid->addLayout(databases, 0, 2, 2, 1);

    lblInfo = named(new QLabel, QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(lblInfo, 2, 0, 1, 3);

    frProcesos = named(new QGroupBox(QStringLiteral("Procesos")), QStringLiteral("frProcesos"));
    auto* processes = new QVBoxLayout(frProcesos);
    cmdActualizar = button(QStringLiteral("cmdActualizar"), QStringLiteral("&Actualizar Base de Datos"));
    cmdCorrecciones = button(QStringLiteral("cmdCorrecciones"), QStringLiteral("Correcciones de los datos"));
    cmdLogActualizacion = button(QStringLiteral("cmdLogActualizacion"), QStringLiteral("Log"));
    cmdUtilidadesAccess = button(QStringLiteral("cmdUtilidadesAccess"), QStringLiteral("Utilidades Access"));
    for (QPushButton* b : {cmdActualizar, cmdCorrecciones, cmdLogActualizacion, cmdUtilidadesAccess})
        processes->addWidget(b);
    processes->addStretch();
    connect(cmdActualizar, &QPushButton::clicked, this, [this] { cmdActualizar_Click(); });
    connect(cmdCorrecciones, &QPushButton::clicked, this, [this] { cmdCorrecciones_Click(); });
    connect(cmdLogActualizacion, &QPushButton::clicked, this, [this] { cmdLogActualizacion_Click(); });
    connect(cmdUtilidadesAccess, &QPushButton::clicked, this, [this] { cmdUtilidadesAccess_Click(); });
    frProcesos->setEnabled(false);
    grid->addWidget(frProcesos, 1, 0, 1, 2);

    auto* tools = new QHBoxLayout;
    cmdAdjuntar = button(QStringLiteral("cmdAdjuntar"), QStringLiteral("AÑADIR QUITAR"));
    connect(cmdAdjuntar, &QPushButton::clicked, this, [this] { cmdAdjuntar_Click(); });
    tools->addWidget(cmdAdjuntar);
    tools->addStretch();
    const char* const verIcons[] = {"ver_exe", "ver_ini", "ver_errorreport", "ver_version", "ver_pantalla"};
    const char* const verTips[] = {"Ver carpeta exe", "Abrir el Ini", "Ver ErrorReport", "Ver version.ini",
                                   "Generar impresión de pantalla"};
    for (int i = 0; i < 5; ++i) {
        cmdVer[i] = iconButton(QStringLiteral("cmdVer_%1").arg(i), QString::fromUtf8(verIcons[i]),
                               QString::fromUtf8(verTips[i]));
        connect(cmdVer[i], &QToolButton::clicked, this, [this, i] { cmdVer_Click(i); });
        tools->addWidget(cmdVer[i]);
    }
    grid->addLayout(tools, 3, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
}

void MainForm::buildTablesTab(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    LsTables = named(new QListWidget, QStringLiteral("LsTables"));
    lstcol = named(new QListWidget, QStringLiteral("lstcol"));
    lstcol->setToolTip(QStringLiteral("Columnas de la tabla elegida"));
    lstcol->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LsTables->installEventFilter(this);
    lstcol->installEventFilter(this);
    connect(LsTables, &QListWidget::itemClicked, this, [this] { LsTables_Click(); });
    connect(lstcol, &QListWidget::itemClicked, this, [this] { lstCol_Click(); });
    grid->addWidget(labelFor(QStringLiteral("Tablas"), LsTables), 0, 0);
    grid->addWidget(labelFor(QStringLiteral("Campos"), lstcol), 0, 1);
    grid->addWidget(LsTables, 1, 0);
    grid->addWidget(lstcol, 1, 1);

    auto* side = new QVBoxLayout;
    cmdRefrescarTablas = button(QStringLiteral("cmdRefrescarTablas"), QStringLiteral("Refrescar"),
                                QStringLiteral("Refrescar base de datos"));
    connect(cmdRefrescarTablas, &QPushButton::clicked, this, [this] { cmdRefrescarTablas_Click(); });
    side->addWidget(cmdRefrescarTablas);
    side->addSpacing(12);
    cboTipoCampo = named(new QComboBox, QStringLiteral("cboTipoCampo"));
    cboTamanoCampo = named(new QComboBox, QStringLiteral("cboTamanoCampo"));
    cboTamanoCampo->setEditable(true);
    cboTamanoCampo->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50"),
                              QStringLiteral("100"), QStringLiteral("255")});
    cboTamanoCampo->setEditText(QString());
    cboTamanoCampo->setEnabled(false);
    cmdModificarCampo = button(QStringLiteral("cmdModificarCampo"), QStringLiteral("Modificar"));
    connect(cboTipoCampo, &QComboBox::activated, this, [this] { cboTipoCampo_Click(); });
    connect(cmdModificarCampo, &QPushButton::clicked, this, [this] { cmdModificarCampo_Click(); });
    side->addWidget(labelFor(QStringLiteral("Tipo"), cboTipoCampo));
    side->addWidget(cboTipoCampo);
    side->addWidget(labelFor(QStringLiteral("Tamaño"), cboTamanoCampo));
    side->addWidget(cboTamanoCampo);
    side->addWidget(cmdModificarCampo);
    side->addStretch();
    grid->addLayout(side, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void MainForm::buildViewTab(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);

    auto* query = new QHBoxLayout;
    txtWhere = named(new QLineEdit, QStringLiteral("txtWhere"));
    cboOrden = named(new QComboBox, QStringLiteral("cboOrden"));
    cboOrden->setMinimumContentsLength(16);
    cmdRefrescarGrid = button(QStringLiteral("cmdRefrescarGrid"), QStringLiteral("Refrescar"),
                              QStringLiteral("Refrescar datos del grid"));
    connect(cboOrden, &QComboBox::activated, this, [this] { cboOrden_Click(); });
    connect(cmdRefrescarGrid, &QPushButton::clicked, this, [this] { cmdRefrescarGrid_Click(); });
    query->addWidget(labelFor(QStringLiteral("Where"), txtWhere));
    query->addWidget(txtWhere, 1);
    query->addWidget(labelFor(QStringLiteral("Order by"), cboOrden));
    query->addWidget(cboOrden);
    query->addWidget(cmdRefrescarGrid);
    layout->addLayout(query);

    flexgd = named(new QTableWidget, QStringLiteral("flexgd"));
    const int row = flexgd->logicalDpiY() * kGridRowTwips / 1440;
    const int textRow = flexgd->fontMetrics().height() + 2;
    const int rowPixels = std::max(row, textRow);
    flexgd->verticalHeader()->setVisible(false);
    flexgd->verticalHeader()->setMinimumSectionSize(rowPixels);
    flexgd->verticalHeader()->setDefaultSectionSize(rowPixels);
    flexgd->horizontalHeader()->setFixedHeight(rowPixels);
    // The grid is as high as its pages are long: the page size follows it.
    flexgd->setFixedHeight(kGridRows * rowPixels + 2 * flexgd->frameWidth());
    layout->addWidget(flexgd);

    auto* paging = new QHBoxLayout;
    txtPage = named(new QLineEdit(QStringLiteral("0")), QStringLiteral("txtPage"));
    txtPage->setMaximumWidth(txtPage->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    cmdDirArr = iconButton(QStringLiteral("cmdDirArr"), QStringLiteral("dir_arr"), QStringLiteral("Página anterior"));
    cmdDirAba = iconButton(QStringLiteral("cmdDirAba"), QStringLiteral("dir_aba"), QStringLiteral("Página siguiente"));
    cmdDirIzq = iconButton(QStringLiteral("cmdDirIzq"), QStringLiteral("dir_izq"), QStringLiteral("Columna a la izquierda"));
    cmdDirDer = iconButton(QStringLiteral("cmdDirDer"), QStringLiteral("dir_der"), QStringLiteral("Columna a la derecha"));
    paging->addWidget(labelFor(QStringLiteral("Página"), txtPage));
    paging->addWidget(txtPage);
    for (QToolButton* b : {cmdDirArr, cmdDirAba, cmdDirIzq, cmdDirDer})
        paging->addWidget(b);
    paging->addStretch();
    layout->addLayout(paging);

    auto* sql = new QHBoxLayout;
    txtTsql = named(new QPlainTextEdit, QStringLiteral("txtTsql"));
    txtTsql->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtTsql->setLineWrapMode(QPlainTextEdit::NoWrap);
    sql->addWidget(txtTsql, 1);
    auto* sqlButtons = new QGridLayout;
    cmdOpen = button(QStringLiteral("cmdOpen"), QStringLiteral("Abrir..."), QStringLiteral("Abrir Consulta"));
    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("Guardar..."), QStringLiteral("Guardar Consulta"));
    cmdTSql = button(QStringLiteral("cmdTSql"), QStringLiteral("!"), QStringLiteral("Execute Custom T-SQL Query"));
    cmdTSql->setEnabled(false);
    cboMolde = named(new QComboBox, QStringLiteral("cboMolde"));
    cmdReemplazarXXporTablas = button(
        QStringLiteral("cmdReemplazarXXporTablas"), QStringLiteral("xx -> Tablas"),
        QStringLiteral("Reemplazar xx por Tablas (Sirve para introducir un cambio a todas las tablas de la db)."));
    cmdDataTypes = button(QStringLiteral("cmdDataTypes"), QStringLiteral("Tipos de datos"),
                          QStringLiteral("Ayuda de los tipos de datos más comunes"));
    connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdTSql, &QPushButton::clicked, this, [this] { cmdTSql_Click(); });
    connect(cboMolde, &QComboBox::activated, this, [this] { cboMolde_Click(); });
    connect(cmdReemplazarXXporTablas, &QPushButton::clicked, this, [this] { cmdReemplazarXXporTablas_Click(); });
    connect(cmdDataTypes, &QPushButton::clicked, this, [this] { cmdDataTypes_Click(); });
    sqlButtons->addWidget(cmdOpen, 0, 0);
    sqlButtons->addWidget(cmdSave, 0, 1);
    sqlButtons->addWidget(cmdTSql, 0, 2);
    sqlButtons->addWidget(labelFor(QStringLiteral("Plantillas"), cboMolde), 1, 0, 1, 3);
    sqlButtons->addWidget(cboMolde, 2, 0, 1, 3);
    sqlButtons->addWidget(cmdReemplazarXXporTablas, 3, 0, 1, 3);
    sqlButtons->addWidget(cmdDataTypes, 4, 0, 1, 3);
    sqlButtons->setRowStretch(5, 1);
    sql->addLayout(sqlButtons);
    layout->addLayout(sql, 1);
}

// ---- load and activation -------------------------------------------------------

void MainForm::Form_Load()
{
    setDataTabsVisible(false);
    m_grid = new CGrid_Light(m_tool, *m_ado, *this, this);
    m_grid->Setup(this, flexgd, txtPage, cmdDirArr, cmdDirAba, cmdDirIzq, cmdDirDer);
    cboMolde->addItems(ConsoleSql::TemplateNames());
    cboMolde->setCurrentIndex(-1);
    const QString engine = U_PartialCopy::File_IniRead(m_tool.iniFile, QStringLiteral("Database"),
                                                       QStringLiteral("Engine"));
    if (U_PartialCopy::Val(engine) == 0) {
        m_tool.engine = DbTool::engAccess;
        m_accessAtLoad = true;
        if (!m_tool.databaseFile.isEmpty())
            lblInfo->setText(m_tool.databaseFile);
        else
            OpcionAbrirAccess();
        cmdCon_Click();
    } else {
        m_tool.engine = DbTool::engSqlServer;
        txtCon[2]->setText(U_PartialCopy::File_IniRead(m_tool.iniFile, QStringLiteral("Database"),
                                                       QStringLiteral("MdfServer")));
        selectType(2);
    }
    setWindowTitle(DbTool::ProductName() + QStringLiteral(" DbUpgrade V.") + QString::number(ORVELA_VERSION_MAJOR)
                   + QLatin1Char('.') + QString::number(ORVELA_VERSION_MINOR));
    CargarTiposCampo();
}

bool MainForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void MainForm::Form_Activate()
{
    TabGeneral->setCurrentIndex(kUpdateTab);
    txtCon[2]->setCursorPosition(txtCon[2]->text().size());
    txtCon[2]->setFocus();
    if (!cmdCon->isEnabled())
        frProcesos->setEnabled(true);
}

void MainForm::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        EndProgram();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void MainForm::EndProgram()
{
    QCoreApplication::exit(0);
}

void MainForm::setDataTabsVisible(bool visible)
{
    TabGeneral->setTabVisible(kTablesTab, visible);
    TabGeneral->setTabVisible(kViewTab, visible);
}

// ---- type choice --------------------------------------------------------------------

bool MainForm::serverTypeSelected() const
{
    return opTipoDB[2]->isChecked() || opTipoDB[3]->isChecked();
}

bool MainForm::accessMode() const
{
    if (opTipoDB[0]->isChecked() || opTipoDB[1]->isChecked())
        return true;
    return m_accessAtLoad && !serverTypeSelected();
}

void MainForm::setTypeOptionsEnabled(bool enabled)
{
    for (QRadioButton* option : opTipoDB)
        option->setEnabled(enabled);
}

void MainForm::unselectTypes()
{
    QButtonGroup* group = opTipoDB[0]->group();
    group->setExclusive(false);
    for (QRadioButton* option : opTipoDB)
        option->setChecked(false);
    group->setExclusive(true);
}

void MainForm::selectType(int index)
{
    opTipoDB[index]->setChecked(true);
    opTipoDB_Click(index);
}

void MainForm::opTipoDB_Click(int index)
{
    m_accessAtLoad = false;
    switch (index) {
    case 0:
        OpcionAbrirAccess();
        break;
    case 1:
        OpcionListarAccess();
        break;
    case 2:
        OpcionSqlLocal();
        break;
    case 3:
        OpcionSqlRemoto();
        break;
    default:
        break;
    }
}

void MainForm::OpcionAbrirAccess()
{
    if (!opTipoDB[0]->isChecked() && !m_accessAtLoad)
        return;
    cmdCon->setEnabled(true);
    lstDatBas->clear();
    m_networkLibrary.clear();
    m_portSuffix.clear();
    m_listMode = -1;
    LsTables->clear();
    lstcol->clear();
    cboOrden->clear();
    const QString file = ChooseFile(fdOpen, QStringLiteral("Abrir base de datos Access"),
                                    QStringLiteral("Bases de datos Access(*.mdb)"),
                                    U_PartialCopy::File_DirsUp(m_tool.programFolder, 1));
    if (file.isEmpty()) {
        unselectTypes();
        return;
    }
    m_tool.databaseFile = file;
    lblInfo->setText(QStringLiteral("MDB ACCESS: ") + file);
    frProcesos->setEnabled(true);
    cmdCon_Click();
}

void MainForm::OpcionListarAccess()
{
    cmdCon->setEnabled(true);
    lstDatBas->clear();
    m_networkLibrary.clear();
    m_portSuffix.clear();
    m_listMode = -1;
    lSb->setText(QStringLiteral("Buscando bases de datos. Espere por favor ! El proceso puede tardar."));
    BuscarBasesAccess();
    lSb->setText(QStringLiteral("Hay ") + QString::number(m_search.nEncontrados) + QStringLiteral(" DB's"));
}

void MainForm::OpcionSqlLocal()
{
    cmdCon->setEnabled(true);
    lstDatBas->clear();
    m_networkLibrary.clear();
    m_portSuffix.clear();
    m_listMode = 0;
    txtCon[0]->setText(ConsoleSql::DefaultServerUser());
}

void MainForm::OpcionSqlRemoto()
{
    cmdCon->setEnabled(true);
    lstDatBas->clear();
    m_networkLibrary = ConsoleSql::TcpNetworkLibrary();
    m_listMode = 0;
    txtCon[3]->setEnabled(true);
    txtCon[2]->clear();
    txtCon[3]->setText(ConsoleSql::DefaultServerPort());
    txtCon[2]->setFocus();
}

// ---- connection ------------------------------------------------------------------------

QString MainForm::CadenaConexion()
{
    if (opTipoDB[3]->isChecked())
        m_portSuffix = ConsoleSql::PortSuffix(txtCon[3]->text());
    m_server = txtCon[2]->text();
    m_user = txtCon[0]->text();
    m_password = txtCon[1]->text();
    if (accessMode())
        return ConsoleSql::AccessConnectionString(m_tool.databaseFile);
    return ConsoleSql::ServerConnectionString(m_database, m_server, m_portSuffix, m_networkLibrary);
}

void MainForm::AbrirConexion()
{
    AdoConnection* conn = m_tool.Connection();
    if (conn->State() & adStateOpen)
        conn->Close();
    const QString connectionString = CadenaConexion();
    try {
        // The embedded engine opens only a file that exists; the login goes
        // beside the string, so that no character of it can end a part.
        if (accessMode())
            conn->Open(connectionString);
        else
            conn->Open(connectionString, m_user, m_password);
    } catch (const Q4Error& e) {
        QString reason = e.Description();
        if (!m_password.isEmpty())
            reason.replace(m_password, QStringLiteral("***"));
        throw Q4Error(e.Number(), reason);
    }
}

void MainForm::fillTablesFromSchema()
{
    AdoRecordsetPtr& rs = m_tool.Recordset();
    if (rs->State() & adStateOpen)
        rs->Close();
    rs = m_tool.Connection()->OpenSchema(adSchemaTables);
    for (; !rs->Eof(); rs->MoveNext()) {
        if (rs->Fields(QStringLiteral("TABLE_TYPE")).Value().toString() == QLatin1String("TABLE"))
            LsTables->addItem(rs->Fields(QStringLiteral("TABLE_NAME")).Value().toString());
    }
    rs->Close();
}

void MainForm::cmdCon_Click()
{
    lstDatBas->clear();
    setTypeOptionsEnabled(false);
    const bool access = accessMode();
    m_tool.engine = access ? DbTool::engAccess : DbTool::engSqlServer;
    m_tool.RenewConnection();
    try {
        if (access) {
            m_database = m_tool.databaseFile;
            AbrirConexion();
            fillTablesFromSchema();
        } else {
            m_database = ConsoleSql::ServerListCatalog();
            AbrirConexion();
            QString sql = QStringLiteral("exec sp_databases");
            const qint32 rows = m_ado->GetRs(sql);
            showResult(rows);
            if (!m_ado->lastError.isEmpty())
                throw Q4Error(errUnspecified, m_ado->lastError);
            int count = 0;
            AdoRecordsetPtr rs = m_tool.Recordset();
            if (rs->State() & adStateOpen) {
                for (; !rs->Eof(); rs->MoveNext()) {
                    const QString name = rs->Fields(0).Value().toString();
                    if (ConsoleSql::IsSystemDatabase(name))
                        continue;
                    lstDatBas->addItem(name);
                    ++count;
                }
            }
            lSb->setText(QStringLiteral("Hay ") + QString::number(count) + QStringLiteral(" Db's"));
        }
        QCoreApplication::processEvents();
        cmdCon->setEnabled(false);
        cmdTSql->setEnabled(true);
        cmdClose->setEnabled(true);
        setTypeOptionsEnabled(false);
        setDataTabsVisible(true);
    } catch (const Q4Error& e) {
        // Still unconnected: the reason shows, and a type or ABRIR can be tried again.
        if (m_tool.Connection()->State() & adStateOpen)
            m_tool.Connection()->Close();
        lSb->setText(e.Description());
        setTypeOptionsEnabled(true);
        cmdClose->setEnabled(true);
    }
}

void MainForm::cmdClose_Click()
{
    m_tool.RenewConnection();
    LsTables->clear();
    lstDatBas->clear();
    lstcol->clear();
    cboOrden->clear();
    lstDatBas->setToolTip(QString());
    lstDatBas->setEnabled(true);
    cmdCon->setEnabled(false);
    cmdTSql->setEnabled(false);
    cmdClose->setEnabled(false);
    txtCon[3]->setEnabled(false);
    txtCon[0]->setEnabled(true);
    txtCon[1]->setEnabled(true);
    m_listMode = 0;
    m_accessAtLoad = false;
    lSb->clear();
    m_portSuffix.clear();
    m_database.clear();
    m_user.clear();
    m_password.clear();
    m_tool.databaseFile.clear();
    txtTsql->clear();
    lblInfo->clear();
    setTypeOptionsEnabled(true);
    unselectTypes();
    frProcesos->setEnabled(false);
    setDataTabsVisible(false);
}

QStringList MainForm::MountPoints() const
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && isLocalFileSystem(volume.fileSystemType()))
            roots << volume.rootPath();
    }
    // A mount point below another is walked with it.
    roots.sort();
    QStringList outer;
    for (const QString& root : std::as_const(roots)) {
        const bool inside = std::any_of(outer.cbegin(), outer.cend(), [&](const QString& o) {
            return o == QLatin1String("/") || root.startsWith(o + QLatin1Char('/')) || root == o;
        });
        if (!inside)
            outer << root;
    }
    return outer;
}

// The list of volumes leaves the kernel's own file systems out, so the
// kernel's table of mounts names them.
QStringList MainForm::SkippedMountPoints() const
{
    QStringList skipped;
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly | QIODevice::Text))
        return skipped;
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || isLocalFileSystem(fields[2]))
            continue;
        // Blanks and the like stand as octal escapes.
        QByteArray path = fields[1];
        for (qsizetype at = path.indexOf('\\'); at >= 0 && at + 3 < path.size(); at = path.indexOf('\\', at + 1))
            path.replace(at, 4, QByteArray(1, char(path.mid(at + 1, 3).toInt(nullptr, 8))));
        skipped << QDir::cleanPath(QString::fromUtf8(path));
    }
    return skipped;
}

void MainForm::BuscarBasesAccess()
{
    m_search = FileOps();
    m_search.setProgress([] { QCoreApplication::processEvents(); });
    m_search.setSkippedFolders(SkippedMountPoints());
    Busy(true);
    for (QString root : MountPoints())
        m_search.BuscarArchivos(root, QStringLiteral("*.mdb"));
    Busy(false);
    ListarBasesAccess();
}

void MainForm::ListarBasesAccess()
{
    lstDatBas->clear();
    for (qint32 i = 1; i <= m_search.nEncontrados; ++i)
        lstDatBas->addItem(m_search.asNombres[i]);
}

void MainForm::cmdAdjuntar_Click()
{
    const QString title = QStringLiteral("Operación cancelada");
    if (!opTipoDB[2]->isChecked()) {
        Message(QStringLiteral("Esta operación sólo se permite en bases de datos sql server locales"), title, true);
        return;
    }
    if (cmdCon->isEnabled()) {
        Message(QStringLiteral("Debe presionar \"Abrir\" previamente con Sql Server Local/Lan"), title, true);
        return;
    }
    cmdClose_Click();
    selectType(2);
    Attach attach(m_tool, this);
    ShowModal(attach);
    cmdCon_Click();
}

// ---- files and windows -------------------------------------------------------------------

QString MainForm::ChooseFile(FileDialog kind, const QString& title, const QString& filter, const QString& folder)
{
    if (!m_tool.BoxesShown())
        return QString();
    return kind == fdOpen ? QFileDialog::getOpenFileName(this, title, folder, filter)
                          : QFileDialog::getSaveFileName(this, title, folder, filter);
}

void MainForm::ShowModal(QDialog& dialog)
{
    dialog.exec();
}
