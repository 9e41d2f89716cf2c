// The level's frame drawing: where its actors fall among the background's
// layer groups, once per frame, and the pad left out of the ending level.
#include "states/GSLevel.h"

#include "game/common/draw2d/GraphicsFixtures.h"
#include "game/nodes/LevelBackgroundFiles.h"
#include "game/states/GameDataFixture.h"

#include "ai/framework/CActor.h"
#include "common/base/SafeDelete.h"
#include "common/input/IPhonePad.h"
#include "nodes/BCLevelSceneNode.h"
#include "states/Game.h"

#include "TempDir.h"
#include "video/CTextureManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;

namespace {

// An active actor that marks its drawing among the driver's calls.
class MarkingActor : public CActor
{
public:
    explicit MarkingActor(test::RecordingVideoDriver* driver) : Driver(driver) { Activate(); }
    void Draw() override
    {
        test::DriverCall call;
        call.what = "actor";
        Driver->Calls.push_back(call);
    }
    test::RecordingVideoDriver* Driver;
};

class LevelDrawing : public test::GraphicsRecordingTest
{
protected:
    void SetUp() override
    {
        test::GraphicsRecordingTest::SetUp();
        makeGraphics();
        Level.m_loadingStep = -1;
        Level.m_actors.push_back(new MarkingActor(Driver));
    }

    void TearDown() override
    {
        Level.Exit();
        test::GraphicsRecordingTest::TearDown();
    }

    void useBackground(const std::vector<int>& layers)
    {
        if (Level.m_levelNode) {
            Level.m_levelNode->remove();
            Level.m_levelNode->drop();
        }
        if (!Driver->getTexture("data/bg.png"))
            Driver->getTextureManager()->addTexture(&makeTexture("data/bg.png"));
        const test::Bytes bytes = test::backgroundBytes(test::blocksInLayers(layers));
        const std::string path = Dir.write("bg.bin", std::string(bytes.begin(), bytes.end()));
        Level.m_levelNode = new BCLevelSceneNode(Manager->getRootSceneNode(), Manager, -1, &Level, core::vector3df(),
                                                 core::quaternion(), core::vector3df(1, 1, 1));
        ASSERT_TRUE(Level.m_levelNode->LoadLevelData(path.c_str()));
    }

    // The background's draws before the actors, and the actors' draws.
    std::pair<int, int> frame()
    {
        Driver->Calls.clear();
        Level.Draw();
        int blocksBefore = -1;
        int blocks = 0;
        int actors = 0;
        for (const test::DriverCall& call : Driver->Calls) {
            if (call.what == "list")
                ++blocks;
            if (call.what == "actor" && actors++ == 0)
                blocksBefore = blocks;
        }
        return {blocksBefore, actors};
    }

    GSLevel Level;
    test::TempDir Dir;
};

TEST_F(LevelDrawing, TheActorsFollowTheFifthGroupOrTheLastOfFewerOncePerFrame)
{
    struct Case
    {
        std::vector<int> layers;
        int blocksBeforeActors;
    } cases[] = {
        {{0, 1, 2, 3, 4}, 5},
        {{0, 1, 2, 3, 4, 5}, 5},
        {{0}, 1},
        {{0, 0, 1}, 3},
        {{0, 1, 2, 3, 4, 5, 6}, 5},
    };
    for (const Case& c : cases) {
        useBackground(c.layers);
        for (int i = 0; i < 2; ++i) {
            const std::pair<int, int> drawn = frame();
            EXPECT_EQ(drawn.first, c.blocksBeforeActors) << c.layers.size() << " groups, frame " << i;
            EXPECT_EQ(drawn.second, 1) << c.layers.size() << " groups, frame " << i;
        }
    }
}

TEST_F(LevelDrawing, OnlyActiveActorsAreDrawnAndTheDepthListWhenSorted)
{
    useBackground({0});
    MarkingActor* asleep = new MarkingActor(Driver);
    asleep->InActivate();
    Level.m_actors.push_back(asleep);
    EXPECT_EQ(frame().second, 1);
    Level.m_bDepthSort = true;
    Level.m_drawList.push_back(asleep);
    Level.m_drawList.push_back(asleep);
    EXPECT_EQ(frame().second, 2) << "the sorted list as it stands";
}

// A level entered in the generated game data, so that its pad loads its
// sprite, and drawn on the GL driver of a headless device.
class LevelDrawnOnScreen : public test::OneLevelFixture
{
protected:
    void TearDown() override
    {
        SAFE_DELETE(Level);
        OneLevelFixture::TearDown();
    }

    // Enters the level of this name, loaded and played, with nothing else to draw.
    void enterLevel(const wchar_t* name)
    {
        SAFE_DELETE(Level);
        useLevel(name);
        Level = new GSLevel();
        Level->Enter();
        Level->m_loadingStep = -1;
    }

    // The pixels of the level's drawing that are not black.
    int litPixels()
    {
        clearScreen();
        Level->Draw();
        std::vector<test::Pixel> pixels(320 * 480);
        glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int lit = 0;
        for (const test::Pixel& p : pixels)
            lit += !test::isBlack(p);
        return lit;
    }

    GSLevel* Level = nullptr;
};

TEST_F(LevelDrawnOnScreen, ThePadIsNeverDrawnInTheLevelEnd)
{
    // The same level type in both, so only the name decides.
    enterLevel(L"newScrapvale");
    ASSERT_EQ(GSLevel::CurrentLevelName(), "newScrapvale");
    EXPECT_GT(litPixels(), 2000) << "the pad shows";
    enterLevel(L"end");
    ASSERT_EQ(GSLevel::CurrentLevelName(), "end");
    EXPECT_EQ(litPixels(), 0) << "nothing at all is drawn";
}

} // namespace
