/*
 * Clips a rectangle operation against the images it touches and runs it row by row on their locked
 * pixels. Blit looks up an executor for the operation and the colour formats, reduces the caller's
 * rectangles and position to one SBlitJob, locks the images and hands the job over. The executors
 * check no bounds and depend wholly on that clipping. They walk the rows through forEachRow and
 * differ in their pixel arithmetic, which often handles several channels, or two 16-bit pixels, in
 * one 32-bit word.
 */
#include "video/CBlit.h"

#include "video/IImage.h"
#include "video/PixelWords.h"

#include <cstring>

namespace vuz {
namespace video {

namespace {

// A job that reaches an executor has a positive width and height and a non-null dst; src is null
// when Blit was called without a source image.
typedef void (*tExecuteBlit)(const SBlitJob* job);

// a = A + (A >> 7): alpha 255 weighs 256, so an opaque blend is exact.
inline u32 extendAlpha(u32 alpha)
{
    // The step up comes at the middle of the range: 127 stays 127, 128 becomes 129, and 0 still
    // weighs nothing.
    return alpha + (alpha >> 7);
}

// d moved toward s by a / 256, red and blue in one multiply, green in another.
inline u32 blend32(u32 d, u32 s, u32 a)
{
    const u32 drb = d & 0xFF00FFu;
    const u32 dg = d & 0xFF00u;
    // Where the source channel is darker the difference wraps below zero, but the sum wraps back,
    // and the mask drops the fraction bits that spill between channels. Green 0 moved toward 0xFF
    // with a = 129 gives 0xFF00 * 129 >> 8 = 0x807F, masked to 0x8000.
    const u32 rb = (drb + (((s & 0xFF00FFu) - drb) * a >> 8)) & 0xFF00FFu;
    const u32 g = (dg + (((s & 0xFF00u) - dg) * a >> 8)) & 0xFF00u;
    // Neither mask covers bits 24 to 31, so the alpha byte of the result is 0.
    return rb | g;
}

// The two shortcuts return a whole word, alpha byte included, while a partly transparent source
// goes through blend32 and leaves alpha 0.
inline u32 alphaBlendPixel32(u32 d, u32 s)
{
    const u32 alpha = s >> 24;
    if (alpha == 0)
        return d;
    if (alpha == 0xFF)
        return s;
    return blend32(d, s, extendAlpha(alpha));
}

// An opaque source pixel replaces the destination; a transparent one is ORed
// into its colour bits and clears its alpha bit. Works on two pixels at once.
inline u32 alphaBlendPair16(u32 d, u32 s)
{
    // In each half the mask is 0x7FFF for a clear source alpha bit and 0x8000 for a set one, and
    // the sum cannot carry from the low half into the high one. Destination 0x83E0 under source
    // 0xFC00 gives 0x8000 | 0xFC00 = 0xFC00; under source 0x0000 it gives 0x03E0.
    return (d & (0x7FFF7FFFu + ((s >> 15) & 0x00010001u))) | s;
}

// Calls rowFunction once per row from the top down, with pointers to the first pixel of the job in
// that row. The pitches are byte distances, so rows may carry padding that is stepped over.
template <typename F>
void forEachRow(const SBlitJob* job, F rowFunction)
{
    const u8* src = job->src;
    u8* dst = job->dst;
    for (s32 y = 0; y < job->height; ++y) {
        rowFunction(src, dst);
        // Fills have no source: stepping a null pointer is undefined.
        if (src)
            src += job->srcPitch;
        dst += job->dstPitch;
    }
}

// Pixels in pairs as 32-bit words, an odd last pixel alone.
template <typename PairOp>
void forEachPixelPair16(const SBlitJob* job, PairOp op)
{
    forEachRow(job, [job, op](const u8* src, u8* dst) {
        // Width 5 gives two pairs at byte offsets 0 and 4 and a last pixel at offset 8. op must
        // therefore also work on one pixel in the low half with a zero upper half.
        const s32 pairs = job->width / 2;
        for (s32 i = 0; i < pairs; ++i)
            storePixel32(dst + i * 4, op(loadPixel32(dst + i * 4), loadPixel32(src + i * 4)));
        if (job->width & 1) {
            const s32 last = job->width - 1;
            storePixel16(dst + last * 2,
                         static_cast<u16>(op(loadPixel16(dst + last * 2), loadPixel16(src + last * 2))));
        }
    });
}

void fillRow16(u8* dst, s32 width, u16 c16)
{
    // Both halves hold the same pixel, so the stored pair does not depend on the byte order of the
    // machine.
    const u32 pair = u32(c16) << 16 | c16;
    const s32 pairs = width / 2;
    for (s32 i = 0; i < pairs; ++i)
        storePixel32(dst + i * 4, pair);
    if (width & 1)
        storePixel16(dst + (width - 1) * 2, c16);
}

// ---------------------------------------------------------------- executors

void executeBlit_TextureCopy_x_to_x(const SBlitJob* job)
{
    // This executor is chosen when both formats are equal, so the destination's pixel size holds
    // for the source too.
    const size_t rowBytes = static_cast<size_t>(job->width) * job->dstPixelMul;
    // memmove: an image may be copied onto itself.
    forEachRow(job, [rowBytes](const u8* src, u8* dst) { std::memmove(dst, src, rowBytes); });
}

void executeBlit_TextureCopy_32_to_16(const SBlitJob* job)
{
    forEachRow(job, [job](const u8* src, u8* dst) {
        for (s32 x = 0; x < job->width; ++x) {
            const u32 s = loadPixel32(src + x * 4);
            const u32 a = extendAlpha(s >> 24);
            // The colour darkened by its own alpha, the alpha byte scaled alike.
            const u32 rb = ((s & 0xFF00FFu) * a >> 8) & 0xFF00FFu;
            // The alpha byte is forced to 0xFF before scaling, so it ends up near the source alpha
            // instead of its square: alpha 0x80 gives a = 129, and 255 * 129 >> 8 is 0x80 again.
            // The products stay in place without a shift back, because alpha and green belong in
            // the upper byte of each half.
            const u32 ag = ((((s | 0xFF000000u) >> 8) & 0xFF00FFu) * a) & 0xFF00FF00u;
            storePixel16(dst + x * 2, A8R8G8B8toA1R5G5B5(rb | ag));
        }
    });
}

void executeBlit_TextureCopy_24_to_16(const SBlitJob* job)
{
    forEachRow(job, [job](const u8* src, u8* dst) {
        for (s32 x = 0; x < job->width; ++x) {
            // Source bytes run red, green, blue. Each loses its low three bits and the alpha bit
            // is set, so 255, 255, 255 becomes 0xFFFF.
            const u8* p = src + x * 3;
            storePixel16(dst + x * 2,
                         static_cast<u16>(0x8000u | u32(p[0] >> 3) << 10 | u32(p[1] >> 3) << 5 | (p[2] >> 3)));
        }
    });
}

void executeBlit_TextureCopy_16_to_32(const SBlitJob* job)
{
    forEachRow(job, [job](const u8* src, u8* dst) {
        for (s32 x = 0; x < job->width; ++x)
            storePixel32(dst + x * 4, A1R5G5B5toA8R8G8B8(loadPixel16(src + x * 2)));
    });
}

void executeBlit_TextureCopy_16_to_32_RGBA(const SBlitJob* job)
{
    // The pixel is widened to A8R8G8B8 first; the rotation then moves alpha from the top byte to
    // the lowest one.
    forEachRow(job, [job](const u8* src, u8* dst) {
        for (s32 x = 0; x < job->width; ++x)
            storePixel32(dst + x * 4, rotateLeft8(A1R5G5B5toA8R8G8B8(loadPixel16(src + x * 2))));
    });
}

void executeBlit_TextureCopy_24_to_32(const SBlitJob* job)
{
    forEachRow(job, [job](const u8* src, u8* dst) {
        for (s32 x = 0; x < job->width; ++x) {
            // The source has no alpha, so the result is made fully opaque.
            const u8* p = src + x * 3;
            storePixel32(dst + x * 4, 0xFF000000u | u32(p[0]) << 16 | u32(p[1]) << 8 | p[2]);
        }
    });
}

void executeBlit_TextureCopy_32_to_32_RGBA(const SBlitJob* job)
{
    forEachRow(job, [job](const u8* src, u8* dst) {
        for (s32 x = 0; x < job->width; ++x)
            storePixel32(dst + x * 4, rotateLeft8(loadPixel32(src + x * 4)));
    });
}

void executeBlit_TextureBlend_16_to_16(const SBlitJob* job)
{
    forEachPixelPair16(job, alphaBlendPair16);
}

void executeBlit_TextureBlend_32_to_32(const SBlitJob* job)
{
    forEachRow(job, [job](const u8* src, u8* dst) {
        for (s32 x = 0; x < job->width; ++x)
            storePixel32(dst + x * 4, alphaBlendPixel32(loadPixel32(dst + x * 4), loadPixel32(src + x * 4)));
    });
}

void executeBlit_TextureBlendColor_16_to_16(const SBlitJob* job)
{
    // The colour is reduced once, outside the loops, so its alpha counts as a single bit from here
    // on.
    const u32 c16 = A8R8G8B8toA1R5G5B5(job->argb);
    forEachRow(job, [job, c16](const u8* src, u8* dst) {
        for (s32 x = 0; x < job->width; ++x) {
            const u32 s = loadPixel16(src + x * 2);
            const u32 d = loadPixel16(dst + x * 2);
            // Alpha survives if both alpha bits are set. Colour channels multiply as 5-bit values
            // and shift back by 5, so full times full is 31 * 31 >> 5 = 30, one step darker than
            // the source.
            const u32 m = (s & c16 & 0x8000u) |
                          (((s >> 10) & 0x1Fu) * ((c16 >> 10) & 0x1Fu) >> 5) << 10 |
                          (((s >> 5) & 0x1Fu) * ((c16 >> 5) & 0x1Fu) >> 5) << 5 |
                          ((s & 0x1Fu) * (c16 & 0x1Fu) >> 5);
            // The same mask trick as in alphaBlendPair16, for one pixel: m >> 15 is 1 when the
            // modulated pixel is opaque, which clears the destination's colour bits.
            storePixel16(dst + x * 2, static_cast<u16>((d & (0x7FFFu + (m >> 15))) | m));
        }
    });
}

void executeBlit_TextureBlendColor_32_to_32(const SBlitJob* job)
{
    const u32 c = job->argb;
    forEachRow(job, [job, c](const u8* src, u8* dst) {
        for (s32 x = 0; x < job->width; ++x) {
            const u32 s = loadPixel32(src + x * 4);
            u32 m = 0;
            // Alpha is modulated like the colours. The largest product is 255 * 255 >> 8 = 254, so
            // even an opaque pixel under an opaque colour takes the blend32 path and not the
            // shortcut for 0xFF.
            for (u32 shift = 0; shift < 32; shift += 8)
                m |= (((s >> shift) & 0xFFu) * ((c >> shift) & 0xFFu) >> 8) << shift;
            storePixel32(dst + x * 4, alphaBlendPixel32(loadPixel32(dst + x * 4), m));
        }
    });
}

void executeBlit_Color_16_to_16(const SBlitJob* job)
{
    const u16 c16 = A8R8G8B8toA1R5G5B5(job->argb);
    forEachRow(job, [job, c16](const u8*, u8* dst) { fillRow16(dst, job->width, c16); });
}

void executeBlit_Color_32_to_32(const SBlitJob* job)
{
    const u32 c = job->argb;
    forEachRow(job, [job, c](const u8*, u8* dst) {
        for (s32 x = 0; x < job->width; ++x)
            storePixel32(dst + x * 4, c);
    });
}

void executeBlit_ColorAlpha_16_to_16(const SBlitJob* job)
{
    // The colour stays 32 bits wide because blendColor16 takes its weight from the 8-bit alpha,
    // which a 16-bit pixel could not hold.
    const u32 c = job->argb;
    forEachRow(job, [job, c](const u8*, u8* dst) {
        for (s32 x = 0; x < job->width; ++x)
            storePixel16(dst + x * 2, blendColor16(loadPixel16(dst + x * 2), c));
    });
}

void executeBlit_ColorAlpha_32_to_32(const SBlitJob* job)
{
    const u32 c = job->argb;
    forEachRow(job, [job, c](const u8*, u8* dst) {
        for (s32 x = 0; x < job->width; ++x)
            storePixel32(dst + x * 4, blendColor32(loadPixel32(dst + x * 4), c));
    });
}

// ---------------------------------------------------------------- dispatch

tExecuteBlit getBlitter(eBlitter operation, const IImage* dest, const IImage* source)
{
    const s32 d = dest->getColorFormat();
    // Without a source the format is -1, which matches none of the formats named below, so both
    // blends then end in nullptr.
    const s32 s = source ? static_cast<s32>(source->getColorFormat()) : -1;

    switch (operation) {
    case BLITTER_FILL:
        if (d == ECF_A1R5G5B5)
            return executeBlit_Color_16_to_16;
        if (d == ECF_A8R8G8B8)
            return executeBlit_Color_32_to_32;
        break;
    case BLITTER_BLENDED_FILL:
        if (d == ECF_A1R5G5B5)
            return executeBlit_ColorAlpha_16_to_16;
        if (d == ECF_A8R8G8B8)
            return executeBlit_ColorAlpha_32_to_32;
        break;
    case BLITTER_COPY:
        if (!source)
            break;
        // Equal formats come first and may have any pixel size, because that copy moves bytes
        // without interpreting them.
        if (s == d)
            return executeBlit_TextureCopy_x_to_x;
        if (s == ECF_A8R8G8B8 && d == ECF_A1R5G5B5)
            return executeBlit_TextureCopy_32_to_16;
        if (s == ECF_R8G8B8 && d == ECF_A1R5G5B5)
            return executeBlit_TextureCopy_24_to_16;
        if (s == ECF_A1R5G5B5 && d == ECF_A8R8G8B8)
            return executeBlit_TextureCopy_16_to_32;
        if (s == ECF_A1R5G5B5 && d == ECF_R8G8B8A8)
            return executeBlit_TextureCopy_16_to_32_RGBA;
        if (s == ECF_R8G8B8 && d == ECF_A8R8G8B8)
            return executeBlit_TextureCopy_24_to_32;
        if (s == ECF_A8R8G8B8 && d == ECF_R8G8B8A8)
            return executeBlit_TextureCopy_32_to_32_RGBA;
        break;
    case BLITTER_ALPHA_BLEND:
        if (s == ECF_A1R5G5B5 && d == ECF_A1R5G5B5)
            return executeBlit_TextureBlend_16_to_16;
        if (s == ECF_A8R8G8B8 && d == ECF_A8R8G8B8)
            return executeBlit_TextureBlend_32_to_32;
        break;
    case BLITTER_COLOR_ALPHA_BLEND:
        if (s == ECF_A1R5G5B5 && d == ECF_A1R5G5B5)
            return executeBlit_TextureBlendColor_16_to_16;
        if (s == ECF_A8R8G8B8 && d == ECF_A8R8G8B8)
            return executeBlit_TextureBlendColor_32_to_32;
        break;
    }
    return nullptr;
}

s64 clampTo(s64 v, s64 lo, s64 hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

u32 blendColor32(u32 dest, u32 argb)
{
    // There is no shortcut for alpha 0 here: the colours of dest come back unchanged, but its
    // alpha byte is cleared.
    return blend32(dest, argb, extendAlpha(argb >> 24));
}

u16 blendColor16(u16 dest, u32 argb)
{
    const u32 c16 = A8R8G8B8toA1R5G5B5(argb);
    // The weight drops to the range 0 to 32 to suit 5-bit channels: alpha 255 gives 256 >> 3 = 32,
    // an exact replacement, and alpha below 8 gives 0.
    const u32 a5 = extendAlpha(argb >> 24) >> 3;
    const u32 drb = dest & 0x7C1Fu;
    const u32 dg = dest & 0x3E0u;
    // Red and blue share one multiply, with the empty green bits between them taking the fraction.
    // White at alpha 0x80 over 0 has weight 16, so each channel becomes 31 * 16 >> 5 = 15 and the
    // pixel 0x3DEF.
    const u32 rb = (drb + (((c16 & 0x7C1Fu) - drb) * a5 >> 5)) & 0x7C1Fu;
    const u32 g = (dg + (((c16 & 0x3E0u) - dg) * a5 >> 5)) & 0x3E0u;
    return static_cast<u16>(rb | g);
}

bool Blit(eBlitter operation, IImage* dest, const core::rect<s32>* destClipping, const core::position2d<s32>* destPos,
          IImage* source, const core::rect<s32>* sourceClipping, u32 argb)
{
    if (!dest)
        return false;
    const tExecuteBlit blitter = getBlitter(operation, dest, source);
    if (!blitter)
        return false;

    // 64-bit corners: positions near the s32 limits must not wrap.
    const s64 px = destPos ? destPos->X : 0;
    const s64 py = destPos ? destPos->Y : 0;

    // Corners of the source rectangle, and where its given corner lands.
    s64 sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
    // From here on, (ox, oy) is the destination point that receives source pixel (sx0, sy0); the
    // two pairs must be moved together.
    s64 ox = px, oy = py;
    if (source) {
        const core::dimension2d<s32>& size = source->getDimension();
        sx1 = size.Width;
        sy1 = size.Height;
        if (sourceClipping) {
            // A rectangle reaching past the source must not read outside it.
            sx0 = clampTo(sourceClipping->UpperLeftCorner.X, 0, size.Width);
            sy0 = clampTo(sourceClipping->UpperLeftCorner.Y, 0, size.Height);
            sx1 = clampTo(sourceClipping->LowerRightCorner.X, 0, size.Width);
            sy1 = clampTo(sourceClipping->LowerRightCorner.Y, 0, size.Height);
            // Cutting the left or top keeps the other pixels where they were going.
            ox += sx0 - sourceClipping->UpperLeftCorner.X;
            oy += sy0 - sourceClipping->UpperLeftCorner.Y;
        }
    } else if (sourceClipping) {
        // No source pixels are read in this case, so just the size of the rectangle matters.
        // Without a rectangle the corners stay 0 and the call ends at the empty-area test.
        sx0 = sourceClipping->UpperLeftCorner.X;
        sy0 = sourceClipping->UpperLeftCorner.Y;
        sx1 = sourceClipping->LowerRightCorner.X;
        sy1 = sourceClipping->LowerRightCorner.Y;
    }

    const core::dimension2d<s32>& destSize = dest->getDimension();
    s64 cx0 = 0, cy0 = 0, cx1 = destSize.Width, cy1 = destSize.Height;
    if (destClipping) {
        // A clip reaching past the destination must not write outside it.
        cx0 = clampTo(destClipping->UpperLeftCorner.X, 0, destSize.Width);
        cy0 = clampTo(destClipping->UpperLeftCorner.Y, 0, destSize.Height);
        cx1 = clampTo(destClipping->LowerRightCorner.X, 0, destSize.Width);
        cy1 = clampTo(destClipping->LowerRightCorner.Y, 0, destSize.Height);
    }

    // Intersects the placed source rectangle with the clip. A source 32 wide placed at x = -10 on
    // a destination 100 wide gives x0 = 0 and x1 = 22.
    const s64 x0 = ox > cx0 ? ox : cx0;
    const s64 y0 = oy > cy0 ? oy : cy0;
    const s64 x1 = (ox + (sx1 - sx0)) < cx1 ? ox + (sx1 - sx0) : cx1;
    const s64 y1 = (oy + (sy1 - sy0)) < cy1 ? oy + (sy1 - sy0) : cy1;
    // This also turns away a rectangle with reversed corners, whose negative size puts x1 or y1
    // before the start.
    if (x0 >= x1 || y0 >= y1)
        return false;

    SBlitJob job;
    job.Dest = {static_cast<s32>(x0), static_cast<s32>(y0), static_cast<s32>(x1), static_cast<s32>(y1)};
    // Maps the clipped corner back into the source. In the example with ox = -10 and sx0 = 0, it
    // is 0 + 10 + 0 = 10, so the ten columns left of the destination are skipped.
    job.Source.x0 = static_cast<s32>(sx0 - ox + x0);
    job.Source.y0 = static_cast<s32>(sy0 - oy + y0);
    job.Source.x1 = job.Source.x0 + static_cast<s32>(x1 - x0);
    job.Source.y1 = job.Source.y0 + static_cast<s32>(y1 - y0);
    job.argb = argb;
    job.width = static_cast<s32>(x1 - x0);
    job.height = static_cast<s32>(y1 - y0);
    job.dstPitch = dest->getPitch();
    job.dstPixelMul = dest->getBytesPerPixel();
    if (source) {
        job.srcPitch = source->getPitch();
        job.srcPixelMul = source->getBytesPerPixel();
    } else {
        // These values just fill the job: src stays null, so forEachRow does not step it.
        job.srcPitch = static_cast<u32>(job.width) * job.dstPixelMul;
        job.srcPixelMul = job.dstPixelMul;
    }

    // Locking waits until nothing can reject the job any more, so the early returns above have no
    // lock to release.
    u8* dstData = static_cast<u8*>(dest->lock());
    const u8* srcData = source ? static_cast<const u8*>(source->lock()) : nullptr;
    const bool ready = dstData && (srcData || !source);
    if (ready) {
        // The casts make the offsets size_t before multiplying, so on a 64-bit platform a large
        // image does not overflow 32 bits.
        job.dst = dstData + static_cast<size_t>(job.Dest.y0) * job.dstPitch +
                  static_cast<size_t>(job.Dest.x0) * job.dstPixelMul;
        job.src = srcData ? srcData + static_cast<size_t>(job.Source.y0) * job.srcPitch +
                                static_cast<size_t>(job.Source.x0) * job.srcPixelMul
                          : nullptr;
        blitter(&job);
    }
    // Both unlocks run even when a lock returned null, which keeps the calls paired; ready alone
    // tells the caller whether pixels were written.
    if (source)
        source->unlock();
    dest->unlock();
    return ready;
}

} // namespace video
} // namespace vuz
