/*
 * Manages the lifetime of a level mesh: it shares the file system and driver by reference count,
 * owns the raw level arrays, and hands out up to three meshes by slot. Construction ends by
 * seeding the shader list, and destruction releases what is still held. Slot 0 also supplies the
 * bounding box of the whole level.
 */
#include "scene/CBspLevelMesh.h"

#include "io/IFileSystem.h"
#include "scene/ISceneManager.h"
#include "scene/SMesh.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {

CBspLevelMesh::CBspLevelMesh(io::IFileSystem* fileSystem, ISceneManager* manager)
    : FileSystem(fileSystem), SceneManager(manager)
{
    if (SceneManager) {
        Driver = SceneManager->getVideoDriver();
        if (Driver)
            Driver->grab();
    }
    if (FileSystem)
        FileSystem->grab();
    InitShader();
}

CBspLevelMesh::~CBspLevelMesh()
{
    delete[] Textures;
    delete[] LightMaps;
    delete[] Vertices;
    delete[] Faces;
    delete[] MeshVerts;
    if (Driver)
        Driver->drop();
    if (FileSystem)
        FileSystem->drop();
    for (SMesh*& mesh : Meshes) {
        if (mesh)
            mesh->drop();
        mesh = nullptr;
    }
    ReleaseShader();
    ReleaseEntity();
}

const core::aabbox3df& CBspLevelMesh::getBoundingBox() const
{
    // The function returns a reference, so the empty box must outlive the call.
    static const core::aabbox3df none(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    return Meshes[0] ? Meshes[0]->getBoundingBox() : none;
}

void CBspLevelMesh::setBoundingBox(const core::aabbox3df& box)
{
    if (Meshes[0])
        Meshes[0]->setBoundingBox(box);
}

IMesh* CBspLevelMesh::getMesh(s32 frame, s32, s32, s32)
{
    if (frame < 0 || frame > 2)
        return nullptr;
    // No reference is added for the caller, and an empty slot gives null.
    return Meshes[frame];
}

void CBspLevelMesh::releaseMesh(s32 index)
{
    if (index < 0 || index > 2 || !Meshes[index])
        return;
    Meshes[index]->drop();
    // Clearing the slot keeps the destructor from dropping the same mesh again.
    Meshes[index] = nullptr;
}

} // namespace scene
} // namespace vuz
