// The real game in the bungee canyon, with the pad: the hero falls beside
// the opponent with the HUD showing his rope and its slime, steers and
// dashes into it again and again, each touch throwing both apart and
// spraying drops, until the fifth touch in quick succession sets the
// opponent spinning; the hero swings against the left wall and is thrown
// back; two touches at the bottom of a fall knock the opponent into the
// right wall, its rope snaps and it falls into the water, which wins the
// round; in the second round the water monster rises under the hero
// resting at the bottom of his rope and bites him in two. The game runs in
// a copy whose opponent has one hit point, so that one wall snaps its rope.
// A picture of each stays in the tests' output folder to be looked at.

#include "PictureChecks.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace test;

// The hero's rope phases and the opponent's, as the trace gives them.
const int PHASE_DONE = -1;
const int PHASE_BOTTOM = 7;
const int PHASE_SNAPPED = 8;
const int HERO_ANIM_WALL = 9;
const int HERO_ANIM_FRONT_HALF = 10;
const int OPPONENT_ANIM_SNAP = 27;
const int OPPONENT_ANIM_SNAPPED_FALL = 28;

const float WALL_LEFT_X = 400.0f;
const float WATER_Y = 9100.0f;

// One line of the bungee trace: the hero on his rope, the opponent and the
// water monster after a frame of play.
struct BungeeFrame
{
    int frame = 0;
    int round = -1;
    unsigned time = 0;
    int phase = 0, anim = -1;
    float x = 0, y = 0, vx = 0, vy = 0;
    int damage = 0, cut = 0, lives = 0, removed = 0;
    int opponentPhase = 0, opponentAnim = -1;
    float opponentX = 0, opponentY = 0;
    int opponentHp = 0, spin = 0, drops = 0;
    int mouthAnim = -1;
    float mouthX = 0;
};

std::vector<BungeeFrame> bungeeTrace(const std::string& errors)
{
    std::vector<BungeeFrame> frames;
    size_t at = 0;
    while ((at = errors.find("bungee: frame ", at)) != std::string::npos) {
        BungeeFrame f;
        int active = 0, aframe = 0;
        float mouthY = 0;
        if (std::sscanf(errors.c_str() + at,
                        "bungee: frame %d round %d time %u hero phase %d anim %d at %f %f v %f %f damage %d cut %d "
                        "lives %d removed %d; opponent phase %d anim %d at %f %f hp %d spin %d drops %d active %d; "
                        "mouth anim %d aframe %d at %f %f",
                        &f.frame, &f.round, &f.time, &f.phase, &f.anim, &f.x, &f.y, &f.vx, &f.vy, &f.damage, &f.cut,
                        &f.lives, &f.removed, &f.opponentPhase, &f.opponentAnim, &f.opponentX, &f.opponentY,
                        &f.opponentHp, &f.spin, &f.drops, &active, &f.mouthAnim, &aframe, &f.mouthX, &mouthY)
            == 25)
            frames.push_back(f);
        ++at;
    }
    return frames;
}

const BungeeFrame* bungeeFrameAt(const std::vector<BungeeFrame>& frames, unsigned time)
{
    for (const BungeeFrame& f : frames)
        if (f.time >= time)
            return &f;
    return nullptr;
}

using pad::TAP;
using pad::LEFT;
using pad::RIGHT;
const char* const DASH = "1 423 290";

struct Hold
{
    unsigned from, to;
    const char* button;
};

// The hero's steering: touches of the opponent in round one, one every
// second or so, from the dash at 2.5 s to the spin at 7.7 s; a swing into
// the left wall at 11.9 s; the opponent caught twice during the next fall
// and knocked into the right wall as both reach the bottom at 22.7 s. The
// second round is played without a finger: the hero rides his rope down
// until the water monster bites him.
const Hold HOLDS[] = {
    {1300, 1400, TAP},     {2400, 2500, RIGHT},   {2501, 3302, DASH},    {3303, 3503, LEFT},    {3504, 4508, RIGHT},
    {5010, 5310, RIGHT},   {5311, 5811, DASH},    {5812, 5912, RIGHT},   {5913, 6413, DASH},    {6414, 6714, RIGHT},
    {6715, 7216, DASH},    {7217, 7818, RIGHT},   {8000, 8500, LEFT},    {8501, 8801, RIGHT},   {9303, 9904, LEFT},
    {10307, 10507, LEFT},  {10508, 11308, RIGHT}, {11309, 12109, LEFT},  {12110, 12910, DASH},  {12911, 13312, RIGHT},
    {13313, 13613, DASH},  {13614, 14414, LEFT},  {14415, 14715, RIGHT}, {14716, 15016, LEFT},  {15719, 16519, LEFT},
    {20900, 21500, RIGHT}, {21600, 22600, RIGHT},
};

struct Shot
{
    unsigned time;
    const char* name;
};

const Shot BESIDE = {2000, "bungee_beside.png"};
const Shot TOUCH = {2750, "bungee_touch.png"};
const Shot SPIN = {7770, "bungee_spin.png"};
const Shot WALL = {11928, "bungee_wall.png"};
const Shot SNAPPED = {22850, "bungee_snapped.png"};
const Shot IN_WATER = {23049, "bungee_in_water.png"};
const Shot BITTEN = {37140, "bungee_bitten.png"};
const Shot SHOTS[] = {BESIDE, TOUCH, SPIN, WALL, SNAPPED, IN_WATER, BITTEN};
const unsigned QUIT_AT = 37400;

std::string bungeeScript(const std::string& out)
{
    RunScript s;
    s.at(0, "pad");
    for (const Hold& h : HOLDS)
        s.press(h.from, h.to, h.button);
    for (const Shot& shot : SHOTS)
        s.at(shot.time, "screenshot " + out + "/" + shot.name);
    s.at(QUIT_AT, "quit");
    return s.text();
}

bool isPink(const vuz::video::SColor& c) { return c.getRed() > 180 && c.getGreen() < 170 && c.getBlue() > 100; }
bool isSlimeGreen(const vuz::video::SColor& c)
{
    return c.getGreen() > 90 && c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 40;
}
bool isWater(const vuz::video::SColor& c) { return c.getBlue() > c.getRed() + 25 && c.getBlue() >= c.getGreen(); }

TEST(ScriptedRun, TheBungeeHeroSpinsTheOpponentHitsAWallSnapsItsRopeAndIsBittenInTwoInTheSecondRound)
{
    TempDir dir;
    stageGameWithTuning(dir, {{"SNOT = [0-9]+", "SNOT = 1"}});
    const std::string out = TempDir::outputDir();
    std::filesystem::create_directories(out);
    for (const Shot& shot : SHOTS)
        std::filesystem::remove(out + "/" + shot.name);
    dir.write("bungee.run", bungeeScript(out));
    const GameRun run = runGame({"--level", "bungee_01", "--script", "bungee.run"}, dir.root(), "dummy",
                                dir.path("game").c_str());
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const std::vector<BungeeFrame> frames = bungeeTrace(run.errors);
    const std::vector<PlayFrame> views = playTrace(run.errors);
    ASSERT_GE(frames.size(), 1000u) << run.errors.substr(0, 4000);
    const auto viewAt = [&](const Shot& shot) -> const PlayFrame* {
        const BungeeFrame* f = bungeeFrameAt(frames, shot.time);
        if (!f)
            return nullptr;
        const auto v = std::find_if(views.begin(), views.end(), [f](const PlayFrame& p) { return p.frame == f->frame; });
        return v == views.end() ? nullptr : &*v;
    };
    const auto frameOf = [&](const Shot& shot) {
        const BungeeFrame* f = bungeeFrameAt(frames, shot.time);
        EXPECT_TRUE(f) << shot.name;
        return f ? *f : BungeeFrame();
    };

    // Beside each other on their ropes, falling, with the HUD: the rope's
    // gauge at the top left and the opponent's beside it.
    {
        const BungeeFrame f = frameOf(BESIDE);
        EXPECT_EQ(f.round, 0);
        EXPECT_GT(f.vy, 0.0f);
        EXPECT_LT(f.opponentX - f.x, 400.0f);
        EXPECT_GT(f.opponentX - f.x, 100.0f);
        Picture shot = load(BESIDE.name);
        const PlayFrame* view = viewAt(BESIDE);
        ASSERT_TRUE(shot && view);
        EXPECT_GT(pixelsOver(shot.get(), *view, f.x - 30, f.y - 40, f.x + 30, f.y + 40, isPink), 100) << "the hero";
        EXPECT_GT(pixelsOver(shot.get(), *view, f.opponentX - 60, f.opponentY - 80, f.opponentX + 60,
                             f.opponentY + 80, isSlimeGreen),
                  400)
            << "the opponent";
        EXPECT_GT(countIn(shot.get(), 60, 10, 70, 20, [](const PicturePixel& p) { return p.g > 150 && p.r < 150; }), 50)
            << "the rope's gauge";
    }

    // The first touch throws them apart and sprays the opponent's drops.
    const auto touch =
        std::find_if(frames.begin(), frames.end(), [](const BungeeFrame& f) { return f.drops > 0; });
    ASSERT_NE(touch, frames.end()) << "the hero never touched the opponent";
    EXPECT_LT(touch->vx, 0.0f);
    EXPECT_LE(touch->time, TOUCH.time);
    {
        const BungeeFrame f = frameOf(TOUCH);
        EXPECT_GT(f.opponentX - f.x, 150.0f) << "thrown apart";
        Picture shot = load(TOUCH.name);
        const PlayFrame* view = viewAt(TOUCH);
        ASSERT_TRUE(shot && view);
        // Drops fly around the two, apart from the opponent's body.
        EXPECT_GT(pixelsOver(shot.get(), *view, f.x - 80, f.y - 160, f.opponentX - 70, f.y + 60, isSlimeGreen), 10)
            << "sprayed drops";
    }

    // The fifth touch in quick succession sets it spinning.
    const auto spin = std::find_if(frames.begin(), frames.end(), [](const BungeeFrame& f) { return f.spin == 1; });
    ASSERT_NE(spin, frames.end()) << "the opponent never spun";
    EXPECT_EQ(spin->round, 0);
    {
        const BungeeFrame f = frameOf(SPIN);
        EXPECT_EQ(f.spin, 1);
        Picture shot = load(SPIN.name);
        const PlayFrame* view = viewAt(SPIN);
        ASSERT_TRUE(shot && view);
        EXPECT_GT(pixelsOver(shot.get(), *view, f.opponentX - 60, f.opponentY - 80, f.opponentX + 60,
                             f.opponentY + 80, isSlimeGreen),
                  400)
            << "the spinning opponent";
    }

    // Against the left wall: thrown back, its rope damaged.
    {
        const BungeeFrame f = frameOf(WALL);
        EXPECT_EQ(f.anim, HERO_ANIM_WALL);
        EXPECT_GT(f.vx, 0.0f);
        EXPECT_LT(f.x, WALL_LEFT_X + 60.0f);
        EXPECT_GE(f.damage, 1);
        Picture shot = load(WALL.name);
        const PlayFrame* view = viewAt(WALL);
        ASSERT_TRUE(shot && view);
        EXPECT_GT(pixelsOver(shot.get(), *view, f.x - 30, f.y - 40, f.x + 30, f.y + 40, isPink), 100) << "the hero";
    }

    // The wall snaps the opponent's rope while the hero rests at the bottom;
    // it falls into the water, and the round is won.
    const auto snap = std::find_if(frames.begin(), frames.end(),
                                   [](const BungeeFrame& f) { return f.opponentPhase == PHASE_SNAPPED; });
    ASSERT_NE(snap, frames.end()) << "the opponent's rope never snapped";
    EXPECT_EQ(snap->opponentHp, 0);
    EXPECT_EQ(snap->round, 0);
    {
        const BungeeFrame f = frameOf(SNAPPED);
        EXPECT_EQ(f.phase, PHASE_BOTTOM);
        EXPECT_TRUE(f.opponentAnim == OPPONENT_ANIM_SNAP || f.opponentAnim == OPPONENT_ANIM_SNAPPED_FALL);
        Picture shot = load(SNAPPED.name);
        const PlayFrame* view = viewAt(SNAPPED);
        ASSERT_TRUE(shot && view);
        EXPECT_GT(pixelsOver(shot.get(), *view, f.opponentX - 60, f.opponentY - 80, f.opponentX + 60,
                             f.opponentY + 80, isSlimeGreen),
                  300)
            << "the falling opponent";
        EXPECT_GT(pixelsOver(shot.get(), *view, view->cameraX - 500, WATER_Y + 10, view->cameraX + 500, WATER_Y + 60,
                             isWater),
                  1000)
            << "the water below";
    }
    {
        const BungeeFrame f = frameOf(IN_WATER);
        EXPECT_EQ(f.opponentPhase, PHASE_DONE);
        EXPECT_GE(f.opponentY, 9120.0f);
    }
    const auto secondRound =
        std::find_if(frames.begin(), frames.end(), [](const BungeeFrame& f) { return f.round == 1; });
    ASSERT_NE(secondRound, frames.end()) << "the round was never won";
    EXPECT_GT(secondRound->time, snap->time + 1000);
    // The level then restarts the round: the hero back under the bridge on a
    // new rope, no life lost.
    const auto restart = std::find_if(secondRound, frames.end(), [](const BungeeFrame& f) { return f.y < 400.0f; });
    ASSERT_NE(restart, frames.end()) << "the round never restarted";
    EXPECT_LE(restart->frame, secondRound->frame + 2);
    EXPECT_EQ(restart->x, 800.0f);
    EXPECT_EQ(restart->damage, 0) << "a new rope";
    EXPECT_EQ(restart->lives, snap->lives) << "a won round costs no life";

    // In the second round the water monster bites the resting hero in two.
    const auto bite = std::find_if(frames.begin(), frames.end(), [](const BungeeFrame& f) { return f.cut == 1; });
    ASSERT_NE(bite, frames.end()) << "the hero was never bitten";
    EXPECT_EQ(bite->round, 1);
    EXPECT_GT(bite->y, 8700.0f);
    EXPECT_FALSE(soundFrames(run.errors, "SFX/BONEBITE").empty());
    {
        const BungeeFrame f = frameOf(BITTEN);
        EXPECT_EQ(f.anim, HERO_ANIM_FRONT_HALF);
        EXPECT_EQ(f.cut, 1);
        Picture shot = load(BITTEN.name);
        const PlayFrame* view = viewAt(BITTEN);
        ASSERT_TRUE(shot && view);
        EXPECT_GT(pixelsOver(shot.get(), *view, f.x - 40, f.y - 60, f.x + 40, f.y + 40, isPink), 60) << "the hero";
        EXPECT_GT(pixelsOver(shot.get(), *view, f.mouthX - 150, f.y - 150, f.mouthX + 150, WATER_Y, [](const vuz::video::SColor& c) {
                      return c.getGreen() > c.getRed() + 30 && c.getGreen() > 60 && c.getBlue() < c.getGreen();
                  }),
                  800)
            << "the water monster risen out of the water";
    }
}

} // namespace
