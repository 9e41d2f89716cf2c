/*
 * Drives exploding capacitors and lightning bolts through their real actor code on a small test
 * level. The tests build actors from records of shorts, activate them, hand out hits with
 * AddAttacker, step level frames and read back animations, masks, attacker slots and removal. A
 * hit becomes an explosion on the capacitor's next frame, and the blast lands when that explosion
 * ends, so a test hits first and then steps. The blast finds its victims through Blast.Actors, a
 * list of bare pointers that looping tests must empty between cases.
 */
#include "ai/elect/capacitor/CBombCapacitor.h"
#include "ai/elect/capacitor/CElectLightening.h"
#include "ai/elect/fan/CElectFan.h"

#include "game/ai/elect/BlastLevel.h"
#include "game/ai/elect/ElectTestSupport.h"
#include "game/ai/elect/fan/ElectFanSprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace capacitor_test {

const char* const CAPACITOR_SPRITE = "data/2d/lv_elect/elect_capacitance.bsprite";
const char* const LIGHTNING_SPRITE = "data/2d/lv_elect/effect_elect_lightening.bsprite";
const vuz::core::rect<int> CAPACITOR_BOX(-20, -60, 20, 0);

// Capacitors and the actors around them on a level whose active actors they
// blast.
class Capacitor : public test::ElectTest
{
protected:
    void SetUp() override
    {
        ElectTest::SetUp();
        // Emptied first because reset(new ...) builds the new bank before it deletes the old one;
        // this way the two never exist at the same time.
        Sound.reset();
        Sound.reset(new test::NamedSoundBank(Dir, {CBombCapacitor::EXPLOSION_SOUND}));
        // The explosion plays three steps once; charged, two looped.
        writeClassSprite(CAPACITOR_SPRITE, test::framesSprite("cap.bmp", 1, CAPACITOR_BOX, {{0, 0, 0}, {0, 0}}));
        // Four animations of two steps each, the number a bolt picks from; with one fewer its Init
        // fails, as the last test shows.
        writeClassSprite(LIGHTNING_SPRITE,
                         test::framesSprite("bolt.bmp", 1, {-10, -100, 10, 0}, std::vector<std::vector<int>>(4, {0, 0})));
        Blast.Effects = &Effects;
        Blast.Centre = Level.Centre;
    }

    // The -1 defaults stand for unset: the range then becomes 400 px and the angle 0.
    static std::vector<short> capacitorRecord(int x, int range = -1, int angle = -1)
    {
        std::vector<short> fields = record(CBombCapacitor::CLASS_ID, x, Y);
        fields[CBombCapacitor::RECORD_DAMAGE_RANGE] = static_cast<short>(range);
        fields[CActor::RECORD_SEESAW_ANGLE] = static_cast<short>(angle);
        return fields;
    }

    CBombCapacitor& capacitor(int x, int range = -1, int angle = -1)
    {
        Capacitors.push_back(make<CBombCapacitor>(capacitorRecord(x, range, angle)));
        CBombCapacitor& c = *Capacitors.back();
        levelActivate(c);
        Blast.Actors.push_back(&c);
        return c;
    }

    // An active actor of that kind and aim mask at (x, Y), HP 70.
    test::TaggedActor& neighbour(TQ_MESSAGE_TAG tag, int mask, float x)
    {
        Others.emplace_back(new test::TaggedActor(tag));
        test::TaggedActor& a = *Others.back();
        a.m_maxHP = 70;
        a.m_hp = 70;
        a.m_autoAimMask = mask;
        a.SetPosition(x, static_cast<float>(Y), 0.0f);
        a.m_bActive = true;
        Blast.Actors.push_back(&a);
        return a;
    }

    // Level frames of every capacitor until none is left exploding, at most 50.
    int runOut()
    {
        int frames = 0;
        // busy is read right after each capacitor's own frame. When a blast sets off a capacitor
        // made later, that one starts exploding in the same pass and keeps the loop going. A
        // result of 50 means the level did not come to rest.
        for (; frames < 50; ++frames) {
            bool busy = false;
            for (auto& c : Capacitors) {
                levelFrame(*c);
                busy = busy || (!c->m_bRemoved && c->m_curAnim == CBombCapacitor::ANIM_EXPLODE);
            }
            if (!busy)
                break;
        }
        return frames;
    }

    test::BlastLevel Blast;
    // These two own the actors; Blast.Actors only points at them. Declared after Blast, they are
    // destroyed before it.
    std::vector<std::unique_ptr<CBombCapacitor>> Capacitors;
    std::vector<std::unique_ptr<test::TaggedActor>> Others;
};

TEST_F(Capacitor, AnyHitSetsItOffAndItsBlastTakesTheWholeHPOfWhatItReaches)
{
    test::TaggedActor shooter(TQ_MESSAGE_TAG_WORM);
    CBombCapacitor& cap = capacitor(X);
    EXPECT_EQ(cap.GetType(), TQ_MESSAGE_TAG_BOMB_CAPACITOR);
    EXPECT_EQ(cap.m_fDamageRange, 400.0f) << "unset: 400 px";
    EXPECT_EQ(cap.m_autoAimMask, -1);
    EXPECT_FALSE(cap.HasCollision());
    EXPECT_EQ(cap.m_curAnim, CBombCapacitor::ANIM_CHARGED);

    // Two rules are mixed here. The distance must be strictly below 400, so 399 is hit and 400 is
    // not. Within it, a dog needs a nonzero aim mask, a wall or a fan is hit even with mask 0, and
    // the hero is spared even with mask -1.
    const struct
    {
        const char* what;
        TQ_MESSAGE_TAG tag;
        int mask;
        float dx;
        bool hit;
    } cases[] = {
        {"an enemy beside it", TQ_MESSAGE_TAG_DOG, 1, 100.0f, true},
        {"an enemy just inside", TQ_MESSAGE_TAG_DOG, -1, -399.0f, true},
        {"an enemy at 400 px", TQ_MESSAGE_TAG_DOG, -1, 400.0f, false},
        {"no target", TQ_MESSAGE_TAG_DOG, 0, 50.0f, false},
        {"the hero", TQ_MESSAGE_TAG_WORM, -1, 10.0f, false},
        {"a wall", TQ_MESSAGE_TAG_WALL, 0, 200.0f, true},
        {"a fan", TQ_MESSAGE_TAG_ELECT_FAN, 0, -200.0f, true},
        {"a fan too far", TQ_MESSAGE_TAG_ELECT_FAN, 0, 401.0f, false},
    };
    std::vector<test::TaggedActor*> around;
    for (const auto& c : cases)
        around.push_back(&neighbour(c.tag, c.mask, static_cast<float>(X) + c.dx));

    cap.AddAttacker(&shooter, 0, 7);
    levelFrame(cap);
    EXPECT_EQ(cap.m_curAnim, CBombCapacitor::ANIM_EXPLODE) << "a hit of no damage sets it off";
    EXPECT_EQ(cap.m_autoAimMask, 0);
    EXPECT_EQ(cap.m_pTarget, &shooter);
    EXPECT_EQ(played(CBombCapacitor::EXPLOSION_SOUND), 1);
    for (test::TaggedActor* a : around)
        EXPECT_FALSE(a->HasAttacker()) << "nothing before the explosion ends";

    runOut();
    EXPECT_TRUE(cap.m_bRemoved);
    EXPECT_EQ(puffs(), 1u);
    EXPECT_EQ(played(CBombCapacitor::EXPLOSION_SOUND), 1) << "once";
    for (size_t i = 0; i < around.size(); ++i) {
        const AttackerInfo& got = around[i]->GetAttackerInfo(0);
        EXPECT_EQ(got.attacker != nullptr, cases[i].hit) << cases[i].what;
        if (!cases[i].hit)
            continue;
        EXPECT_EQ(got.attacker, &cap) << cases[i].what;
        EXPECT_EQ(got.damage, 70) << cases[i].what;
        EXPECT_EQ(got.kind, CBombCapacitor::BLAST_KIND) << cases[i].what;
    }
    levelActivate(cap);
    EXPECT_FALSE(cap.m_bActive) << "gone for good";
}

TEST_F(Capacitor, ItsRangeComesFromTheRecordAndTheDistanceIsMeasuredBothWays)
{
    // Straight-line distance, strictly below the range: (60, 79) is 99.2 px and hit at range 100,
    // while (60, 80) is exactly 100 and missed. Range 0 reaches nothing, even at distance 0. A
    // negative range falls back to 400: (300, 264) is 399.6 px and hit, (300, 265) is 400.3 and
    // missed.
    const struct
    {
        int range;
        float dx, dy;
        bool hit;
    } cases[] = {{100, 60.0f, 79.0f, true}, {100, 60.0f, 80.0f, false}, {100, 0.0f, -99.0f, true},
                 {0, 0.0f, 0.0f, false},     {-5, 300.0f, 264.0f, true}, {-5, 300.0f, 265.0f, false}};
    for (const auto& c : cases) {
        Capacitors.clear();
        Others.clear();
        Blast.Actors.clear();
        CBombCapacitor& cap = capacitor(X, c.range);
        test::TaggedActor& enemy = neighbour(TQ_MESSAGE_TAG_DOG, -1, static_cast<float>(X) + c.dx);
        enemy.SetPosition(enemy.m_pos.X, static_cast<float>(Y) + c.dy, 0.0f);
        cap.TryToAttack();
        EXPECT_EQ(enemy.HasAttacker(), c.hit) << c.range << " " << c.dx << "," << c.dy;
    }
}

// The second capacitor is within the default 400 px and takes the first one's blast as its own
// hit. The far one is 500 px from the first and 800 px from the second, so neither blast reaches
// it.
TEST_F(Capacitor, TwoCapacitors300PxApartBothGoOffFromOneShot)
{
    test::TaggedActor shooter(TQ_MESSAGE_TAG_WORM);
    CBombCapacitor& first = capacitor(X);
    CBombCapacitor& second = capacitor(X + 300);
    CBombCapacitor& far = capacitor(X - 500);
    first.AddAttacker(&shooter, 10, 1);
    runOut();
    EXPECT_TRUE(first.m_bRemoved);
    EXPECT_TRUE(second.m_bRemoved) << "set off by the first one's blast";
    EXPECT_EQ(second.m_pTarget, &first);
    EXPECT_FALSE(far.m_bRemoved) << "500 px from the first";
    EXPECT_EQ(far.m_curAnim, CBombCapacitor::ANIM_CHARGED);
    EXPECT_EQ(puffs(), 2u);
}

// A real fan 200 px from the blast, its wind cut by a standing wall 100 px
// to one side: a blast from that side is shielded, one from the other
// destroys it.
TEST_F(Capacitor, AWallCuttingAFansWindShieldsItOnlyFromTheWallsSide)
{
    writeClassSprite(test::ELECT_FAN_SPRITE, test::electFanSprite());
    writeClassSprite(test::FAN_STREAK_SPRITE, test::fanStreakSprite());
    test::TaggedActor shooter(TQ_MESSAGE_TAG_WORM);
    const struct
    {
        float wallDx, blastDx;
        bool destroyed;
    } cases[] = {{100.0f, 200.0f, false}, {100.0f, -200.0f, true}, {-100.0f, -200.0f, false}};
    for (const auto& c : cases) {
        Capacitors.clear();
        Others.clear();
        Blast.Actors.clear();
        // The fan lives for this turn of the loop alone, so Blast.Actors has to be emptied at the
        // top of the next turn, before a blast walks it again.
        std::unique_ptr<CElectFan> fan = make<CElectFan>(record(CElectFan::CLASS_ID, X, Y));
        ASSERT_TRUE(fan);
        levelActivate(*fan);
        Blast.Actors.push_back(fan.get());
        test::TaggedActor& wall = neighbour(TQ_MESSAGE_TAG_WALL, 0, static_cast<float>(X) + c.wallDx);
        // neighbour() has just added the wall at the end of the list. It is taken out again so
        // that it plays its part only as the fan's m_pBlockWall.
        Blast.Actors.erase(Blast.Actors.size() - 1);
        fan->m_pBlockWall = &wall;
        CBombCapacitor& cap = capacitor(X + static_cast<int>(c.blastDx));
        cap.AddAttacker(&shooter, 1, 1);
        runOut();
        ASSERT_TRUE(cap.m_bRemoved);
        // runOut steps capacitors only, so the fan needs a frame of its own to turn the hit into
        // lost HP.
        levelFrame(*fan);
        EXPECT_EQ(fan->GetHP() == 0, c.destroyed) << c.wallDx << " " << c.blastDx;
        EXPECT_EQ(fan->m_curAnim == CElectFan::ANIM_DESTROYED, c.destroyed) << c.wallDx << " " << c.blastDx;
    }
}

TEST_F(Capacitor, ALevelWithoutTheSparkleEffectGoesWithoutIt)
{
    // The level's effects hold the death puff only.
    ASSERT_EQ(Effects.GetEffect(CEffect::TQ_EFFECT_DOG_HP_BONUS), nullptr);
    test::TaggedActor shooter(TQ_MESSAGE_TAG_WORM);
    CBombCapacitor& cap = capacitor(X);
    cap.AddAttacker(&shooter, 1, 1);
    runOut();
    EXPECT_TRUE(cap.m_bRemoved);
    Blast.Effects = nullptr;
    CBombCapacitor& bare = capacitor(X);
    bare.AddAttacker(&shooter, 1, 1);
    runOut();
    EXPECT_TRUE(bare.m_bRemoved) << "nor with no effects at all";
}

TEST_F(Capacitor, AResetCapacitorIsATargetAgain)
{
    test::TaggedActor shooter(TQ_MESSAGE_TAG_WORM);
    CBombCapacitor& cap = capacitor(X);
    cap.AddAttacker(&shooter, 1, 1);
    levelFrame(cap);
    ASSERT_EQ(cap.m_autoAimMask, 0);
    // The explosion has cleared the mask; Reset alone has to bring it back, with no activation in
    // between.
    cap.Reset();
    EXPECT_EQ(cap.m_autoAimMask, -1);
}

// The rotation quaternion's z part for a turn about the z axis.
float turnOf(AnimObject2D& sprite)
{
    // A turn by a has z = sin(a / 2), hence the doubling: an angle of 2 gives z = sin(1) = 0.841,
    // and 2 * asin(0.841) is 2 again, with the sign kept. It holds for turns between -pi and pi,
    // which covers the tables below.
    return 2.0f * std::asin(sprite.GetRenderFX()->m_rotation.Z);
}

TEST_F(Capacitor, TheCapacitorTurnsByRadiansAndTheLightningByPositiveDegrees)
{
    // The field is taken as whole radians. -1 means unset and gives 0, while -2 is a real angle.
    const struct
    {
        int field;
        float angle;
    } capacitors[] = {{-1, 0.0f}, {2, 2.0f}, {0, 0.0f}, {-2, -2.0f}};
    for (const auto& c : capacitors) {
        CBombCapacitor& cap = capacitor(X, -1, c.field);
        EXPECT_FLOAT_EQ(cap.m_fAngle, c.angle) << c.field;
        EXPECT_NEAR(turnOf(cap), c.angle, 1e-4f) << c.field;
    }
    // Here the field is in degrees and the negative values give 0. For 30 the angle is 30 * pi /
    // 180 = 0.5236.
    const struct
    {
        int field;
        float angle;
    } bolts[] = {{-30, 0.0f}, {-1, 0.0f}, {0, 0.0f}, {30, 0.5235988f}, {90, 1.5707963f}};
    for (const auto& c : bolts) {
        std::vector<short> fields = record(CElectLightening::CLASS_ID, X, Y);
        fields[CElectLightening::RECORD_ANGLE] = static_cast<short>(c.field);
        auto bolt = make<CElectLightening>(fields);
        ASSERT_TRUE(bolt);
        EXPECT_NEAR(bolt->m_fAngle, c.angle, 1e-6f) << c.field;
        levelActivate(*bolt);
        bolt->Draw();
        EXPECT_NEAR(turnOf(*bolt), c.angle, 1e-4f) << c.field;
    }
}

TEST_F(Capacitor, ALightningShowsOneOfItsFourAnimationsAndNothingMovesIt)
{
    test::TaggedActor shooter(TQ_MESSAGE_TAG_WORM);
    std::vector<int> seen(CElectLightening::ANIM_COUNT, 0);
    // The animation is picked when the bolt is made, so many bolts are needed to see each one.
    // With even, independent picks the chance of missing one in 40 is about 4 * 0.75^40, or 4 in
    // 100000.
    for (int i = 0; i < 40; ++i) {
        std::vector<short> fields = record(CElectLightening::CLASS_ID, X, Y);
        fields[CElectLightening::RECORD_ANGLE] = 45;
        auto bolt = make<CElectLightening>(fields);
        ASSERT_TRUE(bolt);
        ASSERT_GE(bolt->m_nAnim, 0);
        ASSERT_LT(bolt->m_nAnim, CElectLightening::ANIM_COUNT);
        ++seen[static_cast<size_t>(bolt->m_nAnim)];
        EXPECT_EQ(bolt->m_autoAimMask, 0);
        EXPECT_EQ(bolt->GetType(), 0);
        levelActivate(*bolt);
        EXPECT_EQ(bolt->m_curAnim, bolt->m_nAnim);
        EXPECT_TRUE(bolt->m_visible);
        bolt->AddAttacker(&shooter, 1000, 1);
        for (int f = 0; f < 10; ++f)
            levelFrame(*bolt);
        EXPECT_TRUE(bolt->m_bActive);
        EXPECT_FALSE(bolt->m_bRemoved);
        EXPECT_EQ(bolt->m_curAnim, bolt->m_nAnim) << "hits change nothing";
        EXPECT_EQ(bolt->m_pos.X, static_cast<float>(X));
    }
    for (int n : seen)
        EXPECT_GT(n, 0) << "each of the four comes up";
}

TEST_F(Capacitor, SpritesWithoutTheirAnimationsDoNotLoad)
{
    // Overwrites the files from SetUp with one animation too few: one of two for the capacitor,
    // three of four for the bolt.
    writeClassSprite(CAPACITOR_SPRITE, test::framesSprite("cap.bmp", 1, CAPACITOR_BOX, {{0, 0}}));
    writeClassSprite(LIGHTNING_SPRITE,
                     test::framesSprite("bolt.bmp", 1, {-10, -100, 10, 0}, std::vector<std::vector<int>>(3, {0, 0})));
    CBombCapacitor cap;
    // Either step may refuse, and LoadRes is asked only if Init succeeded. The bolt below has to
    // fail in Init already.
    EXPECT_FALSE(cap.Init(capacitorRecord(X).data()) && cap.LoadRes());
    CElectLightening bolt;
    EXPECT_FALSE(bolt.Init(record(CElectLightening::CLASS_ID, X, Y).data()));
}

} // namespace capacitor_test
