// A billboard text "AB" in front of a camera, drawn by the GL ES driver into
// one picture under tests/output: white glyphs cut from one font texture,
// "A" left of "B", both upright.

#include "GlyphFont.h"
#include "engine/scene/SceneDrawingFixture.h"

#include "engine/video/ScreenPicture.h"

#include "scene/cameras/ICameraSceneNode.h"
#include "scene/collision/ISceneCollisionManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace vuz;

constexpr int TEXTURE_WIDTH = 32;
constexpr int TEXTURE_HEIGHT = 16;
constexpr int GLYPH_HEIGHT = 10;

// The glyphs as the font texture holds them, '#' opaque white ink, '.'
// transparent; "A" fills texel columns 0 to 7, "B" 8 to 19.
const std::vector<std::string> A_GLYPH_ROWS = {
    "...##...", "..#..#..", ".#....#.", ".#....#.", ".######.",
    ".#....#.", ".#....#.", ".#....#.", "........", "........",
};
const std::vector<std::string> B_GLYPH_ROWS = {
    ".#######....", ".#......#...", ".#......#...", ".#......#...", ".#######....",
    ".#.......#..", ".#.......#..", ".#.......#..", ".########...", "............",
};

// Rows from v = 0, bytes red first.
std::vector<u32> glyphTexels()
{
    std::vector<u32> texels(TEXTURE_WIDTH * TEXTURE_HEIGHT, 0x00000000u);
    for (int y = 0; y < GLYPH_HEIGHT; ++y) {
        const std::string row = A_GLYPH_ROWS[y] + B_GLYPH_ROWS[y];
        for (size_t x = 0; x < row.size(); ++x)
            if (row[x] == '#')
                texels[y * TEXTURE_WIDTH + x] = 0xFFFFFFFFu;
    }
    return texels;
}

class TextPicture : public test::SceneDrawingTest
{
protected:
    void TearDown() override
    {
        if (Font)
            Font->drop();
        SceneDrawingTest::TearDown();
    }

    // The GL pixel (origin lower left) showing a point of the z = 0 plane.
    test::Pixel pixelAt(f32 x, f32 y)
    {
        const core::position2d<s32> at =
            static_cast<scene::ISceneManager*>(Manager)->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
                core::vector3df(x, y, 0));
        return test::readPixel(at.X, 479 - at.Y);
    }

    test::FakeBitmapFont* Font = nullptr;
};

TEST_F(TextPicture, ABillboardTextFacingTheCameraReadsAThenBUpright)
{
    const std::vector<u32> texels = glyphTexels();
    test::GLTestTexture* texture = test::GLTestTexture::fromTexels(TEXTURE_WIDTH, TEXTURE_HEIGHT, texels.data());
    Textures.push_back(texture);
    Font = test::glyphFont(texture);

    // 8 x 4 units at distance 10: about 264 x 132 pixels.
    scene::ISceneManager* scene = Manager;
    const core::dimension2d<f32> size(8, 4);
    scene->addBillboardTextSceneNode(Font, L"AB", nullptr, size)->updateAbsolutePosition(false);
    scene::ICameraSceneNode* camera =
        scene->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
    camera->setAspectRatio(320.0f / 480.0f);
    camera->updateAbsolutePosition(false);
    camera->OnRegisterSceneNode();
    camera->render(nullptr);

    clearTo(0.1f, 0.1f, 0.3f);
    Manager->drawFrame();
    test::writeScreenPicture(Driver, "scene_text3d.png");

    // L = 20 pixels share 8 units: "A" spans x -4 to -0.8, "B" -0.8 to 4.
    // Each quad reaches half a texel past its glyph on every side, so texel
    // column c of a glyph of w columns sits at (c + 1) / (w + 1) of its quad
    // and row r at (r + 1) / 11 from the top (y = 2) down.
    struct Glyph
    {
        const char* name;
        const std::vector<std::string>* rows;
        f32 left, width;
    };
    const Glyph glyphs[] = {{"A", &A_GLYPH_ROWS, -4.0f, 3.2f}, {"B", &B_GLYPH_ROWS, -0.8f, 4.8f}};
    for (const Glyph& g : glyphs) {
        const int columns = static_cast<int>((*g.rows)[0].size());
        for (int r = 0; r < GLYPH_HEIGHT; ++r) {
            for (int c = 0; c < columns; ++c) {
                const f32 x = g.left + g.width * static_cast<f32>(c + 1) / static_cast<f32>(columns + 1);
                const f32 y = 2.0f - size.Height * static_cast<f32>(r + 1) / static_cast<f32>(GLYPH_HEIGHT + 1);
                const test::Pixel p = pixelAt(x, y);
                SCOPED_TRACE(testing::Message() << g.name << " row " << r << " column " << c);
                if ((*g.rows)[r][c] == '#')
                    EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << "ink";
                else
                    EXPECT_TRUE(p.r < 40 && p.g < 40 && p.b > 60 && p.b < 90) << "clear colour";
            }
        }
    }
    // Above, below and beside the text the clear colour stays.
    for (const core::vector2df& at : {core::vector2df(0, 2.3f), core::vector2df(0, -2.3f),
                                      core::vector2df(-4.3f, 0), core::vector2df(4.3f, 0)}) {
        const test::Pixel p = pixelAt(at.X, at.Y);
        EXPECT_TRUE(p.r < 40 && p.b > 60) << at.X << ", " << at.Y;
    }
}

} // namespace
