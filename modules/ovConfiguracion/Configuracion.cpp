#include "Configuracion.h"
#include "ui_Configuracion.h"

#include "ConfiguracionArbol.h"
#include "ConfiguracionPantallas.h"
#include "GConfiguracion.h"
#include "Tipo.h"

#include "G.h"
#include "Mainform.h"

#include "CAdo.h"
#include "Q4Error.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QTreeWidget>

namespace {

// The designer of the report templates, when one is installed in Exe.
const QString kDisenador = QStringLiteral("ovDisenadorInformes");

} // namespace

Configuracion::Configuracion(QWidget* parent) : ScreenWidget(parent), m_ui(std::make_unique<Ui::Configuracion>())
{
    setObjectName(QStringLiteral("Configuracion"));
    m_ui->setupUi(this);
    m_ui->Tree->installEventFilter(this);
    connect(m_ui->Tree, &QTreeWidget::itemDoubleClicked, this, [this]() { Tree_DblClick(); });
    connect(frm(), &Frm::evtKeyEscape, this, []() { G::Reiniciar(false, false); });
}

Configuracion::~Configuracion() = default;

void Configuracion::Form_Load()
{
    setWindowTitle(G::Ado().Translate(windowTitle()));
    CreaArbol();
}

void Configuracion::Form_Activate()
{
    if (frm()->FormCurrentState() != fcs_Loaded)
        return;
    G::SetupStatusBar(frm());
    if (G::gbExpandedForms)
        window()->showMaximized();
}

void Configuracion::CreaArbol()
{
    try {
        m_ui->Tree->clear();
        QHash<QString, QTreeWidgetItem*> items;
        CAdo& ado = G::Ado();
        for (const NodoConfiguracion& n : ConfiguracionArbol::Nodos()) {
            QTreeWidgetItem* parent = items.value(n.sPadre);
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_ui->Tree);
            item->setText(0, ado.Translate(n.sTexto));
            item->setData(0, Qt::UserRole, n.sClave);
            items.insert(n.sClave, item);
        }
        m_ui->Tree->expandAll();
        if (m_ui->Tree->topLevelItemCount() > 0)
            m_ui->Tree->setCurrentItem(m_ui->Tree->topLevelItem(0));
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("frmConfiguracion::CreaArbol"));
    }
}

void Configuracion::Tree_DblClick()
{
    QTreeWidgetItem* item = m_ui->Tree->currentItem();
    if (!item)
        return;
    MuestraNodo(item->data(0, Qt::UserRole).toString());
}

// Return on the tree opens its node; the frame sees the key first.
void Configuracion::Form_KeyDown(qint16& KeyCode, qint16&)
{
    if (KeyCode == 13 && m_ui->Tree->hasFocus()) {
        KeyCode = 0;
        Tree_DblClick();
    }
}

bool Configuracion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->Tree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Typing never searches the tree.
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    return ScreenWidget::eventFilter(watched, event);
}

void Configuracion::MuestraNodo(const QString& sClave)
{
    try {
        const NodoConfiguracion* n = ConfiguracionArbol::Nodo(sClave);
        if (!n || n->sPantalla.isEmpty())
            return;
        if (n->bSoloMaster && !G::EsMaster(true))
            return;
        if (n->sPantalla == ConfiguracionArbol::kTipo)
            abreTipo(n->nTipoTabla);
        else if (n->sPantalla == ConfiguracionArbol::kInformes)
            abreDisenador();
        else
            abrePantalla(n->sPantalla);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Configuracion::MuestraNodo"));
    }
}

QWidget* Configuracion::Pantalla(const QString& sPantalla) const
{
    return m_pantallas.value(sPantalla).data();
}

QWidget* Configuracion::muestra(QWidget* screen)
{
    const QString name = screen->objectName();
    if (m_pantallas.value(name).isNull()) {
        m_pantallas.insert(name, screen);
        if (auto* host = qobject_cast<Mainform*>(window()))
            host->ShowScreen(screen);
    }
    frm()->FormChild_Show(screen);
    screen->activateWindow();
    return screen;
}

void Configuracion::abrePantalla(const QString& sPantalla)
{
    if (QWidget* open = Pantalla(sPantalla)) {
        muestra(open);
        return;
    }
    QWidget* screen = ConfiguracionPantallas::Crea(sPantalla);
    if (!screen) {
        G::Msg(G::msg_Info, QStringLiteral("Esta opción no está disponible en esta instalación."));
        return;
    }
    screen->setObjectName(sPantalla);
    muestra(screen);
}

void Configuracion::abreTipo(qint32 nTabla)
{
    G::nTipoTabla = nTabla;
    if (auto* open = qobject_cast<Tipo*>(Pantalla(ConfiguracionArbol::kTipo))) {
        // An open editor switches to the table chosen.
        open->ConfigurarTipo();
        muestra(open);
        return;
    }
    muestra(new Tipo);
}

void Configuracion::abreDisenador()
{
    const QString program = QDir(G::gsExePath).filePath(kDisenador);
    if (!QFileInfo(program).isExecutable() || !QProcess::startDetached(program, {}, G::gsExePath)) {
        G::Msg(G::msg_Info, QStringLiteral("No se ha podido iniciar el Diseñador de Informes."));
    }
}
