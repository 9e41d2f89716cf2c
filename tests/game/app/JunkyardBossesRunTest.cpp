// The real game on the junkyard's bosses' floor, the game staged with the hero
// starting there, with the pad. The hero empties his gun, and the garbage truck
// that comes as he walks in drops the gun pickup beside itself; four lashes
// take the truck through its phases: the man stamps and junk falls from above,
// the truck jumps and throws, drives, and is wrecked in a string of explosions,
// which lets the view go on. In the junk pile's arena the hero lashes the box
// the magnet brings onto the spring, which throws it up into the pile: the pile
// flinches and spits a burst of fish; the second box brings it down, it flees
// with explosions, the hero shouts, takes off and is gone, and the level ends
// into the next level of the table. Pictures stay in the tests' output folder
// to be looked at.

#include "PictureChecks.h"
#include "JunkyardRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace test;

const int GUN_PICKUP_ROUNDS = 250;
const int EXIT_START_ANIM = 100;
const int EXIT_FLIGHT_ANIM = 101;
// The truck waits at x 15300 on the floor at y 1790, its cab's front at
// x 15196; the locker holds the view's right edge at x 15720 until the truck
// is wrecked.
const float JB_FLOOR_Y = 1790.0f;
const float TRUCK_X = 15300.0f;
const float TRUCK_FRONT = 15196.0f;
const float JB_LOCKED_RIGHT = 15720.0f;
// The pile's spring: the box is held on its top at x 17760 to 17840 from
// y 1620 to 1700 before it is thrown up; the pile rests around x 17800 from
// y 1420 to 1620.
const float SPRING_BOX_LEFT = 17760.0f;
const float SPRING_BOX_TOP = 1620.0f;
const float PILE_LEFT = 17650.0f;
const float PILE_TOP = 1420.0f;
const float PILE_BOTTOM = 1620.0f;


bool isTruckGreen(const vuz::video::SColor& c)
{
    return c.getGreen() > c.getRed() + 30 && c.getGreen() > c.getBlue() + 30;
}

// The cardboard of the dropped junk and of the pile's box: darker than the sky.
bool isCardboard(const vuz::video::SColor& c)
{
    const unsigned r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    return r >= 120 && r <= 215 && g >= 80 && g <= 165 && b < 100 && r > g && g > b;
}

bool isBrass(const vuz::video::SColor& c)
{
    return c.getRed() > 200 && c.getGreen() > 150 && c.getBlue() < 110;
}

// The pile's eyes and refrigerator; the sky is never as blue.
bool isPileWhite(const vuz::video::SColor& c)
{
    return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 210;
}

bool isFishBlue(const vuz::video::SColor& c)
{
    return c.getBlue() > c.getRed() + 50 && c.getBlue() > 100;
}

TEST(ScriptedRun, TheJunkyardsBossesAreBeatenAndTheLevelEndsIntoTheNext)
{
    TempDir dir;
    stageJunkyardAt(dir, BOSSES_STRETCH, SHORT_BOSS_FIGHT);
    const std::string out = TempDir::outputDir();
    const std::vector<std::string> pictures = {"jb_pickup.png", "jb_stamp.png",  "jb_drive.png",
                                               "jb_wreck.png",  "jb_fish.png",   "jb_flight.png",
                                               "end_exit.png",  "end_flight.png"};
    const GameRun run = runJunkyardStretch(dir, "bosses.run", bossesScript(), pictures);
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    const std::vector<PlayFrame> views = playTrace(run.errors);
    ASSERT_GE(frames.size(), 1200u) << run.errors.substr(0, 4000);
    const auto viewAt = [&](unsigned time) -> const PlayFrame* {
        const HeroFrame* f = frameAt(frames, time);
        if (!f)
            return nullptr;
        const auto v = std::find_if(views.begin(), views.end(), [f](const PlayFrame& p) { return p.frame == f->frame; });
        return v == views.end() ? nullptr : &*v;
    };
    const auto heroAt = [&](unsigned time) { return frameAt(frames, time); };
    for (unsigned t : {PICKUP_AT, STAMP_AT, DRIVE_AT, WRECK_AT, FISH_AT, FLIGHT_AT})
        ASSERT_TRUE(heroAt(t) && viewAt(t)) << "no frame at " << t;

    // The sounds in the order of the fight.
    const std::vector<int> lashes = soundFrames(run.errors, "SFX/WHIP2");
    const std::vector<int> landings = soundFrames(run.errors, "SFX/HONKHIT");
    const std::vector<int> throws = soundFrames(run.errors, "SFX/SCOOTER2");
    const std::vector<int> crashes = soundFrames(run.errors, "SFX/CRASH2");
    const std::vector<int> taken = soundFrames(run.errors, "SFX/YIPPEE2");
    const std::vector<int> springs = soundFrames(run.errors, "SFX/WORMHOP");
    const std::vector<int> flinches = soundFrames(run.errors, "SFX/FAT1");
    const std::vector<int> spits = soundFrames(run.errors, "SFX/PUKE5");
    const std::vector<int> shouts = soundFrames(run.errors, "SFX/YEEHAW1");
    // Four for the truck (and a fifth that may meet thrown junk), and those
    // that knock each of the two boxes onto the spring.
    ASSERT_GE(lashes.size(), static_cast<size_t>(4 + 2 * LASHES_TO_THE_SPRING));
    ASSERT_FALSE(landings.empty());
    ASSERT_FALSE(throws.empty());
    ASSERT_FALSE(crashes.empty());
    ASSERT_EQ(taken.size(), 1u) << "the gun pickup";
    ASSERT_EQ(springs.size(), 2u) << "one box on the spring in each round";
    ASSERT_EQ(flinches.size(), 2u) << "two smashes";
    ASSERT_EQ(shouts.size(), 1u) << "the hero's exit";
    EXPECT_GT(landings.front(), lashes.front()) << "junk drops once the first lash made the man stamp";
    EXPECT_GT(throws.front(), landings.front()) << "the truck throws once it has jumped";
    // The wreck's explosions every 300 ms, then the pile's every 150 ms
    // after the second smash.
    const auto pileCrash = std::find_if(crashes.begin(), crashes.end(), [&](int f) { return f > flinches.back(); });
    const std::vector<int> truckCrashes(crashes.begin(), pileCrash);
    const std::vector<int> pileCrashes(pileCrash, crashes.end());
    ASSERT_GE(truckCrashes.size(), 4u);
    EXPECT_GT(truckCrashes.front(), throws.front());
    for (size_t i = 1; i < truckCrashes.size(); ++i)
        EXPECT_NEAR(truckCrashes[i] - truckCrashes[i - 1], 9, 1) << "300 ms apart";
    ASSERT_GE(pileCrashes.size(), 20u) << "the flight lasts some 6 s";
    for (size_t i = 1; i < pileCrashes.size(); ++i)
        EXPECT_NEAR(pileCrashes[i] - pileCrashes[i - 1], 5, 1) << "150 ms apart";
    EXPECT_GT(taken.front(), truckCrashes.back()) << "the pickup is taken on the way on";
    EXPECT_LT(springs.front(), flinches.front());
    EXPECT_GT(springs.back(), flinches.front());
    EXPECT_LT(springs.back(), flinches.back());
    // A burst of seven fish after the first smash, none after the second.
    EXPECT_EQ(std::count_if(spits.begin(), spits.end(),
                            [&](int f) { return f > flinches.front() && f < springs.back(); }),
              7);
    EXPECT_EQ(std::count_if(spits.begin(), spits.end(), [&](int f) { return f > flinches.back(); }), 0);
    EXPECT_GT(shouts.front(), pileCrashes.back()) << "the level ends once the pile has fled";

    // The hero: his gun emptied, refilled by the pickup; he comes through.
    const auto emptied = std::find_if(frames.begin(), frames.end(), [](const HeroFrame& f) { return f.rounds < 100; });
    ASSERT_NE(emptied, frames.end());
    EXPECT_LT(emptied->time, 4000u);
    EXPECT_GE(frames.back().rounds, GUN_PICKUP_ROUNDS) << "the pickup's rounds";
    EXPECT_EQ(frames.back().lives, frames.front().lives);
    EXPECT_GT(std::min_element(frames.begin(), frames.end(),
                               [](const HeroFrame& a, const HeroFrame& b) { return a.hp < b.hp; })
                  ->hp,
              0);

    // The view is held on the truck's arena until the wreck, then goes on.
    float heldRight = 0.0f, freedRight = 0.0f;
    for (const PlayFrame& v : views) {
        const float right = v.cameraX + static_cast<float>(v.viewWidth) / 2.0f;
        if (v.frame < truckCrashes.front())
            heldRight = std::max(heldRight, right);
        else
            freedRight = std::max(freedRight, right);
    }
    EXPECT_NEAR(heldRight, JB_LOCKED_RIGHT, 1.0f);
    EXPECT_GT(freedRight, JB_LOCKED_RIGHT + 1500.0f);

    // The pictures of the truck's fight: the hero before the truck where it
    // waits, the gun pickup lying between them; the junk falling over him as
    // the man stamps; the truck driven towards him past where it waited;
    // the wreck burnt black.
    const HeroFrame* before = heroAt(PICKUP_AT);
    EXPECT_LT(before->x, TRUCK_FRONT - 150.0f);
    EXPECT_LT(before->rounds, 100) << "the pickup falls for an emptied gun";
    Picture pickup = load("jb_pickup.png");
    Picture stamp = load("jb_stamp.png");
    Picture drive = load("jb_drive.png");
    Picture wreck = load("jb_wreck.png");
    ASSERT_TRUE(pickup && stamp && drive && wreck);
    EXPECT_GT(pixelsOver(pickup.get(), *viewAt(PICKUP_AT), before->x + 40, JB_FLOOR_Y - 120, TRUCK_FRONT - 16, JB_FLOOR_Y,
                         isBrass),
              20)
        << "the pickup's cartridges";
    const HeroFrame* stamping = heroAt(STAMP_AT);
    EXPECT_LT(stamping->frame, throws.front());
    EXPECT_GT(pixelsOver(stamp.get(), *viewAt(STAMP_AT), stamping->x - 40, stamping->y - 500, stamping->x + 40,
                         stamping->y - 130, isCardboard),
              40)
        << "the junk falling over his head";
    // The truck's left end: the first world column, a screen pixel wide,
    // with truck green over the truck's height.
    const auto truckLeft = [&](vuz::video::IImage* picture, unsigned time) {
        const PlayFrame& view = *viewAt(time);
        const float column = static_cast<float>(view.viewWidth) / 480.0f;
        for (float x = TRUCK_FRONT - 200; x < TRUCK_X; x += column)
            if (pixelsOver(picture, view, x, JB_FLOOR_Y - 100, x + column, JB_FLOOR_Y - 20, isTruckGreen) >= 5)
                return x;
        return TRUCK_X;
    };
    EXPECT_LT(truckLeft(drive.get(), DRIVE_AT), truckLeft(pickup.get(), PICKUP_AT) - 25) << "driven towards the hero";
    EXPECT_LT(heroAt(DRIVE_AT)->frame, truckCrashes.front());
    EXPECT_GT(heroAt(WRECK_AT)->frame, truckCrashes.front());
    const auto truckArea = [&](vuz::video::IImage* picture, unsigned time, auto test) {
        return pixelsOver(picture, *viewAt(time), TRUCK_FRONT - 60, JB_FLOOR_Y - 110, TRUCK_X + 110, JB_FLOOR_Y - 10, test);
    };
    EXPECT_GT(truckArea(pickup.get(), PICKUP_AT, isTruckGreen), 1500);
    EXPECT_LT(truckArea(wreck.get(), WRECK_AT, isTruckGreen), 150) << "burnt";
    EXPECT_GT(pixelsOver(wreck.get(), *viewAt(WRECK_AT), TRUCK_FRONT - 60, JB_FLOOR_Y - 110, TRUCK_X + 110, JB_FLOOR_Y - 10,
                         [](const vuz::video::SColor& c) {
                             return c.getRed() < 80 && c.getGreen() < 80 && c.getBlue() < 100;
                         }),
              800)
        << "the wreck";

    // The box on the spring: of the pictures around its throw, the first
    // taken while it lies on the spring's top.
    int springShot = -1;
    for (int i = 0; i < SPRING_SHOTS && springShot < 0; ++i) {
        const unsigned t = SPRING_FROM + SPRING_EVERY * static_cast<unsigned>(i);
        const HeroFrame* f = heroAt(t);
        Picture shot = load(springShotName(i).c_str());
        if (f && shot && f->frame >= springs.front() && viewAt(t)
            && pixelsOver(shot.get(), *viewAt(t), SPRING_BOX_LEFT + 5, SPRING_BOX_TOP + 5, SPRING_BOX_LEFT + 75,
                          SPRING_BOX_TOP + 75, isCardboard)
                   > 300)
            springShot = i;
    }
    ASSERT_GE(springShot, 0) << "no picture of the box on the spring";
    std::filesystem::copy_file(out + "/" + springShotName(springShot), out + "/jb_box_spring.png",
                               std::filesystem::copy_options::overwrite_existing);
    for (int i = 0; i < SPRING_SHOTS; ++i)
        std::filesystem::remove(out + "/" + springShotName(i));

    // The fish burst, fish in the air and on the floor left of the pile;
    // the pile in flight, gone from its place with its white eyes and its
    // refrigerator, over the arena on its way back right.
    Picture fish = load("jb_fish.png");
    Picture flight = load("jb_flight.png");
    ASSERT_TRUE(fish && flight);
    EXPECT_GT(heroAt(FISH_AT)->frame, flinches.front());
    EXPECT_GT(pixelsOver(fish.get(), *viewAt(FISH_AT), PILE_LEFT - 1200, PILE_TOP, PILE_LEFT, JB_FLOOR_Y, isFishBlue), 40);
    EXPECT_GT(heroAt(FLIGHT_AT)->frame, pileCrashes.front());
    EXPECT_LT(heroAt(FLIGHT_AT)->frame, pileCrashes.back());
    const auto whiteOver = [&](vuz::video::IImage* picture, unsigned time, float left, float right) {
        return pixelsOver(picture, *viewAt(time), left, PILE_TOP, right, PILE_BOTTOM, isPileWhite);
    };
    EXPECT_GT(whiteOver(fish.get(), FISH_AT, PILE_LEFT, PILE_LEFT + 300), 300) << "the pile at home";
    EXPECT_LT(whiteOver(flight.get(), FLIGHT_AT, PILE_LEFT, PILE_LEFT + 300), 30) << "gone from there";
    // (The view over the pile's arena shows all but the top of the pile, and
    // the flight's explosions cover some of its white.)
    EXPECT_GT(whiteOver(flight.get(), FLIGHT_AT, PILE_LEFT - 600, PILE_LEFT), 80) << "in flight";

    // At the end the hero shouts and plays his two exit animations, never
    // moving, and vanishes; then the level hands over to the summary. The
    // pictures: the exit's two animations, then the same view without him.
    const auto exiting = std::find_if(frames.begin(), frames.end(),
                                      [](const HeroFrame& f) { return f.anim == EXIT_START_ANIM; });
    ASSERT_NE(exiting, frames.end()) << "never left";
    EXPECT_GT(exiting->frame, shouts.front() - 2);
    const auto flying = std::find_if(exiting, frames.end(),
                                     [](const HeroFrame& f) { return f.anim == EXIT_FLIGHT_ANIM; });
    ASSERT_NE(flying, frames.end());
    const auto gone = std::find_if(exiting, frames.end(), [](const HeroFrame& f) { return f.visible == 0; });
    ASSERT_NE(gone, frames.end()) << "never vanished";
    for (auto f = exiting; f != gone; ++f) {
        EXPECT_TRUE(f->anim == EXIT_START_ANIM || f->anim == EXIT_FLIGHT_ANIM) << "frame " << f->frame;
        EXPECT_EQ(f->x, exiting->x);
        EXPECT_EQ(f->y, exiting->y);
        EXPECT_EQ(f->visible, 1) << "seen until his last frame, frame " << f->frame;
    }
    const std::vector<std::string> sounds = soundTrace(run.errors);
    const auto shout = std::find(sounds.begin(), sounds.end(), "SFX/YEEHAW1");
    ASSERT_NE(shout, sounds.end());
    EXPECT_NE(std::find(shout, sounds.end(), "SFX/ROCKET"), sounds.end()) << "the rocket after the shout";
    ASSERT_TRUE(heroAt(EXIT_AT) && heroAt(EXIT_FLIGHT_AT)) << "the level ended before its exit's pictures";
    EXPECT_EQ(heroAt(EXIT_AT)->anim, EXIT_START_ANIM);
    EXPECT_EQ(heroAt(EXIT_FLIGHT_AT)->anim, EXIT_FLIGHT_ANIM);
    int goneShot = -1;
    for (int i = 0; i < GONE_SHOTS && goneShot < 0; ++i) {
        const HeroFrame* f = heroAt(GONE_FROM + FRAME_MS * static_cast<unsigned>(i));
        if (f && f->frame == gone->frame)
            goneShot = i;
    }
    ASSERT_GE(goneShot, 0) << "no picture of the level without the hero";
    std::filesystem::copy_file(out + "/" + goneShotName(goneShot), out + "/end_gone.png",
                               std::filesystem::copy_options::overwrite_existing);
    for (int i = 0; i < GONE_SHOTS; ++i)
        std::filesystem::remove(out + "/" + goneShotName(i));
    Picture exitFlight = load("end_flight.png");
    Picture exitGone = load("end_gone.png");
    ASSERT_TRUE(exitFlight && exitGone);
    EXPECT_GT(differingPixels(exitFlight.get(), exitGone.get()), 200) << "the hero took his picture with him";

    // The level ends into the next level of the table: the summary, then
    // that level.
    const std::vector<StateChange> changes = stateChangeTrace(run.errors);
    const auto summary = std::find_if(changes.begin(), changes.end(),
                                      [](const StateChange& c) { return c.state == STATE_SUMMARY; });
    ASSERT_NE(summary, changes.end()) << run.errors.substr(run.errors.size() > 3000 ? run.errors.size() - 3000 : 0);
    EXPECT_GT(summary->frame, gone->frame) << "the summary once the hero has gone";
    EXPECT_EQ(std::count_if(changes.begin(), changes.end(),
                            [](const StateChange& c) { return c.state == STATE_SUMMARY; }),
              1);
    const std::vector<int> played = levelsPlayed(run.errors);
    ASSERT_EQ(played.size(), 2u) << "the boss level and the next";
    EXPECT_EQ(summary->next, played[0] + 1);
    const auto next = std::find_if(summary, changes.end(), [](const StateChange& c) { return c.state == STATE_LEVEL; });
    ASSERT_NE(next, changes.end()) << "the next level after the summary";
    EXPECT_EQ(next->level, summary->next);
    EXPECT_EQ(played[1], summary->next);
}

} // namespace
