#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace video {

// Software decoding of PVRTC (version 1) data for GLs without the format.
// Blocks are 8 bytes: a word of modulation bits, then a word with the two
// base colours and the mode bit; they are stored in twiddled order.
//
// Decodes one level of width x height pixels at 4 bits per pixel (4 x 4
// blocks) or 2 bits per pixel (8 x 4 blocks) into 8-bit RGBA, rows top to
// bottom. data must hold the level's full size (at least 2 x 2 blocks).
// False, with rgba untouched, for missing arguments or without memory.
bool decodePVRTC(const u8* data, u32 width, u32 height, bool twoBitsPerPixel, u8* rgba);

// Byte size of a PVRTC level as GL counts it (at least 2 x 2 blocks).
u32 getPVRTCLevelSize(u32 width, u32 height, bool twoBitsPerPixel);

// Where block (x, y) of a level of blocksX x blocksY blocks is stored, in
// blocks from the level's start.
u32 getPVRTCBlockIndex(u32 blocksX, u32 blocksY, u32 x, u32 y);

// The 8-bit r, g, b, a that base colours A and B of a colour word stand for.
void decodePVRTCColours(u32 colourWord, u8 colourA[4], u8 colourB[4]);

// Modulation weights (out of 8) of the 2-bit values in the standard mode.
extern const s32 PVRTC_MODULATION_WEIGHTS[4];

// One channel of a pixel: the stretched colours A and B mixed by a weight out of 8.
inline s32 modulatePVRTC(s32 a, s32 b, s32 weight) { return (a * (8 - weight) + b * weight + 4) / 8; }

} // namespace video
} // namespace vuz
