#include "app/ScreenShot.h"

#include "io/IWriteFile.h"
#include "video/CImageWriterPNG.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

bool WriteScreenShot(vuz::video::IVideoDriver* driver, const std::string& path, std::string& error)
{
    vuz::video::IImage* shot = driver ? driver->createScreenShot() : nullptr;
    if (!shot) {
        error = "the driver gave no picture";
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    vuz::io::IWriteFile* file = vuz::io::createWriteFile(path.c_str(), false);
    const int openError = errno;
    vuz::video::IImageWriter* writer = vuz::video::createImageWriterPNG();
    const bool written = file && writer->writeImage(file, shot, 0);
    writer->drop();
    if (file)
        file->drop();
    shot->drop();
    if (!written)
        error = "cannot write " + path + (file ? "" : std::string(": ") + std::strerror(openError));
    return written;
}
