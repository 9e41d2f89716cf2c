#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "scene/meshes/md3/IAnimatedMeshMD3.h"
#include "scene/meshes/md3/SMD3MeshBuffer.h"

namespace vuz {
namespace scene {

// The file's header as read.
struct SMD3Header
{
    static constexpr u32 SIZE = 108;

    c8 Ident[4] = {};
    s32 Version = 0;
    c8 Name[64] = {};
    s32 Flags = 0;
    s32 NumFrames = 0;
    s32 NumTags = 0;
    s32 NumSurfaces = 0;
    s32 NumSkins = 0;
    s32 OffsetFrames = 0;
    s32 OffsetTags = 0;
    s32 OffsetSurfaces = 0;
    s32 OffsetEnd = 0;
};

// A tagged keyframe model's data as the file holds it.
struct SMD3Mesh : public IReferenceCounted
{
    SMD3Mesh() {}
    SMD3Mesh(const SMD3Mesh&) = delete;
    SMD3Mesh& operator=(const SMD3Mesh&) = delete;
    ~SMD3Mesh() override
    {
        for (u32 i = 0; i < Buffer.size(); ++i)
            Buffer[i]->drop();
    }

    SMD3Header MD3Header;
    core::stringc Name;
    // One reference each.
    core::array<SMD3MeshBuffer*> Buffer;
    // Every tag of key frame 0 first, then those of frame 1, and so on.
    SMD3QuaterionTagList TagList;
};

} // namespace scene
} // namespace vuz
