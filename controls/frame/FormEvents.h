#pragma once

#include <QtGlobal>

class Frm;

// Why a form is asked to close, as a screen's QueryUnload handler reads it.
enum eUnloadMode : qint16 {
    vbFormControlMenu = 0, // the user: the window's close button or menu
    vbFormCode = 1,        // the program: FormUnload
    vbAppWindows = 2,      // the desktop session ends
    vbAppTaskManager = 3,  // the program is ended from outside
    vbFormMDIForm = 4      // the MDI host window closes
};

// The handlers a screen writes for the events of its form, run by the
// screen base (ScreenForm) before the frame control's own handler of the
// same event. Every one is optional.
//
// Order that screens rely on: during Form_Load the controls are not set up
// yet; during the first Form_Activate the frame's FormCurrentState still
// reads fcs_Loaded (the place for one-time set-up); a Form_QueryUnload that
// sets Cancel keeps the form open and the frame leaves everything in place.
class FormEvents
{
public:
    virtual ~FormEvents() = default;

    // The form's frame control, the one named "Frm".
    virtual Frm* frm() const = 0;

    // The load of the form: the screen's handler, then the frame's set-up.
    // Runs once, before the form is first shown; after an accepted closing
    // the next show loads the form again.
    virtual void Load() = 0;
    virtual bool isLoaded() const = 0;

protected:
    friend class Frm;

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(qint16& Cancel, qint16 UnloadMode) {}
    virtual void Form_Resize() {}
    virtual void Form_Paint() {}
    // Key codes and shift states as the frame gives them (VbKeys.h).
    virtual void Form_KeyDown(qint16& KeyCode, qint16& Shift) {}
    virtual void Form_KeyPress(qint16& KeyAscii) {}
};
