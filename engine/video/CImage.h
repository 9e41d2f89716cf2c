#pragma once

#include "video/IImage.h"

namespace vuz {
namespace video {

// The engine's software image. Data it allocates comes zero-filled from the
// engine allocator; data it frees goes back with VuzFree, so an adopted block
// that the image is to free must come from VuzAlloc.
//
// Sizes: a negative width or height counts as 0, and so does a size whose
// data would not fit in 2 GB; such images have no data. Every operation
// tolerates an image without data.
class CImage : public IImage
{
public:
    // Zero-filled pixels.
    CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size);

    // With ownForeignMemory the image uses the caller's block as its data and
    // deleteMemory decides whether the destructor frees it. Otherwise the
    // image copies height x pitch bytes of it into a block of its own, which
    // it always frees. A null block gives zero-filled data of its own.
    CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool ownForeignMemory,
           bool deleteMemory);

    // The other image converted by the blitter's copy; pairs it cannot copy
    // stay zero. A null image gives a 0 x 0 image without data.
    CImage(ECOLOR_FORMAT format, IImage* imageToCopy);

    // The rectangle pos .. pos + size of the other image, in its format. A null
    // image gives a 0 x 0 A8R8G8B8 image without data.
    CImage(IImage* imageToCopy, const core::position2d<s32>& pos, const core::dimension2d<s32>& size);

    ~CImage() override;

    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    void* lock() override { return Data; }
    void unlock() override {}

    const core::dimension2d<s32>& getDimension() const override { return Size; }
    u32 getBitsPerPixel() const override { return BitsPerPixel; }
    u32 getBytesPerPixel() const override { return BytesPerPixel; }
    u32 getImageDataSizeInBytes() const override { return Pitch * static_cast<u32>(Size.Height); }
    u32 getImageDataSizeInPixels() const override
    {
        return static_cast<u32>(Size.Width) * static_cast<u32>(Size.Height);
    }

    SColor getPixel(u32 x, u32 y) const override;
    void setPixel(u32 x, u32 y, const SColor& color) override;

    ECOLOR_FORMAT getColorFormat() const override { return Format; }
    u32 getRedMask() const override { return RedMask; }
    u32 getGreenMask() const override { return GreenMask; }
    u32 getBlueMask() const override { return BlueMask; }
    u32 getAlphaMask() const override { return AlphaMask; }
    u32 getPitch() const override { return Pitch; }

    // The target must hold (height - 1) x pitch + width x bytes per pixel bytes.
    void copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format, u32 pitch) override;
    void copyToScaling(IImage* target) override;

    void copyTo(IImage* target, const core::position2d<s32>& pos) override;
    void copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                const core::rect<s32>* clipRect) override;
    void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                         const SColor& color, const core::rect<s32>* clipRect) override;

    // Formats 0, 1 and 3 only, written as 32-bit words from the start: a
    // 16-bit image with an odd pixel count keeps its last pixel.
    void fill(const SColor& color) override;

    // Box-filtered scaling: each channel summed over the box, shifted down by
    // floor(log2(box area)), plus the bias, clamped to 0..255.
    void copyToScalingBoxFilter(IImage* target, s32 bias);

    // Plain fill for opaque colours, blended fill otherwise (formats 0 and 3).
    void drawRectangle(const core::rect<s32>& rect, const SColor& color);

    // The end point is not drawn; formats 0 and 3 only.
    void drawLine(const core::position2d<s32>& from, const core::position2d<s32>& to, const SColor& color);

    // 16, 16, 24, 32, 32, 8 for formats 0 to 5; 0 for any other value.
    static u32 getBitsPerPixelFromFormat(ECOLOR_FORMAT format);

private:
    void initData();
    void setBitMasks();
    void plotLinePixel(u8* pixel, u32 argb, u16 packed16);

    u8* Data;
    core::dimension2d<s32> Size;
    u32 BitsPerPixel;
    u32 BytesPerPixel;
    u32 Pitch;
    ECOLOR_FORMAT Format;
    bool DeleteMemory;
    u32 RedMask;
    u32 GreenMask;
    u32 BlueMask;
    u32 AlphaMask;
};

} // namespace video
} // namespace vuz
