#pragma once

// The bomb cat in tests: its class sprite written where the level loads it,
// a tuning script whose numbers a test may change before it builds a cat, a
// level whose camera the test moves and which counts the shakes asked of
// it, heroes whose boxes the test places, a ground box the bomb and the
// sinkers land on, and the application timer stepped by hand.

#include "ai/fire/bombcat/CBombCat.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const BOMB_CAT_SPRITE = "data/2d/lv03/bomb_cat.bsprite";

// The compiled tuning, in a table the tests may change.
constexpr const char* kBombCatScript = R"(
BOMB_CAT = {
    FALL_SINKER_NUMBER = 10, SINKER_INTERVAL_TIME = 200, SINKER_OFFSET = 100,
    CAT_THROW_INTERVAL_TIME = 15000, BOMB_INIT_OFFSET_X = 80, BOMB_INIT_OFFSET_Y = -50,
    BOMB_INIT_VELOCITY_X = 100, BOMB_INIT_VELOCITY_Y = -1000,
}
function bomb_cat_params() return BOMB_CAT end
local bank = { "SFX/BONK8" }
function GetSFXCount(name) if name == "ALL_LEVEL" then return #bank end return 0 end
function GetSFXFileNames(name, index) return bank[index] end
function GetInfoByName(name) return {} end
)";

// Every frame's box 40 x 44 about the position. The cat's animation has
// `catSteps` steps of 2 ticks (93.75 ms), the sinker's 2 and the bomb's 8.
inline contentgen::SpriteData bombCatSprite(int catSteps = 12, int animations = 3)
{
    contentgen::SpriteData s = boxAnimationsSprite("bomb_cat.bmp", animations, vuz::core::rect<int>(-20, -40, 20, 4));
    const int steps[] = {catSteps, 2, 8};
    for (int a = 0; a < animations && a < 3; ++a)
        s.Anims[static_cast<size_t>(a)].AFrames.assign(static_cast<size_t>(steps[a]), contentgen::SpriteAFrame{0, 2, 0, 0, 0});
    return s;
}

// A level that counts the camera shakes asked of it.
class BombCatLevel : public MechanismLevel
{
public:
    void ShakeCamera(int mode) override { Shakes.push_back(mode); }

    std::vector<int> Shakes;
};

class BombCatTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;
    static constexpr float TICK_MS = 1000.0f / 21.333334f;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Dir.write("data/sounds/SFX/BONK8.wav", wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        Sound.reset(new StartedSoundManager(Dir.root(), kBombCatScript));
        Sound->manager->LoadSound("ALL_LEVEL");
        Level = new BombCatLevel();
        Level->Centre = vuz::core::vector2df(1000.0f, 500.0f);
        writeClassSprite(BOMB_CAT_SPRITE, bombCatSprite());
        step(FRAME_MS);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
    }

    void TearDown() override
    {
        CSoundManager::SetPlayObserver(nullptr);
        for (b2Body* body : Bodies)
            World.DestroyBody(body);
        Cats.clear();
        SAFE_DELETE(CAttachActorManager::Instance());
        Heroes.List.clear();
        SAFE_DELETE(Level);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // Runs Lua against the tuning script, e.g. "BOMB_CAT.FALL_SINKER_NUMBER = 3".
    static void tune(const char* chunk) { lua_tinker::dostring(L, chunk); }

    // A cat of a record at (x, y) that reads the tuning anew, loaded as the
    // level loads it; kept by the test. Null when it does not load.
    CBombCat* makeCat(int x, int y)
    {
        std::vector<short> fields = record(CBombCat::CLASS_ID, x, y);
        g_bForceRefreshLua = true;
        Cats.emplace_back(new CBombCat());
        g_bForceRefreshLua = false;
        if (!Cats.back()->Init(fields.data())) {
            Cats.pop_back();
            return nullptr;
        }
        return Cats.back().get();
    }

    MechanismHero& addHero(float x, float y) { return Heroes.Add(*Level, x, y); }
    static void moveHero(MechanismHero& hero, float x, float y) { LevelHeroes::Move(hero, x, y); }

    // One frame as the level runs it.
    void frame(CBombCat& cat)
    {
        Heroes.ForgetAttacks();
        cat.Update();
    }

    void frames(CBombCat& cat, int count)
    {
        for (int i = 0; i < count; ++i)
            frame(cat);
    }

    // Frames until the one in which the cat lets go of the bomb (it shows
    // step 8 of its throw); how many it took, or -1.
    int runToThrow(CBombCat& cat, int limit = 200)
    {
        for (int i = 1; i <= limit; ++i) {
            const bool throwing = cat.m_curAnim == CBombCat::ANIM_CAT
                && cat.m_curAFrame == CBombCat::THROW_AFRAME && !cat.HasEnded();
            frame(cat);
            if (throwing) {
                EXPECT_TRUE(cat.m_pBomb->m_bActive);
                return i;
            }
        }
        return -1;
    }

    // As runToThrow, then on while step 8 shows, which throws anew each
    // frame: the bomb is on its way.
    int runPastThrow(CBombCat& cat)
    {
        const int thrown = runToThrow(cat);
        for (int i = 0; i < 20 && cat.m_curAFrame == CBombCat::THROW_AFRAME; ++i)
            frame(cat);
        return thrown;
    }

    // The child touches level ground with the normal from the ground to it.
    void touchGround(CAttachActor& child, float nx = 0.0f, float ny = -1.0f)
    {
        if (!Ground) {
            b2BodyDef def;
            Bodies.push_back(World.CreateBody(&def));
            b2CircleDef disc;
            disc.radius = 20.0f;
            disc.filter.categoryBits = PHY_BOX_TYPE_GROUND;
            Ground = Bodies.back()->CreateShape(&disc);
        }
        b2ContactPoint point{};
        point.shape1 = Ground;
        point.normal = b2Vec2(nx, ny);
        point.separation = -2.0f;
        child.CheckCollision(Ground, &point);
    }

    // The cat's bomb, thrown and landed with its fuse burnt down: the cat is
    // bombing from the next frame on.
    void landBomb(CBombCat& cat)
    {
        ASSERT_GT(runPastThrow(cat), 0);
        touchGround(*cat.m_pBomb);
        for (int i = 0; i < 100 && !cat.m_bBombed; ++i)
            frame(cat);
        ASSERT_TRUE(cat.m_bBombed);
    }

    // The sinkers in play and visible, by their x.
    static std::vector<float> fallingX(const CBombCat& cat)
    {
        std::vector<float> xs;
        for (unsigned i = 0; i < cat.m_sinkers.size(); ++i)
            if (cat.m_sinkers[i]->m_bActive && cat.m_sinkers[i]->m_visible)
                xs.push_back(cat.m_sinkers[i]->m_pos.X);
        return xs;
    }

    std::unique_ptr<StartedSoundManager> Sound;
    BombCatLevel* Level = nullptr;
    LevelHeroes Heroes;
    std::vector<std::unique_ptr<CBombCat>> Cats;
    std::vector<std::string> Played;
    b2World World{b2AABB(), b2Vec2(0.0f, 0.0f), false};
    std::vector<b2Body*> Bodies;
    b2Shape* Ground = nullptr;
};

} // namespace test
