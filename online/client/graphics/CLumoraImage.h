#pragma once

// The base of the client's pictures: size, pitch and pixel format. Textures
// (CGLImage) and memory images derive from it.

#include <cstdint>

namespace lumora {

class CLumoraImage
{
public:
    // Flag bit: the colour key is in use.
    static constexpr int FLAG_COLOR_KEY = 0x02;
    // The size code of a pitch or height that is not a power of two.
    static constexpr int SIZE_CODE_NONE = 0xFF;

    CLumoraImage();
    virtual ~CLumoraImage() {}

    // Also computes the size code: log2(pitch) in the low nibble and
    // log2(height) in the high one when both are powers of two.
    void SetSize(int width, int height, int pitch);

    int GetFormat() const { return m_format; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPitch() const { return m_pitch; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    int GetSizeCode() const { return m_sizeCode; }
    bool HasAlpha() const { return m_hasAlpha != 0; }
    void* GetPixelData() const { return m_pixels; }
    unsigned GetColorKey() const { return m_colorKey; }
    void SetColorKey(unsigned key) { m_colorKey = key; }
    void EnableColorKey(bool on);
    bool IsColorKeyEnabled() const { return (m_flags & FLAG_COLOR_KEY) != 0; }

    CLumoraImage(const CLumoraImage&) = delete;
    CLumoraImage& operator=(const CLumoraImage&) = delete;

protected:
    int m_format;
    std::uint8_t m_hasAlpha;
    std::uint8_t m_bitsPerPixel;
    std::uint8_t m_flags;
    std::uint8_t m_sizeCode;
    std::uint32_t m_colorKey;
    void* m_pixels;
    std::uint16_t m_width;
    std::uint16_t m_height;
    std::uint16_t m_pitch;
    std::uint16_t m_paletteCount;
};

} // namespace lumora
