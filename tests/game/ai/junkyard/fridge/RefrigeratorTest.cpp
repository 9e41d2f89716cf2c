// The hanging refrigerator: its start, the hero's hits that count only while
// the cow is in view, the jumps against its crush band, its fall with its
// triggers switched off, and its one bounce; its shapes.

#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/junkyard/fridge/CRefrigeratorStateFall.h"
#include "ai/junkyard/fridge/CRefrigeratorStateInit.h"
#include "ai/junkyard/fridge/CRefrigeratorStateWait.h"

#include "FridgeTestSupport.h"

#include <algorithm>

namespace {

using test::FridgeTest;
using test::MechanismHero;

// Checks a refrigerator that hangs until its HP reach 0 and then falls. hanging() clears the
// level's list and places the cow ahead of the refrigerator, because the link to the cow is made
// on the refrigerator's first update. Most tests then call AddAttacker or hand a made-up contact
// to CheckCollision, and run frames to let the state machine react. It takes two frames from a
// deadly hit to the fall: one spends the HP, the next changes the state. The last test feeds real
// contacts through stepWorld() instead, which has to run before the frame that should see their
// effect.
class Refrigerator : public FridgeTest
{
protected:
    // A hanging refrigerator at (0, -200) with a hero and, unless told
    // otherwise, a cow at (cowX, cowY) ahead of it in the level's list.
    CRefrigerator* hanging(bool withCow = true, int cowX = 0, int cowY = 300)
    {
        // Without this a cow left from an earlier case would still be in the list, and the new
        // refrigerator would link to that one even when no cow is wanted.
        Level.Actors.clear();
        if (withCow)
            Cow = place<CSupercow>(cowX, cowY);
        // The check below shows that place() has already run the first update, so the search for
        // the cow is over when this returns. A cow added later would not be linked.
        CRefrigerator* fridge = place<CRefrigerator>(0, -200);
        EXPECT_EQ(fridge->GetCurrentState(), CRefrigeratorStateWait::GetSingletonPtr());
        return fridge;
    }

    // One step of the contact world as the level makes it: every body where
    // its actor is, the contacts handed to their owners.
    void stepWorld()
    {
        // The test moves actors, not bodies, so each body with an actor is put at its actor's
        // position before the step. A body without user data stays where it is.
        for (b2Body* body = World.GetBodyList(); body; body = body->GetNext())
            if (CActor* actor = static_cast<CActor*>(body->GetUserData()))
                body->SetXForm(b2Vec2(actor->m_pos.X, actor->m_pos.Y), 0.0f);
        World.SetContactListener(&Listener);
        // The flag is up just for the length of the step, so it is down again while a test makes,
        // moves or destroys bodies between steps.
        g_vaildCallBack = true;
        // The step takes seconds, so a frame of 20 ms becomes 0.02.
        World.Step(static_cast<float>(FRAME_MS) / 1000.0f, 10, 10);
        g_vaildCallBack = false;
    }

    // Set by hanging() when it places a cow. A later call without one leaves the earlier pointer
    // here.
    CSupercow* Cow = nullptr;
    ContactListener Listener;
};

// Two cows and an actor of another kind stand in the list, so the link has to be found by kind and
// has to stop at the first match.
TEST_F(Refrigerator, ItStartsInItsInitStateAtFullHPAndLinksTheFirstCowOnItsFirstUpdate)
{
    addHero(0.0f, 300.0f);
    CRefrigerator* fridge = make<CRefrigerator>(0, -200);
    EXPECT_EQ(fridge->GetType(), TQ_MESSAGE_TAG_REFRIGERATOR);
    EXPECT_EQ(fridge->GetCurrentState(), CRefrigeratorStateInit::GetSingletonPtr()) << "from its construction";
    EXPECT_EQ(fridge->GetMaxHP(), 200);
    EXPECT_EQ(fridge->GetHP(), 200);
    EXPECT_FALSE(fridge->m_bLanded);
    EXPECT_EQ(fridge->m_pSupercow, nullptr);
    // Built before the fridge's first update; a stand-in of another kind first.
    test::TaggedActor other;
    // At the head of the list, so taking the first actor without looking at its kind would fail
    // the link check below.
    Level.Actors.push_back(&other);
    CSupercow* first = make<CSupercow>(100, 300);
    make<CSupercow>(-100, 300);

    bringIntoPlay(*fridge);
    EXPECT_EQ(fridge->GetCurrentState(), CRefrigeratorStateInit::GetSingletonPtr()) << "activation keeps the state";
    // A value other than zero, so the zero found after the frame proves that the change to the
    // waiting state clears the acceleration.
    fridge->SetA(5.0f, 5.0f);
    frame(*fridge);
    EXPECT_EQ(fridge->GetCurrentState(), CRefrigeratorStateWait::GetSingletonPtr());
    EXPECT_EQ(fridge->m_pSupercow, first) << "only the first cow of the list";
    EXPECT_EQ(fridge->m_a, vuz::core::vector2df(0.0f, 0.0f));
    EXPECT_EQ(fridge->m_curAnim, 0);
    // It hangs still.
    for (int i = 0; i < 10; ++i)
        frame(*fridge);
    EXPECT_EQ(fridge->m_pos, vuz::core::vector3df(0.0f, -200.0f, 0.0f));
    // The list holds the address of the local actor above, which ends with this body while the
    // fixture lives on, so it is emptied first.
    Level.Actors.clear();
}

TEST_F(Refrigerator, AWhipHitWithTheCowInViewBringsItDownAndSwitchesItsTriggersOffForGood)
{
    MechanismHero& hero = addHero(0.0f, 300.0f);
    CRefrigerator* fridge = hanging();
    // The third trigger is never bound. It shows that the fall switches off the refrigerator's own
    // triggers and not others.
    CTriggerCameraLock bound, boundToo, free;
    bound.m_id = 1;
    boundToo.m_id = 2;
    fridge->BandTrigger(&bound);
    fridge->BandTrigger(&boundToo);

    // Kind 0 is the whip. Its damage of 3 would leave 197 of 200 HP if it were counted like a
    // gun's.
    fridge->AddAttacker(&hero, 3, 0);
    frame(*fridge);
    EXPECT_EQ(fridge->GetHP(), 0) << "the whip takes all, whatever its damage";
    EXPECT_EQ(fridge->GetCurrentState(), CRefrigeratorStateWait::GetSingletonPtr());
    // HP 0 alone does not touch the triggers. They go off with the change to the fall, one frame
    // later.
    EXPECT_TRUE(bound.m_bActive);

    frame(*fridge);
    EXPECT_EQ(fridge->GetCurrentState(), CRefrigeratorStateFall::GetSingletonPtr());
    EXPECT_EQ(fridge->m_a.Y, 2200.0f);
    for (CTrigger* t : {static_cast<CTrigger*>(&bound), static_cast<CTrigger*>(&boundToo)}) {
        EXPECT_FALSE(t->m_bActive);
        // Both flags have to be cleared: the first switches the trigger off now, the second keeps
        // a reset from switching it on again.
        EXPECT_FALSE(t->m_bResettable) << "a round's reset leaves it off";
    }
    EXPECT_TRUE(free.m_bActive);
    EXPECT_TRUE(free.m_bResettable);
    // Falling under its own gravity from rest.
    const float y = fridge->m_pos.Y;
    frame(*fridge, 50);
    // The frame that entered the fall already counted for 0.02 s and this one adds 0.05 s, so the
    // speed is 2200 x 0.07 = 154 px/s.
    EXPECT_NEAR(fridge->m_v.Y, 2200.0f * (0.02f + 0.05f), 1.0f);
    EXPECT_GT(fridge->m_pos.Y, y);
}

// With the cow at (0, 300) her body spans y 240 to 300, in view. At x -700 her body ends at -660,
// out of view, but the attack box spans -600 to -500 and crosses the edge at -540. At y 420 the
// body's top is at 360, exactly on the edge, and touching does not count. The gun takes 200 - 30 =
// 170, and 250 plasma damage stops at 0 instead of going below.
TEST_F(Refrigerator, HeroHitsCountOnlyWhileTheCowsBoxOrAttackBoxIsInView)
{
    MechanismHero& hero = addHero(0.0f, 300.0f);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    // The camera shows x -540..540 and y -360..360. The cow's body is 80 x 60
    // standing on its position, its attack box 100 to 200 px right of it.
    const struct
    {
        const char* what;
        bool withCow;
        int cowX, cowY;
        bool byHero;
        int kind, damage;
        int hp;
    } cases[] = {
        {"gun, cow in view", true, 0, 300, true, 1, 30, 170},
        {"plasma beyond the HP left", true, 0, 300, true, 2, 250, 0},
        {"only the attack box in view", true, -700, 300, true, 1, 30, 170},
        {"whip, cow far away", true, 3000, 300, true, 0, 30, 200},
        {"cow touching the view's bottom edge", true, 0, 420, true, 0, 30, 200},
        {"no cow in the level", false, 0, 0, true, 0, 30, 200},
        {"not the hero", true, 0, 300, false, 0, 30, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRefrigerator* fridge = hanging(c.withCow, c.cowX, c.cowY);
        fridge->AddAttacker(c.byHero ? static_cast<CActor*>(&hero) : &dog, c.damage, c.kind);
        frame(*fridge);
        EXPECT_EQ(fridge->GetHP(), c.hp);
        // A hit made while the cow is out of view is dropped in that frame, so it cannot take
        // effect later when she comes into view.
        EXPECT_FALSE(fridge->HasAttacker()) << "a lost hit is not kept";
        frame(*fridge);
        // The second frame is the one that may change the state, and it must do so in exactly the
        // rows that end at HP 0.
        EXPECT_EQ(fridge->GetCurrentState() == CRefrigeratorStateFall::GetSingletonPtr(), c.hp == 0);
    }
    Level.Actors.clear();
}

// A jump costs 67 HP, taken inside CheckCollision without waiting for a frame: 200, 133, 66, and
// the third would give -1 but stops at 0. Unlike weapon hits, jumps need no cow in view.
TEST_F(Refrigerator, ThreeJumpsUpIntoTheCrushBandBringItDownWithOrWithoutTheCow)
{
    for (bool withCow : {true, false}) {
        SCOPED_TRACE(withCow ? "cow in view" : "no cow");
        // The hero of the turn before is dropped from both lists, so the new one is the level's
        // hero.
        Level.Heroes.clear();
        Level.Alive.clear();
        MechanismHero& hero = addHero(0.0f, -50.0f);
        CRefrigerator* fridge = hanging(withCow);
        b2Shape* band = sensorOf(*fridge);
        b2Shape* body = shapeOf(hero);
        ASSERT_NE(band, nullptr);
        // Y grows downwards, so a negative speed is a rise.
        hero.m_v.Y = -400.0f;
        // The listener's normal runs from shape1 to shape2: either way round
        // the hero comes up through the band's bottom edge.
        b2ContactPoint first = contact(band, body, 0.0f, 1.0f);
        b2ContactPoint second = contact(body, band, 0.0f, -1.0f);
        fridge->CheckCollision(body, &first);
        EXPECT_EQ(fridge->GetHP(), 133);
        fridge->CheckCollision(body, &second);
        EXPECT_EQ(fridge->GetHP(), 66);
        // At 66 HP a frame passes without a change, so low HP is not enough for the fall; they
        // have to be 0.
        frame(*fridge);
        EXPECT_EQ(fridge->GetCurrentState(), CRefrigeratorStateWait::GetSingletonPtr());
        fridge->CheckCollision(body, &first);
        EXPECT_EQ(fridge->GetHP(), 0);
        frame(*fridge);
        EXPECT_EQ(fridge->GetCurrentState(), CRefrigeratorStateFall::GetSingletonPtr());
        // The world outlives this turn of the loop, so the hero's body is taken out before the
        // next hero gets one.
        hero.DestroyPhysics(&World);
    }
    Level.Actors.clear();
}

// Each row spoils one condition of a jump that would otherwise count: the normal, the hero's
// speed, the overlap, the kind of actor or the shape hit. A normal of 0.99 is already too slanted,
// and a rise of 50 px/s too slow.
TEST_F(Refrigerator, ContactsThatAreNoJumpUpIntoTheBandDoNothing)
{
    MechanismHero& hero = addHero(0.0f, -50.0f);
    CRefrigerator* fridge = hanging(false);
    b2Shape* band = sensorOf(*fridge);
    b2Shape* body = shapeOf(hero);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    dog.InitActorColBox();
    dog.CreatePhysics(&World);
    // The dog rises as fast as a jumping hero, so its kind alone makes the contact fail.
    dog.m_v.Y = -400.0f;
    const struct
    {
        const char* what;
        b2Shape* own;
        b2Shape* other;
        float ny, vy, separation;
    } cases[] = {
        {"normal 0.99", band, body, 0.99f, -400.0f, -2.0f},
        {"from the side", band, body, 0.5f, -400.0f, -2.0f},
        {"from above", band, body, -1.0f, 400.0f, -2.0f},
        {"rising at 50 px/s", band, body, 1.0f, -50.0f, -2.0f},
        {"falling", band, body, 1.0f, 100.0f, -2.0f},
        {"no separation", band, body, 1.0f, -400.0f, 0.0f},
        {"another actor", band, dog.m_shape, 1.0f, -400.0f, -2.0f},
        {"the ground", band, ground(), 1.0f, -400.0f, -2.0f},
        {"the main shape", fridge->m_shape, body, 1.0f, -400.0f, -2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hero.m_v.Y = c.vy;
        b2ContactPoint point = contact(c.own, c.other, 0.0f, c.ny, c.separation);
        // One refrigerator serves all rows, so a row that cost HP would make the rows after it
        // fail too.
        fridge->CheckCollision(c.other, &point);
        EXPECT_EQ(fridge->GetHP(), 200);
        EXPECT_EQ(fridge->m_v, vuz::core::vector2df(0.0f, 0.0f));
    }
    dog.DestroyPhysics(&World);
    Level.Actors.clear();
}

// The landing is judged by the normal, whichever shape comes first: from ground to refrigerator it
// points up, from refrigerator to ground it points down.
TEST_F(Refrigerator, ItBouncesOnceOffTheGroundAtHalfSpeedWithACrashAndThenFallsThrough)
{
    MechanismHero& hero = addHero(0.0f, 300.0f);
    CRefrigerator* fridge = hanging(false);
    b2Shape* own = fridge->m_shape;
    b2ContactPoint hanging = contact(ground(), own, 0.0f, -1.0f);
    fridge->CheckCollision(ground(), &hanging);
    EXPECT_FALSE(fridge->m_bLanded) << "a hanging refrigerator has no ground";

    // Setting HP to 0 is enough for the fall; the waiting state looks at the HP and not at what
    // took them.
    fridge->SetHP(0);
    frame(*fridge);
    ASSERT_EQ(fridge->GetCurrentState(), CRefrigeratorStateFall::GetSingletonPtr());
    // Neither an actor, nor a touch without overlap, nor ground above, nor
    // the band is a landing.
    const struct
    {
        const char* what;
        b2Shape* shape1;
        b2Shape* shape2;
        float ny, separation;
    } ignored[] = {
        {"the hero", shapeOf(hero), own, -1.0f, -2.0f},
        {"no overlap", ground(), own, -1.0f, 0.0f},
        {"ground above", ground(), own, 1.0f, -2.0f},
        {"ground level with it", ground(), own, 0.0f, -2.0f},
        {"the band", ground(), sensorOf(*fridge), -1.0f, -2.0f},
    };
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.what);
        // The speed is set anew for each row, so a wrong bounce would show as a changed speed and
        // could not hide in the next row.
        fridge->SetV(0.0f, 800.0f);
        b2ContactPoint point = contact(c.shape1, c.shape2, 0.0f, c.ny, c.separation);
        fridge->CheckCollision(c.shape1 == own ? c.shape2 : c.shape1, &point);
        EXPECT_EQ(fridge->m_v, vuz::core::vector2df(0.0f, 800.0f));
        EXPECT_FALSE(fridge->m_bLanded);
    }
    EXPECT_TRUE(Played.empty());

    // The ground as shape2: its normal from the refrigerator down to it.
    fridge->SetV(300.0f, 400.0f);
    b2ContactPoint landing = contact(own, ground(), 0.0f, 1.0f);
    fridge->CheckCollision(ground(), &landing);
    EXPECT_TRUE(fridge->m_bLanded);
    EXPECT_NEAR(fridge->m_v.X, 0.0f, 1e-4f);
    EXPECT_NEAR(fridge->m_v.Y, -250.0f, 1e-3f) << "half its speed, straight up";
    EXPECT_EQ(Played, std::vector<std::string>{"SFX/CRASH1"});

    // Every later contact passes: it falls through the ground.
    fridge->CheckCollision(ground(), &landing);
    b2ContactPoint again = contact(ground(), own, 0.0f, -1.0f);
    fridge->CheckCollision(ground(), &again);
    EXPECT_NEAR(fridge->m_v.Y, -250.0f, 1e-3f);
    EXPECT_EQ(Played.size(), 1u);
    for (int i = 0; i < 20; ++i)
        frame(*fridge);
    // Gravity goes on after the bounce: 20 frames are 0.4 s, so -250 + 880 = 630 px/s downwards.
    EXPECT_NEAR(fridge->m_v.Y, -250.0f + 2200.0f * 0.4f, 1.0f);
    Level.Actors.clear();
}

// The band starts half the main player's height under the box's bottom edge at 30: 30 + 40 / 2 =
// 50. Without a main player nothing is added.
TEST_F(Refrigerator, ItsBodyHoldsTheMainCircleAndACrushBandHalfAHeroBelowItsBox)
{
    const struct
    {
        const char* what;
        bool hero;
        float top;
    } cases[] = {{"a hero 40 px tall", true, 50.0f}, {"no main player", false, 30.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are emptied so that the second row has no main player left over from the
        // first.
        Level.Heroes.clear();
        Level.Alive.clear();
        if (c.hero)
            addHero(0.0f, 300.0f);
        CRefrigerator* fridge = make<CRefrigerator>(100, -200);
        EXPECT_EQ(fridge->m_sensorProperties.m_owner, nullptr);
        // Before activation the sensor has no owner and another direction. Creating the body fills
        // in both, as checked further down.
        EXPECT_EQ(fridge->m_sensorProperties.m_direction, 64);
        bringIntoPlay(*fridge);
        ASSERT_NE(fridge->m_body, nullptr);
        EXPECT_EQ(fridge->m_body->GetUserData(), static_cast<void*>(fridge));
        EXPECT_EQ(fridge->m_body->GetPosition().x, 100.0f);
        EXPECT_EQ(fridge->m_body->GetPosition().y, -200.0f);

        // The circle's centre 12 above the box's bottom, measured from its top.
        ASSERT_NE(fridge->m_shape, nullptr);
        ASSERT_EQ(fridge->m_shape->GetType(), b2compat::e_circleShape);
        const b2CircleShape* circle = static_cast<b2CircleShape*>(fridge->m_shape);
        EXPECT_EQ(circle->GetRadius(), 20.0f);
        EXPECT_EQ(circle->GetLocalPosition().x, 0.0f);
        // The box is 80 tall, so 80 - 12 = 68.
        EXPECT_EQ(circle->GetLocalPosition().y, 68.0f);
        EXPECT_TRUE(circle->IsSensor());

        b2Shape* band = sensorOf(*fridge);
        ASSERT_NE(band, nullptr);
        // Both sides are sorted, so the order in which the polygon keeps its corners does not
        // matter.
        EXPECT_EQ(test::cornersOf(band), test::sorted({{-30.0f, c.top},
                                                       {30.0f, c.top},
                                                       {30.0f, c.top + 100.0f},
                                                       {-30.0f, c.top + 100.0f}}));
        EXPECT_TRUE(band->IsSensor());
        EXPECT_EQ(band->GetFilterData().categoryBits, 16);
        EXPECT_EQ(band->GetFilterData().maskBits, 0xFFFF);
        EXPECT_EQ(band->GetFilterData().groupIndex, 0);
        EXPECT_FLOAT_EQ(band->GetFriction(), 0.2f);
        EXPECT_EQ(band->GetDensity(), 1.0f);
        EXPECT_EQ(fridge->m_sensorProperties.m_owner, fridge);
        EXPECT_EQ(fridge->m_sensorProperties.m_direction, 4);
        EXPECT_EQ(fridge->m_sensorProperties.m_damage, 0);

        // Counted just before the body goes, so the hero's and earlier rows' bodies do not disturb
        // the difference of one.
        const int bodies = World.GetBodyCount();
        fridge->DestroyPhysics(&World);
        EXPECT_EQ(fridge->m_body, nullptr);
        EXPECT_EQ(World.GetBodyCount(), bodies - 1);
        fridge->CreatePhysics(nullptr);
        EXPECT_EQ(fridge->m_body, nullptr) << "no world, no body";
    }
    Level.Actors.clear();
}

// Losing the body and leaving play are separate: InActivate leaves the flag and state alone, and
// DestroyPhysics takes the body. As the refrigerator still counts as active, CheckActivate refuses
// it.
TEST_F(Refrigerator, DeactivatedItStaysActiveInItsStateAndOnlyLosesItsBody)
{
    addHero(0.0f, 300.0f);
    CRefrigerator* fridge = hanging(false);
    fridge->SetHP(0);
    frame(*fridge);
    fridge->InActivate();
    fridge->DestroyPhysics(&World);
    EXPECT_TRUE(fridge->m_bActive);
    EXPECT_EQ(fridge->GetCurrentState(), CRefrigeratorStateFall::GetSingletonPtr());
    EXPECT_FALSE(fridge->CheckActivate(0.0f, 0.0f)) << "so no new body";
    // A round's reset gives back its HP, not its state.
    fridge->Reset();
    // Full HP do not hang it up again; it stays in the fall.
    EXPECT_EQ(fridge->GetHP(), 200);
    EXPECT_EQ(fridge->GetCurrentState(), CRefrigeratorStateFall::GetSingletonPtr());
    Level.Actors.clear();
}

TEST_F(Refrigerator, InTheContactWorldAJumpIntoTheBandCountsAndTheGroundBouncesItOnce)
{
    // The band of a refrigerator at (0, -200) reaches from y -150 to -50.
    MechanismHero& hero = addHero(0.0f, 300.0f);
    CRefrigerator* fridge = hanging(false);
    // The returned shape is not needed. The call is there so that the hero has a body that can
    // meet the band.
    shapeOf(hero);
    hero.m_v.Y = -400.0f;
    // The hero's circle (radius 20, 12 above its position) just through the
    // band's side, then just through its bottom edge.
    hero.SetPosition(47.0f, -100.0f, 0.0f);
    // The hero's circle is centred at (47, -112) and reaches left to x 27, which is 3 px inside
    // the band's side at 30, so the normal lies sideways.
    stepWorld();
    EXPECT_EQ(fridge->GetHP(), 200) << "from the side";
    hero.SetPosition(0.0f, -20.0f, 0.0f);
    // The centre is now at y -32 and the circle's top at -52, 2 px above the band's bottom edge at
    // -50, so the normal is upright.
    stepWorld();
    EXPECT_EQ(fridge->GetHP(), 133) << "from below";
    hero.SetPosition(0.0f, 500.0f, 0.0f);

    // Brought down, it falls onto the ground at y 500.
    ground();
    fridge->SetHP(0);
    int bounced = -1;
    for (int i = 0; i < 120; ++i) {
        // Contacts come before the frame, so a landing found in this step already turns the move
        // made by the frame after it.
        stepWorld();
        frame(*fridge);
        if (fridge->m_bLanded && bounced < 0) {
            bounced = i;
            EXPECT_LT(fridge->m_v.Y, 0.0f) << "up again";
            // The circle's lowest point is 68 + 20 = 88 px below the refrigerator's position.
            EXPECT_GT(fridge->m_pos.Y + 88.0f, 500.0f) << "its circle reached the ground";
        }
    }
    EXPECT_GE(bounced, 0);
    EXPECT_GT(fridge->m_pos.Y, 700.0f) << "through the ground after its bounce";
    EXPECT_EQ(Played, std::vector<std::string>{"SFX/CRASH1"});
    Level.Actors.clear();
}

} // namespace
