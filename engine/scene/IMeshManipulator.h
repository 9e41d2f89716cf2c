#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {
namespace scene {

// Operations on meshes (normals, scaling, copies). The driver makes one and
// hands it out; nothing in the engine's drawing uses it.
class IMeshManipulator : public virtual IReferenceCounted
{
};

} // namespace scene
} // namespace vuz
