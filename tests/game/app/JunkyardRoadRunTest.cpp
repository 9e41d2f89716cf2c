// The real game playing the junkyard from its start to its end, with the pad:
// over the tyre, the spikes and the pit and up the step; the kennel's dog
// and the dog under the bar run at the hero and burst under his lashes; a
// raven swoops and pecks him; a lash drops a balloon creature; he crosses
// the belt, rides the rolling wheel over the first pit and the push wheel,
// and a lash brings the refrigerator down onto the cow; down the steps he
// beats the garbage truck and the junk pile, whose flight ends the level,
// and the summary follows. The game is staged with the bosses' short fight
// (see JunkyardRunSupport.h). Pictures stay in the tests' output folder.

#include "JunkyardRunSupport.h"
#include "PictureChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace test;

const int ROAD_ANIM_PECKED = 72;
const int ROAD_HANGING_ON_A_WHEEL_Y = 420 + 24 + 118;
const float ROAD_FIRST_PIT_LEFT = 10500.0f;
const float ROAD_FIRST_PIT_RIGHT = 10800.0f;
const float ROAD_BELT_LEFT = 8750.0f;
const float ROAD_BELT_RIGHT = 9500.0f;
const float ROAD_BOSSES_FLOOR_Y = 1774.0f;
// The junk pile's stretch of the bosses' script starts this much later in
// the road's run, where the hero stands before the truck's trigger.
const unsigned ROAD_BOSSES_FROM = 64000;

// When the pictures are taken, by the game clock.
const unsigned DOG_RUNS_AT = 12500;
const unsigned DOG_BURST_AT = 15400;
const unsigned SECOND_DOG_BURST_AT = 24400;
const unsigned PECKED_AT = 31500;
const unsigned BALLOON_AT = 39500;
const unsigned BELT_AT = 43000;
const unsigned WHEEL_AT = 52500;
const unsigned FRIDGE_AT = 60800;
const unsigned BOSS_FLOOR_AT = 65000;
const unsigned TRUCK_WRECK_AT = ROAD_BOSSES_FROM + WRECK_AT;
const unsigned PILE_FLIGHT_AT = ROAD_BOSSES_FROM + FLIGHT_AT;
const unsigned SUMMARY_AT = 113000;

std::string roadScript()
{
    RunScript s;
    s.at(0, "pad");
    s.press(1300, 1400, pad::TAP);
    // Right over the tyre, the spikes onto the platform, a long glide over
    // the pit, down the slides and up the step, down off it before the
    // kennel's dog, which three lashes burst.
    s.at(1500, std::string("down ") + pad::RIGHT);
    s.press(2900, 3400, pad::JUMP);
    s.press(4200, 4700, pad::JUMP);
    s.press(5230, 8000, pad::JUMP);
    s.at(12700, std::string("up ") + pad::RIGHT);
    for (unsigned t : {13000u, 13900u, 14800u})
        s.press(t, t + 100, pad::WHIP);
    // On towards the bar, where the second dog comes at him: lashes until it
    // bursts.
    s.press(15600, 17400, pad::RIGHT);
    for (unsigned t = 17600; t < 24300; t += 900)
        s.press(t, t + 100, pad::WHIP);
    // Out onto the open ground, where he waits for the ravens.
    s.press(24500, 27900, pad::RIGHT);
    // On to the balloons, a lash at the first; past the others to wait by
    // the belt, across it, and up to the rolling wheel.
    s.press(34000, 38750, pad::RIGHT);
    s.press(38950, 39050, pad::WHIP);
    s.press(39750, 41490, pad::RIGHT);
    s.press(45750, 50365, pad::RIGHT);
    s.press(50515, 50715, pad::JUMP);
    // Dropped past the first pit: on to the push wheel and up to it, a jump
    // off it over the second pit, and a lash up at the refrigerator.
    s.press(54215, 55065, pad::RIGHT);
    s.press(55215, 55415, pad::JUMP);
    s.at(56415, std::string("down ") + pad::RIGHT);
    s.press(56515, 56715, pad::JUMP);
    s.at(59215, std::string("up ") + pad::RIGHT);
    s.at(59615, "down 0 83 185");
    s.press(59665, 59765, pad::WHIP);
    s.at(60115, "up 0 83 185");
    // On and down the steps to stand before the truck's trigger.
    s.press(60915, 64900, pad::RIGHT);
    // The bosses' fight, as the bosses' run plays it from its start.
    RunScript fight;
    bossesFight(fight);
    // Its start (the pad, the tutorial's tap) is the road's own.
    std::string later;
    std::istringstream lines(laterBy(fight.text(), ROAD_BOSSES_FROM));
    for (std::string line; std::getline(lines, line);) {
        unsigned t = 0;
        if (std::sscanf(line.c_str(), "at %u", &t) == 1 && t >= ROAD_BOSSES_FROM)
            later += line + "\n";
    }
    std::string script = mergedScripts(s.text(), later);
    RunScript rest;
    for (unsigned t : {ROAD_BOSSES_FROM + 53000, ROAD_BOSSES_FROM + 53600, ROAD_BOSSES_FROM + 54200, ROAD_BOSSES_FROM + 54800})
        rest.press(t, t + 100, pad::TAP);
    const std::pair<unsigned, const char*> pictures[] = {
        {DOG_RUNS_AT, "road_dog_runs.png"},     {DOG_BURST_AT, "road_dog_burst.png"},
        {SECOND_DOG_BURST_AT, "road_second_dog.png"}, {PECKED_AT, "road_raven.png"},
        {BALLOON_AT, "road_balloon.png"},       {BELT_AT, "road_belt.png"},
        {WHEEL_AT, "road_wheel.png"},           {FRIDGE_AT, "road_fridge.png"},
        {BOSS_FLOOR_AT, "road_steps_down.png"}, {TRUCK_WRECK_AT, "road_truck_wreck.png"},
        {PILE_FLIGHT_AT, "road_pile_flight.png"}, {SUMMARY_AT, "road_summary.png"}};
    for (const auto& picture : pictures)
        rest.at(picture.first, std::string("screenshot ") + picture.second);
    rest.at(ROAD_BOSSES_FROM + 56000, "quit");
    return mergedScripts(script, rest.text());
}

TEST(ScriptedRun, TheJunkyardIsPlayedFromItsStartToItsBossesAndTheSummary)
{
    TempDir dir;
    stageGameWithTuning(dir, SHORT_BOSS_FIGHT);
    const std::vector<std::string> pictures = {
        "road_dog_runs.png",  "road_dog_burst.png",   "road_second_dog.png", "road_raven.png",
        "road_balloon.png",   "road_belt.png",        "road_wheel.png",      "road_fridge.png",
        "road_steps_down.png", "road_truck_wreck.png", "road_pile_flight.png", "road_summary.png"};
    const GameRun run = runJunkyardStretch(dir, "road.run", roadScript(), pictures);
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 3000u);
    const auto heroAt = [&](unsigned time) { return frameAt(frames, time); };
    for (unsigned t : {DOG_RUNS_AT, DOG_BURST_AT, SECOND_DOG_BURST_AT, PECKED_AT, BELT_AT, WHEEL_AT, FRIDGE_AT,
                       BOSS_FLOOR_AT, TRUCK_WRECK_AT, PILE_FLIGHT_AT})
        ASSERT_NE(heroAt(t), nullptr) << t;

    // The dogs: each barks as it comes, runs at him, and yelps at three
    // lashes, the first gone before the second comes.
    const std::vector<int> barks = soundFrames(run.errors, "SFX/BENJI");
    const std::vector<int> chases = soundFrames(run.errors, "SFX/LASSIE");
    const std::vector<int> yelps = soundFrames(run.errors, "SFX/TIBBETCRY");
    ASSERT_EQ(barks.size(), 2u);
    ASSERT_FALSE(chases.empty());
    EXPECT_LT(chases.front(), heroAt(DOG_RUNS_AT)->frame) << "the first dog runs at him";
    ASSERT_EQ(yelps.size(), 6u) << "three lashes for each dog";
    EXPECT_LT(yelps[2], heroAt(DOG_BURST_AT)->frame);
    EXPECT_LT(yelps[2], barks[1]);
    EXPECT_LT(yelps[5], heroAt(SECOND_DOG_BURST_AT)->frame);

    // A raven swoops down on him where he stands and pecks him.
    const auto pecked = std::find_if(frames.begin(), frames.end(),
                                     [](const HeroFrame& f) { return f.anim == ROAD_ANIM_PECKED; });
    ASSERT_NE(pecked, frames.end()) << "no raven came down";
    EXPECT_GT(pecked->frame, heroAt(SECOND_DOG_BURST_AT)->frame);
    EXPECT_EQ(heroAt(PECKED_AT)->anim, ROAD_ANIM_PECKED);

    // The lashed balloon drops and bursts.
    const std::vector<int> drops = soundFrames(run.errors, "SFX/SPLOCH");
    const std::vector<int> bursts = soundFrames(run.errors, "SFX/FART4");
    ASSERT_EQ(drops.size(), 1u);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_GT(drops[0], pecked->frame);
    EXPECT_LT(bursts[0], heroAt(BALLOON_AT + 500)->frame);

    // By the belt, running: its dark slats in the picture.
    const std::vector<PlayFrame> views = playTrace(run.errors);
    const auto viewAt = [&](unsigned time) -> const PlayFrame* {
        const HeroFrame* f = heroAt(time);
        const auto v = std::find_if(views.begin(), views.end(), [f](const PlayFrame& p) { return p.frame == f->frame; });
        return v == views.end() ? nullptr : &*v;
    };
    ASSERT_NE(viewAt(BELT_AT), nullptr);
    EXPECT_LT(heroAt(BELT_AT)->x, ROAD_BELT_LEFT);
    Picture belt = load("road_belt.png");
    ASSERT_TRUE(belt);
    EXPECT_GT(darkPixelsOver(belt.get(), *viewAt(BELT_AT), ROAD_BELT_LEFT + 100, 340, ROAD_BELT_RIGHT - 100, 560), 12000)
        << "the belt's dark slats";

    // The rolling wheel carries him hanging over the first pit.
    const auto overThePit = std::find_if(frames.begin(), frames.end(), [](const HeroFrame& f) {
        return f.state == STATE_HANG && f.x > ROAD_FIRST_PIT_LEFT && f.x < ROAD_FIRST_PIT_RIGHT;
    });
    ASSERT_NE(overThePit, frames.end()) << "never carried over the pit";
    EXPECT_EQ(overThePit->y, ROAD_HANGING_ON_A_WHEEL_Y);
    EXPECT_EQ(heroAt(WHEEL_AT)->state, STATE_HANG);

    // The lash up brings the refrigerator down: the cow is flung, it
    // crashes once.
    const std::vector<int> crashes = soundFrames(run.errors, "SFX/CRASH1");
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_GT(crashes[0], overThePit->frame);
    EXPECT_LT(crashes[0], heroAt(FRIDGE_AT)->frame);
    EXPECT_FALSE(soundFrames(run.errors, "SFX/MOOX").empty() && soundFrames(run.errors, "SFX/MOO3").empty());

    // Down the steps onto the bosses' floor.
    EXPECT_EQ(heroAt(BOSS_FLOOR_AT)->y, ROAD_BOSSES_FLOOR_Y);
    EXPECT_LT(heroAt(BOSS_FLOOR_AT)->x, 13800.0f) << "before the truck's trigger";

    // The bosses fall: the truck's wreck explodes, the pile takes two
    // smashes, flees, and the hero shouts and takes off.
    const std::vector<int> smashes = soundFrames(run.errors, "SFX/FAT1");
    const std::vector<int> explosions = soundFrames(run.errors, "SFX/CRASH2");
    const std::vector<int> shouts = soundFrames(run.errors, "SFX/YEEHAW1");
    ASSERT_EQ(smashes.size(), 2u);
    ASSERT_EQ(shouts.size(), 1u);
    ASSERT_FALSE(explosions.empty());
    EXPECT_LT(explosions.front(), heroAt(TRUCK_WRECK_AT)->frame) << "the truck wrecked";
    EXPECT_LT(smashes.back(), heroAt(PILE_FLIGHT_AT)->frame);
    EXPECT_GT(shouts.front(), smashes.back());

    // The summary follows, then the next level of the table.
    const std::vector<StateChange> changes = stateChangeTrace(run.errors);
    const auto summary = std::find_if(changes.begin(), changes.end(),
                                      [](const StateChange& c) { return c.state == STATE_SUMMARY; });
    ASSERT_NE(summary, changes.end()) << "the level never ended";
    EXPECT_EQ(summary->next, 2) << "the first race";
    EXPECT_GT(summary->frame, shouts.front());
    const auto next = std::find_if(summary, changes.end(), [](const StateChange& c) { return c.state == STATE_LEVEL; });
    ASSERT_NE(next, changes.end());
    EXPECT_EQ(next->level, 2);

    // He came through it all on his first life.
    EXPECT_EQ(frames.back().lives, frames.front().lives);
    EXPECT_GT(std::min_element(frames.begin(), frames.end(),
                               [](const HeroFrame& a, const HeroFrame& b) { return a.hp < b.hp; })
                  ->hp,
              0);
}

} // namespace
