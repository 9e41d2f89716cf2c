// The real game in the junkyard past the step, the game staged with the hero
// starting there, with the pad: the kennel's dog runs at the hero and bursts
// into bones and fur after three lashes; the hero jumps onto the bar over the
// second dog, which rears up and bites him where he hangs; he drops off the
// bar's end and whips that dog to pieces too; on the open ground beyond, the
// first raven swoops and pecks him, standing on his head, and the second,
// lashed from below, sheds feathers. Pictures stay in the tests' output folder
// to be looked at.

#include "JunkyardRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace test;

const int ANIM_HURT_HANGING = 73;
const int ANIM_PECKED = 72;
const float JY_FLOOR_Y = 584.0f;
// The bar over the second dog, and the hanging hero's position below it.
const float JY_BAR_LEFT = 5300.0f;
const float JY_BAR_RIGHT = 5600.0f;
const float JY_HANGING_Y = 460.0f + 118.0f;
// A peck deals the crowpeck damage (150) RAVEN_PECK_TIME / RAVEN_PECK_INTERVAL
// (3001 / 1500) times, truncated.
const int PECK_DAMAGE = 300;

TEST(ScriptedRun, TheJunkyardsDogsRunBiteAndBurstAndItsRavensSwoopPeckAndShedFeathers)
{
    TempDir dir;
    stageJunkyardAt(dir, DOGS_STRETCH);
    const GameRun run = runJunkyardStretch(dir, "junkyard.run", laterBy(DOGS_SCRIPT, JUNKYARD_LOAD_DELAY),
                                           {"jy_dog_runs.png", "jy_dog_pieces.png", "jy_bitten.png", "jy_swoop.png",
                                            "jy_pecked.png", "jy_feathers.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 700u) << run.errors.substr(0, 2000);
    const HeroFrame* runs = frameAt(frames, JUNKYARD_LOAD_DELAY + 2200);
    const HeroFrame* pieces = frameAt(frames, JUNKYARD_LOAD_DELAY + 4900);
    const HeroFrame* bitten = frameAt(frames, JUNKYARD_LOAD_DELAY + 11200);
    const HeroFrame* pecked = frameAt(frames, JUNKYARD_LOAD_DELAY + 24600);
    const HeroFrame* feathers = frameAt(frames, JUNKYARD_LOAD_DELAY + 30100);
    ASSERT_TRUE(runs && pieces && bitten && pecked && feathers);

    // Both dogs come into play, each when the hero nears it, and run at him;
    // the first is running before its picture and has taken its three
    // lashes before the picture of its pieces.
    const std::vector<int> barks = soundFrames(run.errors, "SFX/BENJI");
    ASSERT_EQ(barks.size(), 2u);
    const std::vector<int> chases = soundFrames(run.errors, "SFX/LASSIE");
    ASSERT_FALSE(chases.empty());
    EXPECT_LT(chases.front(), runs->frame);
    const std::vector<int> yelps = soundFrames(run.errors, "SFX/TIBBETCRY");
    ASSERT_EQ(yelps.size(), 6u) << "three lashes for each dog";
    EXPECT_LT(yelps[2], pieces->frame);
    EXPECT_LT(yelps[2], barks[1]) << "the first dog was gone before the second came";

    // The hero grabs the bar and hangs from it; the dog under it bites him
    // there, and he keeps hanging, hurt, at the bar's height.
    const auto hang = std::find_if(frames.begin(), frames.end(),
                                   [](const HeroFrame& f) { return f.state == STATE_HANG; });
    ASSERT_NE(hang, frames.end()) << "never grabbed the bar";
    EXPECT_GT(hang->x, JY_BAR_LEFT);
    EXPECT_LT(hang->x, JY_BAR_RIGHT);
    EXPECT_NEAR(hang->y, JY_HANGING_Y, 2.0f);
    const std::vector<int> bites = soundFrames(run.errors, "SFX/RINTINTN");
    ASSERT_FALSE(bites.empty());
    EXPECT_GT(bites.front(), hang->frame);
    EXPECT_LT(bites.front(), bitten->frame);
    EXPECT_EQ(bitten->state, STATE_HURT);
    EXPECT_EQ(bitten->anim, ANIM_HURT_HANGING);
    EXPECT_NEAR(bitten->y, JY_HANGING_Y, 2.0f) << "bitten where he hangs";
    const auto bite = std::find_if(hang, frames.end(), [&](const HeroFrame& f) { return f.frame >= bites.front(); });
    const auto hurt = std::find_if(bite, frames.end(), [](const HeroFrame& f) { return f.state == STATE_HURT; });
    const auto hangsAgain = std::find_if(hurt, frames.end(), [](const HeroFrame& f) { return f.state == STATE_HANG; });
    ASSERT_NE(hangsAgain, frames.end());
    EXPECT_LE(hurt->frame, bites.front() + 1) << "hurt by the bite";
    EXPECT_LT(hangsAgain->hp, std::prev(bite)->hp) << "the bite takes hit points";

    // On the open ground the first raven pecks the standing hero: the peck
    // takes its damage over the hurt, on the ground, the raven on his head
    // in the picture.
    const auto firstPeck = std::find_if(frames.begin(), frames.end(),
                                        [](const HeroFrame& f) { return f.anim == ANIM_PECKED; });
    ASSERT_NE(firstPeck, frames.end()) << "never pecked";
    const auto afterPeck = std::find_if(firstPeck, frames.end(), [](const HeroFrame& f) { return f.anim != ANIM_PECKED; });
    ASSERT_NE(afterPeck, frames.end());
    for (auto f = firstPeck; f != afterPeck; ++f)
        EXPECT_EQ(f->y, JY_FLOOR_Y) << "frame " << f->frame;
    EXPECT_EQ(std::prev(firstPeck)->hp - afterPeck->hp, PECK_DAMAGE);
    EXPECT_EQ(pecked->anim, ANIM_PECKED);
    EXPECT_EQ(pecked->state, STATE_HURT);

    // The pictures: the first raven diving at the hero from above, and then
    // standing on his head (which ends about 90 above his position).
    const HeroFrame* swoop = frameAt(frames, JUNKYARD_LOAD_DELAY + 24000);
    ASSERT_NE(swoop, nullptr);
    const std::vector<PlayFrame> views = playTrace(run.errors);
    const auto viewOf = [&views](const HeroFrame* f) {
        return std::find_if(views.begin(), views.end(), [f](const PlayFrame& v) { return v.frame == f->frame; });
    };
    ASSERT_NE(viewOf(swoop), views.end());
    ASSERT_NE(viewOf(pecked), views.end());
    vuz::video::IImage* swoopPicture = loadOutputPicture("jy_swoop.png");
    vuz::video::IImage* peckPicture = loadOutputPicture("jy_pecked.png");
    ASSERT_TRUE(swoopPicture && peckPicture);
    const float swoopHead = swoop->y - 90.0f;
    const float peckedHead = pecked->y - 90.0f;
    EXPECT_GT(darkPixelsOver(swoopPicture, *viewOf(swoop), swoop->x - 150, swoopHead - 200, swoop->x + 50, swoopHead),
              40)
        << "a black bird above him";
    EXPECT_GT(darkPixelsOver(peckPicture, *viewOf(pecked), pecked->x - 30, peckedHead - 45, pecked->x + 30, peckedHead),
              40)
        << "a black bird on his head";
    swoopPicture->drop();
    peckPicture->drop();

    // A lash straight up strikes the second raven, which sheds its feathers
    // before the last picture; the hero lives through it all.
    const std::vector<int> caws = soundFrames(run.errors, "SFX/BUZZARD2");
    ASSERT_FALSE(caws.empty()) << "the lash missed";
    EXPECT_GT(caws.front(), afterPeck->frame);
    EXPECT_LT(caws.front(), feathers->frame);
    EXPECT_GT(frames.back().hp, 0);
    EXPECT_EQ(frames.back().lives, frames.front().lives);
}

} // namespace
