/*
 * Plays touches against a menu frame by frame and checks which item is selected, when its click
 * reaches the observer and which picture it paints. Each frame runs the menu's Update first and
 * its event second, and the click times depend on that order. A short tap is clicked later by
 * Update, while an item held long enough is clicked by the release event. The remaining tests
 * cover the limit on items, the offsets added to their rectangles, titles and painting. The
 * recording handler returns null for sprites and fonts, so painting has to cope with having
 * neither.
 */
#include "client/app/LumoraStateHandler.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"

#include "online/client/input/TouchEvents.h"
#include "online/services/RecordingObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lumora::_event;
using lumora::_TouchRect;

// Records which sprites and fonts items ask for; it has none to give.
class RecordingHandler : public LumoraStateHandler
{
public:
    bool PushLumoraState(LumoraState*) override { return false; }
    bool PopLumoraState(bool) override { return false; }
    LumoraState* GetCurState() override { return nullptr; }
    void TerminateGame() override {}
    void ClearScreen() override {}
    CLumoraFont* GetFont(int index) override
    {
        // The request is noted before null is returned, so a test can see what an item wanted to
        // draw although nothing is drawn.
        fonts.push_back(index);
        return nullptr;
    }
    lumora::CLumoraGraphics* GetGraphics() override { return nullptr; }
    CLumoraASprite* GetASprite(int index) override
    {
        sprites.push_back(index);
        return nullptr;
    }
    void DrawButton(_TouchRect) override {}
    void DrawImage(lumora::CLumoraImage*, int, int, int) override {}

    std::vector<int> fonts;
    std::vector<int> sprites;
};

_TouchRect rectOf(short x, short y, short width, short height)
{
    _TouchRect rect{};
    rect.Set(x, y, width, height);
    return rect;
}

using test::touch;

// A screen's frame: the menu's Update, then the frame's event.
struct Frames
{
    // Both are references: the menu and its observer must outlive this object, and the observer
    // must be the one the menu's items report to.
    LumoraMenu& menu;
    test::RecordingObserver& observer;
    std::vector<int> clickFrames;
    int frame = 0;

    bool play(_event event)
    {
        ++frame;
        // Taken before Update, so that clicks from Update and from HandleEvent are both counted in
        // this frame. A frame with two clicks would be listed twice.
        const size_t before = observer.calls.size();
        menu.Update();
        const bool taken = menu.HandleEvent(event);
        for (size_t i = before; i < observer.calls.size(); ++i)
            clickFrames.push_back(frame);
        return taken;
    }
};

class MenuTest : public testing::Test
{
protected:
    // The item covers x 100 to 149 and y 100 to 129. The observer is declared before the menu, so
    // it exists when its address is handed over and is destroyed after the menu.
    MenuTest() : menu(0, 0) { menu.AddMenuItem(&observer, 7, "OK", rectOf(100, 100, 50, 30)); }

    test::RecordingObserver observer;
    LumoraMenu menu;
};

TEST_F(MenuTest, TapShowsThePressAndClicksOnceWhenThePressCounterPassesFive)
{
    Frames frames{menu, observer, {}};
    // The first argument is the sprite index the item asks the handler for: 0 at rest and 1 while
    // pressed.
    menu.GetItem(0)->SetPic(0, 132, 100, 100);
    menu.GetItem(0)->SetSelPic(1, 133, 100, 100);
    EXPECT_TRUE(frames.play(touch(_event::TYPE_PRESS, 120, 110)));
    RecordingHandler pressed;
    menu.Repaint(&pressed);
    EXPECT_TRUE(menu.GetItem(0)->IsSelected());
    EXPECT_EQ(pressed.sprites, std::vector<int>{1}) << "drawn with its pressed picture";
    EXPECT_TRUE(frames.play(touch(_event::TYPE_RELEASE, 120, 110))) << "taken, the click left to Update";
    EXPECT_TRUE(frames.clickFrames.empty());
    // The press was frame 1 and the release frame 2, so these are frames 3 to 22. The click is due
    // in frame 8, and the frames after it show that it doesn't repeat.
    for (int i = 0; i < 20; ++i)
        frames.play(touch(_event::TYPE_NONE, 0, 0));
    EXPECT_EQ(frames.clickFrames, std::vector<int>{8}) << "the seventh frame after the press";
    EXPECT_EQ(observer.calls, std::vector<std::string>{"MenuItemClicked 7"});
    EXPECT_FALSE(menu.GetItem(0)->IsSelected());
}

TEST_F(MenuTest, HeldItemClicksAtTheReleaseItself)
{
    Frames frames{menu, observer, {}};
    // The last point inside the item, at its bottom right corner.
    frames.play(touch(_event::TYPE_PRESS, 149, 129));
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(frames.play(touch(_event::TYPE_HELD, 149, 129)));
    EXPECT_TRUE(frames.clickFrames.empty()) << "no click while held";
    EXPECT_TRUE(frames.play(touch(_event::TYPE_RELEASE, 149, 129)));
    // Press in frame 1, twelve held frames from 2 to 13, release in 14. Update had already run in
    // frame 14 while the item was still held, so the click comes from the event itself.
    EXPECT_EQ(frames.clickFrames, std::vector<int>{14});
    for (int i = 0; i < 10; ++i)
        frames.play(touch(_event::TYPE_NONE, 0, 0));
    EXPECT_EQ(observer.calls.size(), 1u);
}

TEST_F(MenuTest, UnavailableItemsAndEdgePointsAreNeverSelected)
{
    struct Case
    {
        const char* what;
        bool visible;
        bool enabled;
        int x, y;
    };
    // The right and bottom edges are exclusive: 100 + 50 = 150 and 100 + 30 = 130 are the first
    // coordinates outside. The first two cases use a point well inside, so only the item's state
    // can refuse it.
    const Case cases[] = {
        {"disabled", true, false, 120, 110},
        {"invisible", false, true, 120, 110},
        {"right edge", true, true, 150, 110},
        {"bottom edge", true, true, 120, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new observer and menu for each case, so no click or selection carries over to the
        // next.
        test::RecordingObserver watcher;
        LumoraMenu lone(0, 0);
        lone.AddMenuItem(&watcher, 3, nullptr, rectOf(100, 100, 50, 30));
        LumoraMenuItem* item = lone.GetItem(0);
        item->SetVisible(c.visible);
        item->SetEnable(c.enabled);
        Frames frames{lone, watcher, {}};
        EXPECT_FALSE(frames.play(touch(_event::TYPE_PRESS, c.x, c.y)));
        // A hold is tried as well as a press, because a finger sliding onto an item could select
        // it too.
        EXPECT_FALSE(frames.play(touch(_event::TYPE_HELD, c.x, c.y)));
        EXPECT_FALSE(item->IsSelected());
        EXPECT_FALSE(frames.play(touch(_event::TYPE_RELEASE, c.x, c.y)));
        for (int i = 0; i < 10; ++i)
            frames.play(touch(_event::TYPE_NONE, 0, 0));
        EXPECT_TRUE(watcher.calls.empty());
    }
}

TEST_F(MenuTest, EnablingAnInvisibleItemIsIgnored)
{
    LumoraMenuItem* item = menu.GetItem(0);
    item->SetVisible(false);
    item->SetEnable(true);
    // An invisible item reads as disabled, and making it visible again also enables it. Code that
    // wants an item visible but disabled has to call SetEnable(false) after SetVisible(true).
    EXPECT_FALSE(item->IsEnable());
    item->SetVisible(true);
    EXPECT_TRUE(item->IsEnable());
}

TEST_F(MenuTest, SlidingOffDropsTheSelectionAndBackSelectsAgain)
{
    Frames frames{menu, observer, {}};
    frames.play(touch(_event::TYPE_PRESS, 120, 110));
    EXPECT_FALSE(frames.play(touch(_event::TYPE_HELD, 300, 110)));
    EXPECT_FALSE(menu.GetItem(0)->IsSelected());
    EXPECT_FALSE(frames.play(touch(_event::TYPE_RELEASE, 300, 110)));
    // Long enough for a delayed click to arrive, had the dropped press left one pending.
    for (int i = 0; i < 10; ++i)
        frames.play(touch(_event::TYPE_NONE, 0, 0));
    EXPECT_TRUE(observer.calls.empty());
}

TEST(MenuSlotsTest, NineItemsAtMostMovedByTheOffsets)
{
    test::RecordingObserver observer;
    LumoraMenu menu(5, -3);
    // Ten adds for nine places. The last one is dropped without an error, so a caller notices only
    // by looking the item up.
    for (int id = 0; id < 10; ++id)
        menu.AddMenuItem(&observer, 100 + id, nullptr, rectOf(static_cast<short>(id * 40), 20, 30, 30));
    ASSERT_NE(menu.GetItem(8), nullptr);
    // The offsets are added when the rectangle is stored: 320 + 5 = 325, and 20 - 3 = 17 for y.
    EXPECT_EQ(menu.GetItem(8)->GetRect().x, 8 * 40 + 5);
    EXPECT_EQ(menu.GetItem(8)->GetRect().y, 17);
    for (int index : {9, 10, -1, 1 << 30})
        EXPECT_EQ(menu.GetItem(index), nullptr) << index;
    EXPECT_EQ(menu.GetItemById(104), menu.GetItem(4));
    EXPECT_EQ(menu.GetItemById(109), nullptr) << "the tenth was never added";
    menu.RemoveAll();
    EXPECT_TRUE(menu.IsEmpty());
    EXPECT_EQ(menu.GetItem(0), nullptr);
    // Update can be called on an empty menu and returns false.
    EXPECT_FALSE(menu.Update());
}

TEST(MenuItemTest, TitlesAreCopiedAndNullKeepsThem)
{
    std::string text = "Back";
    LumoraMenuItem item(nullptr, 0, rectOf(0, 0, 10, 10), text.c_str());
    // Changing the source string shows whether the item kept a copy or only the pointer.
    text[0] = 'X';
    EXPECT_STREQ(item.GetTitle(), "Back");
    item.SetTitle(nullptr);
    EXPECT_STREQ(item.GetTitle(), "Back");
    item.SetTitle("Go");
    EXPECT_STREQ(item.GetTitle(), "Go");
    // The item was built without an observer, so a click has nobody to tell and must simply
    // return.
    item.OnClicked();
}

TEST(MenuItemTest, PaintsThePictureOfItsStateAndNothingWhenInvisible)
{
    struct Case
    {
        const char* what;
        bool normal;
        bool pressedPic;
        bool selected;
        bool visible;
        std::vector<int> sprites;
    };
    // A pressed item without a pressed picture falls back to the normal one, but an item at rest
    // never borrows the pressed picture.
    const Case cases[] = {
        {"normal", true, true, false, true, {1}},
        {"pressed", true, true, true, true, {4}},
        {"only a pressed picture, not pressed", false, true, false, true, {}},
        {"only a normal picture, pressed", true, false, true, true, {1}},
        {"invisible", true, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LumoraMenuItem item(nullptr, 0, rectOf(0, 0, 10, 10), "T");
        if (c.normal)
            item.SetPic(1, 16, 0, 0);
        if (c.pressedPic)
            item.SetSelPic(4, 17, 0, 0);
        item.SetSelected(c.selected);
        item.SetVisible(c.visible);
        item.SetFont(5, 3);
        RecordingHandler handler;
        item.Repaint(&handler);
        EXPECT_EQ(handler.sprites, c.sprites);
        // The title's font is asked for even when no picture is painted; only an invisible item
        // asks for nothing.
        EXPECT_EQ(handler.fonts, c.visible ? std::vector<int>{5} : std::vector<int>{});
    }
}

} // namespace
