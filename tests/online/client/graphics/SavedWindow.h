#pragma once

// Saving the 320 x 480 portrait window the client draws on as a PNG picture,
// top row first.

#include "contentgen/PngFile.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {

const int kWindowWidth = 320;
const int kWindowHeight = 480;

// The window's pixels as GL reads them: RGBA, rows from the bottom.
inline std::vector<std::uint8_t> readWindow()
{
    std::vector<std::uint8_t> pixels(std::size_t(kWindowWidth) * kWindowHeight * 4);
    glReadPixels(0, 0, kWindowWidth, kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Pixels as readWindow gives them, saved top row first.
inline void savePixels(const std::string& path, const std::vector<std::uint8_t>& pixels)
{
    contentgen::RgbaImage image;
    image.Width = kWindowWidth;
    image.Height = kWindowHeight;
    image.Pixels = pixels;
    const std::size_t row = std::size_t(kWindowWidth) * 4;
    for (int y = 0; y < kWindowHeight / 2; ++y)
        std::swap_ranges(image.Pixels.begin() + y * row, image.Pixels.begin() + (y + 1) * row,
                         image.Pixels.begin() + (kWindowHeight - 1 - y) * row);
    const std::vector<std::uint8_t> png = contentgen::encodePng(image);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
}

inline void saveWindow(const std::string& path) { savePixels(path, readWindow()); }

} // namespace test
