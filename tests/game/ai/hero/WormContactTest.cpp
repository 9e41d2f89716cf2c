/*
 * Pins how the hero reacts to each kind of ground box: where he is moved, what happens to his
 * speed, and which standing flags, layer and damage he gets. One fixture writes a small physics
 * map, puts a hero into it and feeds hand-made contacts to CheckCollision, while a few tests let
 * the physics step find the contacts. Position and speed are set before each contact, because
 * contacts change them and the sweep compares the position with the one at the frame's start. A
 * second fixture runs whole frames in the first level's generated ground.
 */
#include "ai/hero/CWorm.h"

#include "ai/framework/mechanisms/CSeesaw.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/IMovingPlatform.h"
#include "ai/framework/IRoller.h"
#include "ai/framework/Physics.h"
#include "contentgen/PhysicsMap.h"

#include "game/ai/hero/HeroTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using contentgen::PhysicsMapData;
using contentgen::physicsRect;
using vuz::core::position2df;
using vuz::core::vector2df;

// The boxes of the test map, by index.
enum Box
{
    // The order is shared with map.Records in SetUp and the two tables in box(), so a new box goes
    // into all four at the same place. Neighbours on the floor stand 100 px apart, which keeps a
    // hero placed in the middle of one clear of the next.
    GROUND,     // ground 0..1000 x 600..620, layer 0
    TYRE,       // 1100..1200 x 600..620
    CEILING,    // solid 0..1000 x 300..320
    LAYER_5,    // ground of layer 5, 1300..1400 x 600..620
    LAYER_2,    // ground of layer 2, 1500..1600 x 600..620
    SWITCH,     // ground of layer -3 (a layer switch), 1700..1800 x 600..620
    SLOPE,      // slide down, 1900..2000 x 600..620
    TRANSFER,   // transfer of 200 px/s, 2100..2200 x 600..620
    MOVING,     // moving ground, 2300..2400 x 600..620
    ROLLER,     // roller, 2500..2600 x 600..620
    SEESAW,     // the needle (category 1), 2700..2800 x 500..620
    HURT,       // hurt of value 3, any direction, 2900..3000 x 600..620
    SLIDE,      // slide, 3100..3200 x 600..620
    FAST,       // slide down fast to the right (mask 2), 3300..3400 x 600..620
    STOP_X,     // an invisible wall, 3500..3600 x 400..620
    CARRIER,    // ground that carries (category 1 and 2), 3700..3800 x 600..620
    BOX_COUNT,
};

// The gem transfer: it moves what stands on it by its own frame's movement.
class GemTransferDouble : public test::TaggedActor, public IMovingPlatform
{
public:
    GemTransferDouble() : TaggedActor(TQ_MESSAGE_TAG_NONE) { m_classId = 47; }
    vector2df GetFrameMovement() const override { return Moved; }
    // A distance for the whole frame, not a speed: it is added as it stands, without the frame
    // time.
    vector2df Moved{7.0f, -3.0f};
};

// A drum of radius 100 px on which the hero sinks at up to 300 px/s, less the farther he is from
// its centre line.
class RollerDouble : public test::TaggedActor, public IRoller
{
public:
    RollerDouble() : TaggedActor(TQ_MESSAGE_TAG_NONE) {}
    float GetRadio() const override { return Radio; }
    float GetFallSpeed() const override { return FallSpeed; }
    float Radio = 100.0f;
    float FallSpeed = 300.0f;
};

// A hero in a physics world of one box of each kind, met through contacts
// made here or by the world's step.
class HeroContact : public test::HeroFrameTest
{
protected:
    void SetUp() override
    {
        HeroFrameTest::SetUp();
        // Frames of 60 ms: a speed in px/s times 0.06 gives the px per frame expected below, so
        // 200 px/s moves the hero 12 px.
        setFrame(60);
        Timer->SetCurrentTime(10000);

        PhysicsMapData map;
        // After the type come the direction mask and a value, then left, top, right and bottom.
        // The type decides what the value means: a layer for ground, px/s for a transfer, damage
        // for a hurt box.
        map.Records = {physicsRect(PHY_BOX_TYPE_GROUND, 64, 0, 0, 600, 1000, 620),
                       physicsRect(PHY_BOX_TYPE_TYRE, 64, 0, 1100, 600, 1200, 620),
                       physicsRect(PHY_BOX_TYPE_SOLID, 0, 0, 0, 300, 1000, 320),
                       physicsRect(PHY_BOX_TYPE_GROUND, 64, 5, 1300, 600, 1400, 620),
                       physicsRect(PHY_BOX_TYPE_GROUND, 64, 2, 1500, 600, 1600, 620),
                       physicsRect(PHY_BOX_TYPE_GROUND, 64, -3, 1700, 600, 1800, 620),
                       physicsRect(PHY_BOX_TYPE_SLIDE_DOWN, 64, 0, 1900, 600, 2000, 620),
                       physicsRect(PHY_BOX_TYPE_TRANSFER, 64, 200, 2100, 600, 2200, 620),
                       physicsRect(PHY_BOX_TYPE_MOVING, 64, 0, 2300, 600, 2400, 620),
                       physicsRect(PHY_BOX_TYPE_ROLLER, 64, 0, 2500, 600, 2600, 620),
                       physicsRect(1, 64, 0, 2700, 500, 2800, 620),
                       physicsRect(PHY_BOX_TYPE_HURT, 0, 3, 2900, 600, 3000, 620),
                       physicsRect(PHY_BOX_TYPE_SLIDE, 64, 0, 3100, 600, 3200, 620),
                       physicsRect(PHY_BOX_TYPE_SLIDE_FAST, 2, 0, 3300, 600, 3400, 620),
                       physicsRect(PHY_BOX_TYPE_STOP_X, 64, 0, 3500, 400, 3600, 620),
                       physicsRect(1 | PHY_BOX_TYPE_GROUND, 64, 0, 3700, 600, 3800, 620)};
        std::string error;
        const std::vector<std::uint8_t> bytes = contentgen::writePhysicsMap(map, &error);
        // A fatal failure here leaves SetUp before the hero exists, yet TearDown still runs. That
        // is why TearDown tests the pointer.
        ASSERT_FALSE(bytes.empty()) << error;
        const std::string path = Dir.write("level/map.bin", std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(Physics::GetSingleton()->Create(path.c_str()));
        // A box lost or split on the way through the file would no longer match the enum.
        ASSERT_EQ(Physics::GetSingleton()->GetGroundBoxCount(), BOX_COUNT);

        hero.reset(makeHero(500.0f, 580.0f));
        // What the test's tuning leaves out.
        WORM_BOUNCE_SPEED_MOD = 300;
        WORM_G = 2400;
        Level->Players.push_back(hero.get());
        hero->Activate();
        // The init state holds contacts off while the hero arrives.
        hero->m_bCollide = true;
        Physics::GetSingleton()->AddActor(hero.get());
        // The sweep measures from the frame's start position, so it has to begin where the hero
        // stands.
        hero->ResetFrameStartPos();
    }

    // The hero leaves the physics world while both still exist, then drops his state, and the
    // world goes after him. His foot shape's user data points into the hero, so the shape must not
    // outlive him.
    void TearDown() override
    {
        if (hero) {
            Physics::GetSingleton()->RemoveActor(hero.get());
            hero->InActivate();
            hero->ChangeState(nullptr);
        }
        hero.reset();
        SAFE_DELETE(Physics::Instance());
        HeroFrameTest::TearDown();
    }

    // Finds the shape by a point 1 px inside the box's upper left corner, so nothing depends on
    // the order in which Physics keeps its boxes. No two boxes overlap, so at most one matches.
    b2Shape* box(Box which)
    {
        b2Shape* found = nullptr;
        // Tops by Box index. Three differ from 600: the ceiling at 300, the seesaw at 500 and the
        // invisible wall at 400.
        const float top[BOX_COUNT] = {600, 600, 300, 600, 600, 600, 600, 600, 600, 600, 500, 600, 600, 600, 400, 600};
        const float left[BOX_COUNT] = {0,    1100, 0,    1300, 1500, 1700, 1900, 2100,
                                       2300, 2500, 2700, 2900, 3100, 3300, 3500, 3700};
        for (int i = 0; i < BOX_COUNT; ++i) {
            b2Shape* shape = Physics::GetSingleton()->GetGroundBox(i);
            if (shape->TestPoint(b2Vec2(left[which] + 1.0f, top[which] + 1.0f)))
                found = shape;
        }
        EXPECT_NE(found, nullptr);
        return found;
    }

    // The live properties of the box, so a change lasts for the rest of the test. An owner that is
    // a local of the test must be taken out again before it ends, or the world would hold a dead
    // pointer during TearDown.
    ShapeProperties& properties(Box which) { return *static_cast<ShapeProperties*>(box(which)->GetUserData()); }

    // A contact of the hero's body with the box, normal pointing at the hero.
    void touch(Box which, float nx, float ny, float separation)
    {
        // Goes straight to CheckCollision without a world step. The overlap is whatever is passed
        // as separation, negative for px of depth, and need not match where the hero really is.
        b2ContactPoint point;
        point.shape1 = box(which);
        point.shape2 = hero->m_shape;
        point.normal = b2Vec2(nx, ny);
        point.separation = separation;
        hero->CheckCollision(point.shape1, &point);
    }

    void place(float x, float y)
    {
        // Moving the frame's start along makes the move of this frame zero, so no sweep cuts in.
        // Tests of the sweep call SetPosition afterwards to create a path.
        hero->SetPosition(x, y, 0.0f);
        hero->ResetFrameStartPos();
    }

    // Placed, moving, and touching nothing yet this frame.
    void arrive(float x, float y, float vx, float vy)
    {
        place(x, y);
        hero->m_bCanStand = false;
        hero->m_groundFlags = 0;
        hero->SetV(vx, vy);
    }

    std::vector<std::string> sounds() const { return test::soundNames(*hero); }

    std::unique_ptr<CWorm> hero;
};

TEST_F(HeroContact, TheBodyIsACircleAboveTheFeetAndTheFootProbeABoxBelowThem)
{
    ASSERT_NE(hero->m_shape, nullptr);
    ASSERT_EQ(hero->m_shape->GetType(), b2compat::e_circleShape);
    const b2CircleShape* body = static_cast<const b2CircleShape*>(hero->m_shape);
    EXPECT_FLOAT_EQ(body->GetRadius(), 28.0f);
    // y grows downward, so the centre lies 12 px above the position. The circle reaches 28 - 12 =
    // 16 px below it, and a hero at rest on a floor at 600 has y 584.
    EXPECT_FLOAT_EQ(body->GetLocalPosition().y, -12.0f);
    ASSERT_NE(hero->m_footShape, nullptr);
    EXPECT_TRUE(hero->m_footShape->IsSensor());
    EXPECT_EQ(hero->m_footShape->GetUserData(), &hero->m_footShapeProperties);
    EXPECT_EQ(hero->m_footShapeProperties.m_owner, hero.get());
    const b2PolygonShape* foot = static_cast<const b2PolygonShape*>(hero->m_footShape);
    ASSERT_EQ(foot->GetVertexCount(), 4);
    // The probe spans 12 to 62 px below the position. It starts inside the circle, whose lowest
    // point is at 16, and looks 46 px beyond it.
    EXPECT_FLOAT_EQ(foot->GetVertex(0).y, 12.0f);
    EXPECT_FLOAT_EQ(foot->GetVertex(2).y, 62.0f);
    EXPECT_GT(hero->m_body->GetMass(), 0.0f);
}

// 1500 px/s in 60 ms frames: 90 px a frame carries the body's centre past a
// 20 px floor; the sweep puts the hero back on top of it.
TEST_F(HeroContact, AFastFallThroughAThinFloorIsCaughtOneRadiusAboveIt)
{
    place(500.0f, 560.0f);
    hero->SetV(0.0f, 1500.0f);
    hero->m_bCanStand = false;
    // place() left the frame's start at 560, and this moves the position alone, so the sweep sees
    // a path from 560 to 650 across the floor at 600..620.
    hero->SetPosition(500.0f, 650.0f, 0.0f);
    Physics::GetSingleton()->Update();
    EXPECT_FLOAT_EQ(hero->m_pos.X, 500.0f);
    // The sweep puts the position itself one radius above the top, at 572, not the circle's
    // centre.
    EXPECT_NEAR(hero->m_pos.Y, 600.0f - 28.0f, 0.01f);
    EXPECT_EQ(hero->m_v, vector2df(0.0f, 0.0f));
    EXPECT_TRUE(hero->m_bCanStand);
    EXPECT_EQ(hero->m_noStandFrames, 0);
    EXPECT_TRUE(hero->m_groundFlags & PHY_BOX_TYPE_GROUND);
}

TEST_F(HeroContact, AFootProbeSeesGroundOnlyWhileFalling)
{
    // At 560 the body ends at 576, short of the floor at 600, while the probe reaches down to 622
    // and into it.
    place(500.0f, 560.0f);
    hero->m_bCanStand = false;
    hero->m_bPreCanStand = false;
    hero->SetV(0.0f, -100.0f);
    Physics::GetSingleton()->Update();
    EXPECT_FALSE(hero->m_bPreCanStand) << "rising";
    hero->SetV(0.0f, 100.0f);
    Physics::GetSingleton()->Update();
    EXPECT_TRUE(hero->m_bPreCanStand);
    EXPECT_EQ(hero->m_preGroundFlags, PHY_BOX_TYPE_GROUND);
    EXPECT_FALSE(hero->m_bCanStand) << "the body does not reach the floor";
    EXPECT_EQ(hero->m_pos, vuz::core::vector3df(500.0f, 560.0f, 0.0f)) << "the probe moves nothing";
}

TEST_F(HeroContact, ATyreThrowsTheLandingHeroUpAtLeast700)
{
    // The throw is the larger of 700 and the tuning value. The speed of the fall doesn't add to
    // it: 50 and 1500 px/s both give 700.
    const struct
    {
        int mod;
        float fall;
        float expectVy;
    } cases[] = {{300, 50.0f, -700.0f}, {300, 1500.0f, -700.0f}, {1100, 200.0f, -1100.0f}};
    for (const auto& c : cases) {
        WORM_BOUNCE_SPEED_MOD = c.mod;
        place(1150.0f, 590.0f);
        // Each landing sets these flags, so they are cleared to show that this case set them
        // again.
        hero->m_bCanStand = false;
        hero->m_groundFlags = 0;
        hero->SetV(10.0f, c.fall);
        touch(TYRE, 0.0f, -1.0f, -2.0f);
        EXPECT_FLOAT_EQ(hero->m_v.Y, c.expectVy) << c.mod << " " << c.fall;
        EXPECT_FLOAT_EQ(hero->m_v.X, 10.0f);
        EXPECT_TRUE(hero->m_bCanStand);
        EXPECT_EQ(hero->m_groundFlags, PHY_BOX_TYPE_TYRE);
        EXPECT_EQ(hero->m_pos.Y, 590.0f) << "no correction";
    }
    // Rising off the tyre is no landing.
    hero->m_bCanStand = false;
    hero->SetV(0.0f, -300.0f);
    touch(TYRE, 0.0f, -1.0f, -2.0f);
    EXPECT_FLOAT_EQ(hero->m_v.Y, -300.0f);
    EXPECT_FALSE(hero->m_bCanStand);
}

TEST_F(HeroContact, RisingIntoACeilingHalvesAndReversesTheSpeedWithABump)
{
    for (const char* level : {"newScrapvale", "lab_03"}) {
        Level->LevelName = level;
        hero->m_soundManager->MySoundUpdate();
        // The list of sounds keeps growing over both levels, so the test compares its length
        // before and after the bump.
        const size_t before = sounds().size();
        place(500.0f, 360.0f);
        hero->SetV(40.0f, -800.0f);
        // The normal points down at the hero below the block. Rising at 800 turns into falling at
        // 400, and the 5 px of overlap move him from 360 to 365.
        touch(CEILING, 0.0f, 1.0f, -5.0f);
        EXPECT_FLOAT_EQ(hero->m_v.X, 40.0f) << level;
        EXPECT_FLOAT_EQ(hero->m_v.Y, 400.0f) << level;
        EXPECT_FLOAT_EQ(hero->m_pos.Y, 365.0f) << level << ": pushed out below the ceiling";
        const std::vector<std::string> now = sounds();
        if (std::string(level) == "lab_03") {
            EXPECT_EQ(now.size(), before) << "quiet in the lab";
        } else {
            // Fatal, because back() on an empty vector is undefined.
            ASSERT_EQ(now.size(), before + 1);
            EXPECT_EQ(now.back(), "SFX/HONKHIT");
        }
    }
    // Falling against it is no bump.
    Level->LevelName = "newScrapvale";
    const size_t before = sounds().size();
    hero->SetV(0.0f, 100.0f);
    touch(CEILING, 0.0f, 1.0f, -5.0f);
    EXPECT_FLOAT_EQ(hero->m_v.Y, 100.0f);
    EXPECT_EQ(sounds().size(), before);
}

TEST_F(HeroContact, LayeredGroundCountsByTheHerosLayer)
{
    ASSERT_EQ(WORM_GROUND_LAYER_RANGE, 3);
    // Layer 5 lies outside the range of 3 and holds a hero of any layer tried. Layer 2 holds him
    // from 1, 2 or 3, at most one layer away, but not from 0, 4 or -2.
    const struct
    {
        Box box;
        int heroLayer;
        bool counts;
    } cases[] = {{LAYER_5, -5, true}, {LAYER_5, 0, true}, {LAYER_5, 3, true}, {LAYER_2, 0, false},
                 {LAYER_2, 1, true},  {LAYER_2, 2, true}, {LAYER_2, 3, true}, {LAYER_2, 4, false},
                 {LAYER_2, -2, false}};
    for (const auto& c : cases) {
        hero->m_groundLayer = static_cast<std::int16_t>(c.heroLayer);
        hero->m_bCanStand = false;
        hero->m_groundFlags = 0;
        place(c.box == LAYER_5 ? 1350.0f : 1550.0f, 590.0f);
        hero->SetV(0.0f, 300.0f);
        touch(c.box, 0.0f, -1.0f, -2.0f);
        EXPECT_EQ(hero->m_bCanStand, c.counts) << c.box << " " << c.heroLayer;
        EXPECT_EQ((hero->m_groundFlags & PHY_BOX_TYPE_GROUND) != 0, c.counts);
        // Standing on a layer below the range takes it; the layer 5 is no layer.
        const int expected = c.counts && c.box == LAYER_2 ? 2 : c.heroLayer;
        EXPECT_EQ(hero->m_groundLayer, expected);
    }
}

TEST_F(HeroContact, ALayerSwitchFlipsTheLayerOnceIn100Milliseconds)
{
    hero->m_groundLayer = 2;
    // At 0 the switch is ready. The first contact sets it to 100 and negates the layer.
    hero->m_layerSwitchTimer = 0;
    place(1750.0f, 590.0f);
    hero->m_bCanStand = false;
    touch(SWITCH, 0.0f, -1.0f, -2.0f);
    EXPECT_EQ(hero->m_groundLayer, -2);
    EXPECT_EQ(hero->m_prevGroundLayer, 2);
    EXPECT_EQ(hero->m_layerSwitchTimer, 100);
    EXPECT_FALSE(hero->m_bCanStand) << "a switch is no ground";
    // No time passes between the two contacts. Without the timer the second would flip -2 back to
    // 2, so a hero crossing the box would change layer with each contact.
    touch(SWITCH, 0.0f, -1.0f, -2.0f);
    EXPECT_EQ(hero->m_groundLayer, -2) << "within the 100 ms";
}

// The correction of a Slide Down contact: along the normal on a slope
// steeper than 7.5 degrees, only upward on a flatter one.
TEST_F(HeroContact, AFlatSlideDownContactGetsNoSidewaysCorrection)
{
    WORM_SLIDE_FRICTION_COEFFICIENT_BASE = 1.0f;
    WORM_SLIDE_FRICTION_COEFFICIENT_MAX = 1.0f;
    const float pi = 3.14159265f;
    // 7 and 8 degrees lie on either side of the limit.
    for (float degrees : {0.0f, 5.0f, 7.0f, 8.0f, 20.0f}) {
        const float a = degrees * pi / 180.0f;
        place(1950.0f, 590.0f);
        hero->SetV(0.0f, 0.0f);
        // A unit normal leaning right by the slope's angle. At 20 degrees, 4 px along it are about
        // 1.4 px to the right and 3.8 px up.
        touch(SLOPE, std::sin(a), -std::cos(a), -4.0f);
        if (degrees < 7.5f)
            EXPECT_FLOAT_EQ(hero->m_pos.X, 1950.0f) << degrees;
        else
            EXPECT_GT(hero->m_pos.X, 1950.0f) << degrees;
        EXPECT_LT(hero->m_pos.Y, 590.0f) << degrees;
        EXPECT_TRUE(hero->m_bCanStand);
    }
}

TEST_F(HeroContact, SafeStandNeedsGroundOnBothSides)
{
    // The ground runs from 0 to 1000 and must reach about 30 px to each side of the hero: at 31 it
    // does, at 29 the left side is missing, and at 990 the right side is.
    const struct
    {
        float x;
        bool safe;
    } cases[] = {{500.0f, true}, {31.0f, true}, {29.0f, false}, {990.0f, false}, {1010.0f, false}};
    for (const auto& c : cases) {
        hero->m_bSafeStand = false;
        place(c.x, 600.0f);
        hero->SetV(0.0f, 100.0f);
        touch(GROUND, 0.0f, -1.0f, -3.0f);
        EXPECT_EQ(hero->m_bSafeStand, c.safe) << c.x;
        // Asked directly, the probe gives the same answer as the contact did.
        EXPECT_EQ(hero->TestPhysicsSafeForStand(box(GROUND), c.x, 600.0f, 1.0f), c.safe) << c.x;
    }
    // A box with an owner is never safe ground.
    test::TaggedActor owner(TQ_MESSAGE_TAG_NONE);
    properties(GROUND).m_owner = &owner;
    hero->m_bSafeStand = false;
    touch(GROUND, 0.0f, -1.0f, -3.0f);
    EXPECT_FALSE(hero->m_bSafeStand);
    // The owner is a local of this test and dies before the world does.
    properties(GROUND).m_owner = nullptr;
}

TEST_F(HeroContact, ContactsWithoutOverlapOrWhileNotCollidingAreIgnored)
{
    arrive(500.0f, 590.0f, 0.0f, 300.0f);
    // A separation of 0 is mere touching. A contact has to overlap, with a value below 0, before
    // it counts.
    touch(GROUND, 0.0f, -1.0f, 0.0f);
    EXPECT_FALSE(hero->m_bCanStand);
    EXPECT_EQ(hero->m_groundFlags, 0);
    EXPECT_FLOAT_EQ(hero->m_v.Y, 300.0f);
    hero->m_bCollide = false;
    touch(GROUND, 0.0f, -1.0f, -3.0f);
    EXPECT_FALSE(hero->m_bCanStand);
    hero->m_bCollide = true;
    // The same contact as the one just ignored, now taken: he stands, the fall of 300 px/s ends,
    // and 3 px of overlap lift him from 590 to 587.
    touch(GROUND, 0.0f, -1.0f, -3.0f);
    EXPECT_TRUE(hero->m_bCanStand);
    EXPECT_FLOAT_EQ(hero->m_v.Y, 0.0f);
    EXPECT_FLOAT_EQ(hero->m_pos.Y, 587.0f);
}

// A belt carries the hero by its value; a fan's box does not; a box with
// no owner is no fan.
TEST_F(HeroContact, TransferBoxesCarryByTheirValueUnlessTheyAreAFans)
{
    test::TaggedActor fan(TQ_MESSAGE_TAG_FAN);
    test::TaggedActor belt(TQ_MESSAGE_TAG_NONE);
    const struct
    {
        // The pointer may be null, so the owner has to be checked before its tag is read.
        CActor* owner;
        // 200 px/s for 0.06 s is 12 px. The height stays at 590, as this kind of box doesn't push
        // him out of the 2 px overlap.
        float moved;
    } cases[] = {{nullptr, 12.0f}, {&belt, 12.0f}, {&fan, 0.0f}};
    for (const auto& c : cases) {
        properties(TRANSFER).m_owner = c.owner;
        place(2150.0f, 590.0f);
        touch(TRANSFER, 0.0f, -1.0f, -2.0f);
        EXPECT_FLOAT_EQ(hero->m_pos.X, 2150.0f + c.moved);
        EXPECT_FLOAT_EQ(hero->m_pos.Y, 590.0f);
    }
    properties(TRANSFER).m_owner = nullptr;
}

TEST_F(HeroContact, MovingGroundCarriesTheHeroAndWithoutAnOwnerStandsStill)
{
    place(2350.0f, 590.0f);
    hero->m_bCanStand = false;
    hero->SetV(0.0f, 300.0f);
    touch(MOVING, 0.0f, -1.0f, -2.0f);
    EXPECT_TRUE(hero->m_bCanStand);
    EXPECT_FLOAT_EQ(hero->m_pos.X, 2350.0f);
    // Without an owner there is no movement to add, so only the 2 px of overlap lift him, from 590
    // to 588.
    EXPECT_FLOAT_EQ(hero->m_pos.Y, 588.0f);
    EXPECT_FLOAT_EQ(hero->m_v.Y, 0.0f);

    test::TaggedActor lift(TQ_MESSAGE_TAG_NONE);
    lift.SetV(100.0f, -50.0f);
    properties(MOVING).m_owner = &lift;
    place(2350.0f, 590.0f);
    hero->SetV(0.0f, 300.0f);
    touch(MOVING, 0.0f, -1.0f, -2.0f);
    // 60 ms of the lift's (100, -50), and out of the overlap.
    EXPECT_FLOAT_EQ(hero->m_pos.X, 2356.0f);
    EXPECT_FLOAT_EQ(hero->m_pos.Y, 590.0f - 3.0f - 2.0f);
    EXPECT_EQ(hero->m_v, vector2df(0.0f, 0.0f));

    // On a maggot platform a walking hero is carried only up and down.
    lift.m_classId = 69;
    place(2350.0f, 590.0f);
    // His own sideways speed is what makes him a walking hero here. The lift's 6 px to the right
    // are dropped, and its 3 px up still apply.
    hero->SetV(80.0f, 0.0f);
    touch(MOVING, 0.0f, -1.0f, -2.0f);
    EXPECT_FLOAT_EQ(hero->m_pos.X, 2350.0f);
    EXPECT_FLOAT_EQ(hero->m_pos.Y, 590.0f - 3.0f - 2.0f);
    properties(MOVING).m_owner = nullptr;
}

TEST_F(HeroContact, ARollerBoxNeedsItsDrum)
{
    arrive(2550.0f, 590.0f, 0.0f, 0.0f);
    // Without an owner there is no radius to work with, so the contact is skipped whole: no flag,
    // no standing, no correction.
    touch(ROLLER, 0.0f, -1.0f, -2.0f);
    EXPECT_FALSE(hero->m_bCanStand);
    EXPECT_EQ(hero->m_groundFlags, 0);
    EXPECT_FLOAT_EQ(hero->m_pos.Y, 590.0f);

    RollerDouble drum;
    // The height is taken between the hero and this point: 590 - 540 = 50.
    drum.m_spawnPos = vector2df(2550.0f, 540.0f);
    properties(ROLLER).m_owner = &drum;
    hero->SetA(0.0f, 0.0f);
    touch(ROLLER, 0.0f, -1.0f, -2.0f);
    EXPECT_TRUE(hero->m_bCanStand);
    EXPECT_EQ(hero->m_groundFlags, PHY_BOX_TYPE_ROLLER);
    // h = 50 of a radius 100: r = 0.5, sinking 0.06 s x 300 x sqrt(0.75).
    EXPECT_NEAR(hero->m_pos.Y, 590.0f + 0.06f * 300.0f * std::sqrt(0.75f), 0.001f);
    // Off the drum's side the hero sinks no more, and nothing turns NaN.
    drum.m_spawnPos = vector2df(2550.0f, 100.0f);
    // Now the height is about 500 against a radius of 100, so 1 - r x r is negative. Its root must
    // not be taken, or the hero's position would turn into NaN.
    touch(ROLLER, 0.0f, -1.0f, -2.0f);
    EXPECT_FALSE(std::isnan(hero->m_pos.Y));
    properties(ROLLER).m_owner = nullptr;
}

TEST_F(HeroContact, APressPlatesNeedleHoldsTheHeroOnThePlate)
{
    // A seesaw reads its tuning when it is made.
    lua_tinker::dostring(L, "function seesaw_params() return { SEESAW_SWAY_SPEED_ANGLE = 360, "
                            "SEESAW_SWAY_FLITTER_ANGLE = 5, SEESAW_PHYSICS_RECTIFICATION = 50 } end");
    CSeesaw plate;
    plate.m_bPressPlate = true;
    // The seesaw recognises the contact by its needle shape, so it gets the very shape that
    // touch() uses.
    plate.m_needleShape = box(SEESAW);
    properties(SEESAW).m_owner = &plate;
    place(2750.0f, 400.0f);
    touch(SEESAW, 0.0f, -1.0f, -2.0f);
    EXPECT_FLOAT_EQ(hero->m_pos.Y, 400.0f) << "not on the plate";
    // The needle acts on a hero known to stand on the plate. The contact before this one had the
    // same overlap and moved nothing.
    plate.m_onPlate[0] = true;
    hero->m_groundFlags = 0;
    touch(SEESAW, 0.0f, -1.0f, -2.0f);
    // The plate's box is the actor's frame box around its position.
    const vuz::core::rect<int> frame = plate.GetActorColBoxInWorld();
    // The middle of the plate's box in whole pixels, less 26 px.
    const float expected = static_cast<float>((frame.UpperLeftCorner.Y + frame.LowerRightCorner.Y) / 2) - 26.0f;
    // The hero is moved down to that height but not up to it: if it lies above his 400, he stays.
    EXPECT_FLOAT_EQ(hero->m_pos.Y, std::fmax(400.0f, expected));
    // The needle is no ground of its own and leaves the flags alone.
    EXPECT_EQ(hero->m_groundFlags, 0);
    properties(SEESAW).m_owner = nullptr;
}

TEST_F(HeroContact, TheSweepFindsNothingFromInsideTheBoxOrForShortMoves)
{
    b2ContactPoint point;
    point.shape1 = box(GROUND);
    point.shape2 = hero->m_shape;
    // Pointing down, as a contact reports it once the circle's centre has passed below the floor.
    // The sweep has to see that the hero came from the other side.
    point.normal = b2Vec2(0.0f, 1.0f);
    point.separation = -5.0f;
    position2df out;
    // From inside the floor down past it.
    hero->m_frameStartPos = vector2df(500.0f, 610.0f);
    hero->SetPosition(500.0f, 700.0f, 0.0f);
    EXPECT_FALSE(hero->CheckWallCollide(box(GROUND), &point, out));
    // Moved less than a radius.
    hero->m_frameStartPos = vector2df(500.0f, 590.0f);
    hero->SetPosition(500.0f, 615.0f, 0.0f);
    EXPECT_FALSE(hero->CheckWallCollide(box(GROUND), &point, out));
    // Moved away from the side the normal points to.
    hero->m_frameStartPos = vector2df(500.0f, 700.0f);
    hero->SetPosition(500.0f, 560.0f, 0.0f);
    EXPECT_FALSE(hero->CheckWallCollide(box(GROUND), &point, out));
    // Through it from above.
    hero->m_frameStartPos = vector2df(500.0f, 560.0f);
    hero->SetPosition(500.0f, 650.0f, 0.0f);
    ASSERT_TRUE(hero->CheckWallCollide(box(GROUND), &point, out));
    EXPECT_NEAR(out.X, 500.0f, 0.001f);
    EXPECT_NEAR(out.Y, 572.0f, 0.001f);
}

TEST_F(HeroContact, AHurtBoxBouncesAndHurtsEvenAnInvincibleHeroForNothing)
{
    WORM_BOUNCE_HURT_SPEED = 500;
    Level->Difficulty = 2;
    // The 3 is the value of the hurt box in the map. The product is cut to a whole number, and at
    // 50 percent it is halved.
    const int full = static_cast<int>(WORM_MAX_HP_MULTIPLE * CWeaponInfo::GetDifficulty(2) * 3.0f);
    // If this were 0, the invincible case would look just like the others.
    ASSERT_GT(full, 0);
    const struct
    {
        float invincible;
        int percent;
        int damage;
    } cases[] = {{0.0f, 100, full}, {0.0f, 50, full / 2}, {1.0f, 100, 0}};
    for (const auto& c : cases) {
        Level->HurtBoxPercent = c.percent;
        hero->m_invincibleTime = c.invincible;
        // Attacks queue up, so without this entry 0 would still be the one from the case before.
        hero->m_msgPool->CleanMsgPool();
        hero->m_bCanStand = true;
        place(2950.0f, 590.0f);
        hero->SetV(0.0f, 300.0f);
        touch(HURT, 0.0f, -1.0f, -2.0f);
        EXPECT_EQ(hero->m_v, vector2df(0.0f, -500.0f)) << "thrown up, the one way the box allows";
        EXPECT_FALSE(hero->m_bCanStand);
        EXPECT_FLOAT_EQ(hero->m_pos.Y, 588.0f);
        ASSERT_TRUE(hero->HasAttacker());
        const AttackerInfo& attack = hero->GetAttackerInfo(0);
        // The ground hurts without an actor behind it, so code that handles attacks must accept a
        // null attacker.
        EXPECT_EQ(attack.attacker, nullptr);
        EXPECT_EQ(attack.kind, ACTOR_ATTACK_GROUND_HURTBOX);
        // An invincible hero still gets the attack, with damage 0, and is thrown up like the
        // others.
        EXPECT_EQ(attack.damage, c.damage) << c.invincible << " " << c.percent;
    }
    // Touched from a side the box does not hurt from: nothing.
    properties(HURT).m_direction = 1;
    hero->m_msgPool->CleanMsgPool();
    hero->SetV(0.0f, 300.0f);
    touch(HURT, -1.0f, 0.0f, -2.0f);
    EXPECT_FALSE(hero->HasAttacker());
    EXPECT_FLOAT_EQ(hero->m_v.Y, 300.0f);
    properties(HURT).m_direction = 0;
}

// A thorny maggot platform's box: push mask first (down-right and
// down-left), damage multiple second (none: the ground's hurt-box damage).
// From below the thorns throw the hero down and hurt him; from above they
// leave him alone; and a hero out of play feels nothing.
TEST_F(HeroContact, ThornsOfAMaggotPlatformPushAHeroBelowThemDownAndHurtHimTheGroundsWay)
{
    WORM_BOUNCE_HURT_SPEED = 500;
    Level->Difficulty = 2;
    Level->HurtBoxPercent = 100;
    properties(HURT).m_direction = 10;
    // With 0 the box has no multiple of its own, and the damage comes from the table for the
    // ground's hurt boxes.
    properties(HURT).m_damage = 0;
    const int ground = CWeaponInfo::GetDamage(ACTOR_ATTACK_GROUND_HURTBOX, hero.get());
    const struct
    {
        // 1 points the normal down at a hero below the thorns, -1 up at a hero above them.
        float ny;
        bool outOfPlay;
        bool hurt;
    } cases[] = {{1.0f, false, true}, {-1.0f, false, false}, {1.0f, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ny << " " << c.outOfPlay);
        hero->SetOutOfPlay(c.outOfPlay);
        hero->m_invincibleTime = 0.0f;
        hero->m_msgPool->CleanMsgPool();
        place(2950.0f, 630.0f);
        hero->SetV(0.0f, -300.0f);
        touch(HURT, 0.0f, c.ny, -2.0f);
        if (!c.hurt) {
            // A refused contact changes nothing: the hero goes on rising at 300 px/s.
            EXPECT_EQ(hero->m_v, vector2df(0.0f, -300.0f));
            EXPECT_FALSE(hero->HasAttacker());
            continue;
        }
        // Thrown down along the nearer way the thorns allow, down-right.
        EXPECT_NEAR(hero->m_v.X, 500.0f * 0.70710678f, 0.01f);
        EXPECT_NEAR(hero->m_v.Y, 500.0f * 0.70710678f, 0.01f);
        ASSERT_TRUE(hero->HasAttacker());
        EXPECT_EQ(hero->GetAttackerInfo(0).kind, ACTOR_ATTACK_GROUND_HURTBOX);
        EXPECT_EQ(hero->GetAttackerInfo(0).damage, ground);
    }
    // The last case left the hero out of play.
    hero->SetOutOfPlay(false);
    properties(HURT).m_direction = 0;
    properties(HURT).m_damage = 3;
}

// Each Slide contact gives (flat, slope); a frame keeps the larger flat and
// the slope nearest to 0, or 0 when the slopes lean opposite ways.
TEST_F(HeroContact, SlideContactsOfAFrameCombine)
{
    const float s30 = 0.5f, c30 = 0.8660254f;
    // A slope is ny / nx: (0.6, -0.8) gives -1.33 and (0.8, -0.6) gives -0.75, so together they
    // keep -0.75. Turning one to the left gives 0.75 against -1.33, opposite signs, so 0. The last
    // two cases, a box above the hero and a 40 px overlap, add nothing.
    const struct
    {
        std::vector<vector2df> normals;
        float separation;
        float flat;
        float slope;
    } cases[] = {
        {{{0.0f, -1.0f}}, -2.0f, -1.0f, 0.0f},
        {{{c30 + 0.01f, -s30}}, -2.0f, 0.0f, -s30 / (c30 + 0.01f)},
        {{{0.0f, -1.0f}, {0.6f, -0.8f}}, -2.0f, 0.0f, 0.0f},
        {{{0.6f, -0.8f}, {0.8f, -0.6f}}, -2.0f, 0.0f, -0.75f},
        {{{-0.6f, -0.8f}, {-0.8f, -0.6f}}, -2.0f, 0.0f, 0.75f},
        {{{0.6f, -0.8f}, {-0.8f, -0.6f}}, -2.0f, 0.0f, 0.0f},
        {{{0.0f, 1.0f}}, -2.0f, 0.0f, 0.0f},
        {{{0.0f, -1.0f}}, -40.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // With the flags cleared the frame starts anew, and its first contact must replace the old
        // 5s. Merged in as the larger value, a 5 would survive against a flat of -1.
        hero->m_groundFlags = 0;
        hero->m_slideFlat = 5.0f;
        hero->m_slideSlope = 5.0f;
        hero->m_bCanStand = true;
        for (const vector2df& n : c.normals) {
            place(3150.0f, 590.0f);
            touch(SLIDE, n.X, n.Y, c.separation);
            EXPECT_EQ(hero->m_pos, vuz::core::vector3df(3150.0f, 590.0f, 0.0f)) << "no correction";
        }
        EXPECT_FLOAT_EQ(hero->m_slideFlat, c.flat) << c.normals.size() << " " << c.normals[0].X;
        EXPECT_FLOAT_EQ(hero->m_slideSlope, c.slope) << c.normals.size() << " " << c.normals[0].X;
        // Even a contact that adds nothing to flat and slope takes the standing away and sets the
        // slide flag.
        EXPECT_FALSE(hero->m_bCanStand);
        EXPECT_EQ(hero->m_groundFlags, PHY_BOX_TYPE_SLIDE);
    }
}

TEST_F(HeroContact, AFastSlideDownToTheRightSetsItsDirectionAndHoldsTheHeroOnIt)
{
    WORM_SLIDE_FAST_DEFAULT_ACCELERATE = 1500;
    place(3350.0f, 590.0f);
    // Leftward, which on a slope going down to the right means uphill.
    hero->m_carrySpeedX = -100.0f;
    hero->SetV(0.0f, 200.0f);
    // The direction is the normal turned by a right angle, (0.8, 0.6), down and to the right. The
    // 5 px of overlap times the normal give 3 px right and 4 px up, so he ends at (3353, 586).
    touch(FAST, 0.6f, -0.8f, -5.0f);
    EXPECT_FLOAT_EQ(hero->m_fastSlideAccel, 1500.0f);
    EXPECT_NEAR(hero->m_fastSlideDir.X, 0.8f, 1e-6f);
    EXPECT_NEAR(hero->m_fastSlideDir.Y, 0.6f, 1e-6f);
    EXPECT_EQ(hero->m_carrySpeedX, 0.0f) << "a carry up the slope is dropped";
    EXPECT_FLOAT_EQ(hero->m_pos.X, 3353.0f);
    EXPECT_FLOAT_EQ(hero->m_pos.Y, 586.0f);
    EXPECT_FLOAT_EQ(hero->m_v.Y, 0.0f);
    EXPECT_TRUE(hero->m_bCanStand);

    // A slope of the other side is not this box's.
    hero->m_fastSlideAccel = 0.0f;
    // The box's mask allows a slope down to the right, and this normal belongs to one down to the
    // left.
    touch(FAST, -0.6f, -0.8f, -5.0f);
    EXPECT_EQ(hero->m_fastSlideAccel, 0.0f);
    // Leaving it, the hero keeps its speed and place.
    place(3350.0f, 590.0f);
    // Along the normal this speed is 0.6 x 300 + 0.8 x 400 = 500, away from the slope. The
    // acceleration is still set, but correcting position or speed would pull a jumping hero back.
    hero->SetV(300.0f, -400.0f);
    touch(FAST, 0.6f, -0.8f, -5.0f);
    EXPECT_FLOAT_EQ(hero->m_fastSlideAccel, 1500.0f);
    EXPECT_EQ(hero->m_pos, vuz::core::vector3df(3350.0f, 590.0f, 0.0f));
    EXPECT_EQ(hero->m_v, vector2df(300.0f, -400.0f));
}

TEST_F(HeroContact, AnInvisibleWallStopsOnlyASidewaysMove)
{
    // 10 px left of the wall at 3500, whose normal points left at him.
    place(3490.0f, 500.0f);
    hero->SetV(0.0f, 100.0f);
    touch(STOP_X, -1.0f, 0.0f, -4.0f);
    EXPECT_EQ(hero->m_pos, vuz::core::vector3df(3490.0f, 500.0f, 0.0f));
    // Now he moves into the wall: 4 px of overlap push him back to 3486 and the sideways speed
    // ends, while the fall of 100 px/s goes on.
    hero->SetV(250.0f, 100.0f);
    touch(STOP_X, -1.0f, 0.0f, -4.0f);
    EXPECT_EQ(hero->m_pos, vuz::core::vector3df(3486.0f, 500.0f, 0.0f));
    EXPECT_EQ(hero->m_v, vector2df(0.0f, 100.0f));
}

// A gem transfer's box carries the hero by the transfer's own movement, and
// is ground besides.
TEST_F(HeroContact, AGemTransferCarriesTheHeroStandingOnIt)
{
    GemTransferDouble gem;
    properties(CARRIER).m_owner = &gem;
    place(3750.0f, 590.0f);
    hero->m_bCanStand = false;
    hero->SetV(0.0f, 100.0f);
    touch(CARRIER, 0.0f, -1.0f, -2.0f);
    // The transfer's (7, -3) is added whole, and the 2 px of overlap lift him further: 590 - 3 - 2
    // = 585.
    EXPECT_FLOAT_EQ(hero->m_pos.X, 3757.0f);
    EXPECT_FLOAT_EQ(hero->m_pos.Y, 590.0f - 3.0f - 2.0f);
    EXPECT_TRUE(hero->m_bCanStand);
    // Masked, because the box has a second category bit besides ground.
    EXPECT_EQ(hero->m_groundFlags & PHY_BOX_TYPE_GROUND, PHY_BOX_TYPE_GROUND);
    // Only a gem transfer or a disk platform carries so.
    gem.m_classId = 48;
    place(3750.0f, 590.0f);
    touch(CARRIER, 0.0f, -1.0f, -2.0f);
    EXPECT_FLOAT_EQ(hero->m_pos.X, 3750.0f);
    properties(CARRIER).m_owner = nullptr;
}

} // namespace

namespace {

// The hero in the first level's generated ground, frame by frame as the
// level runs it: move, then the physics step.
class HeroInFirstLevel : public test::HeroFrameTest
{
protected:
    void SetUp() override
    {
        HeroFrameTest::SetUp();
        // Must agree with the 33 ms that frame() passes to UpdatePosition.
        setFrame(33);
        ASSERT_TRUE(Physics::GetSingleton()->Create(GAME_DATA_DIR "/level/scrapvale/physics.bin"));
        hero.reset(makeHero(300.0f, 580.0f));
        // What the test's tuning leaves out.
        WORM_G = 2400;
        Level->Players.push_back(hero.get());
        hero->Activate();
        // Set after Activate, whose init state turns contacts off.
        hero->m_bCollide = true;
        Physics::GetSingleton()->AddActor(hero.get());
    }

    void TearDown() override
    {
        Physics::GetSingleton()->RemoveActor(hero.get());
        hero->InActivate();
        hero->ChangeState(nullptr);
        hero.reset();
        SAFE_DELETE(Physics::Instance());
        HeroFrameTest::TearDown();
    }

    // The start position is taken before the move so that the sweep covers the whole step, and the
    // flags are cleared so that they tell of this frame's contacts alone. Gravity adds 2400 x
    // 0.033, about 79 px/s, each frame.
    void frame()
    {
        hero->ResetFrameStartPos();
        hero->m_groundFlags = 0;
        hero->SetA(0.0f, static_cast<float>(WORM_G));
        hero->UpdatePosition(33.0f);
        Physics::GetSingleton()->Update();
    }

    std::unique_ptr<CWorm> hero;
};

TEST_F(HeroInFirstLevel, TheHeroSettlesOnTheFloorAtItsStartAndBumpsIntoTheCeiling)
{
    // About one second, to fall the 4 px from 580 to the resting height of 584 and stay there.
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_TRUE(hero->m_bCanStand);
    EXPECT_NEAR(hero->m_pos.Y, 584.0f, 2.0f) << "the body's circle on the floor at 600";
    EXPECT_FLOAT_EQ(hero->m_pos.X, 300.0f);
    EXPECT_TRUE(hero->m_bSafeStand);

    // Under the ceiling block (500..800, 380..420), jumping up.
    hero->SetPosition(650.0f, 584.0f, 0.0f);
    // The top of his circle is at 584 - 12 - 28 = 544, 124 px below the block. He starts at about
    // 40 px a frame and slows down, so ten frames are enough to reach it.
    hero->SetV(0.0f, -1200.0f);
    bool bumped = false;
    for (int i = 0; i < 10 && !bumped; ++i) {
        frame();
        // In ten frames gravity takes off less than 800 of the 1200 px/s, so a downward speed can
        // only come from the bump. The loop stops there because the next frame clears the flag.
        bumped = hero->m_v.Y > 0.0f && (hero->m_groundFlags & PHY_BOX_TYPE_SOLID);
    }
    EXPECT_TRUE(bumped);
    // The top of the circle, with 1 px of slack against the block's underside at 420.
    EXPECT_GT(hero->m_pos.Y - 12.0f - 28.0f, 419.0f) << "kept below the ceiling";
    EXPECT_EQ(test::soundNames(*hero).back(), "SFX/HONKHIT");
}

} // namespace
