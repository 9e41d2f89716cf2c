#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

class CGUIMeshViewer : public IGUIElement
{
public:
    CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_MESH_VIEWER, environment, parent, id, rectangle)
    {
    }
};

} // namespace gui
} // namespace vuz
