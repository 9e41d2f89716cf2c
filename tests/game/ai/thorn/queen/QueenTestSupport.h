#pragma once

// The queen in tests: her sprite with the opening at frame 18 and a death
// animation that passes frames 50, 56, 58 and 63, the sprites of her swarms
// and drops, their tuning, a bank of her sounds with the ones played
// recorded, and a level that runs its activation, update and deactivation
// passes over her, her swarms and whatever else a test files in it.

#include "ai/framework/LuaTuning.h"
#include "ai/thorn/exudant/CExudant.h"
#include "ai/thorn/queen/CQueen.h"
#include "ai/thorn/swarm/CSwarm.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/thorn/ThornSprites.h"
#include "game/common/sound/NamedSoundBank.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const QUEEN_SPRITE = "data/2d/lv_thron/queen.bsprite";

const char* const QUEEN_SCRIPT =
    "function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end\n"
    "function actor_maxhp() return { QUEEN = 100, SWARM = 1, EXUDANT = 1 } end\n"
    "function queen_params() return { QUEEN_INTERVAL = 1000, QUEEN_MAX_SWARM = 8, QUEEN_HURT_TIME = 500,"
    " QUEEN_PREPARE_MIN = 300, QUEEN_PREPARE_MAX = 600 } end\n"
    "function swarm_params() return { SWARM_SPEED_X = 200, SWARM_SPEED_Y = 200, SWARM_ACCELERATE_X = 400,"
    " SWARM_ACCELERATE_Y = 400, SWARM_FLY_MID_RANGE = 100, SWARM_FLY_RANGE = 300,"
    " SWARM_FLY_TURN_INTERVAL = 2000 } end\n"
    "function exudant_params() return { EXUDANT_ACCELERATE_Y_QUEEN = 3000, EXUDANT_VENOM_SPPED_X_QUEEN = 300,"
    " EXUDANT_VENOM_SPPED_Y1_QUEEN = -500, EXUDANT_VENOM_SPPED_Y2_QUEEN = -200 } end\n";

// Her body, 200 x 200 standing on her position; the opening, frame 18.
const contentgen::SpriteRect QUEEN_BODY{-100, -200, 100, 0};
const contentgen::SpriteRect OPENING{-30, -90, 30, -60};
const int QUEEN_FRAMES = 64;
// The death animation's frames, a tick each: step 9 (frame 46) sprays.
const std::vector<int> DEATH_FRAMES{40, 41, 42, 50, 43, 56, 44, 58, 45, 46, 63, 47};

inline contentgen::SpriteAnim animOf(const std::vector<int>& frames, int ticks)
{
    contentgen::SpriteAnim anim;
    for (int frame : frames)
        anim.AFrames.push_back({static_cast<std::uint16_t>(frame), static_cast<std::uint16_t>(ticks), 0, 0, 0});
    return anim;
}

inline contentgen::SpriteData queenSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"queen.bmp", 256, 256}};
    s.Modules = {spriteModule(0, 200, 200), spriteModule(0, 60, 30)};
    for (int f = 0; f < QUEEN_FRAMES; ++f) {
        s.Frames.push_back(f == CQueen::HATCH_FRAME ? boxFrame(1, OPENING) : boxFrame(0, QUEEN_BODY));
        contentgen::fitFrameBox(s, f);
    }
    // 0 platform, 1 idle, 2 start, 3 hurt, 4 death, 5 prepare, 6 hatch.
    s.Anims = {animOf({0, 1}, 2), animOf({2, 3}, 2), animOf({4, 5}, 2), animOf({6, 7}, 2),
               animOf(DEATH_FRAMES, 1), animOf({8, 9}, 2), animOf({10, 11}, 2)};
    return s;
}

// The level's actors, its active ones, and what the queen asks of it.
class QueenLevel : public MechanismLevel
{
public:
    struct Achievement
    {
        int player, id, next, anim;
        bool save, wait;
    };

    vuz::core::array<CActor*>& GetActorList() override { return Actors; }
    vuz::core::array<CActor*>& GetActiveActorList() override
    {
        Active.clear();
        for (unsigned i = 0; i < Actors.size(); ++i)
            if (Actors[i]->m_bActive)
                Active.push_back(Actors[i]);
        return Active;
    }
    void SetCameraMode(int mode) override { CameraMode = mode; }
    void SetCameraFollowActor(CActor* actor) override { Followed = actor; }
    void SaveGameAchievement(int player, int id, int next, int anim, bool save, bool wait) override
    {
        Achievements.push_back({player, id, next, anim, save, wait});
    }
    int GetCurLevelId() const override { return 22; }

    vuz::core::array<CActor*> Actors;
    vuz::core::array<CActor*> Active;
    int CameraMode = -1;
    CActor* Followed = nullptr;
    std::vector<Achievement> Achievements;
};

class QueenTest : public MechanismTest
{
protected:
    static constexpr int X = 2000;
    static constexpr int Y = 600;
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/HEART", "SFX/CRASH2", "SFX/BUBBLES2", "SFX/BUBBLES3",
                                             "SFX/BUBBLES4", "SFX/SPLOCH", "SFX/FART4", "SFX/DEMON"}));
        lua_tinker::dostring(L, QUEEN_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(QUEEN_SPRITE, queenSprite());
        writeClassSprite(BEE_SPRITE, boxSprite("bee.bmp", 64, 64, {-8, -8, 8, 8}, 5));
        writeClassSprite(BLOOD_SPRITE, boxSprite("blood.bmp", 64, 64, {-5, -5, 5, 5}, 5));
        Level.Centre = vuz::core::vector2df(static_cast<float>(X), static_cast<float>(Y - 100));
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Level.Actors.clear();
        Owned.clear();
        Queens.clear();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A queen read from the tuning and loaded from her record as the level
    // loads her: her swarms filed before her, the level owning them.
    CQueen* makeQueen(int flags = 0, int x = X, int y = Y)
    {
        g_bForceRefreshLua = true;
        Queens.emplace_back(new CQueen());
        CQueen* queen = Queens.back().get();
        std::vector<short> fields = record(CQueen::CLASS_ID, x, y);
        fields[CQueen::RECORD_FLAGS] = static_cast<short>(flags);
        EXPECT_TRUE(queen->Init(fields.data()));
        EXPECT_TRUE(queen->LoadRes());
        g_bForceRefreshLua = false;
        for (CActor* swarm : queen->m_childActors) {
            Owned.emplace_back(swarm);
            Level.Actors.push_back(swarm);
        }
        Level.Actors.push_back(queen);
        return queen;
    }

    // A queen that a maggot's death woke, fighting after a frame.
    CQueen* fightingQueen()
    {
        CQueen* queen = makeQueen();
        frame();
        queen->SetHP(queen->GetMaxHP());
        frame();
        Played.clear();
        return queen;
    }

    // A main player standing at (x, y).
    MechanismHero& hero(float x, float y) { return Heroes.Add(Level, x, y); }

    // One frame of the level: activation, updates, deactivation, every
    // actor asked in both passes, active or not.
    void frame(unsigned ms = FRAME_MS)
    {
        step(ms);
        const float cx = Level.Centre.X, cy = Level.Centre.Y;
        for (unsigned i = 0; i < Level.Actors.size(); ++i) {
            CActor* actor = Level.Actors[i];
            if (actor->CheckActivate(cx, cy) && !actor->m_bActive) {
                actor->InitActorColBox();
                actor->Activate();
            }
        }
        for (unsigned i = 0; i < Level.Actors.size(); ++i)
            if (Level.Actors[i]->m_bActive)
                Level.Actors[i]->Update();
        for (unsigned i = 0; i < Level.Actors.size(); ++i) {
            CActor* actor = Level.Actors[i];
            if (actor->CheckInActivate(cx, cy) && actor->m_bActive)
                actor->InActivate();
        }
    }

    // Frames until the queen is in that state, at most n; true when she is.
    bool frameUntil(CQueen* queen, CState* state, int n)
    {
        for (int i = 0; i < n && queen->GetCurrentState() != state; ++i)
            frame();
        return queen->GetCurrentState() == state;
    }

    // A hero's weapon of that kind (0 whip, 1 gun, 2 plasma) deals damage.
    void hit(CQueen* queen, int damage, int kind = 1) { queen->AddAttacker(&Weapon, damage, kind); }

    static int living(CQueen* queen)
    {
        int n = 0;
        for (CActor* swarm : queen->m_childActors)
            n += swarm->m_bRemoved ? 0 : 1;
        return n;
    }

    int played(const std::string& name) const { return static_cast<int>(std::count(Played.begin(), Played.end(), name)); }

    // Who hits her: a player's hero outside the level.
    HeroActor Weapon{0};
    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    QueenLevel Level;
    LevelHeroes Heroes;
    std::vector<std::unique_ptr<CActor>> Owned;
    std::vector<std::unique_ptr<CQueen>> Queens;
};

} // namespace test
