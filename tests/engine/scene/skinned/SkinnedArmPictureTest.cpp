// The arm drawn by the GL ES driver: straight at its first frame on the
// left, then bent a quarter turn at its last frame on the right, in one
// picture under tests/output to be looked at.

#include "SkinnedArm.h"
#include "SkinnedMeshParts.h"
#include "engine/scene/SceneDrawingFixture.h"

#include "engine/video/ScreenPicture.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;

class SkinnedArmPicture : public test::SceneDrawingTest
{
protected:
    // The arm's own point (x, y), drawn at `left` and scaled by SCALE, as a
    // window pixel (identity view and projection: clip coordinates).
    static test::Pixel pixelAt(f32 left, f32 x, f32 y)
    {
        const f32 clipX = left + x * SCALE;
        const f32 clipY = y * SCALE;
        return test::readPixel(static_cast<int>((clipX + 1.0f) * 160.0f), static_cast<int>((clipY + 1.0f) * 240.0f));
    }

    void drawArm(scene::CSkinnedMesh* arm, s32 frame, f32 left)
    {
        arm->getMesh(frame);
        core::matrix4 world;
        world.setScale(core::vector3df(SCALE, SCALE, SCALE));
        world.setTranslation(core::vector3df(left, 0.0f, 0.0f));
        Driver->setTransform(video::ETS_WORLD, world);
        scene::SSkinMeshBuffer* quad = arm->getMeshBuffers()[0];
        Driver->setMaterial(quad->Material);
        Driver->drawMeshBuffer(quad);
    }

    static constexpr f32 SCALE = 0.35f;
    static constexpr f32 STRAIGHT_LEFT = -0.85f;
    static constexpr f32 BENT_LEFT = 0.15f;
};

bool isWhite(const test::Pixel& p) { return p.r == 255 && p.g == 255 && p.b == 255; }

TEST_F(SkinnedArmPicture, StraightAtTheFirstFrameAndBentAQuarterTurnAtTheLast)
{
    test::MeshHolder arm(test::SkinnedArm::create());
    arm->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
    clearTo(0.1f, 0.1f, 0.3f);
    drawArm(arm.get(), 0, STRAIGHT_LEFT);
    drawArm(arm.get(), test::SkinnedArm::LAST_FRAME, BENT_LEFT);
    test::writeScreenPicture(Driver, "scene_skinned_arm.png");

    // Straight: the far end lies along the axis, nothing above the quad.
    EXPECT_TRUE(isWhite(pixelAt(STRAIGHT_LEFT, 1.8f, 0.0f)));
    EXPECT_TRUE(isWhite(pixelAt(STRAIGHT_LEFT, 0.3f, 0.0f)));
    EXPECT_FALSE(isWhite(pixelAt(STRAIGHT_LEFT, 0.8f, 0.9f)));
    // Bent: the near end stays, the far edge turned up to stand at y = 1.
    EXPECT_TRUE(isWhite(pixelAt(BENT_LEFT, 0.3f, 0.0f)));
    EXPECT_TRUE(isWhite(pixelAt(BENT_LEFT, 0.8f, 0.9f)));
    EXPECT_FALSE(isWhite(pixelAt(BENT_LEFT, 1.8f, 0.0f)));
}

} // namespace
