#pragma once

#include "core/vuzTypes.h"

#include <GLES/gl.h>

namespace vuz {
namespace video {

// The GL texture objects alive in the process and the bytes of their first
// level, also those no texture table holds any more: what the GL keeps of
// the driver's textures, for measuring what stays loaded.
struct GLTextureCensus
{
    s32 textures = 0;
    u64 bytes = 0;
};

// The one census of the process (the driver runs on the main thread only).
inline GLTextureCensus& glTextureCensus()
{
    static GLTextureCensus census;
    return census;
}

// Bytes a pixel of that GL format and type takes; compressed formats are
// decoded to RGBA here, so anything else counts four.
inline u32 glBytesPerPixel(GLenum format, GLenum type)
{
    if (type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_SHORT_5_5_5_1 || type == GL_UNSIGNED_SHORT_4_4_4_4)
        return 2;
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
        return 3;
    default:
        return 4;
    }
}

} // namespace video
} // namespace vuz
