// The wheel's offer to the heroes and its hold on the one that hangs.

#include "WheelTestSupport.h"

#include "ai/junkyard/wheel/CWheelStateDrop.h"
#include "ai/junkyard/wheel/CWheelStateWait.h"

namespace {

using test::HandHero;
using test::WheelTest;
using vuz::core::position2df;

// Plays out the talk between a wheel on a flat push line and the heroes near it. The wheel sends
// an offer, sub 1, in each frame in which it is free and a hero's hand is inside its grab box; a
// hang start binds that hero, and a hang stop or a deactivation frees the wheel. A hero that let
// go gets no new offer until the wheel has seen its hand outside the box. Tests place the hand,
// step the wheel with frame() and count messages with take(), which also removes them, so each
// count covers only what came since the last one.
class WheelHang : public WheelTest
{
protected:
    void SetUp() override
    {
        WheelTest::SetUp();
        // A push line the still wheel waits on, 24 px above its position.
        addLine(16, {{100.0f, 300.0f}, {700.0f, 300.0f}});
    }

    // The hand at (dx, dy) from the wheel.
    static void handAt(HandHero& hero, const CWheel& wheel, float dx, float dy)
    {
        // The point is fixed when this is called and does not follow a wheel that moves later.
        hero.Hand = position2df(wheel.m_pos.X + dx, wheel.m_pos.Y + dy);
    }
};

TEST_F(WheelHang, TheWheelIsAFreeHangAnchorThatNoAimPicksAndThatRunsOnItsKeyPoint)
{
    CWheel* wheel = makeWheel(400, 324);
    EXPECT_EQ(wheel->GetType(), TQ_MESSAGE_TAG_WHEEL);
    // Compared as unsigned because the value has its top bit set.
    EXPECT_EQ(static_cast<unsigned>(TQ_MESSAGE_TAG_WHEEL), 0x80000010u);
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_FALSE(wheel->IsAutoAimingTarget(kind)) << kind;
    const position2df key = wheel->GetKeyPoint(LINE_TYPE_16);
    EXPECT_FLOAT_EQ(key.X, 400.0f);
    EXPECT_FLOAT_EQ(key.Y, 300.0f);
    // The way back adds the 24 px again, 300 to 324. It is asked for type 8 while the key point
    // was asked for type 16, so both line types have to use the same offset.
    const position2df back = wheel->ConvertKeyPoint2ActorPoint(LINE_TYPE_8, key);
    EXPECT_FLOAT_EQ(back.Y, 324.0f);
    EXPECT_TRUE(wheel->IsCanHang());
    // The pointer is first turned into a CActor so that the cast has to find the interface at run
    // time, from the actor alone.
    EXPECT_NE(dynamic_cast<IHangAnchor*>(static_cast<CActor*>(wheel)), nullptr) << "what the hero's predicate asks";
}

TEST_F(WheelHang, TheOfferRepeatsEachFrameWhileTheHandIsInTheGrabBoxWidenedByTheHeroSpeed)
{
    CWheel* wheel = waitingWheel(400, 324);
    ASSERT_EQ(wheel->GetCurrentState(), CWheelStateWait::GetSingletonPtr());
    // This hero's hand stays away through every case, so an offer sent to all heroes instead of
    // the one in reach would show up at the end.
    HandHero& far = addHero();
    HandHero& hero = addHero();
    // The half size of the box is the larger of the tuned 20 px and a tenth of the hero's speed,
    // and it replaces the 20 rather than adding to it. At 300 px/s the reach is 30, so 30.5 is
    // outside; at 50 px/s the tenth is only 5 and the reach stays 20.
    const struct
    {
        const char* what;
        float dx, dy, vx, vy;
        bool offered;
    } cases[] = {
        {"at the wheel", 0, 0, 0, 0, true},
        {"on the right edge", 20, 0, 0, 0, true},
        {"just past the right edge", 20.5f, 0, 0, 0, false},
        {"on the top left corner", -20, -20, 0, 0, true},
        {"below the bottom edge", 0, 21, 0, 0, false},
        {"running right at 300 px/s widens by 30", 30, 0, 300, 0, true},
        {"on both sides", -30, 0, 300, 0, true},
        {"but no further", 30.5f, 0, 300, 0, false},
        {"running left counts by its size", 31, 0, -310, 0, true},
        {"falling at 450 px/s widens by 45", 0, -45, 0, 450, true},
        {"a slow hero keeps the tuned box", 20, 0, 50, 0, true},
        {"and does not widen it", 25, 0, 50, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        handAt(hero, *wheel, c.dx, c.dy);
        hero.SetV(c.vx, c.vy);
        hero.Messages.clear();
        hero.KeyTypes.clear();
        // Three frames without an answer from the hero: the offer is not a single event, so three
        // messages are due.
        for (int i = 0; i < 3; ++i)
            frame(*wheel);
        ASSERT_EQ(hero.Messages.size(), c.offered ? 3u : 0u);
        for (const TQ_MESSAGE_PACK& m : hero.Messages) {
            EXPECT_EQ(m.tag, TQ_MESSAGE_TAG_WHEEL);
            EXPECT_EQ(m.sub, 1);
            EXPECT_EQ(m.param1, 0);
            EXPECT_EQ(m.param2, 0);
            EXPECT_EQ(m.sender, static_cast<CActor*>(wheel));
        }
        // The hand point.
        ASSERT_FALSE(hero.KeyTypes.empty());
        // The type the wheel passed when it asked the hero for a key point.
        EXPECT_EQ(hero.KeyTypes.back(), LINE_TYPE_4);
    }
    EXPECT_EQ(far.take(1), 0) << "the other hero's hand is far away";
}

TEST_F(WheelHang, AHeroThatLetGoIsOfferedTheWheelAgainOnlyAfterItsHandLeftTheGrabBox)
{
    CWheel* wheel = waitingWheel(400, 324);
    HandHero& hero = addHero();
    HandHero& other = addHero();
    handAt(hero, *wheel, 5, 5);
    frame(*wheel);
    EXPECT_EQ(hero.take(1), 1);

    // The hand stays inside the box, so only the hold itself can silence the offer from here on.
    hang(hero, *wheel);
    EXPECT_EQ(hero.take(1), 0) << "the hang start is heard before the offer";
    EXPECT_FALSE(wheel->IsCanHang());
    // Another hero's let-go is not the hanger's.
    other.tell(*wheel, CWheel::SUB_HANG_STOP);
    frame(*wheel);
    EXPECT_TRUE(wheel->m_bIsHanded);
    EXPECT_EQ(wheel->m_boundActor, &hero);
    EXPECT_EQ(hero.take(1), 0);

    hero.tell(*wheel, CWheel::SUB_HANG_STOP);
    frame(*wheel);
    EXPECT_FALSE(wheel->m_bIsHanded);
    EXPECT_EQ(wheel->m_boundActor, nullptr);
    EXPECT_TRUE(wheel->IsCanHang());
    // Several frames with the hand unmoved, since a wheel that offered at once would pull the hero
    // straight back on.
    for (int i = 0; i < 5; ++i)
        frame(*wheel);
    EXPECT_EQ(hero.take(1), 0) << "still inside since it let go";
    EXPECT_EQ(hero.take(2), 0) << "a let-go is not told back";

    handAt(hero, *wheel, 0, 60);
    // The wheel has to run one frame with the hand 60 px away, well past the 20 px edge. Moving
    // the hand out and back between two frames would go unnoticed and the hero would stay barred.
    frame(*wheel);
    EXPECT_EQ(hero.take(1), 0);
    handAt(hero, *wheel, 0, 0);
    frame(*wheel);
    // Two frames inside the box again give the two offers counted below.
    frame(*wheel);
    EXPECT_EQ(hero.take(1), 2) << "offered again once the hand came back";
}

TEST_F(WheelHang, OfTwoHeroesGrabbingInOneFrameTheSecondIsRefused)
{
    CWheel* wheel = waitingWheel(400, 324);
    HandHero& first = addHero();
    HandHero& second = addHero();
    handAt(first, *wheel, -3, 0);
    handAt(second, *wheel, 3, 0);
    frame(*wheel);
    EXPECT_EQ(first.take(1), 1);
    EXPECT_EQ(second.take(1), 1);

    // The first hero's hang predicate passed and its StartHand posted; the
    // second asks in the same frame.
    EXPECT_TRUE(wheel->IsCanHang());
    first.tell(*wheel, CWheel::SUB_HANG_START);
    // The refusal holds as soon as the start is told, before the wheel's next frame binds the
    // hero. If it came only with that frame, both heroes would pass the check and grab the same
    // wheel.
    EXPECT_FALSE(wheel->IsCanHang());

    frame(*wheel);
    EXPECT_EQ(wheel->m_boundActor, &first);
    EXPECT_FALSE(wheel->IsCanHang());
    // One more frame with the second hand still in the box, to give a wrong offer the chance to
    // appear.
    frame(*wheel);
    EXPECT_EQ(second.take(1), 0) << "nobody is offered a held wheel";
}

TEST_F(WheelHang, ADeactivatedWheelDropsItsHeroAndComesBackFreeOnItsLine)
{
    CWheel* wheel = waitingWheel(400, 324);
    HandHero& hero = addHero();
    handAt(hero, *wheel, 0, 0);
    hang(hero, *wheel);
    hero.tell(*wheel, CWheel::SUB_PUSH_RIGHT);
    for (int i = 0; i < 5; ++i)
        frame(*wheel);
    // The wheel has to be away from x 400, or finding it there after the new activation would
    // prove nothing.
    ASSERT_GT(wheel->m_pos.X, 400.0f);
    // Earlier offers are dropped so that only what the deactivation sends is counted.
    hero.Messages.clear();

    wheel->InActivate();
    EXPECT_EQ(hero.take(2), 1) << "the hero falls";
    EXPECT_FALSE(wheel->m_bIsHanded);
    EXPECT_EQ(wheel->m_boundActor, nullptr);
    EXPECT_EQ(wheel->GetCurrentState(), nullptr);
    EXPECT_EQ(Level->Lines.GetActorCount(), 0) << "off the line physics";

    // Activating alone puts the wheel back on the line physics and locks it to its line; the
    // checks up to the mask run before any frame.
    wheel->Activate();
    EXPECT_EQ(Level->Lines.GetActorCount(), 1);
    EXPECT_TRUE(Level->Lines.IsActorLocked(wheel));
    EXPECT_TRUE(wheel->m_bOnLinePhysics);
    EXPECT_FLOAT_EQ(wheel->m_pos.X, 400.0f) << "at its spawn point";
    EXPECT_EQ(wheel->m_speed, 0.0f);
    EXPECT_EQ(wheel->m_handNotifyMask, -1);
    frame(*wheel);
    EXPECT_EQ(wheel->GetCurrentState(), CWheelStateWait::GetSingletonPtr());
    // The hand was placed at (400, 324) at the start and never moved, so it is inside the box
    // again once the wheel is back at its spawn point.
    EXPECT_EQ(hero.take(1), 1) << "offered at once: every bit is set again";
}

TEST_F(WheelHang, AHangStartWithoutASenderIsIgnored)
{
    CWheel* wheel = waitingWheel(400, 324);
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_WORM;
    pack.sub = CWheel::SUB_HANG_START;
    // The pack has a hero's tag and a valid sub but names no sender, so there is no actor to bind
    // and the wheel has to stay free.
    wheel->ReceiveMsg(pack);
    frame(*wheel);
    EXPECT_FALSE(wheel->m_bIsHanded);
    // Nobody to tell when it drops.
    wheel->InActivate();
    EXPECT_FALSE(wheel->m_bIsHanded);
}

} // namespace
