/*
 * Creates GL textures from images or as empty render targets, updates them through lock and
 * unlock, and keeps the global texture census in step. An image is grabbed or scaled to a size GL
 * takes, its colour format is mapped to GL enums, and a converted copy is uploaded; the
 * constructor then drops the image. A later lock makes a new Image, which stays until destruction
 * and is uploaded by unlock. Binds here go straight to GL past the driver's record, so the
 * constructors that make GL objects hold a state backup that puts the driver's texture back.
 */
#include "video/CCommonGLTexture.h"

#include "video/CColorConverter.h"

#include "core/os.h"
#include "core/vuzAlloc.h"
#include "video/CCommonGLDriver.h"
#include "video/CImage.h"
#include "video/CProcessBufferHeap.h"
#include "video/GLCallCounter.h"
#include "video/GLTextureCensus.h"
#include "video/GLTextureParameters.h"
#include "video/PixelWords.h"

#include <cstdio>
#include <cstring>

namespace vuz {
namespace video {

namespace {

// Rounds up and keeps exact powers: 100 gives 128, 128 stays 128, and 0 gives 1. The largest power
// an s32 can hold is 2^30, so value must not be above it.
s32 nextPowerOfTwo(s32 value)
{
    s32 result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

// Counts the bind but does not tell the driver, whose record of the bound texture may then differ
// from GL's.
void bindTexture(GLuint name)
{
    glBindTexture(GL_TEXTURE_2D, name);
    ++glCallCounter().textureBinds;
}

// The engine keeps 1-5-5-5 pixels with alpha on top; GL's 5-5-5-1 wants it in
// bit 0. Uploading them unturned makes every pixel with an odd blue transparent
// and shifts the colours.
void turnToGL5551(ECOLOR_FORMAT format, u8* pixels, u32 count)
{
    if (format != ECF_A1R5G5B5)
        return;
    for (u32 i = 0; i < count; ++i) {
        const u16 c = loadPixel16(pixels + i * 2);
        // Moves the colour up one bit and brings alpha round to bit 0; the cast cuts off the old
        // alpha. 0x8001, opaque with blue 1, becomes 0x0003.
        storePixel16(pixels + i * 2, static_cast<u16>((c << 1) | (c >> 15)));
    }
}

} // namespace

// Takes the active unit from GL but the texture from the driver, because that record is what has
// to be right again afterwards. Meant to live on the stack around direct binds.
CCommonGLTextureStateBackup::CCommonGLTextureStateBackup(CCommonGLDriver* driver)
    : Driver(driver), Unit(0), Texture(nullptr)
{
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    Unit = static_cast<u32>(active - GL_TEXTURE0);
    Texture = Driver ? Driver->getCurrentTexture(Unit) : nullptr;
}

CCommonGLTextureStateBackup::~CCommonGLTextureStateBackup()
{
    if (!Driver)
        return;
    // Going through null makes the second call a real change. Otherwise the driver could take it
    // for a repeat of the texture it already has on record and leave GL with the wrong one.
    Driver->setTexture(Unit, nullptr);
    Driver->setTexture(Unit, Texture);
}

// Uploads the image once and keeps no copy. If getImageData refuses the image, Image stays null
// and no GL name is made.
CCommonGLTexture::CCommonGLTexture(IImage* image, const c8* name, CCommonGLDriver* driver)
    : IGLTexture(name), Driver(driver)
{
    CCommonGLTextureStateBackup backup(Driver);
    getImageData(image);
    // Has to come before copyTexture, which reads the flag to decide on mipmaps and filters.
    if (Driver && Driver->getOption(OPTION_TEXTURE_MIPMAPS))
        Flags |= ETF_HAS_MIPMAPS;
    if (Image) {
        glGenTextures(1, &TextureName);
        copyTexture(true);
        // Counts the uploaded size, which can be larger than ImageSize: a 100x60 picture may have
        // gone to GL as 128x64. It follows copyTexture because that sets the formats the byte
        // count needs.
        enterCensus(Image->getDimension());
        Image->drop();
        Image = nullptr;
    }
}

// Makes an empty colour texture for unbindRTT to copy the frame into. The last two parameters are
// ignored.
CCommonGLTexture::CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver,
                                   bool depth, bool, bool)
    : IGLTexture(name), ImageSize(size), Driver(driver), RTTDepthRequested(depth)
{
    CCommonGLTextureStateBackup backup(Driver);
    Flags |= ETF_RENDER_TARGET;
    if (RTTDepthRequested) {
        glGenTextures(1, &RTTDepthName);
        bindTexture(RTTDepthName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glCallCounter().texParameters += 4;
    }
    setWrapU(ETWRAP_CLAMP);
    setWrapV(ETWRAP_CLAMP);
    glGenTextures(1, &TextureName);
    bindTexture(TextureName);
    // Null data reserves the storage and leaves its contents undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, ImageSize.Width, ImageSize.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    setMinFilter(ETFILTER_NEAREST);
    setMagFilter(ETFILTER_LINEAR);
    // GL's default minification filter needs mipmaps, and with only level 0 the texture would be
    // incomplete. The setters above record the filters in the object; these calls send them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glCallCounter().texParameters += 2;
    enterCensus(ImageSize);

    // checkFBOStatus returns false on each call, so this branch runs for each render target. It
    // gives up the depth texture but leaves TextureName alone, so the object still works as a copy
    // target.
    if (!checkFBOStatus()) {
        std::printf("FBO=%u, Color=%u, Depth=%u, Stencil=%u\n", FrameBufferName, TextureName, RTTDepthName,
                    RTTStencilName);
        if (RTTDepthRequested && RTTDepthName)
            glDeleteTextures(1, &RTTDepthName);
        FrameBufferName = 0;
        // Cleared after the deletion so that the destructor does not delete the same name again.
        RTTDepthName = 0;
        RTTStencilName = 0;
    }
}

CCommonGLTexture::CCommonGLTexture(const c8* name, CCommonGLDriver* driver) : IGLTexture(name), Driver(driver) {}

CCommonGLTexture::~CCommonGLTexture()
{
    // The driver must not keep a texture that no longer exists as bound.
    if (Driver) {
        for (u32 unit = 0; unit < 4; ++unit) {
            if (Driver->getCurrentTexture(unit) == this)
                Driver->setTexture(unit, nullptr);
        }
    }
    if (TextureName)
        glDeleteTextures(1, &TextureName);
    // Takes off the amount that was added on entry instead of working it out anew, since the
    // formats may have changed in between.
    if (Counted) {
        --glTextureCensus().textures;
        glTextureCensus().bytes -= CountedBytes;
    }
    if (DepthTextureName)
        glDeleteTextures(1, &DepthTextureName);
    if (RTTDepthName)
        glDeleteTextures(1, &RTTDepthName);
    // Still set if the texture was ever locked, because unlock keeps the image.
    if (Image)
        Image->drop();
}

// Counts a texture once, and only if it has a GL name. PixelFormat and PixelType must already be
// final. Only the base level counts: 256x256 at 4 bytes per pixel adds 262144, with or without
// mipmaps.
void CCommonGLTexture::enterCensus(const core::dimension2d<s32>& uploaded)
{
    if (!TextureName || Counted)
        return;
    Counted = true;
    CountedBytes = static_cast<u64>(uploaded.Width) * static_cast<u64>(uploaded.Height)
        * glBytesPerPixel(PixelFormat, PixelType);
    ++glTextureCensus().textures;
    glTextureCensus().bytes += CountedBytes;
}

const core::dimension2d<s32>& CCommonGLTexture::getSize() const
{
    return Image ? Image->getDimension() : ImageSize;
}

u32 CCommonGLTexture::getPitch() const { return Image ? Image->getPitch() : 0; }

// Leaves Image holding one reference, by grab when the size fits or by new when it was scaled, so
// a single drop is right in both cases. On a null or empty image it stays unset. ImageSize keeps
// the original size even when the upload is larger.
void CCommonGLTexture::getImageData(IImage* image)
{
    if (!image) {
        os::Printer::log("No image for OpenGL texture.", ELL_ERROR);
        return;
    }
    ImageSize = image->getDimension();
    if (ImageSize.Width == 0 || ImageSize.Height == 0) {
        os::Printer::log("Invalid size of image for OpenGL Texture.", ELL_ERROR);
        return;
    }
    core::dimension2d<s32> target = ImageSize;
    // Without a driver to ask, powers of two are assumed to be needed.
    if (!Driver || !Driver->queryFeature(EVDF_TEXTURE_NPOT)) {
        target.Width = nextPowerOfTwo(target.Width);
        target.Height = nextPowerOfTwo(target.Height);
    }
    if (target == ImageSize) {
        image->grab();
        Image = image;
    } else {
        Image = new CImage(image->getColorFormat(), target);
        image->copyToScaling(Image);
    }
}

// Needs a non-null Image. Internal and pixel format are set alike, as GL ES 1 wants. An unknown
// format is logged and leaves the earlier values in place.
void CCommonGLTexture::processColorFormat()
{
    switch (Image->getColorFormat()) {
    case ECF_A1R5G5B5:
        InternalFormat = GL_RGBA;
        PixelFormat = GL_RGBA;
        PixelType = GL_UNSIGNED_SHORT_5_5_5_1;
        break;
    case ECF_R5G6B5:
        InternalFormat = GL_RGB;
        PixelFormat = GL_RGB;
        PixelType = GL_UNSIGNED_SHORT_5_6_5;
        break;
    case ECF_R8G8B8:
        InternalFormat = GL_RGB;
        PixelFormat = GL_RGB;
        PixelType = GL_UNSIGNED_BYTE;
        break;
    case ECF_A8R8G8B8:
        InternalFormat = GL_RGBA;
        PixelFormat = GL_RGBA;
        PixelType = GL_UNSIGNED_BYTE;
        break;
    case ECF_A8:
        // PixelType is not touched in this case and keeps the value it had.
        InternalFormat = GL_ALPHA;
        PixelFormat = GL_ALPHA;
        break;
    default:
        os::Printer::log("Unsupported texture format", ELL_ERROR);
        break;
    }
}

// With newTexture set, it defines the storage, mipmaps and filters; otherwise it overwrites level
// 0 in place, which requires storage of the same size. The bind comes first because the GL calls
// below act on the bound texture.
void CCommonGLTexture::copyTexture(bool newTexture)
{
    bindTexture(TextureName);
    if (!Image) {
        os::Printer::log("No image for OpenGL texture to upload", ELL_ERROR);
        return;
    }
    // Must come before regenerateMipMapLevels, which uploads with the formats chosen here.
    processColorFormat();

    if (newTexture) {
        if ((Flags & ETF_HAS_MIPMAPS) && Driver && Driver->queryFeature(EVDF_MIP_MAP_AUTO_UPDATE)) {
            // Set before level 0 is sent, because GL builds the smaller levels when level 0
            // changes.
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
            ++glCallCounter().texParameters;
            HardwareMipMaps = true;
        } else {
            HardwareMipMaps = false;
            regenerateMipMapLevels();
        }
        setMinFilter((Flags & ETF_HAS_MIPMAPS) ? ETFILTER_LINEAR_MIPMAP_NEAREST : ETFILTER_NEAREST);
        setMagFilter(ETFILTER_LINEAR);
    }

    const core::dimension2d<s32>& size = Image->getDimension();
    const u8* source = static_cast<const u8*>(Image->lock());
    const u32 bytes = static_cast<u32>(size.Width) * static_cast<u32>(size.Height) * Image->getBytesPerPixel();
    // Rounds up to a multiple of 4 that is above bytes: 10 gives 12, and 12 gives 16. Working on a
    // copy matters because the 5-5-5-1 turn below is done in place, and Image may be the caller's
    // own picture.
    u8* buffer = static_cast<u8*>(VuzAlloc((bytes & ~3u) + 4, EMH_DEFAULT));
    if (source)
        std::memcpy(buffer, source, bytes);
    turnToGL5551(Image->getColorFormat(), buffer, static_cast<u32>(size.Width) * static_cast<u32>(size.Height));
    // Rows of 1- and 3-byte pixels are packed tightly in the image.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (newTexture)
        glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat, size.Width, size.Height, 0, PixelFormat, PixelType, buffer);
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.Width, size.Height, PixelFormat, PixelType, buffer);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    VuzFree(buffer);
    Image->unlock();
}

// Uploads levels 1 and up from Image; an 8x2 picture gives 4x1, 2x1 and 1x1. It does not bind, so
// the texture must already be bound and its formats set. Nothing happens when GL makes the levels
// itself or mipmaps are off.
void CCommonGLTexture::regenerateMipMapLevels()
{
    if (HardwareMipMaps || !(Flags & ETF_HAS_MIPMAPS) || !Image)
        return;
    core::dimension2d<s32> size = Image->getDimension();
    // The loop below halves before it tests, so a 1x1 picture would get a level too many.
    if (size.Width <= 1 && size.Height <= 1)
        return;

    // Sized for the full picture, and reused for each level since they are all smaller.
    u8* buffer = static_cast<u8*>(VuzAlloc(Image->getImageDataSizeInBytes(), EMH_DEFAULT));
    if (!buffer)
        return;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    s32 level = 0;
    do {
        if (size.Width > 1)
            size.Width /= 2;
        if (size.Height > 1)
            size.Height /= 2;
        ++level;
        // Each level is scaled from the full picture, not from the one before, so rounding does
        // not build up and the turned pixels in buffer are never scaled again.
        Image->copyToScaling(buffer, size.Width, size.Height, Image->getColorFormat(), 0);
        turnToGL5551(Image->getColorFormat(), buffer, static_cast<u32>(size.Width) * static_cast<u32>(size.Height));
        glTexImage2D(GL_TEXTURE_2D, level, InternalFormat, size.Width, size.Height, 0, PixelFormat, PixelType,
                     buffer);
    } while (size.Width != 1 || size.Height != 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    VuzFree(buffer);
    Image->unlock();
}

void CCommonGLTexture::updateParameters() { sendChangedTextureParameters(*this); }

// Hands out the pixels of Image, which is created here if needed and not filled from the GL
// texture. A read-only request sticks until unlock, even if a writable one follows it.
void* CCommonGLTexture::lock(bool readOnly)
{
    ReadOnlyLock = ReadOnlyLock || readOnly;
    if (!Image)
        Image = new CImage(PixelFormat == GL_ALPHA ? ECF_A8 : ECF_A8R8G8B8, ImageSize);

    if (Flags & ETF_RENDER_TARGET) {
        u8* pixels = static_cast<u8*>(Image->lock());
        if (!pixels)
            return nullptr;
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        bindTexture(TextureName);
        const u32 pitch = Image->getPitch();
        const s32 height = Image->getDimension().Height;
        // GL counts rows from the bottom and images from the top, so a render target's rows are
        // turned over in place.
        CColorConverter::flipRows(pixels, pitch, height);
        Image->unlock();
        bindTexture(static_cast<GLuint>(previous));
    }
    return Image->lock();
}

// Ends a lock and, unless it was read-only, sends the whole picture to level 0 of the existing
// storage. Image is kept for the next lock.
void CCommonGLTexture::unlock()
{
    if (!Image)
        return;
    Image->unlock();
    if (!ReadOnlyLock)
        copyTexture(false);
    ReadOnlyLock = false;
}

void CCommonGLTexture::setIsRenderTarget(bool on)
{
    if (on)
        Flags |= ETF_RENDER_TARGET;
    else
        Flags &= ~static_cast<u32>(ETF_RENDER_TARGET);
}

// Only sets the viewport: drawing still goes to the current frame buffer, and unbindRTT has to
// follow to bring the result into the texture.
void CCommonGLTexture::bindRTT()
{
    const core::dimension2d<s32>& size = getSize();
    glViewport(0, 0, size.Width, size.Height);
    ++glCallCounter().viewports;
}

void CCommonGLTexture::unbindRTT()
{
    if (isFrameBufferObject())
        return;
    const core::dimension2d<s32>& size = getSize();
    bindTexture(TextureName);
    // Copies from the lower left corner, where bindRTT put the viewport, and so must run before
    // anything else draws there. GL_RGB redefines level 0 without alpha.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, size.Width, size.Height, 0);
}

// Redefines level 0 from a part of the frame buffer. GL takes the corner as lower left, and the
// size is the difference of the corners: (10,20) to (110,70) copies 100x50 pixels.
void CCommonGLTexture::copyPixelsFromColorBuffer(const core::rect<s32>& rect)
{
    bindTexture(TextureName);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, InternalFormat, rect.UpperLeftCorner.X, rect.UpperLeftCorner.Y,
                     rect.LowerRightCorner.X - rect.UpperLeftCorner.X,
                     rect.LowerRightCorner.Y - rect.UpperLeftCorner.Y, 0);
}

// Picks by bit depth first and removes alpha afterwards. R5G6B5 without the 32-bit option becomes
// A1R5G5B5, and goes back to R5G6B5 only if alpha is unwanted. R8G8B8 likewise widens to A8R8G8B8
// first.
ECOLOR_FORMAT CCommonGLTexture::getBestColorFormat(ECOLOR_FORMAT format) const
{
    ECOLOR_FORMAT result = ECF_A8R8G8B8;
    const bool has32 = Driver && Driver->getOption(OPTION_TEXTURE_32_BIT);
    const bool has16 = Driver && Driver->getOption(OPTION_TEXTURE_16_BIT | OPTION_TEXTURE_FAST);
    switch (format) {
    case ECF_A1R5G5B5:
    case ECF_R5G6B5:
        result = has32 ? ECF_A8R8G8B8 : ECF_A1R5G5B5;
        break;
    case ECF_R8G8B8:
    case ECF_A8R8G8B8:
        result = has16 ? ECF_A1R5G5B5 : ECF_A8R8G8B8;
        break;
    case ECF_A8:
        result = ECF_A8;
        break;
    default:
        result = ECF_A8R8G8B8;
        break;
    }
    // A8 passes through unchanged, since it has no counterpart without alpha.
    if (Driver && Driver->getOption(OPTION_TEXTURE_NO_ALPHA)) {
        if (result == ECF_A1R5G5B5)
            result = ECF_R5G6B5;
        else if (result == ECF_A8R8G8B8)
            result = ECF_R8G8B8;
    }
    return result;
}

bool CCommonGLTexture::checkFBOStatus()
{
    // No frame buffers are made: a render target is only a copy target.
    os::Printer::log("FBO error", ELL_ERROR);
    return false;
}

} // namespace video
} // namespace vuz
