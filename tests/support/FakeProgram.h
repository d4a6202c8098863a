#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A program the code under test starts, put where the code looks for it: a
// small shell script that records each call. Every call's arguments go to a
// file of their own in "<path>.calls/", and the last call's argument text
// (its arguments joined by blanks: the suite's command line is one) to
// "<path>.args", each written aside and renamed so a reader never finds one
// half written. The script stays when the object goes; another FakeProgram of
// the same folder and name reads the same calls.
//
// FirstOnPath puts the folder first on PATH until the object is destroyed,
// for a program the code finds on PATH, such as the desktop's "xdg-open".
class FakeProgram
{
public:
    enum Placement { InFolder, FirstOnPath };

    FakeProgram(const QString& folder, const QString& name, Placement placement = InFolder);
    ~FakeProgram();
    FakeProgram(const FakeProgram&) = delete;
    FakeProgram& operator=(const FakeProgram&) = delete;

    QString path() const { return m_path; }
    // Every call's arguments so far, oldest first.
    QList<QStringList> calls() const;
    // Waits (processing events) until there are that many calls or the time
    // is up; returns the calls.
    QList<QStringList> waitForCalls(int count = 1, int timeoutMs = 10000) const;
    // The argument text of the last call, after waiting up to the time for
    // one; empty when the program did not run. The wait processes no events,
    // so the screen under test stays as the call left it.
    QString argumentText(int timeoutMs = 2000) const;
    bool wasStarted() const { return !calls().isEmpty(); }
    // Forgets the calls recorded so far.
    void clear() const;

private:
    QString m_path;
    bool m_onPath = false;
    QByteArray m_savedPath;
};
