/*
 * Declares a mesh node that holds one counted reference to its mesh and keeps a material list
 * parallel to the mesh's buffers. Replacing the mesh rebuilds that list, so changes made to the
 * old materials are lost.
 */
#pragma once

#include "core/vuzArray.h"
#include "scene/IMeshSceneNode.h"

namespace vuz {
namespace scene {

// Draws one static mesh with its own copy of the buffers' materials.
class CMeshSceneNode : public IMeshSceneNode
{
public:
    CMeshSceneNode(IMesh* mesh, s32 id, const core::vector3df& position, const core::quaternion& rotation,
                   const core::vector3df& scale);
    ~CMeshSceneNode() override;

    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override;
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override;
    ESCENE_NODE_TYPE getType() const override { return ESNT_MESH; }

    // Null is ignored.
    void setMesh(IMesh* mesh) override;
    IMesh* getMesh() override { return Mesh; }
    // Switches only which materials are drawn: the copies stay, and getMaterial still returns
    // them, but edits to them don't show while the flag is set.
    void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
    bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }

protected:
    void copyMaterials();
    const video::SMaterial& drawnMaterial(u32 i) const;

    core::array<video::SMaterial> Materials;
    core::aabbox3df Box;
    IMesh* Mesh;
    bool ReadOnlyMaterials;
};

} // namespace scene
} // namespace vuz
