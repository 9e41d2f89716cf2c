// The big rat's content as the generator writes it: its sprite holds the
// four animations the rat plays, each step with the body it runs into
// balloons and squirrels with, the waiting steps with the box over the
// saddle a falling hero boards by, and a bite longer than the steps in
// which a second bite is refused; the configuration script its three tuning
// keys; the underwater levels' banks its two sounds.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace contentgen;

namespace {

const int ANIM_WALK = 0;
const int ANIM_WAIT = 1;
const int ANIM_BITE = 2;
const int ANIM_RIDE = 3;
// A bite pressed again within its first six steps does not restart it.
const size_t BITE_STEPS_REFUSING = 6;
// A hero is offered the ride only while his feet are more than 30 px above
// the rat's position; his body is 98 px tall.
const int BOARD_HEIGHT = 30;
const int HERO_HEIGHT = 98;

} // namespace

TEST(BigRatContent, EveryStepHasItsBodyAndTheWaitingStepsOfferTheSaddle)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_underwater/rat.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(s.Sprite.Anims.size(), 4u);
    for (int a : {ANIM_WALK, ANIM_WAIT, ANIM_BITE, ANIM_RIDE}) {
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "animation " << a;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            // A step of no time never ends: the bite gives way to the ride
            // only when it ends.
            EXPECT_GT(step.Time, 0) << "animation " << a;
            ASSERT_LT(static_cast<size_t>(step.Frame), s.Sprite.Frames.size());
            const SpriteFrame& frame = s.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "animation " << a << " has a step without a body";
            const SpriteRect& body = frame.Rects[0];
            EXPECT_TRUE(body.Left < 0 && body.Right > 0 && body.Top < 0 && body.Bottom >= 0) << "animation " << a;
            // Longer than a hero is wide, so that a run cannot pass a squirrel
            // within a frame.
            EXPECT_GE(body.Right - body.Left, 120) << "animation " << a;
            if (a != ANIM_WAIT)
                continue;
            ASSERT_GE(frame.Rects.size(), 2u) << "a waiting step without the saddle's box";
            const SpriteRect& saddle = frame.Rects[1];
            EXPECT_LT(saddle.Left, 0);
            EXPECT_GT(saddle.Right, 0);
            // Reachable by a hero high enough to be offered the ride.
            EXPECT_LT(saddle.Top, -BOARD_HEIGHT);
            EXPECT_GT(saddle.Bottom, -BOARD_HEIGHT - HERO_HEIGHT);
            EXPECT_LT(saddle.Bottom, 0) << "over the rat, not beside its feet";
        }
    }
    EXPECT_GT(s.Sprite.Anims[ANIM_BITE].AFrames.size(), BITE_STEPS_REFUSING)
        << "a bite that can end before the refusing steps are over";
    EXPECT_FALSE(s.Sheets.empty());
}

TEST(BigRatContent, ItsTuningHasItsThreeKeysAndItsSoundsAreInTheUnderwaterBanks)
{
    const test::ConfigTable tuning = test::configTable("big_mouse()");
    EXPECT_EQ(tuning.KeyCount, 3);
    for (const char* key : {"BIGMOUSE_MOVE_SPEED", "BIGMOUSE_LEAVING_SPEED", "BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME"}) {
        ASSERT_EQ(tuning.Numbers.count(key), 1u) << key;
        EXPECT_GT(tuning.Numbers.at(key), 0.0) << key << " of 0 would keep the rat standing";
    }
    for (const char* level : {"underWater_1", "underWater_2"}) {
        const std::set<std::string> bank = test::levelBankSounds(level);
        for (const char* sound : {"SFX/WOAHNELI", "SFX/BONEBITE"})
            EXPECT_EQ(bank.count(sound), 1u) << level << " lacks " << sound;
    }
}
