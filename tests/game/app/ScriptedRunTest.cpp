// The real game program playing run scripts: its command line, and two
// fingers on the on-screen pad seen in the pictures the run takes, headless
// and in a window.

#include "core/orientation.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"

#include "GraphicsRequired.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace test;

// A driver nobody has: a run that got as far as start-up would end with -1.
const char* const NO_VIDEO = "no-such-driver";
const int BAD_REQUEST = 2;
const int RUN_FAILED = 1;

TEST(ScriptedRun, WrongRequestsEndBeforeStartUpWithOneLine)
{
    test::TempDir dir;
    const std::string bad = writeFile(dir.path("bad.run"), "at 0 pad\nat 10 down 0 500 10\n");
    struct Case
    {
        std::vector<std::string> arguments;
        std::string line;
    };
    const Case cases[] = {
        {{"--bogus"}, "game: unknown option '--bogus' (usage: game [--script FILE [--full-speed]] [--level NAME] [--state ID] [--editor] [--help])\n"},
        {{"--script"}, "game: --script needs a file\n"},
        {{"--script", "missing.run"}, "game: cannot read script missing.run: No such file or directory\n"},
        {{"--script", "bad.run"}, "game: bad.run:2: x '500' is not a pixel of the screen (0 to 479)\n"},
        {{"--level", "demo", "--script", "bad.run"}, "game: bad.run:2: x '500' is not a pixel of the screen (0 to 479)\n"},
        {{"--state", "7"}, "game: --state 7 needs --level NAME\n"},
        {{"--state", "9"}, "game: --state 9 is the promotion screen, which the game never shows\n"},
        {{"--full-speed", "--level", "demo"}, "game: --full-speed needs --script FILE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const GameRun run = runGame(c.arguments, dir.root(), NO_VIDEO);
        EXPECT_EQ(run.status, BAD_REQUEST);
        EXPECT_EQ(run.errors, c.line);
    }
}

// A level the level table does not name ends the run with one line.
TEST(ScriptedRun, ALevelTheTableLacksIsReported)
{
    test::TempDir dir;
    const GameRun run = runGame({"--level", "noSuchLevel"}, dir.root(), "dummy");
    EXPECT_EQ(run.status, RUN_FAILED);
    EXPECT_NE(run.errors.find("game: cannot start in level 'noSuchLevel': the level table has no level of that name\n"),
              std::string::npos)
        << run.errors;
}

TEST(ScriptedRun, AScreenshotThatCannotBeWrittenFailsTheRun)
{
    test::TempDir dir;
    writeFile(dir.path("file"), "x");
    writeFile(dir.path("shot.run"), "at 0 screenshot file/shot.png\nat 10 quit\n");
    const GameRun run = runGame({"--script", "shot.run"}, dir.root(), "dummy");
    EXPECT_EQ(run.status, RUN_FAILED);
    EXPECT_NE(run.errors.find("game: shot.run:1: cannot write " + dir.path("file/shot.png") + ": Not a directory\n"),
              std::string::npos)
        << run.errors;
}

// A peer that never writes the file a step waits for: the run ends at the
// wait's deadline, with the line that names the step, not at the test's limit.
TEST(ScriptedRun, AWaitForWhatNeverComesFailsTheRunAtItsDeadline)
{
    test::TempDir dir;
    writeFile(dir.path("wait.run"), "at 0 wait 60 state 0\nat 100 wait 1 file never-written\nat 200 quit\n");
    const GameRun run = runGame({"--script", "wait.run"}, dir.root(), "dummy", GAME_EXECUTABLE);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, RUN_FAILED);
    EXPECT_NE(run.errors.find("wait: line 1 held the script 0 ms"), std::string::npos) << "the logo held at once";
    EXPECT_NE(run.errors.find("game: wait.run:2: waited 1 s for file " + dir.path("never-written") +
                              ", which never appeared\n"),
              std::string::npos)
        << run.errors;
}

// Two fingers: the stick pushed right and the jump button, then the stick
// turned down, then both lifted; a picture of each.
const char* const PAD_SCRIPT = "# Two fingers on the on-screen pad.\n"
                               "at 0 pad\n"
                               "at 100 down 0 140 235\n"
                               "at 100 down 1 423 290\n"
                               "at 400 screenshot scripted_pad.png\n"
                               "at 500 move 0 83 300\n"
                               "at 800 screenshot scripted_pad_moved.png\n"
                               "at 900 up 0 83 300\n"
                               "at 900 up 1 423 290\n"
                               "at 1200 screenshot scripted_pad_released.png\n"
                               "at 1300 quit\n";

// The controls of the pad, in the landscape screen, and how far they reach.
struct Control
{
    const char* name;
    int x, y, radius;
};
const Control STICK = {"stick", 83, 235, 45};
const Control JUMP_BUTTON = {"jump", 443, 285, 25};
const Control SHOOT_BUTTON = {"shoot", 380, 250, 25};
const Control WHIP_BUTTON = {"whip", 443, 215, 25};
const Control PAUSE = {"pause", 449, 30, 15};


// Pixels of the control that differ between the two window pictures.
int changedPixels(vuz::video::IImage* a, vuz::video::IImage* b, const Control& control)
{
    int changed = 0;
    for (int dy = -control.radius; dy <= control.radius; ++dy) {
        for (int dx = -control.radius; dx <= control.radius; ++dx) {
            if (dx * dx + dy * dy > control.radius * control.radius)
                continue;
            vuz::s32 x = control.x + dx;
            vuz::s32 y = control.y + dy;
            vuz::core::orientPointBack(vuz::video::EOO_90, 320, 480, x, y);
            const vuz::u32 px = static_cast<vuz::u32>(x);
            const vuz::u32 py = static_cast<vuz::u32>(y);
            if (a->getPixel(px, py).color != b->getPixel(px, py).color)
                ++changed;
        }
    }
    return changed;
}

void expectPadPictures(const std::string& folder, const char* videoDriver)
{
    std::filesystem::create_directories(folder);
    const char* const pictures[] = {"scripted_pad.png", "scripted_pad_moved.png", "scripted_pad_released.png"};
    for (const char* picture : pictures)
        std::filesystem::remove(folder + "/" + picture);
    writeFile(folder + "/scripted_pad.run", PAD_SCRIPT);

    const GameRun run = runGame({"--script", "scripted_pad.run"}, folder, videoDriver);
    ASSERT_EQ(run.status, 0) << run.errors;

    vuz::video::IImage* pressed = loadPicture(folder + "/" + pictures[0]);
    vuz::video::IImage* moved = loadPicture(folder + "/" + pictures[1]);
    vuz::video::IImage* released = loadPicture(folder + "/" + pictures[2]);
    ASSERT_TRUE(pressed && moved && released);
    EXPECT_EQ(pressed->getDimension(), vuz::core::dimension2d<vuz::s32>(320, 480)) << "the portrait window";

    // Only the controls under a finger change, and each change shows.
    const struct
    {
        vuz::video::IImage* other;
        const char* what;
        std::vector<Control> changed;
        std::vector<Control> same;
    } comparisons[] = {
        {released, "pressed and released", {STICK, JUMP_BUTTON}, {SHOOT_BUTTON, WHIP_BUTTON, PAUSE}},
        {moved, "stick turned", {STICK}, {JUMP_BUTTON, SHOOT_BUTTON, WHIP_BUTTON, PAUSE}},
    };
    for (const auto& comparison : comparisons) {
        SCOPED_TRACE(comparison.what);
        for (const Control& control : comparison.changed)
            EXPECT_GT(changedPixels(pressed, comparison.other, control), 100) << control.name;
        for (const Control& control : comparison.same)
            EXPECT_EQ(changedPixels(pressed, comparison.other, control), 0) << control.name;
    }
    pressed->drop();
    moved->drop();
    released->drop();
}

// One line of the level's loading trace.
struct LevelFrame
{
    int frame = 0;
    int interval = 0;
    unsigned limit = 0;
    int nextStep = 0;
    int fadeMode = 0;
    int fadeTime = 0;
    bool playing = false;
};

std::vector<LevelFrame> levelTrace(const std::string& errors)
{
    std::vector<LevelFrame> frames;
    size_t at = 0;
    while ((at = errors.find("level: frame ", at)) != std::string::npos) {
        LevelFrame f;
        const char* line = errors.c_str() + at;
        if (std::sscanf(line, "level: frame %d interval %d limit %u next-step %d fade %d/%d", &f.frame, &f.interval,
                        &f.limit, &f.nextStep, &f.fadeMode, &f.fadeTime) == 6) {
            frames.push_back(f);
        } else if (std::sscanf(line, "level: frame %d playing, limit %u", &f.frame, &f.limit) == 2) {
            f.playing = true;
            frames.push_back(f);
        }
        ++at;
    }
    return frames;
}


const int LOADING_LIMIT = 70;
const int PLAY_LIMIT = 33;
const int LOADING_OVER = -2;
const int FADE_IN = 1;

// The first level started by name: thirteen steps one per frame at the
// loading limit, the fade-in, the tutorial until a tap, then play at the
// normal limit; pictures of the tutorial and of the loaded level. Paced as a
// player's game is, so the frames' measured times show the limits kept.
TEST(ScriptedRun, LevelZeroLoadsStepByStepAndWaitsForATap)
{
    const std::string folder = test::TempDir::outputDir();
    std::filesystem::create_directories(folder);
    for (const char* picture : {"level0_tutorial.png", "level0_loaded.png"})
        std::filesystem::remove(folder + "/" + picture);
    const GameRun run = runLevelZero("level0.run", "at 1200 screenshot level0_tutorial.png\n"
                                                   "at 1300 down 0 240 160\n"
                                                   "at 1400 up 0 240 160\n"
                                                   "at 3600 screenshot level0_loaded.png\n"
                                                   "at 3700 quit\n",
                                     Pacing::Paced);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<LevelFrame> frames = levelTrace(run.errors);
    ASSERT_GE(frames.size(), 16u) << run.errors;
    for (int step = 1; step <= 13; ++step) {
        const LevelFrame& f = frames[static_cast<size_t>(step - 1)];
        EXPECT_EQ(f.nextStep, step) << "frame " << f.frame;
        EXPECT_EQ(f.limit, static_cast<unsigned>(LOADING_LIMIT)) << "frame " << f.frame;
        if (step > 1) {
            EXPECT_GE(f.interval, LOADING_LIMIT) << "frame " << f.frame;
        }
        EXPECT_NE(f.fadeMode, FADE_IN) << "frame " << f.frame;
    }
    const LevelFrame& loaded = frames[13];
    EXPECT_EQ(loaded.nextStep, LOADING_OVER);
    EXPECT_EQ(loaded.fadeMode, FADE_IN);
    EXPECT_EQ(loaded.fadeTime, 1500);
    // The tutorial holds the level at the loading limit until the tap.
    size_t i = 14;
    for (; i < frames.size() && !frames[i].playing; ++i) {
        EXPECT_EQ(frames[i].nextStep, LOADING_OVER);
        EXPECT_EQ(frames[i].limit, static_cast<unsigned>(LOADING_LIMIT));
    }
    EXPECT_GT(i, 20u) << "the tutorial waited for the tap";
    ASSERT_LT(i, frames.size()) << run.errors;
    EXPECT_EQ(frames[i].limit, static_cast<unsigned>(PLAY_LIMIT));
    for (const char* picture : {"level0_tutorial.png", "level0_loaded.png"})
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + picture)) << picture;

    // The hero starts 300 px from the level's left edge, nearer than half a
    // view: the camera stops at the edge, so the screen's left strip shows the
    // level, not the black beyond it (a dark outline in the art may touch it).
    vuz::video::IImage* loadedPicture = loadPicture(folder + "/level0_loaded.png");
    ASSERT_NE(loadedPicture, nullptr);
    const int STRIP = 20;
    int black = 0;
    for (vuz::s32 logicalX = 0; logicalX < STRIP; ++logicalX) {
        for (vuz::s32 logicalY = 0; logicalY < 320; ++logicalY) {
            vuz::s32 x = logicalX;
            vuz::s32 y = logicalY;
            vuz::core::orientPointBack(vuz::video::EOO_90, 320, 480, x, y);
            const vuz::video::SColor c =
                loadedPicture->getPixel(static_cast<vuz::u32>(x), static_cast<vuz::u32>(y));
            if (c.getRed() + c.getGreen() + c.getBlue() == 0)
                ++black;
        }
    }
    // The level draws its on-screen pad over the play field: the jump
    // button's green shows at its place.
    vuz::s32 jumpX = JUMP_BUTTON.x;
    vuz::s32 jumpY = JUMP_BUTTON.y;
    vuz::core::orientPointBack(vuz::video::EOO_90, 320, 480, jumpX, jumpY);
    const vuz::video::SColor jump = loadedPicture->getPixel(static_cast<vuz::u32>(jumpX), static_cast<vuz::u32>(jumpY));
    EXPECT_GT(jump.getGreen(), jump.getRed() + 40);
    EXPECT_GT(jump.getGreen(), jump.getBlue() + 40);
    loadedPicture->drop();
    EXPECT_LT(black, STRIP * 320 / 20) << "black pixels in the screen's left strip";
}

// Every frame of play in the first level runs the frame's steps in order and
// draws the far background, then the six background groups with the actors
// after the fifth; the first frame's view stops at the level's left edge and
// shows the hero where he starts.
TEST(ScriptedRun, LevelZeroPlaysItsStepsInOrderAndDrawsItsGroupsAroundTheActors)
{
    const GameRun run = runLevelZero("level0_frame.run", "at 1300 down 0 240 160\n"
                                                         "at 1400 up 0 240 160\n"
                                                         "at 2500 quit\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<PlayFrame> frames = playTrace(run.errors);
    ASSERT_GE(frames.size(), 10u) << run.errors;

    const std::vector<std::string> update = {"end-loading", "level-time",    "hero-checks",  "pickups",
                                             "pad",         "huds",          "effects",      "pause-key",
                                             "activation",  "actor-updates", "deactivation", "triggers",
                                             "physics",     "line-physics",  "camera",       "background",
                                             "text-effect"};
    const std::vector<std::string> draw = {"far-background", "layer 0", "layer 1", "layer 2", "layer 3",
                                           "layer 4", "actors", "effects", "pickups", "layer 5 last",
                                           "huds", "text-effect", "pad"};
    for (const PlayFrame& f : frames) {
        EXPECT_EQ(f.update, update) << "frame " << f.frame;
        EXPECT_EQ(f.draw, draw) << "frame " << f.frame;
    }
    // Frames follow one another without a gap from the first frame of play.
    EXPECT_EQ(frames.back().frame - frames.front().frame + 1, static_cast<int>(frames.size()));

    const PlayFrame& first = frames.front();
    const float SPAWN_X = 300.0f, SPAWN_Y = 580.0f;
    EXPECT_EQ(first.cameraX, 540.0f);
    EXPECT_EQ(first.cameraX - first.viewWidth / 2, 0.0f) << "nothing left of x 0 in view";
    EXPECT_LT(std::abs(first.cameraY - SPAWN_Y), first.viewHeight / 2) << "the hero's start in view";
    EXPECT_LT(std::abs(first.cameraX - SPAWN_X), first.viewWidth / 2) << "the hero's start in view";
}


// The hero in the first level, steered with the pad: it stands, runs left
// into the wall, runs right under the ceiling, jumps (61) and glides (67)
// onto the platform beside the tyre, walks off it onto the tyre, bounces and
// comes to rest on the floor. Pictures of each stay in the tests' output
// folder: hero_stand, hero_wall, hero_floor, hero_jump, hero_glide,
// hero_platform and hero_end.
const char* const HERO_SCRIPT = "at 0 pad\n"
                                "at 1300 down 0 240 160\n"
                                "at 1400 up 0 240 160\n"
                                "at 2000 screenshot hero_stand.png\n"
                                "at 2100 down 0 26 235\n"
                                "at 2800 screenshot hero_wall.png\n"
                                "at 2900 move 0 140 235\n"
                                "at 4500 screenshot hero_floor.png\n"
                                "at 5000 down 1 423 290\n"
                                "at 5150 screenshot hero_jump.png\n"
                                "at 5700 screenshot hero_glide.png\n"
                                "at 6000 up 1 423 290\n"
                                "at 6000 up 0 140 235\n"
                                "at 6500 screenshot hero_platform.png\n"
                                "at 6600 down 0 26 235\n"
                                "at 8600 up 0 26 235\n"
                                "at 9500 screenshot hero_end.png\n"
                                "at 9600 quit\n";

TEST(ScriptedRun, TheHeroRunsJumpsGlidesAndBouncesOnTheFirstLevelsGround)
{
    const GameRun run = runLevelZeroTakingPictures("hero.run", HERO_SCRIPT,
                                                   {"hero_stand.png", "hero_wall.png", "hero_floor.png",
                                                    "hero_jump.png", "hero_glide.png", "hero_platform.png",
                                                    "hero_end.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 200u) << run.errors;

    // The hero's position stands 16 px above the surface it touches: 584 on the
    // floor, 454 on the platform beside the tyre.
    const auto onFloor = [](const HeroFrame& f) { return f.y > 575.0f && f.y < 590.0f; };
    const auto onPlatform = [](const HeroFrame& f) {
        return f.x > 1150.0f && f.x < 1350.0f && f.y > 445.0f && f.y < 460.0f;
    };
    EXPECT_EQ(frames.front().state, 1);
    EXPECT_EQ(frames.front().anim, 4);
    EXPECT_TRUE(onFloor(frames.front())) << frames.front().y;

    bool blockedByTheWall = false, ranOnTheFloor = false, ranAndJumped = false, glided = false;
    bool stoodOnThePlatform = false;
    int sameXRunningLeft = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const HeroFrame& f = frames[i];
        SCOPED_TRACE("frame " + std::to_string(f.frame));
        EXPECT_GE(f.x, 40.0f) << "never through the wall";
        EXPECT_LT(f.y, 590.0f) << "never sunk into the floor";
        if (f.state == 3) {
            EXPECT_EQ(f.anim, 1);
            ranOnTheFloor = ranOnTheFloor || onFloor(f);
            sameXRunningLeft = i > 0 && f.vx < 0.0f && f.x == frames[i - 1].x ? sameXRunningLeft + 1 : 0;
            blockedByTheWall = blockedByTheWall || (sameXRunningLeft >= 5 && f.x < 100.0f);
        }
        ranAndJumped = ranAndJumped || (f.state == 2 && f.anim == 61);
        glided = glided || (f.state == 2 && f.anim == 67 && f.vy == 140.0f);
        stoodOnThePlatform = stoodOnThePlatform || (f.state == 1 && f.anim == 4 && onPlatform(f));
    }
    EXPECT_TRUE(blockedByTheWall);
    EXPECT_TRUE(ranOnTheFloor);
    EXPECT_TRUE(ranAndJumped);
    EXPECT_TRUE(glided);
    EXPECT_TRUE(stoodOnThePlatform);
    EXPECT_EQ(frames.back().state, 1);
    EXPECT_TRUE(onFloor(frames.back())) << frames.back().y;

    const std::vector<std::string> sounds = soundTrace(run.errors);
    const auto count = [&sounds](const char* name) { return std::count(sounds.begin(), sounds.end(), name); };
    EXPECT_GE(count("SFX/RUBRSNP2"), 3) << "landing on the platform, the tyre and the floor";
    EXPECT_GE(count("SFX/BOINK"), 1);
    EXPECT_GE(count("SFX/HELICOPTER"), 1);
    EXPECT_EQ(count("SFX/BONK8"), 0) << "no fall was long enough";
}

// The hero in the first level jumps over the tyre as in the run above, walks
// off the platform's right end and, once on the floor, right onto the spikes:
// they throw it up and back, up-left, at the hurt bounce speed (700 px/s) in
// its knocked animation (10), take HP and leave it blinking; walking into them
// again while it blinks throws it once more but takes no HP. Pictures stay in
// the tests' output folder: hurt_before, hurt_hit and hurt_again.
const char* const HURT_SCRIPT = "at 0 pad\n"
                                "at 1300 down 0 240 160\n"
                                "at 1400 up 0 240 160\n"
                                "at 2100 down 0 26 235\n"
                                "at 2900 move 0 140 235\n"
                                "at 5000 down 1 423 290\n"
                                "at 6000 up 1 423 290\n"
                                "at 6450 up 0 140 235\n"
                                "at 6850 screenshot hurt_before.png\n"
                                "at 6900 down 0 140 235\n"
                                "at 7150 screenshot hurt_hit.png\n"
                                "at 7750 screenshot hurt_again.png\n"
                                "at 9000 quit\n";

TEST(ScriptedRun, TheHeroWalkingOntoTheSpikesIsThrownUpHurtAndBlinks)
{
    const GameRun run =
        runLevelZeroTakingPictures("hurt.run", HURT_SCRIPT, {"hurt_before.png", "hurt_hit.png", "hurt_again.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 150u) << run.errors;

    const int fullHP = frames.front().hp;
    EXPECT_GT(fullHP, 0);
    size_t hit = 0;
    while (hit < frames.size() && frames[hit].state != 13)
        ++hit;
    ASSERT_LT(hit, frames.size()) << "never hurt";
    ASSERT_GT(hit, 0u);
    SCOPED_TRACE("hurt at frame " + std::to_string(frames[hit].frame));
    for (size_t i = 0; i < hit; ++i) {
        EXPECT_EQ(frames[i].hp, fullHP) << "unhurt before, frame " << frames[i].frame;
        EXPECT_EQ(frames[i].blink, 0.0f) << "frame " << frames[i].frame;
    }
    // It stood on the floor beside the spikes and walked in.
    bool besideTheSpikes = false;
    for (size_t i = 0; i < hit; ++i)
        besideTheSpikes = besideTheSpikes || (frames[i].y > 575.0f && frames[i].x > 1350.0f && frames[i].x < 1420.0f);
    EXPECT_TRUE(besideTheSpikes);
    const HeroFrame& before = frames[hit - 1];
    EXPECT_EQ(before.state, 3);
    // Up-left, the way it came, at the bounce speed.
    EXPECT_NEAR(before.vy, -700.0f * std::sqrt(0.5f), 0.1f) << "thrown up and back at the bounce speed";
    EXPECT_NEAR(before.vx, -700.0f * std::sqrt(0.5f), 0.1f);

    const HeroFrame& thrown = frames[hit];
    EXPECT_EQ(thrown.anim, 10);
    EXPECT_GT(thrown.x, 1400.0f) << "at the spikes";
    EXPECT_LT(thrown.x, 1520.0f);
    EXPECT_FLOAT_EQ(thrown.blink, 2.0f) << "blinking from the hit on";
    EXPECT_LT(thrown.y, before.y) << "on its way up";

    // The damage runs off over the next frames while the hero flies up and
    // falls back in its knocked animation.
    size_t falling = hit;
    while (falling < frames.size() && !(frames[falling].vy > 0.0f))
        ++falling;
    ASSERT_LT(falling, frames.size()) << "never came down";
    for (size_t i = hit; i <= falling; ++i)
        EXPECT_EQ(frames[i].anim, 10) << "frame " << frames[i].frame;
    const int hurtHP = frames[falling].hp;
    EXPECT_LT(hurtHP, fullHP);
    EXPECT_GT(hurtHP, 0);
    EXPECT_GT(frames[falling].blink, 0.0f);

    // Thrown up again while blinking, and no HP lost.
    size_t again = falling;
    while (again < frames.size() && !(frames[again].vy < 0.0f))
        ++again;
    ASSERT_LT(again, frames.size()) << "not thrown again";
    EXPECT_LT(frames[again].blink, frames[hit].blink) << "the first spell runs on";
    EXPECT_GT(frames[again].blink, 0.0f);
    EXPECT_EQ(frames[again].hp, hurtHP);

    const std::vector<std::string> sounds = soundTrace(run.errors);
    const bool hurtSound = std::any_of(sounds.begin(), sounds.end(), [](const std::string& name) {
        return name == "SFX/AAOW" || name == "SFX/OUCH1" || name == "SFX/OW1" || name == "SFX/OW5";
    });
    EXPECT_TRUE(hurtSound);
}

// The hero in the first level runs a little out from under the stick and
// holds the shoot button: the gun (35) fires
// with its muzzle flash and spends rounds, and ends (36) when the button is
// let go; then one press of the whip button lashes (19 to 22) with the whip's
// flash. Pictures stay in the tests' output folder: fight_shoot,
// fight_released and fight_whip.
const char* const FIGHT_SCRIPT = "at 0 pad\n"
                                 "at 1300 down 0 240 160\n"
                                 "at 1400 up 0 240 160\n"
                                 "at 1500 down 0 140 235\n"
                                 "at 1900 up 0 140 235\n"
                                 "at 2000 down 1 380 250\n"
                                 "at 2400 screenshot fight_shoot.png\n"
                                 "at 3000 up 1 380 250\n"
                                 "at 3050 screenshot fight_released.png\n"
                                 "at 3500 down 1 443 215\n"
                                 "at 3600 up 1 443 215\n"
                                 "at 3700 screenshot fight_whip.png\n"
                                 "at 4500 quit\n";

TEST(ScriptedRun, TheHeroShootsAndWhipsOnTheFirstLevelsGround)
{
    const GameRun run = runLevelZeroTakingPictures("fight.run", FIGHT_SCRIPT,
                                                   {"fight_shoot.png", "fight_released.png", "fight_whip.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 80u) << run.errors;
    EXPECT_EQ(frames.front().fire, 0);
    EXPECT_EQ(frames.front().whip, 0);

    size_t shooting = 0;
    while (shooting < frames.size() && frames[shooting].anim != 35)
        ++shooting;
    ASSERT_LT(shooting, frames.size()) << "never shot";
    size_t ended = shooting;
    while (ended < frames.size() && frames[ended].anim == 35)
        ++ended;
    ASSERT_LT(ended, frames.size());
    ASSERT_GT(ended - shooting, 10u) << "held for a while";
    for (size_t i = shooting; i < ended; ++i)
        EXPECT_EQ(frames[i].fire, 1) << "muzzle flash, frame " << frames[i].frame;
    EXPECT_LT(frames[ended - 1].rounds, frames[shooting].rounds) << "rounds spent";
    EXPECT_GE(frames[ended - 1].rounds, 0);
    EXPECT_EQ(frames[ended].anim, 36) << "the gun's end, frame " << frames[ended].frame;
    EXPECT_EQ(frames[ended].fire, 0);

    bool lashed = false, cracked = false;
    for (size_t i = ended; i < frames.size(); ++i) {
        const bool lash = frames[i].anim >= 19 && frames[i].anim <= 22;
        lashed = lashed || lash;
        cracked = cracked || (lashed && frames[i].whip == 1);
    }
    EXPECT_TRUE(lashed);
    EXPECT_TRUE(cracked) << "the whip's flash played";
}

// The game copied into dir without one of its data files, then the first
// level started by name: by a script that would quit long after, whose run
// traces the loading frames, or as a player starts it.
GameRun runLevelZeroWithout(test::TempDir& dir, const char* missing, bool scripted)
{
    if (!std::filesystem::exists(dir.path("game"))) {
        const std::filesystem::path gameDir = std::filesystem::path(GAME_EXECUTABLE).parent_path();
        std::filesystem::copy(gameDir / "data", dir.path("data"), std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(GAME_EXECUTABLE, dir.path("game"));
        EXPECT_TRUE(std::filesystem::remove(dir.path(missing))) << missing;
        writeFile(dir.path("late_quit.run"), "at 60000 quit\n");
    }
    std::vector<std::string> arguments = {"--level", "newScrapvale"};
    if (scripted)
        arguments.insert(arguments.end(), {"--script", "late_quit.run"});
    return runGame(arguments, dir.root(), "dummy", dir.path("game").c_str());
}

// Without its trigger file the first level stops at step 4 with the
// resource error, and the program ends by itself with a failure naming it.
// A player's run says only that, without a line per loading frame.
TEST(ScriptedRun, LevelZeroWithoutItsTriggerFileEndsAtStepFour)
{
    test::TempDir dir;
    const GameRun run = runLevelZeroWithout(dir, "data/level/scrapvale/triggers.xml", true);
    EXPECT_EQ(run.status, 3) << run.errors;
    EXPECT_NE(run.errors.find("\ngame: data/level/scrapvale/triggers.xml: missing\n"), std::string::npos) << run.errors;
    const std::vector<LevelFrame> frames = levelTrace(run.errors);
    ASSERT_GE(frames.size(), 5u) << run.errors;
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].nextStep, std::min<int>(static_cast<int>(i) + 1, 5)) << "frame " << frames[i].frame;
    EXPECT_LE(frames.size(), 6u) << "the program ended after the failed step";

    const GameRun played = runLevelZeroWithout(dir, "data/level/scrapvale/triggers.xml", false);
    EXPECT_EQ(played.status, 3) << played.errors;
    EXPECT_EQ(played.errors, "game: data/level/scrapvale/triggers.xml: missing\n");
}

// With the dog's sprite gone from the data, the first level stops at step 5
// with the resource error and a line naming the dog, and the program ends by
// itself with a failure naming the sprite; no level without its dogs is played.
TEST(ScriptedRun, LevelZeroWithoutItsDogsSpriteEndsAtStepFiveNamingTheDog)
{
    test::TempDir dir;
    const GameRun run = runLevelZeroWithout(dir, "data/2d/lv_scrapvale/dog.bsprite", true);
    EXPECT_EQ(run.status, 3) << run.errors;
    EXPECT_NE(run.errors.find("\ngame: data/2d/lv_scrapvale/dog.bsprite: missing\n"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("data/level/scrapvale/actors.bin: actor not loaded: record "), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find(", CLASS_ID 13, sprite data/2d/lv_scrapvale/dog.bsprite\n"), std::string::npos)
        << run.errors;
    const std::vector<LevelFrame> frames = levelTrace(run.errors);
    ASSERT_GE(frames.size(), 6u) << run.errors;
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].nextStep, std::min<int>(static_cast<int>(i) + 1, 6)) << "frame " << frames[i].frame;
        EXPECT_FALSE(frames[i].playing) << "frame " << frames[i].frame;
    }
    EXPECT_LE(frames.size(), 7u) << "the program ended after the failed step";
}

TEST(ScriptedRun, TwoFingersShowOnThePadHeadless)
{
    expectPadPictures(test::TempDir::outputDir() + "/headless", "dummy");
}

// Run under a virtual X server by ctest: build/tests/output/scripted_pad.png.
TEST(ScriptedRun, TwoFingersShowOnThePadInAWindow)
{
    VUZ_REQUIRE_DISPLAY();
    expectPadPictures(test::TempDir::outputDir(), "x11");
}

} // namespace
