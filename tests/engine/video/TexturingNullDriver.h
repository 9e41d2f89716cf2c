#pragma once

// The null driver with textures: loading a picture file makes a TestTexture
// that remembers the picture's size, so code that loads textures by name can
// run without GL.

#include "TestTexture.h"

#include "video/CNullDriver.h"
#include "video/IImage.h"

namespace test {

class TexturingNullDriver : public vuz::video::CNullDriver
{
public:
    explicit TexturingNullDriver(vuz::io::IFileSystem* files) : CNullDriver(files, {320, 480}) {}

    vuz::video::ITexture* createDeviceDependentTexture(vuz::video::IImage* image, const vuz::c8* name) override
    {
        return new TestTexture(name, image->getDimension());
    }
};

} // namespace test
