// The real game with the first level's pickups: the row over the floor at
// the start, a life and bullets taken by a jump with the HUD counting them,
// two lashes into the treasure box throwing pickups that rest on the floor
// and vanish five seconds later, and spent cartridges from the gun. Pictures
// stay in the tests' output folder to be looked at.

#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace test;

const int PICKUPS_IN_THE_ROW = 9;
// Of the row, the star, the camera root and the electric kind are never
// taken; a jump from the start takes the life and the bullets.
const int ROW_AFTER_THE_JUMP = PICKUPS_IN_THE_ROW - 2;
// The floor before and under the treasure box (x 600 to 660), where the
// pickups it throws rest, and the sky above it.
const WorldBlock UNDER_THE_BOX = {563.0f, 536.0f, 653.0f, 603.0f};
const WorldBlock SKY_ABOVE_THE_BOX = {563.0f, 329.0f, 653.0f, 396.0f};

const char* const PICKUP_SCRIPT = "at 0 pad\n"
                                  "at 1300 down 0 240 160\n"
                                  "at 1400 up 0 240 160\n"
                                  "at 1500 screenshot pickups_row.png\n"
                                  "at 1600 down 0 140 235\n"
                                  "at 1700 down 1 423 290\n"
                                  "at 1800 up 1 423 290\n"
                                  "at 2000 up 0 140 235\n"
                                  "at 2400 screenshot pickups_taken.png\n"
                                  "at 2800 down 1 443 215\n"
                                  "at 2900 up 1 443 215\n"
                                  "at 3400 down 1 443 215\n"
                                  "at 3500 up 1 443 215\n"
                                  "at 4300 screenshot pickups_thrown.png\n"
                                  "at 8900 screenshot pickups_gone.png\n"
                                  "at 9000 down 1 380 250\n"
                                  "at 9600 screenshot pickups_shells.png\n"
                                  "at 10400 up 1 380 250\n"
                                  "at 10600 quit\n";

TEST(ScriptedRun, ThePickupsAreTakenTheTreasureBoxThrowsMoreAndTheGunSpendsCartridges)
{
    const GameRun run = runLevelZeroTakingPictures(
        "pickups.run", PICKUP_SCRIPT,
        {"pickups_row.png", "pickups_taken.png", "pickups_thrown.png", "pickups_gone.png", "pickups_shells.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 250u) << run.errors;
    const HeroFrame& first = frames.front();
    EXPECT_EQ(first.pickups, PICKUPS_IN_THE_ROW);
    EXPECT_EQ(first.thrown, 0);

    // The jump takes the life and the bullets: one more life, and the gun
    // refills above its full count, as the HUD then shows.
    const HeroFrame* row = frameAt(frames, 1500);
    const HeroFrame* taken = frameAt(frames, 2400);
    ASSERT_TRUE(row && taken);
    EXPECT_EQ(row->lives, 9);
    EXPECT_EQ(taken->lives, 10);
    EXPECT_GT(taken->rounds, row->rounds);
    EXPECT_EQ(taken->pickups, ROW_AFTER_THE_JUMP);
    const std::vector<std::string> sounds = soundTrace(run.errors);
    const auto count = [&sounds](const char* name) { return std::count(sounds.begin(), sounds.end(), name); };
    EXPECT_EQ(count("SFX/DOGGIE"), 1) << "the life";
    EXPECT_EQ(count("SFX/YIPPEE2"), 1) << "the bullets";

    // Each of the two lashes throws one pickup; they rest on the floor,
    // untaken, and are gone five seconds after they were thrown.
    const auto throwFrame = [&frames](int thrown) {
        return std::find_if(frames.begin(), frames.end(), [thrown](const HeroFrame& f) { return f.thrown == thrown; });
    };
    const auto firstThrown = throwFrame(1);
    const auto secondThrown = throwFrame(2);
    ASSERT_NE(firstThrown, frames.end());
    ASSERT_NE(secondThrown, frames.end()) << "one pickup a lash";
    EXPECT_EQ(count("SFX/WHIP2"), 2);
    EXPECT_EQ(frameAt(frames, 4300)->thrown, 2) << "both rest in the picture";
    const auto gone = std::find_if(secondThrown, frames.end(), [](const HeroFrame& f) { return f.thrown == 0; });
    ASSERT_NE(gone, frames.end()) << "never vanished";
    EXPECT_GE(gone->time - secondThrown->time, 4900u);
    EXPECT_LE(gone->time - secondThrown->time, 5100u);
    EXPECT_EQ(frameAt(frames, 8900)->thrown, 0);
    for (const HeroFrame& f : frames)
        EXPECT_LE(f.thrown, 2) << "frame " << f.frame;

    // Shooting throws a spent cartridge now and then.
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                            [](const HeroFrame& f) { return f.time > 9000 && f.shells > 0; }))
        << "no cartridge in a second and a half of shooting";
    EXPECT_LT(frames.back().rounds, frameAt(frames, 8900)->rounds) << "rounds spent";
    for (const HeroFrame& f : frames)
        EXPECT_LE(f.shells, 7);

    // The thrown pickups show on the floor under the box in their picture
    // and not in the next, taken from the same view; the sky above them is
    // the same in both.
    const std::vector<PlayFrame> views = playTrace(run.errors);
    const auto viewAt = [&](unsigned time) -> const PlayFrame* {
        const HeroFrame* f = frameAt(frames, time);
        const auto v = std::find_if(views.begin(), views.end(),
                                    [f](const PlayFrame& p) { return f && p.frame == f->frame; });
        return v == views.end() ? nullptr : &*v;
    };
    const PlayFrame* thrownView = viewAt(4300);
    const PlayFrame* goneView = viewAt(8900);
    ASSERT_TRUE(thrownView && goneView);
    ASSERT_EQ(thrownView->cameraX, goneView->cameraX);
    ASSERT_EQ(thrownView->cameraY, goneView->cameraY);
    vuz::video::IImage* thrown = loadOutputPicture("pickups_thrown.png");
    vuz::video::IImage* empty = loadOutputPicture("pickups_gone.png");
    ASSERT_TRUE(thrown && empty);
    EXPECT_GT(differingPixelsOver(thrown, empty, *thrownView, UNDER_THE_BOX), 50) << "on the floor under the box";
    EXPECT_EQ(differingPixelsOver(thrown, empty, *thrownView, SKY_ABOVE_THE_BOX), 0) << "the sky above";
    thrown->drop();
    empty->drop();
}

} // namespace
