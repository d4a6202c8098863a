#include "Q4Controls/CEntry.h"

#include "Q4Controls/Forms.h"

#include "CAdo.h"
#include "Q4Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

namespace Q4Controls {

namespace {

// The library globals (one set per process, as the library runs in the
// program's process): written by Setup on the user-interface thread before
// any screen reads them.
struct EntryGlobals
{
    QString iniPath;
    QString programFolder;
    QPointer<Forms> forms;
    QPointer<QCoreApplication> app;
    QPointer<QObject> screen;
    QPointer<CAdo> db;
    QPointer<QWidget> mdiHostForm;
};

EntryGlobals& globals()
{
    static EntryGlobals g;
    return g;
}

[[noreturn]] void raiseObjectNotSet()
{
    throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

} // namespace

QVariant CEntry::Setup(QCoreApplication* oApp, QObject* oScreen, Forms* oForms, const QString& sPathIni,
                       CAdo* oDbInstance)
{
    EntryGlobals& g = globals();
    g.iniPath = sPathIni;
    if (!oApp)
        raiseObjectNotSet();
    // The program's folder is its executable's, unless the application
    // object names another one in its property "Path".
    const QVariant path = oApp->property("Path");
    g.programFolder = QDir::cleanPath(path.isValid() ? path.toString() : QCoreApplication::applicationDirPath());
    g.forms = oForms;
    g.app = oApp;
    g.screen = oScreen;
    g.db = oDbInstance;
    return QVariant();
}

QString CEntry::IniPath() { return globals().iniPath; }
void CEntry::setIniPath(const QString& path) { globals().iniPath = path; }
QString CEntry::ProgramFolder() { return globals().programFolder; }
Forms* CEntry::FormsCollection() { return globals().forms.data(); }
QCoreApplication* CEntry::App() { return globals().app.data(); }
QObject* CEntry::Screen() { return globals().screen.data(); }
CAdo* CEntry::DbInstance() { return globals().db.data(); }
QWidget* CEntry::MdiHostForm() { return globals().mdiHostForm.data(); }
void CEntry::setMdiHostForm(QWidget* form) { globals().mdiHostForm = form; }

CAdo& CEntry::Db()
{
    CAdo* db = globals().db.data();
    if (!db)
        raiseObjectNotSet();
    return *db;
}

QString CEntry::Translate(const QString& spanishText)
{
    return Db().Translate(QVariant(spanishText));
}

QString CEntry::Lang()
{
    CAdo* db = globals().db.data();
    return db ? db->Lang() : QStringLiteral("es");
}

} // namespace Q4Controls
