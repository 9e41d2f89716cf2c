#include "PngFile.h"

#include <png.h>

#include <csetjmp>

namespace contentgen {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// Everything libpng can jump out of lives here; only plain data crosses the
// setjmp, so nothing needs a destructor when it jumps.
bool writeRows(png_structp png, png_infop info, const RgbaImage& image, png_bytep* rows,
               std::vector<std::uint8_t>* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, image.Width, image.Height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::vector<std::uint8_t> encodePng(const RgbaImage& image, std::string* error)
{
    auto fail = [&](const char* reason) {
        if (error)
            *error = reason;
        return std::vector<std::uint8_t>();
    };
    if (image.Width == 0 || image.Height == 0)
        return fail("a PNG needs at least one pixel");
    if (image.Pixels.size() != std::size_t(image.Width) * image.Height * 4)
        return fail("the pixel buffer does not match the image size");

    std::vector<png_bytep> rows(image.Height);
    for (std::uint32_t y = 0; y < image.Height; ++y)
        rows[y] = const_cast<png_bytep>(image.Pixels.data() + std::size_t(y) * image.Width * 4);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<std::uint8_t> out;
    const bool written = info && writeRows(png, info, image, rows.data(), &out);
    png_destroy_write_struct(&png, &info);
    if (!written)
        return fail("libpng could not encode the image");
    return out;
}

} // namespace contentgen
