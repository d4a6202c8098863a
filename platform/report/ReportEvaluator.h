#pragma once

#include "AdoColumn.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

// Evaluates the calculated fields of a report: expressions in the Access
// syntax over the fields of the current record (iif, mid, &, comparisons,
// quoted texts, Format, ...), with the aggregates Sum, Avg, Count, Min and
// Max over a range of records, and the page fields Page and Pages.
//
// An expression is compiled once into a statement of a private in-memory
// database that carries the data layer's Jet functions and collation, with
// the record's fields as parameters, so a calculated field computes exactly
// what the same text computes in a query on the embedded engine.
class ReportEvaluator
{
public:
    // Where an evaluation stands: the records, the current one and the
    // range an aggregate runs over (both ends included).
    struct Context
    {
        const QVector<AdoRow>* rows = nullptr;
        qsizetype row = -1;
        qsizetype first = 0;
        qsizetype last = -1;
        int page = 1;
    };

    // The text Pages gives while the page count is not known yet; the
    // layout replaces it once every page is laid out.
    static const QString& pagesMarker();

    ReportEvaluator();
    ~ReportEvaluator();
    ReportEvaluator(const ReportEvaluator&) = delete;
    ReportEvaluator& operator=(const ReportEvaluator&) = delete;

    // The fields of the records that expressions name; compiled
    // expressions of other columns are forgotten.
    void setColumns(const QVector<AdoColumn>& columns);
    const QVector<AdoColumn>& columns() const { return m_columns; }
    // The column a name stands for ("sNombre", "[sNombre]",
    // "Clientes.sNombre"), -1 when none.
    int columnIndex(const QString& name) const;

    // A handle of the compiled expression; raises reportErrExpression for
    // a text that is not an expression over these fields.
    int compile(const QString& expression);
    // Null, a qint64, a double or a text; raises reportErrExpression when a
    // function fails on the values (as the same query would fail).
    QVariant evaluate(int handle, const Context& context);

    // Jet's order: Null first, numbers as numbers, texts by the Jet
    // collation (no regard to case, accents in their place).
    int compare(const QVariant& a, const QVariant& b) const;

    // A value as a report shows it: numbers in Jet's writing, Null empty.
    static QString displayText(const QVariant& value);

private:
    struct Private;
    std::unique_ptr<Private> d;
    QVector<AdoColumn> m_columns;
};
