#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"

namespace vuz {
namespace scene {

// A surface's header as the file holds it; the offsets count from the
// surface's first byte.
struct SMD3MeshHeader
{
    static constexpr u32 SIZE = 108;

    c8 Ident[4] = {};
    c8 Name[64] = {};
    s32 Flags = 0;
    s32 NumFrames = 0;
    s32 NumShaders = 0;
    s32 NumVertices = 0;
    s32 NumTriangles = 0;
    s32 OffsetTriangles = 0;
    s32 OffsetShaders = 0;
    s32 OffsetTexCoords = 0;
    s32 OffsetVertices = 0;
    s32 OffsetEnd = 0;
};

// A key frame position in 1/64 units and its normal as two angle bytes.
struct SMD3Vertex
{
    static constexpr u32 SIZE = 8;

    s16 Position[3] = {};
    // Latitude, then longitude.
    u8 Normal[2] = {};
};

struct SMD3TexCoord
{
    static constexpr u32 SIZE = 8;

    f32 U = 0.0f;
    f32 V = 0.0f;
};

// One surface of a tagged keyframe model as read: every key frame's vertices.
struct SMD3MeshBuffer : public IReferenceCounted
{
    SMD3MeshHeader MeshHeader;
    core::array<core::stringc> Shader;
    // Three per triangle, each below the surface's vertex count.
    core::array<s32> Indices;
    // All vertices of key frame 0 first, then those of frame 1, and so on.
    core::array<SMD3Vertex> Vertices;
    // One per vertex.
    core::array<SMD3TexCoord> Tex;
};

} // namespace scene
} // namespace vuz
