#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class CAdo;
class CEntry;
class CUniversal;
class Frm;
namespace Q4Controls {
class CEntry;
class Forms;
} // namespace Q4Controls
class QWidget;

// The session of a program of the suite and the routines every screen
// calls: start-up (Init, Load_Gi), starting other programs (ShellMod) under
// the user's rights (Permiso), the one message routine (Msg), the status
// bar, the error logger, per-branch settings and the end of the program.
// One set per process, set once at start-up; programs add members of their
// own in their own namespace G files.
namespace G {

// ---- session globals ----------------------------------------------------

inline QString gsRootPath;      // install root: the folder that holds Exe
inline QString gsIniPath;       // the suite's ini file
inline QString gsDataPath;      // ini [Database] DataPath
inline QString gsMdbPath;       // gsDataPath/Orvela.mdb
inline QString gsReportsPath, gsDocsPath, gsMailingsPath, gsPicsPath, gsVideosPath, gsHistoryPath, gsFaxEnvPath,
    gsFaxRecPath;               // folders of the data folder
inline QString gsHelpPath, gsUpdatePath, gsExePath, gsExportPath;  // folders of the install root

inline QString gsUser;          // Usuarios.sUsuario
inline QString gsPassword;      // handed over apart by the starting program; never shown or logged
inline qint32 gnWorkDate = 0;   // yyyymmdd
inline QString gsCompany;       // ConfiguracionEmpresa.sNombre
inline qint32 gnIdUsuario = 0;
inline qint16 gnIdSucursal = 0;
inline QString gsSucursal;      // per-branch setting sNombreSucursal
inline qint16 gnIdUsuarioGrupo = 0;
inline bool gbAccesoInterSuc = false;
inline bool gbAccesoInterUsr = false;
inline bool gbExpandedForms = false;
inline bool gbGridDblClickForEdit = false;
inline bool gbReturnIsTab = false;
inline bool gbColsToGdSize = false;
inline qint32 gnIdMascota = 0;  // command-line field 3 of the programs that take a pet

// The program's whole argument text, as the command line of the suite
// reads it ("|"-separated fields); set by the start routine.
inline QString gsCommandLine;

// The objects the process keeps for its life, made at first use.
CUniversal& Universal();
CAdo& Ado();
CEntry& Entry();
Q4Controls::CEntry& ControlsEntry();
// The program's loaded screens, as the control library lists them.
Q4Controls::Forms& Forms();

// ---- start-up --------------------------------------------------------------

// The program's name: its executable's file name ("ovConsultas").
QString ProgramName();
// Field n (from 0) of the command line, by CUniversal.Str_SplitAndGet.
QString CommandField(qint16 n);
// Start-up: true when finished; every failure ends the program first.
bool Init();
void Load_Gi();
// Installation key file of the protected ini values.
QString KeyFilePath();

// ---- starting programs and rights --------------------------------------------

void ShellMod(const QString& sModulo, const QString& sArgumentos = QString());
bool Permiso(const QString& sAcceso);
// The started program splits its command line at "|" and its first field at
// ":": a user name holding either could never start a program.
bool UserNameFitsCommandLine(const QString& sUsuario);
inline const QString ksUserNameRefused = QStringLiteral("El nombre de usuario no puede contener los caracteres : ni |.");
// The command line ShellMod gives a program: user and an empty password
// part, the working date, an empty ini field, then the arguments.
QString ShellCommandLine(const QString& sArgumentos);

// ---- messages, status bar, error logger ---------------------------------------

enum eMsg : qint16 { msg_Info = 0, msg_Error = 1, msg_Saved = 2, msg_Confirm = 3 };
// Kind 3 answers true for Yes and puts the translated text into sText.
QVariant Msg(qint16 nKind, QString& sText);
QVariant Msg(qint16 nKind, const QString& sText = QString());
// Kind 3 with No as the answer Return gives: for a question whose Yes
// destroys data. True on Yes.
bool MsgConfirmDefaultNo(const QString& sText);
// The saved-data notice in status panel 1 of the active screen.
void ShowSavedNotice(const QString& sText);
// Tooltips of the three panels, and user and working date in panel 3.
void SetupStatusBar(Frm* frame);
// A screen opened for the pet of the command line gets the client's and the
// pet's names added to its caption.
void CaptionMascota(QWidget* form);
// The same for pet nIdMascota: a card that knows its own pet.
void CaptionMascota(QWidget* form, qint32 nIdMascota);
// The same with the names of that pet and of its client read already (a
// screen that has just read the pet's row); nothing for an empty pet name.
void CaptionMascota(QWidget* form, const QString& sCliente, const QString& sMascota);
// The frame control of a screen ("Frm"); nullptr when it has none.
Frm* FrameOf(QWidget* form);
quint8 ErrorLog(const QString& sProcedure, const QString& sExtra = QString());
QVariant ConfigSucursal(const QString& sDato, qint16& nIdSucursal);
QVariant ConfigSucursal(const QString& sDato, const qint16& nIdSucursal = -1);
void Reiniciar(bool bClose, bool bMessage);

// ---- the end of the program --------------------------------------------------

// Ends the program with that exit code: closes the database, leaves the
// suite's window list and exits. Tests replace the routine; one that
// returns still ends the process.
[[noreturn]] void EndProgram(int nExitCode = 0);
using EndHandler = std::function<void(int)>;
void setEndHandler(EndHandler handler);

} // namespace G
