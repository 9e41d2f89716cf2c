/*
 * Fetches arrow meshes through the scene manager and stamps one on each vertex of a buffer to make
 * its normals visible. The drawing walks the raw vertex bytes by a stride taken from the vertex
 * type, builds one placement matrix per vertex and draws the arrow's buffers under it. It sets no
 * material itself and leaves the driver's world transform at the last arrow, so a caller that
 * draws more must set its own again.
 */
#include "scene/nodes/DebugDrawing.h"

#include "core/quaternion.h"
#include "scene/ISceneManager.h"
#include "scene/meshes/IAnimatedMesh.h"
#include "scene/meshes/IMeshBuffer.h"
#include "video/IVideoDriver.h"

#include <cstring>

namespace vuz {
namespace scene {

namespace {
const c8* const DEBUG_NORMAL_MESH = "__debugnormal";

// Bytes between vertices of a buffer's type; 0 for records the walk cannot read.
u32 vertexStride(video::E_VERTEX_TYPE type)
{
    switch (type) {
    case video::EVT_STANDARD:
        return sizeof(video::S3DVertex);
    case video::EVT_2TCOORDS:
        return sizeof(video::S3DVertex2TCoords);
    case video::EVT_TANGENTS:
        return sizeof(video::S3DVertexTangents);
    default:
        return 0;
    }
}

// Turns the arrow's up axis onto the normal and puts its foot on the vertex.
core::matrix4 arrowMatrix(const core::vector3df& position, const core::vector3df& normal)
{
    // The axis is +Y cross the normal and the last term is one plus their cosine; normalizing
    // yields the half-angle rotation without trigonometry. This relies on a unit normal: (1, 0, 0)
    // gives (0, 0, -1, 1), a quarter turn about Z.
    core::quaternion turn(normal.Z, 0.0f, -normal.X, 1.0f + normal.Y);
    turn.normalize();
    core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
    turn.getMatrix(m);
    m.setTranslation(position);
    return m;
}
} // namespace

IMesh* debugArrowMesh(ISceneManager* manager, const c8* name, video::SColor tailColor, video::SColor headColor,
                      u32 cylinderSegments, u32 coneSegments, f32 height, f32 cylinderHeight, f32 cylinderWidth,
                      f32 coneWidth)
{
    if (!manager)
        return nullptr;
    IAnimatedMesh* arrow = manager->addArrowMesh(name, tailColor, headColor, cylinderSegments, coneSegments, height,
                                                 cylinderHeight, cylinderWidth, coneWidth);
    if (!arrow)
        arrow = manager->getMesh(name);
    return arrow ? arrow->getMesh(0, 255, -1, -1) : nullptr;
}

IMesh* debugNormalArrow(ISceneManager* manager)
{
    return debugArrowMesh(manager, DEBUG_NORMAL_MESH, video::SColor(0xFF00ECEC), video::SColor(0xFF009999), 4, 8,
                          1.0f, 0.6f, 0.05f, 0.3f);
}

void drawNormalArrows(video::IVideoDriver* driver, const IMeshBuffer* buffer, const IMesh* arrow,
                      const core::matrix4& space)
{
    // A null buffer and an unreadable type both end as stride 0, so one test stops the call before
    // the vertices are touched.
    const u32 stride = buffer ? vertexStride(buffer->getVertexType()) : 0;
    if (!stride)
        return;
    const bool placed = !space.getDefinitelyIdentityMatrix();
    const u8* vertex = static_cast<const u8*>(buffer->getVertices());
    for (u32 v = 0; v < buffer->getVertexCount(); ++v, vertex += stride) {
        core::vector3df position;
        core::vector3df normal;
        // Both fields come from the front of the record, so a type given a stride must begin with
        // position, then normal.
        std::memcpy(&position, vertex, sizeof(position));
        std::memcpy(&normal, vertex + sizeof(position), sizeof(normal));
        core::matrix4 m = arrowMatrix(position, normal);
        // The arrow is placed in the buffer's space, then that space in the world's.
        if (placed)
            m = space * m;
        driver->setTransform(video::ETS_WORLD, m);
        for (u32 a = 0; a < arrow->getMeshBufferCount(); ++a)
            driver->drawMeshBuffer(arrow->getMeshBuffer(a));
    }
}

} // namespace scene
} // namespace vuz
