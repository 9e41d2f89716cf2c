#pragma once

#include "core/aabbox3d.h"
#include "core/vuzArray.h"
#include "scene/cameras/SViewFrustum.h"
#include "scene/octree/OctantBoxes.h"

namespace vuz {

// The triangles of a static mesh sorted into an octree of 16-bit index
// lists, one per material, so that a renderer collects per material the
// triangles of the nodes not wholly outside a view frustum and draws each
// material with one call over its unchanged vertices. T is a vertex record
// beginning with its position.
template <class T>
class OctTree
{
public:
    // The geometry of one material, kept by the tree's owner.
    struct SMeshChunk
    {
        core::array<T> Vertices;
        core::array<u16> Indices;
    };

    // The part of one material's triangle list held by one node.
    struct SIndexChunk
    {
        core::array<u16> Indices;
    };

    // What one material collects in a frame; room for its whole list.
    struct SIndexData
    {
        u16* Indices;
        s32 CurrentSize;
        s32 MaxSize;
    };

    class OctTreeNode
    {
    public:
        // Takes the list, one entry per mesh chunk, and splits it while a
        // node holds more than minimalPolysPerNode indices.
        OctTreeNode(u32& nodeCount, const core::array<SMeshChunk>& meshes, core::array<SIndexChunk>* indices,
                    s32 minimalPolysPerNode)
            : Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), IndexData(nullptr), Children{}
        {
            ++nodeCount;
            if (!setBox(meshes, *indices)) {
                delete indices;
                return;
            }
            IndexData = indices;
            const core::vector3df middle = Box.getCenter();
            if (minimalPolysPerNode >= static_cast<s32>(indexTotal()) || scene::hasNoExtent(Box) ||
                !scene::halvingShrinks(Box, middle))
                return;
            split(nodeCount, meshes, middle, minimalPolysPerNode);
        }

        ~OctTreeNode()
        {
            delete IndexData;
            for (OctTreeNode* child : Children)
                delete child;
        }

        OctTreeNode(const OctTreeNode&) = delete;
        OctTreeNode& operator=(const OctTreeNode&) = delete;

        // Appends the indices of every node not wholly outside one plane;
        // the caller zeroes the current sizes first.
        void getPolys(const scene::SViewFrustum& frustum, SIndexData* data) const
        {
            core::vector3df corners[8];
            Box.getEdges(corners);
            for (const core::plane3df& plane : frustum.planes) {
                bool allOutside = true;
                for (const core::vector3df& corner : corners) {
                    if (plane.Normal.dotProduct(corner) + plane.D <= scene::OCTANT_EMPTY_EXTENT) {
                        allOutside = false;
                        break;
                    }
                }
                if (allOutside)
                    return;
            }
            if (IndexData) {
                for (u32 k = 0; k < IndexData->size(); ++k) {
                    const core::array<u16>& indices = (*IndexData)[k].Indices;
                    SIndexData& out = data[k];
                    for (u32 i = 0; i < indices.size(); ++i)
                        out.Indices[out.CurrentSize + i] = indices[i];
                    out.CurrentSize += static_cast<s32>(indices.size());
                }
            }
            for (const OctTreeNode* child : Children)
                if (child)
                    child->getPolys(frustum, data);
        }

        // The boxes of every node touching the box, in pre-order.
        void getBoundingBoxes(const core::aabbox3df& box, core::array<const core::aabbox3df*>& out) const
        {
            if (!scene::boxesTouch(Box, box))
                return;
            out.push_back(&Box);
            for (const OctTreeNode* child : Children)
                if (child)
                    child->getBoundingBoxes(box, out);
        }

        const core::aabbox3df& getBox() const { return Box; }

    private:
        // Around every vertex the list references; false when it holds none.
        bool setBox(const core::array<SMeshChunk>& meshes, const core::array<SIndexChunk>& indices)
        {
            bool any = false;
            for (u32 k = 0; k < indices.size(); ++k) {
                const core::array<u16>& list = indices[k].Indices;
                for (u32 i = 0; i < list.size(); ++i) {
                    const core::vector3df& p = meshes[k].Vertices[list[i]].Pos;
                    if (any) {
                        Box.addInternalPoint(p);
                    } else {
                        Box.reset(p);
                        any = true;
                    }
                }
            }
            return any;
        }

        u32 indexTotal() const
        {
            u32 total = 0;
            for (u32 k = 0; k < IndexData->size(); ++k)
                total += (*IndexData)[k].Indices.size();
            return total;
        }

        // Children in corner order, each built before the next is tried so
        // that nodes are counted in pre-order; what fits no child stays.
        void split(u32& nodeCount, const core::array<SMeshChunk>& meshes, const core::vector3df& middle,
                   s32 minimalPolysPerNode)
        {
            core::vector3df corners[8];
            Box.getEdges(corners);
            core::array<u16> keep;
            for (u32 c = 0; c < 8; ++c) {
                core::aabbox3df octant(middle);
                octant.addInternalPoint(corners[c]);
                core::array<SIndexChunk>* childList = new core::array<SIndexChunk>();
                childList->set_used(IndexData->size());
                bool got = false;
                for (u32 k = 0; k < IndexData->size(); ++k) {
                    core::array<u16>& own = (*IndexData)[k].Indices;
                    const core::array<T>& vertices = meshes[k].Vertices;
                    for (u32 i = 0; i + 2 < own.size(); i += 3) {
                        const bool inside = octant.isPointInside(vertices[own[i]].Pos) &&
                                            octant.isPointInside(vertices[own[i + 1]].Pos) &&
                                            octant.isPointInside(vertices[own[i + 2]].Pos);
                        core::array<u16>& to = inside ? (*childList)[k].Indices : keep;
                        to.push_back(own[i]);
                        to.push_back(own[i + 1]);
                        to.push_back(own[i + 2]);
                        got = got || inside;
                    }
                    own = keep;
                    keep.set_used(0);
                }
                if (got)
                    Children[c] = new OctTreeNode(nodeCount, meshes, childList, minimalPolysPerNode);
                else
                    delete childList;
            }
        }

        core::aabbox3df Box;
        core::array<SIndexChunk>* IndexData;
        OctTreeNode* Children[8];
    };

    // The chunks must outlive the tree. Triangles with an index at or past
    // their chunk's vertex count, and a trailing partial triangle, are left
    // out of it.
    OctTree(const core::array<SMeshChunk>& meshes, s32 minimalPolysPerNode)
        : Root(nullptr), IndexData(nullptr), IndexDataCount(meshes.size()), NodeCount(0)
    {
        IndexData = new SIndexData[IndexDataCount];
        core::array<SIndexChunk>* rootList = new core::array<SIndexChunk>();
        rootList->set_used(IndexDataCount);
        for (u32 k = 0; k < IndexDataCount; ++k) {
            const core::array<u16>& indices = meshes[k].Indices;
            IndexData[k].CurrentSize = 0;
            IndexData[k].MaxSize = static_cast<s32>(indices.size());
            IndexData[k].Indices = new u16[indices.size()];
            copyValidTriangles(indices, meshes[k].Vertices.size(), (*rootList)[k].Indices);
        }
        Root = new OctTreeNode(NodeCount, meshes, rootList, minimalPolysPerNode);
    }

    ~OctTree()
    {
        for (u32 k = 0; k < IndexDataCount; ++k)
            delete[] IndexData[k].Indices;
        delete[] IndexData;
        delete Root;
    }

    OctTree(const OctTree&) = delete;
    OctTree& operator=(const OctTree&) = delete;

    // Zeroes the current sizes and collects the triangles of the nodes the
    // frustum does not wholly leave out.
    void calculatePolys(const scene::SViewFrustum& frustum)
    {
        for (u32 k = 0; k < IndexDataCount; ++k)
            IndexData[k].CurrentSize = 0;
        Root->getPolys(frustum, IndexData);
    }

    void getBoundingBoxes(const core::aabbox3df& box, core::array<const core::aabbox3df*>& out) const
    {
        Root->getBoundingBoxes(box, out);
    }

    const SIndexData* getIndexData() const { return IndexData; }
    u32 getIndexDataCount() const { return IndexDataCount; }
    u32 getNodeCount() const { return NodeCount; }
    const OctTreeNode& getRoot() const { return *Root; }

private:
    static void copyValidTriangles(const core::array<u16>& from, u32 vertexCount, core::array<u16>& to)
    {
        to.reallocate(from.size() - from.size() % 3);
        for (u32 i = 0; i + 2 < from.size(); i += 3) {
            if (from[i] < vertexCount && from[i + 1] < vertexCount && from[i + 2] < vertexCount) {
                to.push_back(from[i]);
                to.push_back(from[i + 1]);
                to.push_back(from[i + 2]);
            }
        }
    }

    OctTreeNode* Root;
    SIndexData* IndexData;
    u32 IndexDataCount;
    u32 NodeCount;
};

} // namespace vuz
