// Backgrounds the content generator writes, loaded and drawn by the level
// background node on the GL ES driver of a headless device: from every cell
// the picture shows exactly the quads the description put in view.

#include "LevelBackgroundFiles.h"

#include "nodes/BCLevelSceneNode.h"
#include "nodes/TVQMaterials.h"

#include "contentgen/BackgroundRecipe.h"
#include "contentgen/PngFile.h"

#include "DrivenClock.h"
#include "GraphicsRequired.h"
#include "TempDir.h"
#include "engine/video/GLPixels.h"

#include "device/SVuzCreationParameters.h"
#include "device/VuzDevice.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vuz;

namespace {

const int SCREEN_W = 320;
const int SCREEN_H = 480;

// Solid modules, and one whose top half is white and bottom half magenta.
const char* const ART = R"(
image cells.png 64 64
module red 0 0 16 16
  box -4 -4 24 24 fill #ff0000
module green 16 0 16 16
  box -4 -4 24 24 fill #00ff00
module blue 32 0 16 16
  box -4 -4 24 24 fill #0000ff
module yellow 48 0 16 16
  box -4 -4 24 24 fill #ffff00
module halves 0 16 16 16
  box -4 -4 24 12 fill #ffffff
  box -4 8 24 12 fill #ff00ff
)";

const std::map<std::string, std::uint32_t> COLOURS = {
    {"red", 0xFF0000}, {"green", 0x00FF00}, {"blue", 0x0000FF}, {"yellow", 0xFFFF00}};

class LevelBackgroundDrawing : public testing::Test
{
protected:
    void SetUp() override
    {
        test::useHeadlessSDL();
        ASSERT_NE(::getcwd(PreviousDirectory, sizeof PreviousDirectory), nullptr);
        ASSERT_EQ(::chdir(Dir.root().c_str()), 0);
        SVuzCreationParameters parameters;
        parameters.driverType = video::EDT_OPENGLES1;
        parameters.windowSize = core::dimension2d<s32>(SCREEN_W, SCREEN_H);
        Device = createDeviceEx(parameters);
        VUZ_REQUIRE_GRAPHICS(Device != nullptr, "no GL ES device");
        Driver = Device->getVideoDriver();
        Manager = Device->getSceneManager();
        ASSERT_TRUE(InitVideoDriver(Driver));
        Node = new BCLevelSceneNode(Manager->getRootSceneNode(), Manager, -1, &Level, core::vector3df(),
                                    core::quaternion(), core::vector3df(1, 1, 1));
        Node->drop();
    }

    void TearDown() override
    {
        if (Device)
            Device->drop();
        ASSERT_EQ(::chdir(PreviousDirectory), 0);
    }

    // Writes the description's background and textures below the working
    // folder as the generator does, and loads it.
    void generate(const std::string& description, const std::string& art, contentgen::BackgroundRecipe& recipe)
    {
        std::string error;
        const contentgen::ReadContentFile readArt = [&](const std::string&, std::string& text) {
            text = art;
            return true;
        };
        ASSERT_TRUE(contentgen::parseBackgroundRecipe(description, "test.txt", "data/level/test/", readArt, recipe,
                                                      error))
            << error;
        const std::vector<contentgen::RgbaImage> sheets = contentgen::drawSpriteSheets(recipe.Art);
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            const std::vector<std::uint8_t> png = contentgen::encodePng(sheets[i]);
            Dir.write("data/level/test/" + recipe.Art.Data.Images[i].Name, std::string(png.begin(), png.end()));
        }
        const test::Bytes bytes = test::backgroundBytes(recipe.Data);
        Dir.write("data/level/test/background.bin", std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(Node->LoadLevelData("data/level/test/background.bin"));
    }

    // A world pass without zoom or turn: one world pixel per screen pixel,
    // the camera centre in the middle; background y is the negated game y.
    void drawAt(int x, int y)
    {
        Level.Camera = core::vector2df(static_cast<f32>(x), static_cast<f32>(y));
        core::matrix4 projection;
        projection[0] = 2.0f / SCREEN_W;
        projection[5] = 2.0f / SCREEN_H;
        core::matrix4 view;
        view[12] = static_cast<f32>(-x);
        view[13] = static_cast<f32>(y);
        Driver->setTransform(video::ETS_PROJECTION, projection);
        Driver->setTransform(video::ETS_VIEW, view);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Node->render(nullptr);
        Pixels.resize(SCREEN_W * SCREEN_H * 4);
        glReadPixels(0, 0, SCREEN_W, SCREEN_H, GL_RGBA, GL_UNSIGNED_BYTE, Pixels.data());
    }

    // The last frame's pixel, rows top-down, 0xRRGGBB.
    std::uint32_t readBack(int x, int y) const
    {
        const std::uint8_t* p = &Pixels[(static_cast<std::size_t>(SCREEN_H - 1 - y) * SCREEN_W + x) * 4];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }

    // The colour at the game point's pixel of the last frame, 0xRRGGBB.
    std::uint32_t colourAt(int cameraX, int cameraY, float gameX, float gameY) const
    {
        const int px = static_cast<int>(gameX - (cameraX - SCREEN_W / 2));
        const int py = static_cast<int>((cameraY + SCREEN_H / 2) - gameY);
        const std::uint8_t* p = &Pixels[(static_cast<std::size_t>(py) * SCREEN_W + px) * 4];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }

    test::TempDir Dir;
    char PreviousDirectory[4096] = {};
    VuzDevice* Device = nullptr;
    video::IVideoDriver* Driver = nullptr;
    scene::ISceneManager* Manager = nullptr;
    test::RecordingLevel Level;
    BCLevelSceneNode* Node = nullptr;
    std::vector<std::uint8_t> Pixels;
};

struct PlacedQuad
{
    int x, y, w, h;
    std::uint32_t colour;
};

// The picture a description of solid quads makes around the camera, rows
// top-down, 0xRRGGBB: the last quad drawn over a pixel's centre, blocks and
// quads in order; black where there is none.
std::vector<std::uint32_t> expectedFrame(const std::vector<PlacedQuad>& quads, int cameraX, int cameraY)
{
    std::vector<std::uint32_t> frame(SCREEN_W * SCREEN_H, 0);
    for (const PlacedQuad& q : quads) {
        const int left = std::max(0, q.x - cameraX + SCREEN_W / 2);
        const int right = std::min(SCREEN_W, q.x + q.w - cameraX + SCREEN_W / 2);
        const int top = std::max(0, q.y - cameraY + SCREEN_H / 2);
        const int bottom = std::min(SCREEN_H, q.y + q.h - cameraY + SCREEN_H / 2);
        for (int row = top; row < bottom; ++row)
            std::fill(frame.begin() + row * SCREEN_W + left, frame.begin() + row * SCREEN_W + std::max(left, right),
                      q.colour);
    }
    return frame;
}

} // namespace

TEST_F(LevelBackgroundDrawing, EveryCellShowsTheQuadsInView)
{
    // The grid is derived for exactly this screen and no margin, so a quad
    // missing from a cell's lists shows as a wrong pixel at the view's edge.
    // Tiles with gaps between them, larger quads over them, thin ones over
    // those, and a lone quad far off.
    const char* const names[] = {"red", "green", "blue", "yellow"};
    std::vector<std::pair<int, std::vector<std::string>>> layers = {{0, {}}, {1, {}}, {2, {}}};
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 10; ++i)
            layers[0].second.push_back(std::string(names[(i + j) % 4]) + " " + std::to_string(i * 210 - 300) + " "
                                       + std::to_string(j * 160 - 200) + " 180 140");
    layers[1].second = {"yellow 200 200 500 150", "red 800 700 700 200", "blue 2500 1500 100 100"};
    layers[2].second = {"green 1000 -200 50 1600", "yellow 1300 250 40 40", "blue -300 500 2100 20"};
    // Probes one pixel inside the view of a cell's outermost camera, where a
    // cell reaching a little short would miss them. The grid's origin is
    // known: the quads' top-left less half the view.
    const int originX = -300 - SCREEN_W / 2, originY = -200 - SCREEN_H / 2, cellW = 400, cellH = 300;
    for (int k = 1; k <= 4; ++k) {
        const int beyondRight = originX + k * cellW + cellW - 1 + SCREEN_W / 2 - 1;
        const int beyondLeft = originX + k * cellW - SCREEN_W / 2 + 1;
        layers[2].second.push_back("red " + std::to_string(beyondRight) + " 300 10 20");
        layers[2].second.push_back("red " + std::to_string(beyondLeft - 10) + " 300 10 20");
        const int beyondBottom = originY + k * cellH + cellH - 1 + SCREEN_H / 2 - 1;
        const int beyondTop = originY + (k + 1) * cellH - SCREEN_H / 2 + 1;
        layers[2].second.push_back("green 600 " + std::to_string(beyondBottom) + " 20 10");
        layers[2].second.push_back("green 600 " + std::to_string(beyondTop - 10) + " 20 10");
    }
    std::string description = "art cells.sprite\ncell " + std::to_string(cellW) + " " + std::to_string(cellH)
        + "\nview 320 480\nmargin 0\n";
    std::vector<PlacedQuad> placed;
    for (const auto& layer : layers) {
        description += "layer " + std::to_string(layer.first) + "\nblock cells.png\n";
        for (const std::string& quad : layer.second) {
            description += "  quad " + quad + "\n";
            char module[16];
            PlacedQuad q;
            ASSERT_EQ(std::sscanf(quad.c_str(), "%15s %d %d %d %d", module, &q.x, &q.y, &q.w, &q.h), 5);
            q.colour = COLOURS.at(module);
            placed.push_back(q);
        }
    }
    contentgen::BackgroundRecipe recipe;
    generate(description, ART, recipe);
    const contentgen::BackgroundGrid& grid = recipe.Data.Grid;
    ASSERT_EQ(grid.OriginX, originX);
    ASSERT_EQ(grid.OriginY, originY);
    ASSERT_GT(grid.Columns * grid.Rows, 40);

    // From each cell's four corners the views together cover all the cell
    // can see; and a cell beyond the grid on every side.
    int framesWithQuads = 0;
    int frames = 0;
    for (int row = -1; row <= grid.Rows; ++row) {
        for (int column = -1; column <= grid.Columns; ++column) {
            const int left = static_cast<int>(grid.OriginX + column * grid.CellWidth);
            const int top = static_cast<int>(grid.OriginY + row * grid.CellHeight);
            const int right = left + static_cast<int>(grid.CellWidth) - 1;
            const int bottom = top + static_cast<int>(grid.CellHeight) - 1;
            for (const auto& spot : {std::make_pair(left, top), std::make_pair(right, top),
                                     std::make_pair(left, bottom), std::make_pair(right, bottom)}) {
                drawAt(spot.first, spot.second);
                const std::vector<std::uint32_t> expected = expectedFrame(placed, spot.first, spot.second);
                ++frames;
                framesWithQuads += std::count(expected.begin(), expected.end(), 0u) < SCREEN_W * SCREEN_H;
                for (int y = 0; y < SCREEN_H; ++y) {
                    for (int x = 0; x < SCREEN_W; ++x) {
                        const std::uint32_t want = expected[y * SCREEN_W + x];
                        ASSERT_EQ(readBack(x, y), want) << "camera " << spot.first << ", " << spot.second
                                                        << " screen " << x << ", " << y;
                    }
                }
            }
        }
    }
    EXPECT_GT(framesWithQuads, frames / 5) << "the frames show quads, not only black";
}

TEST_F(LevelBackgroundDrawing, TexturesLandTheRightWayUp)
{
    contentgen::BackgroundRecipe recipe;
    generate("art cells.sprite\nblock cells.png\n  quad halves 0 0 320 480\n  quad halves 40 40 80 80 flip-y\n"
             "  quad red 200 300 60 60\n",
             ART, recipe);
    drawAt(160, 240);
    EXPECT_EQ(colourAt(160, 240, 300.5f, 100.5f), 0xFFFFFFu) << "the module's top half at the quad's top";
    EXPECT_EQ(colourAt(160, 240, 300.5f, 400.5f), 0xFF00FFu);
    EXPECT_EQ(colourAt(160, 240, 80.5f, 50.5f), 0xFF00FFu) << "flipped";
    EXPECT_EQ(colourAt(160, 240, 80.5f, 110.5f), 0xFFFFFFu) << "flipped";
    EXPECT_EQ(colourAt(160, 240, 230.5f, 330.5f), 0xFF0000u) << "the later quad over the earlier";
}

TEST_F(LevelBackgroundDrawing, TheLevelsCallsComeBetweenTheGroups)
{
    // What the level draws in its call lies over the groups before it and
    // under the ones after it.
    contentgen::BackgroundRecipe recipe;
    generate("art cells.sprite\nlayer 0\nblock cells.png\n  quad red 0 0 320 480\n"
             "layer 1\nblock cells.png\n  quad green 100 100 120 120\n",
             ART, recipe);
    Level.OnLayer = [](int layer, bool last) {
        if (layer != 0 || last)
            return;
        // A blue square in the level's slot, where the actors would be drawn.
        glEnable(GL_SCISSOR_TEST);
        glScissor(60, 60, 200, 360);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    };
    drawAt(160, 240);
    EXPECT_EQ(colourAt(160, 240, 10.5f, 10.5f), 0xFF0000u);
    EXPECT_EQ(colourAt(160, 240, 70.5f, 300.5f), 0x0000FFu) << "over group 0";
    EXPECT_EQ(colourAt(160, 240, 160.5f, 160.5f), 0x00FF00u) << "under group 1";
}

TEST_F(LevelBackgroundDrawing, TheDemoLevelShowsSkyAboveGround)
{
    // The background the build generates into the game's data folder.
    ASSERT_EQ(::chdir(GAME_DIR), 0);
    ASSERT_TRUE(Node->LoadLevelData("data/level/demo/background.bin"));
    EXPECT_EQ(Node->GetLayerCount(), 6);
    drawAt(1280, 700);
    EXPECT_EQ(Level.Calls, (std::vector<std::pair<int, bool>>{
                               {0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, true}}));
    const std::uint32_t sky = readBack(0, 0), ground = readBack(SCREEN_W - 1, SCREEN_H - 1);
    EXPECT_GT(sky & 0xFF, sky >> 16) << std::hex << sky << ": bluer than red";
    EXPECT_GT(ground >> 16, ground & 0xFF) << std::hex << ground << ": redder than blue";
}
