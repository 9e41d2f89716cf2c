#pragma once

// The electric world's actors in tests: their sheets written where the level
// loads them, their tuning read afresh, the death sound's bank with the
// sounds played recorded, a level with heroes and the death puff, and the
// level's frame for an actor: activation, update, deactivation.

#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/LuaTuning.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const SPIDER_SPRITE = "data/2d/lv_elect/elect_spider.bsprite";
const char* const VENOM_SPRITE = "data/2d/lv_elect/elect_spider_mucus.bsprite";
const char* const TRANSISTOR_SPRITE = "data/2d/lv_elect/transistor.bsprite";
const char* const WALL_SPRITE = "data/2d/lv_elect/elect_wall.bsprite";

// Round numbers: a spider shrugs off hits for 500 ms and falls dead at
// 1000 px/s^2; venom falls at 2000 px/s^2; rollers sink the hero at 400 px/s
// and their box is 200 px high, 34 px below the spawn point.
const char* const ELECT_SCRIPT = R"(
function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end
function actor_maxhp() return { SPIDER = 100, VENOM = 1 } end
function spider_params() return { SPIDER_HURT_TIME = 500, SPIDER_FALL_G = 1000, SPIDER_VENOM_NUM = 3 } end
function elect_elements_params() return { VENOM_G = 2000 } end
function roller_params() return { ROLLER_FALL_SPEED = 400, ROLLER_PHYSICS_TOP = 34, ROLLER_PHYSICS_HEIGHT = 200 } end
)";

// The spider's collision box, 40 x 40 standing 10 px below its position.
const vuz::core::rect<int> SPIDER_BOX(-20, -30, 20, 10);
// The venom drop's, 16 x 16 about its position.
const vuz::core::rect<int> VENOM_BOX(-8, -8, 8, 8);
// Ticks of every animation step of the electric sheets.
const int ELECT_TICKS = 2;

// A sheet of `frames` frames, each one module of the box, and of the
// animations given as lists of frames, each step ELECT_TICKS long.
inline contentgen::SpriteData framesSprite(const std::string& image, int frames, const vuz::core::rect<int>& box,
                                           const std::vector<std::vector<int>>& anims)
{
    contentgen::SpriteData s;
    s.Images = {{image, 64, 64}};
    s.Modules = {spriteModule(0, static_cast<std::int16_t>(box.getWidth()), static_cast<std::int16_t>(box.getHeight()))};
    for (int i = 0; i < frames; ++i) {
        s.Frames.push_back(boxFrame(0, {box.UpperLeftCorner.X, box.UpperLeftCorner.Y, box.LowerRightCorner.X,
                                        box.LowerRightCorner.Y}));
        contentgen::fitFrameBox(s, i);
    }
    for (const std::vector<int>& steps : anims) {
        contentgen::SpriteAnim anim;
        for (int frame : steps)
            anim.AFrames.push_back({static_cast<std::uint16_t>(frame), static_cast<std::uint16_t>(ELECT_TICKS), 0, 0, 0});
        s.Anims.push_back(anim);
    }
    return s;
}

// The spider: 16 frames; animations 0 to 4 of frame 0 twice, and the attack
// (5) showing frames 14, 15 and 14, the venom leaving at 15. `anims` fewer
// leaves the last ones out.
inline contentgen::SpriteData spiderSprite(int anims = 6)
{
    std::vector<std::vector<int>> list(5, std::vector<int>{0, 0});
    list.push_back({14, 15, 14});
    list.resize(static_cast<size_t>(anims));
    return framesSprite("spider.bmp", 16, SPIDER_BOX, list);
}

// The venom: the drop forming over frames 0 to 4, letting go at 4, and the
// splash of frame 0 twice.
inline contentgen::SpriteData venomSprite(int anims = 2)
{
    std::vector<std::vector<int>> list = {{0, 1, 2, 3, 4}, {0, 0}};
    list.resize(static_cast<size_t>(anims));
    return framesSprite("venom.bmp", 5, VENOM_BOX, list);
}

// The transistor: frame 0 is 400 px high (a drum of radius 200).
inline contentgen::SpriteData transistorSprite(int anims = 1)
{
    return framesSprite("transistor.bmp", 1, {-300, -200, 300, 200}, std::vector<std::vector<int>>(anims, {0, 0}));
}

// The wall: a box 60 wide and 120 high about its position.
const vuz::core::rect<int> WALL_BOX(-30, -60, 30, 60);
inline contentgen::SpriteData wallSprite(int anims = 1)
{
    return framesSprite("wall.bmp", 1, WALL_BOX, std::vector<std::vector<int>>(anims, {0, 0}));
}

// The level's heroes and effects; the level's ends asked for are kept.
class ElectLevel : public MechanismLevel
{
public:
    struct End
    {
        int next;
        int animation;
        bool save;
    };

    CEffectManager* GetEffectManager() override { return Effects; }
    // As the game's level: an actor not in play gets its box and comes into
    // play; every request is kept.
    bool ActivateActor(CActor* actor, bool) override
    {
        Activations.push_back(actor);
        if (!actor || actor->m_bActive)
            return false;
        actor->InitActorColBox();
        actor->Activate();
        return true;
    }
    // As the game's level: an actor in play leaves it.
    void InActivateActor(CActor* actor) override
    {
        Deactivations.push_back(actor);
        if (actor && actor->m_bActive)
            actor->InActivate();
    }

    void EndLevel(int next, int animation, bool save) override { Ends.push_back({next, animation, save}); }
    int GetCurLevelId() const override { return LevelId; }

    CEffectManager* Effects = nullptr;
    std::vector<CActor*> Activations;
    std::vector<End> Ends;
    int LevelId = 7;
    std::vector<CActor*> Deactivations;

    // The level's actors, for those that look for others.
    vuz::core::array<CActor*>& GetActorList() override { return Actors; }
    vuz::core::array<CActor*> Actors;
};

class ElectTest : public MechanismTest
{
protected:
    static constexpr int X = 2000;
    static constexpr int Y = 600;
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/CRASH2"}));
        lua_tinker::dostring(L, ELECT_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(SPIDER_SPRITE, spiderSprite());
        writeClassSprite(VENOM_SPRITE, venomSprite());
        writeClassSprite(TRANSISTOR_SPRITE, transistorSprite());
        writeClassSprite(WALL_SPRITE, wallSprite());
        writeClassSprite(DIE_EFFECT_SPRITE, effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        Level.Effects = &Effects;
        Level.Centre = vuz::core::vector2df(static_cast<float>(X), static_cast<float>(Y));
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // Built from the record as the level builds it, its tuning read afresh;
    // null (and a failure) when it does not load.
    template <class T> std::unique_ptr<T> make(const std::vector<short>& fields)
    {
        g_bForceRefreshLua = true;
        std::unique_ptr<T> actor(new T());
        const bool loaded = actor->Init(fields.data()) && actor->LoadRes();
        g_bForceRefreshLua = false;
        EXPECT_TRUE(loaded);
        if (!loaded)
            actor.reset();
        return actor;
    }

    void levelActivate(CActor& actor)
    {
        const vuz::core::vector2df c = Level.Centre;
        if (actor.CheckActivate(c.X, c.Y) && !actor.m_bActive) {
            actor.InitActorColBox();
            actor.Activate();
        }
    }

    // One level frame of `ms`: activation, update, deactivation; the heroes'
    // attacks of the frame before forgotten.
    void levelFrame(CActor& actor, unsigned ms = FRAME_MS)
    {
        Heroes.ForgetAttacks();
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        levelActivate(actor);
        if (actor.m_bActive)
            actor.Update();
        const vuz::core::vector2df c = Level.Centre;
        if (actor.CheckInActivate(c.X, c.Y) && actor.m_bActive)
            actor.InActivate();
    }

    // Main player i standing at (x, y): a 20 x 40 box on its feet.
    MechanismHero& hero(float x, float y) { return Heroes.Add(Level, x, y); }

    size_t puffs() { return Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests().size(); }
    int played(const std::string& name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), name));
    }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    ElectLevel Level;
    CEffectManager Effects;
    LevelHeroes Heroes;
};

} // namespace test
