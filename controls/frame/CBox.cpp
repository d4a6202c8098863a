/*
 * Makes a form control behave by its name: the last two letters pick a style, and the style
 * decides look, key filters, help text and pop-up window. Setup ties the box to the control,
 * connects signals and installs it as event filter, so focus, keys and mouse pass through
 * eventFilter before the control sees them. A typed character can be changed or swallowed on the
 * way; leaving the field, or a text written by the program, runs the formatting of leavingSteps.
 * textChanged tells typing from program writes by flags that the key and edit steps set
 * beforehand.
 */
#include "CBox.h"

#include "CBoxPopups.h"
#include "ControlWalkers.h"
#include "DrawnControls.h"
#include "Frm.h"
#include "MControls.h"
#include "PictureBox.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"
#include "TextListOps.h"
#include "Twips.h"
#include "VbKeys.h"

#include "DesktopOpener.h"
#include "FormControl.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

using namespace VbKeys;

namespace {

struct StyleSuffix
{
    const char* suffix;
    eCBoxStyle style;
};

constexpr StyleSuffix kStyles[] = {
    {"BT", S_BT}, {"BI", S_BI}, {"FR", S_FR}, {"DW", S_DW}, {"TX", S_TX}, {"SR", S_SR},
    {"SN", S_SN}, {"SC", S_SC}, {"LD", S_LD}, {"SD", S_SD}, {"NU", S_NU}, {"PN", S_PN},
    {"PT", S_PT}, {"MN", S_MN}, {"DE", S_DE}, {"HM", S_HM}, {"HW", S_HW}, {"HR", S_HR},
};

// Ignores case and falls back to S_TX. txtCode ends in DE and so gets S_DE, while txtName ends in
// ME, which the table lacks, and becomes S_TX.
eCBoxStyle styleOf(const QString& suffix)
{
    const QString upper = suffix.toUpper();
    for (const StyleSuffix& s : kStyles) {
        if (upper == QLatin1String(s.suffix))
            return s.style;
    }
    return S_TX;
}

// The light blue of the focused field.
const QColor kFocusColor(192, 192, 255);
// A line edit's length when nothing limits it.
constexpr int kNoLengthLimit = 32767;

// The low byte is red and the third byte blue, the reverse of the usual RGB order: 255 gives pure
// red and 0xFF0000 pure blue.
QColor fromVbColor(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// A focus that goes to a pop-up list, a menu or another window comes back
// to the field: it neither leaves nor enters it.
bool staysInField(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

void setBase(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

// The character steps run for typed characters, not for Ctrl chords (copy,
// paste, ...), which the control handles itself.
bool isTypedCharacter(qint16 code, Qt::KeyboardModifiers modifiers)
{
    if (code == vbKeyReturn)
        return true;
    if (modifiers & Qt::ControlModifier)
        return false;
    // Character codes are held in 16 signed bits, so those from 0x8000 up are negative: U+AC00
    // (44032) arrives as -21504. They are typed text too, and keyPressed turns such a code back
    // with ushort before inserting it.
    return code == vbKeyBack || code >= 32 || code < 0;
}

// Shift, Ctrl and Alt type nothing of their own.
bool isModifierKey(qint16 keyCode)
{
    return keyCode == vbKeyShift || keyCode == vbKeyControl || keyCode == vbKeyMenu;
}

} // namespace

CBox::CBox(QObject* parent)
    : QObject(parent)
{
}

// ------------------------------------------------------------------ set-up

QVariant CBox::Setup(QWidget* oFormCurrent, QWidget* Ctl)
{
    m_form = oFormCurrent;
    m_control = Ctl;
    if (!Ctl)
        return QVariant();
    if (m_form)
        m_form->installEventFilter(this);
    sControlName = Ctl->objectName();
    sControlType = ControlWalkers::TypeName(Ctl);
    bSelText = true;

    const QString suffix = sControlName.right(2);
    m_combo = qobject_cast<QComboBox*>(Ctl);
    const QString upperSuffix = suffix.toUpper();
    // A combo with a fixed list and the suffix SR or SN is left as it is: no signals, no style, no
    // help text.
    if (m_combo && !m_combo->isEditable() && (upperSuffix == QLatin1String("SR") || upperSuffix == QLatin1String("SN")))
        return QVariant();

    switch (FormControl::kindOf(Ctl)) {
    case FormControl::TextBox: m_kind = TextBox; break;
    case FormControl::Label: m_kind = Label; break;
    case FormControl::ComboBox: m_kind = ComboBox; break;
    case FormControl::CheckBox: m_kind = CheckBox; break;
    case FormControl::OptionButton: m_kind = OptionButton; break;
    case FormControl::PictureBox: m_kind = PictureBoxKind; break;
    case FormControl::ListBox: m_kind = ListBox; break;
    default: m_kind = NoEvents; break;
    }
    // A control with an index of zero or more gets its kind but neither signals nor a style from
    // here.
    if (FormControl(Ctl).index() >= 0)
        return QVariant();
    // Signals go first, so that the text appearanceStep may write into a decimal field already
    // passes through textChanged, and so that connectEvents has taken over the length limit before
    // that text comes in.
    if (m_kind != NoEvents)
        connectEvents();
    styleStep(suffix);
    return QVariant();
}

void CBox::connectEvents()
{
    m_control->installEventFilter(this);
    if (auto* edit = qobject_cast<QLineEdit*>(m_control.data())) {
        // The field's own limit would cut a paste without a word: the box
        // keeps the limit and cuts what the user puts in itself.
        if (edit->maxLength() < kNoLengthLimit) {
            // A field limited to 10 characters ends with m_columnLimit at 10 and the widget at
            // 32767. From then on characterSteps, userEdited and textChanged enforce the 10.
            m_columnLimit = edit->maxLength();
            edit->setMaxLength(kNoLengthLimit);
        }
        m_lastText = edit->text();
        // For one edit by the user Qt emits textEdited before textChanged. userEdited depends on
        // this: it marks the edit as the user's before textChanged asks.
        connect(edit, &QLineEdit::textEdited, this, &CBox::userEdited);
        connect(edit, &QLineEdit::textChanged, this, &CBox::textChanged);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_control.data()))
        connect(plain, &QPlainTextEdit::textChanged, this, &CBox::textChanged);
    else if (auto* rich = qobject_cast<QTextEdit*>(m_control.data()))
        connect(rich, &QTextEdit::textChanged, this, &CBox::textChanged);
    else if (m_combo) {
        connect(m_combo, &QComboBox::editTextChanged, this, &CBox::comboChanged);
        // activated comes only from a choice by the user, so an index set by the program makes no
        // Click. The list box below uses currentRowChanged, which also fires when the program
        // moves the row.
        connect(m_combo, qOverload<int>(&QComboBox::activated), this, &CBox::clicked);
        // The combo's list and line edit get the mouse; the combo its keys.
        followComboList();
        if (m_combo->lineEdit())
            m_combo->lineEdit()->installEventFilter(this);
    } else if (auto* button = qobject_cast<QAbstractButton*>(m_control.data()))
        connect(button, &QAbstractButton::clicked, this, &CBox::clicked);
    else if (auto* list = qobject_cast<QListWidget*>(m_control.data()))
        connect(list, &QListWidget::currentRowChanged, this, &CBox::clicked);
    else if (auto* label = qobject_cast<QLabel*>(m_control.data()))
        m_labelText = label->text();
}

// A combo makes its list on first asking, most of them only when the list
// first drops down; building it for every combo of a form is much of the
// form's set-up. The list is followed once it is there: now, or when the
// combo polishes it on its first showing (before the list shows).
void CBox::followComboList()
{
    if (m_comboView)
        return;
    m_comboView = m_combo->findChild<QAbstractItemView*>();
    if (m_comboView)
        m_comboView->installEventFilter(this);
}

void CBox::styleStep(const QString& suffix)
{
    m_style = styleOf(suffix);
    switch (m_style) {
    case S_TX:
        // S_TX is also the fallback for unknown suffixes, so the letters themselves are tested: a
        // box ending in ME works as S_TX but shows no macro hint.
        if (m_kind == TextBox && suffix.toUpper() == QLatin1String("TX"))
            sControlHelp = QStringLiteral("F12: Macros");
        break;
    case S_SR:
    case S_SN: sControlHelp = QStringLiteral("Tipeo: Búsqueda"); break;
    case S_LD: sControlHelp = QStringLiteral("F12: Calendario"); break;
    case S_MN: sControlHelp = QStringLiteral("F12: Calculadora"); break;
    case S_HM: sControlHelp = QStringLiteral("DobleClick: Outlook"); break;
    case S_HW: sControlHelp = QStringLiteral("DobleClick: Explorer"); break;
    default: break;
    }
    appearanceStep();
}

// What a style changes here, undoAppearance has to take back, so a new style with a look of its
// own needs a branch in both.
void CBox::appearanceStep()
{
    auto* box = qobject_cast<PictureBox*>(m_control.data());
    auto* edit = qobject_cast<QLineEdit*>(m_control.data());
    switch (m_style) {
    case S_BT:
        if (box) {
            box->setFocusPolicy(Qt::StrongFocus);
            drawButton(false, false);
        }
        m_buttonDown = false;
        break;
    case S_BI:
        if (box) {
            box->setFocusPolicy(Qt::StrongFocus);
            if (QWidget* container = box->parentWidget())
                box->setBackColor(container->palette().color(QPalette::Window));
            setPictureBorder(0);
        }
        break;
    case S_FR:
    case S_DW:
        // Clears only the tab bit. StrongFocus (11) becomes 10, so the control is skipped by the
        // Tab key but can still be clicked into focus.
        m_control->setFocusPolicy(Qt::FocusPolicy(m_control->focusPolicy() & ~Qt::TabFocus));
        break;
    case S_NU:
    case S_PN:
    case S_PT:
    case S_MN:
    case S_DE:
        if (edit) {
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (m_style != S_NU) {
                // Three decimals for S_PT, two for S_PN, S_MN and S_DE; a whole-number field
                // (S_NU) is aligned right but keeps its text.
                const float decimals = m_style == S_PT ? 3 : 2;
                edit->setText(Q4Controls::MTasks::Fmt_Nu(edit->text(), decimals).toString());
            }
        }
        break;
    case S_HM:
    case S_HW: {
        QPalette p = m_control->palette();
        p.setColor(QPalette::Text, QColor(0, 0, 255));
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        m_control->setPalette(p);
        QFont f = m_control->font();
        f.setUnderline(true);
        m_control->setFont(f);
        break;
    }
    default:
        break;
    }
}

// Works from the style still in m_style, so it has to run before styleStep sets the new one. It
// goes to fixed values (black text, left alignment, tab focus on), not to what the control had
// before Setup.
void CBox::undoAppearance()
{
    auto* box = qobject_cast<PictureBox*>(m_control.data());
    switch (m_style) {
    case S_BT:
        if (box)
            box->Cls();
        break;
    case S_BI:
        if (box) {
            box->setBackColor(DrawnControls::ButtonFace());
            setPictureBorder(1);
        }
        break;
    case S_FR:
    case S_DW:
        m_control->setFocusPolicy(Qt::FocusPolicy(m_control->focusPolicy() | Qt::TabFocus));
        break;
    case S_NU:
    case S_PN:
    case S_PT:
    case S_MN:
    case S_DE:
        if (auto* edit = qobject_cast<QLineEdit*>(m_control.data()))
            edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        else if (auto* label = qobject_cast<QLabel*>(m_control.data()))
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case S_HM:
    case S_HW: {
        QPalette p = m_control->palette();
        p.setColor(QPalette::Text, QColor(0, 0, 0));
        p.setColor(QPalette::WindowText, QColor(0, 0, 0));
        m_control->setPalette(p);
        QFont f = m_control->font();
        f.setUnderline(false);
        m_control->setFont(f);
        break;
    }
    default:
        break;
    }
}

QVariant CBox::Style(const QString& sNewStyle)
{
    if (!m_control)
        return QVariant();
    undoAppearance();
    // Clearing the text raises textChanged while the old style is still in m_style. Marked as
    // typing, the change does not go through leavingSteps, which would format the empty field by
    // the old style.
    m_typing = true;
    TextControl(m_control).setText(QString());
    styleStep(sNewStyle.right(2));
    return QVariant();
}

void CBox::setBorderStyle(qint16 value)
{
    if (m_control && ControlWalkers::BorderApply(m_control, eBorderForm(value)))
        m_borderStyle = value;
}

// Builds one text with bars between the parts: Click on a control named txtCity with the
// parameters 3 and A gives txtCity|Click|3|A. The result is false in all cases.
bool CBox::Evt_Set(const QString& sEventName, const QVariantList& vParam)
{
    QString item = sControlName + QLatin1Char('|') + sEventName;
    for (const QVariant& v : vParam)
        item += QLatin1Char('|') + v.toString();
    Evt = item;
    return false;
}

QVariant CBox::Cb_GetItemData()
{
    return qint32(Q4Controls::MTasks::ListItemDataGet(m_control));
}

void CBox::setCb_SetHeight(qint32 value)
{
    ComboDropRowsSet(m_combo, value);
}

void CBox::setCb_SetWidth(qint32 value)
{
    ComboDropWidthSet(m_combo, value);
}

void CBox::setLb_TabStops(const QString& value)
{
    if (auto* list = qobject_cast<QListWidget*>(m_control.data()))
        TextListOps::ListTabStopsSet(list, value);
}

void CBox::setLb_HorizontalScrollBar(qint32 value)
{
    if (auto* list = qobject_cast<QListWidget*>(m_control.data()))
        TextListOps::ListHorizontalExtentSet(list, value);
}

// ------------------------------------------------------------------ events

bool CBox::eventFilter(QObject* watched, QEvent* event)
{
    // The control can be destroyed before this object, and events for the form may still arrive
    // then.
    if (!m_control)
        return false;
    if (watched == m_form) {
        // A resize can change how the text wraps and so the number of lines it fills, so the limit
        // is applied again.
        if (event->type() == QEvent::Resize && m_style == S_TX && nTbLines > 0 && m_kind == TextBox)
            TextListOps::TextLinesLimit(m_control, nTbLines);
        return false;
    }
    if (m_comboView && watched == m_comboView) {
        if (event->type() == QEvent::Show)
            paintFocus(true);
        return false;
    }
    if (m_combo && watched == m_combo && event->type() == QEvent::ChildPolished) {
        followComboList();
        return false;
    }
    // From the line edit inside a combo only mouse events are used. Its focus and keys are left
    // out because the combo itself gets them, and a step would otherwise run twice.
    const bool onLineEditOfCombo = m_combo && watched == m_combo->lineEdit();
    if (watched != m_control && !onLineEditOfCombo)
        return false;

    switch (event->type()) {
    case QEvent::FocusIn:
        if (!onLineEditOfCombo)
            gotFocus(static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::FocusOut:
        if (!onLineEditOfCombo && !staysInField(static_cast<QFocusEvent*>(event)->reason()))
            lostFocus();
        break;
    case QEvent::KeyPress:
        if (!onLineEditOfCombo)
            return keyPressed(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::KeyRelease:
        if (!onLineEditOfCombo)
            keyReleased(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
        if (m_kind == PictureBoxKind)
            return pictureMouse(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_kind == PictureBoxKind)
            return pictureMouse(mouse);
        // A click is a left button let go inside the control, so a press dragged off it and
        // released outside counts for nothing.
        if ((m_kind == TextBox || m_kind == Label) && mouse->button() == Qt::LeftButton
            && static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint()))
            clicked();
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (m_kind == TextBox || m_kind == ComboBox)
            doubleClicked();
        break;
    case QEvent::Paint:
        // QLabel has no signal for a changed text, so the next repaint is where a new caption gets
        // noticed and formatted.
        if (m_kind == Label)
            labelChanged();
        else if (m_kind == PictureBoxKind && m_pictureBorder > 0) {
            // The box paints itself, then its single border over it.
            static_cast<QObject*>(m_control.data())->event(event);
            QPainter painter(m_control.data());
            painter.setPen(m_control->palette().color(QPalette::WindowText));
            // With a one-pixel pen drawRect covers one pixel more than the rectangle's size each
            // way, so a box of 100 by 20 needs 99 by 19 to show its right and bottom lines.
            painter.drawRect(m_control->rect().adjusted(0, 0, -1, -1));
            // The direct event() call above went past the event filters and has painted the box;
            // letting the event go on would paint it again over the border.
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void CBox::gotFocus(Qt::FocusReason reason)
{
    if (staysInField(reason))
        return;
    // A key pressed in the field before, such as the Tab that led here, is released in this one.
    // With the set empty, keyReleased ignores that release.
    m_keysDown.clear();
    switch (m_kind) {
    case TextBox: {
        bTxtChangedByUsr = false;
        paintFocus(true);
        TextControl field(m_control);
        if (field.SelText().isEmpty()) {
            field.selectAll();
            // A click that gave the focus places the caret after this; the
            // whole text is selected once it has.
            if (reason == Qt::MouseFocusReason) {
                QPointer<QWidget> control = m_control;
                QTimer::singleShot(0, this, [control] {
                    if (control && control->hasFocus() && TextControl(control).SelText().isEmpty())
                        TextControl(control).selectAll();
                });
            }
        }
        m_textAtFocus = field.Text();
        showStatusHelp();
        break;
    }
    case ComboBox:
        bTxtChangedByUsr = false;
        paintFocus(true);
        if (bCboAutoDropdown)
            Q4Controls::MTasks::ComboDropDownShow(m_combo);
        m_textAtFocus = m_combo->currentText();
        showStatusHelp();
        break;
    case ListBox:
        paintFocus(true);
        break;
    case CheckBox:
    case OptionButton:
        showStatusHelp();
        break;
    case PictureBoxKind:
        if (m_style == S_BT) {
            if (!m_buttonDown)
                drawButton(false, true);
            showStatusHelp();
        } else if (m_style == S_BI) {
            if (auto* box = qobject_cast<PictureBox*>(m_control.data()))
                box->setBackColor(DrawnControls::ButtonShadow());
        }
        break;
    default:
        break;
    }
}

void CBox::lostFocus()
{
    switch (m_kind) {
    case TextBox:
        // Reports LostFocus itself, after the formatting, so whoever handles the event finds the
        // final text.
        leavingSteps(true);
        break;
    case ComboBox:
    case ListBox:
        paintFocus(false);
        queueIfVisible(QStringLiteral("LostFocus"));
        break;
    case CheckBox:
    case OptionButton:
        queueIfVisible(QStringLiteral("LostFocus"));
        break;
    case PictureBoxKind:
        if (m_style == S_BT) {
            drawButton(false, false);
            m_buttonDown = false;
        } else if (m_style == S_BI) {
            if (auto* box = qobject_cast<PictureBox*>(m_control.data()))
                box->setBackColor(QColor(192, 192, 192));
        }
        queueIfVisible(QStringLiteral("LostFocus"));
        break;
    default:
        break;
    }
}

// The steps of a text box that is left, and of one the program writes into.
void CBox::leavingSteps(bool byUser)
{
    // The filters below write into the field, which raises textChanged. The flag keeps that from
    // starting these steps again inside themselves.
    if (m_leaving)
        return;
    m_leaving = true;
    TextControl field(m_control);
    const QString before = field.Text();
    paintFocus(false);

    qint16 none = 0;
    bool isNumber = true;
    switch (m_style) {
    case S_TX:
        if (bFirstToUCase)
            TextListOps::FirstLettersToUpper(m_control);
        if (bAccentsOut) {
            QString text = field.Text();
            field.setText(TextListOps::AccentsRemove(text, false));
        }
        break;
    case S_SC:
        if (auto* edit = qobject_cast<QLineEdit*>(m_control.data()))
            Q4Controls::MTasks::SubAccountComplete(edit, nDigSCta);
        break;
    case S_MN:
    case S_DE: KeyFilterMoney(field, false, none); break;
    case S_PN: isNumber = KeyFilterDecimal2(field, false, none); break;
    case S_PT: isNumber = KeyFilterDecimal3(field, false, none); break;
    case S_HR: KeyFilterTime(field, none, kfs_Leaving); break;
    case S_LD: KeyFilterDate(field, none, kfs_Leaving, true); break;
    case S_SD: KeyFilterDate(field, none, kfs_Leaving, false); break;
    default: break;
    }
    // A date that does not exist keeps what was typed, for correcting, and
    // the user is told (the save refuses it as long as it stays). A text
    // pasted into a number field that is no number returns to what the
    // field held when it got the focus.
    const bool dateRefused = (m_style == S_LD || m_style == S_SD) && field.Text().isEmpty() && !before.isEmpty();
    // An empty field counts as a refused date only if it held something before: a date the user
    // deleted stays deleted without a notice.
    if (dateRefused) {
        field.setText(before);
        if (byUser)
            showRefusal(Q4Controls::CEntry::Translate(QStringLiteral("Fecha no válida:")) + QLatin1Char(' ') + before);
    } else if (!isNumber) {
        // Only S_PN and S_PT can get here, since the other filters' results are not taken into
        // isNumber.
        field.setText(m_textAtFocus);
    }
    // Cleared after the last setText above; earlier, putting back a refused date would raise
    // textChanged and start the same refusal again.
    m_leaving = false;
    // Reached for program writes as well, so a text set on a visible form also reports LostFocus.
    queueIfVisible(QStringLiteral("LostFocus"));
}

// Runs in two stages. The key-down steps may take the key by setting keyCode to 0; then the
// character steps may change keyAscii or set it to 0. The result true keeps the event from the
// control. A plain letter that no step touches returns false, and the control inserts it itself.
bool CBox::keyPressed(QKeyEvent* event)
{
    m_keysDown.insert(event->key());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    qint16 keyCode = fromQtKey(event->key());
    const qint16 shift = shiftFromQt(modifiers);
    bool downConsumed = false;
    if (keyCode != 0) {
        if (m_kind == TextBox)
            textBoxKeyDown(keyCode, shift);
        else if (m_kind == PictureBoxKind)
            pictureKeyDown(keyCode);
        downConsumed = keyCode == 0;
    }

    qint16 typed = keyAsciiOf(event);
    // Ctrl+Return types a line feed, which starts a new line in a text box
    // of several lines instead of moving on.
    if (typed == vbKeyReturn && (modifiers & Qt::ControlModifier) && event->key() != Qt::Key_M)
        typed = 10;
    // A 10 made from Ctrl+Return stops here, because Ctrl is held: the character steps are skipped
    // and the control gets the key itself unless the key-down steps took it.
    if (typed == 0 || !isTypedCharacter(typed, modifiers))
        return downConsumed;
    qint16 keyAscii = typed;
    characterSteps(keyAscii, modifiers);
    if (keyAscii == 0)
        return true;
    // Backspace goes to the control even when the key-down steps took the key, because deleting is
    // the control's work and no character could be inserted for it.
    if (keyAscii == typed && (!downConsumed || typed == vbKeyBack))
        return false;
    if (keyAscii == vbKeyBack)
        return false;
    // The steps changed the character (a point into the decimal comma, a
    // letter into capitals), or the key-down step took the key but its
    // character still goes in: the field gets the character itself.
    TextControl(m_control).insert(QString(QChar(ushort(keyAscii))));
    return true;
}

void CBox::textBoxKeyDown(qint16& keyCode, qint16 shift)
{
    // An arrow step may rewrite the text; marked as typing, that change is the user's and does not
    // run leavingSteps.
    m_typing = true;
    TextControl field(m_control);
    if (m_arrowIsTab) {
        if (keyCode == vbKeyUp)
            FocusMoveLikeTab(m_control, false);
        else if (keyCode == vbKeyDown)
            FocusMoveLikeTab(m_control, true);
    } else {
        switch (m_style) {
        case S_LD: ArrowKeyStep(field, ask_Date, keyCode, shift); break;
        case S_NU: ArrowKeyStep(field, ask_Integer, keyCode, shift); break;
        case S_PN:
        case S_PT:
        case S_MN:
        case S_DE: ArrowKeyStep(field, ask_Decimal, keyCode, shift); break;
        case S_HR: ArrowKeyStep(field, ask_Time, keyCode, shift); break;
        default: break;
        }
    }
    if (m_style == S_LD)
        KeyFilterDate(field, keyCode, kfs_KeyDown, true);
    else if (m_style == S_SD)
        KeyFilterDate(field, keyCode, kfs_KeyDown, false);
    else if (m_style == S_HR)
        KeyFilterTime(field, keyCode, kfs_KeyDown);
}

void CBox::characterSteps(qint16& keyAscii, Qt::KeyboardModifiers modifiers)
{
    TextControl field(m_control);
    switch (m_kind) {
    case TextBox:
        m_typing = true;
        // The order counts: Tab handling first, then capitals, then the length limits, then the
        // style's filter, which so judges the character that would really go in. A key set to 0 on
        // the way still runs through the later steps, so a new step has to leave 0 alone.
        SendTabKey(m_control, keyAscii, m_returnIsTab, modifiers);
        if (m_style == S_HM || m_style == S_HW)
            TextListOps::KeyUpperCase(keyAscii, false);
        else if (bUCase)
            TextListOps::KeyUpperCase(keyAscii, true);
        if (nMaxLength > 0)
            KeyFilterMaxLength(field, keyAscii, nMaxLength);
        // Selected text will be replaced and does not count. With a limit of 10 and 10 characters
        // in the field a letter is dropped, but with 3 of them selected 10 - 3 = 7 leaves room.
        // Codes below 32, such as Backspace, pass.
        if (m_columnLimit > 0 && keyAscii >= 32 && field.Text().size() - field.SelLength() >= m_columnLimit)
            keyAscii = 0;
        switch (m_style) {
        case S_NU: KeyFilterInteger(field, keyAscii, true); break;
        case S_PN: KeyFilterDecimal2(field, true, keyAscii); break;
        case S_PT: KeyFilterDecimal3(field, true, keyAscii); break;
        case S_MN:
        case S_DE: KeyFilterMoney(field, true, keyAscii); break;
        case S_LD: KeyFilterDate(field, keyAscii, kfs_KeyPress, true); break;
        case S_SD: KeyFilterDate(field, keyAscii, kfs_KeyPress, false); break;
        case S_HR: KeyFilterTime(field, keyAscii, kfs_KeyPress); break;
        default: break;
        }
        break;
    case ComboBox:
        SendTabKey(m_control, keyAscii, m_returnIsTab, modifiers);
        if (m_combo->isEditable() && bUCase)
            TextListOps::KeyUpperCase(keyAscii, true);
        if (nMaxLength > 0)
            KeyFilterMaxLength(field, keyAscii, nMaxLength);
        if ((m_style == S_SR || m_style == S_SN)
            && Q4Controls::MTasks::ComboAutoComplete(m_combo, keyAscii, m_style == S_SR))
            Evt_Set(QStringLiteral("ItemFound"));
        if (m_style == S_NU)
            KeyFilterInteger(field, keyAscii, true);
        break;
    default:
        SendTabKey(m_control, keyAscii, m_returnIsTab, modifiers);
        break;
    }
}

void CBox::keyReleased(QKeyEvent* event)
{
    // A held key sends repeated releases, and only the final one counts. A release without a press
    // seen here belongs to another field.
    if (event->isAutoRepeat() || !m_keysDown.remove(event->key()))
        return;
    qint16 keyCode = fromQtKey(event->key());
    const qint16 shift = shiftFromQt(event->modifiers());
    switch (m_kind) {
    case TextBox: {
        m_typing = true;
        changeFlagOnKeyUp(keyCode, shift);
        TextControl field(m_control);
        if (m_style == S_LD)
            KeyFilterDate(field, keyCode, kfs_KeyUp, true);
        else if (m_style == S_SD)
            KeyFilterDate(field, keyCode, kfs_KeyUp, false);
        else if (m_style == S_HR)
            KeyFilterTime(field, keyCode, kfs_KeyUp);
        if (keyCode == vbKeyF12 && bF12Windows)
            openF12Window();
        break;
    }
    case ComboBox:
        changeFlagOnKeyUp(keyCode, shift);
        if (keyCode == vbKeyF12 && bF12Windows && m_style == S_TX)
            CBoxPopups::openMacro(m_form, m_control);
        break;
    case PictureBoxKind:
        pictureKeyUp(keyCode);
        break;
    default:
        break;
    }
}

void CBox::changeFlagOnKeyUp(qint16 keyCode, qint16 shift)
{
    if (keyCode != vbKeyEscape && keyCode != vbKeyReturn && !isModifierKey(keyCode))
        bTxtChangedByUsr = true;
    // Has the last word over the test above: a key let go with Ctrl alone, or a code from 112 to
    // 122, clears the flag just set. The comparison is exact, so Ctrl with Shift does not clear
    // it.
    if (shift == vbCtrlMask || (keyCode >= 112 && keyCode <= 122))
        bTxtChangedByUsr = false;
    ControlWalkers::setDataChanged(m_control, bTxtChangedByUsr);
}

void CBox::openF12Window()
{
    switch (m_style) {
    case S_TX: CBoxPopups::openMacro(m_form, m_control); break;
    case S_MN: CBoxPopups::openCalculator(m_form, m_control); break;
    case S_LD: CBoxPopups::openCalendar(m_form, m_control); break;
    default: break;
    }
}

// Turns apostrophes into grave accents, one character for one, so lengths stay as they were.
// setText raises the change signal again, but the new text has no apostrophe left, so the second
// run stops at the first test. The caret ends behind the last character, even after an edit in the
// middle.
bool CBox::replaceApostrophes()
{
    TextControl field(m_control);
    const QString text = field.Text();
    if (!text.contains(QLatin1Char('\'')))
        return false;
    // A password box keeps every character: its text only ever travels
    // bound, to be hashed.
    if (auto* edit = qobject_cast<QLineEdit*>(m_control.data()); edit && edit->echoMode() != QLineEdit::Normal)
        return false;
    // An entry chosen from a combo's list is the list's own text: replacing
    // in it would lose the choice (and the item data it stands for).
    if (auto* combo = qobject_cast<QComboBox*>(m_control.data());
        combo && combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == text)
        return false;
    QString replaced = text;
    replaced.replace(QLatin1Char('\''), QChar(96));
    field.setText(replaced);
    field.caretToEnd();
    return true;
}

// What the user put into a one-line text box (a paste, a drop, an undo):
// line breaks become blanks, and a text longer than the field's column is
// cut to it, keeping what the field held around it, with a notice.
void CBox::userEdited(const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(m_control.data());
    if (!edit)
        return;
    // Whatever the way (keys, the menu, the mouse), the change is the user's.
    m_typing = true;
    m_userEdit = true;
    QString fixed = text;
    fixed.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar lineBreak : {QChar(u'\r'), QChar(u'\n'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        fixed.replace(lineBreak, QLatin1Char(' '));
    const QString before = m_lastText;
    // Each CR LF pair shrinks to one blank, so the caret moves back by one for each: a pasted a,
    // CR, LF, b leaves the caret at 3 instead of 4.
    int caret = edit->cursorPosition() - int(text.size() - fixed.size());
    bool cut = false;
    // Example with a limit of 10: the field held abcxyz and 1234567 is pasted after the c, giving
    // 13 characters. head is 3 and tail 3, so room is 10 - 3 - 3 = 4; the field becomes abc1234xyz
    // with the caret at 7, behind the 4.
    if (m_columnLimit > 0 && fixed.size() > m_columnLimit) {
        // The put-in part lies between what the text kept at its start and
        // at its end; only that part is cut.
        qsizetype head = 0;
        while (head < before.size() && head < fixed.size() && before[head] == fixed[head])
            ++head;
        qsizetype tail = 0;
        // The bounds keep tail from counting characters head already has: typing a third a after
        // aa gives head 2 and tail 0.
        while (tail < before.size() - head && tail < fixed.size() - head
               && before[before.size() - 1 - tail] == fixed[fixed.size() - 1 - tail])
            ++tail;
        const qsizetype room = std::max<qsizetype>(0, m_columnLimit - head - tail);
        const QString kept = fixed.mid(head, fixed.size() - head - tail).left(room);
        fixed = (fixed.left(head) + kept + fixed.right(tail)).left(m_columnLimit);
        caret = int(std::min<qsizetype>(head + kept.size(), fixed.size()));
        cut = true;
    }
    if (fixed != text) {
        // setText runs textChanged at once, inside this slot, and that run uses up m_typing and
        // m_userEdit. The textChanged of the original edit still follows and finds a text within
        // the limit. setText also puts the caret at the end, so it is placed again.
        edit->setText(fixed);
        edit->setCursorPosition(std::clamp(caret, 0, int(fixed.size())));
        m_typing = true;  // the change still to be reported is the user's
    }
    m_lastText = edit->text();
    if (cut)
        showRefusal(Q4Controls::CEntry::Translate(QStringLiteral("El texto pegado no cabe en el campo. Caracteres conservados:"))
                    + QLatin1Char(' ') + QString::number(m_columnLimit));
}

void CBox::textChanged()
{
    // The text was typed when a key of the field is being handled; any other
    // change was written by the program.
    const bool typed = m_typing;
    // A text the program writes is cut to the column as the field always
    // cut it (the change of the cut text runs the steps below); what the
    // user puts in is cut with a notice (userEdited).
    const bool userEdit = std::exchange(m_userEdit, false);
    if (!userEdit && m_columnLimit > 0) {
        TextControl field(m_control);
        if (field.Text().size() > m_columnLimit) {
            field.setText(field.Text().left(m_columnLimit));
            return;
        }
    }
    replaceApostrophes();
    // typed was copied at the top because replaceApostrophes may run this slot again, and the
    // inner run clears m_typing. A program write gets the same formatting as a field being left.
    if (!typed && !m_leaving)
        leavingSteps();
    m_typing = false;
    ControlWalkers::setDataChanged(m_control, bTxtChangedByUsr);
    if (m_style == S_TX && nTbLines > 0)
        TextListOps::TextLinesLimit(m_control, nTbLines);
    m_lastText = TextControl(m_control).Text();
}

void CBox::comboChanged()
{
    replaceApostrophes();
    ControlWalkers::setDataChanged(m_control, bTxtChangedByUsr);
}

void CBox::labelChanged()
{
    auto* label = qobject_cast<QLabel*>(m_control.data());
    if (!label || label->text() == m_labelText)
        return;
    TextControl caption(label);
    qint16 none = 0;
    switch (m_style) {
    case S_MN:
    case S_DE: KeyFilterMoney(caption, false, none); break;
    case S_PN: KeyFilterDecimal2(caption, false, none); break;
    case S_PT: KeyFilterDecimal3(caption, false, none); break;
    default: break;
    }
    // Taken after the formatting, so the repaint that the new caption causes finds no difference
    // and stops; with the text from before, each paint would format again.
    m_labelText = label->text();
}

void CBox::clicked()
{
    // The chosen entry is cut to its first nMaxLength characters: with 5, an entry 00123 North
    // leaves 00123 in the edit field.
    if (m_kind == ComboBox && nMaxLength > 0 && m_combo->isEditable())
        m_combo->setEditText(m_combo->currentText().left(nMaxLength));
    Evt_Set(QStringLiteral("Click"));
}

void CBox::doubleClicked()
{
    Evt_Set(QStringLiteral("DblClick"));
    if (m_kind == TextBox)
        openAddress();
}

void CBox::openAddress()
{
    // AddressOf gives an empty text for styles other than S_HM and S_HW, so a double click in
    // other text boxes opens nothing.
    const QString address = AddressOf(m_style, TextControl(m_control).Text());
    if (!address.isEmpty())
        DesktopOpener::openAddress(address);
}

// A mail address becomes the whole path of a "mailto:" URL, so that it adds
// no header or second recipient list; a web address may carry a path and a
// query, but no user part that would hide the host.
QString CBox::AddressOf(eCBoxStyle style, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || (style != S_HM && style != S_HW))
        return QString();
    QUrl url;
    if (style == S_HM) {
        url.setScheme(QStringLiteral("mailto"));
        // DecodedMode takes the text literally: a question mark in it is written as %3F and stays
        // part of the path.
        url.setPath(trimmed, QUrl::DecodedMode);
    } else {
        // StrictMode refuses a text with blanks or other characters not allowed in a URL instead
        // of repairing it; the empty result then means nothing is opened.
        url = QUrl(QStringLiteral("http://") + trimmed, QUrl::StrictMode);
        if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty()
            || !url.userInfo().isEmpty())
            return QString();
    }
    return url.toString(QUrl::FullyEncoded);
}

// ------------------------------------------------------------ picture boxes

bool CBox::pictureMouse(QMouseEvent* event)
{
    // The filter sees the mouse before Qt drops it for a disabled control:
    // a disabled button is not pressed and a disabled drawing box not drawn.
    if (m_control && !m_control->isEnabled())
        return false;
    // button() is empty for a move, where buttons() shows what is held down. Only drawing uses
    // this; the button styles react to each mouse button.
    const bool left = event->buttons() & Qt::LeftButton || event->button() == Qt::LeftButton;
    switch (m_style) {
    case S_BT:
        if (event->type() == QEvent::MouseButtonPress) {
            drawButton(true, true);
            m_buttonDown = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            drawButton(false, true);
            m_buttonDown = false;
            Evt_Set(QStringLiteral("ButtonPressed"));
        }
        break;
    case S_BI:
        if (event->type() == QEvent::MouseButtonPress) {
            setPictureBorder(1);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            setPictureBorder(0);
            Evt_Set(QStringLiteral("ButtonPressed"));
        }
        break;
    case S_DW:
        if (event->type() == QEvent::MouseButtonRelease) {
            if (auto* box = qobject_cast<PictureBox*>(m_control.data()))
                DrawnControls::DrawFreehand(box, 0, 0, nPbDrawWidth + 1, fromVbColor(nPbDrawColor), true);
        } else if (left) {
            const QPoint at = event->position().toPoint();
            if (auto* box = qobject_cast<PictureBox*>(m_control.data()))
                DrawnControls::DrawFreehand(box, qRound(Twips::fromPixelsX(box, at.x())),
                                            qRound(Twips::fromPixelsY(box, at.y())), nPbDrawWidth + 1,
                                            fromVbColor(nPbDrawColor), false);
        }
        break;
    default:
        break;
    }
    return false;
}

void CBox::pictureKeyDown(qint16 keyCode)
{
    if (keyCode != vbKeySpace)
        return;
    if (m_style == S_BT) {
        drawButton(true, true);
        m_buttonDown = true;
    } else if (m_style == S_BI) {
        setPictureBorder(1);
    }
}

void CBox::pictureKeyUp(qint16 keyCode)
{
    if (m_style == S_BT) {
        drawButton(false, true);
        m_buttonDown = false;
    } else if (m_style == S_BI) {
        setPictureBorder(0);
    } else {
        return;
    }
    if (keyCode == vbKeySpace)
        Evt_Set(QStringLiteral("ButtonPressed"));
}

void CBox::drawButton(bool pressed, bool focused)
{
    if (auto* box = qobject_cast<PictureBox*>(m_control.data()))
        DrawnControls::ButtonDraw(box, pressed, focused);
}

void CBox::setPictureBorder(int width)
{
    // Only noted here: eventFilter draws the border with the next paint, which update asks for.
    m_pictureBorder = width;
    if (m_control)
        m_control->update();
}

// ------------------------------------------------------------------ helpers

void CBox::paintFocus(bool focused)
{
    if (!m_control || (m_kind != TextBox && m_kind != ComboBox && m_kind != ListBox))
        return;
    // Taken once, before the focus colour first goes on. Taken later, it could be the focus colour
    // itself, and the field would never lose it.
    if (!m_rememberedBackColor)
        m_rememberedBackColor = m_control->palette().color(QPalette::Base);
    if (focused) {
        setBase(m_control, kFocusColor);
        return;
    }
    // A field that still has the focus (the program wrote its text) stays
    // painted.
    if (m_form && m_form->focusWidget() == m_control && m_control->hasFocus())
        return;
    setBase(m_control, *m_rememberedBackColor);
}

void CBox::showStatusHelp()
{
    if (!m_form)
        return;
    if (Frm* frm = m_form->findChild<Frm*>(QStringLiteral("Frm")))
        frm->Sb_PanelText_Set(2, sControlHelp, false, 0xFF0000, 2);
}

// A refusal in the screen's notice panel, as the screens show theirs: bold
// red, cleared after a while.
void CBox::showRefusal(const QString& text)
{
    if (!m_form)
        return;
    if (Frm* frm = m_form->findChild<Frm*>(QStringLiteral("Frm")))
        frm->Sb_PanelText_Set(1, text, true, 255, 0, 300);
}

void CBox::queueIfVisible(const QString& eventName)
{
    // While a form is filled before it shows, the texts written by the program run leavingSteps;
    // without this test they would report LostFocus for fields nobody has been in.
    if (m_form && m_form->isVisible())
        Evt_Set(eventName);
}
