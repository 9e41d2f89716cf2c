// The real program, in this process at full speed: two levels played in
// turn, then back to the main menu through the pause menu. Whatever the
// levels loaded (the driver's textures, the sprites, the physics world, the
// scene's nodes and meshes) is gone again, and the sound cache holds the
// menu's sounds and each level bank's once, as sounds stay until shut-down.

#include "app/GameMain.h"
#include "app/ResourceCensus.h"
#include "app/ScriptPlayer.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/RunScript.h"
#include "lua/LuaTinker.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/GameSounds.h"
#include "states/GameState.h"
#include "states/Game.h"

#include "FrameLoopFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>

namespace {

using test::FrameLoop;

// Points of the 480 x 320 screen: the middle (the tutorial picture), the
// pad's pause button, the pause page's main-menu row and a question's yes.
const int SCREEN_MIDDLE_POINT[2] = {240, 160};
const int PAD_PAUSE_POINT[2] = {449, 30};
const int PAUSE_MAIN_MENU_POINT[2] = {240, 183};
const int QUESTION_YES_POINT[2] = {230, 170};

// Frames a level may take to load and a page to come up; well above what
// they need.
const int LEVEL_LOADING_FRAME_LIMIT = 600;
const int PAGE_FRAME_LIMIT = 120;
// Frames run where a count is taken, so that whatever comes on the first
// frames of a state has come.
const int CENSUS_SETTLE_FRAMES = 30;
// The level's loading step while it is played.
const int LEVEL_IN_PLAY_STEP = -1;

class LeavingLevels : public FrameLoop
{
protected:
    void SetUp() override
    {
        FrameLoop::SetUp();
        // Progress and options are written in a folder of the test's own, which
        // reaches the game's data as the program's folder does.
        std::filesystem::create_directory_symlink(std::filesystem::path(appPath) / "data", saves.path("data"));
        ASSERT_NE(::getcwd(programFolder, sizeof programFolder), nullptr);
        ASSERT_EQ(::chdir(saves.root().c_str()), 0);
        SetFixedFrameStep(true);
        SetFullSpeed(true);
    }

    void TearDown() override
    {
        if (Root::Instance())
            ProgramShutDown();
        EXPECT_EQ(::chdir(programFolder), 0);
        FrameLoop::TearDown();
    }

    // Frames until done holds; false when it never did within limit.
    static bool runUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            if (RunFramePass() == EFP_QUIT)
                return false;
        }
        return done();
    }

    static void runFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(RunFramePass(), EFP_FRAME);
    }

    // A tap of the first finger through SDL's queue, as the phone reports it.
    static void tap(const int point[2])
    {
        RunScriptAction action;
        action.finger = 0;
        action.x = point[0];
        action.y = point[1];
        action.kind = RunScriptAction::FINGER_DOWN;
        ASSERT_TRUE(PushScriptFinger(action));
        runFrames(3);
        action.kind = RunScriptAction::FINGER_UP;
        ASSERT_TRUE(PushScriptFinger(action));
        runFrames(3);
    }

    static bool inState(GSManager::GameStateName id)
    {
        const GameState* state = GSManager::GetSingleton()->GetCurrentState();
        return state && state->GetStateId() == id;
    }

    // The level of that index loaded and in play, its tutorial picture
    // tapped away when it shows one.
    static void loadLevel(int index)
    {
        const auto inLevel = [index] { return Game::m_Curlevel && Game::GetCurLevelId() == index; };
        ASSERT_TRUE(runUntil([&] { return inLevel() && (Game::m_Curlevel->m_bTutorialShowing
                                                        || Game::m_Curlevel->m_loadingStep == LEVEL_IN_PLAY_STEP); },
                             LEVEL_LOADING_FRAME_LIMIT));
        for (int i = 0; i < 3 && Game::m_Curlevel->m_bTutorialShowing; ++i)
            tap(SCREEN_MIDDLE_POINT);
        ASSERT_TRUE(runUntil([&] { return inLevel() && Game::m_Curlevel->m_loadingStep == LEVEL_IN_PLAY_STEP; }, PAGE_FRAME_LIMIT));
        runFrames(CENSUS_SETTLE_FRAMES);
    }

    // The sound bank the level table gives the level.
    static std::string levelBank(int index)
    {
        lua_tinker::table info = lua_tinker::call<lua_tinker::table>(L, "GetLevelInfo", index + 1);
        const char* bank = info.get<const char*>("sound_file");
        return bank ? bank : "";
    }

    static int levelIndex(const wchar_t* name)
    {
        const int index = Game::GetLevelIdxByName(name);
        EXPECT_GE(index, 0);
        return index;
    }

    // The sound names of the banks, each once, as the bank script lists them.
    static std::set<std::string> bankSounds(std::initializer_list<std::string> banks)
    {
        std::set<std::string> names;
        for (const std::string& bank : banks) {
            const int count = lua_tinker::call<int>(L, "GetSFXCount", bank.c_str());
            for (int i = 1; i <= count; ++i)
                names.insert(lua_tinker::call<const char*>(L, "GetSFXFileNames", bank.c_str(), i));
        }
        return names;
    }

    test::TempDir saves;
    char programFolder[4096] = {};
};

// What a level loads and gives back, as the census counts it.
void expectHoldsTheSame(const ResourceCensus& after, const ResourceCensus& before)
{
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.textureBytes, before.textureBytes);
    EXPECT_EQ(after.glTextures, before.glTextures);
    EXPECT_EQ(after.glTextureBytes, before.glTextureBytes);
    EXPECT_EQ(after.sprites, before.sprites);
    EXPECT_EQ(after.liveSprites, before.liveSprites);
    EXPECT_EQ(after.meshes, before.meshes);
    EXPECT_EQ(after.sceneNodes, before.sceneNodes);
    EXPECT_FALSE(after.physicsWorld);
    EXPECT_EQ(after.bodies, 0u);
}

TEST_F(LeavingLevels, TwoLevelsInTurnThenTheMenuLeaveWhatTheMenuHeld)
{
    GSManager* states = GSManager::GetSingleton();
    // The first menu still holds what the start screens left: entered again,
    // it holds only its own.
    states->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
    runFrames(CENSUS_SETTLE_FRAMES);
    states->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
    runFrames(CENSUS_SETTLE_FRAMES);
    const ResourceCensus menu = ResourceCensus::Take();
    ASSERT_GT(menu.textures, 0u);
    ASSERT_GT(menu.sprites, 0u);

    // The fire caves, started as a level card starts them.
    const int caves = levelIndex(L"fyrn_1");
    Game::m_nextLevelId = caves;
    states->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    ASSERT_NO_FATAL_FAILURE(loadLevel(caves));
    const ResourceCensus inCaves = ResourceCensus::Take();
    EXPECT_GT(inCaves.glTextures, menu.glTextures);
    EXPECT_GT(inCaves.liveSprites, menu.liveSprites);
    EXPECT_TRUE(inCaves.physicsWorld);
    EXPECT_GT(inCaves.bodies, 0u);

    // Their end leads straight into the next level, the snowman's arena.
    const int arena = levelIndex(L"fyrn_2");
    Game::m_Curlevel->EndLevel(arena, GSLevel::NO_EXIT_ANIMATION, false);
    ASSERT_NO_FATAL_FAILURE(loadLevel(arena));
    const ResourceCensus inArena = ResourceCensus::Take();
    EXPECT_TRUE(inArena.physicsWorld);
    EXPECT_GT(inArena.glTextures, menu.glTextures);

    // Back to the menu as a player goes: pause, main menu, yes.
    ASSERT_NO_FATAL_FAILURE(tap(PAD_PAUSE_POINT));
    ASSERT_TRUE(runUntil([] { return inState(GSManager::GS_IGM_MENU); }, PAGE_FRAME_LIMIT));
    runFrames(CENSUS_SETTLE_FRAMES);
    ASSERT_NO_FATAL_FAILURE(tap(PAUSE_MAIN_MENU_POINT));
    runFrames(CENSUS_SETTLE_FRAMES);
    ASSERT_NO_FATAL_FAILURE(tap(QUESTION_YES_POINT));
    ASSERT_TRUE(runUntil([] { return inState(GSManager::GS_MAIN_MENU); }, PAGE_FRAME_LIMIT));
    runFrames(CENSUS_SETTLE_FRAMES);
    const ResourceCensus after = ResourceCensus::Take();

    expectHoldsTheSame(after, menu);
    // Sounds stay loaded until shut-down: the menu's, and each of the two
    // levels' banks once; the mixer holds those and the menu's music.
    EXPECT_EQ(menu.soundFiles, bankSounds({SOUND_BANK}).size());
    EXPECT_EQ(after.soundFiles,
              bankSounds({SOUND_BANK, levelBank(caves), levelBank(arena)}).size());
    EXPECT_EQ(after.soundSlots, after.soundFiles + 1);
}

} // namespace
