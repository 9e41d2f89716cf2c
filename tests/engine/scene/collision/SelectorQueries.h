#pragma once

// Runs selector queries into a vector whose unused slots hold a marker, so
// that tests see both the reported count and whatever was written.

#include "scene/collision/ITriangleSelector.h"

#include <ostream>
#include <vector>

namespace vuz {
namespace core {
inline void PrintTo(const triangle3df& t, std::ostream* os)
{
    *os << "((" << t.pointA.X << ", " << t.pointA.Y << ", " << t.pointA.Z << "), (" << t.pointB.X << ", "
        << t.pointB.Y << ", " << t.pointB.Z << "), (" << t.pointC.X << ", " << t.pointC.Y << ", " << t.pointC.Z
        << "))";
}
} // namespace core
} // namespace vuz

namespace test {

typedef std::vector<vuz::core::triangle3df> Triangles;

inline vuz::core::triangle3df marker()
{
    const vuz::core::vector3df m(-77.0f, -77.0f, -77.0f);
    return vuz::core::triangle3df(m, m, m);
}

inline vuz::core::triangle3df tri(vuz::f32 ax, vuz::f32 ay, vuz::f32 az, vuz::f32 bx, vuz::f32 by, vuz::f32 bz,
                                  vuz::f32 cx, vuz::f32 cy, vuz::f32 cz)
{
    return vuz::core::triangle3df(vuz::core::vector3df(ax, ay, az), vuz::core::vector3df(bx, by, bz),
                                  vuz::core::vector3df(cx, cy, cz));
}

struct QueryResult
{
    vuz::s32 count;
    Triangles written; // the slots before the first marker
    Triangles all;     // every slot, markers included
};

// query(out, size, count) fills the array; room slots are offered,
// arraySize is what the selector is told.
template <class Query>
QueryResult runQuery(Query query, vuz::s32 arraySize, size_t room = 64)
{
    QueryResult r;
    r.count = -12345;
    r.all.assign(room, marker());
    query(r.all.data(), arraySize, r.count);
    for (const vuz::core::triangle3df& t : r.all) {
        if (t == marker())
            break;
        r.written.push_back(t);
    }
    return r;
}

inline QueryResult allOf(const vuz::scene::ITriangleSelector& s, vuz::s32 arraySize,
                         const vuz::core::matrix4* transform = nullptr, size_t room = 64)
{
    return runQuery([&](vuz::core::triangle3df* out, vuz::s32 size,
                        vuz::s32& count) { s.getTriangles(out, size, count, transform); },
                    arraySize, room);
}

inline QueryResult inBox(const vuz::scene::ITriangleSelector& s, vuz::s32 arraySize, const vuz::core::aabbox3df& box,
                         const vuz::core::matrix4* transform = nullptr, size_t room = 64)
{
    return runQuery([&](vuz::core::triangle3df* out, vuz::s32 size,
                        vuz::s32& count) { s.getTriangles(out, size, count, box, transform); },
                    arraySize, room);
}

inline QueryResult onLine(const vuz::scene::ITriangleSelector& s, vuz::s32 arraySize, const vuz::core::line3df& line,
                          const vuz::core::matrix4* transform = nullptr, size_t room = 64)
{
    return runQuery([&](vuz::core::triangle3df* out, vuz::s32 size,
                        vuz::s32& count) { s.getTriangles(out, size, count, line, transform); },
                    arraySize, room);
}

} // namespace test
