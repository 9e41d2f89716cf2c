/*
 * Maps a texture's GL internal format and pixel type to the engine's colour format; both must
 * match, except that GL_ALPHA is accepted with whatever pixel type it has.
 */
#include "video/COpenGLESTexture.h"

namespace vuz {
namespace video {

ECOLOR_FORMAT COpenGLESTexture::getColorFormat() const
{
    if (InternalFormat == GL_RGB && PixelType == GL_UNSIGNED_SHORT_5_6_5)
        return ECF_R5G6B5;
    if (InternalFormat == GL_RGB && PixelType == GL_UNSIGNED_BYTE)
        return ECF_R8G8B8;
    if (InternalFormat == GL_RGBA && PixelType == GL_UNSIGNED_SHORT_5_5_5_1)
        return ECF_A1R5G5B5;
    if (InternalFormat == GL_RGBA && PixelType == GL_UNSIGNED_BYTE)
        return ECF_A8R8G8B8;
    if (InternalFormat == GL_ALPHA)
        return ECF_A8;
    return static_cast<ECOLOR_FORMAT>(10);
}

} // namespace video
} // namespace vuz
