/*
 * Covers a device from creation to its end: its parts, the choice of driver, failed starts,
 * closing, and the timer it ticks. Much of what is checked belongs to the whole process: the calls
 * made to the phone library, SDL itself, the process buffer heap, the device count and the table
 * from window handle to device. Creation sets these up and dropping the device undoes them, also
 * when creation is refused, so tests look at them before, during and after a device's life. The
 * timer tests put a manual clock in place before the device is made.
 */
#include "DeviceTestSupport.h"

#include "core/ITimer.h"
#include "device/CVuzDeviceWin32.h"
#include "gui/IGUIEnvironment.h"
#include "scene/ISceneManager.h"
#include "video/CProcessBufferHeap.h"
#include "video/IVideoDriver.h"
#include "video/IVideoModeList.h"

#include <GLES/gl.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace vuz;
using platform::PdlCall;
using test::DeviceFixture;
using test::ScopedVariable;

// The calls in the order creation makes them. Tests compare the whole record with this list, so an
// extra, missing or reordered call fails.
const std::vector<PdlCall> CREATION_CALLS = {
    {"NotifyMusicPlaying", 1, ""},
    {"SetOrientation", 3, ""},
    {"ScreenTimeoutEnable", 0, ""},
};
// Undoes the last creation call, with 1 in place of 0.
const PdlCall TIMEOUT_BACK_ON{"ScreenTimeoutEnable", 1, ""};

using DeviceCreation = DeviceFixture;

// Draws and reads a pixel back, which only a working context can satisfy; checking pointers and
// return values alone would not show that.
TEST_F(DeviceCreation, OpenGLESDeviceDrawsThroughARealContext)
{
    ASSERT_NE(create(video::EDT_OPENGLES1), nullptr);
    video::IVideoDriver* driver = Device->getVideoDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->getDriverType(), video::EDT_OPENGLES1_DRIVER);
    EXPECT_EQ(driver->getScreenSize(), core::dimension2d<s32>(320, 480));

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::strstr(version, "OpenGL ES-CM 1.1"), nullptr) << version;

    // The lowest byte of the colour is red: 0xFF336699 is read back as 0x99, 0x66, 0x33, 0xFF in
    // RGBA order.
    driver->setClearColor(video::SColor(0xFF336699));
    EXPECT_TRUE(driver->beginScene());
    driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
    EXPECT_TRUE(driver->endScene());
    GLubyte pixel[4] = {};
    glReadPixels(160, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0x99);
    EXPECT_EQ(pixel[1], 0x66);
    EXPECT_EQ(pixel[2], 0x33);
    EXPECT_EQ(pixel[3], 0xFF);
    EXPECT_EQ(driver->swapBuffers(1), 0);
}

// Null is the expected answer for the logger, the OS operator and the active camera, and the mode
// list exists but is empty, so callers must allow for all of these.
TEST_F(DeviceCreation, MakesItsParts)
{
    test::RecordingReceiver receiver;
    ASSERT_NE(create(video::EDT_OPENGLES1, &receiver), nullptr);
    // The creator holds the only reference, so a single drop ends the device.
    EXPECT_EQ(Device->getReferenceCount(), 1);
    EXPECT_NE(Device->getFileSystem(), nullptr);
    EXPECT_NE(Device->getGUIEnvironment(), nullptr);
    EXPECT_NE(Device->getSceneManager(), nullptr);
    EXPECT_NE(Device->getTimer(), nullptr);
    ASSERT_NE(Device->getCursorControl(), nullptr);
    EXPECT_EQ(Device->getCursorControl(), static_cast<CVuzDeviceWin32*>(Device)->getWin32CursorControl());
    EXPECT_EQ(Device->getEventReceiver(), &receiver);
    EXPECT_EQ(Device->getLogger(), nullptr);
    EXPECT_EQ(Device->getOSOperator(), nullptr);
    ASSERT_NE(Device->getVideoModeList(), nullptr);
    EXPECT_EQ(Device->getVideoModeList()->getVideoModeCount(), 0);
    EXPECT_STREQ(Device->getVersion(), "3.1.0");
    EXPECT_EQ(Device->getColorFormat(), video::ECF_R5G6B5);
    EXPECT_FALSE(Device->isFullscreen());
    EXPECT_TRUE(Device->isWindowActive());
    EXPECT_TRUE(Device->isWindowFocused());
    EXPECT_FALSE(Device->isWindowMinimized());
    EXPECT_EQ(Device->getSceneManager()->getActiveCamera(), nullptr);
    EXPECT_NE(Device->getSceneManager()->getSceneNodeFactory(0), nullptr) << "the manager's own factory";
}

// The caller's version string is replaced by the engine's in the copy, while other settings such
// as fullscreen pass through.
TEST_F(DeviceCreation, KeepsACopyOfTheParametersWithTheEngineVersion)
{
    SVuzCreationParameters parameters = test::gameParameters(video::EDT_NULL);
    parameters.sdkVersion = "2.0.1";
    parameters.fullscreen = true;
    Device = createDeviceEx(parameters);
    ASSERT_NE(Device, nullptr);
    const SVuzCreationParameters& copy = static_cast<CVuzDeviceStub*>(Device)->getCreationParameters();
    EXPECT_STREQ(copy.sdkVersion, "3.1.0");
    EXPECT_EQ(copy.reservedA, 2);
    EXPECT_TRUE(Device->isFullscreen());
}

// The time-out is switched back on only when the device goes: three calls are on record while it
// lives, four after the drop.
TEST_F(DeviceCreation, TellsThePhoneLibraryAndUndoesTheTimeOutAtTheEnd)
{
    ASSERT_NE(create(video::EDT_OPENGLES1), nullptr);
    EXPECT_EQ(platform::pdlCalls(), CREATION_CALLS);
    dropDevice();
    std::vector<PdlCall> all = CREATION_CALLS;
    all.push_back(TIMEOUT_BACK_ON);
    EXPECT_EQ(platform::pdlCalls(), all);
}

// The request is a plain number so that a case can ask for types the device refuses. The reported
// type is looked at only when a device is expected.
struct DriverCase
{
    s32 requested;
    bool device;
    video::E_DRIVER_TYPE reported;
};

class DeviceDriverTypes : public DeviceFixture, public ::testing::WithParamInterface<DriverCase>
{
};

TEST_P(DeviceDriverTypes, MakeTheDriverOrNoDevice)
{
    const DriverCase& c = GetParam();
    // Compares whether a device came back with whether one should have, and stops on a mismatch,
    // because the code below uses Device without asking again.
    ASSERT_EQ(create(static_cast<video::E_DRIVER_TYPE>(c.requested)) != nullptr, c.device);
    if (c.device) {
        ASSERT_NE(Device->getVideoDriver(), nullptr);
        EXPECT_EQ(Device->getVideoDriver()->getDriverType(), c.reported);
        EXPECT_NE(Device->getGUIEnvironment(), nullptr);
        EXPECT_NE(Device->getSceneManager(), nullptr);
        return;
    }
    // The refused device went all the way through and back: the phone's
    // time-out is on again and SDL is shut down.
    std::vector<PdlCall> all = CREATION_CALLS;
    all.push_back(TIMEOUT_BACK_ON);
    EXPECT_EQ(platform::pdlCalls(), all);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    // The refused device must also have left the handle table, or a lookup would return a pointer
    // to a destroyed object.
    EXPECT_EQ(getDeviceFromHWnd(CVuzDeviceWin32::WINDOW_HANDLE), nullptr);
}

INSTANTIATE_TEST_SUITE_P(, DeviceDriverTypes,
                         ::testing::Values(DriverCase{0, true, video::EDT_NULL},
                                           DriverCase{9, true, video::EDT_OPENGLES1_DRIVER},
                                           DriverCase{8, false, video::EDT_NULL},
                                           DriverCase{10, false, video::EDT_NULL},
                                           DriverCase{16, false, video::EDT_NULL},
                                           DriverCase{24, false, video::EDT_NULL},
                                           DriverCase{-1, false, video::EDT_NULL}));

struct SDLFailureCase
{
    // Null: not set at all.
    const char* videoDriver;
    s32 width;
    s32 driverType;
    const char* message;
};

class DeviceSDLFailure : public DeviceFixture, public ::testing::WithParamInterface<SDLFailureCase>
{
};

// No X display: an unnamed driver means an X window, never the text
// terminal's or the console's driver SDL would fall back on.
TEST_P(DeviceSDLFailure, ReportsSDLsErrorAndGivesNoDevice)
{
    // The two variables have to be in place before createDeviceEx(), since SDL reads them when its
    // video part starts.
    const SDLFailureCase& c = GetParam();
    const ScopedVariable display("DISPLAY", nullptr);
    const ScopedVariable driver("SDL_VIDEODRIVER", c.videoDriver);

    SVuzCreationParameters parameters = test::gameParameters(static_cast<video::E_DRIVER_TYPE>(c.driverType));
    parameters.windowSize.Width = c.width;
    ::testing::internal::CaptureStderr();
    Device = createDeviceEx(parameters);
    // The capture ends before the first expectation, so failure messages go to the real stderr and
    // not into the text compared below.
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(Device, nullptr);
    // The whole output is compared, so the error must be reported exactly once and with nothing
    // around it.
    EXPECT_EQ(err, std::string("SDL error: ") + c.message + "\n");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    // Construction stopped before the phone library was told anything.
    EXPECT_EQ(platform::pdlCalls(), std::vector<PdlCall>{TIMEOUT_BACK_ON});
    EXPECT_EQ(VuzDevice::getDeviceCount(), 0);
    // The variable is the user's again, as it was.
    const char* after = std::getenv("SDL_VIDEODRIVER");
    // A null in the case means the variable has to be absent again afterwards, even though
    // creation may have set it to choose the X driver.
    if (c.videoDriver)
        EXPECT_STREQ(after, c.videoDriver);
    else
        EXPECT_EQ(after, nullptr) << after;
}

const char* const NO_X_WINDOW = "no window could be opened: DISPLAY is not set, so the x11 video driver found no X "
                                "display (SDL: No available video device), and SDL_VIDEODRIVER names no other driver";

// Driver 0 fails in the same ways as driver 9: a null-driver device opens its window through SDL
// too and is refused when that fails.
INSTANTIATE_TEST_SUITE_P(, DeviceSDLFailure,
                         ::testing::Values(SDLFailureCase{"no-such-driver", 320, 9, "No available video device"},
                                           SDLFailureCase{"no-such-driver", 320, 0, "No available video device"},
                                           SDLFailureCase{"dummy", -1, 9, "Invalid width or height"},
                                           SDLFailureCase{"dummy", -1, 0, "Invalid width or height"},
                                           SDLFailureCase{nullptr, 320, 9, NO_X_WINDOW},
                                           SDLFailureCase{nullptr, 320, 0, NO_X_WINDOW},
                                           SDLFailureCase{"", 320, 9, NO_X_WINDOW}));

using DeviceClose = DeviceFixture;

// After a resource error the game closes the device on every frame; the
// frame loop must still end.
TEST_F(DeviceClose, RunReportsTheEndOnceClosed)
{
    // The press is queued before the close and must never reach this receiver, although run() is
    // called three more times.
    test::RecordingReceiver receiver;
    ASSERT_NE(create(video::EDT_OPENGLES1, &receiver), nullptr);
    EXPECT_TRUE(Device->run());
    test::pushButton(SDL_MOUSEBUTTONDOWN, 0, 10, 10);

    Device->closeDevice();
    // Video is shut down by the close itself and does not wait for the device to be dropped.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    for (int frame = 0; frame < 3; ++frame) {
        Device->closeDevice();
        EXPECT_FALSE(Device->run());
    }
    EXPECT_TRUE(receiver.Events.empty());

    // The rest of a frame may still draw: without a context that does nothing.
    video::IVideoDriver* driver = Device->getVideoDriver();
    // The driver object outlives the close, and its calls still report success, so a frame already
    // under way can finish without special handling.
    EXPECT_TRUE(driver->beginScene());
    driver->clearBuffers(video::ECB_COLOR);
    EXPECT_TRUE(driver->endScene());
    EXPECT_EQ(driver->swapBuffers(1), 0);
}

// A device without a GL context has to end its frame loop in the same way.
TEST_F(DeviceClose, NullDriverDeviceToo)
{
    ASSERT_NE(create(video::EDT_NULL), nullptr);
    Device->closeDevice();
    EXPECT_FALSE(Device->run());
}

using DeviceLifeCycle = DeviceFixture;

// The heap belongs to the process and not to one device. The first device makes it with 0x4000
// bytes, of which 8 are not available: 16384 - 8 = 16376. After the last device has gone the
// available memory is negative, which tells no heap from a full one.
TEST_F(DeviceLifeCycle, FirstDeviceMakesTheHeapAndTheLastFreesIt)
{
    // Removes a heap left from before, so that the size seen next can only come from the new
    // device.
    ASSERT_EQ(setProcessBufferHeapSize(0), 0);
    ASSERT_NE(create(video::EDT_NULL), nullptr);
    EXPECT_EQ(VuzDevice::getDeviceCount(), 1);
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), 0x4000 - 8);

    // The game resizes it right away; a second device leaves it alone.
    ASSERT_EQ(setProcessBufferHeapSize(0x20000), 0);
    VuzDevice* second = createDeviceEx(test::gameParameters(video::EDT_NULL));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(VuzDevice::getDeviceCount(), 2);
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), 0x20000 - 8);

    second->drop();
    // Dropping one of two devices must leave the heap alone, since the other may still be using
    // it.
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), 0x20000 - 8);
    dropDevice();
    EXPECT_EQ(VuzDevice::getDeviceCount(), 0);
    EXPECT_LT(getProcessBufferHeapAvailableMemory(), 0);
}

TEST_F(DeviceLifeCycle, HeapWithLiveBlocksOutlivesTheLastDevice)
{
    ASSERT_NE(create(video::EDT_NULL), nullptr);
    // The block takes 27 * 4 = 108 bytes from the heap, 8 more than the 100 asked for, which
    // leaves 16384 - 8 - 108 = 16268.
    void* block = allocProcessBuffer(100);
    ASSERT_NE(block, nullptr);
    dropDevice();
    // Refused while a block is out: the storage stays, the block stays valid.
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), 0x4000 - 8 - 27 * 4);
    // Writes the full length of the block after the device has gone, which is only valid if the
    // storage was really kept.
    std::memset(block, 0xAB, 100);
    releaseProcessBuffer(block);
    // With the block returned the heap can be freed at last, and the test leaves none behind.
    EXPECT_EQ(setProcessBufferHeapSize(0), 0);
}

// The table is keyed by a handle that every device here shares, so leaving it has to go by device
// and not by handle.
TEST_F(DeviceLifeCycle, DevicesEnterThemselvesUnderTheWindowHandle)
{
    EXPECT_EQ(getDeviceFromHWnd(CVuzDeviceWin32::WINDOW_HANDLE), nullptr);
    ASSERT_NE(create(video::EDT_NULL), nullptr);
    CVuzDeviceWin32* first = static_cast<CVuzDeviceWin32*>(Device);
    EXPECT_EQ(getDeviceFromHWnd(CVuzDeviceWin32::WINDOW_HANDLE), first);
    ASSERT_NE(getEnvMapperFromHWnd(CVuzDeviceWin32::WINDOW_HANDLE), nullptr);
    EXPECT_EQ(getEnvMapperFromHWnd(CVuzDeviceWin32::WINDOW_HANDLE)->hWnd, CVuzDeviceWin32::WINDOW_HANDLE);
    EXPECT_EQ(getDeviceFromHWnd(0x1234), nullptr);

    // Two live devices share the handle; each takes out its own record.
    VuzDevice* second = createDeviceEx(test::gameParameters(video::EDT_NULL));
    ASSERT_NE(second, nullptr);
    // Drops the older device first: removing by handle alone could take out the second one's
    // record, and the lookup below would then fail.
    dropDevice();
    EXPECT_EQ(getDeviceFromHWnd(CVuzDeviceWin32::WINDOW_HANDLE), second);
    second->drop();
    EXPECT_EQ(getDeviceFromHWnd(CVuzDeviceWin32::WINDOW_HANDLE), nullptr);
}

using DeviceTimer = DeviceFixture;

// Clock time reaches the timer only through run(), so time stays the same within a frame: after an
// advance of 30 it still reads start, and start + 30 after the next pump.
TEST_F(DeviceTimer, RunTicksTheVirtualTimer)
{
    test::ManualClock clock;
    ASSERT_NE(create(video::EDT_NULL), nullptr);
    ITimer* timer = Device->getTimer();
    // Brings the timer up to the clock once, so that start is not a value from before the first
    // tick.
    Device->run();
    const u32 start = timer->getTime();
    clock.advance(30);
    EXPECT_EQ(timer->getTime(), start);
    Device->run();
    EXPECT_EQ(timer->getTime(), start + 30);
}

// The clock jumps by the sleep's length at its first reading after the delay.
// (The device's sleep is the real-time behaviour under test: each sleeps its
// 20 ms, and the manual clock stands for how much time passed.)
TEST_F(DeviceTimer, SleepPausesTheVirtualTimeOnlyWhenAsked)
{
    test::ManualClock clock;
    ASSERT_NE(create(video::EDT_NULL), nullptr);
    ITimer* timer = Device->getTimer();
    Device->run();
    const u32 start = timer->getTime();

    clock.armJump(20);
    // Asked to pause, the device keeps the 20 ms out of the virtual time, and the timer must not
    // be left stopped afterwards.
    Device->sleep(20, true);
    Device->run();
    EXPECT_EQ(timer->getTime(), start);
    EXPECT_FALSE(timer->isStopped());

    // The timer runs on afterwards.
    clock.advance(10);
    Device->run();
    EXPECT_EQ(timer->getTime(), start + 10);

    clock.armJump(20);
    Device->sleep(20, false);
    Device->run();
    // The 10 from the advance and the 20 slept without a pause add up to 30; the first, paused
    // sleep still counts for nothing.
    EXPECT_EQ(timer->getTime(), start + 30);
}

} // namespace
