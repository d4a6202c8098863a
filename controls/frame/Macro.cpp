/*
 * Shows a modal window of numbered texts, one page of kRows at a time, and puts a chosen one into
 * the field it was opened for. ShowForField creates the window, lets Setup record the target and
 * runs it; Form_Load fills the first page. Edits live only in the boxes until savePage writes them
 * through MacroStore, which happens before changePage replaces them and in Form_QueryUnload. A
 * row's image or the Insert key leads to addMacro, which changes the target and unloads the
 * window.
 */
#include "Macro.h"

#include "Frm.h"
#include "ImageBox.h"
#include "PopupTitle.h"
#include "LibraryIniPath.h"
#include "MControls.h"
#include "MacroStore.h"
#include "ToolIcons.h"
#include "Twips.h"
#include "VbKeys.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Blanks off both ends, as the suite's trim does: line breaks stay.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

Macro::Macro(QWidget* parent)
    : ScreenDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Macro"));
    setModal(true);
    frm()->setStatusBar(false);
    frm()->setF12Windows(false);
    buildWindow();
}

void Macro::buildWindow()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    // Macro is a type selector here, so the border goes to this window and not to the text boxes,
    // whose object name is also "Macro".
    setStyleSheet(QStringLiteral("Macro { border: 1px solid #404040; }"));
    setMinimumSize(Twips::toPixelsX(this, 3915), Twips::toPixelsY(this, 3915));

    const QSize imageSize(Twips::toPixelsX(this, 240), Twips::toPixelsY(this, 240));
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    m_previous = new ImageBox(this);
    m_previous->setObjectName(QStringLiteral("PageMov"));
    m_previous->setProperty("Index", 0);
    m_previous->setToolTip(QStringLiteral("Página anterior [RePg]"));
    m_next = new ImageBox(this);
    m_next->setObjectName(QStringLiteral("PageMov"));
    m_next->setProperty("Index", 1);
    m_next->setToolTip(QStringLiteral("Página siguiente [AvPg]"));
    m_title = PopupTitle::create(this, QStringLiteral("Macros"), QStringLiteral("lblTitle"));
    m_title->installEventFilter(this);
    m_close = new ImageBox(this);
    m_close->setObjectName(QStringLiteral("TitleBarClose_NA"));
    // A QLabel has no click signal of its own, so the images pass their mouse events to
    // eventFilter.
    for (ImageBox* image : {m_previous, m_next, m_close}) {
        image->setFixedSize(imageSize);
        image->installEventFilter(this);
    }
    m_previous->setPicture(ToolIcons::pixmap(QStringLiteral("PagePrev"), imageSize, devicePixelRatioF()));
    m_next->setPicture(ToolIcons::pixmap(QStringLiteral("PageNext"), imageSize, devicePixelRatioF()));
    titleRow->addWidget(m_previous);
    titleRow->addWidget(m_next);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_close);
    outer->addLayout(titleRow);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("FraTabGrid"));
    frame->setProperty("Index", 0);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(Twips::toPixelsX(this, 15));
    grid->setVerticalSpacing(Twips::toPixelsY(this, 10));
    outer->addWidget(frame, 1);

    QFont numberFont(QStringLiteral("Arial Narrow"), 8);
    for (int i = 0; i < kRows; ++i) {
        // The label is more than decoration: loadPage and savePage take the macro's number from
        // its text, so it must stay a plain number.
        auto* number = new QLabel(twoDigits(i), frame);
        number->setObjectName(QStringLiteral("MacroNumero"));
        number->setProperty("Index", i);
        number->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        number->setFont(numberFont);
        PopupTitle::paint(number);
        number->setMinimumWidth(Twips::toPixelsX(this, 315));

        auto* choice = new ImageBox(frame);
        choice->setObjectName(QStringLiteral("imChoice"));
        choice->setProperty("Index", i);
        choice->setToolTip(QStringLiteral("Pegar esta macro [Ins]"));
        choice->setFixedSize(imageSize);
        choice->setPicture(ToolIcons::pixmap(QStringLiteral("MacroPaste"), imageSize, devicePixelRatioF()));
        choice->installEventFilter(this);

        auto* text = new QPlainTextEdit(frame);
        text->setObjectName(QStringLiteral("Macro"));
        text->setProperty("Index", i);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab leaves the box instead of typing a tab character into the macro.
        text->setTabChangesFocus(true);
        text->setMinimumWidth(Twips::toPixelsX(this, 3345));
        text->setFixedHeight(std::max(Twips::toPixelsY(this, 500), 2 * text->fontMetrics().lineSpacing() + 10));
        text->installEventFilter(this);

        auto* numberColumn = new QVBoxLayout;
        numberColumn->setSpacing(0);
        numberColumn->addWidget(number, 1);
        grid->addLayout(numberColumn, i, 0);
        grid->addWidget(choice, i, 1, Qt::AlignBottom);
        grid->addWidget(text, i, 2);
        // The three lists run in step: position i is the same row in each, and eventFilter and
        // addMacro rely on that.
        m_numbers << number;
        m_choices << choice;
        m_texts << text;
    }
}

// At most one target is set. For another kind of control, or null, both end up null and addMacro
// only closes the window.
void Macro::Setup(QWidget* control)
{
    m_targetText = qobject_cast<QLineEdit*>(control);
    m_targetCombo = m_targetText ? nullptr : qobject_cast<QComboBox*>(control);
}

// ------------------------------------------------------------ pages

void Macro::loadPage()
{
    const MacroStore store(LibraryIniPathOrOwn());
    for (int i = 0; i < kRows; ++i)
        m_texts.at(i)->setPlainText(store.read(m_numbers.at(i)->text().toInt()));
}

void Macro::savePage()
{
    const MacroStore store(LibraryIniPathOrOwn());
    for (int i = 0; i < kRows; ++i)
        store.write(m_numbers.at(i)->text().toInt(), m_texts.at(i)->toPlainText());
}

void Macro::changePage(int step)
{
    // Saving comes first because savePage files the boxes under the numbers the labels show now,
    // and loadPage then overwrites the boxes. A step past either end keeps the page, yet its texts
    // are still saved and the first row selected again.
    savePage();
    const int start = m_pageStart + step;
    if (start >= 0 && start <= kLastPageStart && start != m_pageStart) {
        m_pageStart = start;
        // The labels are renumbered before loadPage, which reads the macro numbers from them.
        for (int i = 0; i < kRows; ++i)
            m_numbers.at(i)->setText(twoDigits(m_pageStart + i));
        loadPage();
    }
    focusFirstRow();
}

void Macro::previousPage()
{
    changePage(-kRows);
}

void Macro::nextPage()
{
    changePage(kRows);
}

void Macro::focusFirstRow()
{
    m_texts.first()->setFocus();
    m_texts.first()->selectAll();
}

int Macro::focusedRow() const
{
    for (int i = 0; i < kRows; ++i) {
        if (m_texts.at(i)->hasFocus())
            return i;
    }
    return -1;
}

// The macro goes at the end of the target's text, whatever its caret, one
// blank after the text.
void Macro::addMacro(int row)
{
    const QString macro = m_texts.at(row)->toPlainText();
    if (m_targetText) {
        // The outer trim removes the joining blank when the field was empty: "" and "abc" give
        // "abc", while "x " and "abc" give "x abc".
        const QString text = trimBlanks(trimBlanks(m_targetText->text()) + QLatin1Char(' ') + macro);
        m_targetText->setText(text);
        m_targetText->setSelection(0, int(text.size()));
    } else if (m_targetCombo && m_targetCombo->isEditable()) {
        const QString text = trimBlanks(trimBlanks(m_targetCombo->currentText()) + QLatin1Char(' ') + macro);
        m_targetCombo->setEditText(text);
        if (QLineEdit* edit = m_targetCombo->lineEdit())
            edit->setSelection(0, int(text.size()));
    } else if (m_targetCombo) {
        // a list of fixed items takes the macro only when it is one of them
        const int at = m_targetCombo->findText(trimBlanks(macro));
        // findText gives -1 when no item matches; the selection then stays as it was.
        if (at >= 0)
            m_targetCombo->setCurrentIndex(at);
    }
    frm()->FormUnload();
}

// ------------------------------------------------------------ life cycle

void Macro::Form_Load()
{
    m_pageStart = 0;
    loadPage();
    connect(frm(), &Frm::evtKeyEscape, this, [this] { frm()->FormUnload(); });
}

void Macro::Form_Activate()
{
    m_texts.first()->setFocus();
}

void Macro::Form_QueryUnload(qint16& Cancel, qint16 UnloadMode)
{
    // Cancel stays untouched, so nothing here holds the window open, and the edits are stored
    // whatever the UnloadMode; this handler has no way of discarding them.
    savePage();
}

void Macro::Form_KeyDown(qint16& KeyCode, qint16& Shift)
{
    switch (KeyCode) {
    case VbKeys::vbKeyPageUp:
        KeyCode = 0;
        previousPage();
        break;
    case VbKeys::vbKeyPageDown:
        KeyCode = 0;
        nextPage();
        break;
    case VbKeys::vbKeyInsert:
        // Insert is consumed only while a macro box has the focus; otherwise focusedRow gives -1
        // and the key is left as it came.
        if (const int row = focusedRow(); row >= 0) {
            KeyCode = 0;
            addMacro(row);
        }
        break;
    default:
        break;
    }
}

bool Macro::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (auto* text = qobject_cast<QPlainTextEdit*>(watched); text && m_texts.contains(text)) {
        if (type == QEvent::FocusIn)
            text->selectAll();
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The event's own modifiers are handed on, so Shift+Return goes backwards. With
            // ReturnIsTab() off, keyAscii stays 13 and the box handles the key as a line break.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                qint16 keyAscii = VbKeys::vbKeyReturn;
                SendTabKey(text, keyAscii, frm()->ReturnIsTab(), key->modifiers());
                if (keyAscii == 0)
                    return true;
            }
        }
    }
    // The window has no system frame, so a press on the title starts the drag; the images wait for
    // the release.
    if (type == QEvent::MouseButtonPress && watched == m_title
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        frm()->FormDrag();
        return true;
    }
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_close) {
            frm()->FormUnload();
            return true;
        }
        if (watched == m_previous) {
            previousPage();
            return true;
        }
        if (watched == m_next) {
            nextPage();
            return true;
        }
        // For an object that is no ImageBox the cast gives null, which is not in the list, so
        // indexOf returns -1 and the event goes on to the base class.
        if (const int row = int(m_choices.indexOf(qobject_cast<ImageBox*>(watched))); row >= 0) {
            addMacro(row);
            return true;
        }
    }
    return ScreenDialog::eventFilter(watched, event);
}

void Macro::ShowForField(QWidget* form, QWidget* field)
{
    // The field's own window becomes the parent when no form is given. exec() returns only after
    // the dialog has closed, so it can live on the stack.
    Macro macro(form ? form : field ? field->window() : nullptr);
    macro.Setup(field);
    macro.exec();
}
