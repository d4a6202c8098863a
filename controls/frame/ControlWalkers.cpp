/*
 * Walks over the controls of a form to clear, enable or check them as a group, and offers helpers
 * for focus, captions, borders and window arrangement. The walks take their controls from
 * FormControl and decide by control kind, container name and dynamic properties such as
 * DataChanged and CausesValidation. The required-field check also picks the field to focus and
 * brings its tab page forward. The focus and key queries share one application-wide input tracker,
 * whose memory each query clears, so one caller's query affects what the next one sees.
 */
#include "ControlWalkers.h"

#include "Q4Controls/CEntry.h"
#include "VbKeys.h"

#include "FormControl.h"
#include "Notice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTableWidget>
#include <QTextEdit>

namespace ControlWalkers {

namespace {

// Keys and the left button pressed since the last query, as the walkers'
// "down or pressed since the last query" reads them.
class InputTracker : public QObject
{
public:
    static InputTracker& instance()
    {
        // Created at the first call, which needs an existing application object. Input that came
        // before that call is unknown to the tracker.
        static InputTracker* tracker = [] {
            auto* t = new InputTracker(qApp);
            qApp->installEventFilter(t);
            return t;
        }();
        return *tracker;
    }

    // A key still held is reported at every query, a key already released only once. With codes 13
    // and 65 both noted, the answer is 65, and with none it is 0.
    qint16 takeHighestKey()
    {
        qint16 highest = 0;
        for (qint16 key : std::as_const(m_down))
            highest = qMax(highest, key);
        for (qint16 key : std::as_const(m_pressedSinceQuery))
            highest = qMax(highest, key);
        m_pressedSinceQuery.clear();
        return highest;
    }

    bool takeLeftButton()
    {
        const bool pressed = m_leftPressedSinceQuery || (QGuiApplication::mouseButtons() & Qt::LeftButton);
        m_leftPressedSinceQuery = false;
        return pressed;
    }

protected:
    // Sits on the application and so sees the events of all its widgets. One key press may pass
    // here more than once on its way up the parents, which the sets absorb.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            const qint16 code = VbKeys::fromQtKey(key->key());
            // Auto-repeat can arrive as pairs of release and press. Ignoring both keeps a held key
            // in m_down and out of the memory of new presses.
            if (code != 0 && !key->isAutoRepeat()) {
                if (event->type() == QEvent::KeyPress) {
                    m_down.insert(code);
                    m_pressedSinceQuery.insert(code);
                } else {
                    m_down.remove(code);
                }
            }
            break;
        }
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_leftPressedSinceQuery = true;
            break;
        default:
            break;
        }
        // The tracker only watches: true would swallow the input for the whole application.
        return false;
    }

private:
    using QObject::QObject;
    QSet<qint16> m_down;
    QSet<qint16> m_pressedSinceQuery;
    bool m_leftPressedSinceQuery = false;
};

QStringList splitList(const QString& list)
{
    // Splitting an empty text would give one empty name, and the callers would take that for a
    // real filter. Blanks around the commas are not trimmed.
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
}

QString valueText(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(control))
        return rich->toPlainText();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    // Other kinds of control have no text here, so they compare as empty.
    return QString();
}

// The bars' and title bar's own controls stay enabled whatever the screen
// enables: "Titlebar..." and "?SBar..." names.
// A field hidden only because a page other than its own is shown in a tab
// or stack widget can be reached: its pages come forward with the focus.
bool reachableByPages(QWidget* control, QWidget* form)
{
    if (!control->isEnabled())
        return false;
    // Climbs from the control to the form. Each hidden widget on the way must be a page of a
    // stack, or the user has no way to it.
    for (QWidget* w = control; w && w != form; w = w->parentWidget()) {
        if (!w->isHidden())
            continue;
        // QTabWidget keeps its pages in an internal QStackedWidget, so this test covers tab pages
        // as well.
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack)
            return false;  // hidden by the screen itself
    }
    return true;
}

void bringPagesForward(QWidget* control, QWidget* form)
{
    // Goes all the way up, so that nested tabs are switched at every level and not just at the
    // innermost.
    for (QWidget* w = control; w && w != form; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()); stack && stack->currentWidget() != w) {
            // The tab widget itself is told, so that its tab bar moves along with the page.
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
            else
                stack->setCurrentWidget(w);
        }
    }
}

// Gives the focus to a field again when its window is next activated: a
// message box deactivated the window, and the window, coming back,
// restores the focus it had before the box over the field the box named.
class RefocusOnActivation : public QObject
{
public:
    // The window is the parent, so the object cannot outlive it.
    RefocusOnActivation(QWidget* window, QWidget* field) : QObject(window), m_field(field)
    {
        window->installEventFilter(this);
        // A window that stays inactive (the user went to another program)
        // is not refocused when it comes back much later.
        QTimer::singleShot(2000, this, &QObject::deleteLater);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            // The delay of 0 lets Qt finish the activation and restore its old focus first. Set at
            // once, the focus could be overwritten by that.
            QTimer::singleShot(0, m_field, [field = m_field]() {
                if (field && field->isVisible() && field->isEnabled())
                    field->setFocus(Qt::OtherFocusReason);
            });
            // Works for one activation only, or later returns to the window would keep pulling the
            // focus back to this field.
            deleteLater();
        }
        return false;
    }

private:
    // A guarded pointer, as the field may be destroyed while this object waits.
    QPointer<QWidget> m_field;
};

void focusAfterAdvice(QWidget* field, QWidget* form)
{
    // The page has to come first, since a field on a hidden page cannot hold the focus yet.
    bringPagesForward(field, form);
    field->setFocus(Qt::OtherFocusReason);
    QWidget* window = field->window();
    // With a box or an inactive window the focus just set may be replaced at the next activation,
    // so it is asked for again then.
    if (Notice::canShowBoxes() || !window->isActiveWindow())
        new RefocusOnActivation(window, field);
}

bool isFrameOwnControl(const QString& upperName)
{
    // Expects a name already in upper case. "SBAR" must stand right after the first two
    // characters.
    return upperName.startsWith(QLatin1String("TITLEBAR")) || upperName.mid(2, 4) == QLatin1String("SBAR");
}

} // namespace

QString TypeName(const QWidget* control)
{
    // These names are what the excepted types of ControlsEnable are compared with, so a changed
    // spelling would silently switch off a screen's exceptions.
    switch (FormControl::kindOf(control)) {
    case FormControl::TextBox: return QStringLiteral("TEXTBOX");
    case FormControl::Label: return QStringLiteral("LABEL");
    case FormControl::CheckBox: return QStringLiteral("CHECKBOX");
    case FormControl::OptionButton: return QStringLiteral("OPTIONBUTTON");
    case FormControl::ComboBox: return QStringLiteral("COMBOBOX");
    case FormControl::ListBox: return QStringLiteral("LISTBOX");
    case FormControl::Slider: return QStringLiteral("CCRPSLIDER");
    case FormControl::CommandButton: return QStringLiteral("COMMANDBUTTON");
    case FormControl::PictureBox: return QStringLiteral("PICTUREBOX");
    case FormControl::Image: return QStringLiteral("IMAGE");
    case FormControl::Frame: return QStringLiteral("FRAME");
    case FormControl::Tab: return QStringLiteral("SSTAB");
    case FormControl::Tree: return QStringLiteral("TREEVIEW");
    case FormControl::Grid: return QStringLiteral("MSFLEXGRID");
    case FormControl::Other: break;
    }
    // A kind without a name here answers with its class name in upper case, and a null control
    // with an empty text.
    return control ? QString::fromLatin1(control->metaObject()->className()).toUpper() : QString();
}

bool IsEmptyValue(const QString& text)
{
    // Compares exact texts with a decimal comma: "0,00" counts as empty, but "0.00", "0,0" or a
    // single blank counts as filled in.
    return text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("0,00")
        || text == QLatin1String("0,000");
}

bool IsRequired(const QWidget* control)
{
    // A field is required when CausesValidation is present and false. Without the property it is
    // optional.
    const QVariant causes = FormControl::dynamicProperty(control, "CausesValidation");
    return causes.isValid() && !causes.toBool();
}

int TabIndex(const QWidget* control, QWidget* form)
{
    // An explicit TabIndex property wins. Otherwise the place in the form's focus chain counts, 0
    // for the first widget after the form, and a control not found there gets the length of the
    // chain.
    const QVariant own = control->property("TabIndex");
    if (own.isValid())
        return own.toInt();
    int index = 0;
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain(), ++index)
        if (w == control)
            return index;
    return index;
}

bool DataChanged(const QWidget* control)
{
    return FormControl::dynamicProperty(control, "DataChanged").toBool();
}

// An unchanged control carries no mark: the walks over a screen then read
// the marks of the few controls the user changed, not one of every field.
void setDataChanged(QWidget* control, bool changed)
{
    // Mostly an unmarked control stays unmarked: its own names are looked
    // through, not every property of its class.
    if (!changed && !FormControl::dynamicProperty(control, "DataChanged").isValid())
        return;
    // Setting an invalid QVariant removes a dynamic property altogether, which is how the mark
    // disappears instead of staying as false.
    control->setProperty("DataChanged", changed ? QVariant(true) : QVariant());
}

void ControlsClear(QWidget* form, const QString& containers)
{
    const QStringList names = splitList(containers);
    const QVector<QWidget*> controls = FormControl::controlsOf(form);
    for (QWidget* control : controls) {
        // An empty list of containers means the whole form.
        if (!names.isEmpty() && !names.contains(FormControl::containerName(control, form)))
            continue;
        FormControl c(control);
        switch (c.kind()) {
        case FormControl::CheckBox:
            // A check box hidden by the screen keeps its value. isVisibleTo ignores whether the
            // form itself is shown, so this also works before the form opens.
            if (control->isVisibleTo(form))
                c.setValue(0);
            break;
        case FormControl::TextBox:
            c.setText(QString());
            break;
        case FormControl::ComboBox:
            // A pure drop-down list has no text of its own to empty, so its selection is removed
            // instead.
            if (!c.isDropDownList())
                c.setText(QString());
            else
                c.setListIndex(-1);
            break;
        case FormControl::Label:
            // Only labels with a Tag show data. The others are fixed captions and must survive the
            // clearing.
            if (!c.tag().isEmpty())
                c.setText(QString());
            break;
        case FormControl::Grid:
            if (auto* table = qobject_cast<QTableWidget*>(control))
                table->setColumnCount(0);
            else
                QMetaObject::invokeMethod(control, "setCols", Q_ARG(qint32, 0));
            // A grid of another class is reached by method name through the meta-object system, so
            // its setCols must be a slot or invokable and take a qint32.
            break;
        default:
            break;
        }
        // Lets pending events run after each control, so handlers and repaints can take place in
        // the middle of the walk.
        QCoreApplication::processEvents();
    }
}

void ControlsEnable(QWidget* form, const QString& container, bool enabled, const QString& exceptedTypes,
                    const QString& exceptedNames)
{
    const QStringList types = splitList(exceptedTypes);
    const QStringList names = splitList(exceptedNames);
    const QVector<QWidget*> controls = FormControl::controlsOf(form);
    for (QWidget* control : controls) {
        if (!container.isEmpty() && FormControl::containerName(control, form) != container)
            continue;
        control->setEnabled(enabled);
        const QString type = TypeName(control);
        const QString upperName = control->objectName().toUpper();
        // Containers must stay enabled, because a disabled parent widget disables everything
        // inside it and would defeat the exceptions below.
        if (type == QLatin1String("LABEL") || type == QLatin1String("FRAME") || type == QLatin1String("SSTAB")
            || isFrameOwnControl(upperName)) {
            control->setEnabled(true);
            continue;
        }
        // Excepted controls get the opposite state: disabling a form with "TEXTBOX" excepted
        // leaves its text boxes enabled. A control matched by both type and name is set twice to
        // the same value, not switched back.
        for (const QString& t : types)
            if (t.toUpper() == type)
                control->setEnabled(!enabled);
        for (const QString& n : names)
            if (n.toUpper() == upperName)
                control->setEnabled(!enabled);
    }
}

bool ControlsDataAltered(QWidget* form, bool reset)
{
    bool altered = false;
    const QVector<QWidget*> controls = FormControl::controlsOf(form);
    for (QWidget* control : controls) {
        const FormControl::Kind kind = FormControl::kindOf(control);
        const bool counted = kind == FormControl::TextBox || kind == FormControl::ComboBox
            || kind == FormControl::OptionButton || kind == FormControl::CheckBox;
        const QVariant mark = FormControl::dynamicProperty(control, "DataChanged");
        // Unmarked controls are the usual case and need neither counting nor resetting.
        if (!mark.isValid())
            continue;
        if (counted)
            altered = altered || mark.toBool();
        // Runs after the mark was counted, so a reset does not change the answer. Marks on kinds
        // that do not count are dropped even without a reset.
        if (reset || !counted)
            setDataChanged(control, false);
    }
    return altered;
}

bool ControlsDataRequired(QWidget* form, bool showAdvice, QWidget* container)
{
    // Two searches in one walk: candidate decides whether something is missing at all,
    // firstReachable where the focus can go. They differ when the first empty field is disabled or
    // hidden by the screen.
    QWidget* candidate = nullptr;
    QWidget* firstReachable = nullptr;
    int lowest = 9999;
    int lowestReachable = 9999;
    const QVector<QWidget*> controls = FormControl::controlsOf(form);
    for (QWidget* control : controls) {
        const FormControl::Kind kind = FormControl::kindOf(control);
        if (kind != FormControl::TextBox && kind != FormControl::ComboBox)
            continue;
        if (!IsRequired(control) || !IsEmptyValue(valueText(control)))
            continue;
        // Compares names, not pointers, so the container needs an object name that is unique on
        // the form.
        if (container && FormControl::containerName(control, form) != container->objectName())
            continue;
        const int index = TabIndex(control, form);
        // The strict comparison keeps the first control found when two have the same tab index.
        if (index < lowest) {
            lowest = index;
            candidate = control;
        }
        if (index < lowestReachable && reachableByPages(control, form)) {
            lowestReachable = index;
            firstReachable = control;
        }
    }
    // True means that nothing is missing and the caller may go on.
    if (!candidate)
        return true;
    // An empty field the user cannot reach would refuse the save without a
    // word: the message comes anyway, and the focus goes to the first field
    // the user can fill (its tab page shown).
    if (showAdvice) {
        QCoreApplication::processEvents();
        Notice::show(QMessageBox::Critical, Q4Controls::CEntry::Translate(QStringLiteral("Aviso")),
                     Q4Controls::CEntry::Translate(QStringLiteral("Ha omitido completar un campo.")));
        if (firstReachable)
            focusAfterAdvice(firstReachable, form);
    }
    return false;
}

void CaptionCompose(QWidget* window, const QString& mainTitle, const QString& first, const QString& second,
                    bool append)
{
    // With "Main", "A" and "B" the text reads "Main - A - [ B ]".
    const QString text = mainTitle + QStringLiteral(" - ") + first + QStringLiteral(" - [ ") + second
        + QStringLiteral(" ]");
    if (!append) {
        window->setWindowTitle(text);
        return;
    }
    // An addition replaces the one made before it (a screen adds the pet it
    // shows at every change of pet); a title set since then is the new base.
    // Both texts in one property: one look-up to read them, one to write.
    static const char* const memoKey = "captionMemo";
    const QString current = window->windowTitle();
    const QStringList memo = window->property(memoKey).toStringList();
    // The memo holds the base and the title composed from it. If the window still shows that
    // title, the next addition starts from the base again: "Base - x" becomes "Base - y", not
    // "Base - x - y".
    const bool composedHere = memo.size() == 2 && memo.at(1) == current && !current.isEmpty();
    const QString base = composedHere ? memo.at(0) : current;
    const QString title = base + QStringLiteral(" - ") + text;
    window->setProperty(memoKey, QStringList{base, title});
    window->setWindowTitle(title);
}

void CaptionBarRemove(QWidget* form)
{
    if (!form)
        return;
    // Changing a window flag hides the window, so its visibility is noted first and restored
    // afterwards.
    const bool visible = form->isVisible();
    form->setWindowFlag(Qt::FramelessWindowHint, true);
    if (visible)
        form->show();
}

bool BorderApply(QWidget* object, eBorderForm look)
{
    if (!object || look == bf_Standard)
        return false;
    // Only a window can lose its title bar. For controls inside a form just the frame is changed.
    if (object->isWindow()) {
        const bool visible = object->isVisible();
        object->setWindowFlag(Qt::FramelessWindowHint, true);
        if (visible)
            object->show();
    }
    if (auto* frame = qobject_cast<QFrame*>(object)) {
        switch (look) {
        case bf_3Dimensional:
            frame->setFrameStyle(QFrame::NoFrame);
            break;
        case bf_OfficeLook:
            frame->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
            break;
        case bf_RaisedBorders:
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            break;
        default:
            break;
        }
    }
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        edit->setFrame(look != bf_3Dimensional);
    // A window shows its Tag as its title; a control's Tag names its column
    // and never becomes its text, or the column's name would be saved.
    if (object->isWindow())
        object->setWindowTitle(object->property("Tag").toString());
    return true;
}

namespace {

void arrangeSubWindows(QMdiArea* area, qint16 action)
{
    switch (action) {
    case 0:
        area->cascadeSubWindows();
        break;
    case 1:
        for (QMdiSubWindow* window : area->subWindowList())
            window->showMinimized();
        break;
    // QMdiArea has a single way of tiling, so actions 2 and 3 give the same result here, unlike
    // the rows and columns of arrangeWindow.
    case 2:
    case 3:
        area->tileSubWindows();
        break;
    case 4:
        for (QMdiSubWindow* window : area->subWindowList())
            if (window->isMinimized())
                window->showNormal();
        break;
    }
}

// Place counts from 0, and count must be at least 1 because the tiled forms divide by it.
void arrangeWindow(QWidget* window, int place, int count, qint16 action, const QRect& desk)
{
    constexpr int cascadeStep = 28;
    switch (action) {
    case 0:
        window->showNormal();
        // Each window is set 28 pixels further right and down: place 2 lands 56 pixels from the
        // corner. Raising them in turn leaves the last one on top.
        window->move(desk.topLeft() + QPoint(cascadeStep * place, cascadeStep * place));
        window->raise();
        break;
    case 1:
        window->showMinimized();
        break;
    case 2: {
        // Whole-number division: three windows on 1000 pixels get 333 each, and the last pixel
        // stays free.
        const int height = desk.height() / count;
        // A minimized or maximized window has to return to normal before a new geometry can take
        // effect.
        window->showNormal();
        window->setGeometry(desk.left(), desk.top() + place * height, desk.width(), height);
        break;
    }
    case 3: {
        const int width = desk.width() / count;
        window->showNormal();
        window->setGeometry(desk.left() + place * width, desk.top(), width, desk.height());
        break;
    }
    case 4:
        if (window->isMinimized())
            window->showNormal();
        break;
    }
}

} // namespace

void Frm_WindowsArrange(qint16 action)
{
    if (action < 0 || action > 4)
        return;
    // The inner windows of the MDI host are arranged first, if its central widget is an MDI area.
    // The host is then treated like the other top-level windows below.
    if (auto* host = qobject_cast<QMainWindow*>(Q4Controls::CEntry::MdiHostForm()))
        if (auto* area = qobject_cast<QMdiArea*>(host->centralWidget()))
            arrangeSubWindows(area, action);
    QList<QWidget*> windows;
    // Open menus are top-level widgets too and must not take a place in the arrangement.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->inherits("QMenu"))
            windows.append(window);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    for (int i = 0; i < windows.size(); ++i)
        arrangeWindow(windows.at(i), i, int(windows.size()), action, desk);
}

void WindowUpdate(QWidget* object)
{
    if (object)
        object->repaint();
}

bool SetFocusSafe(QWidget* control, bool force)
{
    if (!control || !control->isEnabled() || !control->isVisible())
        return false;
    // Asked before force is looked at, so that a forced call also uses up the remembered click and
    // the next unforced call does not trip over it.
    const bool leftButton = InputTracker::instance().takeLeftButton();
    if (!force && leftButton)
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

qint16 UserInputKey(QWidget* control)
{
    // Taken before the tests below, so the remembered presses are used up even when the answer is
    // 0.
    const qint16 key = InputTracker::instance().takeHighestKey();
    if (!control)
        return key;
    // The key counts only while the focus is in the same window as the control.
    QWidget* active = QApplication::focusWidget();
    if (!active || active->window() != control->window())
        return 0;
    // The two are matched by their text, without regard to case, and not by identity: two controls
    // with equal or empty texts count as the same.
    return valueText(control).toUpper() == valueText(active).toUpper() ? key : 0;
}

void TrackInput()
{
    // Creating the tracker early lets the first real query know about keys and clicks that came
    // before it.
    InputTracker::instance();
}

} // namespace ControlWalkers
