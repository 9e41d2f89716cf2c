// Any bytes as a TGA file, through both the normal load and the straight
// R8G8B8A8 load.

#include "ImageFuzz.h"

#include "video/CImageLoaderTGA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using vuz::video::CImageLoaderTGA;
    fuzz::exerciseImageLoader<CImageLoaderTGA>(
        data, size, "fuzz.tga",
        [](const CImageLoaderTGA& loader, vuz::io::IReadFile* file) { return loader.loadImage(file); });
    fuzz::exerciseImageLoader<CImageLoaderTGA>(
        data, size, "fuzz.tga",
        [](const CImageLoaderTGA& loader, vuz::io::IReadFile* file) { return loader.loadImageOpt(file); });
    return 0;
}
