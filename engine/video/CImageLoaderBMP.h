#pragma once

#include "video/IImageLoader.h"

namespace vuz {
namespace video {

// Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or
// RLE8/RLE4. Rows may run bottom-up (positive height) or top-down (negative
// height, uncompressed only). Headers longer than 40 bytes are accepted; the
// palette starts after them.
class CImageLoaderBMP : public IImageLoader
{
public:
    // The name contains ".bmp" or ".BMP" anywhere.
    bool isALoadableFileExtension(const c8* fileName) const override;
    // The first two bytes are "BM".
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;

    // Decoders of the run-length schemes into rows of rowBytes bytes; output
    // that would fall outside the rows is dropped. Used by loadImage.
    static void decompress8BitRLE(const u8* data, u32 size, u8* out, s32 rowBytes, s32 height);
    static void decompress4BitRLE(const u8* data, u32 size, u8* out, s32 rowBytes, s32 height);
};

IImageLoader* createImageLoaderBMP();

} // namespace video
} // namespace vuz
