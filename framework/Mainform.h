#pragma once

#include "ScreenForm.h"

#include <QString>
#include <QStringList>

#include <functional>

class QMdiArea;
class QMdiSubWindow;

// The host window of a program: every screen of the program opens inside
// its MDI area, the main screen first, when the host window loads. Closing
// it asks every screen to close and ends the program.
class Mainform : public ScreenMainWindow
{
    Q_OBJECT

public:
    using ScreenFactory = std::function<QWidget*()>;

    explicit Mainform(ScreenFactory mainScreen, QWidget* parent = nullptr);

    // The host caption of a program of the suite (untranslated); the
    // program's name itself for a program the table does not list.
    static QString HostCaption(const QString& program);
    // The class name of the program's main screen; empty when unlisted.
    static QString MainScreenName(const QString& program);
    // Every program of the suite, in the table's order.
    static QStringList Programs();

    QMdiArea* mdiArea() const { return m_mdi; }
    // Opens a screen of the program inside the host window, maximized when
    // the user's option ExpandedForms says so.
    QMdiSubWindow* ShowScreen(QWidget* screen);
    QWidget* MainScreen() const { return m_mainScreen; }
    // The screen of the active sub-window, else the host itself.
    QWidget* ActiveScreen() const;

protected:
    void Form_Load() override;

private:
    QMdiArea* m_mdi = nullptr;
    ScreenFactory m_mainScreenFactory;
    QWidget* m_mainScreen = nullptr;
};
