#pragma once

// What a driver shows, written as a PNG under tests/output in the build tree
// to be looked at.

#include "TempDir.h"

#include "io/IWriteFile.h"
#include "video/CImageWriterPNG.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace test {

inline void writeScreenPicture(vuz::video::IVideoDriver* driver, const std::string& name)
{
    vuz::video::IImage* shot = driver->createScreenShot();
    ASSERT_NE(shot, nullptr);
    std::filesystem::create_directories(TempDir::outputDir());
    const std::string path = TempDir::outputDir() + "/" + name;
    vuz::io::IWriteFile* file = vuz::io::createWriteFile(path.c_str(), false);
    ASSERT_NE(file, nullptr) << path;
    vuz::video::IImageWriter* writer = vuz::video::createImageWriterPNG();
    EXPECT_TRUE(writer->writeImage(file, shot, 0)) << path;
    writer->drop();
    file->drop();
    shot->drop();
}

} // namespace test
