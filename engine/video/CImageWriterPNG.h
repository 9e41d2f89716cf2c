#pragma once

#include "video/IImageWriter.h"

#include <vector>

namespace vuz {
namespace video {

// Saves images as 8-bit PNG files: RGBA for the formats with alpha
// (A1R5G5B5, A8R8G8B8), RGB for the others. Pictures of the running game
// (screenshots) are written this way; the driver's own writer list keeps
// only the BMP writer.
class CImageWriterPNG : public IImageWriter
{
public:
    // The name ends in ".png", in any case.
    bool isAWriteableFileExtension(const c8* fileName) const override;
    // param has no effect. False for an empty image, a format other than
    // those four, or a failed write.
    bool writeImage(io::IWriteFile* file, IImage* image, u32 param) const override;
};

IImageWriter* createImageWriterPNG();

// The whole PNG file for 8-bit pixels in rows top first without padding:
// red, green, blue, and alpha last when alpha is set. Empty for an empty
// picture or when libpng fails.
std::vector<u8> encodePng(const u8* pixels, u32 width, u32 height, bool alpha);

} // namespace video
} // namespace vuz
