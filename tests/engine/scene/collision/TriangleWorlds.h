#pragma once

// Small triangle worlds for collision tests: axis-aligned squares turned into
// a mesh and handed out through the scene manager's triangle selector.

#include "engine/scene/meshes/InMemoryMeshes.h"

#include "scene/ISceneManager.h"
#include "scene/collision/ITriangleSelector.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace test {

typedef std::vector<vuz::core::triangle3df> Triangles;

// A square of two triangles around centre, perpendicular to axis (0, 1, 2
// for X, Y, Z), half a side wide, whose face turns towards +axis when facing
// is positive and -axis otherwise.
inline Triangles square(const vuz::core::vector3df& centre, int axis, vuz::f32 facing, vuz::f32 half)
{
    vuz::f32 u[3] = {0, 0, 0};
    vuz::f32 v[3] = {0, 0, 0};
    u[(axis + 1) % 3] = half;
    v[(axis + 2) % 3] = half;
    vuz::core::vector3df a(u[0], u[1], u[2]);
    vuz::core::vector3df b(v[0], v[1], v[2]);
    if (facing < 0)
        std::swap(a, b);
    const vuz::core::vector3df p0 = centre - a - b, p1 = centre + a - b, p2 = centre + a + b, p3 = centre - a + b;
    return {vuz::core::triangle3df(p0, p1, p2), vuz::core::triangle3df(p0, p2, p3)};
}

inline Triangles joined(std::initializer_list<Triangles> parts)
{
    Triangles all;
    for (const Triangles& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The manager's selector over the triangles, placed where the node is.
inline vuz::scene::ITriangleSelector* selectorOver(vuz::scene::ISceneManager* manager, const Triangles& triangles,
                                                   vuz::scene::ISceneNode* node)
{
    Positions positions;
    Indices indices;
    for (const vuz::core::triangle3df& t : triangles) {
        for (const vuz::core::vector3df& p : {t.pointA, t.pointB, t.pointC}) {
            indices.push_back(static_cast<vuz::u16>(positions.size()));
            positions.push_back(p);
        }
    }
    vuz::scene::SMesh* mesh = makeMesh({makeMeshBuffer<vuz::video::S3DVertex>(positions, indices)});
    vuz::scene::ITriangleSelector* selector = manager->createTriangleSelector(mesh, node);
    mesh->drop();
    return selector;
}

// Passes every query on to another selector and counts the box queries.
class CountingSelector : public vuz::scene::ITriangleSelector
{
public:
    explicit CountingSelector(vuz::scene::ITriangleSelector* inner) : Inner(inner) { Inner->grab(); }
    ~CountingSelector() override { Inner->drop(); }

    vuz::s32 getTriangleCount() const override { return Inner->getTriangleCount(); }
    void getTriangles(vuz::core::triangle3df* triangles, vuz::s32 arraySize, vuz::s32& outTriangleCount,
                      const vuz::core::matrix4* transform) const override
    {
        Inner->getTriangles(triangles, arraySize, outTriangleCount, transform);
    }
    void getTriangles(vuz::core::triangle3df* triangles, vuz::s32 arraySize, vuz::s32& outTriangleCount,
                      const vuz::core::aabbox3df& box, const vuz::core::matrix4* transform) const override
    {
        ++BoxQueries;
        Inner->getTriangles(triangles, arraySize, outTriangleCount, box, transform);
    }
    void getTriangles(vuz::core::triangle3df* triangles, vuz::s32 arraySize, vuz::s32& outTriangleCount,
                      const vuz::core::line3df& line, const vuz::core::matrix4* transform) const override
    {
        Inner->getTriangles(triangles, arraySize, outTriangleCount, line, transform);
    }

    mutable int BoxQueries = 0;

private:
    vuz::scene::ITriangleSelector* Inner;
};

} // namespace test
