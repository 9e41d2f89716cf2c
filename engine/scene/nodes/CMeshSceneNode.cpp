/*
 * Draws a shared mesh with either the node's own copies of its materials or, in read-only mode,
 * the materials in the mesh's buffers. Setting a mesh takes a reference and copies one material
 * per buffer. Registration sorts those materials into solid and transparent and queues the node
 * once for each kind found, so render() can run twice per frame and draws just the buffers that
 * belong to the current pass. PassCount links the two steps: registration clears it and render()
 * uses it to draw debug shapes once.
 */
#include "scene/nodes/CMeshSceneNode.h"

#include "io/IAttributes.h"
#include "scene/EDebugSceneTypes.h"
#include "scene/ISceneManager.h"
#include "scene/meshes/IAnimatedMesh.h"
#include "scene/meshes/IMesh.h"
#include "scene/meshes/IMeshBuffer.h"
#include "scene/meshes/IMeshCache.h"
#include "scene/nodes/DebugDrawing.h"
#include "video/IVideoDriver.h"
#include "video/MaterialTransparency.h"

namespace vuz {
namespace scene {

CMeshSceneNode::CMeshSceneNode(IMesh* mesh, s32 id, const core::vector3df& position,
                               const core::quaternion& rotation, const core::vector3df& scale)
    : IMeshSceneNode(id, position, rotation, scale), Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), Mesh(nullptr),
      PassCount(0), ReadOnlyMaterials(false)
{
    // Mesh must be null before this call, because setMesh() reads the old pointer to replace it. A
    // null mesh leaves the node without one, with no materials and the two-unit default box.
    setMesh(mesh);
}

CMeshSceneNode::CMeshSceneNode(IMesh* mesh, ISceneNode* parent, ISceneManager* manager, s32 id,
                               const core::vector3df& position, const core::quaternion& rotation,
                               const core::vector3df& scale)
    : IMeshSceneNode(parent, manager, id, position, rotation, scale), Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f),
      Mesh(nullptr), PassCount(0), ReadOnlyMaterials(false)
{
    setMesh(mesh);
}

CMeshSceneNode::~CMeshSceneNode()
{
    if (Mesh)
        Mesh->drop();
}

// Null is ignored, so a mesh once set can be replaced but not removed. The copied materials are
// made anew, which discards changes made to the old ones, and a mesh name kept from a failed load
// is forgotten because a real mesh now stands in its place.
void CMeshSceneNode::setMesh(IMesh* mesh)
{
    if (!mesh)
        return;
    replaceHeld(Mesh, mesh);
    Kept.clear();
    copyMaterials();
}

void CMeshSceneNode::copyMaterials()
{
    Materials.clear();
    if (!Mesh)
        return;
    // Declared outside the loop so that an empty buffer slot repeats the material before it, or
    // the default one at the start. Every slot gets an entry, which keeps material i matched to
    // buffer i: buffers A, null, C give materials A, A, C.
    video::SMaterial material;
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
        if (const IMeshBuffer* buffer = Mesh->getMeshBuffer(i))
            material = buffer->getMaterial();
        Materials.push_back(material);
    }
}

u32 CMeshSceneNode::getMaterialCount() const
{
    if (Mesh && ReadOnlyMaterials)
        return Mesh->getMeshBufferCount();
    return Materials.size();
}

// In read-only mode the caller gets a scratch copy, so writing to it never changes the shared
// mesh. The next such call overwrites it, whatever the index, so a reference must not be held
// across calls. An index past the materials is left to the base class.
video::SMaterial& CMeshSceneNode::getMaterial(u32 i)
{
    if (Mesh && ReadOnlyMaterials && i < Mesh->getMeshBufferCount()) {
        const IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
        ReadOnlyMaterial = buffer ? buffer->getMaterial() : video::SMaterial();
        return ReadOnlyMaterial;
    }
    if (i < Materials.size())
        return Materials[i];
    return ISceneNode::getMaterial(i);
}

// Asks the mesh each time, so a box changed in the mesh shows at once; the node's own Box serves
// only while there is no mesh.
const core::aabbox3df& CMeshSceneNode::getBoundingBox() const
{
    return Mesh ? Mesh->getBoundingBox() : Box;
}

video::IVideoDriver* CMeshSceneNode::driver() const
{
    return SceneManager ? SceneManager->getVideoDriver() : nullptr;
}

// A type without a renderer counts as solid.
bool CMeshSceneNode::isTransparent(video::IVideoDriver* driver, const video::SMaterial& material) const
{
    return video::isTransparentMaterial(driver, material);
}

// A buffer added to the mesh after the materials were copied has no copy
// yet: it is drawn with its own material.
const video::SMaterial& CMeshSceneNode::ownMaterial(u32 i, const IMeshBuffer& buffer) const
{
    return i < Materials.size() ? Materials[i] : buffer.getMaterial();
}

const video::SMaterial& CMeshSceneNode::drawnMaterial(u32 i, const IMeshBuffer& buffer) const
{
    return ReadOnlyMaterials ? buffer.getMaterial() : ownMaterial(i, buffer);
}

void CMeshSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    // Out of a manager's tree nothing can take the registration.
    if (!SceneManager)
        return;
    video::IVideoDriver* const videoDriver = driver();
    // Cleared on each visible registration so that the first render() that follows counts as pass
    // 1.
    PassCount = 0;

    u32 solid = 0;
    u32 transparent = 0;
    if (ReadOnlyMaterials && Mesh) {
        // The counts serve only as yes or no, so the loop ends once both kinds are found: with
        // solid, solid, transparent, solid it stops after the third. An empty slot counts as solid
        // here and is skipped when drawing.
        for (u32 i = 0; i < Mesh->getMeshBufferCount() && !(solid && transparent); ++i) {
            const IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
            if (buffer && isTransparent(videoDriver, buffer->getMaterial()))
                ++transparent;
            else
                ++solid;
        }
    } else {
        for (u32 i = 0; i < Materials.size() && !(solid && transparent); ++i) {
            if (isTransparent(videoDriver, Materials[i]))
                ++transparent;
            else
                ++solid;
        }
    }

    if (solid)
        SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_SOLID, nullptr, SCENE_NODE_OWN_LAYER);
    if (transparent)
        SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_TRANSPARENT, nullptr, SCENE_NODE_OWN_LAYER);

    ISceneNode::OnRegisterSceneNode();
}

void CMeshSceneNode::render(void*)
{
    video::IVideoDriver* const videoDriver = driver();
    if (!videoDriver || !Mesh)
        return;

    // SceneManager needs no test of its own here, since driver() returns null without one and the
    // check above has already left.
    const bool transparentPass = SceneManager->getSceneNodeRenderPass() == RENDER_PASS_TRANSPARENT;
    ++PassCount;
    videoDriver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    // Refreshed for the debug box, which is drawn from this copy.
    Box = Mesh->getBoundingBox();

    // The half-transparent view replaces the first pass only and draws every buffer, whatever its
    // kind. If the node is also queued for a second pass, that one draws its buffers as usual.
    if (DebugDataVisible && PassCount == 1 && (DebugDataVisible & EDS_HALF_TRANSPARENCY))
        drawHalfTransparent(videoDriver);
    else
        drawBuffers(videoDriver, transparentPass);

    videoDriver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    // A mesh with both kinds of material comes through here twice per frame; the count keeps the
    // debug shapes to the first time.
    if (DebugDataVisible && PassCount == 1)
        drawDebugData(videoDriver);
}

// The solid pass draws the solid buffers, the transparent pass the others.
void CMeshSceneNode::drawBuffers(video::IVideoDriver* videoDriver, bool transparentPass)
{
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
        const IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
        if (!buffer)
            continue;
        const video::SMaterial& material = drawnMaterial(i, *buffer);
        // The test uses the material that will really be drawn, so changing a node's own material
        // can move a buffer to the other pass without touching the mesh.
        if (isTransparent(videoDriver, material) != transparentPass)
            continue;
        videoDriver->setMaterial(material);
        videoDriver->drawMeshBuffer(buffer);
    }
}

void CMeshSceneNode::drawHalfTransparent(video::IVideoDriver* videoDriver)
{
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
        const IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
        if (!buffer)
            continue;
        // Taken by value, because the type is changed for this draw only and neither the node's
        // materials nor the mesh may keep it. The node's own copies are used here even in
        // read-only mode.
        video::SMaterial material = ownMaterial(i, *buffer);
        material.setMaterialType(video::EMT_TRANS_ADD);
        videoDriver->setMaterial(material);
        videoDriver->drawMeshBuffer(buffer);
    }
}

// Each flag is tested by itself, so several shapes can show together. The wire overlay comes last
// because it switches the shared debug material to wireframe, which would otherwise turn the
// normal arrows into wires too.
void CMeshSceneNode::drawDebugData(video::IVideoDriver* videoDriver)
{
    video::SMaterial debugMaterial;
    debugMaterial.setFlag(video::EMF_LIGHTING, false);
    videoDriver->setMaterial(debugMaterial);

    if (DebugDataVisible & EDS_BBOX)
        videoDriver->draw3DBox(Box, DEBUG_BOX_COLOR);
    if (DebugDataVisible & EDS_BBOX_BUFFERS) {
        for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
            if (const IMeshBuffer* buffer = Mesh->getMeshBuffer(i))
                videoDriver->draw3DBox(buffer->getBoundingBox(), DEBUG_BUFFER_BOX_COLOR);
    }
    if (DebugDataVisible & EDS_NORMALS)
        drawNormals(videoDriver);
    if (DebugDataVisible & EDS_MESH_WIRE_OVERLAY) {
        debugMaterial.setFlag(video::EMF_WIREFRAME, true);
        // The driver was given the material before the wireframe flag changed, so it has to be set
        // again.
        videoDriver->setMaterial(debugMaterial);
        for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
            videoDriver->drawMeshBuffer(Mesh->getMeshBuffer(i));
    }
}

// An arrow along each vertex normal, drawn with the current material.
void CMeshSceneNode::drawNormals(video::IVideoDriver* videoDriver)
{
    const IMesh* arrow = debugNormalArrow(SceneManager);
    if (!arrow)
        return;
    for (u32 b = 0; b < Mesh->getMeshBufferCount(); ++b)
        drawNormalArrows(videoDriver, Mesh->getMeshBuffer(b), arrow, AbsoluteTransformation);
    // Puts the node's transformation back after the arrows, as the wire overlay draws next and
    // relies on it.
    videoDriver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

// The copy shares the mesh through its own reference. Its constructor fills the materials from the
// mesh, so copyMeshNodeMembers() must come after it to put this node's edited materials in their
// place.
ISceneNode* CMeshSceneNode::clone()
{
    CMeshSceneNode* copy = new CMeshSceneNode(Mesh, ID, RelativeTranslation, RelativeRotation, RelativeScale);
    copy->cloneMembers(this);
    copy->copyMeshNodeMembers(*this);
    return copy;
}

void CMeshSceneNode::copyMeshNodeMembers(const CMeshSceneNode& from)
{
    ReadOnlyMaterials = from.ReadOnlyMaterials;
    Materials = from.Materials;
}

void CMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    const IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
    // A name that could not be loaded earlier is written back instead of the empty result for a
    // missing mesh, so loading and saving a scene does not lose it.
    out->addString("Mesh", Kept.valueOr("Mesh", cachedMeshName(cache, Mesh)).c_str(), false);
    out->addBool("ReadOnlyMaterials", ReadOnlyMaterials, false);
}

void CMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    const IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
    // The present mesh's name is looked up first so that reading the same name again skips
    // setMesh(), which would throw away the node's edited materials.
    const core::stringc oldName = cachedMeshName(cache, Mesh);
    const core::stringc newName = in->getAttributeAsString("Mesh");
    ReadOnlyMaterials = in->getAttributeAsBool("ReadOnlyMaterials");

    if (newName.size() && newName != oldName && SceneManager) {
        IAnimatedMesh* loaded = SceneManager->getMesh(newName.c_str());
        IMesh* mesh = loaded ? loaded->getMesh(0, 255, -1, -1) : nullptr;
        // If loading fails, a node that has a mesh keeps it and the new name is dropped; only a
        // node without one remembers the name for the next save.
        if (mesh)
            setMesh(mesh);
        else if (!Mesh)
            Kept.keep("Mesh", newName);
    }
    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace vuz
