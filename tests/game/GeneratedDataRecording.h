#pragma once

// The generated fonts and pictures painted onto the recording driver: the
// test runs in the game's folder, where the sprites are read as the game
// reads them, and their sheets are textures the driver hands out by name.
// Graphics has no batch layer, so every quad reaches the driver as it is
// painted, with the texture that tells which sprite painted it.

#include "game/GeneratedData.h"
#include "game/common/draw2d/SpritePaintFixtures.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/TextureCache.h"
#include "common/text/FontManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace test {

class GeneratedDataRecordingTest : public GraphicsRecordingTest
{
protected:
    static constexpr const char* MENU_SHEET = "data/2d/menu_resource.png";
    static constexpr const char* MENU_FONT_SHEET = "data/2d/font_m.png";
    static constexpr const char* TITLE_FONT_SHEET = "data/2d/font_t.png";

    void SetUp() override
    {
        GraphicsRecordingTest::SetUp();
        ASSERT_TRUE(Here.change(gameFolder())) << gameFolder();
        for (const char* sheet : {MENU_SHEET, MENU_FONT_SHEET, TITLE_FONT_SHEET, "data/2d/jpfont.png",
                                  "data/2d/font_free.png", "data/2d/space_numbers.png", "data/2d/botton.png"})
            Sheets.push_back(addTexture(sheet));
        makeGraphics(false);
    }

    void TearDown() override
    {
        SAFE_DELETE(FontManager::Instance());
        SAFE_DELETE(ASpriteManager::Instance());
        SAFE_DELETE(TextureCache::Instance());
        GraphicsRecordingTest::TearDown();
    }

    vuz::video::ITexture* addTexture(const char* name)
    {
        TestTexture& texture = makeTexture(name, {512, 512});
        Driver->addTexture(&texture);
        return &texture;
    }

    vuz::video::ITexture* sheet(const char* name) const
    {
        for (vuz::video::ITexture* texture : Sheets)
            if (texture->getName() == name)
                return texture;
        return nullptr;
    }

    // The quads that the drawing inside draw() handed to the driver.
    template <class Draw>
    std::vector<PaintedQuad> quadsOf(Draw draw)
    {
        const std::size_t first = Driver->Calls.size();
        draw();
        return paintedQuads(*Driver, first);
    }

    std::vector<PaintedQuad> withTexture(const std::vector<PaintedQuad>& quads, const char* sheetName) const
    {
        std::vector<PaintedQuad> found;
        for (const PaintedQuad& quad : quads)
            if (quad.texture == sheet(sheetName))
                found.push_back(quad);
        return found;
    }

    CurrentDirectory Here;
    std::vector<vuz::video::ITexture*> Sheets;
};

} // namespace test
