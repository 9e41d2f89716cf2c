#pragma once

#include "gui/CGUIContextMenu.h"

namespace vuz {
namespace gui {

// The menu bar: items side by side along the top of the parent, as wide as
// the parent, each normally owning a drop-down context menu under its column.
class CGUIMenu : public CGUIContextMenu
{
public:
    CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

    bool OnEvent(const SEvent& event) override;
    // The bar always spans its parent.
    void updateAbsolutePosition() override;
    void draw() override;

    void recalculateSize() override;
    // The item's column over the bar's whole height.
    core::rect<s32> getHRect(const SItem& item, const core::rect<s32>& absolute) const override;
    core::rect<s32> getRect(const SItem& item, const core::rect<s32>& absolute) const override;

private:
    bool onGUI(const SEvent& event);
    bool onPress(const core::position2d<s32>& p);
    void raise();
    void layoutHorizontally();
};

} // namespace gui
} // namespace vuz
