#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Q4Controls {

// The program's collection of loaded forms: every screen from its Load
// until its accepted closing (the screen base adds and removes itself), the
// MDI host window included. A form that is destroyed leaves it on its own.
class Forms : public QObject
{
    Q_OBJECT
public:
    explicit Forms(QObject* parent = nullptr);

    qint32 Count() const;
    // The form at that position (0 first loaded), nullptr outside the list.
    QWidget* Item(qint32 index) const;
    bool contains(const QWidget* form) const;

    void add(QWidget* form);
    void remove(QWidget* form);

private:
    void dropDestroyed() const;
    mutable QList<QPointer<QWidget>> m_forms;
};

} // namespace Q4Controls
