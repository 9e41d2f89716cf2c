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
void decodePVRTC(const u8* data, u32 width, u32 height, bool twoBitsPerPixel, u8* rgba);

// Byte size of a PVRTC level as GL counts it (at least 2 x 2 blocks).
u32 getPVRTCLevelSize(u32 width, u32 height, bool twoBitsPerPixel);

} // namespace video
} // namespace vuz
