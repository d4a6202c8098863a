#pragma once

#include "FrmEnums.h"

#include <QString>

class QWidget;

// Operations that walk every control of a screen (clear, enable, changed,
// required) and that act on a screen's window (caption, caption bar,
// border, window arrangement, repaint, focus, the key held). The frame
// offers them to the screens as its members.
//
// Controls keep three settings of their own as dynamic properties:
//   "DataChanged"      (bool) the user changed the value since the flag was
//                      last cleared; the data-entry behaviour sets it, and
//                      a control with no change carries none;
//   "CausesValidation" (bool, true when absent) false marks a required field;
//   "TabIndex"         (int) the place in the tab order; without it, the
//                      control's place in the form's focus chain.
namespace ControlWalkers {

// The control's kind as the screens name kinds in their exception lists:
// "TEXTBOX", "COMBOBOX", "LABEL", "CHECKBOX", "OPTIONBUTTON", "LISTBOX",
// "COMMANDBUTTON", "PICTUREBOX", "IMAGE", "FRAME", "SSTAB", "TREEVIEW",
// "MSFLEXGRID", "CCRPSLIDER"; any other widget its class name in capitals.
QString TypeName(const QWidget* control);
// A text that counts as no value in a required field.
bool IsEmptyValue(const QString& text);
bool IsRequired(const QWidget* control);
int TabIndex(const QWidget* control, QWidget* form);
bool DataChanged(const QWidget* control);
void setDataChanged(QWidget* control, bool changed);

void ControlsClear(QWidget* form, const QString& containers);
void ControlsEnable(QWidget* form, const QString& container, bool enabled, const QString& exceptedTypes,
                    const QString& exceptedNames);
bool ControlsDataAltered(QWidget* form, bool reset);
bool ControlsDataRequired(QWidget* form, bool showAdvice, QWidget* container);
void CaptionCompose(QWidget* window, const QString& mainTitle, const QString& first, const QString& second,
                    bool append);
void CaptionBarRemove(QWidget* form);
bool BorderApply(QWidget* object, eBorderForm look);
// 0 cascade, 1 minimize all, 2 tile horizontally, 3 tile vertically,
// 4 restore the minimized ones: over the program's own windows (the
// screens of its MDI host and its other top-level windows); a desktop has
// no shared list of every program's windows. Any other number does nothing.
void Frm_WindowsArrange(qint16 action);
void WindowUpdate(QWidget* object);
bool SetFocusSafe(QWidget* control, bool force);
qint16 UserInputKey(QWidget* control);
// Starts following the keys and the left mouse button for UserInputKey and
// SetFocusSafe ("down, or pressed since the last query"); the frame calls
// it when it attaches.
void TrackInput();

} // namespace ControlWalkers
