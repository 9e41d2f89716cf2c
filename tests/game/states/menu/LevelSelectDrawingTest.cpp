// The level-selection carousel drawn on the real GL ES driver with the
// generated card pictures, read back from the game's turned screen.

#include "states/menu/Card.h"
#include "states/menu/MSLevelSelectMenu.h"
#include "states/menu/MSMainMenu.h"

#include "game/common/draw2d/WindowPicture.h"
#include "game/states/LevelTable.h"
#include "game/states/MenuScreenDrawingTest.h"

#include "common/runtime/UniqueTimer.h"
#include "video/IVideoDriver.h"
#include "video/ITexture.h"

#include "DamagedBytes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

class LevelSelectDrawing : public test::MenuScreenDrawingTest
{
protected:
    void SetUp() override
    {
        MenuScreenDrawingTest::SetUp();
        if (HasFatalFailure())
            return;
        Timer.reset(new UniqueTimer());
        Root::GetSingleton()->m_timer = Timer.get();
        // Without saved progress only the first card is open.
        g_bUnlockAllLevel = false;
    }

    void TearDown() override
    {
        g_bUnlockAllLevel = false;
        Root::GetSingleton()->m_timer = nullptr;
        Timer.reset();
        MenuScreenDrawingTest::TearDown();
    }

    // A frame of the page, as the game runs it: update, then drawing.
    void frame(MSLevelSelectMenu& page, unsigned ms)
    {
        Timer->SetIntervalTime(ms);
        page.Update();
        clearScreen();
        page.Draw(nullptr);
    }

    static bool dark(test::Pixel p) { return p.r + p.g + p.b < 30; }
    // The junkyard's evening sky.
    static bool sky(test::Pixel p) { return p.r > 150 && p.g > 60 && p.g < 200 && p.b < 130 && p.r > p.b + 60; }
    // The padlock's gold.
    static bool gold(test::Pixel p) { return p.r > 130 && p.g > 80 && p.b < 80 && p.r > p.b + 80; }

    // The first design y from the top band down where the screen is not
    // dark at design x; -1 for none.
    static float topEdge(float x)
    {
        for (float y = 170; y < 360; y += 2.25f)
            if (!dark(test::designPixel(x, y)))
                return y;
        return -1;
    }

    std::unique_ptr<UniqueTimer> Timer;
};

TEST_F(LevelSelectDrawing, TheMiddleCardStandsUprightBetweenTiltedLockedNeighbours)
{
    MSLevelSelectMenu page;
    page.Enter(false);
    frame(page, 20);
    test::keepWindowPicture("carousel_first.png");

    // The first card faces the screen: its top edge is level from one side
    // to the other, and it shows its picture.
    const float left = topEdge(500);
    const float right = topEdge(780);
    ASSERT_GT(left, 0);
    EXPECT_NEAR(left, right, 2.5f);
    EXPECT_LT(left, 300.0f);
    EXPECT_GT(pixelsIn(520, left + 10, 760, left + 60, sky), 500);
    // Nothing on its left: the row starts with it.
    EXPECT_EQ(pixelsIn(110, 200, 380, 500, [](test::Pixel p) { return !dark(p); }), 0);

    // The next card, behind it on the right, turns away: its top edge climbs
    // towards the screen's edge.
    const float nearMiddle = topEdge(900);
    const float nearEdge = topEdge(990);
    ASSERT_GT(nearMiddle, 0);
    ASSERT_GT(nearEdge, 0);
    EXPECT_GT(nearMiddle - nearEdge, 10.0f);
    EXPECT_EQ(pixelsIn(880, 200, 1180, 500, sky), 0) << "locked cards show no picture";

    // Brought to the middle, the second card shows the padlock, upright,
    // and the first card waits tilted on the left.
    page.OnDragLeftward(1);
    for (int i = 0; i < 20 && !page.AreAllCardsReady(); ++i)
        frame(page, 50);
    ASSERT_TRUE(page.AreAllCardsReady());
    // The scene takes the cards' places at the start of a page update.
    frame(page, 50);
    ASSERT_EQ(page.GetCardInSlot(Card::MIDDLE_SLOT), 1);
    test::keepWindowPicture("carousel_second.png");
    EXPECT_NEAR(topEdge(500), topEdge(780), 2.5f);
    EXPECT_GT(pixelsIn(560, 330, 720, 450, gold), 200);
    const float farLeft = topEdge(290);
    const float besideMiddle = topEdge(370);
    ASSERT_GT(farLeft, 0);
    ASSERT_GT(besideMiddle, 0);
    EXPECT_GT(besideMiddle - farLeft, 10.0f);
    // The first card's picture, darkened by its veil but still warm.
    EXPECT_GT(pixelsIn(170, 200, 290, 400, [](test::Pixel p) { return p.r > 60 && p.r > p.b + 30; }), 100);
    page.Exit();
}

// The lock's picture damaged in the game's folder: the locked cards are
// drawn in their worlds' colours from the level table, not as grey slabs,
// and the file is named once on standard error.
TEST_F(LevelSelectDrawing, ADamagedLockLeavesTheLockedCardsInTheirWorldsColours)
{
    test::GeneratedLevelTable table;
    // The header's width and height (bytes 12 to 15) at their largest.
    const auto huge = [](std::string bytes) {
        std::fill(bytes.begin() + 12, bytes.begin() + 16, '\xFF');
        return bytes;
    };
    const struct
    {
        const char* name;
        std::function<std::string(std::string)> damage;
    } cases[] = {{"cut", test::cutInHalf}, {"huge", huge}};
    std::ifstream in(Card::LOCK_TEXTURE, std::ios::binary);
    const std::string lock((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(lock.empty());

    // The first race's card, next to the middle one: its colour's channels
    // in the order of its world's colour, clearly not grey.
    const vuz::video::SColor world =
        vuz::video::SColor::fromA8R8G8B8(Game::GetLevelCardColour(Game::GetMainLevelStartIndex(1)));
    ASSERT_EQ(world.getAlpha(), 255u);
    const auto order = [](int r, int g, int b) { return (r > g) * 4 + (g > b) * 2 + (r > b); };
    const int worldOrder = order(world.getRed(), world.getGreen(), world.getBlue());
    const auto inWorldColour = [&](test::Pixel p) {
        return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 30 && order(p.r, p.g, p.b) == worldOrder;
    };
    const auto grey = [](test::Pixel p) {
        return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 12 && p.r > 40;
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir stage;
        test::linkGameFolderWithout(stage.root(), {Card::LOCK_TEXTURE});
        stage.write(Card::LOCK_TEXTURE, c.damage(lock));
        test::CurrentDirectory inStage;
        ASSERT_TRUE(inStage.change(stage.root()));
        if (vuz::video::ITexture* loaded = Driver->findTexture(Card::LOCK_TEXTURE))
            Driver->removeTexture(loaded);

        MSLevelSelectMenu page;
        testing::internal::CaptureStderr();
        page.Enter(false);
        frame(page, 20);
        const std::string errors = testing::internal::GetCapturedStderr();
        test::keepWindowPicture(std::string("carousel_damaged_lock_") + c.name + ".png");

        const std::string named = std::string("game: ") + Card::LOCK_TEXTURE + ": ";
        EXPECT_EQ(errors.rfind(named, 0), 0u) << errors;
        EXPECT_GT(errors.size(), named.size() + 1) << "what is wrong is said";
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;

        // Card 1 alone, between the middle card and card 2.
        EXPECT_GT(pixelsIn(885, 220, 990, 500, inWorldColour), 3000);
        EXPECT_LT(pixelsIn(880, 200, 1180, 500, grey), 100) << "no grey slab";
        // The open first card keeps its picture.
        EXPECT_GT(pixelsIn(520, 250, 760, 300, sky), 500);
        page.Exit();
    }
}

} // namespace
