#include "AccessUtils.h"

#include "AccessUtils_helper.h"
#include "DbTool.h"

#include "Q4Error.h"

#include <QGridLayout>
#include <QPushButton>

AccessUtils::AccessUtils(DbTool& tool, Ado& ado, QWidget* parent)
    : QDialog(parent)
    , m_tool(tool)
    , m_helper(std::make_unique<AccessUtils_helper>(tool, ado))
{
    setObjectName(QStringLiteral("AccessUtils"));
    setWindowTitle(QStringLiteral("Utilidades Access"));

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmdDeleteData = button("cmdDeleteData", QStringLiteral("Limpiar Mdb"));
    cmdDataES = button("cmdDataES", QStringLiteral("Crear DataES"));
    cmdDataEN = button("cmdDataEN", QStringLiteral("Crear DataEN"));
    cmdUsarDataES = button("cmdUsarDataES", QStringLiteral("Usar DataES"));
    cmdUsarDataEN = button("cmdUsarDataEN", QStringLiteral("Usar DataEN"));
    connect(cmdDeleteData, &QPushButton::clicked, this, &AccessUtils::cmdDeleteData_Click);
    connect(cmdDataES, &QPushButton::clicked, this, [this] { cmdDataXX_Click(QStringLiteral("ES")); });
    connect(cmdDataEN, &QPushButton::clicked, this, [this] { cmdDataXX_Click(QStringLiteral("EN")); });
    connect(cmdUsarDataES, &QPushButton::clicked, this, [this] { cmdUsarDataXX_Click(QStringLiteral("es")); });
    connect(cmdUsarDataEN, &QPushButton::clicked, this, [this] { cmdUsarDataXX_Click(QStringLiteral("en")); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(cmdDeleteData, 0, 0, 1, 2);
    layout->addWidget(cmdDataES, 1, 0);
    layout->addWidget(cmdDataEN, 1, 1);
    layout->addWidget(cmdUsarDataES, 2, 0);
    layout->addWidget(cmdUsarDataEN, 2, 1);

    if (m_tool.engine == DbTool::engSqlServer) {
        // The server's database is not touched, nor the tool's connection.
        m_tool.MsgBox(QStringLiteral("No puede acceder porque está en Sql-Server"));
        m_refused = true;
        return;
    }
    try {
        m_helper->AbrirMdb();
    } catch (const Q4Error& e) {
        m_tool.MsgBox(QString::number(e.Number()) + QStringLiteral(" - ") + e.Description(), DbTool::msgExclamation,
                      QStringLiteral("AccessUtils_helper::AbrirMdb"));
        m_refused = true;
    }
}

AccessUtils::~AccessUtils() = default;

int AccessUtils::exec()
{
    if (m_refused)
        return QDialog::Rejected;
    return QDialog::exec();
}

bool AccessUtils::Confirm(const QString& text)
{
    return m_tool.Question(text, windowTitle());
}

void AccessUtils::cmdDeleteData_Click()
{
    if (m_refused)
        return;
    if (!Confirm(QStringLiteral("Se borrarán todos los datos de todas las tablas de la base de datos. "
                                "¿Desea continuar?")))
        return;
    m_helper->LimpiarMdb();
}

void AccessUtils::cmdUsarDataXX_Click(const QString& languageCode)
{
    if (m_refused)
        return;
    if (!Confirm(QStringLiteral("Se borrarán todos los datos de la base de datos y se cargarán los datos iniciales "
                                "(%1). ¿Desea continuar?")
                     .arg(languageCode.toUpper())))
        return;
    m_helper->UsarData(languageCode);
}

void AccessUtils::cmdDataXX_Click(const QString& code)
{
    if (m_refused)
        return;
    try {
        m_helper->Create_DataXX(code);
    } catch (const Q4Error& e) {
        m_tool.MsgBox(QString::number(e.Number()) + QStringLiteral(" - ") + e.Description(), DbTool::msgExclamation,
                      QStringLiteral("AccessUtils_helper::Create_DataXX"));
    }
}
