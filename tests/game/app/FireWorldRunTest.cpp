// The real game in the first fire cave, with the pad: the hero waits before
// the spout while it bursts into its jet and dies down to its idle flame,
// jumps over it, waits before the line fire while its flames walk away from
// where it starts, runs through them and past the rolling fire, and runs
// onto the first lift gem against the ledge's face: the gem rises under him
// and he steps off onto the ledge. Of the pictures taken while he waits and
// rides, those showing the jet, two flames of the line fire at different
// places, and the hero on the rising gem stay in the tests' output folder to
// be looked at. In the cat's arena (a copy of the game with a weaker pillar)
// the hero walks up to the pillar, which stops him, while the cat shoots from
// its top and its fire balls land, roll back and burn it down; he walks on
// into the second cat's trigger, taps its hint away and lashes until the
// hunting cat, hit, loses a life and rises as its ghost. The pictures of a
// shot, of the first ball burning at the pillar it cracks, and of the ghost
// stay there too.

#include "PictureChecks.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace test;

// The first floor is at y 600, where a standing hero's position is 584; the
// spout stands at x 700 and the line fire starts at x 1300, walking 400 px
// right in steps of 60 px. The lift gem waits at x 2950 level with the
// floor, left of the ledge's face at x 3000, and rises 380 px; the ledge's
// top is at y 300.
const float FW_FLOOR_Y = 600.0f;
const float FW_HERO_ON_FLOOR_Y = 584.0f;
const float SPOUT_X = 700.0f;
const float LINE_FIRE_X = 1300.0f;
const float LINE_FIRE_RANGE = 400.0f;
const float LINE_FIRE_STEP = 60.0f;
const float LIFT_X = 2950.0f;
const float LEDGE_FACE_X = 3000.0f;
const float FW_LEDGE_Y = 300.0f;
// The spout's jet reaches 120 px above the floor, its idle flame 40.
const float JET_TOP = FW_FLOOR_Y - 120.0f;

const int SPOUT_SHOTS = 30;
const unsigned SPOUT_FROM = 2300;
const unsigned SPOUT_EVERY = 50;
const int LINE_SHOTS = 20;
const unsigned LINE_FROM = 5800;
const unsigned LINE_EVERY = 150;
const int LIFT_SHOTS = 12;
const unsigned LIFT_FROM = 14000;
const unsigned LIFT_EVERY = 400;

std::string shotName(const char* kind, int i) { return "fw_" + std::string(kind) + "_" + std::to_string(i) + ".png"; }

using pad::TAP;
using pad::RIGHT;
using pad::JUMP;

// The run script with the series of pictures this file names.
struct Script : RunScript
{
    void shots(const char* kind, int count, unsigned from, unsigned every)
    {
        for (int i = 0; i < count; ++i)
            at(from + every * static_cast<unsigned>(i), "screenshot " + shotName(kind, i));
    }
};

std::string caveScript()
{
    Script s;
    const auto at = [&s](unsigned t, const std::string& action) { s.at(t, action); };
    const auto press = [&s](unsigned from, unsigned to, const char* button) { s.press(from, to, button); };
    at(0, "pad");
    press(1300, 1400, TAP);
    // A few steps to stand before the spout.
    press(1500, 2100, RIGHT);
    s.shots("spout", SPOUT_SHOTS, SPOUT_FROM, SPOUT_EVERY);
    // A jump over it, and on to stand before the line fire.
    press(3900, 5730, RIGHT);
    press(4100, 4200, JUMP);
    s.shots("line", LINE_SHOTS, LINE_FROM, LINE_EVERY);
    // Through the flames and on against the ledge's face, held right while
    // the lift gem rises, until he is well along the ledge.
    press(9000, 19500, RIGHT);
    s.shots("lift", LIFT_SHOTS, LIFT_FROM, LIFT_EVERY);
    at(20000, "quit");
    return s.text();
}

// A flame's orange and yellow; the cave's rock and its lava glow are darker.
bool isFlame(const vuz::video::SColor& c)
{
    return c.getRed() > 200 && c.getBlue() < 140 && c.getRed() > c.getBlue() + 100 && c.getGreen() > 40;
}

// The lift gem's cool blue; the hero's suit is above his feet.
bool isGemBlue(const vuz::video::SColor& c)
{
    return c.getBlue() > 120 && c.getBlue() > c.getRed() + 60;
}

// The mean world x of the flame pixels over a band of the world, or a
// negative value when there are too few to be a flame.
float flameX(vuz::video::IImage* picture, const PlayFrame& view, float left, float top, float right, float bottom)
{
    const float column = static_cast<float>(view.viewWidth) / 480.0f;
    float sum = 0.0f;
    int count = 0;
    for (float x = left; x < right; x += column) {
        const int n = pixelsOver(picture, view, x, top, x + column, bottom, isFlame);
        sum += static_cast<float>(n) * x;
        count += n;
    }
    return count >= 20 ? sum / static_cast<float>(count) : -1.0f;
}

void keepOnly(const char* kind, int shots, const std::vector<std::pair<int, std::string>>& kept)
{
    const std::string out = TempDir::outputDir();
    for (const auto& keep : kept)
        std::filesystem::copy_file(out + "/" + shotName(kind, keep.first), out + "/" + keep.second,
                                   std::filesystem::copy_options::overwrite_existing);
    for (int i = 0; i < shots; ++i)
        std::filesystem::remove(out + "/" + shotName(kind, i));
}

TEST(ScriptedRun, TheFireCavesSpoutBurstsItsLineFireWalksAndALiftGemCarriesTheHeroUp)
{
    std::vector<std::string> pictures;
    for (int i = 0; i < SPOUT_SHOTS; ++i)
        pictures.push_back(shotName("spout", i));
    for (int i = 0; i < LINE_SHOTS; ++i)
        pictures.push_back(shotName("line", i));
    for (int i = 0; i < LIFT_SHOTS; ++i)
        pictures.push_back(shotName("lift", i));
    for (const char* kept : {"fw_spout_burst.png", "fw_line_fire_1.png", "fw_line_fire_2.png", "fw_lift_gem.png"})
        std::filesystem::remove(TempDir::outputDir() + "/" + kept);
    const GameRun run = runLevelTakingPictures("fyrn_1", "fire_caves.run", caveScript(), pictures);
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    const std::vector<PlayFrame> views = playTrace(run.errors);
    ASSERT_GE(frames.size(), 400u) << run.errors.substr(0, 4000);
    const auto viewAt = [&](unsigned time) -> const PlayFrame* {
        const HeroFrame* f = frameAt(frames, time);
        if (!f)
            return nullptr;
        const auto v = std::find_if(views.begin(), views.end(), [f](const PlayFrame& p) { return p.frame == f->frame; });
        return v == views.end() ? nullptr : &*v;
    };

    // The spout: of the pictures taken while the hero waits before it, some
    // show its jet high over the floor, and some only its idle flame; each
    // jet follows a burst's sound.
    const std::vector<int> bursts = soundFrames(run.errors, "SFX/FART4");
    int jetShot = -1;
    int idleShots = 0;
    for (int i = 0; i < SPOUT_SHOTS; ++i) {
        const unsigned t = SPOUT_FROM + SPOUT_EVERY * static_cast<unsigned>(i);
        const HeroFrame* f = frameAt(frames, t);
        Picture shot = load(shotName("spout", i).c_str());
        ASSERT_TRUE(f && viewAt(t) && shot) << i;
        EXPECT_LT(f->x, SPOUT_X - 100.0f) << "waiting before the spout";
        const int high = pixelsOver(shot.get(), *viewAt(t), SPOUT_X - 30, JET_TOP, SPOUT_X + 30, JET_TOP + 40, isFlame);
        const int low = pixelsOver(shot.get(), *viewAt(t), SPOUT_X - 30, FW_FLOOR_Y - 40, SPOUT_X + 30, FW_FLOOR_Y, isFlame);
        EXPECT_GT(low, 10) << "a flame burns at the spout in every picture " << i;
        if (high > 30) {
            if (jetShot < 0)
                jetShot = i;
            EXPECT_TRUE(std::any_of(bursts.begin(), bursts.end(), [f](int b) { return b <= f->frame && b > f->frame - 15; }))
                << "a jet without a burst " << i;
        } else if (high == 0) {
            ++idleShots;
        }
    }
    ASSERT_GE(jetShot, 0) << "no picture of the spout's jet";
    EXPECT_GT(idleShots, 5) << "the spout idles between its bursts";

    // The line fire: while the hero waits before it, its flames show at
    // several places from where it starts to the right, one step apart.
    std::vector<std::pair<int, float>> flames;
    for (int i = 0; i < LINE_SHOTS; ++i) {
        const unsigned t = LINE_FROM + LINE_EVERY * static_cast<unsigned>(i);
        const HeroFrame* f = frameAt(frames, t);
        Picture shot = load(shotName("line", i).c_str());
        ASSERT_TRUE(f && viewAt(t) && shot) << i;
        EXPECT_LT(f->x, LINE_FIRE_X - 50.0f) << "waiting before the line fire";
        const float x = flameX(shot.get(), *viewAt(t), LINE_FIRE_X - 30, FW_FLOOR_Y - 70, LINE_FIRE_X + LINE_FIRE_RANGE + 30,
                               FW_FLOOR_Y);
        if (x >= 0.0f)
            flames.emplace_back(i, x);
    }
    ASSERT_GE(flames.size(), 4u) << "the line fire's flames";
    std::vector<int> places;
    for (const auto& flame : flames) {
        EXPECT_GT(flame.second, LINE_FIRE_X - 30) << flame.first;
        EXPECT_LT(flame.second, LINE_FIRE_X + LINE_FIRE_RANGE + 30) << flame.first;
        const int place = static_cast<int>((flame.second - LINE_FIRE_X) / LINE_FIRE_STEP + 0.5f);
        if (std::find(places.begin(), places.end(), place) == places.end())
            places.push_back(place);
    }
    EXPECT_GE(places.size(), 3u) << "the flames walk";
    // Two pictures of one walk: a flame, then one a step or more further.
    int first = -1, second = -1;
    for (size_t a = 0; a + 1 < flames.size() && second < 0; ++a)
        if (flames[a + 1].second > flames[a].second + LINE_FIRE_STEP / 2) {
            first = flames[a].first;
            second = flames[a + 1].first;
        }
    ASSERT_GE(second, 0) << "no flame lit further on than the one before";

    // The lift gem: the hero runs onto it against the ledge's face; it
    // rises under him, and he steps off onto the ledge once above it.
    int liftShot = -1;
    for (int i = 0; i < LIFT_SHOTS && liftShot < 0; ++i) {
        const unsigned t = LIFT_FROM + LIFT_EVERY * static_cast<unsigned>(i);
        const HeroFrame* f = frameAt(frames, t);
        const HeroFrame* before = frameAt(frames, t > 300 ? t - 300 : 0);
        Picture shot = load(shotName("lift", i).c_str());
        if (!f || !before || !viewAt(t) || !shot)
            continue;
        if (std::fabs(f->x - LIFT_X) < 48.0f && f->y < FW_HERO_ON_FLOOR_Y - 100.0f && f->y > FW_LEDGE_Y && f->y < before->y - 10.0f
            && f->stand == 1
            && pixelsOver(shot.get(), *viewAt(t), f->x - 50, f->y + 18, f->x + 50, f->y + 66, isGemBlue) > 150)
            liftShot = i;
    }
    ASSERT_GE(liftShot, 0) << "no picture of the hero on the rising gem";
    const auto onLedge = std::find_if(frames.begin(), frames.end(), [](const HeroFrame& f) {
        return f.x > LEDGE_FACE_X + 20.0f && f.y < FW_LEDGE_Y && f.stand == 1;
    });
    EXPECT_NE(onLedge, frames.end()) << "he stepped off onto the ledge";
    EXPECT_GT(frames.back().x, LEDGE_FACE_X + 300.0f);
    EXPECT_EQ(frames.back().lives, frames.front().lives);
    EXPECT_GT(frames.back().hp, 0);

    keepOnly("spout", SPOUT_SHOTS, {{jetShot, "fw_spout_burst.png"}});
    keepOnly("line", LINE_SHOTS, {{first, "fw_line_fire_1.png"}, {second, "fw_line_fire_2.png"}});
    keepOnly("lift", LIFT_SHOTS, {{liftShot, "fw_lift_gem.png"}});
}

// The arena's pillar stands at x 1400 on the floor, 200 px tall, the cat
// above it; the locker holds the view's right edge at x 1750.
const float PILLAR_X = 1400.0f;
const float PILLAR_TOP = FW_FLOOR_Y - 200.0f;
const float CAT_Y = 287.0f;
const float SHOT_X = PILLAR_X - 150.0f;
const float BOSS_TRIGGER_X = 2600.0f;
const int ARENA_SHOTS = 140;
const unsigned ARENA_FROM = 5000;
const unsigned ARENA_EVERY = 150;
const int HUNT_SHOTS = 80;
const unsigned HUNT_FROM = 33000;
const unsigned HUNT_EVERY = 150;
using pad::WHIP;

// Right until the pillar stops him, and on once it has burnt down into the
// second cat's trigger, whose hint is tapped away; then lashing all the
// while as the cat throws itself at him.
std::string arenaScript()
{
    Script s;
    s.at(0, "pad");
    s.press(1300, 1400, TAP);
    s.press(1500, 28000, RIGHT);
    for (unsigned t = 28500; t < 33000; t += 1000)
        s.press(t, t + 100, TAP);
    for (unsigned t = 33000; t < HUNT_FROM + HUNT_EVERY * HUNT_SHOTS; t += 400)
        s.press(t, t + 100, WHIP);
    s.shots("arena", ARENA_SHOTS, ARENA_FROM, ARENA_EVERY);
    s.shots("hunt", HUNT_SHOTS, HUNT_FROM, HUNT_EVERY);
    s.at(HUNT_FROM + HUNT_EVERY * HUNT_SHOTS + 500, "quit");
    return s.text();
}

// The game's folder copied with the pillar's HP at 10, so that two balls
// burn it down (five of damage each) and the first shows its damage.
void stageTheGame(TempDir& dir)
{
    stageGameWithTuning(dir, {{"PILLAR = [0-9]+", "PILLAR = 10"}});
}

bool isCatPurple(const vuz::video::SColor& c)
{
    return c.getBlue() > c.getRed() + 10 && c.getBlue() > c.getGreen() + 20 && c.getRed() < 140 && c.getBlue() > 50;
}

TEST(ScriptedRun, TheCatShootsFromItsPillarItsFireBallsBurnThePillarAndTheHuntingCatLosesALife)
{
    TempDir dir;
    stageTheGame(dir);
    const std::string out = TempDir::outputDir();
    std::string script = arenaScript();
    script = std::regex_replace(script, std::regex("screenshot "), "screenshot " + out + "/");
    for (int i = 0; i < ARENA_SHOTS; ++i)
        std::filesystem::remove(out + "/" + shotName("arena", i));
    for (int i = 0; i < HUNT_SHOTS; ++i)
        std::filesystem::remove(out + "/" + shotName("hunt", i));
    for (const char* kept : {"fw_cat_shoots.png", "fw_pillar_burns.png", "fw_cat_life_lost.png"})
        std::filesystem::remove(out + "/" + kept);
    dir.write("arena.run", script);
    const GameRun run = runGame({"--level", "skarnixBoss", "--script", "arena.run"}, dir.root(), "dummy",
                                dir.path("game").c_str());
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    const std::vector<PlayFrame> views = playTrace(run.errors);
    ASSERT_GE(frames.size(), 600u) << run.errors.substr(0, 4000);
    const auto viewOf = [&](int frame) -> const PlayFrame* {
        const auto v = std::find_if(views.begin(), views.end(), [frame](const PlayFrame& p) { return p.frame == frame; });
        return v == views.end() ? nullptr : &*v;
    };

    // The cat shoots, the balls land on the floor, two roll into the pillar
    // and burn out there, which burns it down; the hunting cat, hit, loses
    // a life.
    const std::vector<int> shots = soundFrames(run.errors, "SFX/PLASMAGUN");
    const std::vector<int> landings = soundFrames(run.errors, "SFX/FIRE");
    const std::vector<int> burns = soundFrames(run.errors, "SFX/FART4");
    const std::vector<int> lives = soundFrames(run.errors, "SFX/CAT");
    ASSERT_GE(shots.size(), 2u);
    ASSERT_GE(burns.size(), 2u);
    EXPECT_GT(landings.front(), shots.front());
    EXPECT_GT(burns.front(), landings.front());

    // The pillar stops the hero until it has burnt down.
    const auto past = std::find_if(frames.begin(), frames.end(), [](const HeroFrame& f) { return f.x > PILLAR_X; });
    ASSERT_NE(past, frames.end()) << "the hero never got past the pillar";
    EXPECT_GT(past->frame, burns[1]);

    const auto shotAt = [](int i) { return ARENA_FROM + ARENA_EVERY * static_cast<unsigned>(i); };
    int shootShot = -1, burnShot = -1, lifeShot = -1;
    for (int i = 0; i < ARENA_SHOTS; ++i) {
        const HeroFrame* f = frameAt(frames, shotAt(i));
        if (!f || !viewOf(f->frame))
            continue;
        const PlayFrame& view = *viewOf(f->frame);
        const auto justAfter = [f](const std::vector<int>& sounds, int within) {
            return std::any_of(sounds.begin(), sounds.end(), [f, within](int s) { return f->frame >= s && f->frame < s + within; });
        };
        if (shootShot < 0 && justAfter(shots, 8)) {
            Picture shot = load(shotName("arena", i).c_str());
            ASSERT_TRUE(shot) << i;
            EXPECT_GT(pixelsOver(shot.get(), view, PILLAR_X - 60, CAT_Y - 90, PILLAR_X + 60, PILLAR_TOP, isCatPurple), 300)
                << "the cat on its pillar " << i;
            EXPECT_GT(pixelsOver(shot.get(), view, SHOT_X - 450, CAT_Y - 20, SHOT_X + 30, FW_FLOOR_Y - 40, isFlame), 40)
                << "its ball in flight " << i;
            shootShot = i;
        }
        // The first burn, on the pillar it has just damaged.
        if (burnShot < 0 && justAfter({burns[0]}, 8)) {
            Picture shot = load(shotName("arena", i).c_str());
            ASSERT_TRUE(shot) << i;
            EXPECT_GT(pixelsOver(shot.get(), view, PILLAR_X - 70, FW_FLOOR_Y - 100, PILLAR_X + 30, FW_FLOOR_Y, isFlame), 80)
                << "the ball burning at the pillar " << i;
            burnShot = i;
        }
    }
    for (int i = 0; i < HUNT_SHOTS && lifeShot < 0; ++i) {
        const HeroFrame* f = frameAt(frames, HUNT_FROM + HUNT_EVERY * static_cast<unsigned>(i));
        if (f && !lives.empty() && f->frame >= lives.front() + 3 && f->frame < lives.front() + 20)
            lifeShot = i;
    }
    ASSERT_GE(shootShot, 0) << "no picture of a shot";
    ASSERT_GE(burnShot, 0) << "no picture of a ball burning at the pillar";
    {
        // Cracks on the pillar's shaft above the burning ball, not there in
        // the first picture.
        Picture intact = load(shotName("arena", 0).c_str());
        Picture burning = load(shotName("arena", burnShot).c_str());
        const PlayFrame* before = viewOf(frameAt(frames, shotAt(0))->frame);
        const PlayFrame* after = viewOf(frameAt(frames, shotAt(burnShot))->frame);
        ASSERT_TRUE(intact && burning && before && after);
        EXPECT_EQ(before->cameraX, after->cameraX) << "the view held on the arena";
        const float scale = 480.0f / static_cast<float>(after->viewWidth);
        const int left = static_cast<int>((PILLAR_X - 30 - (after->cameraX - after->viewWidth / 2.0f)) * scale);
        // Above the burst, which reaches 96 px up from the floor.
        const int top = static_cast<int>((PILLAR_TOP + 50 - (after->cameraY - after->viewHeight / 2.0f)) * scale);
        const int width = static_cast<int>(60 * scale);
        const int height = static_cast<int>(50 * scale);
        EXPECT_GT(differingPixelsIn(intact.get(), burning.get(), left, top, width, height), 4) << "cracked";
        EXPECT_GT(countIn(burning.get(), left, top, width, height,
                          [](const PicturePixel& p) { return p.r > 120 && p.g > 110 && p.b > 90; }),
                  width * height / 2)
            << "still standing";
    }
    ASSERT_FALSE(lives.empty()) << "the hunting cat never lost a life";
    ASSERT_GE(lifeShot, 0) << "no picture of the cat losing a life";
    {
        // The cat's pale ghost rising above the floor, below the view's top.
        const HeroFrame* f = frameAt(frames, HUNT_FROM + HUNT_EVERY * static_cast<unsigned>(lifeShot));
        Picture shot = load(shotName("hunt", lifeShot).c_str());
        ASSERT_TRUE(shot && viewOf(f->frame));
        const PlayFrame& view = *viewOf(f->frame);
        EXPECT_GT(f->x, BOSS_TRIGGER_X);
        const auto pale = [](const vuz::video::SColor& c) {
            return c.getRed() > 190 && c.getGreen() > 190 && c.getBlue() > 190;
        };
        EXPECT_GT(pixelsOver(shot.get(), view, view.cameraX - view.viewWidth / 2.0f,
                             view.cameraY - view.viewHeight / 2.0f + 150.0f, view.cameraX + view.viewWidth / 2.0f,
                             FW_FLOOR_Y - 20, pale),
                  150)
            << "the ghost in the view";
    }
    EXPECT_GT(frames.back().hp, 0);

    keepOnly("arena", ARENA_SHOTS, {{shootShot, "fw_cat_shoots.png"}, {burnShot, "fw_pillar_burns.png"}});
    keepOnly("hunt", HUNT_SHOTS, {{lifeShot, "fw_cat_life_lost.png"}});
}

} // namespace
