// The lightning in a stormy sky: six still bolts, flashes in bursts of one
// long-awaited flash and ten quick ones, the fades, the pairs of pattern 2
// and the blue tints.

#include "ai/framework/Lightning.h"

#include "common/draw2d/AnimObject2D.h"
#include "utility/Math.h"

#include "game/common/draw2d/SpritePaintFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// `anims` animations, animation a showing frame a: a bolt 40 x 200 centred
// on its position.
contentgen::SpriteData boltSprite(int anims)
{
    contentgen::SpriteData s;
    s.Images = {{"bolt.png", 64, 256}};
    for (int a = 0; a < anims; ++a) {
        s.Modules.push_back(test::spriteModule(0, 40, 200));
        contentgen::SpriteFrame frame;
        frame.FModules = {{static_cast<std::uint16_t>(a), -20, -100, 0}};
        s.Frames.push_back(frame);
        contentgen::fitFrameBox(s, static_cast<std::size_t>(a));
        contentgen::SpriteAnim anim;
        anim.AFrames = {{static_cast<std::uint16_t>(a), 3, 0, 0, 0}};
        s.Anims.push_back(anim);
    }
    return s;
}

class LightningFlash : public test::SpritePaintTest
{
protected:
    void SetUp() override
    {
        SpritePaintTest::SetUp();
        // A bolt deleted drops the sprite from the registry: the next load
        // reads the file again, with its sheet.
        addTexture("data/2d/lv_thron/bolt.png");
        resetTiming();
        Math::ResetRandom();
    }

    void TearDown() override
    {
        resetTiming();
        SpritePaintTest::TearDown();
    }

    // The timing every lightning starts with.
    static void resetTiming()
    {
        Lightning::FLASH_TIME_INTERVAL = 200;
        Lightning::SetFlashTime(100);
    }

    void useSprite(int anims) { loadSprite(boltSprite(anims), Lightning::SPRITE); }

    static bool allDark(const Lightning& lightning)
    {
        for (int k = 0; k < Lightning::BOLT_COUNT; ++k)
            if (lightning.IsVisible(k))
                return false;
        return true;
    }

    static bool anyLit(const Lightning& lightning)
    {
        for (int k = 0; k < Lightning::BOLT_COUNT; ++k)
            if (lightning.IsVisible(k) && (lightning.m_color[k].toA8R8G8B8() & 0x00FFFFFFu) != 0)
                return true;
        return false;
    }

    // The vertex colours of the quads the lightning draws in a world pass.
    std::vector<vuz::u32> drawnColours(Lightning& lightning)
    {
        const std::size_t first = Driver->Calls.size();
        Gfx->Start2DRender(0.0f, 0.0f);
        lightning.Draw();
        Gfx->End2DRender();
        std::vector<vuz::u32> colours;
        for (std::size_t i = first; i < Driver->Calls.size(); ++i)
            if (Driver->Calls[i].what == "list" && Driver->Calls[i].vertices.size() == 4)
                colours.push_back(Driver->Calls[i].vertices[0].Color.toA8R8G8B8());
        return colours;
    }
};

TEST_F(LightningFlash, InitLoadsSixStillBoltsOrFails)
{
    {
        Lightning lightning;
        EXPECT_FALSE(lightning.Init()) << "no sprite";
        lightning.Update(50.0f);
        lightning.Draw();
    }
    useSprite(5);
    {
        Lightning lightning;
        EXPECT_FALSE(lightning.Init()) << "a bolt without its animation";
        lightning.Update(50.0f);
        lightning.Play();
        lightning.Draw();
    }
    useSprite(6);
    Lightning lightning;
    ASSERT_TRUE(lightning.Init());
    EXPECT_EQ(lightning.m_burstLeft, 0);
    for (int k = 0; k < Lightning::BOLT_COUNT; ++k) {
        const AnimObject2D* bolt = lightning.m_bolts[k];
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->m_curAnim, k);
        EXPECT_FALSE(bolt->m_playing) << "shows its first frame";
        EXPECT_LT(bolt->m_loops, 0);
        EXPECT_TRUE(bolt->m_visible);
        EXPECT_EQ(bolt->m_pos, vuz::core::vector3df(0.0f, 0.0f, 0.0f)) << "at the screen's centre";
    }
    lightning.Release();
    EXPECT_EQ(lightning.m_bolts[0], nullptr);
}

// The first flash keeps the start-up timing: a 200 ms wait, then 100 ms with
// fades of 20 ms in and out, in the palette's first blue.
TEST_F(LightningFlash, AHundredMillisecondFlashIsFullAtTwentyAndDarkAtAHundred)
{
    useSprite(6);
    Lightning lightning;
    ASSERT_TRUE(lightning.Init());
    for (int frame = 0; frame < 19; ++frame) {
        lightning.Update(10.0f);
        ASSERT_FALSE(anyLit(lightning)) << "still waiting after " << (frame + 1) * 10 << " ms";
    }
    const struct
    {
        unsigned flashMs;
        vuz::u32 colour;
        bool visible;
    } cases[] = {
        {10, 0x7F00497Fu, true}, // half way in: each channel of 0xFF0092FF halved, truncated
        {20, 0xFF0092FFu, true}, {50, 0xFF0092FFu, true}, {80, 0xFF0092FFu, true},
        {90, 0x7F00497Fu, true}, {100, 0x00000000u, false},
    };
    unsigned flashMs = 0;
    for (const auto& c : cases) {
        while (flashMs < c.flashMs) {
            lightning.Update(10.0f);
            flashMs += 10;
        }
        for (int k = 0; k < Lightning::BOLT_COUNT; ++k) {
            EXPECT_EQ(lightning.m_color[k].toA8R8G8B8(), c.colour) << c.flashMs << " ms, bolt " << k;
            EXPECT_EQ(lightning.IsVisible(k), c.visible) << c.flashMs << " ms, bolt " << k;
        }
    }
    lightning.Update(10.0f);
    EXPECT_EQ(lightning.m_burstLeft, Lightning::BURST_FLASHES) << "the first burst begins the frame after";
}

TEST_F(LightningFlash, EachBoltIsTintedByItsPaletteEntry)
{
    useSprite(6);
    Lightning lightning;
    ASSERT_TRUE(lightning.Init());
    for (int k = 0; k < Lightning::BOLT_COUNT; ++k)
        lightning.m_colorIndex[k] = k % Lightning::PALETTE_SIZE;
    for (int frame = 0; frame < 25; ++frame) // 50 ms into the flash
        lightning.Update(10.0f);
    const vuz::u32 expected[] = {0xFF0092FFu, 0xFF0049FFu, 0xFF0000E5u, 0xFF0092FFu, 0xFF0049FFu, 0xFF0000E5u};
    for (int k = 0; k < Lightning::BOLT_COUNT; ++k)
        EXPECT_EQ(lightning.m_color[k].toA8R8G8B8(), expected[k]) << k;
    EXPECT_EQ(drawnColours(lightning), std::vector<vuz::u32>(std::begin(expected), std::end(expected)));

    lightning.m_bolts[3]->m_visible = false;
    EXPECT_EQ(drawnColours(lightning),
              std::vector<vuz::u32>({expected[0], expected[1], expected[2], expected[4], expected[5]}))
        << "an invisible bolt draws nothing";
}

// Flashes in bursts: one that waits 1000 to 2999 ms and lasts 100 to 299 ms,
// then ten that start the frame after the one before ends and last 100 to
// 199 ms, then a new pause.
TEST_F(LightningFlash, BurstsAreOneLongAwaitedFlashThenTenQuickOnes)
{
    useSprite(6);
    Lightning lightning;
    ASSERT_TRUE(lightning.Init());
    const unsigned frameMs = 10;
    struct Flash
    {
        int start;
        int firstLit = -1;
        int end = -1;
        unsigned interval;
        unsigned total;
        int burstLeft;
    };
    std::vector<Flash> flashes;
    int lastDark = -1;
    for (int frame = 0; frame < 2500 && flashes.size() < 30; ++frame) {
        const bool starts = allDark(lightning);
        lightning.Update(static_cast<float>(frameMs));
        if (starts) {
            Flash flash;
            flash.start = frame;
            flash.interval = Lightning::FLASH_TIME_INTERVAL;
            flash.total = Lightning::FLASH_TIME_TOTAL;
            flash.burstLeft = lightning.m_burstLeft;
            ASSERT_EQ(frame, lastDark + 1) << "flash " << flashes.size() << " starts the frame after the last ends";
            flashes.push_back(flash);
        }
        const bool dark = allDark(lightning);
        if (dark)
            lastDark = frame;
        if (flashes.empty())
            continue;
        if (anyLit(lightning) && flashes.back().firstLit < 0)
            flashes.back().firstLit = frame;
        if (dark) {
            flashes.back().end = frame;
        } else {
            EXPECT_EQ(Lightning::FLASH_TIME_FADE_IN, Lightning::FLASH_TIME_TOTAL / 5);
            EXPECT_EQ(Lightning::FLASH_TIME_FADE_OUT, Lightning::FLASH_TIME_TOTAL / 5);
        }
    }
    ASSERT_GE(flashes.size(), 23u) << "two bursts and the start of a third";
    for (std::size_t n = 0; n < flashes.size(); ++n) {
        const Flash& f = flashes[n];
        if (f.end < 0)
            break;
        const bool opensBurst = n % 11 == 0;
        EXPECT_EQ(f.burstLeft, opensBurst ? 10 : 10 - static_cast<int>(n % 11)) << "flash " << n;
        if (opensBurst) {
            EXPECT_GE(f.interval, 1000u) << n;
            EXPECT_LE(f.interval, 2999u) << n;
            EXPECT_GE(f.total, 100u) << n;
            EXPECT_LE(f.total, 299u) << n;
        } else {
            EXPECT_EQ(f.interval, 0u) << n;
            EXPECT_GE(f.total, 100u) << n;
            EXPECT_LE(f.total, 199u) << n;
        }
        // Lit in the frame its wait is over, which also counts as the
        // flash's first frame; dark once its length (and a second bolt's
        // delay of up to 19 ms) has gone by.
        const int waitFrames = f.interval == 0 ? 0 : static_cast<int>((f.interval + frameMs - 1) / frameMs) - 1;
        EXPECT_EQ(f.firstLit, f.start + waitFrames) << "flash " << n;
        const int lasted = (f.end - f.start + 1) * static_cast<int>(frameMs);
        EXPECT_GE(lasted, static_cast<int>(f.interval + f.total - frameMs)) << "flash " << n;
        EXPECT_LE(lasted, static_cast<int>(f.interval + f.total + 19 + 3 * frameMs)) << "flash " << n;
    }
}

// How Play used a pair of bolts.
enum PairUse
{
    UNUSED,
    FIRST_ALONE,
    SECOND_ALONE,
    BOTH,
};

PairUse pairUse(const Lightning& lightning, int p)
{
    const bool first = lightning.IsVisible(2 * p);
    const bool second = lightning.IsVisible(2 * p + 1) || lightning.m_delay[2 * p + 1] > 0;
    if (first && second)
        return BOTH;
    if (first)
        return FIRST_ALONE;
    return second ? SECOND_ALONE : UNUSED;
}

// Each flash shows one to three pairs in one pattern: the first bolts in
// two darker shades, the second bolts likewise, or both bolts of a pair at
// one place, the second up to 19 ms later and one shade darker.
TEST_F(LightningFlash, AFlashShowsOneToThreePairsInOnePattern)
{
    useSprite(6);
    Lightning lightning;
    ASSERT_TRUE(lightning.Init());
    int seen[4] = {};
    int pairsAtOnce = 0;
    for (int play = 0; play < 300; ++play) {
        lightning.Play();
        int used = 0;
        PairUse pattern = UNUSED;
        for (int p = 0; p < 3; ++p) {
            const PairUse use = pairUse(lightning, p);
            if (use == UNUSED)
                continue;
            ++used;
            EXPECT_TRUE(pattern == UNUSED || pattern == use) << "one pattern per flash, play " << play;
            pattern = use;
            const int shown = use == SECOND_ALONE ? 2 * p + 1 : 2 * p;
            const vuz::core::vector3df at = lightning.m_bolts[shown]->m_pos;
            EXPECT_GE(at.X, -640.0f);
            EXPECT_LT(at.X, 640.0f);
            EXPECT_GE(at.Y, -360.0f);
            EXPECT_LT(at.Y, 360.0f);
            EXPECT_EQ(lightning.m_delay[shown], 0);
            if (use != BOTH) {
                EXPECT_GE(lightning.m_colorIndex[shown], 1) << play;
                EXPECT_LE(lightning.m_colorIndex[shown], 2) << play;
                continue;
            }
            const int second = 2 * p + 1;
            EXPECT_EQ(lightning.m_bolts[second]->m_pos, at) << "at the same place, play " << play;
            EXPECT_LE(lightning.m_colorIndex[shown], 1) << play;
            EXPECT_EQ(lightning.m_colorIndex[second], lightning.m_colorIndex[shown] + 1) << "one shade darker";
            EXPECT_GE(lightning.m_delay[second], 0);
            EXPECT_LE(lightning.m_delay[second], 19);
            // A pair without delay shows both bolts at once.
            if (lightning.IsVisible(second))
                ++pairsAtOnce;
        }
        EXPECT_GE(used, 1) << play;
        EXPECT_LE(used, 3) << play;
        ++seen[pattern];
    }
    EXPECT_GT(seen[FIRST_ALONE], 0);
    EXPECT_GT(seen[SECOND_ALONE], 0);
    EXPECT_GT(seen[BOTH], 0);
    EXPECT_GT(pairsAtOnce, 0);
}

// The second bolt of a pattern-2 pair shows after its delay, at the first's
// place, and only then starts its own wait.
TEST_F(LightningFlash, ASecondBoltWaitsItsDelayBeforeItsOwnWaitBegins)
{
    useSprite(6);
    Lightning lightning;
    ASSERT_TRUE(lightning.Init());
    int pair = -1;
    for (int play = 0; play < 300 && pair < 0; ++play) {
        lightning.Play();
        for (int p = 0; p < 3 && pair < 0; ++p)
            if (lightning.IsVisible(2 * p) && lightning.m_delay[2 * p + 1] > 1)
                pair = p;
    }
    ASSERT_GE(pair, 0) << "a delayed pair within 300 flashes";
    const int first = 2 * pair;
    const int second = first + 1;
    const int delay = lightning.m_delay[second];
    Lightning::FLASH_TIME_INTERVAL = 1000; // both stay in their wait
    for (int ms = 1; ms <= delay + 5; ++ms) {
        lightning.Update(1.0f);
        EXPECT_EQ(lightning.IsVisible(second), ms >= delay) << ms << " ms of " << delay;
        EXPECT_EQ(lightning.m_waitTime[first], static_cast<unsigned>(ms));
        EXPECT_EQ(lightning.m_waitTime[second], static_cast<unsigned>(ms > delay ? ms - delay : 0)) << ms << " ms";
    }
    EXPECT_EQ(lightning.m_bolts[second]->m_pos, lightning.m_bolts[first]->m_pos);
}

} // namespace
