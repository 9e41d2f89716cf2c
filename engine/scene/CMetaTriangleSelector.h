#pragma once

#include "core/vuzArray.h"
#include "scene/ITriangleSelector.h"

namespace vuz {
namespace scene {

// The triangles of several selectors together, in the order they were added.
class CMetaTriangleSelector : public ITriangleSelector
{
public:
    CMetaTriangleSelector() {}
    ~CMetaTriangleSelector() override;

    // Held; null is ignored.
    void addTriangleSelector(ITriangleSelector* selector);
    // False when the selector is not part of this one.
    bool removeTriangleSelector(ITriangleSelector* selector);
    void removeAllTriangleSelectors();

    s32 getTriangleCount() const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::aabbox3df& box,
                      const core::matrix4* transform) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::line3df& line,
                      const core::matrix4* transform) const override;

private:
    // Asks each selector in turn for what still fits.
    template <class Query>
    void collect(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, Query query) const;

    core::array<ITriangleSelector*> Selectors;
};

} // namespace scene
} // namespace vuz
