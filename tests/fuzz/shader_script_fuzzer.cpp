// Any bytes as a level shader script and as the entity text of a level
// file: the script is read into the shader library, each shader's values go
// through the shader helpers, and each shader draws a small face through the
// shader node at several times; the entity text is read into the entity
// list. None of it may read or write outside what the input and the meshes
// hold, or loop without end.

#include "engine/io/MemoryFileSystem.h"

#include "io/CMemoryReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/level/CBspLevelMesh.h"
#include "scene/level/CBspShaderSceneNode.h"
#include "video/CNullDriver.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace vuz;
using namespace vuz::scene;

// Bounds the work of one input.
const u32 MaxShaders = 32;
// Counts over all groups of one shader: if the first group has 60 variables, the next ones get 4
// between them.
const u32 MaxVariables = 64;

// A level file whose only lump is the entity text.
std::string levelWithEntities(const std::string& text)
{
    std::string bytes("IBSP", 4);
    // Low byte first, whatever the host's byte order: 46 is written as 2E 00 00 00.
    const auto putS32 = [&bytes](u32 v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    putS32(46);
    // Four bytes of magic, four of version and 17 lumps of offset and length, 8 bytes each, put
    // the text at 144.
    const u32 start = 8 + 17 * 8;
    putS32(start);
    putS32(static_cast<u32>(text.size()));
    // The other 16 lumps are empty and start where the text ends, so their offsets stay within the
    // file: 10 bytes of text give offset 154, length 0.
    for (int lump = 1; lump < 17; ++lump) {
        putS32(start + static_cast<u32>(text.size()));
        putS32(0);
    }
    return bytes + text;
}

f32 readValues(const core::stringc& text, io::IFileSystem* files, video::IVideoDriver* driver)
{
    f32 sum = 0;
    // Runs past the last character on purpose: for a text of two, positions 2 and 3 are tried as
    // well. Each helper gets a fresh copy of the position, so the loop moves on by one wherever a
    // helper leaves its own.
    for (u32 pos = 0; pos <= text.size() + 1; ++pos) {
        u32 at = pos;
        sum += bspshader::getAsFloat(text, at);
        at = pos;
        bspshader::SModifierFunction function;
        bspshader::getModifierFunc(function, text, at);
        sum += function.evaluate(1.25f);
    }
    bspshader::SBlendFunc blend;
    bspshader::getBlendFunc(text, blend);
    sum += blend.param0 + static_cast<f32>(bspshader::isDisabled(text)) + bspshader::getDepthFunction(text);
    core::array<video::ITexture*> textures;
    u32 pos = 0;
    bspshader::getTextures(textures, text, pos, files, driver);
    return sum + static_cast<f32>(textures.size());
}

// The caller owns the buffer and must drop it. The indices make two triangles of the first four
// corners; the fifth is a vertex that no index uses.
CMeshBuffer<video::S3DVertex2TCoords>* face()
{
    auto* buffer = new CMeshBuffer<video::S3DVertex2TCoords>();
    const f32 corners[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}};
    for (const auto& c : corners)
        buffer->Vertices.push_back(video::S3DVertex2TCoords(core::vector3df(c[0], c[1], c[2]),
                                                            core::vector3df(0, 0, 1), video::SColor(0xFF808080),
                                                            core::vector2df(c[0], c[1]), core::vector2df(c[1], c[0])));
    for (u16 index : {0, 1, 2, 0, 2, 3})
        buffer->Indices.push_back(index);
    buffer->recalculateBoundingBox();
    return buffer;
}

} // namespace

// The file system, driver, manager and level are built anew for each input, so no shader or
// texture they hold carries over to the next one. The script goes first, then the same bytes serve
// as entity text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    test::MemoryFileSystem* files = new test::MemoryFileSystem();
    files->addFile("scripts/common.shader", input);
    files->addFile("textures/a.tga", "not a picture");
    video::IVideoDriver* driver = video::createNullDriver(files, core::dimension2d<s32>(64, 64));
    CSceneManager* manager = new CSceneManager(driver, files, nullptr);
    ICameraSceneNode* camera = manager->addCameraSceneNode(nullptr, core::vector3df(1, 2, 3),
                                                           core::vector3df(0, 0, 100), -1);
    manager->setActiveCamera(camera);

    CBspLevelMesh* level = new CBspLevelMesh(files, manager);
    // Parsing starts again at each position, so the cost can grow with the square of the length;
    // 256 characters keep it to 258 starts. The volatile sink keeps the results in use.
    volatile f32 sink = readValues(core::stringc(input.c_str(), static_cast<u32>(input.size() < 256 ? input.size() : 256)),
                                   files, driver);

    CMeshBuffer<video::S3DVertex2TCoords>* buffer = face();
    // Shaders are asked for by id from 0 up, and the first missing one ends the loop.
    for (u32 id = 0; id < MaxShaders; ++id) {
        const bspshader::SShader* shader = level->getShader(id);
        if (!shader)
            break;
        u32 variables = 0;
        for (u32 g = 0; g < shader->Block->Groups.size(); ++g) {
            const core::array<bspshader::SVariable>& lines = shader->Block->Groups[g].Variables;
            for (u32 v = 0; v < lines.size() && variables < MaxVariables; ++v, ++variables)
                sink = readValues(lines[v].content, files, driver);
        }
        ISceneNode* node = manager->addBspShaderSceneNode(buffer, shader, nullptr, -1);
        // The last time is the largest u32, where adding a single millisecond wraps round to 0.
        for (u32 ms : {0u, 1250u, 99999u, 0xFFFFFFFFu}) {
            manager->getRootSceneNode()->OnAnimate(ms);
            manager->drawAll(nullptr);
        }
        // Without this each shader would be drawn together with all the nodes before it.
        node->remove();
    }
    // Released only after the loop, as each pass gives the same buffer to a new node.
    buffer->drop();

    const std::string bytes = levelWithEntities(input);
    // The string lives until the function returns, so its memory outlasts the file made over it.
    io::IReadFile* file = new io::CMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()),
                                                  "maps/fuzz.bsp", false);
    // The result is not looked at: the entity list is walked whether or not the level loaded.
    level->loadFile(file);
    file->drop();
    const core::array<bspshader::SShader>& entities = level->getEntityList();
    for (u32 i = 0; i < entities.size(); ++i)
        sink = static_cast<f32>(entities[i].name.size() + entities[i].Block->Groups[1].Variables.size());

    (void)sink;
    // Released in the reverse order of building: the level was given the manager and files, the
    // manager the driver and files, the driver the files.
    level->drop();
    manager->drop();
    driver->drop();
    files->drop();
    return 0;
}
