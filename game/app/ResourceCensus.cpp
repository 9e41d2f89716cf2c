/*
 * Takes a snapshot of the loaded resources and the process's memory, and formats it as one line.
 * Take starts from a zeroed census and lets one helper per area add its counts; a manager that
 * does not exist leaves its fields at zero. Some resources are counted from two sides, such as
 * textures in the driver's table and as GL objects, so that the two numbers can be compared.
 * Nothing is loaded or freed by the counting.
 */
#include "app/ResourceCensus.h"

#include "ai/framework/Physics.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/meshes/IMeshCache.h"
#include "video/CImage.h"
#include "video/GLTextureCensus.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace {

// Counts all descendants but not the node itself: a root with two children, one of which has a
// child of its own, gives 3. The node must not be null.
unsigned CountBelow(const vuz::scene::ISceneNode* node)
{
    unsigned count = 0;
    for (const vuz::scene::ISceneNode* child : node->getChildren())
        count += 1 + CountBelow(child);
    return count;
}

// A "Key:   123 kB" line of /proc/self/status; 0 when missing.
unsigned long StatusKBytes(const char* key)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    unsigned long value = 0;
    const std::size_t length = std::strlen(key);
    while (std::fgets(line, sizeof line, status)) {
        // The colon test makes the key match the whole field name, not just the beginning of a
        // longer one. It is reached only when the first characters are equal, so the index lies
        // within the line read.
        if (std::strncmp(line, key, length) == 0 && line[length] == ':') {
            // The conversion skips the blanks after the colon and stops at the unit. If no number
            // follows, the value stays 0.
            std::sscanf(line + length + 1, "%lu", &value);
            break;
        }
    }
    std::fclose(status);
    return value;
}

void CountTextures(ResourceCensus& census)
{
    Root* root = Root::Instance();
    vuz::video::IVideoDriver* driver = root ? root->m_driver : nullptr;
    // Only the driver's table needs the driver; the GL figures below are taken even without one.
    if (driver) {
        census.textures = driver->getTextureCount();
        for (vuz::u32 i = 0; i < census.textures; ++i) {
            const vuz::video::ITexture* texture = driver->getTextureByIndex(i);
            const vuz::core::dimension2d<vuz::s32>& size = texture->getSize();
            // The width is widened first so that the product is worked out in 64 bits. The
            // division by 8 comes last, to lose nothing on formats of less than a byte per pixel:
            // 16 by 16 at 16 bits gives 4096 bits, or 512 bytes.
            census.textureBytes += static_cast<unsigned long long>(size.Width) * static_cast<unsigned>(size.Height)
                * vuz::video::CImage::getBitsPerPixelFromFormat(texture->getColorFormat()) / 8;
        }
    }
    census.glTextures = vuz::video::glTextureCensus().textures;
    census.glTextureBytes = vuz::video::glTextureCensus().bytes;
}

void CountSounds(ResourceCensus& census)
{
    // The bank files and the mixer slots come from separate objects, and either may be missing
    // without affecting the other's count.
    if (CSoundManager* sound = CSoundManager::Instance())
        census.soundFiles = sound->GetLoadedFileCount();
    if (!SDLPlayer)
        return;
    for (int i = 0; i < SDLPlayer->slotCount(); ++i) {
        const SDLAudioSlot& slot = SDLPlayer->slotEntry(i);
        // A slot without data is free and adds neither to the slots nor to the bytes.
        if (slot.data) {
            ++census.soundSlots;
            census.soundBytes += slot.length;
        }
    }
}

void CountScene(ResourceCensus& census)
{
    Root* root = Root::Instance();
    vuz::scene::ISceneManager* scene = root ? root->m_sceneManager : nullptr;
    if (!scene)
        return;
    if (vuz::scene::IMeshCache* meshes = scene->getMeshCache())
        census.meshes = meshes->getMeshCount();
    // The root itself is not counted, so an empty scene gives 0.
    if (const vuz::scene::ISceneNode* top = scene->getRootSceneNode())
        census.sceneNodes = CountBelow(top);
}

void CountPhysics(ResourceCensus& census)
{
    Physics* physics = Physics::Instance();
    const b2World* world = physics ? physics->GetWorld() : nullptr;
    // Recorded before the early return, so that a world without bodies can be told from no world
    // at all.
    census.physicsWorld = world != nullptr;
    if (!world)
        return;
    for (const b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        ++census.bodies;
        for (const b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext())
            ++census.shapes;
    }
}

} // namespace

ResourceCensus ResourceCensus::Take()
{
    // The helpers add to the fields, so they need the zeros the member initializers give; a census
    // already filled would count twice.
    ResourceCensus census;
    CountTextures(census);
    if (ASpriteManager* sprites = ASpriteManager::Instance())
        census.sprites = sprites->GetCount();
    census.liveSprites = ASprite::LiveCount();
    CountSounds(census);
    CountScene(census);
    CountPhysics(census);
    // LUA_GCCOUNT only reports the memory in use, in kilobytes, and does not start a collection.
    // Garbage not yet collected is therefore included.
    if (L)
        census.luaKBytes = static_cast<unsigned>(lua_gc(L, LUA_GCCOUNT, 0));
    census.rssKBytes = StatusKBytes("VmRSS");
    census.hwmKBytes = StatusKBytes("VmHWM");
    const struct mallinfo2 heap = mallinfo2();
    // The allocator reports blocks it mapped separately in hblkhd, outside uordblks, so large
    // allocations would be missed without the sum.
    census.heapInUse = heap.uordblks + heap.hblkhd;
    census.heapFree = heap.fordblks;
    return census;
}

std::string ResourceCensus::Line() const
{
    // snprintf keeps within the buffer and would cut a longer line short.
    char line[512];
    // The byte totals are divided by 1024 and rounded down, so 1536 bytes print as 1; the Lua and
    // process figures are in kilobytes already. The arguments must keep the order and the types of
    // the format string.
    std::snprintf(line, sizeof line,
                  "textures=%u textureKB=%llu glTextures=%d glTextureKB=%llu sprites=%u liveSprites=%d "
                  "soundFiles=%u soundSlots=%u soundKB=%llu meshes=%u sceneNodes=%u world=%d bodies=%u "
                  "shapes=%u luaKB=%u rssKB=%lu hwmKB=%lu heapKB=%llu heapFreeKB=%llu",
                  textures, textureBytes / 1024, glTextures, glTextureBytes / 1024, sprites, liveSprites, soundFiles,
                  soundSlots, soundBytes / 1024, meshes, sceneNodes, physicsWorld ? 1 : 0, bodies, shapes, luaKBytes,
                  rssKBytes, hwmKBytes, heapInUse / 1024, heapFree / 1024);
    return line;
}

