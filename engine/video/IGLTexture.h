#pragma once

#include "video/ITexture.h"

namespace vuz {
namespace video {

// A texture backed by a texture object of the GL driver's context: what the
// driver needs to bind it.
class IGLTexture : public ITexture
{
public:
    explicit IGLTexture(const c8* name) : ITexture(name) {}

    // The GL texture object; 0 when none was made.
    virtual u32 getOpenGLTextureName() const = 0;
};

} // namespace video
} // namespace vuz
