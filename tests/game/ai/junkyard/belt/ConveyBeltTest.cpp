// The belt: its shape, place and speed from its script, its node in the
// scene, its activation by its outline, the pieces it throws and when, and
// what it gives back when released.

#include "ai/junkyard/belt/CConveyBelt.h"

#include "ai/framework/Physics.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/junkyard/belt/CConveyStuffInitState.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "nodes/CConveyBeltSceneNode.h"
#include "scene/ISceneManager.h"

#include "contentgen/PhysicsMap.h"

#include "game/ai/junkyard/belt/BeltTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using test::BELT_FAR_LEFT;
using test::BELT_FAR_RIGHT;
using test::BELT_FAR_Y;
using test::BELT_NEAR_LEFT;
using test::BELT_NEAR_RIGHT;
using test::BELT_NEAR_Y;

// The helper below counts updates up to a throw. A throw can show itself in two ways, and the
// tests on timing depend on both being caught.
class ConveyBelt : public test::BeltTest
{
protected:
    // Updates until a piece more is in play or `limit` updates passed; the
    // number of updates it took.
    static int updatesToNextThrow(CConveyBelt* belt, int limit = 1000)
    {
        // Pieces in play and pooled pieces are summed, so a piece that moves to the pool during an
        // update does not look like a throw.
        const size_t thrown = belt->m_activeStuff.size() + belt->m_stuffPool.size();
        for (int n = 1; n <= limit; ++n) {
            belt->Update();
            // A throw that makes a new copy raises the sum. One that takes a piece from the pool
            // leaves the sum as it was, and then the timer, back at 0, is the sign of it.
            if (belt->m_activeStuff.size() + belt->m_stuffPool.size() > thrown || belt->m_spawnTimer == 0)
                return n;
        }
        // No gap in the tests is -1, so a belt that stops throwing fails the comparison instead of
        // looping for ever.
        return -1;
    }
};

// The expected edges follow from the script: 36 slices of 32 px are 1152 px, which is 1492 - 340,
// and 0.2 of that is 230.4 px. The far edge is drawn in by this much on both sides: 1000 + 230.4 =
// 1230.4 and 1870 - 230.4 = 1639.6.
TEST_F(ConveyBelt, ItsScriptPlacesItWhateverItsRecordSaysAndShapesItsNode)
{
    CConveyBelt* belt = makeBelt();
    EXPECT_EQ(belt->GetType(), TQ_MESSAGE_TAG_NONE);
    EXPECT_FALSE(belt->HasCollision());
    EXPECT_TRUE(belt->m_playing);
    EXPECT_EQ(belt->m_pTimer, Timer);
    // The timer starts well past the default interval of 3200 ms, which is why the first update of
    // an active belt already throws.
    EXPECT_EQ(belt->m_spawnTimer, 10000u);
    EXPECT_FLOAT_EQ(belt->m_rollSpeed, 100.0f);
    EXPECT_EQ(belt->m_position, vuz::core::vector3df(1000.0f, 300.0f, 0.0f));
    EXPECT_EQ(belt->m_spawnPos, vuz::core::vector2df(7000.0f, 2000.0f)) << "not placed by its record";
    EXPECT_EQ(belt->m_pos, vuz::core::vector3df(7000.0f, 1000.0f, 0.0f));

    ASSERT_EQ(belt->m_beltNodes.size(), 1u);
    CConveyBeltSceneNode* node = belt->m_beltNodes[0];
    EXPECT_EQ(node->getParent(), Device->getSceneManager()->getRootSceneNode());
    EXPECT_FLOAT_EQ(node->GetSpeed(), 100.0f);
    EXPECT_EQ(node->GetMeshBuffer()->getMaterial().getTexture(0), belt->m_pSprite->GetTex(0));
    EXPECT_FLOAT_EQ(belt->GetBeltCylinderRadio(), 20.0f);

    // The box spans the wider near edge in x and runs from the far to the near edge in y, while
    // GetRange gives the ends of the narrower far edge, where pieces start.
    const vuz::core::rectf& box = belt->GetAABBBox();
    EXPECT_NEAR(box.UpperLeftCorner.X, BELT_NEAR_LEFT, 1e-3);
    EXPECT_NEAR(box.UpperLeftCorner.Y, BELT_FAR_Y, 1e-3);
    EXPECT_NEAR(box.LowerRightCorner.X, BELT_NEAR_RIGHT, 1e-3);
    EXPECT_NEAR(box.LowerRightCorner.Y, BELT_NEAR_Y, 1e-3);
    float left = 0.0f;
    float right = 0.0f;
    belt->GetRange(left, right);
    EXPECT_NEAR(left, BELT_FAR_LEFT, 1e-3);
    EXPECT_NEAR(right, BELT_FAR_RIGHT, 1e-3);

    // The model piece: from the pool, owned by the belt, with the class sprite.
    ASSERT_NE(belt->m_pStuffTemplate, nullptr);
    // The tests further down compare m_owner in the same way for pieces in play, since each of
    // them has to lead back to its belt.
    EXPECT_EQ(belt->m_pStuffTemplate->m_owner, belt);
    EXPECT_TRUE(belt->m_pStuffTemplate->m_bInUse);
    EXPECT_EQ(belt->m_pStuffTemplate->m_pSprite, belt->m_pSprite);
}

// Two kinds of tuning are told apart here: members of the belt, which follow the script at every
// construction, and static members, which change after the first read only while
// g_bForceRefreshLua is set.
TEST_F(ConveyBelt, TheShapeIsReadOnEveryBuildAndTheThrowingTuningOncePerClass)
{
    makeBelt();
    lua("BELT.POSITION_X = 200; BELT.ROLL_SPEED = 250; BELT.CYLINDER_RADIO = 30; "
        "BELT.STUFF_BROKEN_VELOCITY_X = 900; BELT.STUFF_INACTIVE_POS_Y = 5000");
    // Built by hand because makeBelt sets the refresh flag around the constructor. The belt still
    // goes into Belts, so that TearDown destroys it before the contact world and the actor pool.
    Belts.emplace_back(new CConveyBelt());
    CConveyBelt* second = Belts.back().get();
    EXPECT_EQ(second->m_position.X, 200.0f);
    EXPECT_EQ(second->m_rollSpeed, 250.0f);
    EXPECT_EQ(second->m_beltNodes[0]->GetSpeed(), 250.0f);
    EXPECT_EQ(second->GetBeltCylinderRadio(), 30.0f);
    EXPECT_EQ(CConveyBelt::STUFF_BROKEN_VELOCITY_X, 500.0f) << "class-wide: read by the first belt only";
    EXPECT_EQ(CConveyBelt::STUFF_INACTIVE_POS_Y, 1800.0f);

    makeBelt();
    EXPECT_EQ(CConveyBelt::STUFF_BROKEN_VELOCITY_X, 900.0f) << "read again when forced";
    EXPECT_EQ(CConveyBelt::STUFF_INACTIVE_POS_Y, 5000.0f);
    // Static members outlive this test and its Lua state, so the script's values are put back and
    // read once more by a forced build.
    lua("BELT.STUFF_BROKEN_VELOCITY_X = 500; BELT.STUFF_INACTIVE_POS_Y = 1800");
    makeBelt();
}

// The interval is the height of a slice in whole pixels, times the number of slices between
// throws, over the speed in px per ms. At speed 200 that is 320 / 0.2 = 1600 ms, or 80 updates of
// 20 ms.
TEST_F(ConveyBelt, ItThrowsAPieceEverySoManySlicesOfTravelTheFirstAtOnce)
{
    // A slice of 32.9 px counts as 32, so its gap stays 160 updates; with the fraction kept, 3290
    // ms would need 165.
    const struct
    {
        const char* tuning;
        unsigned frameMs;
        int firstGap; // updates from the first throw to the second
        int gap;      // and between later ones
    } cases[] = {
        {"", 20, 160, 160},                            // 32 x 10 / 0.1 = 3200 ms
        {"BELT.ROLL_SPEED = 200", 20, 80, 80},         // 1600 ms
        {"BELT.STUFF_INTERVAL_SLICE_NUM = 2.5", 16, 50, 50}, // 800 ms
        {"BELT.SLICE_HEIGHT = 32.9", 20, 160, 160},    // whole pixels of a slice
        // A frame past the interval throws one and starts again from 0.
        {"", 5000, 1, 1},
        {"", 3000, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tuning << " every " << c.frameMs << " ms");
        // The tuning has to be in the script before the belt is built, since the constructor reads
        // it.
        lua(c.tuning);
        step(c.frameMs);
        CConveyBelt* belt = activeBelt();
        unsigned interval = 0;
        ASSERT_TRUE(belt->GetThrowInterval(interval));
        belt->Update();
        EXPECT_EQ(belt->m_activeStuff.size(), 1u) << "the first in the first update";
        EXPECT_EQ(belt->m_spawnTimer, 0u);
        EXPECT_EQ(updatesToNextThrow(belt), c.firstGap);
        // Frames of 3000 ms show this. Two of them reach 6000 ms, and if the 2800 ms past the
        // interval were kept, the next throw would come after one update, not two.
        EXPECT_EQ(belt->m_spawnTimer, 0u) << "the time past the interval is not kept";
        EXPECT_EQ(updatesToNextThrow(belt), c.gap);
        // Runs the whole script again, which replaces the BELT table, so that a field changed by
        // one case does not leak into the next.
        lua(test::kBeltScript);
    }
}

// At speed 20 the interval is 320 / 0.02 = 16000 ms. The timer starts at 10000 ms, so six frames
// of 1000 ms complete the first interval, and the second, counted from 0, takes all sixteen.
TEST_F(ConveyBelt, AFirstIntervalLongerThanTenSecondsComesThatMuchSooner)
{
    lua("BELT.ROLL_SPEED = 20"); // 16000 ms
    step(1000);
    CConveyBelt* belt = activeBelt();
    EXPECT_EQ(updatesToNextThrow(belt), 6);
    EXPECT_EQ(updatesToNextThrow(belt), 16);
}

// GetThrowInterval returns false in these cases, and its caller must not use the interval then.
// One frame is too few because the last frame of the sprite is left out of the choice.
TEST_F(ConveyBelt, ABeltThatDoesNotRunForwardOrHasNoJunkToChooseThrowsNothing)
{
    const struct
    {
        const char* why;
        const char* tuning;
        int frames;
    } cases[] = {
        {"standing", "BELT.ROLL_SPEED = 0", 4},
        {"running backwards", "BELT.ROLL_SPEED = -100", 4},
        {"a sprite of one frame", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        lua(c.tuning);
        // The sprite registered by an earlier case is dropped first, so that the belt gets the
        // sprite written here, with this case's number of frames.
        ASpriteManager::GetSingleton()->RemoveAllASprites();
        writeClassSprite(CConveyBelt::SPRITE, test::conveyBeltSprite(c.frames));
        CConveyBelt* belt = activeBelt();
        unsigned interval = 0;
        EXPECT_FALSE(belt->GetThrowInterval(interval));
        // 300 updates of 20 ms are 6000 ms, on top of the 10000 ms the timer starts with, so a
        // belt at the default speed would have thrown more than once.
        for (int i = 0; i < 300; ++i)
            belt->Update();
        EXPECT_TRUE(belt->m_activeStuff.empty());
        EXPECT_TRUE(belt->m_stuffPool.empty());
        lua(test::kBeltScript);
    }
}

TEST_F(ConveyBelt, ABeltWithoutItsPictureIsNotLoaded)
{
    // The sprite registered under the belt's name without its textures:
    // nothing for image 0.
    ASpriteManager::GetSingleton()->RemoveAllASprites();
    // Writes the sprite's bytes alone, without the picture that writeClassSprite would put beside
    // them.
    const std::string sprite = write("bare.bsprite", test::spriteBytes(test::conveyBeltSprite()));
    ASSERT_NE(ASpriteManager::GetSingleton()->CreateASprite(CConveyBelt::SPRITE, sprite.c_str(), false), nullptr);
    // Init has to return false here, and makeBelt checks that itself. The belt still exists
    // afterwards and is kept in Belts like the others.
    CConveyBelt* belt = makeBelt(false);
    EXPECT_NE(belt->m_pSprite, nullptr) << "the sprite itself loaded";
}

// The far edge is 409.2 px long, so whole-pixel offsets run from 0 to 409. With 200 throws over
// 410 places, more than 100 different ones are a mild demand on the spread.
TEST_F(ConveyBelt, PiecesAreThrownFromWholePixelsAlongTheFarEdgeShowingAnyFrameButTheLast)
{
    CConveyBelt* belt = activeBelt();
    std::set<int> frames;
    std::set<int> offsets;
    // Frames of no time: a piece stays where it was thrown.
    step(0);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        // Setting the timer past the interval makes each update throw, although frames of no time
        // would never fill it.
        belt->m_spawnTimer = 10000;
        belt->Update();
        ASSERT_EQ(belt->m_activeStuff.size(), static_cast<size_t>(i + 1));
        // New pieces are appended, so the last one in the list is the one just thrown.
        CAttachActor* piece = belt->m_activeStuff.back();
        ASSERT_EQ(piece->GetCurrentState(), CConveyStuffInitState::GetSingletonPtr());
        // The sprite has no animation, so a piece shows a single frame, chosen through m_frameId.
        EXPECT_EQ(piece->m_curAnim, -1);
        frames.insert(piece->m_frameId);
        EXPECT_EQ(piece->m_pos.Y, BELT_FAR_Y - 20.0f);
        const float offset = piece->m_pos.X - BELT_FAR_LEFT;
        EXPECT_GE(offset, 0.0f);
        EXPECT_LE(piece->m_pos.X, BELT_FAR_RIGHT);
        EXPECT_NEAR(offset, std::round(offset), 1e-3) << "a whole pixel from the left end";
        offsets.insert(static_cast<int>(std::round(offset)));
        EXPECT_EQ(piece->m_v, vuz::core::vector2df(0.0f, -800.0f));
        EXPECT_EQ(piece->m_a, vuz::core::vector2df(0.0f, CConveyBelt::G_ACCELERATE));
        EXPECT_TRUE(piece->m_bCollide);
        EXPECT_FALSE(piece->m_bOnGround);
        EXPECT_EQ(piece->m_autoAimMask, -1);
        EXPECT_EQ(piece->m_owner, belt);
        EXPECT_TRUE(piece->m_bActive);
    }
    EXPECT_EQ(frames, (std::set<int>{0, 1, 2})) << "the last of 4 frames is never shown";
    EXPECT_GT(offsets.size(), 100u);
}

// Follows one piece through its whole course: up from y 320, back down past the far edge at 340,
// then along the belt at 100 px a second.
TEST_F(ConveyBelt, APieceFliesUpUnderGravityLandsOnTheBeltAndRidesItDown)
{
    CAttachActor* piece = nullptr;
    CConveyBelt* belt = beltWithAPiece(piece);
    ASSERT_NE(piece, nullptr);
    // Begins the throw afresh, so that the update below is the first to act on the starting
    // velocity.
    CConveyStuffInitState::ResetAttachState(piece);
    const float startY = piece->m_pos.Y;
    belt->Update();
    EXPECT_LT(piece->m_pos.Y, startY) << "thrown up";
    // One frame of gravity: -800 + 2200 x 0.02 = -756. Up is negative y, so the piece still rises,
    // a little slower.
    EXPECT_FLOAT_EQ(piece->m_v.Y, -800.0f + 2200.0f * 0.02f);
    int updates = 0;
    // The flight takes about 0.75 s, some 38 updates, so the cap of 200 is reached only when the
    // piece fails to come down.
    while (piece->m_pos.Y <= BELT_FAR_Y && updates < 200) {
        belt->Update();
        ++updates;
    }
    // One more update, so that the piece is handled at a position already past the far edge before
    // its velocity is checked.
    belt->Update();
    EXPECT_EQ(piece->m_v, vuz::core::vector2df(0.0f, 100.0f)) << "held at the belt's speed";
    EXPECT_EQ(piece->m_a, vuz::core::vector2df(0.0f, 0.0f));
    const float x = piece->m_pos.X;
    const float y = piece->m_pos.Y;
    belt->Update();
    EXPECT_EQ(piece->m_pos.X, x) << "no sideways motion";
    // 100 px a second for 20 ms is 2 px.
    EXPECT_NEAR(piece->m_pos.Y, y + 2.0f, 1e-3);
}

// Both edges are exclusive: a piece exactly at y 340 or 1492 counts neither as on the belt nor as
// past it, and its motion is left alone.
TEST_F(ConveyBelt, OnTheBeltAPieceHurtsWithTheBeltsKindAndBelowItWithAPeck)
{
    CAttachActor* piece = nullptr;
    CConveyBelt* belt = beltWithAPiece(piece);
    ASSERT_NE(piece, nullptr);
    // An acceleration of -1 marks the cases in which the piece is left alone. It is set before
    // each update, and finding it unchanged shows that nothing wrote to it; the speed is then just
    // -1 x 0.02.
    const struct
    {
        const char* where;
        float y;
        int kind; // -1: nobody hurt
        float vy, ay;
    } cases[] = {
        {"on the belt", 800.0f, ACTOR_ATTACK_CONVEY_BELT_STUFF, 100.0f, 0.0f},
        {"past the near edge", BELT_NEAR_Y + 30.0f, ACTOR_ATTACK_CROWATTACK, 0.0f, CConveyBelt::G_ACCELERATE},
        {"exactly on the far edge", BELT_FAR_Y, -1, 0.0f, -1.0f},
        {"exactly on the near edge", BELT_NEAR_Y, -1, 0.0f, -1.0f},
        {"above the belt", BELT_FAR_Y - 40.0f, -1, 0.0f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The junk box covers 32 px above the piece's position, so a hero box centred 16 px above
        // that position lies inside it. Both heroes stand there, so both must be hurt.
        test::MechanismHero& h0 = hero(0, 1400.0f, c.y - 16.0f);
        test::MechanismHero& h1 = hero(1, 1400.0f, c.y - 16.0f);
        // The heroes are the same objects in each case, so a hit left from an earlier one would be
        // read as new.
        h0.CleanAttackerInfo();
        h1.CleanAttackerInfo();
        h0.DamageKinds.clear();
        piece->SetA(0.0f, -1.0f);
        updateAt(belt, piece, 1400.0f, c.y);
        for (test::MechanismHero* h : {&h0, &h1}) {
            EXPECT_EQ(h->GetAttackerInfo(0).kind, c.kind);
            if (c.kind >= 0) {
                EXPECT_EQ(h->GetAttackerInfo(0).attacker, piece);
                EXPECT_EQ(h->GetAttackerInfo(0).damage, 100 + h->GetPlayerIndex());
            }
        }
        if (c.kind >= 0) {
            EXPECT_EQ(h0.DamageKinds, std::vector<int>{c.kind});
        }
        EXPECT_EQ(piece->m_v.X, 0.0f);
        EXPECT_NEAR(piece->m_v.Y, c.vy + c.ay * 0.02f, 1e-3);
        EXPECT_EQ(piece->m_a.Y, c.ay);
    }

    // A hero out of reach is not hurt.
    test::MechanismHero& far = hero(0, 1600.0f, 784.0f);
    far.CleanAttackerInfo();
    // Leaves hero 0 alone in the level.
    Level->Heroes.resize(1);
    updateAt(belt, piece, 1400.0f, 800.0f);
    EXPECT_EQ(far.GetAttackerInfo(0).kind, -1);
}

// The direction comes from main player 0 even when main player 1 made the hit. They face opposite
// ways here, so using the hitter's facing would give the wrong sign.
TEST_F(ConveyBelt, AHitPieceBelowTheBeltFliesTheWayMainPlayerZeroFacesUpsideDownAndHarmless)
{
    CAttachActor* piece = nullptr;
    CConveyBelt* belt = beltWithAPiece(piece);
    ASSERT_NE(piece, nullptr);
    const float below = BELT_NEAR_Y + 30.0f;
    for (bool faceRight : {true, false}) {
        SCOPED_TRACE(faceRight ? "main player 0 faces right" : "main player 0 faces left");
        CConveyStuffInitState::ResetAttachState(piece);
        // Main player 1 hits it; main player 0 stands away, facing its way.
        hero(0, 100.0f, 100.0f, faceRight);
        test::MechanismHero& h1 = hero(1, 1400.0f, below - 16.0f, !faceRight);
        h1.CleanAttackerInfo();
        piece->SetPosition(1400.0f, below, 0.0f);
        piece->AddAttacker(&h1, 10, 0);
        piece->Update();
        EXPECT_EQ(piece->m_v.X, faceRight ? 500.0f : -500.0f);
        EXPECT_NEAR(piece->m_v.Y, 200.0f + 2200.0f * 0.02f, 1e-3);
        EXPECT_TRUE(piece->m_drawFlags & 2) << "upside down";
        EXPECT_EQ(h1.GetAttackerInfo(0).kind, -1) << "it hurts nobody any more";
        // The first update moved the piece, so it is put back over hero 1. Touching the hero again
        // shows that it stays harmless after the update that took the hit.
        updateAt(belt, piece, 1400.0f, below);
        EXPECT_EQ(h1.GetAttackerInfo(0).kind, -1);
    }

    // On the belt a hit changes nothing: it is still carried and still hurts.
    CConveyStuffInitState::ResetAttachState(piece);
    EXPECT_FALSE(piece->m_drawFlags & 2) << "a piece thrown again is new junk";
    // Hero 1 is 16 px above the piece again, within its box, so that a carried piece can hurt it.
    test::MechanismHero& h1 = hero(1, 1400.0f, 784.0f);
    h1.CleanAttackerInfo();
    piece->SetPosition(1400.0f, 800.0f, 0.0f);
    piece->AddAttacker(&h1, 10, 0);
    piece->Update();
    EXPECT_EQ(piece->m_v, vuz::core::vector2df(0.0f, 100.0f));
    EXPECT_FALSE(piece->m_drawFlags & 2);
    EXPECT_EQ(h1.GetAttackerInfo(0).kind, ACTOR_ATTACK_CONVEY_BELT_STUFF);
}

// A piece must be past both limits, and strictly: y 1800 stays in play, 1801 goes to the pool.
// With the camera's centre at 1800 its bottom is at 2160, so a piece at 1900 is kept though it is
// past the line.
TEST_F(ConveyBelt, APieceIsPooledOnlyBelowTheCameraAndTheInactiveLineAndThrownAgainFirst)
{
    // The camera's bottom is at 1260.
    CAttachActor* piece = nullptr;
    CConveyBelt* belt = beltWithAPiece(piece);
    ASSERT_NE(piece, nullptr);
    // The case that pools the piece has to come last, since the others need it still in play.
    const struct
    {
        const char* where;
        float centreY;
        float y;
        bool pooled;
    } cases[] = {
        {"above the inactive line", 900.0f, 1790.0f, false},
        {"in the picture", 1800.0f, 1900.0f, false},
        {"exactly on the line", 900.0f, 1800.0f, false},
        {"below both", 900.0f, 1801.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Level->Centre.Y = c.centreY;
        // Keeps a new throw from adding to the counts checked below.
        belt->m_spawnTimer = 0;
        updateAt(belt, piece, 1400.0f, c.y);
        EXPECT_EQ(belt->m_activeStuff.size(), c.pooled ? 0u : 1u);
        EXPECT_EQ(belt->m_stuffPool.size(), c.pooled ? 1u : 0u);
        EXPECT_TRUE(belt->m_removeList.empty());
        EXPECT_EQ(piece->m_bActive, !c.pooled);
    }
    EXPECT_EQ(piece->GetCurrentState(), nullptr);
    EXPECT_EQ(piece->m_pos.Y, BELT_FAR_Y - 20.0f) << "reset above the far edge";

    // The next throw takes it back before any new copy.
    belt->m_spawnTimer = 10000;
    belt->Update();
    EXPECT_EQ(onlyPiece(belt), piece);
    EXPECT_TRUE(belt->m_stuffPool.empty());
    belt->m_spawnTimer = 10000;
    belt->Update();
    ASSERT_EQ(belt->m_activeStuff.size(), 2u);
    EXPECT_NE(belt->m_activeStuff.back(), piece) << "a new copy when the pool is empty";
    EXPECT_EQ(belt->m_activeStuff.back()->m_owner, belt);
}

// The contact world is created before the belt is built, so that the first piece thrown can
// already get its body.
TEST_F(ConveyBelt, APieceHasABodyWhileInPlayAndLosesItAtTheEndOfTheUpdateThatPoolsIt)
{
    contentgen::PhysicsMapData map;
    map.Records = {contentgen::physicsRect(PHY_BOX_TYPE_GROUND, 64, 0, 0, 3000, 3000, 3060)};
    std::string error;
    const std::string path = write("level/map.bin", contentgen::writePhysicsMap(map, &error));
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_TRUE(Physics::GetSingleton()->Create(path.c_str()));

    CAttachActor* piece = nullptr;
    CConveyBelt* belt = beltWithAPiece(piece);
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(piece->m_body, nullptr) << "given a body when thrown";
    // y 2000 is below the camera's bottom at 1260 and the inactive line at 1800, so this update
    // pools the piece.
    updateAt(belt, piece, 1400.0f, 2000.0f);
    EXPECT_EQ(piece->m_body, nullptr) << "taken from the world with the piece";
    EXPECT_TRUE(belt->m_activeStuff.empty());

    belt->m_spawnTimer = 10000;
    belt->Update();
    ASSERT_EQ(onlyPiece(belt), piece);
    EXPECT_NE(piece->m_body, nullptr) << "a new body when thrown again";
    EXPECT_TRUE(belt->Release());
    EXPECT_EQ(piece->m_body, nullptr) << "a piece in play leaves the world with the belt";
}

// Half the camera plus the margin reaches 640 px sideways and 460 px up and down. With the centre
// at y 1900 the reach begins at 1440, above the near edge at 1492; without the margin it would
// begin at 1540 and miss the belt.
TEST_F(ConveyBelt, ItIsInPlayWhileItsOutlineIsNearThePicture)
{
    CConveyBelt* belt = makeBelt();
    // The outline is 1000..1870 x 340..1492; the camera 1080 x 720 and the
    // margins 100 px.
    const struct
    {
        float cx, cy;
        bool near;
    } cases[] = {{1435.0f, 900.0f, true},  {1435.0f, 2300.0f, false}, {1435.0f, 1900.0f, true},
                 {200.0f, 900.0f, false},  {400.0f, 900.0f, true},    {1435.0f, -200.0f, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(belt->CheckActivate(c.cx, c.cy), c.near) << c.cx << ", " << c.cy;
        // The two checks must be exact opposites at each place, or a belt could be switched on and
        // off in turn.
        EXPECT_EQ(belt->CheckInActivate(c.cx, c.cy), !c.near) << c.cx << ", " << c.cy;
    }
    belt->Activate();
    EXPECT_TRUE(belt->CheckActivate(1435.0f, 900.0f)) << "whether active or not";
}

TEST_F(ConveyBelt, ReleasedItLeavesTheSceneAndGivesEveryPieceBack)
{
    CConveyBelt* belt = activeBelt();
    // With no time passing, the pieces stay where they were thrown and the timer gains nothing
    // between the forced throws.
    step(0);
    for (int i = 0; i < 3; ++i) {
        belt->m_spawnTimer = 10000;
        belt->Update();
    }
    ASSERT_EQ(belt->m_activeStuff.size(), 3u);
    CAttachActor* pooled = belt->m_activeStuff.front();
    Level->Centre.Y = 900.0f;
    updateAt(belt, pooled, 1400.0f, 5000.0f);
    ASSERT_EQ(belt->m_stuffPool.size(), 1u);
    // The pointers are copied because Release empties the lists. They can still be read
    // afterwards, as the pieces go back to the manager's pool, which TearDown deletes later.
    std::vector<CAttachActor*> pieces(belt->m_activeStuff.begin(), belt->m_activeStuff.end());
    pieces.push_back(pooled);
    pieces.push_back(belt->m_pStuffTemplate);
    vuz::scene::ISceneNode* root = Device->getSceneManager()->getRootSceneNode();
    const size_t children = root->getChildren().size();

    belt->Draw();
    EXPECT_TRUE(belt->Release());
    // The belt put a single node under the root, so exactly one child goes.
    EXPECT_EQ(root->getChildren().size(), children - 1);
    for (CAttachActor* piece : pieces)
        EXPECT_FALSE(piece->m_bInUse);
    EXPECT_TRUE(belt->m_beltNodes.empty());
    EXPECT_TRUE(belt->m_activeStuff.empty());
    EXPECT_TRUE(belt->m_stuffPool.empty());
    EXPECT_EQ(belt->m_pStuffTemplate, nullptr);
    EXPECT_TRUE(belt->Release()) << "twice is harmless";
}

} // namespace
