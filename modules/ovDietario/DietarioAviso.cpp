/*
 * Works out when to remind of an appointment, and builds the text and the argument line that carry
 * it, using plain numbers and strings without any state.
 */
#include "DietarioAviso.h"

#include <QDate>
#include <QRegularExpression>

namespace DietarioAviso {

Momento Propuesta(qint32 dAsunto, qint32 hAsunto)
{
    constexpr int kAntelacion = 30;
    constexpr int kMinutosDia = 24 * 60;
    const QDate day(dAsunto / 10000, dAsunto / 100 % 100, dAsunto % 100);
    int minutes = hAsunto / 100 * 60 + hAsunto % 100 - kAntelacion;
    QDate shown = day;
    // An appointment on 20240301 at 0010 gives 10 - 30 = -20 minutes, which becomes 1420, so 2340
    // on 20240229.
    if (minutes < 0) {
        minutes += kMinutosDia;
        shown = day.addDays(-1);
    }
    Momento m;
    m.dAviso = shown.isValid() ? shown.year() * 10000 + shown.month() * 100 + shown.day() : 0;
    m.hAviso = minutes / 60 * 100 + minutes % 60;
    return m;
}

QString Texto(const QString& sMascota, const QString& sCliente, const QString& sAsunto)
{
    return QStringLiteral("(") + sMascota + QStringLiteral(" - ") + sCliente + QStringLiteral(") ") + sAsunto;
}

QString Argumentos(const QString& sTexto, qint32 dAviso, qint32 hAviso)
{
    // The pair comes first in the pattern, so a Windows line break becomes one blank and not two.
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\r|\n"));
    QString text = sTexto;
    text.replace(QLatin1Char('|'), QLatin1Char('/'));
    text.replace(lineBreaks, QStringLiteral(" "));
    return text + QLatin1Char('|') + QString::number(dAviso) + QLatin1Char('|') + QString::number(hAviso);
}

} // namespace DietarioAviso
