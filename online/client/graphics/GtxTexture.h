#pragma once

// A `.gtx` texture read into memory the way GL ES takes it: the 12-byte
// header checked against the data, palettes turned into R5G5B5A1 with
// magenta transparent, rows flipped on request. Uploading is CGLImage's.

#include <cstdint>
#include <vector>

namespace lumora {

class CLumoraStream;

struct GtxTexture
{
    static constexpr int HEADER_SIZE = 12;
    // GL internal formats of the file.
    static constexpr int FORMAT_PALETTE4_R5_G6_B5 = 0x8B92;
    static constexpr int FORMAT_PALETTE8_R5_G6_B5 = 0x8B97;
    static constexpr int FORMAT_RGB = 0x1907;
    static constexpr int FORMAT_RGBA = 0x1908;
    // The paletted formats GL is given after the palette is converted.
    static constexpr int FORMAT_PALETTE4_RGB5_A1 = 0x8B94;
    static constexpr int FORMAT_PALETTE8_RGB5_A1 = 0x8B99;
    static constexpr int TYPE_BYTE = 0x1400;
    static constexpr int TYPE_UNSIGNED_BYTE = 0x1401;
    // R5G6B5 magenta marks transparent palette entries.
    static constexpr int TRANSPARENT_R5G6B5 = 0xF81F;

    int format = 0;
    int type = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int pitch = 0;
    // What GL gets: the paletted RGB5_A1 format or the file's format, and
    // for RGB and RGBA the pixel type (0x1400 goes as unsigned bytes).
    int uploadFormat = 0;
    int uploadType = 0;
    bool paletted = false;
    // Palette first for paletted formats; RGB with 8-bit channels is packed
    // to 3 bytes a pixel here, since the file keeps 4.
    std::vector<std::uint8_t> data;

    // Reads header and data from the stream's position. False, leaving the
    // texture empty, for a short file, a format of none of the four kinds, a
    // side of 0, an odd pixel count in 4 bits, or data whose length is not
    // what the header's sizes need. Sides GL refuses are GL's to refuse.
    bool Read(CLumoraStream& stream, bool flip);
    // The same over bytes in memory.
    bool Read(const std::uint8_t* bytes, int size, bool flip);

    // One R5G6B5 palette entry as R5G5B5A1.
    static std::uint16_t ConvertPaletteEntry(std::uint16_t colour);
};

} // namespace lumora
