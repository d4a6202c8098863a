/*
 * Translates keys and modifiers between Qt and the codes the screens test. Letters and digits have
 * the same number on both sides, function keys differ by a fixed offset, and the rest goes through
 * one table that fromQtKey() and toQtKey() search from opposite sides. keyAsciiOf() differs from
 * them in giving the character typed, not the key pressed.
 */
#include "VbKeys.h"

namespace VbKeys {

namespace {

struct KeyPair
{
    int qt;
    qint16 vb;
};

// Order matters where two Qt keys share a code: toQtKey takes the first, so 13 gives Key_Return,
// not Key_Enter, and 9 gives Key_Tab, not Key_Backtab.
constexpr KeyPair namedKeys[] = {
    {Qt::Key_Backspace, vbKeyBack}, {Qt::Key_Tab, vbKeyTab},       {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Return, vbKeyReturn},  {Qt::Key_Enter, vbKeyReturn},  {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl}, {Qt::Key_Alt, vbKeyMenu},     {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Space, vbKeySpace},    {Qt::Key_PageUp, vbKeyPageUp}, {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},        {Qt::Key_Home, vbKeyHome},     {Qt::Key_Left, vbKeyLeft},
    {Qt::Key_Up, vbKeyUp},          {Qt::Key_Right, vbKeyRight},   {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Insert, vbKeyInsert},  {Qt::Key_Delete, vbKeyDelete}, {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},         {Qt::Key_Print, 44},           {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},      {Qt::Key_Plus, 107},           {Qt::Key_Minus, 109},
    {Qt::Key_Asterisk, 106},        {Qt::Key_Slash, 111},          {Qt::Key_Period, 190},
    {Qt::Key_Comma, 188},
};

} // namespace

qint16 fromQtKey(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return qint16(key);
    // F5 becomes 112 + 4 = 116; F16, the last one covered, is 127.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return qint16(vbKeyF1 + (key - Qt::Key_F1));
    for (const KeyPair& pair : namedKeys)
        if (pair.qt == key)
            return pair.vb;
    return 0;
}

int toQtKey(qint16 keyCode)
{
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))
        return keyCode;
    if (keyCode >= vbKeyF1 && keyCode < vbKeyF1 + 16)
        return Qt::Key_F1 + (keyCode - vbKeyF1);
    // These are key codes, not characters: 46 gives Delete, while the period key is 190.
    for (const KeyPair& pair : namedKeys)
        if (pair.vb == keyCode)
            return pair.qt;
    return 0;
}

qint16 shiftFromQt(Qt::KeyboardModifiers modifiers)
{
    // The bits add up, so Shift with Ctrl gives 3; other modifiers are ignored.
    qint16 shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= vbShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= vbCtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= vbAltMask;
    return shift;
}

qint16 keyAsciiOf(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_M:
        // Ctrl+M types a Return on the keyboards the suite was made for.
        if (event->modifiers() & Qt::ControlModifier)
            return vbKeyReturn;
        break;
    default:
        break;
    }
    const QString text = event->text();
    // Only the first UTF-16 unit counts. One above 32767 turns negative in qint16; a cast to
    // ushort gives it back, as TextControl::textAfterTyping does.
    return text.isEmpty() ? 0 : qint16(text.at(0).unicode());
}

} // namespace VbKeys
