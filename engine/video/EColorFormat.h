#pragma once

namespace vuz {
namespace video {

// Pixel layouts of images and textures; multi-byte words are little-endian.
//   A1R5G5B5: 16-bit word, alpha bit 15, red 10-14, green 5-9, blue 0-4
//   R5G6B5:   16-bit word, red 11-15, green 5-10, blue 0-4
//   R8G8B8:   three bytes red, green, blue
//   A8R8G8B8: 32-bit word, alpha 24-31, red 16-23, green 8-15, blue 0-7
//   R8G8B8A8: 32-bit word, red 24-31, green 16-23, blue 8-15, alpha 0-7
//   A8:       one byte of alpha
// Fixed underlying type: images meet unknown values and must be able to hold them.
enum ECOLOR_FORMAT : int {
    ECF_A1R5G5B5 = 0,
    ECF_R5G6B5 = 1,
    ECF_R8G8B8 = 2,
    ECF_A8R8G8B8 = 3,
    ECF_R8G8B8A8 = 4,
    ECF_A8 = 5,
};

} // namespace video
} // namespace vuz
