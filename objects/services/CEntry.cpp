#include "CEntry.h"

#include "CUniversal.h"
#include "LibraryState.h"
#include "LocaleSettings.h"
#include "MTasks.h"
#include "Q4Error.h"
#include "SecretRegistry.h"
#include "VbConvert.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cmath>

namespace {

constexpr qint32 errOverflow = 6;

// The leading number of the key, rounded half to even as a byte takes it.
quint8 debugLevelFrom(const QString& text)
{
    const double level = std::nearbyint(vbVal(text));
    if (!(level >= 0 && level <= 255))
        throw Q4Error(errOverflow, QStringLiteral("Overflow"));
    return quint8(level);
}

// The toolkit's own texts (the buttons of message boxes, the window menu) in
// the session's language, from the toolkit's installed translations. The
// translator is a child of the application, so a second set-up replaces it.
void installToolkitTranslation(QCoreApplication* app, const QString& languageCode)
{
    const QString name = QStringLiteral("ToolkitTranslation");
    if (QTranslator* previous = app->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    }
    auto* translator = new QTranslator(app);
    translator->setObjectName(name);
    if (translator->load(QLocale(languageCode), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

void CEntry::Setup(QCoreApplication* oApp, const QString& sPathIni)
{
    LibraryState& state = LibraryState::instance();
    state.iniPath = sPathIni;
    state.application = oApp;
    state.entrySetUp = oApp != nullptr;

    CUniversal universal;
    state.debugLevel = debugLevelFrom(universal.File_IniRead(sPathIni, QStringLiteral("Console"), QStringLiteral("Debug")));

    const QString language = LocaleInfoGet(LOCALE_SABBREVLANGNAME).left(2).toLower();
    state.languageCode = language;
    LocaleSettings::applyLanguage(language);
    if (oApp)
        installToolkitTranslation(oApp, language);
}

void CEntry::Settings_Ftp(const QString& sFtpForErrors)
{
    LibraryState::instance().ftpForErrors = sFtpForErrors;
}

void CEntry::Settings_Email(const QString& SmptServer, const QString& Username, const QString& Password)
{
    LibraryState::instance().mailDefaults = {SmptServer, Username, Password};
    SecretRegistry::Add(Password);
}
