/*
 * Builds the parts that fixed-size dialogs have in common and draws their frame. Nothing is stored
 * here: the button functions work from the width they are given and do not read the dialog's
 * rectangle, so it must be the width the dialog was created with. Each button passes through
 * keepAtUpperRight, which takes a reference that the dialog has to drop when it goes.
 */
#include "gui/DialogParts.h"

#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUISpriteBank.h"

namespace vuz {
namespace gui {

namespace {

// Close-button width without a skin, in pixels.
const s32 DIALOG_PLAIN_CLOSE_WIDTH = 15;
// Distance of the close button from the right edge and from the top, in pixels.
const s32 DIALOG_CLOSE_RIGHT_MARGIN = 4;
const s32 DIALOG_CLOSE_TOP = 3;
// The column of OK and Cancel: its distance from the right edge and its width,
// the buttons' tops and their height, in pixels.
const s32 DIALOG_BUTTON_COLUMN_RIGHT = 80;
const s32 DIALOG_BUTTON_COLUMN_WIDTH = 70;
const s32 DIALOG_OK_TOP = 30;
const s32 DIALOG_CANCEL_TOP = 55;
const s32 DIALOG_BUTTON_HEIGHT = 20;
// Caption inset from the title bar's left edge, and room it leaves besides the close button, in pixels.
const s32 DIALOG_CAPTION_LEFT_INSET = 2;
const s32 DIALOG_CAPTION_MARGIN = 5;

} // namespace

core::rect<s32> dialogRectIn(const IGUIElement* parent, s32 width, s32 height)
{
    // Only the area's size is used, so the result is relative to the parent. A 300 x 200 dialog in
    // an 800 x 600 parent starts at (250, 200). Without a parent the area is empty and the same
    // dialog starts at (-150, -100), centred on the origin.
    const core::rect<s32> area = parent ? parent->getAbsolutePosition() : core::rect<s32>(0, 0, 0, 0);
    const s32 left = (area.getWidth() - width) / 2;
    const s32 top = (area.getHeight() - height) / 2;
    return core::rect<s32>(left, top, left + width, top + height);
}

void keepAtUpperRight(IGUIElement* child)
{
    child->setSubElement(true);
    // Left and right edges both follow the parent's right edge, so a dialog made 50 pixels wider
    // moves the child by 50 and leaves its size alone.
    child->setAlignment(EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_UPPER_LEFT);
    child->grab();
}

IGUIButton* addDialogCloseButton(IGUIEnvironment* environment, IGUIElement* dialog, s32 dialogWidth)
{
    // The environment must not be null; the skin may be.
    IGUISkin* skin = environment->getSkin();
    const s32 width = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : DIALOG_PLAIN_CLOSE_WIDTH;
    const s32 right = dialogWidth - DIALOG_CLOSE_RIGHT_MARGIN;
    // The width serves as the height too, so the button is square. In a dialog 300 wide without a
    // skin it spans 281 to 296 across and 3 to 18 down.
    const core::rect<s32> place(right - width, DIALOG_CLOSE_TOP, right, DIALOG_CLOSE_TOP + width);
    IGUIButton* button = environment->addButton(place, dialog, -1, L"",
                                                skin ? skin->getDefaultText(EGDT_WINDOW_CLOSE) : L"Close");
    keepAtUpperRight(button);
    button->setTabStop(false);
    IGUISpriteBank* bank = skin ? skin->getSpriteBank() : nullptr;
    // A bank can only come from a skin, so past this point the skin needs no further check.
    if (!bank)
        return button;
    const s32 sprite = static_cast<s32>(skin->getIcon(EGDI_WINDOW_CLOSE));
    const video::SColor symbolColor = skin->getColor(EGDC_WINDOW_SYMBOL);
    button->setSpriteBank(bank);
    button->setSprite(EGBS_BUTTON_UP, sprite, symbolColor, false);
    button->setSprite(EGBS_BUTTON_DOWN, sprite, symbolColor, false);
    return button;
}

void addDialogOkAndCancel(IGUIEnvironment* environment, IGUIElement* dialog, s32 dialogWidth, IGUIButton*& ok,
                          IGUIButton*& cancel)
{
    IGUISkin* skin = environment->getSkin();
    const s32 left = dialogWidth - DIALOG_BUTTON_COLUMN_RIGHT;
    const s32 right = left + DIALOG_BUTTON_COLUMN_WIDTH;
    const core::rect<s32> okPlace(left, DIALOG_OK_TOP, right, DIALOG_OK_TOP + DIALOG_BUTTON_HEIGHT);
    // Both output pointers are overwritten without dropping what they held, so they must not own a
    // button on entry.
    ok = environment->addButton(okPlace, dialog, -1, skin ? skin->getDefaultText(EGDT_MESSAGE_BOX_OKAY) : L"OK");
    keepAtUpperRight(ok);
    const core::rect<s32> cancelPlace(left, DIALOG_CANCEL_TOP, right, DIALOG_CANCEL_TOP + DIALOG_BUTTON_HEIGHT);
    cancel = environment->addButton(cancelPlace, dialog, -1,
                                    skin ? skin->getDefaultText(EGDT_MESSAGE_BOX_CANCEL) : L"Cancel");
    keepAtUpperRight(cancel);
}

void drawFramedDialog(IGUIElement* dialog, IGUISkin* skin)
{
    if (!dialog->isVisible())
        return;
    if (skin) {
        IGUIFont* font = skin->getFont(EGDF_WINDOW);
        const core::rect<s32>& clip = dialog->getAbsoluteClippingRect();
        // The returned rectangle is the title bar, which is then narrowed to the caption's room.
        core::rect<s32> r = skin->draw3DWindowBackground(dialog, true, skin->getColor(EGDC_ACTIVE_BORDER),
                                                         dialog->getAbsolutePosition(), &clip);
        const wchar_t* caption = dialog->getText();
        if (caption[0] && font) {
            r.UpperLeftCorner.X += DIALOG_CAPTION_LEFT_INSET;
            // Keeps the caption off the close button: with a title bar ending at 300 and a button
            // 15 wide, the caption ends at 280 and the button begins at 281.
            r.LowerRightCorner.X -= skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + DIALOG_CAPTION_MARGIN;
            font->draw(caption, r, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, &clip);
        }
    }
    // The qualified name bypasses virtual dispatch. A plain draw() would enter the dialog's own
    // override, and one that calls this function would recurse without end.
    dialog->IGUIElement::draw();
}

} // namespace gui
} // namespace vuz
