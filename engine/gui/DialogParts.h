#pragma once

#include "core/rect.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace gui {

class IGUIButton;
class IGUIElement;
class IGUIEnvironment;
class IGUISkin;

// Pieces the fixed-size dialogs share: their place in the parent, the close
// button in the title bar, OK and Cancel, and the frame with its caption.

// A width x height rectangle in the middle of the parent, halves truncated
// toward zero; at the origin without a parent.
core::rect<s32> dialogRectIn(const IGUIElement* parent, s32 width, s32 height);

// Keeps the child at the dialog's upper-right corner, as one of its own parts
// (sub-element), with a reference of the dialog's own.
void keepAtUpperRight(IGUIElement* child);

// The close button at the right end of the title bar of a dialog that wide,
// showing the skin's close icon when the skin has a sprite bank; kept with
// keepAtUpperRight and out of the tab order.
IGUIButton* addDialogCloseButton(IGUIEnvironment* environment, IGUIElement* dialog, s32 dialogWidth);

// OK at (w - 80, 30) to (w - 10, 50) and Cancel 25 pixels lower in a dialog
// w wide, with the skin's texts (plain English without a skin), each kept with
// keepAtUpperRight.
void addDialogOkAndCancel(IGUIEnvironment* environment, IGUIElement* dialog, s32 dialogWidth, IGUIButton*& ok,
                          IGUIButton*& cancel);

// When the dialog is visible: the window background with its title bar, the
// caption in it when there is one and the skin has a window font, then the
// dialog's children. Without a skin only the children draw.
void drawFramedDialog(IGUIElement* dialog, IGUISkin* skin);

} // namespace gui
} // namespace vuz
