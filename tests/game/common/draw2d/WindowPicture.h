#pragma once

// Keeps what the GL window shows as a PNG in the tests' output folder, to be
// looked at.

#include "TempDir.h"
#include "engine/video/GLPixels.h"
#include "engine/video/ImageFileFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {

inline void keepWindowPicture(const std::string& name, int width = 320, int height = 480)
{
    std::vector<Pixel> pixels(static_cast<size_t>(width * height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    imagefile::PngFile png;
    png.width = width;
    png.height = height;
    // GL's rows run up from the bottom.
    for (int y = height - 1; y >= 0; --y) {
        imagefile::Bytes row;
        for (int x = 0; x < width; ++x) {
            const Pixel& p = pixels[static_cast<size_t>(y * width + x)];
            row.insert(row.end(), {p.r, p.g, p.b});
        }
        png.rows.push_back(row);
    }
    const imagefile::Bytes file = imagefile::makePng(png);
    ASSERT_FALSE(file.empty());
    std::filesystem::create_directories(TempDir::outputDir());
    std::ofstream out(TempDir::outputDir() + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    EXPECT_TRUE(out.good()) << name;
}

} // namespace test
