// Any bytes as a level background file: loading ends in a background or in
// false, never in a crash or a read outside the file; a loaded background
// draws from every cell (and from outside the grid) with indices inside the
// vertices it hands over, and calls its level once per layer group.

#include "GameFuzz.h"

#include "engine/video/TestTexture.h"
#include "io/IFileSystem.h"
#include "nodes/BCLevelSceneNode.h"
#include "nodes/ILevelBackgroundOwner.h"
#include "scene/CSceneManager.h"
#include "video/CNullDriver.h"

#include <cmath>
#include <string>

namespace {

[[noreturn]] void broken()
{
    __builtin_trap();
}

// Every texture name loads, so that the structure of the file is what the
// input explores; each vertex and index drawn is read.
class ReadingDriver : public vuz::video::CNullDriver
{
public:
    ReadingDriver() : CNullDriver(nullptr, vuz::core::dimension2d<vuz::s32>(320, 480)), Texture("any") {}

    using CNullDriver::getTexture;
    vuz::video::ITexture* getTexture(const vuz::c8*) override { return &Texture; }

    void drawVertexPrimitiveList(const void* vertices, const void* indices, vuz::u32, vuz::u32 vertexCount,
                                 vuz::u32 primitiveCount, vuz::video::E_VERTEX_TYPE, vuz::video::E_PRIMITIVE_TYPE,
                                 vuz::video::E_INDEX_TYPE, vuz::video::IDriverBinding**) override
    {
        const auto* v = static_cast<const vuz::video::S3DVertex*>(vertices);
        const auto* i = static_cast<const vuz::u16*>(indices);
        if (!v || !i || vertexCount != primitiveCount * 2)
            broken();
        for (vuz::u32 k = 0; k < vertexCount; ++k)
            Sum += v[k].Pos.X + v[k].TCoords.Y;
        for (vuz::u32 k = 0; k < primitiveCount * 3; ++k)
            if (i[k] >= vertexCount)
                broken();
    }

    float Sum = 0;
    test::TestTexture Texture;
};

class Level : public ILevelBackgroundOwner
{
public:
    void RenderLayer(int layer, bool last) const override
    {
        if (Finished || layer != Calls)
            broken();
        ++Calls;
        Finished = last;
    }
    vuz::core::vector2df GetCameraCentre() const override { return Camera; }

    mutable int Calls = 0;
    mutable bool Finished = false;
    vuz::core::vector2df Camera;
};

std::string s_path;
ReadingDriver* s_driver = nullptr;
vuz::scene::CSceneManager* s_manager = nullptr;

void drawFrom(BCLevelSceneNode& node, Level& level, float x, float y)
{
    level.Camera = vuz::core::vector2df(x, y);
    level.Calls = 0;
    level.Finished = false;
    node.render(nullptr);
    if (node.GetBlockCount() > 0 && (level.Calls != node.GetLayerCount() || !level.Finished))
        broken();
    node.BeCovered(x, -y);
}

// The centres of up to 64 cells spread over the grid, found by walking the
// lookup; points off the grid too.
void drawEverywhere(BCLevelSceneNode& node, Level& level)
{
    drawFrom(node, level, 0, 0);
    drawFrom(node, level, -1e30f, 1e30f);
    drawFrom(node, level, NAN, 0);
    for (int i = 0; i < 64; ++i) {
        const float x = -4096.0f + 128.0f * i, y = -2048.0f + 64.0f * (i % 40);
        drawFrom(node, level, x, y);
    }
    for (int block = -1; block <= static_cast<int>(node.GetBlockCount()); ++block) {
        vuz::video::S3DVertex* vertices = nullptr;
        vuz::u16* indices = nullptr;
        const vuz::u32 quads = node.GetOptimizedBlkBuffer(block, &vertices);
        if (node.GetOptimizedBlkBuffer(block, &indices) != quads || (quads > 0 && (!vertices || !indices)))
            broken();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_path = fuzz::startGame("background_fuzzer", false) + "background.bin";
    s_driver = new ReadingDriver();
    // Reads the input's file from the disk by its full name.
    vuz::io::IFileSystem* files = vuz::io::createFileSystem();
    s_manager = new vuz::scene::CSceneManager(s_driver, files, nullptr, nullptr, nullptr);
    files->drop();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeFile(s_path, data, size);
    Level level;
    BCLevelSceneNode* node = new BCLevelSceneNode(nullptr, s_manager, -1, &level, vuz::core::vector3df(),
                                                  vuz::core::quaternion(), vuz::core::vector3df(1, 1, 1));
    if (node->LoadLevelData(s_path.c_str())) {
        drawEverywhere(*node, level);
        for (int group = 0; group < node->GetLayerCount(); group += 2)
            node->SetLayerViewStatus(group, false);
        node->SetWaveUnderWater(3.5f);
        drawEverywhere(*node, level);
    } else if (node->GetBlockCount() != 0 || node->getMaterialCount() != 0) {
        broken();
    }
    node->drop();
    return 0;
}
