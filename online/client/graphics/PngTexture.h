#pragma once

// A PNG picture prepared for a GL ES texture: decoded, converted to 24 or
// 32 bits, and laid top row first into the bottom-left corner of a square
// whose side is a power of two, at least 64. Uploading is CGLImage's.

#include <cstdint>
#include <vector>

namespace lumora {

struct PngTexture
{
    static constexpr int MIN_SIDE = 64;
    // Pictures wider or taller are refused from their header.
    static constexpr int MAX_PICTURE_SIDE = 1024;

    int side = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    // GL_RGB (3 bytes a pixel) or GL_RGBA (4).
    int format = 0;
    int bytesPerPixel = 0;
    // side x side pixels, rows top first, tightly packed.
    std::vector<std::uint8_t> pixels;

    // The picture's size from the PNG signature and header chunk, without
    // decoding; false when they are not there or a side is 0 or over
    // MAX_PICTURE_SIDE.
    static bool ReadSize(const std::uint8_t* data, int size, int& width, int& height);
    // 64, doubled while below the width or the height.
    static int SideFor(int width, int height);
    // False, leaving it empty, when the size is refused or the bytes do not
    // decode. A picture that is not true colour comes out as 32 bits.
    bool Decode(const std::uint8_t* data, int size);
};

} // namespace lumora
