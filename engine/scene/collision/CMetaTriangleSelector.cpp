/*
 * Joins several triangle selectors into one. It holds a reference to each member from the moment
 * it is added until it is removed or the object dies. The three getTriangles overloads differ just
 * in the call they wrap in a lambda; collect does the shared work of filling the caller's array
 * member after member.
 */
#include "scene/collision/CMetaTriangleSelector.h"

namespace vuz {
namespace scene {

CMetaTriangleSelector::~CMetaTriangleSelector()
{
    removeAllTriangleSelectors();
}

void CMetaTriangleSelector::addTriangleSelector(ITriangleSelector* selector)
{
    if (!selector)
        return;
    // This reference keeps the selector alive for as long as the list points to it; both remove
    // methods give it back.
    selector->grab();
    Selectors.push_back(selector);
}

// Takes out the first match, so a selector added twice stays in the list once, with one reference.
// Returns false when there is no match, null included.
bool CMetaTriangleSelector::removeTriangleSelector(ITriangleSelector* selector)
{
    for (u32 i = 0; i < Selectors.size(); ++i) {
        if (Selectors[i] == selector) {
            // The entry goes before the drop, which may destroy the selector, so the list never
            // holds a dangling pointer.
            Selectors.erase(i);
            selector->drop();
            return true;
        }
    }
    return false;
}

void CMetaTriangleSelector::removeAllTriangleSelectors()
{
    for (u32 i = 0; i < Selectors.size(); ++i)
        Selectors[i]->drop();
    Selectors.clear();
}

s32 CMetaTriangleSelector::getTriangleCount() const
{
    s32 count = 0;
    for (u32 i = 0; i < Selectors.size(); ++i)
        count += Selectors[i]->getTriangleCount();
    return count;
}

template <class Query>
void CMetaTriangleSelector::collect(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                    Query query) const
{
    s32 total = 0;
    // With room for 10 triangles and a first member writing 6, the second gets triangles + 6 and
    // room for 4. Once the array is full, later members are not asked.
    for (u32 i = 0; i < Selectors.size() && total < arraySize; ++i) {
        s32 written = 0;
        query(Selectors[i], triangles + total, arraySize - total, written);
        // A count below zero would move later members' output before the array.
        if (written > 0)
            total += written;
    }
    outTriangleCount = total;
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::matrix4* transform) const
{
    collect(triangles, arraySize, outTriangleCount,
            [&](ITriangleSelector* s, core::triangle3df* out, s32 room, s32& written) {
                s->getTriangles(out, room, written, transform);
            });
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::aabbox3df& box, const core::matrix4* transform) const
{
    collect(triangles, arraySize, outTriangleCount,
            [&](ITriangleSelector* s, core::triangle3df* out, s32 room, s32& written) {
                s->getTriangles(out, room, written, box, transform);
            });
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::line3df& line, const core::matrix4* transform) const
{
    collect(triangles, arraySize, outTriangleCount,
            [&](ITriangleSelector* s, core::triangle3df* out, s32 room, s32& written) {
                s->getTriangles(out, room, written, line, transform);
            });
}

} // namespace scene
} // namespace vuz
