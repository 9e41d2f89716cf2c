// The intestine's level as the generator reads and writes it, fitted to the
// places its actors know by heart: the organ boss's arena with the trigger
// that brings it in, the wheel course's points on the wheels' way (the
// valley that throws them through its face onto a ramp, the fold they are
// lifted over, the flat top and the shelf they pass), the floors where they
// are swallowed and the resting chamber where none are let out; the ball
// emitters over slopes that fall to the left, in both bounce bands, one
// of them down past the point where balls drop through the floor; and fish
// hovering over the ramps the heroes climb.

#include "ConfigTables.h"
#include "LevelRecipes.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::FIELD_ID;
using test::FIELD_POSX;
using test::FIELD_POSY;

using test::CLASS_HERO;
const int CLASS_IRON_FISH = 86;
const int CLASS_BALL_EMITTER = 87;
const int CLASS_WHEEL_EMITTER = 91;
const int CLASS_ORGAN_BOSS = 92;

using test::TRIGGER_BOSS;
const int BOX_GROUND = 2;

// The boss is held in x 14..1000, y 484..1203, the heroes left of 1000 while
// it is in play; its body reaches 28 px below its position.
const double ARENA_LEFT = 14, ARENA_RIGHT = 1000, ARENA_TOP = 484, ARENA_BOTTOM = 1203;
const double BOSS_BELOW_FEET = 28;
// A ball or wheel rests this far above the ground (its round body's bottom);
// the middle of its body is 12 px above its position.
const double ROLLER_ABOVE_GROUND = 8;
const double ROLLER_MIDDLE = 12;
// The wheels' course: within this distance of a point a landed wheel is
// thrown, lifted or steadied.
const double COURSE_REACH = 70;
struct CoursePoint
{
    const char* name;
    double x, y;
};
const CoursePoint FLY_POS_1 = {"FLY_POS_1", 2086, 4479};
const CoursePoint FLY_POS_2 = {"FLY_POS_2", 2034, 8155};
const CoursePoint FLY_POS_3 = {"FLY_POS_3", 447, 2473};
const CoursePoint FLY_POS_4 = {"FLY_POS_4", 384, 2200};
// The throw from the first point: its speed and fall, and how far the wheel
// flies through the ground before it meets ground again.
const double THROW_VX = 1200, THROW_VY = 250, THROW_GRAVITY = 1000, THROUGH_GROUND = 200;
const double LIFT = 100;
// Wheels are swallowed below 9050 and within 99 of 5970; none is let out
// while the view's centre is inside this box; a lone hero this near an
// emitter stops it.
// The first ramp's foot, over the gutter.
const double RAMP_FOOT_X = 240, RAMP_FOOT_Y = 9000;
const double SWALLOW_BELOW = 9050, SWALLOW_AT = 5970, SWALLOW_NEAR = 99;
const double BLOCK_LEFT = 1900, BLOCK_RIGHT = 3200, BLOCK_TOP = 5100, BLOCK_BOTTOM = 5900;
const double EMITTER_STOP_REACH = 49;
// Balls vanish left of x 100, bounce lower below y 4000 and drop through the
// floor near (305, 3776).
const double BALLS_GONE_X = 100, BOUNCE_BAND_Y = 4000;
const double DROP_X = 305, DROP_Y = 3776, DROP_NEAR = 50;
// Fish hover where a hero has to jump or shoot: higher than his body, lower
// than his jump.
const double FISH_LOW = 100, FISH_HIGH = 160;

struct Slab
{
    int type;
    std::vector<PhysicsPoint> points;

    // Whether (x, y) lies strictly inside; the boxes are convex and
    // clockwise on the screen.
    bool holds(double x, double y) const
    {
        for (size_t i = 0; i < points.size(); ++i) {
            const PhysicsPoint& a = points[i];
            const PhysicsPoint& b = points[(i + 1) % points.size()];
            if ((b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X) <= 0)
                return false;
        }
        return true;
    }
};

std::vector<Slab> loadSlabs()
{
    PhysicsMapData map;
    std::string error;
    EXPECT_TRUE(parsePhysicsRecipe(test::readContent("levels/organ/physics.txt"), "physics.txt", map, error)) << error;
    std::vector<Slab> slabs;
    for (const PhysicsRecord& r : map.Records)
        if (r.Points.size() >= 3)
            slabs.push_back({r.Values[2], r.Points});
    return slabs;
}

const std::vector<Slab>& slabs()
{
    static const std::vector<Slab> loaded = loadSlabs();
    return loaded;
}

// The top of the first ground met going down from (x, y), or -1.
double groundBelow(double x, double y)
{
    double best = -1;
    for (const Slab& s : slabs()) {
        if (!(s.type & BOX_GROUND))
            continue;
        for (size_t i = 0; i < s.points.size(); ++i) {
            const PhysicsPoint& a = s.points[i];
            const PhysicsPoint& b = s.points[(i + 1) % s.points.size()];
            if (a.X == b.X || x < std::min(a.X, b.X) || x > std::max(a.X, b.X))
                continue;
            const double edge = a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X);
            if (edge >= y && (best < 0 || edge < best))
                best = edge;
        }
    }
    return best;
}

bool insideGround(double x, double y)
{
    return std::any_of(slabs().begin(), slabs().end(),
                       [x, y](const Slab& s) { return (s.type & BOX_GROUND) && s.holds(x, y); });
}

double cameraOffsetY()
{
    const test::ConfigTable camera = test::configTable("CameraCfg()");
    return camera.Numbers.count("CAMERA_TARGET_OFFSET_Y") ? camera.Numbers.at("CAMERA_TARGET_OFFSET_Y") : 0.0;
}

double posX(const ActorRecordFields& a)
{
    return a[FIELD_POSX];
}

double posY(const ActorRecordFields& a)
{
    return a[FIELD_POSY];
}

TEST(OrganLevel, ItsFilesAreGeneratedIntoItsOwnFolder)
{
    const DataFiles& data = test::projectData();
    for (const char* file : {"actors.bin", "physics.bin", "triggers.xml", "background.bin", "organ_scenery.png"})
        EXPECT_EQ(data.count(std::string("level/organ/") + file), 1u) << file;
}

TEST(OrganLevel, TheBossDropsIntoItsArenaAndTheTriggerOnTheArenaFloorBringsItIn)
{
    const test::LevelRecipes level = test::loadLevelRecipes("organ");
    const std::vector<const ActorRecordFields*> bosses = level.of(CLASS_ORGAN_BOSS);
    ASSERT_EQ(bosses.size(), 1u);
    const ActorRecordFields& boss = *bosses[0];
    EXPECT_GE(posX(boss), ARENA_LEFT);
    EXPECT_LE(posX(boss), ARENA_RIGHT);
    EXPECT_GE(posY(boss), ARENA_TOP);

    // One flat floor under the whole arena, open above, where the boss rests
    // inside its clamps.
    const double floor = groundBelow(posX(boss), posY(boss));
    ASSERT_GT(floor, 0);
    EXPECT_LE(floor - BOSS_BELOW_FEET, ARENA_BOTTOM);
    EXPECT_GE(floor - BOSS_BELOW_FEET, ARENA_TOP);
    for (double px = ARENA_LEFT + 40; px <= ARENA_RIGHT; px += 10)
        EXPECT_EQ(groundBelow(px, ARENA_TOP), floor) << "at x " << px;
    // The heroes come in from the right along the floor.
    EXPECT_EQ(groundBelow(ARENA_RIGHT + 60, floor - 10), floor);

    // The boss trigger names it; a hero walking in is inside the heroes'
    // clamp already, so the boss's arrival moves nobody.
    // (The second trigger is the gas column under the chute, by the left
    // wall; the third holds the view low over the gutter the hero starts in.)
    ASSERT_EQ(level.triggers.size(), 3u);
    EXPECT_EQ(level.triggers[1].type, 1024) << "a roll-up";
    EXPECT_LE(level.triggers[1].box.right, 400) << "left of the chute's flat top";
    const test::LevelTrigger& trigger = level.triggers[0];
    EXPECT_EQ(trigger.type, TRIGGER_BOSS);
    EXPECT_EQ(trigger.bossId, boss[FIELD_ID]);
    EXPECT_EQ(trigger.box.bottom, floor);
    EXPECT_GE(trigger.box.left, ARENA_LEFT);
    EXPECT_LE(trigger.box.right, ARENA_RIGHT);
    EXPECT_EQ(level.actors.back()[test::FIELD_CLASS_ID], CLASS_ORGAN_BOSS) << "the boss is the last actor";
}

TEST(OrganLevel, TheWheelCoursePointsLieOnTheWheelsWay)
{
    // A wheel rolling there passes each point.
    for (const CoursePoint& p : {FLY_POS_1, FLY_POS_2, FLY_POS_3, FLY_POS_4}) {
        SCOPED_TRACE(p.name);
        const double ground = groundBelow(p.x, p.y);
        ASSERT_GT(ground, 0) << "no ground under it";
        EXPECT_NEAR(ground - ROLLER_ABOVE_GROUND, p.y, 2.0);
    }

    // The first lies in a valley, whose far face the thrown wheel flies
    // through; once it meets the ground again it is out in the open and
    // lands on a ramp inside the level.
    EXPECT_LT(groundBelow(FLY_POS_1.x - 60, FLY_POS_1.y - 200), FLY_POS_1.y);
    EXPECT_LT(groundBelow(FLY_POS_1.x + 60, FLY_POS_1.y - 200), FLY_POS_1.y);
    bool landed = false;
    for (double t = 0; t < 2.0 && !landed; t += 0.005) {
        const double wx = FLY_POS_1.x + THROW_VX * t;
        const double wy = FLY_POS_1.y + THROW_VY * t + THROW_GRAVITY * t * t / 2;
        if (std::hypot(wx - FLY_POS_1.x, wy - FLY_POS_1.y) < THROUGH_GROUND)
            continue;
        ASSERT_FALSE(insideGround(wx, wy - ROLLER_MIDDLE)) << "it meets the ground inside it at " << wx << ", " << wy;
        const double ground = groundBelow(wx, wy);
        landed = ground > 0 && ground - wy < 10;
        if (landed) {
            EXPECT_LT(wx, 3300.0);
        }
    }
    EXPECT_TRUE(landed);

    // The second stands before a fold that a wheel rolling left cannot climb
    // and that the lift clears.
    const double foldTop = groundBelow(FLY_POS_2.x - COURSE_REACH, FLY_POS_2.y - LIFT);
    EXPECT_LT(foldTop, FLY_POS_2.y - 20) << "a fold in the way";
    EXPECT_GT(foldTop, FLY_POS_2.y - LIFT + ROLLER_ABOVE_GROUND) << "lower than a lifted wheel";
}

TEST(OrganLevel, WheelsAreSwallowedAtTheBottomAndInTheRestingChamberWhereTheViewLetsNoneOut)
{
    const test::LevelRecipes level = test::loadLevelRecipes("organ");
    // The gutter at the first ramp's foot, where the hero starts, lies below
    // the swallowing height.
    const ActorRecordFields& hero = *level.of(CLASS_HERO).at(0);
    double gutter = -1;
    for (double px = 50; px < RAMP_FOOT_X; px += 10)
        gutter = std::max(gutter, groundBelow(px, posY(hero)));
    EXPECT_GT(gutter - ROLLER_ABOVE_GROUND, SWALLOW_BELOW);
    EXPECT_EQ(groundBelow(posX(hero), posY(hero)), gutter) << "the hero starts in it";
    EXPECT_LT(groundBelow(RAMP_FOOT_X + 10, RAMP_FOOT_Y - 20) - ROLLER_ABOVE_GROUND, SWALLOW_BELOW)
        << "the ramp is above it";
    // A wheel that flies off the ramp's foot meets ground on the wall's
    // side above the gutter and drops into it instead of leaving the level.
    const double ramp = groundBelow(RAMP_FOOT_X + 10, RAMP_FOOT_Y - 20);
    EXPECT_TRUE(insideGround(50, ramp - ROLLER_MIDDLE)) << "no lining at the gutter's wall";

    // A wheel on the chamber's floor is swallowed, and a hero standing on it
    // or on the ramp over it holds the view in the box where none is let out.
    const double offset = cameraOffsetY();
    EXPECT_GT(offset, 0.0);
    for (double px = BLOCK_LEFT + 10; px < BLOCK_RIGHT; px += 50) {
        const double floor = groundBelow(px, BLOCK_BOTTOM + 20);
        EXPECT_LE(std::fabs(floor - ROLLER_ABOVE_GROUND - SWALLOW_AT), SWALLOW_NEAR) << "at x " << px;
        const double view = floor - offset;
        EXPECT_GT(view, BLOCK_TOP);
        EXPECT_LT(view, BLOCK_BOTTOM) << "at x " << px;
    }

    // Each wheel emitter drops its wheels onto ground just below it; the
    // one over the first ramp stands where a hero on the ramp stops it.
    const std::vector<const ActorRecordFields*> emitters = level.of(CLASS_WHEEL_EMITTER);
    ASSERT_GE(emitters.size(), 3u);
    int stoppable = 0;
    for (const ActorRecordFields* e : emitters) {
        const double ground = groundBelow(posX(*e), posY(*e));
        EXPECT_GT(ground, posY(*e));
        EXPECT_LT(ground - posY(*e), 100.0) << "emitter " << (*e)[FIELD_ID];
        EXPECT_FALSE(insideGround(posX(*e), posY(*e)));
        stoppable += std::fabs(ground - posY(*e)) <= EMITTER_STOP_REACH ? 1 : 0;
    }
    EXPECT_GE(stoppable, 1);
}

TEST(OrganLevel, BallEmittersHangOverSlopesFallingLeftInBothBounceBands)
{
    const test::LevelRecipes level = test::loadLevelRecipes("organ");
    const std::vector<const ActorRecordFields*> emitters = level.of(CLASS_BALL_EMITTER);
    ASSERT_GE(emitters.size(), 2u);
    bool high = false, low = false;
    for (const ActorRecordFields* e : emitters) {
        SCOPED_TRACE((*e)[FIELD_ID]);
        EXPECT_GT(posX(*e), BALLS_GONE_X);
        const double ground = groundBelow(posX(*e), posY(*e));
        EXPECT_GT(ground, posY(*e));
        EXPECT_LT(ground - posY(*e), 100.0);
        EXPECT_GT(groundBelow(posX(*e) - 100, posY(*e)), ground) << "the slope falls to the left";
        EXPECT_LT(groundBelow(posX(*e) + 100, posY(*e) - 100), ground);
        (ground > BOUNCE_BAND_Y ? low : high) = true;
    }
    EXPECT_TRUE(high && low) << "balls in both bounce bands";

    // One slope runs on down to the left past the drop point to where the
    // balls vanish.
    EXPECT_NEAR(groundBelow(DROP_X, DROP_Y) - ROLLER_ABOVE_GROUND, DROP_Y, DROP_NEAR / 2);
    EXPECT_GT(groundBelow(BALLS_GONE_X - 10, DROP_Y), groundBelow(DROP_X, DROP_Y));
}

TEST(OrganLevel, FishHoverOverTheRampsWithinAHerosJump)
{
    const test::LevelRecipes level = test::loadLevelRecipes("organ");
    const std::vector<const ActorRecordFields*> fish = level.of(CLASS_IRON_FISH);
    ASSERT_GE(fish.size(), 6u);
    for (const ActorRecordFields* f : fish) {
        SCOPED_TRACE((*f)[FIELD_ID]);
        const double ground = groundBelow(posX(*f), posY(*f));
        EXPECT_GE(ground - posY(*f), FISH_LOW);
        EXPECT_LE(ground - posY(*f), FISH_HIGH);
        EXPECT_FALSE(insideGround(posX(*f), posY(*f)));
    }
    // The hero starts at the bottom, below every enemy.
    const ActorRecordFields& hero = *level.of(CLASS_HERO).at(0);
    for (const ActorRecordFields& a : level.actors)
        if (a[test::FIELD_CLASS_ID] != CLASS_HERO) {
            EXPECT_LT(posY(a), posY(hero));
        }
    EXPECT_LT(groundBelow(posX(hero), posY(hero)) - posY(hero), 20.0);
}

} // namespace
