#pragma once

// Shared body of the image loader fuzzers: the input goes through the
// loader's content test and load, once as a memory file and once as a file
// that seeks past its end like a disk file; every byte of a loaded image is
// read, so a short image block shows up under the sanitizers, and the image
// is written back through the BMP writer.

#include "FuzzReadFile.h"

#include "io/IWriteFile.h"
#include "video/CImageWriterBMP.h"
#include "video/IImage.h"
#include "video/IImageLoader.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace fuzz {

class NullWriteFile : public vuz::io::IWriteFile
{
public:
    vuz::s32 write(const void* buffer, vuz::u32 sizeToWrite) override
    {
        if (sizeToWrite)
            Sum += static_cast<const vuz::u8*>(buffer)[sizeToWrite - 1];
        return static_cast<vuz::s32>(sizeToWrite);
    }
    bool seek(vuz::s32, bool) override { return false; }
    vuz::s32 getPos() const override { return 0; }
    const vuz::c8* getFileName() const override { return "fuzz.bmp"; }

    vuz::u32 Sum = 0;
};

inline void touchImage(vuz::video::IImage* image)
{
    if (!image)
        return;
    volatile vuz::u32 sink = 0;
    const vuz::u8* data = static_cast<const vuz::u8*>(image->lock());
    const vuz::u32 bytes = image->getImageDataSizeInBytes();
    for (vuz::u32 i = 0; data && i < bytes; ++i)
        sink = sink + data[i];
    image->unlock();
    const vuz::core::dimension2d<vuz::s32> size = image->getDimension();
    sink = sink + image->getPixel(static_cast<vuz::u32>(size.Width - 1), static_cast<vuz::u32>(size.Height - 1)).color;

    NullWriteFile out;
    vuz::video::CImageWriterBMP().writeImage(&out, image, 0);
    sink = sink + out.Sum;
}

// Large pictures the loaders accept take every path a small one takes, only
// a thousand times slower; sizes past the loaders' limit still go through,
// since refusing them is what is under test.
inline bool tooCostlyToLoad(vuz::u64 width, vuz::u64 height)
{
    const vuz::u64 pixels = width * height;
    return pixels > (1u << 16) && pixels <= vuz::video::MAX_LOADED_IMAGE_PIXELS;
}

// load is called with the loader and a rewound file and returns the image.
template <class Loader, class Load>
void exerciseImageLoader(const uint8_t* data, size_t size, const char* name, Load load)
{
    const Loader loader;
    for (bool seekPastEnd : {false, true}) {
        FuzzReadFile file(data, size, seekPastEnd, name);
        volatile bool recognised = loader.isALoadableFileFormat(&file);
        (void)recognised;
        file.seek(0);
        vuz::video::IImage* image = load(loader, &file);
        touchImage(image);
        if (image)
            image->drop();
    }
}

} // namespace fuzz
