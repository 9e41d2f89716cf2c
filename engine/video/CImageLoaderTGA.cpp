/*
 * Loads true-colour TGA pictures, plain or run-length, in two ways. Both read the header, check
 * that the rest of the file can hold the picture and unpack it through readPixels into rows
 * without padding. loadImage decodes into its own buffer and lets the colour converter fill an
 * image whose format follows the depth. loadImageOpt decodes straight into the image's memory and
 * rearranges it there. readHeader must run before checkedImageBytes, which measures from the
 * current file position.
 */
#include "video/CImageLoaderTGA.h"

#include "core/os.h"
#include "io/FileExtension.h"
#include "io/IReadFile.h"
#include "io/LittleEndian.h"
#include "video/CColorConverter.h"
#include "video/CImage.h"

#include <cstring>

namespace vuz {
namespace video {

namespace {

const u32 TGA_HEADER_SIZE = 18;
const u32 TGA_FOOTER_SIZE = 26;
const c8 TGA_SIGNATURE[] = "TRUEVISION-XFILE."; // with its zero byte, at offset 8 of the footer
const u8 TGA_TYPE_TRUECOLOR = 2;
const u8 TGA_TYPE_TRUECOLOR_RLE = 10;
const u8 TGA_DESCRIPTOR_TOP_DOWN = 0x20;
const u32 TGA_MAX_RUN = 128; // pixels of one packet

struct STGAHeader
{
    u8 IdLength;
    u8 ColorMapType;
    u8 ImageType;
    u16 FirstEntryIndex;
    u16 ColorMapLength;
    u8 ColorMapEntrySize;
    u16 XOrigin;
    u16 YOrigin;
    u16 ImageWidth;
    u16 ImageHeight;
    u8 PixelDepth;
    u8 ImageDescriptor;
};

STGAHeader parseTGAHeader(const u8* b)
{
    STGAHeader h;
    h.IdLength = b[0];
    h.ColorMapType = b[1];
    h.ImageType = b[2];
    h.FirstEntryIndex = io::readLE16(b + 3);
    h.ColorMapLength = io::readLE16(b + 5);
    h.ColorMapEntrySize = b[7];
    h.XOrigin = io::readLE16(b + 8);
    h.YOrigin = io::readLE16(b + 10);
    h.ImageWidth = io::readLE16(b + 12);
    h.ImageHeight = io::readLE16(b + 14);
    h.PixelDepth = b[16];
    h.ImageDescriptor = b[17];
    return h;
}

// Reads the header and moves the file to the pixel data, which must be able
// to hold the picture the header describes.
bool readHeader(io::IReadFile* file, STGAHeader& header)
{
    u8 raw[TGA_HEADER_SIZE];
    if (file->read(raw, TGA_HEADER_SIZE) != static_cast<s32>(TGA_HEADER_SIZE))
        return false;
    header = parseTGAHeader(raw);
    if (header.IdLength && !file->seek(header.IdLength, true))
        return false;
    // The colour map of a true-colour file is not used.
    if (header.ColorMapType) {
        const s32 mapBytes = (header.ColorMapEntrySize / 8) * header.ColorMapLength;
        if (mapBytes && !file->seek(mapBytes, true))
            return false;
    }
    // Keeps the byte count in checkedImageBytes from going negative, which as an unsigned number
    // would look like a huge amount of data.
    return file->getPos() <= file->getSize();
}

bool isSupportedType(u8 type) { return type == TGA_TYPE_TRUECOLOR || type == TGA_TYPE_TRUECOLOR_RLE; }

// Says why a file is refused, under the file's name, for whoever reports it.
void refuse(io::IReadFile* file, const c8* why) { os::Printer::log(why, file->getFileName(), ELL_ERROR); }

const c8* const CUT_SHORT = "TGA pixel data cut short";

// The picture's size in bytes when the rest of the file can hold it; 0 when
// not, refused.
u32 checkedImageBytes(io::IReadFile* file, const STGAHeader& header)
{
    const u64 pixels = static_cast<u64>(header.ImageWidth) * header.ImageHeight;
    if (pixels == 0) {
        refuse(file, "TGA picture of no pixels");
        return 0;
    }
    // The limit is on the total of pixels, not on either side. The message spells out a size, so
    // it has to change together with the constant.
    if (pixels > MAX_LOADED_IMAGE_PIXELS) {
        refuse(file, "TGA picture over 4096 x 4096 pixels");
        return 0;
    }
    // Both callers have already limited the depth, so this is 2, 3 or 4.
    const u64 pixelBytes = header.PixelDepth / 8;
    const u64 available = static_cast<u64>(file->getSize() - file->getPos());
    // Run-length data: not even packets of the longest run could fill it.
    const bool fits = header.ImageType == TGA_TYPE_TRUECOLOR ? pixels * pixelBytes <= available
                                                             : pixels <= (available / (1 + pixelBytes)) * TGA_MAX_RUN;
    // With 24-bit pixels a packet takes at least 4 bytes, so 400 remaining bytes can give at most
    // 100 x 128 = 12800 pixels. A run-length picture of 200 x 100 is then refused before anything
    // is allocated for it.
    if (!fits) {
        refuse(file, CUT_SHORT);
        return 0;
    }
    return static_cast<u32>(pixels * pixelBytes);
}

// Run-length packets until the picture is full; a packet passing its end is
// cut there. Data ending early gives false.
bool decodeRLE(io::IReadFile* file, u8* out, u32 imageBytes, u32 pixelBytes)
{
    // Counts bytes but moves by whole pixels. imageBytes is a multiple of pixelBytes, so the last
    // copy ends exactly at the picture's end.
    u32 done = 0;
    while (done < imageBytes) {
        u8 packet = 0;
        if (file->read(&packet, 1) != 1)
            return false;
        // 0x83 means that the next pixel is repeated 4 times, 0x03 that 4 separate pixels follow.
        const u32 count = (packet & 0x7F) + 1u;
        if (packet & 0x80) {
            u8 pixel[4];
            if (file->read(pixel, pixelBytes) != static_cast<s32>(pixelBytes))
                return false;
            for (u32 n = 0; n < count && done < imageBytes; ++n, done += pixelBytes)
                std::memcpy(out + done, pixel, pixelBytes);
        } else {
            // Cut before reading, so the read cannot pass the end of out. A packet may cross from
            // one row into the next, as the rows are contiguous.
            u32 bytes = count * pixelBytes;
            if (bytes > imageBytes - done)
                bytes = imageBytes - done;
            if (file->read(out + done, bytes) != static_cast<s32>(bytes))
                return false;
            done += bytes;
        }
    }
    return true;
}

bool readPixels(io::IReadFile* file, const STGAHeader& header, u8* out, u32 imageBytes)
{
    if (header.ImageType == TGA_TYPE_TRUECOLOR)
        return file->read(out, imageBytes) == static_cast<s32>(imageBytes);
    return decodeRLE(file, out, imageBytes, header.PixelDepth / 8);
}

} // namespace

bool CImageLoaderTGA::isALoadableFileExtension(const c8* fileName) const
{
    return io::namesFileExtension(fileName, ".tga");
}

// Looks for the footer at the end of the file, so a TGA without one is not recognised here, though
// loadImage does not ask for it. The file is left away from its start and has to be rewound before
// loading.
bool CImageLoaderTGA::isALoadableFileFormat(io::IReadFile* file) const
{
    if (!file || file->getSize() < static_cast<s32>(TGA_FOOTER_SIZE))
        return false;
    u8 footer[TGA_FOOTER_SIZE];
    if (!file->seek(file->getSize() - static_cast<s32>(TGA_FOOTER_SIZE))
        || file->read(footer, TGA_FOOTER_SIZE) != static_cast<s32>(TGA_FOOTER_SIZE))
        return false;
    return std::memcmp(footer + 8, TGA_SIGNATURE, sizeof(TGA_SIGNATURE)) == 0;
}

// Every refusal but that of a null file is logged. The image is created only after all pixel data
// has been read, so no failure path has one to drop.
IImage* CImageLoaderTGA::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    STGAHeader header;
    if (!readHeader(file, header)) {
        refuse(file, "TGA header cut short");
        return nullptr;
    }
    if (!isSupportedType(header.ImageType)) {
        os::Printer::log("Unsupported TGA file type", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    // The depth also picks the converter further down, so the two switches must accept the same
    // depths.
    ECOLOR_FORMAT format;
    switch (header.PixelDepth) {
    case 16:
        format = ECF_A1R5G5B5;
        break;
    case 24:
        format = ECF_R8G8B8;
        break;
    case 32:
        format = ECF_A8R8G8B8;
        break;
    default:
        os::Printer::log("Unsupported TGA format", file->getFileName(), ELL_ERROR);
        return nullptr;
    }

    const u32 imageBytes = checkedImageBytes(file, header);
    if (!imageBytes)
        return nullptr;
    u8* data = new u8[imageBytes];
    if (!readPixels(file, header, data, imageBytes)) {
        refuse(file, CUT_SHORT);
        delete[] data;
        return nullptr;
    }

    // Blue, green, red, alpha in the file; red first in memory for GL.
    if (header.PixelDepth == 32)
        for (u32 i = 0; i < imageBytes; i += 4) {
            // Swaps the first and third byte and leaves green and alpha in place: 1 2 3 4 becomes
            // 3 2 1 4.
            const u8 blue = data[i];
            data[i] = data[i + 2];
            data[i + 2] = blue;
        }

    const s32 width = header.ImageWidth;
    const s32 height = header.ImageHeight;
    // Without this bit the file's first row is the bottom one, so the rows have to be turned over.
    const bool flip = (header.ImageDescriptor & TGA_DESCRIPTOR_TOP_DOWN) == 0;
    CImage* image = new CImage(format, core::dimension2d<s32>(width, height));
    void* pixels = image->lock();
    switch (header.PixelDepth) {
    case 16:
        CColorConverter::convert16BitTo16Bit(reinterpret_cast<const s16*>(data), static_cast<s16*>(pixels), width,
                                             height, 0, flip);
        break;
    case 24:
        CColorConverter::convert24BitTo24Bit(data, static_cast<u8*>(pixels), width, height, 0, flip, true);
        break;
    default:
        CColorConverter::convert32BitTo32Bit(reinterpret_cast<const s32*>(data), static_cast<s32*>(pixels), width,
                                             height, 0, flip);
        break;
    }
    image->unlock();
    delete[] data;
    return image;
}

// Gives null without a log line when the header, type or depth does not suit or the data ends
// during decoding; only checkedImageBytes reports its refusals. Pictures of 16 bits are not taken.
IImage* CImageLoaderTGA::loadImageOpt(io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    STGAHeader header;
    if (!readHeader(file, header) || !isSupportedType(header.ImageType)
        || (header.PixelDepth != 24 && header.PixelDepth != 32))
        return nullptr;
    const u32 imageBytes = checkedImageBytes(file, header);
    if (!imageBytes)
        return nullptr;

    const s32 width = header.ImageWidth;
    const s32 height = header.ImageHeight;
    CImage* image = new CImage(ECF_R8G8B8A8, core::dimension2d<s32>(width, height));
    u8* data = static_cast<u8*>(image->lock());
    // The file's pixels go to the front of the image's block and are widened there.
    if (!readPixels(file, header, data, imageBytes)) {
        image->drop();
        return nullptr;
    }

    // The loops below find pixel i at i * 4 across the whole block, which relies on the image's
    // rows having no padding.
    const u32 pixelCount = static_cast<u32>(width) * static_cast<u32>(height);
    if (header.PixelDepth == 24) {
        // From the end backwards, so no pixel is overwritten before it is read.
        for (u32 i = pixelCount; i-- > 0;) {
            // Pixel 2 is read from bytes 6 to 8 and written to 8 to 11, which leaves pixel 1 at 3
            // to 5 untouched. The channels go into locals first because the two ranges can
            // overlap.
            const u8 blue = data[i * 3];
            const u8 green = data[i * 3 + 1];
            const u8 red = data[i * 3 + 2];
            data[i * 4] = red;
            data[i * 4 + 1] = green;
            data[i * 4 + 2] = blue;
            data[i * 4 + 3] = 0xFF;
        }
    } else {
        for (u32 i = 0; i < pixelCount; ++i) {
            u32 value = io::readLE32(data + i * 4);
            value = (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
            value = (value << 8) | (value >> 24);
            std::memcpy(data + i * 4, &value, 4);
        }
    }

    if ((header.ImageDescriptor & TGA_DESCRIPTOR_TOP_DOWN) == 0) {
        const u32 pitch = image->getPitch();
        u8* row = new u8[pitch];
        // Swaps rows from both ends towards the middle: of 5 rows, 0 changes with 4 and 1 with 3,
        // while row 2 stays. A single row skips the loop.
        for (s32 top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            std::memcpy(row, data + top * pitch, pitch);
            std::memcpy(data + top * pitch, data + bottom * pitch, pitch);
            std::memcpy(data + bottom * pitch, row, pitch);
        }
        delete[] row;
    }
    image->unlock();
    return image;
}

IImageLoader* createImageLoaderTGA() { return new CImageLoaderTGA(); }

} // namespace video
} // namespace vuz
