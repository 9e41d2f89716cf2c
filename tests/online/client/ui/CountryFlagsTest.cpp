// The generated flags as the client draws them: every country of the
// client's table has a flag of its own, filling its frame, and a code the
// table lacks gets the neutral flag, unlike any country's. The picture of
// them all at the friends list's half size is tests/output/online_flags.png.

#include "client/app/CLumora.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphicsGL.h"
#include "client/resource/CLumoraResFile.h"
#include "client/resource/CLumoraResourceManager.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/ui/CountryFlags.h"

#include "engine/video/GLESContext.h"
#include "online/client/graphics/SavedWindow.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using test::kWindowHeight;
using test::kWindowWidth;

namespace {

const int kFlagWidth = 78, kFlagHeight = 53;

// The logical 480 x 320 screen read back at once from the portrait window:
// logical (x, y) is window column 319 - y, GL row 479 - x.
class LogicalScreenCopy
{
public:
    LogicalScreenCopy() : m_pixels(std::size_t(kWindowWidth) * kWindowHeight * 4)
    {
        glReadPixels(0, 0, kWindowWidth, kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
    }
    const std::uint8_t* at(int x, int y) const
    {
        return &m_pixels[(std::size_t(479 - x) * kWindowWidth + std::size_t(319 - y)) * 4];
    }
    // The RGB of a box, row by row.
    std::vector<std::uint8_t> box(int left, int top, int w, int h) const
    {
        std::vector<std::uint8_t> out;
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x)
                out.insert(out.end(), at(x, y), at(x, y) + 3);
        return out;
    }

private:
    std::vector<std::uint8_t> m_pixels;
};

bool isClearColour(const std::uint8_t* rgb) { return rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 255; }

class GeneratedFlags : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(context.isCurrent()) << "the flags are drawn on a GL ES 1.1 context";
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        ASSERT_TRUE(fontPack.Open("lmo_font.pak"));
        ASSERT_TRUE(artPack.Open("lmo_res.pak"));
        client.GetResourceManager()->AddResFile(&fontPack);
        client.GetResourceManager()->AddResFile(&artPack);
    }
    void TearDown() override
    {
        client.GetResourceManager()->RemoveResFile(&fontPack);
        client.GetResourceManager()->RemoveResFile(&artPack);
        g_lmoResourcePath[0] = '\0';
    }

    void begin()
    {
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        g.BeginDraw2D(kWindowWidth, kWindowHeight);
        g.ResetClip();
    }

    test::GLESContext context{kWindowWidth, kWindowHeight};
    CLumora client{nullptr, nullptr, nullptr, 0, nullptr, false};
    lumora::CLumoraResFile fontPack, artPack;
    lumora::CLumoraGraphicsGL g;
};

} // namespace

TEST_F(GeneratedFlags, EveryCountryHasItsOwnWholeFlagAndAnUnknownCodeTheNeutralOne)
{
    CLumoraASprite flags("flag", nullptr, 1, false);
    ASSERT_FALSE(flags.IsEmpty());
    // The table's codes as the friends list and the profile name them, and
    // codes the table lacks.
    std::vector<std::string> codes;
    for (int i = 1; i <= lumora::CountryFlags::COUNT; ++i)
        codes.push_back(lumora::CountryFlags::Code(i));
    const char* const unknown[] = {"XX", "us", "", "DEU"};
    for (const char* code : unknown)
        codes.push_back(code);
    EXPECT_EQ(lumora::CountryFlags::Frame(nullptr), lumora::CountryFlags::NEUTRAL_FRAME);

    // Drawn full size, 30 to a screen.
    std::map<std::string, std::vector<std::uint8_t>> pictures;
    const int perRow = 6, perScreen = 30;
    for (std::size_t first = 0; first < codes.size(); first += perScreen) {
        begin();
        for (std::size_t i = first; i < codes.size() && i < first + perScreen; ++i) {
            const int cell = int(i - first);
            flags.PaintFrame(&g, lumora::CountryFlags::Frame(codes[i].c_str()), (cell % perRow) * 80,
                             (cell / perRow) * 62, 0);
        }
        g.EndDraw2D();
        const LogicalScreenCopy screen;
        for (std::size_t i = first; i < codes.size() && i < first + perScreen; ++i) {
            const int cell = int(i - first);
            pictures[codes[i]] = screen.box((cell % perRow) * 80, (cell / perRow) * 62, kFlagWidth, kFlagHeight);
        }
    }

    for (const auto& [code, picture] : pictures) {
        int uncovered = 0;
        for (std::size_t p = 0; p < picture.size(); p += 3)
            uncovered += isClearColour(&picture[p]);
        EXPECT_EQ(uncovered, 0) << "the flag of '" << code << "' fills its frame";
    }
    std::map<std::vector<std::uint8_t>, std::string> owners;
    for (int i = 1; i <= lumora::CountryFlags::COUNT; ++i) {
        const std::string code = lumora::CountryFlags::Code(i);
        const std::vector<std::uint8_t>& picture = pictures[code];
        const auto [other, own] = owners.emplace(picture, code);
        EXPECT_TRUE(own) << code << " shows the flag of " << other->second;
    }
    for (const char* code : unknown) {
        EXPECT_EQ(pictures[code], pictures["XX"]) << "'" << code << "' shows the neutral flag";
        EXPECT_EQ(owners.count(pictures[code]), 0u) << "'" << code << "' shows " << owners[pictures[code]] << "'s flag";
    }

    // The picture: the neutral flag and the table's in eight columns at the
    // friends list's half size, each with its code.
    CLumoraFont font;
    font.Load("font10", "font");
    begin();
    for (int frame = 0; frame <= lumora::CountryFlags::COUNT; ++frame) {
        const int x = 2 + (frame % 8) * 60, y = 2 + (frame / 8) * 29;
        g.BeginScale(0.5f, 0.5f, x, y);
        flags.PaintFrame(&g, frame, x, y, 0);
        g.EndScale();
        font.DrawString(&g, frame ? lumora::CountryFlags::Code(frame) : "--", x + 42, y + 4, 20);
    }
    g.EndDraw2D();
    test::saveWindow(VUZ_TEST_OUTPUT_DIR "/online_flags.png");
}
