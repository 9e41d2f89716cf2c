#pragma once

// A cursor control for camera and GUI tests. The mouse is wherever the test
// puts it; like the device's control, setPosition moves no mouse: it stores
// the position and the next read takes the mouse again. Every setPosition
// call is logged.

#include "gui/ICursorControl.h"

#include <vector>

namespace test {

class FakeCursorControl : public vuz::gui::ICursorControl
{
public:
    struct SetPositionCall
    {
        // The relative forms give 0..1 values, the pixel forms whole pixels.
        bool relative;
        vuz::f32 x, y;
    };

    explicit FakeCursorControl(const vuz::core::dimension2d<vuz::s32>& windowSize = {320, 480},
                               bool* destroyed = nullptr)
        : WindowSize(windowSize), Destroyed(destroyed)
    {
        if (Destroyed)
            *Destroyed = false;
    }
    ~FakeCursorControl() override
    {
        if (Destroyed)
            *Destroyed = true;
    }

    // The mouse in window pixels. Both setters convert through the window
    // or the reference rectangle in use when they are called.
    void setMouse(vuz::s32 x, vuz::s32 y)
    {
        MousePixels = {x, y};
        MouseRelative = {x / extent().Width, y / extent().Height};
    }
    // The mouse as a fraction of the window (or reference rectangle), read
    // back exactly by getRelativePosition.
    void setMouseRelative(vuz::f32 x, vuz::f32 y)
    {
        MouseRelative = {x, y};
        MousePixels = {static_cast<vuz::s32>(x * extent().Width), static_cast<vuz::s32>(y * extent().Height)};
    }

    void setVisible(bool visible) override { Visible = visible; }
    bool isVisible() const override { return Visible; }

    void setPosition(const vuz::core::position2d<vuz::f32>& pos) override { setPosition(pos.X, pos.Y); }
    void setPosition(vuz::f32 x, vuz::f32 y) override
    {
        SetPositionCalls.push_back({true, x, y});
        Stored = {static_cast<vuz::s32>(x * extent().Width), static_cast<vuz::s32>(y * extent().Height)};
    }
    void setPosition(const vuz::core::position2d<vuz::s32>& pos) override { setPosition(pos.X, pos.Y); }
    void setPosition(vuz::s32 x, vuz::s32 y) override
    {
        SetPositionCalls.push_back({false, static_cast<vuz::f32>(x), static_cast<vuz::f32>(y)});
        Stored = {x, y};
    }

    const vuz::core::position2d<vuz::s32>& getPosition() override
    {
        Stored = MousePixels;
        return Stored;
    }
    vuz::core::position2d<vuz::f32> getRelativePosition() override
    {
        Stored = MousePixels;
        return MouseRelative;
    }

    // Taken as given: the device's rounding of odd extents is its own test's.
    void setReferenceRect(vuz::core::rect<vuz::s32>* rect = nullptr) override
    {
        UseReferenceRect = rect != nullptr;
        if (rect)
            ReferenceRect = *rect;
    }

    // Where the last setPosition put the cursor, in pixels, until the next read.
    const vuz::core::position2d<vuz::s32>& storedPosition() const { return Stored; }

    std::vector<SetPositionCall> SetPositionCalls;

private:
    // The size relative positions are fractions of.
    vuz::core::dimension2d<vuz::f32> extent() const
    {
        if (UseReferenceRect)
            return {static_cast<vuz::f32>(ReferenceRect.getWidth()), static_cast<vuz::f32>(ReferenceRect.getHeight())};
        return {static_cast<vuz::f32>(WindowSize.Width), static_cast<vuz::f32>(WindowSize.Height)};
    }

    vuz::core::dimension2d<vuz::s32> WindowSize;
    vuz::core::rect<vuz::s32> ReferenceRect;
    bool UseReferenceRect = false;
    bool Visible = true;
    vuz::core::position2d<vuz::s32> MousePixels{0, 0};
    vuz::core::position2d<vuz::f32> MouseRelative{0.0f, 0.0f};
    vuz::core::position2d<vuz::s32> Stored{0, 0};
    bool* Destroyed;
};

} // namespace test
