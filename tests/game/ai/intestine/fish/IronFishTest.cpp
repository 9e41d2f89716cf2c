// The iron fish: hovering in place, hurting visible heroes it overlaps,
// destroyed unscored by the weakest hit.

#include "ai/framework/CEffectManager.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/intestine/fish/CIronFish.h"
#include "ai/intestine/fish/CIronFishFloating.h"
#include "ai/intestine/fish/CIronFishdDead.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test::MechanismHero;
using Strings = std::vector<std::string>;
using vuz::core::rect;

const char* const FISH_SPRITE = "data/2d/lv_organ/helicopter_fish.bsprite";
// The easy factor is the one in force: 30 hit points times 0.5 give the 15 the tests expect. The
// other factors would give 30, 60 and 90, so reading the wrong one shows at once.
const char* const FISH_SCRIPT = R"(
function maxhp_reduce_percent() return { easy = 0.5, normal = 1, hard = 2, original = 3 } end
function actor_maxhp() return { IRONFISH = 30 } end
)";

class FishLevel : public test::MechanismLevel
{
public:
    CEffectManager* GetEffectManager() override { return Effects; }

    CEffectManager* Effects = nullptr;
};

class IronFish : public test::MechanismTest
{
protected:
    static constexpr int X = 800;
    static constexpr int Y = 400;
    static constexpr unsigned FRAME_MS = 20;
    static constexpr int KILL_SCORE = 500;

    // The script goes in before a test builds its first fish, since a fish's hit points come from
    // these tables. The observer holds this fixture by pointer, so TearDown has to remove it
    // again.
    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new test::NamedSoundBank(Dir, {"SFX/FART4"}));
        lua_tinker::dostring(L, FISH_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        // Its body 60 x 40 about its position.
        writeClassSprite(FISH_SPRITE, test::boxAnimationsSprite("fish.bmp", 1, {-30, -20, 30, 20}, 2, 4));
        writeClassSprite(test::DIE_EFFECT_SPRITE, test::effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        Level.Effects = &Effects;
        step(FRAME_MS);
    }

    // The fish go first, while the effects, the sound bank and the base fixture are still there.
    // The observer is cleared before the fixture it points to dies.
    void TearDown() override
    {
        Fish.clear();
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A fish loaded from its record at (X, Y) and woken by the camera.
    CIronFish* hoveringFish()
    {
        // Fish owns it, so the pointer returned stays good until TearDown, also when later rounds
        // of a loop add more fish. Init is checked with EXPECT because an ASSERT cannot return
        // from a function that yields a value.
        CIronFish* fish = new CIronFish();
        Fish.emplace_back(fish);
        std::vector<short> fields = record(CIronFish::CLASS_ID, X, Y);
        // A score of 500 in the record gives the empty score list at the end of the kill test its
        // meaning: there was something to award.
        fields[CActor::RECORD_KILLSCORE] = KILL_SCORE;
        EXPECT_TRUE(fish->Init(fields.data()));
        fish->Activate();
        return fish;
    }

    // Attacks are forgotten first, so what a hero holds afterwards came from this one update. The
    // clock is not stepped here; SetUp's single step of 20 ms is the last.
    void frame(CIronFish& fish)
    {
        Heroes.ForgetAttacks();
        fish.Update();
    }

    size_t puffs() { return Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests().size(); }

    std::unique_ptr<test::NamedSoundBank> Sound;
    Strings Played;
    FishLevel Level;
    CEffectManager Effects;
    test::LevelHeroes Heroes;
    MechanismHero Hitter{5};
    std::vector<std::unique_ptr<CIronFish>> Fish;
};

TEST_F(IronFish, ItIsABalloonKindActorWithoutBodyThatEveryWeaponAimsAt)
{
    CIronFish* fish = hoveringFish();
    EXPECT_EQ(fish->GetType(), TQ_MESSAGE_TAG_BALLOON);
    EXPECT_EQ(fish->m_classId, 86);
    EXPECT_FALSE(fish->HasCollision());
    EXPECT_EQ(fish->GetMaxHP(), 15) << "its table's 30 at the easy factor";
    EXPECT_EQ(fish->GetHP(), 15);
    for (int kind : {WORM_ATTACK_WHIP, WORM_ATTACK_SHOOT, WORM_ATTACK_PLASMA})
        EXPECT_TRUE(fish->IsAutoAimingTarget(kind)) << kind;
    EXPECT_EQ(fish->GetCurrentState(), CIronFishFloating::GetSingletonPtr());
    EXPECT_EQ(fish->m_curAnim, CIronFish::ANIM_FLOAT);
    EXPECT_TRUE(fish->m_playing);

    // It stays where it was placed.
    for (int i = 0; i < 10; ++i)
        frame(*fish);
    EXPECT_FLOAT_EQ(fish->m_pos.X, static_cast<float>(X));
    EXPECT_FLOAT_EQ(fish->m_pos.Y, static_cast<float>(Y));

    // Its states ignore a machine that is not there.
    CIronFishFloating::GetSingletonPtr()->Enter(nullptr);
    CIronFishFloating::GetSingletonPtr()->Update(nullptr);
    CIronFishdDead::GetSingletonPtr()->Enter(nullptr);
    CIronFishdDead::GetSingletonPtr()->Update(nullptr);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    EXPECT_DEATH(CIronFish::CastPointer(&dog), "false");
}

TEST_F(IronFish, OnlyAVisibleHeroWhoseBoxOverlapsItsIsHurtAsByAGeneralAttack)
{
    // The fish covers 770 to 830 across and 380 to 420 down. A hero starting at x = 830 only
    // shares an edge and is spared, while one whose bottom is 381 reaches one pixel past 380 and
    // is hurt.
    const struct
    {
        const char* what;
        rect<int> box;
        bool visible;
        bool hurt;
    } cases[] = {
        {"overlapping", {X + 20, Y - 10, X + 60, Y + 30}, true, true},
        {"inside", {X - 5, Y - 5, X + 5, Y + 5}, true, true},
        {"hidden while blinking", {X - 5, Y - 5, X + 5, Y + 5}, false, false},
        {"edge to edge on the right", {X + 30, Y - 10, X + 60, Y + 30}, true, false},
        {"edge to edge below", {X - 10, Y + 20, X + 10, Y + 60}, true, false},
        {"one pixel in from above", {X - 10, Y - 60, X + 10, Y - 19}, true, true},
    };
    CIronFish* fish = hoveringFish();
    MechanismHero& hero = Heroes.Add(Level, 0.0f, 0.0f);
    MechanismHero& other = Heroes.Add(Level, 0.0f, 0.0f);
    // A second hero of 2 x 2 px at the fish's centre overlaps it in each case. He must be hurt
    // even when the first is hidden or out of reach, so the search may not stop early.
    other.Box = rect<int>(X - 1, Y - 1, X + 1, Y + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hero.Box = c.box;
        hero.m_visible = c.visible;
        frame(*fish);
        EXPECT_EQ(hero.HasAttacker(), c.hurt);
        if (c.hurt) {
            EXPECT_EQ(hero.GetAttackerInfo(0).attacker, fish);
            EXPECT_EQ(hero.GetAttackerInfo(0).kind, ACTOR_ATTACK_GENERAL);
            // The two heroes answer 100 and 101, which shows that the amount is asked of the one
            // being hurt and is not a number of the fish.
            EXPECT_EQ(hero.GetAttackerInfo(0).damage, 100) << "his own damage of that kind";
        }
        EXPECT_TRUE(other.HasAttacker()) << "every main player is looked at";
        EXPECT_EQ(other.GetAttackerInfo(0).damage, 101);
    }
    EXPECT_EQ(fish->GetCurrentState(), CIronFishFloating::GetSingletonPtr()) << "touching hurts only the heroes";
}

TEST_F(IronFish, TheWeakestHitDestroysItOnceInThatFrameWithoutScore)
{
    for (int kind : {WORM_ATTACK_WHIP, WORM_ATTACK_SHOOT, WORM_ATTACK_PLASMA}) {
        SCOPED_TRACE(kind);
        Played.clear();
        const size_t puffsBefore = puffs();
        CIronFish* fish = hoveringFish();
        frame(*fish);
        // Damage 0 would leave all 15 hit points by subtraction, yet the expected result is 0 and
        // removed: being hit decides, not the amount.
        fish->AddAttacker(&Hitter, 0, kind);
        frame(*fish);
        EXPECT_EQ(fish->GetCurrentState(), CIronFishdDead::GetSingletonPtr());
        EXPECT_TRUE(fish->m_bRemoved);
        EXPECT_EQ(fish->GetHP(), 0);
        EXPECT_EQ(Played, Strings{"SFX/FART4"});
        ASSERT_EQ(puffs(), puffsBefore + 1);
        const CEffect::PlayRequest& puff = Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests().back();
        EXPECT_FLOAT_EQ(puff.x, static_cast<float>(X));
        EXPECT_FLOAT_EQ(puff.y, static_cast<float>(Y));

        // Further frames and hits play nothing again.
        fish->AddAttacker(&Hitter, 50, kind);
        frame(*fish);
        EXPECT_EQ(Played.size(), 1u);
        EXPECT_EQ(puffs(), puffsBefore + 1);

        // The camera is right on the fish, so only its removal can make this true.
        EXPECT_TRUE(fish->CheckInActivate(X, Y)) << "the level takes it out in the same frame";
        fish->InActivate();
        // Asked from 5000 px off and then on the spot, as a camera going away and returning would.
        EXPECT_FALSE(fish->CheckActivate(X + 5000, Y));
        EXPECT_FALSE(fish->CheckActivate(X, Y)) << "it never comes back";
    }
    EXPECT_TRUE(Level.Scores.empty());
    EXPECT_TRUE(Level.Kills.empty());
}

TEST_F(IronFish, OneThatOnlyLeftTheViewComesBackHoveringWithFullHitPoints)
{
    CIronFish* fish = hoveringFish();
    // 3 differs from the full 15, so a refill on Activate cannot go unnoticed.
    fish->SetHP(3);
    fish->SetAnimation(CIronFish::ANIM_FLOAT, 1, true);
    // Put away without having been removed, which is what separates it from a fish that was hit:
    // this one may be activated again.
    fish->InActivate();
    EXPECT_FALSE(fish->m_bActive);
    fish->Activate();
    EXPECT_EQ(fish->GetHP(), 15);
    EXPECT_EQ(fish->GetCurrentState(), CIronFishFloating::GetSingletonPtr());
    EXPECT_FALSE(fish->m_bRemoved);
    frame(*fish);
    EXPECT_EQ(fish->GetCurrentState(), CIronFishFloating::GetSingletonPtr());
}

} // namespace
