/*
 * Builds the errors, composing the what() text once, as in "53: File not found", so what() itself
 * need not allocate.
 */
#include "Q4Error.h"

Q4Error::Q4Error(qint32 number, const QString& description, const QString& source)
    : m_number(number)
    , m_description(description)
    , m_source(source)
    , m_what(QString::number(number).append(": ").append(description).toStdString())
{
}

Q4Error Q4Error::traced(qint32 number, const QString& chain, const QString& source)
{
    // The constructor leaves the error untraced, so the flag is set afterwards.
    Q4Error e(number, chain, source);
    e.m_traced = true;
    return e;
}
