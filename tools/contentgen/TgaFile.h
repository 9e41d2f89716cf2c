#pragma once

// Pictures the game names with a .tga file name (the level cards) are written
// as uncompressed 32-bit TGA files, stored top row first.

#include "NativeTexture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// The whole file; empty, with the reason in error, for an empty image, one
// with a side above 65535 or a pixel buffer that does not hold
// width x height x 4 bytes.
std::vector<std::uint8_t> encodeTga(const RgbaImage& image, std::string* error = nullptr);

// A PNG or, for a name ending in ".tga", a TGA file of the image.
std::vector<std::uint8_t> encodeImageFile(const std::string& name, const RgbaImage& image,
                                          std::string* error = nullptr);

} // namespace contentgen
