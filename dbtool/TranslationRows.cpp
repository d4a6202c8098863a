#include "TranslationRows.h"

QVector<TranslationRow> TranslationRows::All()
{
    // The suite's translation rows are not part of this version yet: the
    // refill empties the table and the programs show their Spanish texts.
    return {};
}
