#pragma once

#include "core/IReferenceCounted.h"
#include "core/dimension2d.h"
#include "core/rect.h"
#include "core/vuzString.h"
#include "core/vuzTypes.h"
#include "video/EColorFormat.h"
#include "video/EDriverTypes.h"

namespace vuz {
namespace video {

// Bits of a texture's flag word. The low byte marks sampling parameters that
// changed since the driver last sent them to GL; 0x10 to 0x80 are never set.
enum E_TEXTURE_FLAG : u32 {
    ETF_MIN_FILTER_CHANGED = 0x01,
    ETF_MAG_FILTER_CHANGED = 0x02,
    ETF_WRAP_U_CHANGED = 0x04,
    ETF_WRAP_V_CHANGED = 0x08,
    ETF_CHANGE_BITS = 0xFF,
    ETF_HAS_MIPMAPS = 0x100,
    ETF_RENDER_TARGET = 0x200,
};

// Filter codes, indices of the GL driver's filter table.
enum E_TEXTURE_FILTER : u8 {
    ETFILTER_NEAREST = 0,
    ETFILTER_LINEAR = 1,
    ETFILTER_NEAREST_MIPMAP_NEAREST = 2,
    ETFILTER_LINEAR_MIPMAP_NEAREST = 3,
    ETFILTER_NEAREST_MIPMAP_LINEAR = 4,
    ETFILTER_LINEAR_MIPMAP_LINEAR = 5,
};

// Wrap codes, indices of the GL driver's wrap table: 1 to 3 all clamp.
enum E_TEXTURE_WRAP : u8 {
    ETWRAP_REPEAT = 0,
    ETWRAP_CLAMP = 1,
    ETWRAP_CLAMP_TO_EDGE = 2,
    ETWRAP_CLAMP_TO_BORDER = 3,
    ETWRAP_MIRROR = 4,
};

// A texture the driver can draw with. Its name is the key of the driver's
// texture table, which compares names exactly: that is why construction folds
// capitals (A-Z only) to lower case. The name as given is kept beside it, for
// whatever must find the file again on a disk that tells case apart.
class ITexture : public virtual IReferenceCounted
{
public:
    explicit ITexture(const c8* name)
        : Name(name), SourceName(name), MinFilter(ETFILTER_NEAREST), MagFilter(ETFILTER_LINEAR),
          WrapU(ETWRAP_REPEAT), WrapV(ETWRAP_REPEAT), Flags(ETF_CHANGE_BITS)
    {
        Name.make_lower();
    }

    // A read-only lock promises that unlock() need not upload anything.
    virtual void* lock(bool readOnly = false) = 0;
    virtual void unlock() = 0;
    virtual const core::dimension2d<s32>& getOriginalSize() const = 0;
    virtual const core::dimension2d<s32>& getSize() const = 0;
    virtual E_DRIVER_TYPE getDriverType() const = 0;
    virtual ECOLOR_FORMAT getColorFormat() const = 0;
    virtual u32 getPitch() const = 0;
    virtual void regenerateMipMapLevels() = 0;
    virtual void copyPixelsFromColorBuffer(const core::rect<s32>&) {}

    virtual ~ITexture() {}

    // The table's key: the name in small letters.
    const core::stringc& getName() const { return Name; }
    // The name as it was given, the one to open the file by and to write into files.
    const core::stringc& getSourceName() const { return SourceName; }

    // Stored as given, key and all: only construction folds case.
    void setName(const c8* name)
    {
        Name = name;
        SourceName = Name;
    }

    // Each setter marks its parameter for the next bind only when it changes.
    void setMinFilter(u8 filter)
    {
        if (MinFilter != filter) {
            MinFilter = filter;
            Flags |= ETF_MIN_FILTER_CHANGED;
        }
    }

    void setMagFilter(u8 filter)
    {
        if (MagFilter != filter) {
            MagFilter = filter;
            Flags |= ETF_MAG_FILTER_CHANGED;
        }
    }

    void setWrapU(u8 wrap)
    {
        if (WrapU != wrap) {
            WrapU = wrap;
            Flags |= ETF_WRAP_U_CHANGED;
        }
    }

    void setWrapV(u8 wrap)
    {
        if (WrapV != wrap) {
            WrapV = wrap;
            Flags |= ETF_WRAP_V_CHANGED;
        }
    }

    bool hasMipMaps() const { return (Flags & ETF_HAS_MIPMAPS) != 0; }
    bool isRenderTarget() const { return (Flags & ETF_RENDER_TARGET) != 0; }

protected:
    // A lookup key is never written anywhere: it skips the copy of the name as given.
    struct KeyOnly
    {
    };
    ITexture(const c8* name, KeyOnly)
        : Name(name), MinFilter(ETFILTER_NEAREST), MagFilter(ETFILTER_LINEAR), WrapU(ETWRAP_REPEAT),
          WrapV(ETWRAP_REPEAT), Flags(ETF_CHANGE_BITS)
    {
        Name.make_lower();
    }

    core::stringc Name;
    core::stringc SourceName;

public:
    u8 MinFilter;
    u8 MagFilter;
    u8 WrapU;
    u8 WrapV;
    // E_TEXTURE_FLAG bits; all change bits start set so the first bind sends everything.
    u32 Flags;
};

} // namespace video
} // namespace vuz
