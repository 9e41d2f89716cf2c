#pragma once

// Colours shared by the video tests: opaque primaries as driver words, and a
// colour as four plain channel values for expectations.

#include "core/SColor.h"

namespace test {

inline const vuz::video::SColor RED(255, 255, 0, 0);
inline const vuz::video::SColor GREEN(255, 0, 255, 0);
inline const vuz::video::SColor BLUE(255, 0, 0, 255);

struct Rgba
{
    int r, g, b, a;
};

} // namespace test
