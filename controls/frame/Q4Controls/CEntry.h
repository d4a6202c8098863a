#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>

class CAdo;
class QCoreApplication;
class QWidget;

namespace Q4Controls {

class Forms;

// How a program introduces itself to the control library, once at start-up
// and before the first screen loads: Setup keeps the ini path, the
// program's folder, its forms collection, its screen object and its data
// object in the library's globals, which every class of the library reads
// on each use. A second Setup replaces them all.
//
// The MDI host form is not handed in: the first frame control set up on an
// MDI host window records it.
class CEntry
{
public:
    // Stores the ini path first, then reads the program folder from oApp
    // (the folder of its executable) and keeps the objects. Without oApp it
    // raises error 91 with the ini path already stored and the other
    // globals as they were.
    QVariant Setup(QCoreApplication* oApp, QObject* oScreen, Forms* oForms, const QString& sPathIni,
                   CAdo* oDbInstance);

    // The library globals.
    static QString IniPath();
    // The calculator and the text macros set their own file when the
    // program handed none in.
    static void setIniPath(const QString& path);
    // The folder of the program's executable (or the one the application's
    // property "Path" names), without a closing separator.
    static QString ProgramFolder();
    static Forms* FormsCollection();
    static QCoreApplication* App();
    static QObject* Screen();
    static CAdo* DbInstance();
    // The data object or error 91 "Object variable or With block variable
    // not set", for the callers that cannot do without one.
    static CAdo& Db();
    static QWidget* MdiHostForm();
    static void setMdiHostForm(QWidget* form);

    // The library's texts through the handed data object's Translate;
    // error 91 without one.
    static QString Translate(const QString& spanishText);
    // The handed data object's language code ("es" without one).
    static QString Lang();
};

} // namespace Q4Controls
