/*
 * Keeps a software picture in one block of memory and offers pixel access, copying, scaling and
 * simple drawing on it. A constructor settles Size and Format and then calls initData, which
 * derives the masks, the pitch and the block that the other methods rely on. Whole-image copies,
 * blended copies and rectangles are handed to the shared blitter, while fill, drawLine and
 * raw-memory scaling walk the bytes themselves. The box filter goes through getPixel and setPixel
 * instead, so it needs no knowledge of either image's layout. Data may be null, which is why the
 * methods that address bytes check it or derive a zero length first.
 */
#include "video/CImage.h"

#include "core/vuzAlloc.h"
#include "video/CBlit.h"
#include "video/CColorConverter.h"
#include "video/PixelWords.h"

#include <cmath>
#include <cstring>

namespace vuz {
namespace video {

namespace {

// Larger images are refused: every size field of the interface is 32-bit.
const u64 MaxImageBytes = 0x7FFFFFFFu;

// setPixel's packing: the alpha bit is set by any alpha other than 0.
u16 packA1R5G5B5(const SColor& c)
{
    // Each colour channel loses its low three bits. Opaque pure red gives 0x8000 | 31 << 10 =
    // 0xFC00, and an alpha of 1 gives the same word as an alpha of 255.
    return static_cast<u16>((c.getAlpha() ? 0x8000u : 0u) | (c.getRed() >> 3) << 10 | (c.getGreen() >> 3) << 5 |
                            c.getBlue() >> 3);
}

// Alpha is dropped and green keeps six bits where red and blue keep five. Red 255, green 128, blue
// 0 gives 0xF800 | 32 << 5 = 0xFC00.
u16 packR5G6B5(const SColor& c)
{
    return static_cast<u16>((c.getRed() >> 3) << 11 | (c.getGreen() >> 2) << 5 | c.getBlue() >> 3);
}

// The box filter's bias is signed and can push a channel past either end: 250 with a bias of 20
// becomes 255, and 5 with a bias of -20 becomes 0.
s32 clampChannel(s32 v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// floor(log2(v)) for v > 0.
u32 floorLog2(u32 v)
{
    // For 6 the value runs 3, 1, 0 and the loop body executes twice, giving 2. An argument of 0
    // also returns 0.
    u32 exponent = 0;
    while (v >>= 1)
        ++exponent;
    return exponent;
}

} // namespace

CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
    : Data(nullptr), Size(size), Format(format), DeleteMemory(true)
{
    initData();
}

// A null block falls through to the copying path even when ownForeignMemory is set, so the image
// then allocates and frees its own data.
CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool ownForeignMemory,
               bool deleteMemory)
    : Data(nullptr), Size(size), Format(format), DeleteMemory(deleteMemory)
{
    if (ownForeignMemory && data) {
        // Set the sizes up without allocating; a refused size drops the block.
        initData();
        // The block from initData serves as the sign that the size was accepted, and it is
        // released before the caller's block takes its place. If Data is null and deleteMemory is
        // false, the caller's block is neither used nor freed and stays the caller's.
        if (Data) {
            VuzFree(Data);
            Data = static_cast<u8*>(data);
        } else if (DeleteMemory) {
            VuzFree(data);
        }
        return;
    }

    // A copy nobody else can reach is always the image's to free.
    initData();
    if (data && Data)
        std::memcpy(Data, data, getImageDataSizeInBytes());
    DeleteMemory = true;
}

CImage::CImage(ECOLOR_FORMAT format, IImage* imageToCopy)
    : Data(nullptr), Size(0, 0), Format(format), DeleteMemory(true)
{
    if (imageToCopy)
        Size = imageToCopy->getDimension();
    // Size has to be taken from the source before this call, because the allocation depends on it.
    // Format stays the requested one, so the blitter does any conversion.
    initData();
    if (imageToCopy)
        Blit(BLITTER_COPY, this, nullptr, nullptr, imageToCopy, nullptr, 0);
}

CImage::CImage(IImage* imageToCopy, const core::position2d<s32>& pos, const core::dimension2d<s32>& size)
    : Data(nullptr), Size(0, 0), Format(ECF_A8R8G8B8), DeleteMemory(true)
{
    if (imageToCopy) {
        // Taking over the source's format means the copy below needs no conversion. The size is
        // the requested one even where the rectangle reaches outside the source.
        Format = imageToCopy->getColorFormat();
        Size = size;
    }
    initData();
    if (imageToCopy) {
        const core::rect<s32> sourceRect(pos, size);
        Blit(BLITTER_COPY, this, nullptr, nullptr, imageToCopy, &sourceRect, 0);
    }
}

CImage::~CImage()
{
    // With DeleteMemory false, Data is a block lent by the caller, who must keep it alive for as
    // long as the image is used.
    if (DeleteMemory)
        VuzFree(Data);
}

// Runs once per constructor, after Size and Format are set. Anything that changed either of them
// later would leave Pitch, the masks and the block out of step.
void CImage::initData()
{
    setBitMasks();
    BitsPerPixel = getBitsPerPixelFromFormat(Format);
    BytesPerPixel = BitsPerPixel / 8;

    if (Size.Width < 0)
        Size.Width = 0;
    if (Size.Height < 0)
        Size.Height = 0;
    // The product is formed in 64 bits because 32 would wrap: 65536 x 65536 pixels of 4 bytes is
    // 2^34, which would come out as 0 and pass the test. Even the largest signed width and height
    // at 4 bytes per pixel stay below 2^64.
    const u64 pitch = static_cast<u64>(Size.Width) * BytesPerPixel;
    if (pitch * static_cast<u64>(Size.Height) > MaxImageBytes)
        Size.set(0, 0);

    Pitch = static_cast<u32>(Size.Width) * BytesPerPixel;
    // A zero-byte request gives null: empty images have no data.
    Data = static_cast<u8*>(VuzAlloc(getImageDataSizeInBytes(), EMH_DEFAULT));
}

void CImage::setBitMasks()
{
    switch (Format) {
    case ECF_A1R5G5B5:
        RedMask = 0x7C00; GreenMask = 0x3E0; BlueMask = 0x1F; AlphaMask = 0x8000;
        break;
    case ECF_R5G6B5:
        RedMask = 0xF800; GreenMask = 0x7E0; BlueMask = 0x1F; AlphaMask = 0;
        break;
    case ECF_R8G8B8:
        RedMask = 0xFF0000; GreenMask = 0xFF00; BlueMask = 0xFF; AlphaMask = 0;
        break;
    case ECF_A8R8G8B8:
        RedMask = 0xFF0000; GreenMask = 0xFF00; BlueMask = 0xFF; AlphaMask = 0xFF000000;
        break;
    case ECF_R8G8B8A8:
        RedMask = 0xFF000000; GreenMask = 0xFF0000; BlueMask = 0xFF00; AlphaMask = 0xFF;
        break;
    case ECF_A8:
        RedMask = 0; GreenMask = 0; BlueMask = 0; AlphaMask = 0xFF;
        break;
    default:
        RedMask = 0; GreenMask = 0; BlueMask = 0; AlphaMask = 0;
        break;
    }
}

// A result of 0 for an unknown format makes BytesPerPixel and Pitch 0, so such an image keeps its
// dimensions but has no data. That is why testing coordinates against Size is not enough and Data
// is tested too.
u32 CImage::getBitsPerPixelFromFormat(ECOLOR_FORMAT format)
{
    switch (format) {
    case ECF_A1R5G5B5: return 16;
    case ECF_R5G6B5: return 16;
    case ECF_R8G8B8: return 24;
    case ECF_A8R8G8B8: return 32;
    case ECF_R8G8B8A8: return 32;
    case ECF_A8: return 8;
    }
    return 0;
}

SColor CImage::getPixel(u32 x, u32 y) const
{
    // The coordinates are unsigned, so a negative value cast by a caller becomes huge and fails
    // the same comparison as one past the right or bottom edge.
    if (!Data || x >= static_cast<u32>(Size.Width) || y >= static_cast<u32>(Size.Height))
        return SColor(0, 0, 0, 0);

    const u8* p = Data + static_cast<size_t>(y) * Pitch + static_cast<size_t>(x) * BytesPerPixel;
    switch (Format) {
    case ECF_A1R5G5B5: {
        const u16 v = loadPixel16(p);
        // Adding the top bits back in stretches five bits over the full range: 31 gives 248 + 7 =
        // 255 and 16 gives 128 + 4 = 132. Shifting right by three recovers the original five bits,
        // so writing the result back with setPixel does not alter the pixel.
        const u32 r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
        return SColor((v & 0x8000) ? 255 : 0, r * 8 + r / 4, g * 8 + g / 4, b * 8 + b / 4);
    }
    case ECF_R5G6B5: {
        const u16 v = loadPixel16(p);
        // Here the channels are only scaled, so a white pixel reads back as 248, 252, 248. Alpha
        // is reported as 255 because the format stores none.
        return SColor(255, ((v >> 11) & 0x1F) * 8, ((v >> 5) & 0x3F) * 4, (v & 0x1F) * 8);
    }
    case ECF_R8G8B8:
        // The three bytes are stored in the order red, green, blue, and setPixel writes them the
        // same way.
        return SColor(255, p[0], p[1], p[2]);
    case ECF_A8R8G8B8:
        return SColor::fromA8R8G8B8(loadPixel32(p));
    case ECF_A8:
        return SColor(p[0], 0, 0, 0);
    default:
        return SColor(0, 0, 0, 0);
    }
}

void CImage::setPixel(u32 x, u32 y, const SColor& color)
{
    if (!Data || x >= static_cast<u32>(Size.Width) || y >= static_cast<u32>(Size.Height))
        return;

    u8* p = Data + static_cast<size_t>(y) * Pitch + static_cast<size_t>(x) * BytesPerPixel;
    switch (Format) {
    case ECF_A1R5G5B5:
        storePixel16(p, packA1R5G5B5(color));
        break;
    case ECF_R5G6B5:
        storePixel16(p, packR5G6B5(color));
        break;
    case ECF_R8G8B8:
        p[0] = static_cast<u8>(color.getRed());
        p[1] = static_cast<u8>(color.getGreen());
        p[2] = static_cast<u8>(color.getBlue());
        break;
    case ECF_A8R8G8B8:
        storePixel32(p, color.toA8R8G8B8());
        break;
    case ECF_A8:
        p[0] = static_cast<u8>(color.getAlpha());
        break;
    default:
        break;
    }
}

void CImage::fill(const SColor& color)
{
    u32 word;
    switch (Format) {
    case ECF_A1R5G5B5:
        word = packA1R5G5B5(color);
        // Doubling the pixel lets the loop write two at a time. Opaque red, 0xFC00, becomes
        // 0xFC00FC00, so it does not matter which half is stored first.
        word |= word << 16;
        break;
    case ECF_R5G6B5:
        word = packR5G6B5(color);
        word |= word << 16;
        break;
    case ECF_A8R8G8B8:
        word = color.toA8R8G8B8();
        break;
    default:
        return;
    }

    // Whole words only: a 16-bit image with an odd pixel count keeps its last pixel.
    const u32 words = getImageDataSizeInBytes() / 4;
    for (u32 i = 0; i < words; ++i)
        storePixel32(Data + static_cast<size_t>(i) * 4, word);
}

void CImage::copyTo(IImage* target, const core::position2d<s32>& pos)
{
    Blit(BLITTER_COPY, target, nullptr, &pos, this, nullptr, 0);
}

void CImage::copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                    const core::rect<s32>* clipRect)
{
    Blit(BLITTER_COPY, target, clipRect, &pos, this, &sourceRect, 0);
}

void CImage::copyToWithAlpha(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                             const SColor& color, const core::rect<s32>* clipRect)
{
    // The target's format is read below to choose the colour word, so null has to be caught before
    // that.
    if (!target)
        return;
    // Only A8R8G8B8 targets get the word layout; the others take the colour's
    // own word, red and blue exchanged (kept as the renderer expects).
    const u32 value = target->getColorFormat() == ECF_A8R8G8B8 ? color.toA8R8G8B8() : color.color;
    // Opaque white would leave the source colours as they are, so it selects the plain alpha
    // blend. The test gives the same answer in either word layout, since all four bytes are equal.
    const eBlitter kind = color.color == 0xFFFFFFFFu ? BLITTER_ALPHA_BLEND : BLITTER_COLOR_ALPHA_BLEND;
    Blit(kind, target, clipRect, &pos, this, &sourceRect, value);
}

void CImage::drawRectangle(const core::rect<s32>& rect, const SColor& color)
{
    // Only an alpha of exactly 255 takes the plain fill; 254 already goes through blending.
    const eBlitter kind = color.getAlpha() == 255 ? BLITTER_FILL : BLITTER_BLENDED_FILL;
    Blit(kind, this, nullptr, &rect.UpperLeftCorner, nullptr, &rect, color.toA8R8G8B8());
}

void CImage::copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format, u32 pitch)
{
    if (!target || width <= 0 || height <= 0 || !Data)
        return;

    const u32 targetBpp = getBitsPerPixelFromFormat(format) / 8;
    const u32 rowBytes = static_cast<u32>(width) * targetBpp;
    // A pitch of 0 stands for tightly packed rows, the layout initData gives to images of this
    // class.
    if (pitch == 0)
        pitch = rowBytes;

    u8* dst = static_cast<u8*>(target);
    // With equal format and size no pixel needs converting, so rows are copied as bytes, or the
    // whole block at once when the pitches agree as well.
    if (format == Format && width == Size.Width && height == Size.Height) {
        if (pitch == Pitch) {
            std::memcpy(dst, Data, getImageDataSizeInBytes());
            return;
        }
        // A pitch narrower than a row cuts the row rather than spilling into the next.
        const u32 copied = rowBytes < pitch ? rowBytes : pitch;
        for (s32 y = 0; y < height; ++y) {
            u8* row = dst + static_cast<size_t>(y) * pitch;
            std::memcpy(row, Data + static_cast<size_t>(y) * Pitch, copied);
            std::memset(row + copied, 0, pitch - copied);
        }
        return;
    }

    // Nearest sampling: each target pixel takes the source pixel at the truncated position.
    // Shrinking 4 columns to 2 steps by 2 and reads columns 0 and 2; stretching 2 to 4 steps by
    // 0.5 and reads 0, 0, 1, 1. The divisors were checked to be positive above.
    const f32 stepX = static_cast<f32>(Size.Width) / static_cast<f32>(width);
    const f32 stepY = static_cast<f32>(Size.Height) / static_cast<f32>(height);
    f32 sy = 0.0f;
    for (s32 y = 0; y < height; ++y) {
        // Repeated float additions may drift past the last row or column.
        s32 iy = static_cast<s32>(sy);
        if (iy >= Size.Height)
            iy = Size.Height - 1;
        const u8* srcRow = Data + static_cast<size_t>(iy) * Pitch;
        u8* dstRow = dst + static_cast<size_t>(y) * pitch;
        f32 sx = 0.0f;
        for (s32 x = 0; x < width; ++x) {
            s32 ix = static_cast<s32>(sx);
            if (ix >= Size.Width)
                ix = Size.Width - 1;
            // Converting a single pixel per call lets one loop serve both scaling and format
            // changes.
            CColorConverter::convert_viaFormat(srcRow + static_cast<size_t>(ix) * BytesPerPixel, Format, 1,
                                               dstRow + static_cast<size_t>(x) * targetBpp, format);
            sx += stepX;
        }
        sy += stepY;
    }
}

void CImage::copyToScaling(IImage* target)
{
    if (!target)
        return;

    const core::dimension2d<s32>& targetSize = target->getDimension();
    if (targetSize == Size) {
        copyTo(target, core::position2d<s32>(0, 0));
        return;
    }
    void* data = target->lock();
    // If lock returned null, the other overload returns without writing, and unlock still follows.
    copyToScaling(data, targetSize.Width, targetSize.Height, target->getColorFormat(), 0);
    target->unlock();
}

void CImage::copyToScalingBoxFilter(IImage* target, s32 bias)
{
    if (!target || Size.Width <= 0 || Size.Height <= 0)
        return;
    const core::dimension2d<s32> targetSize = target->getDimension();
    if (targetSize.Width <= 0 || targetSize.Height <= 0)
        return;

    const f32 stepX = static_cast<f32>(Size.Width) / static_cast<f32>(targetSize.Width);
    const f32 stepY = static_cast<f32>(Size.Height) / static_cast<f32>(targetSize.Height);
    // Rounding up makes neighbouring boxes overlap rather than leave source pixels out. When
    // enlarging, the step is below 1, the box is one pixel and the shift is 0, so this becomes
    // nearest sampling plus the bias.
    const s32 boxWidth = static_cast<s32>(std::ceil(stepX));
    const s32 boxHeight = static_cast<s32>(std::ceil(stepY));
    // Exact only for power-of-two areas; other areas come out brighter.
    const u32 shift = floorLog2(static_cast<u32>(boxWidth) * static_cast<u32>(boxHeight));

    target->lock();
    f32 sy = 0.0f;
    for (s32 y = 0; y < targetSize.Height; ++y) {
        f32 sx = 0.0f;
        for (s32 x = 0; x < targetSize.Width; ++x) {
            const s32 cornerX = static_cast<s32>(std::floor(sx));
            const s32 cornerY = static_cast<s32>(std::floor(sy));
            u32 a = 0, r = 0, g = 0, b = 0;
            for (s32 dy = 0; dy < boxHeight; ++dy) {
                for (s32 dx = 0; dx < boxWidth; ++dx) {
                    // A position beyond the image reads as transparent black and adds nothing to
                    // the sums, so float drift at the edges cannot read outside the data.
                    const SColor c = getPixel(static_cast<u32>(cornerX + dx), static_cast<u32>(cornerY + dy));
                    a += c.getAlpha();
                    r += c.getRed();
                    g += c.getGreen();
                    b += c.getBlue();
                }
            }
            // Reducing 4 x 4 to 2 x 2 gives boxes of 4 pixels and a shift of 2: four reds of 100
            // sum to 400 and come out as 100. The bias is applied to alpha as well as to the
            // colours.
            target->setPixel(static_cast<u32>(x), static_cast<u32>(y),
                             SColor(clampChannel(static_cast<s32>(a >> shift) + bias),
                                    clampChannel(static_cast<s32>(r >> shift) + bias),
                                    clampChannel(static_cast<s32>(g >> shift) + bias),
                                    clampChannel(static_cast<s32>(b >> shift) + bias)));
            sx += stepX;
        }
        sy += stepY;
    }
    target->unlock();
}

// The caller must pass an address inside the image and have limited the format to A8R8G8B8 or
// A1R5G5B5, since anything but the first is treated as 16-bit. Blending uses argb in both cases
// because packed16 has kept just one bit of alpha.
void CImage::plotLinePixel(u8* pixel, u32 argb, u16 packed16)
{
    const bool opaque = (argb >> 24) == 255;
    if (Format == ECF_A8R8G8B8)
        storePixel32(pixel, opaque ? argb : blendColor32(loadPixel32(pixel), argb));
    else
        storePixel16(pixel, opaque ? packed16 : blendColor16(loadPixel16(pixel), argb));
}

void CImage::drawLine(const core::position2d<s32>& from, const core::position2d<s32>& to, const SColor& color)
{
    if (!Data || (Format != ECF_A1R5G5B5 && Format != ECF_A8R8G8B8))
        return;

    // Cohen-Sutherland against (0, 0) .. (width - 1, height - 1), in 64 bits so
    // the products of far-away end points cannot overflow.
    const s64 maxX = Size.Width - 1;
    const s64 maxY = Size.Height - 1;
    // One bit per side: 1 below, 2 above, 4 left, 8 right. Zero means the point is inside.
    auto outcode = [maxX, maxY](s64 x, s64 y) {
        u32 code = 0;
        if (y > maxY)
            code |= 1;
        else if (y < 0)
            code |= 2;
        if (x < 0)
            code |= 4;
        else if (x > maxX)
            code |= 8;
        return code;
    };

    s64 x0 = from.X, y0 = from.Y, x1 = to.X, y1 = to.Y;
    u32 code0 = outcode(x0, y0);
    u32 code1 = outcode(x1, y1);
    // Integer rounding can move a clipped point outside again; a few rounds settle any segment.
    for (s32 round = 0; code0 | code1; ++round) {
        // A shared bit means both ends lie beyond the same side, so nothing can be visible.
        // Passing this test also guarantees that the divisor used below is not 0, because the two
        // ends then differ in the coordinate being clipped.
        if ((code0 & code1) || round == 8)
            return;
        const u32 code = code0 ? code0 : code1;
        const s64 dx = x1 - x0;
        const s64 dy = y1 - y0;
        s64 x, y;
        // In a 10 x 10 image the line (-5, 0) to (5, 10) has codes 4 and 1. The first round moves
        // the start to (0, 5), the second moves the end to (4, 9), and both codes are then 0.
        if (code & 1) {
            x = x0 + dx * (maxY - y0) / dy;
            y = maxY;
        } else if (code & 2) {
            x = x0 + dx * (0 - y0) / dy;
            y = 0;
        } else if (code & 4) {
            y = y0 + dy * (0 - x0) / dx;
            x = 0;
        } else {
            y = y0 + dy * (maxX - x0) / dx;
            x = maxX;
        }
        if (code == code0) {
            x0 = x;
            y0 = y;
            code0 = outcode(x0, y0);
        } else {
            x1 = x;
            y1 = y;
            code1 = outcode(x1, y1);
        }
    }

    const u32 argb = color.toA8R8G8B8();
    const u16 packed16 = packA1R5G5B5(color);

    s64 dx = x1 - x0;
    s64 dy = y1 - y0;
    const s64 stepX = dx < 0 ? -1 : 1;
    const s64 stepY = dy < 0 ? -1 : 1;
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    // Stepping along the longer axis gives one pixel per step and leaves no gaps; an exact
    // diagonal counts as x-major.
    const bool xMajor = dx >= dy;
    const s64 count = xMajor ? dx : dy;
    const s64 minor = xMajor ? dy : dx;

    s64 x = x0, y = y0;
    s64 error = 0;
    // Running count times leaves out the end point, so a line whose two ends coincide draws
    // nothing.
    for (s64 i = 0; i < count; ++i) {
        plotLinePixel(Data + static_cast<size_t>(y) * Pitch + static_cast<size_t>(x) * BytesPerPixel, argb,
                      packed16);
        if (xMajor)
            x += stepX;
        else
            y += stepY;
        // The error is kept doubled to stay in integers. From (0, 0) to (4, 2) it goes 4, 8, 4, 8
        // before correction, and y moves when it exceeds 4, which plots (0, 0), (1, 0), (2, 1) and
        // (3, 1). An exact tie does not move the minor axis.
        error += 2 * minor;
        if (error > count) {
            if (xMajor)
                y += stepY;
            else
                x += stepX;
            error -= 2 * count;
        }
    }
}

} // namespace video
} // namespace vuz
