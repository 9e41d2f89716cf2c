// Any bytes as a BMP file: headers, palettes and run-length data must
// neither crash, allocate what the file only claims, nor touch memory
// outside the input and the image.

#include "ImageFuzz.h"

#include "io/LittleEndian.h"
#include "video/CImageLoaderBMP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 26) {
        const vuz::s64 width = vuz::io::readLE32s(data + 18);
        const vuz::s64 height = vuz::io::readLE32s(data + 22);
        if (fuzz::tooCostlyToLoad(width < 0 ? -width : width, height < 0 ? -height : height))
            return 0;
    }
    fuzz::exerciseImageLoader<vuz::video::CImageLoaderBMP>(
        data, size, "fuzz.bmp",
        [](const vuz::video::CImageLoaderBMP& loader, vuz::io::IReadFile* file) { return loader.loadImage(file); });
    return 0;
}
