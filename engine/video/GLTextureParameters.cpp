#include "video/GLTextureParameters.h"

#include "video/GLCallCounter.h"

#include <GLES/gl.h>

namespace vuz {
namespace video {

namespace {

// Indexed by E_TEXTURE_FILTER and E_TEXTURE_WRAP; GL ES 1 clamps only to the
// edge and cannot mirror.
const GLint FILTERS[] = {GL_NEAREST,
                         GL_LINEAR,
                         GL_NEAREST_MIPMAP_NEAREST,
                         GL_LINEAR_MIPMAP_NEAREST,
                         GL_NEAREST_MIPMAP_LINEAR,
                         GL_LINEAR_MIPMAP_LINEAR};
const GLint WRAPS[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_REPEAT};

const u32 FILTER_COUNT = sizeof(FILTERS) / sizeof(FILTERS[0]);
const u32 WRAP_COUNT = sizeof(WRAPS) / sizeof(WRAPS[0]);

void sendParameter(GLenum name, GLint value)
{
    glTexParameteri(GL_TEXTURE_2D, name, value);
    ++glCallCounter().texParameters;
}

} // namespace

void sendChangedTextureParameters(ITexture& texture)
{
    // Codes outside the tables are left unsent rather than read past them.
    const u32 changed = texture.Flags;
    if ((changed & ETF_MIN_FILTER_CHANGED) && texture.MinFilter < FILTER_COUNT)
        sendParameter(GL_TEXTURE_MIN_FILTER, FILTERS[texture.MinFilter]);
    if ((changed & ETF_MAG_FILTER_CHANGED) && texture.MagFilter < FILTER_COUNT)
        sendParameter(GL_TEXTURE_MAG_FILTER, FILTERS[texture.MagFilter]);
    if ((changed & ETF_WRAP_U_CHANGED) && texture.WrapU < WRAP_COUNT)
        sendParameter(GL_TEXTURE_WRAP_S, WRAPS[texture.WrapU]);
    if ((changed & ETF_WRAP_V_CHANGED) && texture.WrapV < WRAP_COUNT)
        sendParameter(GL_TEXTURE_WRAP_T, WRAPS[texture.WrapV]);
    texture.Flags &= ~static_cast<u32>(ETF_CHANGE_BITS);
}

} // namespace video
} // namespace vuz
