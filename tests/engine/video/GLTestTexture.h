#pragma once

// A texture with a real GL object on the current context, for the driver
// tests and the benchmark.

#include "video/IGLTexture.h"

#include <GLES/gl.h>

#include <vector>

namespace test {

class GLTestTexture : public vuz::video::IGLTexture
{
public:
    // A GL object without pixels, reporting whichever driver type it is told.
    explicit GLTestTexture(vuz::video::E_DRIVER_TYPE type = vuz::video::EDT_OPENGLES1_DRIVER)
        : IGLTexture("gl test"), Size(4, 4), Type(type)
    {
        glGenTextures(1, &Name);
    }
    ~GLTestTexture() override { glDeleteTextures(1, &Name); }

    GLTestTexture(const GLTestTexture&) = delete;
    GLTestTexture& operator=(const GLTestTexture&) = delete;

    // side x side texels of one colour (bytes red first), sampled nearest.
    static GLTestTexture* solid(vuz::u32 rgba, vuz::s32 side = 4)
    {
        const std::vector<vuz::u32> texels(static_cast<std::size_t>(side) * side, rgba);
        return fromTexels(side, side, texels.data());
    }

    // width x height texels (bytes red first), rows from v = 0, sampled nearest.
    static GLTestTexture* fromTexels(vuz::s32 width, vuz::s32 height, const vuz::u32* rgba)
    {
        GLTestTexture* texture = new GLTestTexture();
        texture->Size = vuz::core::dimension2d<vuz::s32>(width, height);
        glBindTexture(GL_TEXTURE_2D, texture->Name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        // The driver sends the texture's own filters when it binds it.
        texture->setMagFilter(vuz::video::ETFILTER_NEAREST);
        return texture;
    }

    void* lock(bool) override { return nullptr; }
    void unlock() override {}
    const vuz::core::dimension2d<vuz::s32>& getOriginalSize() const override { return Size; }
    const vuz::core::dimension2d<vuz::s32>& getSize() const override { return Size; }
    vuz::video::E_DRIVER_TYPE getDriverType() const override { return Type; }
    vuz::video::ECOLOR_FORMAT getColorFormat() const override { return vuz::video::ECF_A8R8G8B8; }
    vuz::u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels() override {}
    vuz::u32 getOpenGLTextureName() const override { return Name; }

private:
    vuz::core::dimension2d<vuz::s32> Size;
    vuz::video::E_DRIVER_TYPE Type;
    GLuint Name = 0;
};

} // namespace test
