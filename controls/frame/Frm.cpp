/*
 * Runs a form's life from a hidden child widget: attachment, load, ticks, closing and release.
 * Setup attaches and starts the timer, FormCurrent_Load then builds the bars and control objects,
 * and an accepted FormCurrent_QueryUnload releases them so that Setup can attach again.
 * FormCurrent is the shared switch: it stays empty on an MDI host window and is emptied by the
 * release, and load, resize, paint and tick return at once without it. When a host closes, its
 * frame raises m_hostClosing, which the frames of its screens read to learn why they are being
 * closed.
 */
#include "Frm.h"

#include "FormEvents.h"
#include "CachingStyle.h"
#include "ControlWalkers.h"
#include "DrawnControls.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/Forms.h"
#include "Q4Controls/MTasks.h"
#include "Twips.h"

#include "FormControl.h"
#include "Notice.h"
#include "VbConvert.h"

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QDateTime>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int tickMilliseconds = 10;
constexpr double frameSideTwips = 420;

// Milliseconds since the first call, plus one. The one keeps the result above zero, because
// raiseTimerEvent takes a stored time of 0 to mean that no event was raised yet.
qint64 systemTickCount()
{
    static QElapsedTimer sinceStart = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return sinceStart.elapsed() + 1;
}

// Sees the program's end coming: Qt asks every window to close when the
// application quits, and those closes must not be refused.
class QuitWatcher : public QObject
{
public:
    static QuitWatcher& instance()
    {
        static QuitWatcher* watcher = [] {
            auto* w = new QuitWatcher(qApp);
            qApp->installEventFilter(w);
            return w;
        }();
        return *watcher;
    }

    bool quitting() const { return m_quitting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application sees the events of every object in it, so the receiver is
        // compared too.
        if (watched == qApp && event->type() == QEvent::Quit) {
            m_quitting = true;
            // A quit a window refused leaves the program running as before.
            QTimer::singleShot(0, this, [this] { m_quitting = false; });
        }
        return false;
    }

private:
    using QObject::QObject;
    bool m_quitting = false;
};

// An MDI host is known by its structure: a main window whose central widget is an MDI area. Any
// other widget, or a null one, gives nullptr.
QMdiArea* mdiAreaOf(QWidget* widget)
{
    auto* window = qobject_cast<QMainWindow*>(widget);
    return window ? qobject_cast<QMdiArea*>(window->centralWidget()) : nullptr;
}

} // namespace

Frm::Frm(QWidget* form)
    : QWidget(form)
    , m_clock(systemTickCount)
{
    setObjectName(QStringLiteral("Frm"));
    // The frame draws nothing of its own; it keeps its design size.
    setFixedSize(Twips::toPixelsX(this, frameSideTwips), Twips::toPixelsY(this, frameSideTwips));
    hide();
}

Frm::~Frm()
{
    // The application object may already be gone when a late frame is destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

// ------------------------------------------------------------ attachment

void Frm::Setup()
{
    if (m_attached)
        return;
    // Set before the work, so an attachment that fails halfway is not tried again until
    // UserControl_Terminate clears the flag.
    m_attached = true;
    QWidget* parent = parentWidget();
    try {
        // A host leaves FormCurrent empty. That alone later tells a host's frame from a screen's
        // frame in the closing and the tick.
        if (mdiAreaOf(parent))
            attachToMdiHost(parent);
        else if (parent && !FormCurrent)
            attachToForm(parent);
        CachingStyle::Install();
        ControlWalkers::TrackInput();
        // Created here for its side effect: a watcher first made while the program is already
        // quitting would have missed the Quit event.
        QuitWatcher::instance();
        m_timer = new QTimer(this);
        m_timer->setObjectName(QStringLiteral("TimerFrm"));
        m_timer->setInterval(tickMilliseconds);
        connect(m_timer, &QTimer::timeout, this, &Frm::TimerFrm_Timer);
        m_timer->start();
    } catch (const Q4Error& e) {
        Q4Controls::MTasks::RaiseWithContext(QStringLiteral("Frm::Setup"), QString(), e);
    }
}

void Frm::attachToMdiHost(QWidget* host)
{
    // The first host recorded stays the host; a later one gets neither the title translation nor
    // the resizer.
    if (Q4Controls::CEntry::MdiHostForm())
        return;
    Q4Controls::CEntry::setMdiHostForm(host);
    host->setWindowTitle(Q4Controls::CEntry::Translate(host->windowTitle()));
    if (QMdiArea* area = mdiAreaOf(host))
        area->setBackground(host->palette().brush(QPalette::Mid));
    // The resizer is made now because FormCurrent_Load, which makes it for other forms, returns
    // early on a host.
    makeResizer(host, QString());
}

void Frm::attachToForm(QWidget* form)
{
    // Must come before the isMdiChild test below, which looks at the parent of FormCurrent.
    FormCurrent = form;
    // The key preview: the frame sees every key of the form before the
    // control that has the focus.
    qApp->installEventFilter(this);
    if (isMdiChild() && !m_titlebarLeft.isNull())
        ControlWalkers::CaptionBarRemove(Q4Controls::CEntry::MdiHostForm());
}

bool Frm::isMdiChild() const
{
    return FormCurrent && qobject_cast<QMdiSubWindow*>(FormCurrent->parentWidget());
}

// ------------------------------------------------------------ load

void Frm::formLoading()
{
    // Until FormCurrent_Activate changes this state, FormCurrent_QueryUnload refuses closes by the
    // user or by code.
    m_state = fcs_Loaded;
    if (Q4Controls::Forms* forms = Q4Controls::CEntry::FormsCollection())
        forms->add(parentWidget());
}

void Frm::formClosed()
{
    if (Q4Controls::Forms* forms = Q4Controls::CEntry::FormsCollection())
        forms->remove(parentWidget());
}

void Frm::FormCurrent_Load()
{
    if (!FormCurrent)
        return;
    m_state = fcs_Loaded;
    // An existing status bar means the form is already set up; a repeated load then only resets
    // the state.
    if (m_statusBar)
        return;
    Q4Controls::MTasks::SystemResourcesCheck(true);
    // The title bar is made from three pictures; if one is missing, none is made.
    if (!m_titlebarLeft.isNull() && !m_titlebarCenter.isNull() && !m_titlebarRight.isNull())
        makeTitleBar();
    if (m_statusBarWanted)
        makeStatusBar();
    SetupControls();
    makeResizer(FormCurrent, m_resizeCtlsExcepted);
    ControlWalkers::BorderApply(FormCurrent, m_border);
    Shape_Make();
}

void Frm::SetupControls()
{
    quint8 toolButtonCount = 0;
    m_formCombos.clear();
    // The list is taken before the loop, so widgets that the setup itself adds to the form are not
    // walked.
    const QVector<QWidget*> controls = FormControl::controlsOf(FormCurrent);
    for (QWidget* control : controls) {
        if (control == this)
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(control))
            m_formCombos.append(combo);
        try {
            setupControl(control, toolButtonCount);
        } catch (const Q4Error& e) {
            // The control's name goes into the error context, since the same setup runs for every
            // control of the form.
            Q4Controls::MTasks::RaiseWithContext(QStringLiteral("Frm::SetupControls"),
                                                 QStringLiteral("Control=") + control->objectName(), e);
        }
    }
}

void Frm::setupControl(QWidget* control, quint8& toolButtonCount)
{
    // Comes before the switch, so the data-entry, frame and tool button code receives controls
    // whose texts are already translated.
    translateTexts(control);
    const QString name = control->objectName();
    const FormControl::Kind kind = FormControl::kindOf(control);
    switch (kind) {
    case FormControl::TextBox:
    case FormControl::ComboBox:
    case FormControl::ListBox:
    case FormControl::Label:
    case FormControl::CheckBox:
    case FormControl::CommandButton:
    case FormControl::OptionButton:
    case FormControl::PictureBox:
        // An underscore third from the end marks a data-entry control: "txtName_DE" has 10
        // characters and the one at index 7 is the underscore, so it qualifies. The size test
        // keeps the index from going negative on short names.
        if (name.size() >= 3 && name.at(name.size() - 3) == QLatin1Char('_'))
            makeDataEntryObject(control);
        break;
    case FormControl::Frame: {
        const QString tag = control->property("Tag").toString();
        // Only the part of the Tag before the first bar decides: "12|x" gives "12" and makes the
        // frame extensible, while "Note|12" gives "Note" and does not. The whole Tag is passed on.
        if (!tag.isEmpty() && vbIsNumeric(QVariant(tag.section(QLatin1Char('|'), 0, 0))))
            makeExtensibleFrame(control, tag);
        break;
    }
    case FormControl::Tab:
        // Tabs are chosen with the mouse; the keyboard walks the fields.
        control->setFocusPolicy(Qt::NoFocus);
        break;
    case FormControl::Image:
        // The count rises only for images with this suffix, so tool buttons are numbered from 0
        // without gaps, in the order of the control list.
        if (name.endsWith(QLatin1String("_NA")))
            makeToolButton(control, toolButtonCount++);
        break;
    default:
        break;
    }
}

void Frm::Shape_Make()
{
    if (m_pictureShape.isNull() || !FormCurrent)
        return;
    if (!FormCurrent->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        const QString name = FormCurrent->objectName();
        Notice::show(QMessageBox::Information, QStringLiteral("Frm::Shape_Make"),
                     QStringLiteral("Usted ha cargado una imagen en la propiedad PictureShape del control frm de ") + name
                         + QStringLiteral("\nPero para dibujar ") + name
                         + QStringLiteral(" a partir de esa imagen, debe definir las siguientes propiedades del mismo:")
                         + QStringLiteral("\n\nBorderStyle=0\nControlBox=False"));
        FormUnload();
    }
    DrawnControls::ShapeFromPicture(FormCurrent, m_pictureShape);
}

// ------------------------------------------------------------ activation, resize, paint

void Frm::FormCurrent_Activate()
{
    if (!FormCurrent)
        return;
    m_state = fcs_Activated;
    refreshStatusBar();
}

void Frm::FormCurrent_Resize()
{
    if (!FormCurrent)
        return;
    // The bar is refreshed before the signal, so a screen's handler runs after it.
    refreshStatusBar();
    emit evtAfterResize();
}

void Frm::FormCurrent_Paint()
{
    if (!FormCurrent)
        return;
    paintBackground();
}

void Frm::paintBackground()
{
    QWidget* form = parentWidget();
    if (!form || (m_pictureTile.isNull() && m_pictureBkg.isNull()))
        return;
    // Qt lets a painter open on a widget only during that widget's paint event, so this must be
    // reached from the form's own painting. The tile goes first and the stretched picture is drawn
    // over it.
    QPainter painter(form);
    if (!m_pictureTile.isNull() && FormCurrent)
        DrawnControls::PictureTilePaint(painter, form->rect(), m_pictureTile);
    if (!m_pictureBkg.isNull())
        DrawnControls::PictureStretchPaint(painter, form->rect(), m_pictureBkg);
}

// ------------------------------------------------------------ closing

qint16 Frm::pendingUnloadMode() const
{
    // The reasons are tried from the most specific to the most general, and the user's close is
    // what remains. Ask for the mode before calling FormCurrent_QueryUnload, which clears
    // m_closingByCode.
    if (m_closingByCode)
        return vbFormCode;
    QWidget* host = Q4Controls::CEntry::MdiHostForm();
    if (host && host != parentWidget()) {
        // Only direct children are searched, because the screens inside the host's MDI area carry
        // widgets named "Frm" as well.
        if (Frm* hostFrame = host->findChild<Frm*>(QStringLiteral("Frm"), Qt::FindDirectChildrenOnly))
            if (hostFrame->m_hostClosing)
                return vbFormMDIForm;
    }
    if (QCoreApplication::closingDown() || QuitWatcher::instance().quitting())
        return vbAppWindows;
    return vbFormControlMenu;
}

void Frm::FormCurrent_QueryUnload(qint16& Cancel, qint16 UnloadMode)
{
    // Cleared even if the close is then refused; otherwise the user's next close would pass for
    // one made by code.
    m_closingByCode = false;
    // Already refused by the caller, so nothing may be released.
    if (Cancel != 0)
        return;
    if (!FormCurrent) {
        // The MDI host window: its screens are asked first, as its own.
        if (parentWidget() == Q4Controls::CEntry::MdiHostForm() && !closeMdiHostChildren())
            Cancel = 1;
        return;
    }
    // A form never activated refuses the screen's and the user's closes;
    // the end of the program or of its host window still closes it, or the
    // program could never end.
    if (m_state == fcs_Loaded && (UnloadMode == vbFormControlMenu || UnloadMode == vbFormCode)) {
        Cancel = 1;
        return;
    }
    if (m_listening)
        stopListening();
    UserControl_Terminate();
}

bool Frm::closeMdiHostChildren()
{
    QMdiArea* area = mdiAreaOf(parentWidget());
    if (!area)
        return true;
    // While this is set, pendingUnloadMode answers vbFormMDIForm for the screens, which lets even
    // a screen that was never activated close.
    m_hostClosing = true;
    const QList<QMdiSubWindow*> windows = area->subWindowList();
    bool allClosed = true;
    // The loop goes on after a refusal: every screen is asked, and a single refusal keeps the host
    // open.
    for (QMdiSubWindow* window : windows)
        if (!window->close())
            allClosed = false;
    m_hostClosing = false;
    return allClosed;
}

void Frm::UserControl_Terminate()
{
    try {
        releaseFieldObjects();
        releaseBars();
        m_formCombos.clear();
        if (m_shapeBox)
            delete m_shapeBox.data();
        m_pictureTile = QPixmap();
        m_titlebarLeft = QPixmap();
        m_titlebarCenter = QPixmap();
        m_titlebarRight = QPixmap();
        if (m_timer) {
            m_timer->stop();
            // The release can run inside a handler of this timer's own tick, where deleting the
            // timer at once would destroy the sender of a running signal. Stopping it first
            // ensures no further tick comes.
            m_timer->deleteLater();
            m_timer = nullptr;
        }
        // A form loaded again attaches again.
        m_attached = false;
        if (qApp)
            qApp->removeEventFilter(this);
        // Setup attaches to a form only while this is empty, so a reload depends on it.
        FormCurrent = nullptr;
    } catch (const Q4Error& e) {
        Q4Controls::MTasks::RaiseWithContext(QStringLiteral("Frm::UserControl_Terminate"), QString(), e);
    }
}

// ------------------------------------------------------------ properties

void Frm::setReturnIsTab(bool value)
{
    m_returnIsTab = value;
    // Data-entry objects that already exist hold their own setting, so a change after the load
    // must be passed on to them.
    copyReturnIsTabToFields();
}

void Frm::setPictureTile(const QPixmap& picture)
{
    m_pictureTile = picture;
}

QPixmap Frm::PictureShape() const
{
    // The picture counts only while its box exists; UserControl_Terminate deletes the box and so
    // makes this property read as null.
    return m_shapeBox ? m_pictureShape : QPixmap();
}

void Frm::setPictureShape(const QPixmap& picture)
{
    // The first real picture creates the box. Setting a null picture before that changes nothing;
    // afterwards it clears the picture and keeps the box.
    if (!picture.isNull() && !m_shapeBox) {
        m_shapeBox = new QWidget(this);
        m_shapeBox->setObjectName(QStringLiteral("picShape"));
    }
    if (m_shapeBox)
        m_pictureShape = picture;
}

void Frm::setPictureBkg(const QPixmap& picture)
{
    m_pictureBkg = picture;
    // The picture is painted on the form, not on this hidden frame, so it is the form that needs a
    // repaint.
    if (parentWidget())
        parentWidget()->update();
}

// ------------------------------------------------------------ the tick

void Frm::setTickClock(TickClock clock)
{
    // An empty function brings the system clock back.
    m_clock = clock ? std::move(clock) : TickClock(systemTickCount);
}

bool Frm::formEnabled() const
{
    if (!FormCurrent || !FormCurrent->isEnabled())
        return false;
    // A modal window of the program over the form disables it, as the
    // desktop would; the form that is itself the modal window stays enabled.
    QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == FormCurrent->window();
}

void Frm::TimerFrm_Timer()
{
    if (!FormCurrent)
        return;
    // Events and focus tracking pause while the form is disabled. Messages and the notice
    // countdown below go on, so a status text still expires under a modal window.
    if (formEnabled()) {
        auto step = [](auto&& work) {
            try {
                work();
            } catch (const Q4Error&) {
                // A faulty step loses its own event only; the tick goes on.
            }
        };
        step([this] { raiseTimerEvent(); });
        step([this] { Events_CBox(); });
        step([this] { Events_CStatusbar(); });
        step([this] { Events_CTitlebar(); });
        step([this] {
            ActiveCtlQueue_Set();
            FixBugXp_Combo(FormCurrent);
        });
    }
    try {
        IpcCheckMsg();
    } catch (const Q4Error&) {
    }
    noticeCountdown();
}

void Frm::raiseTimerEvent()
{
    const qint64 now = m_clock();
    // The first tick raises the event at once; later ones need strictly more than the interval.
    // With 300 and a last event at 1000, a tick at 1300 does nothing and one at 1310 raises it.
    if (m_lastTimerEvent == 0 || now > m_lastTimerEvent + m_timerInterval) {
        emit evtTimer();
        // The clock is read again so that the interval counts from the end of the handlers; a slow
        // handler does not cause an immediate repeat.
        m_lastTimerEvent = m_clock();
    }
}

void Frm::ActiveCtlQueue_Set()
{
    QWidget* active = QApplication::focusWidget();
    if (!active || !belongsToForm(active))
        return;
    // The line edit inside a combo counts as the combo.
    if (auto* combo = qobject_cast<QComboBox*>(active->parentWidget()))
        active = combo;
    const FormControl::Kind kind = FormControl::kindOf(active);
    if (kind != FormControl::CheckBox && kind != FormControl::TextBox && kind != FormControl::ComboBox
        && kind != FormControl::Grid)
        return;
    // Index 2 is the newest entry and 0 the oldest. Every tick shifts, even with unchanged focus:
    // after moving from A to B the queue reads A A B, then A B B, then B B B. Focus on another
    // kind, such as a button, adds nothing, so the last fields stay available to its click
    // handler.
    m_activeCtlQueue[0] = m_activeCtlQueue[1];
    m_activeCtlQueue[1] = m_activeCtlQueue[2];
    m_activeCtlQueue[2] = active;
}

QWidget* Frm::ActiveCtlQueue_Get(float n) const
{
    // The position is rounded to the nearest whole number: 1.6 reads entry 2, while 2.5 becomes 3
    // and raises the error. A valid entry is still null if it was never filled or its control was
    // destroyed.
    const int position = qRound(n);
    if (position < 0 || position > 2)
        throw Q4Error(errSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return m_activeCtlQueue[position].data();
}

void Frm::noticeCountdown()
{
    // Counts in ticks of 10 ms, so 500 lasts about five seconds. The panel is cleared on the tick
    // that finds 1, and 0 means no countdown is running. The value is tested again after the
    // clearing, so it cannot drop below zero.
    if (m_noticeCountdown == 1)
        Sb_PanelClear(float(m_noticePanel));
    if (m_noticeCountdown > 0)
        --m_noticeCountdown;
}

// ------------------------------------------------------------ translation at load

namespace {

QString translated(const QString& text)
{
    return Q4Controls::CEntry::Translate(text);
}

void translateToolTip(QWidget* control)
{
    if (!control->toolTip().isEmpty())
        control->setToolTip(translated(control->toolTip()));
}

} // namespace

// The texts of a control that the load translates, by kind: one lookup per
// text, as each may be a key of its own.
void Frm::translateTexts(QWidget* control)
{
    switch (FormControl::kindOf(control)) {
    case FormControl::TextBox:
    case FormControl::ComboBox:
    case FormControl::ListBox:
    case FormControl::Slider:
    case FormControl::Image:
        translateToolTip(control);
        break;
    case FormControl::Label:
        // A label whose Tag names a column shows the record's value, which
        // the card may already have read: data is never translated.
        if (!control->property("Tag").toString().isEmpty()) {
            translateToolTip(control);
            break;
        }
        [[fallthrough]];
    case FormControl::CheckBox:
    case FormControl::CommandButton:
    case FormControl::OptionButton: {
        translateToolTip(control);
        FormControl c(control);
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(translated(button->text()));
        else
            c.setText(translated(c.text()));
        break;
    }
    case FormControl::PictureBox:
        translateToolTip(control);
        control->setProperty("Tag", translated(control->property("Tag").toString()));
        break;
    case FormControl::Frame:
        if (auto* group = qobject_cast<QGroupBox*>(control); group && !group->title().isEmpty())
            group->setTitle(translated(group->title()));
        break;
    case FormControl::Tab: {
        // The cast is unchecked and relies on kindOf giving Tab only for a QTabWidget; the tree
        // below relies on it likewise.
        auto* tabs = static_cast<QTabWidget*>(control);
        // Runs backwards because each page is made current on the way: with three tabs the order
        // is 2, 1, 0, which leaves the first one showing.
        for (int i = tabs->count() - 1; i >= 0; --i) {
            tabs->setCurrentIndex(i);
            tabs->setTabText(i, translated(tabs->tabText(i)));
        }
        break;
    }
    case FormControl::Tree: {
        auto* tree = static_cast<QTreeWidget*>(control);
        // The iterator also visits nested items, but only the text of column 0 is translated.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            (*it)->setText(0, translated((*it)->text(0)));
        break;
    }
    default:
        break;
    }
}
