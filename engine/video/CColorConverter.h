#pragma once

#include "core/vuzTypes.h"
#include "video/EColorFormat.h"

namespace vuz {
namespace video {

// Pixel conversions between the image formats.
//
// Run converters convert count consecutive pixels (none for a count of 0 or
// less) and read exactly one source pixel per destination pixel. b0, b1, b2
// name the bytes of a 24-bit pixel in memory order.
//
// Row converters take width x height pixels; after each source row they skip
// the line pad (bytes, except where noted). With flip the first source row
// becomes the last destination row. Destination rows are packed without pad.
// They do nothing for a null source or destination, a width or height of 0
// or less, and treat a negative line pad as 0. Palettes hold 16 (4-bit) or
// 256 (8-bit) entries laid out as 0x??RRGGBB.
class CColorConverter
{
public:
    // Row converters, used by the image loaders and the BMP writer.

    // Set bits give 0xFFFF, clear bits 0x8000, most significant bit first; a
    // row ending inside a byte skips the rest of it.
    // Turns rows upside down in place (GL reads bottom-up, images are top-down),
    // through one row of process-buffer scratch memory.
    static void flipRows(u8* pixels, u32 pitch, s32 height);

    static void convert1BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, s32 linepad = 0,
                                   bool flip = false);
    // High nibble first; a row ending on a high nibble skips the low one.
    static void convert4BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, const s32* palette,
                                   s32 linepad = 0, bool flip = false);
    static void convert8BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, const s32* palette,
                                   s32 linepad = 0, bool flip = false);
    // An odd line pad is rounded down to even.
    static void convert16BitTo16Bit(const s16* in, s16* out, s32 width, s32 height, s32 linepad = 0,
                                    bool flip = false);
    // With bgr each pixel's b0 and b2 are exchanged.
    static void convert24BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, s32 linepad = 0,
                                    bool flip = false, bool bgr = false);
    // The line pad counts 4-byte units.
    static void convert32BitTo32Bit(const s32* in, s32* out, s32 width, s32 height, s32 linepad = 0,
                                    bool flip = false);
    // b0, b1, b2, 0xFF per pixel, or b2, b1, b0, 0xFF with bgr.
    static void convert_R8G8B8toR8G8B8A8(const u8* in, u8* out, s32 width, s32 height, s32 linepad = 0,
                                         bool flip = false, bool bgr = false);
    // Each 32-bit value byte-reversed; the line pad counts 4-byte units.
    static void convert_A8R8G8B8toR8G8B8A8(const s32* in, s32* out, s32 width, s32 height, s32 linepad = 0,
                                           bool flip = false);

    // Nearest-sample resize of an A1R5G5B5 picture into 32-bit words with the
    // alpha bit in bit 31 only.
    static void convert16bitToA8R8G8B8andResize(const s16* in, s32* out, s32 newWidth, s32 newHeight,
                                                s32 currentWidth, s32 currentHeight);

    // Picks the run converter for the pair; unsupported pairs write nothing.
    static void convert_viaFormat(const void* sP, ECOLOR_FORMAT sF, s32 sN, void* dP, ECOLOR_FORMAT dF);

    // Run converters.
    static void convert_A1R5G5B5toR8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_A1R5G5B5toB8G8R8(const void* sP, s32 sN, void* dP);
    static void convert_A1R5G5B5toA8R8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_A1R5G5B5toA1R5G5B5(const void* sP, s32 sN, void* dP);
    static void convert_A1R5G5B5toR5G6B5(const void* sP, s32 sN, void* dP);

    static void convert_A8R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toB8G8R8(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toR8G8B8A8(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toR3G3B2(const void* sP, s32 sN, void* dP);

    static void convert_R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP);
    static void convert_R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP);

    static void convert_R5G6B5toR5G6B5(const void* sP, s32 sN, void* dP);
    static void convert_R5G6B5toR8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_R5G6B5toB8G8R8(const void* sP, s32 sN, void* dP);
    static void convert_R5G6B5toA8R8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_R5G6B5toA1R5G5B5(const void* sP, s32 sN, void* dP);
};

} // namespace video
} // namespace vuz
