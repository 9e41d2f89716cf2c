// The real game on the green planet, with the pad, each scene in a copy of
// the game's folder whose actors' places bring it about within seconds. The
// hero shoots the companion down on the plank's lower half and lands on the
// raised one, which flings it high up; the hook carries it over the pit and
// sets it down on the far floor; a plant swallows it, heaves and bursts, and
// it flies out in its winged form, fetches the hero and carries him back to
// its grab-back place; a UFO holds the hero in its beam; past the boss
// trigger stones rain; the companion says goodbye at its closed door and the
// level ends into the next one. The pictures showing each stay in the tests'
// output folder to be looked at.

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
using pad::JUMP;
using pad::LEFT;
using pad::RIGHT;
using pad::SHOOT;

const int CLASS_WOFFEL = 80;
const int CLASS_MACHINE = 95;
const int CLASS_PLANT = 96;
const int CLASS_UFO = 99;

const int HERO_ANIM_BEAM = 72;
const int WOFFEL_ANIM_LANDING = 6;
const int WOFFEL_ANIM_CARRY = 8;
const int WOFFEL_ANIM_DROP = 9;
const int WOFFEL_ANIM_AT_DOOR = 10;
const int WOFFEL_ANIM_LEAVING = 11;
const int PLANT_ANIM_SWALLOW = 1;
const int PLANT_ANIM_BURST = 5;
const int PLANT_ANIM_REMAINS = 8;
const int DOOR_ANIM_CLOSING = 17;
const int HOOK_PHASE_RIGHT = 2;
const int HOOK_PHASE_DOWN = 3;

const int THE_GREEN_PLANET = 20;

// The level: its floors at y 600, the plank's hub at x 900 with its left
// end at x 787, the hook at (2000, 470) over the pit's edge, the pit from
// x 2060 to 2300, the shower's trigger from x 5800, the door at x 6700;
// the companion's feet rest at y 592 on a floor.
const float PLANET_FLOOR_Y = 600.0f;
const float WOFFEL_FLOOR_Y = 592.0f;
const float PLANK_X = 900.0f;
const float PLANK_LEFT_END = 787.0f;
const float HOOK_X = 2000.0f;
const float HOOK_Y = 470.0f;
const float PLANET_PIT_LEFT = 2060.0f;
const float PLANET_PIT_RIGHT = 2300.0f;
const float TRIGGER_LEFT = 5800.0f;
const float DOOR_X = 6700.0f;
// The companion hangs this far below the hook, comes out of a plant this
// far above its foot and says goodbye this far above the door (the tuning).
const float HANG_BELOW_HOOK = 100.0f;
const float OUT_OF_PLANT = 50.0f;
const float GOODBYE_ABOVE_DOOR = 100.0f;
// The throw off a lying companion: the walking speed and the spring.
const float SPRING_SPEED_Y = 1500.0f;
const float WALK_SPEED_X = 100.0f;
// The grab-back place before the pit, and how near it the hero is dropped:
// within 20 whole pixels.
const float GRAB_BACK_BEFORE_PIT = 1700.0f;
const float GRAB_BACK_NEAR = 21.0f;

// Where the scenes stage their actors.
const int PLANK_WOFFEL_X = 600;
const int PLANK_HERO_X = 1150;
const int HOOK_WOFFEL_X = 1900;
const int HOOK_HERO_X = 2330;
const int PLANT_X = 2600;
const int MACHINE_AWAY_X = 3800;
const int SKY_HERO_X = 5200;
const int SKY_WOFFEL_X = 5900;

// One line of the planet trace: the companion and the world's actors after
// a frame of play.
struct PlanetFrame
{
    int frame = 0;
    std::string state;
    int anim = -1;
    float x = 0, y = 0, vx = 0, vy = 0;
    int visible = 0;
    float seesawAngle = 0;
    int hookPhase = -1;
    float hookX = 0, hookY = 0;
    int plantAnim = -1, plantActive = 0;
    int ufoAnim = -1;
    float ufoX = 0, ufoY = 0;
    int ufoHold = 0, ufoActive = 0;
    int showerActive = 0, stones = 0, stonesInView = 0;
    int doorAnim = -1, doorClosed = 0;
};

std::vector<PlanetFrame> planetTrace(const std::string& errors)
{
    std::vector<PlanetFrame> frames;
    size_t at = 0;
    while ((at = errors.find("planet: frame ", at)) != std::string::npos) {
        PlanetFrame f;
        char state[16] = {};
        if (std::sscanf(errors.c_str() + at,
                        "planet: frame %d companion %15s anim %d at %f %f v %f %f visible %d; seesaw angle %f; hook "
                        "phase %d at %f %f; plant anim %d active %d; ufo anim %d at %f %f hold %d active %d; shower "
                        "active %d stones %d in view %d; door anim %d closed %d",
                        &f.frame, state, &f.anim, &f.x, &f.y, &f.vx, &f.vy, &f.visible, &f.seesawAngle, &f.hookPhase,
                        &f.hookX, &f.hookY, &f.plantAnim, &f.plantActive, &f.ufoAnim, &f.ufoX, &f.ufoY, &f.ufoHold,
                        &f.ufoActive, &f.showerActive, &f.stones, &f.stonesInView, &f.doorAnim, &f.doorClosed)
            == 24) {
            f.state = state;
            frames.push_back(f);
        }
        ++at;
    }
    return frames;
}

// A scene's run with the planet trace beside the hero's.
using PlanetRun = TracedRun<PlanetFrame>;

// The green planet staged, played and traced.
PlanetRun playPlanet(const std::vector<const Scene*>& scenes, const std::function<void(TempDir&)>& stage,
                     const std::function<void(RunScript&)>& moves,
                     const std::vector<std::pair<std::string, std::string>>& tuning = {})
{
    PlanetRun run;
    run.scene = playStaged("tibbet", scenes, stage, moves, tuning);
    run.world = planetTrace(run.scene.game.errors);
    return run;
}

bool isState(const PlanetFrame& f, const char* state)
{
    return f.state == state;
}

TEST(ScriptedRun, TheHeroShootsTheCompanionDownOnThePlankAndLandingOnItsRaisedEndFlingsItUp)
{
    const Scene throwShots("planet_", "throw", 12, 4900, 100);
    // The companion starts short of the plank, the hero right of it: he
    // turns left, shoots the companion as it walks up the plank's lower half
    // and jumps onto the raised half.
    const PlanetRun run = playPlanet(
        {&throwShots},
        [](TempDir& dir) {
            moveActor(dir, "tibbet", CLASS_WOFFEL, PLANK_WOFFEL_X);
            startHeroAt(dir, "tibbet", PLANK_HERO_X);
        },
        [](RunScript& s) {
            s.press(2500, 2560, LEFT);
            s.press(3700, 3800, SHOOT);
            s.press(4000, 4500, LEFT);
            s.press(4000, 4500, JUMP);
            // Time to come down and walk on.
            s.at(7000, "pad");
        });
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no planet trace";

    // Shot, it lies on the plank's lower half, above the floor.
    const PlanetFrame* lying = run.first([](const PlanetFrame& f) { return isState(f, "grovel"); });
    ASSERT_TRUE(lying) << "the shot never laid it down";
    EXPECT_GT(lying->x, PLANK_LEFT_END);
    EXPECT_LT(lying->x, PLANK_X);
    EXPECT_LT(lying->y, WOFFEL_FLOOR_Y - 5.0f) << "on the plank";
    EXPECT_FLOAT_EQ(lying->seesawAngle, -20.0f);

    // The hero lands on the raised half: the plank swings and flings it
    // straight up with the spring's speed, high above the view's top.
    const PlanetFrame* thrown = run.first([](const PlanetFrame& f) { return isState(f, "jump"); }, lying->frame);
    ASSERT_TRUE(thrown) << "never thrown";
    EXPECT_TRUE(std::all_of(run.world.begin(), run.world.end(), [&](const PlanetFrame& f) {
        return f.frame >= thrown->frame || f.frame < lying->frame || isState(f, "grovel");
    })) << "it lies until thrown";
    EXPECT_GT(thrown->seesawAngle, -20.0f) << "the plank swings";
    EXPECT_FLOAT_EQ(thrown->vx, WALK_SPEED_X);
    EXPECT_LT(thrown->vy, -SPRING_SPEED_Y + 100.0f);
    const HeroFrame* landed = run.scene.frameOf(thrown->frame);
    ASSERT_TRUE(landed);
    EXPECT_GT(landed->x, PLANK_X) << "the hero on the raised half";
    EXPECT_LT(landed->y, PLANET_FLOOR_Y - 30.0f);
    float top = thrown->y;
    for (const PlanetFrame& f : run.world)
        if (f.frame >= thrown->frame && isState(f, "jump"))
            top = std::min(top, f.y);
    EXPECT_LT(top, thrown->y - 450.0f);
    const int shown = run.firstShotWhere(throwShots, [&](const HeroFrame&, const PlanetFrame& p) {
        return isState(p, "jump") && p.vy < 0.0f && p.y < thrown->y - 100.0f;
    });
    ASSERT_GE(shown, 0) << "no picture of it flung up";
    throwShots.keep(shown, "planet_seesaw_throw.png");

    // It comes down, lands and walks on.
    const PlanetFrame* down = run.first(
        [](const PlanetFrame& f) { return isState(f, "jump") && f.anim == WOFFEL_ANIM_LANDING; }, thrown->frame);
    ASSERT_TRUE(down) << "never landed";
    EXPECT_TRUE(run.first([](const PlanetFrame& f) { return isState(f, "move") && f.vx > 0.0f; }, down->frame));
    EXPECT_FALSE(run.scene.sounds("SFX/FIDO").empty()) << "its cry as it falls over";
}

TEST(ScriptedRun, TheHookCarriesTheCompanionOverThePitAndAPlantSwallowsItAndBurstsLettingItFetchTheHero)
{
    const Scene hookShots("planet_", "hook", 12, 4400, 150);
    const Scene burstShots("planet_", "burst", 12, 9400, 100);
    const Scene carryShots("planet_", "carry", 16, 10300, 60);
    // The companion starts short of the hook, the hero waits past the pit,
    // where the hook sets the companion down; a plant waits a little further
    // on, the machine rolls further still; the hook runs at twice its speed.
    // The hook's picture is kept while it lets the companion down past the
    // pit, clear of the HUD.
    const PlanetRun run = playPlanet(
        {&hookShots, &burstShots, &carryShots},
        [](TempDir& dir) {
            moveActor(dir, "tibbet", CLASS_WOFFEL, HOOK_WOFFEL_X);
            startHeroAt(dir, "tibbet", HOOK_HERO_X);
            moveActor(dir, "tibbet", CLASS_PLANT, PLANT_X);
            moveActor(dir, "tibbet", CLASS_MACHINE, MACHINE_AWAY_X);
        },
        [](RunScript& s) {
            // While the plant holds the companion, and cannot bite, the hero
            // walks past it and turns round to face it.
            s.press(6950, 8300, RIGHT);
            s.press(8500, 8560, LEFT);
            // Time to carry him back and drop him.
            s.at(14500, "pad");
        },
        {{"MOVEHOOK_MOVE_SPEED = [0-9]+", "MOVEHOOK_MOVE_SPEED = 300"}});
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no planet trace";

    // It takes the hook and hangs under it up, over the pit and down onto
    // the far floor, where the hook lets go and it walks on.
    const PlanetFrame* hangs = run.first([](const PlanetFrame& f) { return isState(f, "hang"); });
    ASSERT_TRUE(hangs) << "never took the hook";
    EXPECT_LT(hangs->x, PLANET_PIT_LEFT);
    for (const PlanetFrame& f : run.world)
        if (isState(f, "hang")) {
            EXPECT_FLOAT_EQ(f.x, f.hookX) << f.frame;
            EXPECT_FLOAT_EQ(f.y, f.hookY + HANG_BELOW_HOOK) << f.frame;
        }
    const PlanetFrame* overPit = run.first([](const PlanetFrame& f) {
        return isState(f, "hang") && f.x > PLANET_PIT_LEFT + 50.0f && f.x < PLANET_PIT_RIGHT - 50.0f;
    });
    ASSERT_TRUE(overPit) << "never over the pit";
    EXPECT_EQ(overPit->hookPhase, HOOK_PHASE_RIGHT);
    EXPECT_LT(overPit->y, HOOK_Y);
    const int shownHook = run.firstShotWhere(hookShots, [](const HeroFrame&, const PlanetFrame& p) {
        return isState(p, "hang") && p.hookPhase == HOOK_PHASE_DOWN && p.y > HOOK_Y - 100.0f;
    });
    ASSERT_GE(shownHook, 0) << "no picture of it under the hook over the pit";
    hookShots.keep(shownHook, "planet_hook.png");
    const PlanetFrame* letGo = run.first([](const PlanetFrame& f) { return !isState(f, "hang"); }, hangs->frame);
    ASSERT_TRUE(letGo);
    EXPECT_GT(letGo->x, PLANET_PIT_RIGHT + 50.0f);
    const PlanetFrame* walks = run.first(
        [](const PlanetFrame& f) { return isState(f, "move") && std::fabs(f.y - WOFFEL_FLOOR_Y) < 1.0f; },
        letGo->frame);
    ASSERT_TRUE(walks) << "it stands on the far floor";
    EXPECT_GT(walks->x, PLANET_PIT_RIGHT);

    // Walking into the plant it is swallowed, hidden; the plant heaves three
    // times and bursts.
    const PlanetFrame* swallowed = run.first([](const PlanetFrame& f) { return isState(f, "bind"); }, walks->frame);
    ASSERT_TRUE(swallowed) << "never swallowed";
    EXPECT_EQ(swallowed->visible, 0);
    const PlanetFrame* gulps =
        run.first([](const PlanetFrame& f) { return f.plantAnim == PLANT_ANIM_SWALLOW; }, swallowed->frame - 1);
    ASSERT_TRUE(gulps);
    EXPECT_LE(gulps->frame - swallowed->frame, 2) << "the plant swallows it at once";
    EXPECT_EQ(run.scene.sounds("SFX/FART4").size(), 3u);

    // It comes out of the burst plant in its winged form, where the plant
    // stood, shown again.
    const PlanetFrame* out = run.first([](const PlanetFrame& f) { return isState(f, "change"); }, swallowed->frame);
    ASSERT_TRUE(out) << "never let out";
    EXPECT_FLOAT_EQ(out->x, static_cast<float>(PLANT_X));
    EXPECT_FLOAT_EQ(out->y, PLANET_FLOOR_Y - OUT_OF_PLANT);
    EXPECT_EQ(out->visible, 1);
    EXPECT_TRUE(out->plantAnim == PLANT_ANIM_BURST || out->plantAnim == PLANT_ANIM_REMAINS);
    const int shownBurst = run.firstShotWhere(burstShots, [](const HeroFrame&, const PlanetFrame& p) {
        return isState(p, "change") && p.visible && std::fabs(p.x - PLANT_X) < 100.0f &&
               (p.plantAnim == PLANT_ANIM_BURST || p.plantAnim == PLANT_ANIM_REMAINS);
    });
    ASSERT_GE(shownBurst, 0) << "no picture of it coming out of the burst plant";
    burstShots.keep(shownBurst, "planet_plant_burst.png");

    // It flies to the hero, grabs him and carries him up and back to the
    // grab-back place before the pit, where it drops him.
    const auto carried = [](const HeroFrame& h) {
        return h.state == HERO_ON_VEHICLE && h.boundClass == CLASS_WOFFEL && h.boundAnim == WOFFEL_ANIM_CARRY;
    };
    const HeroFrame* grabbed = nullptr;
    for (const HeroFrame& h : run.scene.frames)
        if (!grabbed && h.frame > out->frame && carried(h))
            grabbed = &h;
    ASSERT_TRUE(grabbed) << "never carried the hero";
    const PlanetFrame* grab = run.at(grabbed->frame);
    ASSERT_TRUE(grab);
    EXPECT_TRUE(isState(*grab, "grab"));
    // Taken while the view, which follows him late, has him well inside.
    const int shownCarry = run.firstShotWhere(carryShots, [&](const HeroFrame& h, const PlanetFrame&) {
        const PlayFrame* view = run.scene.viewOf(h.frame);
        return carried(h) && h.y < PLANET_FLOOR_Y - 60.0f && view && std::fabs(h.x - view->cameraX) < 400.0f;
    });
    ASSERT_GE(shownCarry, 0) << "no picture of the hero carried, from " << grabbed->time;
    carryShots.keep(shownCarry, "planet_carry.png");
    const PlanetFrame* drops = run.first(
        [](const PlanetFrame& f) { return isState(f, "grab") && f.anim == WOFFEL_ANIM_DROP; }, grab->frame);
    ASSERT_TRUE(drops) << "never dropped him";
    EXPECT_NEAR(drops->x, GRAB_BACK_BEFORE_PIT, GRAB_BACK_NEAR);
    bool released = false;
    for (const HeroFrame& h : run.scene.frames)
        released = released || (h.frame > drops->frame && h.boundClass == -1);
    EXPECT_TRUE(released) << "the hero let go";
}

TEST(ScriptedRun, AUfoBeamsTheHeroStonesRainPastTheTriggerAndTheCompanionSaysGoodbyeAtItsDoorBeforeTheNextLevel)
{
    const Scene beamShots("planet_", "beam", 8, 2400, 150);
    const Scene stoneShots("planet_", "stones", 16, 7500, 150);
    const Scene byeShots("planet_", "bye", 14, 9800, 150);
    // The hero starts under the UFO's way, the companion a little short of
    // its door; once the beam lets him go the hero runs right, past the
    // shower's trigger to the door.
    const PlanetRun run = playPlanet(
        {&beamShots, &stoneShots, &byeShots},
        [](TempDir& dir) {
            startHeroAt(dir, "tibbet", SKY_HERO_X);
            moveActor(dir, "tibbet", CLASS_WOFFEL, SKY_WOFFEL_X);
        },
        [](RunScript& s) {
            s.press(4100, 9500, RIGHT);
            // Time for the summary and the next level, a space race whose
            // tutorial holds it until a tap.
            for (unsigned t : {19000u, 19600u, 20200u})
                s.press(t, t + 100, pad::TAP);
            s.at(20600, "pad");
        });
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no planet trace";

    // The UFO comes over the hero and holds him in its beam.
    const auto beamed = [](const HeroFrame& h) { return h.anim == HERO_ANIM_BEAM && h.boundClass == CLASS_UFO; };
    const HeroFrame* held = nullptr;
    for (const HeroFrame& h : run.scene.frames)
        if (!held && beamed(h))
            held = &h;
    ASSERT_TRUE(held) << "never beamed";
    const PlanetFrame* ufo = run.first([](const PlanetFrame& f) { return f.ufoHold == 1; }, held->frame - 1);
    ASSERT_TRUE(ufo) << "the UFO never holds him";
    EXPECT_LE(ufo->frame - held->frame, 2) << "the UFO holds him at once";
    EXPECT_LT(std::fabs(ufo->ufoX - held->x), 80.0f);
    EXPECT_LT(ufo->ufoY, held->y - 100.0f);
    const int shownBeam = run.firstShotWhere(beamShots, [&](const HeroFrame& h, const PlanetFrame& p) {
        return beamed(h) && p.ufoHold == 1;
    });
    ASSERT_GE(shownBeam, 0) << "no picture of the beam";
    beamShots.keep(shownBeam, "planet_ufo_beam.png");

    // No stone falls before the hero reaches the trigger; past it they rain
    // into the view.
    const PlanetFrame* shower = run.first([](const PlanetFrame& f) { return f.showerActive == 1; });
    ASSERT_TRUE(shower) << "the shower never began";
    const HeroFrame* atTrigger = run.scene.frameOf(shower->frame);
    ASSERT_TRUE(atTrigger);
    EXPECT_GT(atTrigger->x, TRIGGER_LEFT - 100.0f);
    EXPECT_TRUE(std::all_of(run.world.begin(), run.world.end(),
                            [&](const PlanetFrame& f) { return f.frame >= shower->frame || f.stones == 0; }));
    const int shownStones =
        run.firstShotWhere(stoneShots, [](const HeroFrame&, const PlanetFrame& p) { return p.stonesInView >= 4; });
    ASSERT_GE(shownStones, 0) << "no picture of stones raining";
    stoneShots.keep(shownStones, "planet_stones.png");

    // The companion reaches its door, which closes; it says goodbye in
    // front of it.
    const PlanetFrame* bye = run.first([](const PlanetFrame& f) { return isState(f, "bye"); });
    ASSERT_TRUE(bye) << "never reached the door";
    EXPECT_EQ(bye->visible, 0);
    EXPECT_LT(std::fabs(bye->x - DOOR_X), 80.0f);
    const PlanetFrame* waves = run.first(
        [](const PlanetFrame& f) { return isState(f, "bye") && f.visible == 1; }, bye->frame);
    ASSERT_TRUE(waves);
    EXPECT_EQ(waves->doorAnim, DOOR_ANIM_CLOSING);
    EXPECT_EQ(waves->doorClosed, 1);
    EXPECT_FLOAT_EQ(waves->x, DOOR_X);
    EXPECT_FLOAT_EQ(waves->y, PLANET_FLOOR_Y - GOODBYE_ABOVE_DOOR);
    EXPECT_FALSE(run.scene.sounds("SFX/CLOSE2").empty());
    const int shownBye = run.firstShotWhere(byeShots, [](const HeroFrame&, const PlanetFrame& p) {
        return isState(p, "bye") && p.visible && p.doorClosed &&
               (p.anim == WOFFEL_ANIM_AT_DOOR || p.anim == WOFFEL_ANIM_LEAVING);
    });
    ASSERT_GE(shownBye, 0) << "no picture of the goodbye";
    byeShots.keep(shownBye, "planet_goodbye.png");

    // The level ends into the next level of the table: the summary, then
    // that level.
    const std::vector<StateChange> changes = stateChangeTrace(run.scene.game.errors);
    const auto summary = std::find_if(changes.begin(), changes.end(),
                                      [](const StateChange& c) { return c.state == STATE_SUMMARY; });
    ASSERT_NE(summary, changes.end()) << "the level never ended";
    EXPECT_GT(summary->frame, waves->frame);
    EXPECT_EQ(summary->next, THE_GREEN_PLANET + 1);
    const auto next = std::find_if(summary, changes.end(), [](const StateChange& c) { return c.state == STATE_LEVEL; });
    ASSERT_NE(next, changes.end()) << "the next level after the summary";
    EXPECT_EQ(next->level, THE_GREEN_PLANET + 1);
    EXPECT_EQ(levelsPlayed(run.scene.game.errors), (std::vector<int>{THE_GREEN_PLANET, THE_GREEN_PLANET + 1}));
}

} // namespace
