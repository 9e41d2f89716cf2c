/*
 * Turns the curved patch faces of a level into triangles. createCurvedSurface2 converts a face's
 * control grid to double-precision working vertices, cuts it into 3 x 3 sub-patches and has
 * SBezier tessellate each into a temporary buffer, which is then appended to the caller's. The
 * Bezier member is shared scratch space: Patch and Control must be set before tesselate runs, so
 * two patches cannot be built at once on one mesh.
 */
#include "scene/level/CBspLevelMesh.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {
namespace levelpatch {

typedef CBspLevelMesh::S3DVertex2TCoords_64 SWorkVertex;

// The quadratic Bezier weights of a, b and c at t.
f64 bezier(f64 a, f64 b, f64 c, f64 t)
{
    // The weights sum to one, so t = 0 gives a, t = 1 gives c, and t = 0.5 mixes them 0.25, 0.5,
    // 0.25; the curve is pulled towards b without usually reaching it.
    const f64 s = 1.0 - t;
    return a * s * s + b * 2.0 * t * s + c * t * t;
}

// Colours blend in single precision with t held to 0..1.
f32 bezierColor(f32 a, f32 b, f32 c, f64 t)
{
    // The step is rounded to single precision, so the last sample can pass 1: at level 3 it is
    // about 1.00000003. Clamping keeps the weights from going negative.
    const f32 u = static_cast<f32>(t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t));
    const f32 s = 1.0f - u;
    return a * s * s + b * 2.0f * u * s + c * u * u;
}

// Normals stay unnormalised here, so the second pass blends raw results of the first; copyto
// restores unit length.
SWorkVertex bezier(const SWorkVertex& a, const SWorkVertex& b, const SWorkVertex& c, f64 t)
{
    SWorkVertex out;
    for (u32 k = 0; k < 3; ++k) {
        out.Pos[k] = bezier(a.Pos[k], b.Pos[k], c.Pos[k], t);
        out.Normal[k] = bezier(a.Normal[k], b.Normal[k], c.Normal[k], t);
    }
    for (u32 k = 0; k < 4; ++k)
        out.Color[k] = bezierColor(a.Color[k], b.Color[k], c.Color[k], t);
    for (u32 k = 0; k < 2; ++k) {
        out.TCoords[k] = bezier(a.TCoords[k], b.TCoords[k], c.TCoords[k], t);
        out.TCoords2[k] = bezier(a.TCoords2[k], b.TCoords2[k], c.TCoords2[k], t);
    }
    return out;
}

} // namespace levelpatch
} // namespace

void CBspLevelMesh::S3DVertex2TCoords_64::copyto(video::S3DVertex2TCoords& out) const
{
    // Positions land on whole units, halves upward.
    out.Pos.set(std::floor(static_cast<f32>(Pos[0]) + 0.5f), std::floor(static_cast<f32>(Pos[1]) + 0.5f),
                std::floor(static_cast<f32>(Pos[2]) + 0.5f));
    out.Normal.set(static_cast<f32>(Normal[0]), static_cast<f32>(Normal[1]), static_cast<f32>(Normal[2]));
    // Opposed normals can cancel out while blending; a zero one is left as it is.
    if (out.Normal.getLengthSQ() != 0.0f)
        out.Normal.normalize();
    u8 bytes[4];
    for (u32 k = 0; k < 4; ++k)
        bytes[k] = static_cast<u8>(static_cast<u32>(Color[k] * 255.0f));
    // The working colour holds its fourth component last, while the constructor takes it first.
    out.Color = video::SColor(bytes[3], bytes[0], bytes[1], bytes[2]);
    out.TCoords.set(static_cast<f32>(TCoords[0]), static_cast<f32>(TCoords[1]));
    out.TCoords2.set(static_cast<f32>(TCoords2[0]), static_cast<f32>(TCoords2[1]));
}

// Swaps the second and third axes of position and normal alike, so both stay in the same space.
void CBspLevelMesh::copy(S3DVertex2TCoords_64* dest, const tBSPVertex* source, s32 takeVertexColor) const
{
    dest->Pos[0] = source->vPosition[0];
    dest->Pos[1] = source->vPosition[2];
    dest->Pos[2] = source->vPosition[1];
    const core::vector3df normal(source->vNormal[0], source->vNormal[2], source->vNormal[1]);
    const f32 lengthSQ = normal.getLengthSQ();
    // A zero normal is divided by 1 and stays zero.
    const f64 length = lengthSQ != 0.0f ? static_cast<f64>(std::sqrt(lengthSQ)) : 1.0;
    dest->Normal[0] = normal.X / length;
    dest->Normal[1] = normal.Y / length;
    dest->Normal[2] = normal.Z / length;
    dest->TCoords[0] = source->vTextureCoord[0];
    dest->TCoords[1] = source->vTextureCoord[1];
    dest->TCoords2[0] = source->vLightmapCoord[0];
    dest->TCoords2[1] = source->vLightmapCoord[1];
    // Stored colours are brightened fourfold and capped: 50 becomes 200 / 255, 100 becomes 1.
    // Without vertex colours all four components are 1.
    for (u32 k = 0; k < 4; ++k)
        dest->Color[k] = takeVertexColor ? core::min_(4u * source->color[k], 255u) / 255.0f : 1.0f;
}

// The face's width * height vertices must lie inside Vertices, row by row. Sub-patches advance two
// control points at a time, so an even size leaves its last row or column unused.
void CBspLevelMesh::createCurvedSurface2(CMeshBuffer<video::S3DVertex2TCoords>* buffer, s32 faceIndex, s32 level,
                                         s32 takeVertexColor)
{
    const tBSPFace& face = Faces[faceIndex];
    const s32 width = face.size[0];
    const s32 height = face.size[1];

    core::array<S3DVertex2TCoords_64> grid;
    grid.set_used(static_cast<u32>(width * height));
    for (s32 i = 0; i < width * height; ++i)
        copy(&grid[static_cast<u32>(i)], &Vertices[face.vertexIndex + i], takeVertexColor);

    Bezier.Patch = new CMeshBuffer<video::S3DVertex2TCoords>();
    // The whole patch's room at once, rather than a copy per sub-patch.
    if (level >= 1) {
        // A 5 x 3 grid at level 4 makes 2 sub-patches, hence 2 * 25 vertices and 2 * 96 indices.
        const u32 subPatches = static_cast<u32>((height - 1) / 2) * static_cast<u32>((width - 1) / 2);
        const u32 side = static_cast<u32>(level) + 1;
        Bezier.Patch->Vertices.reallocate(subPatches * side * side);
        Bezier.Patch->Indices.reallocate(subPatches * 6 * static_cast<u32>(level) * static_cast<u32>(level));
    }
    // Neighbouring sub-patches share their border row or column.
    for (s32 j = 0; j < (height - 1) / 2; ++j) {
        for (s32 i = 0; i < (width - 1) / 2; ++i) {
            for (s32 r = 0; r < 3; ++r)
                for (s32 c = 0; c < 3; ++c)
                    Bezier.Control[3 * r + c] = grid[static_cast<u32>((2 * j + r) * width + 2 * i + c)];
            Bezier.tesselate(level);
        }
    }

    // Patch started empty, so its indices count from the face's first vertex, as appendFace
    // expects.
    appendFace(buffer, Bezier.Patch->Vertices, Bezier.Patch->Indices);
    Bezier.Patch->drop();
    Bezier.Patch = nullptr;
}

void CBspLevelMesh::SBezier::tesselate(s32 level)
{
    // Level 0 would divide by zero.
    if (level < 1)
        return;
    const u32 side = static_cast<u32>(level) + 1;
    const f64 step = static_cast<f32>(1.0f / static_cast<f32>(level));

    // Down the three columns of the grid first.
    for (u32 k = 0; k < 3; ++k) {
        Column[k].set_used(side);
        for (u32 i = 0; i < side; ++i)
            Column[k][i] = levelpatch::bezier(Control[k], Control[k + 3], Control[k + 6], i * step);
    }

    core::array<video::S3DVertex2TCoords>& vertices = Patch->Vertices;
    // Earlier sub-patches already fill the buffer, so this one's indices start after them.
    const u32 base = vertices.size();
    makeRoom(vertices, side * side);
    for (u32 i = 0; i < side; ++i) {
        for (u32 j = 0; j < side; ++j) {
            video::S3DVertex2TCoords vertex;
            levelpatch::bezier(Column[0][i], Column[1][i], Column[2][i], j * step).copyto(vertex);
            vertices.push_back(vertex);
        }
    }

    core::array<u16>& indices = Patch->Indices;
    const u32 quads = static_cast<u32>(level) * static_cast<u32>(level);
    makeRoom(indices, 6 * quads);
    for (u32 i = 0; i < static_cast<u32>(level); ++i) {
        for (u32 j = 0; j < static_cast<u32>(level); ++j) {
            // With base 0, level 4, i = 1 and j = 2, e is 11 and the triangles are 11, 16, 17 and
            // 11, 17, 12. Indices are 16 bits wide, so one patch can address at most 65536
            // vertices.
            const u32 e = base + i + j * side;
            const u32 quad[6] = {e, e + side, e + side + 1, e, e + side + 1, e + 1};
            for (u32 q : quad)
                indices.push_back(static_cast<u16>(q));
        }
    }
}

} // namespace scene
} // namespace vuz
