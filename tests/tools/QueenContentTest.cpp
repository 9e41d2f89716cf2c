// The thorn world's queen and the circling platforms as the generator
// writes them: her animations with her body on every step, the opening her
// swarms come out of, a death long enough to spray and sound its frames,
// the platforms' pads about their centres; her tuning and hit points, what
// the hero's weapons deal her, and her sounds in the thorn bank.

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

// This number is used in two ways: as an index into the sprite's frames, and as the value a
// composed frame's piece must name.
const int OPENING_FRAME = 18;

// The frames an animation shows, in order; a step without a body fails.
std::vector<int> framesOf(const SpriteData& sprite, std::size_t anim)
{
    std::vector<int> frames;
    // A plain failure and an early return stand here because googletest's ASSERT macros need a
    // function returning void.
    if (anim >= sprite.Anims.size()) {
        ADD_FAILURE() << "no animation " << anim;
        return frames;
    }
    for (const SpriteAFrame& step : sprite.Anims[anim].AFrames) {
        EXPECT_GT(step.Time, 0) << "animation " << anim;
        // The size check comes first, so a frame number past the end never reaches the subscript.
        const bool framed = step.Frame < sprite.Frames.size() && !sprite.Frames[step.Frame].Rects.empty();
        EXPECT_TRUE(framed) << "animation " << anim << " has a step without a body";
        // The frame is kept for each step, repeats included, so the result's size is the number of
        // steps and its order is the playing order.
        frames.push_back(step.Frame);
    }
    return frames;
}

bool shows(const std::vector<int>& frames, int frame)
{
    return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

} // namespace

TEST(QueenContent, SheStandsOnHerFeetInSixAnimationsBesideThePlatformsPad)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_thron/queen.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    // Animation 0 is the platform's pad and 1 to 6 are the queen's, so the count must hold before
    // the loops index them.
    ASSERT_EQ(s.Sprite.Anims.size(), 7u);
    for (int frame : framesOf(s.Sprite, 0)) {
        const SpriteRect& pad = s.Sprite.Frames[frame].Rects[0];
        EXPECT_TRUE(pad.Left < 0 && pad.Right > 0 && pad.Top < 0 && pad.Bottom > 0) << "about its centre";
        // The pad must be more than twice as wide as it is high: at 20 high, 40 wide fails and 41
        // passes.
        EXPECT_GT(pad.Right - pad.Left, 2 * (pad.Bottom - pad.Top)) << "a pad to stand on";
    }
    for (std::size_t a = 1; a <= 6; ++a) {
        for (int frame : framesOf(s.Sprite, a)) {
            const SpriteRect& body = s.Sprite.Frames[frame].Rects[0];
            // Y grows downward, so a bottom of 0 puts the body's lower edge exactly on the
            // sprite's origin.
            EXPECT_EQ(body.Bottom, 0) << "on her feet, animation " << a;
            EXPECT_TRUE(body.Left < 0 && body.Right > 0) << "animation " << a;
            EXPECT_GE(body.Right - body.Left, 100) << "a big queen, animation " << a;
        }
    }
}

TEST(QueenContent, HerOpeningLiesInHerBodyAndTheHatchShowsIt)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_thron/queen.bsprite");
    // Frame 18 needs at least 19 frames, and the fatal check stops the test before the subscript
    // below.
    ASSERT_GT(s.Sprite.Frames.size(), static_cast<std::size_t>(OPENING_FRAME));
    const SpriteFrame& opening = s.Sprite.Frames[OPENING_FRAME];
    // The opening is measured against one body only, that of the first step of animation 1.
    const SpriteRect& body = s.Sprite.Frames[framesOf(s.Sprite, 1)[0]].Rects[0];
    EXPECT_GE(opening.MaxX - opening.MinX, 20) << "room for a swarm";
    EXPECT_GT(opening.MinX, body.Left);
    EXPECT_LT(opening.MaxX, body.Right);
    EXPECT_GT(opening.MinY, body.Top);
    EXPECT_LT(opening.MaxY, body.Bottom);
    // A piece counts only when its 0x10 flag is set and its index is the opening's; the same index
    // without the flag is not a match. One such piece in one step is enough.
    bool shown = false;
    for (int frame : framesOf(s.Sprite, 6))
        for (const SpriteFModule& piece : s.Sprite.Frames[frame].FModules)
            shown = shown || ((piece.Flags & 0x10) != 0 && piece.Index == OPENING_FRAME);
    EXPECT_TRUE(shown) << "the hatch shows the opening";
}

TEST(QueenContent, HerDeathHasATenthStepToSprayAtAndPassesItsSoundingFrames)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_thron/queen.bsprite");
    const std::vector<int> death = framesOf(s.Sprite, 4);
    // This counts steps, not different frames, so a frame shown twice counts twice.
    EXPECT_GE(death.size(), 10u);
    // Each frame may come at any place in the animation; their order is not checked.
    for (int frame : {50, 56, 58, 63})
        EXPECT_TRUE(shows(death, frame)) << "frame " << frame;
}

TEST(QueenContent, TheDiskCirclesAboutItsCentre)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_elect/elect_disk.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    ASSERT_GE(s.Sprite.Anims.size(), 1u);
    for (int frame : framesOf(s.Sprite, 0)) {
        const SpriteRect& disk = s.Sprite.Frames[frame].Rects[0];
        // Strict signs on all four sides put the origin inside the disk; a box that only touches
        // it with an edge fails.
        EXPECT_TRUE(disk.Left < 0 && disk.Right > 0 && disk.Top < 0 && disk.Bottom > 0);
        // A third in from each side is still a foothold.
        EXPECT_GE(disk.Right - disk.Left, 60);
    }
}

TEST(QueenContent, HerTableHerHitPointsAndTheWeaponsDamageAgainstHer)
{
    const test::ConfigTable queen = test::configTable("queen_params()");
    // With the five names checked below, a count of five leaves no room for another key.
    EXPECT_EQ(queen.KeyCount, 5);
    for (const char* key : {"QUEEN_INTERVAL", "QUEEN_MAX_SWARM", "QUEEN_HURT_TIME", "QUEEN_PREPARE_MIN",
                            "QUEEN_PREPARE_MAX"}) {
        // The presence check is fatal because at() throws on a missing key.
        ASSERT_EQ(queen.Numbers.count(key), 1u) << key;
        EXPECT_GT(queen.Numbers.at(key), 0.0) << key;
    }
    // Equal limits pass, which gives a fixed time instead of a range.
    EXPECT_LE(queen.Numbers.at("QUEEN_PREPARE_MIN"), queen.Numbers.at("QUEEN_PREPARE_MAX"));
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("QUEEN"), 1u);
    EXPECT_GT(hp.Numbers.at("QUEEN"), 0.0);
    for (const char* weapon : {"whip", "shoot", "plasma"}) {
        // The name is appended to the call, so the first expression is weapon_damage_table().whip.
        // The damage tables spell her key in lower case, the hit point table in capitals.
        const test::ConfigTable damage = test::configTable(std::string("weapon_damage_table().") + weapon);
        ASSERT_EQ(damage.Numbers.count("queen"), 1u) << weapon;
        EXPECT_GT(damage.Numbers.at("queen"), 0.0) << weapon;
    }
}

TEST(QueenContent, TheThornBankHoldsHerSounds)
{
    // Comparing with an empty list, rather than testing a flag, lets a failure print the returned
    // names.
    EXPECT_EQ(test::soundsMissingFrom({"thorn_02"}, {"SFX/HEART", "SFX/CRASH2", "SFX/BUBBLES2", "SFX/BUBBLES3",
                                                     "SFX/BUBBLES4", "SFX/SPLOCH", "SFX/FART4", "SFX/DEMON"}),
              std::vector<std::string>());
}
