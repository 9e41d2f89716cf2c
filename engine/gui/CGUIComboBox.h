#pragma once

#include "core/vuzArray.h"
#include "gui/IGUIComboBox.h"

namespace vuz {
namespace gui {

class IGUIButton;
class IGUIListBox;
class IGUIStaticText;

class CGUIComboBox : public IGUIComboBox
{
public:
    // Rows the open list shows at most.
    static constexpr u32 MAX_LIST_ROWS = 5;

    CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    // The selected item's text; null without a selection.
    const wchar_t* getText() const override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    u32 getItemCount() const override { return Items.size(); }
    const wchar_t* getItem(u32 index) const override;
    u32 addItem(const wchar_t* text) override;
    void removeItem(u32 index) override;
    void clear() override;
    s32 getSelected() const override { return Selected; }
    void setSelected(s32 index) override;
    void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;

    // The open drop-down list; null while closed.
    IGUIListBox* getListBox() const { return ListBox; }

private:
    void sendSelectionChangedEvent();
    // Opens the list when closed, closes it when open.
    void openCloseMenu();
    void openList();
    bool onKey(const SEvent& event);
    bool onGUI(const SEvent& event);
    bool onMouse(const SEvent& event);
    // Brings the selection back into the items and reports a change from old.
    void clampSelection(s32 old);

    // The children are held by the child list only.
    IGUIButton* ListButton;
    IGUIStaticText* SelectedText;
    IGUIListBox* ListBox;
    core::array<core::stringw> Items;
    s32 Selected;
    bool HasFocus;
    IGUIElement* LastFocus;
    EGUI_ALIGNMENT HAlign;
    EGUI_ALIGNMENT VAlign;
};

} // namespace gui
} // namespace vuz
