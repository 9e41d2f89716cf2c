// The belt and the stair: their size and place from the record and the
// sprite, the sensor shapes that carry the hero, the stair's start, their
// activation by their outline, and their node in the scene.

#include "ai/framework/mechanisms/CTransferBelt.h"

#include "ai/framework/Physics.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "nodes/CConveyBeltSceneNode.h"
#include "scene/meshes/IMeshBuffer.h"
#include "video/S3DVertex.h"

#include "RecordingLogger.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using test::BELT_SLICE;
using test::BELT_WIDTH;
using test::STAIR_STEP;
using test::STAIR_WIDTH;
using vuz::core::vector2df;

// Only 0 makes a stair. The tests also load type 7 and get a belt.
const short BELT = 1;
const short STAIR = 0;
const short BELT_X = 1000;
const short BELT_Y = 500;

// A copy of what the tests compare of one shape. The user data is kept as a bare address and is
// only compared, never followed.
struct Polygon
{
    std::uint16_t category;
    const void* userData;
    std::vector<b2Vec2> vertices;
};

class TransferBelt : public test::TrackTest
{
protected:
    void SetUp() override
    {
        TrackTest::SetUp();
        writeTrack();
    }

    // The body goes before the belt, because its user data and that of its shapes point into the
    // belt.
    void TearDown() override
    {
        if (Belt)
            Belt->DestroyPhysics(&World);
        Belt.reset();
        TrackTest::TearDown();
    }

    // Replaces the belt of an earlier call, so a reference returned before is dead after the next
    // one. The new belt is only initialised: it is not active and has no body until activate() is
    // called.
    CTransferBelt& load(short type, short length, short speed, short x = BELT_X, short y = BELT_Y)
    {
        if (Belt)
            Belt->DestroyPhysics(&World);
        Belt.reset(new CTransferBelt());
        test::Record record = test::makeRecord(74, 5, x, y);
        record[CActor::RECORD_TRANSFER_BELT_TYPE] = type;
        record[CActor::RECORD_TRANSFER_BELT_LENGTH] = length;
        record[CActor::RECORD_TRANSFER_BELT_SPEED] = speed;
        EXPECT_TRUE(Belt->Init(record.data()));
        return *Belt;
    }

    // Brought into play as the level does it: activated, then given a body.
    void activate()
    {
        Belt->InitActorColBox();
        Belt->Activate();
        Belt->CreatePhysics(&World);
    }

    // Gives an empty list while the belt has no body. The order is that of the body's shape list,
    // so callers pick by category or sort before they compare.
    std::vector<Polygon> polygons() const
    {
        std::vector<Polygon> out;
        for (b2Shape* s = Belt->m_body ? Belt->m_body->GetShapeList() : nullptr; s; s = s->GetNext()) {
            EXPECT_TRUE(s->IsSensor());
            EXPECT_EQ(s->GetType(), b2compat::e_polygonShape);
            const b2PolygonShape* p = static_cast<b2PolygonShape*>(s);
            Polygon polygon{s->GetFilterData().categoryBits, s->GetUserData(), {}};
            for (int i = 0; i < p->GetVertexCount(); ++i)
                polygon.vertices.push_back(p->GetVertex(i));
            out.push_back(polygon);
        }
        return out;
    }

    static std::vector<Polygon> ofCategory(const std::vector<Polygon>& all, std::uint16_t category)
    {
        std::vector<Polygon> out;
        for (const Polygon& p : all)
            if (p.category == category)
                out.push_back(p);
        return out;
    }

    static void expectVertices(const Polygon& polygon, const std::vector<b2Vec2>& expected)
    {
        EXPECT_TRUE(test::sameCorners(polygon.vertices, expected));
    }

    vuz::video::ITexture* nodeTexture() const
    {
        return Belt->m_node->GetMeshBuffer()->getMaterial().getTexture(0);
    }

    vuz::video::ITexture* spriteTexture(int slot) const { return Belt->m_pSprite->GetTex(slot); }

    // The node's mesh holds four vertices per quad, so quad q begins at index 4 * q. The pointer
    // leads into the live buffer, which lets a test read a coordinate before and after Draw.
    const vuz::video::S3DVertex* nodeVertices() const
    {
        return static_cast<const vuz::video::S3DVertex*>(Belt->m_node->GetMeshBuffer()->getVertices());
    }

    // Declared before `Belt`, so the world is still there when the belt is destroyed.
    b2World World{b2AABB(), b2Vec2(0.0f, 0.0f), false};
    std::unique_ptr<CTransferBelt> Belt;
};

TEST_F(TransferBelt, TheRecordAndTheSpriteGiveItsSpeedSlicesAndOutline)
{
    // A length is rounded up to whole slices or steps, with at least one: three slices and a pixel
    // give four, exactly three stay three, and 0 or -5 give one. A speed of -1 in the record
    // stands for the usual 150, so it does not mean a slow run to the left, while 0 is kept and
    // makes a stair stand still.
    const struct
    {
        const char* name;
        short type, length, speed;
        float expectedSpeed;
        bool faceRight;
        float right, bottom; // of the outline, from (BELT_X, BELT_Y)
    } cases[] = {
        {"usual speed, one pixel long", BELT, 1, -1, 150.0f, true, 1 * BELT_SLICE, BELT_WIDTH},
        {"negative length: one slice", BELT, -5, 200, 200.0f, true, 1 * BELT_SLICE, BELT_WIDTH},
        {"no length: one slice", BELT, 0, 200, 200.0f, true, 1 * BELT_SLICE, BELT_WIDTH},
        {"three slices and a pixel: four", BELT, 3 * BELT_SLICE + 1, -80, -80.0f, false, 4 * BELT_SLICE, BELT_WIDTH},
        {"three slices", BELT, 3 * BELT_SLICE, 60, 60.0f, true, 3 * BELT_SLICE, BELT_WIDTH},
        {"any other type is a belt", 7, 2 * BELT_SLICE + 1, 60, 60.0f, true, 3 * BELT_SLICE, BELT_WIDTH},
        // A stair's step is its stopped picture, leaning one step right per
        // step down.
        {"stair of two steps and a pixel", STAIR, 2 * STAIR_STEP + 1, -1, 150.0f, true,
         3 * STAIR_STEP + STAIR_WIDTH, 3 * STAIR_STEP},
        {"standing stair", STAIR, 1, 0, 0.0f, false, STAIR_STEP + STAIR_WIDTH, STAIR_STEP},
    };
    vuz::scene::ISceneNode* root = Device->getSceneManager()->getRootSceneNode();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTransferBelt& belt = load(c.type, c.length, c.speed);
        EXPECT_EQ(belt.m_speed, c.expectedSpeed);
        EXPECT_EQ(belt.IsFace2Right(), c.faceRight);
        belt.Activate();
        EXPECT_EQ(belt.IsFace2Right(), c.faceRight) << "kept on activation";
        // The box holds left, top, right and bottom. For the stair of two steps and a pixel that
        // is three steps of 32 px, so it reaches 96 down and 96 + 64 = 160 to the right.
        const float* box = belt.GetAABBBox();
        EXPECT_FLOAT_EQ(box[0], BELT_X);
        EXPECT_FLOAT_EQ(box[1], BELT_Y);
        EXPECT_FLOAT_EQ(box[2], BELT_X + c.right);
        EXPECT_FLOAT_EQ(box[3], BELT_Y + c.bottom);
        ASSERT_NE(belt.m_node, nullptr);
        EXPECT_EQ(belt.m_node->getParent(), root);
        EXPECT_EQ(belt.m_node->getReferenceCount(), 1) << "the scene holds it";
        const bool stair = c.type == STAIR;
        EXPECT_EQ(belt.m_bStair, stair);
        EXPECT_EQ(belt.m_beltType, stair ? 0 : 1);
        EXPECT_EQ(belt.m_stairState, STAIR_STATE_STOPPED);
        // A stair begins stopped, so its node stands still although m_speed already holds the
        // value from the record.
        EXPECT_EQ(belt.m_node->GetSpeed(), stair ? 0.0f : c.expectedSpeed);
        // The sprite's texture slots are 0 for the belt, 1 for the running stair and 2 for the
        // stopped one.
        EXPECT_EQ(nodeTexture(), spriteTexture(stair ? 2 : 0));
        EXPECT_FALSE(belt.IsAutoAimingTarget(0));
    }
}

TEST_F(TransferBelt, ABeltIsACarryingSurfaceOverRidgesLeaningTheWayItRuns)
{
    // The ridge's peak lies nearer the left end for a belt running right and nearer the right end
    // for one running left.
    const struct
    {
        short speed;
        float peak; // of a ridge, in slices from its left
    } cases[] = {{-1, 1.0f / 3.0f}, {-80, 2.0f / 3.0f}};
    // The record asks for three slices and a pixel, which is rounded up to four.
    const float length = 4 * BELT_SLICE;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        CTransferBelt& belt = load(BELT, 3 * BELT_SLICE + 1, c.speed);
        activate();
        ASSERT_NE(belt.m_body, nullptr);
        EXPECT_EQ(belt.m_body->GetUserData(), static_cast<void*>(&belt));
        EXPECT_FLOAT_EQ(belt.m_body->GetPosition().x, BELT_X + length / 2) << "made at its outline's centre";
        EXPECT_FLOAT_EQ(belt.m_body->GetPosition().y, BELT_Y + BELT_WIDTH / 2.0f);

        const std::vector<Polygon> all = polygons();
        const std::vector<Polygon> surface = ofCategory(all, PHY_BOX_TYPE_TRANSFER);
        ASSERT_EQ(surface.size(), 1u);
        EXPECT_EQ(surface[0].userData, &belt.m_shapeProperties);
        EXPECT_EQ(belt.m_shapeProperties.m_owner, &belt);
        EXPECT_EQ(belt.m_shapeProperties.m_direction, 0);
        // The surface hands on its speed through m_damage, cut to a whole number and with its
        // sign, so -80 carries to the left.
        EXPECT_EQ(belt.m_shapeProperties.m_damage, static_cast<int>(belt.m_speed));
        expectVertices(surface[0], {{0, 0}, {length, 0}, {length, BELT_WIDTH}, {0, BELT_WIDTH}});

        // Ridges from three quarters down the surface (15), peaking at its
        // middle (10), to 50 below it (70).
        std::vector<Polygon> ridges = ofCategory(all, PHY_BOX_TYPE_GROUND);
        ASSERT_EQ(ridges.size(), 4u);
        // One surface and four ridges, one per slice, with no shape of another category among
        // them.
        EXPECT_EQ(all.size(), 5u);
        const auto left = [](const Polygon& p) {
            float x = p.vertices[0].x;
            for (const b2Vec2& v : p.vertices)
                x = std::min(x, v.x);
            return x;
        };
        // The order of a body's shape list is no promise about place, so the ridges are sorted by
        // their left edge before index i is matched with slice i.
        std::sort(ridges.begin(), ridges.end(), [&](const Polygon& a, const Polygon& b) { return left(a) < left(b); });
        for (int i = 0; i < 4; ++i) {
            const float x = static_cast<float>(i * BELT_SLICE);
            EXPECT_EQ(ridges[i].userData, nullptr);
            expectVertices(ridges[i], {{x, 15}, {x + c.peak * BELT_SLICE, 10}, {x + BELT_SLICE, 15},
                                       {x + BELT_SLICE, 70}, {x, 70}});
        }
        EXPECT_EQ(belt.GetTransferVelocity(), vector2df(belt.m_speed, 0.0f));
    }
}

TEST_F(TransferBelt, AStoppedStairIsAFastSlideAndARunningOneCarriesOverGround)
{
    // Three steps: 96 down and 96 right across the 64 px of the picture.
    CTransferBelt& stair = load(STAIR, 2 * STAIR_STEP + 1, 120);
    activate();
    // Both slanted sides fall 106 px, from -10 to 96, while going 106 px to the right: from -90 to
    // 16 on the left and from 11.33 to 117.33 on the right. The shape so keeps the stair's slope
    // of one to one, begins 10 px above its top and ends level with its foot.
    const std::vector<b2Vec2> narrowed = {{-90, -10}, {64.0f / 3 - 10, -10}, {96 + 64.0f / 3, 96}, {16, 96}};
    std::vector<Polygon> all = polygons();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].category, PHY_BOX_TYPE_SLIDE_FAST);
    EXPECT_EQ(all[0].userData, &stair.m_shapeProperties);
    EXPECT_EQ(stair.m_shapeProperties.m_owner, &stair);
    // A stopped stair uses the same properties object as a running one with other contents:
    // direction 2 and 3000 here, direction 0 and the stair's speed once it runs. Code that reads
    // them has to look at the shape's category first.
    EXPECT_EQ(stair.m_shapeProperties.m_direction, 2);
    EXPECT_EQ(stair.m_shapeProperties.m_damage, 3000);
    expectVertices(all[0], narrowed);

    // Started while in play: its shapes wait for the next activation.
    stair.SetStairState(STAIR_STATE_RUNNING);
    EXPECT_EQ(polygons().size(), 1u);
    EXPECT_EQ(polygons()[0].category, PHY_BOX_TYPE_SLIDE_FAST);
    // The old body is destroyed before the stair leaves play, then activate() builds the shapes
    // anew, this time from the running state.
    stair.DestroyPhysics(&World);
    stair.InActivate();
    activate();
    all = polygons();
    // A running stair has two shapes: the surface that carries, and ground in the outline that was
    // the slide before.
    ASSERT_EQ(all.size(), 2u);
    const std::vector<Polygon> surface = ofCategory(all, PHY_BOX_TYPE_TRANSFER);
    ASSERT_EQ(surface.size(), 1u);
    EXPECT_EQ(surface[0].userData, &stair.m_shapeProperties);
    EXPECT_EQ(stair.m_shapeProperties.m_direction, 0);
    EXPECT_EQ(stair.m_shapeProperties.m_damage, 120);
    // The surface follows the picture itself: 64 px wide at the top, and moved right by 96 px at
    // the foot, three steps down.
    expectVertices(surface[0], {{0, 0}, {64, 0}, {160, 96}, {96, 96}});
    const std::vector<Polygon> ground = ofCategory(all, PHY_BOX_TYPE_GROUND);
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_EQ(ground[0].userData, nullptr) << "plain ground, for pooled actors too";
    // The ground reuses the corners of the slide, so starting the stair changes what the shape
    // does and not where it lies.
    expectVertices(ground[0], narrowed);
}

TEST_F(TransferBelt, AStairStartsOnceWithItsRunningPictureAndSpeed)
{
    CTransferBelt& stair = load(STAIR, 100, 120);
    // A stopped stair carries nobody, even though its speed of 120 has been read already.
    EXPECT_EQ(stair.GetTransferVelocity(), vector2df(0.0f, 0.0f));
    stair.ActivateByTrigger();
    EXPECT_EQ(stair.m_stairState, STAIR_STATE_RUNNING);
    EXPECT_EQ(nodeTexture(), spriteTexture(1));
    EXPECT_EQ(stair.m_node->GetSpeed(), 120.0f);
    // The speed applies to each axis in full and is not shared between them, because the stair
    // goes one step right for each step down.
    EXPECT_EQ(stair.GetTransferVelocity(), vector2df(120.0f, 120.0f)) << "down the stair to the right";

    // The current state again reloads nothing.
    stair.m_node->SetTexture(spriteTexture(0));
    // Texture 0 and speed 7 are marks that a real start would overwrite with texture 1 and 120.
    // Finding both unchanged shows that the call returned without touching the node.
    stair.m_node->SetSpeed(7.0f);
    stair.SetStairState(STAIR_STATE_RUNNING);
    EXPECT_EQ(nodeTexture(), spriteTexture(0));
    EXPECT_EQ(stair.m_node->GetSpeed(), 7.0f);
    // The scrolling below is worked out from 120 px/s, so the mark is taken back.
    stair.m_node->SetSpeed(120.0f);

    // Drawn, a running stair scrolls by its speed: 120 px/s over 100 ms is
    // 12 px, 3/8 of a 32 px step.
    frame(100);
    // Read after the frame has passed and before Draw, since it is Draw that moves the
    // coordinates.
    const float v = nodeVertices()[0].TCoords.Y;
    stair.Draw();
    EXPECT_FLOAT_EQ(nodeVertices()[0].TCoords.Y, v - 0.375f);

    stair.SetStairState(STAIR_STATE_STOPPED);
    EXPECT_EQ(nodeTexture(), spriteTexture(2));
    EXPECT_EQ(stair.GetTransferVelocity(), vector2df(0.0f, 0.0f));
    // Drawing a stopped stair again must leave its coordinates alone, or its picture would creep.
    const float stoppedV = nodeVertices()[0].TCoords.Y;
    stair.Draw();
    EXPECT_FLOAT_EQ(nodeVertices()[0].TCoords.Y, stoppedV);
}

TEST_F(TransferBelt, ABeltShowsItsAnimationMirroredByItsDirectionAndHasNoStairToStart)
{
    // A belt running left has the two u values swapped, which mirrors the picture while the quads
    // stay where they are.
    const struct
    {
        short speed;
        float left, right;
    } cases[] = {{100, 0.0f, 0.625f}, {-100, 0.625f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        CTransferBelt& belt = load(BELT, 2 * BELT_SLICE, c.speed);
        belt.Activate();
        EXPECT_EQ(nodeTexture(), spriteTexture(0));
        belt.Draw();
        // Each quad shows module 0: u runs along the belt, v across it.
        for (int q = 0; q < 2; ++q) {
            // In each quad vertex 0 is at the left end and vertex 1 at the right, and v falls from
            // 0.3125 at vertex 0 to 0 at vertex 2.
            EXPECT_FLOAT_EQ(nodeVertices()[4 * q].TCoords.X, c.left);
            EXPECT_FLOAT_EQ(nodeVertices()[4 * q + 1].TCoords.X, c.right);
            EXPECT_FLOAT_EQ(nodeVertices()[4 * q + 2].TCoords.Y, 0.0f);
            EXPECT_FLOAT_EQ(nodeVertices()[4 * q].TCoords.Y, 0.3125f);
        }

        // A belt has no stair pictures: a boss trigger or a stair switch
        // leaves it running as it is.
        belt.ActivateByTrigger();
        belt.SetStairState(STAIR_STATE_STOPPED);
        EXPECT_EQ(nodeTexture(), spriteTexture(0));
        EXPECT_EQ(belt.m_node->GetSpeed(), static_cast<float>(c.speed));
        EXPECT_EQ(belt.GetTransferVelocity(), vector2df(c.speed, 0.0f));
    }
}

TEST_F(TransferBelt, ComesIntoPlayByItsOutlineAndOnlyAStairLeavesIt)
{
    // Outlines from (5000, 600): the belt 400 x 20, the stair 480 x 416.
    // The view is 1080 x 720, grown by 100 px on each side.
    const short length = 400;
    // The length of 400 px takes 12.5 steps of 32 px, rounded up to 13: the stair is 416 px high
    // and 416 + 64 = 480 px wide.
    for (short type : {BELT, STAIR}) {
        SCOPED_TRACE(type == BELT ? "belt" : "stair");
        CTransferBelt& belt = load(type, length, 100, 5000, 600);
        const float right = belt.GetAABBBox()[2];
        const struct
        {
            // The reach to each side is half the view plus the margin, 540 + 100 = 640 px, and
            // touching does not count. From 4360 the grown view ends exactly at the outline's left
            // edge of 5000, so it is out, and 4361 is in. The right edge works the same way.
            float cx;
            bool in;
        } cases[] = {{4360, false}, {4361, true}, {right + 639, true}, {right + 640, false}};
        for (const auto& c : cases)
            EXPECT_EQ(belt.CheckActivate(c.cx, 600), c.in) << c.cx;
        // Up and down the reach is 360 + 100 = 460 px, so a camera at 140 ends exactly at the top
        // edge of 600, and one at 141 is a pixel inside.
        EXPECT_FALSE(belt.CheckActivate(5000, 140)) << "460 px above its top: the half view and the margin";
        EXPECT_TRUE(belt.CheckActivate(5000, 141));

        // From 4400 the grown view reaches to 5040, 40 px into the outline. CheckActivate only
        // answers; activate() is what brings the belt into play.
        ASSERT_TRUE(belt.CheckActivate(4400, 600));
        activate();
        EXPECT_FALSE(belt.CheckActivate(4400, 600)) << "active already";
        EXPECT_FALSE(belt.CheckInActivate(4400, 600));
        // 40 px beyond the grown view: in the wider band of other actors,
        // still out for a stair.
        EXPECT_EQ(belt.CheckInActivate(4320, 600), type == STAIR);
        EXPECT_EQ(belt.CheckInActivate(100000, 100000), type == STAIR) << "a belt never leaves play";

        belt.InActivate();
        belt.DestroyPhysics(&World);
        EXPECT_FALSE(belt.CheckActivate(4400, 600)) << "not while its outline is still in view";
        // This call does more than return false: it lets the belt notice that its outline is out
        // of view. Without it the next check, from the same place that was refused a moment ago,
        // would be refused again.
        EXPECT_FALSE(belt.CheckActivate(3000, 600));
        EXPECT_TRUE(belt.CheckActivate(4400, 600));

        // A removed one cannot come back into play, and it is told to leave even with its outline
        // in view. This is the one case here in which a belt leaves too.
        belt.m_bRemoved = true;
        EXPECT_FALSE(belt.CheckActivate(4400, 600));
        EXPECT_TRUE(belt.CheckInActivate(4400, 600));
    }
}

TEST_F(TransferBelt, ItsNodeLeavesTheSceneWithIt)
{
    vuz::scene::ISceneNode* root = Device->getSceneManager()->getRootSceneNode();
    // The root may have other children, so the test counts the change and not the total.
    const size_t before = root->getChildren().size();
    CTransferBelt& belt = load(BELT, 100, 100);
    EXPECT_EQ(root->getChildren().size(), before + 1);
    EXPECT_TRUE(belt.Release());
    EXPECT_EQ(belt.m_node, nullptr);
    EXPECT_EQ(root->getChildren().size(), before);
    // A second Release succeeds as well, and Draw has to cope with the node being null after it.
    EXPECT_TRUE(belt.Release());
    belt.Draw();

    load(STAIR, 100, 100);
    EXPECT_EQ(root->getChildren().size(), before + 1);
    // This time Release is not called, so the destructor alone has to take the node out of the
    // scene.
    Belt.reset();
    EXPECT_EQ(root->getChildren().size(), before) << "the destructor releases it";

    // Without a scene the belt keeps its node alone.
    Root::GetSingleton()->m_sceneManager = nullptr;
    // The scene manager is gone from Root when this belt is loaded, so its node gets no parent and
    // the scene's count stays as it was. The pointer `root` came from the device and can still be
    // used.
    CTransferBelt& alone = load(BELT, 100, 100);
    ASSERT_NE(alone.m_node, nullptr);
    EXPECT_EQ(alone.m_node->getParent(), nullptr);
    EXPECT_EQ(root->getChildren().size(), before);
    EXPECT_TRUE(alone.Release());
}

TEST_F(TransferBelt, ASpriteWithoutUsableSlicesIsRefusedWithALogLine)
{
    const size_t moduleAt = 0;
    // The first two cases damage module 0, whose width is a belt slice's length and whose height
    // is the belt's width. The third leaves the modules whole and takes away a picture.
    const struct
    {
        const char* name;
        short type;
        int patchAt;  // byte of module 0 set to 0: 24 its width, 26 its height; -1 none
        bool twoImages;
    } cases[] = {
        {"belt slice of no length", BELT, 24, false},
        {"belt slice of no width", BELT, 26, false},
        {"stair without a stopped picture slot", STAIR, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Belt.reset();
        // All cases write to the same path. With the belt and then the manager gone, no sprite
        // loaded for an earlier case can stand in for the file written below.
        SAFE_DELETE(ASpriteManager::Instance());
        contentgen::SpriteData sprite = test::trackSprite();
        // Two images fill slots 0 and 1, while a stopped stair needs slot 2.
        if (c.twoImages)
            sprite.Images.resize(2);
        test::Bytes bytes = test::spriteBytes(sprite);
        // The field is found from the start of module 0's record in the finished bytes, and both
        // of its bytes are overwritten, since it is 16 bits wide.
        if (c.patchAt >= 0)
            test::set16(bytes, test::recordAt(bytes, test::MODULE_OFFSET, moduleAt, ASprite::Module::SIZE) + c.patchAt,
                        0);
        write("data/2d/lv05/track.bsprite", bytes);

        // Attached before Init and made anew for each case, so a line from an earlier refusal
        // cannot satisfy this one.
        test::AttachedLogger log;
        Belt.reset(new CTransferBelt());
        test::Record record = test::makeRecord(74, 5, BELT_X, BELT_Y);
        record[CActor::RECORD_TRANSFER_BELT_TYPE] = c.type;
        record[CActor::RECORD_TRANSFER_BELT_LENGTH] = 100;
        EXPECT_FALSE(Belt->Init(record.data()));
        EXPECT_EQ(Belt->m_node, nullptr);
        bool logged = false;
        // Other lines may be logged as well; one with both the text and the error level is enough.
        for (const test::RecordingLogger::Line& line : log.lines())
            logged = logged || (line.text.find("Transfer belt refused") != std::string::npos &&
                                line.level == vuz::ELL_ERROR);
        EXPECT_TRUE(logged);
        Belt->m_pSprite.reset();
    }
}

} // namespace
