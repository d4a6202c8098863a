/*
 * Turns a connection string into AdoConnectParams in two steps: the text is split once into a
 * table of lower-case keys, then each parameter is looked up there under its accepted spellings.
 * The provider is read first, since its family decides which keys name the data source and whether
 * a catalog and schema or a read-only mode is looked for. A parameter that is absent stays an
 * empty text.
 */
#include "AdoConnectionString.h"

#include <QHash>

namespace {

QHash<QString, QString> splitPairs(const QString& s)
{
    QHash<QString, QString> pairs;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        // Trailing text without an equals sign is no pair and is dropped.
        if (eq < 0)
            break;
        const QString key = s.mid(i, eq - i).trimmed().toLower();
        qsizetype j = eq + 1;
        while (j < s.size() && s[j] == QLatin1Char(' '))
            ++j;
        QString value;
        // Quotes let a value hold semicolons: "Excel 8.0;HDR=Yes" stays one value. Inside them a
        // doubled quote stands for one, so 'it''s' reads as it's.
        if (j < s.size() && (s[j] == QLatin1Char('"') || s[j] == QLatin1Char('\''))) {
            const QChar quote = s[j];
            qsizetype k = j + 1;
            while (k < s.size()) {
                if (s[k] == quote) {
                    if (k + 1 < s.size() && s[k + 1] == quote) {
                        value += quote;
                        k += 2;
                        continue;
                    }
                    break;
                }
                value += s[k++];
            }
            // Whatever stands between the closing quote and the next semicolon is skipped. An
            // unclosed quote takes the rest of the string.
            const qsizetype semi = s.indexOf(QLatin1Char(';'), k);
            i = semi < 0 ? s.size() : semi + 1;
        } else {
            const qsizetype semi = s.indexOf(QLatin1Char(';'), j);
            value = s.mid(j, (semi < 0 ? s.size() : semi) - j).trimmed();
            i = semi < 0 ? s.size() : semi + 1;
        }
        // The first of repeated keys wins: "uid=a;uid=b" gives a.
        if (!key.isEmpty() && !pairs.contains(key))
            pairs.insert(key, value);
    }
    return pairs;
}

// The order of `keys` is the priority, whatever the order in the string. A key present with an
// empty value still ends the search.
QString firstOf(const QHash<QString, QString>& pairs, std::initializer_list<const char*> keys)
{
    for (const char* k : keys) {
        auto it = pairs.constFind(QLatin1String(k));
        if (it != pairs.constEnd())
            return it.value();
    }
    return QString();
}

// ADO's Mode: "Read" alone (possibly with sharing flags) reads only; any
// mode that names writing does not.
bool isReadMode(const QString& mode)
{
    bool read = false;
    for (const QString& part : mode.split(QLatin1Char('|'))) {
        const QString flag = part.trimmed();
        if (flag.compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0)
            read = true;
        else if (flag.contains(QLatin1String("Write"), Qt::CaseInsensitive)
                 && !flag.startsWith(QLatin1String("Share"), Qt::CaseInsensitive))
            return false;
    }
    return read;
}

} // namespace

// Only the start of the name counts, so "SQLNCLI11" is SqlServer.
AdoProviderKind providerKind(const QString& provider)
{
    if (provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive)
        || provider.startsWith(QLatin1String("Microsoft.ACE.OLEDB"), Qt::CaseInsensitive))
        return AdoProviderKind::Jet;
    if (provider.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive)
        || provider.startsWith(QLatin1String("SQLNCLI"), Qt::CaseInsensitive))
        return AdoProviderKind::SqlServer;
    return AdoProviderKind::Unknown;
}

AdoConnectParams parseConnectionString(const QString& connectionString)
{
    const QHash<QString, QString> pairs = splitPairs(connectionString);
    AdoConnectParams p;
    p.provider = firstOf(pairs, {"provider"});
    p.user = firstOf(pairs, {"user id", "uid", "user"});
    p.password = firstOf(pairs, {"password", "pwd", "jet oledb:database password"});
    p.extendedProperties = firstOf(pairs, {"extended properties"});
    // An Unknown provider takes the Jet branch.
    if (providerKind(p.provider) == AdoProviderKind::SqlServer) {
        p.dataSource = firstOf(pairs, {"server", "data source", "address", "addr"});
        p.initialCatalog = firstOf(pairs, {"initial catalog", "database"});
        p.schema = firstOf(pairs, {"schema"});
    } else {
        p.dataSource = firstOf(pairs, {"data source"});
        p.readOnly = isReadMode(firstOf(pairs, {"mode"}));
    }
    return p;
}
