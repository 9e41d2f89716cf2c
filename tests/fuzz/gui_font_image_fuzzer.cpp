// Any bytes as a marker-image font: whatever picture the engine's loaders
// make of them is scanned for glyph boxes, then measured and drawn.

#include "FontFuzz.h"
#include "FuzzReadFile.h"

#include "video/IImage.h"

#include <cstddef>
#include <cstdint>

namespace {

// Large pictures take the scan's every path a small one takes, only slower.
const vuz::s64 MAX_SCANNED_PIXELS = 1 << 18;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FontFuzzBench bench;
    fuzz::FuzzReadFile file(data, size);
    vuz::video::IImage* image = bench.driver()->createImageFromFile(&file);
    if (!image)
        return 0;
    const vuz::core::dimension2d<vuz::s32> dimension = image->getDimension();
    if (static_cast<vuz::s64>(dimension.Width) * dimension.Height > MAX_SCANNED_PIXELS) {
        image->drop();
        return 0;
    }
    bench.font()->loadTexture(image, "fuzz");
    bench.exercise();
    return 0;
}
