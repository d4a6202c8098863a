/*
 * Gives a card at most one record lock at a time and tracks the held locks in one set for the
 * whole program. Take obtains the lock through RecLock and has Adopt record it; Release undoes
 * both. RunUnderLock consults the same set, so an action on a record a card already holds runs
 * under that card's lock.
 */
#include "CardLock.h"

#include "G.h"

#include "CAdo.h"
#include "Q4Error.h"
#include "TransactionScope.h"

#include <QSet>

namespace {

// The locks the program's cards hold.
QSet<CardLock*>& heldLocks()
{
    static QSet<CardLock*> locks;
    return locks;
}

} // namespace

CardLock::CardLock(QObject* card) : QObject(card)
{
    setObjectName(QStringLiteral("CardLock"));
}

CardLock::~CardLock()
{
    // Taken out first, so the set never keeps a pointer to a destroyed lock.
    heldLocks().remove(this);
    // A destructor must not throw: a lock the database no longer takes back
    // stays as this program's stamp, free for this computer once it ends.
    try {
        Release();
    } catch (...) {
    }
}

CardLock* CardLock::Of(QObject* card)
{
    if (auto* lock = card->findChild<CardLock*>(QStringLiteral("CardLock"), Qt::FindDirectChildrenOnly))
        return lock;
    return new CardLock(card);
}

bool CardLock::Take(const QString& sTable, qint32 nId)
{
    if (Held() && m_id == nId && m_table.compare(sTable, Qt::CaseInsensitive) == 0)
        return true;
    // The old lock goes before the new one is asked for; if that is refused, the card holds none.
    Release();
    if (nId <= 0)
        return true;
    if (!G::Ado().RecLock(sTable, nId, true, true))
        return false;
    Adopt(sTable, nId);
    return true;
}

void CardLock::Adopt(const QString& sTable, qint32 nId)
{
    m_table = sTable;
    m_id = nId;
    if (nId <= 0)
        return;
    heldLocks().insert(this);
    emit Adopted(nId);
}

void CardLock::Release()
{
    if (!Held())
        return;
    // The fields are cleared before the call, so they are copied first; if RecLock throws, this
    // object already counts as released.
    const QString table = m_table;
    const qint32 id = m_id;
    m_table.clear();
    m_id = 0;
    heldLocks().remove(this);
    G::Ado().RecLock(table, id, false, false);
}

QList<CardLock*> CardLock::AllHeld()
{
    // A copy, so ReleaseAll can loop over it while Release removes entries from the set.
    return heldLocks().values();
}

void CardLock::ReleaseAll()
{
    for (CardLock* lock : AllHeld()) {
        try {
            lock->Release();
        } catch (const Q4Error&) {
            // Leaving: the stamp left names this program, which is ending.
        }
    }
}

bool CardLock::RunUnderLock(const QString& sTable, qint32 nId, const std::function<bool()>& action)
{
    CAdo& ado = G::Ado();
    bool heldByCard = false;
    for (const CardLock* lock : AllHeld())
        heldByCard = heldByCard || (lock->Id() == nId && lock->Table().compare(sTable, Qt::CaseInsensitive) == 0);
    if (!heldByCard && !ado.RecLock(sTable, nId, true, true))
        return false;
    bool done = false;
    try {
        // The scope ends before the record is unlocked, on success and on an exception alike. An
        // action that returns false leaves without Commit.
        TransactionScope scope(ado);
        done = action();
        if (done)
            scope.Commit();
    } catch (...) {
        if (!heldByCard)
            ado.RecLock(sTable, nId, false, false);
        throw;
    }
    if (!heldByCard)
        ado.RecLock(sTable, nId, false, false);
    return done;
}
