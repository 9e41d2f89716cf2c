/*
 * Declares a selector that stands for a group of others and can be used wherever a single one is
 * expected. Calls are passed on to the members in turn, and their results are added up or written
 * one after another into the caller's array.
 */
#pragma once

#include "core/vuzArray.h"
#include "scene/collision/IMetaTriangleSelector.h"

namespace vuz {
namespace scene {

// The triangles of several selectors together, in the order they were added.
class CMetaTriangleSelector : public IMetaTriangleSelector
{
public:
    CMetaTriangleSelector() {}
    ~CMetaTriangleSelector() override;

    // A copied list would hold the same pointers without references of its own, and both
    // destructors would drop them.
    CMetaTriangleSelector(const CMetaTriangleSelector&) = delete;
    CMetaTriangleSelector& operator=(const CMetaTriangleSelector&) = delete;

    void addTriangleSelector(ITriangleSelector* selector) override;
    bool removeTriangleSelector(ITriangleSelector* selector) override;
    void removeAllTriangleSelectors() override;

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

    // One reference is held per entry, so a selector listed twice is grabbed twice.
    core::array<ITriangleSelector*> Selectors;
};

} // namespace scene
} // namespace vuz
