#include "common/draw2d/TextureCache.h"

#include "common/runtime/Root.h"
#include "video/IVideoDriver.h"

#include <cstring>

namespace {
const vuz::u32 RESERVED_ENTRIES = 64;
} // namespace

TextureCache::TextureCache()
{
    m_textures.reallocate(RESERVED_ENTRIES);
}

// Nothing ever enters the array, so there is no texture to drop.
TextureCache::~TextureCache()
{
    m_textures.clear();
}

vuz::video::ITexture* TextureCache::getTexture(const char* name)
{
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    return driver && name ? driver->getTexture(name) : nullptr;
}

bool TextureCache::needCache(const char* name)
{
    return name && std::strstr(name, "qel_all_") != nullptr;
}
