#pragma once

// The lab's launchers and egg cock in tests: their class sprites written
// where the level loads them, a bank of their sounds with the ones played
// recorded, their tuning, the heroes' gravity and the enemies' damage factor,
// and a level with heroes and an actor list whose camera is centred on the
// origin (a view from -540 to 540 and -360 to 360).

#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/triggers/CTriggerPosition.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/ai/lab/LabSprites.h"
#include "game/common/sound/NamedSoundBank.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const CELL_SPRITE = "data/2d/lv05/cell.bsprite";

const char* const LAB_SCRIPT =
    "function maxhp_reduce_percent() return { easy = 1.0, normal = 1.0, hard = 1.0, original = 1.0 } end\n"
    "function actor_maxhp() return { EGG_COCK = 100, BIT_BLOOD = 10 } end\n"
    "function lab_params() return { SEND_INTERVAL_TIME = 1000, LAUNCHER_BALL_SPEED = 1200 } end\n";

// A ball's body: 36 x 36 about its position.
const vuz::core::rect<int> LAUNCHER_BALL_BOX(-18, -18, 18, 18);
// The cock's body: 120 x 180 standing on its position; every animation has
// eight steps of two ticks (750 ms).
const vuz::core::rect<int> COCK_BOX(-60, -180, 60, 0);
const int COCK_STEPS = 8;
const int COCK_ANIMS = 18;

// A level with heroes whose boxes the tests place and the actors they add.
class LabLevel : public MechanismLevel
{
public:
    vuz::core::array<CActor*>& GetActorList() override { return Actors; }
    vuz::core::array<CActor*> Actors;
};

// An actor of a kind and class whose world box the test sets.
class BoxActor : public TaggedActor
{
public:
    BoxActor(TQ_MESSAGE_TAG tag, int classId, const vuz::core::rect<int>& box) : TaggedActor(tag), Box(box)
    {
        m_classId = classId;
        m_bActive = true;
    }
    vuz::core::rect<int> GetActorColBoxInWorld() override { return Box; }

    vuz::core::rect<int> Box;
};

class LabActorTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/SPLOCH", "SFX/CHICKEN2"}));
        lua_tinker::dostring(L, LAB_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(CELL_SPRITE, boxAnimationsSprite("cell.bmp", 1, LAUNCHER_BALL_BOX, 2, 4));
        writeClassSprite(COCK_SPRITE, boxAnimationsSprite("cock.bmp", COCK_ANIMS, COCK_BOX, COCK_STEPS, 2));
        SavedGravity = WORM_G;
        SavedMultiple = ENEMY_MULTIPLE;
        WORM_G = 2400;
        ENEMY_MULTIPLE = 1.5f;
        step(FRAME_MS);
    }

    void TearDown() override
    {
        WORM_G = SavedGravity;
        ENEMY_MULTIPLE = SavedMultiple;
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A position trigger over that rectangle, kept by the test.
    CTrigger* positionTrigger(int left, int top, int right, int bottom)
    {
        Triggers.emplace_back(new CTriggerPosition());
        Triggers.back()->m_rect = vuz::core::rect<int>(left, top, right, bottom);
        return Triggers.back().get();
    }

    // One frame of `ms` on the game clock.
    void tick(unsigned ms = FRAME_MS)
    {
        Heroes.ForgetAttacks();
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
    }

    int played(const std::string& name) const { return static_cast<int>(std::count(Played.begin(), Played.end(), name)); }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    std::vector<std::unique_ptr<CTrigger>> Triggers;
    LabLevel Level;
    LevelHeroes Heroes;
    int SavedGravity = 0;
    float SavedMultiple = 0.0f;
};

} // namespace test
