// The real game in the lab core, with the pad, each scene in a copy of the
// game's folder whose actors' places and tuning bring it about within
// seconds. The egg cock wakes, walks toward the hero and sends up a missile
// that spirals out over it; the hero lashes the stair switch, the single
// launcher's ball drops onto the cock held at its left end and strikes it,
// and its death spreads its transfer over the view, which carries the hero
// into the fly chicken's hall. There the hero shoots the chicken: hurt, it
// drops a bomb, and a gun refill once his gun runs low; at no hit points it
// crashes, and the level ends into the next one. The pictures showing each
// stay in the tests' output folder to be looked at.

#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace test;
using pad::SHOOT;

using pad::WHIP;

const int HERO_TRANSFER = 7;
const int CHICKEN_ANIM_HURT = 9;

const int LAB_CORE = 16;

// The level: the floor at y 600, the cock held between x 800 and x 1800,
// the launch point at (800, 150), the bulkhead at x 1960 to 2000, the
// transfer's destination (2500, 580).
const float LABCORE_FLOOR_Y = 600.0f;
const float COCK_LEFT_END = 800.0f;
const float LAUNCH_X = 800.0f;
const float BULKHEAD_RIGHT = 2000.0f;
const float TRANSFER_X = 2500.0f;
// The cock's body reaches 100 px behind its feet, 70 px ahead and 210 px
// up; a ball is about 40 px round.
const float COCK_BACK = 100.0f;
const float COCK_FRONT = 70.0f;
const float COCK_HEIGHT = 210.0f;
const float BALL_RADIUS = 20.0f;
// A missile's spiral: its radius grows from 40 px to 152 px between 400 ms
// and 4150 ms of its flight.
const unsigned SPIRAL_FROM = 400;
const unsigned SPIRAL_TO = 4150;
const float SPIRAL_RADIUS_FROM = 40.0f;
const float SPIRAL_RADIUS_TO = 152.0f;
// The bomb hangs this far right of and below the chicken, the gun refill
// this far beside and below it; the hero's gun refills below this many
// rounds.
const float DROP_X = 50.0f;
const float DROP_Y = 100.0f;
const int LOW_ROUNDS = 99;
// The chicken leaves play this long after the fatal hit.
const unsigned CRASH_TIME = 2000;

struct Missile
{
    unsigned t = 0;
    float x = 0, y = 0, r = 0;
};

// One line of the lab bosses' trace.
struct LabBossFrame
{
    int frame = 0;
    bool hasCock = false;
    std::string cock;
    int cockAnim = -1, cockAFrame = -1, cockHp = -1;
    float cockX = 0, cockY = 0;
    int cockActive = 0, cockRemoved = 0, shots = 0, missiles = 0;
    Missile cockMissile;
    int transfer = 0, transferActive = 0, transferAnyone = 0;
    int box[4] = {0, 0, 0, 0};
    int ball = 0;
    float ballX = 0, ballY = 0;
    bool hasChicken = false;
    std::string chicken;
    int chickenAnim = -1, chickenHp = -1, chickenMax = -1;
    float chickenX = 0, chickenY = 0;
    int chickenActive = 0, chickenRemoved = 0, chickenMissiles = 0, bomb = 0;
    float bombX = 0, bombY = 0;
    int refill = 0, refillX = 0, refillY = 0;
    Missile chickenMissile;
};

std::vector<LabBossFrame> labBossTrace(const std::string& errors)
{
    std::vector<LabBossFrame> frames;
    for (size_t at = errors.find("labboss: frame "); at != std::string::npos;
         at = errors.find("labboss: frame ", at + 1)) {
        const std::string line = errors.substr(at, errors.find('\n', at) - at);
        LabBossFrame f;
        if (std::sscanf(line.c_str(), "labboss: frame %d", &f.frame) != 1)
            continue;
        char state[16] = {};
        const size_t cock = line.find("; cock ");
        if (cock != std::string::npos &&
            std::sscanf(line.c_str() + cock,
                        "; cock %15s anim %d aframe %d hp %d at %f %f active %d removed %d shots %d missiles %d "
                        "missile t %u at %f %f r %f; transfer %d active %d anyone %d box %d %d %d %d",
                        state, &f.cockAnim, &f.cockAFrame, &f.cockHp, &f.cockX, &f.cockY, &f.cockActive,
                        &f.cockRemoved, &f.shots, &f.missiles, &f.cockMissile.t, &f.cockMissile.x, &f.cockMissile.y,
                        &f.cockMissile.r, &f.transfer, &f.transferActive, &f.transferAnyone, &f.box[0], &f.box[1],
                        &f.box[2], &f.box[3]) == 21) {
            f.hasCock = true;
            f.cock = state;
        }
        const size_t ball = line.find("; ball ");
        if (ball != std::string::npos)
            std::sscanf(line.c_str() + ball, "; ball %d at %f %f", &f.ball, &f.ballX, &f.ballY);
        const size_t chicken = line.find("; chicken ");
        if (chicken != std::string::npos &&
            std::sscanf(line.c_str() + chicken,
                        "; chicken %15s anim %d hp %d max %d at %f %f active %d removed %d missiles %d bomb %d at %f "
                        "%f refill %d at %d %d missile t %u at %f %f r %f",
                        state, &f.chickenAnim, &f.chickenHp, &f.chickenMax, &f.chickenX, &f.chickenY,
                        &f.chickenActive, &f.chickenRemoved, &f.chickenMissiles, &f.bomb, &f.bombX, &f.bombY,
                        &f.refill, &f.refillX, &f.refillY, &f.chickenMissile.t, &f.chickenMissile.x,
                        &f.chickenMissile.y, &f.chickenMissile.r) == 19) {
            f.hasChicken = true;
            f.chicken = state;
        }
        frames.push_back(f);
    }
    return frames;
}

// A scene's run with the bosses' trace beside the hero's.
using LabBossRun = TracedRun<LabBossFrame>;

LabBossRun playLabCore(const std::vector<const Scene*>& scenes, const std::function<void(TempDir&)>& stage,
                   const std::function<void(RunScript&)>& moves,
                   const std::vector<std::pair<std::string, std::string>>& tuning = {})
{
    LabBossRun run;
    run.scene = playStaged("lab_03", scenes, stage, moves, tuning);
    run.world = labBossTrace(run.scene.game.errors);
    return run;
}

bool inCockBody(const LabBossFrame& f, float x, float y, float margin)
{
    // Its body reaches further behind than ahead; either way round.
    const float reach = std::max(COCK_BACK, COCK_FRONT) + margin;
    return std::fabs(x - f.cockX) < reach && y > f.cockY - COCK_HEIGHT - margin && y < f.cockY + margin;
}

const HeroFrame* firstHero(const SceneRun& run, const std::function<bool(const HeroFrame&)>& test, int from = 0)
{
    for (const HeroFrame& h : run.frames)
        if (h.frame > from && test(h))
            return &h;
    return nullptr;
}

TEST(ScriptedRun, TheEggCockSpiralsAMissileAndTheLaunchersBallFromTheWhippedSwitchStrikesItOpeningTheTransfer)
{
    const Scene spiralShots("labcore_", "spiral", 14, 6000, 200);
    const Scene strikeShots("labcore_", "strike", 16, 9050, 35);
    // One ball takes the cock's hit points. The hero stands in the boss
    // triggers at the start; once the cock has come to its left end and
    // fired its first missile he lashes the switch, and again in case the
    // cock was in the air away from the ball.
    const LabBossRun run = playLabCore(
        {&spiralShots, &strikeShots}, [](TempDir&) {},
        [](RunScript& s) {
            s.press(3000, 3100, pad::TAP);
            for (unsigned t : {9000u, 10200u, 11400u})
                s.press(t, t + 100, WHIP);
            s.at(13000, "pad");
        },
        {{"EGG_COCK = [0-9]+", "EGG_COCK = 20"}});
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no trace of the lab's birds";

    // The cock's missile rises, then circles its stopping point on a radius
    // that grows 30 px a second from 40 px.
    const LabBossFrame* fired = run.first([](const LabBossFrame& f) { return f.hasCock && f.missiles > 0; });
    ASSERT_TRUE(fired) << "no missile";
    int spiralling = 0;
    float left = 1e9f, right = -1e9f;
    for (const LabBossFrame& f : run.world) {
        const Missile& m = f.cockMissile;
        if (f.missiles == 0 || m.t <= SPIRAL_FROM + 40 || m.t >= SPIRAL_TO - 40)
            continue;
        ++spiralling;
        const float radius = static_cast<float>((30u * m.t - 12000u) / 1000u) + SPIRAL_RADIUS_FROM;
        EXPECT_NEAR(m.r, radius, 1.5f) << "frame " << f.frame;
        EXPECT_LE(m.r, SPIRAL_RADIUS_TO + 1.0f);
        left = std::min(left, m.x);
        right = std::max(right, m.x);
    }
    EXPECT_GT(spiralling, 60) << "seconds of spiral";
    EXPECT_GT(right - left, 2 * SPIRAL_RADIUS_FROM) << "it circles";
    // Taken while the missile is well inside the view.
    const int shownSpiral = run.firstShotWhere(spiralShots, [&](const HeroFrame& h, const LabBossFrame& b) {
        const PlayFrame* v = run.scene.viewOf(h.frame);
        return b.missiles > 0 && b.cockMissile.t > 1500 && b.cockMissile.t < SPIRAL_TO - 100 && v &&
               b.cockMissile.y > v->cameraY - v->viewHeight / 2.0f + 60.0f &&
               std::fabs(b.cockMissile.x - v->cameraX) < v->viewWidth / 2.0f - 60.0f;
    });
    ASSERT_GE(shownSpiral, 0) << "no picture of the spiralling missile";
    spiralShots.keep(shownSpiral, "labcore_missile_spiral.png");

    // The lash re-arms the launcher: its ball drops from the launch point
    // and strikes the cock, which had lost nothing before.
    const std::vector<int> lashed = run.scene.sounds("SFX/METALHIT");
    ASSERT_FALSE(lashed.empty()) << "the switch was never lashed";
    const LabBossFrame* thrown = run.first([](const LabBossFrame& f) { return f.ball == 1; });
    ASSERT_TRUE(thrown) << "no ball";
    EXPECT_GE(thrown->frame, lashed.front());
    EXPECT_NEAR(thrown->ballX, LAUNCH_X, 1.0f) << "straight down";
    const LabBossFrame* struck = run.first([](const LabBossFrame& f) { return f.hasCock && f.cockHp <= 0; });
    ASSERT_TRUE(struck) << "the ball never struck the cock";
    const LabBossFrame* before = run.at(struck->frame - 1);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->ball, 1);
    EXPECT_TRUE(inCockBody(*before, before->ballX, before->ballY, BALL_RADIUS + 20.0f))
        << "ball at " << before->ballX << ", " << before->ballY << "; cock at " << before->cockX << ", "
        << before->cockY;
    EXPECT_NEAR(struck->cockX, COCK_LEFT_END, 1.0f) << "held at its left end";
    EXPECT_TRUE(std::all_of(run.world.begin(), run.world.end(), [&](const LabBossFrame& f) {
        return f.frame >= struck->frame || !f.hasCock || f.cockHp == 20;
    })) << "nothing else hurt it";
    EXPECT_EQ(struck->cock, "hurt");
    const int shownStrike = run.firstShotWhere(strikeShots, [](const HeroFrame&, const LabBossFrame& b) {
        return b.ball == 1 && inCockBody(b, b.ballX, b.ballY, BALL_RADIUS);
    });
    ASSERT_GE(shownStrike, 0) << "no picture of the ball striking the cock";
    strikeShots.keep(shownStrike, "labcore_ball_strikes_cock.png");

    // Dead, it spreads its transfer over the view for a hero in any state,
    // which beams the hero over the bulkhead into the chicken's hall.
    EXPECT_EQ(struck->transferActive, 1);
    EXPECT_EQ(struck->transferAnyone, 1);
    const PlayFrame* view = run.scene.viewOf(struck->frame);
    ASSERT_TRUE(view);
    EXPECT_NEAR(struck->box[0], view->cameraX - view->viewWidth / 2.0f, 1.0f);
    EXPECT_NEAR(struck->box[2], view->cameraX + view->viewWidth / 2.0f, 1.0f);
    EXPECT_NEAR(struck->box[1], view->cameraY - view->viewHeight / 2.0f, 1.0f);
    EXPECT_NEAR(struck->box[3], view->cameraY + view->viewHeight / 2.0f, 1.0f);
    const HeroFrame* beamed = firstHero(run.scene, [](const HeroFrame& h) { return h.state == HERO_TRANSFER; },
                                        struck->frame);
    ASSERT_TRUE(beamed) << "never carried on";
    const HeroFrame* across = firstHero(
        run.scene, [](const HeroFrame& h) { return h.state != HERO_TRANSFER && h.x > BULKHEAD_RIGHT; },
        beamed->frame);
    ASSERT_TRUE(across) << "never arrived past the bulkhead";
    EXPECT_NEAR(across->x, TRANSFER_X, 1.0f);
    EXPECT_NEAR(across->y, LABCORE_FLOOR_Y, 20.0f);
}

TEST(ScriptedRun, TheHurtFlyChickenDropsABombAndAGunRefillAndItsCrashEndsTheLevelIntoTheNext)
{
    const Scene dropShots("labcore_", "drop", 10, 4400, 150);
    const Scene crashShots("labcore_", "crash", 12, 11000, 150);
    // The hero starts where the cock's transfer sets him down. His gun fires
    // every 2 ms, so that he empties it at the chicken in two seconds; his
    // lash takes 60 and the chicken has 450 hit points, so that the fight
    // lasts seconds.
    const LabBossRun run = playLabCore(
        {&dropShots, &crashShots}, [](TempDir& dir) { startHeroAt(dir, "lab_03", static_cast<int>(TRANSFER_X)); },
        [](RunScript& s) {
            s.press(2000, 5000, SHOOT);
            for (unsigned t = 5200; t < 16000; t += 700)
                s.press(t, t + 100, WHIP);
            // Time for the next level; taps let any tutorial picture go.
            for (unsigned t : {20400u, 21000u, 21600u, 22200u})
                s.press(t, t + 100, pad::TAP);
            s.at(22600, "pad");
        },
        {{"WORM_SHOOT_INTERVAL = [0-9]+", "WORM_SHOOT_INTERVAL = 2"},
         {"FLYCHICKEN = [0-9]+", "FLYCHICKEN = 450"},
         {"whip = \\{(\\s*)general = 30,", "whip = {$1general = 60,"}});
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no trace of the lab's birds";

    // Hurt above 40 percent, it drops its bomb 50 px right of and 100 px
    // below itself, where the bomb hangs.
    const LabBossFrame* bomb = run.first([](const LabBossFrame& f) { return f.hasChicken && f.bomb == 1; });
    ASSERT_TRUE(bomb) << "no bomb";
    EXPECT_EQ(bomb->chicken, "hurt");
    EXPECT_GT(bomb->chickenHp, 0.4f * bomb->chickenMax);
    EXPECT_NEAR(bomb->bombX, bomb->chickenX + DROP_X, 0.5f);
    EXPECT_NEAR(bomb->bombY, bomb->chickenY + DROP_Y, 0.5f);

    // Once the hero's gun is low, a hurt chicken's first shot is his refill,
    // beside and below it; never before.
    const LabBossFrame* refill = run.first([](const LabBossFrame& f) { return f.hasChicken && f.refill == 1; });
    ASSERT_TRUE(refill) << "no gun refill";
    EXPECT_EQ(refill->chicken, "hurt");
    const HeroFrame* low = run.scene.frameOf(refill->frame);
    ASSERT_TRUE(low);
    EXPECT_LE(low->rounds, LOW_ROUNDS);
    EXPECT_NEAR(std::fabs(refill->refillX - refill->chickenX), DROP_X, 1.0f);
    EXPECT_NEAR(refill->refillY, refill->chickenY + DROP_Y, 1.0f);
    for (const HeroFrame& h : run.scene.frames)
        if (h.frame < refill->frame && h.rounds > LOW_ROUNDS + 20) {
            const LabBossFrame* b = run.at(h.frame);
            EXPECT_TRUE(!b || b->refill == 0) << "a refill for a full gun at frame " << h.frame;
        }

    // Missiles come only at or below 40 percent.
    for (const LabBossFrame& f : run.world)
        if (f.hasChicken && f.chickenMissiles > 0 && f.chickenHp > 0) {
            const LabBossFrame* prev = run.at(f.frame - 1);
            if (prev && prev->chickenMissiles < f.chickenMissiles) {
                EXPECT_LE(f.chickenHp, 0.4f * f.chickenMax) << "a missile at frame " << f.frame;
            }
        }
    const int shownDrop = run.firstShotWhere(dropShots, [](const HeroFrame&, const LabBossFrame& b) {
        return b.bomb == 1 && b.refill == 1;
    });
    ASSERT_GE(shownDrop, 0) << "no picture of the bomb and the refill";
    dropShots.keep(shownDrop, "labcore_chicken_bomb_refill.png");

    // At no hit points it crashes and falls; the level ends 2000 ms after
    // the fatal hit, at the earliest, into the next level of the table.
    const LabBossFrame* dead = run.first([](const LabBossFrame& f) { return f.hasChicken && f.chickenHp <= 0; });
    ASSERT_TRUE(dead) << "the chicken never died";
    EXPECT_EQ(dead->chickenAnim, CHICKEN_ANIM_HURT);
    EXPECT_FALSE(run.scene.sounds("SFX/CRASH1").empty() && run.scene.sounds("SFX/CRASH2").empty());
    const int shownCrash = run.firstShotWhere(crashShots, [&](const HeroFrame& h, const LabBossFrame& b) {
        const PlayFrame* v = run.scene.viewOf(h.frame);
        return b.chickenHp <= 0 && b.chickenRemoved == 0 && v && std::fabs(b.chickenX - v->cameraX) < 400.0f;
    });
    ASSERT_GE(shownCrash, 0) << "no picture of the crash";
    crashShots.keep(shownCrash, "labcore_chicken_crash.png");

    // The next level is a later part of the same world: it plays at once,
    // without a summary between.
    const std::vector<StateChange> changes = stateChangeTrace(run.scene.game.errors);
    EXPECT_TRUE(std::none_of(changes.begin(), changes.end(),
                             [](const StateChange& c) { return c.state == STATE_SUMMARY; }))
        << "no summary within a world";
    int nextPlays = -1;
    for (size_t at = run.scene.game.errors.find("level: frame "); at != std::string::npos && nextPlays < 0;
         at = run.scene.game.errors.find("level: frame ", at + 1)) {
        int frame = 0, level = -1;
        unsigned limit = 0;
        if (std::sscanf(run.scene.game.errors.c_str() + at, "level: frame %d playing, limit %u, level %d", &frame,
                        &limit, &level) == 3 &&
            level == LAB_CORE + 1)
            nextPlays = frame;
    }
    ASSERT_GT(nextPlays, 0) << "the level never ended";
    // The hero's last line in the lab core, before the next level loads.
    const HeroFrame* fatal = run.scene.frameOf(dead->frame);
    const HeroFrame* ended = nullptr;
    for (const HeroFrame& h : run.scene.frames)
        if (h.frame < nextPlays)
            ended = &h;
    ASSERT_TRUE(fatal && ended);
    EXPECT_GE(ended->time - fatal->time, CRASH_TIME - 100);
    EXPECT_EQ(levelsPlayed(run.scene.game.errors), (std::vector<int>{LAB_CORE, LAB_CORE + 1}));
}

} // namespace
