#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace gui {

// How an edge of an element follows a change of its parent's size.
enum EGUI_ALIGNMENT : s32 {
    // Keeps its distance to the parent's upper or left edge.
    EGUI_ALIGN_UPPER_LEFT = 0,
    // Keeps its distance to the parent's lower or right edge.
    EGUI_ALIGN_LOWER_RIGHT,
    // Moves by half the change of the parent's size.
    EGUI_ALIGN_CENTER,
    // Sits at a fixed fraction of the parent's size.
    EGUI_ALIGN_SCALE,
};

// The literals of the alignment attributes; the null entry ends the list.
inline const c8* const GUIAlignmentNames[] = {"upperLeft", "lowerRight", "center", "scale", nullptr};

} // namespace gui
} // namespace vuz
