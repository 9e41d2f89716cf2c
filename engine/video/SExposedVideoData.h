#pragma once

namespace vuz {
namespace video {

// Handles of the window system under the driver, for code that must reach
// past the engine. This system fills none of them.
struct SExposedVideoData
{
    SExposedVideoData() : Display(nullptr), Window(nullptr), Context(nullptr) {}

    void* Display;
    void* Window;
    void* Context;
};

} // namespace video
} // namespace vuz
