#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

// An invisible element over its whole parent that keeps clicks and the focus
// among its children; each refusal makes frames around the children blink.
// It leaves the tree with its last child.
class CGUIModalScreen : public IGUIElement
{
public:
    CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id);

    bool OnEvent(const SEvent& event) override;
    // Always the parent's whole area.
    void updateAbsolutePosition() override;
    // The new child gets the focus.
    void addChild(IGUIElement* child) override;
    void removeChild(IGUIElement* child) override;
    void draw() override;

    // A modal screen keeps no attributes, not even the element's own.
    void serializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions*) const override {}
    void deserializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions*) override {}

private:
    bool onGUIEvent(const SEvent& event);
    // Parents see the event; the screen takes it whatever they answer.
    bool passToParent(const SEvent& event);
    bool blinking(u32 now) const;

    // Engine time of the last refused click or focus change.
    u32 MouseDownTime;
};

} // namespace gui
} // namespace vuz
