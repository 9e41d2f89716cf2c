#pragma once

#include "scene/collision/CTriangleSelector.h"

namespace vuz {
namespace scene {

// The twelve triangles of a node's bounding box, taken afresh at each query.
class CTriangleBBSelector : public CTriangleSelector
{
public:
    explicit CTriangleBBSelector(const ISceneNode* node);

    using CTriangleSelector::getTriangles;

    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform) const override;

private:
    void update() const;

    mutable core::array<core::triangle3df> BoxTriangles;
};

} // namespace scene
} // namespace vuz
