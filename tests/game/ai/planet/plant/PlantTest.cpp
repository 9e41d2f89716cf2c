/*
 * Checks the plant apart from its swallowing: how it opens, idles, bites, flinches, wakes and
 * sleeps. The states are singletons, so comparing pointers tells which one it is in. From idle, a
 * touching hero leads to the attack state and a hit to the hurt state; both lead back to init,
 * where it opens again. The tests move time on with frame() and playOut(), and a frame of 0 ms
 * lets the plant react without adding time. The last two place the companion, or take him away, to
 * see what wakes the plant and keeps it awake.
 */
#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/plant/CPlant.h"
#include "ai/planet/plant/CPlantStateAttack.h"
#include "ai/planet/plant/CPlantStateBind.h"
#include "ai/planet/plant/CPlantStateHurt.h"
#include "ai/planet/plant/CPlantStateInit.h"

#include "game/ai/planet/plant/PlantTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using test::MechanismHero;
using Strings = std::vector<std::string>;

class Plant : public test::PlantTest
{
protected:
    static CState* init() { return CPlantStateInit::GetSingletonPtr(); }
    static CState* attack() { return CPlantStateAttack::GetSingletonPtr(); }
    static CState* hurt() { return CPlantStateHurt::GetSingletonPtr(); }
};

TEST_F(Plant, ItIsAOneHitPointActorOfItsOwnKindReadFromItsTable)
{
    CPlant* plant = makePlant();
    EXPECT_EQ(plant->GetType(), TQ_MESSAGE_TAG_PLANT);
    EXPECT_EQ(plant->m_classId, 96);
    EXPECT_EQ(plant->GetMaxHP(), 1);
    EXPECT_EQ(plant->GetHP(), 1);
    EXPECT_FALSE(plant->HasCollision()) << "it meets actors by its box only";
    EXPECT_EQ(PLANT_HURT_TIME, 1000.0f);
    for (int i = 0; i < CPlant::SPLINTER_COUNT; ++i) {
        ASSERT_NE(plant->m_pSplinter[i], nullptr);
        EXPECT_FALSE(plant->m_pSplinter[i]->m_visible);
        // Pieces 0 to 2 show animation 7, the remaining two animation 6.
        EXPECT_EQ(plant->m_pSplinter[i]->m_curAnim, i < 3 ? 7 : 6) << i;
    }
    EXPECT_EQ(CPlant::CastPointer(plant), plant);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    // The cast checks the actor's type and ends the program on a wrong one. EXPECT_DEATH runs it
    // apart from this test and looks for the word in what it writes to the error stream.
    EXPECT_DEATH(CPlant::CastPointer(&dog), "false");
}

TEST_F(Plant, WithoutItsSpriteItCannotBeLoaded)
{
    // The path is relative, so the removal succeeds only when the tests run from the data's root;
    // a result of 0 proves that the file was there and is now gone.
    ASSERT_EQ(std::remove(test::PLANT_SPRITE), 0) << "the working directory is the data's root";
    CPlant plant;
    const std::vector<short> fields = record(CPlant::CLASS_ID, X, Y);
    // Init() is already the call that fails, before any activation or update.
    EXPECT_FALSE(plant.Init(fields.data()));
}

TEST_F(Plant, ItOpensThenIdlesAndOnlyTheIdlePlantIsAimedAt)
{
    CPlant* plant = makePlant();
    plant->Activate();
    frame(*plant, 0);
    EXPECT_EQ(plant->GetCurrentState(), init());
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_OPEN);
    for (int kind : {0, 1, 2})
        EXPECT_FALSE(plant->IsAutoAimingTarget(kind)) << kind;
    playOut(*plant);
    frame(*plant, 0);
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_IDLE);
    for (int kind : {0, 1, 2})
        EXPECT_TRUE(plant->IsAutoAimingTarget(kind)) << kind;
    // A whole length of the animation passes without the plant's reaching an end, which is how the
    // loop shows.
    playOut(*plant);
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_IDLE) << "idle loops";
    EXPECT_FALSE(plant->HasEnded());
}

TEST_F(Plant, OnlyTheLowerIndexedOfTwoTouchingHeroesIsBitten)
{
    MechanismHero& first = standingHero(static_cast<float>(X), static_cast<float>(Y));
    // Only 10 px from the first, so both touch the plant and the order of the heroes has to
    // decide.
    MechanismHero& second = standingHero(X + 10.0f, static_cast<float>(Y));
    CPlant* plant = idlePlant();
    frame(*plant, 0);
    EXPECT_EQ(plant->GetCurrentState(), attack());
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_BITE);
    EXPECT_EQ(first.GetAttackerInfo(0).attacker, plant);
    EXPECT_EQ(first.GetAttackerInfo(0).kind, 32);
    EXPECT_EQ(first.GetAttackerInfo(0).damage, 100) << "the hero's own damage of the bite";
    // The test that leaves idle bites, and the bite's own update again.
    EXPECT_EQ(first.DamageKinds, std::vector<int>(2, ACTOR_ATTACK_PLANT));
    EXPECT_FALSE(second.HasAttacker());
    EXPECT_TRUE(second.DamageKinds.empty());

    // With the first out of reach, the second is the first who touches it.
    test::LevelHeroes::Move(first, X + 3000.0f, static_cast<float>(Y));
    frame(*plant, 0);
    EXPECT_FALSE(first.HasAttacker());
    EXPECT_EQ(second.GetAttackerInfo(0).kind, 32);
    // The second hero's damage is 101 where the first one's is 100, so the number also tells whose
    // value was used.
    EXPECT_EQ(second.GetAttackerInfo(0).damage, 101);
}

TEST_F(Plant, AHeroStandingInItIsBittenEveryFrameAndTheBiteStartsOver)
{
    MechanismHero& hero = standingHero(static_cast<float>(X), static_cast<float>(Y));
    CPlant* plant = idlePlant();
    frame(*plant, 0);
    ASSERT_EQ(plant->GetCurrentState(), attack());
    for (int i = 0; i < 5; ++i) {
        // Five frames of 100 ms make 500 ms, longer than the bite's 375, so a bite that was not
        // restarted would have ended in this loop.
        frame(*plant, 100);
        EXPECT_TRUE(hero.HasAttacker()) << i;
        // After a restart at most the 100 ms of one frame can have passed.
        EXPECT_LT(plant->m_animTime, 101.0f) << "restarted at the bite " << i;
    }
    EXPECT_EQ(plant->GetCurrentState(), attack()) << "375 ms of bite never end while he stays";
    // Two when the bite began and one in each of the five frames: 2 + 5 = 7. The list is not
    // emptied between frames.
    EXPECT_EQ(hero.DamageKinds.size(), 7u) << "twice in the frame the bite began";

    // Untouched, the bite plays out and the plant opens again.
    test::LevelHeroes::Move(hero, X + 3000.0f, static_cast<float>(Y));
    // The first frame finds nobody to bite, so the bite is not restarted; playOut() then brings it
    // to its end and the last frame acts on that.
    frame(*plant, 0);
    playOut(*plant);
    frame(*plant, 0);
    EXPECT_EQ(plant->GetCurrentState(), init());
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_OPEN);
    EXPECT_EQ(hero.DamageKinds.size(), 7u);
}

TEST_F(Plant, AHitMakesItFlinchOnlyWhileIdle)
{
    const struct
    {
        // The idle column says that the plant is brought to idle first. A biting one needs that
        // too, as the bite starts from there.
        const char* when;
        bool idle;
        bool biting;
        bool flinches;
    } cases[] = {{"opening", false, false, false}, {"idle", true, false, true}, {"biting", true, true, false}};
    for (const auto& c : cases) {
        Played.clear();
        CPlant* plant = c.idle ? idlePlant() : makePlant();
        if (!c.idle) {
            plant->Activate();
            frame(*plant, 0);
        }
        if (c.biting) {
            MechanismHero& hero = standingHero(static_cast<float>(X), static_cast<float>(Y));
            frame(*plant, 0);
            ASSERT_EQ(plant->GetCurrentState(), attack());
            // Moved away again before the hit, so that the next frame tests the hit alone and not
            // another bite.
            test::LevelHeroes::Move(hero, X + 3000.0f, static_cast<float>(Y));
        }
        // Kept so that a plant which ignores the hit can be shown to stay where it was.
        CState* before = plant->GetCurrentState();
        plant->AddAttacker(&Hitter, 9, WORM_ATTACK_WHIP);
        frame(*plant, 0);
        EXPECT_EQ(plant->GetCurrentState(), c.flinches ? hurt() : before) << c.when;
        // The sound is heard only with a flinch, so a list that stays empty confirms that the hit
        // was ignored.
        EXPECT_EQ(Played, c.flinches ? Strings{"SFX/SPLOCH"} : Strings{}) << c.when;
        EXPECT_EQ(plant->GetHP(), 1) << "hits never kill it";
    }
}

TEST_F(Plant, AFlinchLastsItsTuningThenItOpensAgain)
{
    CPlant* plant = idlePlant();
    plant->AddAttacker(&Hitter, 9, WORM_ATTACK_SHOOT);
    frame(*plant, 0);
    ASSERT_EQ(plant->GetCurrentState(), hurt());
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_FLINCH);
    EXPECT_FLOAT_EQ(plant->m_hurtTime, 1000.0f);
    // 600 + 399 = 999 ms, which leaves 1 ms of the 1000 and the plant still flinching.
    frame(*plant, 600);
    frame(*plant, 399);
    EXPECT_EQ(plant->GetCurrentState(), hurt());
    EXPECT_FLOAT_EQ(plant->m_hurtTime, 1.0f);
    // 20 ms against the 1 ms left would give -19, but the time stops at 0. The frame of 0 ms that
    // follows then finds the flinch over.
    frame(*plant, 20);
    EXPECT_FLOAT_EQ(plant->m_hurtTime, 0.0f) << "never below 0";
    frame(*plant, 0);
    EXPECT_EQ(plant->GetCurrentState(), init());
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_OPEN);
    EXPECT_EQ(Played, Strings{"SFX/SPLOCH"});
}

TEST_F(Plant, TheCompanionWakesItWithinAHundredPixelsAndKeepsItAwake)
{
    CPlant* plant = makePlant();
    // The spawn position is set to the plant's own place, so that dx below is the companion's
    // distance from both.
    plant->m_spawnPos = vuz::core::vector2df(static_cast<float>(X), static_cast<float>(Y));
    // The camera at the origin is far from it either way.
    const struct
    {
        float dx;
        bool near;
    } cases[] = {{-101.0f, false}, {-100.0f, true}, {0.0f, true}, {100.0f, true}, {100.5f, false}};
    // The limit counts as near on either side, while 100.5 is already too far. The two checks give
    // opposite answers at each of these distances.
    for (const auto& c : cases) {
        Companion.SetPosition(X + c.dx, static_cast<float>(Y), 0.0f);
        EXPECT_EQ(plant->CheckActivate(0.0f, 0.0f), c.near) << c.dx;
        EXPECT_EQ(plant->CheckInActivate(0.0f, 0.0f), !c.near) << c.dx;
    }
    // With the companion 3000 px away and the camera far off as well, only the bind state is left
    // to keep it awake.
    Companion.SetPosition(X + 3000.0f, static_cast<float>(Y), 0.0f);
    plant->Activate();
    plant->ChangeState(CPlantStateBind::GetSingletonPtr());
    EXPECT_FALSE(plant->CheckInActivate(0.0f, 0.0f)) << "it holds the companion";
}

TEST_F(Plant, InALevelWithoutACompanionItNeverBindsAndOnlyTheCameraWakesIt)
{
    // Taken out before the plant is made, so that it never meets a companion in this test.
    Level.Companion = nullptr;
    CPlant* plant = idlePlant();
    plant->m_spawnPos = vuz::core::vector2df(static_cast<float>(X), static_cast<float>(Y));
    EXPECT_FALSE(plant->CheckActivate(0.0f, 0.0f));
    EXPECT_TRUE(plant->CheckInActivate(0.0f, 0.0f));
    EXPECT_FALSE(plant->IsBindWoffel());
    // Fifty updates with no companion in the level show that the idle plant copes with a null one
    // and stays unbound.
    for (int i = 0; i < 50; ++i)
        frame(*plant);
    EXPECT_EQ(plant->GetCurrentState(), init());
    EXPECT_EQ(plant->m_boundActor, nullptr);
}

} // namespace
