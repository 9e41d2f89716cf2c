#pragma once

// The online client's sprites and textures: the sprite file (version 0x03DF,
// flags 0x0430: module positions and sizes, 6-byte frame modules, byte frame
// rectangles) and the `.gtx` texture (12-byte header, RGBA bytes, rows from
// the bottom up, as GL takes them without flipping).

#include "NativeTexture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

struct UiModule
{
    int X = 0, Y = 0, Width = 0, Height = 0;
};

struct UiFrameModule
{
    int Module = 0;
    int OffsetX = 0, OffsetY = 0;
    int Flags = 0; // drawing flags 0x01, 0x02, 0x04
};

struct UiFrame
{
    std::vector<UiFrameModule> Modules;
    // Stored as signed bytes: kept exact only where it fits.
    int X = 0, Y = 0, Width = 0, Height = 0;
};

struct UiSprite
{
    std::vector<UiModule> Modules;
    std::vector<UiFrame> Frames;
};

constexpr std::uint16_t kUiSpriteVersion = 0x03DF;
constexpr std::uint32_t kUiSpriteFlags = 0x0430;
// Fonts read module heights, and the client frame sizes, as 8 bits.
constexpr int kUiMaxModuleHeight = 255;
constexpr int kUiMaxModuleNumber = 1023;

// Empty, with the reason in error, for a module number past 1023 or past the
// modules, a module taller than 255, more than 255 modules in a frame, or a
// table over 65535 entries.
std::vector<std::uint8_t> encodeUiSprite(const UiSprite& sprite, std::string& error);

// Empty, with the reason in error, unless both sides are powers of two.
std::vector<std::uint8_t> encodeGtxRgba(const RgbaImage& image, std::string& error);

} // namespace contentgen
