#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace io {
class IReadFile;
} // namespace io

namespace video {

class IImage;

// Turns a picture file into a software image. The driver tries its loaders by
// file name first and by content second; a loader keeps no state between calls.
class IImageLoader : public virtual IReferenceCounted
{
public:
    // In any case of the extension: files made where case does not count
    // often carry upper-case ones.
    virtual bool isALoadableFileExtension(const c8* fileName) const = 0;
    // May move the file's position: the caller rewinds before loading.
    virtual bool isALoadableFileFormat(io::IReadFile* file) const = 0;
    // A new image with one reference for the caller, or null.
    virtual IImage* loadImage(io::IReadFile* file) const = 0;
};

// Largest image a loader makes (4096 x 4096 pixels). Headers and compressed
// data can claim any size, and a failed allocation stops the program.
const u32 MAX_LOADED_IMAGE_PIXELS = 4096u * 4096u;

} // namespace video
} // namespace vuz
