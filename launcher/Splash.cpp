#include "Splash.h"

#include "G.h"
#include "LauncherImages.h"
#include "SuiteIni.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "MTasks.h"
#include "PictureBox.h"
#include "Twips.h"
#include "VbConvert.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <sodium.h>

#include <algorithm>

namespace {

template <class W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

PictureBox* drawnButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = named(new PictureBox(parent), name);
    button->setProperty("Tag", caption);
    button->setMinimumSize(Twips::toPixelsX(parent, 1200), Twips::toPixelsY(parent, 390));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QLabel* picture(QWidget* parent, const QString& name, const QString& image, QSize size)
{
    auto* label = named(new QLabel(parent), name);
    label->setPixmap(LauncherImages::picture(image, size, parent->devicePixelRatioF()));
    return label;
}

// A field the frame control marks as required: its validation flag off.
void markRequired(QWidget* field)
{
    field->setProperty("CausesValidation", false);
}

bool isNetworkPath(const QString& path)
{
    return path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"));
}

} // namespace

Splash::Splash(QWidget* parent)
    : ScreenDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Splash"));
    setModal(true);
    frm()->setStatusBar(false);
    frm()->setResizeCtlsExcepted(QStringLiteral("opLang_TX"));
    buildControls();
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) { ButtonPressed(name); });
    connect(frm(), &Frm::evtKeyEscape, this, [] { G::Reiniciar(false, false); });
}

void Splash::buildControls()
{
    setStyleSheet(QStringLiteral("#Splash { background: #ffffff; border: 1px solid #2b4a6f; }"
                                 "#lblTitle { color: #2b4a6f; font-style: italic; }"
                                 "#lblVersion { color: #555555; }"));
    setFixedWidth(Twips::toPixelsX(this, 6555));
    auto* layout = new QVBoxLayout(this);

    m_title = picture(this, QStringLiteral("imTitle"), QStringLiteral("Titulo"), QSize(360, 72));
    m_title->setAlignment(Qt::AlignCenter);
    auto* subtitle = named(new QLabel(QStringLiteral("gestión integral de clínicas veterinarias"), this),
                           QStringLiteral("lblTitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    m_version = named(new QLabel(this), QStringLiteral("lblVersion"));
    m_version->setAlignment(Qt::AlignRight);
    layout->addWidget(m_title);
    layout->addWidget(subtitle);
    layout->addWidget(m_version);

    auto* user = named(new QGroupBox(this), QStringLiteral("frUser"));
    auto* grid = new QGridLayout(user);
    m_date = named(new QLineEdit(user), QStringLiteral("txtFechaTrabajo_LD"));
    m_date->setToolTip(QStringLiteral("Fecha de trabajo Orvela"));
    markRequired(m_date);
    m_user = named(new QLineEdit(user), QStringLiteral("txtNombreUsuario_TX"));
    markRequired(m_user);
    m_password = named(new QLineEdit(user), QStringLiteral("txtContraseña_TX"));
    m_password->setEchoMode(QLineEdit::Password);
    const char* const captions[] = {" Fecha", " Usuario", " Clave"};
    QLineEdit* const fields[] = {m_date, m_user, m_password};
    const int labelIndex[] = {3, 0, 1};
    for (int row = 0; row < 3; ++row) {
        auto* label = named(new QLabel(QString::fromUtf8(captions[row]), user), QStringLiteral("Lbl"));
        label->setProperty("Index", labelIndex[row]);
        grid->addWidget(label, row, 0);
        grid->addWidget(fields[row], row, 1);
    }
    auto* enter = drawnButton(user, QStringLiteral("Entrar_BT"), QStringLiteral("Entrar"));
    auto* leave = drawnButton(user, QStringLiteral("Salir_BT"), QStringLiteral("Salir"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(enter);
    buttons->addWidget(leave);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(user);

    m_connectionPicture = picture(this, QStringLiteral("imConexion"), QStringLiteral("Conexion"), QSize(20, 20));
    m_connectionPicture->setToolTip(QStringLiteral("Cambiar Conexión"));
    m_connectionPicture->setCursor(Qt::PointingHandCursor);
    m_connectionPicture->installEventFilter(this);
    layout->addWidget(m_connectionPicture, 0, Qt::AlignLeft);

    m_connection = named(new QGroupBox(this), QStringLiteral("frConexion"));
    auto* row = new QHBoxLayout(m_connection);
    auto* connLabel = named(new QLabel(QStringLiteral(" Conexión"), m_connection), QStringLiteral("lblConn"));
    m_networkHelp = picture(m_connection, QStringLiteral("imAyudaRedes"), QStringLiteral("AyudaRedes"), QSize(20, 20));
    m_networkHelp->setToolTip(QStringLiteral("Lea la ayuda del programa para aprender cómo crear una red local"));
    m_networkHelp->setCursor(Qt::WhatsThisCursor);
    m_networkHelp->installEventFilter(this);
    m_engine = named(new QComboBox(m_connection), QStringLiteral("cboEngine_TX"));
    auto* confirm = drawnButton(m_connection, QStringLiteral("CambiarMotor_BT"), QStringLiteral("Confirmar"));
    row->addWidget(connLabel);
    row->addWidget(m_networkHelp);
    row->addWidget(m_engine, 1);
    row->addWidget(confirm);
    layout->addWidget(m_connection);

    setTabOrder(m_date, m_user);
    setTabOrder(m_user, m_password);
    setTabOrder(m_password, enter);
    setTabOrder(enter, leave);
    setTabOrder(leave, m_engine);
    setTabOrder(m_engine, confirm);
}

qint16 Splash::ModoActual(const QString& sIniPath, const QString& sComputerName)
{
    CUniversal& u = G::Universal();
    const double engine = SuiteIni::Number(SuiteIni::Read(u, sIniPath, SuiteIni::kDatabase, SuiteIni::kEngine));
    if (engine != 0) {
        return SuiteIni::Read(u, sIniPath, SuiteIni::kDatabase, SuiteIni::kMdfServer) == sComputerName
                   ? Conexion::cm_SqlServer
                   : Conexion::cm_SqlClient;
    }
    const QString dataPath = SuiteIni::Read(u, sIniPath, SuiteIni::kDatabase, SuiteIni::kDataPath);
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    const QString table = mounts.open(QIODevice::ReadOnly) ? QString::fromUtf8(mounts.readAll()) : QString();
    if (isNetworkPath(dataPath) || !Conexion::ServidorDeCarpeta(dataPath, table).isEmpty())
        return Conexion::cm_AccessClient;
    return Conexion::cm_AccessServer;
}

void Splash::Form_Load()
{
    try {
        if (G::gsRootPath.isEmpty())
            G::gsRootPath = G::Universal().File_DirUp(QCoreApplication::applicationDirPath(), QStringLiteral("Orvela"));
        if (G::gsIniPath.isEmpty())
            G::gsIniPath = G::gsRootPath + QStringLiteral("/Data/Orvela.ini");
        if (G::gsDataPath.isEmpty())
            G::gsDataPath = G::gsRootPath + QStringLiteral("/Data");
        frm()->setReturnIsTab(true);
        fitButtonsToCaptions();
        m_user->setText(SuiteIni::Read(G::Universal(), G::gsIniPath, SuiteIni::kConsole, SuiteIni::kUser));
        m_date->setText(G::Universal().Time_Today(false));
        m_version->setText(G::Ado().Translate(QStringLiteral("Versión")) + QLatin1Char(' ')
                           + QCoreApplication::applicationVersion());
        TogglePanelConexion();
        frm()->setResizeCtlsExcepted(
            QStringLiteral("frUser,imTitle,lblTitle,lblVersion,imConexion,frConexion,opLang,lblLang"));
        const char* const modes[] = {"Ms Access (Server)", "Ms Access (Client)", "Ms Sql-Server (Server)",
                                     "Ms Sql-Server (Client)"};
        m_engine->clear();
        for (int i = 0; i < 4; ++i)
            m_engine->addItem(QString::fromLatin1(modes[i]), i);
        m_engine->setCurrentIndex(ModoActual(G::gsIniPath, G::Universal().OS_ComputerName()));
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("splash::Form_Load"));
        G::EndProgram(1);
    }
}

// A drawn button is as wide as its translated caption needs.
void Splash::fitButtonsToCaptions()
{
    for (PictureBox* button : findChildren<PictureBox*>()) {
        const QString caption = G::Ado().Translate(button->property("Tag").toString());
        button->setMinimumWidth(std::max(button->minimumWidth(), button->fontMetrics().horizontalAdvance(caption) + 32));
    }
}

void Splash::Form_Activate()
{
    frm()->Focus(m_password, true);
}

void Splash::TogglePanelConexion()
{
    const bool open = m_connection->isHidden();
    m_connection->setVisible(open);
    // The dialog is as high as what it shows: the panel below opens it.
    layout()->activate();
    setFixedHeight(layout()->totalHeightForWidth(width()) > 0 ? layout()->totalHeightForWidth(width())
                                                               : layout()->totalSizeHint().height());
    m_connectionPicture->setToolTip(G::Ado().Translate(open ? QStringLiteral("Cerrar - Cambiar Conexión")
                                                            : QStringLiteral("Abrir - Cambiar Conexión")));
}

void Splash::ButtonPressed(const QString& sControlName)
{
    if (sControlName == QLatin1String("CambiarMotor_BT"))
        m_conexion.CambiarConexion(qint16(m_engine->currentIndex()), m_user->text(), m_password->text());
    else if (sControlName == QLatin1String("Entrar_BT"))
        Aceptar();
    else if (sControlName == QLatin1String("Salir_BT"))
        G::Reiniciar(false, false);
}

void Splash::Aceptar()
{
    try {
        if (!frm()->DataRequired())
            return;
        QDate date;
        if (!vbIsDate(m_date->text().trimmed(), &date)) {
            frm()->Sb_PanelText_Set(1, QString());
            G::Msg(G::msg_Info, QStringLiteral("La fecha de trabajo no es válida."));
            frm()->Focus(m_date, true);
            return;
        }
        G::gsUser = m_user->text();
        G::gsPassword = m_password->text();
        G::gnWorkDate = date.year() * 10000 + date.month() * 100 + date.day();
        wipePassword();
        accept();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("splash::Aceptar"));
        G::EndProgram(1);
    }
}

// The typed text stays nowhere but in the session.
void Splash::wipePassword()
{
    QString text = m_password->text();
    text.detach();
    m_password->clear();
    sodium_memzero(text.data(), size_t(text.size()) * sizeof(QChar));
}

void Splash::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        frm()->FormDrag();
    ScreenDialog::mousePressEvent(event);
}

bool Splash::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_connectionPicture)
            TogglePanelConexion();
        else if (watched == m_networkHelp)
            G::Universal().App_HtmlHelp(this, G::gsHelpPath + QStringLiteral("/Help.chm"));
    }
    return ScreenDialog::eventFilter(watched, event);
}
