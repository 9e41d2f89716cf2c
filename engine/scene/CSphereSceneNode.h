#pragma once

#include "scene/IMeshSceneNode.h"

namespace vuz {

namespace scene {

class ISceneManager;

// A sphere of the given radius; the mesh comes from the geometry creator.
// It does not join the parent it is given: the scene manager adds it.
class CSphereSceneNode : public IMeshSceneNode
{
public:
    CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode* parent, ISceneManager* manager, s32 id,
                     const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale);

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_SPHERE; }

    // Holds no mesh yet and takes none.
    void setMesh(IMesh*) override {}
    IMesh* getMesh() override { return nullptr; }
    void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
    bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }

protected:
    core::aabbox3df Box;
    f32 Radius;
    u32 PolyCountX;
    u32 PolyCountY;
    bool ReadOnlyMaterials;
};

} // namespace scene
} // namespace vuz
