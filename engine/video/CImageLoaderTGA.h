#pragma once

#include "video/IImageLoader.h"

namespace vuz {
namespace video {

// Truevision targa pictures: uncompressed and run-length true-colour images
// (types 2 and 10) of 16, 24 and 32 bits per pixel.
class CImageLoaderTGA : public IImageLoader
{
public:
    // The name contains ".tga" or ".TGA" anywhere.
    bool isALoadableFileExtension(const c8* fileName) const override;
    // Only files with the 2.0 footer are recognised by their content.
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    // 16 bits give A1R5G5B5, 24 bits R8G8B8, 32 bits an A8R8G8B8 image whose
    // bytes run red, green, blue, alpha in memory, as the GL upload wants.
    IImage* loadImage(io::IReadFile* file) const override;

    // 24- and 32-bit files straight into an R8G8B8A8 image.
    IImage* loadImageOpt(io::IReadFile* file) const;
};

IImageLoader* createImageLoaderTGA();

} // namespace video
} // namespace vuz
