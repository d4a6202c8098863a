#pragma once

#include "FakeProgram.h"
#include "ProgramEnded.h"
#include "Viewer.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

// A session of a program for the viewer: an install root of its own with
// Exe, Data/Reports and Export, the data object on a new database of the
// engine, the session globals pointing there, the messages the program
// shows collected, and the end of the program turned into an exception.
class ViewerSession
{
public:
    using ProgramEnded = ::ProgramEnded;

    explicit ViewerSession(int engine = 0, const QString& lang = QStringLiteral("es"));
    ~ViewerSession();

    QString root() const { return m_root.path(); }
    QString reports() const { return G_reports; }
    QString writeTemplate(const QString& name, const QString& xml, bool custom = false) const;
    void installSuiteTemplates() const;
    void installLogo() const;
    // A FakeProgram of that name in Exe.
    void installRecorder(const QString& name);
    QString recordedCommandLine(const QString& name) const;
    QString picture(const QString& name) const;

    // Runs the call with the window open, `whileOpen` inside it, then
    // closes the window; true when the window was shown.
    bool showXml(Viewer& viewer, QString& file, const QStringList& subreports, const QStringList& sql,
                 const QStringList& labels = {}, const QStringList& values = {},
                 const std::function<void()>& whileOpen = {});

    // The notices shown since the last call, each "title - text".
    QStringList takeNotices();

    // The tables of the client sheet and the invoice, with a few rows.
    void createClientAndInvoiceTables();

private:
    QTemporaryDir m_root;
    QString G_reports;
    std::map<QString, std::unique_ptr<FakeProgram>> m_programs;
};

// The lines of a report's plain text that hold something, each with its
// blanks run together.
QStringList lines(const QString& text);
