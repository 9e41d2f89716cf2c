#pragma once

#include "scene/collision/CTriangleSelector.h"

namespace vuz {
namespace scene {

// The triangles of a large static mesh, also sorted once into an octree so
// that box and line queries return only those of the nodes near the query.
class COctTreeTriangleSelector : public CTriangleSelector
{
public:
    // A node holding more than minimalPolysPerNode triangles is split.
    COctTreeTriangleSelector(const IMesh* mesh, const ISceneNode* node, s32 minimalPolysPerNode);
    ~COctTreeTriangleSelector() override;
    COctTreeTriangleSelector(const COctTreeTriangleSelector&) = delete;
    COctTreeTriangleSelector& operator=(const COctTreeTriangleSelector&) = delete;

    using CTriangleSelector::getTriangles;

    // Every triangle of each tree node whose box meets the box.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::aabbox3df& box,
                      const core::matrix4* transform) const override;
    // The triangles of the tree nodes the line crosses, but those wholly on
    // one side of the line's box.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::line3df& line,
                      const core::matrix4* transform) const override;

    s32 getMinimalPolysPerNode() const { return MinimalPolysPerNode; }

private:
    struct SOctTreeNode
    {
        SOctTreeNode();
        ~SOctTreeNode();
        SOctTreeNode(const SOctTreeNode&) = delete;
        SOctTreeNode& operator=(const SOctTreeNode&) = delete;

        // Those no child box holds wholly, in object space.
        core::array<core::triangle3df> Triangles;
        SOctTreeNode* Child[8];
        // Around the triangles given to this node and its children.
        core::aabbox3df Box;
    };

    struct SQuery
    {
        core::triangle3df* Out;
        s32 ArraySize;
        s32 Written;
        core::matrix4 Placement;
    };

    void constructOctTree(SOctTreeNode* node);
    void getTrianglesFromOctTree(const SOctTreeNode* node, SQuery& query, const core::aabbox3df& box) const;
    void getTrianglesFromOctTree(const SOctTreeNode* node, SQuery& query, const core::line3df& line,
                                 const core::aabbox3df& lineBox) const;
    // The inverse of the node's absolute transformation (itself when singular).
    core::matrix4 toObjectSpace() const;

    SOctTreeNode* Root;
    s32 NodeCount;
    s32 MinimalPolysPerNode;
};

} // namespace scene
} // namespace vuz
