#pragma once

#include <QString>
#include <QVector>

// One row of the translation table: a Spanish text and its English and
// Portuguese forms.
struct TranslationRow
{
    QString sEspanol;
    QString sEnglish;
    QString sPortugues;
};

// The translation rows that the upgrade writes into Translator as its last
// step and that a new database receives with its initial data: the rows of
// the data file translations.data, in its order (an installed copy beside
// the program takes precedence over the embedded one). Raises when the file
// cannot be read or holds anything but rows of Translator.
class TranslationRows
{
public:
    static QVector<TranslationRow> All();
};
