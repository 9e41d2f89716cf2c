#pragma once

// The hero and its weapons in tests: the game's Lua state with a tuning
// table and a damage table, a stand-in level with what the hero asks of it,
// targets with a fixed box, and the application timer.

#include "ai/framework/CMySoundManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "common/runtime/LuaScript.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/ActorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

// The names of the sounds the actor has started and not yet forgotten.
inline std::vector<std::string> soundNames(const CActor& actor)
{
    std::vector<std::string> names;
    if (actor.m_soundManager)
        for (const SoundObject& sound : actor.m_soundManager->GetSounds())
            names.push_back(sound.name);
    return names;
}

// Damages: whip 10 everywhere but the dog (30); the gun 5, and -5 against the
// crow; the plasma 40000 against everything, beyond 16 bits once doubled;
// the hero's multiple 2. Enemy attacks: the dog's bite 10, its hop -5.
constexpr const char* kHeroScript = R"(
function weapon_damage_table()
    return {
        general = { shoot_h = 6, shoot_w = 0.5 },
        damageparam = { easy = 0.5, normal = 1, hard = 1.5, original = 1.25,
                        hero_multiple = 2, enemy_multiple = 1 },
        whip = { general = 10, dog = 30, officework = 99 },
        shoot = { general = 5, crow = -5, shadow = 77 },
        plasma = { general = 40000 },
        attackhero = { dogbite = 10, doghop = -5, general = 7 },
    }
end
function wormcfg01()
    return {
        WORM_MAX_HP = 100, WORM_MAX_HP_MULTIPLE = 10, WORM_INVINCIBLE_TIME = 2,
        WORM_MAX_FALL_SPEED_Y = 900.7, WORM_KEY_POINT_Y_OFFSET_SLOPE = 12,
        WORM_SUBMARINE_STAND_OFFSET_X = 3.5, WORM_SUBMARINE_STAND_OFFSET_Y = -40,
        WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT = 150.5, WORM_GROUND_LAYER_RANGE = 3,
    }
end
)";

// The game's Lua state running the script; the tuning is read anew.
class HeroLuaState
{
public:
    HeroLuaState()
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_tinker::dostring(L, kHeroScript);
        g_bForceRefreshLua = true;
        CWeaponInfo::RefreshLua();
        g_bForceRefreshLua = false;
    }
    ~HeroLuaState()
    {
        lua_close(L);
        L = nullptr;
    }
    HeroLuaState(const HeroLuaState&) = delete;
    HeroLuaState& operator=(const HeroLuaState&) = delete;
};

// What the hero asks of the level, with what it told the level.
class HeroTestLevel : public FakeLevel
{
public:
    LEVEL_TYPE GetLevelType() const override { return LevelType; }
    int GetMainPlayerCount() const override { return static_cast<int>(Players.size()); }
    CActor* GetMainPlayer(int i) const override
    {
        return i >= 0 && i < static_cast<int>(Players.size()) ? Players[static_cast<size_t>(i)] : nullptr;
    }
    void GetLevelArea(float& left, float& top, float& right, float& bottom) const override
    {
        left = 0.0f;
        top = 0.0f;
        right = 4000.0f;
        bottom = AreaBottom;
    }
    bool IsCameraZooming() const override { return Zooming; }
    bool IsInCamera(CActor*) const override { return InCamera; }
    void SetPadButtonMode(int mode) override { PadModes.push_back(mode); }
    unsigned GetRebirthPointTime(int) const override { return RebirthTime; }
    vuz::core::vector2df GetRebirthPoint(int) const override { return RebirthPoint; }
    void Count1UP(int n, int player) override { OneUps.push_back({player, n, 0}); }
    vuz::core::stringc GetLevelName() const override { return LevelName; }
    int GetHurtBoxDamagePercent() const override { return HurtBoxPercent; }
    float GetWormJumpSpeedModifier() const override { return JumpModifierX; }
    void SetAchievementQelDead(int player) override { Deaths.push_back(player); }

    LEVEL_TYPE LevelType = LEVEL_TYPE_NORMAL;
    std::vector<CActor*> Players;
    float AreaBottom = 600.0f;
    bool Zooming = false;
    bool InCamera = false;
    std::vector<int> PadModes;
    unsigned RebirthTime = 0;
    vuz::core::vector2df RebirthPoint;
    std::vector<Call> OneUps;
    vuz::core::stringc LevelName = "newScrapvale";
    int HurtBoxPercent = 100;
    float JumpModifierX = 0.0f;
    // The player of each death handed in, in order.
    std::vector<int> Deaths;
};

// A target of a kind with a fixed world box.
class BoxTarget : public TaggedActor
{
public:
    BoxTarget(TQ_MESSAGE_TAG tag, const vuz::core::rect<int>& box) : TaggedActor(tag), m_box(box) {}
    vuz::core::rect<int> GetActorColBoxInWorld() override { return m_box; }

private:
    vuz::core::rect<int> m_box;
};

// The timer, the Lua state and the level; heroes made here read them.
class HeroFrameTest : public ActorFrameTest
{
protected:
    void SetUp() override
    {
        ActorFrameTest::SetUp();
        Lua = new HeroLuaState();
        Level = new HeroTestLevel();
    }

    void TearDown() override
    {
        SAFE_DELETE(Level);
        SAFE_DELETE(Lua);
        ActorFrameTest::TearDown();
    }

    // A hero read from the tuning, placed at (x, y).
    CWorm* makeHero(float x, float y)
    {
        g_bForceRefreshLua = true;
        CWorm* hero = new CWorm();
        g_bForceRefreshLua = false;
        hero->m_spawnPos = vuz::core::vector2df(x, y);
        hero->SetPosition(x, y, 0.0f);
        return hero;
    }

    HeroLuaState* Lua = nullptr;
    HeroTestLevel* Level = nullptr;
};

} // namespace test
