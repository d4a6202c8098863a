#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class CardLock;
class CGrid;

// How a list opens a card: to look at a record (its bound fields read-only;
// the card refuses to save), to edit it under its lock, or for a new record.
enum eCardMode { cm_New = 0, cm_Edit = 1, cm_Consult = 2 };

// The opening of the cards of a list screen, shared by the list-and-card
// programs: one card of each kind at a time, opened under the record's lock,
// the lock recorded on the card and released when the card goes, and every
// card closed (so every lock released) on each way out of the program.
class ListCards : public QObject
{
    Q_OBJECT

public:
    // Makes the card of record nId (0 for a new record) opened in that mode;
    // the card starts on what it is given here, never on a program value.
    using CardFactory = std::function<QWidget*(qint32 nId, eCardMode mode)>;

    explicit ListCards(QWidget* list);
    ~ListCards() override;

    // Opens the card of that kind on record nId of sTable. A card of that
    // kind already open comes forward unchanged (nothing relocked). cm_Edit
    // on an existing record takes the lock first (CAdo::RecLock with its
    // message); refused, nothing opens and the result is False. cm_New and
    // cm_Consult take no lock; a new card takes its own at its first save.
    // makeCard receives the id (0 for cm_New) and the mode.
    bool Open(const QString& sKind, const QString& sTable, qint32 nId, eCardMode mode,
              const CardFactory& makeCard);

    // Opens the card of that kind from the grid's record events, on the id
    // of the selected row: a consultation to look at it, an edit under its
    // lock, an insertion for a new record (id 0), each card made by makeCard
    // on that id and mode; the event reports whether the card opened.
    void FollowRecordEvents(CGrid* gd, const QString& sKind, const QString& sTable, const CardFactory& makeCard);

    // The open card of that kind, or nullptr.
    QWidget* Card(const QString& sKind) const;
    bool AnyOpen() const;
    // The way a card was opened (cm_Edit for a widget no list opened).
    static eCardMode ModeOf(const QWidget* card);
    static void SetModeOf(QWidget* card, eCardMode mode);

    // Closes every open card now; each releases its lock.
    void CloseAll();

signals:
    // A card went: the record it last held (0 for a new one never saved)
    // and whether it was opened for a new record.
    void CardClosed(const QString& sKind, qint32 nId, bool bWasNew);

private:
    struct OpenCard
    {
        QPointer<QWidget> card;
        QPointer<CardLock> lock;
        qint32 lastId = 0;
        bool isNew = false;
    };

    void show(QWidget* card);
    static void makeReadOnly(QWidget* card);
    void bringForward(QWidget* card) const;
    void watch(const QString& kind, QWidget* card);

    QPointer<QWidget> m_list;
    QHash<QString, OpenCard> m_cards;
};
