// The real game showing the player's progress in the first level: the
// loading screen and the HUD, the death sequence on deadly spikes, and the
// trophy screens at the level's end with the best time kept in game.sav.
// Pictures stay in the tests' output folder to be looked at.

#include "ProgressFile.h"
#include "JunkyardRunSupport.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace test;

const int HURT_STATE = 13;
// The deadly spikes on the right floor, just past the pit.
const float DEADLY_SPIKES_LEFT = 2120.0f;
const float DEADLY_SPIKES_RIGHT = 2200.0f;

vuz::video::SColor pixel(vuz::video::IImage* picture, int x, int y)
{
    return picture->getPixel(static_cast<vuz::u32>(x), static_cast<vuz::u32>(y));
}

// A decoded screenshot pixel keeps red in its colour word's low byte.
struct Rgb
{
    int r, g, b;
};

Rgb rgbOf(vuz::video::SColor c)
{
    return {static_cast<int>(c.color & 0xFF), static_cast<int>((c.color >> 8) & 0xFF),
            static_cast<int>((c.color >> 16) & 0xFF)};
}

// Is the pixel within tolerance of the colour, written 0xAARRGGBB?
bool near(vuz::video::SColor a, vuz::u32 argb, int tolerance)
{
    const Rgb p = rgbOf(a);
    const Rgb c = {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                   static_cast<int>(argb & 0xFF)};
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

// Pixels whose colour jumps against the pixel beside them, over a block of
// the landscape screen (logical x, y and size): text and icons have many.
int edgesIn(vuz::video::IImage* picture, int left, int top, int width, int height)
{
    int edges = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x + 1 < left + width; ++x) {
            const Rgb a = rgbOf(logicalPixel(picture, x, y));
            const Rgb b = rgbOf(logicalPixel(picture, x + 1, y));
            const int jump = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            if (jump > 120)
                ++edges;
        }
    }
    return edges;
}

// The loading screen while the level loads, then the level in play with the
// HUD over it.
const char* const LOADING_SCRIPT = "at 150 screenshot run_loading.png\n"
                                   "at 1300 down 0 240 160\n"
                                   "at 1400 up 0 240 160\n"
                                   "at 2000 screenshot run_hud.png\n"
                                   "at 2100 quit\n";

TEST(ScriptedRun, TheLoadingScreenWavesTheLevelsTitleAndTheHudShowsTheHero)
{
    const GameRun run = runLevelZeroTakingPictures("loading.run", LOADING_SCRIPT, {"run_loading.png", "run_hud.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    vuz::video::IImage* loading = loadOutputPicture("run_loading.png");
    vuz::video::IImage* hud = loadOutputPicture("run_hud.png");
    ASSERT_TRUE(loading && hud);

    // Black, with the title's letters in several colours of the loading
    // screen's table.
    const vuz::u32 titleColours[] = {0xFFFDEE41, 0xFFFF7902, 0xFF42C502, 0xFF41E5FD, 0xFFD341FD, 0xFFFD5341};
    int black = 0;
    std::set<vuz::u32> coloursSeen;
    const vuz::core::dimension2d<vuz::s32> size = loading->getDimension();
    for (int y = 0; y < size.Height; ++y) {
        for (int x = 0; x < size.Width; ++x) {
            const vuz::video::SColor c = pixel(loading, x, y);
            black += near(c, 0xFF000000, 8) ? 1 : 0;
            for (vuz::u32 colour : titleColours)
                if (near(c, colour, 12))
                    coloursSeen.insert(colour);
        }
    }
    EXPECT_GT(black, size.Width * size.Height / 2) << "a black screen";
    EXPECT_GE(coloursSeen.size(), 4u) << "the title's letters in their colours";

    // In play the HUD's lives, hit points and rounds stand at the top left,
    // over the sky, which is smooth beside them (above the heaps and the
    // pickups over the floor).
    const int hudEdges = edgesIn(hud, 0, 0, 120, 50);
    const int skyEdges = edgesIn(hud, 180, 0, 120, 30);
    EXPECT_GT(hudEdges, 150) << "the HUD's icons and texts";
    EXPECT_GT(hudEdges, 4 * skyEdges + 50);
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    const HeroFrame* shown = frameAt(frames, 2000);
    ASSERT_NE(shown, nullptr) << run.errors;
    EXPECT_EQ(shown->hp, 1000) << "the HUD shows 100%";
    EXPECT_EQ(shown->lives, 9);
    loading->drop();
    hud->drop();
}

// Over the pit and off the glide early, onto the deadly spikes past it: they
// throw the hero up and take all its hit points, which run out while it
// bounces; the death sequence plays its three parts under a white fade, and
// the hero comes back at the checkpoint before the pit with a life less.
const std::string DEATH_SCRIPT = std::string(TO_THE_PLATFORM) +
                                 "at 5230 down 1 423 290\n"
                                 "at 6000 up 1 423 290\n"
                                 "at 7000 up 0 140 235\n"
                                 "at 7200 screenshot death_spikes.png\n"
                                 "at 9000 screenshot death_sequence.png\n"
                                 "at 10500 screenshot death_white.png\n"
                                 "at 11800 screenshot death_back.png\n"
                                 "at 12000 quit\n";

TEST(ScriptedRun, TheDeadlySpikesKillTheHeroAndItComesBackAtTheCheckpoint)
{
    const GameRun run = runLevelZeroTakingPictures(
        "death.run", DEATH_SCRIPT, {"death_spikes.png", "death_sequence.png", "death_white.png", "death_back.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 300u) << run.errors;

    const auto hit = std::find_if(frames.begin(), frames.end(), [](const HeroFrame& f) {
        return f.state == HURT_STATE && f.x > DEADLY_SPIKES_LEFT && f.x < DEADLY_SPIKES_RIGHT;
    });
    ASSERT_NE(hit, frames.end()) << "never hurt by the spikes";
    const auto dead = std::find_if(hit, frames.end(), [](const HeroFrame& f) { return f.hp <= 0; });
    ASSERT_NE(dead, frames.end()) << "the spikes took all hit points";
    for (auto f = frames.begin(); f != dead; ++f)
        EXPECT_EQ(f->lives, 9) << "frame " << f->frame;
    const auto back = std::find_if(dead, frames.end(), [](const HeroFrame& f) { return f.hp > 0; });
    ASSERT_NE(back, frames.end()) << "never came back";
    EXPECT_EQ(back->lives, 8);
    EXPECT_LT(std::fabs(back->x - CHECKPOINT_X), 1.0f);
    EXPECT_EQ(back->hp, frames.front().hp) << "with full hit points";

    // The three parts' sounds, in order, after the hit.
    const std::vector<std::string> sounds = soundTrace(run.errors);
    const auto pop = std::find(sounds.begin(), sounds.end(), "SFX/DEVILPOP");
    ASSERT_NE(pop, sounds.end());
    const auto snap = std::find(pop, sounds.end(), "SFX/RUBRSNP2");
    ASSERT_NE(snap, sounds.end());
    EXPECT_NE(std::find(snap, sounds.end(), "SFX/CRASH2"), sounds.end());
    // The sequence holds the level meanwhile: the hero stays where it died.
    const HeroFrame* during = frameAt(frames, 9000);
    ASSERT_NE(during, nullptr);
    EXPECT_EQ(during->hp, 0);
    EXPECT_EQ(during->x, dead->x);
    EXPECT_NE(run.errors.find("death-sequence"), std::string::npos);

    // The fade ends white, over the whole screen.
    vuz::video::IImage* white = loadOutputPicture("death_white.png");
    ASSERT_NE(white, nullptr);
    int whitePixels = 0;
    const vuz::core::dimension2d<vuz::s32> size = white->getDimension();
    for (int y = 0; y < size.Height; ++y)
        for (int x = 0; x < size.Width; ++x)
            whitePixels += near(pixel(white, x, y), 0xFFFFFFFF, 4) ? 1 : 0;
    EXPECT_GT(whitePixels, size.Width * size.Height / 2);
    white->drop();
}

std::int32_t wordAt(const std::string& bytes, size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return static_cast<std::int32_t>(value);
}

// How long the truck's trophy screen holds the fight.
const unsigned TRUCK_TROPHY_PAUSE = 3800;

// With a progress record the truck's wreck grants its trophy, and the first
// level's end, the junk pile's flight, its two trophies: the junkyard finished (1), then a world without a
// death (16), each on its own screen whose button is tapped once it takes
// taps; then the summary. The pictures are taken in the half second in which
// the blinking icon shows. The game runs from a copy of its own folder, where
// it keeps game.sav, staged with the hero on the bosses' floor and the short
// fight of the bosses' run.
TEST(ScriptedRun, TheFirstLevelsEndShowsItsTrophiesAndKeepsItsBestTime)
{
    test::TempDir dir;
    stageJunkyardAt(dir, BOSSES_STRETCH, SHORT_BOSS_FIGHT);
    const std::string fresh = freshProgress();
    ASSERT_EQ(fresh.size(), 66u + 12u + 8u);
    dir.write("game.sav", fresh);

    const std::string out = TempDir::outputDir();
    for (const char* picture : {"trophy_truck.png", "trophy_first.png", "trophy_second.png"})
        std::filesystem::remove(out + "/" + picture);
    // The truck's wreck grants its trophy 15.2 s in, whose screen holds the
    // fight until its button is tapped: the fight goes on 3.8 s later. The
    // hero leaves 45.7 s in, and the junkyard's trophies follow.
    RunScript s;
    bossesFight(s);
    std::string script = laterBy(s.text(), TRUCK_TROPHY_PAUSE, 15300);
    RunScript t;
    t.at(18700, "screenshot " + out + "/trophy_truck.png");
    t.press(18900, 19000, "0 258 280");
    t.at(54950, "screenshot " + out + "/trophy_first.png");
    t.press(55150, 55250, "0 258 280");
    t.at(58950, "screenshot " + out + "/trophy_second.png");
    t.press(59150, 59250, "0 258 280");
    t.at(59950, "quit");
    script = mergedScripts(script, t.text());
    dir.write("trophy.run", script);
    const GameRun run = runGame({"--level", "newScrapvale", "--script", "trophy.run"}, dir.root(), "dummy",
                                dir.path("game").c_str());
    writeFile(out + "/trophy.run.log", run.errors);
    ASSERT_EQ(run.status, 0) << run.errors;

    // Each screen cheers once and takes one tap; the summary follows both.
    const std::vector<std::string> sounds = soundTrace(run.errors);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SFX/OHYEAH1"), 3);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SFX/BROWSE"), 3 + 1) << "three taps, and the tutorial's";
    const auto rocket = std::find(sounds.begin(), sounds.end(), "SFX/ROCKET");
    ASSERT_NE(rocket, sounds.end());
    EXPECT_EQ(std::count(rocket, sounds.end(), "SFX/OHYEAH1"), 2) << "the junkyard's trophies after the hero left";
    ASSERT_EQ(stateChanges(run.errors, STATE_SUMMARY).size(), 1u) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(out + "/trophy_truck.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/trophy_first.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/trophy_second.png"));

    // game.sav, now written for the whole level table, holds both trophies
    // and the level's time as its best and last run's.
    std::ifstream file(dir.path("game.sav"), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GE(saved.size(), fresh.size());
    const std::int32_t achievements = wordAt(saved, 6);
    EXPECT_EQ(achievements, (1 << 0) | (1 << 1) | (1 << 16)) << "the truck's, and the junkyard's two";
    const size_t highScores = static_cast<unsigned char>(saved[14]);
    const size_t levelCountAt = 15 + 4 * highScores + 4;
    const size_t levels = static_cast<unsigned char>(saved[levelCountAt]);
    ASSERT_GE(levels, 1u);
    ASSERT_EQ(saved.size(), 66u + 12u * highScores + 8u * levels) << "its counts";
    const std::int32_t bestTime = wordAt(saved, levelCountAt + 1);
    EXPECT_GT(bestTime, 40000) << "the run took longer";
    EXPECT_LT(bestTime, 50000);
    EXPECT_EQ(wordAt(saved, levelCountAt + 1 + 4 * levels), bestTime) << "and it was the last run's";
}

} // namespace
