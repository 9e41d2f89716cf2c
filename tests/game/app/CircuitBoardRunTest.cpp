// The real game on the circuit board, with the pad: the hero walks under the
// spider, which lets itself down, swings and drops its venom at him; he
// walks on off the upper floor into the roller, sinks through its drum onto
// the lower floor and walks on until the level ends into the next space
// race. The electric world's own trace lines tell the spider's and its
// venoms' moves; of the pictures taken while he waits and while he sinks,
// one of a venom falling and one of him in front of the drum stay in the
// tests' output folder to be looked at.

#include "PictureChecks.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace test;
using pad::RIGHT;
using pad::TAP;

const int SPACE_RACE_5 = 18;
// The level: the upper floor at y 600 ends at x 1920 over the roller's box
// (x 1920 to 2470, y 600 to 800) above the lower floor at y 800; the spider
// hangs from (1000, 150) on a 250 px thread.
const float ROLLER_LEFT = 1920.0f;
const float ROLLER_RIGHT = 2470.0f;
const float UPPER_FLOOR_Y = 600.0f;
const float LOWER_FLOOR_Y = 800.0f;
const float SPIDER_X = 1000.0f;
const float SPIDER_TOP = 150.0f;

const int VENOM_SHOTS = 60;
const unsigned VENOM_FROM = 4000;
const unsigned VENOM_EVERY = 100;
const int ROLLER_SHOTS = 40;
const unsigned ROLLER_FROM = 12400;
const unsigned ROLLER_EVERY = 40;

std::string boardShot(const char* kind, int i) { return "cb_" + std::string(kind) + "_" + std::to_string(i) + ".png"; }

// The electric line after a frame of play: the spider and its venoms.
struct ElectFrame
{
    int frame = 0;
    std::string state;
    int anim = -1, hp = -1, active = 0, removed = 0;
    float x = 0, y = 0;
    int dropped = 0, falling = 0;
    float venomX = 0, venomY = 0;
};

std::vector<ElectFrame> boardElectTrace(const std::string& errors)
{
    std::vector<ElectFrame> frames;
    for (size_t at = errors.find("elect: frame "); at != std::string::npos; at = errors.find("elect: frame ", at + 1)) {
        ElectFrame f;
        char state[16] = {};
        if (std::sscanf(errors.c_str() + at, "elect: frame %d; spiders %15[a-z]/%d/%d/%d/%d/%f/%f/%d/%d/%f/%f",
                        &f.frame, state, &f.anim, &f.hp, &f.active, &f.removed, &f.x, &f.y, &f.dropped, &f.falling,
                        &f.venomX, &f.venomY) == 12) {
            f.state = state;
            frames.push_back(f);
        }
    }
    return frames;
}

// The venom's yellow green; the board's greens are dark and dull.
bool isVenomGreen(const vuz::video::SColor& c)
{
    return c.getGreen() > 130 && c.getGreen() > c.getRed() + 30 && c.getGreen() > c.getBlue() + 60;
}

// The hero's blue suit; neither the board nor the drum is blue.
bool isHeroSuitBlue(const vuz::video::SColor& c)
{
    return c.getBlue() > 120 && c.getBlue() > c.getRed() + 50 && c.getBlue() > c.getGreen() + 20;
}

// The drum's dark grey body.
bool isDrumGrey(const vuz::video::SColor& c)
{
    const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    return r < 110 && std::abs(r - g) < 14 && b >= g && b - r < 26;
}

std::string circuitBoardScript()
{
    RunScript s;
    s.at(0, "pad");
    s.press(1300, 1400, TAP);
    // Under the spider's swing, where it aims at him, and wait.
    s.press(1500, 3000, RIGHT);
    for (int i = 0; i < VENOM_SHOTS; ++i)
        s.at(VENOM_FROM + VENOM_EVERY * static_cast<unsigned>(i), "screenshot " + boardShot("venom", i));
    // On off the upper floor into the roller, and along the lower floor to
    // the level's end.
    s.press(10000, 22000, RIGHT);
    for (int i = 0; i < ROLLER_SHOTS; ++i)
        s.at(ROLLER_FROM + ROLLER_EVERY * static_cast<unsigned>(i), "screenshot " + boardShot("roller", i));
    s.at(24000, "quit");
    return s.text();
}

void keepBoardShot(const std::string& shot, const char* name)
{
    const std::string out = TempDir::outputDir();
    std::filesystem::copy_file(out + "/" + shot, out + "/" + name, std::filesystem::copy_options::overwrite_existing);
}

void removeBoardShots(const char* kind, int count)
{
    for (int i = 0; i < count; ++i)
        std::filesystem::remove(TempDir::outputDir() + "/" + boardShot(kind, i));
}

TEST(ScriptedRun, OnTheCircuitBoardTheSpiderDropsVenomAndTheHeroSinksThroughTheRollerToTheLevelsEnd)
{
    std::vector<std::string> pictures;
    for (int i = 0; i < VENOM_SHOTS; ++i)
        pictures.push_back(boardShot("venom", i));
    for (int i = 0; i < ROLLER_SHOTS; ++i)
        pictures.push_back(boardShot("roller", i));
    for (const char* kept : {"cb_venom_falling.png", "cb_hero_in_roller.png"})
        std::filesystem::remove(TempDir::outputDir() + "/" + kept);
    const GameRun run = runLevelTakingPictures("elect_01", "circuit_board.run", circuitBoardScript(), pictures);
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const std::vector<HeroFrame> heroes = heroTrace(run.errors);
    const std::vector<PlayFrame> views = playTrace(run.errors);
    const std::vector<ElectFrame> elect = boardElectTrace(run.errors);
    ASSERT_GE(heroes.size(), 400u) << run.errors.substr(0, 4000);
    ASSERT_GE(elect.size(), 300u) << "the electric line every frame of play";
    const auto electAt = [&elect](int frame) -> const ElectFrame* {
        const auto f = std::find_if(elect.begin(), elect.end(), [frame](const ElectFrame& e) { return e.frame == frame; });
        return f == elect.end() ? nullptr : &*f;
    };
    const auto viewAt = [&views](int frame) -> const PlayFrame* {
        const auto v = std::find_if(views.begin(), views.end(), [frame](const PlayFrame& p) { return p.frame == frame; });
        return v == views.end() ? nullptr : &*v;
    };

    // The spider lets itself down, then swings and drops its venom; it
    // never leaves its thread.
    const auto firstIn = [&elect](const char* state) {
        return std::find_if(elect.begin(), elect.end(), [state](const ElectFrame& e) { return e.state == state; });
    };
    const auto letDown = firstIn("letdown");
    const auto swing = firstIn("swing");
    const auto attack = firstIn("attack");
    ASSERT_NE(letDown, elect.end());
    ASSERT_NE(swing, elect.end());
    ASSERT_NE(attack, elect.end()) << "it aims at the hero below";
    EXPECT_LT(letDown->frame, swing->frame);
    EXPECT_LT(swing->frame, attack->frame);
    int mostFalling = 0;
    for (const ElectFrame& e : elect) {
        if (!e.active)
            continue;
        const float dx = e.x - SPIDER_X, dy = e.y - SPIDER_TOP;
        EXPECT_LE(dx * dx + dy * dy, 260.0f * 260.0f) << "on its thread at frame " << e.frame;
        mostFalling = std::max(mostFalling, e.falling);
    }
    EXPECT_GE(mostFalling, 1) << "a venom falls";

    // A picture of a venom in flight between the spider and the floor.
    int venomShot = -1;
    for (int i = 0; i < VENOM_SHOTS && venomShot < 0; ++i) {
        const HeroFrame* h = frameAt(heroes, VENOM_FROM + VENOM_EVERY * static_cast<unsigned>(i));
        const ElectFrame* e = h ? electAt(h->frame) : nullptr;
        const PlayFrame* view = h ? viewAt(h->frame) : nullptr;
        if (!e || !view || e->falling == 0 || e->venomY > UPPER_FLOOR_Y - 40.0f || e->venomY < e->y + 20.0f)
            continue;
        Picture shot = load(boardShot("venom", i).c_str());
        ASSERT_TRUE(shot) << i;
        EXPECT_LT(h->x, SPIDER_X) << "waiting under the swing";
        const int drop = pixelsOver(shot.get(), *view, e->venomX - 12, e->venomY - 12, e->venomX + 12, e->venomY + 12,
                                    isVenomGreen);
        const int beside = pixelsOver(shot.get(), *view, e->venomX + 100, e->venomY - 12, e->venomX + 124,
                                      e->venomY + 12, isVenomGreen);
        EXPECT_GE(drop, 3) << "the drop shows where the trace has it, picture " << i;
        EXPECT_EQ(beside, 0) << "and nowhere beside it, picture " << i;
        venomShot = i;
    }
    ASSERT_GE(venomShot, 0) << "no picture of a venom in flight";
    keepBoardShot(boardShot("venom", venomShot), "cb_venom_falling.png");

    // Off the upper floor the hero sinks through the roller's box, slower
    // than he would fall, onto the lower floor.
    std::vector<const HeroFrame*> sinking;
    for (const HeroFrame& h : heroes)
        if (h.x > ROLLER_LEFT && h.x < ROLLER_RIGHT && h.y > UPPER_FLOOR_Y && h.y < LOWER_FLOOR_Y - 20.0f)
            sinking.push_back(&h);
    ASSERT_GE(sinking.size(), 5u) << "he sinks over several frames";
    for (const HeroFrame* h : sinking)
        EXPECT_TRUE(h->ground & 0x1000) << "on the roller's box at frame " << h->frame;
    const HeroFrame* beyond = frameAt(heroes, 20000);
    ASSERT_NE(beyond, nullptr);
    EXPECT_GT(beyond->x, ROLLER_RIGHT);
    EXPECT_NEAR(beyond->y, LOWER_FLOOR_Y, 20.0f) << "on the lower floor";

    // A picture of him sinking in front of the drum.
    int rollerShot = -1;
    for (int i = 0; i < ROLLER_SHOTS && rollerShot < 0; ++i) {
        const HeroFrame* h = frameAt(heroes, ROLLER_FROM + ROLLER_EVERY * static_cast<unsigned>(i));
        const PlayFrame* view = h ? viewAt(h->frame) : nullptr;
        if (!view || !(h->x > ROLLER_LEFT + 40.0f && h->y > UPPER_FLOOR_Y + 30.0f && h->y < LOWER_FLOOR_Y - 60.0f))
            continue;
        Picture shot = load(boardShot("roller", i).c_str());
        ASSERT_TRUE(shot) << i;
        EXPECT_GE(pixelsOver(shot.get(), *view, h->x - 25, h->y - 60, h->x + 25, h->y, isHeroSuitBlue), 10)
            << "the hero is drawn in front of the drum, picture " << i;
        EXPECT_GE(pixelsOver(shot.get(), *view, ROLLER_LEFT + 20, UPPER_FLOOR_Y + 60, ROLLER_RIGHT - 20,
                             LOWER_FLOOR_Y - 20, isDrumGrey),
                  200)
            << "the drum fills the drop, picture " << i;
        rollerShot = i;
    }
    ASSERT_GE(rollerShot, 0) << "no picture of the hero in the roller";
    keepBoardShot(boardShot("roller", rollerShot), "cb_hero_in_roller.png");

    // The level ends into the next space race.
    const std::vector<StateChange> changes = stateChangeTrace(run.errors);
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(),
                            [](const StateChange& c) { return c.state == STATE_SUMMARY && c.next == SPACE_RACE_5; }))
        << run.errors.substr(run.errors.size() > 3000 ? run.errors.size() - 3000 : 0);
    removeBoardShots("venom", VENOM_SHOTS);
    removeBoardShots("roller", ROLLER_SHOTS);
}

} // namespace
