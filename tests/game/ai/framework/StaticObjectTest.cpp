#include "ai/framework/CStaticObject.h"

#include "game/ai/framework/ActorTestSupport.h"
#include "game/common/draw2d/SpritePaintFixtures.h"

#include <gtest/gtest.h>

namespace {

// One frame 40 x 20 centred on the origin.
contentgen::SpriteData decorSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"decor.png", 64, 64}};
    s.Modules = {test::spriteModule(0, 40, 20)};
    contentgen::SpriteFrame frame;
    frame.FModules = {{0, -20, -10, 0}};
    s.Frames = {frame};
    contentgen::fitFrameBox(s, 0);
    contentgen::SpriteAnim anim;
    anim.AFrames = {{0, 1, 0, 0, 0}};
    s.Anims = {anim};
    return s;
}

class StaticObjectDrawing : public test::SpritePaintTest
{
protected:
    void SetUp() override
    {
        SpritePaintTest::SetUp();
        loadSprite(decorSprite(), "decor.bsprite");
        decor.Load("decor.bsprite", false);
        decor.SetCurrentFrameID(0);
    }

    void TearDown() override
    {
        decor.m_pSprite.reset();
        SpritePaintTest::TearDown();
    }

    // Whether the decoration asked its sprite to draw. Near the screen's
    // edge Graphics would cull the quad itself, so the quads cannot tell:
    // every sprite drawing leaves Graphics' material to be rebuilt instead.
    bool drawnAt(float x, float y)
    {
        decor.m_pos = vuz::core::vector3df(x, y, 0.0f);
        Gfx->mMaterialMode = 0;
        decor.Draw();
        return Gfx->mMaterialMode != 0;
    }

    test::FakeLevel level;
    CStaticObject decor;
};

// The frame's box with half a pixel of slack on each side must reach into
// the 1280 x 720 screen around the camera; touching its edge is not enough.
TEST_F(StaticObjectDrawing, IsDrawnOnlyWhenItsFrameReachesIntoTheScreen)
{
    const struct
    {
        float x, y;
        bool drawn;
    } cases[] = {
        {0.0f, 0.0f, true},
        {-660.5f, 0.0f, false}, {-660.25f, 0.0f, true}, // ends on the left edge, or just inside
        {660.5f, 0.0f, false},  {660.25f, 0.0f, true},  // starts on the right edge
        {0.0f, 370.5f, false},  {0.0f, 370.25f, true},  // starts on the bottom edge
        {0.0f, -370.5f, false}, {0.0f, -370.25f, true}, // ends on the top edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawnAt(c.x, c.y), c.drawn) << c.x << ", " << c.y;

    // The screen follows the camera.
    level.Centre = vuz::core::vector2df(1000.0f, 500.0f);
    EXPECT_FALSE(drawnAt(0.0f, 0.0f));
    EXPECT_TRUE(drawnAt(1660.25f, 500.0f));
    EXPECT_FALSE(drawnAt(1660.5f, 500.0f));
}

TEST_F(StaticObjectDrawing, PaintsItsFixedFrameWhereItStands)
{
    level.Centre = vuz::core::vector2df(1000.0f, 500.0f);
    decor.m_pos = vuz::core::vector3df(1100.0f, 450.0f, 0.0f);
    const std::vector<test::PaintedQuad> quads = quadsOf([this] { decor.Draw(); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].left(), 1080.0f);
    EXPECT_FLOAT_EQ(quads[0].top(), 440.0f);
    EXPECT_FLOAT_EQ(quads[0].right(), 1120.0f);
}

TEST_F(StaticObjectDrawing, WithoutAFixedFrameOrALevelNothingIsDrawn)
{
    decor.SetCurrentFrameID(-1);
    EXPECT_FALSE(drawnAt(0.0f, 0.0f));
    decor.SetCurrentFrameID(1);
    EXPECT_FALSE(drawnAt(0.0f, 0.0f)) << "a frame the sprite lacks";
    decor.SetCurrentFrameID(0);
    decor.SetAnimation(0, -1, true);
    EXPECT_FALSE(drawnAt(0.0f, 0.0f)) << "an animation is no fixed frame";
    decor.SetCurrentFrameID(0);
    IActorLevel::SetCurrent(nullptr);
    EXPECT_FALSE(drawnAt(0.0f, 0.0f));
    IActorLevel::SetCurrent(&level);
    EXPECT_TRUE(drawnAt(0.0f, 0.0f));
    EXPECT_TRUE(decor.Init());
    EXPECT_TRUE(decor.Release());
}

} // namespace
