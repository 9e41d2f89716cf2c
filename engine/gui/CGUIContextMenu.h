#pragma once

#include "core/vuzArray.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUISkin.h"

namespace vuz {
namespace gui {

class IGUIFont;
class IGUISpriteBank;

class CGUIContextMenu : public IGUIContextMenu
{
public:
    // A menu made with getFocus takes the focus at once; with allowFocus it
    // removes itself when the focus goes to an element outside it.
    CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                    bool getFocus = true, bool allowFocus = true);
    ~CGUIContextMenu() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    // Hiding clears the highlight and hides every sub-menu.
    void setVisible(bool visible) override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    u32 getItemCount() const override { return Items.size(); }
    u32 addItem(const wchar_t* text, s32 commandId = -1, bool enabled = true, bool hasSubMenu = false,
                bool checked = false) override;
    u32 addSeparator() override;
    const wchar_t* getItemText(u32 index) const override;
    void setItemText(u32 index, const wchar_t* text) override;
    bool isItemEnabled(u32 index) const override;
    void setItemEnabled(u32 index, bool enabled) override;
    void setItemChecked(u32 index, bool checked) override;
    bool isItemChecked(u32 index) const override;
    void removeItem(u32 index) override;
    void removeAllItems() override;
    s32 getSelectedItem() const override { return Highlighted; }
    s32 getItemCommandId(u32 index) const override;
    void setItemCommandId(u32 index, s32 id) override;
    IGUIContextMenu* getSubMenu(u32 index) const override;

    // The menu keeps a reference to the new sub-menu, which stops taking the focus.
    virtual void setSubMenu(u32 index, CGUIContextMenu* menu);
    virtual void recalculateSize();
    // Highlights the item under the point, an open sub-menu's first; true on a hit.
    virtual bool highlight(const core::position2d<s32>& p, bool canOpenSubMenu);
    // 0: nothing chosen; 1: an item's event was sent; 2: the item cannot be chosen.
    virtual u32 sendClick(const core::position2d<s32>& p);

    struct SItem
    {
        core::stringw text;
        bool isSeparator;
        bool enabled;
        bool checked;
        core::dimension2d<s32> dim;
        s32 offset;
        CGUIContextMenu* subMenu;
        s32 commandId;
    };

    // The item's hit and highlight area.
    virtual core::rect<s32> getHRect(const SItem& item, const core::rect<s32>& absolute) const;
    // The item's caption area.
    virtual core::rect<s32> getRect(const SItem& item, const core::rect<s32>& absolute) const;

    // Receives the item events while the menu has no parent; here and in every sub-menu.
    void setEventParent(IGUIElement* parent);
    bool hasOpenSubMenu() const;
    void closeAllSubMenus();
    // The item's measured size and place along the menu, as the last layout left them.
    const SItem& getItem(u32 index) const { return Items[index]; }

protected:
    // Held font of the skin's menu slot; true when it changed since the last layout.
    bool refreshFont();
    // The index of the first item whose sub-menu is visible, -1 for none.
    s32 openItem() const;
    // The default branch of every event handler.
    bool passToParent(const SEvent& event);
    // Moves a sub-menu's upper-left corner here, relative to this menu, keeping its size.
    static void placeSubMenu(CGUIContextMenu* sub, s32 x, s32 y);
    static EGUI_DEFAULT_COLOR captionColor(const SItem& item, bool highlighted);

    s32 Highlighted;
    core::array<SItem> Items;
    core::position2d<s32> Position;
    u32 ChangeTime;
    IGUIElement* EventParent;
    bool AllowFocus;
    IGUIFont* LastFont;

private:
    // Adds an item as addItem does, without laying the menu out again.
    u32 appendItem(const wchar_t* text, s32 commandId, bool enabled, bool hasSubMenu, bool checked);
    // Drops the item's reference to its sub-menu.
    void releaseSubMenu(SItem& item);
    void layoutVertically();
    bool onMouse(const SEvent& event);
    bool onGUI(const SEvent& event);
    void drawItem(const SItem& item, s32 index, IGUIFont* font, IGUISpriteBank* sprites);
};

} // namespace gui
} // namespace vuz
