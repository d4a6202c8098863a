/*
 * Turns data files of INSERT statements into the first contents of a database, and tells delivered
 * sample rows from rows a clinic entered. Load chooses the file, Parse cuts its text at each
 * closing ";", and WithSettings then fills in the mail account. Fill does all of that before its
 * first DELETE, so a malformed file raises while the tables are still full; after that, deletes,
 * rows and key resets go through one StatementBatch that is kept or undone together. Find goes the
 * opposite way: ParseInsert reads sample rows back into values, to be compared with the rows of
 * Clientes.
 */
#include "InitialData.h"

#include "Ado.h"
#include "DbTool.h"
#include "MailDefaults.h"
#include "StatementBatch.h"

#include "SchemaDefinition.h"

#include "AdoConnection.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "VbVariant.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

const QString kMask = QStringLiteral("********");

QString procedure(const char* name)
{
    return QStringLiteral("InitialData::") + QLatin1String(name);
}

// Counts the line breaks before the position, so numbering starts at 1: in "a\nb" position 0 gives
// 1 and position 2 gives 2.
qsizetype lineOf(const QString& text, qsizetype position)
{
    return text.left(position).count(QLatin1Char('\n')) + 1;
}

// The significant tokens of a statement: no blanks, no comments.
SqlTokens significant(const QString& statement)
{
    SqlTokens out;
    for (const SqlToken& t : tokenizeSql(statement)) {
        if (!t.isSpace())
            out.append(t);
    }
    return out;
}

// Works on tokens, not on the raw text, so spacing, comments and letter case before the table name
// make no difference. The size test must stay first, because t[2] is read after it.
bool isTranslatorRow(const QString& statement)
{
    const SqlTokens t = significant(statement);
    return t.size() > 2 && t[0].isWord(u"INSERT") && t[1].isWord(u"INTO")
        && t[2].name().compare(QLatin1String("Translator"), Qt::CaseInsensitive) == 0;
}


QString masked(QString text, const QString& secret)
{
    // An empty search text matches between all characters, so without this test an empty secret
    // would scatter the mask through the whole message.
    if (!secret.isEmpty())
        text.replace(secret, kMask);
    return text;
}

QStringList tableNames(DbTool& tool)
{
    // The three empty restrictions leave catalogue, schema and name open; the fourth keeps only
    // the type TABLE. Fill deletes from each name returned here, so a view must not get into the
    // list.
    AdoRecordsetPtr rs = tool.Connection()->OpenSchema(
        adSchemaTables, {QVariant(), QVariant(), QVariant(), QStringLiteral("TABLE")});
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext())
        names.append(rs->Fields(QStringLiteral("TABLE_NAME")).Value().toString());
    rs->Close();
    return names;
}

bool containsName(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// The texts of a data file, the installed copy and the embedded one.
QStringList everyCopy(const QString& fileName)
{
    QStringList texts;
    // A copy that cannot be opened is passed over, so the result holds two texts, one or none, and
    // the caller needs no error handling for a missing folder.
    for (const QString& folder : {SchemaDefinition::installedFolder(), SchemaDefinition::resourceFolder()}) {
        QFile file(QDir(folder).filePath(fileName));
        if (file.open(QIODevice::ReadOnly))
            texts.append(QString::fromUtf8(file.readAll()));
    }
    return texts;
}

// Keys of the sample clients of the data sets with their names: a row of
// Clientes that matches one of them is not the clinic's own. The sets the
// tool carries count as well as installed ones, so an edited set does not
// make the delivered samples look like the clinic's clients.
QSet<QString> sampleClients()
{
    QSet<QString> samples;
    for (const char* code : {"es", "en"}) {
        const QString file = InitialData::FileName(QLatin1String(code));
        for (const QString& text : everyCopy(file)) {
            QStringList statements;
            try {
                statements = InitialData::Parse(text, file);
            } catch (const Q4Error&) {
                continue;  // a broken set is reported when it is loaded
            }
            for (const QString& statement : statements) {
                InitialData::Row row;
                if (!InitialData::ParseInsert(statement, row)
                    || row.table.compare(QLatin1String("Clientes"), Qt::CaseInsensitive) != 0)
                    continue;
                // Columns are found by name, not by place, so a set may list them in another
                // order. The spelling must match in letter case as well; a row without both
                // columns adds no sample.
                const qsizetype key = row.columns.indexOf(QStringLiteral("nIdCliente"));
                const qsizetype name = row.columns.indexOf(QStringLiteral("sCliente"));
                // Key and name together form the entry, for example "3|Demo", and Find builds the
                // same text from the table. A sample client that was renamed therefore no longer
                // matches and counts as the clinic's own.
                if (key >= 0 && name >= 0)
                    samples.insert(QString::number(row.values[key].toLongLong()) + QLatin1Char('|')
                                   + row.values[name].toString());
            }
        }
    }
    return samples;
}

// On the server an explicit key does not move the key numbering: each key
// column's sequence is set above the highest key written, as the embedded
// engine does by itself.
QStringList serverKeyResets(const QStringList& presentTables)
{
    QStringList statements;
    const SchemaDefinition schema = SchemaDefinition::load();
    for (const SchemaTable& table : schema.tables()) {
        // Tables without a key have no numbering to move, and tables the database lacks are left
        // out because a refused statement would undo the load.
        if (!table.hasKey() || !containsName(presentTables, table.name))
            continue;
        const QString key = table.columns.first().name;
        // With 'false' as third argument, setval makes the next key the given number itself, not
        // the one after it. If the highest key is 41 the sequence is set to 42 and the next row
        // gets 42; in an empty table MAX is null, COALESCE makes it 0, and numbering starts at 1.
        statements.append(QStringLiteral("SELECT setval(CAST(pg_get_serial_sequence(")
                          + sqlQuote(QLatin1Char('"') + table.name + QLatin1Char('"')) + QStringLiteral(", ")
                          + sqlQuote(key) + QStringLiteral(") AS regclass), COALESCE(MAX(") + key
                          + QStringLiteral("), 0) + 1, 'false') FROM ") + table.name);
    }
    return statements;
}

} // namespace

QString InitialData::WithSettings(QString statement, const MailDefaults& mail)
{
    const std::pair<QLatin1String, const QString*> settings[] = {
        {QLatin1String("${DefaultMail.Server}"), &mail.server},
        {QLatin1String("${DefaultMail.User}"), &mail.user},
        {QLatin1String("${DefaultMail.Password}"), &mail.password},
    };
    // The value is copied before its quotes are doubled, because replace changes the text in place
    // and the settings must stay as read. A value ab'c goes in as ab''c, which the database stores
    // as ab'c.
    for (const auto& [placeholder, value] : settings) {
        if (statement.contains(placeholder))
            statement.replace(placeholder, QString(*value).replace(QLatin1Char('\''), QLatin1String("''")));
    }
    return statement;
}

QString InitialData::DataSetCode(const QString& languageCode)
{
    // The whole code is compared, not its first two letters: " PT " gives "es", but "pt-br" gives
    // "en". Callers that start from a longer locale name have to shorten it first.
    const QString code = languageCode.trimmed().toLower();
    return code == QLatin1String("es") || code == QLatin1String("pt") ? QStringLiteral("es") : QStringLiteral("en");
}

QString InitialData::FileName(const QString& dataSetCode)
{
    return QStringLiteral("initial-") + dataSetCode.toLower() + QStringLiteral(".data");
}

QString InitialData::ReadDataFile(const QString& fileName)
{
    const QString installed = QDir(SchemaDefinition::installedFolder()).filePath(fileName);
    // The choice depends on whether the installed file exists, not on whether it can be read. An
    // installed copy that cannot be opened raises; the embedded one does not silently take its
    // place.
    QFile file(QFile::exists(installed) ? installed
                                        : QDir(SchemaDefinition::resourceFolder()).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw Q4Error(errFileNotFound, procedure("ReadDataFile ") + fileName + QStringLiteral(": ") + file.errorString());
    return QString::fromUtf8(file.readAll());
}

QStringList InitialData::Parse(const QString& text, const QString& source)
{
    QStringList statements;
    QString statement;
    bool significantSeen = false;
    qsizetype position = 0;
    qsizetype statementStart = 0;
    // The position is the sum of the token lengths so far, which makes it the offset of the
    // current token only while it is advanced for each token, blanks included. The line numbers in
    // both errors depend on it.
    for (const SqlToken& t : tokenizeSql(text)) {
        if (t.unterminated)
            throw Q4Error(errInvalidProcedureCall, procedure("Parse ") + source + QStringLiteral(":")
                                                       + QString::number(lineOf(text, position))
                                                       + QStringLiteral(": a quoted text or name is not closed"));
        // A ";" inside a quoted text belongs to that text's token and does not end the statement,
        // so VALUES('a;b'); is one statement. A ";" with only blanks or comments before it adds
        // nothing.
        if (t.isSymbol(u";")) {
            if (significantSeen)
                statements.append(statement.trimmed());
            statement.clear();
            significantSeen = false;
        } else if (t.isSpace()) {
            // A comment between statements says nothing to the database.
            statement += t.text.contains(QLatin1String("--")) ? QStringLiteral(" ") : t.text;
        } else {
            // Remembers the first real token, so that the error for a missing ";" names the line
            // where the statement begins and not the blank lines before it.
            if (!significantSeen)
                statementStart = position;
            significantSeen = true;
            statement += t.text;
        }
        position += t.text.size();
    }
    // Blanks and comments after the last ";" are accepted; only a real token left over is an
    // error.
    if (significantSeen)
        throw Q4Error(errInvalidProcedureCall, procedure("Parse ") + source + QStringLiteral(":")
                                                   + QString::number(lineOf(text, statementStart))
                                                   + QStringLiteral(": the statement does not end with \";\""));
    return statements;
}

// A strict walk over the tokens with i as the cursor. The caller's row is assigned only at the
// very end, so a false answer leaves it as it was.
bool InitialData::ParseInsert(const QString& statement, Row& row)
{
    const SqlTokens t = significant(statement);
    const auto isName = [](const SqlToken& tok) {
        return tok.kind == SqlToken::Word || tok.kind == SqlToken::QuotedName || tok.kind == SqlToken::BracketName;
    };
    if (t.size() < 4 || !t[0].isWord(u"INSERT") || !t[1].isWord(u"INTO") || !isName(t[2]) || !t[3].isSymbol(u"("))
        return false;
    Row r;
    r.table = t[2].name();
    qsizetype i = 4;
    // Each round takes one column name and the symbol after it. A comma leads to another round,
    // which needs a name again, so an empty list or a trailing comma is refused.
    for (;;) {
        if (i >= t.size() || !isName(t[i]))
            return false;
        r.columns.append(t[i].name());
        if (i + 1 < t.size() && t[i + 1].isSymbol(u",")) {
            i += 2;
            continue;
        }
        if (i + 1 < t.size() && t[i + 1].isSymbol(u")"))
            break;
        return false;
    }
    // The cursor still stands on the last column name, so two steps pass the ")". In INSERT INTO
    // T(a,b) VALUES(1,-2) the names are tokens 4 and 6; i goes from 6 to 8, where VALUES stands,
    // and then to 10, the first value.
    i += 2;
    if (i + 1 >= t.size() || !t[i].isWord(u"VALUES") || !t[i + 1].isSymbol(u"("))
        return false;
    i += 2;
    while (i < t.size()) {
        bool negative = false;
        // The tokenizer gives the minus sign as a symbol of its own. It is accepted before a
        // number only: -'x' and -NULL fall through to the refusal below.
        if (t[i].isSymbol(u"-")) {
            negative = true;
            ++i;
        }
        if (i >= t.size())
            return false;
        const SqlToken& v = t[i];
        if (v.kind == SqlToken::String && !negative) {
            r.values.append(v.stringValue());
        } else if (v.isWord(u"NULL") && !negative) {
            r.values.append(vbNull());
        } else if (v.kind == SqlToken::Number) {
            // A decimal point or an exponent makes the value a double, anything else a 64-bit
            // integer: -1.5 and 1e3 become doubles, -12 an integer.
            const QString number = negative ? QLatin1Char('-') + v.text : v.text;
            if (number.contains(QLatin1Char('.')) || number.contains(QLatin1Char('e'), Qt::CaseInsensitive))
                r.values.append(number.toDouble());
            else
                r.values.append(number.toLongLong());
        } else {
            return false;
        }
        ++i;
        if (i < t.size() && t[i].isSymbol(u",")) {
            ++i;
            continue;
        }
        // The closing parenthesis must be the last token, so an INSERT with a second group of
        // values is refused and not read in part.
        if (i < t.size() && t[i].isSymbol(u")") && i + 1 == t.size())
            break;
        return false;
    }
    if (r.values.size() != r.columns.size())
        return false;
    row = std::move(r);
    return true;
}

QStringList InitialData::Load(const QString& languageCode, const MailDefaults& mail)
{
    const QString file = FileName(DataSetCode(languageCode));
    // The text is split before the settings go in, so a ";" or a quote in an account value cannot
    // move the end of a statement.
    QStringList statements = Parse(ReadDataFile(file), file);
    for (QString& statement : statements)
        statement = InitialData::WithSettings(statement, mail);
    if (std::none_of(statements.cbegin(), statements.cend(), isTranslatorRow))
        statements += Parse(ReadDataFile(TranslationsFileName()), TranslationsFileName());
    return statements;
}

QStringList InitialData::Load(const QString& languageCode)
{
    return Load(languageCode, MailDefaults::Read(QString()));
}

bool InitialData::Available()
{
    try {
        // Parsing counts as well as reading: a file that is present but breaks the format makes
        // the answer false.
        for (const QString& file : {FileName(QStringLiteral("es")), FileName(QStringLiteral("en")), TranslationsFileName()})
            Parse(ReadDataFile(file), file);
        return true;
    } catch (const Q4Error&) {
        return false;
    }
}

InitialData::ClinicData InitialData::Find(DbTool& tool, Ado& ado)
{
    Q_UNUSED(ado);
    return Find(*tool.Connection(), tableNames(tool));
}

InitialData::ClinicData InitialData::Find(AdoConnection& connection, const QStringList& tables)
{
    // Both counts start at zero and a missing table leaves its count there, so a database without
    // tables reads as holding no clinic data.
    ClinicData found;
    if (containsName(tables, QStringLiteral("Clientes"))) {
        const QSet<QString> samples = sampleClients();
        AdoRecordsetPtr rs = connection.Execute(QStringLiteral("SELECT nIdCliente, sCliente FROM Clientes"), adCmdText);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString client = QString::number(rs->Fields(0).Value().toLongLong()) + QLatin1Char('|')
                + rs->Fields(1).Value().toString();
            if (!samples.contains(client))
                ++found.clients;
        }
        rs->Close();
    }
    if (containsName(tables, QStringLiteral("Facturas"))) {
        AdoRecordsetPtr rs = connection.Execute(QStringLiteral("SELECT COUNT(*) FROM Facturas"), adCmdText);
        if ((rs->State() & adStateOpen) && !rs->Eof())
            found.invoices = qint32(rs->Fields(0).Value().toLongLong());
        if (rs->State() & adStateOpen)
            rs->Close();
    }
    return found;
}

qint32 InitialData::Fill(DbTool& tool, Ado& ado, const QString& languageCode)
{
    // Settings, statements and table names are all gathered before the batch starts; an error in
    // any of these steps leaves the rows alone.
    const MailDefaults mail = MailDefaults::Read(tool.iniFile);
    const QStringList statements = Load(languageCode, mail);
    const QStringList tables = tableNames(tool);

    StatementBatch batch(tool, ado);
    for (const QString& table : tables) {
        if (batch.Execute(QStringLiteral("DELETE FROM [") + table + QLatin1Char(']')))
            ado.IdentityReset(table);
    }
    qint32 failedAt = 0;
    QString failedStatement;
    // The loop goes on after a refusal, but only the first failing position is kept, counted from
    // 1 so that 0 can mean that none failed.
    for (int i = 0; i < statements.size(); ++i) {
        if (!batch.Execute(statements[i]) && failedAt == 0) {
            failedAt = i + 1;
            failedStatement = statements[i];
        }
    }
    // The resets read MAX of each key column, so they must follow the last row. They belong to the
    // same batch, and are pointless once a refusal has already doomed it.
    if (tool.engine == DbTool::engSqlServer && batch.Refused() == 0) {
        for (const QString& reset : serverKeyResets(tables))
            batch.Execute(reset);
    }
    // The answer counts the statements of the data set alone, without the deletes and key resets
    // that ran in the same batch.
    if (batch.Finish())
        return qint32(statements.size());

    QString text = QStringLiteral("No se han cargado los datos iniciales (") + FileName(DataSetCode(languageCode))
        + QStringLiteral("): la base de datos ha rechazado %1 de %2 sentencias y se ha deshecho la carga entera.\n")
              .arg(batch.Refused())
              .arg(batch.Executed())
        + QStringLiteral("Primer error: ") + batch.FirstError();
    // When failedAt is still 0 the refusal came from a delete or a key reset, and there is no
    // statement of the set to quote.
    if (failedAt > 0)
        text += QStringLiteral("\nSentencia %1 del conjunto: ").arg(failedAt) + failedStatement;
    throw Q4Error(errInvalidProcedureCall, procedure("Fill: ") + masked(text, mail.password));
}
