#pragma once

#include "MTasks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A two-dimensional array of values as Str_SplitBidimensional fills it: the
// outer list is the first index, each inner list the second. Its size is the
// caller's: the member writes into elements that exist and never grows it.
using VbArray2D = QList<QVariantList>;

// The suite's utility class: files, folders and ini files; strings, dates
// and lists; number, date and telephone formatting; amounts in words;
// processes and windows; the error report. Each program keeps one instance
// for its life. Paths use "/"; a "\" in a path that comes from data or from
// the suite's ini file counts as a separator as well.
class CUniversal
{
public:
    CUniversal() = default;

    // --- Files, folders and ini files ---

    // The value of the key; "0" when the file, the section or the key is
    // missing or the value is empty. Values come back whole.
    QString File_IniRead(const QString& sPath, const QString& sKeySection, const QString& sKeyName);
    // Writes the key (section, key and file created when missing); 1 when
    // written, 0 when not. The other lines of the file are kept as they were.
    qint16 File_IniWrite(const QVariant& sPath, const QString& sKeySection, const QString& sKeyName,
                         const QString& sKeyVal);
    // Attribute bits as in a directory search: 2 hidden, 16 folders.
    bool File_Exists(QString sFileName, qint32 sAttr = 0, bool bMessage = true);
    // Deletes a plain file (not hidden, not a folder); False when there is
    // nothing of the kind or it cannot be deleted.
    bool File_Kill(QString sFileName);
    QString File_DirUp(const QVariant& sPath, const QVariant& sDir);
    QString File_DirsUp(QString sPath, qint16 nDirsToGoUp = 1);
    QString File_FindPath(const QString& sPath);
    // There are no 8.3 names: the absolute form of an existing path, empty
    // for a path that does not exist.
    QString File_GetShortPath(const QString& sFileName);
    bool File_LineWrite(const QString& sTxtFile, const QString& sLineText);
    bool File_LineRead(const QString& sTxtFile, QStringList& sLines);
    QString File_GetInString(const QString& sFilePath);
    QString OS_DirSystem();
    QString OS_DirWindows();
    QString OS_DirTemp();

    // --- Strings, dates and lists ---

    QString Str_SplitAndGet(const QString& sText, const QVariant& vDelimiter, qint16 nIndex);
    // Raises error 9 for an element outside the array, after storing the
    // pieces before it.
    void Str_SplitBidimensional(qint16 nIndex, const QString& sTextToParse, VbArray2D& vArrayToLoad,
                                const QString& sSeparator);
    QString Str_FixedLen(qint16 nSpaces, const QString& sText = QString(), bool bAlignRight = false);
    QString Str_Trim(QString sText);
    bool Str_EmailIsValid(const QString& sEMail);
    // Reversible: scrambling a scrambled text gives the first text back.
    QString Str_Encrypt(QString sText);
    QString Time_Today(bool bNumber = false);
    QVariant Time_Now(bool bNumber = false);
    QString Time_DateAdd(const QString& sIntervalo, qint16 nCantidad, const QString& sFecha);
    QString Time_Elapsed(const QString& sDate1, const QString& sDate2 = QStringLiteral("Today"),
                         bool bComplete = false);
    QString Time_WeekDay(const QVariant& vTextoFecha8);
    void Time_ProcessingTime(const QString& sFunctionName, bool bStart, bool bShowStartAndEnd = false);
    // Seconds since midnight that Time_ProcessingTime stored last.
    double ProcessingStartTime() const { return m_processingStart; }
    double ProcessingEndTime() const { return m_processingEnd; }
    QVariant Arr_Sum(QVariantList& vArr, bool bExcludeNegativeVals = false);
    qint16 Arr_SearchIn(const QVariantList& vArr, QVariant& vValue);

    // --- Number, date and telephone formatting ---

    QVariant Fmt_DateTime(eFmtDate fmt, const QVariant& vDT);
    QVariant Fmt_Nu(const QVariant& vNumber, float nDecimals = 0, bool bStringForSql = false);
    QString Fmt_Tel(const QString& sTelephone);

    // --- Amounts in words ---

    // The amount in words in the library's language ("es", "pt", "en"; any
    // other gives ""), rounded to cents as the printed amount is. Spanish
    // lowers the caller's currency word in place.
    QString Fmt_AmountToText(const QVariant& nAmount, QString& sCurrency);
    QString Fmt_AmountToText(const QVariant& nAmount, const QString& sCurrency);

    // --- Processes, windows and the system ---

    // The windows these members find are the main windows of the suite's
    // own running programs, one per program, as they registered themselves
    // (SuiteWindows); a window's handle is its program's process id.

    // Keyboard layouts of OS_KbLangSet.
    enum KBLANG { KB_ENGLISH = 0, KB_HEBREW = 1 };
    // Show states of OS_StartMenu.
    enum eStartMenu { SW_HIDE = 0, SW_SHOWNORMAL = 1 };

    // Rebuilds the task list: entry 0 empty, then the suite's running
    // programs, the one active most recently first.
    void Ipc_AppLoadCurrentTasks();
    // The title of the program whose handle that is (at most 255
    // characters); "" when no running program of the suite has it.
    QString Ipc_AppGetTitle(const QVariant& nHwnd);
    // Asks every program whose title matches to close: without "*" the
    // title must equal the text; with "*" the "*"s are dropped and the title
    // must begin with the rest, in any case. An empty text does nothing.
    void Ipc_AppKill(const QString& sExeName);
    // A title holding the text (or equal to it without bSearchInString), in
    // any case.
    bool Ipc_AppIsRunning(const QString& sExeName, bool bSearchInString = true);
    // A numeric text is a window handle, any other an exact title; that
    // program restores or shows its main window and brings it to the front.
    void Ipc_AppActivate(QString sWndTitleOrHandle);
    // Starts the program of the command line (split as CommandLine says, no
    // shell) asking it for the show state WStyle, and returns the handle of
    // its window when it has registered one already, else 0. A program that
    // cannot be started raises error 53.
    qint32 Ipc_ShellApp(const QString& sExePath, qint16 WStyle = 1);
    // Starts the program, hides oForm while it runs and shows it again when
    // it has ended; timers and painting go on meanwhile, user input waits.
    void Ipc_ShellAndWait(class QWidget* oForm, QString sExePath);
    bool App_Wait(double nSeconds = 1);
    QString OS_ComputerName();
    // The name of the running system: the distribution's pretty name
    // ("Debian GNU/Linux 12 (bookworm)"); "unknown" when it cannot be read.
    QString OS_WindowsVersion();
    // The free system resources of the old resource meter: -1, as on every
    // system without it.
    qint32 OS_SystemResourcesW98(bool bShowMessage = true);
    // True when the program runs under a debugger, which is where the
    // development environment runs it.
    bool OS_InIDE(const class QCoreApplication* oApp);
    // "C:\" (the system volume) gives a stable number derived from this
    // machine's id; a path gives the serial of the file system that holds
    // it. 0 when there is none to read.
    qint32 OS_UniquePcNumber(const QString& sUnidad = QStringLiteral("C:\\"));
    // Shares the folder through the desktop's file sharing (a Samba user
    // share); the tool's status, 0 for success and when there is no tool.
    qint32 OS_DirShare(const QString& sSharePath, QString sShareName = QString(),
                       const QString& sShareRemark = QString(), const QString& sSharePw = QString());
    qint32 OS_KbLangSet(KBLANG LangKey);
    // Copies a picture of the active window to the clipboard and saves it
    // at sPath (as BMP unless the file's extension names another format).
    void OS_SaveScreen(const QString& sPath);
    void OS_StartMenu(eStartMenu ShowHide);
    void OS_DragQuick(bool bTurnOn);
    // Opens the desktop's display settings.
    void OS_DisplayPropertiesShow();
    // "1024x768" for such a screen.
    QString OS_DisplayResolutionGet();
    // Hands the number to the desktop's telephony application (a "tel:"
    // address).
    void OS_Dial(const QString& sNumber, QString sCalledParty = QString());
    // Installs the font file (in the system folder unless sFileName is a
    // full path) for this user and this program.
    bool OS_InstallFont(QString sFontName, QString sFileName);

    // --- Error report ---

    // The report of the error being handled: call it inside the catch
    // block, where the exception in flight is the current error (none
    // reports error 0). sClientCompanyName names the uploaded copy. 1 when
    // the error is the one that is never reported (-2147352560), else 0.
    quint8 App_ErrorReport(const QString& sProcedureName, const QString& sErrorAditionalDesc = QString(),
                           const QString& sClientCompanyName = QString());
    // The same for an error in hand.
    quint8 App_ErrorReport(const Q4Error& error, const QString& sProcedureName,
                           const QString& sErrorAditionalDesc = QString(),
                           const QString& sClientCompanyName = QString());
    // At debug level 2, appends "Trace: yyyymmddhhmm|sExe|sModule|
    // sProcedure|sMessage" to the error report file; nothing at any other
    // level. A file that cannot be written raises error 75.
    void App_Trace(const QString& sExe, const QString& sModule, const QString& sProcedure,
                   const QString& sMessage);

    // --- Documents, help, printing and mail ---

    // Documents go to the desktop's default application for their kind
    // (through xdg-open), or to a program named by its path, always with an
    // argument list and never through a shell. The suite's letter templates
    // are OpenDocument texts; a Word template's name stands for the same
    // name with ".odt".

    // Interpreters of App_Open_Document.
    enum eShell { es_IExplorer = 0, es_Word = 1, es_Excel = 2 };
    // Colours of App_Color, as stored (Gris and Blanco are system colours).
    enum eColor : qint32 {
        GrisClaro = 14737632,
        Gris = -2147483638,
        AmarilloDorado = 49344,
        AmarilloClaro = 12648447,
        Blanco = -2147483643,
        Celeste = -32645,
        RojoOscuro = 192
    };
    // Where File_BrowseForFolder starts, by the special-folder numbers the
    // programs use; those without a counterpart here start on the desktop.
    enum ShellVirtualFolders : qint32 {
        CSIDL__NA = -1,
        CSIDL_DESKTOP = 0,
        CSIDL_INTERNET = 1,
        CSIDL_PROGRAMS = 2,
        CSIDL_CONTROLS = 3,
        CSIDL_PRINTERS = 4,
        CSIDL_PERSONAL = 5,
        CSIDL_FAVORITES = 6,
        CSIDL_STARTUP = 7,
        CSIDL_RECENT = 8,
        CSIDL_SENDTO = 9,
        CSIDL_BITBUCKET = 10,
        CSIDL_STARTMENU = 11,
        CSIDL_DESKTOPDIRECTORY = 16,
        CSIDL_DRIVES = 17,
        CSIDL_NETWORK = 18,
        CSIDL_NETHOOD = 19,
        CSIDL_FONTS = 20,
        CSIDL_TEMPLATES = 21,
        CSIDL_COMMON_STARTMENU = 22,
        CSIDL_COMMON_PROGRAMS = 23,
        CSIDL_COMMON_STARTUP = 24,
        CSIDL_COMMON_DESKTOPDIRECTORY = 25,
        CSIDL_APPDATA = 26,
        CSIDL_PRINTHOOD = 27,
        CSIDL_ALTSTARTUP = 29,
        CSIDL_COMMON_ALTSTARTUP = 30,
        CSIDL_COMMON_FAVORITES = 31,
        CSIDL_INTERNET_CACHE = 32,
        CSIDL_COOKIES = 33,
        CSIDL_HISTORY = 34
    };
    // Flags of File_BrowseForFolder, to be added together. Only folders of
    // the file system can be chosen, whatever the flags say.
    enum BrowseFolderFlags : qint32 {
        BIF_RETURNONLYFSDIRS = 1,
        BIF_DONTGOBELOWDOMAIN = 2,
        BIF_STATUSTEXT = 4,
        BIF_RETURNFSANCESTORS = 8,
        BIF_BROWSEFORCOMPUTER = 4096,
        BIF_BROWSEFORPRINTER = 8192
    };

    // Opens the file with the desktop's default application. Without a
    // widget application (no screen) raises error 91.
    void App_Open_Pdf(const QString& sPathPdf);
    // A file ending in "doc" or "odt" goes to the desktop's word processor,
    // one ending in "xls" or "ods" to its spreadsheet; any other is left
    // alone. False when the file is missing or cannot be opened.
    bool App_Open_OfficeFile(const QString& sPathFile);
    // Opens the file with the program at sPathInterpreter (a path, or a
    // program name found on PATH), the file its one argument. With no
    // interpreter given, the desktop's default application opens it. Shows
    // "Archivo no encontrado." or the message of the wrong path and returns
    // False when a file or the program is missing; for es_IExplorer the
    // document (a file or an address) is not checked. Another interpreter
    // value opens nothing and answers whether the file exists.
    bool App_Open_Document(eShell eInterpreter, const QString& sPathFile,
                           const QString& sPathInterpreter = QString());
    // The suite's help is HTML pages in its folder Help: sFilePath names the
    // main page (a ".chm" name stands for the page of the same name with
    // ".html" or ".htm", or for index.html in the folder of that name).
    // A topic is a page beside the main page, an anchor of it, or both
    // ("pagina.html#anchor"); the caller's topic gets "::" in front, as
    // help topics are written. The page opens in the desktop's browser,
    // not over oForm. A missing help shows "Archivo no disponible
    // actualmente.".
    void App_HtmlHelp(class QWidget* oForm, const QString& sFilePath, QString& sPathTopic);
    void App_HtmlHelp(class QWidget* oForm, const QString& sFilePath, const QString& sPathTopic = QString());
    // Merges the rows of the query (run on the library's current data
    // object) into the letter template (OdtMailMerge says how fields are
    // marked), one letter per row, each on a page of its own, into a new
    // document in the temporary folder, and opens it with the desktop's
    // word processor. The template itself is never written. False when the
    // query fails or yields no row, or the merge or the opening fails.
    bool App_MailMerge(const QString& sDocTemplate, const QString& sSQL);
    // Sends an HTML mail through a new CMail with the library's mail
    // defaults; several recipients and attachments are separated by ";".
    // A server setting "host:port" names the port too. True when sent.
    bool App_Mail(const QString& sFromAddress, const QString& sToAddress, const QString& sSubject,
                  const QString& sBody, const QString& sAttachments = QString());
    // Opens a new mail in the desktop's mail program through a "mailto:"
    // address; the texts are percent-encoded so that blanks, "&", "#" and
    // letters outside ASCII arrive as written, line breaks as "%0D%0A".
    // hwnd has nothing to own here.
    void App_MailOutlook(qint32 hwnd, const QString& sToAddress, const QString& sSubject, const QString& sBody,
                         const QString& sCCAddress = QString(), const QString& sBCCAddress = QString());
    // The folder the user chooses, starting at TopFolder; "" when cancelled
    // and when there is no display to ask on. DefaultFolder has no effect.
    // Without a widget application raises error 91.
    QString File_BrowseForFolder(const QString& Title, ShellVirtualFolders TopFolder = CSIDL_DESKTOP,
                                 qint32 Flags = BIF_RETURNONLYFSDIRS, const QString& DefaultFolder = QString());
    // Makes the system printer of exactly that name (letter case counts)
    // the printer of the library's own print jobs (LibraryState); the
    // desktop's default printer stays as it is. False when there is no such
    // printer; an empty name matches none.
    bool Print_SetPrinterDefault(const QString& sPrinterName = QString());
    // Downloads the http or https address into the local file, replaced
    // only when the whole download has arrived; other schemes, HTTP errors
    // and network failures give False and leave the file as it was.
    bool Ipc_DownloadFile(const QString& sUrl, const QString& sPathLocal);
    // A form's control of that name (letter case ignored, as form controls
    // are named); nullptr when there is none.
    class QObject* App_ObjByName(class QObject* oFormOrFormsCollection, const QString& sObjectName);
    // The first form of the collection whose name equals the text exactly.
    class QObject* App_ObjByName(const QList<class QWidget*>& oFormOrFormsCollection, const QString& sObjectName);
    // Whether the option (a power of two from 1 to 512) is part of the sum.
    bool App_EnumHolds(qint32 nTotalOptions, qint32 nOptionToFind);
    qint32 App_Color(eColor nColor);

private:
    double m_processingStart = 0;
    double m_processingEnd = 0;
};
