/*
 * Draws a mesh buffer by buffer with materials that are either the node's own copies or the mesh's
 * originals. Setting a mesh takes a reference and refills the copies, registration queues the node
 * for the solid pass, and render pairs buffer i with material i. That shared index is what the
 * copying and drawing loops must keep intact.
 */
#include "scene/CMeshSceneNode.h"

#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/ISceneManager.h"
#include "video/IMaterialRenderer.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {

CMeshSceneNode::CMeshSceneNode(IMesh* mesh, s32 id, const core::vector3df& position, const core::quaternion& rotation,
                               const core::vector3df& scale)
    : IMeshSceneNode(id, position, rotation, scale), Mesh(nullptr), ReadOnlyMaterials(false)
{
    setMesh(mesh);
}

CMeshSceneNode::~CMeshSceneNode()
{
    if (Mesh)
        Mesh->drop();
}

void CMeshSceneNode::setMesh(IMesh* mesh)
{
    if (!mesh)
        return;
    // The new mesh is grabbed before the old one is dropped, so setting the mesh already held
    // cannot free it in between.
    mesh->grab();
    if (Mesh)
        Mesh->drop();
    Mesh = mesh;
    copyMaterials();
}

void CMeshSceneNode::copyMaterials()
{
    Materials.clear();
    if (!Mesh)
        return;
    video::SMaterial material;
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
        // A null buffer still gets an entry, repeating the previous material: buffers A, null, B
        // give materials A, A, B, so index 2 still belongs to B. A null first buffer gets a
        // default material.
        if (IMeshBuffer* buffer = Mesh->getMeshBuffer(i))
            material = buffer->getMaterial();
        Materials.push_back(material);
    }
}

const video::SMaterial& CMeshSceneNode::drawnMaterial(u32 i) const
{
    if (ReadOnlyMaterials)
        return Mesh->getMeshBuffer(i)->getMaterial();
    return Materials[i];
}

void CMeshSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    if (Mesh && SceneManager && Mesh->getMeshBufferCount() > 0)
        SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_SOLID);
    ISceneNode::OnRegisterSceneNode();
}

void CMeshSceneNode::render(void*)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver || !Mesh)
        return;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    Box = Mesh->getBoundingBox();
    // Both bounds count: if a mesh copied with two buffers later gains a third, that one is not
    // drawn until setMesh runs again.
    for (u32 i = 0; i < Mesh->getMeshBufferCount() && i < Materials.size(); ++i) {
        IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
        // This check must precede drawnMaterial, which dereferences the buffer in read-only mode.
        if (!buffer)
            continue;
        driver->setMaterial(drawnMaterial(i));
        driver->drawMeshBuffer(buffer);
    }
}

const core::aabbox3df& CMeshSceneNode::getBoundingBox() const
{
    return Mesh ? Mesh->getBoundingBox() : Box;
}

video::SMaterial& CMeshSceneNode::getMaterial(u32 i)
{
    if (i < Materials.size())
        return Materials[i];
    return ISceneNode::getMaterial(i);
}

u32 CMeshSceneNode::getMaterialCount() const
{
    return Materials.size();
}

} // namespace scene
} // namespace vuz
