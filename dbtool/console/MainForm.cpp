/*
 * Drives the administration console's window: it builds three tabs, connects to an Access file or
 * a database server, lists databases, tables and columns, and runs typed SQL. Choosing a type
 * prepares the connection parts, cmdCon_Click opens the connection and fills a list, and clicks in
 * the lists narrow the view from database to table to columns. SQL texts come from ConsoleSql,
 * execution goes through m_ado, and the light grid receives the resulting query as text. The
 * handlers share the tool's connection, record set and database file, and the enabled state of
 * cmdCon and the type options also steers what they do. Form_Load has to follow the constructor,
 * since it creates the grid and makes the first choice of engine.
 */
#include "MainForm.h"

#include "CGrid_Light.h"

#include "AccessUtils.h"
#include "Ado.h"
#include "Attach.h"
#include "DbTool.h"
#include "FixData.h"
#include "U_PartialCopy.h"
#include "Updater.h"

#include "AdoConnection.h"
#include "Q4Error.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

// Stands at global scope because Q_INIT_RESOURCE declares an external function and so cannot be
// used inside a namespace. It registers the files behind the ":/console/" paths.
static void initConsoleResources()
{
    Q_INIT_RESOURCE(console);
}

namespace {

// The tab indexes follow the order of the addTab calls in the constructor. Hiding a tab does not
// renumber the others, so they hold while the data tabs are hidden.
constexpr int kUpdateTab = 0;
constexpr int kTablesTab = 1;
constexpr int kViewTab = 2;
constexpr int kGridRows = 20; // header, 18 records and the empty row
// A twip is 1/1440 inch, so 240 twips are a sixth of an inch: 16 pixels at 96 dpi.
constexpr int kGridRowTwips = 240;

// The label has no parent yet; it gets one when the layout it is added to belongs to a page. The
// buddy ties it to its input for keyboard focus and accessibility.
QLabel* labelFor(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// The icon name is put between the resource prefix and ".svg": "dir_arr" reads
// ":/console/dir_arr.svg". The resources must be registered before the icon can load.
QToolButton* iconButton(const QString& name, const QString& icon, const QString& tip)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(QIcon(QStringLiteral(":/console/") + icon + QStringLiteral(".svg")));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    return button;
}

// The object name equals the member's name in this window's calls, so a widget can be found by it.
// An empty tip leaves the button without one.
QPushButton* button(const QString& name, const QString& caption, const QString& tip = QString())
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

// Returns the pointer with its own type, so a widget can be created, named and assigned to its
// member in one expression.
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
    // Built once, at the first call. The whole type name is compared, so "nfs4" needs its own
    // entry beside "nfs", and a type that is not listed, such as "ext4", counts as local.
    static const QList<QByteArray> other = {
        "proc",    "sysfs",      "devtmpfs",    "devpts",   "tmpfs",       "cgroup",   "cgroup2",   "securityfs",
        "pstore",  "debugfs",    "tracefs",     "mqueue",   "hugetlbfs",   "configfs", "fusectl",   "autofs",
        "bpf",     "efivarfs",   "nsfs",        "ramfs",    "rpc_pipefs",  "binfmt_misc", "squashfs", "fuse.portal",
        "nfs",     "nfs4",       "cifs",        "smb3",     "fuse.sshfs",  "davfs",    "9p",
    };
    return !other.contains(type);
}

// The key code that the KeyUp handlers compare with. It is not Qt::Key_Delete: eventFilter
// translates from one to the other.
constexpr int kKeyDelete = 46;

void putOnClipboard(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace

// Builds the widgets but neither reads the settings nor connects; Form_Load does both. Widgets
// without an explicit parent get one through the layouts and the tab widget.
MainForm::MainForm(DbTool& tool, QWidget* parent)
    : QWidget(parent)
    , ConsoleDialogs(tool)
    , m_ado(std::make_unique<Ado>(tool))
{
    // Comes before the build methods, because iconButton loads its icons from these resources.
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
    // Long error texts wrap instead of widening the window. The minimum height below keeps room
    // for one line while the label is empty, so the layout does not jump when the first text
    // arrives.
    lSb->setWordWrap(true);
    lSb->setMinimumHeight(lSb->fontMetrics().height() + 6);
    layout->addWidget(lSb);
    // A search runs in the window's own thread, so handling pending events from its progress
    // callback is what keeps the window painting meanwhile.
    m_search.setProgress([] { QCoreApplication::processEvents(); });
}

// Defined here, where Ado.h is included, because deleting through a unique_ptr needs the complete
// type.
MainForm::~MainForm() = default;

// Lays out the connection page. Its starting state is unconnected: cmdCon, cmdClose, the port box
// and the processes are disabled, and the type handlers and cmdCon_Click enable them as they
// become usable.
void MainForm::buildUpdateTab(QWidget* page)
{
    auto* grid = new QGridLayout(page);

    Frame1 = named(new QGroupBox(QStringLiteral("Tipo de Base de Datos")), QStringLiteral("Frame1"));
    auto* types = new QVBoxLayout(Frame1);
    const char* const captions[] = {"Abrir DB Access", "Listar DB Access", "Sql Server Local/Lan",
                                    "Sql Server Remota/Internet"};
    // The group makes the four options exclusive, and unselectTypes later reaches it through the
    // first option. The ids equal the array indexes.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        opTipoDB[i] = named(new QRadioButton(QString::fromUtf8(captions[i])), QStringLiteral("opTipoDB_%1").arg(i));
        group->addButton(opTipoDB[i], i);
        types->addWidget(opTipoDB[i]);
        // clicked is emitted for the user's action and not for setChecked, so code that checks an
        // option has to call the handler itself, as selectType does.
        connect(opTipoDB[i], &QRadioButton::clicked, this, [this, i] { opTipoDB_Click(i); });
    }
    // Only marks the first type; no file dialog opens here.
    opTipoDB[0]->setChecked(true);
    grid->addWidget(Frame1, 0, 0);

    auto* login = new QGridLayout;
    const char* const labels[] = {"Nombre Usuario", "Contraseña", "Nombre Servidor/IP", "Puerto Remoto"};
    const char* const tips[] = {"Your Username on the server", "Your Password on the server",
                                "The name of the Server or if remote the IP No", "Standard Port is 5432"};
    // The indexes have fixed meanings that CadenaConexion relies on: 0 user, 1 password, 2 server,
    // 3 port. The labels and tips above must keep that order.
    for (int i = 0; i < 4; ++i) {
        txtCon[i] = named(new QLineEdit, QStringLiteral("txtCon_%1").arg(i));
        txtCon[i]->setToolTip(QString::fromUtf8(tips[i]));
        login->addWidget(labelFor(QString::fromUtf8(labels[i]), txtCon[i]), i, 0);
        login->addWidget(txtCon[i], i, 1);
    }
    txtCon[1]->setEchoMode(QLineEdit::Password);
    // The port applies to type 3 alone: OpcionSqlRemoto enables the box and cmdClose_Click
    // disables it again.
    txtCon[3]->setEnabled(false);
    cmdCon = button(QStringLiteral("cmdCon"), QStringLiteral("ABRIR"), QStringLiteral("Open Connection"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("CERRAR"), QStringLiteral("Close Connection"));
    // cmdCon becomes enabled when a type is chosen and disabled once a connection succeeds.
    // Several handlers read it for that reason, so changing its state elsewhere changes what they
    // allow.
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
    // itemClicked reports the user's clicks, so filling or clearing the list in code does not
    // start a connection. The table and column lists are wired the same way.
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
    // Disabling the group box disables the four buttons in it, so none of them needs a state of
    // its own.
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
    // The position in verIcons is the number that cmdVer_Click switches on; reordering the icons
    // means reordering its cases.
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

// Lays out the table and column lists and the controls that change a column's type. The page stays
// hidden until a connection succeeds.
void MainForm::buildTablesTab(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    LsTables = named(new QListWidget, QStringLiteral("LsTables"));
    lstcol = named(new QListWidget, QStringLiteral("lstcol"));
    lstcol->setToolTip(QStringLiteral("Columnas de la tabla elegida"));
    // Several columns can be chosen with Ctrl or Shift; lstCol_Click puts all the selected ones in
    // its query.
    lstcol->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The lists have no signal for a released key, so the window filters their events to catch
    // Delete.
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
    // Adding items to an empty combo box makes the first one current, which would show "10"
    // although no column is chosen.
    cboTamanoCampo->setEditText(QString());
    cboTamanoCampo->setEnabled(false);
    cmdModificarCampo = button(QStringLiteral("cmdModificarCampo"), QStringLiteral("Modificar"));
    // activated is emitted for a choice by the user. When MostrarTipoCampo sets the index,
    // cboTipoCampo_Click therefore does not run and cannot overwrite the size just shown.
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

// Lays out the query line, the grid with its paging buttons, and the free SQL box. The paging
// buttons get no connection here: Form_Load hands them to the grid's Setup.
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
    // Converts twips to pixels for the screen: 96 * 240 / 1440 = 16. Multiplying first keeps the
    // integer division from losing the fraction early.
    const int row = flexgd->logicalDpiY() * kGridRowTwips / 1440;
    const int textRow = flexgd->fontMetrics().height() + 2;
    // The taller of the two wins, so a large font is not cut off. With 16 pixels by dpi and a text
    // height of 19, rows become 19.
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
    // Wide enough for six digits plus a small margin; it limits the box's width, not what can be
    // typed.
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
    // Without wrapping, a line on the screen is a line of the script.
    txtTsql->setLineWrapMode(QPlainTextEdit::NoWrap);
    sql->addWidget(txtTsql, 1);
    auto* sqlButtons = new QGridLayout;
    cmdOpen = button(QStringLiteral("cmdOpen"), QStringLiteral("Abrir..."), QStringLiteral("Abrir Consulta"));
    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("Guardar..."), QStringLiteral("Guardar Consulta"));
    cmdTSql = button(QStringLiteral("cmdTSql"), QStringLiteral("!"), QStringLiteral("Execute Custom T-SQL Query"));
    // Running SQL needs a connection: cmdCon_Click enables the button on success and
    // cmdClose_Click disables it.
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
    // The data tabs stay hidden until cmdCon_Click succeeds, so the grid is created before the
    // connection attempt further down.
    setDataTabsVisible(false);
    m_grid = new CGrid_Light(m_tool, *m_ado, *this, this);
    m_grid->Setup(this, flexgd, txtPage, cmdDirArr, cmdDirAba, cmdDirIzq, cmdDirDer);
    cboMolde->addItems(ConsoleSql::TemplateNames());
    // addItems makes the first template current; -1 shows that none has been chosen, in keeping
    // with the empty SQL box.
    cboMolde->setCurrentIndex(-1);
    const QString engine = U_PartialCopy::File_IniRead(m_tool.iniFile, QStringLiteral("Database"),
                                                       QStringLiteral("Engine"));
    // An engine value that reads as 0 selects Access, and a value that reads as anything else
    // selects the server.
    if (U_PartialCopy::Val(engine) == 0) {
        m_tool.engine = DbTool::engAccess;
        // Keeps accessMode() answering Access during loading even when no option is checked, which
        // is the case after the file dialog is cancelled.
        m_accessAtLoad = true;
        if (!m_tool.databaseFile.isEmpty())
            lblInfo->setText(m_tool.databaseFile);
        else
            OpcionAbrirAccess();
        cmdCon_Click();
    } else {
        m_tool.engine = DbTool::engSqlServer;
        // The server name goes in before type 2 is selected. OpcionSqlLocal leaves that box alone,
        // whereas the remote type would clear it.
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
    // Active for the first time; later, when a window of the tool it showed
    // has closed (ShowModal). A message or input box closing is no new
    // activation, so the tab in use stays.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        // Set before Form_Activate runs, so an activation arriving during that call does not run
        // it a second time.
        m_activated = true;
        Form_Activate();
    }
    return QWidget::event(event);
}

// Returns to the first tab with the cursor at the end of the server name. It runs at the first
// activation and after each dialog shown through ShowModal.
void MainForm::Form_Activate()
{
    TabGeneral->setCurrentIndex(kUpdateTab);
    txtCon[2]->setCursorPosition(txtCon[2]->text().size());
    txtCon[2]->setFocus();
    if (!cmdCon->isEnabled())
        frProcesos->setEnabled(true);
}

// Escape arrives here when the focused widget has not consumed its release. It ends the whole
// program, not just this window.
void MainForm::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        EndProgram();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// exit() asks the event loop to stop and returns, so code after a call to this method still runs.
void MainForm::EndProgram()
{
    QCoreApplication::exit(0);
}

// Hides or shows the tables and view tabs together; the update tab stays visible because
// connecting is done there.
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

// Decides which connection string, engine and login form are used. With option 0 or 1 checked the
// answer is true; with none checked it depends on m_accessAtLoad, so it is true after a cancelled
// dialog at start and false after cmdClose_Click.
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
    // An exclusive group refuses to uncheck its checked button. Exclusiveness is lifted for the
    // loop and restored afterwards, or several types could be checked together.
    group->setExclusive(false);
    for (QRadioButton* option : opTipoDB)
        option->setChecked(false);
    group->setExclusive(true);
}

// Does in code what a click does: setChecked emits no clicked signal, so the handler is called
// directly.
void MainForm::selectType(int index)
{
    opTipoDB[index]->setChecked(true);
    opTipoDB_Click(index);
}

void MainForm::opTipoDB_Click(int index)
{
    // From the first choice on, the checked option alone decides the mode, so the loading flag
    // must be dropped before the handlers ask for it.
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

// Asks for a database file and connects to it at once. The lists and the server's connection parts
// are emptied before the dialog, so they stay empty if it is cancelled.
void MainForm::OpcionAbrirAccess()
{
    if (!opTipoDB[0]->isChecked() && !m_accessAtLoad)
        return;
    cmdCon->setEnabled(true);
    lstDatBas->clear();
    m_networkLibrary.clear();
    m_portSuffix.clear();
    // In mode -1 the rows of lstDatBas are Access files found by the search; in mode 0 they are
    // databases of the server. lstDatBas_Click reads a row accordingly.
    m_listMode = -1;
    LsTables->clear();
    lstcol->clear();
    cboOrden->clear();
    // The dialog starts one folder above the program's own. An empty result means that it was
    // cancelled or that the tool shows no boxes.
    const QString file = ChooseFile(fdOpen, QStringLiteral("Abrir base de datos Access"),
                                    QStringLiteral("Bases de datos Access(*.mdb)"),
                                    U_PartialCopy::File_DirsUp(m_tool.programFolder, 1));
    if (file.isEmpty()) {
        // Unchecking the option lets the user click the same type again. The previous database
        // file is kept.
        unselectTypes();
        return;
    }
    m_tool.databaseFile = file;
    lblInfo->setText(QStringLiteral("MDB ACCESS: ") + file);
    frProcesos->setEnabled(true);
    cmdCon_Click();
}

// Searches the local disks for Access files and lists them. It does not connect; that happens when
// a row of the list is clicked.
void MainForm::OpcionListarAccess()
{
    cmdCon->setEnabled(true);
    lstDatBas->clear();
    m_networkLibrary.clear();
    m_portSuffix.clear();
    m_listMode = -1;
    // Written before the search, which blocks this handler until it ends; the progress callback
    // gives the label the chance to be painted.
    lSb->setText(QStringLiteral("Buscando bases de datos. Espere por favor ! El proceso puede tardar."));
    BuscarBasesAccess();
    lSb->setText(QStringLiteral("Hay ") + QString::number(m_search.nEncontrados) + QStringLiteral(" DB's"));
}

// Prepares a server connection without port suffix or network library. The server box keeps its
// text, while the user name is reset to the default.
void MainForm::OpcionSqlLocal()
{
    cmdCon->setEnabled(true);
    lstDatBas->clear();
    m_networkLibrary.clear();
    m_portSuffix.clear();
    m_listMode = 0;
    txtCon[0]->setText(ConsoleSql::DefaultServerUser());
}

// Prepares a connection over TCP with a port. m_portSuffix is not touched here, because
// CadenaConexion rebuilds it from the port box while type 3 is checked.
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
    // The suffix is the port behind a comma: "5432" gives ",5432". For the other types it keeps
    // the empty value that their handlers set.
    if (opTipoDB[3]->isChecked())
        m_portSuffix = ConsoleSql::PortSuffix(txtCon[3]->text());
    m_server = txtCon[2]->text();
    m_user = txtCon[0]->text();
    m_password = txtCon[1]->text();
    if (accessMode())
        return ConsoleSql::AccessConnectionString(m_tool.databaseFile);
    return ConsoleSql::ServerConnectionString(m_database, m_server, m_portSuffix, m_networkLibrary);
}

// Opens the tool's connection for the current mode, closing it first if it is open. Failures leave
// as Q4Error for the caller to show.
void MainForm::AbrirConexion()
{
    AdoConnection* conn = m_tool.Connection();
    // State is a set of bits, so the open bit is tested with & and not by equality.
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
        // The description ends up in the status label, so the password is masked in it; the error
        // number is passed on unchanged. An empty password is skipped because replacing an empty
        // string would insert the stars between all the characters.
        QString reason = e.Description();
        if (!m_password.isEmpty())
            reason.replace(m_password, QStringLiteral("***"));
        throw Q4Error(e.Number(), reason);
    }
}

// Appends the names of the plain tables to LsTables; rows of another TABLE_TYPE, such as views,
// are passed over. It does not clear the list, which is left to the caller.
void MainForm::fillTablesFromSchema()
{
    // A reference to the tool's own record set pointer: the assignment below replaces the shared
    // record set, which is why an open one is closed first.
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

// Opens the connection for the chosen type and fills the next list: the tables for Access, the
// databases for a server. Success locks the type options and shows the data tabs; failure leaves
// the window ready for another attempt.
void MainForm::cmdCon_Click()
{
    lstDatBas->clear();
    // Locked before the attempt, so the type cannot change under it; the failure path unlocks the
    // options again.
    setTypeOptionsEnabled(false);
    const bool access = accessMode();
    // The engine is set before the connection is renewed and used, so the tool and the connection
    // agree on the mode.
    m_tool.engine = access ? DbTool::engAccess : DbTool::engSqlServer;
    m_tool.RenewConnection();
    try {
        if (access) {
            m_database = m_tool.databaseFile;
            AbrirConexion();
            fillTablesFromSchema();
        } else {
            // A server connection needs some database to open before the others can be listed. The
            // user's choice replaces it later in lstDatBas_Click.
            m_database = ConsoleSql::ServerListCatalog();
            AbrirConexion();
            QString sql = QStringLiteral("exec sp_databases");
            const qint32 rows = m_ado->GetRs(sql);
            showResult(rows);
            // GetRs reports a failed statement in lastError. Throwing it here sends it down the
            // same path as a failed connection, which closes what was opened.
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
                    // Counts the names shown and not the rows read: five databases of which two
                    // are system ones give "Hay 3 Db's".
                    ++count;
                }
            }
            lSb->setText(QStringLiteral("Hay ") + QString::number(count) + QStringLiteral(" Db's"));
        }
        QCoreApplication::processEvents();
        // From here the buttons say "connected": ABRIR off, CERRAR and the SQL button on.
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
        // CERRAR is available after a failure too, because cmdClose_Click is what resets the whole
        // form.
        cmdClose->setEnabled(true);
    }
}

// Brings the window back to its unconnected state, with no type chosen and the data tabs hidden.
// The texts in the connection boxes stay, so the same server can be opened again without retyping.
void MainForm::cmdClose_Click()
{
    m_tool.RenewConnection();
    LsTables->clear();
    lstDatBas->clear();
    lstcol->clear();
    cboOrden->clear();
    lstDatBas->setToolTip(QString());
    lstDatBas->setEnabled(true);
    // ABRIR stays off until a type is chosen, since each type handler enables it.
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

// Gives the folders where a search for files starts: mounted local volumes, without those that lie
// below another one, so that no folder is walked twice.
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
        // The slash added to the kept path stops a false match: with "/data" kept, "/data/old" is
        // dropped but "/data2" stays. If "/" is kept, everything else is inside it.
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
    // Read in one go, because files under /proc report a size of 0 and cannot be walked by size.
    // The fields of a line are the device, the mount point and the type.
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || isLocalFileSystem(fields[2]))
            continue;
        // Blanks and the like stand as octal escapes.
        QByteArray path = fields[1];
        // A backslash and three octal digits become one byte: "/mnt/My\040Disk" gives "/mnt/My
        // Disk". The search goes on after the replaced byte, so a decoded backslash is not taken
        // for the start of another escape.
        for (qsizetype at = path.indexOf('\\'); at >= 0 && at + 3 < path.size(); at = path.indexOf('\\', at + 1))
            path.replace(at, 4, QByteArray(1, char(path.mid(at + 1, 3).toInt(nullptr, 8))));
        skipped << QDir::cleanPath(QString::fromUtf8(path));
    }
    return skipped;
}

void MainForm::BuscarBasesAccess()
{
    // A new object drops the results of the previous search, and the callback with them, so the
    // callback is set again.
    m_search = FileOps();
    m_search.setProgress([] { QCoreApplication::processEvents(); });
    m_search.setSkippedFolders(SkippedMountPoints());
    Busy(true);
    for (QString root : MountPoints())
        m_search.BuscarArchivos(root, QStringLiteral("*.mdb"));
    Busy(false);
    ListarBasesAccess();
}

// The search's arrays are read from index 1, so row 0 of the list is entry 1. lstDatBas_Click
// depends on this order; sorting the list would make it open the wrong file.
void MainForm::ListarBasesAccess()
{
    lstDatBas->clear();
    for (qint32 i = 1; i <= m_search.nEncontrados; ++i)
        lstDatBas->addItem(m_search.asNombres[i]);
}

// Opens the Attach dialog for a local server. It requires type 2 and a completed connection,
// closes that connection for the time of the dialog, and then connects again to refresh the
// database list.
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
    // cmdClose_Click has unchecked the types and disabled ABRIR, so type 2 is chosen anew. The
    // server and password boxes still hold what the reconnection needs.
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

// Blocks until the dialog closes. Form_Activate is called by hand because event() reacts to the
// first activation only.
void MainForm::ShowModal(QDialog& dialog)
{
    dialog.exec();
    Form_Activate();
}

// Shows the outcome of the last GetRs: its error if there is one, else the number of rows.
void MainForm::showResult(qint32 rows)
{
    lSb->setText(m_ado->lastError.isEmpty() ? QString::number(rows) : m_ado->lastError);
}

// Turns a released Delete key in either list into the matching KeyUp call. The event is passed on
// and not swallowed, so the lists still handle it themselves.
bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == LsTables)
            LsTables_KeyUp(kKeyDelete);
        else if (watched == lstcol)
            lstcol_KeyUp(kKeyDelete);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the database list ------------------------------------------------------------

void MainForm::lstDatBas_Click()
{
    LsTables->clear();
    lstcol->clear();
    cboOrden->clear();
    try {
        if (m_listMode == -1) {
            // Without a current row this is 0, which fails the range test below; the present
            // database file is then opened again. Row 0 gives entry 1.
            const int chosen = lstDatBas->currentRow() + 1;
            if (chosen >= 1 && chosen <= m_search.nEncontrados) {
                m_tool.databaseFile = m_search.asRutas[chosen] + m_search.asNombres[chosen];
                lblInfo->setText(QStringLiteral("MDB ACCESS: ") + m_tool.databaseFile);
                lstDatBas->setToolTip(m_tool.databaseFile);
            }
            // This call empties lstDatBas, so the row had to be turned into a path before it. It
            // opens the connection and fills the tables itself.
            cmdCon_Click();
        } else {
            // Without a current item m_database keeps its value, so a refresh stays on the same
            // database.
            if (QListWidgetItem* item = lstDatBas->currentItem())
                m_database = item->text();
            AbrirConexion();
            fillTablesFromSchema();
        }
        lSb->setText(QStringLiteral("Hay ") + QString::number(LsTables->count()) + QStringLiteral(" tablas"));
        if (!cmdCon->isEnabled())
            frProcesos->setEnabled(true);
    } catch (const Q4Error& e) {
        lSb->setText(e.Description());
        Message(QStringLiteral("lstDatBas_Click"), DbTool::ToolName(), true);
    }
}

void MainForm::cmdRefrescarTablas_Click()
{
    lstDatBas_Click();
}

// ---- the table list and the table view -------------------------------------------------

void MainForm::LsTables_Click()
{
    Busy(true);
    ListarCampos();
    if (LsTables->currentItem())
        putOnClipboard(LsTables->currentItem()->text());
    Busy(false);
}

// Shows the current table: queries it, fills the column and order lists from the result's fields,
// and hands the query to the grid. m_table keeps the name for the column queries of lstCol_Click.
void MainForm::ListarCampos()
{
    QString sql;
    if (QListWidgetItem* item = LsTables->currentItem()) {
        m_table = item->text();
        lstcol->clear();
        // Reads the order before cboOrden is emptied below, so a refresh of the table still
        // applies the chosen order once.
        sql = ConsoleSql::TableViewQuery(m_table, txtWhere->text(), cboOrden->currentText());
        showResult(m_ado->GetRs(sql));
        cboOrden->clear();
        AdoRecordsetPtr rs = m_tool.Recordset();
        if (rs->State() & adStateOpen) {
            // The first entry leaves the order out again.
            cboOrden->addItem(QString());
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QString name = rs->Fields(i).Name();
                lstcol->addItem(name);
                cboOrden->addItem(name);
            }
        }
        // No order is current after a table has been listed, so the next table is not sorted by a
        // column it may not have.
        cboOrden->setCurrentIndex(-1);
        // With no current column, cmdRefrescarGrid_Click shows the whole table and not a column
        // query.
        lstcol->setCurrentRow(-1);
    }
    m_grid->AsignData(sql);
}

// Deletes the current table after a confirmation, then lists the tables again.
void MainForm::LsTables_KeyUp(int keyCode)
{
    if (keyCode != kKeyDelete || !LsTables->currentItem())
        return;
    if (!Confirm(QStringLiteral("¿desea eliminar esta tabla?")))
        return;
    QString sql = QStringLiteral("DROP TABLE ") + LsTables->currentItem()->text();
    const qint32 rows = m_ado->GetRs(sql);
    // Kept aside because lstDatBas_Click writes its table count to the same label.
    const QString result = m_ado->lastError.isEmpty() ? QString::number(rows) : m_ado->lastError;
    lstDatBas_Click();
    lSb->setText(result);
}

// ---- the column list ----------------------------------------------------------------------

void MainForm::lstCol_Click()
{
    if (lstcol->currentRow() != -1) {
        QStringList selected;
        for (int i = 0; i < lstcol->count(); ++i) {
            if (lstcol->item(i)->isSelected()) {
                selected << lstcol->item(i)->text();
                // Each selected name overwrites the previous one, so the last in list order
                // remains: with Name and City selected, the clipboard holds "City" and m_columns
                // "Name, City".
                putOnClipboard(selected.last());
            }
        }
        m_columns = selected.join(QStringLiteral(", "));
        // The table's first column, item 0, serves as the key column that goes ahead of the
        // selected ones.
        QString sql = ConsoleSql::ColumnQuery(selected, lstcol->item(0)->text(), m_table, txtWhere->text(),
                                              cboOrden->currentText());
        showResult(m_ado->GetRs(sql));
        // The label is saved and written back around the grid's own work, so the result of this
        // query is what stays visible.
        const QString result = lSb->text();
        m_grid->AsignData(sql);
        lSb->setText(result);
    }
    MostrarTipoCampo();
}

// Drops the current column after a confirmation and lists the columns again. The result is kept
// aside, since ListarCampos writes its own to the label.
void MainForm::lstcol_KeyUp(int keyCode)
{
    if (keyCode != kKeyDelete || !lstcol->currentItem() || !LsTables->currentItem())
        return;
    if (!Confirm(QStringLiteral("¿desea eliminar este campo?")))
        return;
    QString sql = QStringLiteral("ALTER TABLE ") + LsTables->currentItem()->text() + QStringLiteral(" DROP COLUMN ")
        + lstcol->currentItem()->text();
    const qint32 rows = m_ado->GetRs(sql);
    const QString result = m_ado->lastError.isEmpty() ? QString::number(rows) : m_ado->lastError;
    ListarCampos();
    lSb->setText(result);
}

// Applies a new order to the column query. With no column current it runs no query, and the order
// waits for the next refresh.
void MainForm::cboOrden_Click()
{
    lstCol_Click();
}

// A current column means that the grid shows a column query, so that one is repeated; otherwise
// the whole table is read again.
void MainForm::cmdRefrescarGrid_Click()
{
    if (lstcol->currentRow() != -1) {
        if (flexgd->columnCount() > 0)
            lstCol_Click();
    } else {
        LsTables_Click();
    }
}

// ---- column changes -------------------------------------------------------------------------

std::optional<ColumnPropertiesList> MainForm::GetColumnProperties(const QString& table)
{
    try {
        // The columns alone: their types come without a row of the table.
        const AdoRecordsetPtr rs = m_tool.Connection()->Execute(
            QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] WHERE 1=0"), adCmdText);
        ColumnPropertiesList columns;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const AdoField& field = rs->Fields(i);
            columns.append({field.Name(), qint32(field.Type()), field.DefinedSize(), qint32(field.Precision())});
        }
        if (rs->State() & adStateOpen)
            rs->Close();
        return columns;
    } catch (const Q4Error&) {
        return std::nullopt;
    }
}

void MainForm::CargarTiposCampo()
{
    cboTipoCampo->clear();
    // The default size travels as the item's data, where cboTipoCampo_Click reads it.
    for (const ConsoleSql::TypeItem& item : ConsoleSql::TypeItems())
        cboTipoCampo->addItem(QString::fromUtf8(item.name), item.defaultSize);
}

// Puts the current column's type and size in the boxes. With no current column the size is emptied
// and the blank type is selected.
void MainForm::MostrarTipoCampo()
{
    const std::optional<ColumnPropertiesList> columns =
        GetColumnProperties(LsTables->currentItem() ? LsTables->currentItem()->text() : QString());
    if (lstcol->currentRow() == -1) {
        cboTamanoCampo->setEditText(QString());
        cboTipoCampo->setCurrentIndex(cboTipoCampo->findText(QStringLiteral(" ")));
        return;
    }
    if (!columns)
        return;
    // By name: a column the embedded engine rebuilt for a change of type
    // stands last in the table, while the list keeps its place.
    const QString name = lstcol->currentItem()->text();
    // Letter case is ignored in the comparison, so a name matches even if the two reads return it
    // in different case.
    const auto found = std::find_if(columns->cbegin(), columns->cend(), [&](const ColumnProperties& c) {
        return c.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == columns->cend())
        return;
    const ColumnProperties& column = *found;
    const int item = cboTipoCampo->findText(ConsoleSql::TypeName(column.type));
    // A type without a name here cannot be shown: the boxes keep what they had.
    if (item < 0)
        return;
    cboTipoCampo->setCurrentIndex(item);
    cboTamanoCampo->setEditText(QString::number(column.definedSize));
    // The enabled state records whether the shown type takes a size; cboTipoCampo_Click and
    // cmdModificarCampo_Click both rely on it.
    cboTamanoCampo->setEnabled(ConsoleSql::TypeTakesSize(cboTipoCampo->currentText()));
}

void MainForm::cboTipoCampo_Click()
{
    // The box still has the state of the previous type here. If that took no size, the new type's
    // default is filled in; if it did, the size is kept, so going from one sized type to another
    // leaves a typed 20 as it is. Testing after the update below would lose this.
    if (!cboTamanoCampo->isEnabled())
        cboTamanoCampo->setEditText(QString::number(cboTipoCampo->currentData().toLongLong()));
    cboTamanoCampo->setEnabled(ConsoleSql::TypeTakesSize(cboTipoCampo->currentText()));
}

void MainForm::cmdModificarCampo_Click()
{
    // The blank entry of the type box is a single space, which trimmed() turns into an empty text;
    // it stands for no type chosen.
    if (cboTipoCampo->currentText().trimmed().isEmpty() || !LsTables->currentItem() || !lstcol->currentItem())
        return;
    const QString statement = ConsoleSql::AlterColumnStatement(
        LsTables->currentItem()->text(), lstcol->currentItem()->text(), cboTipoCampo->currentText(),
        cboTamanoCampo->currentText(), cboTamanoCampo->isEnabled());
    // ExecuteScript reports by text: SuccessText() means success, and another text is the reason,
    // which goes to the label while the box shows a general message.
    const QString result = m_ado->ExecuteScript(statement);
    if (result == Ado::SuccessText()) {
        Message(QStringLiteral("El campo ha sido modificado"), QStringLiteral("Operación exitosa"), false);
    } else {
        lSb->setText(result);
        Message(QStringLiteral("No se puede realizar este tipo de modificación"), QStringLiteral("Operación cancelada"),
                true);
    }
}

void MainForm::cmdDataTypes_Click()
{
    Message(ConsoleSql::DataTypesHelp(), QStringLiteral("Tipos de datos más comunes para los campos del sql"), false);
}

// ---- script files ------------------------------------------------------------

void MainForm::cmdOpen_Click()
{
    const QString file = ChooseFile(fdOpen, QStringLiteral("Abrir Consulta"), QStringLiteral("Text (*.txt)"),
                                    m_tool.programFolder);
    // A cancelled dialog leaves the text being typed as it was.
    if (file.isEmpty())
        return;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        lSb->setText(QStringLiteral("No se puede leer el archivo ") + file);
        return;
    }
    // Read as bytes and decoded afterwards, because the encoding is worked out from the content.
    txtTsql->setPlainText(ConsoleSql::DecodeScript(in.readAll()));
    m_lastOpenedScript = file;
}

void MainForm::cmdSave_Click()
{
    const QString file = ChooseFile(fdSave, QStringLiteral("Guardar Consulta"), QStringLiteral("Text (*.txt)"),
                                    m_tool.programFolder);
    if (file.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failure on
    // the way leaves an existing script intact.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(ConsoleSql::EncodeScript(txtTsql->toPlainText())) < 0
        || !out.commit())
        lSb->setText(QStringLiteral("No se puede escribir el archivo ") + file);
}

// ---- execution -------------------------------------------------------------------

void MainForm::cmdTSql_Click()
{
    // The adapted text is put back in the box, so the user sees what is run. The script is read
    // from the box again below for the same reason.
    if (!txtTsql->toPlainText().isEmpty() && serverTypeSelected()) {
        AdaptarSqlServer();
        txtTsql->setPlainText(Ado::SQL_MutateFunctions(txtTsql->toPlainText(), DbTool::engSqlServer));
    }
    if (cmdCon->isEnabled() || !m_tool.IsOpen()) {
        Message(QStringLiteral("Debe elegir una base de datos !"), DbTool::ToolName(), false);
        return;
    }
    const QString script = txtTsql->toPlainText();
    const QStringList pieces = Ado::SplitScript(script);
    try {
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // A blank piece, such as one after a final separator, is not sent; it counts as 0
            // rows.
            if (pieces[i].trimmed().isEmpty()) {
                lSb->setText(QStringLiteral("0"));
                continue;
            }
            QString sql = pieces[i];
            const qint32 rows = m_ado->GetRs(sql);
            // In the message below, the statement and the error are inserted by one arg() call,
            // which replaces both markers at once. A "%1" or "%4" inside the SQL text is therefore
            // not mistaken for a marker.
            if (!m_ado->lastError.isEmpty()) {
                // The rest of the script is not run.
                lSb->setText(QStringLiteral("Sentencia %1 de %2 (%3): %4")
                                 .arg(i + 1)
                                 .arg(pieces.size())
                                 .arg(pieces[i].simplified().left(80), m_ado->lastError));
                return;
            }
            lSb->setText(QString::number(rows));
        }
        // The grid gets the text of the query and not the record set just read. With an update
        // followed by a select, the select is shown; a script without a query leaves the grid as
        // it was.
        const QString query = ConsoleSql::LastQuery(pieces);
        if (!query.isEmpty()) {
            const QString result = lSb->text();
            m_grid->AsignData(query);
            lSb->setText(result);
        }
    } catch (const Q4Error&) {
        Message(QStringLiteral("cmdTSql_Click"), DbTool::ToolName(), true);
        txtTsql->setFocus();
    }
}

// ---- templates ---------------------------------------------------------------------

void MainForm::cboMolde_Click()
{
    const int index = cboMolde->currentIndex();
    txtTsql->clear();
    QString text = ConsoleSql::TemplateText(index);
    if (index == ConsoleSql::NewTableTemplate()) {
        const QString table =
            InputBox(QStringLiteral("Nombre de la tabla a partir de la cual crear el sql.\r\nSino cancelar"),
                     QStringLiteral("Para recrear una tabla"),
                     LsTables->currentItem() ? LsTables->currentItem()->text() : QString());
        // A table that cannot be read gives the skeleton as well.
        const QString created = table.isEmpty() ? QString() : GenerarCreateTable(table);
        if (!created.isEmpty())
            text = created;
    }
    txtTsql->setPlainText(text);
    // Comes last, because it rewrites whatever text the box now holds; with an Access type it
    // changes nothing.
    AdaptarSqlServer();
}

void MainForm::AdaptarSqlServer()
{
    if (!serverTypeSelected())
        return;
    txtTsql->setPlainText(ConsoleSql::AdaptarSqlServer(txtTsql->toPlainText()));
}

// An empty result means that the columns could not be read, which the caller takes as a sign to
// use the skeleton.
QString MainForm::GenerarCreateTable(const QString& table)
{
    const std::optional<ColumnPropertiesList> columns = GetColumnProperties(table);
    return columns ? ConsoleSql::GenerarCreateTable(table, *columns) : QString();
}

void MainForm::cmdReemplazarXXporTablas_Click()
{
    if (!m_tool.IsOpen())
        return;
    // The list starts with an empty entry at index 0 and the table names are taken from index 1,
    // so mid(1) passes on the names alone.
    m_ado->tableNames = {QString()};
    m_ado->GetTableNames();
    txtTsql->setPlainText(ConsoleSql::ReemplazarXX(txtTsql->toPlainText(), m_ado->tableNames.mid(1)));
}

// ---- processes -------------------------------------------------------------------------

void MainForm::cmdActualizar_Click()
{
    // Busy frames the update, which runs in the window's own thread and returns here when it is
    // done.
    Busy(true);
    Updater updater(m_tool, *m_ado);
    updater.Actualizar();
    Busy(false);
}

void MainForm::cmdLogActualizacion_Click()
{
    // The log is looked for in the current working directory, not in the program or data folder.
    openWithDesktop(QDir::current().filePath(QStringLiteral("DbUpgrade.txt")));
}

void MainForm::cmdCorrecciones_Click()
{
    // The window can live on the stack because ShowModal returns after it has closed.
    FixData window(m_tool, *m_ado, this);
    ShowModal(window);
}

void MainForm::cmdUtilidadesAccess_Click()
{
    AccessUtils window(m_tool, *m_ado, this);
    ShowModal(window);
}

// ---- utility buttons --------------------------------------------------------------------

void MainForm::openWithDesktop(const QString& path)
{
    const QString existing = U_PartialCopy::File_GetShortPath(path);
    if (existing.isEmpty()) {
        lSb->setText(QStringLiteral("No se encuentra ") + QDir::toNativeSeparators(path));
        return;
    }
    // One path to the desktop's own opener, never through a shell; a
    // platform without one hands it to the desktop's opener program.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(existing)))
        return;
    // The path is passed as a separate argument, so blanks in it need no quoting.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {existing}))
        lSb->setText(QStringLiteral("No se puede abrir ") + QDir::toNativeSeparators(existing));
}

// The index is the button's place in the verIcons row: 0 to 3 open a folder or file, 4 saves a
// picture of the screen.
void MainForm::cmdVer_Click(int index)
{
    const QString data = m_tool.dataFolder;
    switch (index) {
    case 0:
        openWithDesktop(m_tool.programFolder);
        break;
    case 1:
        openWithDesktop(m_tool.iniFile);
        break;
    case 2:
        openWithDesktop(data + QStringLiteral("/ErrorReport.txt"));
        break;
    case 3:
        openWithDesktop(data + QStringLiteral("/Version.ini"));
        break;
    case 4: {
        const QString file = ChooseFile(fdSave, QStringLiteral("Guardar impresión pantalla"),
                                        QStringLiteral("Imagen (*.bmp)"), m_tool.programFolder);
        if (file.isEmpty())
            return;
        // Saving reports failure by exception; caught here, it becomes a text in the label and
        // does not leave the click handler.
        try {
            U_PartialCopy::OS_SaveScreen(file);
        } catch (const Q4Error& e) {
            lSb->setText(e.Description());
        }
        break;
    }
    default:
        break;
    }
}
