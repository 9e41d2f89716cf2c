#include "DrivenClock.h"
#include "GuiTestSupport.h"
#include "engine/gui/FakeFont.h"
#include "engine/video/RecordingVideoDriver.h"

#include "gui/IGUIStaticText.h"

#include <gtest/gtest.h>

#include <string>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// Glyphs 8 pixels wide and lines 12 high in the skin's default slot, which an
// empty tool-tip slot falls back to. The root is (0, 0, 320, 480).
class GuiToolTip : public ::testing::Test
{
protected:
    GuiToolTip()
        : clock(0), driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)),
          font(new test::FakeFont(8, 12))
    {
        os::Timer::setTime(0);
        env->getSkin()->setFont(font, EGDF_DEFAULT);
    }
    ~GuiToolTip() override
    {
        env->drop();
        font->drop();
        driver->drop();
        os::Timer::setTime(0);
    }

    IGUIElement* add(const Rect& r, const wchar_t* toolTip)
    {
        IGUIElement* e = test::addRecording(env, env, "e", r, nullptr);
        e->setToolTipText(toolTip);
        return e;
    }
    void moveAt(u32 time, s32 x, s32 y)
    {
        os::Timer::setTime(time);
        env->postEventFromUser(test::mouse(EMIE_MOUSE_MOVED, x, y));
    }
    void drawAt(u32 time)
    {
        os::Timer::setTime(time);
        env->drawAll();
    }
    // The tip in the tree: the root's sub-element static text.
    IGUIStaticText* tip() const
    {
        const IGUIElement::ChildList& children = env->getChildren();
        for (IGUIElement::ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
            if ((*it)->isSubElement() && (*it)->getType() == EGUI_ELEMENT_STATIC_TEXT)
                return static_cast<IGUIStaticText*>(*it);
        return nullptr;
    }
    IGUIElement* lastChild() const { return *env->getChildren().getLast(); }

    test::DrivenClock clock;
    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    test::FakeFont* font;
};

TEST_F(GuiToolTip, ATipShowsAboveThePointerAfterASecondOfRest)
{
    add(Rect(100, 100, 300, 200), L"Hint");
    moveAt(3000, 150, 150);
    drawAt(3999);
    ASSERT_EQ(nullptr, tip());

    drawAt(4000);
    IGUIStaticText* shown = tip();
    ASSERT_NE(nullptr, shown);
    EXPECT_STREQ(L"Hint", shown->getText());
    EXPECT_EQ(-1, shown->getID());
    EXPECT_TRUE(shown->isWordWrapEnabled());
    EXPECT_EQ(font, shown->getOverrideFont());
    EXPECT_TRUE(shown->isOverrideColorEnabled());
    EXPECT_EQ(0xC8000000u, shown->getOverrideColor().toA8R8G8B8());
    // The text is 32 x 12: (x, y - 13, x + 39, y - 2), 7 wider than the text
    // so that the static text's wrap width (6 less) still holds it on one
    // line, and as high as that line.
    EXPECT_EQ(12, shown->getTextHeight());
    EXPECT_EQ(Rect(150, 137, 189, 149), shown->getRelativePosition());

    driver->Calls.clear();
    font->Draws.clear();
    drawAt(4001);
    EXPECT_EQ(shown, tip());
    const std::vector<test::DriverCall> fills = driver->callsOf("rectangle");
    ASSERT_EQ(5u, fills.size());
    EXPECT_EQ(Rect(150, 137, 189, 149), fills[0].dest);
    EXPECT_EQ(0xC8E1FFFFu, fills[0].leftUp.toA8R8G8B8());
    EXPECT_EQ(std::vector<std::wstring>({L"Hint"}), font->texts());
    EXPECT_EQ(0xC8000000u, font->Draws[0].color.toA8R8G8B8());
    EXPECT_EQ(Rect(152, 137, 189, 149), font->Draws[0].position);

    // The tip stays clear of the pointer: moving on inside the element keeps it.
    moveAt(4002, 151, 151);
    EXPECT_EQ(shown, tip());
}

TEST_F(GuiToolTip, TipsArePushedInsideTheRoot)
{
    struct Case
    {
        const char* name;
        Rect element;
        s32 x, y;
        const wchar_t* text;
        s32 left, top, right;
    } cases[] = {
        {"left at the right edge", Rect(250, 100, 320, 200), 315, 150, L"Hint", 281, 137, 320},
        {"down at the top", Rect(100, 0, 300, 100), 150, 5, L"Hint", 150, 0, 189},
        {"both in the corner", Rect(250, 0, 320, 100), 318, 4, L"Hint", 281, 0, 320},
        {"not when wider than the root", Rect(100, 100, 300, 200), 150, 150,
         L"a tip text far too long to fit across the screen", 150, 137, 150 + 48 * 8 + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        os::Timer::setTime(0);
        add(c.element, c.text);
        moveAt(10000, c.x, c.y);
        drawAt(11000);
        IGUIStaticText* shown = tip();
        ASSERT_NE(nullptr, shown);
        const Rect& r = shown->getRelativePosition();
        EXPECT_EQ(c.left, r.UpperLeftCorner.X);
        EXPECT_EQ(c.top, r.UpperLeftCorner.Y);
        EXPECT_EQ(c.right, r.LowerRightCorner.X);
        // Away and back, so the next case starts without a tip.
        moveAt(12000, 0, 400);
    }
}

TEST_F(GuiToolTip, MovingToAnotherElementRemovesTheTipAtOnce)
{
    add(Rect(0, 0, 100, 100), L"First");
    IGUIElement* b = add(Rect(200, 0, 300, 100), L"Second");
    moveAt(3000, 10, 10);
    drawAt(4000);
    ASSERT_NE(nullptr, tip());

    moveAt(4100, 210, 10);
    EXPECT_EQ(nullptr, tip());
    EXPECT_EQ(b, lastChild());

    // A shown tip's removal moves the clock on by 500, from 3000.
    drawAt(4499);
    EXPECT_EQ(nullptr, tip());
    drawAt(4500);
    ASSERT_NE(nullptr, tip());
    EXPECT_STREQ(L"Second", tip()->getText());
}

TEST_F(GuiToolTip, AClockRunningAheadShowsTheNextTipAtOnce)
{
    add(Rect(0, 0, 100, 100), L"First");
    add(Rect(200, 0, 300, 100), L"Second");
    moveAt(5000, 10, 10);
    // Kept: 5300 - 5000 is below 5000, so the clock becomes 5500, ahead of the
    // engine time, and the unsigned difference at the next draw is huge.
    moveAt(5300, 210, 10);
    drawAt(5300);
    ASSERT_NE(nullptr, tip());
    EXPECT_STREQ(L"Second", tip()->getText());
}

TEST_F(GuiToolTip, NoTipWithoutATextAFontOrAnElement)
{
    add(Rect(0, 0, 100, 100), L"");
    add(Rect(200, 0, 300, 100), L"Tip");

    moveAt(1000, 10, 10);
    drawAt(5000);
    EXPECT_EQ(nullptr, tip());

    // Only the root under the pointer.
    moveAt(6000, 150, 300);
    drawAt(9000);
    EXPECT_EQ(nullptr, tip());

    env->getSkin()->setFont(nullptr, EGDF_DEFAULT);
    moveAt(10000, 210, 10);
    drawAt(12000);
    EXPECT_EQ(nullptr, tip());

    // A font of the tip's own slot is enough.
    env->getSkin()->setFont(font, EGDF_TOOLTIP);
    drawAt(12001);
    ASSERT_NE(nullptr, tip());
    EXPECT_EQ(font, tip()->getOverrideFont());
}

TEST_F(GuiToolTip, NoTipWithoutASkin)
{
    add(Rect(0, 0, 100, 100), L"Tip");
    env->setSkin(nullptr);
    moveAt(1000, 10, 10);
    drawAt(5000);
    EXPECT_EQ(nullptr, tip());
}

TEST_F(GuiToolTip, DrawingBringsAShownTipToTheFront)
{
    add(Rect(0, 0, 100, 100), L"Tip");
    moveAt(3000, 50, 50);
    drawAt(4000);
    IGUIStaticText* shown = tip();
    ASSERT_NE(nullptr, shown);

    add(Rect(0, 0, 10, 10), L"");
    EXPECT_NE(shown, lastChild());
    drawAt(4001);
    EXPECT_EQ(shown, lastChild());
}

TEST_F(GuiToolTip, ClearTakesAShownTipOutOfTheTree)
{
    add(Rect(0, 0, 100, 100), L"Tip");
    moveAt(3000, 50, 50);
    drawAt(4000);
    ASSERT_NE(nullptr, tip());

    env->clear();
    EXPECT_TRUE(env->getChildren().empty());
    drawAt(6000);
    EXPECT_TRUE(env->getChildren().empty());

    // The environment lets the old tip go at the next change of hover.
    add(Rect(0, 0, 100, 100), L"Again");
    moveAt(7000, 50, 50);
    drawAt(7000);
    ASSERT_NE(nullptr, tip());
    EXPECT_STREQ(L"Again", tip()->getText());
}

} // namespace
