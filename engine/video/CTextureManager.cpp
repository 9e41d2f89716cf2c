/*
 * Loads textures through the driver's factories and keeps them in a table sorted by name. A lookup
 * searches the table first, and the getTexture methods load and enter a texture only on a miss.
 * Each entry owns one reference, which removal gives up; the pointers handed out carry none, so
 * they stay good only while the table or another holder keeps the texture. Whatever adds an entry
 * or changes a name must sort the table again before the next search.
 */
#include "video/CTextureManager.h"

#include "core/os.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "video/CImage.h"
#include "video/CNullDriver.h"

#include <cstring>

namespace vuz {
namespace video {

namespace {

// The first four bytes of the engine's native texture file.
const c8 NATIVE_TEXTURE_MAGIC[4] = {'B', 'T', 'E', 'X'};

} // namespace

CTextureManager::CTextureManager(CNullDriver* driver) : Driver(driver), FullPathMode(true)
{
    Textures.set_granularity(1);
}

CTextureManager::~CTextureManager()
{
    // The driver empties the table first; this only guards other owners.
    deleteAllTextures();
}

ITexture* CTextureManager::loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag)
{
    if (!file)
        return nullptr;
    if (!name)
        name = file->getFileName();

    // Reading the magic moves the file on by four bytes, so both paths return to this position,
    // which need not be 0, before the real loader starts. A file with fewer than four bytes left
    // counts as not native.
    const s32 start = file->getPos();
    c8 magic[4] = {};
    const bool native = file->read(magic, 4) == 4 && std::memcmp(magic, NATIVE_TEXTURE_MAGIC, 4) == 0;

    // A native file that its factory refuses is not offered to the image loaders.
    if (native && file->seek(start))
        return Driver->createDeviceDependentNativeTextureFromFile(file, name, flag);

    if (!file->seek(start))
        return nullptr;

    IImage* image = Driver->createImageFromFile(file);
    if (!image)
        return nullptr;

    ITexture* texture = Driver->createDeviceDependentTexture(image, name);
    image->drop();
    return texture;
}

ITexture* CTextureManager::getTexture(const c8* name)
{
    if (!name)
        name = "";

    io::IFileSystem* fileSystem = Driver->getFileSystem();

    // The converted name is the texture's name too, so later lookups convert the same way.
    core::stringc absolute;
    if (FullPathMode && fileSystem) {
        absolute = fileSystem->getAbsolutePath(core::stringc(name));
        name = absolute.c_str();
    }

    if (ITexture* texture = findTexture(name))
        return texture;

    io::IReadFile* file = fileSystem ? fileSystem->createAndOpenFile(name) : nullptr;
    if (!file) {
        os::Printer::log("Could not open file of texture", name, ELL_WARNING);
        return nullptr;
    }

    ITexture* texture = loadTextureFromFile(file, name, false);
    file->drop();

    if (!texture) {
        os::Printer::log("Could not load texture", name, ELL_ERROR);
        return nullptr;
    }

    addTexture(texture);
    // The new texture starts with the creator's reference and the table has just taken a second,
    // so this drop leaves the table's alone. Dropping before entering would destroy the texture.
    // The other methods that create and enter a texture follow the same order.
    texture->drop();
    return texture;
}

ITexture* CTextureManager::getTexture(const core::stringc& name)
{
    return getTexture(name.c_str());
}

ITexture* CTextureManager::getTexture(io::IReadFile* file, bool flag)
{
    if (!file)
        return nullptr;

    if (ITexture* texture = findTexture(file->getFileName()))
        return texture;

    ITexture* texture = loadTextureFromFile(file, nullptr, flag);
    if (!texture) {
        os::Printer::log("Could not load texture", file->getFileName(), ELL_WARNING);
        return nullptr;
    }

    addTexture(texture);
    texture->drop();
    return texture;
}

ITexture* CTextureManager::getTextureByIndex(u32 index)
{
    if (index >= Textures.size())
        return nullptr;
    return Textures[index].Surface;
}

u32 CTextureManager::getTextureCount() const
{
    return Textures.size();
}

void CTextureManager::renameTexture(ITexture* texture, const c8* name)
{
    if (!texture)
        return;

    texture->setName(name);
    // The array cannot see that a key changed inside an entry, so its sorted flag is cleared by
    // hand before sorting. Otherwise a binary search could miss textures.
    Textures.set_sorted(false);
    Textures.sort();
}

ITexture* CTextureManager::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
    if (!name)
        return nullptr;

    IImage* image = new CImage(format, size);
    ITexture* texture = Driver->createDeviceDependentTexture(image, name);
    image->drop();

    if (!texture)
        return nullptr;

    addTexture(texture);
    texture->drop();
    return texture;
}

ITexture* CTextureManager::findTexture(const c8* name)
{
    // The search compares entries, so the name is wrapped in a stack texture that gets the same
    // lower-casing as the stored names.
    SDummyTexture key(name);
    SSurface entry;
    entry.Surface = &key;

    const s32 index = Textures.binary_search(entry);
    return index == -1 ? nullptr : Textures[static_cast<u32>(index)].Surface;
}

void CTextureManager::addTexture(ITexture* texture)
{
    if (!texture)
        return;

    texture->grab();
    SSurface entry;
    entry.Surface = texture;
    Textures.push_back(entry);
    // The new entry lands at the end and is moved to its place by name, so indices are not stable:
    // entering "a" when only "b" is there moves "b" from 0 to 1.
    Textures.sort();
}

ITexture* CTextureManager::addTexture(const c8* name, IImage* image)
{
    if (!name || !image)
        return nullptr;

    ITexture* texture = Driver->createDeviceDependentTexture(image, name);
    if (!texture)
        return nullptr;

    addTexture(texture);
    texture->drop();
    return texture;
}

void CTextureManager::removeTexture(ITexture* texture)
{
    if (!texture)
        return;

    // Searches by pointer, since several entries may share a name. Only the first match goes: a
    // texture entered twice stays in the table once, with that entry's reference.
    for (u32 i = 0; i < Textures.size(); ++i) {
        if (Textures[i].Surface == texture) {
            Textures.erase(i);
            texture->drop();
            return;
        }
    }
}

void CTextureManager::removeAllTextures()
{
    deleteAllTextures();
}

void CTextureManager::deleteAllTextures()
{
    for (u32 i = 0; i < Textures.size(); ++i)
        Textures[i].Surface->drop();
    Textures.clear();
}

} // namespace video
} // namespace vuz
