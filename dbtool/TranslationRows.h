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
// step and that a new database receives with its initial data.
class TranslationRows
{
public:
    static QVector<TranslationRow> All();
};
