// Native texture files: "BTEX", "pvr\0", then a PVR version 2 image whose
// levels go to GL straight from the file's bytes.

#include "core/os.h"
#include "core/vuzAlloc.h"
#include "io/IReadFile.h"
#include "io/LittleEndian.h"
#include "io/ReadableFile.h"
#include "video/CCommonGLDriver.h"
#include "video/CCommonGLTexture.h"
#include "video/GLCallCounter.h"
#include "video/IImageLoader.h"
#include "video/PVRTCDecoder.h"

#include <cstring>
#include <string>

namespace vuz {
namespace video {

namespace {

// Levels start at this offset in the buffer. The first word of the header has to hold the same
// number, or the file is refused.
const u32 PVR_HEADER_SIZE = 52;
// The largest file read: the levels of the largest picture the engine loads
// at the widest pixel a header may claim (64 bits), and room for the smaller
// levels (a third more). The rest of a larger file is not read to be refused.
const u64 MOST_LEVEL_BYTES = u64(MAX_LOADED_IMAGE_PIXELS) * 8 * 2;
// Values from the GL_IMG_texture_compression_pvrtc extension, defined here so that the code does
// not depend on the GL headers having them.
const GLenum GL_COMPRESSED_RGB_PVRTC_4BPP = 0x8C00;
const GLenum GL_COMPRESSED_RGB_PVRTC_2BPP = 0x8C01;
const GLenum GL_COMPRESSED_RGBA_PVRTC_4BPP = 0x8C02;
const GLenum GL_COMPRESSED_RGBA_PVRTC_2BPP = 0x8C03;

// One row ties the type byte of the header to what GL has to be told and to the block geometry.
// Uncompressed types count as 1x1 blocks, so one size formula serves both kinds.
struct SPixelTypeInfo
{
    u32 type;
    GLenum format;
    GLenum pixelType; // 0: compressed
    // Also tells the two PVRTC rates apart: a width of 8 means two bits per pixel.
    u32 blockW;
    u32 blockH;
    // The fewest blocks per direction that a level is stored with. PVRTC uses 2, so even its 1x1
    // level takes four blocks.
    u32 minBlocks;
    u32 bits; // what GL reads per pixel
};

// A type without a row leaves info null in the loader, which refuses the file.
const SPixelTypeInfo PixelTypes[] = {
    {0x01, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 1, 1, 1, 16},
    {0x10, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 1, 1, 1, 16},
    {0x11, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 1, 1, 1, 16},
    {0x12, GL_RGBA, GL_UNSIGNED_BYTE, 1, 1, 1, 32},
    {0x13, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 1, 1, 1, 16},
    {0x15, GL_RGB, GL_UNSIGNED_BYTE, 1, 1, 1, 24},
    {0x16, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1, 1, 1, 8},
    {0x17, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 1, 1, 1, 16},
    {0x18, GL_COMPRESSED_RGB_PVRTC_2BPP, 0, 8, 4, 2, 2},
    {0x19, GL_COMPRESSED_RGB_PVRTC_4BPP, 0, 4, 4, 2, 4},
};

// glGetString gives null when no context is current; that counts as no support.
bool glHasPVRTC()
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_IMG_texture_compression_pvrtc");
}

} // namespace

// Reads the rest of the file, checks the header, uploads the levels and returns the GL name, or 0
// on failure. It never seeks, so the caller must already have read prefixLength bytes. On success
// the new texture stays bound. The reference arguments may already have changed when 0 is
// returned, so only the result tells whether they count.
GLuint loadPVRTexture(io::IReadFile* file, core::dimension2d<s32>& size, s32& internalFormat, u32& pixelFormat,
                      u32& pixelType, u32& levelCount, CCommonGLDriver* driver, u32 prefixLength)
{
    if (!file || file->getSize() < 0 || static_cast<u32>(file->getSize()) < prefixLength)
        return 0;
    const u32 n = static_cast<u32>(file->getSize()) - prefixLength;
    if (n < PVR_HEADER_SIZE)
        return 0;
    // Done before the allocation, so an oversized file costs no memory. The subtraction cannot
    // wrap, because n was found to be at least the header size.
    if (n - PVR_HEADER_SIZE > MOST_LEVEL_BYTES) {
        const std::string why =
            io::describeTooLarge(n, PVR_HEADER_SIZE + MOST_LEVEL_BYTES, "a native texture holds");
        os::Printer::log(why.c_str(), file->getFileName(), ELL_ERROR);
        return 0;
    }
    u8* bytes = static_cast<u8*>(VuzAlloc(n, EMH_DEFAULT));
    if (!bytes)
        return 0;
    if (file->read(bytes, n) != static_cast<s32>(n)) {
        VuzFree(bytes);
        return 0;
    }

    const u32 height = io::readLE32(bytes + 4);
    const u32 width = io::readLE32(bytes + 8);
    // Counts the levels below the base one, hence the + 1 for levelCount and the <= in the upload
    // loop.
    const u32 mipCount = io::readLE32(bytes + 12);
    const u32 flags = io::readLE32(bytes + 16);
    const u32 dataSize = io::readLE32(bytes + 20);
    const u32 bitCount = io::readLE32(bytes + 24);
    const SPixelTypeInfo* info = nullptr;
    for (const SPixelTypeInfo& entry : PixelTypes) {
        if (entry.type == (flags & 0xFF))
            info = &entry;
    }
    // Sizes beyond what GL takes would overflow the level arithmetic, and a
    // bit count below the type's would let GL read past the levels.
    if (io::readLE32(bytes) != PVR_HEADER_SIZE || std::memcmp(bytes + 44, "PVR!", 4) != 0
        || dataSize != n - PVR_HEADER_SIZE || !info || width == 0 || height == 0 || width > 0x10000
        || height > 0x10000 || bitCount > 64 || bitCount < info->bits) {
        VuzFree(bytes);
        return 0;
    }

    levelCount = mipCount + 1;
    pixelType = GL_UNSIGNED_BYTE;
    const bool compressed = info->pixelType == 0;
    GLenum format = info->format;
    // For compressed types, bit 0x8000 of the flags picks the RGBA variant at the same bit rate;
    // the table itself lists only the RGB ones.
    if (compressed && (flags & 0x8000))
        format = format == GL_COMPRESSED_RGB_PVRTC_2BPP ? GL_COMPRESSED_RGBA_PVRTC_2BPP : GL_COMPRESSED_RGBA_PVRTC_4BPP;
    internalFormat = static_cast<s32>(format);
    pixelFormat = format;
    if (!compressed)
        pixelType = info->pixelType;

    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) {
        VuzFree(bytes);
        return 0;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    ++glCallCounter().textureBinds;
    // An error found here skips the loop and ends in the clean-up below. Without a driver, GL
    // errors are not looked at.
    bool failed = driver && driver->testGLError();

    GLint alignment = 4;
    // Rows in the file are packed tightly. At an alignment of 4, GL would take a row of three
    // 24-bit pixels as 12 bytes instead of 9 and skew the picture.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    if (alignment != 1)
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const bool softwarePVRTC = compressed && !glHasPVRTC();
    const bool twoBits = info->blockW == 8;
    size = core::dimension2d<s32>(static_cast<s32>(width), static_cast<s32>(height));
    u32 w = width;
    u32 h = height;
    u64 offset = PVR_HEADER_SIZE;
    for (u32 level = 0; !failed && level <= mipCount; ++level) {
        u64 bx = w / info->blockW;
        u64 by = h / info->blockH;
        if (bx < info->minBlocks)
            bx = info->minBlocks;
        if (by < info->minBlocks)
            by = info->minBlocks;
        // A 256x256 level at 4 bits is 64x64 blocks: 4 * 4 * 4 * 64 * 64 / 8 = 32768 bytes. At 2x2
        // pixels the division gives 0 blocks, the minimum raises it to 2x2, and the level takes 32
        // bytes. The sum is done in 64 bits because 65536x65536 pixels would overflow 32.
        const u64 levelSize = u64(bitCount) * info->blockW * info->blockH * bx * by / 8;
        // Also what stops a header that claims more levels than the file holds.
        if (offset + levelSize > n) {
            failed = true;
            break;
        }
        const u8* data = bytes + offset;
        if (softwarePVRTC) {
            // Blocks too short for the decoder would be read past their end.
            if (levelSize < getPVRTCLevelSize(w, h, twoBits)) {
                failed = true;
                break;
            }
            u8* rgba = static_cast<u8*>(VuzAlloc(size_t(w) * h * 4, EMH_DEFAULT));
            const bool decoded = decodePVRTC(data, w, h, twoBits, rgba);
            if (decoded)
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            VuzFree(rgba);
            if (!decoded) {
                failed = true;
                break;
            }
        } else if (compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, level, format, w, h, 0, static_cast<GLsizei>(levelSize), data);
        } else {
            // GL ES 1 wants the internal format and the pixel format to be the same, so format is
            // passed twice.
            glTexImage2D(GL_TEXTURE_2D, level, format, w, h, 0, format, info->pixelType, data);
        }
        if (driver && driver->testGLError()) {
            if (compressed && w != h)
                os::Printer::log("glCompressedTexImage2D failed possibly because the texture is not square",
                                 ELL_ERROR);
            failed = true;
            break;
        }
        // Each side halves, rounding down, and stops at 1: 5x2 becomes 2x1, then 1x1.
        w = w / 2 > 1 ? w / 2 : 1;
        h = h / 2 > 1 ? h / 2 : 1;
        offset += levelSize;
    }

    if (alignment != 1)
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    // The name must not leak or stay bound, and callers see an empty size along with the 0.
    if (failed) {
        size = core::dimension2d<s32>(0, 0);
        glDeleteTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, 0);
        name = 0;
    }
    VuzFree(bytes);
    return name;
}

// Loads a native file. The backup comes first so that it is destroyed last, after the binds made
// while loading. A null file or a wrong prefix skips the load.
CCommonGLTexture::CCommonGLTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver)
    : IGLTexture(name), Driver(driver)
{
    CCommonGLTextureStateBackup backup(Driver);
    setMinFilter(ETFILTER_NEAREST);
    setMagFilter(ETFILTER_NEAREST);
    setWrapU(ETWRAP_REPEAT);
    setWrapV(ETWRAP_REPEAT);
    if (Driver && Driver->getOption(OPTION_TEXTURE_MIPMAPS))
        Flags |= ETF_HAS_MIPMAPS;

    if (file) {
        u8 prefix[8] = {};
        if (file->read(prefix, 8) == 8 && std::memcmp(prefix, "BTEX", 4) == 0
            && std::memcmp(prefix + 4, "pvr\0", 4) == 0) {
            // The loader's reference types differ from the members' types, so the values travel
            // through locals. They start from the members, so a file refused early leaves the
            // formats as they were.
            u32 levelCount = 0;
            s32 internalFormat = static_cast<s32>(InternalFormat);
            u32 pixelFormat = PixelFormat;
            u32 pixelType = PixelType;
            TextureName = loadPVRTexture(file, ImageSize, internalFormat, pixelFormat, pixelType, levelCount,
                                         Driver, 8);
            InternalFormat = static_cast<GLenum>(internalFormat);
            PixelFormat = pixelFormat;
            PixelType = pixelType;
            // A mipmap filter on a texture with only its base level would make it incomplete, and
            // GL would then draw as if it had no texture.
            if (levelCount <= 1)
                Flags &= ~static_cast<u32>(ETF_HAS_MIPMAPS);
        }
    }

    if (isValid()) {
        enterCensus(ImageSize);
        setMagFilter(ETFILTER_LINEAR);
        setMinFilter((Flags & ETF_HAS_MIPMAPS) ? ETFILTER_LINEAR_MIPMAP_NEAREST : ETFILTER_NEAREST);
    }
}

} // namespace video
} // namespace vuz
