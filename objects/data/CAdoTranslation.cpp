// Translation of the suite's Spanish texts through the table Translator.
#include "CAdo.h"

#include "LibraryState.h"
#include "MTasks.h"
#include "VbConvert.h"

QString CAdo::Lang() const
{
    return LanguageCodeInUse();
}

void CAdo::setLang(const QString& code)
{
    // The empty text restores the default: the user locale's language.
    LibraryState::instance().languageCode = code;
    if (code.isEmpty())
        LibraryState::instance().languageCode = LanguageCodeInUse();
}

void CAdo::ensureTranslatorTable()
{
    if (TableExists(QStringLiteral("Translator")))
        return;
    Execute(QStringLiteral("CREATE TABLE Translator( sEspanol nvarchar(255),sEnglish nvarchar(255),sPortugues nvarchar(255) );"));
    Execute(QStringLiteral("CREATE ") + (m_engine != 0 ? QStringLiteral("NONCLUSTERED") : QString())
            + QStringLiteral(" INDEX idx_Translator ON Translator(sEspanol);"));
}

QString CAdo::Translate(const QVariant& sSpanishText)
{
    QVariant text = sSpanishText;
    return Translate(text);
}

QString CAdo::Translate(QVariant& sSpanishText)
{
    const QString lang = Lang();
    QString result;
    if (lang == QLatin1String("es") || !m_conn || m_conn->State() == adStateClosed) {
        result = vbText(sSpanishText);
    } else {
        QString text = vbText(sSpanishText);
        const QString prefix = text.startsWith(QLatin1Char(' ')) ? QStringLiteral(" ") : QString();
        const QString suffix = text.endsWith(QLatin1Char(':')) ? QStringLiteral(":") : QString();
        text.remove(QLatin1Char('\''));
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        sSpanishText = text;
        QVariant column;
        if (lang == QLatin1String("en"))
            column = QStringLiteral("sEnglish");
        else if (lang == QLatin1String("pt"))
            column = QStringLiteral("sPortugues");
        else
            column = QString();
        const QString key = text.trimmed();
        const QString value = vbText(GetValue(QStringLiteral("Translator"),
                                              QStringLiteral("sEspanol='") + key + QLatin1Char('\''), column))
                                  .trimmed();
        result = prefix + (value.isEmpty() ? key : value) + suffix;
    }
    return result.replace(QLatin1String("//"), QLatin1String("\r\n"));
}
