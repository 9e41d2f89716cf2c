// The organ boss's content as the generator writes it: a body about its
// position on every step of its moves, reaching below it as its circle
// does; an acid jet that sprays left beyond the squeeze range, a splash over
// the floor on both sides and small blood drops, on the same sheet; its hit
// points, the damage of its body and acid, and its sounds in the intestine's
// bank.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

// The collision box of every step of animation a; a failure for a step
// without one.
std::vector<SpriteRect> stepBoxes(const SpriteData& sprite, std::size_t a)
{
    std::vector<SpriteRect> boxes;
    if (a >= sprite.Anims.size()) {
        ADD_FAILURE() << "no animation " << a;
        return boxes;
    }
    for (const SpriteAFrame& step : sprite.Anims[a].AFrames) {
        const bool framed = step.Frame < sprite.Frames.size() && !sprite.Frames[step.Frame].Rects.empty();
        EXPECT_TRUE(framed && step.Time > 0) << "animation " << a << " has an empty step";
        if (framed)
            boxes.push_back(sprite.Frames[step.Frame].Rects[0]);
    }
    EXPECT_FALSE(boxes.empty()) << "animation " << a;
    return boxes;
}

TEST(OrganBossContent, ItsMovesShowABodyAboutItsPositionDownToTheFloorUnderItsCircle)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_organ/organ_boss.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_EQ(s.Sprite.Anims.size(), 10u);
    // Squeeze, jump, fall, landing, hurt, death: its circle (radius 70 about
    // 42 px above the position) ends 28 px below the position.
    for (std::size_t a : {1, 2, 3, 4, 6, 7})
        for (const SpriteRect& body : stepBoxes(s.Sprite, a)) {
            EXPECT_EQ(body.Bottom, 28) << "animation " << a << " stands on the floor under it";
            EXPECT_TRUE(body.Left < 0 && body.Right > 0) << "animation " << a;
        }
    for (std::size_t a : {1, 2, 3, 4, 6})
        for (const SpriteRect& body : stepBoxes(s.Sprite, a))
            EXPECT_LT(body.Top, -70) << "animation " << a << ": a body, not a puddle";
}

TEST(OrganBossContent, ItsJetSpraysLeftBeyondTheSqueezeRangeAndItsSplashAndBloodLieAboutIt)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_organ/organ_boss.bsprite");
    ASSERT_EQ(s.Sprite.Anims.size(), 10u);
    int reach = 0;
    for (const SpriteRect& jet : stepBoxes(s.Sprite, 0)) {
        EXPECT_LE(jet.Right, 0) << "unmirrored, the jet sprays left";
        reach = std::max(reach, -jet.Left);
    }
    EXPECT_GE(reach, 250) << "it reaches a hero it squeezes at";
    for (const SpriteRect& splash : stepBoxes(s.Sprite, 5)) {
        EXPECT_TRUE(splash.Left < -70 && splash.Right > 70) << "wider than its body";
        EXPECT_EQ(splash.Bottom, 28) << "on the floor";
    }
    for (const SpriteRect& drop : stepBoxes(s.Sprite, 9))
        EXPECT_LE(drop.Right - drop.Left, 20) << "a drop is small";
    EXPECT_EQ(s.Sheets.size(), 1u) << "its children share its sheet";
}

TEST(OrganBossContent, ItHasHitPointsForSeveralHitsAndItsBodyAndAcidHurt)
{
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("ORGAN_BOSS_MAX_HP"), 1u);
    // Each hit costs it the enemy table's whip, gun or plasma kind.
    for (const char* kind : {"doghop", "crowattack", "general"}) {
        ASSERT_GT(test::attackHeroDamage(kind), 0.0) << kind;
        EXPECT_GT(hp.Numbers.at("ORGAN_BOSS_MAX_HP"), 5 * test::attackHeroDamage(kind)) << kind;
    }
    for (const char* attack : {"organboss_attack", "organboss_acid"})
        EXPECT_GT(test::attackHeroDamage(attack), 0.0) << attack;
}

TEST(OrganBossContent, ItsSoundsAreInTheIntestinesBank)
{
    EXPECT_EQ(test::soundsMissingFrom({"organ"}, {"SFX/SPLOCH", "SFX/PUKE5"}), std::vector<std::string>());
}

} // namespace
