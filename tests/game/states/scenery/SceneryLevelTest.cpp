// The level's scenery: the lightning of a stormy far background and the
// foreground entries of the level table, loaded with the background, moved
// with it each frame, drawn in their layers and played again on demand.

#include "states/GSLevel.h"

#include "ai/framework/Lightning.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/FadeInOut.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/text/LangMgr.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/LevelFrameTrace.h"
#include "states/UInterface.h"
#include "states/scenery/CForegroundAnim.h"
#include "states/scenery/CForegroundAnimManager.h"
#include "states/scenery/CLabBallForeground.h"
#include "utility/Math.h"

#include "game/common/draw2d/SpriteFiles.h"
#include "game/states/GameDataFixture.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Scenery = CForegroundAnimManager;

const char* const CLOUDS = "data/2d/scenery/cloud.bsprite";
const char* const OVERLAY = "data/2d/scenery/overlay.bsprite";

Game::FOREGROUND_PROPERTY entry(int type, const char* anim, int animID, int initAnimNum, int layer)
{
    Game::FOREGROUND_PROPERTY e;
    e.ground_type = type;
    e.anim = anim;
    e.animID = animID;
    e.initAnimNum = initAnimNum;
    e.layer = layer;
    e.vx_near = -60.0f;
    e.vy = -30.0f;
    e.pos_min = 0.1f;
    e.pos_max = 0.4f;
    e.pos_v_0 = 1.0f;
    e.interval_time_min = 2000.0f;
    e.interval_time_max = 4000.9f;
    return e;
}

// The first demo level, loaded step by step from the generated game data,
// with the far-background type and foreground entries of the test.
class SceneryInTheLevel : public test::FirstLevelFixture
{
protected:
    void SetUp() override
    {
        FirstLevelFixture::SetUp();
        // The flashes are drawn from the game's one random sequence, and
        // their timing is shared by every lightning: both as at start-up.
        Math::ResetRandom();
        Lightning::SetFlashTime(100);
        Lightning::FLASH_TIME_INTERVAL = 200;
        Timer.reset(new UniqueTimer());
        Timer->SetIntervalTime(50);
        Root::GetSingleton()->m_timer = Timer.get();
    }

    void TearDown() override
    {
        SAFE_DELETE(Level);
        LevelFrameTrace::SetObserver(nullptr);
        Root::GetSingleton()->m_timer = nullptr;
        Timer.reset();
        Game::m_foregroundProperties.clear();
        Game::m_curLevelBackGroundFile = "";
        Game::m_curLevelBackGroundType = 0;
        Lightning::FLASH_TIME_INTERVAL = 200;
        Lightning::SetFlashTime(100);
        FirstLevelFixture::TearDown();
    }

    // Entered and loaded; false when loading failed or took too long.
    bool load()
    {
        Level = new GSLevel();
        Level->Enter();
        for (int i = 0; i < 40 && Level->m_loadingStep >= 0 && !IsResourceError(); ++i) {
            Level->Update();
            Level->Draw();
        }
        return Level->m_loadingStep == GSLevel::LOADING_OVER;
    }

    // The steps of one drawing of the level.
    std::vector<std::string> drawSteps()
    {
        std::vector<std::string> steps;
        LevelFrameTrace::SetObserver([&steps](const char* step) { steps.emplace_back(step); });
        Level->Draw();
        LevelFrameTrace::SetObserver(nullptr);
        return steps;
    }

    static int indexOf(const std::vector<std::string>& steps, const std::string& step)
    {
        const auto at = std::find(steps.begin(), steps.end(), step);
        return at == steps.end() ? -1 : static_cast<int>(at - steps.begin());
    }

    CForegroundAnim* kind(int i) { return Level->m_foreground->GetForegroundAnim(i); }

    test::TempDir Files;
    std::unique_ptr<UniqueTimer> Timer;
};

TEST_F(SceneryInTheLevel, AStormySkyHasLightningThatMovesAndDrawsWithTheBackground)
{
    for (int type : {0, 1, 3}) {
        SAFE_DELETE(Level);
        Game::m_curLevelBackGroundType = type;
        UInterface::ms_bDrawLoadingOver = false;
        ASSERT_TRUE(load()) << type;
        Level->m_loadingStep = -1;
        if (type != 3) {
            EXPECT_EQ(Level->m_lightning, nullptr) << type;
            EXPECT_EQ(indexOf(drawSteps(), "draw lightning"), -1) << type;
            continue;
        }
        ASSERT_NE(Level->m_lightning, nullptr);
        for (int k = 0; k < Lightning::BOLT_COUNT; ++k)
            ASSERT_NE(Level->m_lightning->m_bolts[k], nullptr) << k;
        Level->UpdateBackGround();
        EXPECT_EQ(Level->m_lightning->m_waitTime[0], 50u) << "one frame of the start-up wait";
        for (int frame = 0; frame < 3; ++frame) // the wait of 200 ms is over
            Level->UpdateBackGround();
        const std::vector<std::string> steps = drawSteps();
        EXPECT_GT(indexOf(steps, "draw lightning"), -1);
        EXPECT_LT(indexOf(steps, "draw lightning"), indexOf(steps, "draw huds")) << "behind the level";
        const vuz::u32 tint = Level->m_lightning->m_color[0].toA8R8G8B8();
        EXPECT_EQ(tint, 0xFF0092FFu) << "50 ms into the first flash";
        EXPECT_EQ(Level->m_lightning->m_bolts[0]->GetRenderFX()->m_colors[0], tint);
    }
}

TEST_F(SceneryInTheLevel, ABoltSpriteThatDoesNotLoadFailsTheBackgroundStep)
{
    Game::m_curLevelBackGroundType = 3;
    Level = new GSLevel();
    Level->Enter();
    while (Level->m_loadingStep < 10 && !IsResourceError()) {
        Level->Update();
        Level->Draw();
    }
    ASSERT_EQ(Level->m_loadingStep, 10);
    // The bolts' name stands for a sprite of one animation: five bolts
    // cannot be had.
    contentgen::SpriteData oneBolt;
    oneBolt.Images = {{"bolt.png", 64, 64}};
    oneBolt.Modules = {test::spriteModule(0, 20, 60)};
    contentgen::SpriteFrame frame;
    frame.FModules = {{0, -10, -30, 0}};
    oneBolt.Frames = {frame};
    contentgen::fitFrameBox(oneBolt, 0);
    contentgen::SpriteAnim anim;
    anim.AFrames = {{0, 3, 0, 0, 0}};
    oneBolt.Anims = {anim};
    const test::Bytes bytes = test::spriteBytes(oneBolt);
    const std::string path = Files.write("one_bolt.bsprite", std::string(bytes.begin(), bytes.end()));
    ASSERT_NE(ASpriteManager::GetSingleton()->CreateASprite(Lightning::SPRITE, path.c_str(), false), nullptr);

    Level->Update();
    EXPECT_TRUE(IsResourceError());
    EXPECT_EQ(Level->m_loadingStep, 11);
    EXPECT_EQ(Level->m_loadPhase, GSLevel::LOAD_PHASE_OVER);
}

// A far background named by the level table but missing from the data fails
// the background step with the resource error, as its other files do.
TEST_F(SceneryInTheLevel, AMissingFarBackgroundFailsTheBackgroundStep)
{
    vuz::core::stringc* const names[] = {&Game::m_curLevelBackGroundFile, &Game::m_curLevelBackGroundAnim};
    for (vuz::core::stringc* name : names) {
        SAFE_DELETE(Level);
        g_resourceError = false;
        UInterface::ms_bDrawLoadingOver = false;
        *name = "data/2d/scenery/missing.bsprite";
        EXPECT_FALSE(load());
        *name = "";
        EXPECT_TRUE(IsResourceError());
        EXPECT_EQ(Level->m_loadingStep, 11) << "step 10 failed";
        EXPECT_EQ(Level->m_loadPhase, GSLevel::LOAD_PHASE_OVER);
    }
}

// An ended level hands the game to the state after it, whose coming
// releases the sprites and textures the level drew with; whoever still runs
// the level's frames then, they do nothing.
TEST_F(SceneryInTheLevel, AnEndedLevelsFramesDoNothingOnceItHasLeft)
{
    Game::m_curLevelBackGroundFile = "data/2d/far_scrapvale.bsprite";
    const struct
    {
        int next;
        int state;
    } cases[] = {{0, GSManager::GS_CONTINUE}, {-1, GSManager::GS_MAIN_MENU}};
    for (const auto& c : cases) {
        SAFE_DELETE(Level);
        UInterface::ms_bDrawLoadingOver = false;
        ASSERT_TRUE(load()) << c.next;
        Level->m_loadingStep = -1;
        Level->m_bTutorialDone = true;
        // The test's level is not the manager's state, so the change does
        // not exit it: its actors go first, as their pools go with the change
        // (and without heroes a next level is the continue screen).
        Level->ReleaseAllActors();
        Level->EndLevel(c.next, -1, false);
        Level->Update();
        const GameState* after = GSManager::GetSingleton()->GetCurrentState();
        ASSERT_NE(after, nullptr) << c.next;
        EXPECT_EQ(after->GetStateId(), c.state) << c.next;

        std::vector<std::string> steps;
        LevelFrameTrace::SetObserver([&steps](const char* step) { steps.emplace_back(step); });
        for (int frame = 0; frame < 3; ++frame) {
            Level->Update();
            Level->Draw();
        }
        LevelFrameTrace::SetObserver(nullptr);
        EXPECT_TRUE(steps.empty()) << c.next << ": " << steps.front();
        EXPECT_EQ(GSManager::GetSingleton()->GetCurrentState(), after) << "not left again";
        SAFE_DELETE(GSManager::Instance());
    }
}

// Each entry of the level table becomes a decoration with the entry's
// settings, played with its count; the level moves and draws them.
TEST_F(SceneryInTheLevel, ForegroundEntriesAreLoadedWithTheirSettingsAndPlayed)
{
    Game::m_foregroundProperties.push_back(entry(Scenery::FOREGROUND_CLOUD, CLOUDS, 2, 2, Scenery::LAYER_BEHIND));
    Game::m_foregroundProperties.push_back(entry(Scenery::FOREGROUND_LAB_BALL, CLOUDS, -1, -1, Scenery::LAYER_FRONT));
    Game::m_foregroundProperties.push_back(entry(Scenery::FOREGROUND_STATIC, OVERLAY, 0, 0, Scenery::LAYER_SCREEN));
    Game::m_foregroundProperties.push_back(entry(Scenery::FOREGROUND_FLOAT_CLOUD, CLOUDS, -1, 3, Scenery::LAYER_FAR));
    ASSERT_TRUE(load());
    ASSERT_NE(Level->m_foreground, nullptr);
    ASSERT_EQ(Level->m_foreground->GetForegroundAnimCount(), 4);

    const CForegroundAnim* clouds = kind(0);
    EXPECT_EQ(clouds->GetLayer(), Scenery::LAYER_BEHIND);
    EXPECT_EQ(std::vector<float>(clouds->m_animProbability.const_pointer(), clouds->m_animProbability.const_pointer() + 4),
              std::vector<float>({0, 0, 100, 0}));
    EXPECT_EQ(clouds->m_v, vuz::core::vector2df(-60.0f, -30.0f));
    EXPECT_FLOAT_EQ(clouds->m_posMin, 0.1f);
    EXPECT_FLOAT_EQ(clouds->m_posMax, 0.4f);
    EXPECT_EQ(clouds->m_intervalTimeMin, 2000u);
    EXPECT_EQ(clouds->m_intervalTimeMax, 4000u) << "whole ms";
    EXPECT_FLOAT_EQ(clouds->m_posV0, 1.0f);
    // Two per slot of the widened view, each spacing's travel at most 240 px.
    EXPECT_EQ(clouds->m_placedAnims.size(), 4u);
    for (unsigned i = 0; i < clouds->m_placedAnims.size(); ++i)
        EXPECT_EQ(clouds->m_anims[clouds->m_placedAnims[i]]->m_curAnim, 2);

    EXPECT_EQ(static_cast<const CLabBallForeground*>(kind(1))->m_currentAnim, -1) << "no balls in this level";
    EXPECT_EQ(kind(1)->GetActiveCount(), 0);
    EXPECT_EQ(kind(2)->GetLayer(), Scenery::LAYER_SCREEN);
    EXPECT_EQ(kind(2)->GetActiveCount(), 0) << "played with none";
    EXPECT_EQ(kind(3)->m_placedAnims.size(), 3u);
    EXPECT_EQ(kind(3)->m_animProbability[0], 25.0f) << "no anim id keeps the even chances";

    // The background's update moves them; the overlay comes in.
    Level->m_loadingStep = -1;
    Level->UpdateBackGround();
    EXPECT_TRUE(kind(0)->m_placedAnims.empty());
    EXPECT_TRUE(kind(3)->m_placedAnims.empty());
    EXPECT_EQ(kind(2)->GetActiveCount(), 1);

    // Layer 2 with the far background, 1 behind the level, 0 in front of
    // it and -1 over everything, before the HUD.
    const std::vector<std::string> steps = drawSteps();
    const int far = indexOf(steps, "draw foreground 2");
    const int behind = indexOf(steps, "draw foreground 1");
    const int front = indexOf(steps, "draw foreground 0");
    const int screen = indexOf(steps, "draw foreground -1");
    const int huds = indexOf(steps, "draw huds");
    EXPECT_GT(far, -1);
    EXPECT_LT(far, behind);
    EXPECT_LT(behind, front);
    EXPECT_LT(front, screen);
    EXPECT_LT(screen, huds);
}

TEST_F(SceneryInTheLevel, PlayingTheForegroundAgainPlaysEveryEntryOrOnlyTheEmptyOnes)
{
    Game::m_foregroundProperties.push_back(entry(Scenery::FOREGROUND_FLOAT_CLOUD, CLOUDS, -1, 2, Scenery::LAYER_BEHIND));
    Game::m_foregroundProperties.push_back(entry(Scenery::FOREGROUND_LAB_BALL, CLOUDS, -1, -1, Scenery::LAYER_FRONT));
    ASSERT_TRUE(load());
    const auto clear = [this] {
        for (int k = 0; k < 2; ++k) {
            for (int i = 0; i < CForegroundAnim::ANIM_COUNT; ++i)
                kind(k)->m_anims[i]->m_playing = false;
            kind(k)->m_placedAnims.clear();
        }
    };
    CLabBallForeground* balls = static_cast<CLabBallForeground*>(kind(1));

    clear();
    Level->PlayForeground(false);
    EXPECT_EQ(kind(0)->GetActiveCount(), 0) << "an entry that starts with objects is left alone";
    EXPECT_EQ(balls->GetActiveCount(), 1) << "one ball for the entry that starts empty";
    EXPECT_EQ(balls->m_currentAnim, 0);

    clear();
    Level->PlayForeground(true);
    EXPECT_EQ(kind(0)->GetActiveCount(), 2);
    EXPECT_EQ(balls->GetActiveCount(), 0);
    EXPECT_EQ(balls->m_currentAnim, -1) << "its own count again: no balls";
}

TEST_F(SceneryInTheLevel, AForegroundEntryThatDoesNotLoadFailsTheBackgroundStep)
{
    const Game::FOREGROUND_PROPERTY broken[] = {
        entry(Scenery::FOREGROUND_CLOUD, "data/2d/scenery/missing.bsprite", -1, 1, 0),
        entry(6, CLOUDS, -1, 1, 0),
        entry(-1, CLOUDS, -1, 1, 0),
    };
    for (const Game::FOREGROUND_PROPERTY& bad : broken) {
        SAFE_DELETE(Level);
        g_resourceError = false;
        UInterface::ms_bDrawLoadingOver = false;
        Game::m_foregroundProperties.clear();
        Game::m_foregroundProperties.push_back(entry(Scenery::FOREGROUND_CLOUD, CLOUDS, -1, 1, 0));
        Game::m_foregroundProperties.push_back(bad);
        EXPECT_FALSE(load()) << bad.ground_type << " " << bad.anim.c_str();
        EXPECT_TRUE(IsResourceError());
        EXPECT_EQ(Level->m_loadingStep, 11) << "step 10 failed";
        EXPECT_EQ(Level->m_loadPhase, GSLevel::LOAD_PHASE_OVER);
        EXPECT_EQ(Level->m_foreground->GetForegroundAnimCount(), 1) << "the entry before was loaded";
        Level->PlayForeground(true); // fewer kinds than entries: only those there
    }
}

} // namespace
