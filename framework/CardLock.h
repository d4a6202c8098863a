#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The record lock a card holds: taken by its opener (or by the card itself at
// the first save of a new record), released when the card goes, whichever
// way it goes. The locks held make the program's set, which the program's
// end gives back as well (G::EndProgram leaves without closing windows).
class CardLock : public QObject
{
    Q_OBJECT

public:
    explicit CardLock(QObject* card);
    ~CardLock() override;

    // The lock of a card, made with the card on first use.
    static CardLock* Of(QObject* card);

    // Takes the lock through CAdo::RecLock (with its message when refused);
    // a held lock of another record is released first. False when refused.
    bool Take(const QString& sTable, qint32 nId);
    // Records a lock the opener already took.
    void Adopt(const QString& sTable, qint32 nId);
    // Releases the lock held, if any.
    void Release();

    bool Held() const { return m_id > 0; }
    // Every lock the program's cards hold now.
    static QList<CardLock*> AllHeld();
    // Gives back every lock held, on the way out of the program. A lock the
    // database no longer takes back stays as this program's stamp, which
    // holds nothing once the program has ended (for the programs of this
    // computer; others need the settings program's lock clearing).
    static void ReleaseAll();
    QString Table() const { return m_table; }

    // An action on a record that no card of this program holds (a deletion
    // or a deactivation from a list or a grid): the record's lock taken for
    // its time, its writes in one TransactionScope, committed when it
    // returns True and rolled back when it returns False or raises, the lock
    // given back either way. When another computer holds the lock, its
    // message is shown and nothing runs: False. A card of this program open
    // on the record already holds the lock: the action runs under it and
    // leaves it held. An error of the action is raised after the rollback.
    static bool RunUnderLock(const QString& sTable, qint32 nId, const std::function<bool()>& action);
    qint32 Id() const { return m_id; }

signals:
    // A lock is recorded (taken or adopted) for record nId.
    void Adopted(qint32 nId);

private:
    QString m_table;
    qint32 m_id = 0;
};
