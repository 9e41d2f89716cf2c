#pragma once

// Meshes built in code for the mesh manipulator's tests, and comparisons of
// the vectors it computes.

#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/SMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test {

using namespace vuz;

template <class T>
T vertexAt(const core::vector3df& position, const core::vector3df& normal = core::vector3df(0, 0, 1),
           video::SColor color = video::SColor(0xFFFFFFFF), const core::vector2df& tcoords = core::vector2df(0, 0))
{
    T v;
    v.Pos = position;
    v.Normal = normal;
    v.Color = color;
    v.TCoords = tcoords;
    return v;
}

// Fills the arrays directly, so a test can build buffers that append would
// refuse (indices past the vertices, more vertices than 16 bits name). The
// box fits the vertices.
template <class T>
void fillBuffer(scene::CMeshBuffer<T>* buffer, const std::vector<T>& vertices, const std::vector<u16>& indices)
{
    for (const T& v : vertices)
        buffer->Vertices.push_back(v);
    for (u16 i : indices)
        buffer->Indices.push_back(i);
    buffer->recalculateBoundingBox();
}

// A new buffer held by the mesh only.
template <class T>
scene::CMeshBuffer<T>* addBuffer(scene::SMesh& mesh, const std::vector<T>& vertices, const std::vector<u16>& indices)
{
    scene::CMeshBuffer<T>* buffer = new scene::CMeshBuffer<T>();
    fillBuffer(buffer, vertices, indices);
    mesh.addMeshBuffer(buffer);
    buffer->drop();
    return buffer;
}

// Standard vertices in a buffer that reports a vertex type without records
// of its own.
class UnknownTypeBuffer : public scene::CMeshBuffer<video::S3DVertex>
{
public:
    video::E_VERTEX_TYPE getVertexType() const override { return static_cast<video::E_VERTEX_TYPE>(7); }
};

inline testing::AssertionResult Near(const core::vector3df& actual, const core::vector3df& expected,
                                     f32 limit = 1e-5f)
{
    if (std::fabs(actual.X - expected.X) <= limit && std::fabs(actual.Y - expected.Y) <= limit &&
        std::fabs(actual.Z - expected.Z) <= limit)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.X << ", " << actual.Y << ", " << actual.Z
                                       << ") is not (" << expected.X << ", " << expected.Y << ", " << expected.Z
                                       << ")";
}

inline testing::AssertionResult Near(const core::vector2df& actual, const core::vector2df& expected,
                                     f32 limit = 1e-5f)
{
    if (std::fabs(actual.X - expected.X) <= limit && std::fabs(actual.Y - expected.Y) <= limit)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.X << ", " << actual.Y << ") is not (" << expected.X
                                       << ", " << expected.Y << ")";
}

inline bool isFinite(const core::vector3df& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

inline std::vector<u16> indicesOf(const scene::IMeshBuffer* buffer)
{
    return std::vector<u16>(buffer->getIndices(), buffer->getIndices() + buffer->getIndexCount());
}

} // namespace test
