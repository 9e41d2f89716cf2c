// The companion's content as the generator writes it: its sheet holds its
// nineteen animations, each step with the body that stands on its position,
// the drop long enough to let go of the heroes after its fourth step, and
// the door's two with the box the companion walks into; the configuration
// script its seventeen tuning keys and a rising grab-back table, and its
// capture's damage; the planet level's bank its sounds.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <string>

using namespace contentgen;

TEST(WoffelContent, EveryAnimationStandsItsBodyOnItsPositionAndTheDoorHasItsBox)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_planet/woffel.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_EQ(s.Sprite.Anims.size(), 19u);
    EXPECT_GE(s.Sprite.Anims[9].AFrames.size(), 5u) << "the heroes are let go after the fourth step";
    for (size_t a = 0; a < s.Sprite.Anims.size(); ++a) {
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "animation " << a;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            EXPECT_GT(step.Time, 0) << "animation " << a;
            ASSERT_LT(static_cast<std::size_t>(step.Frame), s.Sprite.Frames.size());
            const SpriteFrame& frame = s.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "animation " << a;
            const SpriteRect& body = frame.Rects[0];
            EXPECT_TRUE(body.Left < 0 && body.Right > 0 && body.Top < 0 && body.Bottom == 0) << "animation " << a;
            const bool door = a == 16 || a == 17;
            ASSERT_EQ(frame.Rects.size(), door ? 2u : 1u) << "animation " << a;
            if (door) {
                const SpriteRect& doorway = frame.Rects[1];
                EXPECT_TRUE(doorway.Left < 0 && doorway.Right > 0 && doorway.Top < -60 && doorway.Bottom >= 0)
                    << "a walking companion meets it";
            }
        }
    }
}

TEST(WoffelContent, ItsTableHoldsItsKeysARisingGrabBackTableAndItsCaptureHurts)
{
    const test::ConfigTable woffel = test::configTable("woffel_params()");
    const char* const keys[] = {"WOFFEL_MOVE_SPEED_X",        "WOFFEL_JUMP_SPEED_X",        "WOFFEL_JUMP_SPEED_Y",
                                "WOFFEL_SPRING_SPEED_Y",      "WOFFEL_SEESAW_SPEED_X",      "WOFFEL_SEESAW_SPEED_Y",
                                "WOFFEL_CHANGE_UP_SPEED_Y",   "WOFFEL_CHANGE_MOVE_SPEED_X", "WOFFEL_CHANGE_MOVE_SPEED_Y",
                                "WOFFEL_SPIT_MOVE_SPEED_Y",   "WOFFEL_CHANGE_RANGE_Y",      "WOFFEL_MOVE_RANGE_UP",
                                "WOFFEL_MOVE_RANGE_DOWN",     "WOFFEL_GRAB_RANGE_UP",       "WOFFEL_BYE_POS_X",
                                "WOFFEL_BYE_POS_Y",           "WOFFEL_FALL_DOWN_TIME"};
    for (const char* key : keys)
        EXPECT_EQ(woffel.Numbers.count(key), 1u) << key;
    int entries = 0;
    double last = 0.0;
    for (int n = 1; woffel.Numbers.count("WOFFEL_GRAB_BACK_X_" + std::to_string(n)); ++n) {
        const double x = woffel.Numbers.at("WOFFEL_GRAB_BACK_X_" + std::to_string(n));
        EXPECT_GT(x, last) << n;
        last = x;
        ++entries;
    }
    EXPECT_GE(entries, 1) << "an empty table carries the hero nowhere";
    EXPECT_EQ(woffel.KeyCount, 17 + entries) << "no other keys";
    EXPECT_GT(test::attackHeroDamage("woffel"), 0.0);
}

TEST(WoffelContent, ItsSoundsAndTheDoorsAreInThePlanetBank)
{
    EXPECT_EQ(test::soundsMissingFrom({"tibbet"}, {"SFX/YIPP", "SFX/FALL", "SFX/FIDO", "SFX/WORMHOP", "SFX/BUBBLES4",
                                                   "SFX/BIGMON2", "SFX/BUBBLES2", "SFX/DRIP5", "SFX/CLOSE2"}),
              std::vector<std::string>());
}
