#pragma once

#include "gui/IGUIMeshViewer.h"
#include "video/SMaterial.h"

namespace vuz {
namespace gui {

// Draws the mesh into a viewport inside its frame with whatever view and
// projection the driver has; the mesh is neither moved nor turned.
class CGUIMeshViewer : public IGUIMeshViewer
{
public:
    CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
    ~CGUIMeshViewer() override;

    void setMesh(scene::IAnimatedMesh* mesh) override;
    scene::IAnimatedMesh* getMesh() const override { return Mesh; }
    void setMaterial(const video::SMaterial& material) override { Material = material; }
    const video::SMaterial& getMaterial() const override { return Material; }

    bool OnEvent(const SEvent& event) override;
    void draw() override;

private:
    void drawFrame();
    // inner: the screen rectangle inside the frame.
    void drawMesh(const core::rect<s32>& inner);

    video::SMaterial Material;
    scene::IAnimatedMesh* Mesh;
};

} // namespace gui
} // namespace vuz
