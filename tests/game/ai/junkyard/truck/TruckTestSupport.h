#pragma once

// The garbage truck in tests: its class sprite and the explosions' sprites
// written where the level loads them, the game's Lua state with the truck's,
// the heroes' and the damage tables and a bank of the truck's sounds, the
// attached-actor pool, a level with walking heroes whose boxes the tests
// place, a camera that counts its shakes, dynamic pickups with stable
// handles, and the application timer stepped by hand.

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IDynamicPickups.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/junkyard/truck/CGarbageTruckBoss.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"
#include "lua/LuaTinker.h"
#include "utility/Math.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/junkyard/dog/DogTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const TRUCK_SPRITE = "data/2d/lv_scrapvale/garbage_truck.bsprite";

// The sound bank, the damage rules (the shake costs a hero 7, a junk hit 3),
// a truck of 100 HP at every difficulty but "hard" (1.5), and its tuning at
// the compiled values; the tables are globals the tests may change.
const char* const TRUCK_SCRIPT = R"(
SOUNDS = { "SFX/BONK8", "SFX/PYOONG", "SFX/TRASH", "SFX/METALHIT", "SFX/METALHIT2", "SFX/METALHIT3",
           "SFX/SCOOTER2", "SFX/HONKHIT", "SFX/CRASH2" }
function GetSFXCount(group) return group == "ALL_LEVEL" and #SOUNDS or 0 end
function GetSFXFileNames(group, i) return SOUNDS[i] end
function GetInfoByName() return {} end
DAMAGE = {
    attackhero = { garbage_shake = 7, crowattack = 3 },
    damageparam = { hero_multiple = 1, enemy_multiple = 1, easy = 1, normal = 1, hard = 1, original = 1 },
}
function weapon_damage_table() return DAMAGE end
function wormcfg01() return { WORM_G = 2200, WORM_MAX_HP = 100, WORM_MAX_HP_MULTIPLE = 1 } end
FACTORS = { easy = 1, normal = 1, hard = 1.5, original = 1 }
function maxhp_reduce_percent() return FACTORS end
MAXHP = { GARBAGE_TRUCK = 100 }
function actor_maxhp() return MAXHP end
TRUCK = {
    BOSS_STAMP_HP = 80, BOSS_JUMP_HP = 60, BOSS_RUN_HP = 30, JUMP_SPEED_Y = -500, POSITION_ADJUST_Y = 10,
    STITHY_INIT_SPEED_X = 700, STITHY_INIT_SPEED_Y = -300, STITHY_INIT_POS_ADJUST_Y = -30,
    STITHY_BROKEN_SPEED_X = 0, STITHY_BROKEN_SPEED_Y = -200, TRUMP_BROKEN_SPEED_X = 500,
    TRUMP_BROKEN_SPEED_Y = -500, TRUCK_RUN_SPEED = 50,
}
function garbageboss_property() return TRUCK end
)";

// The truck's box: 200 x 100 px standing on its position; the junk's 32 x 32.
const contentgen::SpriteRect TRUCK_BOX = {-100, -100, 100, 0};
const contentgen::SpriteRect JUNK_BOX = {-16, -32, 16, 0};
// Steps of animations 0 to 8: waiting, stamping, throwing, the dropped and
// the thrown junk, jumping, driving, shaking, the wreck. Each lasts 2 ticks.
const int TRUCK_STEPS[9] = {3, 6, 3, 1, 1, 3, 2, 2, 2};
// A step, ms.
const float TRUCK_STEP_MS = 2.0f * 1000.0f / 21.333334f;

// Frame 0 the truck, frame 1 the junk; `stampSteps` replaces the stamping's
// step count.
inline contentgen::SpriteData garbageTruckSprite(int stampSteps = TRUCK_STEPS[1])
{
    contentgen::SpriteData s;
    s.Images = {{"garbage_truck.bmp", 256, 128}};
    s.Modules = {spriteModule(0, 200, 100)};
    s.Frames = {boxFrame(0, TRUCK_BOX), boxFrame(0, JUNK_BOX)};
    contentgen::fitFrameBox(s, 0);
    contentgen::fitFrameBox(s, 1);
    for (int a = 0; a < 9; ++a) {
        const bool junk = a == CGarbageTruckBoss::ANIM_DROPPED || a == CGarbageTruckBoss::ANIM_THROWN;
        const int steps = a == CGarbageTruckBoss::ANIM_MAN_STAMP ? stampSteps : TRUCK_STEPS[a];
        contentgen::SpriteAnim anim;
        anim.AFrames.assign(static_cast<size_t>(steps),
                            contentgen::SpriteAFrame{static_cast<std::uint16_t>(junk ? 1 : 0), 2, 0, 0, 0});
        s.Anims.push_back(anim);
    }
    return s;
}

// The level's dynamic pickups as the pickup manager keeps them: handles
// that stay while others go, a restart that empties them; kind 3's box is
// 32 x 32 px standing on its anchor.
class TruckPickups : public IDynamicPickups
{
public:
    struct Record
    {
        int kind;
        int x;
        int y;
        bool available;
    };

    int AddDynamicPickup(int kind, int x, int y, bool available) override
    {
        Records[Next] = {kind, x, y, available};
        return Next++;
    }
    void SetDynamicPickupPosition(int handle, int x, int y) override
    {
        if (Has(handle)) {
            Records[handle].x = x;
            Records[handle].y = y;
        }
    }
    void SetDynamicPickupAvailable(int handle, bool available) override
    {
        if (Has(handle))
            Records[handle].available = available;
    }
    void DeleteDynamicPickup(int handle) override { Records.erase(handle); }
    int GetPickupAnimation(int) const override { return 0; }
    bool ReadDynamicPickup(int handle, int& x, int& y, bool& available) const override
    {
        if (!Has(handle))
            return false;
        const Record& r = Records.at(handle);
        x = r.x;
        y = r.y;
        available = r.available;
        return true;
    }
    vuz::core::rect<int> GetPickupBox(int kind) const override
    {
        return kind == CGarbageTruckBoss::GUN_PICKUP_KIND ? vuz::core::rect<int>(-16, -32, 16, 0)
                                                          : vuz::core::rect<int>(0, 0, 0, 0);
    }

    bool Has(int handle) const { return Records.count(handle) != 0; }
    void Restart() { Records.clear(); }

    std::map<int, Record> Records;
    int Next = 7;
};

// The heroes, the explosions, the pickups, and what the truck asked of the
// level: camera shakes, captions, achievements.
class TruckLevel : public DogLevel
{
public:
    struct Achievement
    {
        int player;
        int id;
    };

    IDynamicPickups* GetDynamicPickups() override { return &Pickups; }
    void ShakeCamera(int mode) override { Shakes.push_back(mode); }
    void SetTextEffect(int id) override { Captions.push_back(id); }
    void GrantAchievement(int player, int id) override { Achievements.push_back({player, id}); }

    TruckPickups Pickups;
    std::vector<int> Shakes;
    std::vector<int> Captions;
    std::vector<Achievement> Achievements;
};

class TruckTest : public MechanismTest
{
protected:
    static constexpr int X = 1000;
    static constexpr int Y = 500;
    static constexpr int LEFT_END = 700;
    static constexpr int RIGHT_END = 1300;

    void SetUp() override
    {
        MechanismTest::SetUp();
        for (const char* name : {"BONK8", "PYOONG", "TRASH", "METALHIT", "METALHIT2", "METALHIT3", "SCOOTER2",
                                 "HONKHIT", "CRASH2"})
            Dir.write(std::string("data/sounds/SFX/") + name + ".wav",
                      wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        Sound.reset(new StartedSoundManager(Dir.root(), TRUCK_SCRIPT));
        Sound->manager->LoadSound("ALL_LEVEL");
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        g_bForceRefreshLua = true;
        CWeaponInfo::RefreshLua();
        g_bForceRefreshLua = false;
        writeClassSprite(TRUCK_SPRITE, garbageTruckSprite());
        writeClassSprite("data/2d/lv_common/effect_bullet.bsprite", effectSprite());
        writeClassSprite("data/2d/lv_common/effect_die.bsprite", effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_SHOOT));
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        Level.Effects = &Effects;
        // The view: x 460 .. 1540, y 40 .. 760.
        Level.Centre = vuz::core::vector2df(1000.0f, 400.0f);
        Timer->SetCurrentTime(10000);
        CGarbageTruckBoss::GUN_BONUS_FALLING_SPEED = 0.0f;
        Math::SetRandomSeed(0);
    }

    void TearDown() override
    {
        Trucks.clear();
        Heroes.clear();
        SAFE_DELETE(Physics::Instance());
        SAFE_DELETE(CAttachActorManager::Instance());
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    static void lua(const std::string& code) { lua_tinker::dostring(L, code.c_str()); }

    // A truck read from the tuning and loaded from a record at (X, Y) with
    // its turning points, as the level loads it.
    CGarbageTruckBoss* makeTruck(int left = LEFT_END, int right = RIGHT_END)
    {
        g_bForceRefreshLua = true;
        CGarbageTruckBoss* truck = new CGarbageTruckBoss();
        g_bForceRefreshLua = false;
        Trucks.emplace_back(truck);
        std::vector<short> fields = record(CGarbageTruckBoss::CLASS_ID, X, Y);
        fields[CGarbageTruckBoss::RECORD_LEFT_END] = static_cast<short>(left);
        fields[CActor::RECORD_RIGHT_END] = static_cast<short>(right);
        EXPECT_TRUE(truck->Init(fields.data()));
        EXPECT_TRUE(truck->LoadRes());
        return truck;
    }

    // Activated by its trigger and through a first frame of no time, then
    // standing as on flat ground: its gravity no longer moves it.
    CGarbageTruckBoss* activeTruck(int left = LEFT_END, int right = RIGHT_END)
    {
        CGarbageTruckBoss* truck = makeTruck(left, right);
        truck->Activate();
        frame(*truck, 0);
        truck->SetA(0.0f, 0.0f);
        truck->SetV(0.0f, 0.0f);
        truck->SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
        return truck;
    }

    // A hero of the level at (x, y), active, with a full gun; it reads its
    // tuning anew, as in a new level.
    DogHero& addHero(float x, float y)
    {
        g_bForceRefreshLua = true;
        std::unique_ptr<DogHero> hero(new DogHero());
        g_bForceRefreshLua = false;
        hero->place(x, y);
        hero->m_bActive = true;
        hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 250;
        Level.Players.push_back(hero.get());
        Heroes.push_back(std::move(hero));
        return *Heroes.back();
    }

    // One frame: the game clock on by `ms`, then the truck's update.
    void frame(CGarbageTruckBoss& truck, unsigned ms = 20)
    {
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        Timer->SetIntervalTime(ms);
        truck.Update();
    }

    // Frames of 20 ms while the condition holds, at most `limit` of them.
    template <class Condition> void frameWhile(CGarbageTruckBoss& truck, Condition condition, int limit = 500)
    {
        while (limit-- > 0 && condition())
            frame(truck);
    }

    // A hit of that kind and damage in one frame of no time.
    void hit(CGarbageTruckBoss& truck, int kind, int damage = 5, CActor* attacker = nullptr)
    {
        truck.AddAttacker(attacker ? attacker : &Hero, damage, kind);
        frame(truck, 0);
    }

    // Moved on to a state by HP alone, one frame at a time.
    void lowerTo(CGarbageTruckBoss& truck, int hp)
    {
        truck.SetHP(hp);
        frame(truck, 0);
    }

    // A waiting truck that stamped once already: only its HP moves it on.
    CGarbageTruckBoss* waitingTruck()
    {
        CGarbageTruckBoss* truck = activeTruck();
        truck->m_bNeverStamped = false;
        return truck;
    }

    // A truck at the given HP that has jumped and throws.
    CGarbageTruckBoss* throwingTruck(int hp = 50)
    {
        CGarbageTruckBoss* truck = waitingTruck();
        lowerTo(*truck, hp);
        frame(*truck, 0);
        frameWhile(*truck, [truck] { return truck->m_curAnim != CGarbageTruckBoss::ANIM_TRUCK_THROW; });
        return truck;
    }

    CState* state(CGarbageTruckBoss& truck) { return truck.GetCurrentState(); }
    CAttachActor& junk(CGarbageTruckBoss& truck) { return *truck.m_attachActor; }

    std::unique_ptr<StartedSoundManager> Sound;
    std::vector<std::string> Played;
    TruckLevel Level;
    CEffectManager Effects;
    // Hits without a hero of the level.
    TaggedActor Hero{TQ_MESSAGE_TAG_WORM};
    std::vector<std::unique_ptr<DogHero>> Heroes;
    std::vector<std::unique_ptr<CGarbageTruckBoss>> Trucks;
};

} // namespace test
