#pragma once

#include "gui/IGUIListBox.h"

namespace vuz {
namespace gui {

class IGUIFont;
class IGUIScrollBar;

class CGUIListBox : public IGUIListBox
{
public:
    // Two choices of one item within this many ms report it chosen again;
    // type-ahead keys within it extend the typed text.
    static constexpr u32 REPEAT_MS = 500;

    CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, core::rect<s32> rectangle,
                bool clip = true, bool drawBack = false, bool moveOverSelect = false);
    ~CGUIListBox() override;

    bool OnEvent(const SEvent& event) override;
    void updateAbsolutePosition() override;
    void draw() override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    u32 getItemCount() const override { return Items.size(); }
    const wchar_t* getListItem(u32 index) const override;
    u32 addItem(const wchar_t* text) override;
    u32 addItem(const wchar_t* text, s32 icon) override;
    void removeItem(u32 index) override;
    s32 getIcon(u32 index) const override;
    void setSpriteBank(IGUISpriteBank* bank) override;
    void clear() override;
    s32 getSelected() const override { return Selected; }
    void setSelected(s32 index) override;
    void setAutoScrollEnabled(bool scroll) override { AutoScroll = scroll; }
    bool isAutoScrollEnabled() const override { return AutoScroll; }
    void setItemOverrideColor(u32 index, const video::SColor& color) override;
    void setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR kind, const video::SColor& color) override;
    void clearItemOverrideColor(u32 index) override;
    void clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR kind) override;
    bool hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR kind) const override;
    video::SColor getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR kind) const override;
    video::SColor getItemDefaultColor(EGUI_LISTBOX_COLOR kind) const override;
    void setItem(u32 index, const wchar_t* text, s32 icon) override;
    s32 insertItem(u32 index, const wchar_t* text, s32 icon) override;
    void swapItems(u32 index1, u32 index2) override;

    // The pair of attribute labels of a colour kind; false for a bad kind.
    bool getSerializationLabels(EGUI_LISTBOX_COLOR kind, core::stringc& useLabel, core::stringc& colorLabel) const;

private:
    struct ListItem
    {
        struct OverrideColor
        {
            bool use = false;
            video::SColor color;
        };
        core::stringw text;
        s32 icon = -1;
        OverrideColor overrideColors[EGUI_LBC_COUNT];
    };

    // Selects the row under the pointer's y; a hover selection reports nothing.
    void selectNew(s32 y, bool onlyHover);
    void recalculateItemHeight();
    void recalculateItemWidth(s32 icon);
    // Scrolls the selected row into view when auto-scroll is on.
    void recalculateScrollPos();
    bool onKeyDown(const SEvent& event);
    bool typeAhead(wchar_t character);
    bool matchesTyped(const ListItem& item) const;
    // The selection moved by a key: clamped, shown, and reported when it changed.
    void keySelect(s32 index, s32 old);
    void sendKeyChange(s32 old);
    video::SColor itemColor(const ListItem& item, EGUI_LISTBOX_COLOR kind) const;

    core::array<ListItem> Items;
    s32 Selected;
    s32 ItemHeight;
    s32 TotalItemHeight;
    s32 ItemsIconWidth;
    // One reference each.
    IGUIFont* Font;
    IGUISpriteBank* IconBank;
    IGUIScrollBar* ScrollBar;
    bool Selecting;
    bool DrawBack;
    bool MoveOverSelect;
    u32 SelectTime;
    bool AutoScroll;
    core::stringw KeyBuffer;
    u32 LastKeyTime;
    bool HighlightWhenNotFocused;
};

} // namespace gui
} // namespace vuz
