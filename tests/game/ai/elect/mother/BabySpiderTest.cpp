/*
 * Drives a single baby spider from the mother fixture through sending, attack, spitting, walking
 * and death, and checks its venom drops in flight and on contact. The fixture activates a mother
 * who sends no babies herself; sent() or attacking() then puts slot 0 into play, and motherFrame()
 * advances the scene. Results are read from the baby's own fields, from Route.Activations for the
 * drops and from Played for the sounds. Heroes have to be placed before the frames that should see
 * them, and a hit is queued before the frame that takes it up.
 */
#include "game/ai/elect/mother/MotherTestSupport.h"
#include "game/ai/elect/ShapeActors.h"

#include "ai/elect/mother/CSpiderVenomState.h"

#include "common/draw2d/ASprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace test {
namespace {

using Point = vuz::core::position2d<int>;


class BabySpiderTest : public MotherTest
{
protected:
    void SetUp() override
    {
        MotherTest::SetUp();
        mother(FOUR).Activate();
        // She sends none of her own in these tests.
        Mother->m_babiesLeft = 0;
    }

    // Slot 0 sent from the mother toward route point 0.
    CBabySpider& sent()
    {
        // Target and spawn point are set before the activation, because the approach is worked out
        // there: 400 px to the left at 100 px/s gives the 4000 ms that the walking test reads
        // straight after this call.
        CBabySpider& baby = *Babies[0];
        baby.m_target = FOUR[0];
        baby.m_spawnPos = vuz::core::vector2df(static_cast<float>(X), static_cast<float>(Y));
        baby.m_bRemoved = false;
        EXPECT_TRUE(Route.ActivateActor(&baby, false));
        return baby;
    }

    // Sent and standing on route point 0 ready to spit: the way from her
    // spawn point to it points left.
    CBabySpider& attacking()
    {
        // A baby already in play is reused, so a reference taken from sent() earlier still names
        // the same one. The state time is put level with its duration so that the wait before the
        // first spit is already over.
        CBabySpider& baby = Babies[0]->m_bActive ? *Babies[0] : sent();
        baby.SetPosition(static_cast<float>(FOUR[0].X), static_cast<float>(FOUR[0].Y), 0.0f);
        baby.m_phase = CBabySpider::PHASE_ATTACK;
        baby.m_fStateTime = baby.m_fStateDuration = CBabySpider::ATTACK_TIME;
        baby.SetV(0.0f, 0.0f);
        return baby;
    }

    MechanismHero& activeHero(float x, float y)
    {
        MechanismHero& h = spot(x, y);
        h.m_bActive = true;
        return h;
    }

    // Route.Activations only grows until fresh() clears it, so this also returns drops that have
    // left play, oldest first. Its size therefore counts the spits so far; activated actors of
    // other types fall out at the cast.
    std::vector<CAttachActor*> dropsSent() const
    {
        std::vector<CAttachActor*> drops;
        for (CActor* a : Route.Activations)
            if (CAttachActor* d = dynamic_cast<CAttachActor*>(a))
                drops.push_back(d);
        return drops;
    }

    // A new mother, babies and no heroes.
    void fresh()
    {
        // Heroes are held in several lists, and one left in any of them could still draw a spit in
        // the next row. Clearing the activations makes dropsSent() start from nothing.
        Route.Heroes.clear();
        Route.Alive.clear();
        Heroes.List.clear();
        Route.Activations.clear();
        mother(FOUR).Activate();
        Mother->m_babiesLeft = 0;
    }

    void hit(CBabySpider& baby, int damage)
    {
        // The attacker is kept in a member because the baby looks at the hit only in the next
        // frame. A second call destroys the previous attacker, so run a frame between two hits.
        Attacker.reset(new MechanismHero(9));
        baby.AddAttacker(Attacker.get(), damage, 1);
    }
};

TEST_F(BabySpiderTest, TakesItsDropsFromThePoolAndGivesThemBack)
{
    CBabySpider& baby = *Babies[0];
    ASSERT_EQ(baby.m_venoms.size(), 3u) << "SPIDER_VENOM_NUM drops";
    for (unsigned i = 0; i < baby.m_venoms.size(); ++i) {
        EXPECT_TRUE(baby.m_venoms[i]->m_bInUse);
        EXPECT_EQ(baby.m_venoms[i]->m_owner, &baby);
    }
    EXPECT_EQ(baby.GetMaxHP(), 60);
    EXPECT_EQ(baby.GetType(), TQ_MESSAGE_TAG_SPIDER);
    CAttachActor* first = baby.m_venoms[0];
    // The drop outlives the baby since the pool owns it, which is why its flag can still be read
    // below. The mother's entry is cleared so that she keeps no pointer to the destroyed baby.
    Babies[0].reset();
    Mother->m_babies[0] = nullptr;
    EXPECT_FALSE(first->m_bInUse);
}

TEST_F(BabySpiderTest, IsHurtOnlyWhileAttackingAndDiesIntoItsMothersHands)
{
    CBabySpider& baby = sent();
    // Outside the attack a hit costs nothing: 60 points stay 60 and the hurt animation doesn't
    // start.
    for (int phase : {CBabySpider::PHASE_APPROACH, CBabySpider::PHASE_WALK}) {
        baby.m_phase = phase;
        hit(baby, 20);
        motherFrame();
        EXPECT_EQ(baby.GetHP(), 60) << "phase " << phase;
        EXPECT_EQ(baby.m_curAnim, CBabySpider::ANIM_MOVE) << "phase " << phase;
    }
    // This is 1000 px left of route point 0, straight along the baby's way, so he gives it a
    // reason to stay in the attack.
    activeHero(static_cast<float>(X - 1400), static_cast<float>(Y));
    attacking();
    hit(baby, 20);
    motherFrame();
    EXPECT_EQ(baby.GetHP(), 40);
    EXPECT_EQ(baby.m_curAnim, CBabySpider::ANIM_HURT);
    // While the hurt animation plays no hero may aim at it; the mask returns to -1 with the move
    // animation.
    EXPECT_EQ(baby.m_autoAimMask, 0);
    for (int t = 0; t < 20 && baby.m_curAnim == CBabySpider::ANIM_HURT; ++t)
        motherFrame();
    EXPECT_EQ(baby.m_curAnim, CBabySpider::ANIM_MOVE);
    EXPECT_EQ(baby.m_autoAimMask, -1);

    // Set again so that the hit counts whatever phase the baby is in by now. 100 damage is more
    // than the 40 points left.
    baby.m_phase = CBabySpider::PHASE_ATTACK;
    hit(baby, 100);
    motherFrame();
    EXPECT_EQ(baby.m_curAnim, CBabySpider::ANIM_DIE);
    // Counted after the death has begun but before the baby is gone: its route point goes back to
    // the mother's list only at the removal, once and at the end.
    const size_t freeBefore = Mother->m_freePositions.size();
    for (int t = 0; t < 20 && baby.m_bActive; ++t)
        motherFrame();
    EXPECT_TRUE(baby.m_bRemoved);
    EXPECT_FALSE(baby.m_bActive) << "the mother takes it out of play";
    EXPECT_EQ(Mother->m_freePositions.size(), freeBefore + 1);
    EXPECT_EQ(Mother->m_freePositions[Mother->m_freePositions.size() - 1], FOUR[0]);
    EXPECT_FALSE(baby.CheckInActivate(-100000.0f, -100000.0f)) << "the camera never takes it out";
}

TEST_F(BabySpiderTest, SpitsOnlyAtAHeroWithinTwoThousandPixelsAndThirtyDegreesOfItsWay)
{
    // The baby stands 400 px left of the mother; its way pointed left.
    const struct
    {
        // Offsets from route point 0. Seen from there, 500 px down at 1000 px across is about 27
        // degrees off the way, so it spits; 700 px down is about 35 degrees, too far to spit but
        // near enough to stay; 1000 px down at 500 px across is about 63 degrees and ends the
        // attack. At 2100 px the distance alone rules him out.
        int dx, dy;
        bool spits, staysAttacking;
    } heroes[] = {
        {-1000, 0, true, true},      {-1000, 500, true, true},     {-1000, -500, true, true},
        {-1000, 700, false, true},   {-500, 1000, false, false},  {-2100, 0, false, false},
        {1000, 0, false, false},
    };
    for (const auto& h : heroes) {
        fresh();
        activeHero(static_cast<float>(FOUR[0].X + h.dx), static_cast<float>(FOUR[0].Y + h.dy));
        CBabySpider& baby = attacking();
        Played.clear();
        bool left = false;
        for (int t = 0; t < 20; ++t) {
            motherFrame();
            // Latched, because the phase after the last frame alone would miss a baby that left
            // and came back.
            left = left || baby.m_phase != CBabySpider::PHASE_ATTACK;
        }
        const std::vector<CAttachActor*> drops = dropsSent();
        EXPECT_EQ(!drops.empty(), h.spits) << "hero at (" << h.dx << ", " << h.dy << ")";
        EXPECT_EQ(played(CBabySpider::SPIT_SOUND) > 0, h.spits) << "hero at (" << h.dx << ", " << h.dy << ")";
        // Once walking it may turn back to him as its way bends: what
        // counts is that it left.
        EXPECT_EQ(!left, h.staysAttacking)
            << "hero at (" << h.dx << ", " << h.dy << ")";
    }
}

TEST_F(BabySpiderTest, TheDropLeavesAtTheSpitFrameTwoHundredPixelsAheadAtThreeHundredASecond)
{
    // The 20 px bring the centre of the hero's box level with the baby, so the shot has no
    // vertical part.
    activeHero(static_cast<float>(FOUR[0].X - 1000), static_cast<float>(FOUR[0].Y + 20));
    CBabySpider& baby = attacking();
    int frames = 0;
    // Stops in the very frame the drop is sent, so the animation frame and the drop's position
    // below belong to the moment of the spit.
    while (dropsSent().empty() && frames < 50) {
        motherFrame();
        ++frames;
    }
    const std::vector<CAttachActor*> drops = dropsSent();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(baby.m_curAnim, CBabySpider::ANIM_SPIT);
    EXPECT_EQ(baby.m_pSprite->GetFrameFromAFrame(baby.m_curAnim, baby.m_curAFrame), CBabySpider::SPIT_FRAME);
    const CAttachActor& drop = *drops[0];
    // Aimed at the hero's box centre, 1000 px left and level with the baby.
    EXPECT_NEAR(drop.m_v.X, -300.0f, 0.01f);
    EXPECT_NEAR(drop.m_v.Y, 0.0f, 0.01f);
    const float ahead = static_cast<float>(FOUR[0].X) - drop.m_pos.X;
    EXPECT_GE(ahead, 200.0f);
    // The drop may already have moved in the frame that sent it: 300 px/s for 20 ms is 6 px, so
    // 200 to 206 px are accepted.
    EXPECT_LE(ahead, 200.0f + 300.0f * FRAME_MS / 1000.0f + 0.01f) << "one frame's flight at most";
    EXPECT_EQ(drop.m_curAnim, 0);
    EXPECT_FALSE(drop.m_bRemoved);
}

TEST_F(BabySpiderTest, SpitsAreASecondApart)
{
    // Far enough that no drop arrives during the test: 200 px ahead plus 4000 ms at 300 px/s makes
    // 1400 px at most.
    activeHero(static_cast<float>(FOUR[0].X - 1500), static_cast<float>(FOUR[0].Y + 20));
    attacking();
    std::vector<unsigned> times;
    size_t seen = 0;
    unsigned now = 0;
    for (int t = 0; t < 200; ++t) {
        motherFrame();
        now += FRAME_MS;
        if (dropsSent().size() > seen) {
            seen = dropsSent().size();
            times.push_back(now);
        }
    }
    ASSERT_GE(times.size(), 3u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 1000u) << "spit " << i;
}

TEST_F(BabySpiderTest, ADropSplashesOnTheHeroItMeetsAndIsTakenOutAfterTheSplash)
{
    // A drop starts 200 px ahead, which leaves at most 60 px to his position, about 200 ms of
    // flight.
    MechanismHero& hero = activeHero(static_cast<float>(FOUR[0].X - 260), static_cast<float>(FOUR[0].Y + 20));
    CBabySpider& baby = attacking();
    CAttachActor* drop = nullptr;
    for (int t = 0; t < 100 && !drop; ++t) {
        motherFrame();
        if (!dropsSent().empty())
            drop = dropsSent()[0];
    }
    ASSERT_NE(drop, nullptr);
    for (int t = 0; t < 50 && drop->m_curAnim == 0; ++t)
        motherFrame();
    EXPECT_EQ(drop->m_curAnim, 1) << "the splash";
    EXPECT_FALSE(hero.DamageKinds.empty()) << "the hero it met is hurt";
    for (int t = 0; t < 50 && drop->m_bActive; ++t)
        motherFrame();
    EXPECT_TRUE(drop->m_bRemoved);
    EXPECT_FALSE(drop->m_bActive) << "the baby takes it out of play";
    (void)baby;
}

TEST_F(BabySpiderTest, LeavesTheAttackWhenTheHeroIsBeyondSixtyDegreesOfItsMothersLine)
{
    MechanismHero& hero = activeHero(static_cast<float>(FOUR[0].X - 1000), static_cast<float>(FOUR[0].Y + 20));
    CBabySpider& baby = attacking();
    for (int t = 0; t < 100; ++t)
        motherFrame();
    EXPECT_EQ(baby.m_phase, CBabySpider::PHASE_ATTACK);
    // About 84 degrees off the line but only some 1005 px away, so it is the angle and not the
    // distance that ends the attack.
    LevelHeroes::Move(hero, static_cast<float>(FOUR[0].X - 100), static_cast<float>(FOUR[0].Y + 1000));
    for (int t = 0; t < 100 && baby.m_phase == CBabySpider::PHASE_ATTACK; ++t)
        motherFrame();
    EXPECT_EQ(baby.m_phase, CBabySpider::PHASE_WALK);
    EXPECT_EQ(baby.m_curAnim, CBabySpider::ANIM_MOVE);
}

TEST_F(BabySpiderTest, WalksToAndFroBetweenItsFirstPointAndThePointPairedWithIt)
{
    CBabySpider& baby = sent();
    EXPECT_EQ(baby.m_phase, CBabySpider::PHASE_APPROACH);
    EXPECT_NEAR(baby.m_v.X, -CBabySpider::APPROACH_SPEED, 0.01f);
    EXPECT_FLOAT_EQ(baby.m_fStateDuration, 4000.0f) << "400 px at 100 px/s";
    std::set<std::pair<int, int>> targets;
    // The extremes start from the spawn point, so that point has to lie within the limits checked
    // below as well.
    float left = baby.m_pos.X, right = baby.m_pos.X, top = baby.m_pos.Y, bottom = baby.m_pos.Y;
    for (int t = 0; t < 4000; ++t) {
        motherFrame();
        // The approach takes 200 frames of 20 ms; skipping 250 leaves only the walk in the
        // samples.
        if (t > 250) {
            left = std::min(left, baby.m_pos.X);
            right = std::max(right, baby.m_pos.X);
            top = std::min(top, baby.m_pos.Y);
            bottom = std::max(bottom, baby.m_pos.Y);
            targets.insert({baby.m_target.X, baby.m_target.Y});
        }
    }
    const std::set<std::pair<int, int>> pair = {{FOUR[0].X, FOUR[0].Y}, {FOUR[3].X, FOUR[3].Y}};
    // Equality asks for both ends: a baby that never turned round would fail as surely as one that
    // took a third point.
    EXPECT_EQ(targets, pair);
    EXPECT_GE(left, FOUR[0].X - 5.0f);
    EXPECT_LE(right, FOUR[3].X + 5.0f);
    EXPECT_GE(top, FOUR[0].Y - 5.0f);
    EXPECT_LE(bottom, FOUR[3].Y + 5.0f);
}

TEST_F(BabySpiderTest, ADropLandsOnlyOnLevelGroundAndTakesEveryContactItself)
{
    ShapeWorld world;
    b2Shape* ground = world.ground(static_cast<float>(X), static_cast<float>(Y + 50));
    world.box(static_cast<float>(X), static_cast<float>(Y), -50.0f, -50.0f, 50.0f, 50.0f);
    b2Shape* other = world.Actors.back()->m_shape;
    const struct
    {
        // A negative separation is depth, and the drop moves by that depth along the normal:
        // normal (0, -1) with -2 lifts it 2 px, since Y grows downwards. Depth and a ground shape
        // are both needed to land, yet the contact is reported as handled in every row.
        const char* what;
        bool ground;
        float nx, ny, separation;
        bool lands;
        float dx, dy;
    } contacts[] = {
        // Pushed out on both axes unless the ground lies below it.
        {"ground below", true, 0.0f, -1.0f, -2.0f, true, 0.0f, -2.0f},
        {"a steep side", true, 1.0f, 0.0f, -2.0f, true, 2.0f, 0.0f},
        {"a touch without depth", true, 0.0f, -1.0f, 0.0f, false, 0.0f, 0.0f},
        {"an actor's box", false, 0.0f, -1.0f, -2.0f, false, 0.0f, 0.0f},
    };
    CSpiderVenomState* state = CSpiderVenomState::GetSingletonPtr();
    for (const auto& c : contacts) {
        CAttachActor& drop = *Babies[0]->m_venoms[0];
        // One drop serves all rows, so position, state and speed are set anew; a landing leaves it
        // moved and with its fall stopped.
        drop.SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
        drop.ChangeState(state);
        drop.SetV(0.0f, 300.0f);
        b2ContactPoint point;
        point.shape1 = drop.m_shape;
        point.shape2 = c.ground ? ground : other;
        point.position = b2Vec2(static_cast<float>(X), static_cast<float>(Y));
        point.normal = b2Vec2(c.nx, c.ny);
        point.separation = c.separation;
        EXPECT_TRUE(state->CheckCollision(&drop, point.shape2, &point)) << c.what;
        EXPECT_EQ(drop.m_bOnGround, c.lands) << c.what;
        EXPECT_EQ(drop.m_v.Y, c.lands ? 0.0f : 300.0f) << c.what;
        EXPECT_FLOAT_EQ(drop.m_pos.X, X + c.dx) << c.what;
        EXPECT_FLOAT_EQ(drop.m_pos.Y, Y + c.dy) << c.what;
        // The contact only has to mark the drop as on the ground; the animation is checked after
        // the state's update, which shows the splash for a landed drop and keeps the others
        // flying.
        state->Update(&drop);
        EXPECT_EQ(drop.m_curAnim, c.lands ? CSpiderVenomState::ANIM_SPLASH : CSpiderVenomState::ANIM_FLY) << c.what;
    }
}

} // namespace
} // namespace test
