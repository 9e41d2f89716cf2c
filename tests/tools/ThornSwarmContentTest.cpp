// The thorn world's bees and blood as the generator writes them: the swarm's
// buzzing, the blobs falling and bursting, the wound at rest and gaping, each
// step with a body about the actor's position; their tuning tables with
// every key the game reads, the sting's damage, and their sounds in the
// thorn levels' bank.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentgen;

namespace {

struct Anim
{
    int ticks = 0;
    // Rectangle 0 of each step's frame; a step without one fails the test.
    std::vector<SpriteRect> bodies;
};

Anim animOf(const SpriteData& sprite, std::size_t index)
{
    Anim out;
    if (index >= sprite.Anims.size()) {
        ADD_FAILURE() << "animation " << index << " is missing";
        return out;
    }
    for (const SpriteAFrame& step : sprite.Anims[index].AFrames) {
        out.ticks += step.Time;
        if (step.Frame >= sprite.Frames.size() || sprite.Frames[step.Frame].Rects.empty())
            ADD_FAILURE() << "animation " << index << " shows a frame without a body";
        else
            out.bodies.push_back(sprite.Frames[step.Frame].Rects[0]);
    }
    return out;
}

// Around the position on both axes, within a width and a height range.
void expectCentredBodies(const Anim& anim, int minSide, int maxSide, const std::string& what)
{
    EXPECT_FALSE(anim.bodies.empty()) << what;
    for (const SpriteRect& body : anim.bodies) {
        EXPECT_TRUE(body.Left < 0 && body.Right > 0 && body.Top < 0 && body.Bottom > 0) << what;
        for (int side : {body.Right - body.Left, body.Bottom - body.Top}) {
            EXPECT_GE(side, minSide) << what;
            EXPECT_LE(side, maxSide) << what;
        }
    }
}

const test::LoadedSprite& bee()
{
    static const test::LoadedSprite s = test::loadProjectSprite("2d/lv_thron/bee.bsprite");
    return s;
}

const test::LoadedSprite& blood()
{
    static const test::LoadedSprite s = test::loadProjectSprite("2d/lv_thron/blood.bsprite");
    return s;
}

} // namespace

TEST(ThornSwarmContent, TheSwarmBuzzesOnAFewStepsOfASmallBodyAboutItsPosition)
{
    ASSERT_FALSE(bee().File.empty());
    EXPECT_EQ(checkSprite(bee().Sprite), "");
    EXPECT_EQ(bee().Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(bee().Sprite.Anims.size(), 5u);
    const Anim buzz = animOf(bee().Sprite, 4);
    EXPECT_GE(buzz.bodies.size(), 2u) << "the bees move";
    // It loops; a short cycle reads as buzzing (21.3 ticks a second).
    EXPECT_GE(buzz.ticks, 3);
    EXPECT_LE(buzz.ticks, 20);
    expectCentredBodies(buzz, 16, 60, "swarm");
}

TEST(ThornSwarmContent, BloodHoldsTheFallingBlobsTheBurstAndTheWound)
{
    ASSERT_FALSE(blood().File.empty());
    EXPECT_EQ(checkSprite(blood().Sprite), "");
    EXPECT_EQ(blood().Sprite.Modules[0].Desc, u"DIM_1280_720");
    ASSERT_EQ(blood().Sprite.Anims.size(), 5u);
    const struct
    {
        std::size_t anim;
        int minSide;
        int maxSide;
        const char* what;
    } cases[] = {
        {0, 8, 30, "venom"}, {1, 8, 30, "egg"}, {2, 8, 60, "burst"}, {3, 30, 90, "wound"}, {4, 30, 90, "throw"},
    };
    for (const auto& c : cases) {
        const Anim anim = animOf(blood().Sprite, c.anim);
        expectCentredBodies(anim, c.minSide, c.maxSide, c.what);
        // Played once or looping, each is seen and none holds the game up.
        EXPECT_GE(anim.ticks, 3) << c.what;
        EXPECT_LE(anim.ticks, 40) << c.what;
    }
    EXPECT_GE(animOf(blood().Sprite, 2).bodies.size(), 2u) << "the splash spreads";
    EXPECT_GE(animOf(blood().Sprite, 4).bodies.size(), 2u) << "the wound gapes";
}

TEST(ThornSwarmContent, TheTablesHoldEveryKeyWithValuesThatMakeSense)
{
    const test::ConfigTable swarm = test::configTable("swarm_params()");
    EXPECT_EQ(swarm.KeyCount, 7);
    for (const char* key : {"SWARM_SPEED_X", "SWARM_SPEED_Y", "SWARM_ACCELERATE_X", "SWARM_ACCELERATE_Y",
                            "SWARM_FLY_MID_RANGE", "SWARM_FLY_RANGE", "SWARM_FLY_TURN_INTERVAL"}) {
        ASSERT_EQ(swarm.Numbers.count(key), 1u) << key;
        EXPECT_GT(swarm.Numbers.at(key), 0.0) << key;
    }
    EXPECT_LT(swarm.Numbers.at("SWARM_FLY_MID_RANGE"), swarm.Numbers.at("SWARM_FLY_RANGE")) << "a band to wander in";

    const test::ConfigTable blobs = test::configTable("exudant_params()");
    EXPECT_EQ(blobs.KeyCount, 11);
    for (const char* key :
         {"EXUDANT_VENOM_SPEED_X", "EXUDANT_VENOM_SPEED_X1", "EXUDANT_VENOM_SPEED_X2", "EXUDANT_EGG_SPEED_X",
          "EXUDANT_EGG_SPEED_X1", "EXUDANT_EGG_SPEED_X2", "EXUDANT_ACCELERATE_Y", "EXUDANT_ACCELERATE_Y_QUEEN",
          "EXUDANT_VENOM_SPPED_X_QUEEN", "EXUDANT_VENOM_SPPED_Y1_QUEEN", "EXUDANT_VENOM_SPPED_Y2_QUEEN"})
        ASSERT_EQ(blobs.Numbers.count(key), 1u) << key;
    const auto& b = blobs.Numbers;
    // Random spans of at least 1 px/s, which the throwers divide by.
    EXPECT_GE(b.at("EXUDANT_VENOM_SPEED_X2") - b.at("EXUDANT_VENOM_SPEED_X1"), 1.0);
    EXPECT_GE(b.at("EXUDANT_EGG_SPEED_X2") - b.at("EXUDANT_EGG_SPEED_X1"), 1.0);
    EXPECT_GE(b.at("EXUDANT_VENOM_SPPED_Y2_QUEEN") - b.at("EXUDANT_VENOM_SPPED_Y1_QUEEN"), 1.0);
    EXPECT_GE(b.at("EXUDANT_VENOM_SPPED_X_QUEEN"), 1.0);
    EXPECT_GT(b.at("EXUDANT_ACCELERATE_Y"), 0.0) << "blobs fall";
    EXPECT_GT(b.at("EXUDANT_ACCELERATE_Y_QUEEN"), 0.0);
    EXPECT_GT(b.at("EXUDANT_VENOM_SPEED_X"), 0.0);
    EXPECT_GT(b.at("EXUDANT_EGG_SPEED_X"), 0.0);

    const test::ConfigTable wound = test::configTable("vulnus_params()");
    EXPECT_EQ(wound.KeyCount, 2);
    ASSERT_EQ(wound.Numbers.count("VULNUS_INTERVAL"), 1u);
    ASSERT_EQ(wound.Numbers.count("VULNUS_MAX_SWARM"), 1u);
    EXPECT_GT(wound.Numbers.at("VULNUS_INTERVAL"), 0.0);
    EXPECT_GE(wound.Numbers.at("VULNUS_MAX_SWARM"), 1.0) << "its eggs hatch";
}

TEST(ThornSwarmContent, TheyHaveHitPointsTheStingHurtsAndTheirSoundsAreInTheThornBank)
{
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    for (const char* key : {"SWARM", "EXUDANT", "VULNUS"}) {
        ASSERT_EQ(hp.Numbers.count(key), 1u) << key;
        EXPECT_GT(hp.Numbers.at(key), 0.0) << key;
    }
    EXPECT_GT(test::attackHeroDamage("swarm"), 0.0);
    EXPECT_EQ(test::soundsMissingFrom({"thorn_02"}, {"SFX/RUBRSNP2", "SFX/BUBBLES3"}), std::vector<std::string>());
}
