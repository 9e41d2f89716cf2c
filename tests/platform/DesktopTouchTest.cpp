#include "DesktopTouch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::DesktopTouch;
using platform::KeyFinger;
using platform::PadPlaces;

const int STICK = DesktopTouch::FIRST_FINGER + platform::PAD_CONTROL_STICK;
const int JUMP = DesktopTouch::FIRST_FINGER + platform::PAD_CONTROL_JUMP;

PadPlaces places(bool floating = false)
{
    PadPlaces p;
    p.stickX = 100.0f;
    p.stickY = 200.0f;
    p.stickReach = 40.0f;
    p.floatingStick = floating;
    for (int i = 0; i < platform::PAD_CONTROL_COUNT; ++i) {
        p.buttonX[i] = 300.0f + 10.0f * i;
        p.buttonY[i] = 250.0f - 10.0f * i;
    }
    return p;
}

std::string describe(const std::vector<KeyFinger>& fingers)
{
    static const char* const KINDS[] = {"down", "move", "up"};
    std::string text;
    for (const KeyFinger& f : fingers) {
        if (!text.empty())
            text += ", ";
        text += KINDS[f.kind] + std::string(" ") + std::to_string(f.id) + " " + std::to_string(static_cast<int>(f.x)) +
                " " + std::to_string(static_cast<int>(f.y));
    }
    return text;
}

class DesktopTouchTest : public ::testing::Test
{
protected:
    void SetUp() override { touch.Reset(); }
    void TearDown() override { touch.Reset(); }

    std::string take()
    {
        std::vector<KeyFinger> fingers;
        touch.TakeFingers(fingers);
        return describe(fingers);
    }
    // The pumps the device runs, a frame or more apart.
    void pumps(int count)
    {
        for (int i = 0; i < count; ++i)
            touch.BeginPump();
    }

    DesktopTouch& touch = DesktopTouch::Get();
};

TEST_F(DesktopTouchTest, ArrowsHoldTheStickAtItsReachAndDiagonalsAsFarOut)
{
    const PadPlaces p = places();
    touch.SetPlaces(&p);
    struct Case
    {
        std::vector<SDLKey> keys;
        const char* fingers;
    };
    const Case cases[] = {
        {{SDLK_RIGHT}, "down 1 140 200"},
        {{SDLK_LEFT}, "down 1 60 200"},
        {{SDLK_UP}, "down 1 100 160"},
        {{SDLK_DOWN}, "down 1 100 240"},
        // A second key moves the finger: 40 / sqrt(2) on each axis.
        {{SDLK_UP, SDLK_RIGHT}, "down 1 100 160, move 1 128 171"},
        {{SDLK_DOWN, SDLK_LEFT}, "down 1 100 240, move 1 71 228"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fingers);
        pumps(1);
        for (SDLKey key : c.keys)
            EXPECT_TRUE(touch.OnKey(key, true));
        EXPECT_EQ(take(), c.fingers);
        for (SDLKey key : c.keys)
            touch.OnKey(key, false);
        pumps(DesktopTouch::MIN_PUMPS_DOWN);
        take();
    }
    // Opposites cancel out: the finger lifts.
    touch.OnKey(SDLK_LEFT, true);
    pumps(DesktopTouch::MIN_PUMPS_DOWN);
    take();
    touch.OnKey(SDLK_RIGHT, true);
    EXPECT_EQ(take(), "up 1 60 200");
}

TEST_F(DesktopTouchTest, TheFloatingStickLandsOnTheCentreAndSlidesOut)
{
    const PadPlaces p = places(true);
    touch.SetPlaces(&p);
    touch.OnKey(SDLK_LEFT, true);
    EXPECT_EQ(take(), "down 1 100 200, move 1 60 200");
    touch.OnKey(SDLK_UP, true);
    EXPECT_EQ(take(), "move 1 71 171");
    pumps(2);
    touch.OnKey(SDLK_LEFT, false);
    touch.OnKey(SDLK_UP, false);
    EXPECT_EQ(take(), "move 1 100 160, up 1 100 160");
}

TEST_F(DesktopTouchTest, ButtonsHaveFingersOfTheirOwnBesideTheStick)
{
    const PadPlaces p = places();
    touch.SetPlaces(&p);
    touch.OnKey(SDLK_RIGHT, true);
    touch.OnKey(SDLK_SPACE, true);
    touch.OnKey(SDLK_x, true);
    touch.OnKey(SDLK_z, true);
    touch.OnKey(SDLK_ESCAPE, true);
    EXPECT_EQ(take(), "down 1 140 200, down 2 310 240, down 3 320 230, down 4 330 220, down 5 340 210");
    pumps(2);
    touch.OnKey(SDLK_SPACE, false);
    EXPECT_EQ(take(), "up 2 310 240");
    // A key repeat of a held key is no new touch.
    touch.OnKey(SDLK_RIGHT, true);
    EXPECT_EQ(take(), "");
}

TEST_F(DesktopTouchTest, OtherKeysAreNotPlayed)
{
    const PadPlaces p = places();
    touch.SetPlaces(&p);
    for (SDLKey key : {SDLK_a, SDLK_RETURN, SDLK_F2, SDLK_1, SDLK_LSHIFT})
        EXPECT_FALSE(touch.OnKey(key, true)) << key;
    EXPECT_EQ(take(), "");
}

TEST_F(DesktopTouchTest, ATapBetweenTwoPumpsLastsIntoTheNextOne)
{
    const PadPlaces p = places();
    touch.SetPlaces(&p);
    pumps(1);
    touch.OnKey(SDLK_SPACE, true);
    touch.OnKey(SDLK_SPACE, false);
    EXPECT_EQ(take(), "down 2 310 240");
    pumps(1);
    EXPECT_EQ(take(), "");
    pumps(1);
    EXPECT_EQ(take(), "up 2 310 240");
}

TEST_F(DesktopTouchTest, WithoutAPadKeysPressNothingButAreRememberedUntilOneComes)
{
    EXPECT_FALSE(touch.OnKey(SDLK_SPACE, true));
    EXPECT_EQ(take(), "");
    const PadPlaces p = places();
    touch.SetPlaces(&p);
    EXPECT_EQ(take(), "down 2 310 240");
    // The pad goes (a pause menu): the finger slides off the screen, where
    // nothing takes its lift for a tap.
    touch.SetPlaces(nullptr);
    EXPECT_EQ(take(), "up 2 -1000 -1000");
    touch.SetPlaces(&p);
    EXPECT_EQ(take(), "down 2 310 240");
    // The same places again are no change.
    touch.SetPlaces(&p);
    EXPECT_EQ(take(), "");
}

// A picture waiting for a tap takes only a key pressed after it came: a key
// or controller button held as it came presses nothing until let go, and
// play's pad coming after lets what is still held press again.
TEST_F(DesktopTouchTest, PlacesForATapWaitForKeysHeldAsTheyCameToBeLetGo)
{
    const PadPlaces p = places();
    touch.OnKey(SDLK_RIGHT, true);
    touch.OnJoystickButton(0, true);
    touch.SetPlacesForATap(&p);
    EXPECT_EQ(take(), "");
    touch.OnKey(SDLK_RIGHT, false);
    touch.OnJoystickButton(0, false);
    pumps(3);
    EXPECT_EQ(take(), "") << "letting go of them lifts nothing";
    touch.OnKey(SDLK_RIGHT, true);
    EXPECT_EQ(take(), "down 1 140 200") << "pressed again after the places came";

    // A key held across a withdrawal stays held back, whatever places of
    // a tap come; play's pad lets it press.
    touch.OnKey(SDLK_SPACE, true);
    EXPECT_EQ(take(), "down 2 310 240");
    touch.SetPlaces(nullptr);
    take();
    touch.SetPlacesForATap(&p);
    touch.SetPlacesForATap(&p);
    EXPECT_EQ(take(), "");
    touch.SetPlaces(nullptr);
    touch.SetPlaces(&p);
    EXPECT_EQ(take(), "down 1 140 200, down 2 310 240");
}

TEST_F(DesktopTouchTest, LosingTheFocusLiftsEverythingAndForgetsIt)
{
    const PadPlaces p = places();
    touch.SetPlaces(&p);
    touch.OnKey(SDLK_LEFT, true);
    touch.OnJoystickButton(0, true);
    take();
    touch.ReleaseAll();
    EXPECT_EQ(take(), "up 1 -1000 -1000, up 2 -1000 -1000");
    // No key is stuck: the pad coming back presses nothing, and a key up
    // that never came down does nothing.
    touch.SetPlaces(nullptr);
    touch.SetPlaces(&p);
    touch.OnKey(SDLK_LEFT, false);
    pumps(3);
    EXPECT_EQ(take(), "");
}

// Keys pressed and let go in any order while another window had the
// keyboard: when it comes back, every finger whose key is up lifts off the
// screen, and the keys still down keep theirs.
TEST_F(DesktopTouchTest, TheKeyboardComingBackLiftsWhatItsKeysNoLongerHold)
{
    const PadPlaces p = places();
    const struct
    {
        const char* what;
        std::vector<SDLKey> pressedHere;
        std::vector<SDLKey> downNow;
        const char* fingers;
        // The fingers a later key up of each key pressed here gives.
        const char* afterwards;
    } cases[] = {
        {"right let go elsewhere", {SDLK_RIGHT}, {}, "up 1 -1000 -1000", ""},
        {"right still held", {SDLK_RIGHT}, {SDLK_RIGHT}, "", "up 1 140 200"},
        // The stick stays down, moved to the direction still held.
        {"a diagonal half let go", {SDLK_UP, SDLK_RIGHT}, {SDLK_UP}, "move 1 100 160", "up 1 100 160"},
        {"a jump let go, the run held", {SDLK_RIGHT, SDLK_SPACE}, {SDLK_RIGHT}, "up 2 -1000 -1000", "up 1 140 200"},
        {"everything let go", {SDLK_LEFT, SDLK_SPACE, SDLK_x, SDLK_z, SDLK_ESCAPE}, {},
         "up 1 -1000 -1000, up 2 -1000 -1000, up 3 -1000 -1000, up 4 -1000 -1000, up 5 -1000 -1000", ""},
        // Pressed in the other window: the game never saw it go down.
        {"left pressed elsewhere", {SDLK_RIGHT}, {SDLK_RIGHT, SDLK_LEFT}, "", "up 1 140 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        touch.Reset();
        touch.SetPlaces(&p);
        for (SDLKey key : c.pressedHere)
            touch.OnKey(key, true);
        pumps(DesktopTouch::MIN_PUMPS_DOWN);
        take();
        std::vector<unsigned char> keyboard(SDLK_LAST, 0);
        for (SDLKey key : c.downNow)
            keyboard[key] = 1;
        touch.MatchKeyboard(keyboard.data(), static_cast<int>(keyboard.size()));
        EXPECT_EQ(take(), c.fingers);
        // Matched again, nothing changes; the keys' own ups come later.
        touch.MatchKeyboard(keyboard.data(), static_cast<int>(keyboard.size()));
        pumps(DesktopTouch::MIN_PUMPS_DOWN);
        EXPECT_EQ(take(), "");
        for (SDLKey key : c.pressedHere)
            touch.OnKey(key, false);
        EXPECT_EQ(take(), c.afterwards);
    }
    // A state too short to hold a key cannot tell it up.
    touch.Reset();
    touch.SetPlaces(&p);
    touch.OnKey(SDLK_RIGHT, true);
    take();
    const unsigned char none[1] = {0};
    touch.MatchKeyboard(none, 1);
    touch.MatchKeyboard(nullptr, 0);
    EXPECT_EQ(take(), "");
}

TEST_F(DesktopTouchTest, TheEditorTakesTheKeysWhileItIsShown)
{
    const PadPlaces p = places();
    touch.SetPlaces(&p);
    touch.OnKey(SDLK_RIGHT, true);
    take();
    touch.SetKeysToPlay(false);
    EXPECT_EQ(take(), "up 1 -1000 -1000");
    EXPECT_FALSE(touch.OnKey(SDLK_SPACE, true));
    EXPECT_FALSE(touch.OnKey(SDLK_SPACE, false));
    touch.SetKeysToPlay(true);
    // What was held when the editor came is forgotten.
    EXPECT_EQ(take(), "");
    EXPECT_TRUE(touch.OnKey(SDLK_SPACE, true));
    EXPECT_EQ(take(), "down 2 310 240");
}

TEST_F(DesktopTouchTest, AControllersStickAndButtonsPressLikeTheKeys)
{
    const PadPlaces p = places();
    touch.SetPlaces(&p);
    touch.OnJoystickAxis(0, 20000);
    EXPECT_EQ(take(), "down 1 140 200");
    // Less than half its travel is the middle.
    touch.OnJoystickAxis(0, 16000);
    pumps(2);
    EXPECT_EQ(take(), "up 1 140 200");
    touch.OnJoystickAxis(1, -32768);
    EXPECT_EQ(take(), "down 1 100 160");
    const std::vector<platform::PadControl>& buttons = DesktopTouch::JoystickButtons();
    for (size_t b = 0; b < buttons.size(); ++b)
        touch.OnJoystickButton(static_cast<int>(b), true);
    EXPECT_EQ(take(), "down 2 310 240, down 3 320 230, down 4 330 220");
    // Buttons past the three and other axes press nothing.
    touch.OnJoystickButton(static_cast<int>(buttons.size()), true);
    touch.OnJoystickAxis(2, 32767);
    EXPECT_EQ(take(), "");
    // Key and button hold the same control: it lifts when both let go.
    touch.OnKey(SDLK_SPACE, true);
    touch.OnJoystickButton(0, false);
    pumps(2);
    EXPECT_EQ(take(), "");
    touch.OnKey(SDLK_SPACE, false);
    EXPECT_EQ(take(), "up 2 310 240");
}

TEST_F(DesktopTouchTest, WhileTiltingTheStickKeysLeanThePhoneInsteadOfTouching)
{
    const PadPlaces p = places();
    touch.SetPlaces(&p);
    touch.SetTilting(true);
    float x, y, z;
    // Frames of the game, as many milliseconds long.
    const auto lean = [&](unsigned ms) {
        touch.AdvanceLean(ms);
        touch.GetTilt(x, y, z);
        return y;
    };
    EXPECT_EQ(lean(0), 0.0f);

    // Held, the lean grows by the frames' time; let go, it stays.
    EXPECT_TRUE(touch.OnKey(SDLK_RIGHT, true));
    EXPECT_FLOAT_EQ(lean(400), -0.4f * DesktopTouch::LEAN_PER_SECOND);
    touch.OnKey(SDLK_RIGHT, false);
    EXPECT_FLOAT_EQ(lean(1000), -0.4f * DesktopTouch::LEAN_PER_SECOND);
    // The controller's stick leans the other way, back through level.
    touch.OnJoystickAxis(0, -32768);
    EXPECT_FLOAT_EQ(lean(800), 0.4f * DesktopTouch::LEAN_PER_SECOND);
    // No further than the phone can lean.
    EXPECT_EQ(lean(static_cast<unsigned>(3000 / DesktopTouch::LEAN_PER_SECOND)), 1.0f);
    // Without a pad on screen (paused) it leans no further.
    touch.OnJoystickAxis(0, 32767);
    touch.SetPlaces(nullptr);
    EXPECT_EQ(lean(500), 1.0f);
    touch.SetPlaces(&p);
    touch.OnJoystickAxis(0, 0);
    take();

    // Up or down jolts once per press; letting go is no second jolt.
    const float rest = z;
    touch.OnKey(SDLK_UP, true);
    touch.GetTilt(x, y, z);
    EXPECT_EQ(z - rest, DesktopTouch::JOLT_STEP);
    touch.OnKey(SDLK_UP, false);
    touch.GetTilt(x, y, z);
    EXPECT_EQ(z - rest, DesktopTouch::JOLT_STEP);
    touch.OnJoystickAxis(1, 30000);
    touch.OnJoystickAxis(1, 31000);
    touch.GetTilt(x, y, z);
    EXPECT_EQ(z, rest);
    EXPECT_EQ(take(), "");

    // Out of the race the same keys touch the stick again and lean nothing;
    // the next race starts level.
    touch.OnJoystickAxis(1, 0);
    touch.SetTilting(false);
    touch.OnKey(SDLK_LEFT, true);
    EXPECT_EQ(lean(9000), 0.0f);
    EXPECT_EQ(take(), "down 1 60 200");
    touch.SetTilting(true);
    EXPECT_EQ(lean(0), 0.0f);
}

TEST_F(DesktopTouchTest, EveryControlAndDirectionHasExactlyOneKey)
{
    int directions[platform::STICK_DIRECTION_COUNT] = {};
    int controls[platform::PAD_CONTROL_COUNT] = {};
    for (const platform::KeyBinding& b : DesktopTouch::Bindings())
        ++(b.isDirection ? directions[b.what] : controls[b.what]);
    for (int d : directions)
        EXPECT_EQ(d, 1);
    EXPECT_EQ(controls[platform::PAD_CONTROL_STICK], 0);
    for (int c = platform::PAD_CONTROL_JUMP; c < platform::PAD_CONTROL_COUNT; ++c)
        EXPECT_EQ(controls[c], 1) << c;
}

// The cells of the readme's table of controls, row by row.
std::vector<std::vector<std::string>> readmeControls()
{
    std::ifstream in(README_FILE);
    std::string line;
    while (std::getline(in, line) && line != "### Controls") {
    }
    std::vector<std::vector<std::string>> rows;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.rfind("|", 0) != 0) {
            if (inTable)
                break;
            continue;
        }
        inTable = true;
        std::vector<std::string> cells;
        std::istringstream cellText(line.substr(1));
        std::string cell;
        while (std::getline(cellText, cell, '|'))
            cells.push_back(cell.substr(cell.find_first_not_of(' '), cell.find_last_not_of(' ') - cell.find_first_not_of(' ') + 1));
        rows.push_back(cells);
    }
    return rows;
}

TEST(DesktopTouchReadme, TheControlsTableGivesEveryKeyBesideItsControl)
{
    const std::vector<std::vector<std::string>> rows = readmeControls();
    ASSERT_GE(rows.size(), 3u) << README_FILE;
    ASSERT_EQ(rows[0].size(), 3u);
    EXPECT_EQ(rows[0][2], "keys");
    // The control column starts with the control's name.
    const char* const CONTROL_NAMES[platform::PAD_CONTROL_COUNT] = {"the stick", "jump", "whip", "shoot", "pause"};
    int found = 0;
    for (size_t r = 2; r < rows.size(); ++r) {
        const std::vector<std::string>& row = rows[r];
        ASSERT_EQ(row.size(), 3u) << row[0];
        int control = -1;
        for (int c = 0; c < platform::PAD_CONTROL_COUNT; ++c)
            if (row[1].rfind(CONTROL_NAMES[c], 0) == 0)
                control = c;
        ASSERT_GE(control, 0) << row[1];
        ++found;
        for (const platform::KeyBinding& b : DesktopTouch::Bindings()) {
            const bool itsRow = b.isDirection ? control == platform::PAD_CONTROL_STICK : b.what == control;
            if (!itsRow)
                continue;
            if (b.isDirection)
                EXPECT_NE(row[2].find(b.name), std::string::npos) << b.name << " in " << row[2];
            else
                EXPECT_EQ(row[2], b.name) << row[1];
        }
    }
    EXPECT_EQ(found, platform::PAD_CONTROL_COUNT);
}

} // namespace
