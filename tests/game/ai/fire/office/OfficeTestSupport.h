#pragma once

// The office worker in tests: his class sprite written where the level loads
// it, the game's Lua state with his tuning, the damage tables and a bank of
// his sounds, the attached-actor pool his bundle comes from, a level with
// walking heroes whose boxes the tests place, the die effect, dynamic
// pickups with stable handles, and the application timer stepped by hand.

#include "ai/fire/office/COfficeWork.h"
#include "ai/fire/office/COfficeWorkStateHurt.h"
#include "ai/fire/office/COfficeWorkStateInit.h"
#include "ai/fire/office/COfficeWorkStateShoot.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"

#include "game/ai/junkyard/truck/TruckTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const OFFICE_SPRITE = "data/2d/lv03/office_worker.bsprite";

// The sound bank, a contact or a bundle costing a hero 9, a worker of 100 HP,
// and his tuning at the compiled values but for no gravity: he walks on the
// level of his spawn point.
const char* const OFFICE_SCRIPT = R"(
SOUNDS = { "SFX/LAUGH3", "SFX/PAPER", "SFX/WORMHOP", "SFX/CRASH2" }
function GetSFXCount(group) return group == "ALL_LEVEL" and #SOUNDS or 0 end
function GetSFXFileNames(group, i) return SOUNDS[i] end
function GetInfoByName() return {} end
function weapon_damage_table()
    return {
        attackhero = { officework = 9 },
        damageparam = { hero_multiple = 1, enemy_multiple = 1, easy = 1, normal = 1, hard = 1, original = 1 },
    }
end
function wormcfg01() return { WORM_MAX_HP = 100, WORM_MAX_HP_MULTIPLE = 1 } end
function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end
function actor_maxhp() return { OFFICEWORK = 100 } end
function officework_params()
    return {
        OFFICEWORK_SPEED_X = 300, OFFICEWORK_MONEY_MOVE_SPEED_X = 1000, OFFICEWORK_GRAVITY_Y = 0,
        OFFICEWORK_SHOOT_X = 300, OFFICEWORK_BACK_X = 300, OFFICEWORK_SHOOT_INTERVAL = 3000.0,
        OFFICEWORK_FLY_MONEY_INTERVAL = 300.0, OFFICEWORK_FLY_DISPERSE_DISTANCE = 300,
        OFFICEWORK_MONEY_DISPERSE_SPEED_X = 80, OFFICEWORK_MONEY_DISPERSE_SPEED_Y = 80,
        OFFICEWORK_MONEY_RESISTANCE_X = 800, OFFICEWORK_MONEY_RESISTANCE_Y = 500,
    }
end
)";

// The man's box 40 x 100 px standing on his position, the bundle's 28 x 16
// and a note's 20 x 10 about theirs. Steps of animations 0 to 10, each of
// 2 ticks; `animations` cuts the list.
const int OFFICE_STEPS[11] = {2, 2, 3, 12, 5, 2, 2, 2, 2, 2, 2};
const float OFFICE_STEP_MS = 2.0f * 1000.0f / 21.333334f;

inline contentgen::SpriteData officeWorkerSprite(int animations = 11)
{
    contentgen::SpriteData s;
    s.Images = {{"office_worker.bmp", 64, 128}};
    s.Modules = {spriteModule(0, 40, 100), spriteModule(0, 28, 16), spriteModule(0, 20, 10)};
    s.Frames = {boxFrame(0, {-20, -100, 20, 0}), boxFrame(1, {-14, -8, 14, 8}), boxFrame(2, {-10, -5, 10, 5})};
    for (int f = 0; f < 3; ++f)
        contentgen::fitFrameBox(s, f);
    for (int a = 0; a < animations; ++a) {
        const std::uint16_t frame = a == COfficeWork::ANIM_BUNDLE ? 1 : (a >= COfficeWork::ANIM_NOTE ? 2 : 0);
        contentgen::SpriteAnim anim;
        anim.AFrames.assign(static_cast<size_t>(OFFICE_STEPS[a]), contentgen::SpriteAFrame{frame, 2, 0, 0, 0});
        s.Anims.push_back(anim);
    }
    return s;
}

class OfficeTest : public MechanismTest
{
protected:
    static constexpr int X = 1000;
    static constexpr int Y = 500;

    void SetUp() override
    {
        MechanismTest::SetUp();
        for (const char* name : {"LAUGH3", "PAPER", "WORMHOP", "CRASH2"})
            Dir.write(std::string("data/sounds/SFX/") + name + ".wav",
                      wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        Sound.reset(new StartedSoundManager(Dir.root(), OFFICE_SCRIPT));
        Sound->manager->LoadSound("ALL_LEVEL");
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        g_bForceRefreshLua = true;
        CWeaponInfo::RefreshLua();
        g_bForceRefreshLua = false;
        writeClassSprite(OFFICE_SPRITE, officeWorkerSprite());
        writeClassSprite("data/2d/lv_common/effect_die.bsprite", effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        Level.Effects = &Effects;
        Level.Centre = vuz::core::vector2df(static_cast<float>(X), 400.0f);
        Timer->SetCurrentTime(10000);
        Math::SetRandomSeed(0);
    }

    void TearDown() override
    {
        Workers.clear();
        Heroes.clear();
        SAFE_DELETE(Physics::Instance());
        SAFE_DELETE(CAttachActorManager::Instance());
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A worker read from the tuning and loaded from a record at (x, y) with
    // his patrol reach, as the level loads him.
    COfficeWork* makeWorker(int x = X, int y = Y, short left = 0, short right = 0)
    {
        g_bForceRefreshLua = true;
        COfficeWork* worker = new COfficeWork();
        g_bForceRefreshLua = false;
        Workers.emplace_back(worker);
        std::vector<short> fields = record(COfficeWork::CLASS_ID, x, y);
        fields[COfficeWork::RECORD_LEFT_END] = left;
        fields[CActor::RECORD_RIGHT_END] = right;
        EXPECT_TRUE(worker->Init(fields.data()));
        EXPECT_TRUE(worker->LoadRes());
        return worker;
    }

    // Activated and walking, not yet updated.
    COfficeWork* activeWorker(int x = X, int y = Y, short left = 0, short right = 0)
    {
        COfficeWork* worker = makeWorker(x, y, left, right);
        worker->Activate();
        return worker;
    }

    // A hero of the level at (x, y).
    DogHero& addHero(float x, float y = static_cast<float>(Y))
    {
        g_bForceRefreshLua = true;
        std::unique_ptr<DogHero> hero(new DogHero());
        g_bForceRefreshLua = false;
        hero->place(x, y);
        hero->m_bActive = true;
        Level.Players.push_back(hero.get());
        Heroes.push_back(std::move(hero));
        return *Heroes.back();
    }

    // One frame: the game clock on by `ms`, then the worker's update.
    void frame(COfficeWork& worker, unsigned ms = 20)
    {
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        Timer->SetIntervalTime(ms);
        worker.Update();
    }

    // Frames of 20 ms while the condition holds, at most `limit` of them.
    template <class Condition> void frameWhile(COfficeWork& worker, Condition condition, int limit = 500)
    {
        while (limit-- > 0 && condition())
            frame(worker);
    }

    // A hit of that kind in one frame of no time.
    void hit(COfficeWork& worker, int kind, CActor* attacker = nullptr)
    {
        worker.AddAttacker(attacker ? attacker : &Hero, 5, kind);
        frame(worker, 0);
    }

    // A worker standing still, throwing at a hero 100 px in front of him.
    COfficeWork* throwingWorker(DogHero*& hero)
    {
        COfficeWork* worker = activeWorker();
        COfficeWork::OFFICEWORK_SPEED_X = 0;
        hero = &addHero(static_cast<float>(X + 100));
        frame(*worker, 0);
        EXPECT_EQ(state(*worker), COfficeWorkStateShoot::GetSingletonPtr());
        return worker;
    }

    static int visibleNotes(const COfficeWork& worker, int from, int to)
    {
        int n = 0;
        for (int i = from; i < to; ++i)
            n += worker.m_moneyPieces[i]->m_visible ? 1 : 0;
        return n;
    }

    int played(const std::string& name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), name));
    }

    static CState* state(COfficeWork& worker) { return worker.GetCurrentState(); }
    static CAttachActor& bundle(COfficeWork& worker) { return *worker.m_moneyBundle; }

    std::unique_ptr<StartedSoundManager> Sound;
    std::vector<std::string> Played;
    TruckLevel Level;
    CEffectManager Effects;
    // Hits without a hero of the level.
    TaggedActor Hero{TQ_MESSAGE_TAG_WORM};
    std::vector<std::unique_ptr<DogHero>> Heroes;
    std::vector<std::unique_ptr<COfficeWork>> Workers;
};

} // namespace test
