/*
 * Creates a GL texture from a stream, from PNG bytes or from raw pixels, and deletes it with the
 * object. The loading constructors record size and depth before they upload. Failure shows
 * differently by source: a stream leaves a null image, while the two memory sources stay non-null
 * with a texture name of 0.
 */
#include "client/graphics/CGLImage.h"

#include "client/graphics/GtxTexture.h"
#include "client/graphics/LumoraGL.h"
#include "client/graphics/PngTexture.h"
#include "client/resource/CLumoraMemoryStream.h"

#include <cstdint>

namespace lumora {

CGLImage::CGLImage() : m_glName(0), m_null(true) {}

CGLImage::CGLImage(CLumoraStream& stream, bool flip) : m_glName(0), m_null(true)
{
    GtxTexture texture;
    const bool read = texture.Read(stream, flip);
    // Closed before the result is looked at, so that a failed read closes the stream too.
    stream.Close();
    if (!read)
        return;
    m_format = texture.format;
    m_bitsPerPixel = static_cast<std::uint8_t>(texture.bitsPerPixel);
    SetSize(texture.width, texture.height, texture.pitch);
    m_glName = gl::CreateTexture(texture.uploadFormat, texture.uploadType, texture.width, texture.height,
                                 texture.paletted, texture.data.data(), static_cast<int>(texture.data.size()),
                                 false);
    // Only a texture name other than 0 lifts the null state set at the start.
    m_null = m_glName == 0;
}

CGLImage::CGLImage(char* data, int size) : m_glName(0), m_null(false)
{
    PngTexture picture;
    if (!picture.Decode(reinterpret_cast<const std::uint8_t*>(data), size))
        return;
    m_bitsPerPixel = 32;
    // The pitch is in bytes, four to a pixel: a side of 64 gives 256.
    SetSize(picture.side, picture.side, picture.side * 4);
    m_glName = gl::CreateTexture(picture.format, GtxTexture::TYPE_UNSIGNED_BYTE, picture.side, picture.side, false, picture.pixels.data(),
                                 static_cast<int>(picture.pixels.size()), true);
}

CGLImage::CGLImage(const std::uint8_t* rgba, int side) : m_glName(0), m_null(false)
{
    m_bitsPerPixel = 32;
    SetSize(side, side, side * 4);
    m_glName = gl::CreateTexture(GtxTexture::FORMAT_RGBA, GtxTexture::TYPE_UNSIGNED_BYTE, side, side, false, rgba,
                                 side * side * 4, false);
}

CGLImage::~CGLImage()
{
    if (!m_null && m_glName != 0)
        gl::DeleteTexture(m_glName);
}

CGLImage* CGLImage::CreateImage(CLumoraStream& stream)
{
    return new CGLImage(stream, false);
}

// The caller owns the image. The stream can be deleted at once, because the constructor has read
// and closed it.
CGLImage* CGLImage::CreateImage(const char* name)
{
    CLumoraMemoryStream* stream = new CLumoraMemoryStream(name);
    CGLImage* image = new CGLImage(*stream, false);
    delete stream;
    return image;
}

} // namespace lumora
