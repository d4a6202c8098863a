#pragma once

#include "AdoColumn.h"

#include <QByteArray>

class AdoRecordset;

// The record-set persistence XML: a schema part that describes every field
// (s:AttributeType with its s:datatype) and a data part with one z:row per
// record, each value an attribute of the row. A Null value is an absent
// attribute, an empty text an empty one. Field names that cannot be XML
// attribute names are written as "c" and the field's number, with the real
// name beside them (rs:name). Documents of this schema written elsewhere are
// read too, whatever prefixes they bind to its namespaces.
class RowsetXml
{
public:
    // The fields and every record from the first to the last; the record
    // set is left after its last record. UTF-8, CR LF line ends.
    static QByteArray write(AdoRecordset& recordset);

    // The fields and rows of a document, with each value of the type its
    // field declares (a value that does not read as that type stays text).
    // A document that is not such XML raises Q4Error.
    static AdoResult read(const QByteArray& document);
};
