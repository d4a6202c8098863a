#pragma once

#include <QVariant>

// Variants keep the two "no value" states apart: Empty (never assigned) is an
// invalid QVariant; Null (a database NULL) is a QVariant holding nullptr.
inline QVariant vbNull() { return QVariant::fromValue(nullptr); }
inline bool vbIsNull(const QVariant& v) { return v.metaType().id() == QMetaType::Nullptr; }
inline bool vbIsEmpty(const QVariant& v) { return !v.isValid(); }

// Whether a variant holds a whole number of any of Qt's integer types.
inline bool vbIsWholeNumberType(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Whether a variant holds a number of one of the integer or floating types.
inline bool vbIsNumberType(const QVariant& v)
{
    const int id = v.metaType().id();
    return vbIsWholeNumberType(v) || id == QMetaType::Double || id == QMetaType::Float;
}
