// Any bytes as a downloaded picture's header: the size read before decoding
// is refused or lies in 1..1024, and the texture side chosen for it is the
// smallest power of two from 64 that holds it.

#include "client/graphics/PngTexture.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    int width = -1, height = -1;
    if (!lumora::PngTexture::ReadSize(data, static_cast<int>(size), width, height)) {
        check(width == 0 && height == 0);
        return 0;
    }
    const int limit = lumora::PngTexture::MAX_PICTURE_SIDE;
    check(width >= 1 && width <= limit && height >= 1 && height <= limit);
    const int side = lumora::PngTexture::SideFor(width, height);
    check(side >= lumora::PngTexture::MIN_SIDE && side <= limit && (side & (side - 1)) == 0);
    check(side >= width && side >= height);
    check(side == lumora::PngTexture::MIN_SIDE || side / 2 < width || side / 2 < height);
    return 0;
}
