#pragma once

#include "scene/IMeshSceneNode.h"

namespace vuz {

namespace scene {

// A cube of the given edge size around its origin.
class CCubeSceneNode : public IMeshSceneNode
{
public:
    CCubeSceneNode(f32 size, s32 id, const core::vector3df& position, const core::vector3df& rotation,
                   const core::vector3df& scale);

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_CUBE; }

    // Holds no mesh yet and takes none.
    void setMesh(IMesh*) override {}
    IMesh* getMesh() override { return nullptr; }
    void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
    bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }

protected:
    core::aabbox3df Box;
    f32 Size;
    bool ReadOnlyMaterials;
};

} // namespace scene
} // namespace vuz
