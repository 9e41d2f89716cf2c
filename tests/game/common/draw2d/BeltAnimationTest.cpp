// An animated sprite object driving a conveyor belt: the module of its
// current aframe on every quad, mirrored by its flags, with the sprite's
// first image as the belt's texture; and the application timer scrolling it.

#include "SpriteFiles.h"

#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/BeltAnimation.h"
#include "common/runtime/UniqueTimer.h"
#include "contentgen/PngFile.h"
#include "device/SVuzCreationParameters.h"
#include "nodes/CConveyBeltSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include "GraphicsRequired.h"
#include "engine/video/GLPixels.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vuz;
using video::S3DVertex;

namespace {

// Three modules of a two-texel image: its left half, its right half, all of it.
contentgen::SpriteData beltSprite(const char* imageName)
{
    contentgen::SpriteData s;
    s.Images = {{imageName, 2, 1}};
    s.Modules = {test::spriteModule(0, 16, 8), test::spriteModule(0, 16, 8), test::spriteModule(0, 32, 8)};
    s.Modules[0].UMax = 0.5f;
    s.Modules[1].UMin = 0.5f;
    s.Modules[1].VMin = 0.25f;
    for (std::uint16_t m = 0; m < 3; ++m) {
        contentgen::SpriteFrame frame;
        frame.FModules = {{m, 0, 0, 0}};
        s.Frames.push_back(frame);
        contentgen::fitFrameBox(s, m);
    }
    contentgen::SpriteAnim run;
    run.AFrames = {{0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {2, 1, 0, 0, 0}};
    s.Anims = {run};
    return s;
}

// The object holds the belt sprite, loaded without its texture.
class BeltAnimationTest : public test::SpriteFileTest
{
protected:
    void SetUp() override
    {
        test::SpriteFileTest::SetUp();
        write("belt.bsprite", test::spriteBytes(beltSprite("belt.png")));
        Object.m_pSprite = ASpriteManager::GetSingleton()->CreateASprite("belt", "belt.bsprite", false);
        ASSERT_NE(Object.m_pSprite, nullptr);
    }

    void TearDown() override
    {
        Object.m_pSprite.reset();
        test::SpriteFileTest::TearDown();
    }

    AnimObject2D Object;
    BeltAnimation Animation{&Object};
    IBeltAnimation::ModuleRect Rect{};
};

} // namespace

TEST_F(BeltAnimationTest, ShowsTheModuleOfTheCurrentAFrameMirroredByTheFlags)
{
    struct Case
    {
        s32 aframe, flags;
        IBeltAnimation::ModuleRect rect;
    };
    const Case cases[] = {
        {0, 0, {0.0f, 0.0f, 0.5f, 1.0f}},
        {1, 0, {0.5f, 0.25f, 1.0f, 1.0f}},
        {1, 0x01, {1.0f, 0.25f, 0.5f, 1.0f}},
        {2, 0x07, {1.0f, 0.0f, 0.0f, 1.0f}},
        {2, 0x06, {0.0f, 0.0f, 1.0f, 1.0f}}, // only the horizontal mirror counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "aframe " << c.aframe << " flags " << c.flags);
        Object.m_curAFrame = c.aframe;
        Object.m_drawFlags = c.flags;
        ASSERT_TRUE(Animation.GetBeltModuleRect(Rect));
        EXPECT_FLOAT_EQ(Rect.left, c.rect.left);
        EXPECT_FLOAT_EQ(Rect.top, c.rect.top);
        EXPECT_FLOAT_EQ(Rect.right, c.rect.right);
        EXPECT_FLOAT_EQ(Rect.bottom, c.rect.bottom);
    }
    EXPECT_EQ(Animation.GetBeltTexture(), nullptr) << "loaded without textures";
}

TEST_F(BeltAnimationTest, WithoutASpriteThereIsNothingToShow)
{
    BeltAnimation none(nullptr);
    EXPECT_EQ(none.GetBeltTexture(), nullptr);
    EXPECT_FALSE(none.GetBeltModuleRect(Rect));

    AnimObject2D unloaded;
    BeltAnimation empty(&unloaded);
    EXPECT_EQ(empty.GetBeltTexture(), nullptr);
    EXPECT_FALSE(empty.GetBeltModuleRect(Rect));
}

TEST_F(BeltAnimationTest, AnAFrameBeyondTheModulesIsFatal)
{
    Object.m_curAFrame = 3;
    EXPECT_DEATH(Animation.GetBeltModuleRect(Rect), "module >= 0 && module < m_data->m_moduleCount");
}

TEST_F(BeltAnimationTest, TheApplicationTimerScrollsTheBelt)
{
    UniqueTimer timer;
    const BeltProperty_t property{2, 0, 0.0f, 0.0f, 0.0f, 100.0f, 20.0f};
    scene::ISceneManager* manager = Device->getSceneManager();
    CConveyBeltSceneNode* belt =
        new CConveyBeltSceneNode(manager->getRootSceneNode(), manager, -1, &timer, &property, {0, 0}, 0);
    belt->drop();
    belt->SetSpeed(100.0f);
    timer.SetIntervalTime(50);
    belt->render(nullptr);
    const S3DVertex* v = static_cast<const S3DVertex*>(belt->GetMeshBuffer()->getVertices());
    EXPECT_FLOAT_EQ(v[0].TCoords.Y, 0.75f) << "a quarter of a 20-pixel slice in 50 ms at 100 px/s";
    EXPECT_FLOAT_EQ(v[1].TCoords.Y, -0.25f);
    belt->remove();
}

namespace {

// The belt on the GL ES driver, its texture loaded with the sprite, under a
// world scale that puts 100 pixels across half the view: a belt 100 wide and
// 100 long fills the lower right quadrant (x 160..320, y 0..240 on screen).
class BeltAnimationDrawing : public testing::Test
{
protected:
    void SetUp() override
    {
        test::useHeadlessSDL();
        SVuzCreationParameters parameters;
        parameters.driverType = video::EDT_OPENGLES1;
        parameters.windowSize = core::dimension2d<s32>(320, 480);
        Device = createDeviceEx(parameters);
        VUZ_REQUIRE_GRAPHICS(Device != nullptr, "no GL ES device");
        Driver = Device->getVideoDriver();
        Root::GetSingleton()->m_device = Device;
        Root::GetSingleton()->m_driver = Driver;

        contentgen::RgbaImage image;
        image.Width = 2;
        image.Height = 1;
        image.Pixels = {255, 0, 0, 255, 0, 255, 0, 255};
        const std::vector<std::uint8_t> png = contentgen::encodePng(image);
        Dir.write("belt.png", std::string(png.begin(), png.end()));
        const test::Bytes sprite = test::spriteBytes(beltSprite("belt.png"));
        const std::string file = Dir.write("belt.bsprite", std::string(sprite.begin(), sprite.end()));
        Object.m_pSprite = ASpriteManager::GetSingleton()->CreateASprite("belt", file.c_str(), true);
        ASSERT_NE(Object.m_pSprite, nullptr);
        ASSERT_NE(Object.m_pSprite->GetTex(0), nullptr);
        // Each texel a colour of its own, not a blend of both.
        Object.m_pSprite->GetTex(0)->setMagFilter(video::ETFILTER_NEAREST);

        const core::matrix4 identity;
        Driver->setTransform(video::ETS_VIEW, identity);
        Driver->setTransform(video::ETS_PROJECTION, identity);
        core::matrix4 scale;
        scale.setScale(core::vector3df(0.01f, 0.01f, 0.01f));
        Driver->setTransform(video::ETS_WORLD, scale);
    }

    void TearDown() override
    {
        Object.m_pSprite.reset();
        SAFE_DELETE(ASpriteManager::Instance());
        SAFE_DELETE(TextureCache::Instance());
        SAFE_DELETE(Root::Instance());
        if (Device)
            Device->drop();
    }

    // One slice 100 long: the module's left edge lies at the near end (the
    // bottom of the screen), its right edge at the far end.
    CConveyBeltSceneNode* addBelt(UniqueTimer* timer)
    {
        const BeltProperty_t property{1, 0, 0.0f, 0.0f, 0.0f, 100.0f, 100.0f};
        scene::ISceneManager* manager = Device->getSceneManager();
        CConveyBeltSceneNode* belt =
            new CConveyBeltSceneNode(manager->getRootSceneNode(), manager, -1, timer, &property, {0, 0}, 0);
        belt->drop();
        return belt;
    }

    void drawFrame(CConveyBeltSceneNode* belt)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        belt->render(nullptr);
    }

    test::TempDir Dir;
    VuzDevice* Device = nullptr;
    video::IVideoDriver* Driver = nullptr;
    AnimObject2D Object;
};

} // namespace

TEST_F(BeltAnimationDrawing, TheBeltShowsTheSpriteModuleOfTheCurrentAFrame)
{
    UniqueTimer timer;
    CConveyBeltSceneNode* belt = addBelt(&timer);
    BeltAnimation animation(&Object);
    belt->SetAnimation(&animation);
    EXPECT_EQ(belt->GetMeshBuffer()->getMaterial().getTexture(0), Object.m_pSprite->GetTex(0));

    Object.m_curAFrame = 0;
    drawFrame(belt);
    EXPECT_TRUE(test::isRed(test::readPixel(240, 60)));
    EXPECT_TRUE(test::isRed(test::readPixel(240, 180)));

    Object.m_curAFrame = 1;
    drawFrame(belt);
    EXPECT_TRUE(test::isGreen(test::readPixel(240, 60)));
    EXPECT_TRUE(test::isGreen(test::readPixel(240, 180)));

    // The whole image runs along the belt; mirrored, its halves change ends.
    Object.m_curAFrame = 2;
    drawFrame(belt);
    EXPECT_TRUE(test::isRed(test::readPixel(240, 60)));
    EXPECT_TRUE(test::isGreen(test::readPixel(240, 180)));
    Object.m_drawFlags = 0x01;
    drawFrame(belt);
    EXPECT_TRUE(test::isGreen(test::readPixel(240, 60)));
    EXPECT_TRUE(test::isRed(test::readPixel(240, 180)));
}
