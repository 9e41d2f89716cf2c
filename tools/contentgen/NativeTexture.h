#pragma once

// The engine's own texture file: "BTEX", "pvr\0", then a version 2 PVR file
// (52-byte header, then every level back to back). The engine hands the
// levels to GL unchanged, so the bytes here are exactly what GL receives.

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// The values are the pixel types stored in the header's flags.
enum class NativeTextureFormat : std::uint8_t
{
    RGBA4444 = 0x10,
    RGBA5551 = 0x11,
    RGBA8888 = 0x12,
    RGB565 = 0x13,
    RGB888 = 0x15,
    L8 = 0x16,
    LA88 = 0x17,
    PVRTC2 = 0x18,
    PVRTC4 = 0x19
};

struct RgbaImage
{
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::vector<std::uint8_t> Pixels; // 8-bit r, g, b, a; rows top to bottom
};

constexpr std::uint32_t kNativeTexturePrefixSize = 8;
constexpr std::uint32_t kPvrHeaderSize = 52;
constexpr std::uint32_t kPvrAlphaFlag = 0x8000;

inline bool isPowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Bits per pixel as the header's bit count gives them.
std::uint32_t nativeTextureBitCount(NativeTextureFormat format);

// Byte size of one level as the engine computes it (PVRTC rounds up to at
// least 2 x 2 blocks).
std::uint32_t nativeTextureLevelSize(NativeTextureFormat format, std::uint32_t width, std::uint32_t height);

// Encodes one level without header; empty when the image cannot be stored.
std::vector<std::uint8_t> encodeNativeTextureLevel(const RgbaImage& image, NativeTextureFormat format);

// PVRTC data of one level, 4 or 2 bits per pixel; sides must be powers of two
// (empty otherwise).
std::vector<std::uint8_t> encodePVRTC(const RgbaImage& image, bool twoBitsPerPixel);

// Halves both sides (never below 1) with a box filter.
RgbaImage halveImage(const RgbaImage& image);

// The whole file. With mipmaps every level down to 1 x 1 is stored. The alpha
// flag is set for PVRTC when some pixel is not opaque and for the uncompressed
// types that carry alpha. Empty, with the reason in error, for an empty image,
// a pixel buffer of the wrong size, or PVRTC sides that are not powers of two.
std::vector<std::uint8_t> writeNativeTexture(const RgbaImage& image, NativeTextureFormat format,
                                             bool mipmaps = false, std::string* error = nullptr);

} // namespace contentgen
