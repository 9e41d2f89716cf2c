// The space race's content as the generator writes it: the race's tuning
// tables whole, the rocket's, the rivals' and the race's sprites with the
// animations, frames and boxes the race plays, their sounds in the race
// levels' bank, and the seven races and the boss level laid out the way
// the race reads them.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "LevelRecipes.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

// The record field the rocket reads as its player and the star as its kind.
const int FIELD_PLAYER_OR_KIND = 8;
const int ROCKET = 29, MANAGER = 34, RIVAL = 22, RING = 23, STAR = 123, BOSS = 26;
using test::CLASS_HERO;
const int CLOUDS[] = {31, 41, 134};
const int OBJECTS[] = {16, 17, 18, 19};
const int MOST_RINGS = 40;
// The star plays this animation plus its kind.
const int FIRST_STAR_ANIM = 17;

const std::vector<std::string> RACES = {"space1", "space2", "space3", "space4", "space5", "space6", "space7"};

// The frames the steps of animation a show, each with a picture; a failure
// for a missing animation or an empty step.
std::vector<const SpriteFrame*> stepFrames(const SpriteData& sprite, std::size_t a, const std::string& what)
{
    std::vector<const SpriteFrame*> frames;
    if (a >= sprite.Anims.size()) {
        ADD_FAILURE() << what << " has no animation " << a;
        return frames;
    }
    for (const SpriteAFrame& step : sprite.Anims[a].AFrames) {
        const bool shown = step.Frame < sprite.Frames.size() && !sprite.Frames[step.Frame].FModules.empty();
        EXPECT_TRUE(shown && step.Time > 0) << what << " animation " << a << " has an empty step";
        if (shown)
            frames.push_back(&sprite.Frames[step.Frame]);
    }
    EXPECT_FALSE(frames.empty()) << what << " animation " << a;
    return frames;
}

TEST(SpaceRaceContent, TheRaceTablesAreWholeAndTheRaceAttacksHurt)
{
    const test::ConfigTable race = test::configTable("SpaceObjectCfg()");
    EXPECT_EQ(race.KeyCount, 25);
    for (const char* key :
         {"HUD_WHOLE_DISTANCE", "SPACE_CAMERA_MAX_DISTANCE", "WORM_INVINCIBLE_DURATION", "WORM_INSANE_SPEED_DURATION",
          "SPACE_WORM_NORMAL_SPEED", "SPACE_WORM_NORMAL_ACCELERATE", "SPACE_WORM_NORMAL_DECELERATE",
          "SPACE_WORM_ACCEBALL_DECELERATE", "SPACE_WORM_MAX_SPEED", "SPACE_WORM_INSANE_SPEED",
          "SPACE_MINDROOK_NORMAL_SPEED", "SPACE_MINDROOK_NORMAL_ACCELERATE", "SPACE_MINDROOK_MAX_SPEED",
          "SPACE_MINDROOK_SPEED_PERCENT_EASY", "SPACE_MINDROOK_SPEED_PERCENT_NORMAL",
          "SPACE_MINDROOK_SPEED_PERCENT_HARD", "SPACE_ROCK_AVOID_DISTANCE", "SPACE_BALL_AVOID_DISTANCE",
          "SPACE_BALL_COLLIDE_DISTANCE", "SPACE_RINGS_LAST_DIS", "HUD_ROOK_DISTANCE_TO_LEFT_EDGE",
          "HUD_BONUS_DISTANCE_TO_TOP_EDGE", "HUD_RULER_TOP", "HUD_BONUS_LEFT", "HUD_SHEILD_RIGHT"})
        EXPECT_EQ(race.Numbers.count(key), 1u) << key;
    // Forward is negative: the top speed is faster than the start speed.
    EXPECT_LT(race.Numbers.at("SPACE_WORM_MAX_SPEED"), race.Numbers.at("SPACE_WORM_NORMAL_SPEED"));
    EXPECT_LT(race.Numbers.at("SPACE_RINGS_LAST_DIS"), 0.0);

    const test::ConfigTable worm = test::configTable("wormcfg01()");
    for (int i = 0; i <= 6; ++i) {
        EXPECT_EQ(worm.Numbers.count("WORM_FLY_ANGLE_" + std::to_string(i)), 1u) << i;
        EXPECT_EQ(worm.Numbers.count("WORM_ROCKET_ROTATION_" + std::to_string(i)), 1u) << i;
    }
    for (const char* attack : {"space_rock", "hook", "mindrook"})
        EXPECT_GT(test::attackHeroDamage(attack), 0.0) << attack;
}

TEST(SpaceRaceContent, EveryFrameOfTheRocketHasItsBodyAndItsAttackBox)
{
    const test::LoadedSprite rocket = test::loadProjectSprite("2d/lv02/qel_rocket.bsprite");
    ASSERT_FALSE(rocket.File.empty());
    EXPECT_EQ(checkSprite(rocket.Sprite), "");
    for (std::size_t a : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
        stepFrames(rocket.Sprite, a, "the rocket");
    for (std::size_t f = 0; f < rocket.Sprite.Frames.size(); ++f)
        EXPECT_GE(rocket.Sprite.Frames[f].Rects.size(), 2u) << "frame " << f << ": the rival bumps its attack box";

    const test::LoadedSprite flame = test::loadProjectSprite("2d/lv02/effect_rocket.bsprite");
    for (std::size_t a : {0, 1, 2, 3})
        stepFrames(flame.Sprite, a, "the flame");
    stepFrames(test::loadProjectSprite("2d/lv_common/effect_bullet.bsprite").Sprite, 0, "the flash");
}

TEST(SpaceRaceContent, TheRaceSpriteHoldsTheObjectsRingsCloudsAndTheHudsPictures)
{
    const test::LoadedSprite space = test::loadProjectSprite("2d/lv02/space.bsprite");
    ASSERT_FALSE(space.File.empty());
    EXPECT_EQ(checkSprite(space.Sprite), "");
    // Shield, rings, rock, bubble, shield ball, accelerator, halo, bubble icon.
    for (std::size_t a : {4, 5, 6, 10, 11, 12, 13, 14, 25})
        stepFrames(space.Sprite, a, "the race sprite");
    // The HUD's ruler, markers and counter sizes, and the three clouds.
    for (std::size_t f : {0, 1, 2, 3, 4, 15, 16, 17, 108}) {
        ASSERT_LT(f, space.Sprite.Frames.size());
        EXPECT_FALSE(space.Sprite.Frames[f].FModules.empty()) << "frame " << f;
    }
    // Rocks, bubbles, accelerators and shield balls are hit by their body.
    for (std::size_t a : {10, 11, 12, 13})
        for (const SpriteFrame* frame : stepFrames(space.Sprite, a, "the race sprite"))
            EXPECT_FALSE(frame->Rects.empty()) << "animation " << a;
}

TEST(SpaceRaceContent, TheRivalBumpsLongEnoughAndTheBossHasEveryPoseWithABody)
{
    const test::LoadedSprite rival = test::loadProjectSprite("2d/lv02/mind_rook.bsprite");
    ASSERT_FALSE(rival.File.empty());
    EXPECT_EQ(checkSprite(rival.Sprite), "");
    for (std::size_t a : {0, 1, 2})
        for (const SpriteFrame* frame : stepFrames(rival.Sprite, a, "the rival"))
            EXPECT_FALSE(frame->Rects.empty()) << "animation " << a;
    // The bump pushes both on steps 0 to 2, the rocket alone on 3, and may
    // bump again from step 5.
    ASSERT_GT(rival.Sprite.Anims.size(), 2u);
    EXPECT_GE(rival.Sprite.Anims[2].AFrames.size(), 6u);

    const test::LoadedSprite boss = test::loadProjectSprite("2d/lv02/mindrook.bsprite");
    ASSERT_FALSE(boss.File.empty());
    EXPECT_EQ(checkSprite(boss.Sprite), "");
    for (std::size_t a : {0, 1, 3, 4, 5, 7, 9, 11, 12})
        for (const SpriteFrame* frame : stepFrames(boss.Sprite, a, "the boss"))
            EXPECT_FALSE(frame->Rects.empty()) << "animation " << a << ": shots and whips hit its body";
    stepFrames(boss.Sprite, 6, "the hook");
}

TEST(SpaceRaceContent, TheRaceSoundsAreInTheRaceLevelsAndTheBossLevelsBank)
{
    EXPECT_EQ(test::soundsMissingFrom({"space_1", "space_2", "space_3", "space_4", "space_5", "space_6", "space_7"},
                                      {"SFX/DRIP1", "SFX/DRIP2", "SFX/DRIP3", "SFX/DRIP4", "SFX/WOAHNELI",
                                       "SFX/GROOVY1", "SFX/EXPLOSION", "SFX/BONK8", "SFX/ELECTRICBUZZ",
                                       "SFX/BUZZARD2"}),
              std::vector<std::string>());
    EXPECT_EQ(test::soundsMissingFrom({"mindrook"}, {"SFX/BUZZARD2", "SFX/PYOONG", "SFX/SCOOTER2"}),
              std::vector<std::string>());
}

TEST(SpaceRaceContent, EveryRaceHasItsRocketManagerTrackRivalRingsAndBackground)
{
    const test::LoadedSprite star = test::loadProjectSprite("2d/lv_common/star.bsprite");
    for (const std::string& race : RACES) {
        SCOPED_TRACE(race);
        const test::LevelRecipes level = test::loadLevelRecipes(race);
        ASSERT_EQ(level.of(ROCKET).size(), 1u);
        const int player = (*level.of(ROCKET)[0])[FIELD_PLAYER_OR_KIND];
        EXPECT_TRUE(player == 0 || player == -1) << "player one's rocket";
        EXPECT_EQ(level.of(RIVAL).size(), 1u);
        ASSERT_EQ(level.of(MANAGER).size(), 1u);
        const int x0 = (*level.of(MANAGER)[0])[test::FIELD_POSX];

        // The manager comes before every record it takes.
        bool managerSeen = false;
        int objects = 0;
        for (const ActorRecordFields& a : level.actors) {
            const int classId = a[test::FIELD_CLASS_ID];
            managerSeen = managerSeen || classId == MANAGER;
            const bool taken =
                classId == RING || std::find(std::begin(OBJECTS), std::end(OBJECTS), classId) != std::end(OBJECTS);
            if (!taken)
                continue;
            EXPECT_TRUE(managerSeen) << "record " << a[test::FIELD_ID] << " before the manager is skipped";
            if (classId == RING)
                continue;
            ++objects;
            // Ahead on the track, and around the tube without clamping.
            EXPECT_LT(a[test::FIELD_POSY], 0) << "record " << a[test::FIELD_ID];
            EXPECT_LE(std::abs(a[test::FIELD_POSX] - x0), 640) << "record " << a[test::FIELD_ID];
        }
        EXPECT_GT(objects, 0);
        EXPECT_GE(level.of(RING).size(), 1u);
        EXPECT_LE(level.of(RING).size(), static_cast<std::size_t>(MOST_RINGS));
        for (int cloud : CLOUDS)
            EXPECT_EQ(level.of(cloud).size(), 1u) << "cloud " << cloud;
        EXPECT_FALSE(level.of(STAR).empty());
        for (const ActorRecordFields* s : level.of(STAR)) {
            const int kind = (*s)[FIELD_PLAYER_OR_KIND] == -1 ? 0 : (*s)[FIELD_PLAYER_OR_KIND];
            EXPECT_GE(kind, 0);
            EXPECT_LT(static_cast<std::size_t>(FIRST_STAR_ANIM + kind), star.Sprite.Anims.size())
                << "star kind " << kind;
        }
    }
}

TEST(SpaceRaceContent, TheBossLevelHasAFloorUnderTheHeroAndTheBoss)
{
    const test::LevelRecipes level = test::loadLevelRecipes("mindrook");
    ASSERT_EQ(level.of(CLASS_HERO).size(), 1u);
    ASSERT_EQ(level.of(BOSS).size(), 1u);
    const ActorRecordFields& hero = *level.of(CLASS_HERO)[0];
    EXPECT_GE(level.floorUnder(hero[test::FIELD_POSX], hero[test::FIELD_POSY]), 0) << "the hero stands";
    EXPECT_TRUE(level.of(ROCKET).empty()) << "a fight on foot";
}

} // namespace
