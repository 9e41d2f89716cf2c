/*
 * Tests the exchange between a valve and a submarine: the valve offers itself to the submarines
 * touching it, one docks, its ticker is brought to the valve's limit, and it is pushed off while
 * the valve leaves play. The two sides talk through message packs, and a frame updates just the
 * actor passed to it, so the order of the frame calls decides when each side acts on the other's
 * message. Some tests run the exchange step by step; others hand packs straight to ReceiveMsg to
 * check what is refused. Expected numbers follow from the fixture's boxes, tuning table and 20 ms
 * frame.
 */
#include "ai/underwater/submarine/CSubmarineStateMove.h"
#include "ai/underwater/valve/CValve.h"
#include "ai/underwater/valve/CValveStateCharge.h"
#include "ai/underwater/valve/CValveStateDead.h"
#include "ai/underwater/valve/CValveStateWait.h"

#include "game/ai/underwater/submarine/SubmarineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

using vuz::core::vector2df;

// The valves beside a ridden submarine at (X, Y): this one's box reaches
// into its attack box; its charge point is (1050, 500).
const int VALVE_X = 1050;
// The 80 x 120 valve box spans 1010 to 1090 by 440 to 560. A submarine at (1000, 500) has its
// attack box at 930 to 1090 by 450 to 490, so the two overlap.
const int VALVE_Y = 560;

// Submarines and valves stay in the active list until the test ends. A test that makes several
// relies on the earlier ones standing still, because nothing calls frame for them.
class Valve : public test::SubmarineTest
{
protected:
    static CState* wait() { return CValveStateWait::GetSingletonPtr(); }

    // A valve through its first frame: waiting.
    CValve& waitingValve(short count, int x = VALVE_X, int y = VALVE_Y)
    {
        CValve& v = valve(x, y, count);
        frame(v);
        return v;
    }

    // The valve offers itself, and the submarine docks in its next frame;
    // the valve sees it in its own next frame.
    void dock(CSubmarine& submarine, CValve& valve)
    {
        // A dock message binds the submarine as soon as the valve receives it; the last frame here
        // is for the valve's state, which changes in its update.
        frame(valve);
        frame(submarine);
        frame(valve);
    }

    // The submarine's frames until it leaves the valve, at most `limit`.
    int charge(CSubmarine& submarine, int limit = 200)
    {
        int frames = 0;
        // The valve gets no update here, so its state stays as it was. The limit ends the loop if
        // the submarine is never let go; the longest charge in these tests, 900 to 9000 at 200 a
        // frame, takes 41 frames.
        for (; frames < limit && submarine.m_pValve; ++frames)
            frame(submarine);
        return frames;
    }

    static vector2df centre(const vuz::core::rect<int>& box)
    {
        // The halving is exact for the hull's attack box: its sides are 160 and 40, so both sums
        // of corners are even.
        return vector2df(static_cast<float>((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2),
                         static_cast<float>((box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2));
    }
};

TEST_F(Valve, ItIsAValveOfItsOwnKindThatNoWeaponAimsAt)
{
    CValve& valve = waitingValve(5);
    EXPECT_EQ(valve.GetType(), TQ_MESSAGE_TAG_VALVE);
    EXPECT_EQ(valve.m_classId, 59);
    EXPECT_FALSE(valve.HasCollision());
    for (int kind : {0, 1, 2})
        EXPECT_FALSE(valve.IsAutoAimingTarget(kind)) << kind;
    EXPECT_EQ(valve.GetMaxChargeCount(), 5);
    EXPECT_EQ(valve.GetChargePoint(), vector2df(1050.0f, 500.0f));
    EXPECT_TRUE(valve.IsAvaliable());
    EXPECT_EQ(CValve::CastPointer(&valve), &valve);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    EXPECT_DEATH(CValve::CastPointer(&dog), "false");
    EXPECT_DEATH(CValve::CastPointer(nullptr), "false");
}

TEST_F(Valve, WithoutItsSpriteItCannotBeLoaded)
{
    // SetUp wrote this sprite, so its removal is what makes loading fail. A non-zero result means
    // the relative path did not reach it, and the test stops there.
    ASSERT_EQ(std::remove(test::VALVE_SPRITE), 0) << "the working directory is the data's root";
    CValve valve;
    const std::vector<short> fields = record(CValve::CLASS_ID, VALVE_X, VALVE_Y);
    EXPECT_FALSE(valve.Init(fields.data()));
    EXPECT_FALSE(valve.LoadRes());
}

TEST_F(Valve, ItOffersItselfToEachSubmarineItTouchesAndBubbles)
{
    CSubmarine& near = ridden();
    // Its hull starts at x = 1500, far beyond the valve's right edge at 1090, so it must get no
    // offer.
    CSubmarine& far = make(X + 600, Y);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    dog.SetPosition(VALVE_X, VALVE_Y, 0.0f);
    Level.Active.push_back(&dog);
    CValve& valve = waitingValve(5);
    frame(valve);
    ASSERT_NE(near.GetMsg(0, TQ_MESSAGE_TAG_VALVE, CValve::SUB_OFFER), nullptr);
    const TQ_MESSAGE_PACK offer = *near.GetMsg(0, TQ_MESSAGE_TAG_VALVE, CValve::SUB_OFFER);
    EXPECT_EQ(offer.sub, 1);
    EXPECT_EQ(offer.param1, 0);
    // The cast goes through CActor first because converting a derived pointer straight to void*
    // may give a different address when a class has several bases.
    EXPECT_EQ(offer.sender, static_cast<void*>(static_cast<CActor*>(&valve)));
    EXPECT_EQ(far.GetMsg(0, TQ_MESSAGE_TAG_VALVE, -1), nullptr);

    // With the two updates above this makes 35 updates of 20 ms, exactly the 700 ms of one bubble.
    for (int i = 0; i < 33; ++i)
        frame(valve);
    ASSERT_EQ(bubbles().size(), 1u) << "every 700 ms";
    EXPECT_EQ(bubbles()[0], vector2df(1050.0f, 500.0f));
}

TEST_F(Valve, DockedTheSubmarineSitsOnTheChargePointAndChargesToTheValvesLimit)
{
    const struct
    {
        short count;
        // The ticker at which the submarine is let go: count x 1000, or SUBMARINE_MAX_TICKER
        // (9000) when the count is 0 or absent.
        float limit;
    } cases[] = {{5, 5000.0f}, {0, 9000.0f}, {-1, 9000.0f}, {1, 1000.0f}};
    for (const auto& c : cases) {
        CSubmarine& submarine = ridden();
        // Below the smallest limit, so there is something to charge in each case. With a count of
        // 1 the ticker goes 700, 900, then 1100, which is held to 1000.
        submarine.m_ticker = 500.0f;
        CValve& valve = waitingValve(c.count);
        // A speed other than zero, so that the zero checked below shows docking stopped it.
        submarine.SetV(40.0f, 0.0f);
        dock(submarine, valve);
        ASSERT_EQ(submarine.m_pValve, &valve) << c.count;
        EXPECT_EQ(centre(submarine.GetAttackBoxInWorld()), valve.GetChargePoint());
        EXPECT_EQ(submarine.GetV(), vector2df(0.0f, 0.0f));
        EXPECT_EQ(valve.GetCurrentState(), CValveStateCharge::GetSingletonPtr());
        EXPECT_FALSE(valve.IsAvaliable());
        EXPECT_EQ(submarine.m_ticker, 500.0f + 20.0f * 10.0f) << "charged in the docking frame";

        // Keys turn the engine and light it, but it neither moves nor loses time.
        const vector2df at(submarine.m_pos.X, submarine.m_pos.Y);
        press(GAME_KEY_JUMP);
        press(GAME_KEY_RIGHT);
        frame(submarine);
        release(GAME_KEY_JUMP);
        release(GAME_KEY_RIGHT);
        EXPECT_EQ(vector2df(submarine.m_pos.X, submarine.m_pos.Y), at);
        EXPECT_TRUE(submarine.m_bEngineFlame);
        // 90 degrees a second for 20 ms is 1.8 degrees.
        EXPECT_NEAR(submarine.GetEngineAngle(), 1.8f, 0.001f);
        EXPECT_EQ(submarine.m_ticker, 500.0f + 2 * 200.0f);

        charge(submarine);
        EXPECT_EQ(submarine.m_ticker, c.limit) << c.count;
        EXPECT_EQ(submarine.GetV(), vector2df(150.0f, 0.0f)) << "pushed off";
        EXPECT_EQ(valve.m_boundActor, nullptr) << "told to let go";

        // Used up, it leaves play and offers nothing more.
        frame(valve);
        EXPECT_EQ(valve.GetCurrentState(), CValveStateDead::GetSingletonPtr());
        EXPECT_TRUE(valve.m_bRemoved);
        EXPECT_TRUE(valve.CheckInActivate(VALVE_X, VALVE_Y));
        // Back over the valve, so that a missing offer is due to the valve being used up and not
        // to distance.
        submarine.SetPosition(X, Y, 0.0f);
        frame(submarine);
        frame(valve);
        EXPECT_EQ(submarine.GetMsg(0, TQ_MESSAGE_TAG_VALVE, -1), nullptr);
    }
}

// The limit is a value to set, not just a ceiling for charging: a ticker near 20000 drops to 5000
// in the docking frame itself.
TEST_F(Valve, ASubmarineAtOrAboveTheLimitIsSetToItAndLetGoAtOnce)
{
    CSubmarine& submarine = ridden();
    ASSERT_GT(submarine.m_ticker, 5000.0f) << "SUBMARINE_START_TICKER, less a frame";
    CValve& valve = waitingValve(5);
    dock(submarine, valve);
    EXPECT_EQ(submarine.m_pValve, nullptr);
    EXPECT_EQ(submarine.m_ticker, 5000.0f);
    EXPECT_EQ(submarine.GetV(), vector2df(150.0f, 0.0f));
    EXPECT_EQ(valve.GetCurrentState(), CValveStateCharge::GetSingletonPtr()) << "docked, then let go";
    EXPECT_FALSE(valve.IsAvaliable());
    frame(valve);
    EXPECT_TRUE(valve.m_bRemoved) << "used up, not left free to take it back";

    // Pushed off, it is not caught again.
    for (int i = 0; i < 5; ++i) {
        // Five frames at 150 px a second carry it about 15 px, so it still touches the valve;
        // being used up is what keeps the valve from catching it.
        frame(valve);
        frame(submarine);
    }
    EXPECT_EQ(submarine.m_pValve, nullptr);
    EXPECT_GT(submarine.m_pos.X, valve.GetChargePoint().X);
}

TEST_F(Valve, OnlyTheDockedSubmarineLetsItGoAndABusyValveTakesNoOther)
{
    CSubmarine& docked = ridden();
    docked.m_ticker = 0.0f;
    CValve& valve = waitingValve(5);
    dock(docked, valve);
    ASSERT_EQ(valve.m_boundActor, &docked);

    test::TaggedActor other(TQ_MESSAGE_TAG_SUBMARINE);
    // Two different refusals: SUB_CHARGED fails because the sender is not the bound submarine,
    // SUB_DOCK because the valve is already taken.
    for (int sub : {CValve::SUB_CHARGED, CValve::SUB_DOCK}) {
        TQ_MESSAGE_PACK pack{TQ_MESSAGE_TAG_SUBMARINE, sub, 0, 0, static_cast<CActor*>(&other)};
        valve.ReceiveMsg(pack);
        EXPECT_EQ(valve.m_boundActor, &docked) << "sub " << sub;
    }
    TQ_MESSAGE_PACK fromDocked{TQ_MESSAGE_TAG_SUBMARINE, CValve::SUB_DOCK, 0, 0, static_cast<CActor*>(&docked)};
    valve.ReceiveMsg(fromDocked);
    EXPECT_EQ(valve.m_boundActor, &docked) << "only sub 2 lets go";

    // A second submarine holding the valve's earlier offer does not dock.
    CSubmarine& late = ridden();
    // Delivered by hand, as if sent before the valve was taken: the submarine must check that the
    // valve is still free when it docks, not trust the offer.
    TQ_MESSAGE_PACK stale{TQ_MESSAGE_TAG_VALVE, CValve::SUB_OFFER, 0, 0, static_cast<CActor*>(&valve)};
    late.ReceiveMsg(stale);
    frame(late);
    EXPECT_EQ(late.m_pValve, nullptr);
    EXPECT_EQ(valve.m_boundActor, &docked);
}

TEST_F(Valve, OutOfPlayItHearsNothing)
{
    CValve& valve = waitingValve(5);
    test::TaggedActor submarine(TQ_MESSAGE_TAG_SUBMARINE);
    TQ_MESSAGE_PACK dockHere{TQ_MESSAGE_TAG_SUBMARINE, CValve::SUB_DOCK, 0, 0, static_cast<CActor*>(&submarine)};
    // Removed and inactive are tried one at a time, since either alone must make the valve deaf.
    // The same pack is accepted at the end, which shows that the pack itself was good.
    valve.m_bRemoved = true;
    valve.ReceiveMsg(dockHere);
    EXPECT_EQ(valve.m_boundActor, nullptr);
    valve.m_bRemoved = false;
    valve.InActivate();
    valve.ReceiveMsg(dockHere);
    EXPECT_EQ(valve.m_boundActor, nullptr);
    valve.Activate();
    valve.ReceiveMsg(dockHere);
    EXPECT_EQ(valve.m_boundActor, &submarine);

    // A level restart frees it.
    valve.m_bRemoved = true;
    // Set by hand so that Reset has something to clear; the bound actor is left from the message
    // above.
    valve.m_bUsedUp = true;
    valve.Reset();
    EXPECT_EQ(valve.m_boundActor, nullptr);
    EXPECT_FALSE(valve.m_bRemoved);
    EXPECT_FALSE(valve.m_bUsedUp);
}

} // namespace
