#include "Notice.h"

#include <QApplication>
#include <QDebug>
#include <QInputDialog>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcNotice, Notice::LogCategory, QtWarningMsg)

QMessageBox::StandardButton g_unattendedAnswer = QMessageBox::No;
QStringList g_unattendedInputs;

} // namespace

bool Notice::canShowBoxes()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance())
           && QGuiApplication::platformName() != QLatin1String("offscreen");
}

void Notice::show(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    if (canShowBoxes()) {
        QMessageBox box(icon, title, text, QMessageBox::Ok);
        box.exec();
        return;
    }
    qCWarning(lcNotice).noquote() << title << "-" << text;
}

QMessageBox::StandardButton Notice::ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    if (canShowBoxes()) {
        QMessageBox box(icon, title, text, buttons);
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        return QMessageBox::StandardButton(box.exec());
    }
    const QMessageBox::StandardButton answer = g_unattendedAnswer;
    qCWarning(lcNotice).noquote() << title << "-" << text << "- answered unattended:"
                         << (answer == QMessageBox::Yes ? "Yes" : answer == QMessageBox::No ? "No" : "other");
    return answer;
}

QMessageBox::StandardButton Notice::unattendedAnswer()
{
    return g_unattendedAnswer;
}

void Notice::setUnattendedAnswer(QMessageBox::StandardButton answer)
{
    g_unattendedAnswer = answer;
}

std::optional<QString> Notice::input(const QString& title, const QString& prompt, const QString& defaultText)
{
    if (canShowBoxes()) {
        QInputDialog box;
        box.setWindowTitle(title);
        box.setLabelText(prompt);
        box.setTextValue(defaultText);
        box.setInputMode(QInputDialog::TextInput);
        if (box.exec() != QDialog::Accepted)
            return std::nullopt;
        return box.textValue();
    }
    if (g_unattendedInputs.isEmpty()) {
        qCWarning(lcNotice).noquote() << title << "-" << prompt << "- cancelled unattended";
        return std::nullopt;
    }
    const QString answer = g_unattendedInputs.takeFirst();
    qCWarning(lcNotice).noquote() << title << "-" << prompt << "- answered unattended:" << answer;
    return answer;
}

QStringList Notice::unattendedInputs()
{
    return g_unattendedInputs;
}

void Notice::setUnattendedInputs(const QStringList& answers)
{
    g_unattendedInputs = answers;
}
