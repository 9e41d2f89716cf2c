// What the avatar picker paints: the delete badge on own pictures only, the
// marks of pictures being checked or refused, the page dots and arrows; and
// the profile's passwords as stars.

#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/screens/AvatarPicker.h"
#include "client/screens/LumoraState.h"
#include "client/screens/LumoraStateProfile.h"

#include "online/client/graphics/RecordingGraphics.h"
#include "online/client/graphics/UiSpriteFixture.h"
#include "online/client/screens/FrameHandler.h"

#include "services/korvo/KorvoUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const int kFrames = 300;

using FrameHandler = test::FrameHandler<>;
using test::PlainScreen;

// The screen member is built before SetUp runs, so the shared user component exists by the time
// the replies are handed to it.
class ProfilePickerPaint : public testing::Test
{
protected:
    void SetUp() override
    {
        lumora::KorvoUser* user = LumoraState::m_gl_user;
        ASSERT_NE(user, nullptr);
        user->RegisterObserver(nullptr);
        // The current avatar "7"; "9" is being checked and "10" was refused.
        const std::string profile = "f|81|r|s|x|1001|x|bob|x|b@example.com|x|1|x|DE|x|7|x|0";
        user->TakeReply(profile.c_str(), static_cast<int>(profile.size()));
        const std::string list = "f|103|r|s|s1^1:00^0|7^0^0|8^0^0|9^0^1|10^0^2";
        // The last value of each entry is the picture's state. Cell 0 stands for no avatar, so
        // entry i is shown in cell i + 1: "7" in cell 2, "10" in cell 5.
        user->TakeReply(list.c_str(), static_cast<int>(list.size()));
        picker.SetUpGrid(user->getNumberAvatarList());
        // The badges tremble with this shared counter, so it starts at 0 to make their places
        // predictable.
        LumoraState::m_frameCount = 0;
    }

    FrameHandler handler{kFrames};
    // Takes the handler's address, so it has to be declared after it.
    PlainScreen screen{&handler};
    AvatarPicker picker;
};

TEST_F(ProfilePickerPaint, InDeleteModeOnlyOwnPicturesOtherThanTheCurrentOneWearTheBadge)
{
    picker.SetDeleteMode(true);
    picker.Paint(screen, nullptr, "bob");
    // Cells 3, 4 and 5 ("8", "9", "10"), trembling by ((i + frame) mod 4) / 2
    // across and (i + frame) mod 2 down.
    const std::vector<std::pair<int, int>> badges = {{picker.CellX(3) - 8 + 1, picker.CellY(3) - 8 + 1},
                                                     {picker.CellX(4) - 8, picker.CellY(4) - 8},
                                                     {picker.CellX(5) - 8, picker.CellY(5) - 8 + 1}};
    // At frame 0, cell 3 shifts by 1 both ways, cell 4 by nothing and cell 5 by 1 down only. The
    // exact comparison also shows that cells 1 and 2, the stock picture and the current one, have
    // no badge.
    EXPECT_EQ(handler.placesOf(240), badges);
    EXPECT_EQ(handler.placesOf(278).size(), 1u) << "the mark of the picture being checked";
    EXPECT_EQ(handler.placesOf(277).size(), 1u) << "the mark of the refused picture";

    // Forgets the first painting, so the counts below belong to the second alone.
    handler.graphics.regions.clear();
    picker.SetDeleteMode(false);
    picker.Paint(screen, nullptr, "bob");
    EXPECT_TRUE(handler.placesOf(240).empty());
    EXPECT_EQ(handler.placesOf(278).size(), 1u);
    EXPECT_EQ(handler.placesOf(3).size(), 1u) << "cell 0, no avatar";
}

TEST_F(ProfilePickerPaint, OnePageHasOneLitDotAndNoArrowsAndMorePagesShowTheWayOn)
{
    // Five listed avatars and the cell for none make six cells, which fit on one page.
    picker.Paint(screen, nullptr, "bob");
    EXPECT_EQ(handler.placesOf(13), (std::vector<std::pair<int, int>>{{235, 255}}));
    EXPECT_TRUE(handler.placesOf(12).empty());
    for (int arrow : {4, 5, 6, 7})
        EXPECT_TRUE(handler.placesOf(arrow).empty()) << arrow;

    handler.graphics.regions.clear();
    // Ten avatars make eleven cells and so a second page. The layout follows the number passed
    // here, although the account still lists five.
    picker.SetUpGrid(10);
    picker.Paint(screen, nullptr, "bob");
    // Dots lie 15 pixels apart, and a second one moves the first from 235 to 228 to keep the row
    // centred.
    EXPECT_EQ(handler.placesOf(13), (std::vector<std::pair<int, int>>{{228, 255}}));
    EXPECT_EQ(handler.placesOf(12), (std::vector<std::pair<int, int>>{{243, 255}}));
    EXPECT_EQ(handler.placesOf(6).size(), 1u) << "the right arrow";
    EXPECT_TRUE(handler.placesOf(4).empty()) << "no left arrow on page 0";
}

TEST(ProfilePagePaint, PasswordsAreShownAsOneStarPerCharacter)
{
    struct Case
    {
        const char* text;
        int room;
        const char* shown;
    };
    // Stars count characters, not bytes: the accented word has five bytes but three stars. The
    // room includes the terminator, so seventeen letters in 16 give fifteen stars, and a room of 1
    // leaves only the empty text.
    for (const Case& c : {Case{"", 16, ""}, Case{"pw", 16, "**"}, Case{"\xC3\xA9t\xC3\xA9", 16, "***"},
                          Case{"abcdefghijklmnopq", 16, "***************"}, Case{"abc", 1, ""}}) {
        SCOPED_TRACE(c.text);
        char out[32];
        // The limit under test is the room passed in; the buffer itself is larger than any of
        // them.
        LumoraStateProfile::Masked(c.text, out, c.room);
        EXPECT_STREQ(out, c.shown);
    }
}

} // namespace
