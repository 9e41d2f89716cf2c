#pragma once

#include "gui/IGUIScrollBar.h"

namespace vuz {
namespace gui {

class IGUIButton;

class CGUIScrollBar : public IGUIScrollBar
{
public:
    // Pause between two steps of a held press on the tray, in real-time ms.
    static constexpr u32 TRAY_REPEAT_MS = 200;

    CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                  core::rect<s32> rectangle, bool noclip = false);
    ~CGUIScrollBar() override;

    bool OnEvent(const SEvent& event) override;
    void updateAbsolutePosition() override;
    void draw() override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    s32 getMax() const override { return Max; }
    void setMax(s32 max) override;
    s32 getSmallStep() const override { return SmallStep; }
    void setSmallStep(s32 step) override;
    s32 getLargeStep() const override { return LargeStep; }
    void setLargeStep(s32 step) override;
    s32 getPos() const override { return Pos; }
    void setPos(s32 pos) override;

    // The position under the pointer, not clamped; 0 on a bar too short for a tray.
    s32 getPosFromMousePos(s32 x, s32 y) const;
    // Makes the arrow buttons once, then lays them out and gives them the skin's icons.
    void refreshControls();

private:
    s32 length() const;
    s32 thickness() const;
    // The room the thumb's centre travels; 0 or less on a bar too short for a tray.
    s32 travel() const;
    void updateDrawPos();
    // setPos with the position moved by delta, saturated to the s32 range first.
    void moveBy(s64 delta);
    // The thumb along the bar at the last computed place, across the whole bar.
    core::rect<s32> thumbRect() const;
    bool isInside(s32 x, s32 y) const;
    void sendChange();
    bool onKey(const SEvent& event);
    bool onGUI(const SEvent& event);
    bool onMouse(const SEvent& event);
    bool onDrag(const SEvent& event);
    void repeatTrayStep();
    IGUIButton* makeButton(const core::rect<s32>& r);

    // One reference each, besides the child list's.
    IGUIButton* UpButton;
    IGUIButton* DownButton;
    // The whole bar, then the thumb, as last drawn.
    core::rect<s32> SliderRect;
    bool Dragging;
    bool Horizontal;
    bool DraggedBySlider;
    bool TrayClick;
    s32 Pos;
    // The thumb centre's distance from the start button's inner edge.
    s32 DrawPos;
    s32 DrawHeight;
    s32 Max;
    s32 SmallStep;
    s32 LargeStep;
    s32 DesiredPos;
    // Real time of the last tray step.
    u32 LastChange;
};

} // namespace gui
} // namespace vuz
