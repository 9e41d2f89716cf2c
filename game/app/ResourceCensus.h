#pragma once

// What the game holds loaded at one moment, counted in the managers that
// hold it, and the process's memory beside it: the driver's textures (in its
// table and as GL objects), the sprites, the sounds, the meshes and scene
// nodes, the physics world and the Lua state. A level must leave these as it
// found them; the rest of the resident size is the allocator's and the GL's.

#include <string>

class ResourceCensus
{
public:
    // Counted now; what does not exist counts nothing.
    static ResourceCensus Take();

    // One line of name=value pairs, in the order of the members.
    std::string Line() const;

    // The driver's texture table and its pixels (first levels).
    unsigned textures = 0;
    unsigned long long textureBytes = 0;
    // GL texture objects alive, held by a table or not, and their pixels.
    int glTextures = 0;
    unsigned long long glTextureBytes = 0;
    // Sprites registered with the sprite manager, and alive in all.
    unsigned sprites = 0;
    int liveSprites = 0;
    // Sound files the banks loaded, and the mixer's filled slots and bytes.
    unsigned soundFiles = 0;
    unsigned soundSlots = 0;
    unsigned long long soundBytes = 0;
    // The scene's mesh cache, and the nodes below its root.
    unsigned meshes = 0;
    unsigned sceneNodes = 0;
    // The level's physics world, its bodies and their shapes.
    bool physicsWorld = false;
    unsigned bodies = 0;
    unsigned shapes = 0;
    // Kilobytes the Lua state uses.
    unsigned luaKBytes = 0;
    // The process: resident size and its peak (/proc/self/status, kB), and
    // the bytes the C allocator has handed out and holds free.
    unsigned long rssKBytes = 0;
    unsigned long hwmKBytes = 0;
    unsigned long long heapInUse = 0;
    unsigned long long heapFree = 0;
};
