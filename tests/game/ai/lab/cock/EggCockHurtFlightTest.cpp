// The egg cock in the air and hurt: it takes off, glides along the nearest
// line toward its target and drops after its glide time; a launcher's ball
// hurts it, answered by an attack on the ground and by the flight it broke
// off in the air; at no hit points left it opens its transfer trigger over
// the view, or, without one, only leaves play.

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "ai/lab/cock/CEggCockAttackState.h"
#include "ai/lab/cock/CEggCockFlyState.h"
#include "ai/lab/cock/CEggCockHurtState.h"
#include "ai/lab/cock/CEggCockLayState.h"
#include "ai/lab/cock/CEggCockWalkState.h"
#include "ai/lab/launcher/CLauncher.h"

#include "game/ai/lab/cock/CockTestSupport.h"

#include <gtest/gtest.h>

namespace {

class EggCockHurtFlight : public test::CockTest
{
protected:
    void TearDown() override
    {
        Launcher.reset();
        CockTest::TearDown();
    }

    // A cock walking, with no attack or laying due.
    CEggCock* walking(float x = 0.0f)
    {
        CEggCock* cock = woken(x, 0.0f);
        EXPECT_TRUE(runUntil(*cock, CEggCockWalkState::GetSingletonPtr()));
        cock->m_bAttackArmed = false;
        cock->m_layTime = 100000;
        return cock;
    }

    // A cock that has laid and is taking off.
    CEggCock* takingOff(float x = 0.0f)
    {
        CEggCock* cock = walking(x);
        cock->ChangeState(CEggCockLayState::GetSingletonPtr());
        EXPECT_TRUE(runUntil(*cock, CEggCockFlyState::GetSingletonPtr()));
        return cock;
    }

    void hit(CEggCock& cock, int damage)
    {
        cock.AddAttacker(&Hitter, damage, 2);
        frame(cock);
    }

    // A straight line from (x0, y) to (x1, y). The cock locks to a line that
    // crosses its body where its take-off ends: these take-offs end on the
    // floor, so a line 100 px above it.
    void addLine(float x0, float x1, float y)
    {
        Line2DInfo* line = Level.Lines.CreateLine(1);
        Level.Lines.AddPoint(x0, y, 0, line);
        Level.Lines.AddPoint(x1, y, 1, line);
        Level.Lines.AddLine(line);
    }

    test::BoxActor Hitter{TQ_MESSAGE_TAG_ATTACH_ACTOR, 0, vuz::core::rect<int>(0, 0, 0, 0)};
    std::unique_ptr<CLauncher> Launcher;
};

TEST_F(EggCockHurtFlight, ItTakesOffGlidesAlongTheLineTowardItsTargetAndDropsAfterItsGlideTime)
{
    addLine(-3000.0f, 3000.0f, -100.0f);
    test::MechanismHero& hero = Heroes.Add(Level, 2000.0f, 0.0f);
    CEggCock* cock = takingOff();
    EXPECT_EQ(cock->m_curAnim, CEggCock::ANIM_TAKE_OFF);
    EXPECT_EQ(cock->m_boundActor, &hero);
    EXPECT_LT(cock->m_v.Y, 0.0f) << "it rises";
    while (cock->m_curAnim == CEggCock::ANIM_TAKE_OFF)
        frame(*cock);
    EXPECT_EQ(cock->m_curAnim, CEggCock::ANIM_GLIDE);
    EXPECT_TRUE(Level.Lines.IsActorLocked(cock));
    EXPECT_FLOAT_EQ(cock->m_v.X, CEggCock::COCK_FLY_SPEED_X);
    const float startX = cock->m_pos.X;
    const float startY = cock->m_pos.Y;
    frame(*cock);
    EXPECT_NEAR(cock->m_pos.Y, startY, 1.0f) << "along its level line, without gravity";
    EXPECT_NEAR(cock->m_pos.X - startX, 10.0f, 0.01f) << "500 px/s toward the hero";
    unsigned glided = FRAME_MS;
    while (cock->m_curAnim == CEggCock::ANIM_GLIDE && glided < 10000) {
        frame(*cock);
        glided += FRAME_MS;
    }
    EXPECT_EQ(glided, CEggCock::COCK_FLY_TIME + FRAME_MS);
    EXPECT_NEAR(cock->m_pos.X - startX, 0.5f * static_cast<float>(CEggCock::COCK_FLY_TIME), 20.0f);
    EXPECT_EQ(cock->m_curAnim, CEggCock::ANIM_FALL);
    EXPECT_FALSE(Level.Lines.IsActorLocked(cock));
    EXPECT_EQ(Level.Lines.GetActorCount(), 0);
    ASSERT_TRUE(runUntil(*cock, CEggCockWalkState::GetSingletonPtr()));
    EXPECT_NEAR(cock->m_pos.Y, 0.0f, 1.0f) << "landed on the floor";
    EXPECT_TRUE(cock->m_bAttackArmed) << "a new walk phase";
}

TEST_F(EggCockHurtFlight, ALaunchersBallHurtsItAndOnTheGroundItAnswersWithShotsAndAMissile)
{
    CEggCock* cock = walking();
    // A single launcher whose point is right above the cock.
    CTrigger* point = positionTrigger(-10, -260, 10, -240);
    Launcher.reset(new CLauncher());
    const std::vector<short> fields = record(CLauncher::CLASS_ID, 0, -100);
    ASSERT_TRUE(Launcher->Init(fields.data()));
    Launcher->m_bandTriggers.push_back(point);
    Launcher->Activate();
    Launcher->ResetSingleLauncher();
    const int hp = cock->GetHP();
    for (int i = 0; i < 50 && cock->GetCurrentState() != CEggCockHurtState::GetSingletonPtr(); ++i) {
        tick();
        Launcher->Update();
        cock->Update();
    }
    ASSERT_EQ(cock->GetCurrentState(), CEggCockHurtState::GetSingletonPtr());
    EXPECT_EQ(cock->GetHP(), hp - static_cast<int>(1.5f * 20.0f));
    EXPECT_EQ(cock->m_curAnim, CEggCock::ANIM_HURT);
    EXPECT_EQ(cock->m_savedAnim, CEggCock::ANIM_WALK);
    EXPECT_FLOAT_EQ(cock->m_v.X, 0.0f);
    EXPECT_EQ(played("SFX/CHICKEN2"), 1);
    EXPECT_FALSE(cock->m_bRemoved);
    ASSERT_TRUE(runUntil(*cock, CEggCockAttackState::GetSingletonPtr()));
    EXPECT_EQ(cock->m_attackMode, 1);
    EXPECT_EQ(cock->m_curAnim, CEggCock::ANIM_SHOT);
    EXPECT_FLOAT_EQ(cock->m_a.Y, 2400.0f) << "gravity again";
    ASSERT_TRUE(runUntil(*cock, CEggCockWalkState::GetSingletonPtr()));
    EXPECT_EQ(cock->m_layTime, 100000u) << "the walk goes on with its clocks";
    Level.Actors.clear();
}

TEST_F(EggCockHurtFlight, AHitInTheAirReturnsToTheFlightWhereItWas)
{
    addLine(-3000.0f, 3000.0f, -100.0f);
    Heroes.Add(Level, 2000.0f, 0.0f);
    // During the take-off: the take-off again, at its speed.
    CEggCock* cock = takingOff();
    frame(*cock);
    hit(*cock, 1);
    ASSERT_EQ(cock->GetCurrentState(), CEggCockHurtState::GetSingletonPtr());
    EXPECT_EQ(cock->m_savedAnim, CEggCock::ANIM_TAKE_OFF);
    ASSERT_TRUE(runUntil(*cock, CEggCockFlyState::GetSingletonPtr()));
    EXPECT_EQ(cock->m_curAnim, CEggCock::ANIM_TAKE_OFF);
    EXPECT_LT(cock->m_v.Y, 0.0f);

    // During the glide: the glide resumes with its clock.
    while (cock->m_curAnim != CEggCock::ANIM_GLIDE)
        frame(*cock);
    for (int i = 0; i < 10; ++i)
        frame(*cock);
    const unsigned clock = cock->m_clock;
    hit(*cock, 1);
    EXPECT_EQ(cock->m_savedAnim, CEggCock::ANIM_GLIDE);
    ASSERT_TRUE(runUntil(*cock, CEggCockFlyState::GetSingletonPtr()));
    EXPECT_EQ(cock->m_curAnim, CEggCock::ANIM_GLIDE);
    EXPECT_EQ(cock->m_loops, 1) << "played once";
    EXPECT_EQ(cock->m_clock, clock + FRAME_MS);
    EXPECT_TRUE(Level.Lines.IsActorLocked(cock));
}

TEST_F(EggCockHurtFlight, AtNoHitPointsItsTransferTriggerTakesTheViewForAnyHero)
{
    CTriggerTransfer transfer;
    transfer.m_rect = vuz::core::rect<int>(1, 2, 3, 4);
    CTrigger boss;
    boss.m_tag = TQ_MESSAGE_TAG_BOSS;
    CEggCock* cock = makeCock();
    cock->m_bandTriggers.push_back(&boss);
    cock->m_bandTriggers.push_back(&transfer);
    cock->Activate();
    EXPECT_EQ(cock->m_transferTrigger, &transfer);
    EXPECT_FALSE(transfer.m_bActive) << "off until the cock dies";
    EXPECT_TRUE(boss.m_bActive);
    ASSERT_TRUE(runUntil(*cock, CEggCockWalkState::GetSingletonPtr()));
    cock->m_bAttackArmed = false;
    cock->m_layTime = 100000;

    Level.Centre = vuz::core::vector2df(100.5f, -50.5f);
    hit(*cock, cock->GetHP() - 1);
    EXPECT_FALSE(transfer.m_bActive);
    EXPECT_FALSE(cock->m_bRemoved);
    ASSERT_TRUE(runUntil(*cock, CEggCockWalkState::GetSingletonPtr()));
    cock->m_bAttackArmed = false;
    hit(*cock, 1);
    EXPECT_TRUE(cock->IsDead());
    EXPECT_TRUE(cock->m_bRemoved);
    EXPECT_TRUE(transfer.m_bActive);
    EXPECT_TRUE(transfer.m_bAnyone);
    // The view from -439.5 to 640.5 and -410.5 to 309.5, truncated toward zero.
    EXPECT_EQ(transfer.m_rect, vuz::core::rect<int>(-439, -410, 640, 309));
    EXPECT_FALSE(cock->CheckInActivate(100.0f, -50.0f)) << "it stays while the transfer works";

    // Each further hit repeats it.
    transfer.SetActive(false);
    ASSERT_TRUE(runUntil(*cock, CEggCockAttackState::GetSingletonPtr()));
    hit(*cock, 1);
    EXPECT_TRUE(transfer.m_bActive);
}

TEST_F(EggCockHurtFlight, WithoutATransferTriggerItStillDiesSwitchingNothing)
{
    CEggCock* cock = walking();
    EXPECT_EQ(cock->m_transferTrigger, nullptr);
    hit(*cock, 1000);
    EXPECT_TRUE(cock->IsDead());
    EXPECT_TRUE(cock->m_bRemoved);
    EXPECT_EQ(played("SFX/CHICKEN2"), 1);
    EXPECT_EQ(cock->GetCurrentState(), CEggCockHurtState::GetSingletonPtr());
}

} // namespace
