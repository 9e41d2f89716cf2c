// The mother spider's sheet as the generator writes it: her, her eyes' and
// her young's animations with a body, her eye sockets where the hits that
// hurt each eye come from, the baby's spit frame, and their tuning and sound.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

const char* const SHEET = "2d/lv_elect/elect_ms.bsprite";

bool ShowsFrame(const SpriteData& sprite, std::size_t anim, int frame)
{
    for (const SpriteAFrame& step : sprite.Anims[anim].AFrames)
        if (step.Frame == frame)
            return true;
    return false;
}

// Degrees with y pointing down the sheet: 0 right, 90 up.
int DegreesOf(double x, double y)
{
    const double d = std::atan2(-y, x) * 180.0 / 3.14159265358979;
    return static_cast<int>(d < 0.0 ? d + 360.0 : d);
}

TEST(ElectMotherContent, EveryAnimationPlayedShowsFramesWithABody)
{
    const test::LoadedSprite loaded = test::loadProjectSprite(SHEET);
    ASSERT_FALSE(loaded.File.empty());
    EXPECT_EQ(checkSprite(loaded.Sprite), "");
    const SpriteData& s = loaded.Sprite;
    ASSERT_GE(s.Anims.size(), 17u);
    // Mother 1 to 4, baby 5 to 8, eyes 9, 10 and 14 to 16.
    for (std::size_t anim : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16}) {
        ASSERT_FALSE(s.Anims[anim].AFrames.empty()) << anim;
        for (const SpriteAFrame& step : s.Anims[anim].AFrames) {
            ASSERT_LT(step.Frame, s.Frames.size()) << anim;
            const std::vector<SpriteRect>& rects = s.Frames[step.Frame].Rects;
            ASSERT_FALSE(rects.empty()) << "animation " << anim << " frame " << step.Frame;
            EXPECT_TRUE(rects[0].Right > rects[0].Left && rects[0].Bottom > rects[0].Top) << anim;
        }
    }
    EXPECT_TRUE(ShowsFrame(s, 6, 26)) << "the drop leaves as the spit shows frame 26";
    for (std::size_t anim : {5, 7, 8})
        EXPECT_FALSE(ShowsFrame(s, anim, 26)) << "only the spit shows the drop frame, not " << anim;
}

// Items 0 to 5 of every mother frame are eyes 0 to 5; a hit from the side
// an eye sits on hurts it: sectors of 60 degrees from -30 over eyes 4, 3, 0,
// 1, 2, 5.
TEST(ElectMotherContent, EachEyeSocketSitsOnTheSideWhoseHitsHurtIt)
{
    const test::LoadedSprite loaded = test::loadProjectSprite(SHEET);
    ASSERT_FALSE(loaded.File.empty());
    const SpriteData& s = loaded.Sprite;
    const int sectorEye[6] = {4, 3, 0, 1, 2, 5};
    for (std::size_t anim : {1, 2, 3, 4}) {
        for (const SpriteAFrame& step : s.Anims[anim].AFrames) {
            const SpriteFrame& frame = s.Frames[step.Frame];
            ASSERT_GE(frame.FModules.size(), 7u) << "six sockets and the body, frame " << step.Frame;
            for (int eye = 0; eye < 6; ++eye) {
                const SpriteFModule& item = frame.FModules[static_cast<std::size_t>(eye)];
                const SpriteModule& module = s.Modules[item.Index];
                const double cx = item.X + module.SizeX / 2.0;
                const double cy = item.Y + module.SizeY / 2.0;
                const int sector = ((DegreesOf(cx, cy) + 30) % 360) / 60;
                EXPECT_EQ(sectorEye[sector], eye) << "frame " << step.Frame;
            }
        }
    }
}

TEST(ElectMotherContent, TheBabysHitPointsVenomCountAndSpitSoundAreThere)
{
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("BABYSPIDER"), 1u);
    EXPECT_GT(hp.Numbers.at("BABYSPIDER"), 0.0);
    EXPECT_GT(test::configTable("spider_params()").Numbers.at("SPIDER_VENOM_NUM"), 0.0);
    EXPECT_EQ(test::soundsMissingFrom({"elect_01"}, {"SFX/BUBBLES3"}), std::vector<std::string>());
}

} // namespace
