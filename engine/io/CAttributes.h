#pragma once

#include "core/vuzArray.h"
#include "io/IAttributes.h"

namespace vuz {
namespace video {
class IVideoDriver;
} // namespace video

namespace io {

class IAttribute;

class CAttributes : public IAttributes
{
public:
    // The driver, which may be null, resolves "texture" attributes by name.
    explicit CAttributes(video::IVideoDriver* driver);
    ~CAttributes() override;

    u32 getAttributeCount() const override;
    void clear() override;

    video::IVideoDriver* getVideoDriver() const { return Driver; }

private:
    core::array<IAttribute*> Items;
    video::IVideoDriver* Driver;
};

} // namespace io
} // namespace vuz
