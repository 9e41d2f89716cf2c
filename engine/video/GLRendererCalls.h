#pragma once

// The texture-environment and blend calls of material renderers, counted so
// that tests can see whether a renderer sent its state again.

#include "video/GLCallCounter.h"

#include <GLES/gl.h>

namespace vuz {
namespace video {
namespace glr {

inline void texEnvi(GLenum name, GLint value)
{
    glTexEnvi(GL_TEXTURE_ENV, name, value);
    ++glCallCounter().textureEnvironments;
}

// Enums go through the float entry point as their number.
inline void texEnvf(GLenum name, GLfloat value)
{
    glTexEnvf(GL_TEXTURE_ENV, name, value);
    ++glCallCounter().textureEnvironments;
}

inline void texEnvfv(GLenum name, const GLfloat* values)
{
    glTexEnvfv(GL_TEXTURE_ENV, name, values);
    ++glCallCounter().textureEnvironments;
}

inline void blendFunc(GLenum source, GLenum destination)
{
    glBlendFunc(source, destination);
    ++glCallCounter().blendStates;
}

inline void enableBlend()
{
    glEnable(GL_BLEND);
    ++glCallCounter().blendStates;
}

inline void disableBlend()
{
    glDisable(GL_BLEND);
    ++glCallCounter().blendStates;
}

} // namespace glr
} // namespace video
} // namespace vuz
