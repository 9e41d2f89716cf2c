#pragma once

#include "core/SColor.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "gui/EGUIAlignment.h"
#include "io/IAttributeExchangingObject.h"

namespace vuz {
namespace gui {

class IGUIElement;
class IGUIFont;
class IGUISpriteBank;

enum EGUI_SKIN_TYPE : s32 {
    EGST_CLASSIC = 0,
    EGST_METALLIC,
    EGST_SOFT,
    EGST_UNKNOWN,
};

inline const c8* const GUISkinTypeNames[] = {"classic", "metallic", "soft", "unknown", nullptr};

enum EGUI_DEFAULT_COLOR : s32 {
    EGDC_3D_DARK_SHADOW = 0,
    EGDC_3D_SHADOW,
    EGDC_3D_FACE,
    EGDC_3D_HIGHLIGHT,
    EGDC_3D_LIGHT,
    EGDC_ACTIVE_BORDER,
    EGDC_ACTIVE_CAPTION,
    EGDC_APP_WORKSPACE,
    EGDC_BUTTON_TEXT,
    EGDC_GRAY_TEXT,
    EGDC_HIGHLIGHT,
    EGDC_HIGHLIGHT_TEXT,
    EGDC_INACTIVE_BORDER,
    EGDC_INACTIVE_CAPTION,
    EGDC_TOOLTIP,
    EGDC_TOOLTIP_BACKGROUND,
    EGDC_SCROLLBAR,
    EGDC_WINDOW,
    EGDC_WINDOW_SYMBOL,
    EGDC_ICON,
    EGDC_ICON_HIGHLIGHT,
    EGDC_COUNT,
};

inline const c8* const GUISkinColorNames[EGDC_COUNT + 1] = {
    "3DDarkShadow",     "3DShadow",         "3DFace",           "3DHighlight",      "3DLight",
    "ActiveBorder",     "ActiveCaption",    "AppWorkspace",     "ButtonText",       "GrayText",
    "Highlight",        "HighlightText",    "InactiveBorder",   "InactiveCaption",  "ToolTip",
    "ToolTipBackground", "ScrollBar",       "Window",           "WindowSymbol",     "Icon",
    "IconHighlight",
    nullptr,
};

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

enum EGUI_DEFAULT_TEXT : s32 {
    EGDT_MESSAGE_BOX_OKAY = 0,
    EGDT_MESSAGE_BOX_CANCEL,
    EGDT_MESSAGE_BOX_YES,
    EGDT_MESSAGE_BOX_NO,
    EGDT_WINDOW_CLOSE,
    EGDT_WINDOW_MAXIMIZE,
    EGDT_WINDOW_MINIMIZE,
    EGDT_WINDOW_RESTORE,
    EGDT_COUNT,
};

inline const c8* const GUISkinTextNames[EGDT_COUNT + 1] = {
    "MessageBoxOkay",    "MessageBoxCancel",     "MessageBoxYes",        "MessageBoxNo",
    "WindowButtonClose", "WindowButtonMaximize", "WindowButtonMinimize", "WindowButtonRestore",
    nullptr,
};

enum EGUI_DEFAULT_ICON : s32 {
    EGDI_WINDOW_MAXIMIZE = 0,
    EGDI_WINDOW_RESTORE,
    EGDI_WINDOW_CLOSE,
    EGDI_WINDOW_MINIMIZE,
    EGDI_WINDOW_RESIZE,
    EGDI_CURSOR_UP,
    EGDI_CURSOR_DOWN,
    EGDI_CURSOR_LEFT,
    EGDI_CURSOR_RIGHT,
    EGDI_MENU_MORE,
    EGDI_CHECK_BOX_CHECKED,
    EGDI_DROP_DOWN,
    EGDI_SMALL_CURSOR_UP,
    EGDI_SMALL_CURSOR_DOWN,
    EGDI_RADIO_BUTTON_CHECKED,
    EGDI_MORE_LEFT,
    EGDI_MORE_RIGHT,
    EGDI_MORE_UP,
    EGDI_MORE_DOWN,
    EGDI_EXPAND,
    EGDI_COLLAPSE,
    EGDI_FILE,
    EGDI_DIRECTORY,
    EGDI_COUNT,
};

inline const c8* const GUISkinIconNames[EGDI_COUNT + 1] = {
    "windowMaximize",    "windowRestore",     "windowClose",       "windowMinimize",    "windowResize",
    "cursorUp",          "cursorDown",        "cursorLeft",        "cursorRight",       "menuMore",
    "checkBoxChecked",   "dropDown",          "smallCursorUp",     "smallCursorDown",   "radioButtonChecked",
    "moreLeft",          "moreRight",         "moreUp",            "moreDown",          "expand",
    "collapse",          "file",              "directory",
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
// Every primitive takes the element being drawn and an optional clip.
class IGUISkin : public virtual io::IAttributeExchangingObject
{
public:
    ~IGUISkin() override {}

    // Colour 0 for an index out of range.
    virtual video::SColor getColor(EGUI_DEFAULT_COLOR which) const = 0;
    // Out-of-range indexes are ignored by every setter.
    virtual void setColor(EGUI_DEFAULT_COLOR which, video::SColor color) = 0;

    // 0 for an index out of range.
    virtual s32 getSize(EGUI_DEFAULT_SIZE which) const = 0;
    virtual void setSize(EGUI_DEFAULT_SIZE which, s32 size) = 0;

    // The skin's own storage; text 0 for an index out of range.
    virtual const wchar_t* getDefaultText(EGUI_DEFAULT_TEXT which) const = 0;
    // Null gives the empty text.
    virtual void setDefaultText(EGUI_DEFAULT_TEXT which, const wchar_t* text) = 0;

    // Slot 0's font for an empty slot or an index out of range; borrowed.
    virtual IGUIFont* getFont(EGUI_DEFAULT_FONT which = EGDF_DEFAULT) const = 0;
    // Grabs the new font before dropping the old one.
    virtual void setFont(IGUIFont* font, EGUI_DEFAULT_FONT which = EGDF_DEFAULT) = 0;

    // The bank the icons are drawn from; borrowed.
    virtual IGUISpriteBank* getSpriteBank() const = 0;
    // Grabs the new bank (null allowed) before dropping the old one.
    virtual void setSpriteBank(IGUISpriteBank* bank) = 0;

    // The icon's sprite number in the bank; 0 for an index out of range.
    virtual u32 getIcon(EGUI_DEFAULT_ICON which) const = 0;
    virtual void setIcon(EGUI_DEFAULT_ICON which, u32 sprite) = 0;

    virtual void draw3DButtonPaneStandard(IGUIElement* element, const core::rect<s32>& r,
                                          const core::rect<s32>* clip = nullptr) = 0;
    virtual void draw3DButtonPanePressed(IGUIElement* element, const core::rect<s32>& r,
                                         const core::rect<s32>* clip = nullptr) = 0;
    // The pane colour is painted in every form; fill decides the flat form's
    // body and the deep form's outer highlight.
    virtual void draw3DSunkenPane(IGUIElement* element, video::SColor paneColor, bool flat, bool fill,
                                  const core::rect<s32>& r, const core::rect<s32>* clip = nullptr) = 0;
    // The title bar's rectangle, painted or not; r itself without a driver.
    virtual core::rect<s32> draw3DWindowBackground(IGUIElement* element, bool drawTitleBar,
                                                   video::SColor titleBarColor, const core::rect<s32>& r,
                                                   const core::rect<s32>* clip = nullptr) = 0;
    virtual void draw3DMenuPane(IGUIElement* element, const core::rect<s32>& r,
                                const core::rect<s32>* clip = nullptr) = 0;
    virtual void draw3DToolBar(IGUIElement* element, const core::rect<s32>& r,
                               const core::rect<s32>* clip = nullptr) = 0;
    // The active flag changes nothing.
    virtual void draw3DTabButton(IGUIElement* element, bool active, const core::rect<s32>& r,
                                 const core::rect<s32>* clip = nullptr,
                                 EGUI_ALIGNMENT alignment = EGUI_ALIGN_UPPER_LEFT) = 0;
    // A tab row height of -1 takes the size ButtonHeight.
    virtual void draw3DTabBody(IGUIElement* element, bool border, bool background, const core::rect<s32>& r,
                               const core::rect<s32>* clip = nullptr, s32 tabHeight = -1,
                               EGUI_ALIGNMENT alignment = EGUI_ALIGN_UPPER_LEFT) = 0;
    // Centred on the position; nothing without a bank or for a bad icon.
    virtual void drawIcon(IGUIElement* element, EGUI_DEFAULT_ICON icon, const core::position2d<s32> position,
                          u32 startTime = 0, u32 currentTime = 0, bool loop = false,
                          const core::rect<s32>* clip = nullptr) = 0;
    virtual void draw2DRectangle(IGUIElement* element, const video::SColor& color, const core::rect<s32>& r,
                                 const core::rect<s32>* clip = nullptr) = 0;

    // Kept: the bare interface answers "unknown"; a skin answers its own type.
    virtual EGUI_SKIN_TYPE getType() const { return EGST_UNKNOWN; }
};

} // namespace gui
} // namespace vuz
