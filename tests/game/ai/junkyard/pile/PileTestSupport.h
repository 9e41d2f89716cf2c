#pragma once

// The junk pile in tests: its sprite, the dropped object's and the
// explosions' written where the level loads them, the game's Lua state with
// the pile's tuning, the damage rules and a bank of its sounds, the
// attached-actor pool, a level whose heroes are stand-ins with boxes the
// tests place, and the application timer stepped by hand. The level's
// ground is a line at GROUND_Y that stops a box falling while its ground
// reaction is armed, as the level's ground boxes do.

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/junkyard/pile/CChunkManager.h"
#include "ai/junkyard/pile/CChunkStateShoot.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"
#include "utility/Math.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

// The sound bank; damage rules in which a smash costs 2 HP; a pile of 20 HP
// at the easy factor 1; the pile's tuning at its compiled values.
const char* const PILE_SCRIPT = R"(
local bank = { "SFX/WORMHOP", "SFX/PYOONG", "SFX/FAT1", "SFX/PUKE5", "SFX/CRASH2" }
function GetSFXCount(name) if name == "ALL_LEVEL" then return #bank end return 0 end
function GetSFXFileNames(name, index) return bank[index] end
function GetInfoByName(name) return {} end
function weapon_damage_table()
    return {
        damageparam = { easy = 1, normal = 1, hard = 1, original = 1, hero_multiple = 1, enemy_multiple = 2 },
        attackhero = { chunk = 150, trump = 100, fish = 100 },
    }
end
function maxhp_reduce_percent() return { easy = 1, normal = 2, hard = 3, original = 4 } end
function actor_maxhp() return { CHUNK = 20 } end
PILE = {
    CHUNK_INIT_POS_X = 16500, CHUNK_INIT_POS_Y = 1200, GOODS_INIT_POS_X = 16800, GOODS_INIT_POS_Y = 1200,
    MAGNET_INIT_POS_X = 16800, MAGNET_INIT_POS_Y = 1125, SPRING_INIT_POS_X = 16550, SPRING_INIT_POS_Y = 1760,
    GOODS_MOVE_SPEED_X = 300, GOODS_MOVE_SPEED_Y = 0, GOODS_DOWN_SPEED_X = 0, GOODS_GRAVITY_Y = 2000,
    CHUNK_MOVE_SPEED_X = 100, CHUNK_MOVE_SPEED_Y = 0, BOX_ROLL_SPEED_X = 500, BOX_ROLL_SLOW_DOWN_X = 800,
    BOX_SPRING_SPEED_Y = 1500, TRUMP_MOVE_SPEED_X = 800, TRUMP_MOVE_SPEED_Y = -400, CHUNK_MOVE_RIGHT_X = 16500,
    CHUNK_MOVE_LEFT_X = 16100, BOX_MOVE_LEFT_X = 16000, BOX_MOVE_DOWN_Y = 1950, FISH_MOVE_SPEED_X = -1000,
    FISH_MOVE_SPEED_Y = -200, FISH_ACCE_SPEED_X = 5000, FISH_ACCE_SPEED_Y = 1500, CHUNK_DEAD_HIT_NUMBER = 6,
    CHUNK_MOVE_HIT_NUMBER = 3, CHUNK_SHOOT_HIT_NUMBER = 5, CHUNK_TIME_BETWEEN_SHOOT = 500,
}
function chunk_params() return PILE end
)";

const char* const PILE_SOUNDS[] = {"WORMHOP", "PYOONG", "FAT1", "PUKE5", "CRASH2"};

const int PILE_MAX_HP = 20;
const float SMASH_COST = 2.0f;
// The pile on its ledge, the ground under the box and the spring.
const int PILE_X = 16500;
const int PILE_Y = 1200;
const float GROUND_Y = 1760.0f;

// Frames of the test sprite and their body boxes.
const contentgen::SpriteRect HEAP_BOX = {-150, -300, 150, 0};
const contentgen::SpriteRect CRATE_BOX = {-40, -80, 40, 0};
const contentgen::SpriteRect MAGNET_BOX = {-45, -20, 45, 0};
const contentgen::SpriteRect SPRING_BOX = {-50, -60, 50, 0};
const contentgen::SpriteRect FISH_BOX = {-25, -12, 25, 12};
const contentgen::SpriteRect TRUMP_BOX = {-30, -60, 30, 0};

// One step of 2 ticks (93.75 ms) for every animation, showing the frame of
// what plays it: 0 the heap, 1 the box, 2 the magnet, 3 the spring, 4 a fish.
inline contentgen::SpriteData chunkSprite(int animations = CChunkManager::ANIM_COUNT)
{
    contentgen::SpriteData s;
    s.Images = {{"chunk.bmp", 512, 512}};
    const contentgen::SpriteRect boxes[] = {HEAP_BOX, CRATE_BOX, MAGNET_BOX, SPRING_BOX, FISH_BOX};
    for (int f = 0; f < 5; ++f) {
        const contentgen::SpriteRect& box = boxes[f];
        s.Modules.push_back(spriteModule(0, box.Right - box.Left, box.Bottom - box.Top));
        s.Frames.push_back(boxFrame(f, box));
        contentgen::fitFrameBox(s, f);
    }
    const int frameOf[CChunkManager::ANIM_COUNT] = {0, 0, 0, 0, 0, 2, 1, 4, 1, 1, 0, 0, 3, 3, 3, 0, 1};
    for (int a = 0; a < animations; ++a) {
        contentgen::SpriteAnim anim;
        anim.AFrames = {{static_cast<std::uint16_t>(frameOf[a]), 2, 0, 0, 0}};
        s.Anims.push_back(anim);
    }
    return s;
}

// The truck's sprite: the dropped object is animation 3.
inline contentgen::SpriteData truckSprite(int animations = 4)
{
    contentgen::SpriteData s;
    s.Images = {{"truck.bmp", 64, 64}};
    s.Modules = {spriteModule(0, 60, 60)};
    s.Frames = {boxFrame(0, TRUMP_BOX)};
    contentgen::fitFrameBox(s, 0);
    s.Anims.assign(static_cast<size_t>(animations), twoStepAnim(0));
    return s;
}

// An animation of the test sprite, ms.
const float PILE_STEP_MS = 2.0f * 1000.0f / 21.333334f;

// A hero that keeps the attacks it was dealt and its messages.
class PileHero : public MechanismHero
{
public:
    struct Hit
    {
        CActor* attacker;
        int damage;
        int kind;
    };

    explicit PileHero(int player) : MechanismHero(player) {}

    void AddAttacker(CActor* attacker, int damage, int kind) override { Hits.push_back({attacker, damage, kind}); }

    // A 20 x 40 box standing on (x, y).
    void place(float x, float y, bool faceRight = true)
    {
        m_pos = vuz::core::vector3df(x, y, 0.0f);
        const int ix = static_cast<int>(x);
        const int iy = static_cast<int>(y);
        Box = vuz::core::rect<int>(ix - 10, iy - 40, ix + 10, iy);
        SetFace2(faceRight);
        m_bActive = true;
    }

    int hitsOfKind(int kind) const
    {
        return static_cast<int>(std::count_if(Hits.begin(), Hits.end(), [kind](const Hit& h) { return h.kind == kind; }));
    }

    std::vector<Hit> Hits;
};

// Heroes, and the level's end and camera shakes asked for.
class PileLevel : public FakeLevel
{
public:
    struct End
    {
        int level;
        int animation;
        bool save;
    };

    int GetMainPlayerCount() const override { return static_cast<int>(Players.size()); }
    CActor* GetMainPlayer(int i) const override
    {
        return i >= 0 && i < static_cast<int>(Players.size()) ? Players[static_cast<size_t>(i)] : nullptr;
    }
    void EndLevel(int level, int animation, bool save) override { Ends.push_back({level, animation, save}); }
    int GetCurLevelId() const override { return 2; }
    void ShakeCamera(int mode) override { Shakes.push_back(mode); }

    std::vector<CActor*> Players;
    std::vector<End> Ends;
    std::vector<int> Shakes;
};

class PileTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        for (const char* name : PILE_SOUNDS)
            Dir.write(std::string("data/sounds/SFX/") + name + ".wav",
                      wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        Sound.reset(new StartedSoundManager(Dir.root(), PILE_SCRIPT));
        Sound->manager->LoadSound("ALL_LEVEL");
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        g_bForceRefreshLua = true;
        CWeaponInfo::RefreshLua();
        g_bForceRefreshLua = false;
        writeClassSprite(CChunkManager::SPRITE, chunkSprite());
        writeClassSprite(CChunkManager::TRUMP_SPRITE, truckSprite());
        writeClassSprite(CChunkManager::EFFECT_SPRITE, effectSprite());
        CChunkStateShoot::ResetSharedData();
        Math::SetRandomSeed(0);
        Timer->SetCurrentTime(10000);
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Piles.clear();
        SAFE_DELETE(CAttachActorManager::Instance());
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    static void lua(const std::string& code) { lua_tinker::dostring(L, code.c_str()); }

    // A pile read from the tuning and loaded as the level loads it.
    CChunkManager* makePile(bool expectLoaded = true)
    {
        g_bForceRefreshLua = true;
        CChunkManager* pile = new CChunkManager();
        g_bForceRefreshLua = false;
        Piles.emplace_back(pile);
        // The record's Init loads the resources too; the level asks again.
        const std::vector<short> fields = record(CChunkManager::CLASS_ID, PILE_X, PILE_Y);
        EXPECT_EQ(pile->Init(fields.data()) && pile->LoadRes(), expectLoaded);
        return pile;
    }

    // A pile its boss trigger brought into play.
    CChunkManager* activePile()
    {
        CChunkManager* pile = makePile();
        pile->Activate();
        return pile;
    }

    // Hero i of the level, standing at (x, y).
    PileHero& hero(int i, float x, float y, bool faceRight = true)
    {
        while (Heroes.size() <= static_cast<size_t>(i)) {
            Heroes.emplace_back(new PileHero(static_cast<int>(Heroes.size())));
            Level.Players.push_back(Heroes.back().get());
        }
        PileHero& h = *Heroes[static_cast<size_t>(i)];
        h.place(x, y, faceRight);
        return h;
    }

    // One frame of `ms` on the game clock: the ground stops the box, then
    // the pile's update.
    void frame(CChunkManager* pile, unsigned ms = FRAME_MS)
    {
        Timer->SetIntervalTime(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        ground(pile->m_box);
        pile->Update();
        ground(pile->m_box);
    }

    // The level's ground stops the box while its ground reaction is armed.
    static void ground(CAttachActor* box)
    {
        if (!box || !box->m_bCollide || box->m_pos.Y < GROUND_Y)
            return;
        box->SetPosition(box->m_pos.X, GROUND_Y, 0.0f);
        box->m_v.Y = 0.0f;
        box->m_bOnGround = true;
    }

    // Frames while the condition holds, at most `limit`; how many it took.
    template <class Condition> int frameWhile(CChunkManager* pile, Condition condition, int limit = 1000)
    {
        int n = 0;
        for (; n < limit && condition(); ++n)
            frame(pile);
        return n;
    }

    // Until the box lies where the magnet dropped it.
    void landBox(CChunkManager* pile)
    {
        frameWhile(pile, [pile] { return pile->m_boxState != CChunkManager::BOX_LANDED; });
        ASSERT_EQ(pile->m_boxState, CChunkManager::BOX_LANDED);
    }

    // A hero's weapon hits the box this frame.
    void hitBox(CChunkManager* pile, PileHero& by, int weapon = WORM_ATTACK_WHIP)
    {
        pile->m_box->AddAttacker(&by, 30, weapon);
        frame(pile);
    }

    int played(const std::string& name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), name));
    }

    std::unique_ptr<StartedSoundManager> Sound;
    std::vector<std::string> Played;
    PileLevel Level;
    std::vector<std::unique_ptr<PileHero>> Heroes;
    std::vector<std::unique_ptr<CChunkManager>> Piles;
};

} // namespace test
