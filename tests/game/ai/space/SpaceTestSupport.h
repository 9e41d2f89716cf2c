#pragma once

// The space race in tests: its sprites written where the race loads them,
// its tuning tables, a bank of its sounds with the ones played recorded, a
// keyboard and a driven clock, a scripted tilt, and a race level that lists
// the rockets, holds the race HUD, the object manager and (when a test sets
// one) the rival, and records the pad modes, the shakes and the level's ends.

#include "ai/framework/CSpaceHUDObject.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/space/objects/CSpaceObject.h"
#include "ai/space/objects/CSpaceObjectManager.h"
#include "ai/space/rival/CSpaceMindRook.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/track/SpaceTuning.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/common/sound/MixerTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const SPACE_SCRIPT = R"(
function SpaceObjectCfg() return {
  HUD_WHOLE_DISTANCE = -37000, SPACE_CAMERA_MAX_DISTANCE = 20000, WORM_INVINCIBLE_DURATION = 3,
  WORM_INSANE_SPEED_DURATION = 3, SPACE_WORM_NORMAL_SPEED = -3000, SPACE_WORM_NORMAL_ACCELERATE = -1400,
  SPACE_WORM_NORMAL_DECELERATE = -2800, SPACE_WORM_ACCEBALL_DECELERATE = -2800, SPACE_WORM_MAX_SPEED = -8000,
  SPACE_WORM_INSANE_SPEED = -12000, SPACE_MINDROOK_NORMAL_SPEED = -6000, SPACE_MINDROOK_NORMAL_ACCELERATE = 0,
  SPACE_MINDROOK_MAX_SPEED = -6000, SPACE_MINDROOK_SPEED_PERCENT_EASY = 0.6,
  SPACE_MINDROOK_SPEED_PERCENT_NORMAL = 0.75, SPACE_MINDROOK_SPEED_PERCENT_HARD = 0.9,
  SPACE_ROCK_AVOID_DISTANCE = 1000, SPACE_BALL_AVOID_DISTANCE = 2000, SPACE_BALL_COLLIDE_DISTANCE = 500,
  SPACE_RINGS_LAST_DIS = -2000, HUD_ROOK_DISTANCE_TO_LEFT_EDGE = 116, HUD_BONUS_DISTANCE_TO_TOP_EDGE = 104,
  HUD_RULER_TOP = 74, HUD_BONUS_LEFT = 329, HUD_SHEILD_RIGHT = 1134 } end
function wormcfg01() return {
  WORM_INVINCIBLE_TIME = 2, WORM_MAX_HP = 100, WORM_MAX_HP_MULTIPLE = 10,
  WORM_FLY_ANGLE_0 = 37.7, WORM_FLY_ANGLE_1 = 48.6, WORM_FLY_ANGLE_2 = 56, WORM_FLY_ANGLE_3 = 66.5,
  WORM_FLY_ANGLE_4 = 73, WORM_FLY_ANGLE_5 = 82, WORM_FLY_ANGLE_6 = 90,
  WORM_ROCKET_ROTATION_0 = 100, WORM_ROCKET_ROTATION_1 = 82, WORM_ROCKET_ROTATION_2 = 70,
  WORM_ROCKET_ROTATION_3 = 65, WORM_ROCKET_ROTATION_4 = 40, WORM_ROCKET_ROTATION_5 = 25,
  WORM_ROCKET_ROTATION_6 = 15 } end
function weapon_damage_table() return {
  general = { shoot_h = 8, shoot_w = 0.5 }, whip = {}, shoot = {}, plasma = {},
  damageparam = { easy = 1, normal = 1, hard = 1, original = 1, hero_multiple = 1, enemy_multiple = 1 },
  attackhero = { space_rock = 150 } } end
)";

const float PI = 3.14159265f;
const float HALF_PI = PI / 2.0f;
// The finish line's track distance at the HUD's default whole distance.
const float FINISH = -370000.0f;

// The race level: rockets by player index, the HUD of display 0, the
// manager, a rival when set, the view being drawn, and what was asked of it.
class SpaceLevel : public FakeLevel
{
public:
    struct End
    {
        int nextLevel;
        int anim;
        bool save;
    };

    LEVEL_TYPE GetLevelType() const override { return LEVEL_TYPE_SPACE_RACE; }
    int GetMainPlayerCount() const override { return static_cast<int>(Heroes.size()); }
    CActor* GetMainPlayer(int i) const override
    {
        return i >= 0 && i < GetMainPlayerCount() ? Heroes[static_cast<size_t>(i)] : nullptr;
    }
    bool IsMainPlayerGameOver(int i) const override { return i < 0 || i >= GetMainPlayerCount(); }
    CSpaceObjectManager* GetSpaceObjectManager() const override { return Manager; }
    CSpaceHUDObject* GetSpaceHUDObject(int index) const override
    {
        return index == 0 ? const_cast<CSpaceHUDObject*>(&Hud) : nullptr;
    }
    CSpaceMindRook* GetSpaceRival() const override { return Rival; }
    int GetCurrentViewIndex() const override { return View; }
    void ShakeScreen(bool on) override { Shakes.push_back(on); }
    void SetPadButtonMode(int mode) override { PadModes.push_back(mode); }
    void EndLevel(int nextLevel, int anim, bool save) override { Ends.push_back({nextLevel, anim, save}); }
    int GetCurLevelId() const override { return CurrentLevel; }
    int GetLevelIdxByName(const wchar_t* name) const override
    {
        return std::wstring(name) == L"mindrook" ? BossLevel : -1;
    }
    void SetPreLevelId(int id) override { PreLevel = id; }

    std::vector<CActor*> Heroes;
    CSpaceHUDObject Hud;
    CSpaceObjectManager* Manager = nullptr;
    CSpaceMindRook* Rival = nullptr;
    int View = 0;
    std::vector<bool> Shakes;
    std::vector<int> PadModes;
    std::vector<End> Ends;
    int CurrentLevel = 2;
    int BossLevel = 0;
    int PreLevel = -1;
};

class SpaceTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/DRIP1", "SFX/DRIP2", "SFX/DRIP3", "SFX/DRIP4", "SFX/WOAHNELI",
                                             "SFX/GROOVY1", "SFX/EXPLOSION", "SFX/BONK8", "SFX/ELECTRICBUZZ",
                                             "SFX/BUZZARD2", "MUSIC/m_win", "MUSIC/m_lose"}));
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        // The sound bank's Lua state takes the race's tables too.
        lua_tinker::dostring(L, SPACE_SCRIPT);
        InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, KEYBOARD_NAMES[0]);
        // Every animation one step of 4 ticks, each sprite with as many as
        // the race plays.
        writeClassSprite(CSpaceObject::SPACE_SPRITE, boxAnimationsSprite("space.bmp", 15, {-20, -20, 20, 20}));
        writeClassSprite("data/2d/lv02/qel_rocket.bsprite", boxAnimationsSprite("rocket.bmp", 19, {-30, -40, 30, 40}));
        writeClassSprite(CFlyWorm::FLAME_SPRITE, boxAnimationsSprite("flame.bmp", 4, {-10, 0, 10, 60}));
        writeClassSprite(CFlyWorm::FLASH_SPRITE, boxAnimationsSprite("flash.bmp", 1, {-20, -20, 20, 20}));
        ResetSpaceObjectTuning();
        ClearAccelerometerOverride();
        SetMotionSensor(0.0f);
        step(FRAME_MS);
    }

    void TearDown() override
    {
        ClearAccelerometerOverride();
        Level.Heroes.clear();
        Actors.clear();
        ResetSpaceObjectTuning();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A rocket of that player as the loader builds it, in play.
    CFlyWorm* rocket(int player = 0)
    {
        g_bForceRefreshLua = true;
        CFlyWorm* hero = new CFlyWorm();
        g_bForceRefreshLua = false;
        Actors.emplace_back(hero);
        std::vector<short> fields = record(CFlyWorm::CLASS_ID, 640, 360);
        fields[CFlyWorm::RECORD_PLAYER_ID] = static_cast<short>(player);
        EXPECT_TRUE(hero->Init(fields.data()));
        Level.Heroes.push_back(hero);
        hero->Activate();
        return hero;
    }

    // The manager of a track whose x0 is 640 and whose rings start at 0.
    CSpaceObjectManager* manager()
    {
        g_bForceRefreshLua = true;
        CSpaceObjectManager* made = new CSpaceObjectManager();
        g_bForceRefreshLua = false;
        Actors.emplace_back(made);
        const std::vector<short> fields = record(CSpaceObjectManager::CLASS_ID, 640, 0);
        EXPECT_TRUE(made->Init(fields.data()));
        Level.Manager = made;
        made->Activate();
        return made;
    }

    // An object record handed to the manager, as the loader does; the
    // pooled object (null past 60) gets the record too.
    CSpaceObject* add(int classId, int posX, int posY)
    {
        std::vector<short> fields = record(classId, posX, posY);
        CSpaceObject* object = Level.Manager->AddSpaceObject(fields.data());
        if (object) {
            Actors.emplace_back(object);
            EXPECT_TRUE(object->Init(fields.data()));
        }
        return object;
    }

    // A pooled object showing that entry to the player, in play and flying.
    CSpaceObject* object(int classId, float angle, float distance, int player = 0)
    {
        CSpaceObject* made = new CSpaceObject();
        Actors.emplace_back(made);
        const std::vector<short> fields = record(classId, 640, 0);
        EXPECT_TRUE(made->Init(fields.data()));
        EXPECT_TRUE(made->ResetIfPassed(classId, angle, distance, player));
        made->Activate();
        made->Update(); // Init -> Fly
        return made;
    }

    // One frame of the race: the rockets, then every other actor.
    void frame(unsigned ms = FRAME_MS)
    {
        mixBuffers(5);
        CSoundManager::GetSingleton()->Update();
        step(ms);
        for (const auto& actor : Actors)
            if (actor->m_bActive)
                actor->Update();
        for (const auto& actor : Actors)
            actor->SoundUpdate();
    }

    template <class Test>
    bool frameUntil(Test test, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            if (test())
                return true;
            frame();
        }
        return test();
    }

    int playedCount(const std::string& name) const
    {
        int count = 0;
        for (const std::string& played : Played)
            count += played == name ? 1 : 0;
        return count;
    }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    SpaceLevel Level;
    std::vector<std::unique_ptr<CActor>> Actors;
};

} // namespace test
