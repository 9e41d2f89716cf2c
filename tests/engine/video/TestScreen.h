#pragma once

// The screen the video tests give their drivers: upright and not square, so a
// swapped width and height shows.

#include "core/dimension2d.h"

namespace test {

inline const vuz::core::dimension2d<vuz::s32> SCREEN(320, 480);

} // namespace test
