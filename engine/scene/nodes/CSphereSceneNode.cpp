/*
 * Draws one sphere mesh and rebuilds it when loaded attributes change its radius or counts. The
 * constructor and deserializeAttributes both take the mesh from the geometry creator, and the node
 * holds one reference to it until a rebuild or the destructor drops it. Registration hands the
 * first buffer's material to the scene manager, and render later draws that same buffer. The mesh
 * pointer may be null, so the methods that use it test it first.
 */
#include "scene/nodes/CSphereSceneNode.h"

#include "io/IAttributes.h"
#include "scene/ISceneManager.h"
#include "scene/NodeAttributeReader.h"
#include "scene/meshes/CGeometryCreator.h"
#include "scene/meshes/IMesh.h"
#include "scene/meshes/IMeshBuffer.h"
#include "video/IVideoDriver.h"

#include <cmath>

namespace vuz {
namespace scene {

CSphereSceneNode::CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode*, ISceneManager*, s32 id,
                                   const core::vector3df& position, const core::vector3df& rotation,
                                   const core::vector3df& scale)
    : IMeshSceneNode(id, position, core::quaternion(rotation), scale),
      Mesh(CGeometryCreator::createSphereMesh(radius, polyCountX, polyCountY)), Box(-1, -1, -1, 1, 1, 1),
      Radius(radius), PolyCountX(polyCountX), PolyCountY(polyCountY)
{}

CSphereSceneNode::~CSphereSceneNode()
{
    if (Mesh)
        Mesh->drop();
}

const core::aabbox3df& CSphereSceneNode::getBoundingBox() const
{
    // Without a mesh the answer is the fixed cube from -1 to 1, whatever the radius.
    return Mesh ? Mesh->getBoundingBox() : Box;
}

video::SMaterial& CSphereSceneNode::getMaterial(u32 i)
{
    // Index 0 also falls through to the base when there is no mesh or it has no buffers, so the
    // caller still gets a reference.
    if (i == 0 && Mesh && Mesh->getMeshBufferCount() > 0)
        return Mesh->getMeshBuffer(0)->getMaterial();
    return ISceneNode::getMaterial(i);
}

void CSphereSceneNode::OnRegisterSceneNode()
{
    // A hidden node leaves before the base call below, so the base's registration work is skipped
    // too.
    if (!isVisible())
        return;
    // Without a mesh there is nothing to draw.
    if (SceneManager && Mesh && Mesh->getMeshBufferCount() > 0)
        SceneManager->registerNodeForRendering(this, &getMaterial(0), reinterpret_cast<void*>(1),
                                               RENDER_PASS_AUTOMATIC, nullptr, SCENE_NODE_OWN_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

void CSphereSceneNode::render(void* userData)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!Mesh || !driver)
        return;
    // The world transform is set even when the missing user data stops the draw below.
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    if (!userData || Mesh->getMeshBufferCount() == 0)
        return;
    const IMeshBuffer* buffer = Mesh->getMeshBuffer(0);
    driver->setMaterial(buffer->getMaterial());
    driver->drawMeshBuffer(buffer);
}

ISceneNode* CSphereSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    if (!newParent)
        newParent = Parent;
    if (!newManager)
        newManager = SceneManager;
    // The copy asks the geometry creator for a mesh from the same three numbers; it does not take
    // this node's pointer.
    CSphereSceneNode* copy = new CSphereSceneNode(Radius, PolyCountX, PolyCountY, newParent, newManager, ID,
                                                  RelativeTranslation, core::vector3df(0, 0, 0),
                                                  core::vector3df(1, 1, 1));
    copy->cloneMembers(this);
    // The copy's new mesh has a material of its own, so this node's must be assigned to it.
    copy->getMaterial(0) = getMaterial(0);
    return copy;
}

void CSphereSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("Radius", Radius, false);
    out->addInt("PolyCountX", static_cast<s32>(PolyCountX), false);
    out->addInt("PolyCountY", static_cast<s32>(PolyCountY), false);
}

void CSphereSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    const NodeAttributeReader read(in);
    f32 radius = Radius;
    read.readFloat("Radius", radius);
    if (radius < MIN_RADIUS)
        radius = MIN_RADIUS;

    // A missing count keeps the node's, except that both missing or both 0
    // let "PolyCount" stand for them.
    s32 countX = 0;
    // Starting at 0 makes a missing count and a count of 0 look alike in the test for "PolyCount".
    // With X missing, Y 0 and "PolyCount" 16, both become 16; with X 8 and Y missing, "PolyCount"
    // is not read and Y keeps the node's count.
    s32 countY = 0;
    const bool hasX = read.readInt("PolyCountX", countX);
    const bool hasY = read.readInt("PolyCountY", countY);
    u32 polyX = hasX ? static_cast<u32>(countX) : PolyCountX;
    u32 polyY = hasY ? static_cast<u32>(countY) : PolyCountY;
    s32 both = 0;
    if (countX == 0 && countY == 0 && read.readInt("PolyCount", both))
        polyX = polyY = static_cast<u32>(both);

    // A radius within the tolerance is not stored either, so Radius stays the one the mesh was
    // built with.
    if (std::fabs(radius - Radius) > RADIUS_TOLERANCE || polyX != PolyCountX || polyY != PolyCountY) {
        Radius = radius;
        PolyCountX = polyX;
        PolyCountY = polyY;
        IMesh* rebuilt = CGeometryCreator::createSphereMesh(Radius, PolyCountX, PolyCountY);
        // This gives up the node's reference to the old mesh; a pointer taken from getMesh needs
        // its own reference to outlast it.
        if (Mesh)
            Mesh->drop();
        Mesh = rebuilt;
        // getBoundingBox now answers from the new mesh, so a box worked out from the old one no
        // longer fits.
        NodeFlags |= ESNF_BOX_STALE;
    }
    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace vuz
