#pragma once

// What the font tests build on: a recording driver whose textures hold a copy
// of the image they were made from, a file system that counts the files it
// opens, and marker images drawn as text.

#include "engine/video/ImageFileFixtures.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/CFileSystem.h"
#include "video/CImage.h"
#include "video/ITexture.h"
#include "video/PixelWords.h"

#include <string>
#include <vector>

namespace test {

// A texture over its own copy of an image, so tests read back its pixels and
// the driver's colour key works on it.
class ImageTexture : public vuz::video::ITexture
{
public:
    ImageTexture(const vuz::c8* name, vuz::video::IImage* image)
        : ITexture(name), Image(new vuz::video::CImage(image, {0, 0}, image->getDimension()))
    {
    }
    ~ImageTexture() override { Image->drop(); }

    void* lock(bool) override { return Image->lock(); }
    void unlock() override {}
    const vuz::core::dimension2d<vuz::s32>& getOriginalSize() const override { return Image->getDimension(); }
    const vuz::core::dimension2d<vuz::s32>& getSize() const override { return Image->getDimension(); }
    vuz::video::E_DRIVER_TYPE getDriverType() const override { return vuz::video::EDT_NULL; }
    vuz::video::ECOLOR_FORMAT getColorFormat() const override { return Image->getColorFormat(); }
    vuz::u32 getPitch() const override { return Image->getPitch(); }
    void regenerateMipMapLevels() override {}

    vuz::video::IImage* image() const { return Image; }

private:
    vuz::video::CImage* Image;
};

// The recording driver with a file system, making image textures; it keeps
// the format of every image it makes a texture of and every texture it
// colour-keys.
class FontDriver : public RecordingVideoDriver
{
public:
    explicit FontDriver(vuz::io::IFileSystem* files = nullptr)
    {
        FileSystem = files;
        if (FileSystem)
            FileSystem->grab();
    }

    vuz::video::ITexture* createDeviceDependentTexture(vuz::video::IImage* image, const vuz::c8* name) override
    {
        TextureFormats.push_back(image->getColorFormat());
        return new ImageTexture(name, image);
    }
    using CNullDriver::makeColorKeyTexture;
    void makeColorKeyTexture(vuz::video::ITexture* texture, vuz::core::position2d<vuz::s32> pixel) const override
    {
        ColorKeyed.push_back(texture);
        CNullDriver::makeColorKeyTexture(texture, pixel);
    }

    std::vector<vuz::video::ECOLOR_FORMAT> TextureFormats;
    mutable std::vector<const vuz::video::ITexture*> ColorKeyed;
};

class CountingFileSystem : public vuz::io::CFileSystem
{
public:
    vuz::io::IReadFile* createAndOpenFile(const vuz::c8* name) override
    {
        ++Opens;
        return CFileSystem::createAndOpenFile(name);
    }
    int Opens = 0;
};

// A marker image as text, one character a pixel: 'U' upper-left marker, 'u'
// the same colour without alpha, 'L' lower-right marker, '.' background,
// '#' white ink. Pixel (1, 0) is the lower-right sample, (2, 0) the
// background sample.
typedef std::vector<std::string> MarkerRows;

// As 0xAARRGGBB.
inline vuz::u32 markerColour(char c)
{
    switch (c) {
    case 'U':
        return 0xFFFF0000;
    case 'u':
        return 0x00FF0000;
    case 'L':
        return 0xFF00FF00;
    case '.':
        return 0xFF0000FF;
    default:
        return 0xFFFFFFFF;
    }
}

// The pixels in the format, rows top first and back to back, then pad bytes
// of 0xEE after each row.
inline imagefile::Bytes markerPixels(vuz::video::ECOLOR_FORMAT format, const MarkerRows& rows, vuz::u32 pad = 0)
{
    imagefile::ByteWriter w;
    for (const std::string& row : rows) {
        for (char c : row) {
            const vuz::u32 argb = markerColour(c);
            switch (format) {
            case vuz::video::ECF_A1R5G5B5:
                w.u16v(vuz::video::A8R8G8B8toA1R5G5B5(argb));
                break;
            case vuz::video::ECF_R5G6B5:
                w.u16v((argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | (argb >> 3 & 0x001F));
                break;
            case vuz::video::ECF_R8G8B8:
                w.u8v(argb >> 16 & 0xFF).u8v(argb >> 8 & 0xFF).u8v(argb & 0xFF);
                break;
            default:
                w.u32v(argb);
                break;
            }
        }
        for (vuz::u32 i = 0; i < pad; ++i)
            w.u8v(0xEE);
    }
    return w.get();
}

inline vuz::video::CImage* markerImage(vuz::video::ECOLOR_FORMAT format, const MarkerRows& rows)
{
    return imagefile::imageWith(format, static_cast<vuz::s32>(rows[0].size()), static_cast<vuz::s32>(rows.size()),
                                markerPixels(format, rows));
}

// A 16-bit TGA with its rows top first, found by its footer.
inline imagefile::Bytes markerTga16(const MarkerRows& rows)
{
    return imagefile::makeTga(imagefile::tga(2, static_cast<vuz::u16>(rows[0].size()),
                                             static_cast<vuz::u16>(rows.size()), 16,
                                             markerPixels(vuz::video::ECF_A1R5G5B5, rows), 0x20, true));
}

// A 24-bit BMP: rows bottom first, blue green red, each padded to 4 bytes.
inline imagefile::Bytes markerBmp24(const MarkerRows& rows)
{
    imagefile::BmpFile bmp;
    bmp.width = static_cast<vuz::s32>(rows[0].size());
    bmp.height = static_cast<vuz::s32>(rows.size());
    imagefile::ByteWriter w;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        for (char c : *row) {
            const vuz::u32 argb = markerColour(c);
            w.u8v(argb & 0xFF).u8v(argb >> 8 & 0xFF).u8v(argb >> 16 & 0xFF);
        }
        for (size_t i = row->size() * 3; i % 4 != 0; ++i)
            w.u8v(0);
    }
    bmp.data = w.get();
    return imagefile::makeBmp(bmp);
}

} // namespace test
