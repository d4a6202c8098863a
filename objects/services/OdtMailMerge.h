#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// Letters from an OpenDocument text template (.odt or .ott) and a table of
// records, as a word processor's mail merge makes them: the body of the
// template once per record, in one new document, each letter beginning on a
// page of its own.
//
// How a template marks its fields (names match the record's columns without
// regard to case):
// - a database field of the word processor (text:database-display) whose
//   column is one of the records' columns becomes the value;
// - a name written between guillemets or braces, «Nombre» or {Nombre},
//   anywhere in the text of the body becomes the value. The placeholder
//   must lie in one run of equally formatted text (a word processor splits
//   a run where the formatting changes). A name that is no column is left
//   as it was written, so braces in ordinary text do no harm;
// - a "next record" field (text:database-next) moves the rest of the letter
//   on to the next record, for labels and lists of several records on one
//   page; a record number field (text:database-row-number) shows the number
//   of the record, counted from 1.
// A value is always text in the letter, never markup: "<", "&" and quotes
// come out as those characters; a line break in it becomes a line break of
// the letter, a tab a tab, and runs of blanks keep their length.
//
// Only the body (content.xml) is merged: fields in page headers and footers
// stay as written, since a header belongs to every letter at once. Names
// that must be unique in a document (tables, frames, sections, bookmarks,
// notes, list ids) get "_2", "_3", ... in the second and later letters.
class OdtMailMerge
{
public:
    struct Records
    {
        QStringList columns;
        QList<QStringList> rows; // one text per column
    };

    // Merges the template with the records into a new document written to
    // the device (open for writing and seekable). Raises error 53 for a
    // missing template, 75 for a package that cannot be read or written and
    // 5 for a file that is no text document or records without a row.
    static void merge(const QString& templatePath, const Records& records, QIODevice& output);

    // The merged body: the template's content.xml in, the document's out.
    static QByteArray mergeContent(const QByteArray& contentXml, const Records& records);
};
