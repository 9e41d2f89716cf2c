/*
 * Decodes a texture from a stream or from memory into the bytes and format values for GL. The
 * stream version loads all remaining bytes and passes them to the memory version, which checks the
 * sizes before it stores anything. The data is then changed in place: palette converted, rows
 * flipped, RGB packed.
 */
#include "client/graphics/GtxTexture.h"

#include "client/resource/CLumoraStream.h"

#include <cstddef>
#include <utility>

namespace lumora {

namespace {

// Low byte first, whatever the machine's own order.
int readU16(const std::uint8_t* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

void convertPalette(std::uint8_t* palette, int entries)
{
    for (int i = 0; i < entries; ++i) {
        std::uint8_t* entry = palette + 2 * i;
        const std::uint16_t converted = GtxTexture::ConvertPaletteEntry(static_cast<std::uint16_t>(readU16(entry)));
        entry[0] = static_cast<std::uint8_t>(converted & 0xFF);
        entry[1] = static_cast<std::uint8_t>(converted >> 8);
    }
}

void flipRows(std::uint8_t* rows, int pitch, int height)
{
    // The middle row of an odd height stays where it is.
    for (int i = 0; i < height / 2; ++i) {
        std::uint8_t* top = rows + static_cast<std::size_t>(i) * pitch;
        std::uint8_t* bottom = rows + static_cast<std::size_t>(height - 1 - i) * pitch;
        for (int b = 0; b < pitch; ++b)
            std::swap(top[b], bottom[b]);
    }
}

// RGB files keep 4 bytes a pixel; GL reads 3.
void packRgb(std::vector<std::uint8_t>& data, long pixels)
{
    // Works in place because writing never overtakes reading: pixel 2 moves from bytes 8..10 to
    // 6..8.
    for (long i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c)
            data[static_cast<std::size_t>(3 * i + c)] = data[static_cast<std::size_t>(4 * i + c)];
    data.resize(static_cast<std::size_t>(3 * pixels));
}

} // namespace

// Red and the upper five green bits stay, the lowest green bit is dropped, blue moves up one and
// the alpha bit is set: 0x001F becomes 0x003F. Magenta gets alpha 0.
std::uint16_t GtxTexture::ConvertPaletteEntry(std::uint16_t colour)
{
    if (colour == TRANSPARENT_R5G6B5)
        return 0xFFFE;
    return static_cast<std::uint16_t>((colour & ~0x3Fu) | ((colour & 0x1Fu) << 1) | 1u);
}

bool GtxTexture::Read(CLumoraStream& stream, bool flip)
{
    *this = GtxTexture();
    // Everything up to the end of the stream counts as this texture, so trailing bytes make the
    // length check fail.
    const int available = stream.GetLength() - stream.GetPosition();
    if (available < HEADER_SIZE)
        return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(available));
    if (stream.Read(bytes.data(), available) != available)
        return false;
    return Read(bytes.data(), available, flip);
}

bool GtxTexture::Read(const std::uint8_t* bytes, int size, bool flip)
{
    *this = GtxTexture();
    if (!bytes || size < HEADER_SIZE)
        return false;
    const int fileFormat = readU16(bytes);
    const int fileType = readU16(bytes + 2);
    const int w = readU16(bytes + 4);
    const int h = readU16(bytes + 6);
    if (w == 0 || h == 0)
        return false;

    const long pixels = static_cast<long>(w) * h;
    int bits = 0, rowBytes = 0, paletteBytes = 0, upload = fileFormat, uploadPixelType = 0;
    bool eightBitChannels = false;
    switch (fileFormat) {
    case FORMAT_PALETTE4_R5_G6_B5:
        if (pixels % 2 != 0)
            return false;
        bits = 4, rowBytes = w / 2, paletteBytes = 16 * 2, upload = FORMAT_PALETTE4_RGB5_A1;
        break;
    case FORMAT_PALETTE8_R5_G6_B5:
        bits = 8, rowBytes = w, paletteBytes = 256 * 2, upload = FORMAT_PALETTE8_RGB5_A1;
        break;
    case FORMAT_RGB:
    case FORMAT_RGBA:
        // Any other type is taken as 16 bits a pixel.
        eightBitChannels = fileType == TYPE_BYTE || fileType == TYPE_UNSIGNED_BYTE;
        bits = eightBitChannels ? 32 : 16;
        rowBytes = w * bits / 8;
        uploadPixelType = eightBitChannels ? TYPE_UNSIGNED_BYTE : fileType;
        break;
    default:
        return false;
    }
    // 4-bit indices run on across rows, so the count goes by pixels.
    const long dataSize = paletteBytes + pixels * bits / 8;
    if (size - HEADER_SIZE != dataSize)
        return false;

    data.assign(bytes + HEADER_SIZE, bytes + size);
    if (paletteBytes > 0)
        convertPalette(data.data(), paletteBytes / 2);
    // The palette in front of the rows must not move.
    if (flip)
        flipRows(data.data() + paletteBytes, rowBytes, h);
    // Comes after the flip, which relies on rows of 4 bytes a pixel. pitch keeps that unpacked row
    // length.
    if (fileFormat == FORMAT_RGB && eightBitChannels)
        packRgb(data, pixels);

    format = fileFormat;
    type = fileType;
    width = w;
    height = h;
    bitsPerPixel = bits;
    pitch = rowBytes;
    uploadFormat = upload;
    uploadType = uploadPixelType;
    paletted = paletteBytes > 0;
    return true;
}

} // namespace lumora
