#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <stdexcept>
#include <utility>

// A screen's widgets as a test reaches them: by the object names of its
// form file, as the user's keys and clicks do, not through members of the
// screen's class.
namespace TestWidgets {

namespace detail {

[[noreturn]] inline void missing(const QObject* parent, const char* name, int index)
{
    QString what = QStringLiteral("no widget \"%1\"").arg(QString::fromUtf8(name));
    if (index >= 0)
        what += QStringLiteral(" of index %1").arg(index);
    what += QStringLiteral(" of the wanted kind in ")
            + (parent ? parent->objectName() : QStringLiteral("(no parent)"));
    throw std::logic_error(what.toStdString());
}

} // namespace detail

// The child of that object name anywhere below parent; one that is missing
// or of another kind throws, which fails the test with the name it sought.
template <typename T = QWidget>
T* child(const QObject* parent, const char* name)
{
    T* found = parent ? parent->findChild<T*>(QString::fromUtf8(name)) : nullptr;
    if (!found)
        detail::missing(parent, name, -1);
    return found;
}

template <typename T = QWidget>
T* child(const QObject& parent, const char* name)
{
    return child<T>(&parent, name);
}

// A screen held by a smart pointer (std::unique_ptr, QPointer).
template <typename T = QWidget, typename Holder, typename = decltype(std::declval<const Holder&>().get())>
T* child(const Holder& holder, const char* name)
{
    return child<T>(holder.get(), name);
}

// A member of a control array: the children share the name and tell
// themselves apart by their "Index" property.
template <typename T = QWidget>
T* child(const QObject* parent, const char* name, int index)
{
    if (parent) {
        const QList<T*> all = parent->findChildren<T*>(QString::fromUtf8(name));
        for (T* candidate : all) {
            if (candidate->property("Index").toInt() == index)
                return candidate;
        }
    }
    detail::missing(parent, name, index);
}

template <typename T = QWidget>
T* child(const QObject& parent, const char* name, int index)
{
    return child<T>(&parent, name, index);
}

template <typename T = QWidget, typename Holder, typename = decltype(std::declval<const Holder&>().get())>
T* child(const Holder& holder, const char* name, int index)
{
    return child<T>(holder.get(), name, index);
}

} // namespace TestWidgets
