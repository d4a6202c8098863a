#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>

// The library's message boxes. A box is shown only where someone can answer
// it: a widget application on a real display. Elsewhere (a console program,
// Qt's offscreen platform under the tests) the text goes to the log and a
// question takes the unattended answer, so nothing waits for a click that
// cannot come.
class Notice
{
public:
    // The log category of the boxes written to the log instead of shown, so
    // that a log tells them apart from the other warnings.
    static constexpr const char* LogCategory = "orvela.notice";

    // True when a modal box can be shown and answered.
    static bool canShowBoxes();

    // A box with one OK button.
    static void show(QMessageBox::Icon icon, const QString& title, const QString& text);

    // A question with the given buttons; the button pressed, or the
    // unattended answer when no box can be shown. defaultButton is the one
    // Return presses (NoButton: the box's own choice).
    static QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // The answer that questions take without a user: No unless changed, so
    // that a program without a display never sends anything on its own.
    static QMessageBox::StandardButton unattendedAnswer();
    static void setUnattendedAnswer(QMessageBox::StandardButton answer);

    // An input box: the prompt, one line of text proposed with the default
    // text, OK and Cancel. Returns the text typed, or nothing when the box
    // was cancelled (an emptied line is an empty text, not a cancel). Without
    // a user the box takes the next unattended input; with none left it is
    // cancelled, so that nothing is changed on a made-up answer.
    static std::optional<QString> input(const QString& title, const QString& prompt,
                                        const QString& defaultText = QString());

    // The answers that input boxes take, one each, in turn, when no box can
    // be shown. Setting them replaces those not used yet.
    static QStringList unattendedInputs();
    static void setUnattendedInputs(const QStringList& answers);
};
