#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// The literals of a query that are plain values (whole numbers and texts in
// its conditions) taken out into bound parameters, so that the programs'
// lookups, which differ only in a key or a name, share one prepared
// statement with its description. A literal stays in the text wherever it is
// more than a value to SQLite: in the select list (it names the column), in
// ORDER BY and GROUP BY (a number is a column position), in a CAST (a type's
// size), and in any statement that is not one plain query.
class SqliteLiteralLift
{
public:
    // At most this many literals are lifted: a long IN list stays text.
    static constexpr int maxValues = 64;

    // True when at least one literal was lifted: `text` then holds "?" in
    // their places and `values` their values in order (qint64 or QString).
    static bool lift(const QString& sql, QString& text, QVector<QVariant>& values);
    // The statement of a lifted text with `values` written back in the
    // places of its "?" marks, as literals (a text quoted, its quotes
    // doubled); empty when the counts differ.
    static QString withValues(const QString& text, const QVector<QVariant>& values);
};
