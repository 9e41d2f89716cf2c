#pragma once

// Sprites painted through Graphics in a UI pass onto the recording driver:
// without the batch layer every quad reaches the driver at once, so a test
// reads back each painted quad, in design coordinates, with its texture.

#include "GraphicsFixtures.h"
#include "SpriteFiles.h"

#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/TextureCache.h"
#include "common/runtime/GameGlobals.h"
#include "engine/io/CurrentDirectory.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

// One quad as the painter handed it to Graphics: vertex k carries texture
// corner k, positions in design coordinates.
struct PaintedQuad
{
    vuz::video::S3DVertex v[4];
    vuz::video::ITexture* texture = nullptr;

    float left() const { return std::min({v[0].Pos.X, v[1].Pos.X, v[2].Pos.X, v[3].Pos.X}); }
    float top() const { return std::min({v[0].Pos.Y, v[1].Pos.Y, v[2].Pos.Y, v[3].Pos.Y}); }
    float right() const { return std::max({v[0].Pos.X, v[1].Pos.X, v[2].Pos.X, v[3].Pos.X}); }
    float bottom() const { return std::max({v[0].Pos.Y, v[1].Pos.Y, v[2].Pos.Y, v[3].Pos.Y}); }
    float centreX() const { return (left() + right()) / 2; }
    float centreY() const { return (top() + bottom()) / 2; }
};

// The quads drawn from call `first` on, each with the texture of the
// material set before it; a UI pass's view space turned back into design
// coordinates.
inline std::vector<PaintedQuad> paintedQuads(const RecordingVideoDriver& driver, std::size_t first = 0)
{
    std::vector<PaintedQuad> quads;
    vuz::video::ITexture* texture = nullptr;
    for (std::size_t i = first; i < driver.Calls.size(); ++i) {
        const DriverCall& call = driver.Calls[i];
        if (call.what == "material")
            texture = call.material.getTexture(0);
        if (call.what != "list" || call.vertices.size() != 4)
            continue;
        PaintedQuad quad;
        quad.texture = texture;
        for (int k = 0; k < 4; ++k) {
            quad.v[k] = call.vertices[k];
            quad.v[k].Pos.X += SCREEN_WIDTH / 2;
            quad.v[k].Pos.Y = SCREEN_HEIGHT / 2 - quad.v[k].Pos.Y;
        }
        quads.push_back(quad);
    }
    return quads;
}

class SpritePaintTest : public GraphicsRecordingTest
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        GraphicsRecordingTest::SetUp();
        ASSERT_TRUE(Here.change(Dir.root()));
        Gfx = makeGraphics(false);
    }

    void TearDown() override
    {
        SAFE_DELETE(ASpriteManager::Instance());
        SAFE_DELETE(TextureCache::Instance());
        GraphicsRecordingTest::TearDown();
    }

    // Written to the working folder and registered under its file name,
    // without textures.
    std::shared_ptr<ASprite> loadSprite(const contentgen::SpriteData& data, const std::string& name = "s.bsprite")
    {
        return loadSprite(spriteBytes(data), name);
    }

    std::shared_ptr<ASprite> loadSprite(const Bytes& bytes, const std::string& name = "s.bsprite")
    {
        Dir.write(name, std::string(bytes.begin(), bytes.end()));
        std::shared_ptr<ASprite> sprite = ASpriteManager::GetSingleton()->CreateASprite(name.c_str(), name.c_str(), false);
        EXPECT_NE(sprite, nullptr);
        return sprite;
    }

    // A texture the driver hands out by that name.
    vuz::video::ITexture* addTexture(const char* name, const vuz::core::dimension2d<vuz::s32>& size = {64, 64})
    {
        TestTexture& texture = makeTexture(name, size);
        Driver->addTexture(&texture);
        return &texture;
    }

    // What the painting inside paint() handed to Graphics, in one UI pass.
    template <class Paint>
    std::vector<PaintedQuad> quadsOf(Paint paint)
    {
        const std::size_t first = Driver->Calls.size();
        Gfx->StartUIRender();
        paint();
        Gfx->EndUIRender();
        return paintedQuads(*Driver, first);
    }

    TempDir Dir;
    CurrentDirectory Here;
    Graphics* Gfx = nullptr;
};

} // namespace test
