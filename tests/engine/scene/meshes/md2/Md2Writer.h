#pragma once

// Keyframe model files (".md2") built in code: a 68-byte header whose counts
// and offsets follow from the texture coordinates, triangles and frames
// given, then those three sections in that order. Frames hold 40 bytes of
// scale, translation and name, then 4 bytes per vertex.

#include "engine/io/ByteWriter.h"

#include "core/vector3d.h"
#include "io/IReadFile.h"
#include "scene/meshes/IAnimatedMesh.h"
#include "scene/meshes/md2/CMD2MeshFileLoader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test {

struct Md2Triangle
{
    std::array<uint16_t, 3> vertices;
    std::array<uint16_t, 3> texCoords;
};

struct Md2Frame
{
    std::array<float, 3> scale;
    std::array<float, 3> translate;
    std::string name;
    // x, y, z and the normal's index.
    std::vector<std::array<uint8_t, 4>> vertices;
};

struct Md2Writer
{
    // Offsets of the header fields that tests damage.
    static constexpr size_t VERSION_AT = 4;
    static constexpr size_t FRAME_SIZE_AT = 16;
    static constexpr size_t VERTEX_COUNT_AT = 24;
    static constexpr size_t TEXCOORD_COUNT_AT = 28;
    static constexpr size_t TRIANGLE_COUNT_AT = 32;
    static constexpr size_t FRAME_COUNT_AT = 40;
    static constexpr size_t TEXCOORD_OFFSET_AT = 48;
    static constexpr size_t TRIANGLE_OFFSET_AT = 52;
    static constexpr size_t FRAME_OFFSET_AT = 56;
    static constexpr size_t HEADER_SIZE = 68;
    static constexpr size_t FRAME_HEADER_SIZE = 40;

    int32_t version = 8;
    int32_t skinWidth = 64;
    int32_t skinHeight = 32;
    std::vector<std::array<int16_t, 2>> texCoords;
    std::vector<Md2Triangle> triangles;
    std::vector<Md2Frame> frames;

    uint32_t vertexCount() const { return frames.empty() ? 0 : static_cast<uint32_t>(frames[0].vertices.size()); }
    uint32_t frameSize() const { return static_cast<uint32_t>(FRAME_HEADER_SIZE + 4 * vertexCount()); }
    size_t texCoordOffset() const { return HEADER_SIZE; }
    size_t triangleOffset() const { return texCoordOffset() + 4 * texCoords.size(); }
    size_t frameOffset() const { return triangleOffset() + 12 * triangles.size(); }

    // Where the file puts a vertex of a key frame, in the mesh's axes (y and z swapped).
    vuz::core::vector3df meshPosition(size_t key, size_t vertex) const
    {
        const Md2Frame& frame = frames[key];
        const auto& v = frame.vertices[vertex];
        return vuz::core::vector3df(v[0] * frame.scale[0] + frame.translate[0],
                                    v[2] * frame.scale[2] + frame.translate[2],
                                    v[1] * frame.scale[1] + frame.translate[1]);
    }

    std::string bytes() const
    {
        const size_t end = frameOffset() + frameSize() * frames.size();
        ByteWriter w;
        w.text("IDP2").s32(version).s32(skinWidth).s32(skinHeight).le32(frameSize());
        w.le32(0).le32(vertexCount()).le32(static_cast<uint32_t>(texCoords.size()));
        w.le32(static_cast<uint32_t>(triangles.size())).le32(0).le32(static_cast<uint32_t>(frames.size()));
        // No skins and no GL commands: both sit at the end.
        w.le32(static_cast<uint32_t>(end)).le32(static_cast<uint32_t>(texCoordOffset()));
        w.le32(static_cast<uint32_t>(triangleOffset())).le32(static_cast<uint32_t>(frameOffset()));
        w.le32(static_cast<uint32_t>(end)).le32(static_cast<uint32_t>(end));
        for (const auto& st : texCoords)
            w.s16(st[0]).s16(st[1]);
        for (const Md2Triangle& t : triangles) {
            for (uint16_t v : t.vertices)
                w.le16(v);
            for (uint16_t c : t.texCoords)
                w.le16(c);
        }
        for (const Md2Frame& f : frames) {
            for (float s : f.scale)
                w.f32(s);
            for (float t : f.translate)
                w.f32(t);
            w.name(f.name, 16);
            for (const auto& v : f.vertices)
                w.u8(v[0]).u8(v[1]).u8(v[2]).u8(v[3]);
        }
        return w.bytes();
    }

    // One triangle over 3 vertices with normals 0, 161 and 200, and 7 frames,
    // run01 to run06 and jump1, each with its own scale and translation:
    // key k moves 0.6 along x, so neighbouring keys do not overlap when drawn.
    static Md2Writer runAndJump()
    {
        Md2Writer file;
        file.texCoords = {{0, 0}, {63, 0}, {0, 31}};
        file.triangles = {{{0, 1, 2}, {1, 2, 0}}};
        const char* const names[] = {"run01", "run02", "run03", "run04", "run05", "run06", "jump1"};
        for (int k = 0; k < 7; ++k) {
            Md2Frame frame;
            frame.scale = {0.003f + 0.0002f * k, 0.001f, 0.003f - 0.0001f * k};
            frame.translate = {-1.2f + 0.6f * k, -0.05f * k, -0.15f + 0.02f * k};
            frame.name = names[k];
            frame.vertices = {{0, 50, 0, 0}, {100, 10, 0, 161}, {0, 90, 100, 200}};
            file.frames.push_back(frame);
        }
        return file;
    }

    // One triangle over 25 key frames (100 frames): 120 units wide and high
    // in the mesh's x-y plane, its corner at (x, y) in key 0, key k moved k
    // units along x; a unit is the scale given.
    static Md2Writer hundredFrames(float unit = 0.01f, float x = -0.6f, float y = -0.6f)
    {
        Md2Writer file;
        file.texCoords = {{0, 0}, {63, 0}, {0, 31}};
        file.triangles = {{{0, 1, 2}, {0, 1, 2}}};
        for (int k = 0; k < 25; ++k) {
            Md2Frame frame;
            frame.scale = {unit, 0.001f, unit};
            frame.translate = {x + unit * static_cast<float>(k), 0.0f, y};
            frame.name = "stand" + std::to_string(k + 1);
            frame.vertices = {{0, 0, 0, 0}, {120, 0, 0, 0}, {60, 0, 120, 0}};
            file.frames.push_back(frame);
        }
        return file;
    }
};

// The reader's mesh of the bytes (one reference for the caller), or null.
inline vuz::scene::IAnimatedMesh* readMd2(const std::string& bytes, const char* name = "model.md2")
{
    vuz::c8* copy = new vuz::c8[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    vuz::io::IReadFile* file = vuz::io::createMemoryReadFile(copy, static_cast<vuz::s32>(bytes.size()), name, true);
    vuz::scene::CMD2MeshFileLoader* loader = new vuz::scene::CMD2MeshFileLoader();
    vuz::scene::IAnimatedMesh* mesh = loader->createMesh(file);
    loader->drop();
    file->drop();
    return mesh;
}

} // namespace test
