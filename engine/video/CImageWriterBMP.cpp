/*
 * Turns a locked image into a 24-bit bitmap stream, one converted row at a time. The colour format
 * picks a row converter first, and a format without one ends the save before a byte is written.
 * The header follows, then the rows from the last to the first through a single reused buffer. A
 * short write stops the loop, and the buffer and the lock are released on that path too.
 */
#include "video/CImageWriterBMP.h"

#include "io/IWriteFile.h"
#include "io/LittleEndian.h"
#include "video/BMPFormat.h"
#include "video/CColorConverter.h"
#include "video/CImage.h"

#include <cstring>

namespace vuz {
namespace video {

namespace {

const u16 BMP_BITS_PER_PIXEL = 24;

typedef void (*RowConverter)(const void* source, s32 count, void* destination);

// Kept as they are: R5G6B5 images come out red first, the others blue first
// as the file format wants.
void convertR8G8B8Row(const void* source, s32 count, void* destination)
{
    CColorConverter::convert24BitTo24Bit(static_cast<const u8*>(source), static_cast<u8*>(destination), count, 1, 0,
                                         false, true);
}

RowConverter rowConverterFor(ECOLOR_FORMAT format)
{
    switch (format) {
    case ECF_A1R5G5B5:
        return CColorConverter::convert_A1R5G5B5toR8G8B8;
    case ECF_R5G6B5:
        return CColorConverter::convert_R5G6B5toR8G8B8;
    case ECF_R8G8B8:
        return convertR8G8B8Row;
    case ECF_A8R8G8B8:
        return CColorConverter::convert_A8R8G8B8toB8G8R8;
    default:
        return nullptr;
    }
}

// Offset 2 holds the size of the whole file and offset 10 the start of the pixels, right behind
// the header. A 5 by 2 image has rows of 16 bytes, so 32 bytes of data plus the header.
void buildHeader(u8* h, s32 width, s32 height, u32 rowSize)
{
    const u32 dataSize = rowSize * static_cast<u32>(height);
    std::memset(h, 0, BMP_HEADER_SIZE);
    h[0] = 'B';
    h[1] = 'M';
    io::writeLE32(h + 2, dataSize + BMP_HEADER_SIZE);
    io::writeLE32(h + 10, BMP_HEADER_SIZE);
    io::writeLE32(h + 14, BMP_INFO_HEADER_SIZE);
    io::writeLE32(h + 18, static_cast<u32>(width));
    // A positive height declares bottom-up rows, so it has to agree with the row order in
    // writeImage.
    io::writeLE32(h + 22, static_cast<u32>(height));
    io::writeLE16(h + 26, 1);
    io::writeLE16(h + 28, BMP_BITS_PER_PIXEL);
    io::writeLE32(h + 34, dataSize);
}

} // namespace

bool CImageWriterBMP::isAWriteableFileExtension(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".bmp") || std::strstr(fileName, ".BMP"));
}

bool CImageWriterBMP::writeImage(io::IWriteFile* file, IImage* image, u32 param) const
{
    (void)param;
    if (!file || !image)
        return false;
    const RowConverter convert = rowConverterFor(image->getColorFormat());
    if (!convert)
        return false;

    const core::dimension2d<s32> size = image->getDimension();
    const s32 width = size.Width > 0 ? size.Width : 0;
    const s32 height = size.Height > 0 ? size.Height : 0;
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, 15 + 3 = 18, and
    // masking the low two bits leaves 16.
    const u32 rowSize = (3u * static_cast<u32>(width) + 3u) & ~3u;

    u8 header[BMP_HEADER_SIZE];
    buildHeader(header, width, height, rowSize);
    if (file->write(header, BMP_HEADER_SIZE) < static_cast<s32>(BMP_HEADER_SIZE))
        return false;

    const u8* pixels = static_cast<const u8*>(image->lock());
    if (!pixels)
        return false;

    // The file's rows run bottom-up.
    u8* row = new u8[rowSize];
    const u32 pitch = image->getPitch();
    bool written = true;
    for (s32 y = height - 1; y >= 0 && written; --y) {
        // Clears the padding bytes behind the last pixel, which would otherwise hold whatever the
        // allocation contained.
        std::memset(row, 0, rowSize);
        convert(pixels + static_cast<u32>(y) * pitch, width, row);
        written = file->write(row, rowSize) == static_cast<s32>(rowSize);
    }
    delete[] row;
    image->unlock();
    return written;
}

IImageWriter* createImageWriterBMP() { return new CImageWriterBMP(); }

} // namespace video
} // namespace vuz
