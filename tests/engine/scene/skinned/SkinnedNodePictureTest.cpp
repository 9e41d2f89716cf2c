// The arm in an animated mesh node, drawn through a frame of the scene by
// the GL ES driver: half bent at frame 5, with its skeleton over it, in one
// picture under tests/output to be looked at.

#include "ArmPicture.h"
#include "SkinnedArm.h"
#include "SkinnedMeshParts.h"

#include "engine/video/ScreenPicture.h"

#include "scene/EDebugSceneTypes.h"
#include "scene/nodes/CAnimatedMeshSceneNode.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;

using SkinnedNodePicture = test::ArmPictureTest;

bool isArmWhite(const test::Pixel& p) { return p.r == 255 && p.g == 255 && p.b == 255; }

bool isSkeletonBlue(const test::Pixel& p)
{
    return std::abs(p.r - 51) <= 1 && std::abs(p.g - 66) <= 1 && std::abs(p.b - 255) <= 1;
}

TEST_F(SkinnedNodePicture, TheArmHalfBentAtFrameFiveWithItsSkeleton)
{
    test::MeshHolder arm(test::SkinnedArm::create());
    arm->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
    scene::CAnimatedMeshSceneNode* node = new scene::CAnimatedMeshSceneNode(
        arm.get(), -1, core::vector3df(ARM_LEFT, 0.0f, 0.0f), core::quaternion(),
        core::vector3df(ARM_SCALE, ARM_SCALE, ARM_SCALE));
    Manager->getRootSceneNode()->addChild(node);
    node->drop();
    node->setAnimationSpeed(0.0f);
    node->setCurrentFrame(5.0f);
    node->setDebugDataVisible(scene::EDS_SKELETON);
    node->updateAbsolutePosition(false);

    clearTo(0.1f, 0.1f, 0.3f);
    Manager->drawFrame();
    test::writeScreenPicture(Driver, "scene_skinned_node.png");

    // The near half stays; the far half turned an eighth of a turn up about
    // the arm joint at (1, 0): above the axis where the straight arm is not,
    // and no longer along the axis at its far end.
    EXPECT_TRUE(isArmWhite(armPixel(0.3f, 0.3f)));
    EXPECT_TRUE(isArmWhite(armPixel(1.5f, 0.6f)));
    EXPECT_FALSE(isArmWhite(armPixel(1.8f, 0.0f)));
    EXPECT_FALSE(isArmWhite(armPixel(1.5f, -0.3f)));

    // The bone from the root to the arm joint, over the arm.
    int skeletonPixels = 0;
    for (f32 x = 0.2f; x < 0.8f; x += 0.1f)
        for (int dy = -3; dy <= 3; ++dy) {
            const test::Pixel p = test::readPixel(static_cast<int>((ARM_LEFT + x * ARM_SCALE + 1.0f) * 160.0f),
                                                  240 + dy);
            if (isSkeletonBlue(p))
                ++skeletonPixels;
        }
    EXPECT_GE(skeletonPixels, 5);
    EXPECT_FALSE(isSkeletonBlue(armPixel(1.5f, 0.6f))) << "only the one bone";
}

} // namespace
