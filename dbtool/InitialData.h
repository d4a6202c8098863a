#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Ado;
class AdoConnection;
class DbTool;
struct MailDefaults;

// The initial data sets that fill a new database: the Spanish one (also for
// Portuguese) and the English one for every other language code. They are
// data files beside the schema files (initial-es.data, initial-en.data),
// one INSERT per row in the tool's neutral dialect; the rows of Translator
// come from translations.data. dbtool/schema/README-data.txt gives the
// format.
class InitialData
{
public:
    // "es" for the codes "es" and "pt" without regard to case, "en" for any
    // other code, the empty one included.
    static QString DataSetCode(const QString& languageCode);
    // The file of a data set code: "initial-es.data" or "initial-en.data".
    static QString FileName(const QString& dataSetCode);
    static QString TranslationsFileName() { return QStringLiteral("translations.data"); }

    // The text of a data file: the copy in the folder "schema" beside the
    // program when there is one, else the embedded copy. Raises
    // errFileNotFound when neither exists.
    static QString ReadDataFile(const QString& fileName);
    // The statements of a text in the data file format, in order, each
    // without its closing ";". Raises errInvalidProcedureCall, naming the
    // source and the line, for a text that breaks the format.
    static QStringList Parse(const QString& text, const QString& source);

    // One row as an INSERT of the data format writes it: the table, the
    // columns and the values (texts, numbers, vbNull() for NULL).
    struct Row
    {
        QString table;
        QStringList columns;
        QVariantList values;
    };
    // False when the statement is not an INSERT of that shape.
    static bool ParseInsert(const QString& statement, Row& row);

    // A statement of a data file with the installation's mail account in
    // place of its placeholders (quotes doubled: they stand inside texts).
    static QString WithSettings(QString statement, const MailDefaults& mail);

    // The statements of the set chosen by the language code, the
    // installation's mail account put in place of its placeholders; when
    // the set has no row of Translator, the translation rows follow.
    static QStringList Load(const QString& languageCode, const MailDefaults& mail);
    // The same with the mail account the suite is delivered with.
    static QStringList Load(const QString& languageCode);

    // Whether both data sets and the translation rows can be read.
    static bool Available();

    // What of the clinic's own work a database holds: clients beyond the
    // sample clients of the data sets, and invoices (the sets have none).
    struct ClinicData
    {
        qint32 clients = 0;
        qint32 invoices = 0;
        bool any() const { return clients > 0 || invoices > 0; }
    };
    static ClinicData Find(DbTool& tool, Ado& ado);
    // The same on any open connection, whose user tables are `tables`: the
    // two queries read alike in both dialects.
    static ClinicData Find(AdoConnection& connection, const QStringList& tables);

    // Empties every table of the tool's database and loads the data set of
    // the language, all in one transaction: the first statement the
    // database refuses rolls the whole load back, so the database stays as
    // it was, and raises with the statement's position, the count and the
    // database's message. Answers the number of rows written.
    static qint32 Fill(DbTool& tool, Ado& ado, const QString& languageCode);
};
