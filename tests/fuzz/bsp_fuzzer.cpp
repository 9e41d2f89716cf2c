// Any bytes as a level file and a shader script (split as BspFuzzInput.h
// says): the script answers for every script file the level asks for, and
// every texture file exists. The level is read by the scene manager's level
// reader; every index of every buffer it builds must name a vertex of that
// buffer, or drawing it would read past its vertices.

#include "BspFuzzInput.h"

#include "engine/io/MemoryFileSystem.h"
#include "engine/video/TestTexture.h"

#include "io/IReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/level/CBSPMeshFileLoader.h"
#include "scene/level/CBspLevelMesh.h"
#include "video/CNullDriver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace vuz;

bool endsWith(const c8* name, const c8* ending)
{
    const size_t length = std::strlen(name);
    const size_t tail = std::strlen(ending);
    return length >= tail && std::strcmp(name + length - tail, ending) == 0;
}

class LevelFiles : public test::MemoryFileSystem
{
public:
    explicit LevelFiles(const std::string& script) : Script(script) {}

    bool existFile(const c8* name) const override
    {
        return name && (std::strstr(name, ".shader") || endsWith(name, ".tga"));
    }
    using test::MemoryFileSystem::existFile;

    io::IReadFile* createAndOpenFile(const c8* name) override
    {
        if (name && std::strstr(name, ".shader"))
            addFile(name, Script);
        return test::MemoryFileSystem::createAndOpenFile(name);
    }

private:
    std::string Script;
};

// Every texture asked for exists, so that faces keep their textures.
class LevelDriver : public video::CNullDriver
{
public:
    explicit LevelDriver(io::IFileSystem* files) : CNullDriver(files, core::dimension2d<s32>(64, 64)) {}

    using video::CNullDriver::getTexture;
    video::ITexture* getTexture(const c8* name) override
    {
        if (!name)
            return nullptr;
        if (video::ITexture* texture = findTexture(name))
            return texture;
        test::TestTexture* texture = new test::TestTexture(name, core::dimension2d<s32>(8, 8));
        addTexture(texture);
        texture->drop();
        return texture;
    }
};

void checkBuffers(scene::IMesh* mesh)
{
    if (!mesh)
        return;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        const u16* indices = buffer->getIndices();
        for (u32 i = 0; i < buffer->getIndexCount(); ++i)
            if (indices[i] >= buffer->getVertexCount())
                std::abort();
    }
    volatile f32 sink = mesh->getBoundingBox().MaxEdge.X;
    (void)sink;
}

void exercise(scene::IBspLevelMesh* level)
{
    for (s32 frame = -1; frame <= 3; ++frame)
        checkBuffers(level->getMesh(frame));
    const core::array<scene::bspshader::SShader>& entities = level->getEntityList();
    for (u32 i = 0; i < entities.size(); ++i)
        level->getShader(entities[i].name.c_str(), false);
    // Ids count only their low 16 bits.
    for (u32 id = 0; id < 0x10000 && level->getShader(id); ++id) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::BspFuzzInput input = fuzz::splitBspInput(data, size);
    LevelFiles* files = new LevelFiles(input.script);
    LevelDriver* driver = new LevelDriver(files);
    scene::CSceneManager* manager = new scene::CSceneManager(driver, files, nullptr);

    // An exact-size copy, so the sanitizer sees any read past the level.
    std::vector<char> bytes(input.level.begin(), input.level.end());
    io::IReadFile* file =
        io::createMemoryReadFile(bytes.data(), static_cast<s32>(bytes.size()), "maps/fuzz.bsp", false);
    scene::CBSPMeshFileLoader* loader = new scene::CBSPMeshFileLoader(manager, files);
    scene::IAnimatedMesh* mesh = loader->createMesh(file);
    if (mesh) {
        exercise(static_cast<scene::IBspLevelMesh*>(mesh));
        mesh->drop();
    }
    loader->drop();
    file->drop();
    manager->drop();
    driver->drop();
    files->drop();
    return 0;
}
