#pragma once

// Tagged keyframe model files (".md3") written from a small description:
// a 108-byte header, frame records, 112-byte tags frame by frame, then the
// surfaces, each a 108-byte header followed by its shaders, triangles,
// texture coordinates and vertices at offsets counted from its start.

#include "engine/io/ByteWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct Md3Tag
{
    std::string name;
    std::array<float, 3> origin{};
    // Axis 0, axis 1, axis 2.
    std::array<std::array<float, 3>, 3> axis{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
};

struct Md3Vertex
{
    // In 1/64 units.
    int16_t x, y, z;
    uint8_t latitude, longitude;
};

struct Md3Surface
{
    std::string name = "body";
    std::vector<std::string> shaders;
    std::vector<std::array<float, 2>> texCoords;
    // One list of vertices per frame, each as long as texCoords.
    std::vector<std::vector<Md3Vertex>> frames;
    // Three per triangle.
    std::vector<int32_t> indices;
};

struct Md3Model
{
    std::string ident = "IDP3";
    int32_t version = 15;
    int32_t frameCount = 0;
    // One list of tags per frame, all as long as the first.
    std::vector<std::vector<Md3Tag>> tags;
    std::vector<Md3Surface> surfaces;
};

struct Md3File
{
    std::string bytes;
    // Where each surface starts.
    std::vector<size_t> surfaceStarts;
    // Every 32-bit count and offset field of the headers.
    std::vector<size_t> countFields;
};

constexpr size_t MD3_HEADER_FRAMES = 76;
constexpr size_t MD3_HEADER_TAGS = 80;
constexpr size_t MD3_HEADER_SURFACES = 84;
constexpr size_t MD3_HEADER_TAG_OFFSET = 96;
constexpr size_t MD3_HEADER_SURFACE_OFFSET = 100;
// Relative to a surface's start.
constexpr size_t MD3_SURFACE_SHADERS = 76;
constexpr size_t MD3_SURFACE_VERTICES = 80;
constexpr size_t MD3_SURFACE_TRIANGLES = 84;
constexpr size_t MD3_SURFACE_END = 104;

inline void writeMd3Surface(ByteWriter& w, const Md3Surface& s, int32_t frameCount, Md3File& file)
{
    const size_t start = w.mark();
    file.surfaceStarts.push_back(start);
    w.text("IDP3").name(s.name, 64).s32(0).s32(frameCount);
    w.s32(static_cast<int32_t>(s.shaders.size()));
    w.s32(static_cast<int32_t>(s.texCoords.size()));
    w.s32(static_cast<int32_t>(s.indices.size() / 3));
    const size_t triangles = w.reserveLE32();
    const size_t shaders = w.reserveLE32();
    const size_t texCoords = w.reserveLE32();
    const size_t vertices = w.reserveLE32();
    const size_t end = w.reserveLE32();
    for (size_t at = start + MD3_SURFACE_SHADERS; at <= end; at += 4)
        file.countFields.push_back(at);

    const auto here = [&](size_t field) { w.patchLE32(field, static_cast<uint32_t>(w.mark() - start)); };
    here(shaders);
    for (size_t i = 0; i < s.shaders.size(); ++i)
        w.name(s.shaders[i], 64).s32(static_cast<int32_t>(i));
    here(triangles);
    for (int32_t index : s.indices)
        w.s32(index);
    here(texCoords);
    for (const auto& uv : s.texCoords)
        w.f32(uv[0]).f32(uv[1]);
    here(vertices);
    for (const auto& frame : s.frames)
        for (const Md3Vertex& v : frame)
            w.s16(v.x).s16(v.y).s16(v.z).u8(v.latitude).u8(v.longitude);
    here(end);
}

inline Md3File writeMd3(const Md3Model& model)
{
    Md3File file;
    ByteWriter w;
    w.name(model.ident, 4).s32(model.version).name("model", 64).s32(0);
    w.s32(model.frameCount);
    w.s32(model.tags.empty() ? 0 : static_cast<int32_t>(model.tags[0].size()));
    w.s32(static_cast<int32_t>(model.surfaces.size()));
    w.s32(0);
    const size_t frames = w.reserveLE32();
    const size_t tags = w.reserveLE32();
    const size_t surfaces = w.reserveLE32();
    const size_t end = w.reserveLE32();
    for (size_t at = MD3_HEADER_FRAMES; at <= end; at += 4)
        file.countFields.push_back(at);

    // Frame records: bounds, local origin, radius, name; nothing reads them.
    w.patchOffsetHere(frames);
    for (int32_t f = 0; f < model.frameCount; ++f) {
        for (int i = 0; i < 10; ++i)
            w.f32(0.0f);
        w.name("frame" + std::to_string(f), 16);
    }
    w.patchOffsetHere(tags);
    for (const auto& frame : model.tags)
        for (const Md3Tag& tag : frame) {
            w.name(tag.name, 64);
            for (float v : tag.origin)
                w.f32(v);
            for (const auto& axis : tag.axis)
                for (float v : axis)
                    w.f32(v);
        }
    w.patchOffsetHere(surfaces);
    for (const Md3Surface& s : model.surfaces)
        writeMd3Surface(w, s, model.frameCount, file);
    w.patchOffsetHere(end);
    file.bytes = w.bytes();
    return file;
}

// Vertex i of key frame k sits at its frame-0 place plus k x (64, 128, 192)
// file units, so key k is at (k, 3k, 2k) in the mesh once y and z swap; its
// latitude grows by 10 a frame.
inline Md3Vertex md3FixtureVertex(size_t i, int32_t k)
{
    static const Md3Vertex base[3] = {{0, 0, 0, 0, 0}, {64, 0, 0, 64, 0}, {0, 0, 64, 32, 96}};
    const Md3Vertex& b = base[i % 3];
    return Md3Vertex{static_cast<int16_t>(b.x + 64 * k), static_cast<int16_t>(b.y + 128 * k),
                     static_cast<int16_t>(b.z + 192 * k), static_cast<uint8_t>(b.latitude + 10 * k), b.longitude};
}

// One tag "tag_a": its third axis is (0, 0, 1) in even key frames (no turn)
// and (1, 0, 0) in odd ones (a quarter turn); its origin in key k is
// (k, 2k, 4k).
inline Md3Tag md3FixtureTag(int32_t k)
{
    Md3Tag tag;
    tag.name = "tag_a";
    tag.origin = {float(k), float(2 * k), float(4 * k)};
    if (k % 2)
        tag.axis = {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    return tag;
}

// The model of the tests: frameCount key frames (2 by default), the tag
// above, one surface of 3 vertices, 1 triangle and 1 shader.
inline Md3Model md3Fixture(int32_t frameCount = 2)
{
    Md3Model model;
    model.frameCount = frameCount;
    Md3Surface surface;
    surface.shaders = {"models/skin.tga"};
    surface.texCoords = {{0, 0}, {1, 0}, {0, 1}};
    surface.indices = {0, 1, 2};
    for (int32_t k = 0; k < frameCount; ++k) {
        model.tags.push_back({md3FixtureTag(k)});
        surface.frames.push_back({md3FixtureVertex(0, k), md3FixtureVertex(1, k), md3FixtureVertex(2, k)});
    }
    model.surfaces.push_back(surface);
    return model;
}

} // namespace test
