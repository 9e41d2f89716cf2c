#pragma once

#include "core/IReferenceCounted.h"
#include "core/SColor.h"
#include "core/dimension2d.h"
#include "core/vuzTypes.h"
#include "video/EDriverTypes.h"

namespace vuz {
namespace video {

// Bits of the driver's option word. 0x1 to 0x8 are one exclusive group.
enum E_VIDEO_DRIVER_OPTION {
    OPTION_TEXTURE_16_BIT = 0x1,
    OPTION_TEXTURE_32_BIT = 0x2,
    OPTION_TEXTURE_FORMAT_KEEP = 0x4,
    OPTION_TEXTURE_FAST = 0x8,
    OPTION_TEXTURE_MIPMAPS = 0x10,
    OPTION_TEXTURE_NO_ALPHA = 0x20,
    OPTION_ZWRITE_ON_TRANSPARENT = 0x40,
    OPTION_BATCH_2D = 0x80,
    OPTION_SOLID_PASS = 0x100,
};

const u32 OPTION_TEXTURE_DEPTH_GROUP = 0xF;
const u32 DEFAULT_DRIVER_OPTIONS = OPTION_TEXTURE_32_BIT | OPTION_TEXTURE_MIPMAPS;

// How the logical picture is turned onto the window: none, -90, 180 or +90
// degrees. The game uses EOO_90, landscape on the portrait window.
enum E_ORTHO_ORIENTATION : s32 {
    EOO_0 = 0,
    EOO_MINUS_90 = 1,
    EOO_180 = 2,
    EOO_90 = 3,
};

// Bits of clearBuffers and swapBuffers.
enum E_CLEAR_BUFFER {
    ECB_COLOR = 1,
    ECB_DEPTH = 2,
};

class IVideoDriver : public virtual IReferenceCounted
{
public:
    virtual ~IVideoDriver() {}

    virtual bool beginScene() = 0;
    virtual bool endScene() = 0;
    virtual int swapBuffers(int clearFlags) = 0;
    virtual void clearBuffers(int mask) = 0;

    // Stored only; GL sees them at the next clearBuffers.
    virtual void setClearColor(const SColor& color) = 0;
    virtual SColor getClearColor() const = 0;
    virtual void setClearDepth(f32 depth) = 0;
    virtual f32 getClearDepth() const = 0;

    virtual const core::dimension2d<s32>& getScreenSize() const = 0;
    virtual const wchar_t* getName() const = 0;
    virtual E_DRIVER_TYPE getDriverType() const = 0;

    virtual void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) = 0;
    virtual E_ORTHO_ORIENTATION getOrthoOrientation() const = 0;
    virtual void setOrientation3D(E_ORTHO_ORIENTATION orientation) = 0;
    virtual E_ORTHO_ORIENTATION getOrientation3D() const = 0;

    // True when any of the given option bits is set.
    virtual bool getOption(u32 option) const = 0;
    virtual void setOption(u32 option, bool value) = 0;
};

} // namespace video
} // namespace vuz
