/*
 * Encodes an RGBA image as a TGA file, or passes it to the PNG encoder when the name does not end
 * in ".tga". encodeTga checks the image first, then writes an 18-byte header and the pixels in
 * their stored order.
 */
#include "TgaFile.h"

#include "ByteWriter.h"
#include "PngFile.h"

namespace contentgen {

namespace {

const std::uint8_t TRUECOLOR = 2;
const std::uint8_t BITS_PER_PIXEL = 32;
// Eight alpha bits, rows stored from the top.
const std::uint8_t DESCRIPTOR = 0x28;
// The header stores each side in 16 bits.
const std::uint32_t MAX_SIDE = 0xFFFF;

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::vector<std::uint8_t> encodeTga(const RgbaImage& image, std::string* error)
{
    auto fail = [&](const char* reason) {
        if (error)
            *error = reason;
        return std::vector<std::uint8_t>();
    };
    if (image.Width == 0 || image.Height == 0)
        return fail("a TGA needs at least one pixel");
    if (image.Width > MAX_SIDE || image.Height > MAX_SIDE)
        return fail("a TGA side is at most 65535 pixels");
    // Multiplied as size_t, because four bytes per pixel at the largest sides exceed 32 bits. The
    // match also keeps i + 3 in the pixel loop inside the buffer.
    if (image.Pixels.size() != std::size_t(image.Width) * image.Height * 4)
        return fail("the pixel buffer does not match the image size");
    ByteWriter out;
    out.put8(0); // no image id
    out.put8(0); // no colour map
    out.put8(TRUECOLOR);
    for (int i = 0; i < 5; ++i)
        out.put8(0); // colour map start, length and entry size, all unused
    out.put16(0);
    out.put16(0);
    out.put16(static_cast<std::uint16_t>(image.Width));
    out.put16(static_cast<std::uint16_t>(image.Height));
    out.put8(BITS_PER_PIXEL);
    out.put8(DESCRIPTOR);
    // TGA stores a pixel as blue, green, red, alpha, so red and blue change places: 10, 20, 30,
    // 255 is written as 30, 20, 10, 255.
    for (std::size_t i = 0; i < image.Pixels.size(); i += 4) {
        out.put8(image.Pixels[i + 2]);
        out.put8(image.Pixels[i + 1]);
        out.put8(image.Pixels[i]);
        out.put8(image.Pixels[i + 3]);
    }
    return out.take();
}

std::vector<std::uint8_t> encodeImageFile(const std::string& name, const RgbaImage& image, std::string* error)
{
    // The comparison is case-sensitive: a name ending in ".TGA" gives a PNG.
    return endsWith(name, ".tga") ? encodeTga(image, error) : encodePng(image, error);
}

} // namespace contentgen
