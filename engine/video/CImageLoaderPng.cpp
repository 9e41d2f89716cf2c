#include "video/CImageLoaderPng.h"

#include "core/os.h"
#include "io/FileExtension.h"
#include "io/IReadFile.h"
#include "video/CImage.h"

#include <png.h>

#include <csetjmp>

namespace vuz {
namespace video {

namespace {

const u32 PNG_SIGNATURE_SIZE = 8;
const png_byte TRNS_CHUNK[5] = {'t', 'R', 'N', 'S', '\0'};

// libpng's own messages go to the engine log instead of standard error.
void pngError(png_structp png, png_const_charp message)
{
    os::Printer::log("PNG FATAL ERROR", message, ELL_ERROR);
    png_longjmp(png, 1);
}

// Only the first warning of a file is logged: a damaged file can raise
// thousands. The error pointer is that file's "already warned" flag.
void pngWarning(png_structp png, png_const_charp message)
{
    bool* warned = static_cast<bool*>(png_get_error_ptr(png));
    if (*warned)
        return;
    *warned = true;
    os::Printer::log("PNG WARNING", message, ELL_WARNING);
}

void pngRead(png_structp png, png_bytep data, png_size_t length)
{
    io::IReadFile* file = static_cast<io::IReadFile*>(png_get_io_ptr(png));
    if (length > 0x7FFFFFFF || file->read(data, static_cast<u32>(length)) != static_cast<s32>(length))
        png_error(png, "Read Error");
}

// Everything libpng can jump out of lives here. Only plain data is kept
// between setjmp and a jump: destructors would not run.
IImage* decodePng(png_structp png, png_infop info, io::IReadFile* file)
{
    CImage* volatile image = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete[] rows;
        if (image)
            image->drop();
        return nullptr;
    }

    png_set_read_fn(png, file, pngRead);
    png_set_sig_bytes(png, PNG_SIGNATURE_SIZE);
    // Ancillary chunks other than tRNS change nothing in the image made here.
    // Skipping them also keeps libpng from allocating whatever length a
    // chunk header claims before the file proves to hold it.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, TRNS_CHUNK, 1);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // Compressed data can promise any size; a failed allocation would stop the program.
    if (static_cast<u64>(width) * height > MAX_LOADED_IMAGE_PIXELS)
        png_error(png, "Image too large");

    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (bitDepth < 8) {
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_expand_gray_1_2_4_to_8(png);
        else
            png_set_packing(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Interlaced files come out as whole rows too.
    png_set_interlace_handling(png);

    png_read_update_info(png, info);
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);

    const ECOLOR_FORMAT format = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? ECF_A8R8G8B8 : ECF_R8G8B8;
    image = new CImage(format, core::dimension2d<s32>(static_cast<s32>(width), static_cast<s32>(height)));
    u8* data = static_cast<u8*>(image->lock());
    if (!data) {
        os::Printer::log("LOAD PNG: Internal PNG create image struct failure\n", file->getFileName(), ELL_ERROR);
        png_error(png, "No image");
    }
    // libpng must fill exactly the rows the image holds.
    if (png_get_rowbytes(png, info) != image->getPitch())
        png_error(png, "Unexpected row size");

    rows = new png_bytep[height];
    if (!rows) {
        os::Printer::log("LOAD PNG: Internal PNG create row pointers failure\n", file->getFileName(), ELL_ERROR);
        png_error(png, "No row table");
    }
    for (png_uint_32 i = 0; i < height; ++i)
        rows[i] = data + i * image->getPitch();

    png_read_image(png, rows);
    png_read_end(png, nullptr);

    delete[] rows;
    png_destroy_read_struct(&png, &info, nullptr);
    image->unlock();
    return image;
}

} // namespace

bool CImageLoaderPng::isALoadableFileExtension(const c8* fileName) const
{
    return io::hasFileExtension(fileName, ".png");
}

bool CImageLoaderPng::isALoadableFileFormat(io::IReadFile* file) const
{
    png_byte signature[PNG_SIGNATURE_SIZE];
    return file && file->read(signature, PNG_SIGNATURE_SIZE) == static_cast<s32>(PNG_SIGNATURE_SIZE)
        && png_sig_cmp(signature, 0, PNG_SIGNATURE_SIZE) == 0;
}

IImage* CImageLoaderPng::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;

    png_byte signature[PNG_SIGNATURE_SIZE];
    if (file->read(signature, PNG_SIGNATURE_SIZE) != static_cast<s32>(PNG_SIGNATURE_SIZE)) {
        os::Printer::log("LOAD PNG: can't read file\n", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    if (png_sig_cmp(signature, 0, PNG_SIGNATURE_SIZE) != 0) {
        os::Printer::log("LOAD PNG: not really a png\n", file->getFileName(), ELL_ERROR);
        return nullptr;
    }

    bool warned = false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &warned, pngError, pngWarning);
    if (!png) {
        os::Printer::log("LOAD PNG: Internal PNG create read struct failure\n", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        os::Printer::log("LOAD PNG: Internal PNG create info struct failure\n", file->getFileName(), ELL_ERROR);
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    return decodePng(png, info, file);
}

IImageLoader* createImageLoaderPNG() { return new CImageLoaderPng(); }

} // namespace video
} // namespace vuz
