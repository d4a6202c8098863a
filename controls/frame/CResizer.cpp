#include "CResizer.h"

#include "ControlWalkers.h"
#include "Frm.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/Forms.h"
#include "Twips.h"

#include "FormControl.h"
#include "Notice.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

#include <cmath>

namespace {

// Controls at a negative left (the pages a tab control keeps out of sight)
// count as lying this far to the right.
constexpr qint32 kHiddenOffset = 75000;

qint32 halfEven(double value)
{
    return qint32(std::nearbyint(value));
}

QString translated(const QString& text)
{
    return Q4Controls::CEntry::DbInstance() ? Q4Controls::CEntry::Translate(text) : text;
}

bool layoutHolds(const QLayout* layout, const QWidget* control)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == control)
            return true;
        if (item->layout() && layoutHolds(item->layout(), control))
            return true;
    }
    return false;
}

// A control the screen places itself: named by the screen (not one of Qt's
// inner widgets) and not placed by a layout.
bool placedByScreen(const QWidget* control)
{
    const QString name = control->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return false;
    const QWidget* parent = control->parentWidget();
    return !(parent && parent->layout() && layoutHolds(parent->layout(), control));
}

bool isMultiLine(const QWidget* control)
{
    return qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control);
}

bool inNormalState(const QWidget* window)
{
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

QMdiSubWindow* subWindowOf(const QWidget* form)
{
    return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
}

bool isMinimized(const QWidget* form)
{
    if (QMdiSubWindow* sub = subWindowOf(form))
        return sub->isMinimized();
    return form->window()->isMinimized();
}

bool hasOwnTitleBar(const QWidget* form)
{
    const Frm* frm = form->findChild<Frm*>(QStringLiteral("Frm"));
    return frm && !frm->Titlebar_Left().isNull();
}

} // namespace

CResizer::CResizer(QObject* parent)
    : QObject(parent)
{
}

void CResizer::Setup(QWidget* form, const QString& sControlsExcepted)
{
    if (!form)
        return;
    m_form = form;
    m_designWidth = halfEven(Twips::fromPixelsX(form, form->width()));
    m_designHeight = halfEven(Twips::fromPixelsY(form, form->height()));
    form->installEventFilter(this);

    auto* host = qobject_cast<QMainWindow*>(form);
    m_mdiArea = host ? qobject_cast<QMdiArea*>(host->centralWidget()) : nullptr;
    if (m_mdiArea) {
        m_mdiArea->viewport()->installEventFilter(this);
        return;
    }
    // The form is being loaded: its controls stand at their design places.
    recordPass(sControlsExcepted);
}

bool CResizer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (m_mdiArea && watched == m_mdiArea->viewport())
            mdiAreaResized();
        else if (m_mdiArea && watched == m_form)
            restoreDesignSize(m_form);
        else if (watched == m_form)
            formResized();
    }
    return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------------ records

// A form counts as visible from its show() on: Qt delivers the resize of a
// form sized while hidden as it shows it, before it is visible, and that
// resize moves the controls.
void CResizer::layoutRoutine(const QString& sControlsExcepted)
{
    if (!m_form->isHidden())
        resizePass();
    else
        recordPass(sControlsExcepted);
}

void CResizer::recordPass(const QString& sControlsExcepted)
{
    m_excepted = sControlsExcepted.split(QLatin1Char(','));
    m_records.clear();
    const double scaleWidth = Twips::fromPixelsX(m_form, m_form->width());
    const double scaleHeight = Twips::fromPixelsY(m_form, m_form->height());
    const double formWidth = scaleWidth;
    if (scaleWidth <= 0 || scaleHeight <= 0)
        return;
    for (QWidget* control : FormControl::controlsOf(m_form)) {
        if (!placedByScreen(control))
            continue;
        double left = Twips::fromPixelsX(control, control->x());
        if (left < 0)
            left += kHiddenOffset;
        Record r;
        r.widthShare = float(Twips::fromPixelsX(control, control->width()) / scaleWidth);
        r.heightShare = float(Twips::fromPixelsY(control, control->height()) / scaleHeight);
        r.topShare = float(Twips::fromPixelsY(control, control->y()) / scaleHeight);
        r.leftShare = float(left / scaleWidth);
        r.rightDistance = float(formWidth - left);
        m_records.insert(control, r);
    }
}

bool CResizer::isExcepted(const QWidget* control) const
{
    return m_excepted.contains(control->objectName())
           || m_excepted.contains(FormControl::containerName(control, m_form));
}

// ------------------------------------------------------------------ moving

void CResizer::resizePass()
{
    if (isMinimized(m_form))
        return;
    const qint32 scaleWidth = halfEven(Twips::fromPixelsX(m_form, m_form->width()));
    const qint32 scaleHeight = halfEven(Twips::fromPixelsY(m_form, m_form->height()));
    QList<QWidget*> hiddenLeft;
    const QVector<QWidget*> controls = FormControl::controlsOf(m_form);
    for (QWidget* control : controls) {
        if (control->x() < 0 && m_records.contains(control))
            hiddenLeft.append(control);
    }
    for (QWidget* control : controls) {
        const auto record = m_records.constFind(control);
        if (record == m_records.constEnd() || isExcepted(control))
            continue;
        moveControl(control, *record, scaleWidth, scaleHeight);
    }
    for (QWidget* control : hiddenLeft) {
        if (control->x() > 0)
            control->move(control->x() - Twips::toPixelsX(control, kHiddenOffset), control->y());
    }
}

void CResizer::moveControl(QWidget* control, const Record& record, qint32 scaleWidth, qint32 scaleHeight)
{
    const int L = Twips::toPixelsX(control, halfEven(double(scaleWidth) * record.leftShare));
    const int T = Twips::toPixelsY(control, halfEven(double(scaleHeight) * record.topShare));
    const int W = Twips::toPixelsX(control, halfEven(double(scaleWidth) * record.widthShare));
    const int H = Twips::toPixelsY(control, halfEven(double(scaleHeight) * record.heightShare));
    const int R = Twips::toPixelsX(control, double(scaleWidth) - double(record.rightDistance));
    const int keptW = control->width();
    const int keptH = control->height();

    const QString kind = ControlWalkers::TypeName(control);
    const QString name = control->objectName();
    const QString suffix = name.right(3);
    const auto place = [control](int l, int t, int w, int h) { control->setGeometry(l, t, w, h); };
    const auto toRight = [control, R] { control->move(R, control->y()); };

    if (kind == QLatin1String("TEXTBOX")) {
        place(L, T, W, isMultiLine(control) ? H : keptH);
        return;
    }
    static const QStringList keepHeight = {QStringLiteral("COMBOBOX"), QStringLiteral("CHECKBOX"),
                                           QStringLiteral("OPTIONBUTTON"), QStringLiteral("COMMANDBUTTON"),
                                           QStringLiteral("LABEL"), QStringLiteral("ASXTOOLBAR")};
    if (keepHeight.contains(kind)) {
        if (suffix == QLatin1String("_NN"))
            return;
        if (suffix == QLatin1String("_NA"))
            toRight();
        else if (suffix == QLatin1String("_NR"))
            control->move(L, T);
        else
            place(L, T, W, keptH);
        return;
    }
    static const QStringList pictures = {QStringLiteral("IMAGE"), QStringLiteral("PICTUREBOX"),
                                         QStringLiteral("FRAME"), QStringLiteral("SSLISTBAR")};
    if (pictures.contains(kind)) {
        if (!name.contains(QLatin1Char('_')))
            place(L, T, W, H);
        else if (suffix == QLatin1String("_NN"))
            return;
        else if (suffix == QLatin1String("_NA"))
            toRight();
        else if (suffix == QLatin1String("_NR") || suffix == QLatin1String("_BI") || suffix == QLatin1String("_DW"))
            control->move(L, T);
        else if (suffix == QLatin1String("_BT") || suffix == QLatin1String("_FR"))
            place(L, T, W, keptH);
        else if (suffix == QLatin1String("_NH"))
            place(L, T, keptW, H);
        else
            place(L, T, W, H);
        return;
    }
    if (const auto* bar = qobject_cast<const QScrollBar*>(control)) {
        if (bar->orientation() == Qt::Vertical)
            place(L, T, keptW, H);
        else
            place(L, T, W, keptH);
        return;
    }
    place(L, T, W, H);
}

// ------------------------------------------------------------ resize events

bool CResizer::restoreDesignSize(QWidget* window)
{
    if (!window->isWindow() || !inNormalState(window))
        return false;
    const int designWidth = Twips::toPixelsX(window, m_designWidth);
    const int designHeight = Twips::toPixelsY(window, m_designHeight);
    if (window->width() < designWidth) {
        window->resize(designWidth, window->height());
        return true;
    }
    if (window->height() < designHeight) {
        window->resize(window->width(), designHeight);
        return true;
    }
    return false;
}

void CResizer::formResized()
{
    if (m_form->layout() == nullptr && restoreDesignSize(m_form))
        return;
    if (QMdiSubWindow* sub = subWindowOf(m_form)) {
        if (!Q4Controls::CEntry::MdiHostForm() && !m_warnedNoHost) {
            m_warnedNoHost = true;
            Notice::show(QMessageBox::Warning, QStringLiteral("Frm::CResizer"),
                         translated(QStringLiteral("Olvidó poner un control Frm en el form MDI.")));
        }
        if (hasOwnTitleBar(m_form) && sub->isMaximized())
            Notice::show(QMessageBox::Warning, QStringLiteral("Q4Controls::CResizer::FormCurrent_Resize"),
                         QStringLiteral("El form \"") + m_form->objectName() + QStringLiteral("\" es un Child,\n")
                             + translated(QStringLiteral("pero usted intenta darle WindowState=2.")) + QLatin1Char('\n')
                             + translated(QStringLiteral("Esto está permitido sólo en su form Parent.")));
        else
            fitIntoMdiArea(m_form);
    }
    layoutRoutine(QString());
}

// The child fills the MDI area's viewport; its sub-window's own frame takes
// the border and caption allowances.
void CResizer::fitIntoMdiArea(QWidget* form)
{
    QMdiSubWindow* sub = subWindowOf(form);
    if (m_fitting || !sub || !sub->mdiArea() || sub->isMinimized() || sub->isMaximized())
        return;
    m_fitting = true;
    const QRect area(QPoint(0, 0), sub->mdiArea()->viewport()->size());
    if (sub->geometry() != area)
        sub->setGeometry(area);
    m_fitting = false;
}

void CResizer::mdiAreaResized()
{
    if (restoreDesignSize(m_form))
        return;
    Q4Controls::Forms* forms = Q4Controls::CEntry::FormsCollection();
    if (!forms) {
        Notice::show(QMessageBox::Warning, QStringLiteral("CResizer::MDIFormCurrent_Resize"),
                     translated(QStringLiteral("El uso de un MDI requiere haber inicializado previamente la librería de controles."))
                         + QLatin1Char('\n') + QStringLiteral("Use CGeneral::Setup en Sub Main"));
        return;
    }
    if (m_form->isMinimized())
        return;
    for (qint32 i = forms->Count() - 1; i >= 0; --i) {
        QWidget* form = forms->Item(i);
        QMdiSubWindow* sub = subWindowOf(form);
        if (sub && sub->mdiArea() == m_mdiArea)
            fitIntoMdiArea(form);
    }
}
