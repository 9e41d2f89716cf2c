#pragma once

#include "scene/ISceneNode.h"
#include "scene/meshes/CMeshBuffer.h"

// A flat rectangle centred on the node, with a colour per corner and one
// alpha for the whole of it.
class BC2DSceneNode : public vuz::scene::ISceneNode
{
public:
    static constexpr vuz::scene::ESCENE_NODE_TYPE SCENE_NODE_ID =
        static_cast<vuz::scene::ESCENE_NODE_TYPE>(vuz::scene::makeSceneNodeTypeCode('b', 'c', '2', 'd'));
    static constexpr const char* SceneNodeTypeName = "BC2DSceneNode";

    // Corners in the order top-left, top-right, bottom-right, bottom-left.
    enum CORNER { TOP_LEFT = 0, TOP_RIGHT, BOTTOM_RIGHT, BOTTOM_LEFT, CORNER_COUNT };

    BC2DSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager, vuz::s32 id, vuz::s32 width,
                  vuz::s32 height, const vuz::core::vector3df& position, const vuz::core::quaternion& rotation,
                  const vuz::core::vector3df& scale);

    // "Width", "Height" and the corner colours "Color0" to "Color3" after the base keys.
    void serializeAttributes(vuz::io::IAttributes* out, vuz::io::SAttributeReadWriteOptions* options) const override;
    // Negative sizes become 0; a missing colour is transparent black.
    void deserializeAttributes(vuz::io::IAttributes* in, vuz::io::SAttributeReadWriteOptions* options) override;

    // Takes effect at the next draw.
    void setAlpha(vuz::u8 alpha) { m_Alpha = alpha; }
    // Rebuilds the four vertices from the size and the corner colours.
    void ResizeMesh();

    // Registers for the automatic pass.
    void OnRegisterSceneNode() override;
    // Every vertex is drawn white with the node's alpha, which replaces the
    // corner colours from then on.
    void render(void* userData) override;

    const vuz::core::aabbox3df& getBoundingBox() const override { return m_MeshBuffer.getBoundingBox(); }
    vuz::video::SMaterial& getMaterial(vuz::u32) override { return m_MeshBuffer.getMaterial(); }
    vuz::u32 getMaterialCount() const override { return 1; }
    vuz::scene::ESCENE_NODE_TYPE getType() const override { return SCENE_NODE_ID; }
    // A white copy under the same parent; the caller holds one reference.
    vuz::scene::ISceneNode* clone() override;

    vuz::s32 GetWidth() const { return m_Width; }
    vuz::s32 GetHeight() const { return m_Height; }
    vuz::video::SColor GetCornerColor(CORNER corner) const { return m_Colors[corner]; }
    void SetCornerColor(CORNER corner, vuz::video::SColor color) { m_Colors[corner] = color; }
    const vuz::scene::IMeshBuffer& GetMeshBuffer() const { return m_MeshBuffer; }

private:
    vuz::scene::CMeshBuffer<vuz::video::S3DVertex> m_MeshBuffer;
    vuz::s32 m_Width;
    vuz::s32 m_Height;
    vuz::video::SColor m_Colors[CORNER_COUNT];
    vuz::u8 m_Alpha;
};
