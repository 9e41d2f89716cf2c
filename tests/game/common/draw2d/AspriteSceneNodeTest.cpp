// The sprite scene node: its frame box, its animation switches and its
// draw, recorded on the null driver and read back from the real GL driver.

#include "GraphicsFixtures.h"
#include "SpritePaintFixtures.h"

#include "common/base/DebugSwitches.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/BCAspriteSceneNode.h"
#include "common/runtime/GameGlobals.h"

#include "engine/scene/RecordingSceneManager.h"

#include <gtest/gtest.h>

#include <climits>

using namespace vuz;
using core::vector3df;

namespace {

const vector3df ONE(1.0f, 1.0f, 1.0f);

contentgen::SpriteFrame frameOf(std::uint16_t module, std::int16_t x, std::int16_t y)
{
    contentgen::SpriteFrame frame;
    frame.FModules = {{module, x, y, 0}};
    return frame;
}

// One image: module 0 is all of it, 60 x 40; module 1 its right half, 30 x
// 40. Frame 0 places module 0 with its top-left at (-10, 20), frame 1
// module 1 at the origin. Animation 0 shows frame 1 for two ticks, once.
contentgen::SpriteData nodeSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"sheet.bmp", 4, 4}};
    s.Modules = {test::spriteModule(0, 60, 40), test::spriteModule(0, 30, 40)};
    s.Modules[1].UMin = 0.5f;
    s.Frames = {frameOf(0, -10, 20), frameOf(1, 0, 0)};
    contentgen::SpriteAnim anim;
    anim.AFrames = {{1, 2, 0, 0, 0}};
    s.Anims = {anim};
    for (std::size_t f = 0; f < s.Frames.size(); ++f)
        contentgen::fitFrameBox(s, f);
    return s;
}

// Node recorded on the null driver, with Graphics and no batch layer.
class AspriteSceneNode : public test::SpritePaintTest
{
protected:
    void SetUp() override
    {
        test::SpritePaintTest::SetUp();
        const test::Bytes bytes = test::spriteBytes(nodeSprite());
        Dir.write("node.bsprite", std::string(bytes.begin(), bytes.end()));
        Texture = addTexture("sheet.png");
    }

    BCAspriteSceneNode* addNode(const vector3df& position = {}, const vector3df& scale = ONE)
    {
        BCAspriteSceneNode* node = new BCAspriteSceneNode(Manager->getRootSceneNode(), Manager, -1, "node.bsprite",
                                                          "sheet.png", position, core::quaternion(), scale);
        node->drop();
        node->updateAbsolutePosition(false);
        return node;
    }

    video::ITexture* Texture = nullptr;
};

} // namespace

TEST_F(AspriteSceneNode, StartsWithTheVertexAlphaMaterialOnTheDriversTexture)
{
    for (bool wire : {false, true}) {
        g_bWireMode = wire;
        BCAspriteSceneNode* node = addNode();
        g_bWireMode = false;
        const video::SMaterial& material = node->getMaterial(0);
        EXPECT_EQ(material.getMaterialType(), GMT_VERTEX_ALPHA_TRANS);
        EXPECT_EQ(material.getTexture(0), Texture);
        EXPECT_FALSE(material.getFlag(video::EMF_LIGHTING));
        EXPECT_EQ(material.getFlag(video::EMF_WIREFRAME), wire);
        EXPECT_EQ(&node->getMaterial(3), &material);
        EXPECT_EQ(node->getMaterialCount(), 1u);
        EXPECT_EQ(node->GetAnim2D()->GetTexture(), Texture) << "every module painted with it";
        node->remove();
    }
    BCAspriteSceneNode* node = addNode();
    EXPECT_EQ(node->getType(), scene::makeSceneNodeTypeCode('b', 'c', 's', 'p'));
    EXPECT_STREQ(BCAspriteSceneNode::SceneNodeTypeName, "BCAspriteSceneNode");
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    EXPECT_EQ(node->clone(), nullptr);
    EXPECT_FALSE(node->IsAnimating());
}

// The game cannot do without the node's sprite: the resource error names
// it, and the node paints nothing meanwhile.
TEST_F(AspriteSceneNode, AMissingSpriteIsTheResourceError)
{
    ClearResourceError();
    BCAspriteSceneNode* node = new BCAspriteSceneNode(Manager->getRootSceneNode(), Manager, -1, "none.bsprite",
                                                      "sheet.png", {}, core::quaternion(), ONE);
    node->drop();
    EXPECT_TRUE(IsResourceError());
    EXPECT_EQ(GetResourceErrorMessage(), "none.bsprite: missing");
    node->SetFrame(0);
    EXPECT_TRUE(quadsOf([&] { node->render(nullptr); }).empty());
    ClearResourceError();
}

// The painter's y runs down the sprite and is turned up in node space: the
// box holds the origin and the frame below its top edge at -offset y.
TEST_F(AspriteSceneNode, SetFrameBoxesTheFrameAsItIsDrawnInNodeSpace)
{
    contentgen::SpriteData data = nodeSprite();
    data.Modules.push_back(test::spriteModule(0, 30, 40));
    data.Modules.push_back(test::spriteModule(0, 20, 10));
    data.Frames = {frameOf(2, -10, 20), frameOf(3, 5, -50), frameOf(3, 0, 0), frameOf(2, 10, 10)};
    for (std::size_t f = 0; f < data.Frames.size(); ++f)
        contentgen::fitFrameBox(data, f);
    const test::Bytes bytes = test::spriteBytes(data);
    Dir.write("boxes.bsprite", std::string(bytes.begin(), bytes.end()));
    BCAspriteSceneNode* node = new BCAspriteSceneNode(Manager->getRootSceneNode(), Manager, -1, "boxes.bsprite",
                                                      "sheet.png", {}, core::quaternion(), ONE);
    node->drop();

    const struct
    {
        int frame;
        core::aabbox3df box;
    } cases[] = {
        {0, {-10, -60, 0, 20, 0, 0}},
        {1, {0, 0, 0, 25, 50, 0}},
        {2, {0, -10, 0, 20, 0, 0}},
        {3, {0, -50, 0, 40, 0, 0}},
    };
    for (const auto& c : cases) {
        node->SetFrame(c.frame);
        EXPECT_EQ(node->GetFrame(), c.frame);
        EXPECT_EQ(node->getBoundingBox().MinEdge, c.box.MinEdge) << "frame " << c.frame;
        EXPECT_EQ(node->getBoundingBox().MaxEdge, c.box.MaxEdge) << "frame " << c.frame;
    }
}

TEST_F(AspriteSceneNode, SetAnimationWithoutPassesStopsDrawingItButLeavesItAlone)
{
    BCAspriteSceneNode* node = addNode();
    AnimObject2D* anim = node->GetAnim2D();
    node->SetAnimation(0, 3);
    EXPECT_TRUE(node->IsAnimating());
    EXPECT_TRUE(anim->m_playing);
    EXPECT_EQ(anim->m_curAnim, 0);
    EXPECT_EQ(anim->m_loops, 3);

    node->SetAnimation(0, 0);
    EXPECT_FALSE(node->IsAnimating());
    EXPECT_FALSE(anim->m_playing);
    EXPECT_EQ(anim->m_curAnim, 0) << "the animation itself is kept";
    EXPECT_EQ(anim->m_loops, 3);

    // Restarted from its first step whatever it was doing.
    node->SetAnimation(0, 1);
    anim->AddTime(50.0f);
    node->SetAnimation(0, -1);
    EXPECT_EQ(anim->m_animTime, 0.0f);
    EXPECT_EQ(anim->m_loops, -1);
}

TEST_F(AspriteSceneNode, UpdateAnimationReportsTheEndAndGoesBackToTheFrame)
{
    BCAspriteSceneNode* node = addNode();
    // Two ticks at the default clock: 93.75 ms.
    node->SetAnimation(0, 1);
    EXPECT_FALSE(node->UpdateAnimation(50.0f));
    EXPECT_TRUE(node->IsAnimating());
    EXPECT_TRUE(node->UpdateAnimation(50.0f));
    EXPECT_FALSE(node->IsAnimating());
    EXPECT_FALSE(node->GetAnim2D()->m_playing);

    // Forever never ends.
    node->SetAnimation(0, -1);
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(node->UpdateAnimation(50.0f));
    EXPECT_TRUE(node->IsAnimating());
}

TEST_F(AspriteSceneNode, RegistersForTheAutomaticPassInItsOwnLayerWhileVisible)
{
    test::RecordingSceneManager* recording = new test::RecordingSceneManager(Driver);
    BCAspriteSceneNode* node = new BCAspriteSceneNode(recording->getRootSceneNode(), recording, -1, "node.bsprite",
                                                      "sheet.png", {}, core::quaternion(), ONE);
    node->drop();
    recording->Registrations.clear();
    node->OnRegisterSceneNode();
    ASSERT_EQ(recording->registrationsOf(node).size(), 1u);
    const test::Registration entry = recording->registrationsOf(node)[0];
    EXPECT_EQ(entry.pass, scene::RENDER_PASS_AUTOMATIC);
    EXPECT_EQ(entry.material, nullptr);
    EXPECT_EQ(entry.userData, nullptr);
    EXPECT_EQ(entry.layer, 0x7FFFFFFF);

    recording->Registrations.clear();
    node->setVisible(false);
    node->OnRegisterSceneNode();
    EXPECT_TRUE(recording->registrationsOf(node).empty());
    recording->drop();
}

TEST_F(AspriteSceneNode, RenderSetsUpTheMaterialAndPaintsInTheNodesTransformation)
{
    BCAspriteSceneNode* node = addNode(vector3df(50, 30, 0), vector3df(2, 2, 1));
    node->getMaterial(0).setParam1(3.0f);
    node->SetColors(0x11FFFFFF, 0x22FFFFFF, 0x33FFFFFF, 0x44FFFFFF);
    const std::size_t first = Driver->Calls.size();
    node->render(nullptr);

    bool depthOption = false, world = false;
    const video::SMaterial* set = nullptr;
    for (std::size_t i = first; i < Driver->Calls.size(); ++i) {
        const test::DriverCall& call = Driver->Calls[i];
        if (call.what == "option" && call.option == video::OPTION_ZWRITE_ON_TRANSPARENT && call.value && !set)
            depthOption = true;
        if (call.what == "material" && !set)
            set = &call.material;
        if (call.what == "transform" && call.state == video::ETS_WORLD)
            world = call.matrix == node->getAbsoluteTransformation();
    }
    EXPECT_TRUE(depthOption) << "depth writes for transparent materials, before the material";
    EXPECT_TRUE(world);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->getMaterialType(), GMT_VERTEX_ALPHA_TRANS);
    EXPECT_EQ(set->getParam1(), 0.0f);
    EXPECT_FALSE(set->getFlag(video::EMF_BACK_FACE_CULLING));
    EXPECT_EQ(Texture->MinFilter, video::ETFILTER_LINEAR);
    EXPECT_EQ(Texture->MagFilter, video::ETFILTER_LINEAR);

    // One quad of the frame in node space (y up), with the node's texture and colours.
    const std::vector<test::DriverCall*> lists = [&] {
        std::vector<test::DriverCall*> found;
        for (std::size_t i = first; i < Driver->Calls.size(); ++i)
            if (Driver->Calls[i].what == "list")
                found.push_back(&Driver->Calls[i]);
        return found;
    }();
    ASSERT_EQ(lists.size(), 1u);
    const std::vector<video::S3DVertex>& v = lists[0]->vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].Pos, vector3df(-10, -20, 0));
    EXPECT_EQ(v[2].Pos, vector3df(50, -60, 0));
    const u32 colours[4] = {0x11FFFFFF, 0x22FFFFFF, 0x33FFFFFF, 0x44FFFFFF};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(v[k].Color.color, colours[k]) << k;
    const test::DriverCall* lastMaterial = nullptr;
    for (std::size_t i = first; Driver->Calls.data() + i != lists[0]; ++i)
        if (Driver->Calls[i].what == "material")
            lastMaterial = &Driver->Calls[i];
    ASSERT_NE(lastMaterial, nullptr);
    EXPECT_EQ(lastMaterial->material.getTexture(0), Texture) << "the quad is drawn with the node's material";
    EXPECT_EQ(lastMaterial->material.getMaterialType(), GMT_VERTEX_ALPHA_TRANS);
}

TEST_F(AspriteSceneNode, RenderingLeavesGraphicsAsItFoundIt)
{
    BCAspriteSceneNode* node = addNode();
    Gfx->StartUIRender();
    const core::rect<s32> viewRect = Gfx->mViewRect;
    const video::SMaterial material = Gfx->mMaterial;
    const s32 mode = Gfx->mMaterialMode;
    const bool cache = Gfx->mCacheEnabled;
    node->render(nullptr);
    node->renderMirror();
    EXPECT_TRUE(Gfx->mUIMode);
    EXPECT_EQ(Gfx->mViewRect, viewRect);
    EXPECT_EQ(Gfx->mMaterial, material);
    EXPECT_EQ(Gfx->mMaterialMode, mode);
    EXPECT_EQ(Gfx->mCacheEnabled, cache);
    Gfx->EndUIRender();
}

TEST_F(AspriteSceneNode, NothingIsDrawnWithoutGraphics)
{
    BCAspriteSceneNode* node = addNode();
    SAFE_DELETE(Root::GetSingleton()->m_graphics);
    Gfx = nullptr;
    const std::size_t first = Driver->Calls.size();
    node->render(nullptr);
    node->renderMirror();
    EXPECT_EQ(Driver->Calls.size(), first);
}

namespace {

const float PI = 3.14159265f;

// The node drawn by the GL ES driver with a projection of one unit per
// window pixel, the origin in the middle of the 320 x 480 window, y up.
class AspriteSceneNodeDrawing : public test::GraphicsDrawingTest
{
protected:
    void SetUp() override
    {
        test::GraphicsDrawingTest::SetUp();
        if (!Gfx)
            return;
        Driver->setOrthoOrientation(video::EOO_0);
        Driver->setOrientation3D(video::EOO_0);
        ASSERT_TRUE(Here.change(Dir.root()));
        ASSERT_TRUE(writeRedGreenSheet("sheet.bmp"));
        const test::Bytes bytes = test::spriteBytes(nodeSprite());
        Dir.write("node.bsprite", std::string(bytes.begin(), bytes.end()));
    }

    void TearDown() override
    {
        if (Node)
            Node->remove();
        SAFE_DELETE(ASpriteManager::Instance());
        SAFE_DELETE(TextureCache::Instance());
        test::GraphicsDrawingTest::TearDown();
    }

    void addNode(const vector3df& position, const core::quaternion& rotation = {}, const vector3df& scale = ONE)
    {
        scene::ISceneManager* manager = Device->getSceneManager();
        Node = new BCAspriteSceneNode(manager->getRootSceneNode(), manager, -1, "node.bsprite", "sheet.bmp",
                                      position, rotation, scale);
        Node->drop();
        Node->updateAbsolutePosition(false);
    }

    // The view the tests read back; a 2D pass sets its own.
    void useWindowUnits()
    {
        core::matrix4 projection;
        projection[0] = 1.0f / 160.0f;
        projection[5] = 1.0f / 240.0f;
        projection[10] = 0.001f;
        Driver->setTransform(video::ETS_PROJECTION, projection);
        Driver->setTransform(video::ETS_VIEW, core::matrix4());
    }

    void draw()
    {
        clearScreen();
        useWindowUnits();
        Node->render(nullptr);
    }

    void drawMirror()
    {
        clearScreen();
        useWindowUnits();
        Node->renderMirror();
    }

    // The pixel at world point (x, y).
    static test::Pixel at(float x, float y)
    {
        return test::readPixel(static_cast<int>(160 + x), static_cast<int>(240 + y));
    }

    test::TempDir Dir;
    test::CurrentDirectory Here;
    BCAspriteSceneNode* Node = nullptr;
};

} // namespace

TEST_F(AspriteSceneNodeDrawing, TheFrameShowsWhereTheNodesTransformationPutsIt)
{
    // Frame 0 in node space: x -10 ... 50, y -60 ... -20, red on the left half.
    struct Case
    {
        const char* what;
        vector3df position, scale;
        core::quaternion rotation;
        // World points inside the red and the green half, and one outside.
        float redX, redY, greenX, greenY, outX, outY;
    };
    const Case cases[] = {
        {"moved", {50, 30, 0}, ONE, {}, 55, -10, 85, -10, 55, 20},
        {"scaled", {0, 0, 0}, {2, 2, 1}, {}, 0, -80, 80, -80, 0, -30},
        {"mirrored by its scale", {0, 0, 0}, {-1, 1, 1}, {}, -5, -40, -35, -40, 15, -40},
        {"turned a quarter", {0, 0, 0}, ONE, core::quaternion(0, 0, PI / 2), 40, 0, 40, 30, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addNode(c.position, c.rotation, c.scale);
        draw();
        EXPECT_TRUE(test::isRed(at(c.redX, c.redY)));
        EXPECT_TRUE(test::isGreen(at(c.greenX, c.greenY)));
        EXPECT_TRUE(test::isBlack(at(c.outX, c.outY)));
        Node->remove();
        Node = nullptr;
    }
}

TEST_F(AspriteSceneNodeDrawing, TheBoxHoldsWhatIsDrawn)
{
    addNode({50, 30, 0});
    Node->SetFrame(0);
    draw();
    const core::aabbox3df& box = Node->getTransformedBoundingBox();
    int drawn = 0;
    for (int x = -160; x < 160; x += 4)
        for (int y = -240; y < 240; y += 4)
            if (!test::isBlack(at(static_cast<float>(x), static_cast<float>(y)))) {
                ++drawn;
                EXPECT_TRUE(box.isPointInside(vector3df(x + 0.5f, y + 0.5f, 0))) << x << ", " << y;
            }
    EXPECT_GT(drawn, 100);
}

// Graphics draws its quads with its own material unless told otherwise, and
// culls them against the screen rectangle of the last 2D pass: neither
// means anything for a node, which must show its own texture wherever it is.
TEST_F(AspriteSceneNodeDrawing, DrawsWithItsOwnTextureWhateverPassCameBefore)
{
    addNode({50, 30, 0});
    const struct
    {
        const char* what;
        float passX, passY;
        bool pass;
    } cases[] = {
        {"no pass yet", 0, 0, false},
        {"after a pass at the origin", 0, 0, true},
        {"after a pass far away", 5000, -3000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.pass) {
            Gfx->Start2DRender(c.passX, c.passY);
            Gfx->End2DRender();
        }
        draw();
        EXPECT_TRUE(test::isRed(at(55, -10)));
        EXPECT_TRUE(test::isGreen(at(85, -10)));
    }
}

TEST_F(AspriteSceneNodeDrawing, DrawsAtOnceInsideAnOpen2DPass)
{
    addNode({50, 30, 0});
    Gfx->Start2DRender(0, 0);
    draw();
    // Before the pass flushes its batch.
    EXPECT_TRUE(test::isRed(at(55, -10)));
    EXPECT_TRUE(test::isGreen(at(85, -10)));
    Gfx->End2DRender();
}

TEST_F(AspriteSceneNodeDrawing, ARunningAnimationIsDrawnInsteadOfTheFrame)
{
    addNode({0, 0, 0});
    Node->SetAnimation(0, 1);
    draw();
    // Frame 1: the green half, 30 x 40, at the origin.
    EXPECT_TRUE(test::isGreen(at(15, -20)));
    EXPECT_TRUE(test::isBlack(at(-5, -40))) << "frame 0 is not drawn";

    Node->UpdateAnimation(200.0f);
    draw();
    EXPECT_TRUE(test::isRed(at(5, -40)));
    EXPECT_TRUE(test::isGreen(at(35, -40)));
}

TEST_F(AspriteSceneNodeDrawing, TheMirrorHangsUpsideDownAndFadesUpward)
{
    // Frame 0 of a node at (50, 30) lies at y -30 ... 10; mirrored about the
    // x axis it lies at -10 ... 30, its top edge now at the bottom.
    addNode({50, 30, 0});
    Node->SetColors(0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF);
    drawMirror();
    EXPECT_TRUE(test::isBlack(at(55, -20)));
    EXPECT_TRUE(test::isBlack(at(55, 40)));
    const test::Pixel nearTop = at(55, 28), nearBottom = at(55, -8), green = at(85, 28);
    // 0x30 of alpha at the far edge, none at the near one: the node's own
    // colours are not used.
    EXPECT_GT(nearTop.r, 35);
    EXPECT_LE(nearTop.r, 48);
    EXPECT_LT(nearBottom.r, 8);
    EXPECT_EQ(nearTop.b, 0);
    EXPECT_GT(green.g, 35);
    EXPECT_EQ(green.r, 0);
    for (float y : {0.0f, 10.0f, 20.0f})
        EXPECT_LT(at(55, y).r, at(55, y + 6).r) << "brighter upward at " << y;

    // With the offset it is turned about the node's own origin, y 30: it
    // lies at 50 ... 90, its bottom-right corner opaque.
    Node->SetMirrorOffset(true);
    drawMirror();
    EXPECT_TRUE(test::isBlack(at(55, 20)));
    EXPECT_TRUE(test::isBlack(at(55, 95)));
    EXPECT_GT(at(95, 88).g, 150) << "near the opaque corner";
    EXPECT_LT(at(42, 88).r, 30) << "near the faint one";
}
