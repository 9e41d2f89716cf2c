// Any bytes as an online client texture file: the reader either refuses them
// or keeps exactly the data the header's sizes describe, flipped or not,
// without reading outside the input.

#include "client/graphics/GtxTexture.h"
#include "client/resource/CLumoraMemoryStream.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkAccepted(const lumora::GtxTexture& texture, size_t inputSize)
{
    check(texture.width > 0 && texture.height > 0);
    const size_t pixels = static_cast<size_t>(texture.width) * texture.height;
    const size_t palette = texture.paletted ? (texture.bitsPerPixel == 4 ? 32 : 512) : 0;
    const bool packedRgb = texture.format == lumora::GtxTexture::FORMAT_RGB && texture.bitsPerPixel == 32;
    const size_t kept = packedRgb ? pixels * 3 : palette + pixels * texture.bitsPerPixel / 8;
    check(texture.data.size() == kept);
    check(inputSize - lumora::GtxTexture::HEADER_SIZE == (packedRgb ? pixels * 4 : kept));
    check(static_cast<size_t>(texture.pitch) * texture.height <= pixels * texture.bitsPerPixel / 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    lumora::GtxTexture texture;
    if (texture.Read(data, static_cast<int>(size), false))
        checkAccepted(texture, size);
    else
        check(texture.data.empty());

    // Through a stream, flipped: the stream's view of the same bytes.
    lumora::CLumoraMemoryStream stream(const_cast<uint8_t*>(data), static_cast<int>(size));
    lumora::GtxTexture flipped;
    if (flipped.Read(stream, true)) {
        checkAccepted(flipped, size);
        check(flipped.data.size() == texture.data.size());
    }
    return 0;
}
