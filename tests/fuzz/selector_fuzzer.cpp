// Any bytes as a mesh of fixed-layout and component-array buffers (raw float
// bits, so NaN and infinities, and raw indices, so bad ones) placed by a node;
// every triangle selector is built over it and queried whole, by box and by
// line with array sizes from the input. No selector may write past the array
// it is given or report more than it wrote.

// Layout (little-endian, short input reads as zeros): s8 minimal polygons per
// octree node, u8 buffer count (mod 9), node position, scale, box minimum and
// maximum (vectors of three f32); each buffer: u8 kind (mod 6: standard, two
// texture sets, tangents, component floats, component shorts, component
// bytes), u8 vertex count, u8 index count, the positions (three f32 or, for
// shorts, three s16 then scale and offset vectors; none for bytes), the u16
// indices; then for each selector (basic, octree, box, meta) an s16 array
// size, a box, a line and a transform's scale; then per selector an
// ellipsoid's position, radius, velocity and gravity for the collision
// manager's segment hit and slide; then a camera position and six planes
// (normal, f32 distance) and u8 debug flags for an octree node over the
// same mesh, placed as the selectors' node and drawn once into a recording
// driver. Every index it draws must lie below the vertices drawn with it.

#include "ByteInput.h"
#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/scene/cameras/FrustumTestCamera.h"
#include "engine/scene/meshes/InMemoryMeshes.h"
#include "engine/video/RecordingVideoDriver.h"

#include "scene/collision/CMetaTriangleSelector.h"
#include "scene/collision/CSceneCollisionManager.h"
#include "scene/octree/COctTreeTriangleSelector.h"
#include "scene/collision/CTriangleBBSelector.h"
#include "scene/collision/CTriangleSelector.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace vuz;

using Input = fuzz::ByteInput;

scene::IMeshBuffer* readBuffer(Input& in)
{
    const u8 kind = in.take<u8>() % 6;
    const u32 vertexCount = in.take<u8>();
    const u32 indexCount = in.take<u8>();
    test::Indices indices(indexCount);
    switch (kind) {
    case 4: { // component arrays of shorts
        std::vector<s16> xyz(vertexCount * 3);
        for (s16& v : xyz)
            v = in.take<s16>();
        const core::vector3df scale = in.vector();
        const core::vector3df offset = in.vector();
        for (u16& i : indices)
            i = in.take<u16>();
        return test::ComponentArraysMeshBuffer::shorts(xyz, indices, scale, offset);
    }
    case 5: // component arrays no position accessor reads
        for (u16& i : indices)
            i = in.take<u16>();
        return test::ComponentArraysMeshBuffer::bytes(vertexCount, indices);
    default:
        break;
    }
    test::Positions positions(vertexCount);
    for (core::vector3df& p : positions)
        p = in.vector();
    for (u16& i : indices)
        i = in.take<u16>();
    switch (kind) {
    case 0:
        return test::makeMeshBuffer<video::S3DVertex>(positions, indices);
    case 1:
        return test::makeMeshBuffer<video::S3DVertex2TCoords>(positions, indices);
    case 2:
        return test::makeMeshBuffer<video::S3DVertexTangents>(positions, indices);
    default:
        return test::ComponentArraysMeshBuffer::floats(positions, indices);
    }
}

// Exactly arraySize slots (none when it is not positive), so that a write
// past them is caught; the count must stay within them.
template <class Query>
void check(s32 arraySize, Query query)
{
    const size_t slots = arraySize > 0 ? static_cast<size_t>(arraySize) : 0;
    core::triangle3df* out = slots ? new core::triangle3df[slots] : nullptr;
    s32 count = -1;
    query(out, arraySize, count);
    if (count < 0 || static_cast<size_t>(count) > slots)
        std::abort();
    volatile f32 sink = 0;
    for (s32 i = 0; i < count; ++i)
        sink = sink + out[i].pointA.X + out[i].pointC.Z;
    delete[] out;
}

void queryAll(const scene::ITriangleSelector& selector, Input& in)
{
    const s32 sizes[] = {selector.getTriangleCount(), in.take<s16>(), 1, 0, -1};
    const core::vector3df boxMin = in.vector();
    const core::aabbox3df box(boxMin, in.vector());
    const core::vector3df lineStart = in.vector();
    const core::line3df line(lineStart, in.vector());
    core::matrix4 transform;
    transform.setScale(in.vector());
    for (s32 size : sizes) {
        check(size, [&](core::triangle3df* out, s32 n, s32& count) { selector.getTriangles(out, n, count, nullptr); });
        check(size, [&](core::triangle3df* out, s32 n, s32& count) { selector.getTriangles(out, n, count, &transform); });
        check(size, [&](core::triangle3df* out, s32 n, s32& count) { selector.getTriangles(out, n, count, box, nullptr); });
        check(size, [&](core::triangle3df* out, s32 n, s32& count) { selector.getTriangles(out, n, count, line, nullptr); });
    }
}

// The collision manager over the selector: a segment hit and a slide, which
// must end within its step limit whatever the triangles hold.
void collide(scene::ITriangleSelector* selector, Input& in)
{
    scene::CSceneCollisionManager manager(nullptr, nullptr);
    const core::vector3df position = in.vector();
    const core::vector3df radius = in.vector();
    const core::vector3df velocity = in.vector();
    const core::vector3df gravity = in.vector();
    core::vector3df hit;
    core::triangle3df triangle;
    manager.getCollisionPoint(core::line3df(position, position + velocity), selector, hit, triangle);
    bool falling = false;
    volatile f32 sink =
        manager.getCollisionResultPosition(selector, position, radius, velocity, triangle, falling, 0.0005f, gravity).X;
    (void)sink;
}

void drawOctTree(scene::IMesh* mesh, s32 minimalPolys, const scene::ISceneNode& placement, Input& in)
{
    test::RecordingVideoDriver* driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* manager = new test::RecordingSceneManager(driver);
    test::FrustumTestCamera* camera = new test::FrustumTestCamera(in.vector());
    for (u32 p = 0; p < scene::SViewFrustum::VF_PLANE_COUNT; ++p) {
        const core::vector3df normal = in.vector();
        camera->setPlane(static_cast<scene::SViewFrustum::VFPLANES>(p), normal, in.take<f32>());
    }
    manager->setActiveCamera(camera);
    camera->drop();

    scene::ISceneNode* node = manager->addOctTreeSceneNode(mesh, nullptr, -1, minimalPolys, true);
    node->setPosition(placement.getPosition());
    node->setScale(placement.getScale());
    node->updateAbsolutePosition(false);
    node->setDebugDataVisible(in.take<u8>());
    manager->drawFrame();
    for (const test::DriverCall& call : driver->callsOf("list")) {
        if (call.indices.size() != call.primitiveCount * 3)
            std::abort();
        for (u16 index : call.indices)
            if (index >= call.vertices.size())
                std::abort();
    }
    manager->drop();
    driver->drop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(data, size);
    const s32 minimalPolys = in.take<s8>();
    const u32 bufferCount = in.take<u8>() % 9;
    test::ProbeNode node(nullptr, nullptr, in.vector());
    node.setScale(in.vector());
    const core::vector3df boxMin = in.vector();
    node.Box = core::aabbox3df(boxMin, in.vector());
    node.updateAbsolutePosition(false);

    scene::SMesh* mesh = new scene::SMesh();
    for (u32 b = 0; b < bufferCount; ++b) {
        scene::IMeshBuffer* buffer = readBuffer(in);
        mesh->addMeshBuffer(buffer);
        buffer->drop();
    }

    scene::CTriangleSelector* plain = new scene::CTriangleSelector(mesh, &node);
    scene::COctTreeTriangleSelector* tree = new scene::COctTreeTriangleSelector(mesh, &node, minimalPolys);
    scene::CTriangleBBSelector* box = new scene::CTriangleBBSelector(&node);
    scene::CMetaTriangleSelector* meta = new scene::CMetaTriangleSelector();
    meta->addTriangleSelector(plain);
    meta->addTriangleSelector(tree);
    meta->addTriangleSelector(box);
    meta->addTriangleSelector(tree);

    for (const scene::ITriangleSelector* s : {static_cast<scene::ITriangleSelector*>(plain),
                                              static_cast<scene::ITriangleSelector*>(tree),
                                              static_cast<scene::ITriangleSelector*>(box),
                                              static_cast<scene::ITriangleSelector*>(meta)})
        queryAll(*s, in);
    for (scene::ITriangleSelector* s : {static_cast<scene::ITriangleSelector*>(plain),
                                        static_cast<scene::ITriangleSelector*>(tree),
                                        static_cast<scene::ITriangleSelector*>(box),
                                        static_cast<scene::ITriangleSelector*>(meta)})
        collide(s, in);
    drawOctTree(mesh, minimalPolys, node, in);
    mesh->drop();

    meta->drop();
    plain->drop();
    tree->drop();
    box->drop();
    return 0;
}
