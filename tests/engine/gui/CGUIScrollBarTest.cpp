/*
 * Exercises a scroll bar with an arrow button at each end, a tray and a thumb. Input goes to the
 * bar directly or through the environment, and a change climbs to a recording parent whose log is
 * counted. The setters report nothing, so tests use them to choose a start position. Steps of a
 * held tray happen in draw and depend on a driven real-time clock: a test presses, sets the time
 * and draws. A skin that records the panes and fills of one watched bar makes its thumb and tray
 * visible to the tests.
 */
#include "DrivenClock.h"
#include "GuiTestSupport.h"
#include "RecordingSpriteBank.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/Keycodes.h"
#include "gui/CGUIScrollBar.h"
#include "gui/CGUISkin.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// Records the raised panes the skin is asked for, by element.
class PaneSkin : public CGUISkin
{
public:
    explicit PaneSkin(video::IVideoDriver* driver) : CGUISkin(EGST_CLASSIC, driver) {}

    void draw3DButtonPaneStandard(IGUIElement* element, const Rect& r, const Rect* clip) override
    {
        // The filter by element keeps out panes drawn for other elements, such as the arrow
        // buttons, and leaves the bar's thumb. The base call still draws.
        if (element == Watched)
            Panes.push_back(r);
        CGUISkin::draw3DButtonPaneStandard(element, r, clip);
    }
    void draw2DRectangle(IGUIElement* element, const video::SColor& color, const Rect& r,
                         const Rect* clip) override
    {
        if (element == Watched)
            Fills.push_back(r);
        CGUISkin::draw2DRectangle(element, color, r, clip);
    }

    // Compared with the element but not dereferenced, so it may outlive the bar it points to.
    IGUIElement* Watched = nullptr;
    std::vector<Rect> Panes;
    std::vector<Rect> Fills;
};

// A bar under a recording parent at (20, 30), on a driven real-time clock.
class GuiScrollBar : public ::testing::Test
{
protected:
    GuiScrollBar()
        : clock(1000), driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)),
          hub(env), skin(new PaneSkin(driver))
    {
        // The bank belongs to the skin the environment came with, so it has to be fetched before
        // setSkin puts the new one in its place.
        skin->setSpriteBank(env->getSkin()->getSpriteBank());
        env->setSkin(skin);
        parent = test::addRecording(hub, env->getRootGUIElement(), "parent", Rect(20, 30, 220, 230), &log);
    }
    ~GuiScrollBar() override
    {
        skin->drop();
        env->drop();
        driver->drop();
    }

    // Vertical, 14 wide and 100 high unless told otherwise.
    CGUIScrollBar* add(const Rect& r = Rect(0, 0, 14, 100), bool horizontal = false)
    {
        IGUIScrollBar* bar = hub->addScrollBar(horizontal, r, parent);
        // The newest bar is the one recorded, so drawnThumb works on the bar added last.
        skin->Watched = bar;
        return static_cast<CGUIScrollBar*>(bar);
    }
    // The thumb of one draw, relative to the bar's absolute rectangle.
    Rect drawnThumb(IGUIElement* bar)
    {
        skin->Panes.clear();
        bar->draw();
        // With no pane, or more than one, the rectangle returned matches no expected thumb, so the
        // comparison in the test fails.
        if (skin->Panes.size() != 1)
            return Rect(-1, -1, -1, -1);
        Rect r = skin->Panes[0];
        r -= bar->getAbsolutePosition().UpperLeftCorner;
        return r;
    }
    // The start button comes first and the end button second; the tests index by this order.
    std::vector<IGUIElement*> buttons(IGUIElement* bar)
    {
        std::vector<IGUIElement*> found;
        for (IGUIElement* child : bar->getChildren())
            found.push_back(child);
        return found;
    }
    s32 changes() const
    {
        s32 n = 0;
        // gui6 is the bar's change event, and the comparison adds 1 or 0. The count runs from the
        // last time the log was cleared.
        for (const std::string& entry : log)
            n += entry == "parent:gui6";
        return n;
    }
    // Pointer events at a point given relative to the parent.
    bool pointer(IGUIElement* bar, s32 kind, s32 x, s32 y) { return bar->OnEvent(test::mouse(kind, 20 + x, 30 + y)); }

    // Declared first, so the time is driven before the environment is built and until after it has
    // been torn down.
    test::DrivenClock clock;
    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    IGUIEnvironment* hub;
    PaneSkin* skin;
    test::EventLog log;
    test::RecordingElement* parent;
};

TEST_F(GuiScrollBar, AddMakesABorrowedTabStopWithTwoArrowButtons)
{
    // A null parent means the root element. The pointer returned is borrowed: the test removes the
    // bar at the end but does not drop it.
    IGUIScrollBar* bar = hub->addScrollBar(true, Rect(0, 0, 100, 14), nullptr, 7);
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(env->getRootGUIElement(), bar->getParent());
    EXPECT_EQ(EGUI_ELEMENT_SCROLL_BAR, bar->getType());
    EXPECT_STREQ("scrollBar", bar->getTypeName());
    EXPECT_EQ(7, bar->getID());
    EXPECT_TRUE(bar->isTabStop());
    EXPECT_FALSE(bar->isTabGroup());
    EXPECT_EQ(100, bar->getMax());
    EXPECT_EQ(10, bar->getSmallStep());
    EXPECT_EQ(50, bar->getLargeStep());
    EXPECT_EQ(0, bar->getPos());

    const std::vector<IGUIElement*> arrows = buttons(bar);
    ASSERT_EQ(2u, arrows.size());
    EXPECT_EQ(Rect(0, 0, 14, 14), arrows[0]->getRelativePosition());
    // The buttons are squares of the bar's thickness, so the end one starts at 100 - 14 = 86.
    EXPECT_EQ(Rect(86, 0, 100, 14), arrows[1]->getRelativePosition());
    for (IGUIElement* arrow : arrows) {
        EXPECT_EQ(EGUI_ELEMENT_BUTTON, arrow->getType());
        EXPECT_TRUE(arrow->isSubElement());
        EXPECT_FALSE(arrow->isTabStop());
        EXPECT_EQ(-1, arrow->getID());
    }
    bar->remove();
}

TEST_F(GuiScrollBar, ArrowButtonsSitAtBothEndsAndFollowTheBarsSize)
{
    struct Case
    {
        bool horizontal;
        Rect bar;
        Rect start, end;
        Rect resized;
        Rect resizedStart, resizedEnd;
    } cases[] = {
        {false, Rect(0, 0, 14, 100), Rect(0, 0, 14, 14), Rect(0, 86, 14, 100), Rect(0, 0, 20, 120),
         Rect(0, 0, 20, 20), Rect(0, 100, 20, 120)},
        {true, Rect(0, 0, 100, 14), Rect(0, 0, 14, 14), Rect(86, 0, 100, 14), Rect(0, 0, 120, 20),
         Rect(0, 0, 20, 20), Rect(100, 0, 120, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizontal ? "horizontal" : "vertical");
        CGUIScrollBar* bar = add(c.bar, c.horizontal);
        const std::vector<IGUIElement*> arrows = buttons(bar);
        ASSERT_EQ(2u, arrows.size());
        EXPECT_EQ(c.start, arrows[0]->getRelativePosition());
        EXPECT_EQ(c.end, arrows[1]->getRelativePosition());
        // Every layout puts both buttons back at the ends, one thickness long.
        bar->setRelativePosition(c.resized);
        // The thickness is now 20 and the length 120, so the end button starts at 120 - 20 = 100.
        EXPECT_EQ(c.resizedStart, arrows[0]->getRelativePosition());
        EXPECT_EQ(c.resizedEnd, arrows[1]->getRelativePosition());
        bar->remove();
    }
}

TEST_F(GuiScrollBar, ThumbFollowsThePositionBetweenTheButtons)
{
    struct Case
    {
        s32 pos;
        // drawPos + thickness - thickness / 2 .. + thickness, along the bar.
        s32 from, to;
    } cases[] = {{0, 14, 28}, {50, 43, 57}, {100, 72, 86}, {-1, 14, 28}, {150, 72, 86}};
    // The thumb can travel 100 - 3 * 14 = 58 px, the length less two buttons and the thumb itself.
    // Position 50 of 100 moves it by 29, to 14 + 29 = 43, and it ends at 57. Positions -1 and 150
    // are clamped to 0 and 100 before that.
    for (bool horizontal : {false, true}) {
        CGUIScrollBar* bar = add(horizontal ? Rect(0, 0, 100, 14) : Rect(0, 0, 14, 100), horizontal);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pos);
            bar->setPos(c.pos);
            const Rect thumb = horizontal ? Rect(c.from, 0, c.to, 14) : Rect(0, c.from, 14, c.to);
            EXPECT_EQ(thumb, drawnThumb(bar));
        }
        // The tray is filled first, whole.
        ASSERT_FALSE(skin->Fills.empty());
        EXPECT_EQ(bar->getAbsolutePosition(), skin->Fills.back());
        bar->remove();
    }
    EXPECT_EQ(0, changes());
}

TEST_F(GuiScrollBar, PointerPositionsMapBackToPositionsUnclamped)
{
    CGUIScrollBar* bar = add();
    const struct
    {
        // Pixels from the top of the bar. Position 0 lies at 21, the middle of the thumb when it
        // touches the start button, and the travel is 58: 50 gives (50 - 21) / 58 * 100 = 50, and
        // 0 gives -21 / 58 * 100, cut to -36. Clamping is left to the caller.
        s32 below;
        s32 pos;
    } cases[] = {{50, 50}, {21, 0}, {0, -36}, {79, 100}, {100, 136}};
    for (const auto& c : cases)
        EXPECT_EQ(c.pos, bar->getPosFromMousePos(999, 30 + c.below)) << c.below;

    CGUIScrollBar* across = add(Rect(0, 0, 100, 14), true);
    // Each direction reads its own axis, so the 999 on the other one has no effect.
    EXPECT_EQ(50, across->getPosFromMousePos(20 + 50, 999));
}

TEST_F(GuiScrollBar, SettersClampWithoutReporting)
{
    CGUIScrollBar* bar = add();
    bar->setPos(150);
    EXPECT_EQ(100, bar->getPos());
    bar->setPos(-1);
    EXPECT_EQ(0, bar->getPos());

    // A step of zero or less is not stored; the bar has its default of 10 or 50 instead.
    bar->setSmallStep(0);
    EXPECT_EQ(10, bar->getSmallStep());
    bar->setSmallStep(3);
    EXPECT_EQ(3, bar->getSmallStep());
    bar->setLargeStep(-1);
    EXPECT_EQ(50, bar->getLargeStep());
    bar->setLargeStep(20);
    EXPECT_EQ(20, bar->getLargeStep());

    bar->setPos(60);
    // A lower maximum pulls the position down with it, here from 60 to 40.
    bar->setMax(40);
    EXPECT_EQ(40, bar->getPos());

    // A negative maximum counts as 0. With nowhere to go the arrow buttons are disabled, and the
    // maximum of 30 further down enables them again.
    bar->setMax(-5);
    EXPECT_EQ(0, bar->getMax());
    EXPECT_EQ(0, bar->getPos());
    for (IGUIElement* arrow : buttons(bar))
        EXPECT_FALSE(arrow->isEnabled());
    // No thumb on an empty range: the tray alone.
    skin->Panes.clear();
    skin->Fills.clear();
    bar->draw();
    EXPECT_TRUE(skin->Panes.empty());
    EXPECT_EQ(1u, skin->Fills.size());

    bar->setMax(30);
    for (IGUIElement* arrow : buttons(bar))
        EXPECT_TRUE(arrow->isEnabled());
    EXPECT_EQ(0, changes());
}

TEST_F(GuiScrollBar, ArrowClicksStepAndAlwaysReport)
{
    CGUIScrollBar* bar = add();
    const std::vector<IGUIElement*> arrows = buttons(bar);
    ASSERT_EQ(2u, arrows.size());

    // The bar is already at 0 and does not move, yet the click is reported. Keys differ: they
    // report only a change.
    EXPECT_TRUE(bar->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, arrows[0])));
    EXPECT_EQ(0, bar->getPos());
    EXPECT_EQ(1, changes());

    EXPECT_TRUE(bar->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, arrows[1])));
    EXPECT_EQ(10, bar->getPos());
    EXPECT_EQ(2, changes());

    EXPECT_TRUE(bar->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, arrows[0])));
    EXPECT_EQ(0, bar->getPos());
    EXPECT_EQ(3, changes());
}

TEST_F(GuiScrollBar, ClickingTheStartButtonAtZeroReportsOnce)
{
    CGUIScrollBar* bar = add();
    // The start button covers (20, 30)..(34, 44) on the screen.
    env->postEventFromUser(test::mouse(EMIE_MOUSE_MOVED, 25, 35));
    log.clear();
    // Press and release go through the environment to the arrow button, which makes one click of
    // them. A count of one shows that the pair causes no second report from the bar.
    env->postEventFromUser(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 25, 35));
    env->postEventFromUser(test::mouse(EMIE_LMOUSE_LEFT_UP, 25, 35));
    EXPECT_EQ(0, bar->getPos());
    EXPECT_EQ(1, changes());

    // The end button covers (20, 116)..(34, 130).
    env->postEventFromUser(test::mouse(EMIE_MOUSE_MOVED, 25, 120));
    env->postEventFromUser(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 25, 120));
    env->postEventFromUser(test::mouse(EMIE_LMOUSE_LEFT_UP, 25, 120));
    EXPECT_EQ(10, bar->getPos());
    EXPECT_EQ(2, changes());
}

TEST_F(GuiScrollBar, ArrowButtonsShowTheSkinsCursorIcons)
{
    test::RecordingSpriteBank* bank = new test::RecordingSpriteBank();
    skin->setSpriteBank(bank);
    skin->setIcon(EGDI_CURSOR_UP, 11);
    skin->setIcon(EGDI_CURSOR_DOWN, 12);
    skin->setIcon(EGDI_CURSOR_LEFT, 13);
    skin->setIcon(EGDI_CURSOR_RIGHT, 14);
    skin->setColor(EGDC_WINDOW_SYMBOL, video::SColor::fromA8R8G8B8(0xFF102030));
    const struct
    {
        bool horizontal;
        Rect bar;
        // Vertical bars use the up and down icons, horizontal ones left and right. The four
        // indices differ, so each draw tells which icon was used, and the start button is expected
        // to draw first.
        u32 start, end;
    } cases[] = {{false, Rect(0, 0, 14, 100), 11, 12}, {true, Rect(0, 0, 100, 14), 13, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.horizontal ? "horizontal" : "vertical");
        CGUIScrollBar* bar = add(c.bar, c.horizontal);
        bank->Draws.clear();
        bar->draw();
        ASSERT_EQ(2u, bank->Draws.size());
        EXPECT_EQ(c.start, bank->Draws[0].index);
        EXPECT_EQ(c.end, bank->Draws[1].index);
        for (const test::RecordingSpriteBank::Draw& d : bank->Draws) {
            EXPECT_EQ(0xFF102030u, d.color.toA8R8G8B8());
            EXPECT_FALSE(d.loop);
        }
        bar->remove();
    }
    bank->drop();
}

TEST_F(GuiScrollBar, KeysMoveThePositionAndReportOnlyChanges)
{
    const struct
    {
        s32 key;
        s32 from;
        // Page keys move by 50 and arrow keys by 10 within 0 to 100: PRIOR gives 60 - 50 = 10,
        // while NEXT gives 60 + 50 = 110, cut to 100.
        s32 to;
    } cases[] = {
        {KEY_PRIOR, 60, 10}, {KEY_NEXT, 60, 100}, {KEY_END, 60, 100}, {KEY_HOME, 60, 0}, {KEY_LEFT, 60, 50},
        {KEY_UP, 60, 50},    {KEY_RIGHT, 60, 70}, {KEY_DOWN, 60, 70}, {KEY_HOME, 0, 0},  {KEY_DOWN, 100, 100},
    };
    CGUIScrollBar* bar = add();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        bar->setPos(c.from);
        log.clear();
        // The bar takes these keys even when the position stays, as with HOME at 0; just the
        // report is left out.
        EXPECT_TRUE(bar->OnEvent(test::key(c.key)));
        EXPECT_EQ(c.to, bar->getPos());
        EXPECT_EQ(c.from != c.to ? 1 : 0, changes());
    }

    // Releases and other keys climb to the parent.
    log.clear();
    bar->setPos(50);
    // The last argument makes this a release, which the bar does not use.
    bar->OnEvent(test::key(KEY_DOWN, false, false, false));
    bar->OnEvent(test::key(0x41));
    EXPECT_EQ((test::EventLog{"parent:key40", "parent:key65"}), log);
    EXPECT_EQ(50, bar->getPos());
}

TEST_F(GuiScrollBar, TrayHoldStepsTowardsThePointerEvery200MsOfDrawing)
{
    CGUIScrollBar* bar = add();
    // Twice the default range puts the target of 120 more than two large steps away.
    bar->setMax(200);
    // Draws before the press, because the bar tells thumb from tray by the thumb as last drawn.
    bar->draw();
    // 56 px below the top: ((56 - 21) / 58) * 200 = 120.
    ASSERT_EQ(120, bar->getPosFromMousePos(0, 30 + 56));
    // The press alone moves nothing; the stepping happens in draw.
    EXPECT_TRUE(pointer(bar, EMIE_LMOUSE_PRESSED_DOWN, 5, 56));
    EXPECT_EQ(0, bar->getPos());

    // The first draw after the press steps at once. Another step needs more than 200 ms: 1200 is
    // exactly 200 after 1000 and does nothing, 1201 steps to 100. At 1402 a full step would reach
    // 150, past the pointer, so the bar stops at 120 and has nothing more to report.
    const struct
    {
        u32 now;
        s32 pos;
        s32 changes;
    } frames[] = {{1000, 50, 1}, {1100, 50, 1}, {1200, 50, 1}, {1201, 100, 2},
                  {1402, 120, 3}, {1700, 120, 3}, {2500, 120, 3}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.now);
        test::DrivenClock::now() = f.now;
        bar->draw();
        EXPECT_EQ(f.pos, bar->getPos());
        EXPECT_EQ(f.changes, changes());
    }

    // Released: the hold ends.
    EXPECT_TRUE(pointer(bar, EMIE_LMOUSE_LEFT_UP, 5, 90));
    // Far from the pointer again, so a hold still running would step in the next draw.
    bar->setPos(0);
    test::DrivenClock::now() = 3000;
    bar->draw();
    EXPECT_EQ(0, bar->getPos());
}

TEST_F(GuiScrollBar, TrayHoldStopsOutsideTheBarAndOnFocusLoss)
{
    CGUIScrollBar* bar = add();
    bar->draw();
    pointer(bar, EMIE_LMOUSE_PRESSED_DOWN, 5, 80);
    // Out of the bar the hold pauses; a release there changes nothing.
    EXPECT_TRUE(pointer(bar, EMIE_MOUSE_MOVED, 60, 80));
    // Much more than 200 ms later, so it is the pointer being outside that keeps the bar from
    // stepping.
    test::DrivenClock::now() = 2000;
    bar->draw();
    EXPECT_TRUE(pointer(bar, EMIE_LMOUSE_LEFT_UP, 60, 80));
    test::DrivenClock::now() = 3000;
    bar->draw();
    EXPECT_EQ(0, bar->getPos());
    EXPECT_EQ(0, changes());

    pointer(bar, EMIE_LMOUSE_PRESSED_DOWN, 5, 80);
    log.clear();
    // Losing the focus ends the hold without a release.
    bar->OnEvent(test::gui(EGUI_EVENT_FOCUS_LOST, bar));
    test::DrivenClock::now() = 4000;
    bar->draw();
    EXPECT_EQ(0, bar->getPos());
    // Not dragging any more: moves climb to the parent.
    EXPECT_FALSE(pointer(bar, EMIE_MOUSE_MOVED, 5, 50));
    EXPECT_EQ((test::EventLog{"parent:focusLost", "parent:mouse6"}), log);
}

TEST_F(GuiScrollBar, ThumbDragReportsEachMoveThatChangesThePosition)
{
    CGUIScrollBar* bar = add();
    bar->draw();
    // The thumb runs from 14 to 28.
    EXPECT_TRUE(pointer(bar, EMIE_LMOUSE_PRESSED_DOWN, 7, 21));
    // Taking hold of the thumb does not move it yet.
    EXPECT_EQ(0, changes());
    // At 50 the pointer maps to position 50. 200 lies past the end and is clamped to 100, so 250
    // changes nothing more. The release counts as a last move: 21 maps to 0 and gives the third
    // report.
    const struct
    {
        s32 kind;
        s32 below;
        s32 pos;
        s32 changes;
    } steps[] = {
        {EMIE_MOUSE_MOVED, 50, 50, 1},  {EMIE_MOUSE_MOVED, 50, 50, 1}, {EMIE_MOUSE_MOVED, 200, 100, 2},
        {EMIE_MOUSE_MOVED, 250, 100, 2}, {EMIE_LMOUSE_LEFT_UP, 21, 0, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.below);
        EXPECT_TRUE(pointer(bar, s.kind, 7, s.below));
        EXPECT_EQ(s.pos, bar->getPos());
        EXPECT_EQ(s.changes, changes());
    }
    // The drag is over, so the move climbs on and the parent's false comes back.
    EXPECT_FALSE(pointer(bar, EMIE_MOUSE_MOVED, 7, 60));
    EXPECT_EQ(0, bar->getPos());
}

TEST_F(GuiScrollBar, TrayHoldTurnsIntoAThumbDragOnTheThumb)
{
    CGUIScrollBar* bar = add();
    bar->draw();
    // The press is on the tray, and no draw follows, so the hold makes no step of its own before
    // the move.
    pointer(bar, EMIE_LMOUSE_PRESSED_DOWN, 7, 80);
    // Onto the thumb as last drawn: from here the thumb follows.
    EXPECT_TRUE(pointer(bar, EMIE_MOUSE_MOVED, 7, 27));
    // (27 - 21) / 58 * 100 = 10.3, cut to 10.
    EXPECT_EQ(10, bar->getPos());
    EXPECT_EQ(1, changes());
    // 150 is below the bar's 100 px: a thumb drag goes on outside the bar, while a tray hold
    // pauses there.
    EXPECT_TRUE(pointer(bar, EMIE_MOUSE_MOVED, 7, 150));
    EXPECT_EQ(100, bar->getPos());
}

TEST_F(GuiScrollBar, WheelMovesOnlyAFocusedBar)
{
    CGUIScrollBar* bar = add();
    bar->setPos(50);
    SEvent wheel = test::mouse(EMIE_MOUSE_WHEEL, 27, 80);
    wheel.wheel = 1.0f;
    // The point (27, 80) is inside the bar, so the missing focus and not the pointer makes it pass
    // the event on.
    EXPECT_FALSE(bar->OnEvent(wheel));
    EXPECT_EQ(50, bar->getPos());
    EXPECT_EQ((test::EventLog{"parent:mouse7"}), log);

    ASSERT_TRUE(env->setFocus(bar));
    log.clear();
    EXPECT_TRUE(bar->OnEvent(wheel));
    EXPECT_EQ(40, bar->getPos());
    // Cut to two whole notches, giving 40 + 2 * 10 = 60; negative notches raise the position.
    wheel.wheel = -2.7f;
    EXPECT_TRUE(bar->OnEvent(wheel));
    EXPECT_EQ(60, bar->getPos());
    // Even a notch that cannot move it reports.
    bar->setPos(0);
    wheel.wheel = 1.0f;
    EXPECT_TRUE(bar->OnEvent(wheel));
    // One report for each of the three wheel events since the log was cleared, the last of them
    // without a move.
    EXPECT_EQ(3, changes());
}

TEST_F(GuiScrollBar, HugeStepsAndWheelValuesSaturateInsteadOfWrapping)
{
    CGUIScrollBar* bar = add();
    // The largest s32: multiplied by notches or added to a position above 0, it no longer fits the
    // type.
    bar->setSmallStep(2147483647);
    bar->setLargeStep(2147483647);
    ASSERT_TRUE(env->setFocus(bar));
    SEvent wheel = test::mouse(EMIE_MOUSE_WHEEL, 27, 80);
    const struct
    {
        SEvent event;
        s32 pos;
    } cases[] = {
        {test::key(KEY_NEXT), 100}, {test::key(KEY_PRIOR), 0}, {test::key(KEY_DOWN), 100},
        {test::key(KEY_UP), 0},     {test::key(KEY_RIGHT), 100}, {test::key(KEY_LEFT), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event.keyCode);
        // Starts at the end opposite to the expected position, so the key has to move the bar.
        bar->setPos(c.pos == 0 ? 100 : 0);
        EXPECT_TRUE(bar->OnEvent(c.event));
        EXPECT_EQ(c.pos, bar->getPos());
    }
    const struct
    {
        // 1e30 does not fit an s32, and -2147483648 has no positive counterpart there, so both
        // have to saturate. NaN counts as no movement, which leaves 40.
        f32 notches;
        s32 from, pos;
    } wheels[] = {{1e30f, 100, 0}, {-1e30f, 0, 100}, {-2147483648.0f, 0, 100}, {std::nanf(""), 40, 40}};
    for (const auto& w : wheels) {
        SCOPED_TRACE(w.notches);
        bar->setPos(w.from);
        wheel.wheel = w.notches;
        EXPECT_TRUE(bar->OnEvent(wheel));
        EXPECT_EQ(w.pos, bar->getPos());
    }

    // A tray hold goes straight to the pointer when one large step would pass it.
    bar->setPos(10);
    bar->draw();
    // Adding first and clamping afterwards would overflow on 10 + 2147483647. The pointer at 50
    // maps to position 50, only 40 away, and that is where the bar stops.
    pointer(bar, EMIE_LMOUSE_PRESSED_DOWN, 7, 50);
    bar->draw();
    EXPECT_EQ(50, bar->getPos());
}

TEST_F(GuiScrollBar, DisabledBarHandsEveryEventToItsParent)
{
    CGUIScrollBar* bar = add();
    bar->setEnabled(false);
    bar->draw();
    EXPECT_FALSE(pointer(bar, EMIE_LMOUSE_PRESSED_DOWN, 7, 80));
    EXPECT_FALSE(bar->OnEvent(test::key(KEY_END)));
    // The click of the end arrow, which would take an enabled bar to 10.
    bar->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, buttons(bar)[1]));
    EXPECT_EQ(0, bar->getPos());
    // mouse0 is the press, key35 the END key and gui5 the click.
    EXPECT_EQ((test::EventLog{"parent:mouse0", "parent:key35", "parent:gui5"}), log);
}

TEST_F(GuiScrollBar, WithoutASkinNothingIsDrawnButTheBarWorks)
{
    CGUIScrollBar* bar = add();
    // The fixture keeps its own reference to the skin, which its destructor drops.
    env->setSkin(nullptr);
    driver->Calls.clear();
    bar->draw();
    EXPECT_TRUE(driver->Calls.empty());
    bar->OnEvent(test::key(KEY_NEXT));
    EXPECT_EQ(50, bar->getPos());
    EXPECT_EQ(1, changes());
}

TEST_F(GuiScrollBar, BarWithoutRoomForATrayNeverDivides)
{
    // Three thicknesses long or less: no tray to map the pointer onto.
    const struct
    {
        // The travel is the length less 3 * 14 = 42: it is 0 for the first bar and negative for
        // the others, so the pointer mapping gives 0 instead of dividing by it.
        Rect bar;
        // After a drag on the thumb; a bar of no height takes no press.
        s32 dragged;
    } cases[] = {{Rect(0, 0, 14, 42), 0}, {Rect(0, 0, 14, 30), 0}, {Rect(0, 0, 14, 0), 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bar.getHeight());
        CGUIScrollBar* bar = add(c.bar);
        for (s32 below : {-10, 0, 7, 21, 41, 100})
            EXPECT_EQ(0, bar->getPosFromMousePos(0, 30 + below));
        bar->setPos(70);
        EXPECT_EQ(70, bar->getPos());
        // The thumb sits right after the start button whatever the position.
        EXPECT_EQ(Rect(0, 14, 14, 28), drawnThumb(bar));

        // The press at 20 is on the thumb, which runs from 14 to 28. The drag maps to 0 and so
        // takes the bar from 70 to 0, except for the bar of height 0, which stays at 70.
        pointer(bar, EMIE_LMOUSE_PRESSED_DOWN, 7, 20);
        pointer(bar, EMIE_MOUSE_MOVED, 7, 25);
        pointer(bar, EMIE_LMOUSE_LEFT_UP, 7, 25);
        EXPECT_EQ(c.dragged, bar->getPos());
        bar->remove();
    }
}

TEST_F(GuiScrollBar, AttributesRoundTripWithTheMaximumReadBeforeTheValue)
{
    CGUIScrollBar* bar = add(Rect(0, 0, 100, 14), true);
    bar->setMax(80);
    bar->setPos(30);
    bar->setSmallStep(4);
    bar->setLargeStep(16);

    io::CAttributes* list = new io::CAttributes(nullptr);
    bar->serializeAttributes(list, nullptr);
    // These follow the attributes of the base element, in this order. Value stands before Max in
    // the list, although Max has to be applied first.
    const char* const own[] = {"Horizontal", "Value", "Max", "SmallStep", "LargeStep"};
    const u32 count = list->getAttributeCount();
    // Base attributes must be there as well. The check also keeps count - 5 from wrapping, as
    // count is unsigned.
    ASSERT_GT(count, 5u);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_STREQ(own[i], list->getAttributeName(static_cast<s32>(count - 5 + i)));

    // Starts as a vertical bar; reading the list turns it and puts its end button at the right.
    CGUIScrollBar* copy = add(Rect(0, 0, 14, 100));
    copy->deserializeAttributes(list, nullptr);
    EXPECT_EQ(80, copy->getMax());
    EXPECT_EQ(30, copy->getPos());
    EXPECT_EQ(4, copy->getSmallStep());
    EXPECT_EQ(16, copy->getLargeStep());
    EXPECT_EQ(Rect(0, 0, 100, 14), copy->getRelativePosition());
    const std::vector<IGUIElement*> arrows = buttons(copy);
    ASSERT_EQ(2u, arrows.size());
    EXPECT_EQ(Rect(86, 0, 100, 14), arrows[1]->getRelativePosition());

    // A value above the stored maximum is clamped to it; missing steps take their defaults.
    io::CAttributes* partial = new io::CAttributes(nullptr);
    // The copy still has the maximum 80 from above. Applying Value first would cut 150 to 80 and
    // leave it there; with Max first it becomes 90.
    partial->addInt("Value", 150, false);
    partial->addInt("Max", 90, false);
    copy->deserializeAttributes(partial, nullptr);
    EXPECT_EQ(90, copy->getMax());
    EXPECT_EQ(90, copy->getPos());
    EXPECT_EQ(10, copy->getSmallStep());
    EXPECT_EQ(50, copy->getLargeStep());

    partial->drop();
    list->drop();
}

TEST_F(GuiScrollBar, ParentMayRemoveTheBarWhileItReportsAChange)
{
    CGUIScrollBar* bar = add();
    // The test holds no reference to the bar, so this removal comes while the bar's own handler is
    // running. The bar has to stay alive until that call returns.
    parent->onEvent = [&](const SEvent& e) {
        if (e.eventType == EET_GUI_EVENT && e.GUIEvent.kind == EGUI_EVENT_SCROLL_BAR_CHANGED)
            e.GUIEvent.caller->remove();
    };
    EXPECT_TRUE(bar->OnEvent(test::key(KEY_END)));
    EXPECT_TRUE(parent->getChildren().empty());

    // The same from a tray step in the middle of a draw.
    bar = add();
    bar->draw();
    pointer(bar, EMIE_LMOUSE_PRESSED_DOWN, 7, 80);
    // Late enough for a tray step, so the report comes from inside draw.
    test::DrivenClock::now() = 2000;
    bar->draw();
    EXPECT_TRUE(parent->getChildren().empty());
    // One report from the END key and one from the tray step.
    EXPECT_EQ(2, changes());
}

// The parent's own draw walks its children while the bar, reporting a tray
// step from its draw, gets removed; what the parent does on that report.
struct RemovalCase
{
    const char* name;
    bool alsoRemoveSibling;
    // Draws of the sibling expected within the parent's draw. It comes after the bar, so it is
    // skipped when the bar's report has already removed it.
    int siblingDraws;
};

TEST_F(GuiScrollBar, ParentsDrawGoesOnSafelyWhenTheBarIsRemovedDuringIt)
{
    const RemovalCase cases[] = {
        {"bar only", false, 1},
        {"bar and the sibling after it", true, 0},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        CGUIScrollBar* bar = add();
        test::RecordingElement* sibling = test::addRecording(hub, parent, "sibling", Rect(30, 0, 60, 20), &log);
        // The pointer is used again after the handler may have removed the sibling, so the test
        // needs its own reference.
        sibling->grab();
        parent->onEvent = [&](const SEvent& e) {
            if (e.eventType != EET_GUI_EVENT || e.GUIEvent.kind != EGUI_EVENT_SCROLL_BAR_CHANGED)
                return;
            e.GUIEvent.caller->remove();
            if (c.alsoRemoveSibling)
                sibling->remove();
        };
        // Sets the thumb's place before the press. Nothing is held yet, so there is no report and
        // no removal here.
        bar->draw();
        pointer(bar, EMIE_LMOUSE_PRESSED_DOWN, 7, 80);
        // Added to rather than set, as the clock runs on from case to case and a step has to be
        // due in each.
        test::DrivenClock::now() += 1000;

        parent->draw();

        EXPECT_EQ(1, changes());
        EXPECT_EQ(c.siblingDraws, static_cast<int>(std::count(log.begin(), log.end(), "sibling:draw")));
        // The handler captures this case's locals by reference, so it has to go before they do.
        parent->onEvent = nullptr;
        sibling->remove();
        sibling->drop();
    }
    EXPECT_TRUE(parent->getChildren().empty());
}

} // namespace
