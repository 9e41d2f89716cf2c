#pragma once

#include "video/IImageWriter.h"

namespace vuz {
namespace video {

// Saves A1R5G5B5, R5G6B5, R8G8B8 and A8R8G8B8 images as uncompressed 24-bit
// bottom-up bitmaps with the 40-byte info header.
class CImageWriterBMP : public IImageWriter
{
public:
    // The BMP loader's name test: ".bmp" or ".BMP" anywhere in the name.
    bool isAWriteableFileExtension(const c8* fileName) const override;
    // param has no effect.
    bool writeImage(io::IWriteFile* file, IImage* image, u32 param) const override;
};

IImageWriter* createImageWriterBMP();

} // namespace video
} // namespace vuz
