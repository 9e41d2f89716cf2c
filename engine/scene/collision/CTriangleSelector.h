#pragma once

#include "core/vuzArray.h"
#include "scene/collision/ITriangleSelector.h"

namespace vuz {
namespace scene {

class IMesh;
class ISceneNode;

// The triangles of a mesh, taken once at construction, placed where the
// node is at each query. The node is not held: it owns the selector.
class CTriangleSelector : public ITriangleSelector
{
public:
    CTriangleSelector(const IMesh* mesh, const ISceneNode* node);
    // For selectors that fill the triangles themselves.
    explicit CTriangleSelector(const ISceneNode* node);

    s32 getTriangleCount() const override { return static_cast<s32>(Triangles.size()); }
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform) const override;
    // Every triangle: the box and the line do not narrow the choice.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::aabbox3df& box,
                      const core::matrix4* transform) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::line3df& line,
                      const core::matrix4* transform) const override;

protected:
    // The node's absolute transformation, then the given one.
    core::matrix4 placement(const core::matrix4* transform) const;
    static core::triangle3df placed(const core::triangle3df& triangle, const core::matrix4& m);

    // Copies at most arraySize of the triangles, placed with the node's
    // absolute transformation and then the given one; the number copied.
    s32 copyPlaced(const core::array<core::triangle3df>& source, core::triangle3df* out, s32 arraySize,
                   const core::matrix4* transform) const;

    const ISceneNode* SceneNode;
    core::array<core::triangle3df> Triangles;
};

} // namespace scene
} // namespace vuz
