// What every kind of foreground decoration shares: the chances of its
// animations, the pool of ten objects, Play spreading objects across the
// view and the camera shift after it, drawing with the far background, and
// the manager that loads the kinds and draws them by layer.

#include "SceneryTestSupport.h"

#include "states/scenery/CCloudForeground.h"
#include "states/scenery/CFloatCloudForeground.h"
#include "states/scenery/CForegroundAnimManager.h"
#include "states/scenery/CLabBallForeground.h"
#include "states/scenery/CLabFrameForeground.h"
#include "states/scenery/CStaticForeground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Scenery = CForegroundAnimManager;

// Exercises what the kinds of decoration have in common, and then the manager that keeps a list of
// them. Objects come from a pool of ten per kind: ActiveAnim takes a free one and picks its
// animation by chance, while Play places several at once and notes them in m_placedAnims. The next
// update shifts the noted objects by the camera position and clears the note. Where a height or
// spacing would be random, the tests set its minimum equal to its maximum, and they choose the
// elapsed time themselves. The drawing tests compare painted quads with the places the objects
// hold.
class ForegroundAnim : public test::SceneryTest
{
protected:
    std::vector<float> chances(const CForegroundAnim& kind)
    {
        return std::vector<float>(kind.m_animProbability.const_pointer(),
                                  kind.m_animProbability.const_pointer() + kind.m_animProbability.size());
    }

    // Activates and frees object 0 `times` times; how often each animation
    // was chosen.
    template <class Kind>
    std::vector<int> draws(Kind& kind, int times)
    {
        // One counter per animation. Freeing object 0 after each round makes it the first free one
        // again, so each activation should return 0 and the counts add up to `times`.
        std::vector<int> counts(kind.m_animProbability.size(), 0);
        for (int n = 0; n < times; ++n) {
            EXPECT_EQ(kind.ActiveAnim(), 0);
            ++counts[static_cast<unsigned>(kind.m_anims[0]->m_curAnim)];
            kind.m_anims[0]->m_playing = false;
        }
        return counts;
    }
};

TEST_F(ForegroundAnim, AnimationChancesSplitTheRollsOfAHundred)
{
    loadSprite(test::scenerySprite(1, WIDTH, HEIGHT), "data/2d/one.bsprite");
    loadSprite(test::scenerySprite(3, WIDTH, HEIGHT), "data/2d/three.bsprite");
    const struct
    {
        const char* sprite;
        int index;     // -1: chances as loaded
        float percent;
        std::vector<float> chances;
        // Rolls run from 0 to 99 and are held against the running sum of the chances: with 25
        // each, roll 24 is below 25 and gives animation 0, while roll 25 gives animation 1.
        std::vector<std::pair<int, int>> rollToAnimation;
    } cases[] = {
        {SPRITE, -1, 0, {25, 25, 25, 25}, {{0, 0}, {24, 0}, {25, 1}, {49, 1}, {50, 2}, {74, 2}, {75, 3}, {99, 3}}},
        {SPRITE, 2, 100, {0, 0, 100, 0}, {{0, 2}, {1, 2}, {50, 2}, {99, 2}}},
        {SPRITE, 4, 100, {25, 25, 25, 25}, {{99, 3}}}, // an animation the sprite lacks changes nothing
        {SPRITE, -3, 100, {25, 25, 25, 25}, {{0, 0}}},
        // Whole per cents leave a roll to nobody: animation 0 takes it.
        {"data/2d/three.bsprite", -1, 0, {33, 33, 33}, {{32, 0}, {33, 1}, {98, 2}, {99, 0}}},
        {"data/2d/three.bsprite", 0, 50, {50, 25, 25}, {{49, 0}, {50, 1}, {74, 1}, {75, 2}, {99, 2}}},
        // One animation has no others to share the rest with.
        {"data/2d/one.bsprite", -1, 0, {100}, {{0, 0}, {99, 0}}},
        {"data/2d/one.bsprite", 0, 100, {100}, {{0, 0}, {99, 0}}},
        {"data/2d/one.bsprite", 0, 40, {40}, {{39, 0}, {99, 0}}},
    };
    for (const auto& c : cases) {
        // Each case gets a new kind, since a changed chance would otherwise carry over into the
        // next row.
        test::Probe<CCloudForeground> kind(&View);
        ASSERT_TRUE(kind.Load(c.sprite, Scenery::LAYER_FRONT));
        // The named animation gets its per cent and the others share the rest evenly: 50 for the
        // first of three leaves 50 / 2 = 25 for each of the other two.
        if (c.index != -1)
            kind.SetAnimProbability(c.index, c.percent);
        EXPECT_EQ(chances(kind), c.chances) << c.sprite << " " << c.index;
        for (const auto& roll : c.rollToAnimation)
            EXPECT_EQ(kind.ChooseAnimation(roll.first), roll.second) << c.sprite << " " << c.index << " roll " << roll.first;
    }
}

TEST_F(ForegroundAnim, EvenChancesShowEveryAnimationAndAHundredPerCentOnlyThatOne)
{
    auto kind = make<CCloudForeground>();
    // An even split of 400 gives 100 apiece. The standard deviation is sqrt(400 * 0.25 * 0.75),
    // about 8.7, so the bounds lie more than four deviations out and chance alone will hardly ever
    // break them.
    for (int count : draws(*kind, 400)) {
        EXPECT_GT(count, 60);
        EXPECT_LT(count, 140);
    }
    kind->SetAnimProbability(2, 100);
    EXPECT_EQ(draws(*kind, 400), std::vector<int>({0, 0, 400, 0}));
}

TEST_F(ForegroundAnim, ActivationTakesTheFirstFreeObjectAndLoopsItsAnimation)
{
    auto kind = make<CCloudForeground>();
    EXPECT_EQ(kind->GetActiveCount(), 0) << "built inactive";
    // With 0 and 2 taken, the first call has to find 1. ActiveAnim marks what it takes, so the
    // second call passes over 1 and 2 and returns 3.
    kind->m_anims[0]->m_playing = true;
    kind->m_anims[2]->m_playing = true;
    EXPECT_EQ(kind->ActiveAnim(), 1);
    EXPECT_EQ(kind->ActiveAnim(), 3);
    EXPECT_TRUE(kind->IsActive(3));
    EXPECT_LT(kind->m_anims[3]->m_loops, 0) << "forever";
    for (int i = 4; i < CForegroundAnim::ANIM_COUNT; ++i)
        EXPECT_EQ(kind->ActiveAnim(), i);
    // All ten are in play now. The -1 must be checked before the result is used as an index.
    EXPECT_EQ(kind->ActiveAnim(), -1);
}

// A full pool places nothing, whichever kind asks.
TEST_F(ForegroundAnim, WithAllTenInPlayNothingIsPlaced)
{
    const std::vector<std::function<CForegroundAnim*()>> kinds = {
        [this] { return new CCloudForeground(&View); },     [this] { return new CFloatCloudForeground(&View); },
        [this] { return new CLabFrameForeground(&View); }, [this] { return new CLabBallForeground(&View); },
        [this] { return new CStaticForeground(&View); },
    };
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        // The factories hand back raw pointers; ownership is taken here, once per kind.
        std::unique_ptr<CForegroundAnim> kind(kinds[k]());
        ASSERT_TRUE(kind->Load(SPRITE, Scenery::LAYER_FRONT));
        // Speed and spacing are both set, so that the full pool is what keeps Play from placing
        // anything.
        kind->SetV(-60, -100);
        kind->m_intervalTimeMin = kind->m_intervalTimeMax = 1000;
        for (int i = 0; i < CForegroundAnim::ANIM_COUNT; ++i) {
            kind->m_anims[i]->m_playing = true;
            // The x is the object's own index, so one that was moved shows up in the check below.
            kind->m_anims[i]->m_pos = vuz::core::vector3df(static_cast<float>(i), 7.0f, 0.0f);
        }
        kind->Play(3);
        EXPECT_TRUE(kind->m_placedAnims.empty()) << "kind " << k;
        for (int i = 0; i < CForegroundAnim::ANIM_COUNT; ++i)
            EXPECT_EQ(kind->m_anims[i]->m_pos, vuz::core::vector3df(static_cast<float>(i), 7.0f, 0.0f)) << "kind " << k;
    }
}

// Clouds, lava and the overlay: one object per spacing's travel across the
// view widened by 400 on each side, twice over, ten at most.
TEST_F(ForegroundAnim, PlaySpreadsObjectsAcrossTheWidenedView)
{
    View.m_x = 1000.0f;
    // With the camera at 1000, left() is 460 and the widened view begins at 60.
    const float widenedLeft = left() - 400.0f;
    const float widened = right() - left() + 800.0f; // 1880
    // The slot count is the smaller of the requested count and the number of whole spacings that
    // fit. At 60 px/s and 1000 ms a spacing is 60 px and 31 fit into 1880, so a count of 3 stands;
    // at 940 px/s only 2 fit, which cuts 9 down to 2. Twice that many objects are placed, up to
    // the pool's ten: 20 slots would ask for 40.
    const struct
    {
        float vx;
        int count;
        int placed;
        int slots; // g: the widened view is cut into this many slots
    } cases[] = {
        {-60, 1, 2, 1},   {-60, 3, 6, 3}, {60, 4, 8, 4}, {-60, 20, 10, 20},
        {-940, 9, 4, 2},  // a spacing's travel of 940 px fits twice
        {-60, 0, 0, 0},   {-60, -2, 0, 0},
        {0, 2, 4, 2},     // standing still: the count alone
    };
    for (const auto& c : cases) {
        auto kind = make<CCloudForeground>();
        kind->SetV(c.vx, 0);
        kind->m_intervalTimeMin = kind->m_intervalTimeMax = 1000;
        kind->Play(c.count);
        ASSERT_EQ(static_cast<int>(kind->m_placedAnims.size()), c.placed) << c.vx << " " << c.count;
        for (int i = 0; i < c.placed; ++i) {
            EXPECT_EQ(kind->m_placedAnims[static_cast<unsigned>(i)], i);
            // Object i lies at the start of slot i plus an offset of at most the slot's whole
            // pixels. For a count of 3 the slot is 1880 / 3 = 626.67 px, so object 1 lies between
            // 626.67 and 1252.67. Objects numbered from the slot count on lie past the widened
            // view's right edge. Rows with 0 slots place nothing, so they never reach this
            // division.
            const float slot = widened / static_cast<float>(c.slots);
            const float rel = kind->m_animRelPos[i].X;
            EXPECT_GE(rel, static_cast<float>(i) * slot) << c.vx << " " << c.count << " object " << i;
            EXPECT_LE(rel, static_cast<float>(i) * slot + std::floor(slot)) << c.vx << " " << c.count << " object " << i;
            EXPECT_EQ(x(*kind, i), rel + widenedLeft);
        }
    }
}

TEST_F(ForegroundAnim, PlacedObjectsMoveOnceByTheCameraPosition)
{
    // A float cloud keeps its world height when the camera moves, so only the shift after Play can
    // change its y here.
    auto kind = make<CFloatCloudForeground>();
    kind->SetV(-60, 0);
    kind->m_posMin = kind->m_posMax = 0.5f;
    kind->m_intervalTimeMin = kind->m_intervalTimeMax = 1000;
    kind->Play(3);
    ASSERT_EQ(kind->m_placedAnims.size(), 3u);
    std::vector<vuz::core::vector3df> placed;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(y(*kind, i), 0.0f) << "half way up the view";
        placed.push_back(kind->m_anims[i]->m_pos);
    }

    View.m_x = 300.7f;
    View.m_y = 200.2f;
    // Zero elapsed time takes the drift out of the result, so the change comes from the camera
    // alone: 300.7 and 200.2 are cut to 300 and 200.
    update(*kind, 0);
    EXPECT_TRUE(kind->m_placedAnims.empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(kind->m_anims[i]->m_pos, placed[static_cast<unsigned>(i)] + vuz::core::vector3df(300, 200, 0))
            << "whole pixels, object " << i;
    // The list of placed objects is empty by now. A shift that was repeated would show as 600 and
    // 400.
    update(*kind, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(kind->m_anims[i]->m_pos, placed[static_cast<unsigned>(i)] + vuz::core::vector3df(300, 200, 0))
            << "once, object " << i;
}

// Layer 2 is drawn with the far background, whose origin is the view's
// centre; other layers draw where the objects are.
TEST_F(ForegroundAnim, WithTheFarBackgroundObjectsDrawAboutTheViewCentreAndKeepTheirPlace)
{
    View.m_x = 2000.0f;
    View.m_y = 1000.0f;
    for (Scenery::FOREGROUND_LAYER layer : {Scenery::LAYER_FAR, Scenery::LAYER_FRONT, Scenery::LAYER_BEHIND}) {
        auto kind = make<CCloudForeground>(layer);
        ASSERT_EQ(kind->ActiveAnim(), 0);
        // The relative place and the world place get unrelated values, so the painted quad tells
        // which of them was used.
        kind->m_animRelPos[0] = vuz::core::vector2df(700.0f, 100.0f);
        kind->m_anims[0]->m_pos = vuz::core::vector3df(400.0f, 300.0f, 0.0f);
        const std::vector<test::PaintedQuad> quads = quadsOf([&] { kind->Draw(); });
        ASSERT_EQ(quads.size(), 1u) << layer;
        if (layer == Scenery::LAYER_FAR) {
            // The relative place is converted with half the view's size of 1080 by 720: x is 700 -
            // 540 = 160 and y is 360 - 100 = 260.
            EXPECT_FLOAT_EQ(quads[0].centreX(), 700.0f - 540.0f);
            EXPECT_FLOAT_EQ(quads[0].centreY(), 360.0f - 100.0f);
        } else {
            EXPECT_FLOAT_EQ(quads[0].centreX(), 400.0f) << layer;
            EXPECT_FLOAT_EQ(quads[0].centreY(), 300.0f) << layer;
        }
        EXPECT_EQ(kind->m_anims[0]->m_pos, vuz::core::vector3df(400.0f, 300.0f, 0.0f)) << layer;
    }
}

TEST_F(ForegroundAnim, OnlyObjectsInPlayAreUpdatedAndDrawn)
{
    auto kind = make<CLabFrameForeground>();
    kind->SetV(0, -100);
    kind->m_currentAnim = -1; // nothing new comes in
    ASSERT_EQ(kind->ActiveAnim(), 0);
    kind->m_anims[0]->m_pos = vuz::core::vector3df(500.0f, 300.0f, 0.0f);
    kind->m_anims[1]->m_pos = vuz::core::vector3df(200.0f, 300.0f, 0.0f);
    // Half a second at -100 px/s lifts object 0 by 50, from 300 to 250. Object 1 is not in play,
    // so both its place and its animation time stand still.
    update(*kind, 500);
    EXPECT_FLOAT_EQ(y(*kind, 0), 250.0f);
    EXPECT_FLOAT_EQ(y(*kind, 1), 300.0f);
    EXPECT_GT(kind->m_anims[0]->m_animTime, 0.0f) << "its animation runs";
    EXPECT_EQ(kind->m_anims[1]->m_animTime, 0.0f);
    const std::vector<test::PaintedQuad> quads = quadsOf([&] { kind->Draw(); });
    ASSERT_EQ(quads.size(), 1u);
    // The x of 500 identifies object 0; object 1 would have appeared at 200.
    EXPECT_FLOAT_EQ(quads[0].centreX(), 500.0f);
}

class ForegroundManager : public test::SceneryTest
{
};

TEST_F(ForegroundManager, LoadGivesEachKindItsIndexOrMinusOne)
{
    Scenery manager(&View);
    EXPECT_TRUE(manager.Init());
    const struct
    {
        int type;
        const char* sprite;
        int index;
        const char* kind;
    } cases[] = {
        {Scenery::FOREGROUND_CLOUD, SPRITE, 0, "cloud"},
        {Scenery::FOREGROUND_LAVA, SPRITE, 1, "lava"},
        {6, SPRITE, -1, nullptr},
        {-1, SPRITE, -1, nullptr},
        {Scenery::FOREGROUND_LAB_FRAME, "data/2d/missing.bsprite", -1, nullptr},
        {Scenery::FOREGROUND_LAB_FRAME, SPRITE, 2, "lab frame"},
        {Scenery::FOREGROUND_LAB_BALL, SPRITE, 3, "lab ball"},
        {Scenery::FOREGROUND_STATIC, SPRITE, 4, "static"},
        {Scenery::FOREGROUND_FLOAT_CLOUD, SPRITE, 5, "float cloud"},
    };
    // The rows share one manager and depend on their order: an index is the number of kinds loaded
    // before, and a failed load uses none up. After two successes and three failures the lab frame
    // therefore gets 2.
    for (const auto& c : cases) {
        EXPECT_EQ(manager.Load(static_cast<Scenery::FOREGROUND_TYPE>(c.type), c.sprite, Scenery::LAYER_BEHIND), c.index)
            << c.type << " " << c.sprite;
    }
    ASSERT_EQ(manager.GetForegroundAnimCount(), 6);
    // The classes are checked as well, because a correct index does not show that the type led to
    // the right kind.
    EXPECT_NE(dynamic_cast<CCloudForeground*>(manager.GetForegroundAnim(0)), nullptr);
    EXPECT_NE(dynamic_cast<CLabFrameForeground*>(manager.GetForegroundAnim(2)), nullptr);
    EXPECT_NE(dynamic_cast<CLabBallForeground*>(manager.GetForegroundAnim(3)), nullptr);
    EXPECT_NE(dynamic_cast<CStaticForeground*>(manager.GetForegroundAnim(4)), nullptr);
    EXPECT_NE(dynamic_cast<CFloatCloudForeground*>(manager.GetForegroundAnim(5)), nullptr);
    EXPECT_EQ(manager.GetForegroundAnim(5)->GetLayer(), Scenery::LAYER_BEHIND);
    manager.UnLoad();
    EXPECT_EQ(manager.GetForegroundAnimCount(), 0);
}

TEST_F(ForegroundManager, ADecorationOutsideTheListIsAFatalAssertion)
{
    Scenery manager(&View);
    ASSERT_EQ(manager.Load(Scenery::FOREGROUND_CLOUD, SPRITE, Scenery::LAYER_FRONT), 0);
    // EXPECT_DEATH runs its statement in a child process, so the manager here survives both calls.
    // Index 1 is the first past a list of one. A signed comparison would let -1 through as smaller
    // than 1, so the check has to see it as a large unsigned value.
    EXPECT_DEATH(manager.GetForegroundAnim(1), "index < m_arrayForegrounds.size\\(\\)");
    EXPECT_DEATH(manager.GetForegroundAnim(-1), "index < m_arrayForegrounds.size\\(\\)");
}

TEST_F(ForegroundManager, DrawsTheKindsOfOneLayerInLoadOrder)
{
    Scenery manager(&View);
    // The last value, 5, is none of the layers drawn below, so the kind at x 400 must not turn up
    // in any result.
    const Scenery::FOREGROUND_LAYER layers[] = {Scenery::LAYER_FRONT, Scenery::LAYER_SCREEN, Scenery::LAYER_FRONT,
                                                static_cast<Scenery::FOREGROUND_LAYER>(5)};
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(manager.Load(Scenery::FOREGROUND_LAB_FRAME, SPRITE, layers[k]), k);
        CForegroundAnim* kind = manager.GetForegroundAnim(k);
        // Putting one object in play by hand gives each kind a single quad, whose x from 100 to
        // 400 tells which kind painted it.
        kind->m_anims[0]->m_playing = true;
        kind->m_anims[0]->m_pos = vuz::core::vector3df(100.0f + 100.0f * static_cast<float>(k), 300.0f, 0.0f);
    }
    const struct
    {
        Scenery::FOREGROUND_LAYER layer;
        std::vector<float> xs;
    } cases[] = {
        {Scenery::LAYER_FRONT, {100, 300}},
        {Scenery::LAYER_SCREEN, {200}},
        {Scenery::LAYER_BEHIND, {}},
        {Scenery::LAYER_FAR, {}},
    };
    for (const auto& c : cases) {
        std::vector<float> xs;
        for (const test::PaintedQuad& quad : quadsOf([&] { manager.Draw(c.layer); }))
            xs.push_back(quad.centreX());
        EXPECT_EQ(xs, c.xs) << c.layer;
        // HasLayer has to agree with the drawing: true for the two layers that paint something,
        // false for the two that stay empty.
        EXPECT_EQ(manager.HasLayer(c.layer), !c.xs.empty()) << c.layer;
    }
}

TEST_F(ForegroundManager, UpdatesEveryKind)
{
    Scenery manager(&View);
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(manager.Load(Scenery::FOREGROUND_LAB_FRAME, SPRITE, Scenery::LAYER_FRONT), k);
        auto* kind = static_cast<CLabFrameForeground*>(manager.GetForegroundAnim(k));
        kind->m_currentAnim = -1;
        kind->m_anims[0]->m_playing = true;
        kind->m_animV[0] = vuz::core::vector2df(0.0f, -100.0f);
    }
    // Update takes no time argument; the 100 ms come from the timer. At -100 px/s each object
    // rises 10 px from its y of 0, and a kind that was passed over would still be at 0.
    Timer->SetIntervalTime(100);
    manager.Update();
    for (int k = 0; k < 2; ++k)
        EXPECT_FLOAT_EQ(manager.GetForegroundAnim(k)->m_anims[0]->m_pos.Y, -10.0f) << k;
}

} // namespace
