// The real game on the circuit board's second part, with the pad and a
// fresh saved game: the hero walks up to the first capacitor and shoots
// it, and both blow up one after the other, leaving him unhurt by their
// blasts; a bee that came to hover over him dies in them; he walks on under
// the ledge of the disk towers and waits there while the stack shoots its
// disks over him and leaps along the ledge; past the ledge he shoots up at a
// bee hovering over him, which throws its sparks; under the perch further on
// the USB snake drops and wraps him for 2 s; then he walks into the goldfish
// tank, which breaks, and its trophy shows. The electric world's own trace lines
// tell the actors' moves; one picture of each stays in the tests' output
// folder to be looked at.

#include "PictureChecks.h"
#include "ProgressFile.h"
#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace circuit_board_ii_run {

using namespace test;

// The level: one floor at y 800; capacitors at x 1400 and 1700; the towers'
// ledge from x 2350 to 3250 with its top at y 550; the tank at x 4800.
const float FLOOR_Y = 800.0f;
const float LEDGE_Y = 550.0f;
const float TANK_X = 4800.0f;
// The bee by the capacitors starts left of this; the two past the ledge
// right of it.
const float BEES_PAST_THE_LEDGE_X = 3000.0f;
// The hero stops past the ledge under the first of those bees and shoots up
// and forward at it.
const unsigned BEE_SHOT_FROM = 19300;
const int HERO_SHOOTS = 9;
const int BEE_HURT = 2;
const int BEE_DIES = 3;

struct Capacitor
{
    int active = 0, removed = 0, anim = -1;
    float x = 0, y = 0;
};

struct Bee
{
    int active = 0, removed = 0, anim = -1;
    float x = 0, y = 0;
    int sparks = 0;
    float sparkX = 0, sparkY = 0;
};

struct Tower
{
    int active = 0;
    float x = 0, y = 0;
    int jumping = 0, disk = 0;
    float diskX = 0, diskY = 0;
};

// The electric line's parts on this level's actors after a frame.
struct BoardFrame
{
    int frame = 0;
    std::vector<Capacitor> capacitors;
    std::vector<Tower> towers;
    int tankActive = 0, tankBroken = 0, tankAnim = -1;
    std::vector<Bee> bees;
    // The snake shown, where, and holding a hero.
    int snake = 0, holding = 0;
    float snakeX = 0, snakeY = 0;
};

std::vector<BoardFrame> boardTrace(const std::string& errors)
{
    std::vector<BoardFrame> frames;
    for (size_t at = errors.find("elect: frame "); at != std::string::npos; at = errors.find("elect: frame ", at + 1)) {
        const std::string line = errors.substr(at, errors.find('\n', at) - at);
        BoardFrame f;
        if (std::sscanf(line.c_str(), "elect: frame %d", &f.frame) != 1)
            continue;
        for (const std::string& w : partWords(line, "; capacitors")) {
            Capacitor c;
            if (std::sscanf(w.c_str(), "%d/%d/%d/%f/%f", &c.active, &c.removed, &c.anim, &c.x, &c.y) == 5)
                f.capacitors.push_back(c);
        }
        for (const std::string& w : partWords(line, "; towers")) {
            Tower t;
            if (std::sscanf(w.c_str(), "%d/%f/%f/%d/%d/%f/%f", &t.active, &t.x, &t.y, &t.jumping, &t.disk, &t.diskX,
                            &t.diskY) == 7)
                f.towers.push_back(t);
        }
        // Left to right: the first capacitor the hero meets first.
        std::sort(f.capacitors.begin(), f.capacitors.end(),
                  [](const Capacitor& a, const Capacitor& b) { return a.x < b.x; });
        for (const std::string& w : partWords(line, "; bees")) {
            Bee b;
            if (std::sscanf(w.c_str(), "%d/%d/%d/%f/%f/%d/%f/%f", &b.active, &b.removed, &b.anim, &b.x, &b.y, &b.sparks,
                            &b.sparkX, &b.sparkY) == 8)
                f.bees.push_back(b);
        }
        const std::vector<std::string> snakes = partWords(line, "; snakes");
        int perch = 0;
        float perchX = 0, perchY = 0;
        if (!snakes.empty())
            std::sscanf(snakes[0].c_str(), "%d/%f/%f/%d/%f/%f/%d", &perch, &perchX, &perchY, &f.snake, &f.snakeX,
                        &f.snakeY, &f.holding);
        const std::vector<std::string> tanks = partWords(line, "; tanks");
        if (!tanks.empty())
            std::sscanf(tanks[0].c_str(), "%d/%d/%d", &f.tankActive, &f.tankBroken, &f.tankAnim);
        frames.push_back(f);
    }
    return frames;
}

// The explosion's yellow; the board's copper is duller.
bool isFlash(const vuz::video::SColor& c)
{
    return c.getRed() > 230 && c.getGreen() > 150 && c.getBlue() < 120;
}

// The capacitor's blue can.
bool isCanBlue(const vuz::video::SColor& c)
{
    return c.getBlue() > 110 && c.getBlue() > c.getRed() + 60 && c.getGreen() < 150;
}

// The drives' and the disk's light grey; the board is dark green.
bool isDriveGrey(const vuz::video::SColor& c)
{
    const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    return r > 120 && std::abs(r - g) < 24 && b >= r - 10 && b - r < 40;
}

// The tank's blue water behind its glass.
bool isTankWater(const vuz::video::SColor& c)
{
    return c.getBlue() > 120 && c.getBlue() > c.getRed() + 50;
}

// The cracks' and the shards' white, greyed while the trophy's notice dims
// the level; the water is bluer.
bool isGlassWhite(const vuz::video::SColor& c)
{
    const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    return r > 90 && std::max({r, g, b}) - std::min({r, g, b}) < 24;
}

// A spark's light blue, white or yellow.
bool isSpark(const vuz::video::SColor& c)
{
    return std::max({c.getRed(), c.getGreen(), c.getBlue()}) > 200 && c.getGreen() > 150;
}

// The snake's black coils; the board's dark is green.
bool isCoilDark(const vuz::video::SColor& c)
{
    const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    return std::max({r, g, b}) < 70 && std::max({r, g, b}) - std::min({r, g, b}) < 14;
}

bool isTextWhite(PicturePixel p)
{
    return p.r > 220 && p.g > 220 && p.b > 220;
}

TEST(ScriptedRun, OnTheCircuitBoardsSecondPartCapacitorsChainDiskTowersLeapAndTheGoldfishTankBreaksForItsTrophy)
{
    const Scene chainShots("cb2_", "chain", 30, 4700, 100);
    const Scene towerShots("cb2_", "towers", 80, 11500, 50);
    const Scene beeShots("cb2_", "bees", 16, BEE_SHOT_FROM + 50, 33);
    const Scene wrapShots("cb2_", "wrapped", 30, 23000, 100);
    const Scene tankShots("cb2_", "tank", 30, 27000, 100);
    const Scene trophyShots("cb2_", "trophy", 10, 29000, 500);
    TracedRun<BoardFrame> run;
    run.scene = playStaged(
        "elect_02", {&chainShots, &towerShots, &beeShots, &wrapShots, &tankShots, &trophyShots},
        [](TempDir& dir) { dir.write("game.sav", freshProgress()); },
        [](RunScript& s) {
            // Up to 100 px before the first capacitor, one shot at it.
            s.press(1500, 4390, pad::RIGHT);
            s.press(4600, 4700, pad::SHOOT);
            // On under the towers' ledge and a wait there; on past the ledge
            // and its bees, under the snake's perch and a wait there; on into
            // the tank.
            s.press(8000, 11160, pad::RIGHT);
            s.press(15700, 18100, pad::RIGHT);
            s.press(BEE_SHOT_FROM, BEE_SHOT_FROM + 500, pad::UP_RIGHT);
            s.press(BEE_SHOT_FROM + 50, BEE_SHOT_FROM + 400, pad::SHOOT);
            s.press(20800, 22895, pad::RIGHT);
            s.press(26500, 28500, pad::RIGHT);
            s.at(34000, "pad");
        });
    run.world = boardTrace(run.scene.game.errors);
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_GE(run.world.size(), 300u) << "the electric line every frame of play";

    // A shot sets off one capacitor, whose blast sets off the other; both
    // leave play, and the hero beside them is not hurt by it.
    const auto goneOff = [](const Capacitor& c) { return c.anim == 0 || c.removed; };
    const BoardFrame* firstOff = run.first([&](const BoardFrame& f) {
        return f.capacitors.size() == 2 && (goneOff(f.capacitors[0]) || goneOff(f.capacitors[1]));
    });
    ASSERT_TRUE(firstOff) << "no capacitor went off";
    const int first = goneOff(firstOff->capacitors[0]) ? 0 : 1;
    const int other = 1 - first;
    EXPECT_FALSE(goneOff(firstOff->capacitors[other])) << "one at a time";
    const BoardFrame* otherOff =
        run.first([&](const BoardFrame& f) { return f.capacitors[other].anim == 0; }, firstOff->frame);
    ASSERT_TRUE(otherOff) << "the chain did not reach the other";
    EXPECT_TRUE(otherOff->capacitors[first].removed) << "set off by the first one's blast, at its end";
    const BoardFrame* bothGone = run.first(
        [](const BoardFrame& f) { return f.capacitors[0].removed && f.capacitors[1].removed; }, otherOff->frame);
    ASSERT_TRUE(bothGone);
    EXPECT_EQ(run.scene.sounds("SFX/EXPLOSION").size(), 2u);
    // The first one's blast, in the frame it leaves play, spares the hero
    // 100 px from it.
    const BoardFrame* blast = run.first([first](const BoardFrame& f) { return f.capacitors[first].removed != 0; });
    ASSERT_TRUE(blast);
    const HeroFrame* before = run.scene.frameOf(blast->frame - 1);
    const HeroFrame* after = run.scene.frameOf(blast->frame);
    ASSERT_TRUE(before && after);
    EXPECT_LT(std::fabs(after->x - blast->capacitors[first].x), 150.0f);
    EXPECT_EQ(after->hp, before->hp) << "the blast spares the hero";
    const int chain = run.firstShotWhere(chainShots, [other](const BoardFrame& f) {
        return f.capacitors[1 - other].removed && f.capacitors[other].anim == 0 && !f.capacitors[other].removed;
    });
    ASSERT_GE(chain, 0) << "no picture of the second capacitor blowing up after the first";
    const Capacitor& second = run.at(frameAt(run.scene.frames, chainShots.shotTime(chain))->frame)->capacitors[other];
    const Capacitor& gone = run.at(frameAt(run.scene.frames, chainShots.shotTime(chain))->frame)->capacitors[first];
    // Above the pad's buttons.
    EXPECT_GE(
        countOver(run.scene, chainShots, chain, second.x - 60, second.y - 120, second.x + 60, second.y - 60, isFlash), 40)
        << "its flash where the trace has it";
    EXPECT_LE(countOver(run.scene, chainShots, chain, gone.x - 20, gone.y - 70, gone.x + 20, gone.y - 10, isCanBlue), 3)
        << "the first one's can is gone";
    chainShots.keep(chain, "cb2_capacitor_chain.png");

    // The stack shoots its disks and leaps along the ledge, each tower
    // landing on it; a picture of a tower in the air with a disk in flight.
    const BoardFrame* leap = run.first([](const BoardFrame& f) {
        return std::any_of(f.towers.begin(), f.towers.end(), [](const Tower& t) { return t.jumping != 0; });
    });
    ASSERT_TRUE(leap) << "the towers never leapt";
    // Clear of the pad: near the middle of the view.
    const auto clear = [](const PlayFrame* v, float x, float y) {
        return v && std::fabs(x - v->cameraX) < 320.0f && std::fabs(y - v->cameraY) < 200.0f;
    };
    const int leaping = run.firstShotWhere(towerShots, [&](const HeroFrame& h, const BoardFrame& f) {
        const PlayFrame* v = run.scene.viewOf(h.frame);
        const auto up = std::find_if(f.towers.begin(), f.towers.end(), [&](const Tower& t) {
            return t.jumping && t.y < LEDGE_Y - 20.0f && clear(v, t.x, t.y);
        });
        return up != f.towers.end() && std::any_of(f.towers.begin(), f.towers.end(), [&](const Tower& t) {
                   return t.disk && std::fabs(t.diskX - up->x) > 80.0f && clear(v, t.diskX, t.diskY);
               });
    });
    ASSERT_GE(leaping, 0) << "no picture of a leaping tower with a disk in flight";
    const BoardFrame* shownLeap = run.at(frameAt(run.scene.frames, towerShots.shotTime(leaping))->frame);
    for (const Tower& t : shownLeap->towers) {
        if (t.jumping && t.y < LEDGE_Y - 20.0f) {
            EXPECT_GE(countOver(run.scene, towerShots, leaping, t.x - 50, t.y - 40, t.x + 50, t.y - 5, isDriveGrey), 80)
                << "the drive in the air where the trace has it";
            EXPECT_LE(countOver(run.scene, towerShots, leaping, t.x - 50, t.y - 140, t.x + 50, t.y - 100, isDriveGrey),
                      10)
                << "and nothing above it";
        }
        if (t.disk && clear(run.scene.viewOf(shownLeap->frame), t.diskX, t.diskY)) {
            EXPECT_GE(countOver(run.scene, towerShots, leaping, t.diskX - 12, t.diskY - 12, t.diskX + 12,
                                t.diskY + 12, isDriveGrey),
                      15)
                << "the disk where the trace has it";
        }
    }
    towerShots.keep(leaping, "cb2_tower_leaping.png");
    for (const BoardFrame& f : run.world)
        for (const Tower& t : f.towers)
            if (t.active && !t.jumping) {
                EXPECT_LE(t.y, LEDGE_Y) << "standing on the ledge or the stack at frame " << f.frame;
            }

    // The first capacitor's blast kills the bee hovering over the hero.
    const BoardFrame* beeDead = run.first([](const BoardFrame& f) {
        return std::any_of(f.bees.begin(), f.bees.end(),
                           [](const Bee& b) { return b.x < BEES_PAST_THE_LEDGE_X && b.anim == BEE_DIES; });
    });
    ASSERT_TRUE(beeDead) << "the bee by the capacitors never died";
    EXPECT_GE(beeDead->frame, blast->frame);
    EXPECT_LE(beeDead->frame, blast->frame + 1) << "in the first blast";

    // Past the ledge the hero's shot up and forward hits the bee over him,
    // which flinches and throws its sparks; a picture of them flying about it.
    const auto shotBee = [](const BoardFrame& f) {
        return std::find_if(f.bees.begin(), f.bees.end(), [](const Bee& b) {
            return b.x > BEES_PAST_THE_LEDGE_X && b.anim == BEE_HURT && b.sparks >= 4;
        });
    };
    const BoardFrame* hit = run.first([&](const BoardFrame& f) { return shotBee(f) != f.bees.end(); });
    ASSERT_TRUE(hit) << "no bee past the ledge was hit";
    const HeroFrame* shooter = run.scene.frameOf(hit->frame);
    ASSERT_TRUE(shooter);
    EXPECT_EQ(shooter->state, HERO_SHOOTS) << "by the hero's shot";
    EXPECT_GE(run.timeOf(hit->frame), BEE_SHOT_FROM);
    const int sparks = run.firstShotWhere(beeShots, [&](const HeroFrame& h, const BoardFrame& f) {
        const PlayFrame* v = run.scene.viewOf(h.frame);
        const auto b = shotBee(f);
        return b != f.bees.end() && clear(v, b->sparkX, b->sparkY) && clear(v, b->x, b->y);
    });
    ASSERT_GE(sparks, 0) << "no picture of the shot bee's sparks";
    const Bee& shown = *shotBee(*run.at(frameAt(run.scene.frames, beeShots.shotTime(sparks))->frame));
    EXPECT_GE(countOver(run.scene, beeShots, sparks, shown.sparkX - 10, shown.sparkY - 10, shown.sparkX + 10,
                        shown.sparkY + 10, isSpark),
              4)
        << "a spark where the trace has it";
    beeShots.keep(sparks, "cb2_bee_shot.png");

    // Passing under the perch, the snake drops, crawls to the hero and
    // wraps him; a picture of him wrapped.
    const BoardFrame* held = run.first([](const BoardFrame& f) { return f.holding != 0; });
    ASSERT_TRUE(held) << "the snake never wrapped the hero";
    const int wrapped = run.firstShotWhere(wrapShots, [](const BoardFrame& f) { return f.holding != 0; });
    ASSERT_GE(wrapped, 0) << "no picture of the hero wrapped";
    const HeroFrame* hero = frameAt(run.scene.frames, wrapShots.shotTime(wrapped));
    EXPECT_GE(countOver(run.scene, wrapShots, wrapped, hero->x - 30, hero->y - 50, hero->x + 30, hero->y, isCoilDark),
              10)
        << "the coils about the hero";
    wrapShots.keep(wrapped, "cb2_hero_wrapped.png");
    const BoardFrame* freed = run.first([](const BoardFrame& f) { return f.holding == 0; }, held->frame);
    ASSERT_TRUE(freed) << "never let go";
    EXPECT_NEAR(static_cast<float>(run.timeOf(freed->frame) - run.timeOf(held->frame)), 2000.0f, 100.0f)
        << "held for 2 s";

    // Walking into the tank breaks it: the glass sound and its cracks, shown
    // while the trophy's notice dims the level.
    const BoardFrame* broken = run.first([](const BoardFrame& f) { return f.tankBroken != 0; });
    ASSERT_TRUE(broken) << "the tank never broke";
    const HeroFrame* breaker = run.scene.frameOf(broken->frame);
    ASSERT_TRUE(breaker);
    EXPECT_GT(breaker->x, TANK_X - 130.0f) << "the hero's box reached the tank's";
    EXPECT_EQ(run.scene.sounds("SFX/GLASS3").size(), 1u);
    int whole = -1, shattered = -1;
    for (int i = 0; i < tankShots.Shots; ++i) {
        const HeroFrame* h = frameAt(run.scene.frames, tankShots.shotTime(i));
        const BoardFrame* f = h ? run.at(h->frame) : nullptr;
        if (f && f->tankActive && !f->tankBroken)
            whole = i;
        if (f && f->tankBroken && shattered < 0)
            shattered = i;
    }
    ASSERT_GE(whole, 0) << "no picture of the whole tank";
    ASSERT_GE(shattered, 0) << "no picture of the broken tank";
    const auto inTank = [&](int i, bool (*test)(const vuz::video::SColor&)) {
        return countOver(run.scene, tankShots, i, TANK_X - 20, FLOOR_Y - 150, TANK_X + 100, FLOOR_Y - 20, test);
    };
    EXPECT_GE(inTank(whole, isTankWater), 400) << "water fills the whole tank";
    EXPECT_GE(inTank(shattered, isGlassWhite), 15) << "cracked once broken";
    tankShots.keep(shattered, "cb2_tank_broken.png");

    // The achievement is new: its trophy's page shows after the break, its
    // title across the middle of the screen.
    const int trophy = run.lastShotWithStep(trophyShots, "trophy-screen");
    ASSERT_GE(trophy, 0) << "no trophy screen";
    EXPECT_GT(frameAt(run.scene.frames, trophyShots.shotTime(trophy))->frame, broken->frame);
    const Picture page = trophyShots.shot(trophy);
    const Picture beforePage = tankShots.shot(shattered);
    ASSERT_TRUE(page && beforePage);
    EXPECT_GE(countIn(page.get(), 150, 142, 180, 16, isTextWhite), 100) << "the trophy's title";
    EXPECT_LE(countIn(beforePage.get(), 150, 142, 180, 16, isTextWhite), 5) << "not there before its page";
    trophyShots.keep(trophy, "cb2_trophy.png");
}

} // namespace circuit_board_ii_run
