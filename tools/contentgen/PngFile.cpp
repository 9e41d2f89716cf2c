/*
 * Checks an image before handing it to the engine's PNG writer, so that an empty size or a wrong
 * buffer length ends in a reason and no bytes.
 */
#include "PngFile.h"

#include "video/CImageWriterPNG.h"

namespace contentgen {

std::vector<std::uint8_t> encodePng(const RgbaImage& image, std::string* error)
{
    auto fail = [&](const char* reason) {
        if (error)
            *error = reason;
        return std::vector<std::uint8_t>();
    };
    if (image.Width == 0 || image.Height == 0)
        return fail("a PNG needs at least one pixel");
    // Widening first keeps the product from overflowing in a narrower type.
    if (image.Pixels.size() != std::size_t(image.Width) * image.Height * 4)
        return fail("the pixel buffer does not match the image size");
    std::vector<std::uint8_t> out = vuz::video::encodePng(image.Pixels.data(), image.Width, image.Height, true);
    if (out.empty())
        return fail("libpng could not encode the image");
    return out;
}

} // namespace contentgen
