// What the screen base paints: the waiting ring's backdrop and its trail of
// three beads in rising opacity, and the avatar as download animation,
// default picture or the image itself, scaled when a size is given.

#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/screens/LumoraState.h"

#include "online/client/graphics/RecordingGraphics.h"
#include "online/client/graphics/UiSpriteFixture.h"
#include "online/client/screens/FrameHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Paints through a recording graphics object and compares the frames, colours, blending and
// scaling it was given, so no real drawing surface is read back. The screens take their animation
// step from the static LumoraState::m_frameCount, which each test sets before painting to make the
// result fixed. The number below is handed to the frame handler and lies above 237, the highest
// frame expected here.
const int kPaintFrames = 240;

// One module draw, with the colour and blending in force at that moment.
struct Drawn
{
    int frame; // the module's x is its frame's number
    unsigned colour;
    bool blended;
};

class PaintRecorder : public test::RecordingGraphics
{
public:
    // Colour and blending are read at the time of the call, because the painter changes them
    // between draws. The base class then records the region, so drawn and regions grow together.
    void DrawRegion_NoClip_NoTranslat(lumora::CLumoraImage* image, int sx, int sy, int w, int h, int transform,
                                      int dx, int dy, int palette) override
    {
        drawn.push_back({sx, GetColor(), IsTextureBlendEnabled()});
        test::RecordingGraphics::DrawRegion_NoClip_NoTranslat(image, sx, sy, w, h, transform, dx, dy, palette);
    }
    void BeginScale(float sx, float sy, int cx, int cy) override
    {
        // std::to_string writes six decimals, so the expected texts must do so as well. The base
        // is not called: the scaling is only noted.
        scales.push_back(std::to_string(sx) + " " + std::to_string(sy) + " " + std::to_string(cx) + " " +
                         std::to_string(cy));
    }
    void EndScale() override { scales.push_back("end"); }

    std::vector<Drawn> drawn;
    std::vector<std::string> scales;
};

using PaintFrameHandler = test::FrameHandler<PaintRecorder>;
using test::PlainScreen;

TEST(ScreenPaint, TheWaitingRingDrawsItsBackdropAndATrailOfThreeBeads)
{
    PaintFrameHandler handler{kPaintFrames};
    PlainScreen screen(&handler);
    LumoraState::m_frameCount = 10;
    screen.PaintLoading();
    const std::vector<Drawn>& drawn = handler.graphics.drawn;
    ASSERT_EQ(drawn.size(), 4u);
    // In draw order: the backdrop, then the beads from faintest to strongest. The top byte is the
    // opacity, 0x99, 0xCC and 0xFF for the beads, over one shared colour. At count 10 the trail
    // runs 206, 207 and on to 196, which shows it wrapping round the ring.
    const Drawn expected[] = {{195, 0x88F08008u, true},
                              {206, 0x99F08008u, true},
                              {207, 0xCCF08008u, true},
                              {196, 0xFFF08008u, true}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[i].frame, expected[i].frame) << i;
        EXPECT_EQ(drawn[i].colour, expected[i].colour) << i;
        EXPECT_TRUE(drawn[i].blended) << i;
    }
    EXPECT_FALSE(handler.graphics.IsTextureBlendEnabled()) << "blending is off again";
}

TEST(ScreenPaint, TheAvatarIsTheDownloadAnimationTheDefaultPictureOrTheImage)
{
    PaintFrameHandler handler{kPaintFrames};
    PlainScreen screen(&handler);
    lumora::CGLImage empty;
    // One byte that is no picture still makes an image that counts as not empty, and it is drawn
    // at 64 by 64.
    char notAPicture[] = "x";
    lumora::CGLImage picture(notAPicture, 1);
    struct Case
    {
        const char* name;
        lumora::CGLImage* image;
        int frameCount;
        int size;
        int frame; // -1: the image itself
        std::vector<std::string> scales;
    };
    // A null image means the download is still running, while an image without data gets the
    // default picture, frame 224. Size 97 over the image's 64 gives the factor 97 / 64 = 1.515625,
    // scaled about the point 20, 30. Size 0 opens no scaling at all.
    const Case cases[] = {
        {"downloading", nullptr, 13, 0, 232 + 5, {}},
        {"empty picture", &empty, 0, 0, 224, {}},
        {"scaled image", &picture, 0, 97, -1, {"1.515625 1.515625 20 30", "end"}},
        {"no size: unscaled", &picture, 0, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler serves all the cases, so its records are emptied first; otherwise index 0
        // would still show the first case's draw.
        handler.graphics.drawn.clear();
        handler.graphics.regions.clear();
        handler.graphics.scales.clear();
        LumoraState::m_frameCount = c.frameCount;
        screen.PaintAvatar(c.image, 20, 30, c.size, c.size);
        ASSERT_EQ(handler.graphics.regions.size(), 1u);
        if (c.frame >= 0) {
            EXPECT_EQ(handler.graphics.drawn[0].frame, c.frame);
        } else {
            const test::DrawnRegion& region = handler.graphics.regions[0];
            EXPECT_EQ(region.image, &picture);
            EXPECT_EQ(region.w, 64);
            EXPECT_EQ(region.h, 64);
            EXPECT_EQ(region.transform, 1);
        }
        // The closing "end" matters as much as the factor: without it the scaling would carry over
        // to whatever is painted next.
        EXPECT_EQ(handler.graphics.scales, c.scales);
    }
}

} // namespace
