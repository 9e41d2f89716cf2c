#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

class IGUITab;

// A row of tab buttons over a body with one page per button; only the
// active page is visible. A change of the active page is reported to the
// parent (tab changed).
class IGUITabControl : public IGUIElement
{
public:
    IGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_TAB_CONTROL, environment, parent, id, rectangle)
    {
    }

    // A new page filling the body; the first becomes active without an
    // event. Null without a skin.
    virtual IGUITab* addTab(const wchar_t* caption, s32 id = -1) = 0;
    virtual s32 getTabCount() const = 0;
    // Null out of range.
    virtual IGUITab* getTab(s32 index) const = 0;
    // False for an index out of range; an actual change is reported.
    virtual bool setActiveTab(s32 index) = 0;
    // False when the element is not a page of this control.
    virtual bool setActiveTab(IGUIElement* tab) = 0;
    // -1 for none.
    virtual s32 getActiveTab() const = 0;
    // At least 0; leaves the scroll buttons where they are.
    virtual void setTabHeight(s32 height) = 0;
    virtual s32 getTabHeight() const = 0;
    // Upper left puts the row along the top edge, every other value along the bottom.
    virtual void setTabVerticalAlignment(EGUI_ALIGNMENT alignment) = 0;
    virtual EGUI_ALIGNMENT getTabVerticalAlignment() const = 0;
    // Pixels added to each caption's width to make its button; at least 0.
    virtual void setTabExtraWidth(s32 extraWidth) = 0;
    virtual s32 getTabExtraWidth() const = 0;
};

} // namespace gui
} // namespace vuz
