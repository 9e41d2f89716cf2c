// The six kinds of foreground decoration: where each brings its objects in,
// how they move with the camera and when they leave.

#include "SceneryTestSupport.h"

#include "states/scenery/CCloudForeground.h"
#include "states/scenery/CFloatCloudForeground.h"
#include "states/scenery/CLabBallForeground.h"
#include "states/scenery/CLabFrameForeground.h"
#include "states/scenery/CLavaForeground.h"
#include "states/scenery/CStaticForeground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Scenery = CForegroundAnimManager;

class ForegroundKinds : public test::SceneryTest
{
protected:
    // Drifting left at 60 px/s, a new object every second.
    template <class Kind>
    std::unique_ptr<test::Probe<Kind>> drifting(float vx = -60.0f)
    {
        auto kind = make<Kind>();
        kind->SetV(vx, 0.0f);
        kind->m_intervalTimeMin = kind->m_intervalTimeMax = 1000;
        kind->m_posV0 = 1.0f;
        return kind;
    }

    // Puts objects in play at these x (and relative x = x - left).
    static void placeAt(test::Probe<CCloudForeground>& kind, const std::vector<float>& xs, float viewLeft)
    {
        for (float at : xs) {
            const int i = kind.ActiveAnim();
            ASSERT_GE(i, 0);
            kind.m_anims[i]->m_pos.X = at;
            kind.m_animRelPos[i].X = at - viewLeft;
        }
    }

    // The x of the objects in play from index `first` on, in order.
    static std::vector<float> xsFrom(const CForegroundAnim& kind, int first)
    {
        std::vector<float> xs;
        for (int i = first; i < CForegroundAnim::ANIM_COUNT; ++i)
            if (kind.IsActive(i))
                xs.push_back(kind.m_anims[i]->m_pos.X);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
};

// The higher a cloud above the view's bottom edge, the slower it drifts:
// at the height pos_v_0 of the view it stands still.
TEST_F(ForegroundKinds, ACloudsSpeedFallsWithItsHeightAboveTheBottom)
{
    const struct
    {
        float posV0;
        float height; // fraction of the view
        float speed;
    } cases[] = {
        {1.0f, 0.0f, -60.0f}, {1.0f, 0.5f, -30.0f}, {1.0f, 1.0f, 0.0f}, {2.0f, 0.5f, -45.0f},
        {0.0f, 0.5f, -60.0f}, // no reference height in the level data: the kind's speed
    };
    View.m_x = 1000.0f;
    View.m_y = 200.0f;
    for (const auto& c : cases) {
        auto kind = drifting<CCloudForeground>();
        kind->m_posV0 = c.posV0;
        kind->m_posMin = kind->m_posMax = c.height;
        const int i = kind->ActiveAnim();
        ASSERT_EQ(i, 0);
        EXPECT_FLOAT_EQ(kind->m_animV[i].X, c.speed) << c.posV0 << " " << c.height;
        EXPECT_FLOAT_EQ(x(*kind, i), right() + WIDTH / 2) << "enters beyond the right edge";
        EXPECT_FLOAT_EQ(y(*kind, i), bottom() - c.height * 720.0f);
        update(*kind, 500);
        EXPECT_FLOAT_EQ(x(*kind, i), right() + WIDTH / 2 + c.speed / 2) << c.posV0 << " " << c.height;
    }
}

TEST_F(ForegroundKinds, ACloudKeepsItsHeightAboveTheBottomAndAFloatCloudItsWorldHeight)
{
    auto cloud = drifting<CCloudForeground>();
    auto floating = drifting<CFloatCloudForeground>();
    for (CForegroundAnim* kind : {static_cast<CForegroundAnim*>(cloud.get()), static_cast<CForegroundAnim*>(floating.get())}) {
        kind->m_posMin = kind->m_posMax = 0.25f;
    }
    ASSERT_EQ(cloud->ActiveAnim(), 0);
    ASSERT_EQ(floating->ActiveAnim(), 0);
    EXPECT_FLOAT_EQ(y(*cloud, 0), 180.0f);
    EXPECT_FLOAT_EQ(y(*floating, 0), 180.0f);
    EXPECT_FLOAT_EQ(floating->m_animRelPos[0].X, 0.0f);

    View.m_y = 250.0f;
    update(*cloud, 100);
    update(*floating, 100);
    EXPECT_FLOAT_EQ(y(*cloud, 0), 430.0f);
    EXPECT_FLOAT_EQ(y(*floating, 0), 180.0f);
    EXPECT_FLOAT_EQ(x(*cloud, 0), x(*floating, 0)) << "both drift alike";
}

// Each side of the view without a cloud within 400 px gets one, placed a
// spacing's travel inside that margin.
TEST_F(ForegroundKinds, CloudsComeInOnEachSideThatHasNoneNearTheView)
{
    View.m_x = 1000.0f;
    const struct
    {
        std::vector<float> existing; // offsets from the left edge
        std::vector<float> spawned;
    } cases[] = {
        {{}, {-460.0f, 1080.0f + 460.0f}},
        {{-400.0f, 1080.0f + 400.0f}, {}},
        {{-399.0f, 1080.0f + 400.0f}, {-460.0f}},
        {{-400.0f, 1080.0f + 399.0f}, {1080.0f + 460.0f}},
        {{500.0f}, {-460.0f, 1080.0f + 460.0f}}, // one inside the view is near neither side
    };
    for (const auto& c : cases) {
        auto kind = drifting<CCloudForeground>();
        std::vector<float> xs;
        for (float offset : c.existing)
            xs.push_back(left() + offset);
        placeAt(*kind, xs, left());
        kind->UpdateAnimBuffer();
        std::vector<float> expected;
        for (float offset : c.spawned)
            expected.push_back(left() + offset);
        EXPECT_EQ(xsFrom(*kind, static_cast<int>(c.existing.size())), expected) << c.existing.size() << " existing";
    }
}

TEST_F(ForegroundKinds, CloudsLeaveOnceAWholeFrameOutsideTheView)
{
    View.m_x = -300.0f;
    const struct
    {
        float x;
        bool gone;
    } cases[] = {
        {-840.0f - 501.0f, true}, {-840.0f - 500.0f, false}, {0.0f, false}, {240.0f + 500.0f, false}, {240.0f + 501.0f, true},
    };
    for (const auto& c : cases) {
        auto kind = drifting<CCloudForeground>();
        ASSERT_EQ(kind->ActiveAnim(), 0);
        kind->m_anims[0]->m_pos.X = c.x;
        EXPECT_EQ(kind->CheckInactive(0), c.gone) << c.x;
    }
}

// A float cloud may be overtaken by the camera: it goes only a spacing's
// travel and 400 px farther out.
TEST_F(ForegroundKinds, AFloatCloudLeavesOnlyFarOutsideTheView)
{
    const float margin = 500.0f + 60.0f * 2.5f + 400.0f; // frame, 2500 ms at 60 px/s, 400
    const struct
    {
        float x;
        bool gone;
    } cases[] = {
        {-540.0f - margin - 1.0f, true}, {-540.0f - margin, false}, {540.0f + margin, false}, {540.0f + margin + 1.0f, true},
    };
    for (const auto& c : cases) {
        auto kind = drifting<CFloatCloudForeground>(60.0f);
        kind->m_intervalTimeMax = 2500;
        ASSERT_EQ(kind->ActiveAnim(), 0);
        kind->m_anims[0]->m_pos.X = c.x;
        EXPECT_EQ(kind->CheckInactive(0), c.gone) << c.x;
    }
}

TEST_F(ForegroundKinds, FloatCloudsArePlayedEvenlyAcrossTheView)
{
    const struct
    {
        int count;
        int placed;
    } cases[] = {{1, 1}, {4, 4}, {12, 10}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        auto kind = drifting<CFloatCloudForeground>();
        kind->Play(c.count);
        ASSERT_EQ(static_cast<int>(kind->m_placedAnims.size()), c.placed) << c.count;
        for (int i = 0; i < c.placed; ++i) {
            const float slot = 1080.0f / static_cast<float>(c.count);
            EXPECT_GE(kind->m_animRelPos[i].X, static_cast<float>(i) * slot) << c.count << " object " << i;
            EXPECT_LE(kind->m_animRelPos[i].X, static_cast<float>(i + 1) * slot) << c.count << " object " << i;
            EXPECT_FLOAT_EQ(x(*kind, i), kind->m_animRelPos[i].X + left());
        }
    }
}

// Lava keeps to the view by its place relative to the view's left edge:
// new bubbles within 50 px of each side, gone 100 px out.
TEST_F(ForegroundKinds, LavaComesInAndLeavesByItsPlaceInTheView)
{
    View.m_x = 5000.0f;
    const struct
    {
        std::vector<float> existing; // relative x
        std::vector<float> spawned;  // relative x; the spacing's travel is 60 px to the right
    } cases[] = {
        {{}, {10.0f, 1070.0f}},
        {{-50.0f, 1130.0f}, {}},
        {{-49.0f, 1130.0f}, {10.0f}},
        {{-50.0f, 1129.0f}, {1070.0f}},
    };
    for (const auto& c : cases) {
        auto kind = drifting<CLavaForeground>(60.0f);
        for (float rel : c.existing) {
            const int i = kind->ActiveAnim();
            ASSERT_GE(i, 0);
            kind->m_animRelPos[i].X = rel;
        }
        kind->UpdateAnimBuffer();
        std::vector<float> expected;
        for (float rel : c.spawned)
            expected.push_back(left() + rel);
        EXPECT_EQ(xsFrom(*kind, static_cast<int>(c.existing.size())), expected) << c.existing.size() << " existing";
    }

    const struct
    {
        float rel;
        bool gone;
    } leaving[] = {{-101.0f, true}, {-100.0f, false}, {1180.0f, false}, {1181.0f, true}};
    for (const auto& c : leaving) {
        auto kind = drifting<CLavaForeground>(60.0f);
        ASSERT_EQ(kind->ActiveAnim(), 0);
        kind->m_animRelPos[0].X = c.rel;
        kind->m_anims[0]->m_pos.X = 0.0f; // far outside: only the relative place counts
        EXPECT_EQ(kind->CheckInactive(0), c.gone) << c.rel;
    }
}

// A column of frames from the top of the view, then each new frame directly
// below the newest until the chain reaches 100 px below the view.
TEST_F(ForegroundKinds, LabFramesFormAChainEachNewFrameDirectlyBelow)
{
    auto kind = make<CLabFrameForeground>();
    kind->SetV(0.0f, -100.0f);
    kind->m_posMin = kind->m_posMax = 0.5f;
    kind->Play(3);
    ASSERT_EQ(kind->m_placedAnims.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(x(*kind, i), 540.0f) << "not offset by the camera";
        EXPECT_FLOAT_EQ(y(*kind, i), top() + HEIGHT * i);
        EXPECT_EQ(kind->m_animV[i], vuz::core::vector2df(0.0f, -100.0f));
    }
    for (int frame = 0; frame < 12; ++frame)
        update(*kind, 0);
    // -360 ... 440: the next would start below 460 = bottom + 100.
    ASSERT_EQ(kind->GetActiveCount(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(x(*kind, i), 540.0f) << i;
        EXPECT_FLOAT_EQ(y(*kind, i), top() + HEIGHT * i) << i;
    }
    EXPECT_EQ(kind->m_currentAnim, 8);

    // Rising, the top frame leaves once a frame above the view, and its
    // object joins the chain at the bottom when the chain needs it.
    update(*kind, 1000); // 100 px up: the top frame at -460 = top - h stays
    EXPECT_EQ(kind->GetActiveCount(), 10);
    EXPECT_TRUE(kind->IsActive(0));
    update(*kind, 10);
    EXPECT_FALSE(kind->IsActive(0));
    EXPECT_EQ(kind->GetActiveCount(), 9);
    update(*kind, 300);
    ASSERT_EQ(kind->m_currentAnim, 0);
    EXPECT_FLOAT_EQ(x(*kind, 0), 540.0f);
    EXPECT_FLOAT_EQ(y(*kind, 0), y(*kind, 9) + HEIGHT) << "directly below the one before";
}

TEST_F(ForegroundKinds, LabFramesPlayAColumnNoTallerThanTheView)
{
    const struct
    {
        int count;
        int placed;
    } cases[] = {{3, 3}, {20, 8}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        auto kind = make<CLabFrameForeground>();
        kind->Play(c.count);
        EXPECT_EQ(static_cast<int>(kind->m_placedAnims.size()), c.placed) << c.count;
    }
}

TEST_F(ForegroundKinds, ANegativeCountKeepsTheLabBallsAway)
{
    auto kind = make<CLabBallForeground>();
    kind->SetV(0.0f, -100.0f);
    kind->m_intervalTimeMin = kind->m_intervalTimeMax = 1000;
    kind->Play(-1);
    EXPECT_EQ(kind->m_currentAnim, -1);
    for (int frame = 0; frame < 50; ++frame) {
        update(*kind, 50);
        ASSERT_EQ(kind->GetActiveCount(), 0) << "frame " << frame;
    }
}

// One ball at a time below the view, the next a spacing's rise further down
// once the newest has come up far enough.
TEST_F(ForegroundKinds, LabBallsRiseOneBehindTheOther)
{
    auto kind = make<CLabBallForeground>();
    kind->SetV(0.0f, -100.0f);
    kind->m_intervalTimeMin = kind->m_intervalTimeMax = 1000;
    kind->Play(5);
    ASSERT_EQ(kind->m_placedAnims.size(), 1u) << "one ball, whatever the count";
    EXPECT_EQ(kind->m_currentAnim, 0);
    EXPECT_FLOAT_EQ(y(*kind, 0), bottom() + HEIGHT);

    update(*kind, 0);
    EXPECT_EQ(kind->GetActiveCount(), 1) << "460 + 50 lies below 360 + 100";
    update(*kind, 250);
    EXPECT_EQ(kind->GetActiveCount(), 1);
    update(*kind, 250); // 410 + 50: up far enough
    ASSERT_EQ(kind->GetActiveCount(), 2);
    EXPECT_EQ(kind->m_currentAnim, 1);
    EXPECT_FLOAT_EQ(y(*kind, 1), 510.0f) << "a second's rise below";

    // Gone once half a ball above the view.
    kind->m_anims[0]->m_pos.Y = top() - HEIGHT / 2 + 1;
    EXPECT_FALSE(kind->CheckInactive(0));
    kind->m_anims[0]->m_pos.Y = top() - HEIGHT / 2;
    EXPECT_TRUE(kind->CheckInactive(0));
}

TEST_F(ForegroundKinds, TheOverlayStaysAtTheScreenCentreWhateverTheCamera)
{
    auto kind = make<CStaticForeground>(Scenery::LAYER_SCREEN);
    const struct
    {
        float cameraX, cameraY;
    } cameras[] = {{0, 0}, {5000, -3000}, {-123.5f, 77.25f}};
    for (const auto& c : cameras) {
        View.m_x = c.cameraX;
        View.m_y = c.cameraY;
        update(*kind, 100);
        ASSERT_EQ(kind->GetActiveCount(), 1) << "one overlay";
        EXPECT_EQ(kind->m_anims[0]->m_pos, vuz::core::vector3df(0.0f, 0.0f, 0.0f));
        const std::vector<test::PaintedQuad> quads = quadsOf([&] { kind->Draw(); });
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_FLOAT_EQ(quads[0].centreX(), 640.0f) << c.cameraX;
        EXPECT_FLOAT_EQ(quads[0].centreY(), 360.0f) << c.cameraY;
        EXPECT_EQ(kind->m_anims[0]->m_pos, vuz::core::vector3df(0.0f, 0.0f, 0.0f)) << "kept";
    }
    // Taken out of play, it is back in the next frame.
    kind->m_anims[0]->m_playing = false;
    update(*kind, 100);
    EXPECT_TRUE(kind->IsActive(0));
}

} // namespace
