// The arena pillar: its HP from the tuning, the damage its animations show
// in even steps, its death switching off its banded triggers for good, its
// shape, and the push-out from level geometry alone.

#include "ai/framework/CActorInitState.h"
#include "ai/framework/triggers/CTrigger.h"

#include "ArenaTestSupport.h"

namespace {

using test::ArenaTest;

class SkarnixPillar : public ArenaTest
{
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        Attacker.m_type = TQ_MESSAGE_TAG_ANY_ENEMY;
    }

    // A pillar of the max HP over a sprite of `anims` damage animations.
    CSkarnixPillar* pillarOf(int maxHP, int anims)
    {
        lua_tinker::dostring(L, ("PILLAR_HP = " + std::to_string(maxHP)).c_str());
        replaceSprite(test::ARENA_PILLAR_SPRITE, test::arenaBoxSprite("pillar.bmp", test::ARENA_PILLAR_BOX, anims));
        return place<CSkarnixPillar>(300, 400);
    }

    // A fire ball reaching it, seen by its next update.
    void hit(CSkarnixPillar& pillar, int damage)
    {
        pillar.AddAttacker(&Attacker, damage, 2);
        frame(pillar);
    }

    // A trigger switched on that a reset switches on again.
    CTrigger& bandedTrigger(CSkarnixPillar& pillar, int id)
    {
        Triggers.emplace_back(new CTrigger(vuz::core::rect<int>(0, 0, 10, 10)));
        CTrigger& trigger = *Triggers.back();
        trigger.m_id = id;
        trigger.m_bResettable = true;
        trigger.SetActive(true);
        pillar.BandTrigger(&trigger);
        return trigger;
    }

    test::TaggedActor Attacker;
    std::vector<std::unique_ptr<CTrigger>> Triggers;
};

TEST_F(SkarnixPillar, ItIsAnAnyEnemyOfTheTunedMaxHPInTheFrameworkState)
{
    CSkarnixPillar* pillar = place<CSkarnixPillar>(300, 400);
    EXPECT_EQ(pillar->GetType(), TQ_MESSAGE_TAG_ANY_ENEMY);
    EXPECT_EQ(pillar->m_classId, +CSkarnixPillar::CLASS_ID);
    EXPECT_EQ(pillar->GetMaxHP(), 100);
    EXPECT_EQ(pillar->GetHP(), 100);
    EXPECT_TRUE(pillar->m_playing);
    EXPECT_TRUE(pillar->HasCollision());
    EXPECT_EQ(pillar->GetCurrentState(), CActorInitState::GetSingletonPtr());
    EXPECT_EQ(pillar->m_curAnim, 0);

    // Every refresh reads the tuning anew and heals it.
    pillar->DecreaseHP(30);
    lua_tinker::dostring(L, "PILLAR_HP = 80");
    pillar->RefreshLua();
    EXPECT_EQ(pillar->GetMaxHP(), 80);
    EXPECT_EQ(pillar->GetHP(), 80);
}

TEST_F(SkarnixPillar, HitsShowTheDamageStepCrossedAndTheLastOneKillsItForGood)
{
    CSkarnixPillar* pillar = pillarOf(100, 5);
    CTrigger& first = bandedTrigger(*pillar, 7);
    CTrigger& second = bandedTrigger(*pillar, 8);
    for (int i = 0; i < 5; ++i)
        frame(*pillar);
    const struct
    {
        int damage, hp, anim;
        bool restarted, dead;
    } cases[] = {
        {10, 90, 0, true, false}, // 100 / 25 = 4, 90 / 25 = 3
        {40, 50, 2, true, false},
        {26, 24, 3, true, false},
        {24, 0, 3, false, true}, // 24 / 25 = 0 / 25: no step crossed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        const float before = pillar->m_animTime;
        hit(*pillar, c.damage);
        EXPECT_EQ(pillar->GetHP(), c.hp);
        EXPECT_EQ(pillar->m_curAnim, c.anim);
        EXPECT_EQ(pillar->m_loops, -1);
        // Started over, or left as it was (a dead pillar's clock stops).
        EXPECT_EQ(pillar->m_animTime, c.restarted ? static_cast<float>(FRAME_MS) : before);
        EXPECT_EQ(pillar->IsDead(), c.dead);
        EXPECT_EQ(pillar->m_bRemoved, c.dead);
        EXPECT_EQ(pillar->m_playing, !c.dead);
        for (CTrigger* trigger : {&first, &second}) {
            EXPECT_EQ(trigger->m_bActive, !c.dead);
            EXPECT_EQ(trigger->m_bResettable, !c.dead);
        }
    }

    // No reset brings it back: it stays removed and out of play.
    pillar->Reset();
    EXPECT_TRUE(pillar->m_bRemoved);
    EXPECT_EQ(pillar->GetHP(), 0);
    pillar->InActivate();
    EXPECT_FALSE(pillar->CheckActivate(300.0f, 400.0f));
    EXPECT_TRUE(pillar->CheckInActivate(300.0f, 400.0f));
}

TEST_F(SkarnixPillar, APillarThatNeverDiesKeepsItsTriggersAndAResetHealsIt)
{
    CSkarnixPillar* pillar = pillarOf(100, 5);
    CTrigger& trigger = bandedTrigger(*pillar, 3);
    for (int damage : {30, 30, 39}) {
        hit(*pillar, damage);
        EXPECT_TRUE(trigger.m_bActive);
        EXPECT_TRUE(trigger.m_bResettable);
    }
    EXPECT_EQ(pillar->GetHP(), 1);
    EXPECT_EQ(pillar->m_curAnim, 3);
    EXPECT_FALSE(pillar->m_bRemoved);
    frame(*pillar);
    EXPECT_TRUE(trigger.m_bActive) << "no attacker, no damage";

    pillar->Reset();
    EXPECT_EQ(pillar->GetHP(), 100);
    EXPECT_FALSE(pillar->m_bRemoved);
}

TEST_F(SkarnixPillar, ASpriteOfTooFewAnimationsOrTooLittleHPStillGetsAStepOfOne)
{
    const struct
    {
        const char* what;
        int maxHP, anims;
        std::vector<int> hits, anim;
    } cases[] = {
        // 100 / 0: a step of 100; the one animation stays.
        {"one animation", 100, 1, {30, 70}, {0, 0}},
        // 3 / 4 = 0: a step of 1, each HP a step.
        {"less HP than steps", 3, 5, {1, 1, 1}, {2, 3, 4}},
        // A step of 1 over 7 HP: the first steps lie before the first picture.
        {"more steps than pictures", 7, 5, {2, 2, 1, 2}, {0, 1, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSkarnixPillar* pillar = pillarOf(c.maxHP, c.anims);
        for (size_t i = 0; i < c.hits.size(); ++i) {
            hit(*pillar, c.hits[i]);
            EXPECT_EQ(pillar->m_curAnim, c.anim[i]) << "hit " << i;
        }
        EXPECT_TRUE(pillar->m_bRemoved);
    }
}

TEST_F(SkarnixPillar, ItsShapeIsItsBoxWidenedLeftAndRaisedByAThirdOnABodyOfItsOwn)
{
    CSkarnixPillar* pillar = place<CSkarnixPillar>(300, 400);
    ASSERT_NE(pillar->m_body, nullptr);
    ASSERT_NE(pillar->m_shape, nullptr);
    EXPECT_EQ(pillar->m_body->GetUserData(), pillar);
    EXPECT_EQ(pillar->m_body->GetPosition().x, 300.0f);
    EXPECT_EQ(pillar->m_body->GetPosition().y, 400.0f);
    EXPECT_TRUE(pillar->m_body->IsBullet());
    EXPECT_TRUE(pillar->m_body->IsFixedRotation());
    EXPECT_TRUE(pillar->m_body->IsAllowSleeping());
    EXPECT_EQ(pillar->m_body->GetShapeList(), pillar->m_shape);
    EXPECT_EQ(pillar->m_shape->GetNext(), nullptr);
    EXPECT_TRUE(pillar->m_shape->IsSensor());
    EXPECT_EQ(pillar->m_shape->GetFilterData().categoryBits, +CSkarnixPillar::SHAPE_CATEGORY);
    EXPECT_EQ(pillar->m_shape->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(pillar->m_shape->GetFilterData().groupIndex, 0);
    EXPECT_EQ(pillar->m_shape->GetUserData(), &pillar->m_shapeProperties);
    EXPECT_EQ(pillar->m_shapeProperties.m_owner, pillar);
    EXPECT_EQ(pillar->m_shapeProperties.m_direction, 0);
    EXPECT_EQ(pillar->m_shapeProperties.m_damage, 0);
    // Box -36, -100, 36, 0: left 2 * -36 - 36 + 17, top -100 + -100 / 3 (truncated).
    EXPECT_EQ(test::cornersOf(pillar->m_shape), test::sorted({{-91, -133}, {36, -133}, {36, 0}, {-91, 0}}));

    pillar->CreatePhysics(&World);
    EXPECT_EQ(pillar->m_body->GetShapeList()->GetNext(), nullptr) << "one body, one shape";
    pillar->DestroyPhysics(&World);
    EXPECT_EQ(pillar->m_body, nullptr);
    EXPECT_EQ(pillar->m_shape, nullptr);
}

TEST_F(SkarnixPillar, OnlyLevelGeometryPushesItOut)
{
    CSkarnixPillar* pillar = place<CSkarnixPillar>(300, 400);
    b2Shape* floor = geometry(2);
    // A body of the same category, but an actor's.
    CSkarnixPlatform* platform = place<CSkarnixPlatform>(300, 200);
    ASSERT_NE(platform->m_shape, nullptr);

    pillar->SetV(10.0f, 200.0f);
    b2ContactPoint point = touching(*pillar, platform->m_shape, 0.0f, -1.0f, -5.0f);
    pillar->CheckCollision(platform->m_shape, &point);
    EXPECT_EQ(pillar->m_pos.Y, 400.0f);

    point = touching(*pillar, floor, 0.0f, -1.0f, -5.0f, false);
    pillar->CheckCollision(floor, &point);
    EXPECT_EQ(pillar->m_pos.X, 300.0f);
    EXPECT_EQ(pillar->m_pos.Y, 395.0f);
    EXPECT_EQ(pillar->m_v.X, 10.0f);
    EXPECT_EQ(pillar->m_v.Y, 0.0f);
}

} // namespace
