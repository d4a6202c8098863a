#pragma once

#include "AdoColumn.h"

class AdoRecordset;

// One column of a record set, reading and writing the current record.
class AdoField
{
public:
    AdoField(AdoRecordset* recordset, int index) : m_rs(recordset), m_index(index) {}

    QString Name() const;
    DataTypeEnum Type() const;
    qint32 DefinedSize() const;
    // Length of the current value: characters of a text, bytes of binary data.
    qint32 ActualSize() const;
    quint8 Precision() const;
    quint8 NumericScale() const;
    qint32 Attributes() const;
    const AdoColumn& column() const;

    // The value of the current record; Null is a QVariant holding nullptr.
    // Without a current record it raises error 3021.
    QVariant Value() const;
    // Writes the current record's value; the record set's Update stores it.
    void setValue(const QVariant& value);
    // The value as it was read, before an edit of the current record.
    QVariant OriginalValue() const;

    int index() const { return m_index; }

private:
    AdoRecordset* m_rs;
    int m_index;
};
