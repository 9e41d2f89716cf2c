#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

// A one-line selector: shows the selected item and opens a list of all items
// below itself. A choice is reported to the parent.
class IGUIComboBox : public IGUIElement
{
public:
    IGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_COMBO_BOX, environment, parent, id, rectangle)
    {
    }

    virtual u32 getItemCount() const = 0;
    // Null out of range.
    virtual const wchar_t* getItem(u32 index) const = 0;
    // The first item becomes the selection; returns the new index.
    virtual u32 addItem(const wchar_t* text) = 0;
    virtual void removeItem(u32 index) = 0;
    virtual void clear() = 0;
    // -1 for none.
    virtual s32 getSelected() const = 0;
    // -1 selects nothing; other indexes out of range are ignored. Reports nothing.
    virtual void setSelected(s32 index) = 0;
    virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
};

} // namespace gui
} // namespace vuz
