/*
 * Gives the report tests a temporary folder to write templates and pictures in, a new database on
 * the chosen engine, and a way to read a report back as text. Rendering fills a PrintDocument,
 * writes it as a PDF and hands the file to the pdfinfo and pdftotext programs, which must be
 * installed for the page count and the text to be found.
 */
#include "ReportTestSupport.h"

#include "ReportEngine.h"

#include "CAdo.h"
#include "PrintDocument.h"
#include "PrintRenderer.h"
#include "TestDatabases.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

ReportFolder::ReportFolder() = default;

QString ReportFolder::path(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

QString ReportFolder::write(const QString& name, const QString& text) const
{
    return writeBytes(name, text.toUtf8());
}

QString ReportFolder::writeBytes(const QString& name, const QByteArray& bytes) const
{
    const QString p = path(name);
    // The name may contain subfolders, and QFile does not create them.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return p;
}

QString ReportFolder::picture(const QString& name, const QColor& color) const
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(color);
    const QString p = path(name);
    // The format is stated because Qt would otherwise choose it from the file's suffix.
    image.save(p, "PNG");
    return p;
}

bool openTestDatabase(CAdo& ado, int engine)
{
    ado.setLang(QStringLiteral("es"));
    if (engine == 0)
        return ado.Setup(0, TestDatabases::newSqliteFile());
    const QString db = TestDatabases::newPgDatabase();
    // An empty name means no database was made.
    if (db.isEmpty())
        return false;
    const auto s = TestDatabases::pgServer();
    return ado.Setup(1, db + QLatin1Char('|') + s.serverName(), s.user, s.password);
}

PdfText readPdf(const QString& pdfPath)
{
    PdfText out;
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdfPath});
    info.waitForFinished();
    // Without a match, the page count stays 0.
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = pages.match(QString::fromUtf8(info.readAllStandardOutput()));
    out.pages = m.hasMatch() ? m.captured(1).toInt() : 0;
    QProcess text;
    // The final dash sends the text to standard output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    text.waitForFinished();
    out.text = QString::fromUtf8(text.readAllStandardOutput());
    return out;
}

PdfText renderPdf(ReportEngine& engine, const QString& pdfPath)
{
    PrintDocument document;
    engine.Render(document);
    PrintRenderer(document).writePdf(pdfPath);
    return readPdf(pdfPath);
}
