#pragma once

#include "common/base/Singleton.h"
#include "core/vuzArray.h"

namespace vuz {
namespace video {
class ITexture;
} // namespace video
} // namespace vuz

// The game's 2D code gets its textures by file name through this. It keeps no
// textures of its own: the driver keeps them by name.
class TextureCache : public Singleton<TextureCache>
{
public:
    TextureCache();
    virtual ~TextureCache();

    // The driver's texture of that file (Root's driver); null when it cannot
    // be loaded (the file and why are recorded as a load fault) or there is
    // no driver.
    vuz::video::ITexture* getTexture(const char* name);
    // Whether the name holds "qel_all_".
    bool needCache(const char* name);

private:
    vuz::core::array<vuz::video::ITexture*> m_textures;
};
