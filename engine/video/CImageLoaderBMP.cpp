/*
 * Turns a Windows bitmap into an engine image. loadImage parses the fixed header into plain
 * numbers, has checkLayout turn them into a checked layout, then reads palette and pixel data from
 * the offsets found there. Run-length data is first expanded into padded rows shaped like
 * uncompressed ones, so convertRows has one kind of input. No state is kept between calls; the
 * steps share only the header, the layout and the data buffer.
 */
#include "video/CImageLoaderBMP.h"

#include "core/os.h"
#include "io/FileExtension.h"
#include "io/IReadFile.h"
#include "io/LittleEndian.h"
#include "video/BMPFormat.h"
#include "video/CColorConverter.h"
#include "video/CImage.h"

namespace vuz {
namespace video {

namespace {

const u16 BMP_ID = 0x4D42; // "BM"
const u32 BMP_FILE_HEADER_SIZE = 14;
const u32 BMP_PALETTE_ENTRIES = 256;

enum EBMPCompression { EBC_NONE = 0, EBC_RLE8 = 1, EBC_RLE4 = 2 };

// Filled field by field, not laid over the raw bytes: FileSize sits at offset 2 in the file, where
// a compiler would normally put two bytes of padding after Id.
struct SBMPHeader
{
    u16 Id;
    u32 FileSize;
    u32 Reserved;
    u32 BitmapDataOffset;
    u32 BitmapHeaderSize;
    s32 Width;
    s32 Height;
    u16 Planes;
    u16 BPP;
    u32 Compression;
    u32 BitmapDataSize;
    u32 PixelPerMeterX;
    u32 PixelPerMeterY;
    u32 Colors;
    u32 ImportantColors;
};

// Needs at least 54 bytes at b: the last field is four bytes at offset 50.
SBMPHeader parseHeader(const u8* b)
{
    SBMPHeader h;
    h.Id = io::readLE16(b);
    h.FileSize = io::readLE32(b + 2);
    h.Reserved = io::readLE32(b + 6);
    h.BitmapDataOffset = io::readLE32(b + 10);
    h.BitmapHeaderSize = io::readLE32(b + 14);
    h.Width = io::readLE32s(b + 18);
    h.Height = io::readLE32s(b + 22);
    h.Planes = io::readLE16(b + 26);
    h.BPP = io::readLE16(b + 28);
    h.Compression = io::readLE32(b + 30);
    h.BitmapDataSize = io::readLE32(b + 34);
    h.PixelPerMeterX = io::readLE32(b + 38);
    h.PixelPerMeterY = io::readLE32(b + 42);
    h.Colors = io::readLE32(b + 46);
    h.ImportantColors = io::readLE32(b + 50);
    return h;
}

bool isSupportedDepth(u16 bpp)
{
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// What the header says about the pixel rows, once it has been checked
// against itself and against the file.
struct SBMPLayout
{
    s32 Width;
    s32 Height;     // rows in the image
    bool BottomUp;  // the file's first row is the image's last
    s32 RowBytes;   // pixel bytes of one file row
    s32 RowPad;     // bytes after them up to a multiple of 4
    u32 DataBytes;  // bytes to read at the data offset
    u32 PaletteOffset;
    u32 PaletteEntries;
};

// The header is trusted by nothing below: sizes that disagree with the file
// or with each other give false instead of huge allocations or reads past
// the end of the data.
bool checkLayout(const SBMPHeader& h, s32 fileSize, SBMPLayout& out)
{
    if (h.BitmapHeaderSize < BMP_INFO_HEADER_SIZE || !isSupportedDepth(h.BPP))
        return false;
    if ((h.Compression == EBC_RLE8 && h.BPP != 8) || (h.Compression == EBC_RLE4 && h.BPP != 4))
        return false;
    // Negative heights mean top-down rows; run-length data is bottom-up only.
    if (h.Width <= 0 || h.Height == 0 || h.Height == -0x7FFFFFFF - 1 || (h.Height < 0 && h.Compression != EBC_NONE))
        return false;

    const u64 width = static_cast<u64>(h.Width);
    const u64 height = static_cast<u64>(h.Height < 0 ? -static_cast<s64>(h.Height) : h.Height);
    if (width * height > MAX_LOADED_IMAGE_PIXELS)
        return false;

    const u64 paletteOffset = static_cast<u64>(BMP_FILE_HEADER_SIZE) + h.BitmapHeaderSize;
    // Both bounds protect subtractions below: the lower one keeps the palette gap from wrapping,
    // the upper one the count of available bytes.
    if (h.BitmapDataOffset < paletteOffset || h.BitmapDataOffset > static_cast<u64>(fileSize))
        return false;
    const u64 available = static_cast<u64>(fileSize) - h.BitmapDataOffset;

    out.Width = h.Width;
    out.Height = static_cast<s32>(height);
    out.BottomUp = h.Height > 0;
    // Rounds up to whole bytes, then to whole words: 5 pixels of 24 bits give 15 bytes and 1 of
    // padding, 10 pixels of 1 bit give 2 bytes and 2 of padding.
    out.RowBytes = static_cast<s32>((width * h.BPP + 7) / 8);
    out.RowPad = (4 - out.RowBytes % 4) % 4;
    out.PaletteOffset = static_cast<u32>(paletteOffset);
    // The count comes from the gap between headers and pixels, not from the Colors field. With a
    // 40-byte info header and data at 1078, the palette starts at 54 and (1078 - 54) / 4 gives
    // 256. The gap may be larger than that, so loadImage limits the count.
    out.PaletteEntries = static_cast<u32>((h.BitmapDataOffset - paletteOffset) / 4);

    if (h.Compression == EBC_NONE) {
        const u64 rows = static_cast<u64>(out.RowBytes + out.RowPad) * height;
        if (rows > available)
            return false;
        out.DataBytes = static_cast<u32>(rows);
    } else {
        // The size is rounded up to whole 32-bit words, which may pass the
        // end of a file that stops right after the data.
        const u64 declared = h.BitmapDataSize == 0 ? available : h.BitmapDataSize;
        if (declared > available)
            return false;
        // A declared size of 13 becomes 16, or 14 if only 14 bytes are left in the file.
        const u64 rounded = (declared + 3) & ~static_cast<u64>(3);
        out.DataBytes = static_cast<u32>(rounded < available ? rounded : available);
    }
    return true;
}

// Depths up to 16 bits share one 16-bit format, so convertRows writes them through an s16 pointer.
// A depth given another format here needs its case there changed too.
ECOLOR_FORMAT formatForDepth(u16 bpp)
{
    switch (bpp) {
    case 24:
        return ECF_R8G8B8;
    case 32:
        return ECF_A8R8G8B8;
    default:
        return ECF_A1R5G5B5;
    }
}

// out must be the locked pixels of an image made with formatForDepth for the same depth. palette
// may be null.
void convertRows(const SBMPHeader& h, const SBMPLayout& l, const u8* rows, const s32* palette, void* out)
{
    const s32 w = l.Width;
    const s32 ht = l.Height;
    const s32 pad = l.RowPad;
    const bool flip = l.BottomUp;
    switch (h.BPP) {
    case 1:
        CColorConverter::convert1BitTo16Bit(rows, static_cast<s16*>(out), w, ht, pad, flip);
        break;
    case 4:
        CColorConverter::convert4BitTo16Bit(rows, static_cast<s16*>(out), w, ht, palette, pad, flip);
        break;
    case 8:
        CColorConverter::convert8BitTo16Bit(rows, static_cast<s16*>(out), w, ht, palette, pad, flip);
        break;
    case 16:
        CColorConverter::convert16BitTo16Bit(reinterpret_cast<const s16*>(rows), static_cast<s16*>(out), w, ht, pad,
                                             flip);
        break;
    case 24:
        CColorConverter::convert24BitTo24Bit(rows, static_cast<u8*>(out), w, ht, pad, flip, true);
        break;
    case 32:
        CColorConverter::convert32BitTo32Bit(reinterpret_cast<const s32*>(rows), static_cast<s32*>(out), w, ht,
                                             pad / 4, flip);
        break;
    default:
        break;
    }
}

} // namespace

bool CImageLoaderBMP::isALoadableFileExtension(const c8* fileName) const
{
    return io::namesFileExtension(fileName, ".bmp");
}

// Reads from the current position and leaves the file two bytes further on. loadImage also starts
// where the file stands, so rewind in between.
bool CImageLoaderBMP::isALoadableFileFormat(io::IReadFile* file) const
{
    u8 id[2];
    return file && file->read(id, 2) == 2 && io::readLE16(id) == BMP_ID;
}

// Reads pairs of bytes: a count above 0 repeats the second byte, a count of 0 makes it a command.
// 03 07 gives 07 07 07, while 00 03 0A 0B 0C 00 copies three bytes and skips the pad. pos keeps
// counting when output is dropped, so the loop ends once it passes the last row.
void CImageLoaderBMP::decompress8BitRLE(const u8* data, u32 size, u8* out, s32 rowBytes, s32 height)
{
    const u64 outSize = static_cast<u64>(rowBytes) * static_cast<u64>(height);
    u64 pos = 0;
    u64 lineStart = 0;
    u32 i = 0;
    while (pos < outSize && i + 1 < size) {
        const u8 count = data[i++];
        const u8 code = data[i++];
        if (count > 0) {
            for (u32 k = 0; k < count; ++k, ++pos)
                if (pos < outSize)
                    out[pos] = code;
            continue;
        }
        switch (code) {
        case 0: // end of line
            // The next row is found from the start of this one, not from pos, so a short line
            // still leads to the right place: with 8-byte rows, pos 5 moves to 8.
            lineStart += static_cast<u64>(rowBytes);
            pos = lineStart;
            break;
        case 1: // end of bitmap
            return;
        case 2: // delta
            if (i + 1 >= size)
                return;
            // Moves right by the first byte and down by the second. With 8-byte rows, 3 and 2 add
            // 19 to pos but only 16 to lineStart, so the next end of line still leads to a row
            // start.
            pos += data[i] + static_cast<u64>(data[i + 1]) * rowBytes;
            lineStart += static_cast<u64>(data[i + 1]) * rowBytes;
            i += 2;
            break;
        default: // literal run, padded to a whole word
            for (u32 k = 0; k < code && i < size; ++k, ++pos) {
                const u8 value = data[i++];
                if (pos < outSize)
                    out[pos] = value;
            }
            if (code & 1)
                ++i;
            break;
        }
    }
}

// Same commands as the 8-bit scheme, but counts are in four-bit pixels and a run alternates the
// two halves of its byte: 03 5A gives 5, A, 5.
void CImageLoaderBMP::decompress4BitRLE(const u8* data, u32 size, u8* out, s32 rowBytes, s32 height)
{
    // Positions count nibbles: even ones are the high half of a byte.
    const u64 outNibbles = static_cast<u64>(rowBytes) * static_cast<u64>(height) * 2;
    const u64 rowNibbles = static_cast<u64>(rowBytes) * 2;
    u64 pos = 0;
    u64 lineStart = 0;
    // Replaces one half of the byte and keeps the other, since two neighbouring pixels share it.
    auto put = [&](u8 nibble) {
        if (pos < outNibbles) {
            u8& b = out[pos / 2];
            b = (pos & 1) ? static_cast<u8>((b & 0xF0) | nibble) : static_cast<u8>((b & 0x0F) | (nibble << 4));
        }
        ++pos;
    };

    u32 i = 0;
    while (pos < outNibbles && i + 1 < size) {
        const u8 count = data[i++];
        const u8 code = data[i++];
        if (count > 0) {
            for (u32 k = 0; k < count; ++k)
                put((k & 1) ? (code & 0x0F) : (code >> 4));
            continue;
        }
        switch (code) {
        case 0:
            lineStart += rowNibbles;
            pos = lineStart;
            break;
        case 1:
            return;
        case 2:
            if (i + 1 >= size)
                return;
            pos += data[i] + data[i + 1] * rowNibbles;
            lineStart += data[i + 1] * rowNibbles;
            i += 2;
            break;
        default: {
            // Five pixels take 3 bytes, and a pad byte brings the step to 4; four pixels take 2
            // bytes and need no pad.
            const u32 bytes = (code + 1u) / 2;
            for (u32 k = 0; k < code && i + k / 2 < size; ++k) {
                const u8 value = data[i + k / 2];
                put((k & 1) ? (value & 0x0F) : (value >> 4));
            }
            i += bytes + (bytes & 1);
            break;
        }
        }
    }
}

IImage* CImageLoaderBMP::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;

    u8 raw[BMP_HEADER_SIZE];
    if (file->read(raw, BMP_HEADER_SIZE) != static_cast<s32>(BMP_HEADER_SIZE))
        return nullptr;
    const SBMPHeader header = parseHeader(raw);
    if (header.Id != BMP_ID)
        return nullptr;
    // Has to come before checkLayout, which takes any nonzero mode to be run-length data.
    if (header.Compression > EBC_RLE4) {
        os::Printer::log("Compression mode not supported.", ELL_ERROR);
        return nullptr;
    }

    SBMPLayout layout;
    if (!checkLayout(header, file->getSize(), layout))
        return nullptr;

    // Indices past the palette's end pick black rather than bytes beyond it;
    // a file without any palette leaves the pixels zero.
    s32 palette[BMP_PALETTE_ENTRIES] = {};
    const u32 entries = layout.PaletteEntries < BMP_PALETTE_ENTRIES ? layout.PaletteEntries : BMP_PALETTE_ENTRIES;
    if (entries) {
        u8 bytes[BMP_PALETTE_ENTRIES * 4];
        if (!file->seek(static_cast<s32>(layout.PaletteOffset))
            || file->read(bytes, entries * 4) != static_cast<s32>(entries * 4))
            return nullptr;
        for (u32 e = 0; e < entries; ++e)
            palette[e] = io::readLE32s(bytes + e * 4);
    }

    if (!file->seek(static_cast<s32>(header.BitmapDataOffset)))
        return nullptr;
    u8* data = new u8[layout.DataBytes];
    if (!data || file->read(data, layout.DataBytes) != static_cast<s32>(layout.DataBytes)) {
        delete[] data;
        return nullptr;
    }

    if (header.Compression != EBC_NONE) {
        // The decoders' row length must include the padding, because convertRows passes RowPad on
        // for expanded rows too.
        const s32 stride = layout.RowBytes + layout.RowPad;
        u8* rows = new u8[static_cast<u64>(stride) * layout.Height];
        if (header.Compression == EBC_RLE8)
            decompress8BitRLE(data, layout.DataBytes, rows, stride, layout.Height);
        else
            decompress4BitRLE(data, layout.DataBytes, rows, stride, layout.Height);
        delete[] data;
        // From here data owns the expanded rows, so the one delete at the end serves both cases.
        data = rows;
    }

    CImage* image = new CImage(formatForDepth(header.BPP), core::dimension2d<s32>(layout.Width, layout.Height));
    convertRows(header, layout, data, entries ? palette : nullptr, image->lock());
    image->unlock();
    delete[] data;
    return image;
}

IImageLoader* createImageLoaderBMP() { return new CImageLoaderBMP(); }

} // namespace video
} // namespace vuz
