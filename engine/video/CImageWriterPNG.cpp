/*
 * Encodes images as PNG through libpng, wholly in memory, before the file is touched. writeImage
 * unpacks the pixels into a tight byte array, encodePng sets up libpng and the row pointers, and
 * writeRows runs the calls that may fail. An empty vector is the sign of failure between these
 * steps, so a failed encoding writes nothing.
 */
#include "video/CImageWriterPNG.h"

#include "io/IWriteFile.h"
#include "video/IImage.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <strings.h>

namespace vuz {
namespace video {

namespace {

// The io pointer is the vector that writeRows passed to png_set_write_fn; libpng calls this for
// each piece of output it produces.
void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<u8>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// Everything libpng can jump out of lives here; only plain data crosses the
// setjmp, so nothing needs a destructor when it jumps.
bool writeRows(png_structp png, png_infop info, u32 width, u32 height, bool alpha, png_bytep* rows,
               std::vector<u8>* out)
{
    // libpng's default error handler jumps back here with a non-zero value, which turns an error
    // in the calls below into false. The jump point has to be set before them.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

bool hasAlpha(ECOLOR_FORMAT format) { return format == ECF_A1R5G5B5 || format == ECF_A8R8G8B8; }

// The colour formats an image reads whole pixels from.
bool isColorFormat(ECOLOR_FORMAT format) { return hasAlpha(format) || format == ECF_R5G6B5 || format == ECF_R8G8B8; }

} // namespace

std::vector<u8> encodePng(const u8* pixels, u32 width, u32 height, bool alpha)
{
    if (!pixels || width == 0 || height == 0)
        return std::vector<u8>();
    const size_t rowSize = static_cast<size_t>(width) * (alpha ? 4 : 3);
    std::vector<png_bytep> rows(height);
    // The rows point into the caller's pixels without copying, so those must outlive the encoding.
    // At 10 pixels with alpha, row 2 starts at byte 80.
    for (u32 y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(pixels + y * rowSize);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<u8> out;
    const bool written = info && writeRows(png, info, width, height, alpha, rows.data(), &out);
    // Runs after failure as well; libpng accepts null pointers here, so a failed creation needs no
    // branch of its own.
    png_destroy_write_struct(&png, &info);
    // A jump halfway leaves part of a file in the vector; it is emptied so that callers can't take
    // it for a picture.
    if (!written)
        out.clear();
    return out;
}

bool CImageWriterPNG::isAWriteableFileExtension(const c8* fileName) const
{
    const size_t length = fileName ? std::strlen(fileName) : 0;
    return length >= 4 && strcasecmp(fileName + length - 4, ".png") == 0;
}

bool CImageWriterPNG::writeImage(io::IWriteFile* file, IImage* image, u32 param) const
{
    (void)param;
    if (!file || !image)
        return false;
    const core::dimension2d<s32> size = image->getDimension();
    if (size.Width <= 0 || size.Height <= 0 || !isColorFormat(image->getColorFormat()))
        return false;

    const bool alpha = hasAlpha(image->getColorFormat());
    std::vector<u8> pixels;
    pixels.reserve(static_cast<size_t>(size.Width) * size.Height * (alpha ? 4 : 3));
    for (s32 y = 0; y < size.Height; ++y) {
        for (s32 x = 0; x < size.Width; ++x) {
            // Reading through getPixel makes the loop independent of the image's format and pitch.
            // The push order below is the byte order encodePng expects.
            const SColor c = image->getPixel(static_cast<u32>(x), static_cast<u32>(y));
            pixels.push_back(static_cast<u8>(c.getRed()));
            pixels.push_back(static_cast<u8>(c.getGreen()));
            pixels.push_back(static_cast<u8>(c.getBlue()));
            if (alpha)
                pixels.push_back(static_cast<u8>(c.getAlpha()));
        }
    }
    const std::vector<u8> png =
        encodePng(pixels.data(), static_cast<u32>(size.Width), static_cast<u32>(size.Height), alpha);
    return !png.empty() && file->write(png.data(), static_cast<u32>(png.size())) == static_cast<s32>(png.size());
}

IImageWriter* createImageWriterPNG() { return new CImageWriterPNG(); }

} // namespace video
} // namespace vuz
