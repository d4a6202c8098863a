#include "CEntry.h"

#include "CUniversal.h"
#include "LibraryState.h"
#include "LocaleSettings.h"
#include "MTasks.h"
#include "Q4Error.h"
#include "SecretRegistry.h"
#include "VbConvert.h"

#include <QCoreApplication>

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
