#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace scene {

// How a mesh buffer would like its data kept on the graphics hardware.
// EHM_NEVER keeps it in client memory, the only mode this engine draws.
enum E_HARDWARE_MAPPING : s32 {
    EHM_NEVER = 0,
    EHM_STATIC,
    EHM_DYNAMIC,
    EHM_STREAM,
};

// Which data of a mesh buffer a mapping hint or a change mark is about.
enum E_BUFFER_TYPE : s32 {
    EBT_NONE = 0,
    EBT_VERTEX = 1,
    EBT_INDEX = 2,
    EBT_VERTEX_AND_INDEX = 3,
};

} // namespace scene
} // namespace vuz
