/*
 * Copies the base selector's triangles into an octree once, in the constructor, and answers box
 * and line queries by walking it. A query is first brought into object space, where the tree's
 * boxes lie, then goes down from the root and drops a whole subtree as soon as that node's box
 * misses. Matches are placed with the caller's transform and written to the caller's array through
 * an SQuery, which carries the capacity and the running count along the recursion. Queries only
 * read the tree, and a mesh without triangles leaves Root null.
 */
#include "scene/octree/COctTreeTriangleSelector.h"

#include "core/os.h"
#include "scene/ISceneNode.h"
#include "scene/collision/SegmentMeetsBox.h"
#include "scene/octree/OctantBoxes.h"

#include <cmath>
#include <cstdio>

namespace vuz {
namespace scene {

namespace {

bool holds(const core::aabbox3df& box, const core::triangle3df& t)
{
    return box.isPointInside(t.pointA) && box.isPointInside(t.pointB) && box.isPointInside(t.pointC);
}

// All three corners strictly below the box's minimum, or strictly above its
// maximum, on one axis.
bool whollyOutside(const core::triangle3df& t, const core::aabbox3df& box)
{
    const core::vector3df& a = t.pointA;
    const core::vector3df& b = t.pointB;
    const core::vector3df& c = t.pointC;
    const core::vector3df& lo = box.MinEdge;
    const core::vector3df& hi = box.MaxEdge;
    // The comparisons are strict so that a flat box works: for a line running in the plane X = 3,
    // lo.X and hi.X are both 3, and a triangle lying in that plane is kept. False only means the
    // triangle may meet the box, since corners outside on different axes pass.
    return (a.X < lo.X && b.X < lo.X && c.X < lo.X) || (a.Y < lo.Y && b.Y < lo.Y && c.Y < lo.Y) ||
           (a.Z < lo.Z && b.Z < lo.Z && c.Z < lo.Z) || (a.X > hi.X && b.X > hi.X && c.X > hi.X) ||
           (a.Y > hi.Y && b.Y > hi.Y && c.Y > hi.Y) || (a.Z > hi.Z && b.Z > hi.Z && c.Z > hi.Z);
}

} // namespace

COctTreeTriangleSelector::SOctTreeNode::SOctTreeNode() : Child{}, Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{}

COctTreeTriangleSelector::SOctTreeNode::~SOctTreeNode()
{
    for (SOctTreeNode* child : Child)
        delete child;
}

COctTreeTriangleSelector::COctTreeTriangleSelector(const IMesh* mesh, const ISceneNode* node, s32 minimalPolysPerNode)
    : CTriangleSelector(mesh, node), Root(nullptr), NodeCount(0), MinimalPolysPerNode(minimalPolysPerNode)
{
    // constructOctTree reads the first triangle unasked, so an empty list must not reach it.
    if (Triangles.empty())
        return;

    const u32 start = os::Timer::getRealTime();
    Root = new SOctTreeNode();
    // Splitting thins out the node's list, so the root works on its own one and the inherited list
    // stays complete.
    Root->Triangles = Triangles;
    constructOctTree(Root);

    c8 message[128];
    std::snprintf(message, sizeof(message), "Needed %ums to create OctTreeTriangleSelector.(%d nodes, %u polys)",
                  os::Timer::getRealTime() - start, NodeCount, Triangles.size());
    os::Printer::log(message, ELL_INFORMATION);
}

COctTreeTriangleSelector::~COctTreeTriangleSelector()
{
    delete Root;
}

void COctTreeTriangleSelector::constructOctTree(SOctTreeNode* node)
{
    ++NodeCount;

    // Starting from a real corner drops the constructor's placeholder box, which would otherwise
    // stay enclosed. The box is taken before any triangle moves down, so it also bounds everything
    // the children get; the queries rely on that to skip subtrees.
    node->Box.reset(node->Triangles[0].pointA);
    for (u32 i = 0; i < node->Triangles.size(); ++i) {
        node->Box.addInternalPoint(node->Triangles[i].pointA);
        node->Box.addInternalPoint(node->Triangles[i].pointB);
        node->Box.addInternalPoint(node->Triangles[i].pointC);
    }

    const core::vector3df middle = (node->Box.MinEdge + node->Box.MaxEdge) * 0.5f;
    // Each test ends the recursion. The last one ensures that an octant is smaller than this box
    // on at least one axis: X from 0 to 8 has middle 4 and gives halves 0 to 4 and 4 to 8.
    if (hasNoExtent(node->Box) || static_cast<s32>(node->Triangles.size()) <= MinimalPolysPerNode ||
        !halvingShrinks(node->Box, middle))
        return;

    // Octant c spans the middle and corner c; corner 0 is the minimum, 7 the maximum.
    core::vector3df corners[8];
    node->Box.getEdges(corners);

    core::array<core::triangle3df> keep;
    for (u32 c = 0; c < 8; ++c) {
        core::aabbox3df octant(middle);
        octant.addInternalPoint(corners[c]);

        SOctTreeNode* child = new SOctTreeNode();
        node->Child[c] = child;
        for (u32 i = 0; i < node->Triangles.size(); ++i) {
            // The first octant that holds all three corners takes the triangle, so it lands in one
            // node only and no query reports it twice.
            if (holds(octant, node->Triangles[i]))
                child->Triangles.push_back(node->Triangles[i]);
            else
                keep.push_back(node->Triangles[i]);
        }
        // The next octant sees only the leftovers: if octant 0 takes 3 of 10 triangles, octant 1
        // tries 7. What remains after octant 7 straddles the octants and stays in this node.
        node->Triangles = keep;
        keep.set_used(0);

        if (child->Triangles.empty()) {
            delete child;
            // The slot must be null again, because the destructor deletes every child and the
            // queries follow each non-null one.
            node->Child[c] = nullptr;
        } else {
            constructOctTree(child);
        }
    }
}

core::matrix4 COctTreeTriangleSelector::toObjectSpace() const
{
    core::matrix4 m;
    if (SceneNode) {
        m = SceneNode->getAbsoluteTransformation();
        m.makeInverse();
    }
    return m;
}

void COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::aabbox3df& box, const core::matrix4* transform) const
{
    core::aabbox3df objectBox(box);
    toObjectSpace().transformBox(objectBox);

    SQuery query{triangles, arraySize, 0, placement(transform)};
    if (Root)
        getTrianglesFromOctTree(Root, query, objectBox);
    outTriangleCount = query.Written;
}

void COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::line3df& line, const core::matrix4* transform) const
{
    core::line3df objectLine(line);
    const core::matrix4 inverse = toObjectSpace();
    inverse.transformVect(objectLine.start);
    inverse.transformVect(objectLine.end);
    // Growing the box from one end to the other keeps its edges ordered whichever way the line
    // runs: X from 5 to 2 gives 2 to 5.
    core::aabbox3df lineBox(objectLine.start);
    lineBox.addInternalPoint(objectLine.end);

    SQuery query{triangles, arraySize, 0, placement(transform)};
    if (Root)
        getTrianglesFromOctTree(Root, query, objectLine, lineBox);
    outTriangleCount = query.Written;
}

void COctTreeTriangleSelector::getTrianglesFromOctTree(const SOctTreeNode* node, SQuery& query,
                                                       const core::aabbox3df& box) const
{
    if (!boxesTouch(box, node->Box))
        return;

    s32 n = static_cast<s32>(node->Triangles.size());
    // Clips to the room left: with 90 of 100 slots written, a node of 25 adds 10. Once the array
    // is full the walk goes on, but adds nothing.
    if (n + query.Written > query.ArraySize)
        n = query.ArraySize - query.Written;
    for (s32 i = 0; i < n; ++i)
        query.Out[query.Written++] = placed(node->Triangles[i], query.Placement);

    for (const SOctTreeNode* child : node->Child) {
        if (child)
            getTrianglesFromOctTree(child, query, box);
    }
}

void COctTreeTriangleSelector::getTrianglesFromOctTree(const SOctTreeNode* node, SQuery& query,
                                                       const core::line3df& line, const core::aabbox3df& lineBox) const
{
    if (!boxesTouch(lineBox, node->Box) || !segmentMeetsBox(line, node->Box))
        return;

    // Only the first triangles that fit are looked at; skipped ones free no room.
    s32 n = static_cast<s32>(node->Triangles.size());
    if (n + query.Written > query.ArraySize)
        n = query.ArraySize - query.Written;
    for (s32 i = 0; i < n; ++i) {
        if (!whollyOutside(node->Triangles[i], lineBox))
            query.Out[query.Written++] = placed(node->Triangles[i], query.Placement);
    }

    for (const SOctTreeNode* child : node->Child) {
        if (child)
            getTrianglesFromOctTree(child, query, line, lineBox);
    }
}

} // namespace scene
} // namespace vuz
