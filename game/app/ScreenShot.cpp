/*
 * Saves the frame a video driver has drawn as a PNG file, first turning it a quarter turn when
 * asked.
 */
#include "app/ScreenShot.h"

#include "io/IWriteFile.h"
#include "video/CImage.h"
#include "video/CImageWriterPNG.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The window's first row is the game's left edge and its last column the
// game's top.
vuz::video::IImage* turnedToLandscape(vuz::video::IImage* window)
{
    const vuz::core::dimension2d<vuz::s32> size = window->getDimension();
    // Width and height swap: a 320 by 480 window gives a 480 by 320 picture, whose pixel (0, 0)
    // comes from window pixel (319, 0).
    auto* picture = new vuz::video::CImage(window->getColorFormat(),
                                           vuz::core::dimension2d<vuz::s32>(size.Height, size.Width));
    for (vuz::s32 y = 0; y < size.Width; ++y)
        for (vuz::s32 x = 0; x < size.Height; ++x)
            picture->setPixel(static_cast<vuz::u32>(x), static_cast<vuz::u32>(y),
                              window->getPixel(static_cast<vuz::u32>(size.Width - 1 - y), static_cast<vuz::u32>(x)));
    return picture;
}

} // namespace

bool WriteScreenShot(vuz::video::IVideoDriver* driver, const std::string& path, std::string& error, bool landscape)
{
    vuz::video::IImage* shot = driver ? driver->createScreenShot() : nullptr;
    if (!shot) {
        error = "the driver gave no picture";
        return false;
    }
    if (landscape) {
        vuz::video::IImage* turned = turnedToLandscape(shot);
        // The turned picture holds its own copy of the pixels, so the driver's image can go first.
        shot->drop();
        shot = turned;
    }
    std::error_code ignored;
    // A failure here is not reported by itself; it shows when the file cannot be opened.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    vuz::io::IWriteFile* file = vuz::io::createWriteFile(path.c_str(), false);
    // Kept at once, because the calls that follow may change errno.
    const int openError = errno;
    vuz::video::IImageWriter* writer = vuz::video::createImageWriterPNG();
    // The flush is part of the test, so data that fails to leave the buffer counts as not written.
    const bool written = file && writer->writeImage(file, shot, 0) && file->flush();
    writer->drop();
    if (file)
        file->drop();
    shot->drop();
    if (!written)
        error = "cannot write " + path + (file ? "" : std::string(": ") + std::strerror(openError));
    return written;
}
