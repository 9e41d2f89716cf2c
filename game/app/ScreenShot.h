#pragma once

// Pictures of the running game for tests and demos.

#include <string>

namespace vuz {
namespace video {
class IVideoDriver;
} // namespace video
} // namespace vuz

// Writes the frame the driver has drawn (read before it is shown) as a PNG
// file of the window, making the folders on the way; false, with the reason,
// when there is no picture or the file cannot be written. With `landscape`
// the picture is turned the way the player holds the phone (the window shows
// the game a quarter turn round).
bool WriteScreenShot(vuz::video::IVideoDriver* driver, const std::string& path, std::string& error,
                     bool landscape = false);
