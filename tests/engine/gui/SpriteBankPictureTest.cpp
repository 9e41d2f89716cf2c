#include "GuiPictureSupport.h"
#include "engine/video/GLDriverFixture.h"
#include "engine/video/GLTestTexture.h"

#include "gui/CGUISpriteBank.h"

#include <utility>
#include <vector>

namespace {

using namespace vuz;
using gui::CGUISpriteBank;
using gui::SGUIFrameRef;
using gui::SGUISprite;
using test::GLTestTexture;
using test::logicalPixel;
using test::Pixel;
using test::pixelOf;

// Texel colours, bytes red first.
constexpr u32 BACKGROUND = 0xFF402020, RED = 0xFF0000FF, GREEN = 0xFF00FF00, BLUE = 0xFFFF0000, YELLOW = 0xFF00FFFF, MAGENTA = 0xFFFF00FF;
// The frames' colours in order.
const u32 FRAME_COLOURS[4] = {RED, GREEN, BLUE, YELLOW};
constexpr s32 SQUARE = 16;

bool same(const Pixel& a, const Pixel& b) { return test::sameRGB(a, b); }

// The GL driver turned as the game turns it, with a bank over one texture: a
// strip of four 16 x 16 squares (sprite 0, 100 ms a frame) and below it a
// 7 x 5 magenta patch (sprite 1).
class SpriteBankPicture : public test::GLDriverTest
{
protected:
    void SetUp() override
    {
        test::GLDriverTest::SetUp();
        if (!Driver)
            return;
        std::vector<u32> texels(64 * 32, 0xFF000000);
        for (s32 y = 0; y < SQUARE; ++y)
            for (s32 x = 0; x < 64; ++x)
                texels[static_cast<size_t>(y * 64 + x)] = FRAME_COLOURS[x / SQUARE];
        for (s32 y = 16; y < 21; ++y)
            for (s32 x = 0; x < 7; ++x)
                texels[static_cast<size_t>(y * 64 + x)] = MAGENTA;
        Texture = GLTestTexture::fromTexels(64, 32, texels.data());

        Bank = new CGUISpriteBank(nullptr, Driver);
        Bank->addTexture(Texture);
        SGUISprite strip;
        strip.FrameTime = 100;
        for (u32 k = 0; k < 4; ++k) {
            const s32 left = static_cast<s32>(k) * SQUARE;
            Bank->getPositions().push_back(core::rect<s32>(left, 0, left + SQUARE, SQUARE));
            strip.Frames.push_back(SGUIFrameRef{0, k});
        }
        Bank->getSprites().push_back(strip);
        Bank->getPositions().push_back(core::rect<s32>(0, 16, 7, 21));
        SGUISprite patch;
        patch.Frames.push_back(SGUIFrameRef{0, 4});
        Bank->getSprites().push_back(patch);
    }
    void TearDown() override
    {
        if (Bank)
            Bank->drop();
        if (Texture)
            Texture->drop();
        if (Driver)
            Driver->setOrthoOrientation(video::EOO_0);
        test::GLDriverTest::TearDown();
    }

    GLTestTexture* Texture = nullptr;
    CGUISpriteBank* Bank = nullptr;
};

// tests/output/gui_sprite_bank.png in the build tree: on the portrait window,
// the landscape picture turned a quarter. Two rows of the strip sprite drawn
// at 1000, 1100, 1250, 1450 and 1650 ms after a start at 1000, the upper row
// held at the last frame, the lower one looped; the magenta patch centred on
// a white cross.
TEST_F(SpriteBankPicture, FramesAndACentredSpriteLandWhereTheGameSeesThem)
{
    Driver->setOrthoOrientation(video::EOO_90);
    Driver->setClearColor(video::SColor(BACKGROUND));
    Driver->beginScene();
    Driver->clearBuffers(video::ECB_COLOR);
    Driver->beginScene2D();

    struct Row
    {
        bool loop;
        s32 y;
        u32 colours[5];
    };
    const u32 times[5] = {1000, 1100, 1250, 1450, 1650};
    const Row rows[] = {{false, 40, {RED, GREEN, BLUE, YELLOW, YELLOW}}, {true, 80, {RED, GREEN, BLUE, RED, BLUE}}};
    const video::SColor white(0xFFFFFFFF);
    for (const Row& row : rows)
        for (int i = 0; i < 5; ++i)
            Bank->draw2DSprite(0, {40 + i * 40, row.y}, nullptr, white, 1000, times[i], row.loop, false);
    // The cross marks the centre the patch is placed on.
    const core::position2d<s32> centre(300, 200);
    Driver->draw2DRectangle(white, core::rect<s32>(280, 200, 320, 201));
    Driver->draw2DRectangle(white, core::rect<s32>(300, 180, 301, 220));
    Bank->draw2DSprite(1, centre, nullptr, white, 0, 0, false, true);
    Driver->endScene2D();
    Driver->endScene();

    const Pixel background = pixelOf(BACKGROUND);
    for (const Row& row : rows) {
        for (int i = 0; i < 5; ++i) {
            const int x = 40 + i * 40;
            EXPECT_TRUE(same(logicalPixel(x + 8, row.y + 8), pixelOf(row.colours[i])))
                << (row.loop ? "looped" : "held") << " at " << times[i];
            EXPECT_TRUE(same(logicalPixel(x, row.y), pixelOf(row.colours[i])));
            EXPECT_TRUE(same(logicalPixel(x + SQUARE - 1, row.y + SQUARE - 1), pixelOf(row.colours[i])));
            EXPECT_TRUE(same(logicalPixel(x + SQUARE, row.y + 8), background));
        }
    }
    // 7 x 5 centred on (300, 200) covers 297..303 by 198..202.
    const Pixel magenta = pixelOf(MAGENTA);
    for (auto [x, y] : {std::pair{297, 198}, {303, 198}, {297, 202}, {303, 202}, {300, 200}})
        EXPECT_TRUE(same(logicalPixel(x, y), magenta)) << x << "," << y;
    for (auto [x, y] : {std::pair{296, 200}, {304, 200}, {300, 197}, {300, 203}})
        EXPECT_TRUE(same(logicalPixel(x, y), pixelOf(0xFFFFFFFF))) << x << "," << y;
    EXPECT_TRUE(same(logicalPixel(296, 199), background));

    test::writeScreenPicture(Driver, "gui_sprite_bank.png");
}

} // namespace
