// The real game on the circuit board, with the pad: the hero walks under the
// spider, which lets itself down, swings and drops its venom at him; he
// walks on under the laser cameras, whose beams stop on the floor and above
// the roller, off the upper floor into the roller, sinks through its drum
// onto the lower floor, is blown up the shaft between the ledges by the fan
// under it onto the right ledge, walks on into the trigger that starts the
// stopped fan and flips its switch, under the wall that cuts that fan's wind,
// and on until the level ends into the board's second part. The electric world's own trace lines tell the actors'
// moves; of the pictures taken on the way, one of a venom falling, one of
// each beam, one of him in front of the drum, one of him up the shaft and
// one of the switched fan stay in the tests' output folder to be looked at.

#include "PictureChecks.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace test;
using pad::LEFT;
using pad::RIGHT;
using pad::TAP;

const int THE_CIRCUIT_BOARD_II = 18;
// The level: the upper floor at y 600 ends at x 1920 over the roller's box
// (x 1920 to 2470, y 600 to 800) above the lower floor at y 800; the spider
// hangs from (1000, 150) on a 250 px thread.
const float ROLLER_LEFT = 1920.0f;
const float ROLLER_RIGHT = 2470.0f;
const float UPPER_FLOOR_Y = 600.0f;
const float LOWER_FLOOR_Y = 800.0f;
const float SPIDER_X = 1000.0f;
const float SPIDER_TOP = 150.0f;
// The cameras hang at x 1450 and 2200; the roller's box top is at y 600,
// and a beam stops 30 px above it. The shaft's fan stands at x 3200 under
// the gap (x 3150 to 3250) between the ledges (top y 450); the stopped fan
// at x 4000, both on the lower floor.
const float GROUND_CAMERA_X = 1450.0f;
const float ROLLER_CAMERA_X = 2200.0f;
const float ROLLER_BEAM_END_Y = 570.0f;
const float SHAFT_LEFT = 3150.0f;
const float SHAFT_RIGHT = 3250.0f;
const float LEDGE_Y = 450.0f;
const float LEDGE_RIGHT = 3600.0f;
const float SWITCHED_FAN_RANGE = 250.0f;
const float SWITCHED_FAN_X = 4000.0f;
// The wall laid flat across the switched fan's wind, over the hero's head.
const float WALL_HALF_WIDTH = 120.0f;
const float WALL_TOP = 620.0f;
const float WALL_BOTTOM = 680.0f;
// The hero's blown state as his trace numbers it.
const int HERO_BLOWN = 15;

const int VENOM_SHOTS = 60;
const unsigned VENOM_FROM = 4000;
const unsigned VENOM_EVERY = 100;
const int ROLLER_SHOTS = 40;
const unsigned ROLLER_FROM = 12400;
const unsigned ROLLER_EVERY = 40;
const int BEAM_SHOTS = 45;
const unsigned BEAM_FROM = 11000;
const unsigned BEAM_EVERY = 80;
const int SHAFT_SHOTS = 22;
const unsigned SHAFT_FROM = 16900;
const unsigned SHAFT_EVERY = 50;
const int FAN_SHOTS = 21;
const unsigned FAN_FROM = 19000;
const unsigned FAN_EVERY = 80;
// Held left when the wind takes him, to stop over the fan; right again once
// he is high in the shaft.
const unsigned INTO_SHAFT = 16850;
const unsigned STOPPED = 17080;
const unsigned ON_FROM_SHAFT = 18600;

std::string boardShot(const char* kind, int i) { return "cb_" + std::string(kind) + "_" + std::to_string(i) + ".png"; }

struct Camera
{
    std::string state;
    int anim = -1, beam = 0, sparks = 0;
    float angle = 0, endX = 0, endY = 0;
};

struct Fan
{
    int active = 0, running = 0, blocked = 0, removed = 0, anim = -1;
    float range = 0, x = 0;
};

// The electric line after a frame of play: the spider and its venoms, the
// cameras, the fans and the switches.
struct ElectFrame
{
    int frame = 0;
    std::string state;
    int anim = -1, hp = -1, active = 0, removed = 0;
    float x = 0, y = 0;
    int dropped = 0, falling = 0;
    float venomX = 0, venomY = 0;
    std::vector<Camera> cameras;
    std::vector<Fan> fans;
    std::vector<int> switchesOpen;

    const Camera* cameraNear(float x) const
    {
        for (const Camera& c : cameras)
            if (c.beam && std::fabs(c.endX - x) < 600.0f)
                return &c;
        return nullptr;
    }
    const Fan* fanAt(float x) const
    {
        for (const Fan& f : fans)
            if (f.x == x)
                return &f;
        return nullptr;
    }
};

std::vector<ElectFrame> boardElectTrace(const std::string& errors)
{
    std::vector<ElectFrame> frames;
    for (size_t at = errors.find("elect: frame "); at != std::string::npos; at = errors.find("elect: frame ", at + 1)) {
        const std::string line = errors.substr(at, errors.find('\n', at) - at);
        ElectFrame f;
        char state[16] = {};
        if (std::sscanf(line.c_str(), "elect: frame %d; spiders %15[a-z]/%d/%d/%d/%d/%f/%f/%d/%d/%f/%f", &f.frame,
                        state, &f.anim, &f.hp, &f.active, &f.removed, &f.x, &f.y, &f.dropped, &f.falling, &f.venomX,
                        &f.venomY) != 12)
            continue;
        f.state = state;
        for (const std::string& w : partWords(line, "; cameras")) {
            Camera c;
            char cs[16] = {};
            if (std::sscanf(w.c_str(), "%15[a-z]/%d/%f/%d/%f/%f/%d", cs, &c.anim, &c.angle, &c.beam, &c.endX, &c.endY,
                            &c.sparks) == 7) {
                c.state = cs;
                f.cameras.push_back(c);
            }
        }
        for (const std::string& w : partWords(line, "; fans")) {
            Fan fan;
            if (std::sscanf(w.c_str(), "%d/%d/%d/%d/%d/%f/%f", &fan.active, &fan.running, &fan.blocked, &fan.removed,
                            &fan.anim, &fan.range, &fan.x) == 7)
                f.fans.push_back(fan);
        }
        for (const std::string& w : partWords(line, "; switches")) {
            int open = 0, anim = 0;
            if (std::sscanf(w.c_str(), "%d/%d", &open, &anim) == 2)
                f.switchesOpen.push_back(open);
        }
        frames.push_back(f);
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

// The beam's red; the board's copper traces are duller.
bool isBeamRed(const vuz::video::SColor& c)
{
    return c.getRed() > 200 && c.getGreen() < 110 && c.getBlue() < 110;
}

// The wind's pale streaks, half see-through over the dark board.
bool isStreak(const vuz::video::SColor& c)
{
    return c.getRed() > 90 && c.getGreen() > 120 && c.getBlue() > 120 && c.getBlue() >= c.getRed() + 15;
}

// The wall's board green; the board behind is far darker, the streaks paler.
bool isWallGreen(const vuz::video::SColor& c)
{
    return c.getGreen() > 80 && c.getGreen() > c.getRed() + 50 && c.getGreen() > c.getBlue() + 25;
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
    // On under the cameras, off the upper floor into the roller, and along
    // the lower floor into the fan's wind; there he stops and lets it blow
    // him up the shaft, then goes on right over the ledge, down, through the
    // trigger and the switched fan's wind to the level's end.
    s.press(10000, INTO_SHAFT, RIGHT);
    s.press(INTO_SHAFT, STOPPED, LEFT);
    s.press(ON_FROM_SHAFT, 26000, RIGHT);
    const struct
    {
        const char* kind;
        int shots;
        unsigned from, every;
    } series[] = {{"beam", BEAM_SHOTS, BEAM_FROM, BEAM_EVERY},
                  {"roller", ROLLER_SHOTS, ROLLER_FROM, ROLLER_EVERY},
                  {"shaft", SHAFT_SHOTS, SHAFT_FROM, SHAFT_EVERY},
                  {"fan", FAN_SHOTS, FAN_FROM, FAN_EVERY}};
    for (const auto& shots : series)
        for (int i = 0; i < shots.shots; ++i)
            s.at(shots.from + shots.every * static_cast<unsigned>(i), "screenshot " + boardShot(shots.kind, i));
    s.at(27000, "quit");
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

TEST(ScriptedRun, OnTheCircuitBoardTheHeroMeetsVenomBeamsTheRollerAndTheFansOnHisWayToTheLevelsEnd)
{
    const struct
    {
        const char* kind;
        int shots;
    } series[] = {{"venom", VENOM_SHOTS}, {"beam", BEAM_SHOTS}, {"roller", ROLLER_SHOTS},
                  {"shaft", SHAFT_SHOTS}, {"fan", FAN_SHOTS}};
    std::vector<std::string> pictures;
    for (const auto& shots : series)
        for (int i = 0; i < shots.shots; ++i)
            pictures.push_back(boardShot(shots.kind, i));
    for (const char* kept : {"cb_venom_falling.png", "cb_beam_on_ground.png", "cb_beam_on_roller.png",
                             "cb_hero_in_roller.png", "cb_hero_up_the_shaft.png", "cb_switched_fan.png"})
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

    // The cameras' beams: one stops on the upper floor, the other 30 px
    // above the roller's box; neither reaches on below where it stops.
    const struct
    {
        float cameraX, cameraY, endY;
        const char* kept;
    } beams[] = {{GROUND_CAMERA_X, 300.0f, UPPER_FLOOR_Y, "cb_beam_on_ground.png"},
                 {ROLLER_CAMERA_X, 250.0f, ROLLER_BEAM_END_Y, "cb_beam_on_roller.png"}};
    for (const auto& b : beams) {
        int beamShot = -1;
        for (int i = 0; i < BEAM_SHOTS && beamShot < 0; ++i) {
            const HeroFrame* h = frameAt(heroes, BEAM_FROM + BEAM_EVERY * static_cast<unsigned>(i));
            const ElectFrame* e = h ? electAt(h->frame) : nullptr;
            const Camera* c = e ? e->cameraNear(b.cameraX) : nullptr;
            const PlayFrame* view = h ? viewAt(h->frame) : nullptr;
            if (!c || !view || c->endY != b.endY || std::fabs(c->endX - b.cameraX) < 40.0f)
                continue;
            // Where it stops near the middle of the view, clear of the pad.
            if (std::fabs(c->endX - view->cameraX) > 250.0f || std::fabs(c->endY - view->cameraY) > 200.0f)
                continue;
            Picture shot = load(boardShot("beam", i).c_str());
            ASSERT_TRUE(shot) << i;
            const float midX = (b.cameraX + c->endX) / 2.0f, midY = (b.cameraY + c->endY) / 2.0f;
            EXPECT_GE(pixelsOver(shot.get(), *view, midX - 12, midY - 12, midX + 12, midY + 12, isBeamRed), 2)
                << "the beam crosses the view, picture " << i;
            EXPECT_GE(pixelsOver(shot.get(), *view, c->endX - 15, c->endY - 25, c->endX + 15, c->endY + 5, isBeamRed), 2)
                << "and reaches where it stops, picture " << i;

            EXPECT_EQ(pixelsOver(shot.get(), *view, c->endX - 15, c->endY + 30, c->endX + 15, c->endY + 90, isBeamRed), 0)
                << "but no further, picture " << i;
            beamShot = i;
        }
        ASSERT_GE(beamShot, 0) << "no picture of the beam stopping at y " << b.endY;
        keepBoardShot(boardShot("beam", beamShot), b.kept);
    }

    // Off the upper floor the hero sinks through the roller's box, slower
    // than he would fall, onto the lower floor.
    std::vector<const HeroFrame*> sinking;
    for (const HeroFrame& h : heroes)
        if (h.x > ROLLER_LEFT && h.x < ROLLER_RIGHT && h.y > UPPER_FLOOR_Y && h.y < LOWER_FLOOR_Y - 20.0f)
            sinking.push_back(&h);
    ASSERT_GE(sinking.size(), 5u) << "he sinks over several frames";
    for (const HeroFrame* h : sinking)
        EXPECT_TRUE(h->ground & 0x1000) << "on the roller's box at frame " << h->frame;
    const HeroFrame* beyond = frameAt(heroes, 16000);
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

    // The fan under the shaft blows him up it; he lands on the right ledge.
    std::vector<const HeroFrame*> blown;
    for (const HeroFrame& h : heroes)
        if (h.state == HERO_BLOWN && h.x > SHAFT_LEFT - 40.0f && h.x < SHAFT_RIGHT + 60.0f)
            blown.push_back(&h);
    ASSERT_GE(blown.size(), 10u) << "blown up the shaft for a while";
    float highest = LOWER_FLOOR_Y;
    for (const HeroFrame* h : blown)
        highest = std::min(highest, h->y);
    EXPECT_LT(highest, LEDGE_Y + 100.0f) << "up level with the ledges";
    const HeroFrame* onLedge = nullptr;
    for (const HeroFrame& h : heroes)
        if (!onLedge && h.frame > blown.front()->frame && h.stand && std::fabs(h.y - (LEDGE_Y - 16.0f)) < 10.0f &&
            h.x > SHAFT_RIGHT && h.x < LEDGE_RIGHT)
            onLedge = &h;
    EXPECT_TRUE(onLedge) << "standing on the right ledge";
    int shaftShot = -1;
    for (int i = 0; i < SHAFT_SHOTS && shaftShot < 0; ++i) {
        const HeroFrame* h = frameAt(heroes, SHAFT_FROM + SHAFT_EVERY * static_cast<unsigned>(i));
        const PlayFrame* view = h ? viewAt(h->frame) : nullptr;
        if (!view || h->state != HERO_BLOWN || h->y > LOWER_FLOOR_Y - 120.0f || h->x < SHAFT_LEFT)
            continue;
        Picture shot = load(boardShot("shaft", i).c_str());
        ASSERT_TRUE(shot) << i;
        EXPECT_GE(pixelsOver(shot.get(), *view, h->x - 25, h->y - 60, h->x + 25, h->y, isHeroSuitBlue), 10)
            << "the hero drawn up in the shaft, picture " << i;
        shaftShot = i;
    }
    ASSERT_GE(shaftShot, 0) << "no picture of the hero up the shaft";
    keepBoardShot(boardShot("shaft", shaftShot), "cb_hero_up_the_shaft.png");

    // Walking into the trigger starts the stopped fan and opens its switch;
    // the wall laid over it cuts its wind short at once, so the hero walks
    // on under it unblown.
    const ElectFrame* started = nullptr;
    for (const ElectFrame& e : elect) {
        const Fan* fan = e.fanAt(SWITCHED_FAN_X);
        if (!fan || !fan->running)
            continue;
        if (!started)
            started = &e;
        EXPECT_TRUE(fan->blocked) << "the wall cuts the wind at frame " << e.frame;
        EXPECT_LT(fan->range, SWITCHED_FAN_RANGE) << "short of the wall at frame " << e.frame;
    }
    ASSERT_TRUE(started) << "the switched fan never ran";
    for (const HeroFrame& h : heroes)
        if (h.frame >= started->frame && std::fabs(h.x - SWITCHED_FAN_X) < WALL_HALF_WIDTH) {
            EXPECT_NE(h.state, HERO_BLOWN) << "blown past the wall at frame " << h.frame;
        }
    EXPECT_TRUE(std::any_of(heroes.begin(), heroes.end(), [&](const HeroFrame& h) {
        return h.frame > started->frame && std::fabs(h.x - SWITCHED_FAN_X) < 20.0f;
    })) << "he walked under it";
    int closedShot = -1, switchedShot = -1;
    for (int i = 0; i < FAN_SHOTS && switchedShot < 0; ++i) {
        const HeroFrame* h = frameAt(heroes, FAN_FROM + FAN_EVERY * static_cast<unsigned>(i));
        const ElectFrame* e = h ? electAt(h->frame) : nullptr;
        const PlayFrame* view = h ? viewAt(h->frame) : nullptr;
        const Fan* fan = e ? e->fanAt(SWITCHED_FAN_X) : nullptr;
        if (!fan || !view || e->switchesOpen.size() != 1u)
            continue;
        EXPECT_EQ(fan->running != 0, e->switchesOpen[0] != 0) << "the fan and its switch switch together";
        if (!fan->running)
            closedShot = i;
        // The wall clear of the pad, right of the view's middle.
        else if (closedShot >= 0 && std::fabs(SWITCHED_FAN_X - view->cameraX) < 300.0f)
            switchedShot = i;
    }
    ASSERT_GE(closedShot, 0) << "no picture before the switch";
    ASSERT_GE(switchedShot, 0) << "no picture of the switched fan";
    const auto shotCount = [&](int i, float left, float top, float right, float bottom,
                               bool (*test)(const vuz::video::SColor&)) {
        const HeroFrame* h = frameAt(heroes, FAN_FROM + FAN_EVERY * static_cast<unsigned>(i));
        const PlayFrame* view = h ? viewAt(h->frame) : nullptr;
        Picture shot = load(boardShot("fan", i).c_str());
        return view && shot ? pixelsOver(shot.get(), *view, left, top, right, bottom, test) : -1;
    };
    const auto streaks = [&](int i) {
        return shotCount(i, SWITCHED_FAN_X - 60, LOWER_FLOOR_Y - SWITCHED_FAN_RANGE, SWITCHED_FAN_X + 60,
                         LOWER_FLOOR_Y - 60, isStreak);
    };
    // Other pale things there (the fan itself) show in both.
    EXPECT_GE(streaks(switchedShot), streaks(closedShot) + 10) << "its wind's streaks once switched";
    // The wall's board lies across the fan where the level puts it, and
    // nowhere above it.
    const float wallLeft = SWITCHED_FAN_X - WALL_HALF_WIDTH + 10, wallRight = SWITCHED_FAN_X + WALL_HALF_WIDTH - 10;
    EXPECT_GE(shotCount(switchedShot, wallLeft, WALL_TOP + 10, wallRight, WALL_BOTTOM - 10, isWallGreen), 400)
        << "the wall over the fan";
    EXPECT_LE(shotCount(switchedShot, wallLeft, WALL_TOP - 70, wallRight, WALL_TOP - 30, isWallGreen), 10);
    keepBoardShot(boardShot("fan", switchedShot), "cb_switched_fan.png");

    // The level ends into the board's second part: a sub-level, which the
    // summary passes on to at once.
    EXPECT_EQ(levelsPlayed(run.errors), (std::vector<int>{THE_CIRCUIT_BOARD_II - 1, THE_CIRCUIT_BOARD_II}))
        << "the level never ended into the next";
    const std::vector<StateChange> changes = stateChangeTrace(run.errors);
    EXPECT_TRUE(std::none_of(changes.begin(), changes.end(),
                             [](const StateChange& c) { return c.state == STATE_SUMMARY; }))
        << "no summary screen before a sub-level";
    for (const auto& shots : series)
        removeBoardShots(shots.kind, shots.shots);
}

} // namespace
