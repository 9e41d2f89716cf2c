// The real game in the junkyard's bosses' floor, played with the keyboard
// alone (SDL key events in the game's queue) in a copy of the game whose hero
// starts at one of its restart points: by the steps down, where he walks back
// into the last step's face and is held there; and at the checkpoint before
// the junk pile's arena on a new game's Normal difficulty and lives, where he
// beats the pile the way its hint tells, and the level ends. Pictures stay in the tests' output
// folder to be looked at: steps_held.png, pile_keys_spring.png and
// pile_keys_flight.png.

#include "JunkyardRunSupport.h"
#include "ScriptedRunSupport.h"
#include "ProgressFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace junkyard_keys_run {

using namespace test;

// The restart point by the bosses, on their floor at y 1790 right of the last
// step, whose face stands at x 13400.
const int BOSSES_CHECKPOINT_X = 13480, BOSSES_CHECKPOINT_Y = 1695;
const float LAST_STEP_FACE = 13400.0f;
const float BOSSES_FLOOR_Y = 1790.0f;
// How far from a face the hero's body holds him at most.
const float HERO_BODY_REACH = 40.0f;

TEST(KeysRun, AHeroStartingAgainByTheBossesWalksBackIntoTheLastStepAndIsHeldThere)
{
    TempDir dir;
    stageGameWithTuning(dir, {});
    startHeroAt(dir, "scrapvale", BOSSES_CHECKPOINT_X, BOSSES_CHECKPOINT_Y);
    RunScript s;
    s.hold(1300, 1400, "Space");
    s.hold(1500, 3500, "Left");
    s.at(3300, "screenshot steps_held.png");
    s.at(3700, "quit");
    const GameRun run = runJunkyardStretch(dir, "steps_held.run", s.text(), {"steps_held.png"});
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_FALSE(frames.empty());
    const HeroFrame* held = frameAt(frames, 3300);
    ASSERT_NE(held, nullptr);
    EXPECT_LT(held->x, LAST_STEP_FACE + HERO_BODY_REACH) << "against the step's face";
    for (const HeroFrame& f : frames) {
        EXPECT_GE(f.x, LAST_STEP_FACE) << "frame " << f.frame;
        EXPECT_LT(f.y, BOSSES_FLOOR_Y) << "frame " << f.frame;
        EXPECT_EQ(f.lives, frames.front().lives) << "frame " << f.frame;
    }
}

// One line of the pile's trace.
struct PileFrame
{
    int frame = 0;
    std::string state;
    int hp = -1;
};

std::vector<PileFrame> pileTrace(const std::string& errors)
{
    std::vector<PileFrame> frames;
    std::istringstream lines(errors);
    std::string line;
    char state[16] = {};
    while (std::getline(lines, line)) {
        PileFrame f;
        if (std::sscanf(line.c_str(), "pile: frame %d %15s hp %d", &f.frame, state, &f.hp) == 3) {
            f.state = state;
            frames.push_back(f);
        }
    }
    return frames;
}

// The checkpoint before the pile's arena; from it the hero walks into the
// pile's trigger and taps its hint away, then on to x 17365, 130 px before
// where the magnet drops the box: the fish the pile spits land on either side
// of him there. The box lands first 6.4 s into the run, then every 9.1 s (as
// the magnet's round trips fall on the frames). Each time he lashes it as it
// lands, rolling it to where it stops, and shoots it as it stops, rolling it
// onto the spring, which throws it into the pile. While the pile rests he
// steps left from under the junk its magnet drops on him and back once it has
// bounced; once the pile spits without end (at half its hit points) a fish
// flies where he would step, and he stays, taking the junk.
const int ARENA_CHECKPOINT_X = 16450, ARENA_CHECKPOINT_Y = 1640;
const unsigned FIRST_LANDING = 6411;
const unsigned SECOND_LANDING = 15552;
const unsigned LANDING_EVERY = 9108;
const int BOXES = 10;
const int STEPPING_BOXES = 5;
const unsigned LASH_AFTER = 90, SHOT_AFTER = 1140;
const unsigned STEP_LEFT_AFTER = 4100, STEP_BACK_AFTER = 5450, STEP_MS = 170;
const int PILE_HP = 10;
// A fish, the junk or the pile itself costs the hero this many of his 1000
// hit points on Normal.
const int NORMAL_HIT = 100;

unsigned landing(int box)
{
    return box == 0 ? FIRST_LANDING : SECOND_LANDING + LANDING_EVERY * static_cast<unsigned>(box - 1);
}

TEST(KeysRun, TheJunkPileFallsToTheBoxKnockedOntoItsSpringAsItsHintTellsWithinANewGamesLives)
{
    TempDir dir;
    stageGameWithTuning(dir, {});
    dir.write("game.sav", freshProgress());
    startHeroAt(dir, "scrapvale", ARENA_CHECKPOINT_X, ARENA_CHECKPOINT_Y);
    RunScript s;
    s.hold(1300, 1400, "Space");
    // Into the pile's trigger; its hint holds the level until a press.
    s.hold(1500, 2100, "Right");
    s.hold(3600, 3700, "Space");
    s.hold(3800, 5730, "Right");
    for (int box = 0; box < BOXES; ++box) {
        const unsigned at = landing(box);
        s.hold(at + LASH_AFTER, at + LASH_AFTER + 100, "X");
        s.hold(at + SHOT_AFTER, at + SHOT_AFTER + 100, "Z");
        if (box < STEPPING_BOXES) {
            s.hold(at + STEP_LEFT_AFTER, at + STEP_LEFT_AFTER + STEP_MS, "Left");
            s.hold(at + STEP_BACK_AFTER, at + STEP_BACK_AFTER + STEP_MS, "Right");
        }
    }
    s.at(landing(0) + 2000, "screenshot pile_keys_spring.png");
    s.at(landing(BOXES - 1) + 8000, "screenshot pile_keys_flight.png");
    const unsigned end = landing(BOXES - 1) + 14000;
    s.at(end, "quit");
    const GameRun run =
        runJunkyardStretch(dir, "pile_keys.run", s.text(), {"pile_keys_spring.png", "pile_keys_flight.png"});
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const std::vector<HeroFrame> hero = heroTrace(run.errors);
    const std::vector<PileFrame> pile = pileTrace(run.errors);
    ASSERT_FALSE(hero.empty());
    ASSERT_FALSE(pile.empty());

    // A new game's nine lives, none lost; every hit a Normal one.
    EXPECT_EQ(hero.front().lives, 9);
    for (size_t i = 1; i < hero.size(); ++i) {
        EXPECT_EQ(hero[i].lives, 9) << "frame " << hero[i].frame;
        if (hero[i].hp < hero[i - 1].hp && hero[i - 1].state != STATE_HURT) {
            const auto hurtEnd = std::find_if(hero.begin() + static_cast<long>(i), hero.end(),
                                              [](const HeroFrame& f) { return f.state != STATE_HURT; });
            ASSERT_NE(hurtEnd, hero.end());
            EXPECT_EQ(hero[i - 1].hp - hurtEnd->hp, NORMAL_HIT) << "frame " << hero[i].frame;
        }
    }
    // The box takes the pile's hit points one by one, and it flees.
    EXPECT_EQ(pile.front().hp, PILE_HP);
    int smashes = 0;
    for (size_t i = 1; i < pile.size(); ++i)
        smashes += pile[i].hp == pile[i - 1].hp - 1 ? 1 : 0;
    EXPECT_EQ(smashes, PILE_HP);
    const auto fled = std::find_if(pile.begin(), pile.end(), [](const PileFrame& f) { return f.state == "flee"; });
    ASSERT_NE(fled, pile.end()) << "the pile never fled";
    // The level ends: the hero leaves, and the new game's trophy for the
    // level shows.
    const std::vector<PlayFrame> views = playTrace(run.errors);
    EXPECT_TRUE(std::any_of(views.begin(), views.end(), [&](const PlayFrame& v) {
        return v.frame > fled->frame && std::count(v.update.begin(), v.update.end(), "trophy-screen") > 0;
    })) << "the level never ended";

    // How long it took, from the hint tapped away to the pile's flight.
    const auto fledHero =
        std::find_if(hero.begin(), hero.end(), [&](const HeroFrame& f) { return f.frame >= fled->frame; });
    ASSERT_NE(fledHero, hero.end());
    std::cout << "the junk pile fled " << (fledHero->time - 3700) / 1000.0 << " s of play after its hint, the hero at "
              << fledHero->hp << " hit points\n";
}

} // namespace junkyard_keys_run
