// The real game among the junkyard's objects, the game staged with the hero
// starting there, with the pad: a lash makes the first balloon drop and burst
// on the floor; the hero waits by the conveyor belt while it throws junk down
// towards the path and is hurt crossing it; he hangs from the wheel on the
// rolling line, which carries him over the first pit and drops him off its end,
// and from the wheel on the push line; the view is held by the hanging
// refrigerator until a lash straight up brings it down onto the cow, which is
// flung away, and the hero walks on down the steps to the bosses' floor.
// Pictures stay in the tests' output folder to be looked at.

#include "JunkyardRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace test;

const float JO_FLOOR_Y = 584.0f;
// The first balloon circles 45 px about (8160, 480).
const float JO_BALLOON_X = 8160.0f;
// The belt's far edge and the middle of its picture (its tuning's place).
const float BELT_LEFT = 8750.0f;
const float BELT_RIGHT = 9500.0f;
// Both wheel lines run at y 420; a wheel's grip hangs 24 below its line and
// the hanging hero's position 118 below his hand.
const float LINE_Y = 420.0f;
const float JO_HANGING_Y = LINE_Y + 24.0f + 118.0f;
const float ROLLING_LEFT = 10350.0f;
const float ROLLING_RIGHT = 10950.0f;
const float FIRST_PIT_RIGHT = 10800.0f;
const float PUSH_WHEEL_X = 11280.0f;
// The refrigerator and the cow below it; the locker holds the view's right
// edge at x 12700 while the refrigerator hangs.
const float FRIDGE_X = 12300.0f;
const float FRIDGE_TOP = 330.0f;
const float JO_LOCKED_RIGHT = 12700.0f;
// The steps down past the refrigerator, and the bosses' floor below them.
const float JO_STEPS_LEFT = 12900.0f;
const float JO_BOSS_FLOOR_Y = 1774.0f;

bool IsPink(const vuz::video::SColor& c)
{
    return c.getRed() > 180 && c.getGreen() < 150 && c.getBlue() > 100 && c.getRed() > c.getBlue();
}

bool IsPale(const vuz::video::SColor& c)
{
    return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200;
}

TEST(ScriptedRun, TheJunkyardsObjectsBurstThrowJunkCarryTheHeroAndFall)
{
    const std::vector<std::string> pictures = {"jo_balloon_drop.png", "jo_balloon_burst.png", "jo_belt.png",
                                               "jo_rolling_wheel.png", "jo_push_wheel.png", "jo_fridge_hanging.png",
                                               "jo_cow_launched.png"};
    TempDir dir;
    stageJunkyardAt(dir, OBJECTS_STRETCH);
    const GameRun run = runJunkyardStretch(dir, "junkyard_objects.run", laterBy(OBJECTS_SCRIPT, JUNKYARD_LOAD_DELAY), pictures);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 800u) << run.errors.substr(0, 2000);
    const std::vector<PlayFrame> views = playTrace(run.errors);
    const auto viewOf = [&views](const HeroFrame* f) {
        const auto at = std::find_if(views.begin(), views.end(), [f](const PlayFrame& v) { return v.frame == f->frame; });
        return at == views.end() ? nullptr : &*at;
    };
    const HeroFrame* drop = frameAt(frames, JUNKYARD_LOAD_DELAY + 2700);
    const HeroFrame* burst = frameAt(frames, JUNKYARD_LOAD_DELAY + 2800);
    const HeroFrame* belt = frameAt(frames, JUNKYARD_LOAD_DELAY + 6600);
    const HeroFrame* rolling = frameAt(frames, JUNKYARD_LOAD_DELAY + 15950);
    const HeroFrame* push = frameAt(frames, JUNKYARD_LOAD_DELAY + 19850);
    const HeroFrame* launched = frameAt(frames, JUNKYARD_LOAD_DELAY + 24050);
    ASSERT_TRUE(drop && burst && belt && rolling && push && launched);
    ASSERT_TRUE(viewOf(drop) && viewOf(burst) && viewOf(belt) && viewOf(rolling) && viewOf(push) && viewOf(launched));

    // The lash makes the balloon drop, and it bursts on the floor before
    // its picture; the dropping one is pink on the floor before the hero.
    const std::vector<int> lashes = soundFrames(run.errors, "SFX/WHIP2");
    const std::vector<int> drops = soundFrames(run.errors, "SFX/SPLOCH");
    const std::vector<int> bursts = soundFrames(run.errors, "SFX/FART4");
    ASSERT_FALSE(lashes.empty());
    ASSERT_EQ(drops.size(), 1u) << "one balloon lashed";
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_GT(drops[0], lashes[0]);
    EXPECT_GT(bursts[0], drops[0]) << "it bursts when it lands";
    EXPECT_LT(drops[0], drop->frame);
    EXPECT_LE(bursts[0], burst->frame);
    vuz::video::IImage* dropPicture = loadOutputPicture("jo_balloon_drop.png");
    ASSERT_NE(dropPicture, nullptr);
    EXPECT_GT(pixelsOver(dropPicture, *viewOf(drop), JO_BALLOON_X - 80, JO_FLOOR_Y - 80, JO_BALLOON_X + 120, JO_FLOOR_Y + 16,
                         IsPink),
              120)
        << "the balloon dropped to the floor";
    dropPicture->drop();

    // By the belt: the hero waits left of it while it throws junk, and is
    // hurt crossing it.
    EXPECT_LT(belt->x, BELT_LEFT);
    EXPECT_EQ(belt->hp, frames.front().hp) << "nothing reached him yet";
    const auto crossingHurt = std::find_if(frames.begin(), frames.end(), [](const HeroFrame& f) {
        return f.state == STATE_HURT && f.x > BELT_LEFT && f.x < BELT_RIGHT;
    });
    EXPECT_NE(crossingHurt, frames.end()) << "the junk on the belt hurt him";
    vuz::video::IImage* beltPicture = loadOutputPicture("jo_belt.png");
    ASSERT_NE(beltPicture, nullptr);
    EXPECT_GT(darkPixelsOver(beltPicture, *viewOf(belt), BELT_LEFT + 100, 340, BELT_RIGHT - 100, 560), 12000)
        << "the belt's dark slats";
    beltPicture->drop();

    // The rolling wheel: the hero grabs it above the floor before the pit,
    // it carries him along the line across the pit, and drops him off the
    // line's end onto the floor beyond.
    const auto firstHang = std::find_if(frames.begin(), frames.end(),
                                        [](const HeroFrame& f) { return f.state == STATE_HANG; });
    ASSERT_NE(firstHang, frames.end()) << "never grabbed the first wheel";
    const auto letGo = std::find_if(firstHang, frames.end(), [](const HeroFrame& f) { return f.state != STATE_HANG; });
    ASSERT_NE(letGo, frames.end());
    EXPECT_GT(firstHang->x, ROLLING_LEFT);
    EXPECT_LT(firstHang->x, FIRST_PIT_RIGHT - 300);
    for (auto f = firstHang; f != letGo; ++f)
        EXPECT_EQ(f->y, JO_HANGING_Y) << "frame " << f->frame;
    const auto lastHung = std::prev(letGo);
    EXPECT_GT(lastHung->x, ROLLING_RIGHT - 30) << "carried to the line's end";
    EXPECT_EQ(rolling->state, STATE_HANG);
    EXPECT_GT(rolling->x, firstHang->x + 100) << "carried along in the picture";
    const auto landed = std::find_if(letGo, frames.end(), [](const HeroFrame& f) { return f.stand == 1; });
    ASSERT_NE(landed, frames.end());
    EXPECT_GT(landed->x, FIRST_PIT_RIGHT);
    EXPECT_EQ(landed->y, JO_FLOOR_Y);

    // The push wheel: he hangs below it where it waits.
    EXPECT_EQ(push->state, STATE_HANG);
    EXPECT_NEAR(push->x, PUSH_WHEEL_X, 1.0f);
    EXPECT_EQ(push->y, JO_HANGING_Y);
    // In both pictures the wheel is dark over his raised hands.
    for (const auto& shot : {std::make_pair(rolling, "jo_rolling_wheel.png"), std::make_pair(push, "jo_push_wheel.png")}) {
        vuz::video::IImage* picture = loadOutputPicture(shot.second);
        ASSERT_NE(picture, nullptr) << shot.second;
        const float x = shot.first->x;
        EXPECT_GT(darkPixelsOver(picture, *viewOf(shot.first), x - 25, LINE_Y - 10, x + 25, LINE_Y + 30), 50)
            << shot.second;
        picture->drop();
    }

    // The refrigerator holds the view until the lash up brings it down: the
    // cow moos as it is flung and the refrigerator crashes on the floor.
    const std::vector<int> launches = soundFrames(run.errors, "SFX/MOO3");
    const std::vector<int> crashes = soundFrames(run.errors, "SFX/CRASH1");
    ASSERT_EQ(crashes.size(), 1u) << "one bounce";
    ASSERT_FALSE(launches.empty());
    const int lash = lashes.back();
    EXPECT_GT(crashes[0], lash);
    EXPECT_TRUE(std::any_of(launches.begin(), launches.end(), [&](int f) { return f > lash && f < crashes[0]; }))
        << "the cow is struck on the way down";
    EXPECT_LT(crashes[0], launched->frame);
    float heldRight = 0.0f;
    float freedRight = 0.0f;
    for (const PlayFrame& v : views) {
        const float right = v.cameraX + static_cast<float>(v.viewWidth) / 2.0f;
        if (v.frame > push->frame && v.frame < lash)
            heldRight = std::max(heldRight, right);
        if (v.frame > crashes[0])
            freedRight = std::max(freedRight, right);
    }
    EXPECT_NEAR(heldRight, JO_LOCKED_RIGHT, 1.0f) << "the view held by the refrigerator";
    EXPECT_GT(freedRight, JO_LOCKED_RIGHT + 300.0f) << "and let go after its fall";
    const HeroFrame* hanging = frameAt(frames, JUNKYARD_LOAD_DELAY + 23200);
    ASSERT_TRUE(hanging && viewOf(hanging));
    EXPECT_NEAR(hanging->x, FRIDGE_X, 40.0f) << "lashing from below the refrigerator";
    // Pale: the refrigerator hanging over him in the first picture, gone
    // from there in the second, where it and the flung cow are down on the
    // floor.
    vuz::video::IImage* hangingPicture = loadOutputPicture("jo_fridge_hanging.png");
    vuz::video::IImage* cowPicture = loadOutputPicture("jo_cow_launched.png");
    ASSERT_TRUE(hangingPicture && cowPicture);
    const auto paleWhereItHung = [&](vuz::video::IImage* picture, const HeroFrame* f) {
        return pixelsOver(picture, *viewOf(f), FRIDGE_X - 32, FRIDGE_TOP, FRIDGE_X + 32, FRIDGE_TOP + 88, IsPale);
    };
    EXPECT_GT(paleWhereItHung(hangingPicture, hanging), 250);
    EXPECT_LT(paleWhereItHung(cowPicture, launched), 20) << "it fell";
    EXPECT_GT(pixelsOver(cowPicture, *viewOf(launched), FRIDGE_X - 60, JO_FLOOR_Y - 100, FRIDGE_X + 120, JO_FLOOR_Y + 16,
                         IsPale),
              400)
        << "the refrigerator and the cow on the floor";
    hangingPicture->drop();
    cowPicture->drop();

    // He walks on past it and down the steps onto the bosses' floor alive.
    const auto down = std::find_if(frames.begin(), frames.end(), [](const HeroFrame& f) {
        return f.x > JO_STEPS_LEFT && f.stand == 1 && f.y == JO_BOSS_FLOOR_Y;
    });
    EXPECT_NE(down, frames.end()) << "never came down the steps";
    EXPECT_GT(frames.back().hp, 0);
    EXPECT_EQ(frames.back().lives, frames.front().lives);
}

} // namespace
