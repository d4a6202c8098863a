#pragma once

#include <QVariant>

// Variants keep the two "no value" states apart: Empty (never assigned) is an
// invalid QVariant; Null (a database NULL) is a QVariant holding nullptr.
inline QVariant vbNull() { return QVariant::fromValue(nullptr); }
inline bool vbIsNull(const QVariant& v) { return v.metaType().id() == QMetaType::Nullptr; }
inline bool vbIsEmpty(const QVariant& v) { return !v.isValid(); }
