/*
 * Opens at most one card of each kind and keeps an entry for it in m_cards until the card is
 * destroyed. Open takes the record lock when editing, has the factory build the card, passes the
 * lock to the card's CardLock, then watches and shows the card. From there the Adopted signal
 * keeps the entry's id current, and the card's destroyed signal removes the entry and emits
 * CardClosed with that id. CloseAll and the destructor release the locks of the cards still held.
 */
#include "ListCards.h"

#include "CardLock.h"
#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "CAdo.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
const char* const modeProperty = "CardMode";
}

ListCards::ListCards(QWidget* list) : QObject(list), m_list(list)
{
    // Every way out of the program passes here before the widgets go.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ListCards::CloseAll);
}

ListCards::~ListCards()
{
    for (OpenCard& open : m_cards)
        if (open.lock)
            open.lock->Release();
}

bool ListCards::Open(const QString& sKind, const QString& sTable, qint32 nId, eCardMode mode,
                     const CardFactory& makeCard)
{
    if (QWidget* card = Card(sKind)) {
        bringForward(card);
        return true;
    }
    const bool locking = mode == cm_Edit && nId > 0;
    if (locking && !G::Ado().RecLock(sTable, nId, true, true))
        return false;
    const qint32 cardId = mode == cm_New ? 0 : nId;
    QWidget* card = nullptr;
    try {
        card = makeCard(cardId, mode);
    } catch (...) {
        // No card exists yet to hold the lock, so it is given back here before the error goes on
        // to the caller.
        if (locking)
            G::Ado().RecLock(sTable, nId, false, false);
        throw;
    }
    // The mode and the adopted lock must be in place before watch, which reads both to fill isNew
    // and lastId.
    SetModeOf(card, mode);
    if (locking)
        CardLock::Of(card)->Adopt(sTable, nId);
    watch(sKind, card);
    // No lock was adopted here to supply the id, so the opened one is stored: a card consulting
    // record 12 reports 12 in CardClosed unless a later Adopted replaces it.
    if (!locking)
        m_cards[sKind].lastId = cardId;
    show(card);
    if (mode == cm_Consult)
        makeReadOnly(card);
    return true;
}

void ListCards::FollowRecordEvents(CGrid* gd, const QString& sKind, const QString& sTable, const CardFactory& makeCard)
{
    const auto open = [this, gd, sKind, sTable, makeCard](eCardMode mode) {
        const qint32 id = mode == cm_New ? 0 : gd->nId();
        // Consulting and editing need a row with a positive id; without one the event reports
        // False and no card is made.
        if (mode != cm_New && id <= 0)
            return false;
        return Open(sKind, sTable, id, mode, makeCard);
    };
    connect(gd, &CGrid::evtRecConsult, this,
            [open](qint32, qint32, bool& RV_bSuccess) { RV_bSuccess = open(cm_Consult); });
    connect(gd, &CGrid::evtRecEdit, this, [open](qint32, qint32, bool& RV_bSuccess) { RV_bSuccess = open(cm_Edit); });
    connect(gd, &CGrid::evtRecInsert, this, [open](qint32, bool& RV_bSuccess) { RV_bSuccess = open(cm_New); });
}

// Every field bound to a column: texts stay readable and can be copied,
// the other controls are greyed.
void ListCards::makeReadOnly(QWidget* card)
{
    for (QWidget* control : card->findChildren<QWidget*>()) {
        if (control->property("Tag").toString().isEmpty())
            continue;
        // Labels and group boxes are left alone, because disabling a group box would also disable
        // the texts inside it.
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->setReadOnly(true);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
            plain->setReadOnly(true);
        else if (auto* rich = qobject_cast<QTextEdit*>(control))
            rich->setReadOnly(true);
        else if (!qobject_cast<QLabel*>(control) && !qobject_cast<QGroupBox*>(control))
            control->setEnabled(false);
    }
}

void ListCards::watch(const QString& kind, QWidget* card)
{
    OpenCard open;
    open.card = card;
    open.lock = CardLock::Of(card);
    open.lastId = open.lock->Id();
    open.isNew = ModeOf(card) == cm_New;
    m_cards.insert(kind, open);
    connect(open.lock, &CardLock::Adopted, this, [this, kind](qint32 nId) {
        if (m_cards.contains(kind) && nId > 0)
            m_cards[kind].lastId = nId;
    });
    connect(card, &QObject::destroyed, this, [this, kind, card]() {
        const auto it = m_cards.find(kind);
        // QPointer is already null when destroyed is emitted, so a null entry is this card's own.
        // A non-null pointer to another widget means a newer card has taken the kind, and its
        // entry must stay.
        if (it == m_cards.end() || (it->card && it->card != card))
            return;
        const qint32 id = it->lastId;
        const bool wasNew = it->isNew;
        // The values are copied and the entry erased before the signal, so a slot may open a card
        // of the same kind at once.
        m_cards.erase(it);
        emit CardClosed(kind, id, wasNew);
    });
}

QWidget* ListCards::Card(const QString& sKind) const
{
    const auto it = m_cards.constFind(sKind);
    return it == m_cards.constEnd() ? nullptr : it->card.data();
}

bool ListCards::AnyOpen() const
{
    for (const OpenCard& open : m_cards)
        if (open.card)
            return true;
    return false;
}

eCardMode ListCards::ModeOf(const QWidget* card)
{
    const QVariant mode = card ? card->property(modeProperty) : QVariant();
    return mode.isValid() ? eCardMode(mode.toInt()) : cm_Edit;
}

void ListCards::SetModeOf(QWidget* card, eCardMode mode)
{
    card->setProperty(modeProperty, int(mode));
}

void ListCards::CloseAll()
{
    // Works on a copy, because deleting a card runs the destroyed handler, which erases from
    // m_cards and would invalidate the iteration.
    const QList<OpenCard> open = m_cards.values();
    for (const OpenCard& entry : open) {
        if (!entry.card)
            continue;
        QWidget* target = entry.card;
        if (auto* window = qobject_cast<QMdiSubWindow*>(target->parentWidget()))
            target = window;
        target->close();
        // A card that refused to close still gives its lock back.
        if (entry.lock)
            entry.lock->Release();
        // Closing with WA_DeleteOnClose only schedules the deletion; deleting here destroys the
        // card, and any window around it, before CloseAll returns.
        delete target;
    }
}

void ListCards::show(QWidget* card)
{
    card->setAttribute(Qt::WA_DeleteOnClose);
    Mainform* host = m_list ? qobject_cast<Mainform*>(m_list->window()) : nullptr;
    if (host)
        host->ShowScreen(card);
    else
        card->show();
    bringForward(card);
}

void ListCards::bringForward(QWidget* card) const
{
    if (auto* window = qobject_cast<QMdiSubWindow*>(card->parentWidget())) {
        if (window->mdiArea())
            window->mdiArea()->setActiveSubWindow(window);
        window->raise();
        return;
    }
    card->raise();
    card->activateWindow();
}
