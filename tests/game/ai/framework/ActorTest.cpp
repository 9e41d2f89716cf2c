/*
 * Tests the state an actor keeps by itself: motion, attacks and hit points, scoring, the level
 * record, triggers, and its life cycle from Init() to Reset() and copying. Most cases build a bare
 * TaggedActor without a sprite, change it through its methods or fields and read the result back.
 * Two chains cross several methods. AddAttacker() records who struck, and SetHP() uses that record
 * at zero hit points to credit a player on the current level. ReadParams() turns the level's array
 * of shorts into spawn state, and the class id read there picks the sprite file.
 */
#include "ai/framework/ActorSprites.h"
#include "ai/framework/CActor.h"
#include "ai/framework/CMySoundManager.h"
#include "ai/framework/triggers/CTrigger.h"

#include "HeapUsage.h"
#include "game/ai/framework/ActorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace {

using test::FakeLevel;
using test::HeroActor;
using test::TaggedActor;

// ---- motion ----------------------------------------------------------------

struct MotionCase
{
    const char* what;
    // Speeds are in pixels per second and the acceleration in pixels per second squared, while the
    // time step is in milliseconds.
    float v, a, low, high, ms;
    // What is expected after the step: the final speed, and the distance covered from the start.
    float endV, moved;
};

// Names each case by what it shows.
std::ostream& operator<<(std::ostream& os, const MotionCase& c)
{
    return os << c.what;
}

class ActorMotion : public testing::TestWithParam<MotionCase>
{
};

// The same case on both axes: the axes use their own limits.
TEST_P(ActorMotion, IntegratesWithinTheLimits)
{
    const MotionCase& c = GetParam();
    TaggedActor actor;
    actor.SetPosition(100.0f, -50.0f, 3.0f);
    actor.SetV(c.v, c.v);
    actor.SetA(c.a, c.a);
    // The left and top edges hold the lower limits for x and y, the right and bottom edges the
    // upper ones.
    actor.m_vLimit = vuz::core::rect<float>(c.low, c.low, c.high, c.high);
    actor.UpdatePosition(c.ms);
    EXPECT_FLOAT_EQ(actor.GetV().X, c.endV) << c.what;
    EXPECT_FLOAT_EQ(actor.GetV().Y, c.endV) << c.what;
    EXPECT_FLOAT_EQ(actor.m_pos.X, 100.0f + c.moved) << c.what;
    EXPECT_FLOAT_EQ(actor.m_pos.Y, -50.0f + c.moved) << c.what;
    EXPECT_EQ(actor.m_pos.Z, 0.0f) << "moves go through SetPosition(x, y, 0)";
}

// The distance follows v * t + a * t * t / 2 as long as no limit is met: 10 * 0.1 + 100 * 0.01 / 2
// = 1.5. A starting speed outside the limits is clamped before anything else. The braking case
// therefore starts from 100, not 300: 100 - 2000 * 0.05 = 0, over 100 * 0.05 - 2000 * 0.0025 / 2 =
// 2.5 px.
INSTANTIATE_TEST_SUITE_P(
    Table, ActorMotion,
    testing::Values(
        // 0 to 100 in 0.1 s, then 0.1 s at 100: 5 + 10 px.
        MotionCase{"accelerates into the upper limit", 0.0f, 1000.0f, -100.0f, 100.0f, 200.0f, 100.0f, 15.0f},
        MotionCase{"decelerates into the lower limit", 0.0f, -1000.0f, -100.0f, 100.0f, 200.0f, -100.0f, -15.0f},
        MotionCase{"a speed above the limit is held first", 300.0f, 0.0f, -100.0f, 100.0f, 500.0f, 100.0f, 50.0f},
        MotionCase{"a speed below the limit is held first", -300.0f, 0.0f, -100.0f, 100.0f, 500.0f, -100.0f, -50.0f},
        MotionCase{"held speed then pushed on at the limit", 300.0f, 50.0f, -100.0f, 100.0f, 100.0f, 100.0f, 10.0f},
        MotionCase{"within the limits", 10.0f, 100.0f, -100.0f, 100.0f, 100.0f, 20.0f, 1.5f},
        MotionCase{"braking back inside the limits", 300.0f, -2000.0f, -100.0f, 100.0f, 50.0f, 0.0f, 2.5f},
        MotionCase{"default limits", 0.0f, 0.0f, -50000.0f, 50000.0f, 60.0f, 0.0f, 0.0f}));

TEST(Actor, VelocityLimitsStartWide)
{
    TaggedActor actor;
    EXPECT_EQ(actor.m_vLimit, vuz::core::rect<float>(-50000.0f, -50000.0f, 50000.0f, 50000.0f));
    actor.m_vLimit = vuz::core::rect<float>(0.0f, 0.0f, 1.0f, 1.0f);
    actor.ResetVLimit();
    EXPECT_EQ(actor.m_vLimit, vuz::core::rect<float>(-50000.0f, -50000.0f, 50000.0f, 50000.0f));
}

// ---- attacks and hit points --------------------------------------------------

class ActorFrames : public test::ActorFrameTest
{
};

// Only one attack is kept, at index 0. A new one replaces it if its damage is at least as high, so
// 3 after 5 is ignored and a second 5 wins.
TEST_F(ActorFrames, TheStrongestAttackOfTheIntervalIsKeptUntilTheNextUpdate)
{
    TaggedActor victim, first, second;
    victim.AddAttacker(&first, 5, 1);
    victim.AddAttacker(&second, 3, 2);
    EXPECT_EQ(victim.GetAttackerInfo(0).attacker, &first);
    EXPECT_EQ(victim.GetAttackerInfo(0).damage, 5);

    // Of equal ones the later.
    AttackerInfo equal;
    equal.attacker = &second;
    equal.damage = 5;
    equal.kind = 4;
    victim.AddAttacker(equal);
    EXPECT_EQ(victim.GetAttackerInfo(0).attacker, &second);
    EXPECT_EQ(victim.GetAttackerInfo(0).kind, 4);
    EXPECT_TRUE(victim.HasAttacker());

    // An inactive actor keeps its record; an update of an active one ends it.
    setFrame(16);
    victim.Update();
    EXPECT_TRUE(victim.HasAttacker());
    // A fresh attack is added after the activation, so the update that follows is sure to have a
    // record to clear.
    victim.Activate();
    victim.AddAttacker(&first, 7, 1);
    victim.Update();
    EXPECT_FALSE(victim.HasAttacker());
    EXPECT_EQ(victim.GetAttackerInfo(0).attacker, nullptr);
    EXPECT_EQ(victim.GetAttackerInfo(0).damage, 0);
    EXPECT_EQ(victim.GetAttackerInfo(0).kind, -1);

    // With nothing recorded any attack is taken, however weak.
    victim.AddAttacker(&second, -2, 0);
    EXPECT_EQ(victim.GetAttackerInfo(0).attacker, &second);
}

TEST(Actor, HitPointsStayWithinZeroAndTheMaximum)
{
    TaggedActor actor;
    EXPECT_EQ(actor.GetMaxHP(), 500);
    const struct
    {
        // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int
        // and cannot simply be negated.
        int set, stored;
    } cases[] = {{1000, 500}, {500, 500}, {499, 499}, {1, 1}, {0, 0}, {-3, 0}, {-2147483647 - 1, 0}};
    for (const auto& c : cases) {
        actor.SetHP(c.set);
        EXPECT_EQ(actor.GetHP(), c.stored) << c.set;
        EXPECT_EQ(actor.IsDead(), c.stored == 0) << c.set;
    }
    actor.SetHP(10);
    // 10 + 2147483647 overflows an int, so the sum has to be limited before it is formed.
    actor.AddHP(2147483647);
    EXPECT_EQ(actor.GetHP(), 500) << "a huge gift fills up, it does not wrap";
    // One such decrease from 500 still fits an int; a second one would not if the first had left a
    // negative value. The result must be clamped each time.
    actor.DecreaseHP(2147483647);
    actor.DecreaseHP(2147483647);
    EXPECT_EQ(actor.GetHP(), 0);
    // Zero is the smallest change allowed, and it does not revive a dead actor.
    actor.AddHP(0);
    EXPECT_EQ(actor.GetHP(), 0);
}

// These need a build with assertions enabled. The expected text repeats the asserted expressions,
// so renaming those parameters breaks the test. Each statement runs in a child process, which
// leaves the actor here untouched.
TEST(ActorDeathTest, NegativeHitPointChangesAreProgrammingErrors)
{
    TaggedActor actor;
    EXPECT_DEATH(actor.AddHP(-1), "Assertion `hpIncrease >= 0' failed");
    EXPECT_DEATH(actor.DecreaseHP(-1), "Assertion `hpDecrease >= 0' failed");
}

TEST(Actor, OnlyAHerosKillScoresForItsPlayer)
{
    // Creating the level is enough for the actors to report to it; nothing is passed to them.
    FakeLevel level;
    // Both are heroes by class, but the second carries another type tag, and the tag decides
    // whether a kill scores.
    HeroActor hero(1), flyingHero(0, TQ_MESSAGE_TAG_FLY_WORM);
    TaggedActor dog;

    TaggedActor victim;
    victim.m_classId = 13;
    victim.m_killScore = 250;
    // The score goes to the recorded attacker, so this must come before the hit points reach zero.
    victim.AddAttacker(&hero, 10, 0);
    victim.SetHP(5);
    EXPECT_TRUE(level.Scores.empty()) << "not yet dead";
    victim.SetHP(0);
    ASSERT_EQ(level.Scores.size(), 1u);
    EXPECT_EQ(level.Scores[0].player, 1);
    EXPECT_EQ(level.Scores[0].value, 250);
    ASSERT_EQ(level.Kills.size(), 1u);
    EXPECT_EQ(level.Kills[0].player, 1);
    EXPECT_EQ(level.Kills[0].classId, 13);
    EXPECT_EQ(level.Kills[0].value, 1);
    // Every such call scores again, until the actor is out of play.
    victim.DecreaseHP(1);
    EXPECT_EQ(level.Scores.size(), 2u);
    EXPECT_EQ(level.Kills.size(), 2u);
    victim.m_bRemoved = true;
    victim.SetHP(0);
    EXPECT_EQ(level.Scores.size(), 2u);

    // A kill worth nothing adds 0 and counts no kill.
    TaggedActor worthless;
    worthless.AddAttacker(&hero, 10, 0);
    worthless.SetHP(0);
    ASSERT_EQ(level.Scores.size(), 3u);
    EXPECT_EQ(level.Scores[2].value, 0);
    EXPECT_EQ(level.Kills.size(), 2u);

    // Other attackers, even other heroes, score nothing.
    for (CActor* attacker : {static_cast<CActor*>(&flyingHero), static_cast<CActor*>(&dog)}) {
        TaggedActor other;
        other.m_killScore = 100;
        other.AddAttacker(attacker, 10, 0);
        other.SetHP(0);
    }
    EXPECT_EQ(level.Scores.size(), 3u);
    EXPECT_EQ(level.Kills.size(), 2u);
}

TEST(Actor, AutoAimTakesOneBitPerWeaponKind)
{
    TaggedActor actor;
    // A new actor has the bits of all these kinds set, so it can be aimed at with any of them.
    for (int kind : {0, 1, 2, 31})
        EXPECT_TRUE(actor.IsAutoAimingTarget(kind)) << kind;
    // Bits 1 and 31. Kinds outside 0 to 31 have to be refused before the shift, which C++ leaves
    // undefined for them. On a processor that uses just the low five bits, -1 would act as 31 and
    // wrongly find its bit set.
    actor.m_autoAimMask = 0x80000002;
    const struct
    {
        int kind;
        bool target;
    } cases[] = {{0, false}, {1, true}, {2, false}, {31, true}, {32, false}, {-1, false}, {1000, false}};
    for (const auto& c : cases)
        EXPECT_EQ(actor.IsAutoAimingTarget(c.kind), c.target) << c.kind;
}

// ---- the level record ---------------------------------------------------------

struct Record
{
    Record()
    {
        // Fields a test does not set hold -1, while the trigger count is 0 so that no ids are read
        // by accident.
        for (short& field : fields)
            field = -1;
        fields[CActor::RECORD_BANDED_TRIGGERS] = 0;
    }
    short fields[CActor::RECORD_FIELD_COUNT];
};

TEST(Actor, ReadsWhatEveryActorNeedsFromItsRecord)
{
    Record record;
    record.fields[CActor::RECORD_CLASS_ID] = 13;
    record.fields[CActor::RECORD_ID] = 42;
    // As a short this is -32768. The position is widened as unsigned, which gives 32768; a plain
    // conversion would put the actor left of the level.
    record.fields[CActor::RECORD_POSX] = static_cast<short>(0x8000);
    record.fields[CActor::RECORD_POSY] = static_cast<short>(0xFFFF);
    record.fields[CActor::RECORD_EX_FLAGS] = static_cast<short>(0x8031);
    record.fields[CActor::RECORD_FRAME_ID] = 3;
    record.fields[CActor::RECORD_HP_ID] = 77;
    record.fields[CActor::RECORD_POSZ] = -5;
    record.fields[CActor::RECORD_KILLSCORE] = -20;
    record.fields[CActor::RECORD_BANDED_TRIGGERS] = 3;
    // Trigger ids begin at field 68. The repeated 9 is dropped, and the order in which ids first
    // appear is kept.
    record.fields[68] = 9;
    record.fields[69] = 4;
    record.fields[70] = 9;
    // The last field of the record; it shows that the copy in m_params reaches to the end.
    record.fields[127] = 1234;

    TaggedActor actor;
    actor.ReadParams(record.fields);
    EXPECT_EQ(std::memcmp(actor.m_params, record.fields, sizeof record.fields), 0);
    EXPECT_EQ(actor.m_classId, 13);
    EXPECT_EQ(actor.m_id, 42);
    // Unsigned: beyond 32767 rather than negative.
    EXPECT_EQ(actor.m_spawnPos.X, 32768.0f);
    EXPECT_EQ(actor.m_spawnPos.Y, 65535.0f);
    EXPECT_EQ(actor.m_pos.X, 32768.0f);
    EXPECT_EQ(actor.m_pos.Y, 65535.0f);
    EXPECT_EQ(actor.GetActorSysFlag(), 0x8031);
    // The static form reads the flags straight from a record, before any actor has read it.
    // Neither form may extend the sign, which would turn 0x8031 into a negative number.
    EXPECT_EQ(CActor::GetActorSysFlag(record.fields), 0x8031);
    EXPECT_EQ(actor.m_spawnAnim, 3);
    EXPECT_EQ(actor.m_spawnFrame, 3);
    EXPECT_TRUE(actor.m_spawnFaceRight);
    EXPECT_EQ(actor.m_posZ, -5.0f);
    // Negative kill scores become 0, whereas the Z value above keeps its sign.
    EXPECT_EQ(actor.m_killScore, 0);
    ASSERT_EQ(actor.m_bandTriggerIds.size(), 2u) << "each id once";
    EXPECT_EQ(actor.m_bandTriggerIds[0], 9);
    EXPECT_EQ(actor.m_bandTriggerIds[1], 4);
    EXPECT_EQ(actor.GetMaxHP(), 500) << "the record's HP only when the class left 0";

    TaggedActor fromRecord;
    // A maximum of 0 means the class set none of its own; the record's value, 77, is then used
    // directly.
    fromRecord.m_maxHP = 0;
    fromRecord.ReadParams(record.fields);
    EXPECT_EQ(fromRecord.GetMaxHP(), 77);
}

TEST(Actor, ABandedTriggerCountPastTheRecordReadsOnlyItsIds)
{
    Record record;
    record.fields[CActor::RECORD_BANDED_TRIGGERS] = 32000;
    // Each field holds its own index, so all ids differ and the removal of duplicates cannot hide
    // one that was missed.
    for (int i = 68; i < CActor::RECORD_FIELD_COUNT; ++i)
        record.fields[i] = static_cast<short>(i);
    TaggedActor actor;
    actor.ReadParams(record.fields);
    // Fields 68 to 127 make 60 ids. A count of 32000 must be cut to that, or the loop would read
    // beyond the array.
    ASSERT_EQ(actor.m_bandTriggerIds.size(), 60u);
    EXPECT_EQ(actor.m_bandTriggerIds[59], 127);

    record.fields[CActor::RECORD_BANDED_TRIGGERS] = -4;
    TaggedActor none;
    none.ReadParams(record.fields);
    EXPECT_EQ(none.m_bandTriggerIds.size(), 0u);
}

// The lookup has two steps, class to sprite id and sprite id to file name. Several classes may
// share a file, as 16 and 19 do, and a class without a sprite must come out as a null name rather
// than a wrong one.
TEST(Actor, EachClassLoadsTheSpriteOfItsKind)
{
    const struct
    {
        int classId;
        const char* file;
    } cases[] = {
        {1, "data/2d/qel.bsprite"},
        {13, "data/2d/lv_scrapvale/dog.bsprite"},
        {16, "data/2d/lv02/space.bsprite"},
        {19, "data/2d/lv02/space.bsprite"},
        {89, "data/2d/lv05/lab_elements.bsprite"},
        {129, "data/2d/lv_common/dummy_object.bsprite"},
        {131, "data/2d/qel_shoot_effect.bsprite"},
        {147, "data/2d/level_end/rock.bsprite"},
        {0, nullptr},
        {15, nullptr},
        {148, nullptr},
        {-3, nullptr},
    };
    for (const auto& c : cases) {
        const char* file = GetSpriteName(GetClassSpriteID(c.classId));
        if (c.file)
            EXPECT_STREQ(file, c.file) << c.classId;
        else
            EXPECT_EQ(file, nullptr) << c.classId;
    }
    // A sprite id beyond the table gives null as well, so the second step checks its own range.
    EXPECT_EQ(GetSpriteName(100000), nullptr);
}

TEST(Actor, ClassesWithoutASpriteFileCannotBeLoaded)
{
    for (int classId : {0, 15, -1, 148, 30000}) {
        TaggedActor actor;
        actor.m_classId = classId;
        // The failure is reported by the return value alone, and the sprite pointer stays null.
        EXPECT_FALSE(actor.LoadRes()) << classId;
        EXPECT_EQ(actor.m_pSprite, nullptr);
    }
}

// Ids and trigger objects are kept in separate lists. Trigger a is accepted below although its id
// 5 is already in the list of ids.
TEST(Actor, TriggersAreBoundOncePerId)
{
    TaggedActor actor;
    for (int id : {5, 6, 5, 7})
        actor.BandTriggerID(id);
    actor.UnBandTriggerID(6);
    actor.UnBandTriggerID(99);
    ASSERT_EQ(actor.m_bandTriggerIds.size(), 2u);
    EXPECT_EQ(actor.m_bandTriggerIds[0], 5);
    EXPECT_EQ(actor.m_bandTriggerIds[1], 7);

    CTrigger a, sameId, b;
    a.m_id = 5;
    sameId.m_id = 5;
    b.m_id = 8;
    actor.BandTrigger(&a);
    // Duplicates are told by id, not by address: this other object with id 5 is ignored and the
    // first one stays.
    actor.BandTrigger(&sameId);
    actor.BandTrigger(&b);
    actor.BandTrigger(nullptr);
    ASSERT_EQ(actor.m_bandTriggers.size(), 2u);
    EXPECT_EQ(actor.m_bandTriggers[1], &b);
    // UnBandTrigger() takes an index into the list, not a trigger id. Two entries are bound, so
    // -1, 2 and 7 are all out of range.
    for (int index : {-1, 2, 7})
        actor.UnBandTrigger(index);
    EXPECT_EQ(actor.m_bandTriggers.size(), 2u);
    actor.UnBandTrigger(0);
    ASSERT_EQ(actor.m_bandTriggers.size(), 1u);
    // Later entries move down after a removal, so indexes held from before no longer fit.
    EXPECT_EQ(actor.m_bandTriggers[0], &b);
}

// ---- life cycle -----------------------------------------------------------------

TEST(Actor, ResetStartsARoundWithoutMovingTheActor)
{
    TaggedActor actor, holder;
    actor.SetPosition(40.0f, 50.0f, 0.0f);
    // Every value is moved off its starting state first, so the test can tell what Reset()
    // restores from what it leaves alone: position, active flag and facing.
    actor.m_bActive = true;
    actor.SetFace2(false);
    actor.SetHP(3);
    actor.m_hurt = 4;
    actor.SetFlag(0x12);
    actor.m_bActivateArmed = false;
    actor.m_bOnLinePhysics = true;
    actor.m_bRemoved = true;
    actor.m_boundActor = &holder;
    actor.SetV(1.0f, 2.0f);
    actor.SetA(3.0f, 4.0f);

    actor.Reset();
    EXPECT_EQ(actor.GetHP(), 500);
    EXPECT_EQ(actor.m_hurt, 0);
    EXPECT_EQ(actor.m_flags, 0);
    EXPECT_TRUE(actor.m_bActivateArmed);
    EXPECT_FALSE(actor.m_bOnLinePhysics);
    EXPECT_FALSE(actor.m_bRemoved);
    EXPECT_EQ(actor.m_boundActor, nullptr);
    EXPECT_EQ(actor.GetV(), vuz::core::vector2df(0.0f, 0.0f));
    EXPECT_EQ(actor.GetA(), vuz::core::vector2df(0.0f, 0.0f));
    EXPECT_EQ(actor.m_pos.X, 40.0f);
    EXPECT_TRUE(actor.m_bActive);
    EXPECT_FALSE(actor.IsFace2Right());
    EXPECT_EQ(actor.m_drawFlags, 1) << "the sprite keeps its mirroring";
}

TEST(Actor, FacingReplacesTheSpritesMirroring)
{
    TaggedActor actor;
    // The 2 is gone after SetFace2(): the draw flags are overwritten as a whole, so other flags
    // have to be set after the facing.
    actor.m_drawFlags = 2;
    actor.SetFace2(true);
    EXPECT_TRUE(actor.IsFace2Right());
    EXPECT_EQ(actor.m_drawFlags, 0);
    actor.SetFace2(false, true);
    EXPECT_EQ(actor.m_drawFlags, 1);

    actor.SetFlag(0x5);
    actor.CleanFlag(0x4);
    EXPECT_TRUE(actor.IsFlagSet(0x1));
    EXPECT_FALSE(actor.IsFlagSet(0x4));
    actor.CleanAllFlag();
    EXPECT_EQ(actor.m_flags, 0);
}

// Classes whose own Init runs the base's again, as their constructors call it.
class ReInitActor : public TaggedActor
{
public:
    // In a constructor a virtual call reaches the version of the class being built, here Init()
    // below, and no further derived one.
    ReInitActor() { Init(); }
    bool Init() override { return CActor::Init(); }
};

// Init() creates the sound manager each time it runs, so a repeated call has to free or reuse the
// earlier one. Repeating it 100 times makes even a small leak visible.
TEST(Actor, RunningTheBaseInitAgainLeaksNothing)
{
    {
        // Takes up any memory that is allocated once on first use, before the measurement starts.
        ReInitActor warmUp;
    }
    const long long before = test::heapBytesInUse();
    for (int i = 0; i < 100; ++i) {
        ReInitActor actor;
        EXPECT_NE(actor.m_soundManager, nullptr);
    }
    EXPECT_EQ(test::heapBytesInUse(), before);
}

TEST(Actor, ACopyTakesTheStateButNotTheSoundsOrTheBody)
{
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    TaggedActor source(TQ_MESSAGE_TAG_RAVEN);
    source.m_id = 12;
    source.m_params[40] = 6;
    source.SetHP(80);
    source.SetV(3.0f, 4.0f);
    source.BandTriggerID(2);
    source.InitActorColBox();
    source.CreatePhysics(&world);

    // The source is in the physics world at this point. The copy must not share its body, since
    // destroying one actor's physics would leave the other with a dangling pointer.
    CActor copy(source);
    EXPECT_EQ(copy.GetType(), TQ_MESSAGE_TAG_RAVEN);
    EXPECT_EQ(copy.m_id, 12);
    EXPECT_EQ(copy.m_params[40], 6);
    EXPECT_EQ(copy.GetHP(), 80);
    EXPECT_EQ(copy.GetV(), source.GetV());
    EXPECT_EQ(copy.m_bandTriggerIds.size(), 1u);
    EXPECT_EQ(copy.m_body, nullptr);
    EXPECT_EQ(copy.m_shape, nullptr);
    ASSERT_NE(copy.m_soundManager, nullptr);
    // Sharing the sound manager would make one actor stop and forget the other's sounds.
    EXPECT_NE(copy.m_soundManager, source.m_soundManager);
    EXPECT_TRUE(copy.m_soundManager->GetSounds().empty());
    // Each deletes its own shape definition.
    ASSERT_NE(copy.m_shapeDef, nullptr);
    // The definition is duplicated with its contents, radius 20 included; with a shared pointer it
    // would be deleted twice.
    EXPECT_NE(copy.m_shapeDef, source.m_shapeDef);
    EXPECT_EQ(static_cast<b2CircleDef*>(copy.m_shapeDef)->radius, 20.0f);
    source.DestroyPhysics(&world);
}

} // namespace
