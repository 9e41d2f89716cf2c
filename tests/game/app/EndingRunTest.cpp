// The real game in the ending, with the credits cut short so that the whole
// scene plays within the run: the hero figure appears after two seconds,
// runs to the princess on her rock and courts her; she kisses him, a cow
// falls on her and knocks her crown off, which bounces to rest on the shore;
// the figure walks off to the left and the credits roll over the scene; at
// their end the rock sinks with the princess and the cow, and the figure
// comes back, takes the crown and leaps with it, which ends the game's last
// level into the main menu. The pictures showing each stay in the tests'
// output folder to be looked at.

#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace test;

const int THE_END = 27;

// The figure's animations: running, walking off, the courtship (103 to
// 106), turning away (107, 108), taking the crown (109) and the leap (110).
const int FIGURE_RUN = 1;
const int FIGURE_WALK = 102;
const int FIGURE_GIGGLE = 103;
const int FIGURE_LASSIE = 104;
const int FIGURE_HEART = 105;
const int FIGURE_SHINE = 106;
const int FIGURE_TURN = 107;
const int FIGURE_LEAVE = 108;
const int FIGURE_TAKE_CROWN = 109;
const int FIGURE_LEAP = 110;
// The princess's kisses and her being struck; the crown flying and resting;
// the rock waiting, falling (0, 1), shaking (2) and splashing (4).
const int PRINCESS_KISS_START = 1;
const int PRINCESS_KISS = 2;
const int PRINCESS_HIT = 3;
const int CROWN_FLY = 4;
const int CROWN_REST = 5;
const int ROCK_WAIT = 3;
const int ROCK_SHAKE = 2;
const int ROCK_SPLASH = 4;

// The level: the figure starts at (260, 544) on the shore, the princess
// stands at (900, 340) on the rock; the camera holds still at x 540.
const float FIGURE_SPAWN_X = 260.0f;
const float FIGURE_Y = 544.0f;
const float PRINCESS_X = 900.0f;
const float PRINCESS_Y = 340.0f;
const float CAMERA_X = 540.0f;
// The tuning: the figure's wait, speeds, reach and place for the crown, the
// line it is gone at, the cow's reach, the crown's throw, how far she sinks.
const unsigned WAIT_MS = 2000;
const float RUN_SPEED = 600.0f;
const float FIGURE_WALK_SPEED = -300.0f;
const float BEAUTY_DISTANCE = 400.0f;
const float STAND_OFFSET_X = 75.0f;
const float DISAPPEAR_OFFSET_X = -800.0f;
const float COW_FALL_OFFSET_Y = -500.0f;
const float CROWN_SPEED = -500.0f;
const float FALL_DISTANCE = 280.0f;
// The crown's bounce factor at its fourth landing, where it rests.
const float LAST_BOUNCE = 0.0625f;

// One line of the ending trace after a frame of play.
struct EndingFrame
{
    int frame = 0;
    std::string figure;
    int figureAnim = -1, figureStep = 0, figureEnded = 0;
    float figureX = 0, figureY = 0, figureVx = 0, figureVy = 0;
    int figureVisible = 0;
    std::string princess;
    int princessAnim = -1, princessStep = 0, princessEnded = 0;
    float princessX = 0, princessY = 0;
    int princessVisible = 0;
    int cowAnim = -1;
    float cowX = 0, cowY = 0;
    int cowVisible = 0;
    int crownAnim = -1;
    float crownX = 0, crownY = 0, crownVx = 0, crownVy = 0;
    int crownVisible = 0;
    float bounce = 0;
    int rockAnim = -1, rockEnded = 0, rockInWater = 0;
    int creditsShown = 0, creditsEnded = 0;
};

std::vector<EndingFrame> endingTrace(const std::string& errors)
{
    std::vector<EndingFrame> frames;
    size_t at = 0;
    while ((at = errors.find("ending: frame ", at)) != std::string::npos) {
        EndingFrame f;
        char figure[16] = {}, princess[16] = {};
        if (std::sscanf(errors.c_str() + at,
                        "ending: frame %d figure %15s anim %d step %d ended %d at %f %f v %f %f visible %d; princess "
                        "%15s anim %d step %d ended %d at %f %f visible %d; cow anim %d at %f %f visible %d; crown "
                        "anim %d at %f %f v %f %f visible %d bounce %f; rock anim %d ended %d water %d; credits "
                        "shown %d ended %d",
                        &f.frame, figure, &f.figureAnim, &f.figureStep, &f.figureEnded, &f.figureX, &f.figureY,
                        &f.figureVx, &f.figureVy, &f.figureVisible, princess, &f.princessAnim, &f.princessStep,
                        &f.princessEnded, &f.princessX, &f.princessY, &f.princessVisible, &f.cowAnim, &f.cowX, &f.cowY,
                        &f.cowVisible, &f.crownAnim, &f.crownX, &f.crownY, &f.crownVx, &f.crownVy, &f.crownVisible,
                        &f.bounce, &f.rockAnim, &f.rockEnded, &f.rockInWater, &f.creditsShown, &f.creditsEnded)
            == 33) {
            f.figure = figure;
            f.princess = princess;
            frames.push_back(f);
        }
        ++at;
    }
    return frames;
}

// The ending's run with its trace beside the hero's, whose lines carry the
// game clock.
struct EndingRun : TracedRun<EndingFrame>
{
    // The animations the figure (or the princess) shows, each run of frames
    // once, in order, from `from` on.
    std::vector<int> animsOf(bool figure, int from, int to) const
    {
        std::vector<int> anims;
        for (const EndingFrame& f : world) {
            const int anim = figure ? f.figureAnim : f.princessAnim;
            if (f.frame >= from && f.frame <= to && (anims.empty() || anims.back() != anim))
                anims.push_back(anim);
        }
        return anims;
    }
    // The frames at which the figure (or the princess) starts playing the
    // animation, from its first step, between two frames.
    std::vector<int> startsOf(bool figure, int anim, int from, int to) const
    {
        std::vector<int> starts;
        const EndingFrame* previous = nullptr;
        for (const EndingFrame& f : world) {
            const int shown = figure ? f.figureAnim : f.princessAnim;
            const int step = figure ? f.figureStep : f.princessStep;
            const int before = previous ? (figure ? previous->figureAnim : previous->princessAnim) : -1;
            const int stepBefore = previous ? (figure ? previous->figureStep : previous->princessStep) : 0;
            if (f.frame >= from && f.frame <= to && shown == anim && (before != anim || step < stepBefore))
                starts.push_back(f.frame);
            previous = &f;
        }
        return starts;
    }
    int soundsBetween(const char* name, int from, int to) const
    {
        const std::vector<int> frames = scene.sounds(name);
        return static_cast<int>(
            std::count_if(frames.begin(), frames.end(), [&](int f) { return f >= from && f <= to; }));
    }
};

// The ending in a copy of the game whose credits are cut short, with the
// scenes' pictures; nobody touches the screen.
EndingRun playEnding(const std::vector<const Scene*>& scenes)
{
    EndingRun run;
    TempDir dir;
    stageGameWithTuning(dir, {});
    shortenCredits(dir);
    if (::testing::Test::HasFatalFailure())
        return run;
    RunScript s;
    for (const Scene* scene : scenes)
        scene->takeShots(s);
    run.scene = playScene(dir, "end", s);
    run.world = endingTrace(run.scene.game.errors);
    return run;
}

TEST(ScriptedRun, TheFigureCourtsThePrincessACowTakesHerCrownTheCreditsRollTheRockSinksAndTheFigureEndsTheGame)
{
    const Scene courtShots("ending_", "court", 6, 4300, 250);
    const Scene strikeShots("ending_", "strike", 16, 7500, 100);
    const Scene creditShots("ending_", "credits", 3, 15000, 2000);
    const Scene crownShots("ending_", "crown", 10, 26600, 150);
    const Scene menuShot("ending_", "menu", 1, 31000, 1);
    const EndingRun run = playEnding({&courtShots, &strikeShots, &creditShots, &crownShots, &menuShot});
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no ending trace";

    // Hidden and still at its spawn point for two seconds, then shown and
    // running right until the princess is within reach.
    const EndingFrame& start = run.world.front();
    EXPECT_EQ(start.figure, "run");
    EXPECT_EQ(start.figureVisible, 0);
    EXPECT_FLOAT_EQ(start.figureX, FIGURE_SPAWN_X);
    EXPECT_EQ(start.princess, "wait");
    EXPECT_EQ(start.rockAnim, ROCK_WAIT);
    EXPECT_EQ(start.crownVisible, 0);
    EXPECT_EQ(start.cowVisible, 0);
    const EndingFrame* shown = run.first([](const EndingFrame& f) { return f.figureVisible == 1; });
    ASSERT_TRUE(shown) << "the figure never shows";
    EXPECT_GE(run.timeOf(shown->frame) - run.timeOf(start.frame), WAIT_MS - 100);
    EXPECT_EQ(shown->figureAnim, FIGURE_RUN);
    EXPECT_FLOAT_EQ(shown->figureVx, RUN_SPEED);
    const EndingFrame* meets = run.first([](const EndingFrame& f) { return f.figure == "meet"; });
    ASSERT_TRUE(meets) << "never reached her";
    EXPECT_LT(PRINCESS_X - meets->figureX, BEAUTY_DISTANCE);
    EXPECT_GT(PRINCESS_X - meets->figureX, BEAUTY_DISTANCE - RUN_SPEED / 10.0f) << "it stops as it comes within reach";
    EXPECT_FLOAT_EQ(meets->figureY, FIGURE_Y);

    // The courtship: 103, 104, 105 five times (a heartbeat each, a giggle
    // with the third) and 106, which she answers with her kisses: 1, then
    // 2 three times. A sound still playing is not started again.
    const EndingFrame* kisses = run.first([](const EndingFrame& f) { return f.princess == "kiss"; });
    ASSERT_TRUE(kisses) << "she never kisses";
    EXPECT_EQ(run.animsOf(true, meets->frame, kisses->frame),
              (std::vector<int>{FIGURE_GIGGLE, FIGURE_LASSIE, FIGURE_HEART, FIGURE_SHINE}));
    const std::vector<int> beats = run.startsOf(true, FIGURE_HEART, meets->frame, kisses->frame);
    ASSERT_EQ(beats.size(), 5u);
    EXPECT_EQ(run.soundsBetween("SFX/GIGGLE", beats[2], beats[2]), 1);
    EXPECT_EQ(run.soundsBetween("SFX/HEART2", beats[0], beats[0]), 1);
    EXPECT_EQ(run.soundsBetween("SFX/LASSIE", meets->frame, kisses->frame), 1);
    EXPECT_EQ(run.soundsBetween("SFX/SHINE", meets->frame, kisses->frame), 1);
    const EndingFrame* courted = run.at(kisses->frame - 1);
    ASSERT_TRUE(courted);
    EXPECT_EQ(courted->figureAnim, FIGURE_SHINE);
    EXPECT_EQ(courted->figureEnded, 1) << "she kisses once 106 has ended";
    const int courtShot = run.firstShotWhere(courtShots, [](const EndingFrame& f) {
        return f.figure == "meet" && f.figureAnim == FIGURE_HEART && f.figureVisible;
    });
    ASSERT_GE(courtShot, 0) << "no picture of the courtship";
    courtShots.keep(courtShot, "ending_courtship.png");
    const EndingFrame* hurt = run.first([](const EndingFrame& f) { return f.princess == "hurt"; });
    ASSERT_TRUE(hurt) << "the cow never comes";
    EXPECT_EQ(run.animsOf(false, kisses->frame, hurt->frame - 1),
              (std::vector<int>{PRINCESS_KISS_START, PRINCESS_KISS}));
    EXPECT_EQ(run.startsOf(false, PRINCESS_KISS, kisses->frame, hurt->frame - 1).size(), 3u);
    EXPECT_GE(run.soundsBetween("SFX/KISS1", kisses->frame, hurt->frame), 1);

    // The cow falls on her; she is struck while it is still above her.
    EXPECT_EQ(hurt->cowVisible, 1);
    EXPECT_LT(hurt->cowY, PRINCESS_Y + COW_FALL_OFFSET_Y);
    EXPECT_GE(run.soundsBetween("SFX/MOO3", hurt->frame - 1, hurt->frame + 1), 1);
    const EndingFrame* struck = run.first([](const EndingFrame& f) { return f.princessAnim == PRINCESS_HIT; });
    ASSERT_TRUE(struck) << "never struck";
    EXPECT_GE(struck->cowY, PRINCESS_Y + COW_FALL_OFFSET_Y);
    EXPECT_LT(struck->cowY, PRINCESS_Y) << "still falling";
    const int strikeShot = run.firstShotWhere(strikeShots, [](const EndingFrame& f) {
        return f.princessAnim == PRINCESS_HIT && f.cowVisible && f.cowY > PRINCESS_Y - 200.0f;
    });
    ASSERT_GE(strikeShot, 0) << "no picture of the cow striking her";
    strikeShots.keep(strikeShot, "ending_cow_strikes.png");

    // Her crown flies off up and to the left with a bonk, lands on the
    // shore, bounces three times and rests at the fourth landing.
    const EndingFrame* flies = run.first([](const EndingFrame& f) { return f.crownVisible == 1; });
    ASSERT_TRUE(flies) << "the crown never flies";
    EXPECT_EQ(flies->crownAnim, CROWN_FLY);
    EXPECT_FLOAT_EQ(flies->crownVx, CROWN_SPEED);
    EXPECT_LT(flies->crownVy, 0.0f) << "thrown up";
    EXPECT_GE(flies->crownVy, CROWN_SPEED);
    EXPECT_EQ(run.scene.sounds("SFX/BONK8").size(), 1u);
    const int aloft = run.firstShotWhere(strikeShots, [](const EndingFrame& f) {
        return f.crownVisible && f.crownAnim == CROWN_FLY && f.crownY < PRINCESS_Y - 150.0f;
    });
    ASSERT_GE(aloft, 0) << "no picture of the crown aloft";
    strikeShots.keep(aloft, "ending_crown_aloft.png");
    const EndingFrame* rests = run.first([](const EndingFrame& f) { return f.crownAnim == CROWN_REST; });
    ASSERT_TRUE(rests) << "the crown never rests";
    std::vector<float> bounces;
    for (const EndingFrame& f : run.world)
        if (f.frame >= flies->frame && f.frame <= rests->frame && (bounces.empty() || bounces.back() != f.bounce))
            bounces.push_back(f.bounce);
    EXPECT_EQ(bounces, (std::vector<float>{0.5f, 0.25f, 0.125f, LAST_BOUNCE})) << "halved at each landing";
    EXPECT_GE(run.soundsBetween("SFX/CAGE", flies->frame, rests->frame), 1);
    EXPECT_LT(rests->crownX, 620.0f) << "on the shore";
    EXPECT_GT(rests->crownX, 0.0f);
    EXPECT_EQ(rests->figure, "return") << "the figure turns away as it rests";

    // It turns away, waves, and walks off left; the credits start once,
    // as it passes 800 px left of the camera, where it stops.
    EXPECT_EQ(run.animsOf(true, rests->frame, rests->frame + 60).front(), FIGURE_TURN);
    const EndingFrame* walks = run.first([](const EndingFrame& f) { return f.figureAnim == FIGURE_WALK; });
    ASSERT_TRUE(walks);
    EXPECT_EQ(run.animsOf(true, rests->frame, walks->frame), (std::vector<int>{FIGURE_TURN, FIGURE_LEAVE, FIGURE_WALK}));
    EXPECT_FLOAT_EQ(walks->figureVx, FIGURE_WALK_SPEED);
    const EndingFrame* credits = run.first([](const EndingFrame& f) { return f.creditsShown == 1; });
    ASSERT_TRUE(credits) << "the credits never start";
    EXPECT_LT(credits->figureX, CAMERA_X + DISAPPEAR_OFFSET_X);
    EXPECT_GT(credits->figureX, CAMERA_X + DISAPPEAR_OFFSET_X + FIGURE_WALK_SPEED / 10.0f) << "in the frame it passes";
    EXPECT_FLOAT_EQ(credits->figureVx, 0.0f);
    const int creditShot = run.firstShotWhere(creditShots, [](const EndingFrame& f) {
        return f.creditsShown == 1 && f.rockAnim == ROCK_WAIT && f.princessVisible;
    });
    ASSERT_GE(creditShot, 0) << "no picture of the credits over the scene";
    creditShots.keep(creditShot, "ending_credits.png");

    // At the credits' end the rock plays 0, 1, 2 and splashes (4); she and
    // the cow fall when its shaking has ended and vanish 280 px down.
    const EndingFrame* ended = run.first([](const EndingFrame& f) { return f.creditsEnded == 1; });
    ASSERT_TRUE(ended) << "the credits never end";
    EXPECT_TRUE(std::all_of(run.world.begin(), run.world.end(), [&](const EndingFrame& f) {
        return f.frame >= ended->frame || f.rockAnim == ROCK_WAIT;
    })) << "the rock waits for the credits' end";
    const EndingFrame* water = run.first([](const EndingFrame& f) { return f.rockInWater == 1; });
    ASSERT_TRUE(water) << "the rock never sinks";
    std::vector<int> rockAnims;
    for (const EndingFrame& f : run.world)
        if (f.frame >= ended->frame && f.frame <= water->frame && (rockAnims.empty() || rockAnims.back() != f.rockAnim))
            rockAnims.push_back(f.rockAnim);
    EXPECT_EQ(rockAnims, (std::vector<int>{ROCK_WAIT, 0, 1, ROCK_SHAKE, ROCK_SPLASH}));
    EXPECT_EQ(run.scene.sounds("SFX/DRIP2").size(), 1u);
    EXPECT_EQ(run.scene.sounds("SFX/DRIP3").size(), 1u);
    const EndingFrame* falls = run.first([](const EndingFrame& f) { return f.princess == "fall"; });
    ASSERT_TRUE(falls) << "she never falls";
    const EndingFrame* before = run.at(falls->frame - 1);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->rockAnim, ROCK_SHAKE);
    EXPECT_EQ(before->rockEnded, 1) << "she falls when the shaking has ended";
    const EndingFrame* gone = run.first([](const EndingFrame& f) { return f.princess == "fall" && !f.princessVisible; });
    ASSERT_TRUE(gone) << "she never sinks";
    EXPECT_GT(gone->princessY, PRINCESS_Y + FALL_DISTANCE);
    EXPECT_EQ(gone->cowVisible, 0);
    // Her update hides her in the frame after her fall has taken her past
    // the distance, where she then stays.
    const EndingFrame* sinking = run.at(gone->frame - 1);
    ASSERT_TRUE(sinking);
    EXPECT_EQ(sinking->princessVisible, 1);
    EXPECT_FLOAT_EQ(gone->princessY, sinking->princessY);
    EXPECT_EQ(run.scene.sounds("SFX/DRIP5").size(), 1u);
    EXPECT_EQ(gone->crownVisible, 1) << "the crown still lies on the shore";

    // Two seconds after the splash the figure stands 75 px right of its
    // spawn point and takes the crown (the crown vanishes as 109 ends),
    // leaps with it and is gone, and the level ends into the main menu.
    const EndingFrame* steals = run.first([](const EndingFrame& f) { return f.figure == "steal"; });
    ASSERT_TRUE(steals);
    EXPECT_LE(steals->frame - water->frame, 1);
    const EndingFrame* takes = run.first([](const EndingFrame& f) { return f.figureAnim == FIGURE_TAKE_CROWN; });
    ASSERT_TRUE(takes) << "it never takes the crown";
    EXPECT_GE(run.timeOf(takes->frame) - run.timeOf(water->frame), WAIT_MS);
    EXPECT_LT(run.timeOf(takes->frame) - run.timeOf(water->frame), WAIT_MS + 200);
    EXPECT_FLOAT_EQ(takes->figureX, FIGURE_SPAWN_X + STAND_OFFSET_X);
    EXPECT_FLOAT_EQ(takes->figureY, FIGURE_Y);
    const EndingFrame* leaps = run.first([](const EndingFrame& f) { return f.figureAnim == FIGURE_LEAP; });
    ASSERT_TRUE(leaps) << "it never leaps";
    EXPECT_EQ(leaps->crownVisible, 0) << "the princess hides the crown once it is taken";
    const EndingFrame* taken = run.at(leaps->frame - 1);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->crownVisible, 1) << "until 109 has ended";
    EXPECT_EQ(run.scene.sounds("SFX/WORMHOP").size(), 1u);
    const int crownShot = run.firstShotWhere(crownShots, [](const EndingFrame& f) {
        return (f.figureAnim == FIGURE_TAKE_CROWN || f.figureAnim == FIGURE_LEAP) && f.figureVisible;
    });
    ASSERT_GE(crownShot, 0) << "no picture of the figure with the crown";
    crownShots.keep(crownShot, "ending_figure_with_crown.png");
    EXPECT_EQ(run.world.back().figureVisible, 0);
    EXPECT_EQ(run.world.back().figureAnim, FIGURE_LEAP);

    const std::vector<StateChange> changes = stateChangeTrace(run.scene.game.errors);
    const auto menu = std::find_if(changes.begin(), changes.end(),
                                   [](const StateChange& c) { return c.state == STATE_MAIN_MENU; });
    ASSERT_NE(menu, changes.end()) << "the game never went back to the main menu";
    EXPECT_GT(menu->frame, run.world.back().frame) << "the ending plays to its end";
    EXPECT_EQ(std::count_if(changes.begin(), changes.end(), [](const StateChange& c) { return c.state == STATE_MAIN_MENU; }),
              1);
    EXPECT_EQ(levelsPlayed(run.scene.game.errors), (std::vector<int>{THE_END}));
    const HeroFrame* lastPlayed = run.scene.frames.empty() ? nullptr : &run.scene.frames.back();
    ASSERT_TRUE(lastPlayed);
    EXPECT_LT(lastPlayed->time, menuShot.shotTime(0)) << "the menu's picture after the level";
    menuShot.keep(0, "ending_main_menu.png");
}

} // namespace
