#pragma once

#include <QMessageBox>
#include <QString>

// The library's message boxes. A box is shown only where someone can answer
// it: a widget application on a real display. Elsewhere (a console program,
// Qt's offscreen platform under the tests) the text goes to the log and a
// question takes the unattended answer, so nothing waits for a click that
// cannot come.
class Notice
{
public:
    // True when a modal box can be shown and answered.
    static bool canShowBoxes();

    // A box with one OK button.
    static void show(QMessageBox::Icon icon, const QString& title, const QString& text);

    // A question with the given buttons; the button pressed, or the
    // unattended answer when no box can be shown.
    static QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons);

    // The answer that questions take without a user: No unless changed, so
    // that a program without a display never sends anything on its own.
    static QMessageBox::StandardButton unattendedAnswer();
    static void setUnattendedAnswer(QMessageBox::StandardButton answer);
};
