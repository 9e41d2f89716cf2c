#pragma once

// Foreground scenery in tests: sprites written to the working folder, a
// camera the test moves, the game timer's interval set per frame, and the
// quads the kinds paint read back from the recording driver.

#include "states/Camera.h"
#include "states/scenery/CForegroundAnim.h"

#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"

#include "game/common/draw2d/SpritePaintFixtures.h"

#include <memory>

namespace test {

// `anims` animations, animation a showing frame a: one box w x h centred on
// the object's position.
inline contentgen::SpriteData scenerySprite(int anims, int w, int h)
{
    contentgen::SpriteData s;
    s.Images = {{"fg.png", 64, 64}};
    for (int a = 0; a < anims; ++a) {
        s.Modules.push_back(spriteModule(0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h)));
        contentgen::SpriteFrame box;
        box.FModules = {{static_cast<std::uint16_t>(a), static_cast<std::int16_t>(-w / 2),
                         static_cast<std::int16_t>(-h / 2), 0}};
        s.Frames.push_back(box);
        contentgen::fitFrameBox(s, static_cast<std::size_t>(a));
        contentgen::SpriteAnim anim;
        anim.AFrames = {{static_cast<std::uint16_t>(a), 10, 0, 0, 0}};
        s.Anims.push_back(anim);
    }
    return s;
}

// A kind whose inner steps a test may take one at a time.
template <class Kind>
class Probe : public Kind
{
public:
    explicit Probe(const Camera* camera) : Kind(camera) {}
    using Kind::ActiveAnim;
    using Kind::CheckInactive;
    using Kind::ChooseAnimation;
    using Kind::SetAnimInitPosition;
    using Kind::UpdateAnimBuffer;
};

class SceneryTest : public SpritePaintTest
{
protected:
    // The sprite of most tests: four animations of 500 x 100 boxes.
    static constexpr const char* SPRITE = "data/2d/fg.bsprite";
    static constexpr int WIDTH = 500;
    static constexpr int HEIGHT = 100;

    void SetUp() override
    {
        SpritePaintTest::SetUp();
        // A kind deleted drops its sprite from the registry: the next load
        // reads the file again, with its sheet.
        addTexture("data/2d/fg.png");
        loadSprite(scenerySprite(4, WIDTH, HEIGHT), SPRITE);
        Timer.reset(new UniqueTimer());
        Root::GetSingleton()->m_timer = Timer.get();
        View.m_x = 0.0f;
        View.m_y = 0.0f;
    }

    void TearDown() override
    {
        Root::GetSingleton()->m_timer = nullptr;
        Timer.reset();
        SpritePaintTest::TearDown();
    }

    // A kind of the test's sprite in that layer.
    template <class Kind>
    std::unique_ptr<Probe<Kind>> make(CForegroundAnimManager::FOREGROUND_LAYER layer = CForegroundAnimManager::LAYER_FRONT)
    {
        std::unique_ptr<Probe<Kind>> kind(new Probe<Kind>(&View));
        EXPECT_TRUE(kind->Load(SPRITE, layer));
        return kind;
    }

    // One frame of that many ms.
    void update(CForegroundAnim& kind, unsigned ms)
    {
        Timer->SetIntervalTime(ms);
        kind.Update();
    }

    static float x(const CForegroundAnim& kind, int i) { return kind.m_anims[i]->m_pos.X; }
    static float y(const CForegroundAnim& kind, int i) { return kind.m_anims[i]->m_pos.Y; }

    // The view's edges: 1080 x 720 about the camera.
    float left() const { return View.m_x - 540.0f; }
    float right() const { return View.m_x + 540.0f; }
    float top() const { return View.m_y - 360.0f; }
    float bottom() const { return View.m_y + 360.0f; }

    Camera View;
    std::unique_ptr<UniqueTimer> Timer;
};

} // namespace test
