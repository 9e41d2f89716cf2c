#pragma once

// Helpers for tests that make real devices: SDL on its headless drivers,
// events pushed into SDL's queue, and a receiver that records what arrives.

#include "core/IEventReceiver.h"
#include "core/os.h"
#include "device/VuzDevice.h"

#include <pdl.h>

#include "DrivenClock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace test {

// An environment variable set (or unset, for null) until the end of the scope.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : Name(name)
    {
        const char* previous = std::getenv(name);
        Had = previous != nullptr;
        Previous = previous ? previous : "";
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (Had)
            setenv(Name, Previous.c_str(), 1);
        else
            unsetenv(Name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* Name;
    bool Had = false;
    std::string Previous;
};

class RecordingReceiver : public vuz::IEventReceiver
{
public:
    bool OnEvent(const vuz::SEvent& event) override
    {
        Events.push_back(event);
        return Absorb;
    }

    std::vector<vuz::SEvent> Events;
    bool Absorb = false;
};

inline void pushEvent(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 0) << SDL_GetError(); }

inline void pushButton(Uint8 type, Uint8 which, Uint16 x, Uint16 y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    pushEvent(event);
}

inline void pushMotion(Uint8 which, Uint16 x, Uint16 y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    pushEvent(event);
}

inline void pushActivation(Uint8 gain, Uint8 state)
{
    SDL_Event event{};
    event.type = SDL_ACTIVEEVENT;
    event.active.gain = gain;
    event.active.state = state;
    pushEvent(event);
}

inline void pushType(Uint8 type)
{
    SDL_Event event{};
    event.type = type;
    pushEvent(event);
}

inline vuz::SVuzCreationParameters gameParameters(vuz::video::E_DRIVER_TYPE type,
                                                  vuz::IEventReceiver* receiver = nullptr)
{
    vuz::SVuzCreationParameters parameters;
    parameters.driverType = type;
    parameters.windowSize = vuz::core::dimension2d<vuz::s32>(320, 480);
    parameters.bits = 32;
    parameters.vsync = true;
    parameters.antiAlias = true;
    parameters.reservedA = 2;
    parameters.eventReceiver = receiver;
    return parameters;
}

// A clock the test moves by hand. A jump can be armed to show up at the next
// reading, as if the time had passed inside a call the test cannot see into.
class ManualClock
{
public:
    ManualClock()
    {
        Now = 1000;
        Pending = 0;
        vuz::os::Timer::setRealTimeSource(&read);
    }
    ~ManualClock() { vuz::os::Timer::setRealTimeSource(nullptr); }

    void advance(vuz::u32 ms) { Now += ms; }
    void armJump(vuz::u32 ms) { Pending = ms; }

private:
    static vuz::u32 read()
    {
        Now += Pending;
        Pending = 0;
        return Now;
    }

    static inline vuz::u32 Now = 0;
    static inline vuz::u32 Pending = 0;
};

// Each test makes its devices in sequence and leaves SDL shut down, so that
// the tests of one process do not see each other's SDL state.
class DeviceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useHeadlessSDL();
        platform::pdlClearCalls();
    }

    void TearDown() override
    {
        dropDevice();
        SDL_Quit();
    }

    vuz::VuzDevice* create(vuz::video::E_DRIVER_TYPE type, vuz::IEventReceiver* receiver = nullptr)
    {
        Device = vuz::createDeviceEx(gameParameters(type, receiver));
        return Device;
    }

    void dropDevice()
    {
        if (Device)
            Device->drop();
        Device = nullptr;
    }

    vuz::VuzDevice* Device = nullptr;
};

} // namespace test
