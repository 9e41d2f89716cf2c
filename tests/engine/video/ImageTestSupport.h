/*
 * Lets image tests read and write pixels as integers, or the whole image as raw bytes. Each
 * function that touches memory locks the image, works through the pointer and unlocks before
 * returning, so no lock outlives a call.
 */
#pragma once

// Raw pixel access for image tests: a pixel is its bytes per pixel read as a
// little-endian number, which is how every format lies in memory.

#include "video/CImage.h"

#include <vector>

namespace imagetest {

// Byte i is shifted up by 8 * i, so the bytes 0x33, 0x22, 0x11, 0xFF give 0xFF112233.
inline vuz::u32 word(vuz::video::IImage& image, vuz::s32 x, vuz::s32 y)
{
    const vuz::u8* p = static_cast<const vuz::u8*>(image.lock()) + y * image.getPitch() + x * image.getBytesPerPixel();
    vuz::u32 v = 0;
    for (vuz::u32 i = 0; i < image.getBytesPerPixel(); ++i)
        v |= vuz::u32(p[i]) << (8 * i);
    image.unlock();
    return v;
}

inline void setWord(vuz::video::IImage& image, vuz::s32 x, vuz::s32 y, vuz::u32 v)
{
    vuz::u8* p = static_cast<vuz::u8*>(image.lock()) + y * image.getPitch() + x * image.getBytesPerPixel();
    // Bits beyond the pixel's size are dropped: on a two-byte format 0x12345678 stores 0x78, then
    // 0x56.
    for (vuz::u32 i = 0; i < image.getBytesPerPixel(); ++i)
        p[i] = static_cast<vuz::u8>(v >> (8 * i));
    image.unlock();
}

// Every pixel word, row by row.
inline std::vector<vuz::u32> words(vuz::video::IImage& image)
{
    std::vector<vuz::u32> all;
    for (vuz::s32 y = 0; y < image.getDimension().Height; ++y)
        for (vuz::s32 x = 0; x < image.getDimension().Width; ++x)
            all.push_back(word(image, x, y));
    return all;
}

// Values run row by row: at width 3, index 4 lands on x = 1, y = 1. The list must not hold more
// values than the image has pixels; a shorter one leaves the remaining pixels alone.
inline void setWords(vuz::video::IImage& image, const std::vector<vuz::u32>& values)
{
    const vuz::s32 w = image.getDimension().Width;
    for (size_t i = 0; i < values.size(); ++i)
        setWord(image, static_cast<vuz::s32>(i) % w, static_cast<vuz::s32>(i) / w, values[i]);
}

inline void fillBytes(vuz::video::IImage& image, vuz::u8 value)
{
    vuz::u8* p = static_cast<vuz::u8*>(image.lock());
    for (vuz::u32 i = 0; i < image.getImageDataSizeInBytes(); ++i)
        p[i] = value;
    image.unlock();
}

inline std::vector<vuz::u8> bytes(vuz::video::IImage& image)
{
    const vuz::u8* p = static_cast<const vuz::u8*>(image.lock());
    std::vector<vuz::u8> all(p, p + image.getImageDataSizeInBytes());
    image.unlock();
    return all;
}

} // namespace imagetest
