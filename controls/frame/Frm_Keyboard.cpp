// The frame's key preview and the suite's keyboard conventions.
#include "Frm.h"

#include "FormEvents.h"
#include "ControlWalkers.h"
#include "DrawnControls.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"
#include "VbKeys.h"

#include "DesktopOpener.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

#include <dlfcn.h>

using namespace VbKeys;

namespace {

// The folder of the control library's own file.
QString libraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

} // namespace

bool Frm::belongsToForm(const QWidget* widget) const
{
    return FormCurrent && widget && (widget == FormCurrent || FormCurrent->isAncestorOf(widget));
}

// A form whose "KeyPreview" property is false (a grid editing its cells)
// leaves its keys to the control that has the focus, also to the frame of
// the MDI host window it lies in.
bool Frm::keyPreviewOn(const QWidget* receiver) const
{
    for (const QWidget* w = receiver; w; w = w->parentWidget()) {
        const QVariant preview = w->property("KeyPreview");
        if (preview.isValid() && !preview.toBool())
            return false;
        if (w == FormCurrent)
            break;
    }
    return true;
}

bool Frm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::KeyRelease) {
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (receiver && belongsToForm(receiver) && keyPreviewOn(receiver)) {
            if (type == QEvent::KeyRelease) {
                m_previewedKey = PreviewedKey();
                return false;
            }
            return previewKey(receiver, static_cast<QKeyEvent*>(event), type == QEvent::ShortcutOverride);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Qt offers a key first as a shortcut override, then as the press (unless
// a shortcut took it), and offers each again to every parent the focused
// control passes it on to. The form sees each key once: its key down on the
// first offer, so that a Ctrl+letter tool reaches the frame before a text
// field or a shortcut takes it, its character on the press.
bool Frm::previewKey(QWidget* receiver, QKeyEvent* event, bool shortcutOverride)
{
    if (m_resendingKey)
        return false;
    PreviewedKey& seen = m_previewedKey;
    const bool sameKey = seen.valid && seen.key == event->key() && seen.modifiers == event->modifiers()
        && seen.timestamp == event->timestamp();
    if (shortcutOverride) {
        if (sameKey && event == seen.shortcutOverride && !seen.press)
            return seen.swallowed; // passed on to a parent
        runKeyDown(event);
        seen.shortcutOverride = event;
        if (seen.swallowed)
            event->accept(); // no shortcut either: the press comes and is dropped
        return seen.swallowed;
    }
    if (sameKey && event == seen.press)
        return seen.swallowed; // passed on to a parent
    if (!(sameKey && seen.shortcutOverride && !seen.press))
        runKeyDown(event); // a press that came without its override
    seen.press = event;
    if (seen.swallowed)
        return true;
    return previewCharacter(receiver, event);
}

void Frm::runKeyDown(QKeyEvent* event)
{
    qint16 keyCode = fromQtKey(event->key());
    qint16 shift = shiftFromQt(event->modifiers());
    bool swallowed = false;
    if (keyCode != 0) {
        if (auto* events = dynamic_cast<FormEvents*>(FormCurrent.data()))
            events->Form_KeyDown(keyCode, shift);
        FormCurrent_KeyDown(keyCode, shift);
        swallowed = keyCode == 0;
    }
    m_previewedKey = {true, event->key(), event->modifiers(), event->timestamp(), nullptr, nullptr, swallowed};
}

bool Frm::previewCharacter(QWidget* receiver, QKeyEvent* event)
{
    const qint16 typed = keyAsciiOf(event);
    if (typed == 0)
        return false;
    qint16 keyAscii = typed;
    if (auto* events = dynamic_cast<FormEvents*>(FormCurrent.data()))
        events->Form_KeyPress(keyAscii);
    FormCurrent_KeyPress(keyAscii);
    if (keyAscii == typed)
        return false;
    m_previewedKey.swallowed = true;
    if (keyAscii != 0) {
        // The handlers typed another character: the control gets that one.
        QKeyEvent changed(QEvent::KeyPress, event->key(), event->modifiers(), QString(QChar(ushort(keyAscii))),
                          event->isAutoRepeat(), ushort(event->count()));
        m_resendingKey = true;
        QCoreApplication::sendEvent(receiver, &changed);
        m_resendingKey = false;
    }
    return true;
}

void Frm::FormCurrent_KeyDown(qint16& KeyCode, qint16& Shift)
{
    try {
        emit evtKeyDown(KeyCode, Shift);
        if (Shift == vbCtrlMask) {
            QString character = QString(QChar(ushort(KeyCode)));
            emit evtToolClick(character);
        }
        if (KeyCode == vbKeyC) {
            if (Shift == (vbShiftMask | vbCtrlMask))
                ControlWalkers::Frm_WindowsArrange(0);
        } else if (KeyCode == vbKeyF1) {
            if (Shift == 0) {
                qint16 help = 4;
                TitlebarButton(help);
            } else if (Shift == vbCtrlMask) {
                startDbUpgrade();
            }
        }
    } catch (const Q4Error&) {
        // A failing shortcut shows nothing.
    }
}

void Frm::FormCurrent_KeyPress(qint16& KeyAscii)
{
    // The Return typed by Ctrl+M only raises the "M" tool; keyAsciiOf tells
    // it from the Return key by the key event itself.
    if (KeyAscii == vbKeyReturn && m_previewedKey.valid && m_previewedKey.key == Qt::Key_M)
        KeyAscii = 0;
    else if (KeyAscii == vbKeyEscape) {
        KeyAscii = 0;
        emit evtKeyEscape();
    }
}

// The database tool beside the program, started without a command line.
// Without a program folder nothing starts: a tool of that name elsewhere is
// not the suite's.
void Frm::startDbUpgrade()
{
    const QString folder = Q4Controls::CEntry::ProgramFolder();
    if (folder.isEmpty())
        return;
    const QFileInfo tool(QDir(folder).filePath(QStringLiteral("DbUpgrade")));
    if (tool.isFile() && tool.isExecutable())
        DesktopOpener::startProgram(tool.absoluteFilePath(), {});
}

QVariant Frm::TitlebarButton(qint16& nButton)
{
    bool success = false;
    emit evtTitlebarButtonsClick(nButton, success);
    if (!success && m_titlebarHelp && nButton == 4)
        openHelp();
    return QVariant();
}

// The help file: "Help" one folder above the library's, named by the
// translation of "Ayuda", as an HTML page for the desktop's browser.
void Frm::openHelp()
{
    const QString root = Q4Controls::MTasks::DirsUp(libraryFolder(), 1);
    const QString file = QDir(root).filePath(QStringLiteral("Help/") + Q4Controls::CEntry::Translate(
                                                                         QStringLiteral("Ayuda"))
                                             + QStringLiteral(".html"));
    if (QFileInfo::exists(file))
        DesktopOpener::openFile(file);
}
