#pragma once

#include "core/SColor.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace video {

enum E_VERTEX_TYPE : s32 {
    EVT_STANDARD = 0,
    EVT_2TCOORDS = 1,
    EVT_TANGENTS = 2,
    // An S3DVertexComponentArrays describing separate or interleaved arrays.
    EVT_COMPONENT_ARRAYS = 3,
};

// Strides in bytes as the driver hands them to GL; component arrays carry
// their own.
inline constexpr u32 VertexStrides[] = {36, 44, 60, 0};

// Position, normal, colour (bytes red, green, blue, alpha, sent to GL as
// they are) and texture coordinates.
struct S3DVertex
{
    S3DVertex() {}
    S3DVertex(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor c, f32 tu, f32 tv)
        : Pos(x, y, z), Normal(nx, ny, nz), Color(c), TCoords(tu, tv)
    {
    }
    S3DVertex(const core::vector3df& pos, const core::vector3df& normal, SColor color,
              const core::vector2df& tcoords)
        : Pos(pos), Normal(normal), Color(color), TCoords(tcoords)
    {
    }

    bool operator==(const S3DVertex& other) const
    {
        return Pos == other.Pos && Normal == other.Normal && Color == other.Color && TCoords == other.TCoords;
    }
    bool operator!=(const S3DVertex& other) const { return !(*this == other); }

    core::vector3df Pos;
    core::vector3df Normal;
    SColor Color;
    core::vector2df TCoords;
};

// A standard vertex with a second set of texture coordinates.
struct S3DVertex2TCoords : public S3DVertex
{
    S3DVertex2TCoords() {}
    S3DVertex2TCoords(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor c, f32 tu, f32 tv, f32 tu2, f32 tv2)
        : S3DVertex(x, y, z, nx, ny, nz, c, tu, tv), TCoords2(tu2, tv2)
    {
    }
    S3DVertex2TCoords(const core::vector3df& pos, const core::vector3df& normal, SColor color,
                      const core::vector2df& tcoords, const core::vector2df& tcoords2)
        : S3DVertex(pos, normal, color, tcoords), TCoords2(tcoords2)
    {
    }

    bool operator==(const S3DVertex2TCoords& other) const
    {
        return S3DVertex::operator==(other) && TCoords2 == other.TCoords2;
    }
    bool operator!=(const S3DVertex2TCoords& other) const { return !(*this == other); }

    core::vector2df TCoords2;
};

// A standard vertex with a tangent and a binormal, tangent first.
struct S3DVertexTangents : public S3DVertex
{
    S3DVertexTangents() {}
    S3DVertexTangents(const core::vector3df& pos, const core::vector3df& normal, SColor color,
                      const core::vector2df& tcoords, const core::vector3df& tangent,
                      const core::vector3df& binormal)
        : S3DVertex(pos, normal, color, tcoords), Tangent(tangent), Binormal(binormal)
    {
    }

    bool operator==(const S3DVertexTangents& other) const
    {
        return S3DVertex::operator==(other) && Tangent == other.Tangent && Binormal == other.Binormal;
    }
    bool operator!=(const S3DVertexTangents& other) const { return !(*this == other); }

    core::vector3df Tangent;
    core::vector3df Binormal;
};

static_assert(sizeof(S3DVertex) == 36, "GL reads standard vertices with stride 36");
static_assert(sizeof(S3DVertex2TCoords) == 44, "GL reads two-coordinate vertices with stride 44");
static_assert(sizeof(S3DVertexTangents) == 60, "GL reads tangent vertices with stride 60");

} // namespace video
} // namespace vuz
