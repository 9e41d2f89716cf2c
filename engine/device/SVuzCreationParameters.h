#pragma once

#include "core/dimension2d.h"
#include "core/vuzTypes.h"
#include "video/EDriverTypes.h"

namespace vuz {

class IEventReceiver;

// The engine's version; a device always reports this one.
const c8* const VUZ_SDK_VERSION = "3.1.0";

// What a device is created with. The fields that createDevice takes as
// arguments start as a 320 x 480 window of the null driver.
struct SVuzCreationParameters
{
    SVuzCreationParameters()
        : driverType(video::EDT_NULL), windowSize(320, 480), bits(16), zBufferBits(16), fullscreen(false),
          stencilBuffer(false), vsync(false), antiAlias(false), reservedA(0), reservedFlags{false, false, false},
          eventReceiver(nullptr), reservedB(0), reservedC(-1), reservedD(-1), sdkVersion(VUZ_SDK_VERSION),
          desktopInput(false)
    {
    }

    video::E_DRIVER_TYPE driverType;
    core::dimension2d<s32> windowSize;
    u8 bits;
    // Not read by the device.
    u8 zBufferBits;
    bool fullscreen;
    bool stencilBuffer;
    bool vsync;
    bool antiAlias;
    // Copied, never read.
    s32 reservedA;
    bool reservedFlags[3];
    IEventReceiver* eventReceiver;
    // Copied, never read.
    u32 reservedB;
    s32 reservedC;
    s32 reservedD;
    // The version the application was built with; checked at creation.
    const c8* sdkVersion;
    // For maintainers at a desktop: the keyboard's keys (with the character
    // typed) and the right and middle buttons become engine events too. The
    // phone has none of these, so the game's own runs leave it off.
    bool desktopInput;
};

} // namespace vuz
