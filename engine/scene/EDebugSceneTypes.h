#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace scene {

// Bits of a node's debug-data word (setDebugDataVisible).
enum E_DEBUG_SCENE_TYPE : s32 {
    EDS_OFF = 0,
    EDS_BBOX = 0x01,
    EDS_NORMALS = 0x02,
    // The joints of a skinned mesh, or the tags of a keyframe model.
    EDS_SKELETON = 0x04,
    EDS_MESH_WIRE_OVERLAY = 0x08,
    // The mesh drawn once more, additively, instead of its usual drawing.
    EDS_HALF_TRANSPARENCY = 0x10,
    EDS_BBOX_BUFFERS = 0x20,
};

} // namespace scene
} // namespace vuz
