#pragma once

#include "video/IImageLoader.h"

namespace vuz {
namespace video {

// PNG pictures through libpng: grey, grey with alpha, palette (with tRNS
// transparency), RGB and RGBA at any bit depth become 8 bits per channel.
class CImageLoaderPng : public IImageLoader
{
public:
    // The part of the name from its last "." on is ".png" or ".PNG".
    bool isALoadableFileExtension(const c8* fileName) const override;
    // The PNG signature in the first 8 bytes.
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    // An R8G8B8 image, or an A8R8G8B8 one when the picture has alpha; either
    // holds its bytes in memory red first, the order the GL upload wants.
    IImage* loadImage(io::IReadFile* file) const override;
};

IImageLoader* createImageLoaderPNG();

} // namespace video
} // namespace vuz
