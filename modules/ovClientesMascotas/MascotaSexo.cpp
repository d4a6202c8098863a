/*
 * Finds the stored words that match a sex shown on screen by collecting the translations of each
 * key in turn and returning the first set that holds the text, compared without case.
 */
#include "MascotaSexo.h"

#include "ClientesMascotasSql.h"

#include "G.h"

#include "CAdo.h"
#include "VbConvert.h"

namespace MascotaSexo {

namespace {

const char* const sexKeys[] = {"Macho", "Hembra"};

} // namespace

QStringList Words(const QString& sSexo)
{
    const QString shown = sSexo.trimmed();
    if (shown.isEmpty())
        return {sSexo};
    CAdo& ado = G::Ado();
    for (const char* key : sexKeys) {
        QStringList words{QString::fromUtf8(key)};
        const AdoRows rows = ado.GetRows(ClientesMascotasSql::Traducciones(words.first()));
        for (const QVector<QVariant>& column : rows) {
            for (const QVariant& value : column) {
                const QString word = vbText(value).trimmed();
                if (!word.isEmpty() && !words.contains(word, Qt::CaseInsensitive))
                    words << word;
            }
        }
        if (words.contains(shown, Qt::CaseInsensitive))
            return words;
    }
    // The text goes back untrimmed, as the single entry, so a caller gets a non-empty list even
    // when nothing matches.
    return {sSexo};
}

} // namespace MascotaSexo
