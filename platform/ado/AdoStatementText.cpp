#include "AdoStatementText.h"

#include "Q4Error.h"

void requireNoNulInStatement(QStringView sql)
{
    const qsizetype at = sql.indexOf(QChar(u'\0'));
    if (at >= 0)
        throw Q4Error(errSyntax,
                      QStringLiteral("The SQL statement holds a NUL character at position %1.").arg(at + 1));
}
