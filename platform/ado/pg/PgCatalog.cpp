/*
 * Loads the tables, views and indexes of a connection's current schema from one query result and
 * answers lookups on them. The rows of loadQuery() go to load(), which gathers neighbouring rows
 * of one relation into m_relations and files its position under its oid and its lower-case name;
 * index names are kept apart. The list methods flatten this store into the shapes PgDialect's
 * setters take, and adoColumn() describes one column for the record-set layer. Select list,
 * LoadColumn and sort order belong together: a change to one has to be matched in load().
 */
#include "PgCatalog.h"

#include "PgDialect.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace {

// Numbers the result's columns from 0 in the order of the select list in loadQuery(). A column
// added to one has to go to the same place in the other, or load() reads the wrong fields.
enum LoadColumn {
    colOid,
    colRelName,
    colRelKind,
    colAttNum,
    colAttName,
    colTypeOid,
    colTypmod,
    colTypeSchema,
    colTypeName,
    colNotNull,
    colIdentity,
    colPrimaryKey,
};

QString text(const PGresult* r, int row, int col)
{
    return QString::fromUtf8(PQgetvalue(r, row, col), PQgetlength(r, row, col));
}

// libpq gives a Null as an empty string, whose first character is the terminator, so a Null reads
// as false.
bool flag(const PGresult* r, int row, int col)
{
    return PQgetvalue(r, row, col)[0] == 't';
}

} // namespace

// The left joins keep a relation without live columns as one row with Null attributes, and an
// index gets such a row too. The oid in the sort order keeps the rows of one relation adjacent, on
// which load() depends.
const char* PgCatalog::loadQuery()
{
    // Domains are described by their base type and modifier, as result
    // columns are; the support schema's own domains are told by name.
    return "SELECT c.oid, c.relname, c.relkind, a.attnum, a.attname,"
           " CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE t.oid END,"
           " CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END,"
           " tn.nspname, t.typname, a.attnotnull, a.attidentity <> '',"
           " EXISTS (SELECT 1 FROM pg_catalog.pg_index i"
           "         WHERE i.indrelid = c.oid AND i.indisprimary AND a.attnum = ANY (i.indkey))"
           " FROM pg_catalog.pg_class c"
           " LEFT JOIN pg_catalog.pg_attribute a"
           "   ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped AND c.relkind <> 'i'"
           " LEFT JOIN pg_catalog.pg_type t ON t.oid = a.atttypid"
           " LEFT JOIN pg_catalog.pg_namespace tn ON tn.oid = t.typnamespace"
           " WHERE c.relnamespace = pg_catalog.to_regnamespace(pg_catalog.current_schema())"
           "   AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'i')"
           " ORDER BY pg_catalog.lower(c.relname), c.relname, c.oid, a.attnum";
}

void PgCatalog::clear()
{
    m_relations.clear();
    m_indexNames.clear();
    m_byOid.clear();
    m_byLowerName.clear();
}

void PgCatalog::load(const PGresult* r, quint32 citextOid)
{
    clear();
    const int rows = PQntuples(r);
    const QString supportSchema = PgDialect::supportSchema();
    for (int row = 0; row < rows; ++row) {
        const quint32 oid = quint32(std::strtoul(PQgetvalue(r, row, colOid), nullptr, 10));
        const char kind = PQgetvalue(r, row, colRelKind)[0];
        if (kind == 'i') {
            m_indexNames.append(text(r, row, colRelName));
            continue;
        }
        // A change of oid starts a new relation: rows with the oids 10, 10, 12 make two, the first
        // with two columns.
        if (m_relations.isEmpty() || m_relations.last().oid != oid) {
            PgRelationInfo rel;
            rel.oid = oid;
            rel.name = text(r, row, colRelName);
            rel.kind = kind;
            m_byOid.insert(oid, int(m_relations.size()));
            m_byLowerName.insert(rel.name.toLower(), int(m_relations.size()));
            m_relations.append(rel);
        }
        if (PQgetisnull(r, row, colAttNum))
            continue;
        PgColumnInfo c;
        c.name = text(r, row, colAttName);
        c.attnum = qint16(std::atoi(PQgetvalue(r, row, colAttNum)));
        c.notNull = flag(r, row, colNotNull);
        c.identity = flag(r, row, colIdentity);
        c.primaryKey = flag(r, row, colPrimaryKey);
        std::optional<PgTypeInfo> domain;
        // The query has already reduced a domain to its base type, so a support domain has to be
        // told by its name; one that forSupportDomain() does not know is typed by oid and modifier
        // instead.
        if (text(r, row, colTypeSchema) == supportSchema)
            domain = PgTypeMap::forSupportDomain(text(r, row, colTypeName));
        c.type = domain ? *domain
                        : PgTypeMap::forType(quint32(std::strtoul(PQgetvalue(r, row, colTypeOid), nullptr, 10)),
                                             std::atoi(PQgetvalue(r, row, colTypmod)), citextOid);
        m_relations.last().columns.append(c);
    }
}

QStringList PgCatalog::tableNames() const
{
    QStringList names;
    for (const PgRelationInfo& rel : m_relations) {
        if (rel.isTable())
            names.append(rel.name);
    }
    return names;
}

// The pointer leads into m_relations, so the next load() or clear() makes it invalid. Null when
// the name is not known.
const PgRelationInfo* PgCatalog::relation(QStringView name) const
{
    const auto it = m_byLowerName.constFind(name.toString().toLower());
    return it == m_byLowerName.constEnd() ? nullptr : &m_relations[it.value()];
}

const PgRelationInfo* PgCatalog::relationByOid(quint32 oid) const
{
    const auto it = m_byOid.constFind(oid);
    return it == m_byOid.constEnd() ? nullptr : &m_relations[it.value()];
}

// Attribute numbers are compared, not used as positions, because dropped columns leave gaps in
// them.
const PgColumnInfo* PgCatalog::column(quint32 relationOid, int attnum) const
{
    const PgRelationInfo* rel = relationByOid(relationOid);
    if (!rel)
        return nullptr;
    for (const PgColumnInfo& c : rel->columns) {
        if (c.attnum == attnum)
            return &c;
    }
    return nullptr;
}

// Index names come first, and PgDialect::setKnownNames() keeps the first spelling of a name, so an
// index wins over a table or column that differs from it in case.
QStringList PgCatalog::names() const
{
    QStringList names = m_indexNames;
    for (const PgRelationInfo& rel : m_relations) {
        names.append(rel.name);
        for (const PgColumnInfo& c : rel.columns)
            names.append(c.name);
    }
    return names;
}

QList<QPair<QString, QStringList>> PgCatalog::tableColumns() const
{
    QList<QPair<QString, QStringList>> tables;
    tables.reserve(m_relations.size());
    for (const PgRelationInfo& rel : m_relations) {
        QStringList columns;
        for (const PgColumnInfo& c : rel.columns)
            columns.append(c.name);
        tables.append({rel.name, columns});
    }
    return tables;
}

QList<QPair<QString, QVector<QPair<QString, DataTypeEnum>>>> PgCatalog::tableColumnTypes() const
{
    QList<QPair<QString, QVector<QPair<QString, DataTypeEnum>>>> tables;
    for (const PgRelationInfo& rel : m_relations) {
        if (!rel.isTable())
            continue;
        QVector<QPair<QString, DataTypeEnum>> columns;
        columns.reserve(rel.columns.size());
        for (const PgColumnInfo& c : rel.columns)
            columns.append({c.name, c.type.adoType});
        tables.append({rel.name, columns});
    }
    return tables;
}

AdoColumn PgCatalog::adoColumn(const PgRelationInfo& relation, const PgColumnInfo& column) const
{
    AdoColumn a;
    a.name = column.name;
    a.type = column.type.adoType;
    a.definedSize = column.type.definedSize;
    a.precision = column.type.precision;
    a.numericScale = column.type.scale;
    a.baseTable = relation.name;
    a.baseColumn = column.name;
    a.autoIncrement = column.identity;
    qint32 attributes = 0;
    if (!column.identity && relation.kind != 'v')
        attributes |= adFldUpdatable;
    if (!column.notNull)
        attributes |= adFldIsNullable | adFldMayBeNull;
    if (column.type.fixedLength)
        attributes |= adFldFixed;
    if (column.type.longData)
        attributes |= adFldLong;
    if (column.primaryKey)
        attributes |= adFldKeyColumn;
    a.attributes = attributes;
    return a;
}
