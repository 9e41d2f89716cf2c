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

// An active actor that marks the view being drawn and the view transform's
// translation, which places the view's centre.
class ViewMarkingActor : public CActor
{
public:
    ViewMarkingActor(test::RecordingVideoDriver* driver, const GSLevel* level) : Driver(driver), Level(level)
    {
        Activate();
    }
    void Draw() override
    {
        core::vector2df centre;
        for (const test::DriverCall& call : Driver->Calls)
            if (call.what == "transform" && call.state == video::ETS_VIEW)
                centre = core::vector2df(call.matrix[12], call.matrix[13]);
        Drawn.push_back({Level->GetCurrentViewIndex(), centre});
    }
    test::RecordingVideoDriver* Driver;
    const GSLevel* Level;
    std::vector<std::pair<int, core::vector2df>> Drawn;
};

TEST_F(LevelDrawing, ARaceOfTwoRocketsDrawsEachPlayersViewInItsOwnHalf)
{
    useBackground({0, 1, 2, 3, 4});
    Driver->Orientation = video::EOO_90;
    ViewMarkingActor* first = new ViewMarkingActor(Driver, &Level);
    ViewMarkingActor* second = new ViewMarkingActor(Driver, &Level);
    Level.m_actors.push_back(first);
    Level.m_actors.push_back(second);
    Level.m_mainPlayers.push_back(first);
    Game::m_curLevelType = LEVEL_TYPE_SPACE_RACE;

    // One rocket: one view, centred.
    Driver->Calls.clear();
    Level.Draw();
    ASSERT_EQ(first->Drawn.size(), 1u);
    EXPECT_EQ(first->Drawn[0].first, 0);
    const core::vector2df centred = first->Drawn[0].second;

    // Two: each actor drawn once in each view, the views in turn and their
    // centres 270 design pixels to either side; the index is 0 again
    // afterwards.
    first->Drawn.clear();
    second->Drawn.clear();
    Level.m_mainPlayers.push_back(second);
    Driver->Calls.clear();
    Level.Draw();
    ASSERT_EQ(first->Drawn.size(), 2u);
    ASSERT_EQ(second->Drawn.size(), 2u);
    EXPECT_EQ(first->Drawn[0].first, 0);
    EXPECT_EQ(first->Drawn[1].first, 1);
    EXPECT_EQ(second->Drawn[0].first, 0);
    EXPECT_EQ(second->Drawn[1].first, 1);
    const float scale = Root::GetSingleton()->m_graphics->GetWorldScale();
    const core::vector2df left = first->Drawn[0].second - centred;
    const core::vector2df right = first->Drawn[1].second - centred;
    EXPECT_NEAR(left.getLength(), 270.0f * scale, 1.0f);
    EXPECT_NEAR(right.getLength(), 270.0f * scale, 1.0f);
    EXPECT_NEAR((left + right).getLength(), 0.0f, 1.0f) << "opposite sides";
    EXPECT_EQ(second->Drawn[0].second, first->Drawn[0].second);
    EXPECT_EQ(Level.GetCurrentViewIndex(), 0);

    // Any other level type keeps one view whatever its heroes.
    first->Drawn.clear();
    Game::m_curLevelType = LEVEL_TYPE_NONE;
    Level.Draw();
    EXPECT_EQ(first->Drawn.size(), 1u);
}

TEST(LevelSplitViews, EachViewClipsItsShareOfTheLandscapeScreenAroundItsCentre)
{
    const struct
    {
        int view, views;
        vuz::core::dimension2d<vuz::s32> target;
        bool turned;
        vuz::core::rect<vuz::s32> clip;
        float centreX;
    } cases[] = {
        {0, 2, {320, 480}, true, {0, 0, 240, 320}, -270.0f},
        {1, 2, {320, 480}, true, {240, 0, 480, 320}, 270.0f},
        {0, 2, {480, 320}, false, {0, 0, 240, 320}, -270.0f},
        {1, 2, {1280, 720}, false, {640, 0, 1280, 720}, 320.0f},
        {0, 1, {480, 320}, false, {0, 0, 480, 320}, 0.0f},
        // Out of range or an empty screen: the whole screen, centred.
        {2, 2, {480, 320}, false, {0, 0, 480, 320}, 0.0f},
        {-1, 2, {480, 320}, false, {0, 0, 480, 320}, 0.0f},
        {0, 0, {480, 320}, false, {0, 0, 480, 320}, 0.0f},
        {0, 2, {480, 0}, false, {0, 0, 480, 0}, 0.0f},
    };
    for (const auto& c : cases) {
        const GSLevel::SplitView split = GSLevel::GetSplitView(c.view, c.views, c.target, c.turned);
        EXPECT_EQ(split.clip, c.clip) << c.view << " of " << c.views << ", " << c.target.Width;
        EXPECT_FLOAT_EQ(split.centreX, c.centreX) << c.view << " of " << c.views << ", " << c.target.Width;
    }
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
