// The level background node on a recording driver: what it loads, what it
// refuses, which quads it draws for the camera's cell and when it calls
// back into its level.

#include "LevelBackgroundFiles.h"

#include "common/base/LoadFault.h"
#include "nodes/BCLevelSceneNode.h"
#include "nodes/TVQMaterials.h"

#include "RecordingLogger.h"
#include "TempDir.h"
#include "engine/scene/RecordingSceneManager.h"
#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/TestTexture.h"

#include "io/IFileSystem.h"
#include "io/LittleEndian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

using namespace vuz;
using contentgen::BackgroundData;
using test::Bytes;
using test::DriverCall;
typedef video::S3DVertex* S3DVertexPointer;

namespace {

// A recording driver whose textures are made up by name; names in Missing
// cannot be loaded.
class TextureLookupDriver : public test::RecordingVideoDriver
{
public:
    ~TextureLookupDriver() override
    {
        for (auto& entry : Made)
            entry.second->drop();
    }

    using RecordingVideoDriver::getTexture;
    video::ITexture* getTexture(const c8* name) override
    {
        Requested.push_back(name);
        if (Missing.count(name))
            return nullptr;
        test::TestTexture*& texture = Made[name];
        if (!texture)
            texture = new test::TestTexture(name);
        return texture;
    }

    std::vector<std::string> Requested;
    std::set<std::string> Missing;
    std::map<std::string, test::TestTexture*> Made;
};

class LevelSceneNode : public testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        Level.OnLayer = [this](int layer, bool last) {
            DriverCall call;
            call.what = "layer";
            call.option = static_cast<u32>(layer);
            call.value = last;
            Driver->Calls.push_back(call);
        };
    }

    void TearDown() override
    {
        Manager->drop();
        Files->drop();
        Driver->drop();
    }

    BCLevelSceneNode* addNode()
    {
        BCLevelSceneNode* node = new BCLevelSceneNode(Manager->getRootSceneNode(), Manager, 7, &Level,
                                                      core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1));
        node->drop();
        return node;
    }

    std::string write(const Bytes& bytes)
    {
        return Dir.write("bg.bin", std::string(bytes.begin(), bytes.end()));
    }

    bool load(const Bytes& bytes) { return Node->LoadLevelData(write(bytes).c_str()); }

    // One frame: the draws and the level's calls, in order ("draw" with its
    // quad count, "L<group>" and "L<group>!" for the last call).
    std::string frame()
    {
        Driver->Calls.clear();
        Level.Calls.clear();
        Node->render(nullptr);
        std::string out;
        for (const DriverCall& call : Driver->Calls) {
            if (call.what == "list")
                out += (out.empty() ? "" : " ") + std::string("draw") + std::to_string(call.primitiveCount / 2);
            else if (call.what == "layer")
                out += (out.empty() ? "" : " ") + std::string("L") + std::to_string(call.option)
                    + (call.value ? "!" : "");
        }
        return out;
    }

    test::RecordingLevel Level;
    TextureLookupDriver* Driver = new TextureLookupDriver();
    io::IFileSystem* Files = io::createFileSystem();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver, Files);
    BCLevelSceneNode* Node = addNode();
    test::TempDir Dir;
};

Bytes withS32(Bytes bytes, std::size_t at, s32 value)
{
    io::writeLE32(bytes.data() + at, static_cast<u32>(value));
    return bytes;
}

// Offsets in a file of blocksInLayers({0}): one texture "data/bg.png".
const std::size_t MATERIAL_COUNT_AT = 4;
const std::size_t BLOCK_COUNT_AT = 8;
const std::size_t PATH_LENGTH_AT = 12;
const std::size_t PATH_AT = 16;
const std::size_t FLOAT_COUNT_AT = 42;

} // namespace

TEST_F(LevelSceneNode, CallsTheLevelAtEveryChangeOfGroupAndOnceAtTheEnd)
{
    struct Case
    {
        std::vector<int> layers;
        int hidden;
        const char* frame;
    } cases[] = {
        {{0, 0, 1, 1, 1, 2}, -1, "draw1 draw1 L0 draw1 draw1 draw1 L1 draw1 L2!"},
        {{0, 0, 0}, -1, "draw1 draw1 draw1 L0!"},
        // A hidden group draws nothing, yet the level still gets its call.
        {{0, 0, 1, 1, 1, 2}, 1, "draw1 draw1 L0 L1 draw1 L2!"},
        {{0, 1, 2, 3, 4, 5, 6}, 4, "draw1 L0 draw1 L1 draw1 L2 draw1 L3 L4 draw1 L5 draw1 L6!"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(load(test::backgroundBytes(test::blocksInLayers(c.layers))));
        Level.Camera = {50, 50};
        Node->SetLayerViewStatus(c.hidden, false);
        EXPECT_EQ(frame(), c.frame);
    }
}

TEST_F(LevelSceneNode, KeepsWhatTheFileSays)
{
    BackgroundData background = test::blocksInLayers({0, 0, 1});
    background.Materials = {"data/a.png", "data/b.png"};
    background.Blocks[1].Material = 1;
    background.Blocks[2].Quads.push_back(contentgen::gameRectQuad(20, 30, 5, 6, 0.25f, 0.5f, 0.75f, 1));
    background.Extent[0] = -3.5f;
    background.Extent[2] = 12.25f;
    contentgen::fillBackgroundGrid(background, contentgen::GridOptions());
    ASSERT_TRUE(load(test::backgroundBytes(background)));

    EXPECT_EQ(Node->GetHeaderValue(), 1);
    EXPECT_EQ(Node->GetBlockCount(), 3u);
    EXPECT_EQ(Node->GetLayerCount(), 2);
    EXPECT_EQ(Node->GetBlockLayer(2), 1);
    EXPECT_EQ(Node->GetBlockQuadCount(2), 2u);
    EXPECT_FLOAT_EQ(Node->GetExtent(0), -3.5f);
    EXPECT_FLOAT_EQ(Node->GetExtent(2), 12.25f);
    ASSERT_EQ(Node->getMaterialCount(), 3u);
    EXPECT_EQ(Node->getMaterial(0).getTexture(0), Driver->Made["data/a.png"]);
    EXPECT_EQ(Node->getMaterial(1).getTexture(0), Driver->Made["data/b.png"]);
    for (u32 b = 0; b < 3; ++b) {
        EXPECT_EQ(Node->getMaterial(b).getMaterialType(), static_cast<video::E_MATERIAL_TYPE>(GMT_VERTEX_ALPHA_TRANS));
        EXPECT_EQ(Node->getMaterial(b).getParam1(), 0.0f);
    }
    // Nearest texels and clamped edges.
    video::ITexture* texture = Driver->Made["data/a.png"];
    EXPECT_EQ(texture->MinFilter, video::ETFILTER_NEAREST);
    EXPECT_EQ(texture->MagFilter, video::ETFILTER_NEAREST);
    EXPECT_EQ(texture->WrapU, video::ETWRAP_CLAMP_TO_EDGE);
    EXPECT_EQ(texture->WrapV, video::ETWRAP_CLAMP_TO_EDGE);

    // The second quad of block 2, as the file gives it: background y is the
    // negated game y.
    Level.Camera = {50, 50};
    frame();
    const DriverCall last = Driver->callsOf("list").back();
    ASSERT_EQ(last.vertices.size(), 8u);
    const video::S3DVertex& corner = last.vertices[6];
    EXPECT_EQ(corner.Pos, core::vector3df(25, -36, 0));
    EXPECT_EQ(corner.TCoords, core::vector2df(0.75f, 1));
    EXPECT_EQ(corner.Color.color, 0xFFFFFFFFu);
}

TEST_F(LevelSceneNode, LooksTexturesUpWithALowerCaseLeadingD)
{
    struct Case
    {
        std::string written, lookedUp;
    } cases[] = {
        {"Data/bg.png", "data/bg.png"},
        {"DATA/D.png", "dATA/D.png"},
        {"data/Dd.png", "data/Dd.png"},
        {"xData.png", "xData.png"},
    };
    for (const Case& c : cases) {
        BackgroundData background = test::blocksInLayers({0});
        background.Materials = {"x" + c.written.substr(1)};
        // The writer refuses a leading 'D', so it is put in afterwards.
        Bytes bytes = contentgen::encodeBackground(background);
        io::writeLE16(bytes.data() + PATH_AT, static_cast<u16>(c.written[0]));
        Driver->Requested.clear();
        ASSERT_TRUE(load(bytes));
        EXPECT_EQ(Driver->Requested, std::vector<std::string>{c.lookedUp});
    }
}

TEST_F(LevelSceneNode, KeepsOnlyTheLowByteOfEachPathCharacter)
{
    Bytes bytes = contentgen::encodeBackground(test::blocksInLayers({0}));
    io::writeLE16(bytes.data() + PATH_AT + 2, 0x4162);
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(Driver->Requested, std::vector<std::string>{"dbta/bg.png"});
}

TEST_F(LevelSceneNode, BlockWithFewerThanTwentyFloatsHasNoQuads)
{
    // The next block starts right after the float count: the floats that make
    // no whole quad are not in the file.
    BackgroundData background = test::blocksInLayers({0, 0});
    background.Blocks[0].Quads.clear();
    contentgen::fillBackgroundGrid(background, contentgen::GridOptions());
    ASSERT_TRUE(load(withS32(test::backgroundBytes(background), FLOAT_COUNT_AT, 19)));
    EXPECT_EQ(Node->GetBlockQuadCount(0), 0u);
    EXPECT_EQ(Node->GetBlockQuadCount(1), 1u);
    Level.Camera = {50, 50};
    EXPECT_EQ(frame(), "draw1 L0!");
    // Block 0 received no quad, yet block 1 did: it has a default material.
    EXPECT_EQ(Node->getMaterialCount(), 2u);

    // A last block without quads has no material at all, and is passed over.
    background = test::blocksInLayers({0, 1});
    background.Blocks[1].Quads.clear();
    contentgen::fillBackgroundGrid(background, contentgen::GridOptions());
    ASSERT_TRUE(load(test::backgroundBytes(background)));
    EXPECT_EQ(Node->getMaterialCount(), 1u);
    EXPECT_EQ(frame(), "draw1 L0 L1!");
}

TEST_F(LevelSceneNode, DrawsNothingOnceCleared)
{
    ASSERT_TRUE(load(test::backgroundBytes(test::blocksInLayers({0, 1}))));
    Level.Camera = {50, 50};
    EXPECT_EQ(frame(), "draw1 L0 draw1 L1!");
    Node->ClearMeshBuffers();
    EXPECT_EQ(Node->GetBlockCount(), 0u);
    EXPECT_EQ(frame(), "");
    S3DVertexPointer none = nullptr;
    EXPECT_EQ(Node->GetOptimizedBlkBuffer(0, &none), 0u);
    EXPECT_EQ(none, nullptr);
}

TEST_F(LevelSceneNode, MapsPointsToCellsTruncatingTowardZero)
{
    BackgroundData background = test::blocksInLayers({0});
    background.Grid = {3, 2, 10, 20, 100, 50};
    background.Cells = {std::vector<std::vector<u16>>(6)};
    ASSERT_TRUE(load(test::backgroundBytes(background)));
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Case
    {
        f32 x, y;
        s32 cell;
    } cases[] = {
        {10, 20, 0},
        {-40, 20, 0},     // half a cell before the origin
        {-140, 20, -1},   // one and a half cells before it
        {10, -4.9f, 0},   // half a row above
        {10, -31, -1},
        {309.9f, 119.9f, 5},
        {310, 20, -1},
        {10, 120, -1},
        {150, 80, 4},
        {nan, 20, -1},
        {10, nan, -1},
        {1e30f, 20, -1},
        {-1e30f, 20, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Node->GetScreenBlockIndex(c.x, c.y), c.cell) << c.x << ", " << c.y;
}

TEST_F(LevelSceneNode, DrawsTheQuadsListedForTheCameraCell)
{
    // Three quads; cell 0 lists quads 2 and 0 of the block, cell 1 none, cell
    // 2 quad 1; outside the grid nothing is drawn but the level is called.
    BackgroundData background = test::blocksInLayers({0});
    background.Blocks[0].Quads = {contentgen::gameRectQuad(0, 0, 1, 1), contentgen::gameRectQuad(10, 0, 1, 1), contentgen::gameRectQuad(20, 0, 1, 1)};
    background.Grid = {3, 1, 0, 0, 100, 100};
    background.Cells = {{{2, 0}, {}, {1}}};
    ASSERT_TRUE(load(test::backgroundBytes(background)));

    Level.Camera = {50, 50};
    EXPECT_EQ(frame(), "draw2 L0!");
    const DriverCall draw = Driver->callsOf("list")[0];
    EXPECT_EQ(draw.vertices[0].Pos.X, 20.0f);
    EXPECT_EQ(draw.vertices[4].Pos.X, 0.0f);
    EXPECT_EQ(draw.indices, (std::vector<u16>{0, 1, 3, 1, 2, 3, 4, 5, 7, 5, 6, 7}));

    Level.Camera = {150, 50};
    EXPECT_EQ(frame(), "L0!");
    Level.Camera = {250, 50};
    EXPECT_EQ(frame(), "draw1 L0!");
    EXPECT_EQ(Driver->callsOf("list")[0].vertices[0].Pos.X, 10.0f);
    Level.Camera = {350, 50};
    EXPECT_EQ(frame(), "L0!");
}

TEST_F(LevelSceneNode, RefillsItsScratchBufferOnlyWhenTheCameraChangesCell)
{
    BackgroundData background = test::blocksInLayers({0});
    background.Grid = {2, 1, 0, 0, 100, 100};
    background.Cells = {{{0}, {0}}};
    ASSERT_TRUE(load(test::backgroundBytes(background)));
    Level.Camera = {50, 50};
    frame();
    // The wave moves quads at x 0 down by |10 - 6| x 2.
    Node->SetWaveUnderWater(2.0f);
    Level.Camera = {60, 50};
    frame();
    EXPECT_EQ(Driver->callsOf("list")[0].vertices[0].Pos.Y, 0.0f) << "same cell: nothing copied again";
    Level.Camera = {150, 50};
    frame();
    EXPECT_EQ(Driver->callsOf("list")[0].vertices[0].Pos.Y, 8.0f);
}

TEST_F(LevelSceneNode, SetsUpEveryDrawAsTheGameDrawsBackgrounds)
{
    ASSERT_TRUE(load(test::backgroundBytes(test::blocksInLayers({0, 1}))));
    Node->setPosition(core::vector3df(3, 4, 5));
    Node->updateAbsolutePosition(false);
    Node->setAlpha(51);
    Level.Camera = {50, 50};
    EXPECT_EQ(frame(), "draw1 L0 draw1 L1!");

    std::vector<std::string> steps;
    for (const DriverCall& call : Driver->Calls) {
        if (call.what == "option")
            steps.push_back(std::string("depth writes ") + (call.value ? "on" : "off"));
        else if (call.what == "transform")
            steps.push_back(call.matrix == Node->getAbsoluteTransformation() ? "node transform" : "other transform");
        else
            steps.push_back(call.what);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"depth writes off", "node transform", "material", "depth writes on",
                                               "list", "layer", "node transform", "material", "depth writes on",
                                               "list", "layer"}));
    for (const DriverCall& call : Driver->callsOf("material")) {
        EXPECT_FALSE(call.material.getFlag(video::EMF_BACK_FACE_CULLING));
        EXPECT_FALSE(call.material.getFlag(video::EMF_FRONT_FACE_CULLING));
        EXPECT_FALSE(call.material.getFlag(video::EMF_LIGHTING));
        EXPECT_FALSE(call.material.getFlag(video::EMF_ZBUFFER));
        EXPECT_FLOAT_EQ(call.material.getConstantAlpha(), 0.2f);
    }
}

TEST_F(LevelSceneNode, RefusesDamagedFilesAndIsLeftEmpty)
{
    const Bytes good = test::backgroundBytes(test::blocksInLayers({0}));
    auto damaged = [](auto change) {
        BackgroundData background = test::blocksInLayers({0, 0});
        change(background);
        return contentgen::encodeBackground(background);
    };
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const char* const cellSize = "grid origin or cell size not a usable number";
    struct Case
    {
        Bytes bytes;
        std::string reason;
    } cases[] = {
        {withS32(good, MATERIAL_COUNT_AT, 0x7FFFFFFF), "material count beyond the file"},
        {withS32(good, MATERIAL_COUNT_AT, -1), "material count beyond the file"},
        {withS32(good, BLOCK_COUNT_AT, 0x10000000), "block count beyond the file"},
        {withS32(good, BLOCK_COUNT_AT, -5), "block count beyond the file"},
        {withS32(good, PATH_LENGTH_AT, 2048), "texture path length outside 0 to 2047"},
        {withS32(good, PATH_LENGTH_AT, -1), "texture path length outside 0 to 2047"},
        {withS32(good, PATH_LENGTH_AT, 2047), "texture path cut short"},
        // The path's first two characters: "d" and one whose low byte the
        // paths never hold.
        {withS32(good, PATH_LENGTH_AT + 4, 0x01000064), "texture path holds a character that is not printable ASCII"},
        {withS32(good, PATH_LENGTH_AT + 4, 0x000A0064), "texture path holds a character that is not printable ASCII"},
        {withS32(good, PATH_LENGTH_AT + 4, 0xFF9B0064), "texture path holds a character that is not printable ASCII"},
        {withS32(good, FLOAT_COUNT_AT, 0x7FFFFFF0), "block quads cut short"},
        {damaged([](BackgroundData& b) { b.Blocks[1].Material = 1; }), "block names a material the file does not have"},
        {damaged([](BackgroundData& b) { b.Blocks[0].Material = -1; }), "block names a material the file does not have"},
        {damaged([](BackgroundData& b) { b.Blocks[1].Layer = 2; }), "block layer beyond its layer groups"},
        {damaged([](BackgroundData& b) { b.Blocks[0].Layer = b.Blocks[1].Layer = 1; }),
         "block layer beyond its layer groups"},
        {damaged([](BackgroundData& b) { b.Cells[1][0] = {1}; }), "cell lists a quad its block does not have"},
        {damaged([](BackgroundData& b) { b.Grid.Columns = -1, b.Cells = {{}, {}}; }), "negative grid size"},
        {damaged([](BackgroundData& b) { b.Grid.Columns = 60000, b.Cells = {{}, {}}; }), "grid cells beyond the file"},
        {damaged([](BackgroundData& b) { b.Grid.Columns = 0x10000, b.Grid.Rows = 0x8000, b.Cells = {{}, {}}; }),
         "more grid cells than can be numbered"},
        {damaged([](BackgroundData& b) { b.Grid.CellWidth = 0; }), cellSize},
        {damaged([](BackgroundData& b) { b.Grid.CellHeight = -1; }), cellSize},
        {damaged([nan](BackgroundData& b) { b.Grid.CellWidth = nan; }), cellSize},
        {damaged([](BackgroundData& b) { b.Grid.OriginX = std::numeric_limits<f32>::infinity(); }), cellSize},
        {damaged([](BackgroundData& b) {
             b.Blocks[0].Quads.assign(16384, contentgen::gameRectQuad(0, 0, 1, 1));
             b.Cells[0][0].resize(16384);
             b.Cells[1][0] = {0};
         }),
         "a cell holds more quads than 16-bit indices reach"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(load(good)) << c.reason;
        test::AttachedLogger log;
        EXPECT_FALSE(load(c.bytes)) << c.reason;
        ASSERT_EQ(log.lines().size(), 1u) << c.reason;
        EXPECT_EQ(log.lines()[0].text, "Level background refused: " + c.reason);
        EXPECT_EQ(Node->GetBlockCount(), 0u) << c.reason;
        EXPECT_EQ(Node->getMaterialCount(), 0u) << c.reason;
        EXPECT_EQ(Node->GetLayerCount(), 0) << c.reason;
        Level.Camera = {50, 50};
        EXPECT_EQ(frame(), "") << c.reason;
    }
}

TEST_F(LevelSceneNode, RefusesEveryCutOfAFile)
{
    const Bytes good = test::backgroundBytes(test::blocksInLayers({0, 1, 1}));
    ASSERT_TRUE(load(good));
    // The cell lists are last, so every cut loses part of them or more.
    for (std::size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(load(Bytes(good.begin(), good.begin() + size))) << size;
    Bytes longer = good;
    longer.resize(good.size() + 7, 0xEE);
    EXPECT_TRUE(load(longer)) << "bytes after the cell lists are not read";
}

TEST_F(LevelSceneNode, LoadsNothingForNoPath)
{
    EXPECT_TRUE(Node->LoadLevelData(nullptr));
    EXPECT_TRUE(Node->LoadLevelData(""));
    EXPECT_EQ(Node->GetBlockCount(), 0u);
    EXPECT_EQ(frame(), "");
}

TEST_F(LevelSceneNode, StopsWithoutItsLevel)
{
    EXPECT_DEATH(new BCLevelSceneNode(nullptr, Manager, -1, nullptr, core::vector3df(), core::quaternion(),
                                      core::vector3df(1, 1, 1)),
                 "Assertion `level' failed");
}

// A missing file or picture fails the load, with the fault naming the file
// that is missing (the picture, not the background that uses it), and the
// node holds nothing of it.
TEST_F(LevelSceneNode, RefusesAMissingFileOrTextureNamingIt)
{
    const std::string missingFile = Dir.path("none.bin");
    unsigned mark = LoadFault::Mark();
    EXPECT_FALSE(Node->LoadLevelData(missingFile.c_str()));
    EXPECT_EQ(LoadFault::Since(mark, "nothing recorded"), missingFile + ": missing");

    Driver->Missing.insert("data/bg.png");
    const std::string file = write(test::backgroundBytes(test::blocksInLayers({0})));
    mark = LoadFault::Mark();
    EXPECT_FALSE(Node->LoadLevelData(file.c_str()));
    EXPECT_EQ(LoadFault::Since(mark, "nothing recorded"), "data/bg.png: missing");
    EXPECT_EQ(Node->GetBlockCount(), 0u);
    EXPECT_EQ(frame(), "");
}

TEST_F(LevelSceneNode, RegistersForTheAutomaticPassWhenVisible)
{
    Manager->drawFrame();
    const std::vector<test::Registration> found = Manager->registrationsOf(Node);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].pass, scene::RENDER_PASS_AUTOMATIC);
    EXPECT_EQ(found[0].material, nullptr);
    EXPECT_EQ(found[0].layer, 0x7FFFFFFF);
    Node->setVisible(false);
    Manager->drawFrame();
    EXPECT_TRUE(Manager->registrationsOf(Node).empty());
}

TEST_F(LevelSceneNode, ClonesAnEmptyNodeOfTheSameLevel)
{
    ASSERT_TRUE(load(test::backgroundBytes(test::blocksInLayers({0}))));
    Node->setPosition(core::vector3df(1, 2, 3));
    BCLevelSceneNode* copy = static_cast<BCLevelSceneNode*>(Node->clone());
    EXPECT_EQ(copy->getParent(), Node->getParent());
    EXPECT_EQ(copy->getID(), 7);
    EXPECT_EQ(copy->getPosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(copy->GetBlockCount(), 0u);
    EXPECT_EQ(copy->getType(), BCLevelSceneNode::SCENE_NODE_ID);
    Level.Camera = {50, 50};
    copy->render(nullptr);
    EXPECT_TRUE(Level.Calls.empty());
    copy->remove();
    copy->drop();

    // Without a parent the caller's reference is the only one, and it holds.
    BCLevelSceneNode* lone = new BCLevelSceneNode(nullptr, Manager, 3, &Level, core::vector3df(), core::quaternion(),
                                                  core::vector3df(1, 1, 1));
    scene::ISceneNode* loneCopy = lone->clone();
    lone->drop();
    ASSERT_NE(loneCopy, nullptr);
    EXPECT_EQ(loneCopy->getReferenceCount(), 1);
    EXPECT_EQ(loneCopy->getID(), 3);
    loneCopy->drop();
}

TEST_F(LevelSceneNode, IsCoveredWhereAShownQuadOfTheCellLies)
{
    BackgroundData background = test::blocksInLayers({0, 1});
    background.Blocks[1].Quads = {contentgen::gameRectQuad(200, 0, 10, 10)};
    contentgen::fillBackgroundGrid(background, contentgen::GridOptions());
    ASSERT_TRUE(load(test::backgroundBytes(background)));
    EXPECT_FALSE(Node->BeCovered(50, -50)) << "no cell yet";
    Level.Camera = {50, 50};
    frame();
    // Quads are tested in background space, y up.
    EXPECT_TRUE(Node->BeCovered(50, -50));
    EXPECT_TRUE(Node->BeCovered(205, -5));
    EXPECT_FALSE(Node->BeCovered(150, -50));
    Node->SetLayerViewStatus(1, false);
    EXPECT_FALSE(Node->BeCovered(205, -5));
    EXPECT_FALSE(Node->GetLayerViewStatus(1));
    EXPECT_FALSE(Node->GetLayerViewStatus(2));
    EXPECT_TRUE(Node->GetLayerViewStatus(0));
}
