#pragma once

// A texture without a GL object, for tests of code that only keeps, names and
// counts textures. It can report when it is destroyed.

#include "video/ITexture.h"

namespace test {

class TestTexture : public vuz::video::ITexture
{
public:
    explicit TestTexture(const vuz::c8* name, const vuz::core::dimension2d<vuz::s32>& size = {},
                         vuz::video::ECOLOR_FORMAT format = vuz::video::ECF_A8R8G8B8, bool* destroyed = nullptr)
        : ITexture(name), Size(size), Format(format), Destroyed(destroyed)
    {
        if (Destroyed)
            *Destroyed = false;
    }

    ~TestTexture() override
    {
        if (Destroyed)
            *Destroyed = true;
    }

    void* lock(bool) override { return nullptr; }
    void unlock() override {}
    const vuz::core::dimension2d<vuz::s32>& getOriginalSize() const override { return Size; }
    const vuz::core::dimension2d<vuz::s32>& getSize() const override { return Size; }
    vuz::video::E_DRIVER_TYPE getDriverType() const override { return vuz::video::EDT_NULL; }
    vuz::video::ECOLOR_FORMAT getColorFormat() const override { return Format; }
    vuz::u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels() override {}

private:
    vuz::core::dimension2d<vuz::s32> Size;
    vuz::video::ECOLOR_FORMAT Format;
    bool* Destroyed;
};

} // namespace test
