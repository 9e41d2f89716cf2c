#include "common/draw2d/TextureCache.h"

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
