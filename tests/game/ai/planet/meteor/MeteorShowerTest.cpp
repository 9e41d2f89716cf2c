// The meteor shower's rain: when stones come, of which sizes, where they
// start, the slots running out, and the end of the shower.

#include "ai/planet/meteor/CMeteorStateInit.h"

#include "game/ai/planet/meteor/MeteorTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::MeteorTest;

// The times (ms after activation) at which stones were due, and the
// animation of each stone thrown, with its time.
struct Rain
{
    std::vector<int> due;
    std::vector<std::pair<int, int>> thrown;
};

class MeteorShower : public MeteorTest
{
protected:
    // Frames of 10 ms until the time.
    Rain rain(CMeteor& meteor, int untilMs)
    {
        Rain r;
        for (int t = 0; t < untilMs; t += 10) {
            bool before[CMeteor::METEOR_MAX_STONE];
            for (int i = 0; i < CMeteor::METEOR_MAX_STONE; ++i)
                before[i] = meteor.m_stoneActive[i];
            frame(meteor, 10);
            // No carry-over: a due stone sets the whole interval again.
            if (meteor.m_nextStoneTime == meteor.m_interval)
                r.due.push_back(static_cast<int>(meteor.m_elapsed));
            for (int i = 0; i < CMeteor::METEOR_MAX_STONE; ++i)
                if (meteor.m_stoneActive[i] && !before[i])
                    r.thrown.push_back({static_cast<int>(meteor.m_elapsed), meteor.m_stones[i]->m_curAnim});
        }
        return r;
    }
};

TEST_F(MeteorShower, StonesComeEverFasterThenEvery50MsUntil9000)
{
    CMeteor* meteor = raining();
    EXPECT_EQ(meteor->GetCurrentState(), CMeteorStateInit::GetSingletonPtr());
    EXPECT_EQ(meteor->GetHP(), 1);
    const Rain r = rain(*meteor, 9500);
    std::vector<int> expected{500, 950, 1350, 1700, 2000, 2250, 2450, 2600, 2700, 2750};
    for (int t = 2800; t < 9000; t += 50)
        expected.push_back(t);
    EXPECT_EQ(r.due, expected);
    EXPECT_FALSE(r.thrown.empty());
}

TEST_F(MeteorShower, TheWavesChooseTheSizesOnlyLittleOnesAfter8000)
{
    CMeteor* meteor = makeMeteor();
    struct Case
    {
        float t;
        int little, middle, big;
    };
    const Case cases[] = {
        {0.0f, 0, 0, 0},       {500.0f, 38, 0, 0},     {4000.0f, 0, 95, 58}, {6500.0f, 0, 70, 80},
        {8000.0f, 100, 0, 0},  {8500.0f, 70, 0, 0},    {9000.0f, 0, 0, 0},   {1000.0f, 70, 0, 0},
    };
    for (const Case& c : cases) {
        int little = -1, middle = -1, big = -1;
        meteor->StoneWeights(c.t, little, middle, big);
        EXPECT_EQ(little, c.little) << c.t;
        EXPECT_EQ(middle, c.middle) << c.t;
        EXPECT_EQ(big, c.big) << c.t;
    }

    // Thrown: after 8000 ms every stone is a little one; middle and big come before.
    meteor->Activate();
    const Rain r = rain(*meteor, 9000);
    bool sawBig = false;
    for (const auto& stone : r.thrown) {
        if (stone.first > 8000) {
            EXPECT_EQ(stone.second, CMeteor::ANIM_LITTLE) << stone.first;
        }
        sawBig = sawBig || stone.second == CMeteor::ANIM_BIG;
    }
    EXPECT_TRUE(sawBig);
}

TEST_F(MeteorShower, StonesStartOnTheLineFromCameraPlus360AtMinus380ToPlus720AtMinus20)
{
    Level.Centre = vuz::core::vector2df(5000.0f, 3000.0f);
    CMeteor* meteor = raining();
    EXPECT_NEAR(meteor->m_spreadLength, 509.117f, 0.01f);
    for (int i = 0; i < 300; ++i) {
        frame(*meteor, 10);
        if (meteor->m_nextStoneTime != meteor->m_interval)
            continue;
        const float along = meteor->m_spawnX - (5000.0f + 360.0f);
        EXPECT_GE(along, -0.01f);
        EXPECT_LE(along, 360.01f);
        EXPECT_NEAR(meteor->m_spawnY, -380.0f + along, 0.01f) << "a fixed world height, whatever the camera's y";
    }
}

TEST_F(MeteorShower, NoStoneComesWhileAllTwentyFlyYetTheIntervalShrinks)
{
    // The camera far below: no stone leaves the view.
    Level.Centre = vuz::core::vector2df(0.0f, 100000.0f);
    CMeteor* meteor = raining();
    int t = 0;
    while (activeStones(*meteor) < CMeteor::METEOR_MAX_STONE && t < 9000) {
        frame(*meteor, 10);
        t += 10;
    }
    ASSERT_EQ(activeStones(*meteor), +CMeteor::METEOR_MAX_STONE);
    std::vector<float> y;
    for (CAttachActor* stone : meteor->m_stones)
        y.push_back(stone->m_pos.Y);
    meteor->m_interval = 400.0f;
    meteor->m_nextStoneTime = 10.0f;
    frame(*meteor, 10);
    EXPECT_EQ(meteor->m_nextStoneTime, meteor->m_interval) << "a stone was due";
    EXPECT_FLOAT_EQ(meteor->m_interval, 350.0f);
    for (int i = 0; i < CMeteor::METEOR_MAX_STONE; ++i)
        EXPECT_NEAR(meteor->m_stones[i]->m_pos.Y - y[i], 1500.0f * 0.70710677f * 0.01f, 0.01f)
            << "stone " << i << " flies on, none was thrown again";
}

TEST_F(MeteorShower, TheShowerEndsOnlyWhenItsTimeIsOverAndNoStoneIsLeft)
{
    CMeteor* meteor = quiet();
    throwStone(*meteor, 3, CMeteor::ANIM_LITTLE, 0.0f, 300.0f);
    meteor->m_showerTime = 10.0f;
    frame(*meteor, 20);
    EXPECT_FALSE(meteor->IsDead()) << "a stone still falls on screen";
    EXPECT_FALSE(meteor->CheckInActivate(0.0f, 0.0f));
    // Below the view's bottom (y 360) it is gone, and with it the shower.
    meteor->m_stones[3]->SetPosition(0.0f, 361.0f, 0.0f);
    frame(*meteor);
    EXPECT_FALSE(meteor->m_stoneActive[3]);
    EXPECT_TRUE(meteor->IsDead());
    EXPECT_TRUE(meteor->CheckInActivate(0.0f, 0.0f));
    EXPECT_FALSE(meteor->CheckActivate(0.0f, 0.0f)) << "the camera never wakes it";

    // The level's reset and a new trigger start a new shower.
    meteor->InActivate();
    meteor->Activate();
    EXPECT_FALSE(meteor->IsDead());
    EXPECT_FLOAT_EQ(meteor->m_showerTime, 9000.0f);
}

} // namespace
