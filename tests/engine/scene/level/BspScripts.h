#pragma once

// Level shader scripts and their textures made in code: script lines joined
// by carriage return and line feed, as most scripts are written, and
// small TGA pictures for the stage textures.

#include "engine/io/MemoryFileSystem.h"
#include "engine/video/ImageFileFixtures.h"

#include "scene/level/CBspLevelMesh.h"

#include <initializer_list>
#include <string>

namespace test {

// Every line ended by "\r\n".
inline std::string crlf(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// A TGA of one row of 24-bit texels, given as 0xRRGGBB from the left.
inline std::string tgaRow(std::initializer_list<vuz::u32> texels)
{
    imagefile::TgaFile tga;
    tga.width = static_cast<vuz::u16>(texels.size());
    tga.height = 1;
    for (vuz::u32 rgb : texels) {
        tga.data.push_back(static_cast<vuz::u8>(rgb & 0xFF));
        tga.data.push_back(static_cast<vuz::u8>((rgb >> 8) & 0xFF));
        tga.data.push_back(static_cast<vuz::u8>((rgb >> 16) & 0xFF));
    }
    return imagefile::asString(imagefile::makeTga(tga));
}

} // namespace test
