/*
 * Checks the sky box node's cube, materials, registrations, drawing and cloning against a manager
 * and a driver that record what they are given. The node registers once per face with the face's
 * number as user data, and rendering reads that number back to choose the face and its material.
 * Under a perspective camera each textured face is drawn as a fan moved to the camera. Under an
 * orthogonal one the picture that the camera faces is stretched over the target instead. Cameras
 * have to be added before a frame is drawn, since without one nothing comes out.
 */
#include "engine/scene/RecordingSceneManager.h"
#include "engine/video/RecordingVideoDriver.h"

#include "scene/cameras/ICameraSceneNode.h"
#include "scene/nodes/CSkyBoxSceneNode.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vuz;
using namespace vuz::scene;

namespace {

// The constructor's argument order.
const char* const TEXTURE_NAMES[6] = {"top", "bottom", "left", "right", "front", "back"};

class SkyBoxNode : public testing::Test
{
protected:
    SkyBoxNode()
    {
        for (u32 i = 0; i < 6; ++i) {
            // Each texture gets a size of its own, from 16 by 32 for the top to 21 by 37 for the
            // back, so a source rectangle also shows which texture it was meant for.
            Driver->registerTexture(TEXTURE_NAMES[i], core::dimension2d<s32>(16 + i, 32 + i));
            // The pointers are borrowed: the fixture never drops the textures, only the manager
            // and the driver.
            Texture[i] = Driver->getTexture(TEXTURE_NAMES[i]);
        }
    }
    ~SkyBoxNode() override
    {
        // The manager and its nodes go first, as the nodes hold textures that came from the
        // driver.
        Manager->drop();
        Driver->drop();
    }

    CSkyBoxSceneNode* addSkyBox(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                video::ITexture* right, video::ITexture* front, video::ITexture* back)
    {
        // The tree owns the new node, so callers must not drop it; remove() is enough to destroy
        // it.
        return static_cast<CSkyBoxSceneNode*>(Scene->addSkyBoxSceneNode(top, bottom, left, right, front, back));
    }
    CSkyBoxSceneNode* addFullSkyBox()
    {
        return addSkyBox(Texture[0], Texture[1], Texture[2], Texture[3], Texture[4], Texture[5]);
    }

    ICameraSceneNode* look(const core::vector3df& from, const core::vector3df& at, bool orthogonal = false)
    {
        // The tests never choose an active camera themselves but count on the scene using the one
        // added last. The orthogonal kind gets an identity projection, since the flag passed with
        // it is what the node is tested for.
        ICameraSceneNode* camera = Scene->addCameraSceneNode(nullptr, from, at);
        if (orthogonal)
            camera->setProjectionMatrix(core::matrix4(), true);
        // No animation pass runs before drawing in some tests, so the camera's absolute place is
        // computed here; otherwise a sky drawn around it could end up at a stale position.
        camera->updateAbsolutePosition(false);
        return camera;
    }

    // Registers the scene afresh and renders every registration of the sky
    // box pass with its user data.
    void drawFrame() { Manager->drawFrame(); }

    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    // The same object as Manager, seen through the plain interface, so it is not dropped a second
    // time.
    ISceneManager* Scene = Manager;
    video::ITexture* Texture[6] = {};
};

TEST_F(SkyBoxNode, EachFaceLiesOnItsCubeSideFacingInWithItsOwnTexture)
{
    CSkyBoxSceneNode* node = addFullSkyBox();
    // Face f shows the constructor's texture TEXTURE_OF[f].
    const u32 TEXTURE_OF[6] = {4, 2, 5, 3, 0, 1};
    for (u32 f = 0; f < 6; ++f) {
        SCOPED_TRACE(testing::Message() << "face " << f);
        // The faces are not in the constructor's order: 0 is front, 1 left, 2 back, 3 right, 4 top
        // and 5 bottom. Other tests here index materials and vertices by these face numbers.
        EXPECT_EQ(node->getMaterial(f).getTexture(0), Texture[TEXTURE_OF[f]]);
        const video::S3DVertex* corners = node->getFaceVertices(f);
        // The first corner's normal stands for the face, and the loop holds the others to it. A
        // side at x = 10, for example, has the normal (-1, 0, 0), and each of its corners gives a
        // dot product of -10. With all coordinates at 10 or -10 and no two corners equal, the four
        // must be the corners of that side.
        const core::vector3df normal = corners[0].Normal;
        EXPECT_EQ(normal.getLength(), 1.0f);
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(corners[i].Normal, normal);
            EXPECT_EQ(corners[i].Color, video::SColor(0xFFFFFFFF));
            // On the side of half-size 10 the normal points away from.
            EXPECT_EQ(corners[i].Pos.dotProduct(normal), -10.0f);
            for (f32 c : {corners[i].Pos.X, corners[i].Pos.Y, corners[i].Pos.Z})
                EXPECT_EQ(std::fabs(c), 10.0f);
            // Each corner of the square takes one corner of the texture.
            for (u32 j = 0; j < i; ++j) {
                EXPECT_NE(corners[i].Pos, corners[j].Pos);
                EXPECT_NE(corners[i].TCoords, corners[j].TCoords);
            }
        }
    }
    // The side faces stand upright: their first corners are low, v = 1.
    for (u32 f = 0; f < 4; ++f) {
        // Corners 0 and 2 lie diagonally opposite, low with v = 1 and high with v = 0, so the
        // picture is not upside down. Faces 4 and 5 are left out because all their corners share
        // one height.
        EXPECT_EQ(node->getFaceVertices(f)[0].Pos.Y, -10.0f) << f;
        EXPECT_EQ(node->getFaceVertices(f)[0].TCoords, core::vector2df(1, 1)) << f;
        EXPECT_EQ(node->getFaceVertices(f)[2].Pos.Y, 10.0f) << f;
        EXPECT_EQ(node->getFaceVertices(f)[2].TCoords, core::vector2df(0, 0)) << f;
    }
}

TEST_F(SkyBoxNode, MaterialsDrawWithoutLightOrDepthAndClampTheirTextures)
{
    // Only top and left are given, so the checks over all six materials also cover faces without a
    // texture.
    CSkyBoxSceneNode* node = addSkyBox(Texture[0], nullptr, Texture[2], nullptr, nullptr, nullptr);
    EXPECT_EQ(node->getMaterialCount(), 6u);
    for (u32 f = 0; f < 6; ++f) {
        const video::SMaterial& material = node->getMaterial(f);
        EXPECT_EQ(material.getFlags(), 517u) << f;
        EXPECT_EQ(material.getMaterialType(), video::EMT_SOLID) << f;
        EXPECT_EQ(material.getZBufferFunc(), 3u) << f;
    }
    // Clamping is set on the texture object itself, so it reaches anyone else who uses that
    // texture. It keeps filtering at a face's border from blending in the opposite edge, which
    // would show as a seam.
    for (u32 t : {0u, 2u}) {
        EXPECT_EQ(Texture[t]->WrapU, video::ETWRAP_CLAMP);
        EXPECT_EQ(Texture[t]->WrapV, video::ETWRAP_CLAMP);
    }
    EXPECT_EQ(Texture[1]->WrapU, video::ETWRAP_REPEAT) << "not given to the sky box";

    EXPECT_EQ(node->getType(), makeSceneNodeTypeCode('s', 'k', 'y', '_'));
    EXPECT_EQ(node->getAutomaticCulling(), EAC_OFF);
    // An empty box at the origin says nothing about what is visible, which is why culling has to
    // be off for this node.
    EXPECT_EQ(node->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
    EXPECT_EQ(node->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
}

TEST_F(SkyBoxNode, HoldsItsTexturesUntilDestroyed)
{
    // Others hold the texture too, so the count is compared with its value before the node was
    // made and not with a fixed number.
    const s32 before = Texture[4]->getReferenceCount();
    CSkyBoxSceneNode* node = addSkyBox(nullptr, nullptr, nullptr, nullptr, Texture[4], nullptr);
    EXPECT_EQ(Texture[4]->getReferenceCount(), before + 1);
    // The tree's reference was the last one, so the node is destroyed here and must release its
    // texture with it.
    node->remove();
    EXPECT_EQ(Texture[4]->getReferenceCount(), before);
}

TEST_F(SkyBoxNode, RegistersEachFaceInTheSkyBoxPassUnlessHidden)
{
    CSkyBoxSceneNode* node = addFullSkyBox();
    // Registering through the root without drawing leaves the driver out of this check.
    Manager->getRootSceneNode()->OnRegisterSceneNode();
    const std::vector<test::Registration> entries = Manager->registrationsOf(node);
    ASSERT_EQ(entries.size(), 6u);
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_EQ(entries[i].pass, RENDER_PASS_SKY_BOX);
        EXPECT_EQ(entries[i].material, nullptr);
        // The user data is the face number plus one, so the values run from 1 to 6 and null stays
        // free to mean no face.
        EXPECT_EQ(entries[i].userData, reinterpret_cast<void*>(static_cast<uintptr_t>(i + 1)));
        EXPECT_EQ(entries[i].sortPosition, nullptr);
        EXPECT_EQ(entries[i].layer, 0x7FFFFFFF);
    }

    node->setVisible(false);
    Manager->drawFrame();
    EXPECT_TRUE(Manager->registrationsOf(node).empty());
}

TEST_F(SkyBoxNode, OnlyATopTextureDrawsOnlyTheTopFaceAsAFan)
{
    // The camera looks along +Z and not up, yet the top face is expected: under a perspective
    // camera the direction of view does not select faces.
    look(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    CSkyBoxSceneNode* node = addSkyBox(Texture[0], nullptr, nullptr, nullptr, nullptr, nullptr);
    drawFrame();

    const std::vector<test::DriverCall> lists = Driver->callsOf("list");
    ASSERT_EQ(lists.size(), 1u) << "five faces without a texture draw nothing";
    EXPECT_EQ(lists[0].primitiveType, video::EPT_TRIANGLE_FAN);
    EXPECT_EQ(lists[0].primitiveCount, 2u);
    // As a fan, four indices give the two triangles 0, 1, 2 and 0, 2, 3.
    EXPECT_EQ(lists[0].indices, (std::vector<u16>{0, 1, 2, 3}));
    ASSERT_EQ(lists[0].vertices.size(), 4u);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(lists[0].vertices[i].Pos, node->getFaceVertices(4)[i].Pos);
    // A face without a texture must not even set its material, hence a single call for six
    // registrations.
    const std::vector<test::DriverCall> materials = Driver->callsOf("material");
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_EQ(materials[0].material.getTexture(0), Texture[0]);
}

TEST_F(SkyBoxNode, FollowsTheCameraWhateverItsOwnPlace)
{
    look(core::vector3df(500, 0, 0), core::vector3df(600, 0, 0));
    CSkyBoxSceneNode* node = addFullSkyBox();
    // The node's own position must have no effect. The sky has to stay centred on the camera, or
    // moving through the scene would bring one side nearer.
    node->setPosition(core::vector3df(30, 40, 50));
    node->updateAbsolutePosition(false);
    drawFrame();

    const std::vector<test::DriverCall> transforms = Driver->callsOf("transform");
    ASSERT_EQ(transforms.size(), 6u);
    for (const test::DriverCall& call : transforms) {
        EXPECT_EQ(call.state, video::ETS_WORLD);
        EXPECT_EQ(call.matrix.getTranslation(), core::vector3df(500, 0, 0));
        core::matrix4 unscaled = call.matrix;
        // With the translation taken out, the rest must be the identity, so neither scale nor the
        // camera's rotation gets into the matrix.
        unscaled.setTranslation(core::vector3df(0, 0, 0));
        EXPECT_TRUE(unscaled.isIdentity()) << "the cube keeps half-size 10";
    }
    EXPECT_EQ(Driver->callsOf("list").size(), 6u);
}

TEST_F(SkyBoxNode, AnOrthogonalCameraGetsTheFaceItLooksAtOverTheWholeTarget)
{
    struct Case
    {
        core::vector3df look;
        u32 material;
    };
    // The axis with the largest absolute component picks the face and its sign picks the side:
    // (-1, 1, -3) goes to -Z, material 3. On a tie X wins over Y, as in (2, 2, 1), and Y over Z,
    // as in (1, 2, 2).
    const Case cases[] = {{{1, 0, 0}, 0},  {{-1, 0, 0}, 2}, {{0, 1, 0}, 4},   {{0, -1, 0}, 5},
                          {{0, 0, 1}, 1},  {{0, 0, -1}, 3}, {{2, 2, 1}, 0},   {{1, 2, 2}, 4},
                          {{-1, 1, -3}, 3}};
    CSkyBoxSceneNode* node = addFullSkyBox();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.look.X << ", " << c.look.Y << ", " << c.look.Z);
        // Standing away from the origin separates the direction of view from the target point. For
        // (0, 0, -1) the target is (5, 5, 4), which would pick another face if it were mistaken
        // for the direction.
        ICameraSceneNode* camera = look(core::vector3df(5, 5, 5), core::vector3df(5, 5, 5) + c.look, true);
        Driver->Calls.clear();
        drawFrame();

        const std::vector<test::DriverCall> images = Driver->callsOf("image");
        ASSERT_EQ(images.size(), 6u) << "the same picture for every registration";
        // For material 0 this is the front texture, 20 by 36, and the source rectangle must cover
        // all of it.
        video::ITexture* expected = node->getMaterial(c.material).getTexture(0);
        const core::dimension2d<s32>& target = Driver->getCurrentRenderTargetSize();
        for (const test::DriverCall& image : images) {
            EXPECT_EQ(image.texture, expected);
            EXPECT_EQ(image.dest, core::rect<s32>(-1, 0, target.Width - 1, target.Height));
            EXPECT_EQ(image.source, core::rect<s32>(0, 0, expected->getSize().Width, expected->getSize().Height));
            EXPECT_FALSE(image.clipped);
            EXPECT_FALSE(image.gradient);
            EXPECT_FALSE(image.useAlpha);
        }
        EXPECT_TRUE(Driver->callsOf("list").empty());
        // Each case adds its own camera, so this one must be gone before the next frame is drawn.
        camera->remove();
    }
}

TEST_F(SkyBoxNode, DrawsNothingWithoutACameraATextureInViewOrAFaceNumber)
{
    CSkyBoxSceneNode* node = addFullSkyBox();
    drawFrame();
    EXPECT_TRUE(Driver->Calls.empty()) << "no camera";

    look(core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), true);
    // Hiding the full box leaves the one without textures as the only sky registering, so an image
    // could come from nowhere else.
    node->setVisible(false);
    addSkyBox(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    drawFrame();
    EXPECT_TRUE(Driver->callsOf("image").empty()) << "orthogonal, no front texture";

    look(core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
    node->setVisible(true);
    Driver->Calls.clear();
    // The valid numbers are 1 to 6, so 0 and 7 are the nearest misses on either side. The box is
    // visible, textured and has a perspective camera, which leaves the number as the only reason
    // to draw nothing.
    for (uintptr_t face : {uintptr_t(0), uintptr_t(7), uintptr_t(1000)})
        node->render(reinterpret_cast<void*>(face));
    EXPECT_TRUE(Driver->callsOf("list").empty()) << "user data naming no face";
}

TEST_F(SkyBoxNode, ACloneWithAParentIsOwnedByItAndDrawsTheSameTextures)
{
    CSkyBoxSceneNode* node = addFullSkyBox();
    node->setName("sky");
    ISceneNode* holder = Scene->addEmptySceneNode();
    // With a null manager the copy takes its new parent's, which the registrations below confirm.
    // The caller gets a borrowed pointer, as the parent holds the one reference.
    ISceneNode* copy = node->clone(holder, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), holder);
    EXPECT_EQ(copy->getReferenceCount(), 1) << "the parent's reference only";
    Manager->getRootSceneNode()->OnRegisterSceneNode();
    EXPECT_EQ(Manager->registrationsOf(copy).size(), 6u) << "registers with the parent's manager";
    EXPECT_STREQ(copy->getName(), "sky");
    for (u32 f = 0; f < 6; ++f)
        EXPECT_EQ(copy->getMaterial(f).getTexture(0), node->getMaterial(f).getTexture(0)) << f;

    ISceneNode* sibling = node->clone(nullptr, nullptr);
    EXPECT_EQ(sibling->getParent(), node->getParent()) << "this node's parent stands in";

    // The plain clone stays out of the tree, so a copied tree keeps its sky.
    ISceneNode* plain = static_cast<ISceneNode*>(node)->clone();
    // No parent holds this copy, so its single reference is the caller's and has to be dropped.
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_EQ(plain->getReferenceCount(), 1);
    EXPECT_EQ(plain->getMaterial(2).getTexture(0), node->getMaterial(2).getTexture(0));
    plain->drop();

    // This box lives on the stack without parent or manager, so its clone finds no parent to fall
    // back on and belongs to the caller. It goes out of scope before the fixture is torn down,
    // while the driver's textures still exist.
    CSkyBoxSceneNode loose(Texture[0], nullptr, nullptr, nullptr, nullptr, nullptr, 3);
    ISceneNode* orphan = loose.clone(nullptr, nullptr);
    EXPECT_EQ(orphan->getParent(), nullptr);
    EXPECT_EQ(orphan->getReferenceCount(), 1) << "the caller's";
    EXPECT_EQ(orphan->getID(), 3);
    EXPECT_EQ(orphan->getMaterial(4).getTexture(0), Texture[0]);
    orphan->drop();
}

} // namespace
