/*
 * Checks how the mode list sorts, drops duplicates and answers lookups, including those on an
 * empty list or with a bad index. Tests add modes out of order and compare the whole list by
 * position, so a missing, extra or misplaced entry fails. The desktop mode is set and read apart
 * from the listed ones.
 */
#include "video/CVideoModeList.h"

#include <gtest/gtest.h>

namespace {

using vuz::s32;
using vuz::core::dimension2d;
using vuz::video::CVideoModeList;

struct Mode
{
    s32 width;
    s32 height;
    s32 depth;
};

// A wrong count ends this helper at the ASSERT, before any mode is compared; the calling test
// itself carries on.
void expectModes(const CVideoModeList& list, std::initializer_list<Mode> modes)
{
    ASSERT_EQ(list.getVideoModeCount(), static_cast<s32>(modes.size()));
    s32 i = 0;
    for (const Mode& m : modes) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.getVideoModeResolution(i), dimension2d<s32>(m.width, m.height));
        EXPECT_EQ(list.getVideoModeDepth(i), m.depth);
        ++i;
    }
}

TEST(VideoModeList, NewListIsEmptyWithAZeroDesktop)
{
    CVideoModeList list;
    EXPECT_EQ(list.getVideoModeCount(), 0);
    EXPECT_EQ(list.getDesktopResolution(), dimension2d<s32>(0, 0));
    EXPECT_EQ(list.getDesktopDepth(), 0);
    EXPECT_EQ(list.getVideoModeResolution(0), dimension2d<s32>(0, 0));
    EXPECT_EQ(list.getVideoModeDepth(0), 0);
}

TEST(VideoModeList, DuplicateModeIsIgnoredAndListStaysSorted)
{
    CVideoModeList list;
    list.addMode(dimension2d<s32>(640, 480), 16);
    list.addMode(dimension2d<s32>(320, 240), 32);
    list.addMode(dimension2d<s32>(640, 480), 16);
    expectModes(list, {{320, 240, 32}, {640, 480, 16}});
}

TEST(VideoModeList, SortsByWidthThenHeightThenDepth)
{
    CVideoModeList list;
    list.addMode(dimension2d<s32>(640, 480), 32);
    list.addMode(dimension2d<s32>(640, 400), 32);
    list.addMode(dimension2d<s32>(640, 480), 16);
    // Width outranks area: 800x200 has fewer pixels than 640x400 yet must come last.
    list.addMode(dimension2d<s32>(800, 200), 8);
    list.addMode(dimension2d<s32>(320, 480), 32);
    list.addMode(dimension2d<s32>(640, 480), 24);
    // Repeats an earlier mode, so seven adds leave six entries; 640x480 stays three times because
    // its depths differ.
    list.addMode(dimension2d<s32>(640, 400), 32);
    expectModes(list, {{320, 480, 32}, {640, 400, 32}, {640, 480, 16}, {640, 480, 24}, {640, 480, 32}, {800, 200, 8}});
}

TEST(VideoModeList, IndexOutsideTheListGivesZeroes)
{
    CVideoModeList list;
    list.addMode(dimension2d<s32>(320, 480), 32);
    list.addMode(dimension2d<s32>(480, 320), 16);
    // With two modes stored, this tries 2, 3, -1 and -1000; no stored value is zero, so zeroes
    // cannot come from a real entry.
    for (s32 index : {list.getVideoModeCount(), list.getVideoModeCount() + 1, -1, -1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(list.getVideoModeResolution(index), dimension2d<s32>(0, 0));
        EXPECT_EQ(list.getVideoModeDepth(index), 0);
    }
}

TEST(VideoModeList, DesktopModeIsReportedAsSet)
{
    CVideoModeList list;
    list.setDesktop(24, dimension2d<s32>(1920, 1080));
    // Reads through the interface type; the count must stay 0 because setting the desktop adds no
    // mode.
    const vuz::video::IVideoModeList& modes = list;
    EXPECT_EQ(modes.getDesktopResolution(), dimension2d<s32>(1920, 1080));
    EXPECT_EQ(modes.getDesktopDepth(), 24);
    EXPECT_EQ(modes.getVideoModeCount(), 0);
}

} // namespace
