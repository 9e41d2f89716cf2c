#pragma once

// Level files (".bsp") written from a small description: "IBSP", the
// version, a directory of 17 lumps {offset, length}, then the lumps in
// directory order, each starting on a 4-byte boundary.

#include "engine/io/ByteWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct BspVertex
{
    std::array<float, 3> position{};
    std::array<float, 2> st{};
    std::array<float, 2> lightmapSt{};
    std::array<float, 3> normal{{0, 0, 1}};
    std::array<uint8_t, 4> color{{64, 64, 64, 64}};
};

// Face types.
constexpr int32_t BSP_POLYGON = 1;
constexpr int32_t BSP_PATCH = 2;
constexpr int32_t BSP_MESH = 3;
constexpr int32_t BSP_BILLBOARD = 4;

struct BspFace
{
    int32_t texture = -1;
    int32_t type = BSP_POLYGON;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t firstMeshVertex = 0;
    int32_t meshVertexCount = 0;
    int32_t lightmap = -1;
    // Control points of a patch.
    int32_t width = 0;
    int32_t height = 0;
};

constexpr size_t BSP_LIGHTMAP_BYTES = 128 * 128 * 3;

struct BspLevel
{
    std::string magic = "IBSP";
    int32_t version = 46;
    std::string entities;
    std::vector<std::string> textures;
    std::vector<BspVertex> vertices;
    std::vector<int32_t> meshVertices;
    std::vector<std::string> effects;
    std::vector<BspFace> faces;
    // BSP_LIGHTMAP_BYTES each: rows of red, green, blue.
    std::vector<std::string> lightmaps;
};

// Lump numbers of the directory.
enum BspLump : size_t {
    BSP_ENTITIES = 0,
    BSP_TEXTURES = 1,
    BSP_VERTICES = 10,
    BSP_MESH_VERTICES = 11,
    BSP_EFFECTS = 12,
    BSP_FACES = 13,
    BSP_LIGHTMAPS = 14,
    BSP_LUMP_COUNT = 17
};

constexpr size_t BSP_FACE_SIZE = 104;

struct BspFile
{
    std::string bytes;
    // Where each lump starts.
    std::array<size_t, BSP_LUMP_COUNT> lumpStarts{};

    // The directory's fields of a lump.
    static size_t offsetField(size_t lump) { return 8 + 8 * lump; }
    static size_t lengthField(size_t lump) { return 8 + 8 * lump + 4; }
    // A face's field at a byte offset inside its record.
    size_t faceField(size_t face, size_t at) const { return lumpStarts[BSP_FACES] + face * BSP_FACE_SIZE + at; }
};

// Byte offsets inside a face record.
constexpr size_t BSP_FACE_TEXTURE = 0;
constexpr size_t BSP_FACE_FIRST_VERTEX = 12;
constexpr size_t BSP_FACE_VERTEX_COUNT = 16;
constexpr size_t BSP_FACE_FIRST_MESH_VERTEX = 20;
constexpr size_t BSP_FACE_MESH_VERTEX_COUNT = 24;
constexpr size_t BSP_FACE_LIGHTMAP = 28;
constexpr size_t BSP_FACE_WIDTH = 96;
constexpr size_t BSP_FACE_HEIGHT = 100;

inline void writeBspFace(ByteWriter& w, const BspFace& f)
{
    w.s32(f.texture).s32(-1).s32(f.type).s32(f.firstVertex).s32(f.vertexCount);
    w.s32(f.firstMeshVertex).s32(f.meshVertexCount).s32(f.lightmap);
    // Lightmap corner and size, origin, s and t vectors and normal: not read.
    for (int i = 0; i < 4; ++i)
        w.s32(0);
    for (int i = 0; i < 12; ++i)
        w.f32(0.0f);
    w.s32(f.width).s32(f.height);
}

inline void writeBspVertex(ByteWriter& w, const BspVertex& v)
{
    for (float x : v.position)
        w.f32(x);
    for (float x : v.st)
        w.f32(x);
    for (float x : v.lightmapSt)
        w.f32(x);
    for (float x : v.normal)
        w.f32(x);
    for (uint8_t c : v.color)
        w.u8(c);
}

inline void writeBspLump(ByteWriter& w, const BspLevel& level, size_t lump)
{
    switch (lump) {
    case BSP_ENTITIES:
        w.text(level.entities);
        break;
    case BSP_TEXTURES:
        for (const std::string& name : level.textures)
            w.name(name, 64).s32(0).s32(0);
        break;
    case BSP_VERTICES:
        for (const BspVertex& v : level.vertices)
            writeBspVertex(w, v);
        break;
    case BSP_MESH_VERTICES:
        for (int32_t m : level.meshVertices)
            w.s32(m);
        break;
    case BSP_EFFECTS:
        for (const std::string& name : level.effects)
            w.name(name, 64).s32(0).s32(0);
        break;
    case BSP_FACES:
        for (const BspFace& f : level.faces)
            writeBspFace(w, f);
        break;
    case BSP_LIGHTMAPS:
        for (const std::string& pixels : level.lightmaps)
            w.name(pixels, BSP_LIGHTMAP_BYTES);
        break;
    default:
        break;
    }
}

inline BspFile writeBsp(const BspLevel& level)
{
    BspFile file;
    ByteWriter w;
    w.text(level.magic.substr(0, 4)).s32(level.version);
    for (size_t lump = 0; lump < BSP_LUMP_COUNT; ++lump)
        w.s32(0).s32(0);
    for (size_t lump = 0; lump < BSP_LUMP_COUNT; ++lump) {
        while (w.size() % 4 != 0)
            w.u8(0);
        const size_t start = w.mark();
        file.lumpStarts[lump] = start;
        writeBspLump(w, level, lump);
        w.patchLE32(BspFile::offsetField(lump), static_cast<uint32_t>(start));
        w.patchLE32(BspFile::lengthField(lump), static_cast<uint32_t>(w.mark() - start));
    }
    file.bytes = w.bytes();
    return file;
}

// A lightmap whose left half (columns 0 to 63) is black and right half grey
// 64, which the four-times lightmap material shows at full brightness.
inline std::string halfDarkLightmap()
{
    std::string pixels(BSP_LIGHTMAP_BYTES, '\0');
    for (size_t y = 0; y < 128; ++y)
        for (size_t x = 64; x < 128; ++x)
            for (size_t c = 0; c < 3; ++c)
                pixels[(y * 128 + x) * 3 + c] = 64;
    return pixels;
}

inline BspVertex bspVertex(float x, float y, float z, float s = 0, float t = 0)
{
    BspVertex v;
    v.position = {{x, y, z}};
    v.st = {{s, t}};
    return v;
}

// A flat patch of width x height control points in the file's x-z plane,
// 2 units apart, row by row: column c at x = 2c, row r at z = 2r.
inline std::vector<BspVertex> bspFlatGrid(int width, int height)
{
    std::vector<BspVertex> grid;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            grid.push_back(bspVertex(2.0f * col, 0.0f, 2.0f * row, col / float(width - 1), row / float(height - 1)));
    return grid;
}

} // namespace test
