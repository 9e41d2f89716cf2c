#pragma once

// Runs of the real game in a stretch of the junkyard further on than its
// start: the game is staged with the hero's record moved there and a camera
// blocker holding the view's left edge at the stretch's left end while the
// view is there, so that the level starts with him and the view at that
// stretch as a level of its own would. The junkyard's stretches, where they
// begin, and their scripts, which the run of the whole junkyard shares.

#include "SceneRunSupport.h"
#include "ScriptedRunSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test {

// A stretch: its left end, and where a hero put at its start stands.
struct JunkyardStretch
{
    int left;
    int x, y;
};

// The dogs and the ravens past the step, the objects past the ravens, and
// the bosses' floor below the steps down.
const JunkyardStretch DOGS_STRETCH = {3850, 4050, 580};
const JunkyardStretch OBJECTS_STRETCH = {7600, 7800, 580};
const JunkyardStretch BOSSES_STRETCH = {13100, 13600, 1770};

// The first level's folder staged in dir as stageGameWithTuning does, with
// the hero's record moved to the stretch's start and the blocker at its left
// end.
inline void stageJunkyardAt(TempDir& dir, const JunkyardStretch& stretch,
                            const std::vector<std::pair<std::string, std::string>>& tuning = {})
{
    stageGameWithTuning(dir, tuning);
    startHeroAt(dir, "scrapvale", stretch.x, stretch.y);

    const std::string triggers = dir.path("data/level/scrapvale/triggers.xml");
    std::ostringstream text;
    text << std::ifstream(triggers).rdbuf();
    std::string xml = text.str();
    const size_t end = xml.rfind("</Triggers>");
    ASSERT_NE(end, std::string::npos) << triggers;
    xml.insert(end, "<Trigger Type=\"512\">\n<Box data=\"" + std::to_string(stretch.left - 50) + ",0," +
                        std::to_string(stretch.left + 50) + ",1900\" id=\"99\"/>\n<Flag flag=\"0\"/>\n"
                        "<lock dir=\"left\" type=\"blocker\"/>\n</Trigger>\n");
    std::ofstream(triggers, std::ios::binary | std::ios::trunc) << xml;
}

// The whole junkyard takes this much more game time to load than a stretch
// alone would: the stretches' scripts below play their actions from 1500 ms
// on this much later, so that they meet the level as early after its start.
const unsigned JUNKYARD_LOAD_DELAY = 600;

// The script with its actions from `from` ms on played `by` ms later.
inline std::string laterBy(const std::string& script, unsigned by, unsigned from = 1500)
{
    std::istringstream in(script);
    std::string out;
    std::string line;
    while (std::getline(in, line)) {
        unsigned t = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), "at %u %n", &t, &used) == 1 && used > 0 && t >= from)
            line = "at " + std::to_string(t + by) + " " + line.substr(static_cast<size_t>(used));
        out += line + "\n";
    }
    return out;
}

// Two scripts as one, their actions in time order (a's first at one time).
inline std::string mergedScripts(const std::string& a, const std::string& b)
{
    std::vector<std::pair<unsigned, std::string>> actions;
    for (const std::string* script : {&a, &b}) {
        std::istringstream in(*script);
        std::string line;
        while (std::getline(in, line)) {
            unsigned t = 0;
            if (std::sscanf(line.c_str(), "at %u", &t) == 1)
                actions.emplace_back(t, line);
        }
    }
    std::stable_sort(actions.begin(), actions.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::string out;
    for (const auto& action : actions)
        out += action.second + "\n";
    return out;
}

// Runs the staged game in dir in the junkyard with the script, the pictures
// and the trace written into the tests' output folder (each missing picture
// fails).
inline GameRun runJunkyardStretch(TempDir& dir, const std::string& scriptName, const std::string& script,
                                  const std::vector<std::string>& pictures,
                                  std::chrono::seconds limit = RUN_LIMIT)
{
    const std::string out = TempDir::outputDir();
    std::filesystem::create_directories(out);
    for (const std::string& picture : pictures)
        std::filesystem::remove(out + "/" + picture);
    dir.write(scriptName, std::regex_replace(script, std::regex("screenshot "), "screenshot " + out + "/"));
    const GameRun run = runGame({"--level", "newScrapvale", "--script", scriptName}, dir.root(), "dummy",
                                dir.path("game").c_str(), limit);
    // What the game traced, kept beside the pictures to read when a run fails.
    writeFile(out + "/" + scriptName + ".log", run.errors);
    if (run.status == 0) {
        for (const std::string& picture : pictures) {
            EXPECT_TRUE(std::filesystem::exists(out + "/" + picture)) << picture;
        }
    }
    return run;
}

// The stretches' scripts, each for a hero standing at the stretch's start
// from 1500 ms on (a run starting in the junkyard taps its tutorial away at
// 1300).

// The dogs and the ravens: the kennel's dog runs at the hero and takes three
// lashes; he jumps onto the bar over the second dog, which bites him there;
// off the bar's end he whips that dog too; on the open ground he waits for
// the ravens and lashes straight up at the second.
inline constexpr const char* DOGS_SCRIPT = "at 0 pad\n"
                                             "at 1300 down 0 240 160\n"
                                             "at 1400 up 0 240 160\n"
                                             // A few steps right: the kennel's dog runs at him.
                                             "at 1500 down 0 140 235\n"
                                             "at 2000 up 0 140 235\n"
                                             "at 2200 screenshot jy_dog_runs.png\n"
                                             "at 2500 down 1 443 215\n"
                                             "at 2600 up 1 443 215\n"
                                             "at 3500 down 1 443 215\n"
                                             "at 3600 up 1 443 215\n"
                                             "at 4500 down 1 443 215\n"
                                             "at 4600 up 1 443 215\n"
                                             "at 4900 screenshot jy_dog_pieces.png\n"
                                             // On under the bar, and a jump up to it.
                                             "at 5400 down 0 140 235\n"
                                             "at 9100 up 0 140 235\n"
                                             "at 9150 down 1 423 290\n"
                                             "at 9350 up 1 423 290\n"
                                             // A touch left turns him, and the view, back to the dog.
                                             "at 10500 down 0 60 235\n"
                                             "at 10560 up 0 60 235\n"
                                             "at 11200 screenshot jy_bitten.png\n"
                                             // Off the bar's right end, turned back and lashing.
                                             "at 11800 down 0 140 235\n"
                                             "at 13100 up 0 140 235\n"
                                             "at 13150 down 0 60 235\n"
                                             "at 13210 up 0 60 235\n"
                                             "at 13300 down 1 443 215\n"
                                             "at 13400 up 1 443 215\n"
                                             "at 14200 down 1 443 215\n"
                                             "at 14300 up 1 443 215\n"
                                             "at 15100 down 1 443 215\n"
                                             "at 15200 up 1 443 215\n"
                                             "at 16000 down 1 443 215\n"
                                             "at 16100 up 1 443 215\n"
                                             "at 16900 down 1 443 215\n"
                                             "at 17000 up 1 443 215\n"
                                             "at 17800 down 1 443 215\n"
                                             "at 17900 up 1 443 215\n"
                                             "at 18700 down 1 443 215\n"
                                             "at 18800 up 1 443 215\n"
                                             // Out onto the open ground, where he waits for the ravens.
                                             "at 19500 down 0 140 235\n"
                                             "at 21200 up 0 140 235\n"
                                             "at 24000 screenshot jy_swoop.png\n"
                                             "at 24600 screenshot jy_pecked.png\n"
                                             // The stick up and the whip: lashes straight up until one strikes.
                                             "at 27250 down 0 83 185\n"
                                             "at 27300 down 1 443 215\n"
                                             "at 27400 up 1 443 215\n"
                                             "at 27800 down 1 443 215\n"
                                             "at 27900 up 1 443 215\n"
                                             "at 28300 down 1 443 215\n"
                                             "at 28400 up 1 443 215\n"
                                             "at 28800 down 1 443 215\n"
                                             "at 28900 up 1 443 215\n"
                                             "at 29300 down 1 443 215\n"
                                             "at 29400 up 1 443 215\n"
                                             "at 30100 screenshot jy_feathers.png\n"
                                             "at 30300 up 0 83 185\n"
                                             "at 30500 quit\n";

// The objects: a lash at the first balloon; a wait by the belt, then across
// it; up to the rolling wheel, which carries him over the first pit; up to
// the push wheel, and a jump off it over the second pit; a lash straight up
// at the refrigerator; on past it and down the steps.
inline constexpr const char* OBJECTS_SCRIPT = "at 0 pad\n"
                                                "at 1300 down 0 240 160\n"
                                                "at 1400 up 0 240 160\n"
                                                // A few steps right, and a lash at the first balloon.
                                                "at 1600 down 0 140 235\n"
                                                "at 2100 up 0 140 235\n"
                                                "at 2300 down 1 443 215\n"
                                                "at 2400 up 1 443 215\n"
                                                "at 2700 screenshot jo_balloon_drop.png\n"
                                                "at 2800 screenshot jo_balloon_burst.png\n"
                                                // On past the other two, to wait by the belt.
                                                "at 3100 down 0 140 235\n"
                                                "at 4840 up 0 140 235\n"
                                                "at 6600 screenshot jo_belt.png\n"
                                                // Across the belt to below the first wheel, and a jump up to it.
                                                "at 9100 down 0 140 235\n"
                                                "at 14000 up 0 140 235\n"
                                                "at 14150 down 1 423 290\n"
                                                "at 14350 up 1 423 290\n"
                                                "at 15950 screenshot jo_rolling_wheel.png\n"
                                                // Dropped past the pit: on to the second wheel and up to it.
                                                "at 17850 down 0 140 235\n"
                                                "at 18700 up 0 140 235\n"
                                                "at 18850 down 1 423 290\n"
                                                "at 19050 up 1 423 290\n"
                                                "at 19850 screenshot jo_push_wheel.png\n"
                                                // A jump off it to the right, over the second pit.
                                                "at 20050 down 0 140 235\n"
                                                "at 20150 down 1 423 290\n"
                                                "at 20350 up 1 423 290\n"
                                                "at 22850 up 0 140 235\n"
                                                "at 23200 screenshot jo_fridge_hanging.png\n"
                                                // Below the refrigerator: the stick up and the whip.
                                                "at 23250 down 0 83 185\n"
                                                "at 23300 down 1 443 215\n"
                                                "at 23400 up 1 443 215\n"
                                                "at 23750 up 0 83 185\n"
                                                "at 24050 screenshot jo_cow_launched.png\n"
                                                // On past it and down the steps.
                                                "at 24550 down 0 140 235\n"
                                                "at 29550 up 0 140 235\n"
                                                "at 30050 quit\n";

// The bosses: the gun emptied, the truck lashed through its phases, the box
// lashed onto the pile's spring twice; the summary follows the pile's flight.

// The pictures of the box on the spring are taken every 50 ms around the
// second the spring is expected to throw it; the test keeps the one taken
// while the box lies on it as jb_box_spring.png.
inline constexpr unsigned SPRING_FROM = 26700;
// When the other pictures are taken, by the game clock.
inline constexpr unsigned PICKUP_AT = 9800;
inline constexpr unsigned STAMP_AT = 10500;
inline constexpr unsigned DRIVE_AT = 13800;
inline constexpr unsigned WRECK_AT = 14900;
inline constexpr unsigned FISH_AT = 32000;
inline constexpr unsigned FLIGHT_AT = 39000;
inline constexpr int SPRING_SHOTS = 10;
inline constexpr unsigned SPRING_EVERY = 50;

inline std::string springShotName(int i) { return "jb_spring_" + std::to_string(i) + ".png"; }

// Two lashes at the landed box from 140 px left of it, the first followed by
// the step after it as it rolls 156 px on: the second rolls it onto the
// spring, 300 px on from where it landed.
inline constexpr int LASHES_TO_THE_SPRING = 2;

inline void lashTheBoxOntoTheSpring(RunScript& s, unsigned from)
{
    for (int i = 0; i < LASHES_TO_THE_SPRING; ++i) {
        const unsigned t = from + 1200 * static_cast<unsigned>(i);
        s.press(t, t + 100, pad::WHIP);
        if (i < LASHES_TO_THE_SPRING - 1)
            s.press(t + 700, t + 1110, pad::RIGHT);
    }
}

// Two tuning values of the game's scripts changed so that the bosses' fight
// takes a minute: the gun fires every 2 ms, so that the hero can empty it
// (1000 rounds) in two seconds, and the pile has 2 HP, two smashes instead
// of ten.
const std::vector<std::pair<std::string, std::string>> SHORT_BOSS_FIGHT = {
    {"WORM_SHOOT_INTERVAL = [0-9]+", "WORM_SHOOT_INTERVAL = 2"}, {"CHUNK = [0-9]+", "CHUNK = 2"}};

// The fight, up to the pile's flight and the level's end.
inline void bossesFight(RunScript& s)
{
    s.at(0, "pad");
    s.press(1300, 1400, pad::TAP);
    // Turned left, the gun emptied at nothing.
    s.press(1500, 1560, pad::LEFT);
    s.press(1700, 3700, pad::SHOOT);
    // Into the truck's trigger; its hint holds the level until a tap.
    s.press(3900, 4700, pad::RIGHT);
    s.press(5800, 5900, pad::TAP);
    // To 180 px before the truck's front: the lash reaches the man.
    s.press(6100, 9200, pad::RIGHT);
    s.at(PICKUP_AT, "screenshot jb_pickup.png");
    // Stamping after the first lash, jumping after the second (once the junk
    // that fell on him has hurt him), driving after the third, wrecked by
    // the fourth; a fifth in case the thrown junk was in the way.
    for (unsigned t : {9900u, 11600u, 12700u, 13900u, 14700u})
        s.press(t, t + 100, pad::WHIP);
    s.at(STAMP_AT, "screenshot jb_stamp.png");
    s.at(DRIVE_AT, "screenshot jb_drive.png");
    s.at(WRECK_AT, "screenshot jb_wreck.png");
    // On to the pile's trigger, its hint, and to 140 px before where the
    // box lands.
    s.press(15500, 19900, pad::RIGHT);
    s.press(21000, 21100, pad::TAP);
    s.press(21300, 23180, pad::RIGHT);
    lashTheBoxOntoTheSpring(s, 24700);
    for (int i = 0; i < SPRING_SHOTS; ++i)
        s.at(SPRING_FROM + SPRING_EVERY * static_cast<unsigned>(i), "screenshot " + springShotName(i));
    // Back before the landing place for the next box, turned right.
    s.press(29800, 30130, pad::LEFT);
    s.press(31000, 31060, pad::RIGHT);
    s.at(FISH_AT, "screenshot jb_fish.png");
    lashTheBoxOntoTheSpring(s, 34300);
    s.at(FLIGHT_AT, "screenshot jb_flight.png");
}

// The hero's exit after the pile's flight: he is gone for one frame before
// the level hands over, so pictures are taken every frame over a stretch
// around it; the test keeps the one of that frame as end_gone.png.
inline constexpr unsigned EXIT_AT = 43800;
inline constexpr unsigned EXIT_FLIGHT_AT = 44500;
inline constexpr unsigned GONE_FROM = 44600;
inline constexpr int GONE_SHOTS = 16;

inline std::string goneShotName(int i) { return "end_gone_" + std::to_string(i) + ".png"; }

inline std::string bossesScript()
{
    RunScript s;
    bossesFight(s);
    s.at(EXIT_AT, "screenshot end_exit.png");
    s.at(EXIT_FLIGHT_AT, "screenshot end_flight.png");
    for (int i = 0; i < GONE_SHOTS; ++i)
        s.at(GONE_FROM + FRAME_MS * static_cast<unsigned>(i), "screenshot " + goneShotName(i));
    // The summary for five seconds, then the next level, the first race,
    // whose tutorial holds it until a tap.
    for (unsigned t : {53000u, 53600u, 54200u, 54800u})
        s.press(t, t + 100, pad::TAP);
    s.at(56000, "quit");
    return s.text();
}

} // namespace test
