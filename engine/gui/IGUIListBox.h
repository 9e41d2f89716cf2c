#pragma once

#include "core/SColor.h"
#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

class IGUISpriteBank;

// The per-item colours a list box can override.
enum EGUI_LISTBOX_COLOR : s32 {
    EGUI_LBC_TEXT = 0,
    EGUI_LBC_TEXT_HIGHLIGHT,
    EGUI_LBC_ICON,
    EGUI_LBC_ICON_HIGHLIGHT,
    EGUI_LBC_COUNT
};

// A vertical list of text items with optional icons, one of which may be
// selected. New selections and repeated choices are reported to the parent.
class IGUIListBox : public IGUIElement
{
public:
    IGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_LIST_BOX, environment, parent, id, rectangle)
    {
    }

    virtual u32 getItemCount() const = 0;
    // Null past the end.
    virtual const wchar_t* getListItem(u32 index) const = 0;
    // The new item's index; the selection stays.
    virtual u32 addItem(const wchar_t* text) = 0;
    virtual u32 addItem(const wchar_t* text, s32 icon) = 0;
    virtual void removeItem(u32 index) = 0;
    // -1 past the end or without an icon.
    virtual s32 getIcon(u32 index) const = 0;
    virtual void setSpriteBank(IGUISpriteBank* bank) = 0;
    virtual void clear() = 0;
    // -1 for none.
    virtual s32 getSelected() const = 0;
    // An index out of range selects nothing; reports nothing.
    virtual void setSelected(s32 index) = 0;
    virtual void setAutoScrollEnabled(bool scroll) = 0;
    virtual bool isAutoScrollEnabled() const = 0;
    virtual void setItemOverrideColor(u32 index, const video::SColor& color) = 0;
    virtual void setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR kind, const video::SColor& color) = 0;
    virtual void clearItemOverrideColor(u32 index) = 0;
    virtual void clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR kind) = 0;
    virtual bool hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR kind) const = 0;
    // Colour 0 out of range.
    virtual video::SColor getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR kind) const = 0;
    // The skin's colour for the kind; colour 0 without a skin or for a bad kind.
    virtual video::SColor getItemDefaultColor(EGUI_LISTBOX_COLOR kind) const = 0;
    virtual void setItem(u32 index, const wchar_t* text, s32 icon) = 0;
    // Past the count appends; returns the index the item took.
    virtual s32 insertItem(u32 index, const wchar_t* text, s32 icon) = 0;
    virtual void swapItems(u32 index1, u32 index2) = 0;
};

} // namespace gui
} // namespace vuz
