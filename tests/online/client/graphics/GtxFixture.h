#pragma once

// `.gtx` files built byte by byte for the image tests: the 12-byte header
// (little-endian) and the data as given; and images read from them.

#include "client/graphics/CGLImage.h"
#include "client/resource/CLumoraMemoryStream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace test {

typedef std::vector<std::uint8_t> GtxBytes;

inline void appendU16(GtxBytes& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

inline GtxBytes makeGtx(unsigned format, unsigned type, unsigned width, unsigned height, const GtxBytes& data)
{
    GtxBytes out;
    appendU16(out, format);
    appendU16(out, type);
    appendU16(out, width);
    appendU16(out, height);
    appendU16(out, 1);
    appendU16(out, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// An 8-bit palette file: the 256 R5G6B5 entries, then one index a pixel,
// stored rows first as given (bottom row first when drawn).
inline GtxBytes makePalette8(unsigned width, unsigned height, const std::vector<std::uint16_t>& palette,
                             const GtxBytes& indices)
{
    GtxBytes data;
    for (int i = 0; i < 256; ++i)
        appendU16(data, i < static_cast<int>(palette.size()) ? palette[i] : 0);
    data.insert(data.end(), indices.begin(), indices.end());
    return makeGtx(0x8B97, 0, width, height, data);
}

// An RGBA file of 8-bit channels from a colour per pixel (0xAARRGGBB),
// stored rows as given.
inline GtxBytes makeRgba(unsigned width, unsigned height, const std::vector<std::uint32_t>& argb)
{
    GtxBytes data;
    for (std::uint32_t c : argb) {
        data.push_back(static_cast<std::uint8_t>(c >> 16));
        data.push_back(static_cast<std::uint8_t>(c >> 8));
        data.push_back(static_cast<std::uint8_t>(c));
        data.push_back(static_cast<std::uint8_t>(c >> 24));
    }
    return makeGtx(0x1908, 0x1401, width, height, data);
}

inline std::unique_ptr<lumora::CGLImage> gtxImage(GtxBytes file, bool flip = false)
{
    lumora::CLumoraMemoryStream stream(file.data(), static_cast<int>(file.size()));
    return std::unique_ptr<lumora::CGLImage>(new lumora::CGLImage(stream, flip));
}

} // namespace test
