#pragma once

#include "core/position2d.h"
#include "core/rect.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace video {

class IImage;

// The rectangle operations of the software image. Only A1R5G5B5 and
// A8R8G8B8 images take part, plus a few copies from R8G8B8 and into
// R8G8B8A8; every 32-bit colour word is read as A8R8G8B8.
enum eBlitter {
    BLITTER_FILL = 1,
    BLITTER_BLENDED_FILL = 2,
    BLITTER_COPY = 3,
    BLITTER_ALPHA_BLEND = 4,       // copy weighted by the source alpha
    BLITTER_COLOR_ALPHA_BLEND = 5, // source modulated by the colour, then as 4
};

// Corner coordinates, x1 and y1 exclusive.
struct SBlitRect
{
    s32 x0;
    s32 y0;
    s32 x1;
    s32 y1;
};

// One clipped job, as the executors see it.
struct SBlitJob
{
    SBlitRect Dest;
    SBlitRect Source;
    u32 argb;
    const u8* src;
    u8* dst;
    s32 width;
    s32 height;
    u32 srcPitch;
    u32 dstPitch;
    u32 srcPixelMul;
    u32 dstPixelMul;
};

// Clips the job and runs it. The source rectangle defaults to the whole
// source (and is cut to the source image); without a source image (fills)
// it is taken as given, or empty. The clip defaults to the whole destination
// and is cut to it. Returns false for an unsupported kind or format pair, an
// empty clipped area or an image without data; the destination is then
// untouched.
bool Blit(eBlitter operation, IImage* dest, const core::rect<s32>* destClipping, const core::position2d<s32>* destPos,
          IImage* source, const core::rect<s32>* sourceClipping, u32 argb);

// One pixel of the blended fill, shared with line drawing. The colour is an
// A8R8G8B8 word; the result has alpha 0.
u32 blendColor32(u32 dest, u32 argb);
u16 blendColor16(u16 dest, u32 argb);

} // namespace video
} // namespace vuz
