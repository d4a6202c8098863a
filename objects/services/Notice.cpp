#include "Notice.h"

#include <QApplication>
#include <QDebug>

namespace {

QMessageBox::StandardButton g_unattendedAnswer = QMessageBox::No;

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
    qWarning().noquote() << title << "-" << text;
}

QMessageBox::StandardButton Notice::ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons)
{
    if (canShowBoxes()) {
        QMessageBox box(icon, title, text, buttons);
        return QMessageBox::StandardButton(box.exec());
    }
    const QMessageBox::StandardButton answer = g_unattendedAnswer;
    qWarning().noquote() << title << "-" << text << "- answered unattended:"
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
