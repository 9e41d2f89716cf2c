#pragma once

#include "core/IReferenceCounted.h"
#include "core/aabbox3d.h"
#include "core/line3d.h"
#include "core/matrix4.h"
#include "core/triangle3d.h"

namespace vuz {
namespace scene {

// Hands collision code the world-space triangles of some scene geometry.
// Each query writes at most arraySize triangles and reports how many it wrote.
class ITriangleSelector : public virtual IReferenceCounted
{
public:
    virtual ~ITriangleSelector() {}

    virtual s32 getTriangleCount() const = 0;

    // All triangles; the transformation may be null.
    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::matrix4* transform = nullptr) const = 0;
    // Triangles that may touch the box; a selector may return more.
    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::aabbox3df& box, const core::matrix4* transform = nullptr) const = 0;
    // Triangles that may touch the line segment; a selector may return more.
    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::line3df& line, const core::matrix4* transform = nullptr) const = 0;
};

} // namespace scene
} // namespace vuz
