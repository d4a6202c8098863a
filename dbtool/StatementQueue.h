#pragma once

#include <QString>
#include <QVector>

// One entry of the upgrade's statement queue: a statement text (one or more
// statements separated by ";") or a note that records a setting row that
// already existed.
struct QueuedStatement
{
    QString text;
    // A value the entry carries that must never reach the log (a password).
    QString secret;
    // The slot whose statement must have succeeded before this one runs, or
    // -1. A column is only dropped after its values were copied.
    int requiresSlot = -1;
    // A note for the log, never run.
    bool note = false;
};

// The ordered list of statements that the upgrade steps append to and the
// upgrade run executes. A reset queue holds one empty slot 0; the first
// append fills it, every later one adds a slot at the end.
class StatementQueue
{
public:
    StatementQueue() { Reset(); }

    void Reset();
    // Appends by the rule above and returns the slot the entry went into.
    int Append(const QueuedStatement& entry);
    int Append(const QString& text) { return Append(QueuedStatement{text, QString(), -1, false}); }

    // Slot 0 is still empty: nothing was queued since the reset.
    bool IsEmpty() const;
    int Count() const { return int(m_entries.size()); }
    const QueuedStatement& At(int slot) const { return m_entries[slot]; }
    QStringList Texts() const;

private:
    QVector<QueuedStatement> m_entries;
};
