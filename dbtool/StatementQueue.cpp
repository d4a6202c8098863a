/*
 * Keeps the upgrade's statements in order, with an empty text in slot 0 as the mark of an unused
 * queue.
 */
#include "StatementQueue.h"

#include <QStringList>

void StatementQueue::Reset()
{
    m_entries = {QueuedStatement()};
}

int StatementQueue::Append(const QueuedStatement& entry)
{
    if (IsEmpty()) {
        m_entries[0] = entry;
        return 0;
    }
    // The slot returned can serve as requiresSlot of a later entry.
    m_entries.append(entry);
    return int(m_entries.size()) - 1;
}

bool StatementQueue::IsEmpty() const
{
    return m_entries.isEmpty() || m_entries[0].text.isEmpty();
}

QStringList StatementQueue::Texts() const
{
    // A queue just reset gives a list with one empty text, not an empty list.
    QStringList texts;
    for (const QueuedStatement& e : m_entries)
        texts.append(e.text);
    return texts;
}
