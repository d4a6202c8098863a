#pragma once

#include <QString>

class CUniversal;

// The suite's ini file, Orvela.ini: its sections and keys in one place, the
// reading rule every key follows (a missing key and an empty value both read
// "0") and the conversions the programs apply to what they read.
namespace SuiteIni {

inline const QString kFileName = QStringLiteral("Orvela.ini");
inline const QString kVersionFileName = QStringLiteral("Version.ini");
// What a key reads when it is missing or empty: a number 0, a Boolean
// false, a text "not set".
inline const QString kNotSet = QStringLiteral("0");

// Section Database: where the data is and how to connect.
inline const QString kDatabase = QStringLiteral("Database");
inline const QString kDataPath = QStringLiteral("DataPath");
inline const QString kEngine = QStringLiteral("Engine");
inline const QString kMdfServer = QStringLiteral("MdfServer");
inline const QString kMdfUsr = QStringLiteral("MdfUsr");   // protected (older files: scrambled)
inline const QString kMdfPwd = QStringLiteral("MdfPwd");   // protected (older files: scrambled)
inline const QString kSMdfUsr = QStringLiteral("sMdfUsr");
inline const QString kSMdfPwd = QStringLiteral("sMdfPwd"); // protected (older files: clear)
inline const QString kMdfDbName = QStringLiteral("MdfDbName");
// The database's name on the server; "0" is the suite's own name.
inline const QString kMdfCatalog = QStringLiteral("MdfCatalog");
// The installation's server administrator account, standing in for a login
// or password that reads "0"; the password is protected.
inline const QString kMdfAdminUsr = QStringLiteral("MdfAdminUsr");
inline const QString kMdfAdminPwd = QStringLiteral("MdfAdminPwd");
inline const QString kDefaultCatalog = QStringLiteral("Orvela");
inline const QString kDefaultAdminUsr = QStringLiteral("postgres");

// Section Console: the user's preferences and the console options.
inline const QString kConsole = QStringLiteral("Console");
inline const QString kUser = QStringLiteral("User");
inline const QString kLang = QStringLiteral("Lang");
inline const QString kDebug = QStringLiteral("Debug");
inline const QString kExpandedForms = QStringLiteral("ExpandedForms");
inline const QString kGridDblClickForEdit = QStringLiteral("GridDblClickForEdit");
inline const QString kReturnIsTab = QStringLiteral("ReturnIsTab");
inline const QString kColsToGdSize = QStringLiteral("ColsToGdSize");
inline const QString kWebHome = QStringLiteral("WebHome");
inline const QString kErrorReportFtp = QStringLiteral("ErrorReportFtp"); // password part protected

// Section Applications: the outside programs.
inline const QString kApplications = QStringLiteral("Applications");
inline const QString kExcel = QStringLiteral("Excel");
inline const QString kWord = QStringLiteral("Word");
inline const QString kInternetExplorer = QStringLiteral("InternetExplorer");
inline const QString kAcrobatReader = QStringLiteral("AcrobatReader");

// The calculator's rate and the text macros of the control library.
inline const QString kCalc = QStringLiteral("CALC");
inline const QString kIva = QStringLiteral("Iva");
inline const QString kMacros = QStringLiteral("MACROS");

// Version.ini.
inline const QString kActualizacion = QStringLiteral("Actualizacion");
inline const QString kUltima = QStringLiteral("Ultima");

// "number": the leading number of the text; "0", a missing key and a text
// that does not begin with a number give 0.
double Number(const QString& value);
// "Boolean": "0" false, any other number true, "True"/"False" in any case;
// anything else raises error 13 (type mismatch).
bool Boolean(const QString& value);

// A key read through CUniversal.File_IniRead.
QString Read(CUniversal& universal, const QString& iniPath, const QString& section, const QString& key);
bool ReadBoolean(CUniversal& universal, const QString& iniPath, const QString& section, const QString& key);

// A secret of the file: the protected form opened with the installation key
// (a value that does not open raises error 75 with the reason); "0" when not
// set. A value written by an earlier installation is still read: scrambled
// (CUniversal.Str_Encrypt) for the keys that were stored so, clear for the
// others; it is then rewritten in the protected form when the installation
// key can be had.
enum OlderForm { OlderScrambled, OlderClear };
QString ReadSecret(CUniversal& universal, const QString& iniPath, const QString& section, const QString& key,
                   const QString& keyFile, OlderForm olderForm);

// The error-report account "user:password@host" with its password part
// opened (stored protected like the server password).
QString ReadFtpAccount(CUniversal& universal, const QString& iniPath, const QString& keyFile);

} // namespace SuiteIni
