// The real game in the underwater world, with the pad, each scene in a copy
// of the game's folder whose tuning or actors' places bring it about within
// seconds. In the first level the hero walks off the shore onto the
// submarine and rides it with its countdown on the HUD, turns its jets and
// drives it along the channel until its time runs out and it crashes; a
// submarine started over the valve without a count of its own docks there
// and charges in the bubbles; one started in the vehicle exit sets its
// rider down alive on the far landing. In the second level the rat walks out
// of its door once the hero passes over it, carries him to the left with its
// rider drawn in its saddle and drops him at the balloon creature; a
// squirrel seizes the hero and slams him; a muscle cat holds him up and
// punches him away. The pictures showing each stay in the tests' output
// folder to be looked at.

#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace test;

using pad::RIGHT;
using pad::LEFT;
using pad::JUMP;

const int CLASS_MUSCLE_CAT = 33;
const int CLASS_SQUIRREL = 36;
const int CLASS_BIG_RAT = 37;
const int CLASS_SUBMARINE = 50;

const int HERO_WAIT = 1;
const int HERO_ANIM_RIDE = 4;
const int HERO_ANIM_SQUIRREL_HOLD = 74;
const int HERO_ANIM_SQUIRREL_LAST_SLAM = 77;
const int HERO_ANIM_CAT_HOLD = 75;
// The hero stands this far above his vehicle's position.
const float HERO_ABOVE_VEHICLE = 60.0f;

const int SUBMARINE_CRASH = 1;
const int RAT_RIDDEN = 3;

// The first level: the shore's edge at x 1200, its floor at y 600; the
// valve of no count of its own on the channel's floor (y 1300) at x 4200;
// the far landing from x 5200 at y 600 with the vehicle exit over it to
// x 5700.
const float SHORE_EDGE = 1200.0f;
const float CHANNEL_FLOOR = 1300.0f;
const float VALVE_X = 4200.0f;
const float LANDING_X = 5200.0f;
const float EXIT_RIGHT = 5700.0f;
const float UW_FLOOR_Y = 600.0f;
// The second level: the shelf's edge at x 5000, the left side of the rat's
// door at x 5390, the balloon creature circling x 3800, a squirrel at
// x 3000, the cat's beat around x 1300.
const float SHELF_EDGE = 5000.0f;
const float RAT_DOOR_LEFT = 5390.0f;
const float UW_BALLOON_X = 3800.0f;
const float SQUIRREL_X = 3000.0f;
const float CAT_X = 1300.0f;

// The first frame after `from` that passes the test, or null.
const HeroFrame* firstFrame(const SceneRun& run, const std::function<bool(const HeroFrame&)>& test, int from = 0)
{
    for (const HeroFrame& f : run.frames)
        if (f.frame > from && test(f))
            return &f;
    return nullptr;
}

// The first picture of the scene taken at a frame that passes the test, or -1.
int firstShotWhere(const SceneRun& run, const Scene& scene, const std::function<bool(const HeroFrame&)>& test)
{
    for (int i = 0; i < scene.Shots; ++i) {
        const HeroFrame* f = frameAt(run.frames, scene.shotTime(i));
        if (f && test(*f))
            return i;
    }
    return -1;
}

// A level of the underwater world in a copy of the game with the tuning
// changes and the staging: the tutorial tapped away, then the moves and the
// scene's pictures.
SceneRun playUnderwater(const char* level, const Scene& scene, const std::function<void(TempDir&)>& stage,
                        const std::function<void(RunScript&)>& moves,
                        const std::vector<std::pair<std::string, std::string>>& tuning = {})
{
    return playStaged(level, {&scene}, stage, moves, tuning);
}

// The HUD's countdown, in white digits at the top of the screen (logical
// pixels), where the level shows only water.
const int TICKER_LEFT = 190;
const int TICKER_WIDTH = 60;
const int TICKER_HEIGHT = 50;

bool isTickerWhite(const PicturePixel& p)
{
    return p.r > 200 && p.g > 200 && p.b > 200;
}

// A bubble's light blue; the water is dark teal, the HUD's digits grey.
bool isBubble(const vuz::video::SColor& c)
{
    return c.getRed() > 100 && c.getGreen() > 150 && c.getBlue() > 150 && c.getBlue() > c.getRed() + 20;
}

// The hero's pink head; the squirrel is red, the water teal.
bool isHeroPink(const vuz::video::SColor& c)
{
    return c.getRed() > 200 && c.getGreen() > 120 && c.getGreen() < 190 && c.getBlue() > 150 && c.getBlue() < 200;
}

// The rat's red saddle; the door is brown, the water teal.
bool isSaddleRed(const vuz::video::SColor& c)
{
    return c.getRed() > 120 && c.getRed() * 2 > c.getGreen() * 5 && c.getBlue() < 50;
}

bool aboard(const HeroFrame& f)
{
    return f.state == HERO_ON_VEHICLE && f.boundClass == CLASS_SUBMARINE;
}

TEST(ScriptedRun, TheHeroBoardsTheSubmarineTurnsItsJetsAndCrashesWhenItsTimeRunsOut)
{
    const Scene ride("uw_", "ride", 60, 2000, 150);
    // Six seconds of time: the crash comes while the run is short.
    const SceneRun run = playUnderwater(
        "underWater_1", ride, [](TempDir& dir) { startHeroAt(dir, "underwater1", 1000); },
        [](RunScript& s) {
            // Off the shore's edge onto the submarine, the right key still
            // held aboard turns its jets to the right; then the engine fires.
            s.press(1500, 3200, RIGHT);
            s.press(3400, 6000, JUMP);
        },
        {{"SUBMARINE_START_TICKER = [0-9]+", "SUBMARINE_START_TICKER = 6000"}});
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);

    // He boards falling past the shore's edge, and rides standing in its
    // dome.
    const HeroFrame* boarded = firstFrame(run, aboard);
    ASSERT_TRUE(boarded) << "he never boarded";
    EXPECT_GT(boarded->x, SHORE_EDGE);
    EXPECT_EQ(boarded->anim, HERO_ANIM_RIDE);
    EXPECT_TRUE(boarded->visible);
    EXPECT_NEAR(boarded->boundY - boarded->y, HERO_ABOVE_VEHICLE, 1.0f);
    // The HUD shows his time left at the top, blinking while it is short.
    const auto tickerShown = [&](int i) {
        Picture shot = ride.shot(i);
        return shot ? countIn(shot.get(), TICKER_LEFT, 0, TICKER_WIDTH, TICKER_HEIGHT, isTickerWhite) : -1;
    };
    EXPECT_EQ(tickerShown(0), 0) << "no time before he boards";
    int shownAboard = -1;
    for (int i = 0; i < ride.Shots && shownAboard < 0; ++i) {
        const HeroFrame* f = frameAt(run.frames, ride.shotTime(i));
        if (f && aboard(*f) && f->time < 3400 && tickerShown(i) > 50)
            shownAboard = i;
    }
    ASSERT_GE(shownAboard, 0) << "no picture of him aboard with his time on the HUD";
    ride.keep(shownAboard, "uw_aboard.png");

    // The jets turned to the right, the engine drives it to the right.
    const HeroFrame* driving = frameAt(run.frames, 3400);
    const HeroFrame* driven = frameAt(run.frames, 6000);
    ASSERT_TRUE(driving && driven);
    ASSERT_TRUE(aboard(*driving) && aboard(*driven));
    EXPECT_GT(driven->boundX - driving->boundX, 300.0f);
    EXPECT_LT(std::fabs(driven->boundY - driving->boundY), driven->boundX - driving->boundX);
    EXPECT_NEAR(driven->x, driven->boundX, 1.0f) << "he rides along";
    const int shownJets = firstShotWhere(run, ride, [](const HeroFrame& f) { return f.time > 4500 && aboard(f); });
    ASSERT_GE(shownJets, 0);
    ride.keep(shownJets, "uw_jets_turned.png");

    // Its six seconds run out: it crashes with him, hidden, inside; then
    // he dies and the level starts again.
    const HeroFrame* crash = firstFrame(run, [](const HeroFrame& f) { return f.boundAnim == SUBMARINE_CRASH; });
    ASSERT_TRUE(crash) << "it never crashed";
    EXPECT_NEAR(static_cast<float>(crash->time - boarded->time), 6000.0f, 300.0f);
    EXPECT_TRUE(firstFrame(run, [](const HeroFrame& f) { return f.boundAnim == SUBMARINE_CRASH && !f.visible; }))
        << "he goes down hidden inside";
    EXPECT_FALSE(run.sounds("SFX/CRASH2").empty());
    const int shownCrash = firstShotWhere(run, ride, [&](const HeroFrame& f) {
        return f.boundAnim == SUBMARINE_CRASH && f.time > crash->time + 200;
    });
    ASSERT_GE(shownCrash, 0);
    ride.keep(shownCrash, "uw_crash.png");
    EXPECT_TRUE(firstFrame(run, [](const HeroFrame& f) { return f.boundClass == -1 && f.lives >= 0; }, crash->frame))
        << "the crash lets him go";
}

TEST(ScriptedRun, TheSubmarineDocksAtTheValveAndChargesInItsBubbles)
{
    const Scene dock("uw_", "dock", 24, 2000, 150);
    // Started right over the valve, three seconds of time, charged to the
    // submarine's own limit at ten times the time docked.
    const SceneRun run = playUnderwater(
        "underWater_1", dock,
        [](TempDir& dir) {
            moveActor(dir, "underwater1", CLASS_SUBMARINE, static_cast<int>(VALVE_X), 1200);
            startHeroAt(dir, "underwater1", static_cast<int>(VALVE_X), 1000);
        },
        [](RunScript&) {}, {{"SUBMARINE_START_TICKER = [0-9]+", "SUBMARINE_START_TICKER = 3000"}});
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const HeroFrame* boarded = firstFrame(run, aboard);
    ASSERT_TRUE(boarded) << "he never boarded";

    // Docked, it sits with its attack box's centre on the valve's charge
    // point until charged: 27 s of time at ten times 2.7 s; then it is
    // pushed off to the right.
    // (The channel's floor lifts it a few pixels off the charge point.)
    const auto docked = [](const HeroFrame& f) {
        return aboard(f) && std::fabs(f.boundX - VALVE_X) < 1.0f && std::fabs(f.boundY - (CHANNEL_FLOOR - 35.0f)) < 15.0f;
    };
    const HeroFrame* dockedAt = firstFrame(run, docked);
    ASSERT_TRUE(dockedAt) << "it never docked";
    const HeroFrame* released = firstFrame(run, [&](const HeroFrame& f) { return aboard(f) && !docked(f); },
                                           dockedAt->frame);
    ASSERT_TRUE(released);
    EXPECT_NEAR(static_cast<float>(released->time - dockedAt->time), 2700.0f, 150.0f);
    const HeroFrame* later = frameAt(run.frames, released->time + 500);
    ASSERT_TRUE(later);
    EXPECT_GT(later->boundX, VALVE_X + 50.0f);

    // Bubbles rise from the valve and the submarine over them while it is
    // docked.
    int shown = -1;
    int bubbles = 0;
    for (int i = 0; i < dock.Shots; ++i) {
        const HeroFrame* f = frameAt(run.frames, dock.shotTime(i));
        if (!f || !docked(*f) || f->time < dockedAt->time + 700)
            continue;
        const int risen = countOver(run, dock, i, VALVE_X - 80, CHANNEL_FLOOR - 500, VALVE_X + 80, CHANNEL_FLOOR - 150,
                                    isBubble);
        bubbles += risen;
        if (shown < 0 && risen > 0)
            shown = i;
    }
    EXPECT_GE(bubbles, 5);
    ASSERT_GE(shown, 0) << "no picture of it docked in bubbles";
    dock.keep(shown, "uw_docked.png");
}

TEST(ScriptedRun, TheVehicleExitSetsTheRiderDownAliveOnTheLanding)
{
    const Scene exit("uw_", "exit", 16, 2000, 150);
    // Started in the exit over the landing: once he sits in it, the ride ends.
    const SceneRun run = playUnderwater("underWater_1", exit,
                                        [](TempDir& dir) {
                                            moveActor(dir, "underwater1", CLASS_SUBMARINE, 5300, 500);
                                            startHeroAt(dir, "underwater1", 5300, 300);
                                        },
                                        [](RunScript&) {});
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const HeroFrame* boarded = firstFrame(run, aboard);
    ASSERT_TRUE(boarded) << "he never boarded";
    // Set down alive at once, shown, over the landing, on whose floor he
    // then stands; the submarine stays where it stopped.
    const HeroFrame* down =
        firstFrame(run, [](const HeroFrame& f) { return f.boundClass == -1 && f.state == HERO_WAIT; }, boarded->frame);
    ASSERT_TRUE(down);
    EXPECT_LT(down->frame - boarded->frame, 5);
    EXPECT_TRUE(down->visible);
    EXPECT_GT(down->x, LANDING_X);
    EXPECT_LT(down->x, EXIT_RIGHT);
    const HeroFrame* standing =
        firstFrame(run, [](const HeroFrame& f) { return f.stand && std::fabs(f.y - (UW_FLOOR_Y - 16.0f)) < 1.0f; },
                   down->frame);
    ASSERT_TRUE(standing) << "he lands on the landing's floor";
    EXPECT_FALSE(firstFrame(run, aboard, down->frame)) << "a submarine is ridden once";
    const int shown = firstShotWhere(run, exit, [&](const HeroFrame& f) { return f.frame >= standing->frame; });
    ASSERT_GE(shown, 0);
    exit.keep(shown, "uw_set_down.png");
}

TEST(ScriptedRun, AMuscleCatGrabsTheHeroHoldsHimUpAndPunchesHimAway)
{
    const Scene grab("uw_", "grab", 30, 2000, 100);
    // Started left of the cat's beat, walking right into it.
    const SceneRun run = playUnderwater(
        "underWater_2", grab, [](TempDir& dir) { startHeroAt(dir, "underwater2", static_cast<int>(CAT_X) - 500, 580); },
        [](RunScript& s) { s.press(1500, 3500, RIGHT); });
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const auto held = [](const HeroFrame& f) { return f.anim == HERO_ANIM_CAT_HOLD && f.boundClass == CLASS_MUSCLE_CAT; };
    const HeroFrame* grabbed = firstFrame(run, held);
    ASSERT_TRUE(grabbed) << "the cat never grabbed him";
    // Held up in front of the cat, which winds up and punches him away, hurt.
    EXPECT_LT(grabbed->y, UW_FLOOR_Y - 16.0f);
    EXPECT_NEAR(std::fabs(grabbed->x - grabbed->boundX), 75.0f, 1.0f);
    const HeroFrame* punched = firstFrame(run, [](const HeroFrame& f) { return f.boundClass == -1; }, grabbed->frame);
    ASSERT_TRUE(punched) << "never let go";
    EXPECT_TRUE(firstFrame(run, [&](const HeroFrame& f) { return f.hp < grabbed->hp; }, punched->frame - 1))
        << "the punch hurts";
    EXPECT_FALSE(run.sounds("SFX/BIGMON2").empty());
    const int shown = firstShotWhere(run, grab, [&](const HeroFrame& f) { return held(f) && f.time > grabbed->time + 150; });
    ASSERT_GE(shown, 0);
    const HeroFrame* pictured = frameAt(run.frames, grab.shotTime(shown));
    EXPECT_GT(countOver(run, grab, shown, pictured->x - 60, pictured->y - 120, pictured->x + 60, pictured->y + 10,
                        isHeroPink),
              20)
        << "his head in the cat's grip";
    grab.keep(shown, "uw_cat_holds.png");
}

bool ridingTheRat(const HeroFrame& f)
{
    return f.state == HERO_ON_VEHICLE && f.boundClass == CLASS_BIG_RAT;
}

TEST(ScriptedRun, TheRatLeavesItsDoorCarriesTheHeroAndDropsHimAtTheBalloon)
{
    const Scene rat("uw_", "rat", 60, 2000, 150);
    const SceneRun run = playUnderwater("underWater_2", rat, [](TempDir&) {},
                                        [](RunScript& s) {
                                            // Over the door's trigger, a wait
                                            // for the rat, and off the shelf
                                            // onto it.
                                            s.press(1500, 2600, LEFT);
                                            s.press(4800, 6600, LEFT);
                                        });
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);

    // The rat waits where it walked to, past the shelf's edge, and the hero
    // boards it falling from the shelf.
    const HeroFrame* boarded = firstFrame(run, ridingTheRat);
    ASSERT_TRUE(boarded) << "he never boarded the rat";
    EXPECT_LT(boarded->boundX, SHELF_EDGE);
    EXPECT_GT(boarded->boundX, SHELF_EDGE - 200.0f);
    EXPECT_FALSE(run.sounds("SFX/WOAHNELI").empty());
    // At first it is behind its door; before he boards, its red saddle is
    // seen out of the door, under the shelf.
    const auto saddleOut = [&](int i) {
        return countOver(run, rat, i, SHELF_EDGE - 200, UW_FLOOR_Y - 130, RAT_DOOR_LEFT, UW_FLOOR_Y, isSaddleRed);
    };
    EXPECT_LT(saddleOut(0), 10) << "out before the trigger";
    int shownOut = -1;
    for (int i = 1; i < rat.Shots && shownOut < 0; ++i) {
        const HeroFrame* f = frameAt(run.frames, rat.shotTime(i));
        if (f && f->frame < boarded->frame && saddleOut(i) >= 30)
            shownOut = i;
    }
    ASSERT_GE(shownOut, 0) << "no picture of the rat out of its door";
    rat.keep(shownOut, "uw_rat_out.png");

    // Ridden, it runs left with its rider drawn in the saddle and the hero
    // himself hidden.
    const HeroFrame* running = firstFrame(run, [](const HeroFrame& f) {
        return ridingTheRat(f) && f.boundAnim == RAT_RIDDEN;
    });
    ASSERT_TRUE(running);
    const HeroFrame* on = frameAt(run.frames, running->time + 1000);
    ASSERT_TRUE(on && ridingTheRat(*on));
    EXPECT_EQ(on->boundAnim, RAT_RIDDEN);
    EXPECT_FALSE(on->visible);
    EXPECT_NEAR(running->boundX - on->boundX, 480.0f, 40.0f);
    EXPECT_NEAR(on->boundY - on->y, HERO_ABOVE_VEHICLE, 1.0f);
    const int shownRide = firstShotWhere(run, rat, [&](const HeroFrame& f) {
        return ridingTheRat(f) && f.boundAnim == RAT_RIDDEN && f.time > running->time + 300;
    });
    ASSERT_GE(shownRide, 0);
    rat.keep(shownRide, "uw_rat_ridden.png");

    // At the balloon creature it drops him, shown again, onto the floor.
    const HeroFrame* dropped =
        firstFrame(run, [](const HeroFrame& f) { return f.boundClass == -1; }, running->frame);
    ASSERT_TRUE(dropped) << "the rat never dropped him";
    EXPECT_NEAR(dropped->x, UW_BALLOON_X, 250.0f);
    EXPECT_TRUE(dropped->visible);
    const HeroFrame* landed = firstFrame(
        run,
        [](const HeroFrame& f) { return f.state == HERO_WAIT && f.stand && std::fabs(f.y - (UW_FLOOR_Y - 16.0f)) < 1.0f; },
        dropped->frame);
    ASSERT_TRUE(landed) << "he never stood on the floor";
    EXPECT_NEAR(landed->x, dropped->x, 1.0f) << "dropped straight down";
    const int shownDrop = firstShotWhere(run, rat, [&](const HeroFrame& f) {
        return f.frame > dropped->frame && f.time < dropped->time + 700;
    });
    ASSERT_GE(shownDrop, 0);
    rat.keep(shownDrop, "uw_rat_dropped.png");
}

TEST(ScriptedRun, ASquirrelSeizesTheHeroAndSlamsHimFiveTimes)
{
    const Scene slam("uw_", "slam", 32, 2200, 150);
    const SceneRun run = playUnderwater(
        "underWater_2", slam,
        [](TempDir& dir) { startHeroAt(dir, "underwater2", static_cast<int>(SQUIRREL_X) + 250, 580); },
        [](RunScript& s) { s.press(1500, 2200, LEFT); });
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const auto held = [](const HeroFrame& f) {
        return f.boundClass == CLASS_SQUIRREL && (f.anim == HERO_ANIM_SQUIRREL_HOLD || f.anim == HERO_ANIM_SQUIRREL_LAST_SLAM);
    };
    const HeroFrame* seized = firstFrame(run, held);
    ASSERT_TRUE(seized) << "the squirrel never seized him";
    EXPECT_NEAR(seized->x, SQUIRREL_X, 1.0f) << "he is held where it stands";
    // Four slams of one pose and a last of the other, then the cackle and
    // the throw.
    EXPECT_TRUE(firstFrame(run, [](const HeroFrame& f) { return f.anim == HERO_ANIM_SQUIRREL_LAST_SLAM; }));
    EXPECT_EQ(run.sounds("SFX/BONK8").size() + run.sounds("SFX/CRASH1").size(), 5u);
    EXPECT_EQ(run.sounds("SFX/CACKLE2").size(), 1u);
    const HeroFrame* thrown = firstFrame(run, [](const HeroFrame& f) { return f.boundClass == -1; }, seized->frame);
    ASSERT_TRUE(thrown);
    EXPECT_LT(thrown->hp, seized->hp);
    // The picture that shows most of his pink head in its grip.
    int shown = -1;
    int most = 20;
    for (int i = 0; i < slam.Shots; ++i) {
        const HeroFrame* f = frameAt(run.frames, slam.shotTime(i));
        if (!f || !held(*f))
            continue;
        const int pink = countOver(run, slam, i, SQUIRREL_X - 150, UW_FLOOR_Y - 200, SQUIRREL_X + 150, UW_FLOOR_Y + 10, isHeroPink);
        if (pink > most) {
            most = pink;
            shown = i;
        }
    }
    ASSERT_GE(shown, 0);
    slam.keep(shown, "uw_squirrel_slam.png");
}

} // namespace
