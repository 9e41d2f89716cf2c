#pragma once

#include "scene/IMeshManipulator.h"

namespace vuz {
namespace scene {

// The engine's mesh manipulator. Header-only: the video driver, which lives
// below the scene library, constructs it.
class CMeshManipulator : public IMeshManipulator
{
};

} // namespace scene
} // namespace vuz
