/*
 * Checks a fader that lays a changing colour over its area, by setting the engine timer by hand
 * and reading the calls a recording driver took down. A fade starts at the timer's value when
 * fadeIn() or fadeOut() is called, so tests set the time first, start the fade, then draw at
 * chosen times through drawnAt() or colorAt(). The timer is shared by the whole process, which is
 * why the fixture sets it on entry and puts it back to 0 at the end. A child that logs its drawing
 * shows whether the fader passed the draw on.
 */
#include "GuiTestSupport.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/os.h"
#include "gui/CGUIInOutFader.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// The alpha comes first in the constructor, so these two blacks differ only in how much they
// cover.
const video::SColor FADE_OPAQUE_BLACK(255, 0, 0, 0);
const video::SColor FADE_CLEAR_BLACK(0, 0, 0, 0);

// A fader at (10,10)-(60,40) in a parent at (20,20)-(120,100), engine time at 1000.
class GuiFader : public ::testing::Test
{
protected:
    GuiFader() : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)), hub(env)
    {
        // Set before the fader is made, so that a fade started without touching the timer runs
        // from 1000.
        os::Timer::setTime(1000);
        parent = test::addRecording(env, env->getRootGUIElement(), "parent", Rect(20, 20, 120, 100), nullptr);
        fader = static_cast<CGUIInOutFader*>(hub->addInOutFader(&area, parent, 5));
        test::addRecording(env, fader, "child", Rect(0, 0, 5, 5), &log);
    }
    ~GuiFader() override
    {
        // The child writes into log, so the environment has to go while that member still exists,
        // which holds in the destructor's body.
        env->drop();
        driver->drop();
        os::Timer::setTime(0);
    }

    // The rectangles the fader drew at the time, and whether its child was drawn.
    std::vector<test::DriverCall> drawnAt(u32 time)
    {
        os::Timer::setTime(time);
        driver->Calls.clear();
        // Cleared together with the calls, so childDrawn() speaks of the latest drawnAt() alone.
        log.clear();
        fader->draw();
        return driver->Calls;
    }
    bool childDrawn() const { return !log.empty(); }
    // The one colour drawn at the time, checked to cover the fader, blended
    // by its alpha.
    video::SColor colorAt(u32 time)
    {
        const std::vector<test::DriverCall> calls = drawnAt(time);
        EXPECT_EQ("vertexAlpha rectangle vertexAlpha", driver->sequence());
        // ASSERT macros return without a value and cannot be used here, so this check keeps the
        // indexing below within the list. The colour returned matches none of the expected ones,
        // so the caller's comparison fails too.
        if (calls.size() != 3)
            return video::SColor(0x12345678);
        // Blending by vertex alpha is switched on for the rectangle and off again after it, so
        // later elements are not drawn with it by accident.
        EXPECT_TRUE(calls[0].value);
        EXPECT_FALSE(calls[2].value);
        const test::DriverCall& rectangle = calls[1];
        // The area moved by the parent's corner: 10 + 20 = 30, 60 + 20 = 80 and 40 + 20 = 60.
        EXPECT_EQ(Rect(30, 30, 80, 60), rectangle.dest);
        EXPECT_TRUE(rectangle.clipped);
        EXPECT_EQ(Rect(30, 30, 80, 60), rectangle.clip);
        EXPECT_FALSE(rectangle.gradient);
        EXPECT_TRUE(childDrawn());
        return rectangle.leftUp;
    }
    // Reads a colour through the written attributes, because getColor() does not show the two
    // colours a fade runs between.
    video::SColor attribute(const char* name)
    {
        io::CAttributes attributes(driver);
        fader->serializeAttributes(&attributes, nullptr);
        EXPECT_TRUE(attributes.existsAttribute(name));
        return attributes.getAttributeAsColor(name);
    }

    const Rect area{10, 10, 60, 40};
    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    IGUIEnvironment* hub;
    IGUIElement* parent;
    CGUIInOutFader* fader;
    test::EventLog log;
};

TEST_F(GuiFader, AFreshFaderDrawsNothingAndHoldsTransparentBlack)
{
    EXPECT_EQ(Rect(10, 10, 60, 40), fader->getRelativePosition());
    EXPECT_STREQ("inOutFader", fader->getTypeName());
    EXPECT_EQ(5, fader->getID());
    EXPECT_EQ(FADE_CLEAR_BLACK, fader->getColor());
    EXPECT_EQ(CGUIInOutFader::EFA_NOTHING, fader->getAction());
    EXPECT_EQ(FADE_CLEAR_BLACK, attribute("FullColor"));
    EXPECT_EQ(FADE_CLEAR_BLACK, attribute("TransColor"));
    EXPECT_TRUE(drawnAt(1000).empty());
    EXPECT_FALSE(childDrawn());

    // Never started, it is ready once the timer is above 0.
    os::Timer::setTime(0);
    // The end time of a fader never started is 0, and ready means strictly later than the end.
    EXPECT_FALSE(fader->isReady());
    os::Timer::setTime(1);
    EXPECT_TRUE(fader->isReady());
}

TEST_F(GuiFader, FadesMoveEveryChannelLinearlyOverTheirTime)
{
    struct Step
    {
        u32 time;
        video::SColor color;
        bool ready;
    };
    struct Case
    {
        const char* name;
        std::function<void(CGUIInOutFader*)> start;
        std::vector<Step> steps;
    };
    // Values are cut, not rounded: half of 255 gives 127 and three quarters, 191.25, gives 191. At
    // 2000, the last millisecond, the end colour shows while isReady() is still false. A finished
    // fade out goes on drawing its full colour.
    const Case cases[] = {
        {"fade out of black",
         [](CGUIInOutFader* f) { f->fadeOut(1000); },
         {{1000, FADE_CLEAR_BLACK, false},
          {1500, video::SColor(127, 0, 0, 0), false},
          {1750, video::SColor(191, 0, 0, 0), false},
          {2000, FADE_OPAQUE_BLACK, false},
          {2500, FADE_OPAQUE_BLACK, true},
          {9000, FADE_OPAQUE_BLACK, true}}},
        {"fade in of black",
         [](CGUIInOutFader* f) { f->fadeIn(1000); },
         {{1000, FADE_OPAQUE_BLACK, false},
          {1500, video::SColor(127, 0, 0, 0), false},
          {2000, FADE_CLEAR_BLACK, false}}},
        {"fade out of a colour",
         [](CGUIInOutFader* f) {
             // The first colour is the covering one and the second the clear one, so a fade out
             // runs from second to first. Halfway, at 1050, green is (250 + 50) / 2 = 150 and blue
             // is (5 + 255) / 2 = 130.
             f->setColor(video::SColor(200, 100, 50, 255), video::SColor(0, 0, 250, 5));
             f->fadeOut(100);
         },
         {{1000, video::SColor(0, 0, 250, 5), false},
          {1050, video::SColor(100, 50, 150, 130), false},
          {1100, video::SColor(200, 100, 50, 255), false}}},
        {"a timer set back shows the start",
         [](CGUIInOutFader* f) {
             // The cases share one fader, so this undoes the colours of the case before. One
             // colour of value 0 gives opaque and clear black.
             f->setColor(video::SColor(0));
             f->fadeOut(1000);
         },
         {{500, FADE_CLEAR_BLACK, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps before left the timer at a later time, and the fade takes its start from here.
        os::Timer::setTime(1000);
        c.start(fader);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.time);
            EXPECT_EQ(s.color, colorAt(s.time));
            EXPECT_EQ(s.ready, fader->isReady());
        }
    }
}

TEST_F(GuiFader, AFadeInEndsDrawingNothingUntilTheNextFade)
{
    fader->fadeIn(1000);
    EXPECT_EQ(CGUIInOutFader::EFA_FADE_IN, fader->getAction());

    // The first draw past the end sets the action back to nothing. The last time, 1500, lies
    // inside the old fade again, and still nothing is drawn because that state is gone.
    for (u32 time : {2001u, 2002u, 5000u, 1500u}) {
        SCOPED_TRACE(time);
        EXPECT_TRUE(drawnAt(time).empty());
        EXPECT_FALSE(childDrawn());
        EXPECT_EQ(CGUIInOutFader::EFA_NOTHING, fader->getAction());
    }

    os::Timer::setTime(5000);
    fader->fadeOut(1000);
    // Halfway between 5000 and 6000, so the new fade runs on its own times.
    EXPECT_EQ(video::SColor(127, 0, 0, 0), colorAt(5500));
}

TEST_F(GuiFader, AFadeOfNoTimeShowsItsStartWithinItsMillisecond)
{
    struct Case
    {
        const char* name;
        bool out;
        video::SColor sameMillisecond;
        bool drawsAfter;
        video::SColor after;
    };
    const Case cases[] = {
        {"out", true, FADE_CLEAR_BLACK, true, FADE_OPAQUE_BLACK},
        {"in", false, FADE_OPAQUE_BLACK, false, FADE_CLEAR_BLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start and end both become 3000, so that millisecond still counts as the fade and shows
        // its first colour. From 3001 on a fade out covers fully and a fade in is over.
        os::Timer::setTime(3000);
        if (c.out)
            fader->fadeOut(0);
        else
            fader->fadeIn(0);
        EXPECT_FALSE(fader->isReady());
        EXPECT_EQ(c.sameMillisecond, colorAt(3000));
        if (c.drawsAfter) {
            EXPECT_EQ(c.after, colorAt(3001));
        } else {
            EXPECT_TRUE(drawnAt(3001).empty());
            EXPECT_FALSE(childDrawn());
        }
        EXPECT_TRUE(fader->isReady());
    }
}

TEST_F(GuiFader, OneColourGivesItsOpaqueAndClearForms)
{
    // The given alpha of 17 is not used: the same red, green and blue are kept once with alpha 255
    // and once with 0. getColor() gives the clear form.
    fader->setColor(video::SColor(17, 200, 100, 50));
    EXPECT_EQ(video::SColor(0, 200, 100, 50), fader->getColor());
    fader->fadeOut(1000);
    EXPECT_EQ(video::SColor(255, 200, 100, 50), colorAt(2000));

    // A new colour takes effect on the running fade at once.
    fader->setColor(video::SColor(255, 0, 0, 255));
    EXPECT_EQ(video::SColor(255, 0, 0, 255), colorAt(2000));
    fader->setColor(video::SColor(255, 0, 255, 0), video::SColor(255, 255, 0, 0));
    // At 1000 the fade out is at its start, so it shows the second colour of the pair, here an
    // opaque red.
    EXPECT_EQ(video::SColor(255, 255, 0, 0), colorAt(1000));
}

TEST_F(GuiFader, AttributesHoldTheRunningFadesColours)
{
    // Without a fade a new pair leaves the written colours alone.
    fader->setColor(video::SColor(255, 9, 9, 9), video::SColor(0, 9, 9, 9));
    EXPECT_EQ(FADE_CLEAR_BLACK, attribute("FullColor"));
    fader->setColor(video::SColor(0));

    fader->fadeOut(1000);
    // For a fade out "FullColor" carries the colour it starts from and "TransColor" the one it
    // ends at, so the clear black is found under the first name.
    EXPECT_EQ(FADE_CLEAR_BLACK, attribute("FullColor"));
    EXPECT_EQ(FADE_OPAQUE_BLACK, attribute("TransColor"));

    // Reading sets only the colours the fade runs between: the fade keeps its times.
    io::CAttributes attributes(driver);
    fader->serializeAttributes(&attributes, nullptr);
    attributes.setAttribute("FullColor", video::SColor(255, 255, 0, 0));
    attributes.setAttribute("TransColor", video::SColor(255, 0, 0, 255));
    fader->deserializeAttributes(&attributes, nullptr);
    EXPECT_EQ(CGUIInOutFader::EFA_FADE_OUT, fader->getAction());
    EXPECT_EQ(FADE_CLEAR_BLACK, fader->getColor());
    // Halfway from red to blue, both channels stand at 127. The old start at 1000 and end at 2000
    // still apply.
    EXPECT_EQ(video::SColor(255, 127, 0, 127), colorAt(1500));
    EXPECT_EQ(video::SColor(255, 0, 0, 255), colorAt(2000));

    // Attributes of other kinds read as colours of some value without harm.
    // The first attribute of a name is the one read.
    io::CAttributes odd(driver);
    odd.addString("FullColor", "not a colour at all", false);
    odd.addFloat("TransColor", -1e30f, false);
    // Written after the odd values, so the fader's proper colours come later in the list and the
    // odd ones are found first.
    fader->serializeAttributes(&odd, nullptr);
    fader->deserializeAttributes(&odd, nullptr);
    drawnAt(1500);
    // The colour itself is left open; what counts is that the fade still draws its one rectangle.
    EXPECT_EQ(1u, driver->callsOf("rectangle").size());
}

TEST_F(GuiFader, HiddenItDrawsNothingWithoutADriverOnlyItsChildren)
{
    fader->fadeOut(1000);
    fader->setVisible(false);
    EXPECT_TRUE(drawnAt(1500).empty());
    EXPECT_FALSE(childDrawn());

    CGUIEnvironment* headless = new CGUIEnvironment(nullptr, nullptr, nullptr);
    IGUIInOutFader* bare = static_cast<IGUIEnvironment*>(headless)->addInOutFader();
    test::EventLog headlessLog;
    test::addRecording(headless, bare, "child", Rect(0, 0, 5, 5), &headlessLog);
    bare->fadeOut(1000);
    // The timer already stands at 1500 from the draw above, so this fade is drawn in its first
    // millisecond, while it is active.
    os::Timer::setTime(1500);
    bare->draw();
    EXPECT_EQ(test::EventLog{"child:draw"}, headlessLog);
    headless->drop();
}

TEST_F(GuiFader, TheFactorysFaderCoversTheScreen)
{
    IGUIElement* made = hub->addGUIElement("inOutFader", parent);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(EGUI_ELEMENT_IN_OUT_FADER, made->getType());
    EXPECT_EQ(-1, made->getID());
    // The parent is only 100 x 80, so this size comes from the screen and not from the parent.
    EXPECT_EQ(Rect(0, 0, 320, 480), made->getRelativePosition());
}

} // namespace
