#pragma once

#include "scene/collision/ITriangleSelector.h"

namespace vuz {
namespace scene {

// A selector answering with the triangles of several others.
class IMetaTriangleSelector : public ITriangleSelector
{
public:
    // Held until removed; null is ignored. A selector may be added twice.
    virtual void addTriangleSelector(ITriangleSelector* toAdd) = 0;
    // Releases the first membership of the selector; false when it has none.
    virtual bool removeTriangleSelector(ITriangleSelector* toRemove) = 0;
    virtual void removeAllTriangleSelectors() = 0;
};

} // namespace scene
} // namespace vuz
