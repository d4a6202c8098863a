#include "PrintTableFormat.h"

namespace {

// The text up to the first ";" that ends it.
QString withoutRowEnd(const QString& text)
{
    const qsizetype end = text.indexOf(QLatin1Char(';'));
    return end < 0 ? text : text.left(end);
}

// A width written by the suite's code may use either decimal sign.
qreal widthOf(const QString& digits)
{
    QString number = digits;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const qreal width = number.toDouble(&ok);
    return ok && width > 0 ? width : 0;
}

PrintColumn columnOf(const QString& entry)
{
    PrintColumn column;
    QString digits;
    for (const QChar c : entry) {
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(','))
            digits += c;
        else if (c == QLatin1Char('<'))
            column.alignment = Qt::AlignLeft;
        else if (c == QLatin1Char('>'))
            column.alignment = Qt::AlignRight;
        else if (c == QLatin1Char('^'))
            column.alignment = Qt::AlignHCenter;
        else if (c == QLatin1Char('='))
            column.alignment = Qt::AlignJustify;
    }
    column.width = widthOf(digits);
    return column;
}

} // namespace

QVector<PrintColumn> PrintTableFormat::columns(const QString& format)
{
    QVector<PrintColumn> result;
    const QString body = withoutRowEnd(format);
    if (body.trimmed().isEmpty())
        return result;
    for (const QString& entry : body.split(QLatin1Char('|')))
        result << columnOf(entry);
    return result;
}

QStringList PrintTableFormat::cells(const QString& row)
{
    const QString body = withoutRowEnd(row);
    return body.isEmpty() ? QStringList() : body.split(QLatin1Char('|'));
}

qreal PrintTableFormat::totalWidth(const QVector<PrintColumn>& columns)
{
    qreal total = 0;
    for (const PrintColumn& column : columns)
        total += column.width;
    return total;
}
