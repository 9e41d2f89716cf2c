/*
 * Checks how a sprite bank turns a sprite number and a time into one image call on the driver, and
 * how it shares ownership of its textures. Drawing picks a frame from the elapsed time, and that
 * frame names a texture and a rectangle by index; the recording driver keeps the resulting call
 * for the tests to read. The first fixture sets up such a chain, the second tests the texture list
 * alone and needs no driver. Reference counts and destruction flags show when the bank takes and
 * gives up its textures.
 */
#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/TestTexture.h"

#include "gui/CGUISpriteBank.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace vuz;
using gui::CGUISpriteBank;
using gui::SGUIFrameRef;
using gui::SGUISprite;
using test::DriverCall;
using test::RecordingVideoDriver;
using test::TestTexture;
using video::SColor;

// A bank on the recording driver with one texture and one sprite of four
// frames, 100 ms each; frame k uses rectangle k, (k*10, 0, k*10 + k + 1, 5),
// so the drawn source rectangle tells the frame.
class SpriteBank : public testing::Test
{
protected:
    // After this the bank and the fixture both hold the texture and the driver, which is why
    // TearDown drops all three objects.
    void SetUp() override
    {
        Driver = new RecordingVideoDriver();
        Bank = new CGUISpriteBank(nullptr, Driver);
        Texture = new TestTexture("strip", {64, 16});
        Bank->addTexture(Texture);
        SGUISprite sprite;
        sprite.FrameTime = 100;
        for (u32 k = 0; k < 4; ++k) {
            // Frame 2, for example, gets (20, 0, 23, 5). The left edges are 10 apart, which
            // drawnFrame relies on.
            const s32 left = static_cast<s32>(k) * 10;
            Bank->getPositions().push_back(core::rect<s32>(left, 0, left + static_cast<s32>(k) + 1, 5));
            sprite.Frames.push_back(SGUIFrameRef{0, k});
        }
        Bank->getSprites().push_back(sprite);
    }
    void TearDown() override
    {
        Bank->drop();
        Texture->drop();
        Driver->drop();
    }

    // The frame the single image call drew, or -1 when nothing was drawn.
    int drawnFrame(u32 sprite, u32 start, u32 now, bool loop)
    {
        // Earlier calls must go first, or they would be counted as part of this draw.
        Driver->Calls.clear();
        Bank->draw2DSprite(sprite, {10, 20}, nullptr, SColor(0xFFFFFFFF), start, now, loop, false);
        const std::vector<DriverCall> images = Driver->callsOf("image");
        EXPECT_EQ(Driver->Calls.size(), images.size()) << Driver->sequence();
        // More than one image gives -2, a value no row expects, so a double draw cannot pass for a
        // frame or for nothing.
        if (images.size() != 1)
            return images.empty() ? -1 : -2;
        // A left edge of 30 means frame 3.
        return images[0].source.UpperLeftCorner.X / 10;
    }

    RecordingVideoDriver* Driver = nullptr;
    CGUISpriteBank* Bank = nullptr;
    TestTexture* Texture = nullptr;
};

TEST_F(SpriteBank, TheFrameFollowsTheTimeSinceTheStart)
{
    struct Case
    {
        u32 now;
        bool loop;
        int frame;
    };
    // At 1250 the elapsed 250 ms give frame 2. At 1450 the count is 4, past the last frame:
    // without looping it stays at 3, with looping 4 % 4 starts over at 0. The wrapped counts
    // behave alike: 42949672 % 4 is 0 and 42949671 % 4 is 3.
    const Case cases[] = {
        {1000, false, 0}, {1099, false, 0}, {1100, false, 1}, {1250, false, 2}, {1250, true, 2},
        {1399, true, 3},  {1450, false, 3}, {1450, true, 0},  {9000, false, 3}, {9000, true, 0},
        // Before the start the difference wraps: (2^32 - 1) / 100 = 42949672 frames, and
        // (2^32 - 100) / 100 = 42949671.
        {999, false, 3},  {999, true, 0},   {900, true, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawnFrame(0, 1000, c.now, c.loop), c.frame) << "at " << c.now << (c.loop ? " looped" : "");
}

TEST_F(SpriteBank, AFrameTimeOfZeroAlwaysDrawsTheFirstFrame)
{
    // There is no duration to divide by, so neither the time nor looping may move the sprite off
    // frame 0.
    Bank->getSprites()[0].FrameTime = 0;
    for (u32 now : {0u, 1000u, 1450u, 123456u})
        for (bool loop : {false, true})
            EXPECT_EQ(drawnFrame(0, 1000, now, loop), 0) << "at " << now;
}

TEST_F(SpriteBank, OneImageCallCarriesTextureSourceClipColourAndAlpha)
{
    // Becomes rectangle 4, after the four from the fixture.
    Bank->getPositions().push_back(core::rect<s32>(3, 4, 10, 9)); // 7 x 5
    SGUISprite small;
    small.Frames.push_back(SGUIFrameRef{0, 4});
    Bank->getSprites().push_back(small);
    const core::rect<s32> clip(90, 90, 120, 110);
    const SColor colour(200, 10, 20, 30);

    struct Case
    {
        bool center;
        const core::rect<s32>* clip;
        core::position2d<s32> at;
    };
    // Centring subtracts half the size in whole pixels: 100 - 7 / 2 = 97 and 100 - 5 / 2 = 98. The
    // uncentred case keeps the given position and passes no clip.
    for (const Case& c : {Case{true, &clip, {97, 98}}, Case{false, nullptr, {100, 100}}}) {
        Driver->Calls.clear();
        Bank->draw2DSprite(1, {100, 100}, c.clip, colour, 0, 0, false, c.center);
        // Asserted before the first call is read, since an empty list has no element 0.
        ASSERT_EQ(Driver->sequence(), "image");
        const DriverCall& call = Driver->Calls[0];
        EXPECT_EQ(call.texture, Texture);
        EXPECT_EQ(call.dest, core::rect<s32>(c.at.X, c.at.Y, c.at.X + 7, c.at.Y + 5));
        EXPECT_EQ(call.source, core::rect<s32>(3, 4, 10, 9));
        EXPECT_EQ(call.clipped, c.clip != nullptr);
        if (c.clip) {
            EXPECT_EQ(call.clip, clip);
        }
        EXPECT_EQ(call.leftUp, colour);
        EXPECT_EQ(call.rightDown, colour);
        EXPECT_TRUE(call.useAlpha);
    }
}

TEST_F(SpriteBank, CentringHalvesTowardZero)
{
    // A rectangle given right to left: width -7 moves the sprite 3 to the right.
    Bank->getPositions().push_back(core::rect<s32>(10, 0, 3, 5));
    SGUISprite mirrored;
    mirrored.Frames.push_back(SGUIFrameRef{0, 4});
    Bank->getSprites().push_back(mirrored);
    Bank->draw2DSprite(1, {100, 100}, nullptr, SColor(0xFFFFFFFF), 0, 0, false, true);
    ASSERT_EQ(Driver->sequence(), "image");
    // -7 / 2 is -3 in C++, so x becomes 100 + 3 = 103; rounding down would give 104. The height of
    // 5 moves y to 98.
    EXPECT_EQ(Driver->Calls[0].dest.UpperLeftCorner, core::position2d<s32>(103, 98));
}

TEST_F(SpriteBank, BadNumbersDrawNothing)
{
    // Sprite 1 has no frames; 2 points at a texture past the list; 3 at the
    // empty entry a null texture made; 4 at a rectangle past the list.
    Bank->addTexture(nullptr);
    Bank->getSprites().push_back(SGUISprite());
    // The order of these references makes them sprites 2, 3 and 4.
    for (SGUIFrameRef ref : {SGUIFrameRef{7, 0}, SGUIFrameRef{1, 0}, SGUIFrameRef{0, 4}}) {
        SGUISprite sprite;
        sprite.Frames.push_back(ref);
        Bank->getSprites().push_back(sprite);
    }
    // Sprite 5 is the first number past the list, and the largest u32 would wrap to 0 if one were
    // added to it.
    for (u32 sprite : {1u, 2u, 3u, 4u, 5u, std::numeric_limits<u32>::max()})
        EXPECT_EQ(drawnFrame(sprite, 0, 0, false), -1) << "sprite " << sprite;
    // A null texture still takes up an entry. Index 1 is that empty entry and index 2 is past the
    // end, yet both read as null.
    EXPECT_EQ(Bank->getTextureCount(), 2u);
    EXPECT_EQ(Bank->getTexture(1), nullptr);
    EXPECT_EQ(Bank->getTexture(2), nullptr);
}

TEST_F(SpriteBank, WithoutADriverNothingIsDrawn)
{
    CGUISpriteBank* bank = new CGUISpriteBank(nullptr, nullptr);
    bank->addTexture(Texture);
    bank->getPositions().push_back(core::rect<s32>(0, 0, 4, 4));
    // The sprite, texture and rectangle all exist, so the missing driver is the one reason for not
    // drawing.
    SGUISprite sprite;
    sprite.Frames.push_back(SGUIFrameRef{0, 0});
    bank->getSprites().push_back(sprite);
    bank->draw2DSprite(0, {0, 0}, nullptr, SColor(0xFFFFFFFF), 0, 0, false, false);
    bank->drop();
    EXPECT_TRUE(Driver->Calls.empty()) << Driver->sequence();
}

class SpriteBankTextures : public testing::Test
{
protected:
    void TearDown() override
    {
        if (Bank)
            Bank->drop();
    }
    // Made without a driver, since adding, replacing and reading textures does not use one.
    CGUISpriteBank* Bank = new CGUISpriteBank(nullptr, nullptr);
};

TEST_F(SpriteBankTextures, SettingAnIndexPastTheEndFillsTheGapWithEmptyEntries)
{
    TestTexture* texture = new TestTexture("three");
    // Setting index 3 in an empty list gives a count of 4, with indices 0 to 2 null.
    Bank->setTexture(3, texture);
    EXPECT_EQ(Bank->getTextureCount(), 4u);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(Bank->getTexture(i), nullptr) << i;
    EXPECT_EQ(Bank->getTexture(3), texture);
    EXPECT_EQ(Bank->getTexture(4), nullptr);
    // One reference is the test's, the other the bank's.
    EXPECT_EQ(texture->getReferenceCount(), 2);
    texture->drop();
}

TEST_F(SpriteBankTextures, TheLastIndexCannotBeHeldAndIsIgnored)
{
    TestTexture* texture = new TestTexture("far");
    // Holding this index would take a count one higher, which wraps to 0 in a u32. The list stays
    // empty and the bank takes no reference.
    Bank->setTexture(std::numeric_limits<u32>::max(), texture);
    EXPECT_EQ(Bank->getTextureCount(), 0u);
    EXPECT_EQ(texture->getReferenceCount(), 1);
    texture->drop();
}

TEST_F(SpriteBankTextures, ReplacingDropsTheOldTextureAndKeepsTheSameOne)
{
    // Each flag turns true when its texture is destroyed, which can be checked after the pointer
    // itself is no longer usable.
    bool firstGone = false, secondGone = false;
    TestTexture* first = new TestTexture("first", {}, video::ECF_A8R8G8B8, &firstGone);
    TestTexture* second = new TestTexture("second", {}, video::ECF_A8R8G8B8, &secondGone);
    Bank->addTexture(first);
    first->drop();
    // The bank's only reference: grabbing before dropping keeps it alive.
    Bank->setTexture(0, first);
    EXPECT_FALSE(firstGone);
    EXPECT_EQ(Bank->getTexture(0), first);

    Bank->setTexture(0, second);
    second->drop();
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(Bank->getTexture(0), second);
    // Null releases the texture but leaves its entry, so the count stays 1.
    Bank->setTexture(0, nullptr);
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(Bank->getTextureCount(), 1u);
}

TEST_F(SpriteBankTextures, TheBankHoldsItsTexturesAndDriverUntilItGoes)
{
    bool gone = false;
    TestTexture* texture = new TestTexture("held", {}, video::ECF_A8R8G8B8, &gone);
    RecordingVideoDriver* driver = new RecordingVideoDriver();
    CGUISpriteBank* bank = new CGUISpriteBank(nullptr, driver);
    EXPECT_EQ(driver->getReferenceCount(), 2);
    bank->addTexture(texture);
    // The empty entry also has to be got over when the bank is destroyed.
    bank->addTexture(nullptr);
    texture->drop();
    EXPECT_FALSE(gone);
    bank->drop();
    EXPECT_TRUE(gone);
    // The bank's reference is gone and the test's own remains, released on the next line.
    EXPECT_EQ(driver->getReferenceCount(), 1);
    driver->drop();
}

} // namespace
