#pragma once

// Chunked skinned model files (".b3d") written by hand: begin("TAG") opens a
// chunk, end() patches its length; records are appended in between. The
// fixtures of the reader's tests are built here from a few helpers.

#include "engine/io/ByteWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

class B3dWriter
{
public:
    B3dWriter& begin(const std::string& tag)
    {
        Chunks.push_back(W.mark());
        W.text(tag);
        Open.push_back(W.reserveLE32());
        Lengths.push_back(Open.back());
        return *this;
    }
    B3dWriter& end()
    {
        W.patchLengthAfter(Open.back());
        Open.pop_back();
        Chunks.push_back(W.mark());
        return *this;
    }

    B3dWriter& s32(int32_t v)
    {
        W.s32(v);
        return *this;
    }
    B3dWriter& f32(float v)
    {
        W.f32(v);
        return *this;
    }
    B3dWriter& floats(std::initializer_list<float> values)
    {
        for (float v : values)
            W.f32(v);
        return *this;
    }
    B3dWriter& cstring(const std::string& s)
    {
        W.cstring(s);
        return *this;
    }
    B3dWriter& text(const std::string& s)
    {
        W.text(s);
        return *this;
    }
    // A field the caller counts on patching or sweeping; written as v.
    B3dWriter& count(int32_t v)
    {
        Counts.push_back(W.mark());
        return s32(v);
    }

    // The file with its version.
    B3dWriter& beginFile(int32_t version = 1) { return begin("BB3D").s32(version); }
    // name, position, scale, rotation (w, x, y, z).
    B3dWriter& beginNode(const std::string& name, std::array<float, 3> position = {0, 0, 0},
                         std::array<float, 3> scale = {1, 1, 1}, std::array<float, 4> rotation = {1, 0, 0, 0})
    {
        begin("NODE").cstring(name);
        for (float v : position)
            f32(v);
        for (float v : scale)
            f32(v);
        for (float v : rotation)
            f32(v);
        return *this;
    }
    B3dWriter& texture(const std::string& file, int32_t flags, int32_t blend = 2, float scaleU = 1, float scaleV = 1)
    {
        return cstring(file).s32(flags).s32(blend).floats({0, 0, scaleU, scaleV, 0});
    }
    // A brush record of a BRUS chunk: as many ids as the chunk's count.
    B3dWriter& brush(const std::string& name, std::array<float, 4> rgba, int32_t fx, std::vector<int32_t> textures,
                     float shininess = 0)
    {
        cstring(name).floats({rgba[0], rgba[1], rgba[2], rgba[3], shininess}).s32(1).s32(fx);
        for (int32_t id : textures)
            s32(id);
        return *this;
    }
    // A VRTS chunk: flags, sets, set size, then each vertex's floats as given.
    B3dWriter& vertices(int32_t flags, int32_t sets, int32_t setSize, const std::vector<std::vector<float>>& records)
    {
        begin("VRTS").count(flags).count(sets).count(setSize);
        for (const auto& record : records)
            for (float v : record)
                f32(v);
        return end();
    }
    B3dWriter& triangles(int32_t brush, const std::vector<int32_t>& ids)
    {
        begin("TRIS").s32(brush);
        for (int32_t id : ids)
            s32(id);
        return end();
    }

    const std::string& bytes() const { return W.bytes(); }
    // Where each chunk starts and ends: the sweep's boundaries.
    const std::vector<size_t>& chunkBounds() const { return Chunks; }
    // Every chunk length and every count field.
    std::vector<size_t> countFields() const
    {
        std::vector<size_t> fields = Lengths;
        fields.insert(fields.end(), Counts.begin(), Counts.end());
        return fields;
    }

private:
    ByteWriter W;
    std::vector<size_t> Open;
    std::vector<size_t> Chunks;
    std::vector<size_t> Lengths;
    std::vector<size_t> Counts;
};

// The tests' fixtures. Each is a whole file: BB3D, nodes, meshes.

// One node "root" with a mesh of 3 vertices (one set of 2 coordinates, no
// normals) and one triangle.
inline B3dWriter b3dMin()
{
    B3dWriter w;
    w.beginFile().beginNode("root").begin("MESH").s32(-1);
    w.vertices(0, 1, 2, {{0, 0, 0, 0, 0}, {0, 1, 0, 0, 1}, {1, 0, 0, 1, 0}});
    w.triangles(-1, {0, 1, 2});
    w.end().end().end();
    return w;
}

// A texture named with a folder and backslash, mipmapped and clamped both
// ways with scale 2, on the brush of a 3-vertex mesh and its triangles.
inline B3dWriter b3dTex()
{
    B3dWriter w;
    w.beginFile();
    w.begin("TEXS").texture("maps\\t.tga", 0x8 | 0x10 | 0x20, 2, 2, 2).end();
    w.begin("BRUS").count(1).brush("painted", {1, 1, 1, 1}, 0, {0}).end();
    w.beginNode("root").begin("MESH").s32(0);
    w.vertices(0, 1, 2, {{0, 0, 0, 0.25f, 0.5f}, {0, 1, 0, 0, 1}, {1, 0, 0, 1, 0}});
    w.triangles(0, {0, 1, 2});
    w.end().end().end();
    return w;
}

// Brushes covering the material choices, over six textures (flags 0, 0x2,
// 0x4, 0x40, 0x10000, blend 5): see the table in the tests.
inline B3dWriter b3dBrushes()
{
    B3dWriter w;
    w.beginFile();
    w.begin("TEXS")
        .texture("plain.tga", 0)
        .texture("alpha.tga", 0x2)
        .texture("masked.tga", 0x4)
        .texture("sphere.tga", 0x40)
        .texture("second.tga", 0x10000)
        .texture("doubled.tga", 0, 5)
        .end();
    w.begin("BRUS").count(6);
    w.brush("two at half alpha", {1, 1, 1, 0.5f}, 0, {0, 5, -1, -1, -1, -1});
    w.brush("alpha channel", {1, 1, 1, 1}, 0, {1, -1, -1, -1, -1, -1});
    w.brush("masked", {1, 1, 1, 1}, 0, {2, -1, -1, -1, -1, -1});
    w.brush("sphere", {1, 1, 1, 1}, 0, {3, -1, -1, -1, -1, -1});
    w.brush("lone second", {1, 1, 1, 1}, 0, {4, -1, -1, -1, -1, -1});
    w.brush("light map", {1, 1, 1, 1}, 0, {0, 0, -1, -1, -1, -1});
    w.brush("doubled light map", {1, 1, 1, 1}, 0, {0, 5, -1, -1, -1, -1});
    w.brush("half alpha", {0.2f, 0.4f, 0.6f, 0.5f}, 0x10 | 0x4, {-1, -1, -1, -1, -1, -1}, 12.5f);
    w.brush("full bright", {1, 0.5f, 0, 1}, 0x1, {-1, 99, -1, -1, 5, 7});
    w.brush("more dropped ids", {1, 1, 1, 1}, 0, {-1, -1, -1, -1, 3, 2});
    w.end();
    w.beginNode("root");
    for (int32_t brush = 0; brush < 10; ++brush) {
        w.begin("MESH").s32(brush);
        w.vertices(0, 0, 0, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
        w.triangles(-1, {0, 1, 2});
        w.end();
    }
    w.end().end();
    return w;
}

// The arm: a quad two units long along +X, textured by "maps/arm.tga" (left
// half and right half of the texture on its near and far half), unlit,
// hung on the root node; a child node "arm" at (1, 0, 0) weighs its two far
// vertices (ids 2 and 3) fully and turns from no rotation at frame 1 to a
// quarter turn about +Z at frame 10, so the far half stands up.
inline B3dWriter b3dSkin()
{
    const float s = 0.70710678f;
    B3dWriter w;
    w.beginFile();
    w.begin("TEXS").texture("maps/arm.tga", 0).end();
    w.begin("BRUS").count(1).brush("skin", {1, 1, 1, 1}, 0x1, {0}).end();
    w.beginNode("root");
    w.begin("MESH").s32(0);
    // Near bottom, near top, far bottom, far top: clockwise seen from -Z.
    w.vertices(0, 1, 2, {{0, -0.5f, 0, 0, 1}, {0, 0.5f, 0, 0, 0}, {2, -0.5f, 0, 1, 1}, {2, 0.5f, 0, 1, 0}});
    w.triangles(-1, {0, 1, 3, 0, 3, 2});
    w.end();
    w.beginNode("arm", {1, 0, 0});
    w.begin("BONE").s32(2).f32(1).s32(3).f32(1).end();
    // The file turns the other way round: the joint keeps the conjugate.
    w.begin("KEYS").s32(1 | 4);
    w.s32(1).floats({1, 0, 0}).floats({1, 0, 0, 0});
    w.s32(10).floats({1, 0, 0}).floats({s, 0, 0, -s});
    w.end();
    w.end().end().end();
    return w;
}

// Two triangle chunks of one mesh: the second uses vertex 2 of the first;
// the root weighs that vertex.
inline B3dWriter b3dShared()
{
    B3dWriter w;
    w.beginFile().beginNode("root").begin("MESH").s32(-1);
    w.vertices(0, 0, 0, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    w.triangles(-1, {0, 1, 2});
    w.triangles(-1, {2, 3, 4});
    w.end();
    w.begin("BONE").s32(2).f32(1).end();
    w.end().end();
    return w;
}

} // namespace test
