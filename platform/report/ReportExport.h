#pragma once

#include "PrintPage.h"

#include <QString>
#include <QVector>

#include <memory>

class QTextDocument;

// The laid-out pages of a report as plain text and as HTML.
namespace ReportExport {

// A line per row of text on the page, its pieces at their columns (a
// column is an eighth of an inch), pages separated by form feeds.
QString plainText(const QVector<PrintPage>& pages);
// Every page as a block of its size with each mark where it lies.
QString html(const QVector<PrintPage>& pages, const QString& title);
// The pages as a rich-text document for the word processors' formats: a
// paragraph per row of text, its pieces at tab stops where they lie on the
// paper, in their fonts and colours; pictures in their rows; each page from
// a page break.
std::unique_ptr<QTextDocument> textDocument(const QVector<PrintPage>& pages);

} // namespace ReportExport
