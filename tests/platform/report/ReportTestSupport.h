#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class CAdo;
class ReportEngine;

// A folder for the templates and files of one test.
class ReportFolder
{
public:
    ReportFolder();
    QString path(const QString& name) const;
    // Writes the text into the folder and returns its path.
    QString write(const QString& name, const QString& text) const;
    QString writeBytes(const QString& name, const QByteArray& bytes) const;
    // A small picture file (PNG by its content whatever the name).
    QString picture(const QString& name, const QColor& color) const;

private:
    QTemporaryDir m_dir;
};

// Opens the data object on a new database of the engine (0 embedded, 1 the
// test server); false when it could not.
bool openTestDatabase(CAdo& ado, int engine);

// The PDF the engine's report makes, as pdftotext reads it, and its pages.
struct PdfText
{
    int pages = 0;
    QString text;
};
PdfText renderPdf(ReportEngine& engine, const QString& pdfPath);
PdfText readPdf(const QString& pdfPath);
