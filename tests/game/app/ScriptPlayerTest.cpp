#include "app/GameMain.h"
#include "app/ScriptPlayer.h"
#include "common/input/Keyboard.h"
#include "common/input/TouchPad.h"
#include "common/runtime/RunScript.h"
#include "common/runtime/Root.h"
#include "states/GSManager.h"
#include "io/IReadFile.h"
#include "video/CImageLoaderPng.h"
#include "video/IImage.h"

#include "FrameLoopFixture.h"
#include "TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A script played into the frame loop of a headless device, one frame per
// 33 ms of the driven clock; the first frame moves the game clock by 60 ms,
// each later one by 33: 60, 93, 126, 159, 192...
class ScriptPlayback : public test::FrameLoop
{
protected:
    void TearDown() override
    {
        SetFrameObserver(nullptr);
        player.reset();
        // SDL outlives the device: nothing may wait in its queue for the next test.
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        test::FrameLoop::TearDown();
    }

    void play(const std::string& script)
    {
        std::vector<RunScriptAction> actions;
        RunScriptError error;
        ASSERT_TRUE(ParseRunScript(script, actions, error)) << error.line << ": " << error.message;
        player.reset(new ScriptPlayer("test.run", std::move(actions)));
        player->Start();
        SetFrameObserver(player.get());
    }

    EFramePass frame()
    {
        if (!started) {
            started = true;
            return RunFramePass();
        }
        now += 33;
        return RunFramePass();
    }

    // The fingers waiting in SDL's queue for the device, without taking them.
    static std::string queuedFingers()
    {
        SDL_Event events[8];
        const int count = SDL_PeepEvents(events, 8, SDL_PEEKEVENT, SDL_MOUSEEVENTMASK);
        std::string out;
        for (int i = 0; i < count; ++i) {
            const SDL_Event& e = events[i];
            const bool motion = e.type == SDL_MOUSEMOTION;
            const char* kind = motion ? "move" : e.type == SDL_MOUSEBUTTONDOWN ? "down" : "up";
            const int which = motion ? e.motion.which : e.button.which;
            const int x = motion ? e.motion.x : e.button.x;
            const int y = motion ? e.motion.y : e.button.y;
            if (!motion && (e.button.button != SDL_BUTTON_LEFT ||
                            e.button.state != (e.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED)))
                kind = "wrong button";
            out += (out.empty() ? "" : "; ") + std::string(kind) + " " + std::to_string(which) + " " +
                   std::to_string(x) + "," + std::to_string(y);
        }
        return out;
    }

    // The touch pad's record of a finger, in the game's landscape space.
    static std::string finger(long id)
    {
        const _TouchPointInfo* touch = Root::GetSingleton()->GetTouchPad()->GetTouchPoint(id);
        if (!touch)
            return "none";
        return std::string(touch->down ? "down " : "up ") + std::to_string(static_cast<int>(touch->x)) + "," +
               std::to_string(static_cast<int>(touch->y));
    }

    static unsigned gameClock() { return gameTimer()->GetCurrentTime(); }

    std::unique_ptr<ScriptPlayer> player;
    bool started = false;
};

TEST_F(ScriptPlayback, FingersEnterAsWindowPixelsAndTheNextFrameSeesThem)
{
    play("at 0 down 1 100 40\n"
         "at 100 move 1 120 60\n"
         "at 150 up 1 120 60\n");
    struct Step
    {
        unsigned clock;    // the game clock after the frame
        const char* queue; // what waits for the next frame, in window pixels
        const char* touch; // finger 1 as the game has it
    };
    // The portrait window shows the landscape screen turned: (x, y) is
    // window pixel (320 - y, x).
    EXPECT_EQ(queuedFingers(), "down 1 280,100") << "before the first frame";
    EXPECT_EQ(finger(1), "none");
    const Step steps[] = {
        {60, "", "down 100,40"},
        {93, "", "down 100,40"},
        {126, "move 1 260,120", "down 100,40"},
        {159, "up 1 260,120", "down 120,60"},
        {192, "", "up 120,60"},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(frame(), EFP_FRAME);
        SCOPED_TRACE(step.clock);
        ASSERT_EQ(gameClock(), step.clock);
        EXPECT_EQ(queuedFingers(), step.queue);
        EXPECT_EQ(finger(1), step.touch);
    }
    EXPECT_FALSE(player->HasFailed());
}

TEST_F(ScriptPlayback, TwoFingersOnThePadHoldTwoKeys)
{
    play("at 0 pad\n"
         "at 0 down 0 140 235\n"
         "at 0 down 1 423 290\n"
         "at 100 up 1 423 290\n");
    Keyboard* keys = Root::GetSingleton()->GetKeyBoard();
    struct Step
    {
        unsigned clock;
        bool right, jump; // the keyboard's snapshot of the frame
    };
    // The pad reads the fingers after a frame is drawn; the keys it sends are
    // in the snapshot of the frame after.
    const Step steps[] = {{60, false, false}, {93, true, true}, {126, true, true}, {159, true, true},
                          {192, true, false}};
    for (const Step& step : steps) {
        ASSERT_EQ(frame(), EFP_FRAME);
        SCOPED_TRACE(step.clock);
        ASSERT_EQ(gameClock(), step.clock);
        EXPECT_EQ(keys->IsKeyDown(GAME_KEY_RIGHT), step.right);
        EXPECT_EQ(keys->IsKeyDown(GAME_KEY_JUMP), step.jump);
        EXPECT_FALSE(keys->IsKeyDown(GAME_KEY_SHOOT | GAME_KEY_WHIP | GAME_KEY_LEFT | GAME_KEY_UP | GAME_KEY_DOWN));
    }
}

struct EndingCase
{
    const char* name;
    const char* script;
    int frames; // drawn before the loop ends
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class RunEnding : public ScriptPlayback, public ::testing::WithParamInterface<EndingCase>
{
};

TEST_P(RunEnding, AtQuitOrAFewFramesAfterTheLastAction)
{
    play(GetParam().script);
    int frames = 0;
    EFramePass pass = EFP_FRAME;
    while (frames < 50 && (pass = frame()) == EFP_FRAME)
        ++frames;
    EXPECT_EQ(pass, EFP_QUIT);
    EXPECT_EQ(frames, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Scripts, RunEnding,
                         ::testing::Values(EndingCase{"QuitWhenTheClockReachesIt", "at 150 quit", 4},
                                           EndingCase{"QuitBeforeTheFirstFrame", "at 0 quit", 0},
                                           EndingCase{"ThreeFramesAfterTheLastAction", "at 100 pad", 3 + 3},
                                           EndingCase{"AnEmptyScript", "", 3}),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

TEST_F(ScriptPlayback, ScreenshotsShowTheFrameOnceTheClockReachesThem)
{
    test::TempDir dir;
    const std::string first = dir.path("shots/first.png");
    const std::string second = dir.path("second.png");
    play("at 0 screenshot " + first + "\nat 100 screenshot " + second);
    // One due before any frame waits for the first.
    EXPECT_FALSE(std::filesystem::exists(first));
    ASSERT_EQ(frame(), EFP_FRAME);
    EXPECT_TRUE(std::filesystem::exists(first));
    ASSERT_EQ(frame(), EFP_FRAME);
    EXPECT_FALSE(std::filesystem::exists(second)) << "at 93 ms";
    ASSERT_EQ(frame(), EFP_FRAME);
    EXPECT_TRUE(std::filesystem::exists(second)) << "at 126 ms";

    // The window's picture, portrait.
    vuz::io::IReadFile* file = vuz::io::createReadFile(second.c_str());
    ASSERT_NE(file, nullptr);
    vuz::video::IImage* picture = vuz::video::CImageLoaderPng().loadImage(file);
    file->drop();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getDimension(), vuz::core::dimension2d<vuz::s32>(320, 480));
    picture->drop();
}

TEST_F(ScriptPlayback, AWaitHoldsTheScriptAndTheTimesAfterItCountFromWhenItsConditionHeld)
{
    test::TempDir dir;
    const std::string mark = dir.path("marks/carol");
    const std::string shot = dir.path("shot.png");
    play("at 0 down 1 100 40\n"
         "at 50 wait 60 file " + mark + "\n"
         "at 150 up 1 100 40\n"
         "at 200 screenshot " + shot + "\n");
    struct Step
    {
        unsigned clock;    // the game clock after the frame
        bool mark;         // the file is made before the frame
        const char* queue; // what waits for the next frame
        bool shot;
    };
    // The wait, due from the frame at 60, holds the script until the frame
    // at 192 finds the mark: the lift plays 132 ms later than written, at
    // 282, the picture at 332.
    const Step steps[] = {
        {60, false, "", false},  {93, false, "", false},  {126, false, "", false},
        {159, false, "", false}, {192, true, "", false},  {225, false, "", false},
        {258, false, "", false}, {291, false, "up 1 280,100", false}, {324, false, "", false},
        {357, false, "", true},
    };
    for (const Step& step : steps) {
        if (step.mark)
            dir.write("marks/carol", "");
        ASSERT_EQ(frame(), EFP_FRAME);
        SCOPED_TRACE(step.clock);
        ASSERT_EQ(gameClock(), step.clock);
        EXPECT_EQ(queuedFingers(), step.queue);
        EXPECT_EQ(std::filesystem::exists(shot), step.shot);
    }
    EXPECT_FALSE(player->HasFailed());
}

TEST_F(ScriptPlayback, AWaitForAGameStateEndsWhenTheStateIsOnTop)
{
    test::TempDir dir;
    const std::string shot = dir.path("menu.png");
    play("at 0 wait 60 state 3\nat 0 screenshot " + shot + "\n");
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(frame(), EFP_FRAME);
    EXPECT_FALSE(std::filesystem::exists(shot)) << "the logo shows";
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
    ASSERT_EQ(frame(), EFP_FRAME);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_FALSE(player->HasFailed());
}

struct DeadlineCase
{
    const char* name;
    const char* condition;
    const char* message; // after "waited 2 s for "
};

void PrintTo(const DeadlineCase& c, std::ostream* out) { *out << c.name; }

class WaitDeadline : public ScriptPlayback, public ::testing::WithParamInterface<DeadlineCase>
{
};

// What never comes ends the run once the deadline has passed on the real-time
// clock, whatever the game clock did meanwhile.
TEST_P(WaitDeadline, EndsTheRunNamingTheLineTheConditionAndWhatIsShown)
{
    test::TempDir dir;
    const std::string condition = std::string(GetParam().condition) + (GetParam().name[0] == 'F' ? dir.path("x") : "");
    play("at 0 pad\nat 10 wait 2 " + condition + "\nat 20 quit\n");
    ASSERT_EQ(frame(), EFP_FRAME);
    const vuz::u32 start = now;
    while (!player->HasFailed() && now - start < 3000)
        ASSERT_EQ(frame(), EFP_FRAME);
    EXPECT_EQ(now - start, 2013u) << "the first frame past two seconds";
    std::string message = std::string("test.run:2: waited 2 s for ") + GetParam().message;
    const size_t at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, dir.path("x"));
    EXPECT_EQ(player->GetError(), message);
    EXPECT_EQ(frame(), EFP_QUIT);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, WaitDeadline,
    ::testing::Values(DeadlineCase{"GameState", "state 8", "game state 8; the game is in state 0"},
                      DeadlineCase{"OnlineScreen", "online 3", "online screen 3 at rest; no online screen is shown"},
                      DeadlineCase{"File", "file ", "file %s, which never appeared"}),
    [](const ::testing::TestParamInfo<DeadlineCase>& info) { return info.param.name; });

TEST_F(ScriptPlayback, AnActionThatFailsNamesItsLineAndEndsTheRun)
{
    test::TempDir dir;
    const std::string notAFolder = dir.write("file", "x");
    play("at 0 down 0 10 10\n"
         "at 50 screenshot " + notAFolder + "/shot.png\n"
         "at 50 up 0 10 10\n");
    ASSERT_EQ(frame(), EFP_FRAME);
    EXPECT_EQ(player->GetError(), "test.run:2: cannot write " + notAFolder + "/shot.png: Not a directory");
    EXPECT_EQ(queuedFingers(), "") << "nothing after the failed action plays";
    EXPECT_EQ(frame(), EFP_QUIT);
}

} // namespace
