// The real game at the junkyard's second wheel, the one on the push line over
// the second pit, the game staged with the hero starting below it: he jumps
// up to it and hangs, shoots to the left and the wheel carries him right,
// lets go of the trigger and it brakes to a stop; then shoots to the right
// and it carries him back left to a stop. Pictures stay in the tests' output
// folder to be looked at: pw_hanging.png, pw_shot_left.png,
// pw_stopped_right.png, pw_shot_right.png and pw_stopped_left.png.

#include "JunkyardRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace push_wheel_run {

using namespace test;

const int STATE_SHOOT = 9;
const int WHEEL_CLASS = 39;
// The push line runs at y 420 from x 11150 to 11750 and its wheel waits at
// x 11280; the hero starts on the floor below it.
const float PUSH_WHEEL_X = 11280.0f;
const float PUSH_LINE_LEFT = 11150.0f;
const float PUSH_LINE_RIGHT = 11750.0f;
const float LINE_Y = 420.0f;

// When the script does what, by the game clock.
const unsigned JUMP_AT = 1800;
const unsigned HANGING_AT = 2700;
const unsigned LEFT_FROM = 3000, LEFT_TO = 3600;
const unsigned RIGHT_FROM = 5400, RIGHT_TO = 6000;
const unsigned SHOT_LEFT_AT = 3400, STOPPED_RIGHT_AT = 5000;
const unsigned SHOT_RIGHT_AT = 5800, STOPPED_LEFT_AT = 7400;

TEST(ScriptedRun, TheHangingHerosShotsPushTheJunkyardsSecondWheelBothWays)
{
    const std::vector<std::string> pictures = {"pw_hanging.png", "pw_shot_left.png", "pw_stopped_right.png",
                                               "pw_shot_right.png", "pw_stopped_left.png"};
    TempDir dir;
    stageGameWithTuning(dir, {});
    startHeroAt(dir, "scrapvale", static_cast<int>(PUSH_WHEEL_X), 580);
    RunScript s;
    s.at(0, "pad");
    s.press(1300, 1400, pad::TAP);
    s.press(JUMP_AT, JUMP_AT + 200, pad::JUMP);
    s.at(HANGING_AT, "screenshot pw_hanging.png");
    // The stick held left aims the gun left; the shots push the wheel right.
    s.press(LEFT_FROM - 100, LEFT_TO, pad::LEFT);
    s.press(LEFT_FROM, LEFT_TO, pad::SHOOT);
    s.at(SHOT_LEFT_AT, "screenshot pw_shot_left.png");
    s.at(STOPPED_RIGHT_AT, "screenshot pw_stopped_right.png");
    s.press(RIGHT_FROM - 100, RIGHT_TO, pad::RIGHT);
    s.press(RIGHT_FROM, RIGHT_TO, pad::SHOOT);
    s.at(SHOT_RIGHT_AT, "screenshot pw_shot_right.png");
    s.at(STOPPED_LEFT_AT, "screenshot pw_stopped_left.png");
    s.at(STOPPED_LEFT_AT + 200, "quit");
    const GameRun run = runJunkyardStretch(dir, "push_wheel.run", s.text(), pictures);
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    const std::vector<PlayFrame> views = playTrace(run.errors);

    const HeroFrame* hanging = frameAt(frames, HANGING_AT);
    const HeroFrame* shotLeft = frameAt(frames, SHOT_LEFT_AT);
    const HeroFrame* stoppedRight = frameAt(frames, STOPPED_RIGHT_AT);
    const HeroFrame* shotRight = frameAt(frames, SHOT_RIGHT_AT);
    const HeroFrame* stoppedLeft = frameAt(frames, STOPPED_LEFT_AT);
    ASSERT_TRUE(hanging && shotLeft && stoppedRight && shotRight && stoppedLeft);

    // Hanging from the waiting wheel, which is where it started.
    ASSERT_EQ(hanging->state, STATE_HANG);
    EXPECT_EQ(hanging->boundClass, WHEEL_CLASS);
    EXPECT_NEAR(hanging->x, PUSH_WHEEL_X, 1.0f);

    // The frames of each burst and of the braking after it: the wheel (and
    // the hero's hand below it) travels against the shots, only while they
    // are fired and while it brakes, and never turns back.
    const auto travel = [&frames](unsigned from, unsigned to) {
        std::vector<const HeroFrame*> span;
        for (const HeroFrame& f : frames)
            if (f.time > from && f.time <= to)
                span.push_back(&f);
        return span;
    };
    const struct
    {
        const char* name;
        unsigned from, to, rest;
        float way;
        const HeroFrame* before;
        const HeroFrame* during;
        const HeroFrame* after;
    } bursts[] = {{"shot to the left", LEFT_FROM, LEFT_TO, STOPPED_RIGHT_AT, 1.0f, hanging, shotLeft, stoppedRight},
                  {"shot to the right", RIGHT_FROM, RIGHT_TO, STOPPED_LEFT_AT, -1.0f, stoppedRight, shotRight,
                   stoppedLeft}};
    for (const auto& burst : bursts) {
        SCOPED_TRACE(burst.name);
        EXPECT_EQ(burst.during->state, STATE_SHOOT);
        EXPECT_EQ(burst.during->boundClass, WHEEL_CLASS);
        EXPECT_GT((burst.during->x - burst.before->x) * burst.way, 60.0f) << "carried while shooting";
        EXPECT_GT((burst.after->x - burst.during->x) * burst.way, 20.0f) << "rolling on while braking";
        for (const HeroFrame* f : travel(burst.from + 100, burst.to)) {
            EXPECT_EQ(f->state, STATE_SHOOT) << "frame " << f->frame;
        }
        float last = burst.before->x;
        for (const HeroFrame* f : travel(burst.from, burst.rest)) {
            EXPECT_GE((f->x - last) * burst.way, 0.0f) << "frame " << f->frame << " turned back";
            last = f->x;
        }
        // Stopped: still for the last half second, hanging on the line.
        const std::vector<const HeroFrame*> still = travel(burst.rest - 500, burst.rest);
        ASSERT_FALSE(still.empty());
        for (const HeroFrame* f : still) {
            EXPECT_EQ(f->x, still.front()->x) << "frame " << f->frame;
            EXPECT_EQ(f->state, STATE_HANG) << "frame " << f->frame;
            EXPECT_GT(f->x, PUSH_LINE_LEFT);
            EXPECT_LT(f->x, PUSH_LINE_RIGHT);
        }
    }

    // In every picture the wheel is dark over his raised hands, on its line.
    const std::vector<std::pair<const HeroFrame*, const char*>> shots = {
        {hanging, "pw_hanging.png"}, {shotLeft, "pw_shot_left.png"}, {stoppedRight, "pw_stopped_right.png"},
        {shotRight, "pw_shot_right.png"}, {stoppedLeft, "pw_stopped_left.png"}};
    for (const auto& shot : shots) {
        const auto view = std::find_if(views.begin(), views.end(),
                                       [&shot](const PlayFrame& v) { return v.frame == shot.first->frame; });
        ASSERT_NE(view, views.end()) << shot.second;
        vuz::video::IImage* picture = loadOutputPicture(shot.second);
        ASSERT_NE(picture, nullptr) << shot.second;
        const float x = shot.first->x;
        EXPECT_GT(darkPixelsOver(picture, *view, x - 25, LINE_Y - 10, x + 25, LINE_Y + 30), 50) << shot.second;
        picture->drop();
    }
}

} // namespace push_wheel_run
