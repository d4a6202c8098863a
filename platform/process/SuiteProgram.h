#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLocalServer;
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

signals:
    void activationRequested();
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SuiteProgram(const QString& title);
    bool listen();
    void takeConnection();
    void rewriteEntry();
    void markActive();
    void applyShowState(QWidget* window);
    void activateMainWindow();
    void closeMainWindow();

    std::unique_ptr<SuiteRegistryRecord> m_record;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_mainWindow;
    int m_pendingShowState = -1;
};
