#pragma once

#include "core/IReferenceCounted.h"
#include "core/SColor.h"
#include "core/dimension2d.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "core/vuzTypes.h"
#include "video/EColorFormat.h"

namespace vuz {
namespace video {

// A block of pixels in one colour format. Colours cross this interface as
// SColor; the image converts them channel by channel.
class IImage : public virtual IReferenceCounted
{
public:
    // The pixel data, rows top to bottom, getPitch() bytes apart.
    virtual void* lock() = 0;
    virtual void unlock() = 0;

    virtual const core::dimension2d<s32>& getDimension() const = 0;
    virtual u32 getBitsPerPixel() const = 0;
    virtual u32 getBytesPerPixel() const = 0;
    virtual u32 getImageDataSizeInBytes() const = 0;
    virtual u32 getImageDataSizeInPixels() const = 0;

    // Outside the image: all four channels 0.
    virtual SColor getPixel(u32 x, u32 y) const = 0;
    // Outside the image: ignored.
    virtual void setPixel(u32 x, u32 y, const SColor& color) = 0;

    virtual ECOLOR_FORMAT getColorFormat() const = 0;
    virtual u32 getRedMask() const = 0;
    virtual u32 getGreenMask() const = 0;
    virtual u32 getBlueMask() const = 0;
    virtual u32 getAlphaMask() const = 0;
    virtual u32 getPitch() const = 0;

    // Nearest-sample scaling into memory of the given size and format; a
    // pitch of 0 means width x bytes per pixel of that format.
    virtual void copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format, u32 pitch) = 0;
    virtual void copyToScaling(IImage* target) = 0;

    virtual void copyTo(IImage* target, const core::position2d<s32>& pos) = 0;
    virtual void copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                        const core::rect<s32>* clipRect) = 0;
    virtual void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                                 const SColor& color, const core::rect<s32>* clipRect) = 0;

    virtual void fill(const SColor& color) = 0;
};

} // namespace video
} // namespace vuz
