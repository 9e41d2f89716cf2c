#pragma once

#include "core/vuzString.h"
#include "scene/ISceneNode.h"
#include "scene/octree/OctTree.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

#include <tuple>

namespace vuz {
namespace scene {

class ICameraSceneNode;
class IMesh;

// Draws a large static mesh through an octree of its polygons: each frame
// only the tree nodes not wholly outside the camera's view, one draw per
// material. It keeps copies of the mesh's vertices, indices and materials.
class COctTreeSceneNode : public ISceneNode
{
public:
    COctTreeSceneNode(s32 id, s32 minimalPolysPerNode);
    ~COctTreeSceneNode() override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return Materials.size(); }
    ESCENE_NODE_TYPE getType() const override { return ESNT_OCT_TREE; }
    // Without a parent, with its own tree of the same polygons and the same
    // materials; the caller holds the one reference.
    ISceneNode* clone() override;

    // Copies the mesh and sorts it into a tree; false for a null mesh,
    // which changes nothing. The mesh is not kept.
    bool createTree(IMesh* mesh);
    // Drops the trees, copies and materials; the vertex type stays.
    void deleteTree();

    s32 getMinimalPolysPerNode() const { return MinimalPolysPerNode; }
    // Of the mesh's first buffer at the last build; -1 before any.
    s32 getVertexType() const { return VertexType; }
    const core::stringc& getMeshName() const { return MeshName; }

private:
    template <class T>
    struct STypedTree
    {
        OctTree<T>* Tree = nullptr;
        core::array<typename OctTree<T>::SMeshChunk> Chunks;
    };
    typedef std::tuple<STypedTree<video::S3DVertex>, STypedTree<video::S3DVertex2TCoords>,
                       STypedTree<video::S3DVertexTangents>>
        Trees;

    template <class T>
    u32 buildTree(IMesh* mesh, u32& polyCount);
    template <class T>
    void copyTree(const COctTreeSceneNode& from);
    template <class T>
    void drawTree(video::IVideoDriver* driver, const SViewFrustum& frustum, bool transparentPass);
    template <class T>
    void drawNodeBoxes(video::IVideoDriver* driver, const SViewFrustum& frustum) const;
    void drawDebugData(video::IVideoDriver* driver, const SViewFrustum& frustum);
    // The camera's frustum in the node's object space.
    SViewFrustum objectSpaceFrustum(const ICameraSceneNode& camera) const;

    core::aabbox3df Box;
    Trees TypedTrees;
    s32 VertexType;
    core::array<video::SMaterial> Materials;
    core::stringc MeshName;
    s32 MinimalPolysPerNode;
    s32 PassCount;
};

} // namespace scene
} // namespace vuz
