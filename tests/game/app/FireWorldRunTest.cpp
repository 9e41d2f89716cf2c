// The real game in the first fire cave, with the pad: the hero waits before
// the spout while it bursts into its jet and dies down to its idle flame,
// jumps over it, waits before the line fire while its flames walk away from
// where it starts, runs through them and past the rolling fire, and runs
// onto the first lift gem against the ledge's face: the gem rises under him
// and he steps off onto the ledge. Of the pictures taken while he waits and
// rides, those showing the jet, two flames of the line fire at different
// places, and the hero on the rising gem stay in the tests' output folder to
// be looked at.

#include "PictureChecks.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace test;

// The first floor is at y 600, where a standing hero's position is 584; the
// spout stands at x 700 and the line fire starts at x 1300, walking 400 px
// right in steps of 60 px. The lift gem waits at x 2950 level with the
// floor, left of the ledge's face at x 3000, and rises 380 px; the ledge's
// top is at y 300.
const float FLOOR_Y = 600.0f;
const float HERO_ON_FLOOR_Y = 584.0f;
const float SPOUT_X = 700.0f;
const float LINE_FIRE_X = 1300.0f;
const float LINE_FIRE_RANGE = 400.0f;
const float LINE_FIRE_STEP = 60.0f;
const float LIFT_X = 2950.0f;
const float LEDGE_FACE_X = 3000.0f;
const float LEDGE_Y = 300.0f;
// The spout's jet reaches 120 px above the floor, its idle flame 40.
const float JET_TOP = FLOOR_Y - 120.0f;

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

const char* const TAP = "0 240 160";
const char* const RIGHT = "0 140 235";
const char* const JUMP = "1 423 290";

std::string caveScript()
{
    std::vector<std::pair<unsigned, std::string>> lines;
    const auto at = [&lines](unsigned t, const std::string& action) { lines.emplace_back(t, action); };
    const auto press = [&at](unsigned from, unsigned to, const char* button) {
        at(from, std::string("down ") + button);
        at(to, std::string("up ") + button);
    };
    at(0, "pad");
    press(1300, 1400, TAP);
    // A few steps to stand before the spout.
    press(1500, 2100, RIGHT);
    for (int i = 0; i < SPOUT_SHOTS; ++i)
        at(SPOUT_FROM + SPOUT_EVERY * static_cast<unsigned>(i), "screenshot " + shotName("spout", i));
    // A jump over it, and on to stand before the line fire.
    press(3900, 5730, RIGHT);
    press(4100, 4200, JUMP);
    for (int i = 0; i < LINE_SHOTS; ++i)
        at(LINE_FROM + LINE_EVERY * static_cast<unsigned>(i), "screenshot " + shotName("line", i));
    // Through the flames and on against the ledge's face, held right while
    // the lift gem rises, until he is well along the ledge.
    press(9000, 19500, RIGHT);
    for (int i = 0; i < LIFT_SHOTS; ++i)
        at(LIFT_FROM + LIFT_EVERY * static_cast<unsigned>(i), "screenshot " + shotName("lift", i));
    at(20000, "quit");
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const auto& line : lines)
        text += "at " + std::to_string(line.first) + " " + line.second + "\n";
    return text;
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
        const int low = pixelsOver(shot.get(), *viewAt(t), SPOUT_X - 30, FLOOR_Y - 40, SPOUT_X + 30, FLOOR_Y, isFlame);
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
        const float x = flameX(shot.get(), *viewAt(t), LINE_FIRE_X - 30, FLOOR_Y - 70, LINE_FIRE_X + LINE_FIRE_RANGE + 30,
                               FLOOR_Y);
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
        if (std::fabs(f->x - LIFT_X) < 48.0f && f->y < HERO_ON_FLOOR_Y - 100.0f && f->y > LEDGE_Y && f->y < before->y - 10.0f
            && f->stand == 1
            && pixelsOver(shot.get(), *viewAt(t), f->x - 50, f->y + 18, f->x + 50, f->y + 66, isGemBlue) > 150)
            liftShot = i;
    }
    ASSERT_GE(liftShot, 0) << "no picture of the hero on the rising gem";
    const auto onLedge = std::find_if(frames.begin(), frames.end(), [](const HeroFrame& f) {
        return f.x > LEDGE_FACE_X + 20.0f && f.y < LEDGE_Y && f.stand == 1;
    });
    EXPECT_NE(onLedge, frames.end()) << "he stepped off onto the ledge";
    EXPECT_GT(frames.back().x, LEDGE_FACE_X + 300.0f);
    EXPECT_EQ(frames.back().lives, frames.front().lives);
    EXPECT_GT(frames.back().hp, 0);

    keepOnly("spout", SPOUT_SHOTS, {{jetShot, "fw_spout_burst.png"}});
    keepOnly("line", LINE_SHOTS, {{first, "fw_line_fire_1.png"}, {second, "fw_line_fire_2.png"}});
    keepOnly("lift", LIFT_SHOTS, {{liftShot, "fw_lift_gem.png"}});
}

} // namespace
