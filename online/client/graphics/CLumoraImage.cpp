/*
 * Keeps a picture's size and flags, and packs the logarithms of pitch and height into one byte
 * whenever the size is set.
 */
#include "client/graphics/CLumoraImage.h"

namespace lumora {

namespace {

// log2 of a power of two, or -1.
int log2Exact(unsigned value)
{
    // value & (value - 1) clears the lowest set bit, so only a power of two leaves 0.
    if (value == 0 || (value & (value - 1)) != 0)
        return -1;
    int bits = 0;
    while (value > 1) {
        value >>= 1;
        ++bits;
    }
    return bits;
}

} // namespace

CLumoraImage::CLumoraImage()
    : m_format(0), m_hasAlpha(0), m_bitsPerPixel(0), m_flags(0), m_sizeCode(SIZE_CODE_NONE), m_colorKey(0),
      m_pixels(nullptr), m_width(0), m_height(0), m_pitch(0), m_paletteCount(0)
{
}

void CLumoraImage::SetSize(int width, int height, int pitch)
{
    m_width = static_cast<std::uint16_t>(width);
    m_height = static_cast<std::uint16_t>(height);
    m_pitch = static_cast<std::uint16_t>(pitch);
    // Taken from the stored 16 bits: a pitch of 65536 has become 0 and gives no code.
    const int pitchBits = log2Exact(m_pitch);
    const int heightBits = log2Exact(m_height);
    if (pitchBits < 0 || heightBits < 0)
        m_sizeCode = SIZE_CODE_NONE;
    else
        m_sizeCode = static_cast<std::uint8_t>((pitchBits & 0x0F) | ((heightBits & 0x0F) << 4));
}

void CLumoraImage::EnableColorKey(bool on)
{
    if (on)
        m_flags = static_cast<std::uint8_t>(m_flags | FLAG_COLOR_KEY);
    else
        m_flags = static_cast<std::uint8_t>(m_flags & ~FLAG_COLOR_KEY);
}

} // namespace lumora
