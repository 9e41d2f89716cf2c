#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace io {
class IWriteFile;
} // namespace io

namespace video {

class IImage;

// Saves a software image to a file. The reference-counted base is an ordinary
// one here, unlike the other engine interfaces.
class IImageWriter : public IReferenceCounted
{
public:
    virtual bool isAWriteableFileExtension(const c8* fileName) const = 0;
    // param is there for writers with options; false when nothing complete was written.
    virtual bool writeImage(io::IWriteFile* file, IImage* image, u32 param) const = 0;
};

} // namespace video
} // namespace vuz
