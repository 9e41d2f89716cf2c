// The device on a real X11 window. Needs a display, and fails without one
// (see GraphicsRequired.h). A virtual X server serves with its defaults (the
// device holds the display while SDL starts, so a server that resets when its
// last client leaves does no harm), one of your own or xvfb-run's:
//   Xvfb :5 -screen 0 640x480x24 & DISPLAY=:5 test_engine_device --gtest_filter='DeviceWindow.*'
//   xvfb-run -a -s '-screen 0 640x480x24' test_engine_device --gtest_filter='DeviceWindow.*'

#include "DeviceTestSupport.h"
#include "GraphicsRequired.h"

#include "video/IVideoDriver.h"

#include <DesktopTouch.h>

#include <GLES/gl.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vuz;

class DeviceWindow : public test::DeviceFixture
{
protected:
    void SetUp() override
    {
        // Saved first: TearDown puts it back even when the display is missing.
        const char* previous = std::getenv("SDL_VIDEODRIVER");
        HadDriver = previous != nullptr;
        SavedDriver = previous ? previous : "";
        VUZ_REQUIRE_DISPLAY();
        setenv("SDL_VIDEODRIVER", "x11", 1);
        DeviceFixture::SetUp();
    }

    void TearDown() override
    {
        DeviceFixture::TearDown();
        if (HadDriver)
            setenv("SDL_VIDEODRIVER", SavedDriver.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

    bool HadDriver = false;
    std::string SavedDriver;
};

// Reads one pixel of SDL's window from the X server, as shown on screen.
unsigned long windowPixel(int x, int y)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0)
        return ~0ul;
    ::Display* display = info.info.x11.display;
    info.info.x11.lock_func();
    // The swap went out on SDL's drawing connection: let the server finish it
    // before asking for pixels on the other one.
    XSync(info.info.x11.gfxdisplay, False);
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long pixel = ~0ul;
    if (image) {
        pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
    }
    info.info.x11.unlock_func();
    return pixel;
}

TEST_F(DeviceWindow, DrawsIntoSDLsWindow)
{
    ASSERT_NE(create(video::EDT_OPENGLES1), nullptr);
    char name[32] = {};
    ASSERT_NE(SDL_VideoDriverName(name, sizeof name), nullptr);
    EXPECT_STREQ(name, "x11");

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::strstr(version, "OpenGL ES-CM 1.1"), nullptr) << version;

    video::IVideoDriver* driver = Device->getVideoDriver();
    driver->setClearColor(video::SColor(0xFF20C0E0));
    // A new window may not be on screen for the very first frame.
    for (int frame = 0; frame < 5 && windowPixel(10, 10) != 0xE0C020ul; ++frame) {
        driver->beginScene();
        driver->clearBuffers(video::ECB_COLOR);
        driver->endScene();
        EXPECT_EQ(driver->swapBuffers(0), 0);
        glFinish();
    }
    EXPECT_EQ(windowPixel(10, 10), 0xE0C020ul);
    EXPECT_EQ(windowPixel(319, 479), 0xE0C020ul);
    EXPECT_TRUE(Device->run());
}

TEST_F(DeviceWindow, ClosingGivesTheContextBackBeforeSDLGoes)
{
    ASSERT_NE(create(video::EDT_OPENGLES1), nullptr);
    Device->closeDevice();
    EXPECT_FALSE(Device->run());
    EXPECT_EQ(Device->getVideoDriver()->swapBuffers(1), 0);
}

// A key pressed or let go on the X server's keyboard, as the server sends it
// to SDL's window.
void sendXKey(KeySym key, bool down)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_GT(SDL_GetWMInfo(&info), 0);
    ::Display* display = info.info.x11.display;
    info.info.x11.lock_func();
    XEvent event{};
    event.xkey.type = down ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = info.info.x11.window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, key);
    XSendEvent(display, info.info.x11.window, True, down ? KeyPressMask : KeyReleaseMask, &event);
    XSync(display, False);
    info.info.x11.unlock_func();
}

// The X server's keys reach the game as touches of the pad, never as keys:
// the arrow key's finger lands at the stick's reach, in the game's space.
TEST_F(DeviceWindow, KeysFromTheXServerTouchThePadsPlaces)
{
    test::RecordingReceiver receiver;
    ASSERT_NE(create(video::EDT_OPENGLES1, &receiver), nullptr);
    platform::PadPlaces places;
    places.stickX = 83.0f;
    places.stickY = 235.0f;
    places.stickReach = 47.0f;
    platform::DesktopTouch::Get().SetPlaces(&places);

    const auto fingersOf = [&receiver]() {
        std::vector<SEvent> fingers;
        for (const SEvent& e : receiver.Events) {
            EXPECT_NE(e.eventType, EET_KEY_INPUT_EVENT);
            if (e.eventType == EET_MOUSE_INPUT_EVENT && e.pointerIndex == platform::DesktopTouch::FIRST_FINGER)
                fingers.push_back(e);
        }
        return fingers;
    };
    // The X server, a process of its own, answers on its own time: the
    // device pumps its events until the finger comes, within a deadline
    // generous for a busy machine (the delay is how often it looks).
    const auto pumpUntil = [this](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Device->run();
            SDL_Delay(2);
        }
    };
    sendXKey(XK_Right, true);
    pumpUntil([&] { return !fingersOf().empty(); });
    std::vector<SEvent> fingers = fingersOf();
    ASSERT_EQ(fingers.size(), 1u);
    EXPECT_EQ(fingers[0].mouseEvent, EMIE_LMOUSE_PRESSED_DOWN);
    EXPECT_EQ(fingers[0].mouseX, 130);
    EXPECT_EQ(fingers[0].mouseY, 235);

    sendXKey(XK_Right, false);
    pumpUntil([&] { return fingersOf().size() >= 2; });
    fingers = fingersOf();
    ASSERT_EQ(fingers.size(), 2u);
    EXPECT_EQ(fingers[1].mouseEvent, EMIE_LMOUSE_LEFT_UP);
    platform::DesktopTouch::Get().Reset();
}

} // namespace
