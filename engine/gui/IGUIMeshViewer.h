#pragma once

#include "gui/IGUIElement.h"

namespace vuz {

namespace scene {
class IAnimatedMesh;
} // namespace scene

namespace video {
class SMaterial;
} // namespace video

namespace gui {

// Plays an animated mesh in a sunken frame with one material of its own.
class IGUIMeshViewer : public IGUIElement
{
public:
    IGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_MESH_VIEWER, environment, parent, id, rectangle)
    {
    }

    // Holds a reference of its own; null shows no mesh.
    virtual void setMesh(scene::IAnimatedMesh* mesh) = 0;
    virtual scene::IAnimatedMesh* getMesh() const = 0;
    // Used in place of the materials of the mesh's buffers.
    virtual void setMaterial(const video::SMaterial& material) = 0;
    virtual const video::SMaterial& getMaterial() const = 0;
};

} // namespace gui
} // namespace vuz
