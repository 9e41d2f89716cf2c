#pragma once

// A scene manager for scene files in a fuzzer and its seed writer: file names
// in a scene never reach the disk. Textures resolve to one texture in memory,
// and meshes come only from the cache, which holds "quads.mesh" (two quads).

#include "engine/video/QuadMeshBuffer.h"
#include "engine/video/TestTexture.h"
#include "io/IFileSystem.h"
#include "scene/CSceneManager.h"
#include "scene/meshes/IMeshCache.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/meshes/SMesh.h"
#include "video/CNullDriver.h"
#include "video/CNullMaterialRenderer.h"

#include <string>

namespace fuzz {

const char* const SCENE_MESH_NAME = "quads.mesh";

class SceneDriver : public vuz::video::CNullDriver
{
public:
    explicit SceneDriver(vuz::io::IFileSystem* files)
        : CNullDriver(files, vuz::core::dimension2d<vuz::s32>(320, 480)), Texture("any")
    {
        // The built-in renderers, as the engine's null driver has them, so
        // that every material type a scene names reads back as itself.
        for (vuz::u32 i = 0; i < vuz::video::BUILT_IN_MATERIAL_TYPE_COUNT; ++i) {
            vuz::video::IMaterialRenderer* renderer = new vuz::video::CNullMaterialRenderer();
            addMaterialRenderer(renderer, nullptr);
            renderer->drop();
        }
    }

    using CNullDriver::getTexture;
    vuz::video::ITexture* getTexture(const vuz::c8*) override { return &Texture; }
    vuz::video::ITexture* getTexture(const vuz::core::stringc&) override { return &Texture; }

    test::TestTexture Texture;
};

class SceneManager : public vuz::scene::CSceneManager
{
public:
    SceneManager(vuz::video::IVideoDriver* driver, vuz::io::IFileSystem* files)
        : CSceneManager(driver, files, nullptr)
    {
        vuz::scene::SMesh* mesh = new vuz::scene::SMesh();
        for (int i = 0; i < 2; ++i) {
            test::QuadMeshBuffer* buffer = new test::QuadMeshBuffer();
            mesh->addMeshBuffer(buffer);
            buffer->drop();
        }
        vuz::scene::SAnimatedMesh* animated = new vuz::scene::SAnimatedMesh(mesh);
        mesh->drop();
        getMeshCache()->addMesh(SCENE_MESH_NAME, animated);
        animated->drop();
    }

    vuz::scene::IAnimatedMesh* getMesh(const vuz::c8* filename) override
    {
        return getMeshCache()->getMeshByFilename(filename);
    }

    vuz::scene::IMesh* quads() { return getMesh(SCENE_MESH_NAME)->getMesh(0, 255, -1, -1); }
};

// The engine writes XML in 32-bit units after a byte-order mark; the same
// ASCII text in 8-bit units is a quarter of the size for a fuzzer to work on.
// Empty when there is not even the mark.
inline std::string narrowXmlText(const std::string& wide)
{
    std::string narrow;
    // Past the byte-order mark; each unit's low byte.
    for (size_t i = 4; i + 3 < wide.size(); i += 4)
        narrow += wide[i];
    return narrow;
}

} // namespace fuzz
