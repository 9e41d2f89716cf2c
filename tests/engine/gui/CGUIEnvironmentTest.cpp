/*
 * Posts made-up mouse, key and GUI events into a GUI environment and checks who hears of them, in
 * what order, and who ends up with the focus. Elements write "name:what" entries to a shared log,
 * so a test usually sets up its tree, clears the log, posts one event and compares the whole
 * sequence. Other tests cover the search by id or name, the skin's reference count, drawing, the
 * tool-tip clock and tab order. The last ones build environments of their own to check that
 * dropping one gives back its memory and its operator.
 */
#include "DrivenClock.h"
#include "GuiTestSupport.h"
#include "HeapUsage.h"
#include "engine/gui/FakeFont.h"
#include "engine/gui/FakeOSOperator.h"
#include "engine/video/RecordingVideoDriver.h"

#include "gui/IGUISkin.h"
#include "gui/IGUITable.h"

#include <gtest/gtest.h>

using namespace vuz;
using namespace vuz::gui;
using test::EventLog;
using test::RecordingElement;

namespace {

typedef core::rect<s32> Rect;

const s32 KEY_TAB = 0x09;

// Lets a test read the tool-tip clock.
class ClockedEnvironment : public CGUIEnvironment
{
public:
    // The third argument is the OS operator. It is null here, so getOSOperator() answers null in
    // every test on this fixture.
    explicit ClockedEnvironment(video::IVideoDriver* driver) : CGUIEnvironment(nullptr, driver, nullptr) {}
    u32 toolTipTime() const { return ToolTipTime; }
};

class RecordingReceiver : public IEventReceiver
{
public:
    bool OnEvent(const SEvent& event) override
    {
        events.push_back(event);
        // False leaves the event unhandled, so recording it does not change how it is treated.
        return false;
    }
    std::vector<SEvent> events;
};

class GuiEnvironment : public ::testing::Test
{
protected:
    GuiEnvironment() : clock(0), driver(new test::RecordingVideoDriver()), env(new ClockedEnvironment(driver))
    {
        // The engine time is static and outlives a test, so each test starts it from 0 again.
        os::Timer::setTime(0);
    }
    ~GuiEnvironment() override
    {
        // The environment goes first, while the driver it was built on is still held by the
        // fixture.
        env->drop();
        driver->drop();
    }

    // A null parent means the root. The tests do not drop the returned element: the tree keeps it
    // alive, so the pointer dangles once clear() has destroyed it.
    RecordingElement* add(const std::string& name, const Rect& r, IGUIElement* parent = nullptr, s32 id = -1)
    {
        return test::addRecording(env, parent ? parent : env->getRootGUIElement(), name, r, &log, id);
    }
    RecordingElement* addTabStop(const std::string& name, IGUIElement* parent)
    {
        RecordingElement* e = add(name, Rect(0, 0, 10, 10), parent);
        e->setTabStop(true);
        // Asking for -1 lets the element pick the next free number of its tab group, so it must
        // already have its parent: three stops in one window get 1, 2 and 3.
        e->setTabOrder(-1);
        return e;
    }
    IGUIElement* root() { return env->getRootGUIElement(); }

    EventLog log;
    test::DrivenClock clock;
    // Declared before env, because members are initialised in declaration order and env's
    // constructor is given this pointer.
    test::RecordingVideoDriver* driver;
    ClockedEnvironment* env;
};

TEST_F(GuiEnvironment, TheOldHoveredElementLeavesBeforeTheNewOneIsHovered)
{
    add("a", Rect(0, 0, 100, 100));
    add("b", Rect(200, 0, 300, 100));
    // Puts the hover on "a" before the log is cleared, so that only the change to "b" is compared.
    env->postEventFromUser(test::mouse(EMIE_MOUSE_MOVED, 10, 10));
    log.clear();

    env->postEventFromUser(test::mouse(EMIE_MOUSE_MOVED, 210, 10));

    // The digit after "mouse" is the kind of mouse event: 6 is a move here, and further down 0 is
    // a left press and 3 a left release.
    EXPECT_EQ((EventLog{"a:left", "b:hovered", "b:mouse6"}), log);
}

TEST_F(GuiEnvironment, AnElementThatRefusesTheFocusLeavesItWithTheOldFocus)
{
    RecordingElement* old = add("old", Rect(0, 0, 100, 100));
    RecordingElement* refusing = add("refusing", Rect(200, 0, 300, 100));
    // The element answers true to the kinds listed here. For a focus notice, true means a veto:
    // the environment gives up the change.
    refusing->takenKinds = {EGUI_EVENT_FOCUSED};
    ASSERT_TRUE(env->setFocus(old));
    // A press can change the hover too. Moving there first keeps those entries out of the log
    // compared below.
    env->postEventFromUser(test::mouse(EMIE_MOUSE_MOVED, 210, 10));
    log.clear();

    env->postEventFromUser(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 210, 10));

    EXPECT_EQ(old, env->getFocus());
    // The old element is told of the loss before the new one is asked, so it hears "focusLost"
    // although it keeps the focus. It gets no second "focused", and the press then goes to it and
    // not to the element under the pointer.
    EXPECT_EQ((EventLog{"old:focusLost", "refusing:focused", "old:mouse0"}), log);
}

TEST_F(GuiEnvironment, AnEventTheFocusDeclinesNeverReachesTheHoveredElement)
{
    RecordingElement* focus = add("focus", Rect(0, 0, 100, 100));
    add("hovered", Rect(200, 0, 300, 100));
    env->setFocus(focus);
    env->postEventFromUser(test::mouse(EMIE_MOUSE_MOVED, 210, 10));
    log.clear();

    // The focus comes before the hover as the target, and its refusal is final: the false is
    // passed back and the element under the pointer gets no entry.
    EXPECT_FALSE(env->postEventFromUser(test::mouse(EMIE_LMOUSE_LEFT_UP, 210, 10)));
    EXPECT_EQ((EventLog{"focus:mouse3"}), log);

    focus->answer = true;
    EXPECT_TRUE(env->postEventFromUser(test::mouse(EMIE_LMOUSE_LEFT_UP, 210, 10)));
}

TEST_F(GuiEnvironment, WithoutAFocusTheHoveredElementAnswers)
{
    RecordingElement* hovered = add("hovered", Rect(0, 0, 100, 100));
    hovered->answer = true;
    // Refusing the focus leaves nobody focused after the press, which is the case where the event
    // goes to the hovered element.
    hovered->takenKinds = {EGUI_EVENT_FOCUSED};

    EXPECT_TRUE(env->postEventFromUser(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 10, 10)));
    EXPECT_EQ(nullptr, env->getFocus());
    EXPECT_EQ((EventLog{"hovered:hovered", "hovered:focused", "hovered:mouse0"}), log);
}

TEST_F(GuiEnvironment, APressOnTheBareRootRemovesTheFocus)
{
    RecordingElement* focus = add("focus", Rect(0, 0, 100, 100));
    env->setFocus(focus);

    // The point (300, 300) is outside the element but inside the 320 x 480 root. The focus is
    // removed before the press is delivered, so the old holder gets no mouse entry.
    EXPECT_FALSE(env->postEventFromUser(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 300, 300)));

    EXPECT_EQ(nullptr, env->getFocus());
    EXPECT_EQ((EventLog{"focus:focused", "focus:focusLost"}), log);
}

TEST_F(GuiEnvironment, TheUserReceiverGetsOnlyGuiEventsOfElements)
{
    RecordingReceiver receiver;
    env->setUserEventReceiver(&receiver);
    RecordingElement* child = add("child", Rect(0, 0, 100, 100));

    // Mouse and key events that reach the root stop there, and so does a GUI event whose caller is
    // the root itself.
    root()->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 10, 10));
    root()->OnEvent(test::key(KEY_TAB));
    root()->OnEvent(test::gui(EGUI_EVENT_HOVERED, root()));
    EXPECT_TRUE(receiver.events.empty());

    // A widget's event climbs from the child to the root and on.
    child->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, child));
    ASSERT_EQ(1u, receiver.events.size());
    // The caller is still the child: climbing through the parents does not rewrite the event.
    EXPECT_EQ(child, receiver.events[0].GUIEvent.caller);
    EXPECT_EQ(EGUI_EVENT_BUTTON_CLICKED, receiver.events[0].GUIEvent.kind);
}

TEST_F(GuiEnvironment, FocusChangesAnswerByTheRules)
{
    RecordingElement* a = add("a", Rect(0, 0, 10, 10));
    RecordingElement* b = add("b", Rect(0, 0, 10, 10));

    EXPECT_TRUE(env->setFocus(a));
    // False also stands for "nothing to change", not just for a veto.
    EXPECT_FALSE(env->setFocus(a));
    EXPECT_TRUE(env->hasFocus(a));

    // Removing the focus of another element still removes it, silently.
    log.clear();
    EXPECT_TRUE(env->removeFocus(b));
    EXPECT_EQ(nullptr, env->getFocus());
    EXPECT_TRUE(log.empty());

    env->setFocus(a);
    // The holder can veto its own loss. That blocks a plain removal and also a move to "b", since
    // a move has to take the focus from "a" first.
    a->takenKinds = {EGUI_EVENT_FOCUS_LOST};
    EXPECT_FALSE(env->removeFocus(a));
    EXPECT_FALSE(env->setFocus(b));
    EXPECT_EQ(a, env->getFocus());
    a->takenKinds.clear();
    EXPECT_TRUE(env->removeFocus(a));
    // With no focus left to remove, the answer is still true.
    EXPECT_TRUE(env->removeFocus(a));
}

TEST_F(GuiEnvironment, TheRootNeverHoldsTheFocus)
{
    RecordingElement* a = add("a", Rect(0, 0, 10, 10));
    env->setFocus(a);

    // Asking for the root counts as asking for no focus: the call succeeds and getFocus() is null
    // afterwards.
    EXPECT_TRUE(env->setFocus(root()));

    EXPECT_EQ(nullptr, env->getFocus());
}

TEST_F(GuiEnvironment, AnElementRemovedDuringItsOwnEventLivesUntilItsHandlerReturns)
{
    struct Case
    {
        const char* name;
        bool focused;
    } cases[] = {{"focused", true}, {"hovered", false}};
    for (const Case& c : cases) {
        RecordingElement* doomed = add("doomed", Rect(0, 0, 100, 100));
        // The mouse event reaches the element through the focus in one case and through the hover
        // in the other, so both ways of delivery must keep it alive.
        if (c.focused)
            env->setFocus(doomed);
        bool aliveAfterClear = false;
        doomed->onEvent = [&](const SEvent& event) {
            // Focus and hover notices arrive here as GUI events. Skipping them makes clear() run
            // during the mouse event itself.
            if (event.eventType != EET_MOUSE_INPUT_EVENT)
                return;
            // Focus, hover and tree all let go of it here.
            env->clear();
            aliveAfterClear = log.back() != "doomed:destroyed";
        };
        log.clear();

        env->postEventFromUser(test::mouse(EMIE_LMOUSE_LEFT_UP, 10, 10));

        EXPECT_TRUE(aliveAfterClear) << c.name;
        // The last reference goes once the handler has returned, before postEventFromUser() does.
        // From here on the pointer must not be used.
        EXPECT_EQ("doomed:destroyed", log.back()) << c.name;
        EXPECT_TRUE(root()->getChildren().empty());
    }
}

TEST_F(GuiEnvironment, SearchesFromTheRootFindTheRootFirst)
{
    RecordingElement* named = add("x", Rect(0, 0, 10, 10), nullptr, 5);
    named->setName("panel");

    // The search tests its starting element before the children, and the root's own id is 0.
    // Elements added without an id get -1 and so do not compete for it.
    EXPECT_EQ(root(), env->getElementById(0, nullptr));
    EXPECT_EQ(root(), env->getElementByName("", nullptr));
    EXPECT_EQ(root(), env->getElementByName(nullptr, nullptr));
    EXPECT_EQ(named, env->getElementById(5, nullptr));
    EXPECT_EQ(named, env->getElementByName("panel", nullptr));
    // A search can start at any element, and a miss gives null.
    EXPECT_EQ(nullptr, env->getElementById(6, named));
}

TEST_F(GuiEnvironment, ClearEmptiesTheTreeAndKeepsTheSkin)
{
    IGUISkin* skin = env->getSkin();
    ASSERT_NE(nullptr, skin);
    RecordingElement* a = add("a", Rect(0, 0, 100, 100));
    add("b", Rect(0, 0, 100, 100), a);
    env->setFocus(a);
    // Focus and hover now hold references besides the tree's. If clear() kept one of them, an
    // element would outlive it and its "destroyed" entry would be missing.
    env->postEventFromUser(test::mouse(EMIE_MOUSE_MOVED, 10, 10));
    log.clear();

    env->clear();

    EXPECT_TRUE(root()->getChildren().empty());
    EXPECT_EQ(nullptr, env->getFocus());
    EXPECT_EQ(skin, env->getSkin());
    // The child goes as part of its parent's destruction, hence "a" before "b". There is no
    // "focusLost": clear() drops the focus without telling its holder.
    EXPECT_EQ((EventLog{"a:destroyed", "b:destroyed"}), log);
}

TEST_F(GuiEnvironment, TheSkinIsSharedByReference)
{
    IGUISkin* made = env->createSkin(EGST_CLASSIC);
    // The one reference belongs to the caller, who has to drop it, as the end of this test does.
    EXPECT_EQ(1, made->getReferenceCount());
    EXPECT_EQ(EGST_CLASSIC, made->getType());
    EXPECT_EQ(2, made->getSize(EGDS_TEXT_DISTANCE_X));
    ASSERT_NE(nullptr, env->getBuiltInFont());
    EXPECT_EQ(env->getBuiltInFont(), made->getFont(EGDF_DEFAULT));
    EXPECT_EQ(500, made->getSize(EGDS_MESSAGE_BOX_WIDTH));
    // An index outside the table of sizes gives 0 instead of reading past it.
    EXPECT_EQ(0, made->getSize(EGUI_DEFAULT_SIZE(99)));

    env->setSkin(made);
    EXPECT_EQ(2, made->getReferenceCount());
    // Setting the skin already in use must leave the count at 2. One more reference at each call
    // would keep the skin alive for good.
    env->setSkin(made);
    EXPECT_EQ(2, made->getReferenceCount());
    env->setSkin(nullptr);
    EXPECT_EQ(1, made->getReferenceCount());
    made->drop();
}

TEST_F(GuiEnvironment, OnlyTheBuiltInFontIsHadWithoutFiles)
{
    // Kept: the lookup folds the built-in font's name to one it is not cached under.
    EXPECT_EQ(nullptr, env->getFont("#DefaultFont"));
    EXPECT_NE(nullptr, env->getBuiltInFont());
    EXPECT_EQ(nullptr, env->getTTFont("any.ttf", 12));
    // True even though no such face was loaded, so the answer does not tell whether anything was
    // removed.
    EXPECT_TRUE(env->removeTTFontFace("any.ttf"));
    EXPECT_EQ(nullptr, env->getOSOperator());
}

TEST_F(GuiEnvironment, TheRootTurnsWithTheScreenAtTheFirstDraw)
{
    struct Case
    {
        video::E_ORTHO_ORIENTATION orientation;
        Rect afterDraw;
    } cases[] = {
        {video::EOO_90, Rect(0, 0, 480, 320)},
        {video::EOO_MINUS_90, Rect(0, 0, 480, 320)},
        {video::EOO_0, Rect(0, 0, 320, 480)},
    };
    for (const Case& c : cases) {
        test::RecordingVideoDriver* turned = new test::RecordingVideoDriver();
        turned->setOrientation2D(c.orientation);
        CGUIEnvironment* screen = new CGUIEnvironment(nullptr, turned, nullptr);
        IGUIElement* edge = test::addRecording(screen, screen, "edge", Rect(300, 0, 320, 20), nullptr);
        // Both the left and the right side follow the parent's right edge, so the element moves
        // without changing its width. When the root widens from 320 to 480, its 300..320 becomes
        // 460..480.
        edge->setAlignment(EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_UPPER_LEFT,
                           EGUI_ALIGN_UPPER_LEFT);
        // The constructor takes the screen as it is, upright. The turn is applied by drawAll(), so
        // positions read before the first draw are the unturned ones.
        EXPECT_EQ(Rect(0, 0, 320, 480), screen->getAbsolutePosition());

        screen->drawAll();

        EXPECT_EQ(c.afterDraw, screen->getAbsolutePosition());
        // The clipping rectangle has to turn too, or elements beyond the old width of 320 would be
        // cut off.
        EXPECT_EQ(c.afterDraw, screen->getAbsoluteClippingRect());
        EXPECT_EQ(c.afterDraw.LowerRightCorner.X, edge->getAbsolutePosition().LowerRightCorner.X);
        screen->drop();
        turned->drop();
    }
}

TEST_F(GuiEnvironment, DrawAllDrawsAndPostRendersTheVisibleTree)
{
    RecordingElement* a = add("a", Rect(0, 0, 10, 10));
    add("b", Rect(0, 0, 10, 10), a);
    add("hidden", Rect(0, 0, 10, 10))->setVisible(false);

    env->drawAll();

    // Post-rendering is a second pass over the tree, begun after every visible element has been
    // drawn. Parents come before children in both, and the hidden element is in neither.
    EXPECT_EQ((EventLog{"a:draw", "b:draw", "a:post", "b:post"}), log);
}

TEST_F(GuiEnvironment, TheToolTipClockRunsAheadWhenTheHoverChangesSoon)
{
    add("a", Rect(0, 0, 100, 100));
    add("b", Rect(200, 0, 300, 100));

    os::Timer::setTime(5000);
    env->postEventFromUser(test::mouse(EMIE_MOUSE_MOVED, 10, 10));
    EXPECT_EQ(5000u, env->toolTipTime());

    // Kept: 5300 - 5000 is below 5000, so the clock steps past the engine time.
    os::Timer::setTime(5300);
    env->postEventFromUser(test::mouse(EMIE_MOUSE_MOVED, 210, 10));
    // The step is 500 added to the old clock, 5000 + 500, and not to the engine time.
    EXPECT_EQ(5500u, env->toolTipTime());

    os::Timer::setTime(20000);
    env->postEventFromUser(test::mouse(EMIE_MOUSE_MOVED, 10, 10));
    // After a long gap, 20000 - 5500 = 14500, the clock simply takes the engine time again.
    EXPECT_EQ(20000u, env->toolTipTime());
    os::Timer::setTime(0);
}

class GuiTabOrder : public GuiEnvironment
{
};

TEST_F(GuiTabOrder, AGroupNumbersItsTabStopsFromOne)
{
    RecordingElement* window = add("window", Rect(0, 0, 100, 100));
    window->setTabGroup(true);

    EXPECT_EQ(1, addTabStop("a", window)->getTabOrder());
    EXPECT_EQ(2, addTabStop("b", window)->getTabOrder());
    EXPECT_EQ(3, addTabStop("c", window)->getTabOrder());
}

TEST_F(GuiTabOrder, SearchesEndWithTheWrapAroundCandidateInFirst)
{
    RecordingElement* window = add("window", Rect(0, 0, 100, 100));
    window->setTabGroup(true);
    IGUIElement* low = addTabStop("low", window);
    low->setTabOrder(4);
    IGUIElement* high = addTabStop("high", window);
    high->setTabOrder(9);
    IGUIElement* equal = addTabStop("equal", window);
    equal->setTabOrder(9);

    // The two out parameters carry the result: "first" is where a search wraps round to and
    // "closest" is the nearest stop in the direction of travel. A false answer therefore does not
    // mean that nothing was found.
    IGUIElement* first = nullptr;
    IGUIElement* closest = nullptr;
    EXPECT_FALSE(window->getNextElement(-1, true, false, first, closest));
    // Going backward from -1 wraps to the highest number, 9. Two stops share it, and the one added
    // earlier is kept.
    EXPECT_EQ(high, first);

    // Both are reset before each search, so that no candidate of the last one is carried over.
    first = closest = nullptr;
    EXPECT_FALSE(window->getNextElement(20, false, false, first, closest));
    EXPECT_EQ(low, first);
    // No number lies above 20, so there is no closest stop, and the lowest, 4, is the one to wrap
    // to.
    EXPECT_EQ(nullptr, closest);

    first = closest = nullptr;
    EXPECT_FALSE(window->getNextElement(5, false, false, first, closest));
    // The nearest number above 5 is 9, and again the earlier of the two equal stops is taken.
    EXPECT_EQ(high, closest);
}

TEST_F(GuiTabOrder, TabCyclesForwardAndShiftTabBackward)
{
    RecordingElement* window = add("window", Rect(0, 0, 100, 100));
    window->setTabGroup(true);
    // A braced list is evaluated from left to right, so the stops are sure to be numbered 1, 2 and
    // 3 in array order.
    IGUIElement* stops[] = {addTabStop("1", window), addTabStop("2", window), addTabStop("3", window)};
    env->setFocus(stops[0]);

    for (int expected : {1, 2, 0}) {
        EXPECT_TRUE(env->postEventFromUser(test::key(KEY_TAB)));
        EXPECT_EQ(stops[expected], env->getFocus());
    }
    // The forward round ended on the first stop. Starting from the last one makes the backward
    // round pass through the others before it wraps.
    env->setFocus(stops[2]);
    for (int expected : {1, 0, 2}) {
        EXPECT_TRUE(env->postEventFromUser(test::key(KEY_TAB, true)));
        EXPECT_EQ(stops[expected], env->getFocus());
    }
    // A released Tab is a plain key for the focus.
    log.clear();
    env->postEventFromUser(test::key(KEY_TAB, false, false, false));
    // The 9 is KEY_TAB's value. The focus is on "3" after the backward round, and the release is
    // delivered there without moving it.
    EXPECT_EQ((EventLog{"3:key9"}), log);
}

TEST_F(GuiTabOrder, ControlTabMovesBetweenGroupsOrDropsTheFocus)
{
    RecordingElement* loose = add("loose", Rect(0, 0, 10, 10));
    env->setFocus(loose);

    // The focused element is in no tab group, so there is no group to move on from. The key still
    // counts as handled, and the focus is dropped.
    EXPECT_TRUE(env->postEventFromUser(test::key(KEY_TAB, false, true)));
    EXPECT_EQ(nullptr, env->getFocus());

    RecordingElement* w1 = add("w1", Rect(0, 0, 10, 10));
    // Each window is a group and also a tab stop, so it can take the focus itself. They are
    // numbered 1 and 2, and Control-Tab goes from one to the next.
    w1->setTabGroup(true);
    w1->setTabStop(true);
    w1->setTabOrder(-1);
    RecordingElement* w2 = add("w2", Rect(0, 0, 10, 10));
    w2->setTabGroup(true);
    w2->setTabStop(true);
    w2->setTabOrder(-1);
    EXPECT_EQ(1, w1->getTabOrder());
    EXPECT_EQ(2, w2->getTabOrder());
    env->setFocus(w1);
    EXPECT_TRUE(env->postEventFromUser(test::key(KEY_TAB, false, true)));
    EXPECT_EQ(w2, env->getFocus());
}

// A whole environment in play: a tree, a focus, a hovered element, a shown
// tool tip and a draw.
void playWithAnEnvironment(test::RecordingVideoDriver* driver)
{
    CGUIEnvironment* env = new CGUIEnvironment(nullptr, driver, nullptr);
    IGUIEnvironment* hub = env;
    test::FakeFont* font = new test::FakeFont();
    env->getSkin()->setFont(font, EGDF_TOOLTIP);
    // The skin now holds the font. Giving up the local reference leaves it to be freed along with
    // the environment.
    font->drop();
    IGUIElement* window = test::addRecording(env, env, "window", Rect(0, 0, 100, 100), nullptr);
    test::addRecording(env, window, "child", Rect(0, 0, 10, 10), nullptr);
    hub->addMessageBox(L"caption", L"text", false, 0, window);
    // Added last and covering (5, 5), the table is on top at the press below, so its text becomes
    // the tool tip.
    hub->addTable(Rect(0, 0, 50, 50))->setToolTipText(L"table tip");
    os::Timer::setTime(0);
    env->postEventFromUser(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 5, 5));
    os::Timer::setTime(1000);
    // A full second after the hover began, the first draw makes the tip and the second draws it as
    // part of the tree.
    env->drawAll();
    env->drawAll();
    os::Timer::setTime(0);
    // The tip is still shown at this point, so destroying the environment has to release that as
    // well as the tree and the skin.
    env->drop();
    // What the driver recorded, and the built-in font's texture its cache
    // keeps, are not the environment's to give back.
    driver->Calls.clear();
    // Clearing a vector keeps its storage, which would count as heap in use, so the storage is
    // given back too.
    driver->Calls.shrink_to_fit();
    driver->removeAllTextures();
}

TEST(GuiEnvironmentLifetime, DroppingTheEnvironmentGivesEveryByteBack)
{
    test::DrivenClock clock(0);
    test::RecordingVideoDriver* driver = new test::RecordingVideoDriver();
    // The allocator keeps a few freed blocks for reuse, which reads as bytes
    // in use: many runs tell a lost block from that constant noise.
    // A few runs first, so that the blocks it keeps are there before counting.
    const int runs = 2000;
    for (int i = 0; i < 3; ++i)
        playWithAnEnvironment(driver);
    const long long before = test::heapBytesInUse();

    for (int i = 0; i < runs; ++i)
        playWithAnEnvironment(driver);

    // A lost block costs at least 32 bytes a run.
    const long long grown = test::heapBytesInUse() - before;
    // The limit is 2000 * 16 = 32000 bytes. One block of 32 bytes lost in each run would add up to
    // 64000, twice as much, while the allocator's noise does not grow with the runs.
    EXPECT_LT(grown, runs * 16) << grown;
    driver->drop();
}

TEST(GuiEnvironmentOperator, TheEnvironmentHoldsItsOperatorForItsLife)
{
    test::FakeOSOperator* clipboard = new test::FakeOSOperator();
    CGUIEnvironment* env = new CGUIEnvironment(nullptr, nullptr, clipboard);
    EXPECT_EQ(clipboard, env->getOSOperator());
    // One reference is the test's and one the environment's. The count must fall back to 1 when
    // the environment goes, and the test then drops the last.
    EXPECT_EQ(2, clipboard->getReferenceCount());
    env->drop();
    EXPECT_EQ(1, clipboard->getReferenceCount());
    clipboard->drop();

    // A null driver and a null operator are both accepted, and destruction has to cope with having
    // neither.
    CGUIEnvironment* bare = new CGUIEnvironment(nullptr, nullptr, nullptr);
    EXPECT_EQ(nullptr, bare->getOSOperator());
    bare->drop();
}

} // namespace
