// The real game in the queen's hive, with the pad, each scene in a copy of
// the game's folder whose actors' places and tuning bring it about within
// seconds. Shot from afar, the maggot throws its fan of blobs; shot dead, it
// bursts them both ways, the wall goes and the roof platform comes up, and
// a wound's egg hatches a swarm. With the maggot dead from the start, the
// queen wakes, hatches her swarms between her circling platforms, dies
// spraying her venom and the level ends into the next. Before the maggot the
// hero rides the ring of thorny and plain platforms drifting over the pit,
// and the maggot's death drops the ring. The pictures showing each stay in
// the tests' output folder to be looked at.

#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace test;
using pad::RIGHT;
using pad::SHOOT;

const int THE_QUEENS_HIVE = 26;

// The level: the hero's ledge up to x 1150, level with the maggot on its
// shelf at x 1440 (its blobs leave from there), the wall at x 1800, the floor at y 600, the first wound at x
// 2150 and the queen's platforms circling (3350, 360).
const float MAGGOT_X = 1440.0f;
const float WALL_X = 1800.0f;
const float CIRCLE_X = 3350.0f;
const float CIRCLE_Y = 360.0f;
// A hit makes the maggot throw only from this far along x (its tuning).
const float MAGGOT_ATTACK_RANGE = 300.0f;

// The ring of drifting platforms over the pit, x 384 to 960: spawned at y
// 460, their pads' tops 24 px higher.
const float PIT_RIGHT = 960.0f;
const float RING_SPAWN_Y = 460.0f;
const float RING_TOP_Y = 436.0f;
// The hero's ground flag of moving ground.
const int MOVING_GROUND = 1024;
// The ring fast and low, one plain and one thorny platform in turn from the
// start; the maggot's death is what drops it.
const std::vector<std::pair<std::string, std::string>> RING_TUNING = {
    {"MAGGOT_PLATFORM_LOW_INTERVAL = [0-9]+", "MAGGOT_PLATFORM_LOW_INTERVAL = 0"},
    {"MAGGOT_PLATFORM_LOW_NORMAL = [0-9]+", "MAGGOT_PLATFORM_LOW_NORMAL = 1"},
    {"MAGGOT_PLATFORM_LOW_SPEED = [0-9]+", "MAGGOT_PLATFORM_LOW_SPEED = 150"},
    {"MAGGOT_PLATFORM_MAX_DISTANCE_Y = [0-9]+", "MAGGOT_PLATFORM_MAX_DISTANCE_Y = 10"},
};
// The ride: the hero waits on the ledge past the pit while the ring turns
// over once and its platforms come back plain and thorny in turn; then he
// steps off its edge onto a plain one, and the pictures follow him.
const int RIDE_START_X = 1050;
const unsigned STEP_OFF_AT = 21100;
const unsigned RIDE_FROM = 21700;

// Where the scenes stage the hero.
const int SHOOTING_X = 1090;
const int ARENA_FLOOR_Y = 580;
const int ARENA_X = 2800;

struct Wound
{
    std::string state;
    int inPlay = 0, venom = 0, egg = 0, swarms = 0;
};

struct Platform
{
    int inPlay = 0, active = 0, shown = 0;
    float x = 0, y = 0;
};

// A drifting platform of the maggot's ring.
struct RingPlatform
{
    std::string state;
    int inPlay = 0, active = 0, shown = 0, thorn = 0;
    float x = 0, y = 0;
};

// One line of the thorn trace: the world's actors after a frame of play.
struct ThornFrame
{
    int frame = 0;
    std::string maggot;
    int maggotAnim = -1, maggotHp = -1, maggotActive = 0, maggotRemoved = 0, maggotVisible = 0;
    int blobs = 0, blobsActive = 0;
    float blobsLeft = 0, blobsRight = 0;
    std::vector<Wound> wounds;
    int wallRemoved = 0, wallActive = 0, slideRemoved = 0, slideActive = 0, slideVisible = 0;
    std::string queen;
    int queenAnim = -1, queenAFrame = -1, queenHp = -1, queenActive = 0, queenRemoved = 0, swarms = 0;
    int drops = 0, dropsActive = 0;
    float dropsLeft = 0, dropsRight = 0;
    std::vector<Platform> platforms;
    std::vector<RingPlatform> ring;

    int woundSwarms() const
    {
        int n = 0;
        for (const Wound& w : wounds)
            n += w.swarms;
        return n;
    }
};

// The text of a line's part that begins with `key`, up to the next ';'.

bool parseThorn(const std::string& line, ThornFrame& f)
{
    char maggot[16] = {}, queen[16] = {};
    if (std::sscanf(line.c_str(),
                    "thorn: frame %d maggot %15s anim %d hp %d active %d removed %d visible %d blobs %d active %d x "
                    "%f %f",
                    &f.frame, maggot, &f.maggotAnim, &f.maggotHp, &f.maggotActive, &f.maggotRemoved,
                    &f.maggotVisible, &f.blobs, &f.blobsActive, &f.blobsLeft, &f.blobsRight) != 11)
        return false;
    f.maggot = maggot;
    std::istringstream wounds(part(line, "; wounds"));
    for (std::string w; wounds >> w;) {
        Wound wound;
        char state[16] = {};
        if (std::sscanf(w.c_str(), "%15[a-z]/%d/%d/%d/%d", state, &wound.inPlay, &wound.venom, &wound.egg,
                        &wound.swarms) == 5) {
            wound.state = state;
            f.wounds.push_back(wound);
        }
    }
    if (std::sscanf(part(line, "; wall").c_str(), " removed %d active %d", &f.wallRemoved, &f.wallActive) != 2 ||
        std::sscanf(part(line, "; slide").c_str(), " removed %d active %d visible %d", &f.slideRemoved,
                    &f.slideActive, &f.slideVisible) != 3 ||
        std::sscanf(part(line, "; queen").c_str(),
                    " %15s anim %d aframe %d hp %d active %d removed %d swarms %d drops %d active %d x %f %f", queen,
                    &f.queenAnim, &f.queenAFrame, &f.queenHp, &f.queenActive, &f.queenRemoved, &f.swarms, &f.drops,
                    &f.dropsActive, &f.dropsLeft, &f.dropsRight) != 11)
        return false;
    f.queen = queen;
    std::istringstream platforms(part(line, "; platforms"));
    for (std::string p; platforms >> p;) {
        Platform platform;
        if (std::sscanf(p.c_str(), "%d/%d/%d/%f/%f", &platform.inPlay, &platform.active, &platform.shown,
                        &platform.x, &platform.y) == 5)
            f.platforms.push_back(platform);
    }
    std::istringstream ring(part(line, "; ring"));
    for (std::string p; ring >> p;) {
        RingPlatform platform;
        char state[16] = {};
        if (std::sscanf(p.c_str(), "%15[a-z]/%d/%d/%d/%d/%f/%f", state, &platform.inPlay, &platform.active,
                        &platform.shown, &platform.thorn, &platform.x, &platform.y) == 7) {
            platform.state = state;
            f.ring.push_back(platform);
        }
    }
    return true;
}

std::vector<ThornFrame> thornTrace(const std::string& errors)
{
    std::vector<ThornFrame> frames;
    size_t at = 0;
    while ((at = errors.find("thorn: frame ", at)) != std::string::npos) {
        const size_t end = errors.find('\n', at);
        ThornFrame f;
        if (parseThorn(errors.substr(at, end == std::string::npos ? std::string::npos : end - at), f))
            frames.push_back(f);
        ++at;
    }
    return frames;
}

// A scene's run with the thorn trace beside the hero's.
using ThornRun = TracedRun<ThornFrame>;

// The ring's boss triggers, at the pit's left edge in the level, moved over
// `box` ("left,top,right,bottom") in the staged copy.
void bringRingAt(TempDir& dir, const std::string& box)
{
    const std::string path = dir.path("data/level/thorn_02/triggers.xml");
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    std::string xml = text.str();
    const std::string edge = "300,100,372,420";
    ASSERT_NE(xml.find(edge), std::string::npos);
    for (size_t at; (at = xml.find(edge)) != std::string::npos;)
        xml.replace(at, edge.size(), box);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << xml;
}

// The ring's drifting platforms drawn (active and shown) whose middles lie
// in the camera's view, and of those the thorny ones.
struct RingInView
{
    int shown = 0, thorny = 0;
};

RingInView ringInView(const ThornFrame& t, const PlayFrame& view)
{
    RingInView in;
    for (const RingPlatform& p : t.ring)
        if (p.inPlay && p.active && p.shown && p.state == "move" &&
            std::fabs(p.x - view.cameraX) < view.viewWidth / 2.0f && std::fabs(p.y - view.cameraY) < view.viewHeight / 2.0f) {
            ++in.shown;
            in.thorny += p.thorn;
        }
    return in;
}

// The queen's hive staged, played and traced.
ThornRun playThorn(const std::vector<const Scene*>& scenes, const std::function<void(TempDir&)>& stage,
                   const std::function<void(RunScript&)>& moves,
                   const std::vector<std::pair<std::string, std::string>>& tuning = {})
{
    ThornRun run;
    run.scene = playStaged("thorn_02", scenes, stage, moves, tuning);
    run.world = thornTrace(run.scene.game.errors);
    return run;
}

TEST(ScriptedRun, ShotFromAfarTheMaggotThrowsAFanAndShotDeadItBurstsOpeningTheWayAndAWoundsEggHatchesASwarm)
{
    const Scene fanShots("thorn_", "fan", 10, 2700, 60);
    const Scene burstShots("thorn_", "burst", 12, 4500, 60);
    const Scene swarmShots("thorn_", "swarm", 40, 9000, 250);
    // The maggot falls to two shots and the wounds throw often. The hero
    // turns right and shoots it from afar, from his ledge level with its
    // shelf, and again once it has done rearing; then he gets down, walks
    // right past the wall's place and waits there while the wounds throw.
    const ThornRun run = playThorn(
        {&fanShots, &burstShots, &swarmShots},
        [](TempDir& dir) { startHeroAt(dir, "thorn_02", SHOOTING_X); },
        [](RunScript& s) {
            s.press(2300, 2340, RIGHT);
            s.press(2500, 2600, SHOOT);
            s.press(4300, 4400, SHOOT);
            s.press(7000, 9200, RIGHT);
            s.at(19000, "pad");
        },
        {{"\\bMAGGOT = [0-9]+", "MAGGOT = 16"}, {"VULNUS_INTERVAL = [0-9]+", "VULNUS_INTERVAL = 800"}});
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no thorn trace";

    // Shot from afar it rears and throws its eight blobs to the left, where
    // they fan out as they fall.
    const ThornFrame* hurt = run.first([](const ThornFrame& f) { return f.maggot == "hurt"; });
    ASSERT_TRUE(hurt) << "the shot never made it throw";
    const HeroFrame* shooter = run.scene.frameOf(hurt->frame);
    ASSERT_TRUE(shooter);
    EXPECT_LE(shooter->x, MAGGOT_X - MAGGOT_ATTACK_RANGE);
    EXPECT_EQ(hurt->blobs, 8);
    const ThornFrame* fan = run.first(
        [](const ThornFrame& f) { return f.maggot == "hurt" && f.blobsActive >= 4; }, hurt->frame);
    ASSERT_TRUE(fan) << "the blobs never came out";
    float widest = 0;
    for (const ThornFrame& f : run.world)
        if (f.maggot == "hurt" && f.blobsActive > 0) {
            EXPECT_LT(f.blobsRight, MAGGOT_X + 1.0f) << "thrown left, at frame " << f.frame;
            widest = std::max(widest, f.blobsRight - f.blobsLeft);
        }
    EXPECT_GT(widest, 100.0f) << "a fan";
    EXPECT_FALSE(run.scene.sounds("SFX/BUBBLES3").empty());
    const int shownFan = run.firstShotWhere(fanShots, [](const HeroFrame&, const ThornFrame& t) {
        return t.maggot == "hurt" && t.blobsActive >= 6 && t.blobsRight - t.blobsLeft > 150.0f;
    });
    ASSERT_GE(shownFan, 0) << "no picture of the fan, from frame " << fan->frame;
    fanShots.keep(shownFan, "thorn_maggot_fan.png");

    // The second shot kills it: it bursts its blobs both ways, and the wall
    // goes, the roof platform comes up and the wounds come into play.
    const ThornFrame* dead = run.first([](const ThornFrame& f) { return f.maggot == "dead"; }, hurt->frame);
    ASSERT_TRUE(dead) << "never died";
    EXPECT_EQ(dead->maggotHp, 0);
    const ThornFrame* opened = run.first(
        [](const ThornFrame& f) { return f.wallRemoved && !f.slideRemoved && f.slideVisible; }, dead->frame - 1);
    ASSERT_TRUE(opened);
    EXPECT_LE(opened->frame - dead->frame, 1) << "at once";
    for (const ThornFrame& f : run.world)
        if (f.frame < dead->frame) {
            EXPECT_EQ(f.wallRemoved, 0);
            EXPECT_EQ(f.slideRemoved, 1);
        }
    ASSERT_EQ(opened->wounds.size(), 2u);
    for (const Wound& w : opened->wounds)
        EXPECT_EQ(w.inPlay, 1);
    bool bothWays = false;
    for (const ThornFrame& f : run.world)
        bothWays = bothWays || (f.maggot == "dead" && f.blobsLeft < MAGGOT_X - 50.0f && f.blobsRight > MAGGOT_X + 50.0f);
    EXPECT_TRUE(bothWays) << "the burst flies both ways";
    const int shownBurst = run.firstShotWhere(burstShots, [](const HeroFrame&, const ThornFrame& t) {
        return t.maggot == "dead" && t.blobsActive >= 5 && t.wallRemoved && t.slideVisible && t.slideActive;
    });
    ASSERT_GE(shownBurst, 0) << "no picture of the burst";
    burstShots.keep(shownBurst, "thorn_maggot_burst.png");

    // Once its burst has left play it leaves too, and is no longer drawn.
    const ThornFrame* gone =
        run.first([](const ThornFrame& f) { return f.maggotRemoved && !f.maggotActive; }, dead->frame);
    ASSERT_TRUE(gone) << "it never left";
    EXPECT_EQ(run.at(gone->frame - 1) ? run.at(gone->frame - 1)->blobs : -1, 0);

    // The hero walks past where the wall stood.
    bool passed = false;
    for (const HeroFrame& h : run.scene.frames)
        passed = passed || (h.frame > dead->frame && h.x > WALL_X + 30.0f);
    EXPECT_TRUE(passed) << "the way is open";

    // A wound's egg lands and hatches one of its swarms there, with its
    // sound.
    const ThornFrame* hatched = nullptr;
    for (size_t i = 1; i < run.world.size() && !hatched; ++i) {
        const ThornFrame& before = run.world[i - 1];
        const ThornFrame& after = run.world[i];
        for (size_t w = 0; w < before.wounds.size() && w < after.wounds.size(); ++w)
            if (before.wounds[w].egg == 1 && after.wounds[w].swarms > before.wounds[w].swarms) {
                EXPECT_EQ(after.wounds[w].swarms, before.wounds[w].swarms + 1) << "one at a time";
                hatched = &after;
            }
    }
    ASSERT_TRUE(hatched) << "no egg ever hatched";
    EXPECT_GT(hatched->frame, dead->frame);
    const std::vector<int> hatchSounds = run.scene.sounds("SFX/RUBRSNP2");
    EXPECT_NE(std::find(hatchSounds.begin(), hatchSounds.end(), hatched->frame), hatchSounds.end());
    const int shownSwarm = run.firstShotWhere(swarmShots, [&](const HeroFrame& h, const ThornFrame& t) {
        return h.frame >= hatched->frame && t.woundSwarms() > 0;
    });
    ASSERT_GE(shownSwarm, 0) << "no picture of the swarm, hatched at frame " << hatched->frame;
    swarmShots.keep(shownSwarm, "thorn_egg_swarm.png");
}

TEST(ScriptedRun, TheQueenHatchesHerSwarmsBetweenHerCirclingPlatformsAndDiesSprayingVenomBeforeTheNextLevel)
{
    const Scene hatchShots("thorn_", "hatch", 40, 5000, 100);
    const Scene sprayShots("thorn_", "spray", 40, 11000, 60);
    // The maggot has no hit points, so it is dead from the start and the
    // queen has hers; she falls to one shot. The hero starts in her arena,
    // waits for her first hatch and shoots, at her or at the nearer swarms.
    const ThornRun run = playThorn(
        {&hatchShots, &sprayShots},
        [](TempDir& dir) { startHeroAt(dir, "thorn_02", ARENA_X, ARENA_FLOOR_Y); },
        [](RunScript& s) {
            // Her hint shows as the hero stands in her boss trigger.
            s.press(2500, 2600, pad::TAP);
            // Then he walks closer to her.
            s.press(2800, 3300, RIGHT);
            for (unsigned t = 9500; t < 15000; t += 250)
                s.press(t, t + 100, SHOOT);
            s.at(28000, "pad");
        },
        {{"\\bMAGGOT = [0-9]+", "MAGGOT = 0"}, {"\\bQUEEN = [0-9]+", "QUEEN = 5"}});
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no thorn trace";

    // The maggot's death has put the platforms in play; near the camera
    // they circle (3350, 360), the middle one clockwise, the others not.
    const ThornFrame* circling = run.first([](const ThornFrame& f) {
        return f.platforms.size() == 3 && std::all_of(f.platforms.begin(), f.platforms.end(),
                                                      [](const Platform& p) { return p.active && p.shown; });
    });
    ASSERT_TRUE(circling) << "the platforms never came";
    const ThornFrame* later = run.at(circling->frame + 10);
    ASSERT_TRUE(later);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float ax = circling->platforms[i].x - CIRCLE_X, ay = circling->platforms[i].y - CIRCLE_Y;
        const float bx = later->platforms[i].x - CIRCLE_X, by = later->platforms[i].y - CIRCLE_Y;
        EXPECT_NEAR(std::hypot(ax, ay), std::hypot(bx, by), 2.0f) << "on its circle";
        // The turn's sense on the screen, y down: positive is clockwise.
        const float cross = ax * by - ay * bx;
        if (i == 1) {
            EXPECT_GT(cross, 0.0f);
        } else {
            EXPECT_LT(cross, 0.0f);
        }
    }

    // She wakes with hit points, rests, swells and hatches: her swarms come
    // out at her opening.
    const ThornFrame* awake = run.first([](const ThornFrame& f) { return f.queen == "idle"; });
    ASSERT_TRUE(awake) << "she never woke";
    EXPECT_EQ(awake->queenHp, 5);
    const ThornFrame* prepare = run.first([](const ThornFrame& f) { return f.queen == "prepare"; }, awake->frame);
    ASSERT_TRUE(prepare);
    const ThornFrame* hatch = run.first([](const ThornFrame& f) { return f.queen == "hatch"; }, prepare->frame);
    ASSERT_TRUE(hatch);
    const ThornFrame* out = run.first([](const ThornFrame& f) { return f.swarms > 0; }, hatch->frame);
    ASSERT_TRUE(out) << "no swarm hatched";
    EXPECT_EQ(out->swarms, 6) << "six at a hatch";
    EXPECT_EQ(out->queen, "idle");
    // Her hatch animation pours the bees out of her opening.
    const int shownHatch = run.firstShotWhere(hatchShots, [](const HeroFrame&, const ThornFrame& t) {
        return t.queen == "hatch" && t.queenAFrame >= 2 &&
               std::count_if(t.platforms.begin(), t.platforms.end(), [](const Platform& p) { return p.shown; }) == 3;
    });
    ASSERT_GE(shownHatch, 0) << "no picture of her hatch between the platforms, from frame " << hatch->frame;
    hatchShots.keep(shownHatch, "thorn_queen_hatch.png");

    // Shot to death she kills her swarms, hides her platforms, takes the
    // hero out and sprays her venom from her spawn point.
    const ThornFrame* dead = run.first([](const ThornFrame& f) { return f.queen == "dead"; }, out->frame);
    ASSERT_TRUE(dead) << "never died";
    EXPECT_EQ(dead->queenHp, 0);
    EXPECT_EQ(dead->swarms, 0);
    for (const Platform& p : dead->platforms)
        EXPECT_EQ(p.shown, 0);
    const HeroFrame* hero = run.scene.frameOf(dead->frame);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->visible, 0) << "the hero out of play";
    const ThornFrame* spray = run.first([](const ThornFrame& f) { return f.dropsActive >= 4; }, dead->frame);
    ASSERT_TRUE(spray) << "no spray";
    EXPECT_EQ(spray->queenAnim, 4);
    EXPECT_FALSE(run.scene.sounds("SFX/HEART").empty());
    EXPECT_FALSE(run.scene.sounds("SFX/SPLOCH").empty());
    const int shownSpray = run.firstShotWhere(sprayShots, [](const HeroFrame&, const ThornFrame& t) {
        return t.queen == "dead" && t.dropsActive >= 6 && t.dropsRight - t.dropsLeft > 250.0f;
    });
    ASSERT_GE(shownSpray, 0) << "no picture of the spray, from frame " << spray->frame;
    sprayShots.keep(shownSpray, "thorn_queen_spray.png");

    // Once her death is played out and every drop has left play, she leaves
    // and the level ends into the next: the summary, then that level.
    const ThornFrame* gone = run.first([](const ThornFrame& f) { return f.queenRemoved == 1; }, dead->frame);
    ASSERT_TRUE(gone) << "she never left";
    EXPECT_EQ(run.at(gone->frame - 1) ? run.at(gone->frame - 1)->drops : -1, 0);
    const std::vector<StateChange> changes = stateChangeTrace(run.scene.game.errors);
    const auto summary = std::find_if(changes.begin(), changes.end(),
                                      [](const StateChange& c) { return c.state == STATE_SUMMARY; });
    ASSERT_NE(summary, changes.end()) << "the level never ended";
    EXPECT_GT(summary->frame, gone->frame);
    EXPECT_EQ(summary->next, THE_QUEENS_HIVE + 1);
    const auto next = std::find_if(summary, changes.end(), [](const StateChange& c) { return c.state == STATE_LEVEL; });
    ASSERT_NE(next, changes.end()) << "the next level after the summary";
    EXPECT_EQ(next->level, THE_QUEENS_HIVE + 1);
}

TEST(ScriptedRun, TheHeroRidesTheRingOfThornyAndNormalPlatformsDriftingOverThePit)
{
    const Scene rideShots("thorn_", "ride", 30, RIDE_FROM, 100);
    // The ring comes in as the hero stands on the ledge past the pit; it
    // drifts fast and low, its runs one plain platform and one thorny from
    // the start. He waits while it turns over, then steps off the ledge's
    // edge onto a platform and rides it.
    const ThornRun run = playThorn(
        {&rideShots},
        [](TempDir& dir) {
            startHeroAt(dir, "thorn_02", RIDE_START_X);
            bringRingAt(dir, "980,100,1100,420");
        },
        [](RunScript& s) {
            s.press(STEP_OFF_AT, STEP_OFF_AT + 300, pad::LEFT);
            s.at(RIDE_FROM + 3200, "pad");
        },
        RING_TUNING);
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no thorn trace";

    // All six come in at once, the head first in the ring, and drift left.
    const ThornFrame* in = run.first([](const ThornFrame& f) {
        return f.ring.size() == 6 && std::all_of(f.ring.begin(), f.ring.end(), [](const RingPlatform& p) {
                   return p.inPlay == 1;
               });
    });
    ASSERT_TRUE(in) << "the ring never came";
    const ThornFrame* later = run.at(in->frame + 20);
    ASSERT_TRUE(later);
    EXPECT_LT(later->ring[1].x, in->ring[1].x) << "drifting left";

    // Reappearing on the right they come normal and thorny in turn.
    bool both = false;
    int mostThorny = 0;
    for (const ThornFrame& f : run.world) {
        int thorny = 0;
        for (const RingPlatform& p : f.ring)
            thorny += p.thorn;
        mostThorny = std::max(mostThorny, thorny);
        both = both || (thorny >= 2 && thorny <= 4);
    }
    EXPECT_TRUE(both) << "thorny and normal in the ring; at most " << mostThorny << " thorny";

    // Off the ledge he lands on one and stands on it as it drifts left.
    const HeroFrame* riding = nullptr;
    for (const HeroFrame& h : run.scene.frames)
        if (!riding && h.time > STEP_OFF_AT && (h.ground & MOVING_GROUND) && h.x < PIT_RIGHT)
            riding = &h;
    ASSERT_TRUE(riding) << "he never stood on a platform";
    const HeroFrame* carried = run.scene.frameOf(riding->frame + 25);
    ASSERT_TRUE(carried);
    EXPECT_LT(carried->x, riding->x - 20.0f) << "carried left";
    EXPECT_GT(carried->y, RING_TOP_Y - 40.0f);
    EXPECT_LT(carried->y, RING_TOP_Y + 40.0f);

    // He rides a plain one: the thorns never hurt him.
    for (const HeroFrame& h : run.scene.frames)
        if (h.frame >= riding->frame && h.frame <= carried->frame) {
            EXPECT_EQ(h.hp, riding->hp) << "hurt at frame " << h.frame;
        }

    // In the picture the camera has caught up with him, clear of the pad,
    // and the view holds his plain platform and a thorny one.
    const int shownRide = run.firstShotWhere(rideShots, [&](const HeroFrame& h, const ThornFrame& t) {
        const PlayFrame* view = run.scene.viewOf(h.frame);
        if (!view || !(h.ground & MOVING_GROUND) || h.x >= PIT_RIGHT || std::fabs(h.x - view->cameraX) > 100.0f)
            return false;
        const RingInView in = ringInView(t, *view);
        return in.thorny >= 1 && in.shown - in.thorny >= 1;
    });
    ASSERT_GE(shownRide, 0) << "no picture of him riding among thorny and plain platforms, from frame "
                            << riding->frame;
    rideShots.keep(shownRide, "thorn_ring_ride.png");
}

TEST(ScriptedRun, TheMaggotsDeathDropsTheRingOutOfThePicture)
{
    const Scene fallShots("thorn_", "ring_fall", 16, 4400, 60);
    // The ring comes in as the hero stands at the ledge's end; he shoots
    // the maggot dead with two shots, as in the first run.
    const ThornRun run = playThorn(
        {&fallShots},
        [](TempDir& dir) {
            startHeroAt(dir, "thorn_02", SHOOTING_X);
            bringRingAt(dir, "1000,100,1140,420");
        },
        [](RunScript& s) {
            s.press(2300, 2340, RIGHT);
            s.press(2500, 2600, SHOOT);
            s.press(4300, 4400, SHOOT);
            s.at(7000, "pad");
        },
        {RING_TUNING[3], {"\\bMAGGOT = [0-9]+", "MAGGOT = 16"}});
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no thorn trace";

    const ThornFrame* dead = run.first([](const ThornFrame& f) { return f.maggot == "dead"; });
    ASSERT_TRUE(dead) << "the maggot never died";
    // Up to its death the ring drifts; from the next frame on every
    // platform falls, and each leaves play far below the view.
    const ThornFrame* before = run.at(dead->frame - 1);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->ring.size(), 6u);
    for (const RingPlatform& p : before->ring)
        EXPECT_EQ(p.state, "move");
    const ThornFrame* falling = run.first(
        [](const ThornFrame& f) {
            return std::count_if(f.ring.begin(), f.ring.end(), [](const RingPlatform& p) {
                       return p.state == "dead" && p.inPlay && p.shown;
                   }) >= 2;
        },
        dead->frame - 1);
    ASSERT_TRUE(falling) << "none fell in view";
    EXPECT_LE(falling->frame - dead->frame, 2);
    const ThornFrame* lower = run.at(falling->frame + 10);
    ASSERT_TRUE(lower);
    for (size_t i = 0; i < falling->ring.size(); ++i)
        if (falling->ring[i].state == "dead" && falling->ring[i].inPlay && falling->ring[i].active &&
            lower->ring[i].inPlay && lower->ring[i].active) {
            EXPECT_GT(lower->ring[i].y, falling->ring[i].y + 10.0f) << "platform " << i;
        }
    // Those the level had put to sleep away from the view stay asleep; the
    // ones that fell while awake end far below where they fell from.
    const ThornFrame* gone = run.first([](const ThornFrame& f) {
        return !f.ring.empty() && std::all_of(f.ring.begin(), f.ring.end(), [](const RingPlatform& p) {
                   return p.inPlay == 0 || p.active == 0;
               });
    }, falling->frame);
    ASSERT_TRUE(gone) << "they never left play";
    EXPECT_GT(gone->frame, dead->frame);
    for (size_t i = 0; i < falling->ring.size(); ++i)
        if (falling->ring[i].state == "dead" && falling->ring[i].active) {
            EXPECT_GT(gone->ring[i].y, falling->ring[i].y + 200.0f) << "platform " << i;
        }

    const int shownFall = run.firstShotWhere(fallShots, [](const HeroFrame& h, const ThornFrame& t) {
        int falling = 0;
        for (const RingPlatform& p : t.ring)
            falling += p.state == "dead" && p.inPlay && p.shown && std::fabs(p.x - h.x) < 500.0f &&
                       p.y > RING_SPAWN_Y + 60.0f && p.y < RING_SPAWN_Y + 400.0f;
        return falling >= 2;
    });
    ASSERT_GE(shownFall, 0) << "no picture of the platforms falling, from frame " << falling->frame;
    fallShots.keep(shownFall, "thorn_ring_fall.png");
}

} // namespace
