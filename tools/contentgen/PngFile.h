#pragma once

// Sprite sheets are stored as 8-bit RGBA PNG files, the one picture format
// the game's texture loader and Mesa both take without conversion.

#include "NativeTexture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// The whole file; empty, with the reason in error, for an empty image or a
// pixel buffer that does not hold width x height x 4 bytes.
std::vector<std::uint8_t> encodePng(const RgbaImage& image, std::string* error = nullptr);

} // namespace contentgen
