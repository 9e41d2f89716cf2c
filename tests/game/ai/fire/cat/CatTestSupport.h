#pragma once

// The cat boss in tests: its class sprite and the fire balls' written where
// the level loads them, a tuning script of its own, a level that activates
// and deactivates actors as the level state does and records the camera
// shakes and the achievement it is asked for, heroes whose boxes and
// footing the tests set, stand-ins for the arena's pillar and platform, the
// sounds the cat plays and the application timer stepped by hand.

#include "ai/fire/cat/CSkarnix.h"
#include "ai/fire/fire/CFireActor.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"
#include "common/text/LangMgr.h"
#include "utility/Math.h"

#include "game/ai/fire/fire/FireTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const CAT_SPRITE = "data/2d/lv03/skarnix.bsprite";

// The fires' script with the cat's sounds and its tuning at the shipped
// values, rock values the test can tell apart.
inline const std::string kCatScript = std::string(kFireScript) + R"(
local catBank = { "SFX/FART4", "SFX/FIRE", "SFX/PLASMAGUN", "SFX/CAT" }
GetSFXCount = function(name) return name == "ALL_LEVEL" and #catBank or 0 end
GetSFXFileNames = function(name, index) return catBank[index] end
function skarnix_params()
    return {
        SMALL_ROCK_FLY_V_X = -301, SMALL_ROCK_FLY_V_Y = -601, BIG_ROCK_FLY_V_X = -201,
        BIG_ROCK_FLY_V_Y = -401, ROCK_RESTITUTION = 0.25, ROLL_FIRE_SPEED = 300,
        FINAL_FIRE_LEFT_OFFSET = 40, FINAL_FIRE_RIGHT_OFFSET = -40, FINAL_FIRE_POS_Y = 200,
    }
end
)";

// Twenty animations of two steps of 4 ticks, the cat's box 40 x 48 standing
// 8 px below its position.
inline contentgen::SpriteData catSprite()
{
    return boxAnimationsSprite("skarnix.bmp", 20, vuz::core::rect<int>(-20, -40, 20, 8), 2, 4);
}

// A hero that stands on ground while the test says so.
class CatHero : public MechanismHero
{
public:
    explicit CatHero(int player) : MechanismHero(player) {}
    bool IsStandingOnGround() const override { return Standing; }
    // The hero and its 20 x 40 box stand on (x, y).
    void place(float x, float y)
    {
        SetPosition(x, y, 0.0f);
        Box = vuz::core::rect<int>(static_cast<int>(x) - 10, static_cast<int>(y) - 40, static_cast<int>(x) + 10,
                                   static_cast<int>(y));
    }
    bool Standing = true;
};

// A pillar or a platform as the cat sees them: an actor of their class.
class ArenaPiece : public CActor
{
public:
    explicit ArenaPiece(int classId) { m_classId = classId; }
};

class CatLevel : public MechanismLevel
{
public:
    struct Achievement
    {
        int player;
        int id;
        int nextLevel;
        int animType;
        bool save;
        bool delayed;
    };

    // As the level state: activation brings the box and the state machine.
    bool ActivateActor(CActor* actor, bool) override
    {
        if (!actor || actor->m_bActive)
            return false;
        actor->InitActorColBox();
        actor->Activate();
        return true;
    }
    void InActivateActor(CActor* actor) override
    {
        if (!actor || !actor->m_bActive)
            return;
        actor->InActivate();
        Deactivated.push_back(actor);
    }
    void ShakeCamera(int mode) override { Shakes.push_back(mode); }
    void SaveGameAchievement(int player, int id, int next, int anim, bool save, bool delayed) override
    {
        Achievements.push_back({player, id, next, anim, save, delayed});
    }
    vuz::core::array<CActor*>& GetActorList() override { return Actors; }
    int GetCurLevelId() const override { return LevelId; }

    vuz::core::array<CActor*> Actors;
    std::vector<CActor*> Deactivated;
    std::vector<int> Shakes;
    std::vector<Achievement> Achievements;
    int LevelId = 6;
};

class CatTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        for (const char* name : {"FART4", "FIRE", "PLASMAGUN", "CAT"})
            Dir.write(std::string("data/sounds/SFX/") + name + ".wav",
                      wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        Sound.reset(new StartedSoundManager(Dir.root(), kCatScript.c_str()));
        Sound->manager->LoadSound("ALL_LEVEL");
        Level = new CatLevel();
        // The view: x 460 .. 1540, y 40 .. 760.
        Level->Centre = vuz::core::vector2df(1000.0f, 400.0f);
        writeClassSprite(FIRE_SPRITE, fireSprite());
        writeClassSprite(CAT_SPRITE, catSprite());
        step(FRAME_MS);
        SavedDamage = m_nActorAttackTable[CSkarnix::ATTACK_KIND];
        m_nActorAttackTable[CSkarnix::ATTACK_KIND] = 200;
        SavedMultiple = ENEMY_MULTIPLE;
        SavedEasy = m_nDifficultyTable[0];
        ENEMY_MULTIPLE = 1.0f;
        m_nDifficultyTable[0] = 1.0f;
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        Math::SetRandomSeed(1);
    }

    void TearDown() override
    {
        CSoundManager::SetPlayObserver(nullptr);
        m_nActorAttackTable[CSkarnix::ATTACK_KIND] = SavedDamage;
        ENEMY_MULTIPLE = SavedMultiple;
        m_nDifficultyTable[0] = SavedEasy;
        LangMgr::SetLangId(LangMgr::LANG_EN);
        Cats.clear();
        Heroes.clear();
        Pieces.clear();
        SAFE_DELETE(Level);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A cat of a record at (x, y), read and loaded as the level loads it.
    CSkarnix* makeCat(float x = 1000.0f, float y = 300.0f)
    {
        g_bForceRefreshLua = true;
        Cats.emplace_back(new CSkarnix());
        g_bForceRefreshLua = false;
        CSkarnix* cat = Cats.back().get();
        std::vector<short> fields = record(CSkarnix::CLASS_ID, static_cast<int>(x), static_cast<int>(y));
        EXPECT_TRUE(cat->Init(fields.data()));
        EXPECT_TRUE(cat->LoadRes());
        return cat;
    }

    // The arena's piece of that class, in the level's actor list.
    ArenaPiece& addPiece(int classId)
    {
        Pieces.emplace_back(new ArenaPiece(classId));
        Level->Actors.push_back(Pieces.back().get());
        return *Pieces.back();
    }

    CatHero& addHero(float x, float y)
    {
        Heroes.emplace_back(new CatHero(static_cast<int>(Heroes.size())));
        Heroes.back()->place(x, y);
        Level->Add(*Heroes.back());
        return *Heroes.back();
    }

    // One frame as the level runs it: the heroes' attacks are seen by one.
    void frame(CSkarnix& cat, unsigned ms = FRAME_MS)
    {
        step(ms);
        for (auto& hero : Heroes)
            hero->CleanAttackerInfo();
        cat.Update();
    }

    // Frames until `done` holds, at most `limit`; how many it took, or -1.
    template <class Done> int runUntil(CSkarnix& cat, Done done, int limit = 1000)
    {
        int frames = 0;
        do
            frame(cat);
        while (++frames < limit && !done());
        return done() ? frames : -1;
    }

    // The balls in play, in the order fired.
    static std::vector<CFireActor*> balls(const CSkarnix& cat)
    {
        std::vector<CFireActor*> out;
        for (unsigned i = 0; i < cat.m_attachActors.size(); ++i)
            out.push_back(static_cast<CFireActor*>(cat.m_attachActors[i]));
        return out;
    }

    int count(const std::string& sound) const
    {
        int n = 0;
        for (const std::string& s : Played)
            n += s == sound;
        return n;
    }

    std::unique_ptr<StartedSoundManager> Sound;
    CatLevel* Level = nullptr;
    std::vector<std::unique_ptr<CatHero>> Heroes;
    std::vector<std::unique_ptr<ArenaPiece>> Pieces;
    std::vector<std::unique_ptr<CSkarnix>> Cats;
    std::vector<std::string> Played;
    std::uint16_t SavedDamage = 0;
    float SavedMultiple = 0.0f;
    float SavedEasy = 0.0f;
};

} // namespace test
