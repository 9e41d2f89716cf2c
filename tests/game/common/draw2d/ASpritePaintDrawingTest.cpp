// A sprite painted on the real GL ES driver and read back: its texture
// loaded from the file its sprite names, its frame placed and mirrored as
// the painter says, drawn when the UI pass ends.

#include "GraphicsFixtures.h"
#include "SpriteFiles.h"

#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/RenderFX.h"
#include "common/draw2d/TextureCache.h"
#include "engine/io/CurrentDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

using test::designPixel;
using test::Pixel;

namespace {

class SpritePaintDrawing : public test::GraphicsDrawingTest
{
protected:
    void SetUp() override
    {
        test::GraphicsDrawingTest::SetUp();
        if (!Gfx)
            return;
        ASSERT_TRUE(Here.change(Dir.root()));
        std::filesystem::create_directories(Dir.path("2d"));
        ASSERT_TRUE(writeRedGreenSheet("2d/sheet.bmp"));

        // One module of the whole sheet, 200 x 100 design pixels; frame 0
        // places it as it is, frame 1 mirrored.
        contentgen::SpriteData data;
        data.Images = {{"sheet.bmp", 4, 4}};
        data.Modules = {test::spriteModule(0, 200, 100)};
        data.Frames.resize(2);
        data.Frames[0].FModules = {{0, 0, 0, 0}};
        data.Frames[1].FModules = {{0, 0, 0, 0x01}};
        const test::Bytes bytes = test::spriteBytes(data);
        Dir.write("2d/sheet.bsprite", std::string(bytes.begin(), bytes.end()));
        Sprite = ASpriteManager::GetSingleton()->CreateASprite("sheet", "2d/sheet.bsprite", true);
        ASSERT_NE(Sprite, nullptr);
    }

    void TearDown() override
    {
        Sprite.reset();
        SAFE_DELETE(ASpriteManager::Instance());
        SAFE_DELETE(TextureCache::Instance());
        test::GraphicsDrawingTest::TearDown();
    }

    test::TempDir Dir;
    test::CurrentDirectory Here;
    std::shared_ptr<ASprite> Sprite;
};

} // namespace

TEST_F(SpritePaintDrawing, APaintedFrameShowsItsTextureWhereThePainterPutsIt)
{
    ASSERT_NE(Sprite->GetTex(0), nullptr) << "the texture the sprite names";
    struct Case
    {
        int frame, flags;
        bool redOnTheLeft;
    };
    // The item's own mirror, the caller's, and both cancelling out.
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, 0x01, false}, {1, 0x01, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << ", flags " << c.flags);
        clearScreen();
        Gfx->StartUIRender();
        // Mirrored by the caller, the frame extends left of its origin.
        Sprite->PaintFrame(c.frame, (c.flags & 0x01) ? 600.0f : 400.0f, 300.0f, c.flags);
        Gfx->EndUIRender();

        const Pixel left = designPixel(450, 350), right = designPixel(550, 350);
        EXPECT_TRUE(c.redOnTheLeft ? test::isRed(left) : test::isGreen(left));
        EXPECT_TRUE(c.redOnTheLeft ? test::isGreen(right) : test::isRed(right));
        EXPECT_TRUE(test::isBlack(designPixel(350, 350)));
        EXPECT_TRUE(test::isBlack(designPixel(650, 350)));
        EXPECT_TRUE(test::isBlack(designPixel(500, 420)));
    }
}

TEST_F(SpritePaintDrawing, AHalfFadedSpriteBlendsHalfIntoWhatIsBelow)
{
    RenderFX fx;
    fx.m_alpha = 0.5f;
    clearScreen();
    Gfx->StartUIRender();
    Sprite->PaintFrame(0, 400.0f, 300.0f, 0, nullptr, nullptr, &fx);
    Gfx->EndUIRender();
    const Pixel p = designPixel(450, 350);
    // Alpha 127 of 255 over black.
    EXPECT_NEAR(p.r, 127, 1);
    EXPECT_EQ(p.g, 0);
}
