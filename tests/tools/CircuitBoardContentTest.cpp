// The circuit board as the generator reads it: the spider hangs over the
// upper floor clear of a hero walking below and drops its venom from the
// attack's frame 15; the roller's box fills the drop from the upper floor to
// the lower one, its drum the transistor's 400 px frame; the wall lies flat
// in the stopped fan's wind over a hero's head; the tuning tables hold every key of the spider, its venom
// and the roller, the bank the world's sounds; a laser camera hangs 300 px
// over the upper floor and one over the roller; a fan stands under the gap
// between two ledges; a stopped fan and its switch are each named by a boss
// trigger of the same box before them; the level ends past them.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "LevelRecipes.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::FIELD_LEFT_END;
using test::FIELD_POSX;
using test::FIELD_POSY;
using test::FIELD_RIGHT_END;
// These are indexes into an actor's record, used as subscripts on ActorRecordFields. The tests
// read an actor's placement and settings through them, so they must follow the record's field
// order.
const int FIELD_TRANSFER_BELT_SPEED = 25;
const int FIELD_SEESAW_ANGLE = 38;
const int FIELD_GOSSAMER_MIN = 39;
const int FIELD_GOSSAMER_MAX = 40;
const int FIELD_GOSSAMER_ANGLE = 41;
const int FIELD_ATTACK_NUM = 44;

using test::CLASS_HERO;
// Class numbers, the keys by which Level.of and test::only pick actors out of the level.
const int CLASS_SPIDER = 103;
const int CLASS_ROLLER = 110;
const int CLASS_WALL = 126;
const int CLASS_LASER_CAMERA = 108;
const int CLASS_FAN_SWITCH = 119;
const int CLASS_FAN = 120;
const int FIELD_ID = 1;
const int FIELD_FAN_RANGE = 59;
const int FIELD_FAN_RUN = 60;
// The big fan's housing; its wind rises from the housing's top, this wide
// about the fan.
const int FAN_HEIGHT = 40;
// Measured to each side of the fan's x, so the wind is 90 px wide.
const int WIND_HALF_WIDTH = 45;
// The wall's box, 60 x 240, laid flat.
const int FLAT_WALL_HALF_WIDTH = 120;
// Lying down swaps the axes: half of 240 is the 120 px to each side, half of 60 the 30 px above
// and below the wall's position.
const int FLAT_WALL_HALF_HEIGHT = 30;
// y grows downwards, so a ledge at 450 is 150 px above the upper floor and 350 px above the lower
// one.
const int LEDGE_Y = 450;

using test::TRIGGER_LEVEL_END;
const int UPPER_FLOOR_Y = 600;
const int LOWER_FLOOR_Y = 800;
// A hero standing on a floor reaches this far up.
const int STANDING_HERO_REACH = 80;

class CircuitBoardContent : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so the level is read again every time and no test
    // sees what another did to it.
    test::LevelRecipes Level = test::loadLevelRecipes("elect_01");
};

// Whether the animation shows the frame at some step.
bool AnimShowsFrame(const SpriteData& sprite, std::size_t anim, int frame)
{
    // A missing animation answers false, which would satisfy an EXPECT_FALSE. The test below
    // therefore asserts the spider's six animations before it asks.
    if (anim >= sprite.Anims.size())
        return false;
    for (const SpriteAFrame& step : sprite.Anims[anim].AFrames)
        if (step.Frame == frame)
            return true;
    return false;
}

TEST_F(CircuitBoardContent, EverySpriteHoldsTheAnimationsItsClassPlaysWithABody)
{
    // anims is a minimum: animations 0 to anims - 1 are checked, and a sheet may hold more.
    const struct
    {
        const char* file;
        std::size_t anims;
    } sprites[] = {
        {"2d/lv_elect/elect_spider.bsprite", 6},
        {"2d/lv_elect/elect_spider_mucus.bsprite", 2},
        {"2d/lv_elect/transistor.bsprite", 1},
        {"2d/lv_elect/elect_wall.bsprite", 1},
    };
    for (const auto& s : sprites) {
        const test::LoadedSprite loaded = test::loadProjectSprite(s.file);
        // The ASSERTs end the test at once, since the lines after them index into what they have
        // just checked. The EXPECTs let the remaining sheets be looked at too.
        ASSERT_FALSE(loaded.File.empty()) << s.file;
        // An empty text means no complaint; otherwise the failure prints what checkSprite found.
        EXPECT_EQ(checkSprite(loaded.Sprite), "") << s.file;
        ASSERT_GE(loaded.Sprite.Anims.size(), s.anims) << s.file;
        for (std::size_t a = 0; a < s.anims; ++a) {
            EXPECT_FALSE(loaded.Sprite.Anims[a].AFrames.empty()) << s.file << " animation " << a;
            for (const SpriteAFrame& step : loaded.Sprite.Anims[a].AFrames) {
                // A step names its frame by index, so the index is checked before Frames is
                // subscripted.
                ASSERT_LT(step.Frame, loaded.Sprite.Frames.size()) << s.file;
                const std::vector<SpriteRect>& rects = loaded.Sprite.Frames[step.Frame].Rects;
                ASSERT_FALSE(rects.empty()) << s.file << " frame " << step.Frame << " has no body";
                // Rectangle 0 is the body. Both comparisons are strict, so a body of no width or
                // no height fails as an inverted one does.
                EXPECT_TRUE(rects[0].Right > rects[0].Left && rects[0].Bottom > rects[0].Top) << s.file;
            }
        }
    }
    const test::LoadedSprite spider = test::loadProjectSprite("2d/lv_elect/elect_spider.bsprite");
    EXPECT_TRUE(AnimShowsFrame(spider.Sprite, 5, 15)) << "the venom leaves as the attack shows frame 15";
    // Animations 0 to 4 are all but the attack. Frame 15 in one of them would make the frame
    // ambiguous as the sign of a drop.
    for (std::size_t a = 0; a < 5; ++a)
        EXPECT_FALSE(AnimShowsFrame(spider.Sprite, a, 15)) << "only the attack drops venom, not animation " << a;
    const test::LoadedSprite venom = test::loadProjectSprite("2d/lv_elect/elect_spider_mucus.bsprite");
    ASSERT_GE(venom.Sprite.Anims.size(), 1u);
    // Only the last step is compared, so the steps before it may show other frames.
    EXPECT_EQ(venom.Sprite.Anims[0].AFrames.back().Frame, 4) << "the drop lets go at frame 4 and keeps it";
    const test::LoadedSprite drum = test::loadProjectSprite("2d/lv_elect/transistor.bsprite");
    ASSERT_FALSE(drum.Sprite.Frames.empty());
    // This measures the frame's bounds, not its body rectangle: 400 px high is twice the radius of
    // 200.
    EXPECT_EQ(drum.Sprite.Frames[0].MaxY - drum.Sprite.Frames[0].MinY, 400) << "a drum of radius 200";
}

TEST_F(CircuitBoardContent, TheTuningHoldsTheSpidersVenomsAndRollersKeysAndTheirHitPointsAndDamage)
{
    const test::ConfigTable spider = test::configTable("spider_params()");
    // KeyCount takes in every key of the table, so an added key fails here just as a removed one
    // does. A missing table gives -1.
    EXPECT_EQ(spider.KeyCount, 3);
    // at() throws for a key that is absent or whose value is not a number, and gtest reports that
    // as a failure of this test.
    for (const char* key : {"SPIDER_HURT_TIME", "SPIDER_FALL_G", "SPIDER_VENOM_NUM"})
        EXPECT_GT(spider.Numbers.at(key), 0.0) << key;
    EXPECT_GT(test::configTable("elect_elements_params()").Numbers.at("VENOM_G"), 0.0);
    const test::ConfigTable roller = test::configTable("roller_params()");
    EXPECT_EQ(roller.KeyCount, 3);
    // The roller's values are compared exactly because the box test below repeats 34 and 200 as
    // plain numbers; change the tuning and both places must follow.
    EXPECT_EQ(roller.Numbers.at("ROLLER_FALL_SPEED"), 400.0);
    EXPECT_EQ(roller.Numbers.at("ROLLER_PHYSICS_TOP"), 34.0);
    EXPECT_EQ(roller.Numbers.at("ROLLER_PHYSICS_HEIGHT"), 200.0);
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    EXPECT_GT(hp.Numbers.at("SPIDER"), 0.0);
    EXPECT_GT(hp.Numbers.at("VENOM"), 0.0);
    // attackHeroDamage gives -1 for a missing entry, so asking for more than 0 catches both a
    // missing damage and a zero one.
    EXPECT_GT(test::attackHeroDamage("spider"), 0.0);
    EXPECT_GT(test::attackHeroDamage("venom"), 0.0);
    // Comparing the list of missing sounds with an empty one makes a failure print the names that
    // are lacking.
    EXPECT_EQ(test::soundsMissingFrom({"elect_01"}, {"SFX/CRASH2", "SFX/ELECTRICBUZZ"}), std::vector<std::string>());
}

TEST_F(CircuitBoardContent, TheSpiderSwingsOverTheUpperFloorClearOfAHeroWalkingBelow)
{
    const contentgen::ActorRecordFields& spider = test::only(Level, CLASS_SPIDER);
    const int x = spider[FIELD_POSX], y = spider[FIELD_POSY];
    // The thread needs a longest length above its shortest, or it would have no room to pay out.
    EXPECT_GT(spider[FIELD_GOSSAMER_MAX], spider[FIELD_GOSSAMER_MIN]);
    EXPECT_GT(spider[FIELD_GOSSAMER_ANGLE], 0) << "it swings";
    EXPECT_GE(spider[FIELD_ATTACK_NUM], 1);
    // floorUnder gives the y of the floor met below a point. Here it shows that the spider is over
    // the upper floor and not over the drop beside it.
    EXPECT_EQ(Level.floorUnder(x, y), UPPER_FLOOR_Y);
    // Its body hangs 42 px below its thread's end.
    EXPECT_LT(y + spider[FIELD_GOSSAMER_MAX] + 42, UPPER_FLOOR_Y - STANDING_HERO_REACH);
}

TEST_F(CircuitBoardContent, TheRollersBoxFillsTheDropFromTheUpperFloorToTheLowerOne)
{
    const contentgen::ActorRecordFields& roller = test::only(Level, CLASS_ROLLER);
    // A field of -1 is unset and leaves the class its default. The 170 and 720 used below hold
    // only while these ends stay unset.
    EXPECT_EQ(roller[FIELD_LEFT_END], -1) << "unset: 170";
    EXPECT_EQ(roller[FIELD_RIGHT_END], -1) << "unset: 720";
    EXPECT_EQ(roller[FIELD_TRANSFER_BELT_SPEED], -1) << "unset: the tuning's speed";
    // The box is offset from the roller's position and not centred on it; with these ends it is
    // 550 px wide.
    const int left = roller[FIELD_POSX] + 170, right = roller[FIELD_POSX] + 720;
    // For top to be 600 the roller must stand at y 566, and the 200 px of height then bring the
    // bottom to 800.
    const int top = roller[FIELD_POSY] + 34, bottom = top + 200;
    EXPECT_EQ(top, UPPER_FLOOR_Y) << "level with the upper floor";
    EXPECT_EQ(bottom, LOWER_FLOOR_Y) << "down to the lower floor";
    // Probes 10 px to either side of the box's left edge: outside it the upper floor is found at
    // 600, inside it the search falls through to 800.
    EXPECT_EQ(Level.floorUnder(left - 10, UPPER_FLOOR_Y - 10), UPPER_FLOOR_Y) << "the upper floor ends at its left";
    EXPECT_EQ(Level.floorUnder(left + 10, UPPER_FLOOR_Y), LOWER_FLOOR_Y) << "nothing but its box above the lower floor";
    // Past the right edge there is no upper floor either, so the hero leaves the box onto the
    // lower one.
    EXPECT_EQ(Level.floorUnder(right + 10, UPPER_FLOOR_Y), LOWER_FLOOR_Y);
}

TEST_F(CircuitBoardContent, TheHeroStartsLeftOfThemAllTheWallCutsTheStoppedFansWindAndTheLevelEndsPastThem)
{
    const contentgen::ActorRecordFields& hero = test::only(Level, CLASS_HERO);
    const contentgen::ActorRecordFields& wall = test::only(Level, CLASS_WALL);
    int rightmost = 0;
    for (int cls : {CLASS_SPIDER, CLASS_ROLLER, CLASS_WALL})
        for (const auto* a : Level.of(cls)) {
            EXPECT_GT((*a)[FIELD_POSX], hero[FIELD_POSX]);
            // The furthest right edge, not the furthest position: the roller's box ends 720 px
            // right of its position and the wall reaches 120 px from its centre, while the spider
            // counts as a point.
            rightmost = std::max<int>(rightmost, (*a)[FIELD_POSX] + (cls == CLASS_ROLLER ? 720 : 0)
                                                     + (cls == CLASS_WALL ? FLAT_WALL_HALF_WIDTH : 0));
        }
    // Laid flat across the stopped fan's wind, above a hero walking under it.
    EXPECT_EQ(wall[FIELD_SEESAW_ANGLE], 90) << "flat";
    // Stays null when no fan is stopped, which the ASSERT below catches before the pointer is
    // used.
    const contentgen::ActorRecordFields* stopped = nullptr;
    for (const auto* f : Level.of(CLASS_FAN))
        if ((*f)[FIELD_FAN_RUN] == 0)
            stopped = f;
    ASSERT_TRUE(stopped);
    // Up is towards smaller y. A fan at y 800 with a range of 300 would have wind from 760 up to
    // 460.
    const int fanX = (*stopped)[FIELD_POSX], windBottom = (*stopped)[FIELD_POSY] - FAN_HEIGHT;
    const int windTop = windBottom - (*stopped)[FIELD_FAN_RANGE];
    const int wallTop = wall[FIELD_POSY] - FLAT_WALL_HALF_HEIGHT, wallBottom = wall[FIELD_POSY] + FLAT_WALL_HALF_HEIGHT;
    // The wall must cover fanX - 45 to fanX + 45. As it reaches 120 px each way, its centre may be
    // at most 75 px to either side of the fan's.
    EXPECT_LE(wall[FIELD_POSX] - FLAT_WALL_HALF_WIDTH, fanX - WIND_HALF_WIDTH) << "across the whole wind";
    EXPECT_GE(wall[FIELD_POSX] + FLAT_WALL_HALF_WIDTH, fanX + WIND_HALF_WIDTH);
    // Two vertical spans overlap when each begins above the other's end. The comparisons are
    // strict, so a wall that merely touches the wind's edge does not count.
    EXPECT_GT(wallBottom, windTop) << "within the wind's reach";
    EXPECT_LT(wallTop, windBottom);
    // The wall's underside must be above y 720, which puts its centre above 690.
    EXPECT_LT(wallBottom, LOWER_FLOOR_Y - STANDING_HERO_REACH) << "over a walking hero";
    const std::vector<const test::LevelTrigger*> ends = test::triggersOf(Level, TRIGGER_LEVEL_END);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_GT(ends[0]->box.left, rightmost);
    // The box begins above the lower floor and reaches down to it, so a hero walking along that
    // floor enters it.
    EXPECT_LT(ends[0]->box.top, LOWER_FLOOR_Y);
    EXPECT_GE(ends[0]->box.bottom, LOWER_FLOOR_Y);
    EXPECT_EQ(Level.floorUnder(ends[0]->box.left, ends[0]->box.top), LOWER_FLOOR_Y);
}

TEST_F(CircuitBoardContent, OneCameraHangs300PxOverTheUpperFloorAndOneOverTheRoller)
{
    const auto cameras = Level.of(CLASS_LASER_CAMERA);
    ASSERT_EQ(cameras.size(), 2u);
    const contentgen::ActorRecordFields& roller = test::only(Level, CLASS_ROLLER);
    const int boxLeft = roller[FIELD_POSX] + 170, boxRight = roller[FIELD_POSX] + 720;
    int overFloor = 0, overRoller = 0;
    for (const auto* c : cameras) {
        const int x = (*c)[FIELD_POSX], y = (*c)[FIELD_POSY];
        // The roller's span is tested first and leaves out its edges. A camera outside it counts
        // only if the upper floor is what lies below.
        if (x > boxLeft && x < boxRight) {
            ++overRoller;
            EXPECT_LT(y, roller[FIELD_POSY] + 34) << "above the roller's box";
        } else if (Level.floorUnder(x, y) == UPPER_FLOOR_Y) {
            ++overFloor;
            EXPECT_EQ(UPPER_FLOOR_Y - y, 300);
        }
    }
    // A camera in neither place raises neither count, so with two cameras these totals mean
    // exactly one in each place.
    EXPECT_EQ(overFloor, 1);
    EXPECT_EQ(overRoller, 1);
}

TEST_F(CircuitBoardContent, ARunningFanStandsUnderTheGapBetweenTwoLedgesAndTheStoppedOneHasItsSwitchAndTriggers)
{
    const auto fans = Level.of(CLASS_FAN);
    ASSERT_EQ(fans.size(), 2u);
    const contentgen::ActorRecordFields* running = nullptr;
    const contentgen::ActorRecordFields* stopped = nullptr;
    // Sorts by the run field: 1 is running, anything else stopped. Two fans of the same kind leave
    // the other pointer null and fail the ASSERT below.
    for (const auto* f : fans)
        ((*f)[FIELD_FAN_RUN] == 1 ? running : stopped) = f;
    ASSERT_TRUE(running && stopped);
    const int x = (*running)[FIELD_POSX];
    EXPECT_EQ(Level.floorUnder(x, LOWER_FLOOR_Y - 10), LOWER_FLOOR_Y) << "on the lower floor";
    // From y 440, just above the ledges' height, the search at the fan's x falls to 800, while 100
    // px to either side it stops at 450. Together the three probes prove the gap.
    EXPECT_EQ(Level.floorUnder(x, LEDGE_Y - 10), LOWER_FLOOR_Y) << "nothing over it: the shaft";
    EXPECT_EQ(Level.floorUnder(x - 100, LEDGE_Y - 10), LEDGE_Y) << "a ledge on its left";
    EXPECT_EQ(Level.floorUnder(x + 100, LEDGE_Y - 10), LEDGE_Y) << "and on its right";
    const contentgen::ActorRecordFields& button = test::only(Level, CLASS_FAN_SWITCH);
    std::vector<const test::LevelTrigger*> naming;
    // Boss triggers that name other actors are passed over, so the level may hold more of them.
    for (const test::LevelTrigger* t : test::triggersOf(Level, test::TRIGGER_BOSS))
        if (t->bossId == (*stopped)[FIELD_ID] || t->bossId == button[FIELD_ID])
            naming.push_back(t);
    ASSERT_EQ(naming.size(), 2u) << "one trigger naming each";
    // Two triggers naming the same actor would also give a count of two; different IDs prove that
    // the fan and the switch have one each.
    EXPECT_NE(naming[0]->bossId, naming[1]->bossId);
    // With all four sides equal, one step into the box enters both triggers.
    EXPECT_EQ(naming[0]->box.left, naming[1]->box.left);
    EXPECT_EQ(naming[0]->box.top, naming[1]->box.top);
    EXPECT_EQ(naming[0]->box.right, naming[1]->box.right);
    EXPECT_EQ(naming[0]->box.bottom, naming[1]->box.bottom);
    EXPECT_LT(naming[0]->box.right, (*stopped)[FIELD_POSX]) << "walked into before the fan";
    EXPECT_GE(naming[0]->box.bottom, LOWER_FLOOR_Y);
}

} // namespace
