#include "SuiteProgram.h"

#include "SuiteWindows.h"
#include "SuiteWindows_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The registration of this process; there is one process, so one of these.
QPointer<SuiteProgram> s_thisProgram;

bool isMainWindowCandidate(const QWidget* widget)
{
    return widget->isWindow() && !widget->parentWidget() && widget->windowType() == Qt::Window;
}

// The show state that the starting program asked for, taken out of the
// environment so that programs started from this one do not inherit it.
int takeRequestedShowState()
{
    const char* name = SuiteWindows::showStateVariable();
    if (!qEnvironmentVariableIsSet(name))
        return -1;
    bool ok = false;
    const int state = qEnvironmentVariable(name).toInt(&ok);
    qunsetenv(name);
    return ok ? state : -1;
}

// A message is taken only from a process of this user that is a program of
// the suite: the kernel's credentials of the connecting socket name the
// process, and its entry must be live. The folder's rights alone would let
// any process of the user put a text into a listening screen.
bool peerIsRegisteredProgramOfThisUser(const QLocalSocket* socket)
{
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof(credentials))
        return false;
    if (credentials.uid != geteuid())
        return false;
    return SuiteWindows::runningProgram(credentials.pid).has_value();
}

} // namespace

SuiteProgram* SuiteProgram::registerThisProgram(const QString& title, QWidget* mainWindow)
{
    if (!QCoreApplication::instance()) {
        qWarning("SuiteProgram: a program registers itself once its application object exists");
        return nullptr;
    }
    if (!s_thisProgram) {
        // Whoever registers clears the entries of programs that have ended.
        SuiteWindows::runningPrograms();
        s_thisProgram = new SuiteProgram(title);
    } else {
        s_thisProgram->setTitle(title);
    }
    if (mainWindow)
        s_thisProgram->setMainWindow(mainWindow);
    return s_thisProgram;
}

SuiteProgram* SuiteProgram::instance()
{
    return s_thisProgram;
}

void SuiteProgram::unregisterThisProgram()
{
    delete s_thisProgram.data();
}

SuiteProgram::SuiteProgram(const QString& title)
    : QObject(QCoreApplication::instance())
    , m_record(std::make_unique<SuiteRegistryRecord>())
    , m_pendingShowState(takeRequestedShowState())
{
    const qint64 pid = QCoreApplication::applicationPid();
    m_record->entry.pid = pid;
    m_record->entry.program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    m_record->entry.folder = QCoreApplication::applicationDirPath();
    m_record->entry.title = title;
    m_record->entry.lastActivated = QDateTime::currentMSecsSinceEpoch();
    m_record->startTime = SuiteRegistryRecord::processStartTime(pid);

    listen();
    rewriteEntry();

    // The application runs deferred deletions after its last signal, so the
    // entry is gone before the process ends.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
    QCoreApplication::instance()->installEventFilter(this);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                markActive();
        });
    }
}

SuiteProgram::~SuiteProgram()
{
    if (m_server)
        m_server->close();
    SuiteRegistryRecord::removeFiles(m_record->entry.pid);
}

bool SuiteProgram::listen()
{
    const QString path = SuiteRegistryRecord::socketPath(m_record->entry.pid);
    // A socket file left by an earlier process with this id would block it.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        qWarning().noquote() << "SuiteProgram: no request socket at" << path << "-" << m_server->errorString();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SuiteProgram::takeConnection);
    return true;
}

void SuiteProgram::takeConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { takeRequest(socket); });
    }
}

void SuiteProgram::takeRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestLength)
            socket->abort();
        return;
    }
    const QByteArray request = socket->readLine(kMaxRequestLength + 1).trimmed();
    if (request.startsWith(kRequestMessage)) {
        const bool stored = takeMessageRequest(socket, request);
        socket->write((stored ? kReplyStored : kReplyRefused) + '\n');
        socket->flush();
        socket->disconnectFromServer();
        return;
    }
    socket->disconnectFromServer();
    handleRequest(request);
}

bool SuiteProgram::takeMessageRequest(QLocalSocket* socket, const QByteArray& request)
{
    if (!peerIsRegisteredProgramOfThisUser(socket)) {
        qWarning("SuiteProgram: a message from a process that is no program of the suite is refused");
        return false;
    }
    const auto decoded = QByteArray::fromBase64Encoding(request.mid(kRequestMessage.size()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    return decoded && storeMessage(*decoded);
}

bool SuiteProgram::storeMessage(const QByteArray& utf8)
{
    if (utf8.size() > SuiteWindows::maxMessageBytes()) {
        qWarning().noquote() << "SuiteProgram: a message of" << utf8.size() << "bytes is dropped";
        return false;
    }
    m_receivedMessage = QString::fromUtf8(utf8);
    emit messageReceived(m_receivedMessage);
    return true;
}

void SuiteProgram::listenForMessages(QWidget* window)
{
    if (!window || isListeningForMessages(window))
        return;
    m_listeningWindows << window;
    connect(window, &QWidget::windowTitleChanged, this, &SuiteProgram::listeningChanged);
    connect(window, &QObject::destroyed, this, &SuiteProgram::forgetListeningWindow);
    listeningChanged();
}

void SuiteProgram::stopListeningForMessages(QWidget* window)
{
    if (!window || !isListeningForMessages(window))
        return;
    disconnect(window, &QWidget::windowTitleChanged, this, &SuiteProgram::listeningChanged);
    disconnect(window, &QObject::destroyed, this, &SuiteProgram::forgetListeningWindow);
    m_listeningWindows.removeAll(window);
    listeningChanged();
}

bool SuiteProgram::isListeningForMessages(const QWidget* window) const
{
    for (const QPointer<QWidget>& listening : m_listeningWindows) {
        if (listening == window)
            return true;
    }
    return false;
}

// A widget tells of its end before the pointers to it are cleared.
void SuiteProgram::forgetListeningWindow(QObject* gone)
{
    m_listeningWindows.removeIf([gone](const QPointer<QWidget>& window) { return window.data() == gone; });
    listeningChanged();
}

void SuiteProgram::listeningChanged()
{
    m_listeningWindows.removeAll(QPointer<QWidget>());
    QStringList captions;
    for (const QPointer<QWidget>& window : m_listeningWindows)
        captions << window->windowTitle();
    if (captions == m_record->entry.listening)
        return;
    m_record->entry.listening = captions;
    rewriteEntry();
}

void SuiteProgram::setMainWindow(QWidget* window)
{
    if (window == m_mainWindow)
        return;
    if (m_mainWindow) {
        disconnect(m_mainWindow, nullptr, this, nullptr);
        m_mainWindow->removeEventFilter(this);
    }
    m_mainWindow = window;
    if (!window) {
        QCoreApplication::instance()->installEventFilter(this);
        return;
    }
    // With a main window known, only its own events matter.
    QCoreApplication::instance()->removeEventFilter(this);
    window->installEventFilter(this);
    connect(window, &QWidget::windowTitleChanged, this, &SuiteProgram::setTitle);
    connect(window, &QObject::destroyed, this, [this] { setMainWindow(nullptr); });
    if (!window->windowTitle().isEmpty())
        setTitle(window->windowTitle());
    if (window->isVisible())
        applyShowState(window);
}

QString SuiteProgram::title() const
{
    return m_record->entry.title;
}

void SuiteProgram::setTitle(const QString& title)
{
    if (title == m_record->entry.title)
        return;
    m_record->entry.title = title;
    rewriteEntry();
}

bool SuiteProgram::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (!m_mainWindow && isMainWindowCandidate(widget))
            setMainWindow(widget);
        else if (widget == m_mainWindow)
            applyShowState(widget);
    }
    return QObject::eventFilter(watched, event);
}

void SuiteProgram::rewriteEntry()
{
    m_record->write();
}

void SuiteProgram::markActive()
{
    m_record->entry.lastActivated = QDateTime::currentMSecsSinceEpoch();
    rewriteEntry();
}

// Applied after the program's own show call has run, so that the state
// asked for by the starting program wins over the program's own.
void SuiteProgram::applyShowState(QWidget* window)
{
    const int state = m_pendingShowState;
    m_pendingShowState = -1;
    switch (state) {
    case 0:
        QTimer::singleShot(0, window, &QWidget::hide);
        break;
    case 2:
    case 6:
        QTimer::singleShot(0, window, &QWidget::showMinimized);
        break;
    case 3:
        QTimer::singleShot(0, window, &QWidget::showMaximized);
        break;
    default:
        break;
    }
}

void SuiteProgram::handleRequest(const QByteArray& request)
{
    if (request == kRequestActivate) {
        emit activationRequested();
        activateMainWindow();
    } else if (request == kRequestClose) {
        emit closeRequested();
        closeMainWindow();
    } else {
        qWarning().noquote() << "SuiteProgram: unknown request" << request.left(kMaxRequestLength);
    }
}

void SuiteProgram::activateMainWindow()
{
    QWidget* window = m_mainWindow;
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
    markActive();
}

// Queued, so that the request's socket is done with before a program that
// ends on this close tears everything down.
void SuiteProgram::closeMainWindow()
{
    if (m_mainWindow)
        QTimer::singleShot(0, m_mainWindow.data(), &QWidget::close);
    else
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
}
