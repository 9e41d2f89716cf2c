#pragma once

namespace vuz {
namespace video {
class IVideoDriver;
} // namespace video
} // namespace vuz

// Registers the game's material renderers (types 27 to 30) with a GL driver.
// False only for a null driver.
bool InitVideoDriver(vuz::video::IVideoDriver* driver);
