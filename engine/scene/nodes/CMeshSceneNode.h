#pragma once

#include "core/vuzArray.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "video/SMaterial.h"

namespace vuz {

namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class IMeshBuffer;

// Draws one static mesh at the node's place. The node keeps its own copy of
// each buffer's material, so nodes sharing a mesh can look different.
class CMeshSceneNode : public IMeshSceneNode
{
public:
    // Parent and manager come when the node is added to a parent.
    CMeshSceneNode(IMesh* mesh, s32 id, const core::vector3df& position, const core::quaternion& rotation,
                   const core::vector3df& scale);
    ~CMeshSceneNode() override;

    // "Mesh" is the mesh's name in the mesh cache, empty when it is not cached.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Loads the named mesh only when the name differs from the current one.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    // Registers for the solid pass, the transparent pass or both, by the
    // renderers of its materials.
    void OnRegisterSceneNode() override;
    // Draws the buffers that belong to the pass being drawn.
    void render(void* userData) override;

    // The mesh's box, or the node's own without a mesh.
    const core::aabbox3df& getBoundingBox() const override;
    // Read-only mode: a scratch copy of the buffer's material, overwritten
    // by the next call, so writes reach nothing that is drawn.
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override;
    ESCENE_NODE_TYPE getType() const override { return ESNT_MESH; }
    // Without a parent; the caller holds the one reference.
    ISceneNode* clone() override;

    // A null mesh is ignored. Otherwise the materials are copied anew, also
    // for the mesh already held.
    void setMesh(IMesh* mesh) override;
    IMesh* getMesh() override { return Mesh; }
    void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
    bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }

    // One copy per buffer; a missing buffer gets the previous buffer's material.
    void copyMaterials();

protected:
    // What a copy takes over besides the node base and the mesh.
    void copyMeshNodeMembers(const CMeshSceneNode& from);

    // For derived nodes that join a parent at once.
    CMeshSceneNode(IMesh* mesh, ISceneNode* parent, ISceneManager* manager, s32 id,
                   const core::vector3df& position, const core::quaternion& rotation,
                   const core::vector3df& scale);

private:
    video::IVideoDriver* driver() const;
    bool isTransparent(video::IVideoDriver* driver, const video::SMaterial& material) const;
    // What buffer i is drawn with.
    const video::SMaterial& drawnMaterial(u32 i, const IMeshBuffer& buffer) const;
    // The node's copy for buffer i, or the buffer's own when there is no copy.
    const video::SMaterial& ownMaterial(u32 i, const IMeshBuffer& buffer) const;
    void drawBuffers(video::IVideoDriver* driver, bool transparentPass);
    void drawHalfTransparent(video::IVideoDriver* driver);
    void drawDebugData(video::IVideoDriver* driver);
    void drawNormals(video::IVideoDriver* driver);

    core::array<video::SMaterial> Materials;
    core::aabbox3df Box;
    video::SMaterial ReadOnlyMaterial;
    IMesh* Mesh;
    // render calls since the last registration: debug data is drawn once a frame.
    s32 PassCount;
    bool ReadOnlyMaterials;
};

} // namespace scene
} // namespace vuz
