#pragma once

#include "AdoColumn.h"
#include "PgTypeMap.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

struct pg_result;

struct PgColumnInfo
{
    QString name;
    qint16 attnum = 0;
    PgTypeInfo type;
    bool notNull = false;
    bool identity = false;
    bool primaryKey = false;
};

struct PgRelationInfo
{
    quint32 oid = 0;
    QString name;
    char kind = 'r';  // pg_class.relkind: r table, p partitioned, v view, m materialized view, i index
    QVector<PgColumnInfo> columns;

    bool isTable() const { return kind == 'r' || kind == 'p'; }
};

// What one connection knows of its database's schema (the user schema, not
// the support schema): the names the dialect writes with their spelling and
// the types the record-set layer is told. Filled from the rows of
// loadQuery(); reloaded after the connection changes the schema.
class PgCatalog
{
public:
    // The query whose result load() reads; it takes no parameters.
    static const char* loadQuery();
    void load(const pg_result* rows, quint32 citextOid);
    void clear();

    // User tables, in the order SQL Server's tables rowset gives them (by name).
    QStringList tableNames() const;
    // A table or view by name, without regard to case.
    const PgRelationInfo* relation(QStringView name) const;
    const PgColumnInfo* column(quint32 relationOid, int attnum) const;
    const PgRelationInfo* relationByOid(quint32 oid) const;
    bool containsOid(quint32 oid) const { return m_byOid.contains(oid); }

    // Every table, view, index and column name, for the dialect.
    QStringList names() const;
    // Each table and view with its column names.
    QList<QPair<QString, QStringList>> tableColumns() const;
    // Each table (not view) with its columns, in their order, and their types.
    QList<QPair<QString, QVector<QPair<QString, DataTypeEnum>>>> tableColumnTypes() const;

    // The record-set column for a column of a table.
    AdoColumn adoColumn(const PgRelationInfo& relation, const PgColumnInfo& column) const;

private:
    QVector<PgRelationInfo> m_relations;  // tables and views, by name
    QStringList m_indexNames;
    QHash<quint32, int> m_byOid;
    QHash<QString, int> m_byLowerName;
};
