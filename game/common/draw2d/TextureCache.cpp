/*
 * Passes texture requests by file name to the driver held by Root, which must already exist, and
 * records a load fault when one fails.
 */
#include "common/draw2d/TextureCache.h"

#include "common/base/EngineErrorCapture.h"
#include "common/base/LoadFault.h"
#include "common/files/CFileStream.h"
#include "common/files/GameFileSystem.h"
#include "common/runtime/Root.h"
#include "io/IFileSystem.h"
#include "video/IVideoDriver.h"

#include <cstring>

namespace {
const vuz::u32 RESERVED_ENTRIES = 64;
const char* const UNLOADABLE_PICTURE = "not a picture the driver can load";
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
    // These cases return null without recording a fault.
    if (!driver || !name)
        return nullptr;
    // Has to exist before the driver is asked, or errors raised during loading would be missed.
    EngineErrorCapture capture(name);
    vuz::video::ITexture* texture = driver->getTexture(name);
    if (texture)
        return texture;
    // A fault in opening the file takes precedence over what the engine reported.
    const std::string fault = CFileStream::OpenFault(name);
    LoadFault::Record(name, fault.empty() ? capture.FirstError(UNLOADABLE_PICTURE) : fault);
    return nullptr;
}

bool TextureCache::needCache(const char* name)
{
    return name && std::strstr(name, "qel_all_") != nullptr;
}
