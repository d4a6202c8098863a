/*
 * Answers for one column through its record set and holds no value itself: descriptions come from
 * the record set's columns, values from the row at its current position, and writes go to
 * setFieldValue. A field therefore follows the record set as it moves.
 */
#include "AdoField.h"

#include "AdoRecordset.h"

#include <QByteArray>

const AdoColumn& AdoField::column() const
{
    return m_rs->m_columns[m_index];
}

QString AdoField::Name() const { return column().name; }
DataTypeEnum AdoField::Type() const { return column().type; }
qint32 AdoField::DefinedSize() const { return column().definedSize; }
quint8 AdoField::Precision() const { return column().precision; }
quint8 AdoField::NumericScale() const { return column().numericScale; }
qint32 AdoField::Attributes() const { return column().attributes; }

QVariant AdoField::Value() const
{
    // Must come before the lookup, which indexes the rows by the current position.
    m_rs->requireCurrent();
    return m_rs->m_rows[m_rs->m_position][m_index];
}

void AdoField::setValue(const QVariant& value)
{
    m_rs->setFieldValue(m_index, value);
}

QVariant AdoField::OriginalValue() const
{
    return m_rs->originalFieldValue(m_index);
}

qint32 AdoField::ActualSize() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QByteArray)
        return qint32(v.toByteArray().size());
    if (v.metaType().id() == QMetaType::QString)
        return qint32(v.toString().size());
    // Other types have no length of their own.
    return DefinedSize();
}
