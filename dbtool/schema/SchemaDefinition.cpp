#include "SchemaDefinition.h"

#include "Q4Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString fileFilter = QStringLiteral("*.schema");

struct KindWord
{
    const char* word;
    SchemaColumnKind kind;
};

const KindWord kindWords[] = {
    {"KEY", SchemaColumnKind::Key},     {"LONG", SchemaColumnKind::Long},   {"DOUBLE", SchemaColumnKind::Double},
    {"TEXT", SchemaColumnKind::Text},   {"YESNO", SchemaColumnKind::YesNo}, {"MEMO", SchemaColumnKind::Memo},
};

bool isName(const QString& word)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return name.match(word).hasMatch();
}

[[noreturn]] void fail(const QString& where, const QString& problem)
{
    throw Q4Error(errInvalidProcedureCall, QStringLiteral("SchemaDefinition::parse ") + where + QStringLiteral(": ")
                                               + problem);
}

QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Q4Error(errFileNotFound, QStringLiteral("SchemaDefinition::fromFolder ") + path + QStringLiteral(": ")
                                           + file.errorString());
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Reads one file line by line into the tables of the schema. The rules that
// need the whole schema (references, index names) are checked afterwards.
class SchemaDefinition::Parser
{
public:
    Parser(QVector<SchemaTable>& tables, const QString& sourceName)
        : m_tables(tables)
        , m_sourceName(sourceName)
    {
    }

    void run(const QString& text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            m_line = i + 1;
            QString line = lines[i];
            const qsizetype comment = line.indexOf(QLatin1Char('#'));
            if (comment >= 0)
                line.truncate(comment);
            const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            if (words.isEmpty())
                continue;
            if (words[0] == QLatin1String("TABLE"))
                startTable(words);
            else if (words[0] == QLatin1String("INDEX"))
                addIndex(words);
            else
                addColumn(words);
        }
        finishTable();
    }

private:
    QString where() const { return m_sourceName + QLatin1Char(':') + QString::number(m_line); }

    SchemaTable& current()
    {
        if (!m_current)
            fail(where(), QStringLiteral("a column or index before the first TABLE"));
        return m_tables.last();
    }

    void startTable(const QStringList& words)
    {
        finishTable();
        if (words.size() != 2 || !isName(words[1]))
            fail(where(), QStringLiteral("expected TABLE and one table name"));
        for (const SchemaTable& t : std::as_const(m_tables)) {
            if (t.name.compare(words[1], Qt::CaseInsensitive) == 0)
                fail(where(), QStringLiteral("table %1 is defined twice (first at %2)").arg(words[1], t.source));
        }
        SchemaTable table;
        table.name = words[1];
        table.source = where();
        m_tables.append(table);
        m_current = true;
    }

    void finishTable()
    {
        if (m_current && m_tables.last().columns.isEmpty())
            fail(m_tables.last().source, QStringLiteral("table %1 has no columns").arg(m_tables.last().name));
        m_current = false;
    }

    void addColumn(const QStringList& words)
    {
        SchemaTable& table = current();
        if (!isName(words[0]))
            fail(where(), QStringLiteral("\"%1\" is no column name").arg(words[0]));
        if (table.column(words[0]))
            fail(where(), QStringLiteral("column %1 appears twice in %2").arg(words[0], table.name));
        if (words.size() < 2)
            fail(where(), QStringLiteral("column %1 has no kind").arg(words[0]));

        SchemaColumn column;
        column.name = words[0];
        column.kind = kindOf(words[1]);
        int next = 2;
        if (column.kind == SchemaColumnKind::Text) {
            column.width = SchemaDefinition::defaultTextWidth;
            if (next < words.size() && words[next] != QLatin1String("->"))
                column.width = widthOf(words[next++]);
        }
        if (next < words.size() && words[next] == QLatin1String("->")) {
            if (next + 1 >= words.size() || !isName(words[next + 1]))
                fail(where(), QStringLiteral("\"->\" needs the name of the table referred to"));
            if (column.kind != SchemaColumnKind::Long)
                fail(where(), QStringLiteral("only a LONG id column can refer to a table"));
            column.references = words[next + 1];
            next += 2;
        }
        if (next < words.size())
            fail(where(), QStringLiteral("unexpected \"%1\" after column %2").arg(words[next], column.name));
        if (column.kind == SchemaColumnKind::Key && !table.columns.isEmpty())
            fail(where(), QStringLiteral("the key %1 must be the first column of %2").arg(column.name, table.name));
        table.columns.append(column);
    }

    void addIndex(const QStringList& words)
    {
        SchemaTable& table = current();
        if (words.size() != 3 || !isName(words[1]))
            fail(where(), QStringLiteral("expected INDEX, an index name and a column list"));
        SchemaIndex index;
        index.name = words[1];
        for (const QString& name : words[2].split(QLatin1Char(','))) {
            const SchemaColumn* column = table.column(name);
            if (!column)
                fail(where(), QStringLiteral("index %1: %2 has no column \"%3\"").arg(index.name, table.name, name));
            index.columns.append(column->name);
        }
        table.indexes.append(index);
    }

    SchemaColumnKind kindOf(const QString& word) const
    {
        for (const KindWord& k : kindWords) {
            if (word == QLatin1String(k.word))
                return k.kind;
        }
        fail(where(), QStringLiteral("unknown kind \"%1\"").arg(word));
    }

    int widthOf(const QString& word) const
    {
        bool ok = false;
        const int width = word.toInt(&ok);
        if (!ok || width < 1 || width > SchemaDefinition::maxTextWidth)
            fail(where(), QStringLiteral("\"%1\" is no text width from 1 to %2").arg(word).arg(maxTextWidth));
        return width;
    }

    QVector<SchemaTable>& m_tables;
    QString m_sourceName;
    int m_line = 0;
    bool m_current = false;
};

QString SchemaDefinition::resourceFolder()
{
    return QStringLiteral(":/dbtool/schema");
}

QString SchemaDefinition::installedFolder()
{
    const QString programFolder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(programFolder).filePath(QStringLiteral("schema"));
}

SchemaDefinition SchemaDefinition::fromFolder(const QString& folder)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({fileFilter}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw Q4Error(errFileNotFound,
                      QStringLiteral("SchemaDefinition::fromFolder ") + folder + QStringLiteral(": no schema files"));
    SchemaDefinition schema;
    for (const QString& file : files) {
        const QString path = dir.filePath(file);
        schema.parse(readFile(path), file);
        schema.m_sources.append(path);
    }
    schema.validate();
    return schema;
}

SchemaDefinition SchemaDefinition::fromResources()
{
    return fromFolder(resourceFolder());
}

SchemaDefinition SchemaDefinition::load()
{
    const QString installed = installedFolder();
    if (!QDir(installed).entryList({fileFilter}, QDir::Files).isEmpty())
        return fromFolder(installed);
    return fromResources();
}

SchemaDefinition SchemaDefinition::fromTexts(const QVector<QPair<QString, QString>>& namedTexts)
{
    SchemaDefinition schema;
    for (const auto& [name, text] : namedTexts) {
        schema.parse(text, name);
        schema.m_sources.append(name);
    }
    schema.validate();
    return schema;
}

void SchemaDefinition::parse(const QString& text, const QString& sourceName)
{
    Parser(m_tables, sourceName).run(text);
}

void SchemaDefinition::validate() const
{
    QSet<QString> indexNames;
    for (const SchemaTable& t : m_tables) {
        for (const SchemaColumn& c : t.columns) {
            if (!c.references.isEmpty() && !table(c.references))
                fail(t.source, QStringLiteral("%1.%2 refers to the unknown table %3").arg(t.name, c.name, c.references));
        }
        for (const SchemaIndex& i : t.indexes) {
            // Index names are unique in the whole database on the embedded
            // and the server engine, not only per table.
            const QString key = i.name.toLower();
            if (indexNames.contains(key))
                fail(t.source, QStringLiteral("index name %1 is used twice").arg(i.name));
            indexNames.insert(key);
        }
    }
}

QStringList SchemaDefinition::tableNames() const
{
    QStringList names;
    for (const SchemaTable& t : m_tables)
        names.append(t.name);
    return names;
}

const SchemaTable* SchemaDefinition::table(const QString& name) const
{
    for (const SchemaTable& t : m_tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

int SchemaDefinition::columnCount() const
{
    int count = 0;
    for (const SchemaTable& t : m_tables)
        count += int(t.columns.size());
    return count;
}

QString SchemaDefinition::columnDefinition(const SchemaColumn& column)
{
    // The key is written exactly "int IDENTITY(1,1)": the tool's translation
    // towards Access turns that phrase into COUNTER.
    switch (column.kind) {
    case SchemaColumnKind::Key: return column.name + QStringLiteral(" int IDENTITY(1,1) NOT NULL PRIMARY KEY");
    case SchemaColumnKind::Long: return column.name + QStringLiteral(" int");
    case SchemaColumnKind::Double: return column.name + QStringLiteral(" float");
    case SchemaColumnKind::Text: return column.name + QStringLiteral(" nvarchar(%1)").arg(column.width);
    case SchemaColumnKind::YesNo: return column.name + QStringLiteral(" bit NOT NULL DEFAULT 0");
    case SchemaColumnKind::Memo: return column.name + QStringLiteral(" ntext");
    }
    return column.name;
}

QString SchemaDefinition::columnDefinitions(const SchemaTable& table)
{
    QStringList definitions;
    for (const SchemaColumn& c : table.columns)
        definitions.append(columnDefinition(c));
    return definitions.join(QStringLiteral(", "));
}

QString SchemaDefinition::createTableStatement(const SchemaTable& table)
{
    return QStringLiteral("CREATE TABLE ") + table.name + QStringLiteral(" (") + columnDefinitions(table)
        + QLatin1Char(')');
}

QString SchemaDefinition::createIndexStatement(const SchemaTable& table, const SchemaIndex& index)
{
    return QStringLiteral("CREATE INDEX ") + index.name + QStringLiteral(" ON ") + table.name + QLatin1Char('(')
        + index.columns.join(QLatin1Char(',')) + QLatin1Char(')');
}

QStringList SchemaDefinition::createTableStatements() const
{
    QStringList statements;
    for (const SchemaTable& t : m_tables)
        statements.append(createTableStatement(t));
    return statements;
}

QStringList SchemaDefinition::createIndexStatements() const
{
    QStringList statements;
    for (const SchemaTable& t : m_tables) {
        for (const SchemaIndex& i : t.indexes)
            statements.append(createIndexStatement(t, i));
    }
    return statements;
}

QStringList SchemaDefinition::createStatements() const
{
    return createTableStatements() + createIndexStatements();
}
