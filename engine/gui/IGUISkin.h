#pragma once

#include "io/IAttributeExchangingObject.h"

namespace vuz {
namespace gui {

class IGUIFont;
class IGUISpriteBank;

enum EGUI_SKIN_TYPE : s32 {
    EGST_CLASSIC = 0,
    EGST_METALLIC,
    EGST_SOFT,
    EGST_UNKNOWN,
};

inline const c8* const GUISkinTypeNames[] = {"classic", "metallic", "soft", "unknown", nullptr};

enum EGUI_DEFAULT_SIZE : s32 {
    EGDS_SCROLLBAR_SIZE = 0,
    EGDS_MENU_HEIGHT,
    EGDS_WINDOW_BUTTON_WIDTH,
    EGDS_CHECK_BOX_WIDTH,
    EGDS_MESSAGE_BOX_WIDTH,
    EGDS_MESSAGE_BOX_HEIGHT,
    EGDS_BUTTON_WIDTH,
    EGDS_BUTTON_HEIGHT,
    EGDS_TEXT_DISTANCE_X,
    EGDS_TEXT_DISTANCE_Y,
    EGDS_COUNT,
};

inline const c8* const GUISkinSizeNames[EGDS_COUNT + 1] = {
    "ScrollBarSize",    "MenuHeight",  "WindowButtonWidth", "CheckBoxWidth", "MessageBoxWidth",
    "MessageBoxHeight", "ButtonWidth", "ButtonHeight",      "TextDistanceX", "TextDistanceY",
    nullptr,
};

// Font slots; they have no names table.
enum EGUI_DEFAULT_FONT : s32 {
    EGDF_DEFAULT = 0,
    EGDF_BUTTON,
    EGDF_WINDOW,
    EGDF_MENU,
    EGDF_TOOLTIP,
    EGDF_COUNT,
};

// The look of every widget: read at each draw, so a change shows at once.
class IGUISkin : public virtual io::IAttributeExchangingObject
{
public:
    ~IGUISkin() override {}

    // Kept: the interface answers "unknown" whatever the skin was made as.
    virtual EGUI_SKIN_TYPE getType() const { return EGST_UNKNOWN; }

    // 0 for an index out of range.
    virtual s32 getSize(EGUI_DEFAULT_SIZE which) const = 0;
    // Out-of-range indexes are ignored.
    virtual void setSize(EGUI_DEFAULT_SIZE which, s32 size) = 0;

    // Null for an empty slot or an index out of range.
    virtual IGUIFont* getFont(EGUI_DEFAULT_FONT which = EGDF_DEFAULT) const = 0;
    // Grabs the new font before dropping the old one.
    virtual void setFont(IGUIFont* font, EGUI_DEFAULT_FONT which = EGDF_DEFAULT) = 0;

    // The bank the icons are drawn from; borrowed.
    virtual IGUISpriteBank* getSpriteBank() const = 0;
    // Grabs the new bank (null allowed) before dropping the old one.
    virtual void setSpriteBank(IGUISpriteBank* bank) = 0;
};

} // namespace gui
} // namespace vuz
