/*
 * Keeps the loaded forms in the order they were added, through guarded pointers that turn null
 * when a form is destroyed. Each query first removes those null entries, so counts and positions
 * refer to living forms only; the collection does not own them.
 */
#include "Q4Controls/Forms.h"

namespace Q4Controls {

Forms::Forms(QObject* parent)
    : QObject(parent)
{
}

void Forms::dropDestroyed() const
{
    m_forms.removeIf([](const QPointer<QWidget>& form) { return form.isNull(); });
}

qint32 Forms::Count() const
{
    dropDestroyed();
    return static_cast<qint32>(m_forms.size());
}

QWidget* Forms::Item(qint32 index) const
{
    // Positions move up when an earlier form goes, so an index is valid only until the next
    // removal or destruction.
    dropDestroyed();
    return index >= 0 && index < m_forms.size() ? m_forms.at(index).data() : nullptr;
}

bool Forms::contains(const QWidget* form) const
{
    dropDestroyed();
    return std::any_of(m_forms.cbegin(), m_forms.cend(),
                       [form](const QPointer<QWidget>& held) { return held.data() == form; });
}

void Forms::add(QWidget* form)
{
    // A null or a form already held is ignored, so loading twice keeps the first position.
    if (form && !contains(form))
        m_forms.append(form);
}

void Forms::remove(QWidget* form)
{
    m_forms.removeIf([form](const QPointer<QWidget>& held) { return held.isNull() || held.data() == form; });
}

} // namespace Q4Controls
