#pragma once

// Writes a sprite as a .bsprite file: a 64-byte header of counts and offsets,
// the record tables back to back (every record a multiple of 4 bytes, so each
// table starts 4-aligned), and last the description area of 16-bit strings.
// Description 0 is the image-name list "a.png;b.png;".

#include "SpriteData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// Record sizes of the format, in bytes.
constexpr std::uint32_t kSpriteHeaderSize = 64;
constexpr std::uint32_t kSpriteImageSize = 8;
constexpr std::uint32_t kSpriteModuleSize = 32;
constexpr std::uint32_t kSpriteRectSize = 16;
constexpr std::uint32_t kSpriteFrameSize = 28;
constexpr std::uint32_t kSpriteFModuleSize = 8;
constexpr std::uint32_t kSpriteAnimSize = 12;
constexpr std::uint32_t kSpriteAFrameSize = 12;

// The checks a loader cannot make for itself: module 0 exists, sizes are
// positive, every reference lies inside its table, child frames form no
// cycle, every animation has a step, tables fit their 16-bit starts, and
// image names are ASCII, under 255 characters, one per slot and free of ';'.
// Empty when the sprite passes, else the first fault found.
std::string checkSprite(const SpriteData& sprite);

// The whole file; empty, with the reason in error, when checkSprite fails.
std::vector<std::uint8_t> writeSprite(const SpriteData& sprite, std::string* error = nullptr);

// A frame's bounding box from its modules and child frames as placed (a
// quarter turn swaps a module's sides), for writers that do not set one by
// hand; fit child frames first.
void fitFrameBox(SpriteData& sprite, std::size_t frame);

} // namespace contentgen
