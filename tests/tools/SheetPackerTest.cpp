// Sheet packing: every picture gets a place of its own size inside a sheet
// with power-of-two sides, ringed by its gutter and apart from every other;
// the smallest such sheet is chosen, and what cannot fit is refused.

#include "contentgen/SheetPacker.h"

#include <gtest/gtest.h>

using namespace contentgen;

namespace {

bool powerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

void expectSoundLayout(const std::vector<std::pair<int, int>>& sizes, int gutter, const SheetLayout& layout)
{
    EXPECT_TRUE(powerOfTwo(layout.Width)) << layout.Width;
    EXPECT_TRUE(powerOfTwo(layout.Height)) << layout.Height;
    ASSERT_EQ(layout.Places.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const PixelRect& a = layout.Places[i];
        EXPECT_EQ(a.Width, sizes[i].first) << i;
        EXPECT_EQ(a.Height, sizes[i].second) << i;
        EXPECT_GE(a.X, gutter) << i;
        EXPECT_GE(a.Y, gutter) << i;
        EXPECT_LE(a.X + a.Width + gutter, layout.Width) << i;
        EXPECT_LE(a.Y + a.Height + gutter, layout.Height) << i;
        for (std::size_t j = 0; j < i; ++j) {
            const PixelRect& b = layout.Places[j];
            // Each with its own gutter: the rings may touch, the pictures keep 2 x gutter apart.
            const bool apart = a.X + a.Width + 2 * gutter <= b.X || b.X + b.Width + 2 * gutter <= a.X
                || a.Y + a.Height + 2 * gutter <= b.Y || b.Y + b.Height + 2 * gutter <= a.Y;
            EXPECT_TRUE(apart) << "pictures " << j << " and " << i;
        }
    }
}

TEST(SheetPacker, EveryPictureGetsItsOwnPlaceInAPowerOfTwoSheet)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> sizes;
        int gutter;
        int width, height; // the sheet expected
    };
    std::vector<std::pair<int, int>> letters;
    for (int i = 0; i < 300; ++i)
        letters.emplace_back(8 + (i * 7) % 13, 14 + (i * 5) % 9);
    const Case cases[] = {
        {"one picture", {{10, 10}}, 1, 16, 16},
        {"four that fill 64 x 64 exactly with their gutters", {{30, 30}, {30, 30}, {30, 30}, {30, 30}}, 1, 64, 64},
        {"a long thin one sets the width", {{100, 4}, {4, 4}}, 0, 128, 16},
        {"without gutters pictures may touch", {{16, 16}, {16, 16}, {16, 16}, {16, 16}}, 0, 32, 32},
        {"letters of many sizes", letters, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetLayout layout;
        ASSERT_TRUE(packSheet(c.sizes, c.gutter, 2048, layout));
        expectSoundLayout(c.sizes, c.gutter, layout);
        if (c.width) {
            EXPECT_EQ(layout.Width, c.width);
            EXPECT_EQ(layout.Height, c.height);
        }
    }
}

TEST(SheetPacker, TheSheetIsNoLargerThanItNeedsToBeAndSquareWhenAreasTie)
{
    // 64 pictures of 14 x 14 with a gutter of 1 are 16 x 16 cells: 128 x 128
    // holds them all; 256 x 64 or 64 x 256 would too, at the same area.
    std::vector<std::pair<int, int>> sizes(64, {14, 14});
    SheetLayout layout;
    ASSERT_TRUE(packSheet(sizes, 1, 2048, layout));
    EXPECT_EQ(layout.Width, 128);
    EXPECT_EQ(layout.Height, 128);
    expectSoundLayout(sizes, 1, layout);
}

TEST(SheetPacker, WhatCannotFitTheLargestSheetIsRefused)
{
    SheetLayout layout;
    EXPECT_FALSE(packSheet({{300, 10}}, 1, 256, layout));
    EXPECT_FALSE(packSheet({{10, 255}}, 1, 256, layout)) << "the gutter needs room too";
    EXPECT_FALSE(packSheet(std::vector<std::pair<int, int>>(5, {128, 128}), 0, 256, layout));
    EXPECT_TRUE(packSheet(std::vector<std::pair<int, int>>(4, {128, 128}), 0, 256, layout));
}

} // namespace
