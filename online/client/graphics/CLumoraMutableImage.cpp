/*
 * Sets up a memory image over borrowed or newly allocated pixels, with m_ownsPixels deciding
 * whether the destructor frees them.
 */
#include "client/graphics/CLumoraMutableImage.h"

#include <new>

namespace lumora {

CLumoraMutableImage::CLumoraMutableImage(int width, int height, int pitch, int bitsPerPixel, void* pixels)
    : m_ownsPixels(false)
{
    m_format = FORMAT;
    m_bitsPerPixel = static_cast<std::uint8_t>(bitsPerPixel);
    m_colorKey = 0xFFFFFFFFu;
    m_pixels = pixels;
    SetSize(width, height, pitch);
}

CLumoraMutableImage::CLumoraMutableImage(int width, int height, int bitsPerPixel) : m_ownsPixels(true)
{
    m_format = FORMAT;
    m_bitsPerPixel = static_cast<std::uint8_t>(bitsPerPixel);
    m_colorKey = 0xFFFFFFFFu;
    // Rounds each row up to whole bytes: 5 pixels of 4 bits take 3.
    const int pitch = width > 0 && bitsPerPixel > 0 ? (width * bitsPerPixel + 7) / 8 : 0;
    SetSize(width, height, pitch);
    // Uses the stored 16-bit values, so the buffer matches what the getters report.
    const long bytes = static_cast<long>(m_pitch) * m_height;
    // Pixels are null for an empty size or when memory runs out.
    m_pixels = bytes > 0 ? new (std::nothrow) unsigned char[bytes]() : nullptr;
}

CLumoraMutableImage::~CLumoraMutableImage()
{
    if (m_ownsPixels)
        delete[] static_cast<unsigned char*>(m_pixels);
}

} // namespace lumora
