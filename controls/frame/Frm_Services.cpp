// The frame's services for screens: data-entry settings, closing, caption,
// focus, the walkers and the pop-ups' doors.
#include "Frm.h"

#include "ControlWalkers.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/Forms.h"
#include "Q4Controls/MTasks.h"
#include "TextListOps.h"

#include "FormControl.h"
#include "Notice.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QWindow>

namespace {

// A close request handled once the caller's handler has returned.
void postClose(QWidget* window)
{
    QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
}

// The window a screen's close request goes to: its sub-window inside the
// MDI host, so that the host's frame goes with it; the screen itself else.
QWidget* closeTarget(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

} // namespace

// ------------------------------------------------------------ data-entry settings

QVariant Frm::CBoxProperty_Set(QWidget* Ctl, eCBoxProperty Prop, const QVariant& vValue)
{
    try {
        if (Prop == sSearch)
            return TextListOps::TextSearch(Ctl, vValue.toString());
        if (Prop == sCboItemToSelect)
            return selectListItem(Ctl, vValue.toString());
        if (m_cboxes.isEmpty()) {
            Notice::show(QMessageBox::Critical,
                         QStringLiteral("Frm::CBoxProperty_Set -> Control: ") + (Ctl ? Ctl->objectName() : QString()),
                         QStringLiteral("Debes llamar a CBoxProperty_Set desde Form_Activate, y NO Form_Load"));
            return QVariant();
        }
        applyCBoxProperty(Ctl, Prop, vValue);
        return QVariant();
    } catch (const Q4Error& e) {
        Q4Controls::MTasks::RaiseWithContext(QStringLiteral("Frm::CBoxProperty_Set"), QString(), e);
    }
}

QVariant Frm::CBoxProperty_Get(QWidget* Ctl, eCBoxProperty Prop)
{
    try {
        if (m_cboxes.isEmpty())
            throw Q4Error(errSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        return readCBoxProperty(Ctl, Prop);
    } catch (const Q4Error& e) {
        Q4Controls::MTasks::RaiseWithContext(QStringLiteral("Frm::CBoxProperty_Get"), QString(), e);
    }
}

CBox* Frm::CBox_Get(QWidget* Ctl)
{
    try {
        if (m_cboxes.isEmpty())
            throw Q4Error(errSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        return findCBox(Ctl);
    } catch (const Q4Error& e) {
        Q4Controls::MTasks::RaiseWithContext(QStringLiteral("Frm::CBox_Get"), QString(), e);
    }
}

// ------------------------------------------------------------ closing

QVariant Frm::FormUnload(bool bMdi)
{
    QCoreApplication::processEvents();
    QWidget* host = Q4Controls::CEntry::MdiHostForm();
    if (bMdi) {
        if (host)
            postClose(isMdiChild() || !FormCurrent ? host : FormCurrent.data());
        return QVariant();
    }
    if (!FormCurrent)
        return QVariant();
    m_closingByCode = true;
    postClose(closeTarget(FormCurrent));
    if (isMdiChild()) {
        Q4Controls::Forms* forms = Q4Controls::CEntry::FormsCollection();
        if (!forms)
            throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        if (forms->Count() == 2 && host)
            postClose(host);
    }
    return QVariant();
}

// ------------------------------------------------------------ caption, focus, walkers

QVariant Frm::Caption(const QString& sMainTitle, const QString& sFirst, const QString& sSecond, bool bAppend)
{
    if (m_titleBar) {
        titleBarCaption(sMainTitle, bAppend);
        return QVariant();
    }
    QWidget* target = isMdiChild() ? Q4Controls::CEntry::MdiHostForm() : FormCurrent.data();
    if (target)
        ControlWalkers::CaptionCompose(target, sMainTitle, sFirst, sSecond, bAppend);
    return QVariant();
}

bool Frm::Focus(QWidget* Ctl, bool bForce)
{
    return ControlWalkers::SetFocusSafe(Ctl, bForce);
}

bool Frm::DataAltered(bool bReset)
{
    return FormCurrent && ControlWalkers::ControlsDataAltered(FormCurrent, bReset);
}

void Frm::Ctls_Clear(const QString& sContainer)
{
    if (FormCurrent)
        ControlWalkers::ControlsClear(FormCurrent, sContainer);
}

void Frm::Ctls_Enable(const QString& sContainer, bool bEnabled, const QString& sTypeOfControlsExcepted,
                      const QString& sNameOfControlsExcepted)
{
    if (FormCurrent)
        ControlWalkers::ControlsEnable(FormCurrent, sContainer, bEnabled, sTypeOfControlsExcepted,
                                       sNameOfControlsExcepted);
}

bool Frm::DataRequired(bool bShowAdvice, QWidget* oContainer)
{
    return !FormCurrent || ControlWalkers::ControlsDataRequired(FormCurrent, bShowAdvice, oContainer);
}

qint16 Frm::UserInput(QWidget* Ctl)
{
    return ControlWalkers::UserInputKey(Ctl);
}

void Frm::FormDrag()
{
    QWidget* window = isMdiChild() ? Q4Controls::CEntry::MdiHostForm() : FormCurrent.data();
    if (!window)
        return;
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWindow* handle = window->window()->windowHandle())
        handle->startSystemMove();
}

void Frm::Refresh()
{
    ControlWalkers::WindowUpdate(FormCurrent);
}

void Frm::SSTab_WizardStyle(QTabWidget* SSTab, float nTabChoosed, const QString& sTabCaption)
{
    TextListOps::SSTabWizardShow(SSTab, qRound(nTabChoosed), sTabCaption);
}

qint32 Frm::SystemResourcesW98()
{
    return Q4Controls::MTasks::SystemResourcesCheck(true);
}

QVariant Frm::FormChild_Show(QWidget* oForm)
{
    if (!oForm)
        throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    oForm->show();
    QWidget* front = qobject_cast<QMdiSubWindow*>(oForm->parentWidget()) ? oForm->parentWidget() : oForm;
    front->raise();
    return QVariant();
}

void Frm::FixBugXp_Combo(QWidget* oForm)
{
    if (!oForm || !formEnabled())
        return;
    QWidget* focus = QApplication::focusWidget();
    // The tick runs this every 10 ms: the hosting form's combos were found
    // once, at load.
    QList<QPointer<QComboBox>> found;
    if (oForm != FormCurrent)
        for (QComboBox* combo : oForm->findChildren<QComboBox*>())
            found.append(combo);
    const QList<QPointer<QComboBox>>& combos = oForm == FormCurrent ? m_formCombos : found;
    for (QComboBox* combo : combos) {
        if (!combo)
            continue;
        QLineEdit* edit = combo->lineEdit();
        const bool active = focus && (focus == combo || focus == edit);
        if (!active) {
            if (edit && edit->hasSelectedText())
                edit->deselect();
        } else if (combo->currentText() == QLatin1String("?")) {
            if (edit)
                edit->clear();
            else
                combo->setCurrentIndex(-1);
        }
    }
}
