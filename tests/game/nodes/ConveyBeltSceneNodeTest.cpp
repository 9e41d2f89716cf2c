/*
 * Checks the conveyor belt node: the mesh it builds from a BeltProperty_t, how its vertices move,
 * mirror and scroll, and what reaches the driver and the screen. The constructor lays out the
 * quads, flat slices first, then the far roll, then the near roll, four vertices to a quad. Later
 * calls rewrite those vertices in place: setPosition() with an axis flag changes positions,
 * render() changes texture coordinates from clock and speed or from an animation. Tests set the
 * clock's interval before render() and read the buffer back through vertices(). A second fixture
 * draws belts and samples pixels.
 */
#include "GameNodesDrawing.h"

#include "common/base/IFrameClock.h"
#include "nodes/CConveyBeltSceneNode.h"
#include "nodes/IBeltAnimation.h"

#include "RecordingLogger.h"
#include "engine/scene/RecordingSceneManager.h"
#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/TestTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace vuz;
using test::RecordingSceneManager;
using test::RecordingVideoDriver;
using video::S3DVertex;

namespace {

// The roll constant: one float step below the float nearest to pi.
const f32 P = std::nextafter(3.14159265358979f, 0.0f);

// Hands the belt a frame time in milliseconds that the test picks. It starts at 0, so render()
// scrolls nothing until a test sets Interval.
class SteppedClock : public IFrameClock
{
public:
    unsigned GetIntervalTime() const override { return Interval; }
    unsigned Interval = 0;
};

// An animation that shows whatever rectangle a test gives it.
class FixedAnimation : public IBeltAnimation
{
public:
    video::ITexture* GetBeltTexture() const override { return Texture; }
    bool GetBeltModuleRect(ModuleRect& rect) const override
    {
        // Written even when HasModule is false, so a belt that ignored the return value would pick
        // up a rectangle it must not use.
        rect = Rect;
        return HasModule;
    }
    video::ITexture* Texture = nullptr;
    ModuleRect Rect{0.25f, 0.5f, 0.75f, 1.0f};
    bool HasModule = true;
};

BeltProperty_t shape(s32 slices, s32 rollSlices, f32 leftIncline, f32 rightIncline, f32 radius, f32 width,
                     f32 sliceHeight)
{
    return BeltProperty_t{slices, rollSlices, leftIncline, rightIncline, radius, width, sliceHeight};
}

const S3DVertex* vertices(const CConveyBeltSceneNode* belt)
{
    // Points into the belt's own buffer, so a pointer kept across setPosition() or render() shows
    // the new values; a test that needs the old ones has to copy them.
    return static_cast<const S3DVertex*>(belt->GetMeshBuffer()->getVertices());
}

u32 quadCount(const CConveyBeltSceneNode* belt) { return belt->GetMeshBuffer()->getVertexCount() / 4; }

void expectPos(const S3DVertex& v, f32 x, f32 y, f32 z, f32 tolerance = 1e-4f)
{
    EXPECT_NEAR(v.Pos.X, x, tolerance);
    EXPECT_NEAR(v.Pos.Y, y, tolerance);
    EXPECT_NEAR(v.Pos.Z, z, tolerance);
}

void expectUV(const S3DVertex& v, f32 u, f32 vCoord)
{
    EXPECT_FLOAT_EQ(v.TCoords.X, u);
    EXPECT_FLOAT_EQ(v.TCoords.Y, vCoord);
}

class ConveyBelt : public testing::Test
{
protected:
    void TearDown() override
    {
        Manager->drop();
        Driver->drop();
        for (test::TestTexture* texture : Textures)
            texture->drop();
    }

    // Owned by the scene's root, as the belt actors leave it.
    CConveyBeltSceneNode* addBelt(const BeltProperty_t& property, const core::position2d<s32>& position = {0, 0},
                                  s32 angle = 0)
    {
        return addBelt(&property, position, angle);
    }
    CConveyBeltSceneNode* addBelt(const BeltProperty_t* property, const core::position2d<s32>& position = {0, 0},
                                  s32 angle = 0)
    {
        CConveyBeltSceneNode* belt = new CConveyBeltSceneNode(Manager->getRootSceneNode(), Manager, -1, &Clock,
                                                              property, position, angle);
        // The root holds its own reference from the constructor on, so the belt lives until the
        // scene goes or remove() is called.
        belt->drop();
        return belt;
    }

    test::TestTexture* texture(const char* name)
    {
        // The creation reference stays with this list until TearDown(), so a count of 2 in the
        // tests means one more holder, the belt.
        Textures.push_back(new test::TestTexture(name));
        return Textures.back();
    }

    std::vector<test::TestTexture*> Textures;
    SteppedClock Clock;
    RecordingVideoDriver* Driver = new RecordingVideoDriver();
    RecordingSceneManager* Manager = new RecordingSceneManager(Driver);
};

// Three slices narrowing to the left (I 0.25) and to the right (J -0.5), two
// roll slices of radius 10, 100 wide, 20 per slice: everything drops by
// 3 * 20 + 2 * 10 = 80.
const BeltProperty_t SMALL = shape(3, 2, 0.25f, -0.5f, 10.0f, 100.0f, 20.0f);

} // namespace

TEST_F(ConveyBelt, FlatSlicesNarrowByTheirInclines)
{
    CConveyBeltSceneNode* belt = addBelt(SMALL);
    // Seven quads for SMALL: vertices 0 to 11 are the flat slices, 12 to 19 the far roll and 20 to
    // 27 the near roll. The indices in this and the next test rest on that order.
    ASSERT_EQ(quadCount(belt), 3u + 2u * 2u);
    const S3DVertex* v = vertices(belt);
    struct Corner
    {
        u32 index;
        f32 x, y, u, v;
    };
    // Within a quad the order is near right, far right, far left, near left. In slice 0 the far
    // edge runs from 0.25 * 20 = 5 to 100 - 0.5 * 20 = 90.
    const Corner corners[] = {
        // Slice 0: from y -80 to -60.
        {0, 100.0f, -80.0f, 1, 1}, {1, 90.0f, -60.0f, 1, 0}, {2, 5.0f, -60.0f, 0, 0}, {3, 0.0f, -80.0f, 0, 1},
        // Slice 2: from y -40 to -20, right edge 100 - 2 * 10 to 100 - 3 * 10, left 10 to 15.
        {8, 80.0f, -40.0f, 1, 1}, {9, 70.0f, -20.0f, 1, 0}, {10, 15.0f, -20.0f, 0, 0}, {11, 10.0f, -40.0f, 0, 1},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.index);
        expectPos(v[c.index], c.x, c.y, 0.0f);
        expectUV(v[c.index], c.u, c.v);
        EXPECT_EQ(v[c.index].Normal, core::vector3df(0, 0, 1));
    }
}

TEST_F(ConveyBelt, RollsCurlAroundBothEnds)
{
    CConveyBeltSceneNode* belt = addBelt(SMALL);
    const S3DVertex* v = vertices(belt);
    // The far roll starts where the strip ends (y -20, inset 15) and rises
    // behind it, a quarter turn per slice, still narrowing by I.
    const f32 e1 = 0.25f * (P * 10.0f) / 2.0f;
    // Both edges of the far roll are inset by the left incline: 3 * 20 * 0.25 = 15 gives X 15 and
    // 85. The right incline plays no part here; the flat strip's own right corner lies at 70.
    expectPos(v[12], 85.0f, -20.0f, 0.0f);
    // After a quarter turn the sine is 1 and the cosine 0, so the edge is one radius up (-20 + 10)
    // and one radius back (z 10). The half turn at v[17] is back at y -20 with z 20, and e1, about
    // 3.93, has been taken off twice.
    expectPos(v[13], 100.0f - e1 - 15.0f, -10.0f, 10.0f);
    expectPos(v[14], e1 + 15.0f, -10.0f, 10.0f);
    expectPos(v[15], 15.0f, -20.0f, 0.0f);
    expectPos(v[17], 100.0f - 2.0f * e1 - 15.0f, -20.0f, 20.0f);
    for (u32 i = 12; i < 20; ++i)
        EXPECT_EQ(v[i].Normal, core::vector3df(0, 0, 1)) << i;
    // The near roll comes from the back (z 20) under the near end (y -90)
    // to the front, full width.
    expectPos(v[20], 100.0f, -80.0f, 20.0f);
    // The same quarter turn, but downwards: -80 - 10 = -90. No incline enters, so X stays at 0 and
    // 100.
    expectPos(v[21], 100.0f, -90.0f, 10.0f);
    expectPos(v[22], 0.0f, -90.0f, 10.0f);
    expectPos(v[23], 0.0f, -80.0f, 20.0f);
    expectPos(v[25], 100.0f, -80.0f, 0.0f);
    for (u32 i = 20; i < 28; ++i)
        EXPECT_EQ(v[i].Normal, core::vector3df(0, 0, -1)) << i;
    // V counts slice heights around the roll: half a turn of radius 10 is
    // pi * 10 / 20 slices.
    const f32 t = 10.0f * -P / 20.0f;
    // t is about -1.571, so the quarter-turn edge has V -0.785. Offset 5 is the second roll
    // slice's far right corner, half a turn on.
    for (u32 first : {12u, 20u}) {
        expectUV(v[first], 1, 0);
        expectUV(v[first + 1], 1, t / 2.0f);
        expectUV(v[first + 2], 0, t / 2.0f);
        expectUV(v[first + 3], 0, 0);
        expectUV(v[first + 5], 1, t);
    }
}

TEST_F(ConveyBelt, EveryVertexFollowsTheShapeFormulas)
{
    // The belt gets 130.9 and 24.7 while the formulas use 130 and 24: width and slice height lose
    // their fraction before the mesh is built.
    const s32 n = 4, c = 3, h = 24, w = 130;
    const f32 inclineL = 0.2f, inclineR = -0.3f, r = 7.5f;
    CConveyBeltSceneNode* belt = addBelt(shape(n, c, inclineL, inclineR, r, w + 0.9f, h + 0.7f));
    ASSERT_EQ(quadCount(belt), static_cast<u32>(n + 2 * c));
    const S3DVertex* v = vertices(belt);
    const f32 drop = static_cast<f32>(h * n) + (r + r);

    for (s32 i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const S3DVertex* q = v + 4 * i;
        EXPECT_FLOAT_EQ(q[0].Pos.X, w + i * (h * inclineR));
        EXPECT_FLOAT_EQ(q[1].Pos.X, w + (i + 1) * (h * inclineR));
        EXPECT_FLOAT_EQ(q[2].Pos.X, (h * inclineL) * (i + 1));
        EXPECT_FLOAT_EQ(q[3].Pos.X, (h * inclineL) * i);
        EXPECT_FLOAT_EQ(q[0].Pos.Y, h * i - drop);
        EXPECT_FLOAT_EQ(q[1].Pos.Y, h + h * i - drop);
    }
    const f32 t = r * -P / h;
    const f32 inset = h * inclineL * n;
    for (s32 k = 0; k < c; ++k) {
        SCOPED_TRACE(k);
        const f32 a0 = k * P / c, a1 = (k + 1) * P / c;
        // The incline is applied to the arc length walked so far, k / c of pi * r, so the last
        // edge at half a turn adds 0.2 * 23.56 = 4.71 to the inset.
        const f32 e0 = inclineL * (k * (P * r)) / c, e1 = inclineL * ((k + 1) * (P * r)) / c;
        const S3DVertex* far = v + 4 * (n + k);
        EXPECT_FLOAT_EQ(far[0].Pos.X, (-e0 - inset) + w);
        EXPECT_FLOAT_EQ(far[1].Pos.X, w + (-e1 - inset));
        EXPECT_FLOAT_EQ(far[2].Pos.X, e1 + inset);
        EXPECT_FLOAT_EQ(far[3].Pos.X, e0 + inset);
        EXPECT_FLOAT_EQ(far[0].Pos.Y, h * n + r * std::sin(a0) - drop);
        EXPECT_FLOAT_EQ(far[1].Pos.Y, h * n + r * std::sin(a1) - drop);
        EXPECT_NEAR(far[1].Pos.Z, r - r * std::cos(a1), 1e-5f);
        // Exact: the roll constant shows in the last bit.
        EXPECT_EQ(far[1].TCoords.Y, (k + 1) * t / c);
        const S3DVertex* near = v + 4 * (n + c + k);
        EXPECT_FLOAT_EQ(near[0].Pos.X, static_cast<f32>(w));
        EXPECT_FLOAT_EQ(near[3].Pos.X, 0.0f);
        // Reduces to -r * sin(a1) - drop: level with the strip's near end at the start and after
        // half a turn, and up to one radius lower in between.
        EXPECT_FLOAT_EQ(near[1].Pos.Y, -r + (r - r * std::sin(a1)) - drop);
        EXPECT_NEAR(near[1].Pos.Z, r + r * std::cos(a1), 1e-5f);
        EXPECT_EQ(near[0].TCoords.Y, k * t / c);
    }

    const u16* indices = belt->GetMeshBuffer()->getIndices();
    ASSERT_EQ(belt->GetMeshBuffer()->getIndexCount(), 6u * (n + 2 * c));
    for (u32 q = 0; q < quadCount(belt); ++q) {
        // Two triangles share the diagonal from corner 0 to corner 2. Quad 1, for example, has 4,
        // 6, 5 and 4, 7, 6; swapping two corners of a triangle would flip its winding.
        const u16 expected[6] = {static_cast<u16>(4 * q), static_cast<u16>(4 * q + 2), static_cast<u16>(4 * q + 1),
                                 static_cast<u16>(4 * q), static_cast<u16>(4 * q + 3), static_cast<u16>(4 * q + 2)};
        for (u32 i = 0; i < 6; ++i)
            EXPECT_EQ(indices[6 * q + i], expected[i]) << q;
    }
    for (u32 i = 0; i < belt->GetMeshBuffer()->getVertexCount(); ++i)
        EXPECT_EQ(v[i].Color.color, 0xFFFFFFFFu) << i;
}

TEST_F(ConveyBelt, JunkyardBeltNarrowsAlongItsLengthAndOnAroundTheFarRoll)
{
    CConveyBeltSceneNode* belt = addBelt(shape(36, 8, 0.2f, -0.2f, 16.0f, 900.0f, 32.0f));
    const S3DVertex* v = vertices(belt);
    EXPECT_NEAR(v[0].Pos.X - v[3].Pos.X, 900.0f, 1e-3f) << "full width at the near end";
    const u32 last = 4 * 35;
    // 36 slices of 32 lose 0.2 * 32 on each side: 36 * 12.8 = 460.8, leaving 439.2.
    EXPECT_NEAR(v[last + 1].Pos.X - v[last + 2].Pos.X, 900.0f - 460.8f, 1e-2f);
    const u32 farRollEnd = 4 * (36 + 7);
    // Half a turn of radius 16 takes another 0.2 * 50.27 = 10.05 from each side, so about 419 is
    // left.
    EXPECT_LT(v[farRollEnd + 1].Pos.X - v[farRollEnd + 2].Pos.X, 900.0f - 460.8f);
    const u32 nearRollEnd = 4 * (36 + 8 + 7);
    EXPECT_NEAR(v[nearRollEnd + 1].Pos.X - v[nearRollEnd + 2].Pos.X, 900.0f, 1e-3f);
}

TEST_F(ConveyBelt, EscalatorIsAFortyFiveDegreeStripWithoutRolls)
{
    CConveyBeltSceneNode* belt = addBelt(shape(5, 0, -1.0f, -1.0f, 0.0f, 64.0f, 32.0f));
    ASSERT_EQ(quadCount(belt), 5u);
    const S3DVertex* v = vertices(belt);
    // With an incline of -1 on both sides each slice moves 32 left for 32 up and the width stays
    // 64. Radius 0 makes the drop just 5 * 32 = 160. Slice 4 starts with X from -128 to -64 at Y
    // -32.
    for (s32 i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[4 * i + 3].Pos.X, -32.0f * i) << "one slice height left per slice";
        EXPECT_FLOAT_EQ(v[4 * i].Pos.X, 64.0f - 32.0f * i);
        EXPECT_FLOAT_EQ(v[4 * i].Pos.Y, 32.0f * i - 160.0f);
    }
}

TEST_F(ConveyBelt, OutlineIsTheFarAndNearCornersOfTheFlatStrip)
{
    CConveyBeltSceneNode* belt = addBelt(SMALL);
    const S3DVertex* v = vertices(belt);
    const S3DVertex* outline = belt->GetShapeVertices();
    // Far left, far right, near left, near right. 10 and 9 belong to slice 2, the last flat one, 3
    // and 0 to slice 0; the rolls have no part in it.
    const u32 from[4] = {10, 9, 3, 0};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(outline[i].Pos, v[from[i]].Pos) << i;
    expectPos(outline[0], 15.0f, -20.0f, 0.0f);
    expectPos(outline[1], 70.0f, -20.0f, 0.0f);
    expectPos(outline[2], 0.0f, -80.0f, 0.0f);
    expectPos(outline[3], 100.0f, -80.0f, 0.0f);
}

TEST_F(ConveyBelt, WithoutFlatSlicesTheRollsStayAndTheOutlineIsZero)
{
    CConveyBeltSceneNode* belt = addBelt(shape(0, 2, 0.25f, -0.25f, 10.0f, 50.0f, 20.0f));
    EXPECT_EQ(quadCount(belt), 4u);
    // A move with mirroring would shift corners that were taken from the mesh; with no flat slice
    // the outline has to stay zero.
    belt->setPosition(30.0f, 40.0f, 1.0f, false);
    for (u32 i = 0; i < 4; ++i) {
        const S3DVertex& corner = belt->GetShapeVertices()[i];
        EXPECT_EQ(corner.Pos, core::vector3df(0, 0, 0)) << i;
        EXPECT_EQ(corner.Normal, core::vector3df(0, 0, 0)) << i;
        EXPECT_EQ(corner.TCoords, core::vector2df(0, 0)) << i;
    }
}

TEST_F(ConveyBelt, NodeSitsAtItsPositionTurnedAboutYWithAFixedBoxAndOneMaterial)
{
    CConveyBeltSceneNode* belt = addBelt(SMALL, {3, 4}, 1);
    // The 2D position becomes X and Z, with Y 0, and the angle goes unconverted into the Euler
    // constructor of the quaternion as a turn of 1 radian about Y.
    EXPECT_EQ(belt->getPosition(), core::vector3df(3.0f, 0.0f, 4.0f));
    EXPECT_EQ(belt->getRotation(), core::quaternion(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(belt->getScale(), core::vector3df(1, 1, 1));
    EXPECT_EQ(belt->getParent(), Manager->getRootSceneNode());
    EXPECT_EQ(belt->getType(), scene::ESNT_UNKNOWN);
    EXPECT_STREQ(CConveyBeltSceneNode::SceneNodeTypeName, "ConveyBeltSceneNode");
    EXPECT_EQ(belt->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    EXPECT_FLOAT_EQ(belt->GetSpeed(), 50.0f);
    EXPECT_FLOAT_EQ(belt->GetCylinderRadius(), 10.0f);

    EXPECT_EQ(belt->getMaterialCount(), 1u);
    EXPECT_EQ(&belt->getMaterial(0), &belt->getMaterial(7));
    // Two separate materials with the same starting state: the node's own, which getMaterial()
    // gives for 0 and 7 alike, and the one in the mesh buffer, which is used for drawing.
    const video::SMaterial* materials[2] = {&belt->getMaterial(0), &belt->GetMeshBuffer()->getMaterial()};
    for (const video::SMaterial* material : materials) {
        EXPECT_EQ(material->getMaterialType(), video::EMT_TRANS_ALPHACH);
        EXPECT_FALSE(material->getFlag(video::EMF_LIGHTING));
        EXPECT_TRUE(material->getFlag(video::EMF_ZWRITE_ENABLE));
        EXPECT_FALSE(material->getFlag(video::EMF_BACK_FACE_CULLING));
        EXPECT_FALSE(material->getFlag(video::EMF_FRONT_FACE_CULLING));
    }
}

TEST_F(ConveyBelt, RegistersForTheAutomaticPassInItsOwnLayerWhileVisible)
{
    CConveyBeltSceneNode* belt = addBelt(SMALL);
    Manager->drawFrame();
    const std::vector<test::Registration> entries = Manager->registrationsOf(belt);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].pass, scene::RENDER_PASS_AUTOMATIC);
    EXPECT_EQ(entries[0].material, nullptr);
    EXPECT_EQ(entries[0].userData, nullptr);
    EXPECT_EQ(entries[0].sortPosition, nullptr);
    EXPECT_EQ(entries[0].layer, 0x7FFFFFFF);

    belt->setVisible(false);
    Manager->drawFrame();
    EXPECT_TRUE(Manager->registrationsOf(belt).empty());
}

TEST_F(ConveyBelt, SetPositionMovesTheVerticesByTheChangeOfGamePosition)
{
    CConveyBeltSceneNode* belt = addBelt(SMALL);
    std::vector<S3DVertex> before(vertices(belt), vertices(belt) + 4 * quadCount(belt));

    belt->setPosition(10.0f, 20.0f, 5.0f, true);
    // Only the difference to the last game position is applied: +2 in X and, with Y turned over,
    // -5, which adds up to 12 and -25.
    belt->setPosition(core::vector3df(12.0f, 25.0f, 5.0f), true);
    EXPECT_EQ(belt->getPosition(), core::vector3df(12.0f, 25.0f, 5.0f));
    const S3DVertex* v = vertices(belt);
    for (u32 i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        expectPos(v[i], before[i].Pos.X + 12.0f, before[i].Pos.Y - 25.0f, before[i].Pos.Z + 5.0f);
    }
    EXPECT_EQ(belt->GetShapeVertices()[0].Pos, v[10].Pos) << "the outline follows";
    EXPECT_EQ(belt->GetShapeVertices()[3].Pos, v[0].Pos);

    // Alone, the engine's setter only records the position.
    belt->setPosition(core::vector3df(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(belt->getPosition(), core::vector3df(0, 0, 0));
    // The vertices stay shifted by 12 and -25 though the node now reports 0. To move the mesh as
    // well, a caller has to use the overloads with the axis flag.
    EXPECT_EQ(v[0].Pos, core::vector3df(before[0].Pos.X + 12.0f, before[0].Pos.Y - 25.0f, 5.0f));
}

TEST_F(ConveyBelt, SetPositionWithoutKeepingTheAxisMirrorsAboutTheDiagonal)
{
    CConveyBeltSceneNode* kept = addBelt(SMALL);
    CConveyBeltSceneNode* turned = addBelt(SMALL);
    kept->setPosition(40.0f, 15.0f, 0.0f, true);
    turned->setPosition(40.0f, 15.0f, 0.0f, false);
    const f32 diagonal = 40.0f - 15.0f;
    for (u32 i = 0; i < 4 * quadCount(kept); ++i) {
        SCOPED_TRACE(i);
        // Reflection in the line x + y = 25. Vertex 0 is kept at (140, -95) and lands at (25 + 95,
        // 25 - 140) = (120, -115).
        EXPECT_FLOAT_EQ(vertices(turned)[i].Pos.X, diagonal - vertices(kept)[i].Pos.Y);
        EXPECT_FLOAT_EQ(vertices(turned)[i].Pos.Y, diagonal - vertices(kept)[i].Pos.X);
    }
    EXPECT_EQ(turned->GetShapeVertices()[2].Pos, vertices(turned)[3].Pos);

    // A second mirror at the same place gives the shape back.
    turned->setPosition(40.0f, 15.0f, 0.0f, false);
    // The second call moves by nothing, as the position is unchanged, so only the mirroring acts,
    // and reflecting twice is no change.
    for (u32 i = 0; i < 4 * quadCount(kept); ++i)
        expectPos(vertices(turned)[i], vertices(kept)[i].Pos.X, vertices(kept)[i].Pos.Y, vertices(kept)[i].Pos.Z);
}

TEST_F(ConveyBelt, ScrollsBySpeedOverSliceHeightAndLiftsAQuadThatFallsARepeatBehind)
{
    // 50 ms at 100 px/s over 20 px slices: a quarter repeat per frame.
    CConveyBeltSceneNode* belt = addBelt(shape(1, 0, 0.0f, 0.0f, 0.0f, 100.0f, 20.0f));
    belt->SetSpeed(100.0f);
    Clock.Interval = 50;
    // At 0.0 the far edge stands at exactly -1 and is left alone. The next step would give -0.25
    // and -1.25; now the far edge is below -1, so the quad goes up by 1 to 0.75 and -0.25.
    const f32 nearV[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.75f, 0.5f};
    for (f32 expected : nearV) {
        belt->render(nullptr);
        const S3DVertex* v = vertices(belt);
        SCOPED_TRACE(expected);
        expectUV(v[0], 1, expected);
        expectUV(v[1], 1, expected - 1.0f);
        expectUV(v[2], 0, expected - 1.0f);
        expectUV(v[3], 0, expected);
    }
}

TEST_F(ConveyBelt, RollQuadsStartLowAndRiseARepeatPerFrameIntoRange)
{
    // The far roll's last quad starts at V -pi * 40 / 10 = -12.57 at its far edge.
    CConveyBeltSceneNode* belt = addBelt(shape(1, 1, 0.0f, 0.0f, 40.0f, 100.0f, 10.0f));
    Clock.Interval = 20;
    belt->SetSpeed(50.0f); // 0.1 of a repeat per frame
    f32 farV = vertices(belt)[5].TCoords.Y;
    ASSERT_LT(farV, -12.0f);
    for (int frame = 0; frame < 20; ++frame) {
        belt->render(nullptr);
        const f32 now = vertices(belt)[5].TCoords.Y;
        // One repeat at most is added per frame, so a quad far below catches up at 0.9 a frame:
        // from -12.57 it is at -1.77 after 12 frames and at -0.87 after 13. From there it falls by
        // 0.1 until it would drop under -1 again.
        const f32 step = farV - 0.1f < -1.0f ? 0.9f : -0.1f;
        EXPECT_NEAR(now, farV + step, 1e-4f) << frame;
        farV = now;
    }
    EXPECT_GE(farV, -1.0f);
}

TEST_F(ConveyBelt, SpeedZeroStopsAndANegativeSpeedRunsBackwards)
{
    CConveyBeltSceneNode* belt = addBelt(shape(1, 0, 0.0f, 0.0f, 0.0f, 100.0f, 20.0f));
    Clock.Interval = 50;
    belt->SetSpeed(0.0f);
    belt->render(nullptr);
    expectUV(vertices(belt)[0], 1, 1);
    belt->SetSpeed(-100.0f);
    for (int frame = 0; frame < 8; ++frame)
        belt->render(nullptr);
    // Eight frames of +0.25 take V from 1 to 3. The lift acts on the low side; running backwards,
    // nothing brings V down again in these frames.
    expectUV(vertices(belt)[0], 1, 3.0f);
    expectUV(vertices(belt)[1], 1, 2.0f);
}

TEST_F(ConveyBelt, ASpeedThatIsNoNumberIsRefused)
{
    CConveyBeltSceneNode* belt = addBelt(shape(1, 0, 0.0f, 0.0f, 0.0f, 100.0f, 20.0f));
    Clock.Interval = 50;
    belt->SetSpeed(100.0f);
    test::AttachedLogger log;
    belt->SetSpeed(std::numeric_limits<f32>::quiet_NaN());
    belt->SetSpeed(std::numeric_limits<f32>::infinity());
    // One line for each refused value. The speed of 100 set before stays in force, so the next
    // frame still moves V by 0.05 s * 100 / 20 = 0.25.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_FLOAT_EQ(belt->GetSpeed(), 100.0f);
    belt->render(nullptr);
    expectUV(vertices(belt)[0], 1, 0.75f);
}

TEST_F(ConveyBelt, WithoutAClockTheTextureStandsStill)
{
    BeltProperty_t property = shape(2, 1, 0.0f, 0.0f, 5.0f, 100.0f, 20.0f);
    CConveyBeltSceneNode* belt = new CConveyBeltSceneNode(Manager->getRootSceneNode(), Manager, -1, nullptr,
                                                          &property, {0, 0}, 0);
    belt->drop();
    belt->render(nullptr);
    expectUV(vertices(belt)[0], 1, 1);
    EXPECT_EQ(Driver->sequence(), "material buffer");
}

TEST_F(ConveyBelt, DrawsItsBufferWithTheBuffersOwnMaterialAndNoTransformation)
{
    CConveyBeltSceneNode* belt = addBelt(SMALL);
    test::TestTexture* stripes = texture("stripes");
    belt->SetTexture(stripes);
    // Changed on the node alone. If render() took the node's material, the recorded one would be
    // solid and wireframe.
    belt->getMaterial(0).setFlag(video::EMF_WIREFRAME, true);
    belt->getMaterial(0).setMaterialType(video::EMT_SOLID);

    Manager->drawFrame();
    EXPECT_EQ(Driver->sequence(), "material buffer");
    const test::DriverCall material = Driver->callsOf("material")[0];
    EXPECT_EQ(material.material.getMaterialType(), video::EMT_TRANS_ALPHACH);
    EXPECT_FALSE(material.material.getFlag(video::EMF_WIREFRAME));
    EXPECT_EQ(material.material.getTexture(0), stripes);
    EXPECT_EQ(belt->getMaterial(0).getTexture(0), nullptr) << "the node's material keeps no texture";
    const test::DriverCall drawn = Driver->callsOf("buffer")[0];
    EXPECT_EQ(drawn.buffer, belt->GetMeshBuffer());
    EXPECT_EQ(drawn.vertices.size(), 4u * 7u);
}

TEST_F(ConveyBelt, SetTextureHoldsOneTextureAndMarksOnlyARealChange)
{
    CConveyBeltSceneNode* belt = addBelt(SMALL);
    test::TestTexture* first = texture("first");
    test::TestTexture* second = texture("second");
    const video::SMaterial& material = belt->GetMeshBuffer()->getMaterial();

    belt->SetTexture(first);
    EXPECT_EQ(first->getReferenceCount(), 2);
    // The first SetTexture() has marked a texture change; the marks are cleared so that the check
    // below sees what the second call does.
    material.refreshSortKey();
    belt->SetTexture(first);
    EXPECT_EQ(material.getChangeBits() & video::EMC_TEXTURE, 0u) << "the same texture changes nothing";
    EXPECT_EQ(first->getReferenceCount(), 2);

    belt->SetTexture(second);
    EXPECT_NE(material.getChangeBits() & video::EMC_TEXTURE, 0u);
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(second->getReferenceCount(), 2);
    belt->SetTexture(nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1);
}

TEST_F(ConveyBelt, AnAnimationLaysItsModuleOnEveryQuadWhateverTheSpeed)
{
    CConveyBeltSceneNode* belt = addBelt(SMALL);
    FixedAnimation animation;
    animation.Texture = texture("belt sprite");
    belt->SetAnimation(&animation);
    EXPECT_EQ(belt->GetMeshBuffer()->getMaterial().getTexture(0), animation.Texture);

    // At the default speed of 50 this would scroll by 0.06 s * 50 / 20 = 0.15 a frame; with an
    // animation set the module's coordinates stand instead.
    Clock.Interval = 60;
    belt->render(nullptr);
    belt->render(nullptr);
    const S3DVertex* v = vertices(belt);
    for (u32 q = 0; q < quadCount(belt); ++q) {
        SCOPED_TRACE(q);
        // The module lies turned against the scrolling layout: corners 0 and 1 share V, the
        // module's bottom, where a scrolled quad has them share U.
        expectUV(v[4 * q], 0.25f, 1.0f);
        expectUV(v[4 * q + 1], 0.75f, 1.0f);
        expectUV(v[4 * q + 2], 0.75f, 0.5f);
        expectUV(v[4 * q + 3], 0.25f, 0.5f);
    }

    // No module to show: the last one stays.
    animation.HasModule = false;
    // FixedAnimation still writes this rectangle while returning false; the belt must go by the
    // return value.
    animation.Rect = {0, 0, 1, 1};
    belt->render(nullptr);
    expectUV(v[4], 0.25f, 1.0f);
}

TEST_F(ConveyBelt, LeavingAnAnimationKeepsItsTextureAndScrollsOnFromItsModule)
{
    CConveyBeltSceneNode* belt = addBelt(shape(2, 0, 0.0f, 0.0f, 0.0f, 100.0f, 20.0f));
    FixedAnimation animation;
    animation.Texture = texture("belt sprite");
    belt->SetAnimation(&animation);
    belt->render(nullptr);

    belt->SetAnimation(nullptr);
    EXPECT_EQ(belt->GetMeshBuffer()->getMaterial().getTexture(0), animation.Texture);
    Clock.Interval = 50;
    belt->SetSpeed(100.0f);
    belt->render(nullptr);
    // Both V of the quad's first edge were the module's bottom (1.0).
    const S3DVertex* v = vertices(belt);
    // Scrolling steps V of corners 0 and 1 and gives the same values to 3 and 2, which is why the
    // left side has 0.75 and not its own 0.5 - 0.25. U goes back to 1 and 0.
    expectUV(v[0], 1, 0.75f);
    expectUV(v[1], 1, 0.75f);
    expectUV(v[2], 0, 0.75f);
    expectUV(v[3], 0, 0.75f);
}

TEST_F(ConveyBelt, TheLargestBeltStillAddressesEveryVertex)
{
    // 16378 flat and 6 roll quads make 16384, and 4 * 16384 = 65536 vertices is the most that
    // 16-bit indices can address.
    CConveyBeltSceneNode* belt = addBelt(shape(16384 - 2 * 3, 3, 0.0f, 0.0f, 4.0f, 10.0f, 2.0f));
    ASSERT_EQ(belt->GetMeshBuffer()->getVertexCount(), 65536u);
    const u16* indices = belt->GetMeshBuffer()->getIndices();
    const u32 count = belt->GetMeshBuffer()->getIndexCount();
    EXPECT_EQ(indices[count - 2], 65535u);
    EXPECT_EQ(indices[count - 1], 65534u);
}

// Counts and lengths that give no belt: none is built, nothing is drawn or
// moved, and the log says why.
TEST_F(ConveyBelt, ShapesThatCannotBeBuiltDrawNothing)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    struct Case
    {
        const char* what;
        BeltProperty_t property;
    };
    // Some limits are easy to miss: a width of 0.9 is cut to 0 pixels, 3e9 does not fit a signed
    // 32-bit integer, and doubling 0x7FFFFFFF roll slices would overflow one. 16385 quads are one
    // too many.
    const Case cases[] = {
        {"no slices at all", shape(0, 0, 0.2f, -0.2f, 10.0f, 100.0f, 20.0f)},
        {"negative slices", shape(-3, 2, 0.2f, -0.2f, 10.0f, 100.0f, 20.0f)},
        {"negative roll slices", shape(3, -1, 0.2f, -0.2f, 10.0f, 100.0f, 20.0f)},
        {"roll slices that overflow", shape(3, 0x7FFFFFFF, 0.2f, -0.2f, 10.0f, 100.0f, 20.0f)},
        {"more quads than 16-bit indices reach", shape(16385, 0, 0.0f, 0.0f, 0.0f, 10.0f, 2.0f)},
        {"zero width", shape(3, 2, 0.2f, -0.2f, 10.0f, 0.0f, 20.0f)},
        {"negative width", shape(3, 2, 0.2f, -0.2f, 10.0f, -100.0f, 20.0f)},
        {"width below a pixel", shape(3, 2, 0.2f, -0.2f, 10.0f, 0.9f, 20.0f)},
        {"zero slice height", shape(3, 2, 0.2f, -0.2f, 10.0f, 100.0f, 0.0f)},
        {"negative slice height", shape(3, 2, 0.2f, -0.2f, 10.0f, 100.0f, -20.0f)},
        {"slice height past any pixel count", shape(3, 2, 0.2f, -0.2f, 10.0f, 100.0f, 3e9f)},
        {"negative radius", shape(3, 2, 0.2f, -0.2f, -10.0f, 100.0f, 20.0f)},
        {"radius no number", shape(3, 2, 0.2f, -0.2f, nan, 100.0f, 20.0f)},
        {"incline infinite", shape(3, 2, inf, -0.2f, 10.0f, 100.0f, 20.0f)},
        {"width no number", shape(3, 2, 0.2f, -0.2f, 10.0f, nan, 20.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::AttachedLogger log;
        CConveyBeltSceneNode* belt = addBelt(c.property);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, ELL_ERROR);
        EXPECT_NE(log.lines()[0].text.find("nothing is drawn"), std::string::npos) << log.lines()[0].text;
        // A refused belt still has a buffer, just an empty one, so callers may read its counts
        // without a null check.
        ASSERT_NE(belt->GetMeshBuffer(), nullptr);
        EXPECT_EQ(belt->GetMeshBuffer()->getVertexCount(), 0u);
        EXPECT_EQ(belt->GetMeshBuffer()->getIndexCount(), 0u);

        Clock.Interval = 60;
        Driver->Calls.clear();
        belt->setPosition(5.0f, 6.0f, 0.0f, false);
        belt->render(nullptr);
        FixedAnimation animation;
        belt->SetAnimation(&animation);
        belt->render(nullptr);
        EXPECT_TRUE(Driver->Calls.empty()) << Driver->sequence();
        EXPECT_EQ(belt->GetShapeVertices()[0].Pos, core::vector3df(0, 0, 0));
        EXPECT_EQ(belt->getPosition(), core::vector3df(5.0f, 6.0f, 0.0f));
        // Takes the belt out of the scene, and with it the last reference, before the local
        // animation it was given goes away.
        belt->remove();
    }

    test::AttachedLogger log;
    // A null property is refused like a bad shape, with a single log line.
    CConveyBeltSceneNode* shapeless = addBelt(nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    shapeless->render(nullptr);
    EXPECT_TRUE(Driver->Calls.empty());
}

namespace {

// The belt on the GL ES driver, scaled so that 100 pixels span half the
// view: the belt's lower right quadrant is x 160..320, y 0..240 on screen.
class BeltDrawing : public test::GameNodesDrawingTest
{
protected:
    void SetUp() override
    {
        test::GameNodesDrawingTest::SetUp();
        if (!Driver)
            return;
        // The belt sends no transformation of its own, so this world scale stays in force for its
        // draw: 100 pixels become 1.0, half of the view's 2 units.
        core::matrix4 scale;
        scale.setScale(core::vector3df(0.01f, 0.01f, 0.01f));
        Driver->setTransform(video::ETS_WORLD, scale);
        clearTo(0, 0, 0);
    }

    // A texture of two texels: first and second along U (or V when tall).
    test::GLTestTexture* twoTexels(u32 first, u32 second, bool tall)
    {
        const u32 texels[2] = {first, second};
        Textures.push_back(test::GLTestTexture::fromTexels(tall ? 1 : 2, tall ? 2 : 1, texels));
        return Textures.back();
    }

    CConveyBeltSceneNode* addBelt(const BeltProperty_t& property)
    {
        CConveyBeltSceneNode* belt = new CConveyBeltSceneNode(Manager->getRootSceneNode(), Manager, -1, &Clock,
                                                              &property, {0, 0}, 0);
        belt->drop();
        return belt;
    }

    SteppedClock Clock;
};

using test::GREEN;
using test::RED;

} // namespace

TEST_F(BeltDrawing, DrawsTheTexturedStripWhereItsVerticesLie)
{
    CConveyBeltSceneNode* belt = addBelt(shape(2, 0, 0.0f, 0.0f, 0.0f, 100.0f, 50.0f));
    belt->SetTexture(solidTexture(RED));
    belt->render(nullptr);
    EXPECT_TRUE(test::isRed(test::readPixel(240, 120)));
    EXPECT_TRUE(test::isRed(test::readPixel(165, 5)));
    EXPECT_TRUE(test::isBlack(test::readPixel(80, 120))) << "left of the belt";
    EXPECT_TRUE(test::isBlack(test::readPixel(240, 360))) << "above its far end";
}

TEST_F(BeltDrawing, ScrollingMovesTheTextureAlongTheBelt)
{
    // One slice 100 high: V runs from 1 at the near end (bottom) to 0 at the
    // far end, so the lower half shows the second texel.
    CConveyBeltSceneNode* belt = addBelt(shape(1, 0, 0.0f, 0.0f, 0.0f, 100.0f, 100.0f));
    belt->SetTexture(twoTexels(RED, GREEN, true));
    belt->SetSpeed(1000.0f);
    belt->render(nullptr);
    // With the clock at 0 the speed has no effect yet. Row 60 is a quarter up the belt, V 0.75 and
    // so the second texel; row 180 has V 0.25.
    EXPECT_TRUE(test::isGreen(test::readPixel(240, 60)));
    EXPECT_TRUE(test::isRed(test::readPixel(240, 180)));

    // Half a slice in 50 ms at 1000 px/s: the halves change places.
    Clock.Interval = 50;
    clearTo(0, 0, 0);
    belt->render(nullptr);
    // V is 0.5 less: 0.25 at row 60, and -0.25 at row 180, which repeats as 0.75.
    EXPECT_TRUE(test::isRed(test::readPixel(240, 60)));
    EXPECT_TRUE(test::isGreen(test::readPixel(240, 180)));
}

TEST_F(BeltDrawing, AnAnimatedBeltShowsTheCurrentModule)
{
    CConveyBeltSceneNode* belt = addBelt(shape(2, 0, 0.0f, 0.0f, 0.0f, 100.0f, 50.0f));
    FixedAnimation animation;
    animation.Texture = twoTexels(RED, GREEN, false);
    animation.Rect = {0.5f, 0.0f, 1.0f, 1.0f};
    belt->SetAnimation(&animation);
    belt->render(nullptr);
    EXPECT_TRUE(test::isGreen(test::readPixel(240, 120)));

    // The rectangle alone is changed, with no new SetAnimation(): render() asks the animation
    // again in each frame.
    animation.Rect = {0.0f, 0.0f, 0.5f, 1.0f};
    clearTo(0, 0, 0);
    belt->render(nullptr);
    EXPECT_TRUE(test::isRed(test::readPixel(240, 120)));
}

TEST_F(BeltDrawing, ARefusedShapeLeavesTheScreenAlone)
{
    test::AttachedLogger log;
    CConveyBeltSceneNode* belt = addBelt(shape(2, 0, 0.0f, 0.0f, 0.0f, -100.0f, 50.0f));
    belt->SetTexture(solidTexture(RED));
    belt->render(nullptr);
    // Column 80 matters too: a strip of width -100 would lie to the left of the middle.
    for (int x : {80, 240})
        for (int y : {60, 120, 360})
            EXPECT_TRUE(test::isBlack(test::readPixel(x, y))) << x << "," << y;
}
