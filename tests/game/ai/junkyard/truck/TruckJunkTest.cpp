// The junk of the garbage truck: the box dropped from the top of the view
// while the man stamps, the bag thrown while the truck throws, their one
// bounce, the heroes they hurt and the hits that knock them away harmless.

#include "ai/junkyard/truck/CGarbageStithyState.h"
#include "ai/junkyard/truck/CGarbageTruckManStamp.h"
#include "ai/junkyard/truck/CGarbageTrumpState.h"

#include "TruckTestSupport.h"

#include <algorithm>

namespace test {
namespace {

// Drives a garbage truck by its HP and checks the one attached actor that serves as its junk,
// first as the box dropped during the stamping, then as the bag thrown after the jump. Tests add
// their heroes first, because the first drop takes its x from hero 0 and the throw goes towards
// the hero's side. They then get the truck from a helper, fetch the junk from it and step frames
// by hand. Landings are fed straight to the junk's CheckCollision as made-up contact points, so no
// physics step decides when one happens.
const int FLIP_VERTICAL = 2;
// The view's top and bottom (centre y 400, 720 high).
const float VIEW_TOP = 40.0f;
// Tests put junk 20 or 50 px below this line, because only junk that has left the view may be
// dropped or thrown again.
const float VIEW_BOTTOM = 760.0f;

// The truck's junk against a ground box of the level and a solid box that
// is not ground, in a world of their own.
class TruckJunk : public TruckTest
{
protected:
    void SetUp() override
    {
        TruckTest::SetUp();
        World.reset(new b2World(b2AABB(), b2Vec2(0.0f, 0.0f), false));
        // Boxes[0] becomes the ground and Boxes[1] the solid box that is not ground; the tests
        // rely on this order.
        const int categories[] = {PHY_BOX_TYPE_GROUND, PHY_BOX_TYPE_SOLID};
        for (int i = 0; i < 2; ++i) {
            Boxes[i].InitActorColBox();
            // The category goes into the shape definition before CreatePhysics, since a Box2D
            // shape takes its filter from the definition when it is created.
            Boxes[i].m_shapeDef->filter.categoryBits = static_cast<vuz::u16>(categories[i]);
            Boxes[i].CreatePhysics(World.get());
            Boxes[i].m_shapeProperties.m_owner = nullptr;
        }
    }

    void TearDown() override
    {
        // The boxes' physics lives in World, so it has to go before the world does.
        for (TaggedActor& box : Boxes)
            box.DestroyPhysics(World.get());
        World.reset();
        TruckTest::TearDown();
    }

    // A landing on a box: the normal points up from it, pushed `depth` in.
    static void land(CAttachActor& junk, TaggedActor& box, float depth = 4.0f)
    {
        b2ContactPoint point;
        point.shape1 = box.m_shape;
        point.shape2 = junk.m_shape;
        // y grows downwards on the screen, so -1 points up.
        point.normal = b2Vec2(0.0f, -1.0f);
        // Box2D gives an overlap as a negative separation: the default depth of 4 becomes -4, and
        // the junk is expected to move up by that much.
        point.separation = -depth;
        junk.CheckCollision(box.m_shape, &point);
    }

    // A stamping truck with its box dropping over hero 0.
    CGarbageTruckBoss* stampingTruck()
    {
        CGarbageTruckBoss* truck = waitingTruck();
        // 75 lies between the tuning's BOSS_STAMP_HP of 80 and BOSS_JUMP_HP of 60, so the truck
        // stamps and does not jump. The frame lasts 0 ms, which leaves the new box exactly where
        // it was dropped.
        lowerTo(*truck, 75);
        EXPECT_EQ(truck->GetCurrentState(), CGarbageTruckManStamp::GetSingletonPtr());
        return truck;
    }

    std::unique_ptr<b2World> World;
    TaggedActor Boxes[2];
};

TEST_F(TruckJunk, TheStampingDropsTheBoxFromTheTopOfTheViewAboveHeroZeroAndItFalls)
{
    addHero(1200.0f, 700.0f);
    // This hero is only 10 px from the truck at x 1000, against 200 px for hero 0, so a drop at
    // 1200 shows that the first drop does not go by distance.
    addHero(1010.0f, 700.0f).m_bActive = false;
    CGarbageTruckBoss* truck = stampingTruck();
    CAttachActor& box = junk(*truck);
    EXPECT_TRUE(box.m_bActive);
    EXPECT_EQ(box.GetCurrentState(), CGarbageTrumpState::GetSingletonPtr());
    EXPECT_EQ(box.m_curAnim, static_cast<int>(CGarbageTruckBoss::ANIM_DROPPED));
    EXPECT_FLOAT_EQ(box.m_pos.X, 1200.0f);
    EXPECT_FLOAT_EQ(box.m_pos.Y, VIEW_TOP);
    EXPECT_TRUE(box.m_bCollide);
    // Every bit is set, so the box can be aimed at; a hit clears the mask to 0.
    EXPECT_EQ(box.m_autoAimMask, -1);
    frame(*truck);
    frame(*truck);
    EXPECT_GT(box.m_pos.Y, VIEW_TOP) << "falling";
    EXPECT_FLOAT_EQ(box.GetA().Y, CGarbageTruckBoss::G_ACCELERATE);

    // The man stops stamping: the box goes with him.
    lowerTo(*truck, 50);
    EXPECT_FALSE(box.m_bActive);
}

TEST_F(TruckJunk, TheDroppedBoxBouncesOnceOffTheGroundWithAHonkAndSinksThrough)
{
    addHero(1200.0f, 700.0f);
    CGarbageTruckBoss* truck = stampingTruck();
    CAttachActor& box = junk(*truck);
    // A fall of 600 px/s makes the expected tenth a round 60.
    box.SetV(0.0f, 600.0f);
    Played.clear();

    // The box that is not ground comes first, while m_bCollide is still set; after the bounce the
    // flag is off and this check would prove nothing.
    land(box, Boxes[1]);
    EXPECT_TRUE(box.m_bCollide) << "solid boxes that are not ground are passed";
    EXPECT_FLOAT_EQ(box.GetV().Y, 600.0f);

    const float y = box.m_pos.Y;
    land(box, Boxes[0]);
    EXPECT_FALSE(box.m_bCollide);
    EXPECT_TRUE(box.m_bOnGround);
    EXPECT_FLOAT_EQ(box.GetV().X, 0.0f);
    EXPECT_FLOAT_EQ(box.GetV().Y, -60.0f) << "a tenth of the fall, upwards";
    EXPECT_FLOAT_EQ(box.GetA().Y, 2000.0f);
    EXPECT_FLOAT_EQ(box.m_pos.Y, y - 4.0f) << "pushed out";
    EXPECT_EQ(Played, std::vector<std::string>{"SFX/HONKHIT"});

    // A second bounce would take a tenth of -60 and turn the speed into 6, so an unchanged -60
    // shows that the landing was ignored.
    land(box, Boxes[0]);
    EXPECT_FLOAT_EQ(box.GetV().Y, -60.0f) << "once only";
    EXPECT_EQ(Played.size(), 1u);
}

TEST_F(TruckJunk, TheBoxDropsAgainAboveTheHeroNearestTheTruckOnlyAtTheFourthStepFromTheEnd)
{
    // Hero 0 is 300 px from the truck and the second hero 50 px, so the two drops are told apart
    // by x: 1300 for the first, 1050 for the later ones.
    addHero(1300.0f, 700.0f);
    addHero(1050.0f, 700.0f);
    CGarbageTruckBoss* truck = stampingTruck();
    CAttachActor& box = junk(*truck);
    ASSERT_FLOAT_EQ(box.m_pos.X, 1300.0f);
    // Six steps: the box drops again on step 2 once below the view.
    int redrops = 0;
    // 60 frames of 20 ms are 1200 ms, and six steps of 93.75 ms take 562.5 ms, so there is time
    // for two passes of the stamping.
    for (int i = 0; i < 60; ++i) {
        // The box is put back below the view before each frame, since a fresh drop leaves it
        // inside the view, where no further drop can happen.
        box.SetPosition(box.m_pos.X, VIEW_BOTTOM + 50.0f, 0.0f);
        // The step is read before the frame because the decision goes by the step shown when the
        // update begins; six steps less four gives step 2.
        const int step = truck->m_curAFrame;
        frame(*truck);
        // The box may already fall a little in the frame of its drop, hence the 10 px of slack.
        const bool dropped = box.m_pos.Y < VIEW_TOP + 10.0f;
        EXPECT_EQ(dropped, step == 2) << "step " << step;
        if (dropped) {
            ++redrops;
            EXPECT_FLOAT_EQ(box.m_pos.X, 1050.0f);
            EXPECT_TRUE(box.m_bCollide);
        }
    }
    // Without this the loop would also pass if step 2 never came up.
    EXPECT_GT(redrops, 0);

    // Within the view it falls on whatever the truck shows.
    frameWhile(*truck, [truck] { return truck->m_curAFrame != 2; });
    box.SetPosition(1000.0f, 300.0f, 0.0f);
    // The truck shows the drop step, but y 300 is inside the view. A new drop would put the box
    // back near 40, so a y above 300 means it simply fell on.
    frame(*truck);
    EXPECT_GT(box.m_pos.Y, 300.0f);
}

TEST_F(TruckJunk, WithFewerThanFourStampStepsTheBoxNeverDropsAgain)
{
    // The sprite is replaced before the truck is made, because the truck loads it in LoadRes. With
    // three steps the fourth from the end would be step -1, which is never shown.
    writeClassSprite(TRUCK_SPRITE, garbageTruckSprite(3));
    addHero(1200.0f, 700.0f);
    CGarbageTruckBoss* truck = stampingTruck();
    CAttachActor& box = junk(*truck);
    for (int i = 0; i < 40; ++i) {
        box.SetPosition(box.m_pos.X, VIEW_BOTTOM + 50.0f, 0.0f);
        frame(*truck);
        EXPECT_GT(box.m_pos.Y, VIEW_BOTTOM) << "frame " << i;
    }
}

TEST_F(TruckJunk, TheBoxHurtsTheHeroesItTouchesUntilAHitKnocksItAwayUpsideDown)
{
    DogHero& hero = addHero(1200.0f, 700.0f);
    hero.SetFace2(false);
    CGarbageTruckBoss* truck = stampingTruck();
    CAttachActor& box = junk(*truck);
    box.SetPosition(1200.0f, 690.0f, 0.0f);
    // No time passes, so the box touches the hero exactly where it was placed.
    frame(*truck, 0);
    ASSERT_EQ(hero.Hits.size(), 1u);
    EXPECT_EQ(hero.Hits[0].attacker, &box);
    EXPECT_EQ(hero.Hits[0].kind, static_cast<int>(ACTOR_ATTACK_CROWATTACK));
    // The 3 is the crowattack entry of the script's damage table, whose multipliers are all 1.
    EXPECT_EQ(hero.Hits[0].damage, 3);

    Played.clear();
    box.AddAttacker(&hero, 1, WORM_ATTACK_WHIP);
    frame(*truck, 0);
    EXPECT_FLOAT_EQ(box.GetV().X, -500.0f) << "the way hero 0 looks";
    // Positive y is down the screen: the hit box is driven downwards, while a hit bag first rises.
    EXPECT_FLOAT_EQ(box.GetV().Y, 500.0f);
    EXPECT_TRUE(box.m_drawFlags & FLIP_VERTICAL);
    EXPECT_FALSE(box.m_bCollide);
    EXPECT_EQ(box.m_autoAimMask, 0);
    EXPECT_EQ(Played, std::vector<std::string>{"SFX/PYOONG"});
    // The box has not moved off the hero in this 0 ms frame, so the hit has to disarm it before
    // its touch counts.
    EXPECT_EQ(hero.Hits.size(), 1u) << "harmless";

    // A second hit finds it out of every weapon's aim.
    hero.SetFace2(true);
    box.AddAttacker(&hero, 1, WORM_ATTACK_WHIP);
    frame(*truck, 0);
    // The hero now looks right, so a hit that still counted would have made this +500.
    EXPECT_FLOAT_EQ(box.GetV().X, -500.0f);
}

TEST_F(TruckJunk, AfterItsJumpTheTruckThrowsTheBagTheWayItLooks)
{
    for (bool looksLeft : {true, false}) {
        SCOPED_TRACE(looksLeft ? "left" : "right");
        addHero(looksLeft ? 600.0f : 1400.0f, 700.0f);
        CGarbageTruckBoss* truck = waitingTruck();
        // 50 is below the jump's 60 and above BOSS_RUN_HP of 30, so the truck skips the stamping
        // and goes straight to the jump that leads to the throw.
        lowerTo(*truck, 50);
        frame(*truck, 0);
        CAttachActor& bag = junk(*truck);
        EXPECT_FALSE(bag.m_bActive) << "not during the jump";
        Played.clear();
        frameWhile(*truck, [truck] { return truck->m_curAnim != CGarbageTruckBoss::ANIM_TRUCK_THROW; });
        ASSERT_TRUE(bag.m_bActive);
        EXPECT_EQ(bag.GetCurrentState(), CGarbageStithyState::GetSingletonPtr());
        EXPECT_EQ(bag.m_curAnim, static_cast<int>(CGarbageTruckBoss::ANIM_THROWN));
        // The facing flag reads opposite to the throw: with the hero on the left it is true while
        // the bag flies at -700.
        EXPECT_EQ(truck->IsFace2Right(), looksLeft);
        EXPECT_FLOAT_EQ(bag.m_pos.X, static_cast<float>(X));
        EXPECT_FLOAT_EQ(bag.m_pos.Y, static_cast<float>(Y) - 30.0f);
        EXPECT_FLOAT_EQ(bag.GetV().X, looksLeft ? -700.0f : 700.0f);
        EXPECT_FLOAT_EQ(bag.GetV().Y, -300.0f);
        EXPECT_FLOAT_EQ(bag.GetA().Y, CGarbageTruckBoss::G_ACCELERATE);
        // Searched for rather than compared as a whole, since the list also holds whatever was
        // played during the jump.
        EXPECT_NE(std::find(Played.begin(), Played.end(), "SFX/SCOOTER2"), Played.end());
        // Level.Players holds plain pointers and Heroes owns the objects, so clearing it only
        // takes the first hero out of the level and leaves the next pass with one on the right.
        Level.Players.clear();
    }
}

TEST_F(TruckJunk, TheBagHopsOnceOnTheGroundAndIsThrownAgainOnlyBelowTheViewAtTheLastStep)
{
    addHero(600.0f, 700.0f);
    CGarbageTruckBoss* truck = throwingTruck();
    CAttachActor& bag = junk(*truck);
    // One landing shows both rules: the sideways 700 is lost and the fall of 800 comes back as
    // -80.
    bag.SetV(-700.0f, 800.0f);
    land(bag, Boxes[0]);
    EXPECT_FLOAT_EQ(bag.GetV().X, 0.0f);
    EXPECT_FLOAT_EQ(bag.GetV().Y, -80.0f);
    EXPECT_FALSE(bag.m_bCollide) << "it sinks through next";

    // Below the view it waits for the truck's last step.
    bag.SetPosition(500.0f, VIEW_BOTTOM + 20.0f, 0.0f);
    // The throwing has three steps, so the wait ends when step 2, the last, is showing.
    frameWhile(*truck, [truck] { return truck->m_curAFrame != TRUCK_STEPS[2] - 1; });
    ASSERT_GT(bag.m_pos.Y, VIEW_BOTTOM) << "not thrown before";
    Played.clear();
    // A frame of 0 ms throws the bag without moving it, so its height is exactly 500 - 30 = 470.
    frame(*truck, 0);
    EXPECT_FLOAT_EQ(bag.m_pos.Y, static_cast<float>(Y) - 30.0f);
    EXPECT_TRUE(bag.m_bCollide);
    EXPECT_EQ(Played, std::vector<std::string>{"SFX/SCOOTER2"});
}

TEST_F(TruckJunk, AHitBagFlipsRisesAndFallsThroughHurtingNobodyUntilItIsThrownAgain)
{
    DogHero& hero = addHero(600.0f, 700.0f);
    CGarbageTruckBoss* truck = throwingTruck();
    CAttachActor& bag = junk(*truck);
    // The bag is laid on the hero before the hit, so the empty hit list below is not due to
    // distance.
    bag.SetPosition(600.0f, 690.0f, 0.0f);
    bag.AddAttacker(&hero, 1, WORM_ATTACK_SHOOT);
    frame(*truck, 0);
    EXPECT_FLOAT_EQ(bag.GetV().X, 0.0f);
    EXPECT_FLOAT_EQ(bag.GetV().Y, -200.0f);
    EXPECT_TRUE(bag.m_drawFlags & FLIP_VERTICAL);
    EXPECT_FALSE(bag.m_bCollide);
    EXPECT_EQ(bag.m_autoAimMask, 0);
    EXPECT_TRUE(hero.Hits.empty()) << "upside down it hurts nobody";

    bag.SetPosition(600.0f, VIEW_BOTTOM + 20.0f, 0.0f);
    frameWhile(*truck, [truck] { return truck->m_curAFrame != TRUCK_STEPS[2] - 1; });
    frame(*truck, 0);
    EXPECT_FALSE(bag.m_drawFlags & FLIP_VERTICAL) << "thrown again the right way up";
    EXPECT_EQ(bag.m_autoAimMask, -1);
    // Back on the hero after the new throw, to show that the bag hurts again once it is upright.
    bag.SetPosition(600.0f, 690.0f, 0.0f);
    frame(*truck, 0);
    ASSERT_EQ(hero.Hits.size(), 1u);
    EXPECT_EQ(hero.Hits[0].kind, static_cast<int>(ACTOR_ATTACK_CROWATTACK));
}

TEST_F(TruckJunk, JunkKnockedAwayComesBackTheRightWayUpInTheNextPhase)
{
    DogHero& hero = addHero(1200.0f, 700.0f);
    CGarbageTruckBoss* truck = stampingTruck();
    CAttachActor& box = junk(*truck);
    box.AddAttacker(&hero, 1, WORM_ATTACK_WHIP);
    frame(*truck, 0);
    ASSERT_TRUE(box.m_drawFlags & FLIP_VERTICAL);
    // The same attached actor serves as box and bag, so the flip left by the hit has to be cleared
    // when the next phase takes it over.
    lowerTo(*truck, 50);
    frameWhile(*truck, [truck] { return truck->m_curAnim != CGarbageTruckBoss::ANIM_TRUCK_THROW; });
    ASSERT_TRUE(box.m_bActive);
    EXPECT_FALSE(box.m_drawFlags & FLIP_VERTICAL);
}

} // namespace
} // namespace test
