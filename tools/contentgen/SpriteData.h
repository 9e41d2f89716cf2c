#pragma once

// A sprite as the generator builds it, before it is written as a .bsprite
// file: the tables of the format with their references kept as indices, and
// the names and descriptions as text. The writer lays the tables out, fills
// the offsets and the description area.

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// One texture slot; the name is stored in the image-name list, relative to
// the sprite's folder.
struct SpriteImage
{
    std::string Name;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// A rectangle of an image; u and v normalised, v growing downward; sizes in
// sprite units (both above 0).
struct SpriteModule
{
    std::int32_t Image = 0;
    float UMin = 0, VMin = 0, UMax = 1, VMax = 1;
    std::int16_t SizeX = 0;
    std::int16_t SizeY = 0;
    std::u16string Desc;
};

// Collision and attack boxes, relative to the frame origin.
struct SpriteRect
{
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A module (or, with flag 0x10, a frame) placed in a frame.
struct SpriteFModule
{
    std::uint16_t Index = 0;
    std::int16_t X = 0, Y = 0;
    // 0x01 mirror horizontally, 0x02 vertically, 0x04 quarter turn clockwise, 0x10 child frame.
    std::uint8_t Flags = 0;
};

struct SpriteFrame
{
    std::vector<SpriteFModule> FModules;
    std::vector<SpriteRect> Rects;
    // The frame's bounding box, relative to its origin.
    std::int32_t MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    std::u16string Desc;
};

// One step of an animation: a frame shown for Time ticks, offset by (X, Y).
struct SpriteAFrame
{
    std::uint16_t Frame = 0;
    std::uint16_t Time = 1;
    std::int16_t X = 0, Y = 0;
    std::int32_t Flags = 0;
};

struct SpriteAnim
{
    std::vector<SpriteAFrame> AFrames;
    std::u16string Desc;
};

struct SpriteData
{
    std::vector<SpriteImage> Images;
    std::vector<SpriteModule> Modules;
    std::vector<SpriteFrame> Frames;
    std::vector<SpriteAnim> Anims;
};

} // namespace contentgen
