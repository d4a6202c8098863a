#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// One running program of the suite as its registry entry shows it. A
// program has one entry, for its main window, and the process id is what
// names that window to other programs.
struct SuiteWindowEntry
{
    qint64 pid = 0;
    QString program;          // file name of its executable
    QString folder;           // the folder of its executable; empty when not known
    QString title;            // its main window's title
    qint64 lastActivated = 0; // ms since the epoch when it was last the active program
    QStringList listening;    // captions of its windows that take messages
};

// The window list of the suite's own programs. The desktop has no list of
// every program's windows to walk, so each program of the suite registers
// itself (SuiteProgram) in a folder of the user's runtime directory that
// only the user can enter: a small file per process with its id, name and
// title, and a local socket through which it takes requests to come to the
// front or to close. Entries of processes that have ended are skipped and
// removed by whoever comes across them.
class SuiteWindows
{
public:
    // <user runtime directory>/orvela, created with owner-only rights.
    static QString registryFolder();

    // Every live entry, the program active most recently first (what stands
    // in for the order of the windows on the desktop).
    static QList<SuiteWindowEntry> runningPrograms();
    static std::optional<SuiteWindowEntry> runningProgram(qint64 pid);

    // Delivers a request to the program; False when no live program of the
    // suite has that process id or it could not be reached. Requests to this
    // very process are handled from its event loop, as they would be when
    // they came from outside.
    static bool requestActivation(qint64 pid);
    static bool requestClose(qint64 pid);

    // Short texts between programs of the suite. The text goes to the
    // program one of whose listening windows has exactly this caption (the
    // most recently active one when several have); True when that program
    // stored it. A text of more than maxMessageBytes() in UTF-8 is refused
    // here, and the receiver drops one; a receiver takes a text only from a
    // process of the same user with a live entry of its own. A text for a
    // window of this very process is stored at once.
    static bool sendMessage(const QString& caption, const QString& text);
    static constexpr int maxMessageBytes() { return 254; }

    // The environment for a program about to be started, asking it to show
    // its main window in that show state (0 hidden, 1 normal, 2 minimized,
    // 3 maximized, 4 normal without focus, 6 minimized without focus). Only
    // programs of the suite read it; others simply ignore it.
    static QProcessEnvironment environmentWithShowState(int showState);
    static const char* showStateVariable() { return "ORVELA_SHOW_STATE"; }
};
