// Any bytes as a PNG file: libpng's errors must come back as a null image
// with everything released, and no chunk may make it allocate what the file
// only claims.

#include "ImageFuzz.h"

#include "video/CImageLoaderPng.h"

#include <vector>

namespace {

vuz::u32 readBE32(const uint8_t* p)
{
    return (vuz::u32(p[0]) << 24) | (vuz::u32(p[1]) << 16) | (vuz::u32(p[2]) << 8) | p[3];
}

vuz::u32 chunkCrc(const uint8_t* typeAndData, size_t size)
{
    vuz::u32 crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= typeAndData[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A mutated chunk almost never keeps its checksum, and libpng stops at the
// first wrong one: with the checksums mended the mutations reach the
// decoder. Returns false when nothing needed mending.
bool mendChecksums(std::vector<uint8_t>& png)
{
    bool changed = false;
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = readBE32(&png[at]);
        if (length > png.size() - at - 12)
            break;
        const vuz::u32 crc = chunkCrc(&png[at + 4], length + 4);
        uint8_t* stored = &png[at + 8 + length];
        if (readBE32(stored) != crc) {
            for (int i = 0; i < 4; ++i)
                stored[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
            changed = true;
        }
        at += 12 + length;
    }
    return changed;
}

void loadPng(const uint8_t* data, size_t size)
{
    fuzz::exerciseImageLoader<vuz::video::CImageLoaderPng>(
        data, size, "fuzz.png",
        [](const vuz::video::CImageLoaderPng& loader, vuz::io::IReadFile* file) { return loader.loadImage(file); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 24 && fuzz::tooCostlyToLoad(readBE32(data + 16), readBE32(data + 20)))
        return 0;
    loadPng(data, size);
    std::vector<uint8_t> mended(data, data + size);
    if (mendChecksums(mended))
        loadPng(mended.data(), mended.size());
    return 0;
}
