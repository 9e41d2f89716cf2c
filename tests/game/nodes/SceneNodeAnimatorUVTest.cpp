/*
 * Checks the animator that moves a texture over a surface by turning, scaling and scrolling its
 * coordinates. Each call takes the time since the last one, adds speed times that time to the
 * running values, and writes one matrix to the first texture layer of the node's textured
 * materials. The stored time is the shared state that ties the calls together: the same time again
 * does nothing, and the constructor's time sets the start. The first tests read the matrices
 * directly, and the last one checks through real pixels that the driver applies them.
 */
#include "GameNodesDrawing.h"

#include "nodes/BC2DSceneNode.h"
#include "nodes/BCSceneNodeAnimatorUV.h"
#include "scene/ISceneNode.h"

#include "engine/video/TestTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vuz;
using core::matrix4;
using core::vector2df;

namespace {

// A node with three materials; a test gives textures to some of them.
class ThreeMaterialNode : public scene::ISceneNode
{
public:
    // No parent and no manager: the animator only needs the node's materials, so the tests hand
    // the node to it directly.
    ThreeMaterialNode() : ISceneNode(nullptr, nullptr) {}
    void render(void*) override {}
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    // There is no bounds check, so i must stay below the count of 3 reported next.
    video::SMaterial& getMaterial(u32 i) override { return Materials[i]; }
    u32 getMaterialCount() const override { return 3; }

    video::SMaterial Materials[3];
    core::aabbox3df Box;
};

class UVAnimator : public testing::Test
{
protected:
    // Material 1 stays without a texture between two that have one. A loop that stopped at the
    // first bare material would miss material 2.
    void SetUp() override
    {
        Node.Materials[0].setTexture(0, Texture);
        Node.Materials[2].setTexture(0, Texture);
    }
    void TearDown() override { Texture->drop(); }

    test::TestTexture* Texture = new test::TestTexture("uv");
    ThreeMaterialNode Node;
};

const vector2df NONE(0.0f, 0.0f);

// The expected matrix of a pure scroll. Texture coordinates act as (u, v, 1), so the shift is in
// elements 8 and 9, not 12 and 13 as for a 3D position.
matrix4 translationOnly(f32 x, f32 y)
{
    matrix4 m;
    m[8] = x;
    m[9] = y;
    return m;
}

} // namespace

TEST_F(UVAnimator, TranslationDropsWholeRepeatsKeepingItsSign)
{
    struct Case
    {
        const char* what;
        vector2df speed;
        std::vector<f32> expectedX, expectedY;
    };
    // 20 ms steps: two speed units each.
    const Case cases[] = {
        {"forward", {0.125f, 0.0f}, {0.25f, 0.5f, 0.75f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {"backward", {-0.125f, 0.0f}, {-0.25f, -0.5f, -0.75f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {"both ways", {0.3f, -0.2f}, {0.6f, 0.2f, 0.8f, 0.4f}, {-0.4f, -0.8f, -0.2f, -0.6f}},
    };
    // In the third case x goes 0.6, then 1.2 which becomes 0.2, and y goes -0.4, -0.8, then -1.2
    // which becomes -0.2. Only whole repeats are dropped, and the sign stays that of the speed.
    for (const Case& c : cases) {
        // A new animator for each case, so no scroll is carried over from the one before.
        BCSceneNodeAnimatorUV animator(1000, 0.0f, NONE, c.speed, NONE);
        for (std::size_t step = 0; step < c.expectedX.size(); ++step) {
            animator.animateNode(&Node, 1000 + 20 * static_cast<u32>(step + 1));
            const vector2df& t = animator.GetCurrentTranslation();
            EXPECT_NEAR(t.X, c.expectedX[step], 1e-5f) << c.what << " step " << step;
            EXPECT_NEAR(t.Y, c.expectedY[step], 1e-5f) << c.what << " step " << step;
            // Compared exactly, because the matrix must hold the very values the animator reports.
            // Without turn or scaling there is nothing else in it.
            EXPECT_EQ(Node.Materials[0].getTextureMatrix(0), translationOnly(t.X, t.Y)) << c.what;
        }
    }
}

TEST_F(UVAnimator, ANegativeScrollStaysAboveMinusOneOverALongRun)
{
    BCSceneNodeAnimatorUV animator(0, 0.0f, NONE, {-0.37f, -0.011f}, NONE);
    for (u32 t = 1; t <= 2000; ++t) {
        // Each step is 7 ms, or 0.7 units, so x moves by -0.259. The fourth step reaches -1.036,
        // which must wrap to -0.036.
        animator.animateNode(&Node, t * 7);
        ASSERT_GT(animator.GetCurrentTranslation().X, -1.0f) << t;
        ASSERT_LE(animator.GetCurrentTranslation().X, 0.0f) << t;
        ASSERT_GT(animator.GetCurrentTranslation().Y, -1.0f) << t;
    }
}

TEST_F(UVAnimator, TheSameTimeAgainChangesNothing)
{
    BCSceneNodeAnimatorUV animator(100, 0.1f, {0.5f, 0.5f}, {0.125f, 0.25f}, {0.01f, 0.02f});
    animator.animateNode(&Node, 130);
    // A copy, not a reference, or it would change along with the material and the comparisons
    // would prove nothing.
    const matrix4 before = Node.Materials[0].getTextureMatrix(0);

    // A material textured since is not reached until time moves on.
    Node.Materials[1].setTexture(0, Texture);
    animator.animateNode(&Node, 130);
    EXPECT_EQ(Node.Materials[0].getTextureMatrix(0), before);
    EXPECT_EQ(Node.Materials[1].getTextureMatrixPointer(0), nullptr);
    EXPECT_EQ(animator.GetLastTime(), 130u);

    // A single millisecond is enough, so time is not rounded down to whole units of 10 ms.
    animator.animateNode(&Node, 131);
    EXPECT_NE(Node.Materials[1].getTextureMatrixPointer(0), nullptr);
    EXPECT_NE(Node.Materials[0].getTextureMatrix(0), before);
}

TEST_F(UVAnimator, AnEarlierTimeCountsAsAlmostTwoToTheThirtyTwoMilliseconds)
{
    // The speed is tiny because the time step is about to be huge: the resulting scale stays small
    // enough to compare.
    BCSceneNodeAnimatorUV animator(100, 0.0f, NONE, NONE, {1e-9f, 0.0f});
    // The times are unsigned, so 90 - 100 wraps round to 4294967286 ms instead of going negative.
    animator.animateNode(&Node, 90);
    // (2^32 - 10) / 10 steps of 1e-9.
    EXPECT_NEAR(animator.GetCurrentScale().X, 1.0f + 0.4294967286f, 1e-5f);
    EXPECT_EQ(animator.GetLastTime(), 90u);
}

TEST_F(UVAnimator, MatrixTurnsAboutTheCentreScalesAndScrolls)
{
    // A quarter turn about (0.5, 0.25), a doubling and a scroll of 0.1 in 50 ms.
    const f32 pi = 3.14159265f;
    // 50 ms are five units: the turn is 5 * pi / 10, a quarter circle, the scroll 5 * 0.02 = 0.1
    // and the scale 1 + 5 * 0.2 = 2.
    BCSceneNodeAnimatorUV animator(0, pi / 10.0f, {0.5f, 0.25f}, {0.02f, 0.0f}, {0.2f, 0.2f});
    animator.animateNode(&Node, 50);
    const f32 c = std::cos(pi / 2.0f), s = std::sin(pi / 2.0f);
    const matrix4 m = Node.Materials[0].getTextureMatrix(0);
    // The turn about the centre comes first, then the scaling, and the scroll is added last,
    // unscaled. With c = 0 and s = 1, element 8 is 0.1 + (0.5 + 0.25) * 2 = 1.6 and element 9 is
    // (0.25 - 0.5) * 2 = -0.5.
    const f32 expected[16] = {c * 2, s * 2, 0, 0, -(s * 2), c * 2, 0, 0,
                              0.1f + (0.5f - c * 0.5f + s * 0.25f) * 2, (0.25f - s * 0.5f - c * 0.25f) * 2, 1, 0,
                              0, 0, 0, 1};
    for (u32 i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-5f) << "element " << i;
    // The matrix can be marked as a known identity. Once it holds a turn the mark must be off, or
    // code relying on it could skip the matrix.
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());

    // Turning alone keeps the centre where it is.
    BCSceneNodeAnimatorUV turn(0, pi / 10.0f, {0.5f, 0.25f}, NONE, NONE);
    turn.animateNode(&Node, 30);
    const matrix4 t = Node.Materials[0].getTextureMatrix(0);
    // Sends the centre (0.5, 0.25) through the matrix by hand. It must come out unchanged at any
    // angle, here 3 * pi / 10.
    EXPECT_NEAR(t[0] * 0.5f + t[4] * 0.25f + t[8], 0.5f, 1e-5f);
    EXPECT_NEAR(t[1] * 0.5f + t[5] * 0.25f + t[9], 0.25f, 1e-5f);
}

TEST_F(UVAnimator, OnlyTexturedMaterialsGetAMatrix)
{
    BCSceneNodeAnimatorUV animator(0, 0.0f, NONE, {0.1f, 0.1f}, NONE);
    animator.animateNode(&Node, 10);
    EXPECT_NE(Node.Materials[0].getTextureMatrixPointer(0), nullptr);
    EXPECT_NE(Node.Materials[2].getTextureMatrixPointer(0), nullptr);
    EXPECT_EQ(Node.Materials[1].getTextureMatrixPointer(0), nullptr) << "untouched without a first texture";
    EXPECT_EQ(Node.Materials[0].getTextureMatrixPointer(1), nullptr) << "only the first layer";

    // The stored time must not move either, so the 10 ms are not lost for the next real node.
    animator.animateNode(nullptr, 20);
    EXPECT_EQ(animator.GetLastTime(), 10u) << "a missing node is ignored";
}

TEST_F(UVAnimator, IsOfTheUnknownTypeAndIsNotCloned)
{
    // Given only a time, the animator has no speeds, so the 500 ms below change nothing, yet a
    // matrix is still written.
    BCSceneNodeAnimatorUV animator(0);
    EXPECT_EQ(animator.getType(), scene::ESNAT_UNKNOWN);
    EXPECT_EQ(animator.createClone(), nullptr);
    animator.animateNode(&Node, 500);
    EXPECT_EQ(Node.Materials[0].getTextureMatrix(0), matrix4()) << "standing still: the identity";
}

namespace {

using test::GREEN;
using test::RED;

class UVAnimatorDrawing : public test::GameNodesDrawingTest
{
protected:
    // A rectangle over the whole view, its texture red on the left, green on the right.
    BC2DSceneNode* addHalves()
    {
        // A size of 2 by 2 at scale 1 runs from -1 to 1 on both axes, which fills the view.
        BC2DSceneNode* node = new BC2DSceneNode(Manager->getRootSceneNode(), Manager, -1, 2, 2, core::vector3df(),
                                                core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f));
        node->drop();
        const u32 texels[2] = {RED, GREEN};
        Textures.push_back(test::GLTestTexture::fromTexels(2, 1, texels));
        node->getMaterial(0).setTexture(0, Textures.back());
        node->updateAbsolutePosition(false);
        return node;
    }

    void drawFrame()
    {
        clearTo(0, 0, 0);
        Manager->drawFrame();
    }
};

} // namespace

TEST_F(UVAnimatorDrawing, TheDriverScrollsAndTurnsTheTextureByTheMatrix)
{
    BC2DSceneNode* node = addHalves();
    drawFrame();
    // Checks the starting picture first, since a later swap of colours means nothing unless red
    // began on the left.
    ASSERT_TRUE(test::isRed(test::readPixel(80, 240)));
    ASSERT_TRUE(test::isGreen(test::readPixel(240, 240)));

    // Half the texture in 100 ms: the halves change places.
    BCSceneNodeAnimatorUV* scroll = new BCSceneNodeAnimatorUV(0, 0.0f, NONE, {0.05f, 0.0f}, NONE);
    node->addAnimator(scroll);
    // The node keeps the animator now, so removeAnimators below is what finally frees it.
    scroll->drop();
    // Ten units of 0.05 make a shift of 0.5. The left pixel, at u 0.25, now reads 0.75, which is
    // green, and the right one reads 1.25, which repeats to 0.25, red.
    node->OnAnimate(100);
    drawFrame();
    EXPECT_TRUE(test::isGreen(test::readPixel(80, 240)));
    EXPECT_TRUE(test::isRed(test::readPixel(240, 240)));

    // A quarter turn about the middle instead: (u, v) shows (1 - v, u), so
    // the top (v near 0) shows the right half.
    node->removeAnimators();
    BCSceneNodeAnimatorUV* turn = new BCSceneNodeAnimatorUV(0, 3.14159265f / 20.0f, {0.5f, 0.5f}, NONE, NONE);
    node->addAnimator(turn);
    turn->drop();
    // Ten units of pi / 20 make the quarter turn. The new animator counts from its own start at 0,
    // and nothing of the earlier scroll remains.
    node->OnAnimate(100);
    drawFrame();
    // Pixel rows count from the bottom, so 360 is in the upper half: v is 0.25 and u becomes 0.75,
    // green. At 120 v is 0.75 and u becomes 0.25, red. The column no longer matters, so both give
    // the same colours.
    for (int x : {80, 240}) {
        EXPECT_TRUE(test::isGreen(test::readPixel(x, 360))) << x;
        EXPECT_TRUE(test::isRed(test::readPixel(x, 120))) << x;
    }
}
