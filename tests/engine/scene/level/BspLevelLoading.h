#pragma once

// Level files read by the scene manager's level reader over a file system in
// memory and a recording driver that answers texture requests with sized
// test textures.

#include "BspLevelFixture.h"

#include "engine/io/ArchiveTestSupport.h"
#include "engine/io/MemoryFileSystem.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/IReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/level/CBSPMeshFileLoader.h"
#include "scene/level/CBspLevelMesh.h"
#include "scene/meshes/CMeshBuffer.h"

#include <string>

namespace test {

typedef vuz::scene::CMeshBuffer<vuz::video::S3DVertex2TCoords> BspBuffer;

class BspLevelLoading
{
public:
    // The fixture's scripts and texture files are in place; the textures
    // are 8 x 8.
    BspLevelLoading() : Files(new MemoryFileSystem()), Driver(new RecordingVideoDriver(Files))
    {
        Manager = new vuz::scene::CSceneManager(Driver, Files, nullptr);
        for (const auto& script : bspFixtureScripts())
            Files->addFile(script.first, script.second);
        addTexture(std::string(BSP_SCRIPTED_TEXTURE) + ".tga");
        addTexture(std::string(BSP_PLAIN_TEXTURE) + ".tga");
    }
    ~BspLevelLoading()
    {
        Manager->drop();
        Driver->drop();
        Files->drop();
    }
    BspLevelLoading(const BspLevelLoading&) = delete;
    BspLevelLoading& operator=(const BspLevelLoading&) = delete;

    // A texture file the driver answers with an 8 x 8 test texture.
    void addTexture(const std::string& name)
    {
        Files->addFile(name, "texture");
        Driver->registerTexture(name, vuz::core::dimension2d<vuz::s32>(8, 8));
    }

    // What the reader makes of the bytes under the name (one reference), or
    // null. Without a manager the reader has no driver either.
    vuz::scene::IAnimatedMesh* read(const std::string& bytes, const char* name = "maps/test.bsp",
                                    bool withManager = true)
    {
        Ref<vuz::io::IReadFile> file(vuz::io::createMemoryReadFile(const_cast<char*>(bytes.data()),
                                                                   static_cast<vuz::s32>(bytes.size()), name, false));
        vuz::scene::CBSPMeshFileLoader loader(withManager ? Manager : nullptr, Files);
        return loader.createMesh(file.get());
    }

    Ref<vuz::scene::CBspLevelMesh> load(const BspLevel& level, const char* name = "maps/test.bsp")
    {
        return Ref<vuz::scene::CBspLevelMesh>(static_cast<vuz::scene::CBspLevelMesh*>(read(writeBsp(level).bytes, name)));
    }

    static BspBuffer* buffer(vuz::scene::IBspLevelMesh* level, vuz::s32 mesh, vuz::u32 i)
    {
        vuz::scene::IMesh* m = level->getMesh(mesh);
        return m ? static_cast<BspBuffer*>(m->getMeshBuffer(i)) : nullptr;
    }

    static vuz::u32 bufferCount(vuz::scene::IBspLevelMesh* level, vuz::s32 mesh)
    {
        vuz::scene::IMesh* m = level->getMesh(mesh);
        return m ? m->getMeshBufferCount() : 0;
    }

    MemoryFileSystem* Files;
    RecordingVideoDriver* Driver;
    vuz::scene::CSceneManager* Manager;
};

} // namespace test
