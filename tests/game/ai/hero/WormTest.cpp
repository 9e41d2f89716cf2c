/*
 * Checks the worm hero one rule at a time: activation, the mailbox of messages, attacks and
 * triggers, health, lives, dragging, rebirth points and the indicator. The fixture sets a frame of
 * 60 ms and a clock at 10000 ms, and many expected numbers follow from these two. A typical test
 * puts a hero into play with Activate, sets its fields or posts attacks, and looks at the result
 * after Update, which is when the posted things take effect. Several tests swap the current state
 * for none or for a small local one, so that the outcome shows the hero's own rules.
 */
#include "ai/hero/CWorm.h"

#include "ai/framework/CMessagePool.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/hero/states/CWormState.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"

#include "game/ai/hero/HeroTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using test::TaggedActor;
using vuz::core::position2df;
using vuz::core::vector2df;

// A state that refuses every drag.
class RefusingState : public CWormState
{
public:
    // True means refusal here. CWorm::Drag then leaves the position alone but still returns true
    // itself, so its result does not tell a refused drag from a done one.
    bool DragCallBack(CActor*, float, float) override { return true; }
};

class Hero : public test::HeroFrameTest
{
protected:
    void SetUp() override
    {
        HeroFrameTest::SetUp();
        // Set after the base's own set-up so that these values are the ones that stay. At 60 ms a
        // frame, one Update pays out 30 points of health, and 50 updates make up 3000 ms.
        setFrame(60);
        // Starting at 10000 leaves room for times set a few hundred ms in the past without going
        // below zero.
        Timer->SetCurrentTime(10000);
    }

    // An active hero of the level, past its first frame.
    std::unique_ptr<CWorm> activeHero(float x = 100.0f, float y = 100.0f)
    {
        std::unique_ptr<CWorm> hero(makeHero(x, y));
        // The level's list gets a plain pointer; the returned unique_ptr owns the hero.
        Level->Players.push_back(hero.get());
        hero->Activate();
        return hero;
    }
};

TEST_F(Hero, TheTuningIsReadWithTheHitPointsMultiplied)
{
    std::unique_ptr<CWorm> hero(makeHero(0.0f, 0.0f));
    EXPECT_EQ(WORM_MAX_HP, 1000);
    EXPECT_EQ(hero->GetMaxHP(), 1000);
    EXPECT_EQ(WORM_MAX_FALL_SPEED_Y, 900) << "int keys truncate";
    EXPECT_FLOAT_EQ(WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT, 150.5f);
    // The lower corner of the speed limit carries the same 900 as the tuning value for falling, so
    // a change to that value has to show in both places.
    EXPECT_FLOAT_EQ(hero->m_vLimit.LowerRightCorner.Y, 900.0f);
    EXPECT_EQ(WORM_SHOOT_INTERVAL, 0) << "a key the table lacks reads as 0";
    EXPECT_TRUE(hero->IsCanStand()) << "counts as standing until the first updates";
    EXPECT_EQ(hero->m_groundFlags, 2);
    EXPECT_EQ(hero->m_lives, 9);
    EXPECT_EQ(hero->GetType(), TQ_MESSAGE_TAG_WORM);
    EXPECT_EQ(CWorm::CastPointer(hero.get()), hero.get());
}

TEST_F(Hero, AnotherActorsMachineIsNotAHero)
{
    // The threadsafe style runs the test binary again for the dying part instead of carrying on
    // from a plain fork, so the lines before the death check run twice.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    // The second argument is a pattern matched against the error output, so dying is not enough:
    // the message has to contain "false".
    EXPECT_DEATH(CWorm::CastPointer(&dog), "false");
}

TEST_F(Hero, ActivationBringsItIntoPlayAsItsMainPlayer)
{
    // This hero takes the first place in the list, so the index 1 expected below cannot be a
    // default of 0.
    std::unique_ptr<CWorm> other(makeHero(0.0f, 0.0f));
    Level->Players.push_back(other.get());
    std::unique_ptr<CWorm> hero(makeHero(10.0f, 20.0f));
    Level->Players.push_back(hero.get());
    // Damage left from before must be gone after activation, or the hero would lose health in its
    // first updates.
    hero->m_pendingDamage = 30;
    hero->Activate();
    EXPECT_TRUE(hero->m_bActive);
    EXPECT_EQ(hero->GetPlayerIndex(), 1);
    EXPECT_EQ(hero->m_pendingDamage, 0);
    EXPECT_TRUE(hero->m_bCanHang);
    EXPECT_FLOAT_EQ(hero->m_speedOffsetLimit, 150.5f);
    EXPECT_EQ(hero->m_slopeDir, vector2df(0.0f, 1.0f));
    EXPECT_EQ(hero->m_frameStartPos, vector2df(10.0f, 20.0f));
    EXPECT_NE(hero->GetCurrentState(), nullptr) << "it starts in its init state";
    EXPECT_EQ(hero->GetCurrentState()->m_stateId, 0);
}

// One update of 60 ms moves at most 30 points from the pending amount to the hit points. A pending
// 100 is therefore paid out as 30, 30, 30 and the remaining 10, and the fifth update changes
// nothing. Starting at 500 keeps both directions well away from 0 and from the maximum of 1000.
TEST_F(Hero, HealthChangesByHalfAPointPerMillisecond)
{
    for (bool heal : {true, false}) {
        std::unique_ptr<CWorm> hero = activeHero();
        hero->SetHP(500);
        (heal ? hero->m_pendingHeal : hero->m_pendingDamage) = 100;
        const int sign = heal ? 1 : -1;
        int expected = 500;
        for (int step : {30, 30, 30, 10, 0}) {
            hero->Update();
            expected += sign * step;
            EXPECT_EQ(hero->GetHP(), expected) << (heal ? "heal" : "damage");
        }
    }
}

// A short loss of contact does not count as leaving the ground. Updates one to four keep both
// flags, the fifth clears them together and sets the counter back to 0.
TEST_F(Hero, TheStandFlagsSurviveFourUpdatesWithoutContact)
{
    std::unique_ptr<CWorm> hero = activeHero();
    hero->m_bPreCanStand = true;
    for (int i = 0; i < 4; ++i) {
        hero->Update();
        EXPECT_TRUE(hero->IsCanStand()) << i;
        EXPECT_TRUE(hero->IsPreCanStand()) << i;
    }
    hero->Update();
    EXPECT_FALSE(hero->IsCanStand());
    EXPECT_FALSE(hero->IsPreCanStand());
    EXPECT_EQ(hero->m_noStandFrames, 0);
}

// Y grows downwards and the level area ends at 600, which still counts as inside. Position and hit
// points are separate causes of death: 601 kills at full health, and back at 100 the hero is dead
// only once its hit points are 0.
TEST_F(Hero, BelowTheLevelAreaItIsDeadAtFullHealth)
{
    std::unique_ptr<CWorm> hero = activeHero(100.0f, 600.0f);
    EXPECT_EQ(hero->GetHP(), hero->GetMaxHP());
    EXPECT_FALSE(hero->IsDead()) << "on the bottom edge";
    hero->SetPosition(100.0f, 601.0f, 0.0f);
    EXPECT_TRUE(hero->IsDead());
    hero->SetPosition(100.0f, 100.0f, 0.0f);
    hero->SetHP(0);
    EXPECT_TRUE(hero->IsDead());
    EXPECT_TRUE(hero->IsDieAnimNeeded());
}

// Sideways the hero is clamped to the nearest edge in the same update. Below, it has to stay out
// of view for 3000 ms and then goes to the rebirth point, provided that point is fresh. The 500
// used here lies below the view's 360 but above the level's bottom at 600, so the hero is not dead
// meanwhile.
TEST_F(Hero, OutOfViewSidewaysItIsDraggedBackAtOnceAndBelowOnlyAfterThreeSeconds)
{
    // The view spans -540..540 and -360..360.
    std::unique_ptr<CWorm> hero = activeHero(700.0f, 0.0f);
    hero->Update();
    EXPECT_EQ(hero->GetWorldPos(), vector2df(540.0f, 0.0f));
    hero->SetPosition(-900.0f, 0.0f, 0.0f);
    hero->Update();
    EXPECT_EQ(hero->GetWorldPos(), vector2df(-540.0f, 0.0f));

    Level->Zooming = true;
    hero->SetPosition(900.0f, 0.0f, 0.0f);
    hero->Update();
    EXPECT_EQ(hero->GetWorldPos(), vector2df(900.0f, 0.0f)) << "not while the camera zooms";
    Level->Zooming = false;

    // Below the view, with a fresh rebirth point to go to.
    Level->RebirthPoint = vector2df(200.0f, 100.0f);
    hero->SetPosition(0.0f, 500.0f, 0.0f);
    // Forty-nine frames of 60 ms add up to 2940 ms, one frame short of the limit. The rebirth
    // point is made 100 ms old again in every pass, so only the waiting time can hold the hero
    // back.
    for (int frame = 1; frame < 50; ++frame) {
        Timer->SetCurrentTime(Timer->GetCurrentTime() + 60);
        Level->RebirthTime = Timer->GetCurrentTime() - 100;
        hero->Update();
        ASSERT_EQ(hero->GetWorldPos(), vector2df(0.0f, 500.0f)) << frame;
    }
    Timer->SetCurrentTime(Timer->GetCurrentTime() + 60);
    // 299 ms is the oldest whole age still accepted; the last case of this test shows 300 being
    // turned down.
    Level->RebirthTime = Timer->GetCurrentTime() - 299;
    hero->Update();
    EXPECT_EQ(hero->GetWorldPos(), vector2df(200.0f, 100.0f)) << "3000 ms below the view";
    // The move itself does not clear the waiting time as far as this test relies on it; the next
    // update finds the hero in view and does.
    hero->Update();
    EXPECT_FLOAT_EQ(hero->m_offScreenTime, 0.0f) << "back in view";

    // A rebirth point 300 ms old is not taken; a hero the camera still sees
    // is dragged at once, where it is.
    hero->SetPosition(0.0f, 500.0f, 0.0f);
    // Setting the time to the limit by hand leaves the age of the rebirth point as the one reason
    // for staying.
    hero->m_offScreenTime = 3000.0f;
    Level->RebirthTime = Timer->GetCurrentTime() - 300;
    hero->Update();
    EXPECT_EQ(hero->GetWorldPos(), vector2df(0.0f, 500.0f));
}

// Update pays out pending damage before it reads new attacks. A hit of 50 therefore still stands
// at 50 after its own update and at 20 after the next one, when 30 points have been paid.
TEST_F(Hero, AHitInMidAirStartsBlinkingAndASecondInsideItDoesNothing)
{
    std::unique_ptr<CWorm> hero = activeHero();
    hero->Update();
    ASSERT_TRUE(hero->m_bHurtable) << "out of the init state";
    // Without a state, so that the hurt state's own damage stays aside.
    hero->ChangeState(nullptr);
    TaggedActor dog(TQ_MESSAGE_TAG_DOG);

    hero->m_bCanStand = true;
    hero->AddAttacker(&dog, 50, ACTOR_ATTACK_DOGHOP);
    hero->Update();
    EXPECT_EQ(hero->m_pendingDamage, 0) << "a hero on the ground is not hurt here";

    hero->m_bCanStand = false;
    hero->AddAttacker(&dog, 50, ACTOR_ATTACK_DOGHOP);
    hero->Update();
    EXPECT_EQ(hero->m_pendingDamage, 50);
    EXPECT_FLOAT_EQ(hero->m_invincibleTime, 2.0f);

    // The contact flag is cleared by hand again, so that the blinking and not the ground is what
    // turns the second hit away.
    hero->m_bCanStand = false;
    // With 80 points, this hit would leave far more than 20 pending if it were taken.
    hero->AddAttacker(&dog, 80, ACTOR_ATTACK_GENERAL);
    hero->Update();
    EXPECT_EQ(hero->m_pendingDamage, 20) << "only the first hit's remainder";
    // Blinking time counts down in seconds, 2.0 minus one frame of 0.06, whereas m_offScreenTime
    // above is in milliseconds.
    EXPECT_FLOAT_EQ(hero->m_invincibleTime, 1.94f);

    // A fresh hero is needed because the first one is still blinking and would ignore the bite for
    // that reason.
    std::unique_ptr<CWorm> other = activeHero();
    other->Update();
    other->ChangeState(nullptr);
    other->m_bCanStand = false;
    other->AddAttacker(&dog, 50, ACTOR_ATTACK_DOGBITE);
    other->Update();
    EXPECT_EQ(other->m_pendingDamage, 0) << "a bite is the states' business";
}

// A snowball or an office worker's missile that hits the hero in the air
// tells its thrower so; other throwers are not told.
TEST_F(Hero, AMissileThatHitsInMidAirTellsItsSnowmanOrOfficeWorker)
{
    // Keeps a copy of every pack, so the messages can still be read after the update that sent
    // them.
    struct Thrower : public TaggedActor
    {
        using TaggedActor::TaggedActor;
        void ReceiveMsg(TQ_MESSAGE_PACK& pack) override { Received.push_back(pack); }
        std::vector<TQ_MESSAGE_PACK> Received;
    };
    const struct
    {
        TQ_MESSAGE_TAG owner;
        bool told;
    } cases[] = {{TQ_MESSAGE_TAG_SNOWMAN, true}, {TQ_MESSAGE_TAG_OFFICE_WORK, true}, {TQ_MESSAGE_TAG_DOG, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        std::unique_ptr<CWorm> hero = activeHero();
        hero->Update();
        hero->ChangeState(nullptr);
        Thrower thrower(c.owner);
        // The missile is the attacker, but the answer goes to the actor it was made for, and that
        // actor's tag decides whether there is one.
        CAttachActor missile(&thrower, 0.5f);
        hero->m_bCanStand = false;
        hero->AddAttacker(&missile, 30, ACTOR_ATTACK_GENERAL);
        hero->Update();
        EXPECT_EQ(hero->m_pendingDamage, 30);
        // An ASSERT, because the reads of Received[0] below need the element to exist.
        ASSERT_EQ(thrower.Received.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(thrower.Received[0].tag, TQ_MESSAGE_TAG_WORM);
            EXPECT_EQ(thrower.Received[0].sub, -1);
            EXPECT_EQ(thrower.Received[0].sender, static_cast<CActor*>(hero.get()));
        }
    }
}

// The same hero goes through both passes. Nothing posted while inactive is kept for later, so the
// second pass counts exactly its own four entries: one message, two attacks and one trigger.
TEST_F(Hero, MessagesAndAttacksToAnInactiveHeroAreDropped)
{
    std::unique_ptr<CWorm> hero(makeHero(0.0f, 0.0f));
    TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    CTrigger trigger;
    trigger.m_tag = TQ_MESSAGE_TAG_SWING;
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_LEVEL_END_NOTICE;
    for (bool active : {false, true}) {
        if (active)
            hero->Activate();
        hero->ReceiveMsg(pack);
        hero->AddAttacker(&dog, 7, ACTOR_ATTACK_DOGBITE);
        hero->AddAttacker(AttackerInfo{nullptr, 9, ACTOR_ATTACK_GENERAL});
        hero->AddTrigger(&trigger);
        EXPECT_EQ(hero->m_msgPool->GetCount(), active ? 4 : 0);
        EXPECT_EQ(hero->HasAttacker(), active);
        EXPECT_EQ(hero->HasTrigger(TQ_MESSAGE_TAG_SWING), active);
    }
    EXPECT_EQ(hero->GetTrigger(0, TQ_MESSAGE_TAG_SWING), &trigger);
    // Asking past the last entry is allowed: a trigger comes back as null, and an attack as an
    // info with kind -1.
    EXPECT_EQ(hero->GetTrigger(1, TQ_MESSAGE_TAG_SWING), nullptr);
    const AttackerInfo& first = hero->GetAttackerInfo(0);
    EXPECT_EQ(first.attacker, &dog);
    EXPECT_EQ(first.damage, 7);
    EXPECT_EQ(first.kind, ACTOR_ATTACK_DOGBITE);
    const AttackerInfo& second = hero->GetAttackerInfo(1);
    EXPECT_EQ(second.attacker, nullptr) << "no attacker is posted under its own tag";
    EXPECT_EQ(second.damage, 9);
    const AttackerInfo& none = hero->GetAttackerInfo(2);
    EXPECT_EQ(none.kind, -1);
    hero->Update();
    EXPECT_EQ(hero->m_msgPool->GetCount(), 0) << "the update empties the mailbox";
}

// Being out of play is a separate flag from m_bActive, so a check of m_bActive alone does not
// notice it. Activate clears the flag, and attacks are taken again.
TEST_F(Hero, OutOfPlayItStaysActiveButTakesNothingAndDoesNothingUntilItsNextActivation)
{
    std::unique_ptr<CWorm> hero = activeHero();
    TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    CTrigger trigger;
    trigger.m_tag = TQ_MESSAGE_TAG_SWING;
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_LEVEL_END_NOTICE;
    hero->SetOutOfPlay(true);
    ASSERT_TRUE(hero->IsOutOfPlay());
    // The pending heal and the speed would both show after one working update; the heal alone
    // would bring the hit points from 10 to 40.
    hero->m_pendingHeal = 100;
    hero->SetHP(10);
    hero->SetV(300.0f, -200.0f);
    const auto at = hero->m_pos;
    hero->ReceiveMsg(pack);
    hero->AddAttacker(&dog, 7, ACTOR_ATTACK_DOGBITE);
    hero->AddAttacker(AttackerInfo{nullptr, 9, ACTOR_ATTACK_GENERAL});
    hero->AddTrigger(&trigger);
    EXPECT_EQ(hero->m_msgPool->GetCount(), 0);
    EXPECT_FALSE(hero->HasAttacker());
    hero->Update();
    EXPECT_TRUE(hero->m_bActive) << "still counted in play";
    EXPECT_EQ(hero->GetHP(), 10) << "no healing either";
    EXPECT_EQ(hero->m_pos, at) << "not moved";

    hero->Activate();
    EXPECT_FALSE(hero->IsOutOfPlay());
    hero->AddAttacker(&dog, 7, ACTOR_ATTACK_DOGBITE);
    EXPECT_TRUE(hero->HasAttacker());
}

TEST_F(Hero, RebirthKeepsTheBareStateAndResetRestoresTheRecords)
{
    short record[CActor::RECORD_FIELD_COUNT];
    // Fields that are not set below stay at -1.
    std::fill(std::begin(record), std::end(record), static_cast<short>(-1));
    record[CActor::RECORD_CLASS_ID] = 1;
    record[CActor::RECORD_POSX] = 300;
    record[CActor::RECORD_POSY] = 500;
    record[CActor::RECORD_EX_FLAGS] = 0x21;
    record[RECORD_WORM_NAKED] = 1;
    std::unique_ptr<CWorm> hero(makeHero(0.0f, 0.0f));
    ASSERT_TRUE(hero->Init(record));
    EXPECT_TRUE(hero->m_bBare);
    EXPECT_EQ(hero->m_statPlayer, 1);
    EXPECT_EQ(hero->GetPlayerIndex(), 0) << "-1 reads as player 0";
    EXPECT_EQ(Level->PadModes.back(), 7);

    // The flag now differs from the record, which tells the two ways back apart: Rebirth keeps the
    // current false, while Reset reads the 1 from the record again. The pad mode follows the flag,
    // 7 when bare and 0 otherwise.
    hero->SetBareState(false);
    EXPECT_EQ(Level->PadModes.back(), 0);
    hero->Rebirth();
    EXPECT_FALSE(hero->m_bBare);
    EXPECT_EQ(hero->m_initAnim, 9);
    hero->Reset();
    EXPECT_TRUE(hero->m_bBare);
    EXPECT_EQ(hero->m_initAnim, -1);
    EXPECT_EQ(Level->PadModes.back(), 7);
}

// From 9 lives, adding 1 gives 10, and taking 25 would give -15 but stops at 0. Both calls are
// reported to the level, the loss as well as the gain.
TEST_F(Hero, AddLifeCountsTheOneUpAndFloorsAtNone)
{
    std::unique_ptr<CWorm> hero(makeHero(0.0f, 0.0f));
    hero->m_playerIndex = 1;
    hero->AddLife(1);
    EXPECT_EQ(hero->m_lives, 10) << "a tenth life is kept";
    hero->AddLife(-25);
    EXPECT_EQ(hero->m_lives, 0);
    ASSERT_EQ(Level->OneUps.size(), 2u);
    EXPECT_EQ(Level->OneUps[0].player, 1);
    EXPECT_EQ(Level->OneUps[0].value, 1);
}

TEST_F(Hero, ADragRefusedByTheStateLeavesThePosition)
{
    std::unique_ptr<CWorm> hero(makeHero(10.0f, 20.0f));
    EXPECT_FALSE(hero->Drag(50.0f, 60.0f)) << "inactive";
    hero->Activate();
    CWormState willing;
    hero->m_currentState = &willing;
    EXPECT_TRUE(hero->Drag(50.0f, 60.0f));
    EXPECT_EQ(hero->GetWorldPos(), vector2df(50.0f, 60.0f));

    RefusingState refusing;
    hero->m_currentState = &refusing;
    EXPECT_TRUE(hero->Drag(70.0f, 80.0f));
    EXPECT_EQ(hero->GetWorldPos(), vector2df(50.0f, 60.0f));
    // The two states are locals declared after the hero and are destroyed before it, so the hero
    // must not be left pointing at one.
    hero->m_currentState = nullptr;
    EXPECT_FALSE(hero->Drag(70.0f, 80.0f)) << "no state";
}

// Passing true skips the questions about state and ground, but not the checks for an active hero
// and a non-null point. Passing false needs a state that allows it and, besides, either safe
// ground or hanging. On the ground the point lies one above the hero, 19 for a hero at 20;
// hanging, its y comes out as 0.
TEST_F(Hero, RebirthPointsAreMadeOnlyWhereTheHeroCanStartAgain)
{
    std::unique_ptr<CWorm> hero(makeHero(10.0f, 20.0f));
    MAINPLAYER_REBIRTH_POINT point = {};
    EXPECT_EQ(hero->CreateRebirthPointData(&point, true), nullptr) << "inactive";
    hero->Activate();
    EXPECT_EQ(hero->CreateRebirthPointData(nullptr, true), nullptr);
    ASSERT_EQ(hero->CreateRebirthPointData(&point, true), &point);
    EXPECT_EQ(point.time, 10000u);
    EXPECT_FLOAT_EQ(point.x, 10.0f);
    EXPECT_FLOAT_EQ(point.y, 19.0f);
    EXPECT_EQ(hero->CreateRebirthPointData(&point, false), nullptr) << "the init state allows none";

    class Allowing : public CWormState
    {
    public:
        bool CanCreateCheckPoint(CActor*) override { return true; }
    } allowing;
    hero->m_currentState = &allowing;
    EXPECT_EQ(hero->CreateRebirthPointData(&point, false), nullptr) << "not on safe ground";
    hero->m_bHanging = true;
    ASSERT_EQ(hero->CreateRebirthPointData(&point, false), &point) << "hanging still on a line";
    EXPECT_FLOAT_EQ(point.y, 0.0f);
    // Hanging is switched off again so that safe ground alone has to carry the next call.
    hero->m_bHanging = false;
    hero->m_bSafeStand = true;
    ASSERT_EQ(hero->CreateRebirthPointData(&point, false), &point);
    EXPECT_FLOAT_EQ(point.y, 19.0f);
    hero->m_currentState = nullptr;

    CWormBase base;
    EXPECT_EQ(base.CreateRebirthPointData(&point, false), nullptr);
}

// On three of the line types the key point lies 12 above the hero, 8 for a hero at 20. The
// conversion back has to undo the same lift for the same type, or the hero would shift by 12 on
// each round trip.
TEST_F(Hero, KeyPointsAreLiftedOnTheSlopeLines)
{
    std::unique_ptr<CWorm> hero(makeHero(10.0f, 20.0f));
    for (LINE_TYPE type : {LINE_TYPE_1, LINE_TYPE_2, LINE_TYPE_4, LINE_TYPE_8, LINE_TYPE_16, LINE_TYPE_32}) {
        const bool lifted = type == LINE_TYPE_4 || type == LINE_TYPE_8 || type == LINE_TYPE_16;
        const position2df key = hero->GetKeyPoint(type);
        EXPECT_EQ(key, position2df(10.0f, lifted ? 8.0f : 20.0f)) << type;
        EXPECT_EQ(hero->ConvertKeyPoint2ActorPoint(type, key), position2df(10.0f, 20.0f)) << type;
    }

    TaggedActor submarine(TQ_MESSAGE_TAG_SUBMARINE);
    submarine.SetPosition(100.0f, 200.0f, 0.0f);
    // The hero is placed relative to the submarine, 3.5 to the right and 40 above: (100, 200)
    // becomes (103.5, 160).
    hero->AdjustPositionByActor(&submarine);
    EXPECT_EQ(hero->GetWorldPos(), vector2df(103.5f, 160.0f));
    TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    hero->AdjustPositionByActor(&dog);
    EXPECT_EQ(hero->GetWorldPos(), vector2df(103.5f, 160.0f)) << "only a submarine carries the hero";
}

TEST_F(Hero, TheIndicatorRingsTheHeroInViewAndPointsAtItFromTheViewsEdge)
{
    std::unique_ptr<CWorm> hero = activeHero(100.0f, 50.0f);
    Level->InCamera = true;
    hero->UpdateIndicator(60.0f);
    EXPECT_EQ(hero->m_indicator->m_pos, vuz::core::vector3df(100.0f, 50.0f, 0.0f));

    // The view spans -540..540 and -360..360 around the origin.
    Level->InCamera = false;
    // The edge point is the hero's position scaled towards the view's centre by the smaller of
    // 540/|x| and 360/|y|. For (270, -720) these are 2 and 0.5, so the indicator lands on (135,
    // -360).
    const struct
    {
        vector2df hero;
        vector2df edge;
    } cases[] = {
        {{0.0f, 1000.0f}, {0.0f, 360.0f}},
        {{720.0f, 720.0f}, {360.0f, 360.0f}},
        {{-1080.0f, 0.0f}, {-540.0f, 0.0f}},
        {{270.0f, -720.0f}, {135.0f, -360.0f}},
    };
    for (const auto& c : cases) {
        hero->SetPosition(c.hero.X, c.hero.Y, 0.0f);
        hero->UpdateIndicator(60.0f);
        EXPECT_FLOAT_EQ(hero->m_indicator->m_pos.X, c.edge.X) << c.hero.X << " " << c.hero.Y;
        EXPECT_FLOAT_EQ(hero->m_indicator->m_pos.Y, c.edge.Y) << c.hero.X << " " << c.hero.Y;
    }
}

TEST_F(Hero, TheLocalPlayerIsMarkedOnTheRootsKeyboard)
{
    std::unique_ptr<CWorm> hero(makeHero(0.0f, 0.0f));
    hero->SetLocalPlayer(true);
    EXPECT_TRUE(hero->m_bLocalPlayer) << "also without a keyboard";

    // The keyboard appears after the first SetLocalPlayer call and does not learn of it; the call
    // has to be made again to mark it.
    InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, KEYBOARD_NAMES[0]);
    Keyboard* keys = CWormBase::GetKeyboard();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys, Root::GetSingleton()->GetKeyBoard());
    EXPECT_FALSE(keys->IsLocalPlayer());
    hero->SetLocalPlayer(true);
    EXPECT_TRUE(keys->IsLocalPlayer());
    hero->SetLocalPlayer(false);
    EXPECT_FALSE(keys->IsLocalPlayer());
    EXPECT_FALSE(hero->m_bLocalPlayer);
    // Root is a singleton that outlives this test, so its keyboard pointer is cleared together
    // with the input manager.
    SAFE_DELETE(InputManager::Instance());
    Root::GetSingleton()->m_keyboard = nullptr;
}

TEST_F(Hero, InTheEndingTheHeroDoesNothing)
{
    std::unique_ptr<CWorm> hero = activeHero();
    hero->m_pendingHeal = 100;
    hero->SetHP(10);
    gun1CoolDown = 2;
    Level->LevelType = LEVEL_TYPE_ENDING;
    hero->Update();
    EXPECT_EQ(hero->GetHP(), 10);
    EXPECT_EQ(gun1CoolDown, 1) << "the gun still cools";
    // The cool-down is a global, so a value left here would carry over into later tests.
    gun1CoolDown = 0;
}

} // namespace
