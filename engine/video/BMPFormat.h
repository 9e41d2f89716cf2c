#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace video {

// The header sizes of the bitmap files the loader reads and the writer writes:
// a 14-byte file header and a 40-byte info header.
const u32 BMP_HEADER_SIZE = 54;
const u32 BMP_INFO_HEADER_SIZE = 40;

} // namespace video
} // namespace vuz
