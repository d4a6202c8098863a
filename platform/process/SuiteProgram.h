#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLocalServer;
class QLocalSocket;
struct SuiteRegistryRecord;

// This program's entry in the window list of the suite (SuiteWindows): it
// keeps the entry up to date with the main window's title and with the time
// the program was last active, and takes the requests of other programs to
// bring the main window to the front or to close it. There is at most one
// per process; it ends with the application or with unregisterThisProgram.
class SuiteProgram : public QObject
{
    Q_OBJECT

public:
    // The one call a program makes at start. Without a main window the first
    // top-level window that the program shows becomes it. A show state asked
    // for by the program that started this one is applied when the main
    // window is first shown. Calling it again changes title and window.
    static SuiteProgram* registerThisProgram(const QString& title, QWidget* mainWindow = nullptr);
    static SuiteProgram* instance();
    static void unregisterThisProgram();

    ~SuiteProgram() override;

    QWidget* mainWindow() const { return m_mainWindow; }
    void setMainWindow(QWidget* window);
    QString title() const;
    void setTitle(const QString& title);

    // "activate": a minimized main window is restored, any other shown, and
    // it is raised and activated. "close": the main window gets a close
    // request, which it may refuse; without one the application quits.
    void handleRequest(const QByteArray& request);

    // Windows that take messages from other programs, each by its caption,
    // which the entry lists for the senders. Each window listens on its own:
    // a second one neither replaces nor ends the first. A window that is
    // destroyed stops listening.
    void listenForMessages(QWidget* window);
    void stopListeningForMessages(QWidget* window);
    bool isListeningForMessages(const QWidget* window) const;

    // The one received text of the program, the latest replacing one not yet
    // taken; empty when none waits.
    QString receivedMessage() const { return m_receivedMessage; }
    void clearReceivedMessage() { m_receivedMessage.clear(); }

    // Stores a text in UTF-8 as received; False (and nothing stored) for a
    // text longer than SuiteWindows::maxMessageBytes().
    bool storeMessage(const QByteArray& utf8);

signals:
    void activationRequested();
    void closeRequested();
    void messageReceived(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SuiteProgram(const QString& title);
    bool listen();
    void takeConnection();
    void takeRequest(QLocalSocket* socket);
    bool takeMessageRequest(QLocalSocket* socket, const QByteArray& request);
    void listeningChanged();
    void forgetListeningWindow(QObject* gone);
    void rewriteEntry();
    void markActive();
    void applyShowState(QWidget* window);
    void activateMainWindow();
    void closeMainWindow();

    std::unique_ptr<SuiteRegistryRecord> m_record;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_mainWindow;
    int m_pendingShowState = -1;
    QList<QPointer<QWidget>> m_listeningWindows;
    QString m_receivedMessage;
};
