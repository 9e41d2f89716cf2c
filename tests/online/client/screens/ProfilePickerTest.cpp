// The profile's picker grids without a service: their pages and dots, the
// swipe and its snap to a page, the arrows, a tapped cell's flight to the
// corner, and the avatar grid's delete mode and refused pictures.

#include "client/graphics/CGLImage.h"
#include "client/screens/AvatarPicker.h"
#include "client/screens/CountryPicker.h"
#include "client/text/Base64.h"

#include "online/client/app/TestClient.h"
#include "online/client/input/TouchEvents.h"
#include "online/services/KorvoStandin.h"

#include "services/korvo/KorvoUser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using test::touch;

// A frame as the client runs it: the picker's frame, then the touch.
void frame(PickerGrid& grid, int type = lumora::_event::TYPE_NONE, int x = 0, int y = 0)
{
    grid.Update();
    grid.HandleEvent(touch(type, x, y));
}

// Frames without a touch until the grid lies on its page with nothing
// flying or growing, at most 500.
void settle(PickerGrid& grid)
{
    for (int i = 0; i < 500; ++i) {
        if (grid.GetScroll() == -grid.GetPage() * grid.GetLayout().pageWidth && !grid.IsFlying() && !grid.IsGrowing())
            return;
        frame(grid);
    }
}

// A press at x, one held step per entry of `steps`, then the release where
// the finger is, with `still` frames without moving before it.
void drag(PickerGrid& grid, int x, int y, const std::vector<int>& steps, int still)
{
    frame(grid, lumora::_event::TYPE_PRESS, x, y);
    for (int step : steps) {
        x += step;
        frame(grid, lumora::_event::TYPE_HELD, x, y);
    }
    for (int i = 0; i < still; ++i)
        frame(grid, lumora::_event::TYPE_HELD, x, y);
    frame(grid, lumora::_event::TYPE_RELEASE, x, y);
}

void tapAt(PickerGrid& grid, int x, int y)
{
    frame(grid, lumora::_event::TYPE_PRESS, x, y);
    frame(grid, lumora::_event::TYPE_RELEASE, x, y);
}

void turnRight(PickerGrid& grid)
{
    tapAt(grid, PickerGrid::RIGHT_ARROW_X + 5, PickerGrid::ARROW_Y + 5);
    settle(grid);
}

TEST(ProfilePicker, AvatarPagesAndDotsFollowTheListLength)
{
    struct Case
    {
        int avatars, cells, pages, dotsX;
    };
    for (const Case& c : {Case{0, 1, 1, 235}, Case{9, 10, 1, 235}, Case{10, 11, 2, 228}, Case{19, 20, 2, 228},
                          Case{20, 21, 3, 220}}) {
        SCOPED_TRACE(c.avatars);
        AvatarPicker picker;
        picker.SetUpGrid(c.avatars);
        EXPECT_EQ(picker.GetLayout().items, c.cells);
        EXPECT_EQ(picker.GetLayout().pages, c.pages);
        EXPECT_EQ(picker.GetLayout().dotsX, c.dotsX);
        EXPECT_EQ(picker.GetPage(), 0);
        EXPECT_EQ(picker.GetScroll(), 0);
        EXPECT_EQ(picker.GetPicked(), -1);
    }
    // Cells: two rows, a page's columns, and a gap more per page.
    AvatarPicker picker;
    picker.SetUpGrid(12);
    EXPECT_EQ(picker.CellX(0), 60);
    EXPECT_EQ(picker.CellY(1), 101 + 66);
    EXPECT_EQ(picker.CellX(9), 60 + 4 * 76);
    EXPECT_EQ(picker.CellX(10), 60 + 5 * 76 + 20);
}

TEST(ProfilePicker, ADragTurnsThePageOnlyWhenFlickedOrPastHalfTheWidth)
{
    struct Case
    {
        const char* name;
        int startPage;
        std::vector<int> steps;
        int still;
        int page;
    };
    const std::vector<int> slowLeft(10, -10);
    const std::vector<int> farLeft(19, -10);
    const std::vector<int> flickLeft = {-4, -4, -4};
    const Case cases[] = {
        {"a slow drag under half the width springs back", 0, slowLeft, 3, 0},
        {"a slow drag past half the width turns the page", 0, farLeft, 3, 1},
        {"a quick flick of a few pixels turns the page", 0, flickLeft, 0, 1},
        {"a flick toward page 0 from page 1 turns back", 1, {4, 4, 4}, 0, 0},
        {"a flick to the right on page 0 stays", 0, {4, 4, 4}, 0, 0},
        {"a flick on the last page stays", 10, flickLeft, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountryPicker grid;
        grid.SetUpGrid(1);
        for (int i = 0; i < c.startPage; ++i)
            turnRight(grid);
        ASSERT_EQ(grid.GetPage(), c.startPage);
        drag(grid, 240, 150, c.steps, c.still);
        EXPECT_FALSE(grid.IsDragging());
        settle(grid);
        EXPECT_EQ(grid.GetPage(), c.page);
        EXPECT_EQ(grid.GetScroll(), -c.page * CountryPicker::PAGE_WIDTH);
        EXPECT_EQ(grid.GetPicked(), -1) << "a drag picks nothing";
    }
}

TEST(ProfilePicker, TheArrowsTurnOnlyFromAPageAtRest)
{
    CountryPicker grid;
    grid.SetUpGrid(1);
    const int leftX = PickerGrid::LEFT_ARROW_X + 5, rightX = PickerGrid::RIGHT_ARROW_X + 5;
    const int y = PickerGrid::ARROW_Y + 5;

    tapAt(grid, leftX, y);
    settle(grid);
    EXPECT_EQ(grid.GetPage(), 0) << "no page before the first";

    // Pressed, then slid off the arrow before the release.
    frame(grid, lumora::_event::TYPE_PRESS, rightX, y);
    frame(grid, lumora::_event::TYPE_HELD, rightX, y + 60);
    frame(grid, lumora::_event::TYPE_RELEASE, rightX, y + 60);
    settle(grid);
    EXPECT_EQ(grid.GetPage(), 0);

    // While the grid still moves toward page 1, neither arrow does anything.
    tapAt(grid, rightX, y);
    ASSERT_EQ(grid.GetPage(), 1);
    frame(grid);
    ASSERT_FALSE(grid.IsResting());
    tapAt(grid, leftX, y);
    tapAt(grid, rightX, y);
    EXPECT_EQ(grid.GetPage(), 1);
    settle(grid);
    EXPECT_EQ(grid.GetScroll(), -CountryPicker::PAGE_WIDTH);

    turnRight(grid);
    EXPECT_EQ(grid.GetPage(), 2);
    tapAt(grid, leftX, y);
    settle(grid);
    EXPECT_EQ(grid.GetPage(), 1);
}

TEST(ProfilePicker, ACountryTappedFliesToTheCornerAndTheSelectionIsItsIndex)
{
    CountryPicker grid;
    grid.SetUpGrid(24);
    for (int i = 0; i < 3; ++i)
        turnRight(grid);
    ASSERT_EQ(grid.GetPage(), 3);
    // Column 1, second row: item 3 * 8 + 1 + 2.
    const int x = CountryPicker::LEFT + CountryPicker::CELL + CountryPicker::GAP + 10;
    const int y = CountryPicker::TOP + CountryPicker::CELL + 10;
    tapAt(grid, x, y);
    ASSERT_TRUE(grid.IsFlying());
    EXPECT_EQ(grid.GetPicked(), 27);
    EXPECT_EQ(grid.GetSelection(), 24) << "chosen once landed";
    float lastX = grid.GetFlyX();
    int flightFrames = 0;
    while (grid.IsFlying() && flightFrames < 10) {
        frame(grid);
        if (grid.IsFlying()) {
            EXPECT_LT(grid.GetFlyX(), lastX);
            EXPECT_LT(grid.GetPickScale(), 1.0f) << "shrinks toward the landing size";
        }
        lastX = grid.GetFlyX();
        ++flightFrames;
    }
    EXPECT_LE(flightFrames, 4);
    EXPECT_EQ(grid.GetSelection(), 28);
    EXPECT_TRUE(grid.IsGrowing());

    // Tapping the cell while it grows back does nothing.
    tapAt(grid, x, y);
    EXPECT_FALSE(grid.IsFlying());
    settle(grid);
    EXPECT_FALSE(grid.IsGrowing());
    EXPECT_EQ(grid.GetPicked(), -1);
    EXPECT_FLOAT_EQ(grid.GetPickScale(), 1.0f);

    // Below the two rows is no cell.
    tapAt(grid, x, CountryPicker::TOP + 2 * CountryPicker::CELL + 5);
    EXPECT_FALSE(grid.IsFlying());
}

// The avatar grid reads the account's list from the user component every
// screen shares, which lives while a screen does.
class ProfileAvatarPicker : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory("Lumora_Data");
        client->Update();
        client->PushLumoraState(new test::LoggedScreen(client.get(), log, "menu"));
        user = LumoraState::m_gl_user;
        ASSERT_NE(user, nullptr);
        user->RegisterObserver(nullptr);
        // The current avatar "7", stock ones, custom ones in states 0, 1 and 2.
        const std::string profile = "f|81|r|s|x|1001|x|bob|x|b@example.com|x|1|x|DE|x|7|x|0";
        user->TakeReply(profile.c_str(), static_cast<int>(profile.size()));
        const std::string list = "f|103|r|s|s1^1:00^0|7^0^0|8^0^0|9^0^1|10^0^2|s2^2:00^0";
        user->TakeReply(list.c_str(), static_cast<int>(list.size()));
        ASSERT_EQ(user->getNumberAvatarList(), 6);
        picker.SetUpGrid(user->getNumberAvatarList());
    }

    // The pictures of the listed avatars in the cache, or none.
    void cachePictures(bool cached)
    {
        unsigned char* png = nullptr;
        int size = 0;
        lumora::base64_decode(PNG, static_cast<int>(std::strlen(PNG)), png, size);
        for (int i = 0; i < user->getNumberAvatarList(); ++i) {
            const std::string file = std::string("Lumora_Data/") + user->getUserAvatarId(i) + ".png";
            if (cached)
                std::ofstream(file, std::ios::binary).write(reinterpret_cast<char*>(png), size);
            else
                std::filesystem::remove(file);
        }
        delete[] png;
        picker.LoadPictures(*user);
    }

    static constexpr const char* PNG =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

    // Cell i of page 0.
    int cellX(int i) const { return picker.CellX(i) + 20; }
    int cellY(int i) const { return picker.CellY(i) + 20; }

    // A working folder of the test's own, for the picture cache; fetches go
    // to an address where no service of these tests answers.
    test::KorvoServiceFolder folder{"GGI: 42\nKorvoURL: http://127.0.0.54/korvo/api.php\nKVPHPVerNo: 1.0\n"};
    test::ScreenLog log;
    std::unique_ptr<test::TestClient> client = std::make_unique<test::TestClient>();
    lumora::KorvoUser* user = nullptr;
    AvatarPicker picker;
};

TEST_F(ProfileAvatarPicker, HoldingACellTwentyOneFramesStartsDeleteMode)
{
    struct Case
    {
        int heldFrames;
        bool moves;
        bool deleteMode;
    };
    for (const Case& c : {Case{19, false, false}, Case{20, false, true}, Case{40, true, false}}) {
        SCOPED_TRACE(c.heldFrames);
        picker.SetUpGrid(user->getNumberAvatarList());
        frame(picker, lumora::_event::TYPE_PRESS, cellX(2), cellY(2));
        // The press's own frame counts too.
        for (int i = 0; i < c.heldFrames; ++i)
            frame(picker, lumora::_event::TYPE_HELD, cellX(2) + (c.moves && i % 2 ? 3 : 0), cellY(2));
        frame(picker);
        EXPECT_EQ(picker.IsDeleteMode(), c.deleteMode);
        EXPECT_EQ(picker.IsDragging(), !c.deleteMode);
        frame(picker, lumora::_event::TYPE_RELEASE, cellX(2), cellY(2));
    }
    // A press outside the grid's area and its release there leave the mode;
    // coming back inside before the release keeps it.
    picker.SetDeleteMode(true);
    frame(picker, lumora::_event::TYPE_PRESS, 5, 5);
    frame(picker, lumora::_event::TYPE_HELD, 200, 150);
    frame(picker, lumora::_event::TYPE_RELEASE, 200, 150);
    EXPECT_TRUE(picker.IsDeleteMode());
    frame(picker, lumora::_event::TYPE_PRESS, 5, 5);
    frame(picker, lumora::_event::TYPE_RELEASE, 5, 5);
    EXPECT_FALSE(picker.IsDeleteMode());
}

TEST_F(ProfileAvatarPicker, OnlyOwnPicturesOtherThanTheCurrentOneCanBeDeleted)
{
    struct Case
    {
        int index;
        bool deletable;
    };
    // s1 stock, 7 current, 8 9 10 custom, s2 stock.
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}, Case{4, true},
                          Case{5, false}, Case{6, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(AvatarPicker::IsDeletable(*user, c.index), c.deletable);
    }
    // The current avatar compares without case.
    const std::string profile = "f|81|r|s|x|1001|x|bob|x|b@example.com|x|1|x|DE|x|9|x|0";
    user->TakeReply(profile.c_str(), static_cast<int>(profile.size()));
    EXPECT_FALSE(AvatarPicker::IsDeletable(*user, 3));
}

TEST_F(ProfileAvatarPicker, ATapFliesAChoosablePictureAndRefusesOneBeingCheckedOrRefused)
{
    struct Case
    {
        int cell;
        bool loaded;
        bool deleteMode;
        AvatarPicker::Request request;
        int state;
        bool flies;
    };
    const Case cases[] = {
        {0, true, false, AvatarPicker::REQUEST_NONE, 0, false},
        {1, false, false, AvatarPicker::REQUEST_NONE, 0, false},
        {1, true, false, AvatarPicker::REQUEST_NONE, 0, true},
        {4, true, false, AvatarPicker::REQUEST_REFUSED, 1, false},
        {5, true, false, AvatarPicker::REQUEST_REFUSED, 2, false},
        {1, true, true, AvatarPicker::REQUEST_NONE, 0, false},
        {2, true, true, AvatarPicker::REQUEST_NONE, 0, false},
        {3, true, true, AvatarPicker::REQUEST_DELETE, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell) + (c.deleteMode ? " delete mode" : ""));
        picker.SetUpGrid(user->getNumberAvatarList());
        cachePictures(c.loaded);
        picker.SetDeleteMode(c.deleteMode);
        tapAt(picker, cellX(c.cell), cellY(c.cell));
        int state = -1;
        EXPECT_EQ(picker.TakeRequest(state), c.request);
        if (c.request == AvatarPicker::REQUEST_REFUSED) {
            EXPECT_EQ(state, c.state);
        }
        EXPECT_EQ(picker.IsFlying(), c.flies);
        if (c.request == AvatarPicker::REQUEST_DELETE) {
            EXPECT_EQ(picker.GetPicked(), c.cell);
        }
        if (c.flies) {
            settle(picker);
            EXPECT_EQ(picker.GetSelection(), c.cell);
            EXPECT_EQ(picker.GetPickedId(), std::string(user->getUserAvatarId(c.cell - 1)));
        }
    }
}

TEST_F(ProfileAvatarPicker, PicturesAreFetchedInListOrderAndHostileIdsStayOutOfTheCache)
{
    // One character, then the picture in base64.
    const std::string reply = std::string("|") + PNG;
    const std::string list = "f|103|r|s|../up^0^0|a/b^0^0|.hidden^0^0|ok^0^0";
    user->TakeReply(list.c_str(), static_cast<int>(list.size()));
    picker.LoadPictures(*user);
    ASSERT_EQ(picker.GetPictureCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(picker.CheckAvatarList(*user));
        EXPECT_EQ(picker.GetLoading(), i);
        picker.PictureArrived(*user, reply.c_str(), static_cast<int>(reply.size()));
        ASSERT_NE(picker.GetPicture(i), nullptr);
        EXPECT_FALSE(picker.GetPicture(i)->IsNull()) << "fetched pictures are shown all the same";
    }
    EXPECT_TRUE(picker.CheckAvatarList(*user));
    EXPECT_EQ(picker.GetLoading(), -1);
    EXPECT_TRUE(std::filesystem::exists("Lumora_Data/ok.png"));
    EXPECT_FALSE(std::filesystem::exists("up.png"));
    EXPECT_FALSE(std::filesystem::exists("Lumora_Data/a"));
    EXPECT_FALSE(std::filesystem::exists("Lumora_Data/.hidden.png"));
    // A second look at the list finds the kept picture in the cache and
    // fetches only the others again.
    picker.LoadPictures(*user);
    EXPECT_EQ(picker.GetPicture(0), nullptr);
    ASSERT_NE(picker.GetPicture(3), nullptr);
    EXPECT_FALSE(picker.GetPicture(3)->IsNull());
    EXPECT_EQ(picker.GetLoading(), -1) << "nothing asked for yet";
    // An empty reply is the default avatar; one for a list that meanwhile
    // shrank is dropped.
    EXPECT_FALSE(picker.CheckAvatarList(*user));
    for (int i = 0; i < 3; ++i)
        picker.PictureArrived(*user, "", 0);
    ASSERT_NE(picker.GetPicture(2), nullptr);
    EXPECT_TRUE(picker.GetPicture(2)->IsNull());
    picker.PictureArrived(*user, "", 0);
    EXPECT_EQ(picker.GetPictureCount(), 4);
}

} // namespace
