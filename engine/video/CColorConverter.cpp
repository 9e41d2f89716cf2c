/*
 * Converts pixels between colour formats in two ways. The row converters take a whole picture,
 * skip the padding after each source row, can turn the picture upside down and write rows without
 * padding. The run converters take sN consecutive pixels and know nothing of rows;
 * convert_viaFormat picks one of them from a pair of formats. No state is kept between calls, and
 * the caller provides output memory large enough for the result. flipRows stands apart: it mirrors
 * a picture in place through a borrowed scratch row.
 */
#include "video/CColorConverter.h"

#include "video/CProcessBufferHeap.h"
#include "video/PixelWords.h"

#include <cstring>

namespace vuz {
namespace video {

namespace {

// A job rejected here makes the row converters return with the output untouched.
bool rowJobIsEmpty(const void* in, const void* out, s32 width, s32 height)
{
    return !in || !out || width <= 0 || height <= 0;
}

// Destination row for source row y.
s32 destRow(s32 y, s32 height, bool flip)
{
    return flip ? height - 1 - y : y;
}

// Packs a palette word with red in bits 16 to 23 into an opaque 16-bit pixel, ignoring the word's
// top byte. For 0xFF8040 the parts are 0x7C00, 0x0200 and 0x0008, which with the alpha bit make
// 0xFE08.
u16 paletteTo16Bit(s32 entry)
{
    const u32 w = static_cast<u32>(entry);
    return static_cast<u16>(0x8000u | (w & 0xF80000u) >> 9 | (w & 0xF800u) >> 6 | ((w >> 3) & 0x1Fu));
}

// The test keeps a negative count from turning into a huge size_t. memmove lets the source and
// destination runs overlap.
void copyRun(const void* sP, s32 sN, void* dP, s32 bytesPerPixel)
{
    if (sN > 0)
        std::memmove(dP, sP, static_cast<size_t>(sN) * static_cast<size_t>(bytesPerPixel));
}

} // namespace

// ---------------------------------------------------------------- row converters

void CColorConverter::convert1BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, s32 linepad, bool flip)
{
    if (rowJobIsEmpty(in, out, width, height))
        return;
    // Negative padding counts as none, so the source pointer cannot fall behind the row just read.
    if (linepad < 0)
        linepad = 0;

    u8* outBytes = reinterpret_cast<u8*>(out);
    // Rows start on a whole byte: width 10 takes 2 bytes, the last 6 bits being unused. linepad is
    // added on top of that, in bytes.
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    for (s32 y = 0; y < height; ++y) {
        // Source rows are read in order and flip changes just the destination row. With height 4,
        // source row 0 goes to row 3.
        u8* dst = outBytes + static_cast<size_t>(destRow(y, height, flip)) * width * 2;
        for (s32 x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1. Set bits become
            // opaque white and clear bits opaque black.
            const bool set = (in[x / 8] >> (7 - x % 8)) & 1;
            storePixel16(dst + x * 2, set ? 0xFFFF : 0x8000);
        }
        in += rowBytes + linepad;
    }
}

void CColorConverter::convert4BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, const s32* palette,
                                         s32 linepad, bool flip)
{
    // The palette must have an entry for every index that occurs in the data, up to 16 of them;
    // indices are not checked against its size.
    if (rowJobIsEmpty(in, out, width, height) || !palette)
        return;
    if (linepad < 0)
        linepad = 0;

    u8* outBytes = reinterpret_cast<u8*>(out);
    // Two pixels share a byte, so width 5 takes 3 bytes and the low half of the last one is
    // ignored.
    const size_t rowBytes = (static_cast<size_t>(width) + 1) / 2;
    for (s32 y = 0; y < height; ++y) {
        u8* dst = outBytes + static_cast<size_t>(destRow(y, height, flip)) * width * 2;
        for (s32 x = 0; x < width; ++x) {
            const u8 byte = in[x / 2];
            // The high half of the byte is the left pixel of the pair.
            const u8 index = (x % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
            storePixel16(dst + x * 2, paletteTo16Bit(palette[index]));
        }
        in += rowBytes + linepad;
    }
}

void CColorConverter::convert8BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, const s32* palette,
                                         s32 linepad, bool flip)
{
    // A byte can name any of 256 palette entries, and the palette must reach as far as the highest
    // index used.
    if (rowJobIsEmpty(in, out, width, height) || !palette)
        return;
    if (linepad < 0)
        linepad = 0;

    u8* outBytes = reinterpret_cast<u8*>(out);
    for (s32 y = 0; y < height; ++y) {
        u8* dst = outBytes + static_cast<size_t>(destRow(y, height, flip)) * width * 2;
        for (s32 x = 0; x < width; ++x)
            storePixel16(dst + x * 2, paletteTo16Bit(palette[in[x]]));
        in += static_cast<size_t>(width) + linepad;
    }
}

void CColorConverter::convert16BitTo16Bit(const s16* in, s16* out, s32 width, s32 height, s32 linepad, bool flip)
{
    if (rowJobIsEmpty(in, out, width, height))
        return;
    if (linepad < 0)
        linepad = 0;

    const u8* src = reinterpret_cast<const u8*>(in);
    u8* outBytes = reinterpret_cast<u8*>(out);
    const size_t rowBytes = static_cast<size_t>(width) * 2;
    // linepad is in bytes and is rounded down to an even number, 3 becoming 2, so that the next
    // row starts a whole number of 16-bit pixels further on.
    const size_t pad = static_cast<size_t>(linepad) & ~static_cast<size_t>(1);
    for (s32 y = 0; y < height; ++y) {
        // memcpy requires that the source and destination pictures do not overlap, so this cannot
        // flip a picture in place; flipRows does that.
        std::memcpy(outBytes + static_cast<size_t>(destRow(y, height, flip)) * rowBytes, src, rowBytes);
        src += rowBytes + pad;
    }
}

void CColorConverter::convert24BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, s32 linepad, bool flip,
                                          bool bgr)
{
    if (rowJobIsEmpty(in, out, width, height))
        return;
    if (linepad < 0)
        linepad = 0;

    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (s32 y = 0; y < height; ++y) {
        u8* dst = out + static_cast<size_t>(destRow(y, height, flip)) * rowBytes;
        if (bgr) {
            // Swaps the first and third byte of each pixel. The output must not be the input
            // buffer, because dst[x] is written before in[x] is read for the third byte.
            for (size_t x = 0; x < rowBytes; x += 3) {
                dst[x] = in[x + 2];
                dst[x + 1] = in[x + 1];
                dst[x + 2] = in[x];
            }
        } else {
            std::memcpy(dst, in, rowBytes);
        }
        in += rowBytes + linepad;
    }
}

void CColorConverter::convert32BitTo32Bit(const s32* in, s32* out, s32 width, s32 height, s32 linepad, bool flip)
{
    if (rowJobIsEmpty(in, out, width, height))
        return;
    if (linepad < 0)
        linepad = 0;

    const u8* src = reinterpret_cast<const u8*>(in);
    u8* outBytes = reinterpret_cast<u8*>(out);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (s32 y = 0; y < height; ++y) {
        std::memcpy(outBytes + static_cast<size_t>(destRow(y, height, flip)) * rowBytes, src, rowBytes);
        // Here linepad counts 4-byte pixels, not bytes as in the converters above.
        src += rowBytes + static_cast<size_t>(linepad) * 4;
    }
}

void CColorConverter::convert_R8G8B8toR8G8B8A8(const u8* in, u8* out, s32 width, s32 height, s32 linepad,
                                               bool flip, bool bgr)
{
    if (rowJobIsEmpty(in, out, width, height))
        return;
    if (linepad < 0)
        linepad = 0;

    for (s32 y = 0; y < height; ++y) {
        u8* dst = out + static_cast<size_t>(destRow(y, height, flip)) * width * 4;
        for (s32 x = 0; x < width; ++x) {
            const u8* p = in + x * 3;
            // bgr says that the source has blue first; the output has red first either way. Alpha
            // is always written as 0xFF, since the source has none.
            dst[x * 4] = bgr ? p[2] : p[0];
            dst[x * 4 + 1] = p[1];
            dst[x * 4 + 2] = bgr ? p[0] : p[2];
            dst[x * 4 + 3] = 0xFF;
        }
        in += static_cast<size_t>(width) * 3 + linepad;
    }
}

void CColorConverter::convert_A8R8G8B8toR8G8B8A8(const s32* in, s32* out, s32 width, s32 height, s32 linepad,
                                                 bool flip)
{
    if (rowJobIsEmpty(in, out, width, height))
        return;
    if (linepad < 0)
        linepad = 0;

    const u8* src = reinterpret_cast<const u8*>(in);
    u8* outBytes = reinterpret_cast<u8*>(out);
    for (s32 y = 0; y < height; ++y) {
        u8* dst = outBytes + static_cast<size_t>(destRow(y, height, flip)) * width * 4;
        for (s32 x = 0; x < width; ++x) {
            const u32 w = loadPixel32(src + x * 4);
            // Reverses the four bytes of the word, so 0x11223344 becomes 0x44332211.
            storePixel32(dst + x * 4, (w >> 24) | (w >> 8 & 0xFF00u) | (w << 8 & 0xFF0000u) | (w << 24));
        }
        // The padding is counted in pixels here, as in convert32BitTo32Bit.
        src += (static_cast<size_t>(width) + linepad) * 4;
    }
}

// Resizes by taking the nearest earlier source pixel, with no filtering. The rows of both pictures
// are packed without padding.
void CColorConverter::convert16bitToA8R8G8B8andResize(const s16* in, s32* out, s32 newWidth, s32 newHeight,
                                                      s32 currentWidth, s32 currentHeight)
{
    if (!in || !out || newWidth <= 0 || newHeight <= 0 || currentWidth <= 0 || currentHeight <= 0)
        return;

    const u8* src = reinterpret_cast<const u8*>(in);
    u8* dst = reinterpret_cast<u8*>(out);
    // sy gathers this step once per output row and is cut to a whole source row. Going from 2 rows
    // to 4, the step is 0.5 and the source rows used are 0, 0, 1, 1.
    const f32 stepY = static_cast<f32>(currentHeight) / static_cast<f32>(newHeight);
    const s32 lastIndex = currentWidth * currentHeight - 1;
    f32 sy = 0.0f;
    for (s32 y = 0; y < newHeight; ++y) {
        for (s32 x = 0; x < newWidth; ++x) {
            // The row is cut to an integer before it is multiplied by the width; otherwise its
            // fraction would shift the column. From width 4 to 8, x = 5 gives 2.5 and so column 2.
            s32 index = static_cast<s32>(static_cast<f32>(currentWidth * static_cast<s32>(sy)) +
                                         static_cast<f32>(x) * static_cast<f32>(currentWidth) /
                                             static_cast<f32>(newWidth));
            // Float drift on the last row must not step past the picture.
            if (index > lastIndex)
                index = lastIndex;
            const u32 v = loadPixel16(src + static_cast<size_t>(index) * 2);
            // The alpha bit moves to bit 31 alone, so an opaque pixel gets alpha 0x80, and each
            // 5-bit channel fills the top of its byte. 0xFFFF becomes 0x80F8F8F8.
            const u32 w = (v & 0x8000u) << 16 | ((v >> 10) & 0x1Fu) << 19 | ((v >> 5) & 0x1Fu) << 11 |
                          (v & 0x1Fu) << 3;
            storePixel32(dst + (static_cast<size_t>(y) * newWidth + x) * 4, w);
        }
        sy += stepY;
    }
}

// ---------------------------------------------------------------- run converters

void CColorConverter::convert_viaFormat(const void* sP, ECOLOR_FORMAT sF, s32 sN, void* dP, ECOLOR_FORMAT dF)
{
    typedef void (*Converter)(const void*, s32, void*);
    // Rows: source A1R5G5B5, R5G6B5, R8G8B8, A8R8G8B8; columns: the target
    // format in enum order. Pairs without a converter do nothing.
    static const Converter table[4][5] = {
        {convert_A1R5G5B5toA1R5G5B5, convert_A1R5G5B5toR5G6B5, convert_A1R5G5B5toR8G8B8,
         convert_A1R5G5B5toA8R8G8B8, nullptr},
        {convert_R5G6B5toA1R5G5B5, convert_R5G6B5toR5G6B5, convert_R5G6B5toR8G8B8, convert_R5G6B5toA8R8G8B8,
         nullptr},
        {convert_R8G8B8toA1R5G5B5, convert_R8G8B8toR5G6B5, convert_R8G8B8toR8G8B8, convert_R8G8B8toA8R8G8B8,
         nullptr},
        {convert_A8R8G8B8toA1R5G5B5, convert_A8R8G8B8toR5G6B5, convert_A8R8G8B8toR8G8B8,
         convert_A8R8G8B8toA8R8G8B8, convert_A8R8G8B8toR8G8B8A8},
    };
    // The formats index the table directly, so this test must come before the lookup, and the
    // table must change along with the enum. The null checks belong here because the converters do
    // not make them. R8G8B8A8 is accepted as a target but not as a source.
    if (!sP || !dP || sF < 0 || sF > ECF_A8R8G8B8 || dF < 0 || dF > ECF_R8G8B8A8)
        return;
    if (const Converter convert = table[sF][dF])
        convert(sP, sN, dP);
}

// Each 5-bit channel moves to the top of its byte, so 31 becomes 248, and the alpha bit is
// dropped. Blue lands in byte 0 and red in byte 2.
void CColorConverter::convert_A1R5G5B5toR8G8B8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 2, d += 3) {
        const u16 v = loadPixel16(s);
        d[2] = static_cast<u8>(((v >> 10) & 0x1F) << 3);
        d[1] = static_cast<u8>(((v >> 5) & 0x1F) << 3);
        d[0] = static_cast<u8>((v & 0x1F) << 3);
    }
}

// Widens the channels in the same way, but with red in byte 0 and blue in byte 2. It has no entry
// in the convert_viaFormat table, so callers must name it directly.
void CColorConverter::convert_A1R5G5B5toB8G8R8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 2, d += 3) {
        const u16 v = loadPixel16(s);
        d[0] = static_cast<u8>(((v >> 10) & 0x1F) << 3);
        d[1] = static_cast<u8>(((v >> 5) & 0x1F) << 3);
        d[2] = static_cast<u8>((v & 0x1F) << 3);
    }
}

// The output run is twice as long as the input, so the two must not share a buffer: writing pixel
// 0 would already cover source pixel 1.
void CColorConverter::convert_A1R5G5B5toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 2, d += 4)
        storePixel32(d, A1R5G5B5toA8R8G8B8(loadPixel16(s)));
}

void CColorConverter::convert_A1R5G5B5toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
    copyRun(sP, sN, dP, 2);
}

void CColorConverter::convert_A1R5G5B5toR5G6B5(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 2, d += 2) {
        const u16 v = loadPixel16(s);
        // Red and green move up one bit together, which drops the alpha bit and leaves the new
        // lowest green bit 0. 0x7FFF becomes 0xFFDF, with green 62 of 63.
        storePixel16(d, static_cast<u16>(((v & 0x7FE0) << 1) | (v & 0x1F)));
    }
}

void CColorConverter::convert_A8R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 4, d += 3) {
        // The whole word is loaded before any byte is stored and the output advances more slowly
        // than the input, so this also works when both start at the same address.
        const u32 w = loadPixel32(s);
        d[0] = static_cast<u8>(w >> 16);
        d[1] = static_cast<u8>(w >> 8);
        d[2] = static_cast<u8>(w);
    }
}

void CColorConverter::convert_A8R8G8B8toB8G8R8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 4, d += 3) {
        const u32 w = loadPixel32(s);
        // Blue comes first here, the reverse of the order in convert_A8R8G8B8toR8G8B8; alpha is
        // dropped in both.
        d[0] = static_cast<u8>(w);
        d[1] = static_cast<u8>(w >> 8);
        d[2] = static_cast<u8>(w >> 16);
    }
}

void CColorConverter::convert_A8R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
    copyRun(sP, sN, dP, 4);
}

void CColorConverter::convert_A8R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 4, d += 2)
        storePixel16(d, A8R8G8B8toA1R5G5B5(loadPixel32(s)));
}

void CColorConverter::convert_A8R8G8B8toR8G8B8A8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    // Rotating by 8 bits keeps red, green and blue in their order and brings alpha round from the
    // top byte to the lowest.
    for (s32 i = 0; i < sN; ++i, s += 4, d += 4)
        storePixel32(d, rotateLeft8(loadPixel32(s)));
}

void CColorConverter::convert_A8R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 4, d += 2) {
        const u32 w = loadPixel32(s);
        const u32 r = (w >> 16) & 0xFF;
        const u32 g = (w >> 8) & 0xFF;
        const u32 b = w & 0xFF;
        // Low bits are cut off, not rounded, and green keeps six bits. 0xFF8040 gives 0xF800 |
        // 0x0400 | 0x0008 = 0xFC08.
        storePixel16(d, static_cast<u16>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3));
    }
}

// Writes one byte per pixel: three bits of red on top, three of green, two of blue. 0xFF8040 gives
// 0xE0 | 0x10 | 0x01 = 0xF1.
void CColorConverter::convert_A8R8G8B8toR3G3B2(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 4, ++d) {
        const u32 w = loadPixel32(s);
        const u32 r = (w >> 16) & 0xFF;
        const u32 g = (w >> 8) & 0xFF;
        const u32 b = w & 0xFF;
        *d = static_cast<u8>((r & 0xE0) | (g & 0xE0) >> 3 | b >> 6);
    }
}

void CColorConverter::convert_R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP)
{
    copyRun(sP, sN, dP, 3);
}

// Reads red from the first byte and sets alpha to 0xFF. The output outgrows the input, so the runs
// must not share a buffer.
void CColorConverter::convert_R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 3, d += 4)
        storePixel32(d, 0xFF000000u | u32(s[0]) << 16 | u32(s[1]) << 8 | s[2]);
}

// Keeps the top five bits of each channel and sets the alpha bit, so each pixel comes out opaque.
void CColorConverter::convert_R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 3, d += 2)
        storePixel16(d, static_cast<u16>(0x8000u | u32(s[0] >> 3) << 10 | u32(s[1] >> 3) << 5 | (s[2] >> 3)));
}

void CColorConverter::convert_R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 3, d += 2)
        storePixel16(d, static_cast<u16>(u32(s[0] >> 3) << 11 | u32(s[1] >> 2) << 5 | (s[2] >> 3)));
}

void CColorConverter::convert_R5G6B5toR5G6B5(const void* sP, s32 sN, void* dP)
{
    copyRun(sP, sN, dP, 2);
}

// Red and blue shift up by 3 and green by 2, as green has six bits; full green becomes 252 and
// full red 248.
void CColorConverter::convert_R5G6B5toR8G8B8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 2, d += 3) {
        const u16 v = loadPixel16(s);
        d[0] = static_cast<u8>(((v >> 11) & 0x1F) << 3);
        d[1] = static_cast<u8>(((v >> 5) & 0x3F) << 2);
        d[2] = static_cast<u8>((v & 0x1F) << 3);
    }
}

// Does the same widening with blue in the first byte and red in the last.
void CColorConverter::convert_R5G6B5toB8G8R8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 2, d += 3) {
        const u16 v = loadPixel16(s);
        d[0] = static_cast<u8>((v & 0x1F) << 3);
        d[1] = static_cast<u8>(((v >> 5) & 0x3F) << 2);
        d[2] = static_cast<u8>(((v >> 11) & 0x1F) << 3);
    }
}

void CColorConverter::convert_R5G6B5toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 2, d += 4) {
        const u32 v = loadPixel16(s);
        // Each shift combines moving the channel to its byte and widening it: green goes up 8 and
        // then 2 more. 0xFFFF becomes 0xFFF8FCF8.
        storePixel32(d, 0xFF000000u | ((v >> 11) & 0x1F) << 19 | ((v >> 5) & 0x3F) << 10 | (v & 0x1F) << 3);
    }
}

void CColorConverter::convert_R5G6B5toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += 2, d += 2) {
        const u16 v = loadPixel16(s);
        // The mask removes the lowest green bit, after which red and the remaining five green bits
        // fit one place lower. This frees bit 15 for the alpha, which is always set.
        storePixel16(d, static_cast<u16>(0x8000u | ((v & 0xFFC0u) >> 1) | (v & 0x1Fu)));
    }
}

void CColorConverter::flipRows(u8* pixels, u32 pitch, s32 height)
{
    void* row = vuz::allocProcessBuffer(pitch);
    // Without the scratch row the picture is left unflipped, and the caller gets no sign of it.
    if (!row)
        return;
    // Stops before the middle: height 5 swaps rows 0 with 4 and 1 with 3 and leaves row 2, while
    // heights 0 and 1 swap nothing. top and bottom therefore always differ, as memcpy needs.
    for (s32 i = 0; 2 * i < height - 1; ++i) {
        u8* top = pixels + i * pitch;
        u8* bottom = pixels + (height - 1 - i) * pitch;
        // Whole pitches are swapped, so any padding bytes travel with their row.
        std::memcpy(row, top, pitch);
        std::memcpy(top, bottom, pitch);
        std::memcpy(bottom, row, pitch);
    }
    vuz::releaseProcessBuffer(row);
}

} // namespace video
} // namespace vuz
