#include "engine/gui/FakeFont.h"
#include "engine/gui/GuiTestSupport.h"
#include "engine/gui/RecordingSpriteBank.h"
#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/TestTexture.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/CGUIButton.h"
#include "gui/CGUIEnvironment.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;
using test::EventLog;
using test::key;
using test::mouse;

namespace {

typedef core::rect<s32> Rect;

// A button at (10,10)-(60,40) in a recording parent that fills the upper-left of the screen.
class GuiButton : public ::testing::Test
{
protected:
    GuiButton()
        : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)), hub(env),
          font(new test::FakeFont(10, 12))
    {
        // The timer is static and outlives a test, so each one starts it from zero again.
        os::Timer::setTime(0);
        env->getSkin()->setFont(font, EGDF_BUTTON);
        parent = test::addRecording(env, env->getRootGUIElement(), "parent", Rect(0, 0, 200, 200), &log);
        button = hub->addButton(Rect(10, 10, 60, 40), parent, 7, L"OK");
    }
    ~GuiButton() override
    {
        // Dropping the environment takes down the element tree. The log is a member and is
        // destroyed only after this body, so the recording parent can still write to it.
        env->drop();
        font->drop();
        driver->drop();
    }

    void post(const SEvent& event) { env->postEventFromUser(event); }
    void press(s32 x, s32 y) { post(mouse(EMIE_LMOUSE_PRESSED_DOWN, x, y)); }
    void release(s32 x, s32 y) { post(mouse(EMIE_LMOUSE_LEFT_UP, x, y)); }
    void click(s32 x = 30, s32 y = 20)
    {
        press(x, y);
        release(x, y);
    }
    // How many times the parent heard what.
    size_t heard(const std::string& what) const
    {
        return static_cast<size_t>(std::count(log.begin(), log.end(), "parent:" + what));
    }
    // "gui5" is the log entry of a button click event.
    size_t clicks() const { return heard("gui5"); }
    // Returns copies in drawing order, which stay valid after the driver's calls are cleared.
    std::vector<test::DriverCall> images() const
    {
        std::vector<test::DriverCall> found;
        for (const test::DriverCall& call : driver->Calls)
            if (call.what == "image")
                found.push_back(call);
        return found;
    }

    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    IGUIEnvironment* hub;
    test::FakeFont* font;
    EventLog log;
    test::RecordingElement* parent;
    IGUIButton* button;
};

TEST_F(GuiButton, TheEnvironmentAddsATabStopWithCaptionAndToolTip)
{
    // The null parent puts this button under the root element.
    IGUIButton* tipped = hub->addButton(Rect(0, 50, 40, 70), nullptr, 3, L"Go", L"Starts it");
    EXPECT_EQ(env->getRootGUIElement(), tipped->getParent());
    EXPECT_EQ(EGUI_ELEMENT_BUTTON, tipped->getType());
    EXPECT_STREQ("button", tipped->getTypeName());
    EXPECT_STREQ(L"Go", tipped->getText());
    EXPECT_EQ(core::stringw(L"Starts it"), tipped->getToolTipText());
    EXPECT_EQ(3, tipped->getID());
    EXPECT_TRUE(tipped->isTabStop());
    EXPECT_GT(tipped->getTabOrder(), 0);
    EXPECT_FALSE(tipped->isPressed());
    EXPECT_FALSE(tipped->isPushButton());
    EXPECT_TRUE(tipped->isDrawingBorder());
    EXPECT_FALSE(tipped->isAlphaChannelUsed());

    IGUIButton* bare = hub->addButton(Rect(0, 80, 40, 100));
    EXPECT_STREQ(L"", bare->getText());
    EXPECT_TRUE(bare->getToolTipText().empty());
}

TEST_F(GuiButton, PressAndReleaseInsideClickOnceOnTheRelease)
{
    press(30, 20);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button, env->getFocus());
    // The press only arms the button and takes the focus; the click has to wait for the release.
    EXPECT_EQ(0u, clicks());

    release(30, 20);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(1u, clicks());
}

TEST_F(GuiButton, AReleaseOutsideReleasesWithoutAClick)
{
    press(30, 20);
    // The point lies in the parent but outside the button. The release still gets to the button,
    // which comes up without sending a click.
    release(150, 150);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(0u, clicks());

    // Leaving and coming back while held changes nothing until the release.
    press(30, 20);
    post(mouse(EMIE_MOUSE_MOVED, 150, 150));
    EXPECT_TRUE(button->isPressed());
    post(mouse(EMIE_MOUSE_MOVED, 30, 20));
    release(30, 20);
    EXPECT_EQ(1u, clicks());
}

TEST_F(GuiButton, APressOutsideWhileFocusedGivesTheFocusUp)
{
    press(30, 20);
    release(30, 20);
    ASSERT_EQ(button, env->getFocus());
    // Sent straight to the button, which gives up the focus but reports the event as not taken,
    // leaving it free for another element.
    EXPECT_FALSE(button->OnEvent(mouse(EMIE_LMOUSE_PRESSED_DOWN, 150, 150)));
    EXPECT_EQ(nullptr, env->getFocus());
    EXPECT_FALSE(button->isPressed());
}

TEST_F(GuiButton, APushButtonTogglesWithEachClick)
{
    button->setIsPushButton(true);
    press(30, 20);
    // A push button does not change on the press; its state flips on the release, together with
    // the click.
    EXPECT_FALSE(button->isPressed());
    release(30, 20);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(1u, clicks());

    click();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(2u, clicks());

    // Outside, or losing the focus, leaves it as it is.
    click();
    press(30, 20);
    // The click before left the button down, as the third click. This release outside neither
    // flips it nor counts, so the total stays at three.
    release(150, 150);
    EXPECT_TRUE(button->isPressed());
    env->removeFocus(button);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(3u, clicks());
}

TEST_F(GuiButton, LosingTheFocusReleasesAnOrdinaryButton)
{
    press(30, 20);
    ASSERT_TRUE(button->isPressed());
    env->removeFocus(button);
    EXPECT_FALSE(button->isPressed());
    // The lost focus has already cleared the pressed state, so this release finds nothing to
    // complete.
    release(30, 20);
    EXPECT_EQ(0u, clicks());
}

// One row of the key test: the button's kind and state beforehand, the key sent, the state
// expected while the key is held, and the clicks expected once it is up.
struct KeyCase
{
    const char* name;
    bool pushButton;
    bool pressedBefore;
    s32 code;
    bool pressedBetween;
    size_t clicks;
};

TEST_F(GuiButton, SpaceOrReturnClickWhenTheyComeUpOnAPressedButton)
{
    const KeyCase cases[] = {
        {"space on an ordinary button", false, false, KEY_SPACE, true, 1},
        {"return on an ordinary button", false, false, KEY_RETURN, true, 1},
        {"a push button pressed by space", true, false, KEY_SPACE, true, 1},
        {"a push button released by space", true, true, KEY_SPACE, false, 0},
        {"a push button released by return", true, true, KEY_RETURN, false, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row counts its own clicks and keys, so the entries of the row before have to go.
        log.clear();
        button->setIsPushButton(c.pushButton);
        // Set after the kind, so the row begins in exactly the state it names, whatever the row
        // before left behind.
        button->setPressed(c.pressedBefore);
        env->setFocus(button);
        post(key(c.code, false, false, true));
        EXPECT_EQ(c.pressedBetween, button->isPressed());
        post(key(c.code, false, false, false));
        EXPECT_EQ(c.clicks, clicks());
        // An ordinary button is up again after the key. A push button keeps the state the key
        // going down gave it: from up it goes down and stays down with one click, from down it
        // goes up and stays up with none.
        EXPECT_EQ(c.pushButton && c.pressedBetween, button->isPressed());
        // A key coming up that clicks nothing climbs on.
        EXPECT_EQ(c.clicks ? 0u : 1u, heard("key" + std::to_string(c.code)));
    }
}

TEST_F(GuiButton, EscapeReleasesAnOrdinaryButtonAndPassesOnForAPushButton)
{
    env->setFocus(button);
    post(key(KEY_SPACE));
    post(key(KEY_ESCAPE));
    EXPECT_FALSE(button->isPressed());
    // Escape was used up by letting the button go, so the parent does not hear it.
    EXPECT_EQ(0u, heard("key27"));
    post(key(KEY_SPACE, false, false, false));
    // Space comes up on a button that is no longer pressed, which makes no click.
    EXPECT_EQ(0u, clicks());

    button->setIsPushButton(true);
    post(key(KEY_SPACE));
    ASSERT_TRUE(button->isPressed());
    post(key(KEY_ESCAPE));
    EXPECT_TRUE(button->isPressed());
    // A push button keeps its state and has no use for escape, so the key climbs to the parent.
    EXPECT_EQ(1u, heard("key27"));
}

TEST_F(GuiButton, ADisabledButtonHandsEveryEventToItsParent)
{
    button->setEnabled(false);
    const SEvent events[] = {mouse(EMIE_LMOUSE_PRESSED_DOWN, 30, 20), mouse(EMIE_LMOUSE_LEFT_UP, 30, 20),
                             key(KEY_SPACE), key(KEY_SPACE, false, false, false),
                             test::gui(EGUI_EVENT_FOCUS_LOST, button)};
    for (const SEvent& event : events) {
        log.clear();
        // With the parent answering true, the return value shows whether the button hands its
        // parent's answer back.
        parent->answer = true;
        const bool taken = button->OnEvent(event);
        EXPECT_EQ(1u, log.size());
        // For mouse and key events the parent's answer comes back. The lost focus is logged by the
        // parent too, but returns false.
        EXPECT_EQ(event.eventType != EET_GUI_EVENT, taken);
    }
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(0u, clicks());
    // The press on the disabled button must not have given it the focus.
    EXPECT_EQ(nullptr, env->getFocus());
}

TEST_F(GuiButton, WithoutAParentEventsAreNotTaken)
{
    CGUIButton* lone = new CGUIButton(env, nullptr, -1, Rect(0, 0, 10, 10));
    EXPECT_FALSE(lone->OnEvent(mouse(EMIE_MOUSE_MOVED, 5, 5)));
    EXPECT_FALSE(lone->OnEvent(key(0x41)));
    // The click has nowhere to go, and the release is still taken.
    EXPECT_TRUE(lone->OnEvent(key(KEY_SPACE)));
    EXPECT_TRUE(lone->OnEvent(key(KEY_SPACE, false, false, false)));
    EXPECT_FALSE(lone->isPressed());
    lone->drop();
}

TEST_F(GuiButton, AClickHandlerMayRemoveTheButton)
{
    bool destroyed = false;
    test::TestTexture* texture = new test::TestTexture("t", {16, 16}, video::ECF_A8R8G8B8, &destroyed);
    button->setImage(texture);
    // Leaves the button as the only holder of the texture, so the destroyed flag tells when the
    // button itself goes.
    texture->drop();
    bool aliveInHandler = false;
    parent->onEvent = [&](const SEvent& event) {
        if (event.eventType == EET_GUI_EVENT && event.GUIEvent.kind == EGUI_EVENT_BUTTON_CLICKED) {
            // Null clears the focus whoever has it, which ends the hold the press gave the
            // environment on the button.
            env->removeFocus(nullptr);
            event.GUIEvent.caller->remove();
            // The button has left the tree and the focus by now. It must still live, because its
            // own event code continues after this handler returns.
            aliveInHandler = !destroyed;
        }
    };
    // Straight to the button, so only the tree and the focus hold it.
    EXPECT_TRUE(button->OnEvent(mouse(EMIE_LMOUSE_PRESSED_DOWN, 30, 20)));
    EXPECT_TRUE(button->OnEvent(mouse(EMIE_LMOUSE_LEFT_UP, 30, 20)));
    EXPECT_EQ(1u, clicks());
    EXPECT_TRUE(aliveInHandler);
    EXPECT_TRUE(parent->getChildren().empty());
    // Gone once the handler returned, and with it its reference on the image.
    EXPECT_TRUE(destroyed);
}

TEST_F(GuiButton, TheSameImageAndRectangleWhenPressedShiftTheOnePixelDownRight)
{
    // Without the border, the drawing under test is the image alone.
    button->setDrawBorder(false);
    test::TestTexture* texture = new test::TestTexture("t", {16, 16});
    test::TestTexture* other = new test::TestTexture("o", {16, 16});
    struct ShiftCase
    {
        const char* name;
        video::ITexture* pressedImage;
        Rect pressedRect;
        // Pixels the pressed image moves right and down; 1 only if both its texture and its
        // rectangle equal those of the normal image.
        s32 shift;
    };
    const ShiftCase cases[] = {
        {"same texture and rectangle", texture, Rect(0, 0, 16, 16), 1},
        {"same texture, other rectangle", texture, Rect(0, 0, 8, 16), 0},
        {"other texture, same rectangle", other, Rect(0, 0, 16, 16), 0},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        button->setImage(texture, Rect(0, 0, 16, 16));
        // Set after the normal image, because setImage would leave the pressed image of the row
        // before in place.
        button->setPressedImage(c.pressedImage, c.pressedRect);

        // Centre (35, 25) less half the source.
        button->setPressed(false);
        driver->Calls.clear();
        button->draw();
        ASSERT_EQ(1u, images().size());
        // The button's centre is (35, 25) and half of 16 is 8, which gives 27 and 17 for the upper
        // left corner.
        EXPECT_EQ(Rect(27, 17, 43, 33), images()[0].dest);
        EXPECT_EQ(texture, images()[0].texture);

        button->setPressed(true);
        driver->Calls.clear();
        button->draw();
        ASSERT_EQ(1u, images().size());
        const s32 x = 35 - c.pressedRect.getWidth() / 2 + c.shift;
        // Source heights are 16 in each row, so only x depends on the width. The first row gives
        // (28,18)-(44,34); the 8 pixel wide one starts at 35 - 4 = 31 and gives (31,17)-(39,33).
        EXPECT_EQ(Rect(x, 17 + c.shift, x + c.pressedRect.getWidth(), 33 + c.shift), images()[0].dest);
        EXPECT_EQ(c.pressedImage, images()[0].texture);
        EXPECT_TRUE(images()[0].clipped);
        EXPECT_EQ(button->getAbsoluteClippingRect(), images()[0].clip);
    }
    texture->drop();
    other->drop();
}

TEST_F(GuiButton, SetImageFillsThePressedImageOnlyWhileThereIsNone)
{
    button->setDrawBorder(false);
    test::TestTexture* first = new test::TestTexture("first", {16, 8});
    test::TestTexture* second = new test::TestTexture("second", {4, 4});
    // There is no pressed image yet, so this sets both. The second setImage below finds one and
    // changes the normal image only.
    button->setImage(first);
    button->setPressed(true);
    button->draw();
    ASSERT_EQ(1u, images().size());
    EXPECT_EQ(first, images()[0].texture);
    // An image set without a rectangle uses the whole texture as its source.
    EXPECT_EQ(Rect(0, 0, 16, 8), images()[0].source);

    button->setImage(second);
    driver->Calls.clear();
    button->draw();
    ASSERT_EQ(1u, images().size());
    EXPECT_EQ(first, images()[0].texture);

    // Released, the image is the new one at its whole size.
    button->setPressed(false);
    driver->Calls.clear();
    button->draw();
    ASSERT_EQ(1u, images().size());
    EXPECT_EQ(second, images()[0].texture);
    EXPECT_EQ(Rect(0, 0, 4, 4), images()[0].source);
    first->drop();
    second->drop();
}

TEST_F(GuiButton, SpritesNeedABankAndAStateUpToFive)
{
    test::RecordingSpriteBank* bank = new test::RecordingSpriteBank();
    button->setSprite(EGBS_BUTTON_UP, 4, video::SColor(0xFF00FF00), true);
    button->setSpriteBank(bank);
    button->draw();
    // The sprite was set before there was a bank. It is ignored, not kept for later, so it has to
    // be set again.
    EXPECT_TRUE(bank->Draws.empty());

    button->setSprite(EGBS_BUTTON_UP, 4, video::SColor(0xFF00FF00), true);
    // The valid states run from 0 to 5. Numbers on either side are ignored, and the draw below
    // shows just the one sprite.
    button->setSprite(static_cast<EGUI_BUTTON_STATE>(6), 9);
    button->setSprite(static_cast<EGUI_BUTTON_STATE>(-1), 9);
    button->draw();
    ASSERT_EQ(1u, bank->Draws.size());
    EXPECT_EQ(4u, bank->Draws[0].index);
    EXPECT_EQ(core::position2d<s32>(35, 25), bank->Draws[0].pos);
    EXPECT_TRUE(bank->Draws[0].loop);
    EXPECT_TRUE(bank->Draws[0].center);
    EXPECT_EQ(video::SColor(0xFF00FF00), bank->Draws[0].color);

    // Only the down state's sprite shows while pressed.
    os::Timer::setTime(500);
    button->setPressed(true);
    bank->Draws.clear();
    button->draw();
    // No sprite is set for the down state, and the one for the up state does not take its place.
    EXPECT_TRUE(bank->Draws.empty());
    button->setSprite(EGBS_BUTTON_DOWN, 2);
    os::Timer::setTime(800);
    button->draw();
    ASSERT_EQ(1u, bank->Draws.size());
    EXPECT_EQ(2u, bank->Draws[0].index);
    // The animation starts at the press at 500, although the sprite was set after it; the draw
    // itself happens at 800.
    EXPECT_EQ(500u, bank->Draws[0].startTime);
    EXPECT_EQ(800u, bank->Draws[0].currentTime);
    // Dropped last, because the records are read through this pointer up to here.
    bank->drop();
}

TEST_F(GuiButton, SetPressedStampsThePressTimeOnlyOnAChange)
{
    test::RecordingSpriteBank* bank = new test::RecordingSpriteBank();
    button->setSpriteBank(bank);
    bank->drop();
    button->setSprite(EGBS_BUTTON_DOWN, 1);
    os::Timer::setTime(100);
    button->setPressed(true);
    os::Timer::setTime(300);
    // Already pressed, so this changes nothing and the start time stays 100 instead of moving to
    // 300.
    button->setPressed(true);
    button->draw();
    ASSERT_EQ(1u, bank->Draws.size());
    EXPECT_EQ(100u, bank->Draws[0].startTime);
}

TEST_F(GuiButton, TheCaptionIsCentredAndDropsTwoPixelsWhenPressed)
{
    button->draw();
    ASSERT_EQ(1u, font->Draws.size());
    EXPECT_EQ(std::wstring(L"OK"), font->Draws[0].text);
    EXPECT_EQ(Rect(10, 10, 60, 40), font->Draws[0].position);
    EXPECT_TRUE(font->Draws[0].hcenter);
    EXPECT_TRUE(font->Draws[0].vcenter);
    EXPECT_EQ(env->getSkin()->getColor(EGDC_BUTTON_TEXT), font->Draws[0].color);

    button->setPressed(true);
    button->setEnabled(false);
    font->Draws.clear();
    button->draw();
    ASSERT_EQ(1u, font->Draws.size());
    // Only the top edge moves, from 10 to 12, while the bottom stays at 40. Text centred in that
    // rectangle therefore comes down by half of it, one pixel.
    EXPECT_EQ(Rect(10, 12, 60, 40), font->Draws[0].position);
    EXPECT_EQ(env->getSkin()->getColor(EGDC_GRAY_TEXT), font->Draws[0].color);

    // The override font wins over the skin's; an invisible button draws nothing.
    test::FakeFont* own = new test::FakeFont(5, 5);
    button->setOverrideFont(own);
    // Setting the same font twice must keep the references balanced, since after the drop below
    // the button's own is the one that keeps the font alive.
    button->setOverrideFont(own);
    own->drop();
    font->Draws.clear();
    button->draw();
    EXPECT_TRUE(font->Draws.empty());
    EXPECT_EQ(1u, own->Draws.size());
    button->setVisible(false);
    driver->Calls.clear();
    button->draw();
    EXPECT_EQ(1u, own->Draws.size());
    EXPECT_TRUE(driver->Calls.empty());
}

TEST_F(GuiButton, ReadingAttributesLeavesAnOrdinaryButtonReleased)
{
    io::CAttributes attributes(driver);
    // Push button, pressed state, border and alpha channel are all set against their defaults, so
    // the copy can only get these values from the attributes.
    button->setIsPushButton(true);
    button->setPressed(true);
    button->setDrawBorder(false);
    button->setUseAlphaChannel(true);
    button->serializeAttributes(&attributes, nullptr);
    ASSERT_TRUE(attributes.existsAttribute("Pressed"));

    IGUIButton* copy = hub->addButton(Rect(0, 0, 1, 1));
    copy->deserializeAttributes(&attributes, nullptr);
    EXPECT_TRUE(copy->isPushButton());
    EXPECT_TRUE(copy->isPressed());
    EXPECT_FALSE(copy->isDrawingBorder());
    EXPECT_TRUE(copy->isAlphaChannelUsed());
    EXPECT_EQ(Rect(10, 10, 60, 40), copy->getRelativePosition());

    // The stored pressed flag is still true. It must not count once the button is read as an
    // ordinary one.
    attributes.setAttribute("PushButton", false);
    copy->deserializeAttributes(&attributes, nullptr);
    EXPECT_FALSE(copy->isPushButton());
    EXPECT_FALSE(copy->isPressed());

    // An ordinary button does not write the flag at all.
    io::CAttributes plain(driver);
    copy->serializeAttributes(&plain, nullptr);
    EXPECT_FALSE(plain.existsAttribute("Pressed"));
}

} // namespace
