#pragma once

// Input and stepping helpers for the camera animator tests: events built as
// the device would post them, and a camera animated on a hand-driven time.

#include "core/SEvent.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/cameras/CCameraSceneNode.h"

#include <gtest/gtest.h>

namespace test {

inline vuz::SEvent mouseEvent(vuz::s32 kind, vuz::s32 x = 0, vuz::s32 y = 0)
{
    vuz::SEvent event{};
    event.eventType = vuz::EET_MOUSE_INPUT_EVENT;
    event.mouseX = x;
    event.mouseY = y;
    event.mouseEvent = kind;
    return event;
}

inline vuz::SEvent keyEvent(vuz::s32 keyCode, bool pressedDown)
{
    vuz::SEvent event{};
    event.eventType = vuz::EET_KEY_INPUT_EVENT;
    event.keyCode = keyCode;
    event.pressedDown = pressedDown;
    return event;
}

inline void expectVectorNear(const vuz::core::vector3df& got, const vuz::core::vector3df& expected,
                             vuz::f32 tolerance = 1e-3f)
{
    EXPECT_NEAR(got.X, expected.X, tolerance);
    EXPECT_NEAR(got.Y, expected.Y, tolerance);
    EXPECT_NEAR(got.Z, expected.Z, tolerance);
}

// A camera without a scene holding one animator; step() animates it as the
// scene would, so its absolute position follows.
class SteeredCamera
{
public:
    SteeredCamera(vuz::scene::ISceneNodeAnimator* animator, const vuz::core::vector3df& position,
                  const vuz::core::vector3df& lookat, vuz::scene::CCameraSceneNode* camera = nullptr)
        : Camera(camera ? camera : new vuz::scene::CCameraSceneNode(-1, position, lookat))
    {
        Camera->updateAbsolutePosition(false);
        Camera->addAnimator(animator);
        animator->drop();
    }
    ~SteeredCamera() { Camera->drop(); }
    SteeredCamera(const SteeredCamera&) = delete;
    SteeredCamera& operator=(const SteeredCamera&) = delete;

    void step(vuz::u32 timeMs) { Camera->OnAnimate(timeMs); }
    bool post(const vuz::SEvent& event) { return Camera->OnEvent(event); }
    // The look direction from the camera to its target.
    vuz::core::vector3df look() const { return Camera->getTarget() - Camera->getPosition(); }

    vuz::scene::CCameraSceneNode* Camera;
};

} // namespace test
