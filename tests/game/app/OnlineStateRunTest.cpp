// The online client's state in the running program: entering it starts a
// run of the program's bridge, which creates the client on a frame of its
// own, runs it frame by frame and removes it once it has ended; the engine's
// GL state is restored and the game comes back on the main menu.

#include "app/ScriptPlayer.h"
#include "client/CLumoraobject.h"
#include "client/app/CLumora.h"
#include "client/files/LumoraTrophyFile.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraState.h"
#include "common/runtime/Root.h"
#include "common/text/LangMgr.h"
#include "states/GSLumora.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/GameState.h"
#include "video/IVideoDriver.h"

#include "game/app/FrameLoopFixture.h"

#include "TempDir.h"

#include <GLES/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The bridge makes "Lumora_Data" in the working folder: the test works in
// a folder of its own, and the client reads its packs beside the game.
class OnlineStateRun : public test::FrameLoop
{
protected:
    void SetUp() override
    {
        ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(::chdir(folder.root().c_str()), 0);
        test::FrameLoop::SetUp();
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
    }
    void TearDown() override
    {
        test::FrameLoop::TearDown();
        LangMgr::SetLangId(LangMgr::LANG_EN);
        g_lmoResourcePath[0] = '\0';
        EXPECT_EQ(::chdir(previous), 0);
    }

    EFramePass nextFrame()
    {
        now += 33;
        return RunFramePass();
    }

    static int currentId() { return static_cast<int>(GSManager::GetSingleton()->GetCurrentState()->GetStateId()); }
    static CLumora* client() { return g_pLumoraObj ? g_pLumoraObj->m_lumora : nullptr; }

    test::TempDir folder;
    char previous[4096] = {};
};

TEST_F(OnlineStateRun, TheOnlineStateRunsTheClientAndTheMainMenuFollowsItsEnd)
{
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    ASSERT_NE(g_pLumoraObj, nullptr);
    ASSERT_FALSE(g_pLumoraObj->m_isRun);

    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LUMORA, nullptr, true);
    EXPECT_TRUE(g_pLumoraObj->m_isRun) << "entering the state starts the run";
    EXPECT_EQ(currentId(), GSManager::GS_LUMORA);

    EXPECT_EQ(nextFrame(), EFP_ONLINE_CREATED);
    ASSERT_NE(client(), nullptr);
    EXPECT_EQ(client()->GetGraphics(), nullptr) << "the creating frame neither loads nor paints";
    EXPECT_EQ(client()->GetCurState(), nullptr);

    EXPECT_EQ(nextFrame(), EFP_ONLINE_FRAME);
    ASSERT_NE(client()->GetCurState(), nullptr);
    EXPECT_EQ(client()->GetCurState()->State(), LumoraState::STATE_LOGIN) << "the first frame shows the sign-in page";
    EXPECT_EQ(nextFrame(), EFP_ONLINE_FRAME);
    EXPECT_EQ(currentId(), GSManager::GS_LUMORA) << "the game is not updated meanwhile";

    client()->TerminateGame();
    EXPECT_EQ(nextFrame(), EFP_ONLINE_FRAME) << "the removing frame draws nothing";
    EXPECT_FALSE(g_pLumoraObj->m_isRun);
    EXPECT_EQ(client(), nullptr);
    EXPECT_EQ(currentId(), GSManager::GS_LUMORA);

    EXPECT_EQ(nextFrame(), EFP_FRAME);
    EXPECT_EQ(currentId(), GSManager::GS_MAIN_MENU);
}

// Every frame put on screen passes the frame observer just before it is
// shown: the frames that create and remove the client show nothing.
TEST_F(OnlineStateRun, TheFramesThatCreateAndRemoveTheClientShowNothing)
{
    struct ShownFrames : IFrameObserver
    {
        ~ShownFrames() override { SetFrameObserver(nullptr); }
        void DrawOverFrame() override {}
        void FrameDrawn() override { ++game; }
        void OnlineFrameDrawn(unsigned) override { ++online; }
        int game = 0;
        int online = 0;
    } shown;
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    SetFrameObserver(&shown);
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LUMORA, nullptr, true);

    EXPECT_EQ(nextFrame(), EFP_ONLINE_CREATED);
    EXPECT_EQ(shown.game + shown.online, 0) << "the creating frame";
    EXPECT_EQ(nextFrame(), EFP_ONLINE_FRAME);
    EXPECT_EQ(nextFrame(), EFP_ONLINE_FRAME);
    EXPECT_EQ(shown.online, 2);
    client()->TerminateGame();
    EXPECT_EQ(nextFrame(), EFP_ONLINE_FRAME);
    ASSERT_EQ(client(), nullptr);
    EXPECT_EQ(shown.online, 2) << "the removing frame";
    EXPECT_EQ(shown.game, 0);
    EXPECT_EQ(nextFrame(), EFP_FRAME);
    EXPECT_EQ(shown.game, 1);
}

// A run script's wait for a screen of the client ends once the screen has
// been shown at rest for three frames; one for another screen names the one
// shown when its deadline passes.
TEST_F(OnlineStateRun, ARunScriptWaitsForTheClientsScreenAtRest)
{
    const std::string shot = folder.path("signin.png");
    std::vector<RunScriptAction> actions;
    RunScriptError error;
    ASSERT_TRUE(ParseRunScript("at 0 wait 60 online 4\nat 0 screenshot " + shot + "\nat 0 wait 1 online 3\n",
                               actions, error));
    ScriptPlayer player("test.run", std::move(actions));
    player.Start();
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    SetFrameObserver(&player);
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LUMORA, nullptr, true);
    ASSERT_EQ(nextFrame(), EFP_ONLINE_CREATED);
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_EQ(nextFrame(), EFP_ONLINE_FRAME);
        EXPECT_EQ(std::filesystem::exists(shot), frame == 3) << frame;
    }
    const vuz::u32 start = now;
    while (!player.HasFailed() && now - start < 2000)
        ASSERT_EQ(nextFrame(), EFP_ONLINE_FRAME);
    EXPECT_EQ(player.GetError(), "test.run:3: waited 1 s for online screen 3 at rest; the online client shows screen 4");
    SetFrameObserver(nullptr);
    // SDL outlives the device: the run's end may not wait in its queue for the next test.
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

TEST_F(OnlineStateRun, AfterTheClientTheEnginesGLStateIsRestored)
{
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    GLint viewportBefore[4];
    glGetIntegerv(GL_VIEWPORT, viewportBefore);

    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LUMORA, nullptr, true);
    ASSERT_EQ(nextFrame(), EFP_ONLINE_CREATED);
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_EQ(nextFrame(), EFP_ONLINE_FRAME);
    // The client leaves its own 480 x 320 screen, blending and arrays set.
    glEnable(GL_BLEND);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    client()->TerminateGame();
    ASSERT_EQ(nextFrame(), EFP_ONLINE_FRAME);
    ASSERT_EQ(client(), nullptr);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), std::vector<GLint>(viewportBefore, viewportBefore + 4));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint blend[2];
    glGetIntegerv(GL_BLEND_SRC, &blend[0]);
    glGetIntegerv(GL_BLEND_DST, &blend[1]);
    EXPECT_EQ(blend[0], GL_ONE);
    EXPECT_EQ(blend[1], GL_ONE_MINUS_SRC_COLOR);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY)) << "the bridge switched it on for the game";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));

    // The matrices are the driver's again.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat projection[16], modelView[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    const vuz::core::matrix4 expectedModelView =
        driver->getTransform(vuz::video::ETS_VIEW) * driver->getTransform(vuz::video::ETS_WORLD);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(projection[i], driver->getTransform(vuz::video::ETS_PROJECTION)[i]) << i;
        EXPECT_FLOAT_EQ(modelView[i], expectedModelView[i]) << i;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The game draws its next frame.
    EXPECT_EQ(nextFrame(), EFP_FRAME);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OnlineStateRun, TheClientSpeaksTheGamesLanguageAndJapaneseFallsBackToEnglish)
{
    struct Case
    {
        LangMgr::MULTILANG game;
        int client;
    };
    const Case cases[] = {{LangMgr::LANG_JP, 0}, {LangMgr::LANG_FR, 3}, {LangMgr::LANG_DE, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        LangMgr::SetLangId(c.game);
        g_pLumoraObj->startRun();
        ASSERT_EQ(nextFrame(), EFP_ONLINE_CREATED);
        ASSERT_NE(client(), nullptr);
        EXPECT_EQ(client()->GetLanguageIndex(), c.client);
        EXPECT_FALSE(client()->IsInviteToPlay());
        client()->TerminateGame();
        ASSERT_EQ(nextFrame(), EFP_ONLINE_FRAME);
        ASSERT_EQ(client(), nullptr);
    }
}

TEST_F(OnlineStateRun, ATrophyEarnedBeforeTheClientEverRanIsKept)
{
    ASSERT_TRUE(std::filesystem::is_directory("Lumora_Data")) << "made at start-up";
    ASSERT_EQ(client(), nullptr);
    Game::m_trophyNotifier(7);
    lumora::LumoraTrophyFile file;
    ASSERT_TRUE(file.Load());
    EXPECT_EQ(file.Account(), int{lumora::LumoraTrophyFile::UNBOUND});
    EXPECT_EQ(file.Flags()[7], 1);
    EXPECT_EQ(file.Flags()[6], 0);
}

TEST_F(OnlineStateRun, ShutDownTakesTheHooksAway)
{
    EXPECT_NE(GSLumora::m_startClient, nullptr);
    EXPECT_NE(GSLumora::m_hasClientEnded, nullptr);
    EXPECT_NE(CLumoraobject::m_gameLanguage, nullptr);
    ProgramShutDown();
    EXPECT_EQ(GSLumora::m_startClient, nullptr);
    EXPECT_EQ(GSLumora::m_hasClientEnded, nullptr);
    EXPECT_EQ(CLumoraobject::m_gameLanguage, nullptr);
}

} // namespace
