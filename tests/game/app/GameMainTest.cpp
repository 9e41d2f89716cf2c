#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/Physics.h"
#include "app/CApplication.h"
#include "app/ExampleEventReceiver.h"
#include "app/GameMain.h"
#include "app/IGMEditor.h"
#include "states/tqDialogBox.h"
#include "client/CLumoraobject.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Graphics.h"
#include "common/draw2d/TextureCache.h"
#include "common/files/BinaryPackageManager.h"
#include "common/input/InputManager.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/InGameMediaPlayer.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "core/os.h"
#include "device/VuzDevice.h"
#include "lua/LuaTinker.h"
#include "scene/ISceneManager.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/GameState.h"

#include "AppTestData.h"
#include "ChildProcess.h"
#include "OutputsApartRun.h"
#include "TempDir.h"

#include <unistd.h>

namespace {

// The program saves its options in the current folder: the test makes that a
// folder of its own until the end of the scope.
class SavingIn
{
public:
    explicit SavingIn(const std::string& folder)
    {
        EXPECT_NE(::getcwd(Previous, sizeof Previous), nullptr);
        EXPECT_EQ(::chdir(folder.c_str()), 0);
    }
    ~SavingIn() { EXPECT_EQ(::chdir(Previous), 0); }
    SavingIn(const SavingIn&) = delete;
    SavingIn& operator=(const SavingIn&) = delete;

private:
    char Previous[4096] = {};
};

} // namespace
#include "states/GameTaskInterface.h"
#include "video/IVideoDriver.h"

#include "pdl.h"

#include "DrivenClock.h"
#include "FrameLoopFixture.h"
#include "GraphicsRequired.h"
#include "NothingAlive.h"
#include "StepRecorder.h"
#include "engine/scene/SceneTestNodes.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using test::FrameLoop;

TEST_F(FrameLoop, StartUpWiresRootAndTurnsThePicture)
{
    Root* root = Root::GetSingleton();
    ASSERT_NE(root->m_device, nullptr);
    ASSERT_EQ(root->m_driver, root->m_device->getVideoDriver());
    EXPECT_NE(root->m_application, nullptr);
    EXPECT_EQ(root->m_sceneManager, root->m_device->getSceneManager());
    EXPECT_EQ(root->m_driver->getOrthoOrientation(), vuz::video::EOO_90);
    EXPECT_EQ(root->m_driver->getOrientation3D(), vuz::video::EOO_90);
    EXPECT_FALSE(root->m_driver->getOption(vuz::video::OPTION_BATCH_2D));
    EXPECT_FALSE(root->m_driver->getOption(vuz::video::OPTION_TEXTURE_MIPMAPS));
    EXPECT_EQ(g_fps_limit, 33u);
    EXPECT_NE(std::string(appPath).find_last_of('/'), std::string::npos);
    EXPECT_EQ(appPath[std::string(appPath).size() - 1], '/');
}

TEST_F(FrameLoop, StartUpEndsOnTheLogoScreen)
{
    GSManager* states = GSManager::Instance();
    ASSERT_NE(states, nullptr);
    ASSERT_NE(states->GetCurrentState(), nullptr);
    EXPECT_EQ(states->GetCurrentState()->GetStateId(), GSManager::GS_LOGO);
}

// CApplication is deleted after Root: a destructor that reached Root would
// quietly bring it back.
TEST_F(FrameLoop, ShutDownSavesTheOptionsAndLeavesNoSingletonAlive)
{
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    // The options are saved in the current folder, the program's; other test
    // processes save theirs beside the tests too.
    test::TempDir dir;
    const SavingIn saving(dir.root());
    const std::string optionFile = dir.path("option.sav");
    CAttachActorManager::GetSingleton();
    Physics::GetSingleton();
    ASpriteManager::GetSingleton();
    FontManager::GetSingleton();
    BinaryPackageManager::GetSingleton();
    ProgramShutDown();
    test::expectNothingAlive();
    std::error_code error;
    EXPECT_EQ(std::filesystem::file_size(optionFile, error), 15u);
}

// A task that waits for nothing; it stands for the game's modal tasks.
class IdleTask : public GameTaskInterface
{
public:
    IdleTask() : GameTaskInterface(TASK_NONE) {}
    bool DoWork() override { return false; }
    void Draw() override {}
    int GetTaskType() override { return TASK_TYPE_NORMAL; }
    bool StopGame() override { return false; }
};

bool deviceDropped()
{
    const auto& calls = platform::pdlCalls();
    return std::find(calls.begin(), calls.end(), platform::PdlCall{"ScreenTimeoutEnable", 1, ""}) != calls.end();
}

// Probes stand in for what each step deletes; the other steps are seen by
// their effect.
TEST_F(FrameLoop, AnObtainedAchievementReachesTheOnlineBridgeAsATrophyUntilShutDown)
{
    // The progress file is written where the program stands.
    test::TempDir dir;
    const SavingIn saving(dir.root());
    ASSERT_NE(g_pLumoraObj, nullptr);
    Game::CreateSaveGameData(0);
    Game::SaveGameAchievement(0, 9, -1, -1, true, false);
    Game::SaveGameAchievement(0, 9, -1, -1, true, false);
    Game::SaveGameAchievement(0, 20, -1, -1, true, false);
    EXPECT_EQ(g_pLumoraObj->m_notifiedTrophies, std::vector<int>{9}) << "once, and only a valid id";

    ProgramShutDown();
    EXPECT_EQ(Game::m_trophyNotifier, nullptr) << "no bridge left to tell";
    Game::CleanGameData(0);
    Game::m_achieveJustGot.Reset();
    Game::m_bShowTrophyGot = false;
}

TEST_F(FrameLoop, ShutDownGoesInItsFixedOrder)
{
    using test::DeletionProbe;
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    Root* root = Root::GetSingleton();
    CApplication* app = root->m_application;

    SAFE_DELETE(GSManager::Instance());
    new DeletionProbe<GSManager>("game states");
    SAFE_DELETE(CAttachActorManager::Instance());
    new DeletionProbe<CAttachActorManager>("attach actors");
    ASSERT_EQ(g_editor, nullptr);
    g_editor = new DeletionProbe<IGMEditor>("editor");
    ASSERT_EQ(g_HelpDialog.m_pMenuSprite, nullptr);
    g_HelpDialog.m_pMenuSprite = new DeletionProbe<AnimObject2D>("help dialog");
    SAFE_DELETE(root->m_graphics);
    root->m_graphics = new DeletionProbe<Graphics>("graphics");
    Game::PushTask(new DeletionProbe<IdleTask>("tasks"));
    // The first and the last of the singletons.
    SAFE_DELETE(CSoundManager::Instance());
    (new DeletionProbe<CSoundManager>("sound manager"))->StartUp();
    SAFE_DELETE(InGameMediaPlayer::Instance());
    app->m_mediaPlayer = new DeletionProbe<InGameMediaPlayer>("media player");
    delete app->m_eventReceiver;
    app->m_eventReceiver = new DeletionProbe<ExampleEventReceiver>("application");
    root->m_device->setEventReceiver(app->m_eventReceiver);
    (new DeletionProbe<test::ProbeNode>("scene", root->m_sceneManager->getRootSceneNode(), root->m_sceneManager))
        ->drop();
    SAFE_DELETE(g_pLumoraObj);
    g_pLumoraObj = new DeletionProbe<CLumoraobject>("online bridge");

    // Other test processes save their options beside the tests too.
    test::TempDir dir;
    const SavingIn saving(dir.root());
    const std::string optionFile = dir.path("option.sav");
    ASSERT_NE(LangMgr::GetString(LangMgr::TEXT_MENU, 0), nullptr);
    if (!Game::m_pAllLevelNames)
        Game::m_pAllLevelNames = new vuz::core::stringw[1];
    platform::pdlClearCalls();
    test::StepRecorder recorder({
        {"options saved", [&] { return std::filesystem::exists(optionFile); }},
        {"strings unloaded", [] { return LangMgr::GetString(LangMgr::TEXT_MENU, 0) == nullptr; }},
        {"lua closed", [] { return L == nullptr; }},
        {"level table released", [] { return Game::m_pAllLevelNames == nullptr; }},
        {"device dropped", deviceDropped},
    });
    ProgramShutDown();
    EXPECT_EQ(recorder.steps(), (std::vector<std::string>{
                                    "options saved", "game states", "attach actors", "editor", "strings unloaded",
                                    "help dialog", "graphics", "lua closed", "level table released", "tasks",
                                    "sound manager", "media player", "application", "scene", "device dropped",
                                    "online bridge"}));
    test::expectNothingAlive();
}

TEST_F(FrameLoop, FirstPassIsAFrameAndAnEarlyPassOnlySleeps)
{
    EXPECT_EQ(RunFramePass(), EFP_FRAME);
    EXPECT_EQ(gRealTimeInterval, 5000);
    EXPECT_EQ(gameTimer()->GetIntervalTime(), 60u);
    const unsigned clockAfterFrame = gameTimer()->GetCurrentTime();
    const int framesAfterFrame = gFrameElapsed;

    now += 10;
    EXPECT_EQ(RunFramePass(), EFP_SLEPT);
    EXPECT_EQ(gRealTimeInterval, 10);
    EXPECT_EQ(gameTimer()->GetCurrentTime(), clockAfterFrame);
    EXPECT_EQ(gFrameElapsed, framesAfterFrame);

    now += 23;
    EXPECT_EQ(RunFramePass(), EFP_FRAME);
    EXPECT_EQ(gRealTimeInterval, 33);
    EXPECT_EQ(gameTimer()->GetCurrentTime(), clockAfterFrame + 33);
}

TEST_F(FrameLoop, AFixedFrameStepAdvancesTheGameByTheFrameLimitHoweverLongTheFrameTook)
{
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    SetFixedFrameStep(true);
    const unsigned clock = gameTimer()->GetCurrentTime();
    for (unsigned late : {33u, 45u, 200u}) {
        now += late;
        ASSERT_EQ(RunFramePass(), EFP_FRAME) << late;
        EXPECT_EQ(gameTimer()->GetIntervalTime(), g_fps_limit) << "a frame " << late << " ms late";
    }
    EXPECT_EQ(gameTimer()->GetCurrentTime(), clock + 3 * g_fps_limit);

    SetFixedFrameStep(false);
    now += 45;
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    EXPECT_EQ(gameTimer()->GetIntervalTime(), 45u) << "a normal run steps by the measured time";
}

TEST_F(FrameLoop, AtFullSpeedEveryPassIsAFrameOfTheFrameLimit)
{
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    SetFixedFrameStep(true);
    SetFullSpeed(true);
    const unsigned clock = gameTimer()->GetCurrentTime();
    for (unsigned early : {0u, 1u, 10u}) {
        now += early;
        ASSERT_EQ(RunFramePass(), EFP_FRAME) << early << " ms after the last frame";
        EXPECT_EQ(gameTimer()->GetIntervalTime(), g_fps_limit);
        EXPECT_EQ(gRealTimeInterval, static_cast<int>(early)) << "the measured time is still the real one";
    }
    EXPECT_EQ(gameTimer()->GetCurrentTime(), clock + 3 * g_fps_limit);

    // Without the fixed step nothing would hold the game to a frame's time:
    // an early pass waits, as in a normal run.
    SetFixedFrameStep(false);
    now += 10;
    EXPECT_EQ(RunFramePass(), EFP_SLEPT);
    SetFullSpeed(false);
}

TEST_F(FrameLoop, FramesPerSecondUpdateOnceTheIntervalsPassASecond)
{
    // The first frame carries the whole start-up time and sets the figure once.
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    ASSERT_EQ(gFrameElapsed, 0);
    gFps = 0.0f;
    for (int i = 0; i < 30; ++i) {
        now += 33;
        ASSERT_EQ(RunFramePass(), EFP_FRAME);
    }
    EXPECT_EQ(gFps, 0.0f) << "990 ms is not above a second yet";
    EXPECT_EQ(gFrameTimeElapsed, 990);
    now += 33;
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    EXPECT_NEAR(gFps, 30.3f, 0.05f);
    EXPECT_EQ(gFrameElapsed, 0);
    EXPECT_EQ(gFrameTimeElapsed, 0);
}

TEST_F(FrameLoop, InterruptedFramesAreCountedButNotPlayed)
{
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    const unsigned clock = gameTimer()->GetCurrentTime();
    g_isInterrupted = true;
    now += 40;
    EXPECT_EQ(RunFramePass(), EFP_FRAME);
    g_isInterrupted = false;
    EXPECT_EQ(gameTimer()->GetCurrentTime(), clock);
    EXPECT_EQ(gFrameElapsed, 1);
}

// A screen that draws nothing, so that the frame shows what it was cleared to.
class BlankState : public GameState
{
public:
    BlankState() : GameState(GSManager::GS_LOGO) {}
    void Enter() override {}
    void Exit() override {}
    void Update() override {}
    void Draw() const override {}
};

TEST_F(FrameLoop, FramesClearToOpaqueBlack)
{
    // Over the logo, which covers the whole screen.
    GSManager::GetSingleton()->PushGameState(new BlankState());
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    unsigned char pixel[4] = {9, 9, 9, 9};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(pixel[3], 255);
}

TEST_F(FrameLoop, ResourceErrorClosesTheDeviceAndTheLoopEnds)
{
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    SetResourceError();
    now += 33;
    EXPECT_EQ(RunFramePass(), EFP_FRAME);
    now += 33;
    EXPECT_EQ(RunFramePass(), EFP_QUIT);
    ProgramShutDown();
    EXPECT_EQ(Root::Instance(), nullptr);
    ASSERT_FALSE(platform::pdlCalls().empty());
    EXPECT_EQ(platform::pdlCalls().back(), (platform::PdlCall{"ScreenTimeoutEnable", 1, ""}));
}

TEST_F(FrameLoop, SingleStepHoldsTheGameUntilAStepIsAsked)
{
    CApplication* app = Root::GetSingleton()->m_application;
    gSingleStepEnabled = true;
    gStepForward = false;
    app->Update(33);
    EXPECT_EQ(gameTimer()->GetCurrentTime(), 0u);
    gStepForward = true;
    app->Update(33);
    EXPECT_EQ(gameTimer()->GetCurrentTime(), 33u);
    EXPECT_FALSE(gStepForward);
    gSingleStepEnabled = false;
}

// Stands in for the online client behind the bridge and records what the
// frame loop asks of it.
class FakeClientBridge : public CLumoraobject
{
public:
    explicit FakeClientBridge(std::vector<std::string>& log) : Log(log) {}

    void createLumora(void*, void*, void*, int, char*) override
    {
        Log.push_back("create");
        Client = CreateSucceeds;
    }
    bool hasClient() const override { return Client; }
    bool isTerminal() const override { return Terminal; }
    void removeLumora() override
    {
        Log.push_back("remove");
        Client = false;
    }
    void touchesBegan(float x, float y) override { touch("began", x, y); }
    void touchesMove(float x, float y) override { touch("move", x, y); }
    void touchesEnded(float x, float y) override { touch("ended", x, y); }
    void update() override { Log.push_back("update"); }

    bool CreateSucceeds = true;
    bool Client = false;
    bool Terminal = false;

private:
    void touch(const char* what, float x, float y)
    {
        Log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(x)) + "," +
                      std::to_string(static_cast<int>(y)));
    }

    std::vector<std::string>& Log;
};

// The frame loop while the online client runs, after one game frame.
class OnlineFrameLoop : public FrameLoop
{
protected:
    void SetUp() override
    {
        FrameLoop::SetUp();
        ASSERT_EQ(RunFramePass(), EFP_FRAME);
        SAFE_DELETE(g_pLumoraObj);
        g_pLumoraObj = Bridge = new FakeClientBridge(Log);
        Bridge->m_isRun = true;
    }

    // A pass one frame limit after the last.
    EFramePass nextFrame()
    {
        now += 33;
        return RunFramePass();
    }

    static Mouse* mouse() { return Root::GetSingleton()->GetMouse(); }

    std::vector<std::string> Log;
    FakeClientBridge* Bridge = nullptr;
};

TEST_F(OnlineFrameLoop, TheClientIsCreatedOnAPassThatCountsNoTime)
{
    const int timeCounted = gFrameTimeElapsed;
    now += 40;
    EXPECT_EQ(RunFramePass(), EFP_ONLINE_CREATED);
    EXPECT_EQ(gFrameTimeElapsed, timeCounted);
    EXPECT_EQ(Log, (std::vector<std::string>{"create"}));

    // The next pass measures from the last frame, not from the creation.
    EXPECT_EQ(RunFramePass(), EFP_ONLINE_FRAME);
    EXPECT_EQ(gRealTimeInterval, 40);
    EXPECT_EQ(Log, (std::vector<std::string>{"create", "update"}));
}

struct OnlineTouchCase
{
    const char* what;
    bool heldBefore;
    bool press, release;
    const char* touch; // what the client gets, or null
};

TEST_F(OnlineFrameLoop, TouchesReachTheClientInPortraitCoordinatesAndAReleaseWins)
{
    const OnlineTouchCase cases[] = {
        {"pressed", false, true, false, "began 280,100"},
        {"pressed and released in one frame", false, true, true, "ended 280,100"},
        {"held from an earlier frame", true, false, false, "move 280,100"},
        {"released", true, false, true, "ended 280,100"},
        {"untouched", false, false, false, nullptr},
    };
    ASSERT_EQ(nextFrame(), EFP_ONLINE_CREATED);
    ASSERT_NE(mouse(), nullptr);
    const unsigned clock = gameTimer()->GetCurrentTime();
    for (const OnlineTouchCase& c : cases) {
        SCOPED_TRACE(c.what);
        mouse()->ReleaseButton(0);
        if (c.heldBefore)
            mouse()->PressButton(0);
        ASSERT_EQ(nextFrame(), EFP_ONLINE_FRAME);
        Log.clear();

        // A landscape cursor at (100, 40) is (320 - 40, 100) on the portrait window.
        mouse()->m_cursorX = 100;
        mouse()->m_cursorY = 40;
        if (c.press)
            mouse()->PressButton(0);
        if (c.release)
            mouse()->ReleaseButton(0);
        ASSERT_EQ(nextFrame(), EFP_ONLINE_FRAME);
        std::vector<std::string> expected;
        if (c.touch)
            expected.push_back(c.touch);
        expected.push_back("update");
        EXPECT_EQ(Log, expected);
    }
    EXPECT_EQ(gameTimer()->GetCurrentTime(), clock) << "the game is not updated while the client runs";
}

TEST_F(OnlineFrameLoop, AClientThatAsksToEndIsRemovedAndTheGameComesBack)
{
    ASSERT_EQ(nextFrame(), EFP_ONLINE_CREATED);
    ASSERT_EQ(RunFramePass(), EFP_ONLINE_FRAME);
    Bridge->Terminal = true;
    const unsigned clock = gameTimer()->GetCurrentTime();
    EXPECT_EQ(nextFrame(), EFP_ONLINE_FRAME);
    EXPECT_FALSE(Bridge->m_isRun);
    EXPECT_EQ(Log, (std::vector<std::string>{"create", "update", "remove"}));

    EXPECT_EQ(nextFrame(), EFP_FRAME);
    EXPECT_EQ(gameTimer()->GetCurrentTime(), clock + 33);
}

// A run that gets no client ends at once instead of retrying on every pass
// without sleeping; the game takes the next pass.
TEST_F(OnlineFrameLoop, WithoutAClientTheRunEndsInsteadOfSpinning)
{
    Bridge->CreateSucceeds = false;
    EXPECT_EQ(nextFrame(), EFP_ONLINE_CREATED);
    EXPECT_FALSE(Bridge->m_isRun);
    EXPECT_EQ(RunFramePass(), EFP_FRAME);
    EXPECT_EQ(RunFramePass(), EFP_SLEPT);
    EXPECT_EQ(Log, (std::vector<std::string>{"create"}));

    // The program's own bridge makes a client, and the run goes on.
    SAFE_DELETE(g_pLumoraObj);
    g_pLumoraObj = new CLumoraobject();
    g_pLumoraObj->m_isRun = true;
    EXPECT_EQ(nextFrame(), EFP_ONLINE_CREATED);
    EXPECT_TRUE(g_pLumoraObj->m_isRun);
    EXPECT_TRUE(g_pLumoraObj->hasClient());
    g_pLumoraObj->stopRun();
    EXPECT_EQ(nextFrame(), EFP_FRAME);
}

// Whether the process has its own handler for the signal (the caught-signal
// mask in /proc/<pid>/status).
bool catchesSignal(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (signal - 1)) & 1;
        }
    }
    return false;
}

// The whole program: it runs until a signal asks it to quit, then shuts down
// in order and ends with status 0. -1 when it never became ready for it.
int runGameUntil(int signal, const char* videoDriver)
{
    // Closed by the child's exec: until then the child holds this process's
    // handlers, SDL's among them once an earlier test made a device.
    int exec[2];
    if (pipe2(exec, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // A background child may inherit these ignored; SDL takes them over
        // only from their defaults.
        for (int inherited : {SIGINT, SIGTERM, SIGQUIT})
            std::signal(inherited, SIG_DFL);
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(GAME_EXECUTABLE, GAME_EXECUTABLE, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(exec[1]);
    char none = 0;
    while (read(exec[0], &none, 1) < 0 && errno == EINTR) {
    }
    close(exec[0]);
    // Signal only once SDL's start-up is over (on a busy machine it takes a
    // while): it catches the signal, and SIGQUIT, the last it takes, shows its
    // event queue stands. From then on the quit waits there for the frame loop.
    // A minute of real time is the deadline of that step, generous for a
    // busy machine; the sleep is how often the test looks.
    int status = 0;
    bool ready = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!ready && std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ADD_FAILURE() << "the game ended before it was asked to";
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        ready = catchesSignal(pid, signal) && catchesSignal(pid, SIGQUIT);
        if (!ready)
            usleep(20 * 1000);
    }
    if (!ready) {
        ADD_FAILURE() << "the game took no handler for signal " << signal << " in a minute";
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    kill(pid, signal);
    // The signal ends the game within two seconds; a minute is generous.
    if (!test::endedWithin(pid, std::chrono::minutes(1), status)) {
        ADD_FAILURE() << "the game did not end within a minute of signal " << signal;
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(Program, EndsCleanlyOnInterruptOrTermination)
{
    EXPECT_EQ(runGameUntil(SIGINT, "dummy"), 0);
    EXPECT_EQ(runGameUntil(SIGTERM, "dummy"), 0);
}

TEST(Program, RunsInAWindow)
{
    VUZ_REQUIRE_DISPLAY();
    EXPECT_EQ(runGameUntil(SIGTERM, "x11"), 0);
}

TEST(Program, WithoutSDLVideoItReportsTheErrorAndReturnsMinusOne)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(GAME_EXECUTABLE, GAME_EXECUTABLE, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_TRUE(test::endedWithin(pid, std::chrono::minutes(1), status)) << "the game did not end within a minute";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
}

// The program in a folder of its own whose tuning script never ends: the
// start ends on the resource error, status 3 and one line on standard error
// naming the script, nothing on standard output, read apart from outside as a
// launcher would.
TEST(Program, ARunawayTuningScriptEndsTheStartWithStatus3AndOneLineNamingIt)
{
    test::TempDir dir;
    test::writeAppData(dir);
    dir.write("data/game_config.lua", "while true do end\n");
    const std::string program = dir.path("game");
    std::filesystem::copy_file(GAME_EXECUTABLE, program);
    const test::ApartRun run = test::runGameApart(program, {}, dir.root());
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0) << run.errors;
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.errors, "game: data/game_config.lua: line 1: ran past the limit of " +
                              std::to_string(lua_tinker::INSTRUCTION_LIMIT) + " instructions\n");
}

// Every ending of the readme's table of statuses, read from outside as a
// launcher reads it, standard output and standard error apart. (The damaged
// files of status 3 and the missing display of 255 have tables of their
// own: DamagedDataRun, DamagedScriptRun, NoWindowRun.)
TEST(Program, EachWayARunEndsGivesItsStatusAndItsLineOnTheRightOutput)
{
    test::TempDir dir;
    test::writeAppData(dir);
    const std::string program = dir.path("game");
    std::filesystem::copy_file(GAME_EXECUTABLE, program);
    dir.write("quit.txt", "at 100 quit\n");
    struct Ending
    {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<test::Variable> environment;
        int status;
        const char* out;    // what standard output starts with
        const char* errors; // what standard error starts with; it is one line unless empty
    };
    const Ending endings[] = {
        {"quit", {"--script", "quit.txt"}, {}, 0, "", ""},
        {"help", {"--help"}, {}, 0, "usage: game ", ""},
        {"no such level", {"--level", "nowhere"}, {}, 1, "", "game: cannot start in level 'nowhere'"},
        {"no sound device", {}, {{"SDL_AUDIODRIVER", "no-such-driver"}}, 1, "Can't open audio device", ""},
        {"wrong option", {"--sideways"}, {}, 2, "", "game: "},
        {"damaged data", {}, {}, 3, "", "game: data/game_config.lua: "},
        {"no video driver", {}, {{"SDL_VIDEODRIVER", "no-such-driver"}}, 255, "", "SDL error: "},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        if (ending.status == 3)
            dir.write("data/game_config.lua", "");
        const test::ApartRun run = test::runGameApart(program, ending.arguments, dir.root(), std::chrono::seconds(30),
                                                      ending.environment);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, ending.status) << run.errors;
        EXPECT_EQ(run.out.rfind(ending.out, 0), 0u) << run.out;
        if (*ending.out == 0) {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(run.errors.rfind(ending.errors, 0), 0u) << run.errors;
        if (*ending.errors == 0)
            EXPECT_EQ(run.errors, "");
        else
            EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
}

} // namespace
