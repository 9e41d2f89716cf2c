#include "common/base/SafeDelete.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/Root.h"
#include "nodes/BCTextSceneNode.h"
#include "video/IVideoDriver.h"

#include "game/GameFileSystemFixture.h"

#include <gtest/gtest.h>

namespace {

class GraphicsTest : public test::GameFileSystemFixture
{
protected:
    void SetUp() override
    {
        GameFileSystemFixture::SetUp();
        Root::GetSingleton()->m_driver = Device->getVideoDriver();
    }

    void TearDown() override
    {
        SAFE_DELETE(Root::GetSingleton()->m_graphics);
        GameFileSystemFixture::TearDown();
    }

    Graphics* makeGraphics()
    {
        Root::GetSingleton()->m_graphics = new Graphics();
        return Root::GetSingleton()->m_graphics;
    }
};

} // namespace

TEST_F(GraphicsTest, StartsOutsideAnyPassAndSwitchesMipmapsOff)
{
    vuz::video::IVideoDriver* driver = Device->getVideoDriver();
    driver->setOption(vuz::video::OPTION_TEXTURE_MIPMAPS, true);
    Graphics* graphics = makeGraphics();

    EXPECT_FALSE(driver->getOption(vuz::video::OPTION_TEXTURE_MIPMAPS));
    EXPECT_EQ(graphics->mVuzDevice, Device);
    EXPECT_EQ(graphics->mVideoDriver, driver);
    EXPECT_EQ(graphics->mScreenRect, vuz::core::rect<vuz::s32>(0, 0, 1280, 720));
    EXPECT_FALSE(graphics->mUIMode);
    EXPECT_EQ(graphics->mMaterialMode, 1);
    EXPECT_TRUE(graphics->mDirectDraw);
    EXPECT_FALSE(graphics->mCacheEnabled);
    EXPECT_EQ(graphics->mCacheNode, nullptr);
    const vuz::u16 quad[6] = {0, 1, 3, 3, 1, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(graphics->mQuadIndices[i], quad[i]) << i;
    EXPECT_EQ(graphics->mWorldScale, 1.0f);
    EXPECT_EQ(graphics->mZoom, 48.0f);
    EXPECT_EQ(graphics->mSavedWorldScale, 1.0f);
    EXPECT_EQ(graphics->mSavedZoom, 48.0f);
    EXPECT_EQ(GetVuzDevice(), Device);
}

TEST_F(GraphicsTest, UIPassUsesWorldScaleOneAndRestoresTheWorldsAfterwards)
{
    Graphics* graphics = makeGraphics();
    graphics->mWorldScale = 0.75f;
    graphics->mZoom = 36.0f;
    EXPECT_EQ(graphics->GetWorldScale(), 0.75f);

    GFX_StartUIRender();
    EXPECT_TRUE(graphics->mUIMode);
    EXPECT_EQ(graphics->GetWorldScale(), 1.0f);
    EXPECT_EQ(graphics->mWorldScale, 1.0f);
    EXPECT_EQ(graphics->mZoom, 48.0f);

    GFX_EndUIRender();
    EXPECT_FALSE(graphics->mUIMode);
    EXPECT_EQ(graphics->mWorldScale, 0.75f);
    EXPECT_EQ(graphics->mZoom, 36.0f);
}

TEST_F(GraphicsTest, ClosingAUIPassAsAWorldPassKeepsScaleOne)
{
    Graphics* graphics = makeGraphics();
    graphics->mWorldScale = 0.75f;
    graphics->StartUIRender();
    graphics->End2DRender();
    EXPECT_FALSE(graphics->mUIMode);
    EXPECT_EQ(graphics->GetWorldScale(), 1.0f);
    EXPECT_EQ(graphics->mZoom, 48.0f);
}

TEST_F(GraphicsTest, EndingAPassUnbindsTheBatchNode)
{
    Graphics* graphics = makeGraphics();
    BCTextSceneNode* layer = new BCTextSceneNode(nullptr, nullptr, -1, vuz::core::vector3df(0.0f, 0.0f, 0.0f),
                                                 vuz::core::quaternion(), vuz::core::vector3df(1.0f, 1.0f, 1.0f));
    for (BCTextSceneNode::CACHE_MODE mode : {BCTextSceneNode::CACHE_MODE_BATCH, BCTextSceneNode::CACHE_MODE_KEEP}) {
        layer->ChangeCacheMode(mode);
        graphics->mUIMode = true;
        graphics->mCacheEnabled = true;
        graphics->mCacheNode = layer;
        GFX_End2DRender();
        EXPECT_FALSE(graphics->mUIMode);
        EXPECT_FALSE(graphics->mCacheEnabled);
        EXPECT_EQ(graphics->mCacheNode, nullptr);
        EXPECT_EQ(layer->GetCacheMode(), mode);
    }
    layer->drop();
}

TEST_F(GraphicsTest, WithoutACameraAPassChangesNothingItSetsUp)
{
    Graphics* graphics = makeGraphics();
    graphics->mMaterialMode = 2;
    graphics->mDirectDraw = false;
    graphics->Start2DRender(100.0f, -50.0f);
    EXPECT_EQ(graphics->mCamera, nullptr);
    EXPECT_EQ(graphics->mMaterialMode, 2);
    EXPECT_FALSE(graphics->mDirectDraw);
    EXPECT_FALSE(graphics->mCacheEnabled);
}

TEST_F(GraphicsTest, BracketsDoNothingWithoutGraphics)
{
    ASSERT_EQ(Root::GetSingleton()->m_graphics, nullptr);
    GFX_StartUIRender();
    GFX_Start2DRender(1.0f, 2.0f);
    GFX_End2DRender();
    GFX_EndUIRender();
    EXPECT_EQ(Root::GetSingleton()->m_graphics, nullptr);
}

TEST_F(GraphicsTest, NeedsDeviceAndDriver)
{
    Root::GetSingleton()->m_driver = nullptr;
    EXPECT_DEATH(Graphics(), "mVuzDevice && mVideoDriver");
}
