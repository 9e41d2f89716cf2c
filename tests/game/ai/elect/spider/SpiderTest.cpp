/*
 * Drives a spider through letting itself down, swinging, aiming, dropping its venoms, being hit
 * and dying, partly by whole level frames and partly by placing it by hand and calling its attack
 * methods directly. The spider owns its venoms and updates them: a drop is free while m_bRemoved
 * is set, the attack clears that flag and gives it a start, and the spider's next frame brings it
 * into play. After its splash the drop sets the flag again and the spider takes it out. Angles are
 * in radians, negative when the spider hangs right of its spawn point.
 */
#include "ai/elect/spider/CSpiderStateAttack.h"
#include "ai/elect/spider/CSpiderStateDead.h"
#include "ai/elect/spider/CSpiderStateFall.h"
#include "ai/elect/spider/CSpiderStateInit.h"
#include "ai/elect/spider/CVenomStateDead.h"
#include "ai/elect/spider/CVenomStateFall.h"
#include "ai/elect/spider/CVenomStateInit.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/base/SafeDelete.h"
#include "contentgen/PhysicsMap.h"

#include "game/ai/elect/spider/SpiderTestSupport.h"
#include "game/ai/framework/GroundContacts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::MechanismHero;
using test::SpiderTest;
using vuz::core::vector2df;

class Spider : public SpiderTest
{
};

TEST_F(Spider, ItStartsBelowItsSpawnPointLetsItselfDownThenSwingsFromTheBottom)
{
    auto s = spider();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetType(), TQ_MESSAGE_TAG_SPIDER);
    EXPECT_EQ(s->GetMaxHP(), 100);
    // This is v x v / (2 x arc) with an arc of MAX x pi x 30 / 180: the steady pull that brings
    // SPEED down to zero over 30 degrees of swing.
    EXPECT_FLOAT_EQ(s->m_fSwingAccel, SPEED * SPEED * 90.0f / (MAX * 3.1415927f * 30.0f));
    // The first frame lets it down from spawn y + GOSSAMER_MIN.
    EXPECT_EQ(s->GetCurrentState(), CSpiderStateFall::GetSingletonPtr());
    EXPECT_EQ(s->m_curAnim, CSpider::ANIM_LET_DOWN);
    EXPECT_EQ(s->GetV(), vector2df(0.0f, FALL));
    EXPECT_FLOAT_EQ(s->m_pos.Y, TOP + MIN + FALL * 0.02f);
    EXPECT_FLOAT_EQ(s->m_pos.X, static_cast<float>(X));

    // Starts at 1 because spider() has already run the first frame of letting down.
    int frames = 1;
    while (s->GetCurrentState() == CSpiderStateFall::GetSingletonPtr() && frames < 100) {
        const float y = s->m_pos.Y;
        levelFrame(*s);
        ++frames;
        if (s->GetCurrentState() == CSpiderStateFall::GetSingletonPtr()) {
            EXPECT_FLOAT_EQ(s->m_pos.Y, y + FALL * 0.02f);
        }
    }
    // 150 px at 8 px a frame, seen the frame after it is passed.
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(s->GetCurrentState(), CSpiderStateMove::GetSingletonPtr());
    EXPECT_EQ(s->m_curAnim, CSpider::ANIM_SWING);
    // Pulled back onto its thread, it starts along x at VELOCITY.
    EXPECT_FLOAT_EQ(s->m_pos.Y, TOP + MAX);
    // The pull back and the first step of the swing happen in the same frame, so x is already one
    // frame's move away from the spawn point.
    EXPECT_FLOAT_EQ(s->m_pos.X, X + SPEED * 0.02f);
    EXPECT_FLOAT_EQ(s->GetV().X, SPEED);

    // It swings out and back through the bottom, pulled back onto its thread
    // every frame before a frame's move.
    float furthest = 0.0f;
    bool back = false;
    for (int i = 0; i < 200; ++i) {
        levelFrame(*s);
        const float dx = s->m_pos.X - X;
        const float dy = s->m_pos.Y - TOP;
        // The move runs along a straight line after the pull back, so a frame may end slightly
        // outside the thread's circle; the 5 px allow for that.
        EXPECT_LE(std::sqrt(dx * dx + dy * dy), MAX + 5.0f) << i;
        furthest = std::max(furthest, dx);
        back = back || dx < 0.0f;
        // The angle's sine is the offset over the thread's length, with the sign turned round. The
        // minimum keeps a slight overshoot out of asin, which gives NaN above 1.
        EXPECT_NEAR(s->m_fAngle, -std::asin(std::min(1.0f, dx / MAX)), 0.05f) << i;
    }
    EXPECT_GT(furthest, 50.0f);
    EXPECT_TRUE(back) << "it swings through to the other side";
}

TEST_F(Spider, ItBuildsOneVenomMoreThanAVolleyDropsAllOutOfPlay)
{
    // Anything below 1 counts as a volley of one. The extra drop is a spare, so that a new volley
    // need not wait until the last drop of the one before has splashed.
    const struct
    {
        int attacks, perVolley, built;
    } cases[] = {{-5, 1, 2}, {0, 1, 2}, {1, 1, 2}, {3, 3, 4}};
    for (const auto& c : cases) {
        Thread t;
        t.attacks = c.attacks;
        auto s = make<CSpider>(spiderRecord(t));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_nVenomPerAttack, c.perVolley) << c.attacks;
        ASSERT_EQ(s->m_venoms.size(), static_cast<unsigned>(c.built)) << c.attacks;
        for (unsigned i = 0; i < s->m_venoms.size(); ++i) {
            const CVenom* v = s->m_venoms[i];
            EXPECT_EQ(v->m_classId, CVenom::CLASS_ID);
            EXPECT_TRUE(v->m_bRemoved);
            EXPECT_FALSE(v->m_bActive);
            EXPECT_EQ(v->m_spawnPos, vector2df(static_cast<float>(X), static_cast<float>(TOP)));
        }
        EXPECT_FLOAT_EQ(VENOM_G, 2000.0f);
    }
}

TEST_F(Spider, ItAimsAtTheFirstHeroBelowWithinNinePixelsOfItsThreadsLineWhileSwingingOut)
{
    auto s = spider();
    ASSERT_TRUE(s);
    // At (60, 160) from the spawn point the thread's line crosses y TOP + 320
    // at spawn x + 120.
    const float lx = X + 120.0f, hy = TOP + 320.0f;
    // The offset from the line is cut to whole pixels before it is compared, so 9.9 still passes
    // and 10 does not. The hero above the spider stands where the line would be if mirrored
    // downwards, so it is his height that rules him out, not his distance from the line.
    const struct
    {
        const char* what;
        float hx, hy, vx;
        bool aims;
    } cases[] = {
        {"on the line", lx, hy, SPEED, true},
        {"9.5 px left, truncated to 9", lx - 9.5f, hy, SPEED, true},
        {"9.9 px right, truncated to -9", lx + 9.9f, hy, SPEED, true},
        {"10 px left", lx - 10.0f, hy, SPEED, false},
        {"10 px right", lx + 10.0f, hy, SPEED, false},
        {"above the spider", X + 60.0f + 80.0f * 60.0f / 160.0f, TOP + 80.0f, SPEED, false},
        {"swinging back in", lx, hy, -SPEED, false},
    };
    MechanismHero& hero = this->hero(0.0f, 0.0f);
    for (const auto& c : cases) {
        test::LevelHeroes::Move(hero, c.hx, c.hy);
        hold(*s, 60.0f, 160.0f, c.vx);
        s->CheckAttack();
        EXPECT_EQ(s->m_bAttacking, c.aims) << c.what;
        EXPECT_EQ(s->m_curAnim, c.aims ? CSpider::ANIM_ATTACK : CSpider::ANIM_SWING) << c.what;
        if (c.aims) {
            EXPECT_EQ(s->m_nVenomLeft, 1) << c.what;
        }
        EXPECT_FALSE(hero.HasAttacker()) << c.what << ": out of its reach";
    }
    // Only the first hero of the window counts; one it touches is hurt.
    test::LevelHeroes::Move(hero, lx + 40.0f, hy);
    // The first hero now stands 40 px off the line, and the search has to go on past him to this
    // one.
    MechanismHero& second = this->hero(lx, hy);
    hold(*s, 60.0f, 160.0f, SPEED);
    s->CheckAttack();
    EXPECT_TRUE(s->m_bAttacking) << "the second hero is on the line";
    test::LevelHeroes::Move(hero, X + 60.0f, TOP + 165.0f);
    test::LevelHeroes::Move(second, X + 60.0f, TOP + 165.0f);
    // Swinging back in, the spider does not aim, yet CheckAttack still hurts a hero it touches.
    hold(*s, 60.0f, 160.0f, -SPEED);
    s->CheckAttack();
    EXPECT_EQ(hero.GetAttackerInfo(0).kind, ACTOR_ATTACK_SPIDER);
    EXPECT_EQ(hero.GetAttackerInfo(0).attacker, s.get());
    EXPECT_EQ(hero.GetAttackerInfo(0).damage, 100);
    EXPECT_FALSE(second.HasAttacker()) << "only the first it touches";
}

TEST_F(Spider, TheVenomLeavesAtTheAttacksDropFrameFromTheTipAlongTheThread)
{
    auto s = spider();
    ASSERT_TRUE(s);
    // The tip: 40 px frame + its top offset -30 - the drop's top offset -8.
    const float r = 18.0f;
    for (float angle : {0.0f, 0.3f, -0.5f}) {
        // The drop of the angle before is freed again, so each round starts with both drops free
        // and takes the first.
        for (unsigned i = 0; i < s->m_venoms.size(); ++i)
            s->m_venoms[i]->m_bRemoved = true;
        s->SetPosition(X + 50.0f, TOP + 190.0f, 0.0f);
        s->m_fAngle = angle;
        s->m_bAttacking = true;
        s->m_nVenomLeft = 1;
        // This flag marks the drop of the current pass as done and has to be clear for Attack to
        // let one go.
        s->m_bVenomDropped = false;
        s->SetAnimation(CSpider::ANIM_ATTACK, 1, true);
        s->Attack();
        // A volley of one has two drops built, and both are still free.
        EXPECT_EQ(freeVenoms(*s), 2) << "frame 14 shows: nothing yet";
        s->AddTime(100.0f);
        ASSERT_EQ(s->ShownFrame(), CSpider::DROP_FRAME);
        s->Attack();
        ASSERT_EQ(freeVenoms(*s), 1) << angle;
        const CVenom* v = s->m_venoms[0];
        // For an angle of 0.3 the drop starts 18 x sin(-0.3) = -5.3 px across and 18 x cos(0.3) =
        // 17.2 px below the spider's position.
        EXPECT_NEAR(v->m_pos.X, X + 50.0f + r * std::sin(-angle), 1e-3) << angle;
        EXPECT_NEAR(v->m_pos.Y, TOP + 190.0f + r * std::cos(-angle), 1e-3) << angle;
        EXPECT_EQ(v->m_spawnPos, vector2df(v->m_pos.X, v->m_pos.Y));
        // Only the sideways part of the swing's speed is handed on; downwards the drop starts at
        // rest and leaves the rest to its gravity.
        EXPECT_FLOAT_EQ(v->m_fStartVX, SPEED * std::sin(-angle));
        EXPECT_FLOAT_EQ(v->m_fStartVY, 0.0f);
        EXPECT_FLOAT_EQ(v->m_fAngle, angle);
        EXPECT_EQ(v->m_curAnim, CVenom::ANIM_FORM);
        EXPECT_FALSE(s->m_bAttacking) << "the volley of one is over";
        s->Attack();
        EXPECT_EQ(freeVenoms(*s), 1) << "one drop a pass of the animation";
    }
    // With every drop in play the drop is skipped.
    for (unsigned i = 0; i < s->m_venoms.size(); ++i)
        s->m_venoms[i]->m_bRemoved = false;
    s->m_bVenomDropped = false;
    s->m_bAttacking = true;
    s->m_nVenomLeft = 1;
    s->Attack();
    // Nothing is counted off when no drop is free: the volley stays open with its venom still
    // owed, so a later call can let it go.
    EXPECT_FALSE(s->m_bVenomDropped);
    EXPECT_EQ(s->m_nVenomLeft, 1);
    EXPECT_TRUE(s->m_bAttacking);
}

TEST_F(Spider, AVolleyDropsItsVenomsWhichFormFallAndSplashOnTheHeroBelowThenComeBack)
{
    Thread t;
    t.attacks = 2;
    auto s = spider(t);
    ASSERT_TRUE(s);
    ASSERT_TRUE(untilSwinging(*s));
    // A hero standing on the line somewhere out there, its box a floor below.
    MechanismHero& hero = this->hero(X + 100.0f, TOP + 600.0f);
    // The box is 2000 px wide, so a drop meets it wherever along the swing it was let go, and it
    // starts at TOP + 260, below the thread's end, so that the spider itself does not touch it.
    // His position, which the aim uses, stays apart from the box.
    hero.Box = vuz::core::rect<int>(X - 1000, TOP + 260, X + 1000, TOP + 700);
    int attacks = 0, dropped = 0, falling = 0, splashes = 0, venomHits = 0;
    bool backInPlay = false;
    for (int i = 0; i < 400; ++i) {
        const int freeBefore = freeVenoms(*s);
        levelFrame(*s);
        attacks += s->GetCurrentState() == CSpiderStateAttack::GetSingletonPtr() ? 1 : 0;
        // Counts a fall in the number of free drops over one frame; a rise means drops coming back
        // and adds nothing.
        dropped += freeVenoms(*s) < freeBefore ? freeBefore - freeVenoms(*s) : 0;
        for (unsigned v = 0; v < s->m_venoms.size(); ++v) {
            const CVenom* venom = s->m_venoms[v];
            // Adds one for each frame a drop spends falling, so this and the splash count show
            // that the phase was seen, not how many drops went through it.
            falling += venom->GetCurrentState() == CVenomStateFall::GetSingletonPtr() ? 1 : 0;
            splashes += venom->m_bActive && venom->m_curAnim == CVenom::ANIM_SPLASH ? 1 : 0;
            EXPECT_FALSE(std::isnan(venom->m_pos.Y));
        }
        if (hero.HasAttacker() && hero.GetAttackerInfo(0).kind == ACTOR_ATTACK_VENOM) {
            ++venomHits;
            EXPECT_EQ(hero.GetAttackerInfo(0).attacker->GetType(), TQ_MESSAGE_TAG_VENOM);
        }
        // A volley of two has three drops built. After two were let go one would be left, so two
        // free ones mean that at least one has come back.
        backInPlay = backInPlay || (dropped >= 2 && freeVenoms(*s) == 2);
    }
    EXPECT_GT(attacks, 0);
    EXPECT_GE(dropped, 2) << "a volley of two";
    EXPECT_GT(falling, 0);
    EXPECT_GT(splashes, 0);
    EXPECT_GE(venomHits, 2) << "each drop splashes on the hero once";
    EXPECT_TRUE(backInPlay) << "splashed, the drops are free again";
    for (unsigned v = 0; v < s->m_venoms.size(); ++v)
        if (s->m_venoms[v]->m_bRemoved) {
            EXPECT_FALSE(s->m_venoms[v]->m_bActive) << "taken out by the spider";
        }
}

TEST_F(Spider, AVenomFallsWhenItsFrameFourShowsTiltedAlongItsFlightAndLandsOnGround)
{
    test::GroundContacts contacts;
    auto s = spider();
    ASSERT_TRUE(s);
    CVenom* v = s->m_venoms[0];
    // A drop enters play at its spawn point, so the start is set there and not through its
    // position.
    v->m_spawnPos = vector2df(static_cast<float>(X), static_cast<float>(Y));
    // Clearing the flag by hand, with an angle, a speed and the forming animation, does what the
    // spider's attack would do, without waiting for a swing.
    v->m_bRemoved = false;
    v->m_fAngle = 1.5f;
    v->m_fStartVX = 100.0f;
    v->SetAnimation(CVenom::ANIM_FORM, 1, true);
    levelFrame(*s);
    ASSERT_TRUE(v->m_bActive) << "the spider brings it into play";
    EXPECT_EQ(v->GetCurrentState(), CVenomStateInit::GetSingletonPtr());
    int frames = 0;
    while (v->GetCurrentState() == CVenomStateInit::GetSingletonPtr() && frames < 50) {
        // While it forms the drop hangs still; neither its start speed nor gravity moves it yet.
        EXPECT_EQ(v->m_pos, vuz::core::vector3df(static_cast<float>(X), static_cast<float>(Y), 0.0f));
        levelFrame(*s);
        ++frames;
    }
    ASSERT_EQ(v->GetCurrentState(), CVenomStateFall::GetSingletonPtr());
    // Frame 4 is the fifth step of two ticks: 375 ms.
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 20);
    EXPECT_FLOAT_EQ(v->GetA().Y, 2000.0f);
    EXPECT_FLOAT_EQ(v->GetV().X, 100.0f);
    EXPECT_GT(v->m_pos.Y, static_cast<float>(Y));
    // Its tilt of 1.5 rad turns along its flight once that tilts it less in
    // whole radians; a tilt under one radian is kept.
    for (int i = 0; i < 5; ++i)
        levelFrame(*s);
    ASSERT_EQ(v->GetCurrentState(), CVenomStateFall::GetSingletonPtr());
    EXPECT_LT(std::fabs(v->m_fAngle), 1.0f);
    EXPECT_LT(v->m_fAngle, 0.0f) << "falling to the right";
    v->m_fAngle = 0.5f;
    levelFrame(*s);
    EXPECT_FLOAT_EQ(v->m_fAngle, 0.5f);

    contacts.touch(*v, -1.0f, -3.0f);
    EXPECT_TRUE(v->m_bLanded);
    // The contact stops the drop at once, but the splash begins with the next frame, when the
    // state looks at m_bLanded.
    EXPECT_EQ(v->GetV(), vector2df(0.0f, 0.0f));
    levelFrame(*s);
    EXPECT_EQ(v->GetCurrentState(), CVenomStateDead::GetSingletonPtr());
    EXPECT_EQ(v->m_curAnim, CVenom::ANIM_SPLASH);
    EXPECT_FLOAT_EQ(v->m_fAngle, 0.0f) << "landed flat";
    for (int i = 0; i < 30 && !v->m_bRemoved; ++i)
        levelFrame(*s);
    EXPECT_TRUE(v->m_bRemoved);
    EXPECT_FALSE(v->m_bActive);
    // The drop will be used again, and a landing flag left set would make its next fall end as it
    // begins.
    EXPECT_FALSE(v->m_bLanded);
    EXPECT_EQ(v->m_pos, vuz::core::vector3df(static_cast<float>(X), static_cast<float>(Y), 0.0f));
}

TEST_F(Spider, HitsWithinItsHurtTimeAreShruggedOffUnlessACapacitorsBlast)
{
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    test::TaggedActor blast(TQ_MESSAGE_TAG_BOMB_CAPACITOR);
    // The hurt time also runs from when the spider was built, so an ordinary hit at 300 ms costs
    // nothing. The capacitor's blast goes through in either case, each hit taking 10 of the 100
    // points.
    const struct
    {
        const char* what;
        unsigned firstAt; // ms after it was built
        CActor* first;
        unsigned secondAt; // ms after the first hit; 0: no second
        CActor* second;
        int hp;
    } cases[] = {
        {"a hit in its first 500 ms", 300, &dog, 0, nullptr, 100},
        {"a blast in its first 500 ms", 300, &blast, 0, nullptr, 90},
        {"a hit after 500 ms", 600, &dog, 0, nullptr, 90},
        {"a second hit 300 ms later", 600, &dog, 300, &dog, 90},
        {"a second hit 600 ms later", 600, &dog, 600, &dog, 80},
        {"a blast 100 ms later", 600, &dog, 100, &blast, 80},
    };
    for (const auto& c : cases) {
        // Made and activated step by step because spider() already runs a frame, which would shift
        // the times counted here.
        auto s = make<CSpider>(spiderRecord());
        ASSERT_TRUE(s);
        levelActivate(*s);
        for (unsigned t = 0; t < c.firstAt; t += FRAME_MS)
            levelFrame(*s);
        s->AddAttacker(c.first, 10, 0);
        levelFrame(*s);
        if (c.second) {
            // Starts at one frame because the frame that took the first hit has already passed:
            // for 300 ms, 14 more frames make 15 x 20 ms.
            for (unsigned u = FRAME_MS; u < c.secondAt; u += FRAME_MS)
                levelFrame(*s);
            s->AddAttacker(c.second, 10, 0);
            levelFrame(*s);
        } else if (c.hp < 100) {
            EXPECT_EQ(s->m_curAnim, CSpider::ANIM_HURT) << c.what;
        }
        EXPECT_EQ(s->GetHP(), c.hp) << c.what;
    }
}

TEST_F(Spider, KilledItCriesFallsAndIsTakenOutWithAPuffWhereItLandsOnGround)
{
    // A capacitor's blast, because the spider letting itself down is hit within its first 500 ms,
    // when an ordinary hit would be shrugged off.
    test::TaggedActor blast(TQ_MESSAGE_TAG_BOMB_CAPACITOR);
    const struct
    {
        const char* what;
        bool swinging;
    } cases[] = {{"letting down: straight down", false}, {"swinging: keeping its speed along x", true}};
    for (const auto& c : cases) {
        Played.clear();
        test::GroundContacts contacts;
        // The effect keeps its requests from one case to the next, so the new puff is found by
        // comparing counts.
        const size_t puffsBefore = puffs();
        auto s = spider();
        ASSERT_TRUE(s);
        if (c.swinging) {
            ASSERT_TRUE(untilSwinging(*s));
        }
        levelFrame(*s);
        const float vx = s->GetV().X;
        s->AddAttacker(&blast, 1000, 0);
        levelFrame(*s);
        ASSERT_EQ(s->GetCurrentState(), CSpiderStateDead::GetSingletonPtr()) << c.what;
        EXPECT_EQ(s->GetHP(), 0);
        EXPECT_EQ(s->m_curAnim, CSpider::ANIM_DIE);
        EXPECT_EQ(played(CSpider::DEATH_SOUND), 1) << c.what;
        EXPECT_EQ(s->GetA(), vector2df(0.0f, 1000.0f));
        EXPECT_FLOAT_EQ(s->GetV().X, c.swinging ? vx : 0.0f) << c.what;
        // Guards the check before it: the swinging spider must really have had a sideways speed to
        // keep, and the other one none.
        EXPECT_NE(vx == 0.0f, c.swinging);
        EXPECT_FALSE(s->HasAttacker());
        for (int i = 0; i < 5; ++i)
            levelFrame(*s);
        EXPECT_EQ(played(CSpider::DEATH_SOUND), 1) << "cried once";
        EXPECT_FALSE(s->m_bRemoved) << "still falling";
        // Only type 2 ground lands it: another actor's shape does not.
        contacts.touch(*s, -1.0f, -2.0f, false);
        EXPECT_FALSE(s->m_bLanded);
        contacts.touch(*s, -1.0f, -2.0f);
        EXPECT_TRUE(s->m_bLanded);
        // Noted after the contact, which may push the spider, and before the frame that takes it
        // out.
        const vector2df at(s->m_pos.X, s->m_pos.Y);
        levelFrame(*s);
        EXPECT_TRUE(s->m_bRemoved) << c.what;
        EXPECT_FALSE(s->m_bActive) << "taken out of play at once";
        EXPECT_FALSE(s->m_bLanded);
        ASSERT_EQ(puffs(), puffsBefore + 1);
        const CEffect::PlayRequest puff = Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests().back();
        EXPECT_FLOAT_EQ(puff.x, at.X);
        EXPECT_FLOAT_EQ(puff.y, at.Y);
    }
}

TEST_F(Spider, WithoutAThreadOrASwingItHangsStillAndNeverAims)
{
    // Either a thread length or an angle of zero or less rules out the swing. The formula for its
    // pull divides by both, so the pull is set to 0 instead, and the frames below check that no
    // NaN reaches the position.
    const struct
    {
        int max, angle;
    } cases[] = {{0, 30}, {-1, 30}, {200, 0}, {200, -1}, {-1, -1}};
    for (const auto& c : cases) {
        Thread t;
        t.max = c.max;
        t.angle = c.angle;
        auto s = spider(t);
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->CanSwing());
        EXPECT_FLOAT_EQ(s->m_fSwingAccel, 0.0f);
        // He stands straight below, right on the line of a hanging thread, so his position alone
        // would let the spider aim.
        MechanismHero& hero = this->hero(static_cast<float>(X), TOP + 600.0f);
        for (int i = 0; i < 150; ++i) {
            levelFrame(*s);
            ASSERT_FALSE(std::isnan(s->m_pos.X) || std::isnan(s->m_pos.Y)) << c.max << " " << c.angle;
            EXPECT_FALSE(s->m_bAttacking);
            EXPECT_NE(s->m_curAnim, CSpider::ANIM_ATTACK);
        }
        EXPECT_EQ(s->GetCurrentState(), CSpiderStateMove::GetSingletonPtr());
        EXPECT_FLOAT_EQ(s->m_pos.X, static_cast<float>(X)) << "no swing";
        EXPECT_EQ(s->GetV(), vector2df(0.0f, 0.0f));
        EXPECT_FLOAT_EQ(s->m_fAngle, 0.0f);
        EXPECT_FALSE(hero.HasAttacker());
        // The next case adds its own hero, and this one must not stay in the level's lists beside
        // him.
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
    }
}

TEST_F(Spider, ResettingBringsBackOnlyALivingSpiderAndEachClassKnowsItsOwnMachines)
{
    auto s = spider();
    ASSERT_TRUE(s);
    ASSERT_TRUE(untilSwinging(*s));
    s->ResetActorState();
    EXPECT_EQ(s->GetCurrentState(), CSpiderStateInit::GetSingletonPtr());
    EXPECT_FLOAT_EQ(s->m_pos.Y, TOP + MIN);
    // The hit points and the state are both set, as a killed spider has them; the reset must then
    // leave it dead.
    s->SetHP(0);
    s->ChangeState(CSpiderStateDead::GetSingletonPtr());
    s->ResetActorState();
    EXPECT_EQ(s->GetCurrentState(), CSpiderStateDead::GetSingletonPtr());

    EXPECT_EQ(CSpider::CastPointer(s.get()), s.get());
    EXPECT_EQ(CVenom::CastPointer(s->m_venoms[0]), s->m_venoms[0]);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    // The death check runs the cast in a child process, so the failed assertion ends that one and
    // not the test; "false" is looked for in its error output.
    EXPECT_DEATH(CSpider::CastPointer(&dog), "false");
    EXPECT_DEATH(CVenom::CastPointer(s.get()), "false");
    EXPECT_DEATH(CSpider::CastPointer(nullptr), "false");
}

TEST_F(Spider, DeletedItTakesTheBodiesOfItsVenomsInPlayOutOfTheWorldFirst)
{
    contentgen::PhysicsMapData map;
    map.Records = {contentgen::physicsRect(PHY_BOX_TYPE_GROUND, 64, 0, 0, 700, 4000, 760)};
    std::string error;
    const std::vector<std::uint8_t> bytes = contentgen::writePhysicsMap(map, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    const std::string path = Dir.write("level/map.bin", std::string(bytes.begin(), bytes.end()));
    // The world has to exist before the drops enter play, since that is when they get their
    // bodies.
    ASSERT_TRUE(Physics::GetSingleton()->Create(path.c_str()));
    b2World* world = Physics::GetSingleton()->GetWorld();
    // Counted before the spider is built, so it holds just what the map brought along.
    const int bodies = world->GetBodyCount();
    {
        auto s = spider();
        ASSERT_TRUE(s);
        for (int i = 0; i < 2; ++i) {
            // Both drops of a volley of one are put into play by hand; the frame below activates
            // them.
            s->m_venoms[i]->m_bRemoved = false;
            s->m_venoms[i]->SetAnimation(CVenom::ANIM_FORM, 1, true);
        }
        levelFrame(*s);
        ASSERT_TRUE(s->m_venoms[0]->m_bActive);
        // The two drops make up the whole difference: the spider driven here by the fixture has no
        // body in this world.
        EXPECT_EQ(world->GetBodyCount(), bodies + 2) << "each drop in play has its body";
    }
    EXPECT_EQ(world->GetBodyCount(), bodies);
    // Deleted last, since the drops' bodies are taken out of its world when the spider goes.
    SAFE_DELETE(Physics::Instance());
}

} // namespace
