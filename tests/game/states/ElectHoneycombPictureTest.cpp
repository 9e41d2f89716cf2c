// The electric honeycomb in a generated level, drawn by the GL driver of a
// headless device: a hive placed beside the hero lets its bees out, and the
// picture is kept under the tests' output folder and checked at its pixels.
#include "states/GSLevel.h"

#include "ai/elect/honeycomb/CElectHoneycomb.h"
#include "ai/framework/ChildRecord.h"
#include "states/Game.h"

#include "game/common/draw2d/GraphicsFixtures.h"
#include "game/common/draw2d/WindowPicture.h"
#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

namespace elect_honeycomb_picture {


// The hive's place beside the hero, px: near enough to hatch, far enough
// for its bees to fly out of it before they hover.
const float HIVE_DX = 450.0f;
const float HIVE_DY = -100.0f;
// Half the hive's width, px.
const float HIVE_HALF_WIDTH = 60.0f;

bool isAmber(const test::Pixel& p)
{
    return p.r > 150 && p.g > 70 && p.g < p.r - 30 && p.b < 80;
}

bool isBeeYellow(const test::Pixel& p)
{
    return p.r > 200 && p.g > 160 && p.b < 90;
}

class ElectHoneycombPicture : public test::GeneratedLevels
{
protected:
    // The window pixel of a world point, as the level's camera shows it.
    test::Pixel worldPixel(float x, float y) const
    {
        const vuz::core::rect<float> view = Level->m_camera.GetCameraRect();
        const float scale = 1080.0f / view.getWidth();
        return test::designPixel(100.0f + (x - view.UpperLeftCorner.X) * scale,
                                 (y - view.UpperLeftCorner.Y) * scale);
    }

    // The share of pixels passing the test in a world rectangle, sampled
    // every 4 px.
    template <class Test> float shareIn(Test test, float left, float top, float right, float bottom) const
    {
        int passed = 0;
        int all = 0;
        for (float y = top; y < bottom; y += 4.0f)
            for (float x = left; x < right; x += 4.0f) {
                passed += test(worldPixel(x, y)) ? 1 : 0;
                ++all;
            }
        return all ? static_cast<float>(passed) / static_cast<float>(all) : 0.0f;
    }

};

TEST_F(ElectHoneycombPicture, AHiveBesideTheHeroLetsItsBeesOut)
{
    const int index = test::THE_CIRCUIT_BOARD_II;
    ASSERT_GE(index, 0);
    ASSERT_TRUE(playPastTheTutorial(index));
    ASSERT_FALSE(Level->m_mainPlayers.empty());
    const CActor* hero = Level->m_mainPlayers[0];

    const float x = hero->m_pos.X + HIVE_DX;
    const float y = hero->m_pos.Y + HIVE_DY;
    CElectHoneycomb* comb = new CElectHoneycomb();
    const ChildRecord record(CElectHoneycomb::CLASS_ID, x, y, 0.0f, false);
    ASSERT_TRUE(comb->Init(record)) << "the hive's and the bee's sheets load";
    ASSERT_EQ(comb->m_childActors.size(), 4u);
    // As the level's loader files an actor: its children first.
    for (CActor* bee : comb->m_childActors)
        Level->m_actors.push_back(bee);
    Level->m_actors.push_back(comb);

    // Two bees out after 2.3 s, the second just leaving.
    frames(116);
    ASSERT_TRUE(comb->m_bActive);
    int out = 0;
    for (CActor* bee : comb->m_childActors)
        out += bee->m_bActive && !bee->m_bRemoved ? 1 : 0;
    EXPECT_EQ(out, 2);

    clearScreen();
    Level->Draw();
    test::keepWindowPicture("elect_honeycomb.png");
    // The hive's amber body fills its box about its position; beside it the
    // board shows.
    EXPECT_GT(shareIn(isAmber, x - 50.0f, y - 60.0f, x + 50.0f, y + 60.0f), 0.4f) << "the hive's body";
    EXPECT_LT(shareIn(isAmber, x + 90.0f, y - 60.0f, x + 190.0f, y + 60.0f), 0.1f) << "beside the hive";
    // The first bee out has flown clear of the hive towards the hero; its
    // yellow body shows where it is (its stripes and wings take much of its
    // box, more or less as it lies on the screen's pixels).
    const CActor* first = comb->m_childActors[0];
    EXPECT_LT(first->m_pos.X, x - HIVE_HALF_WIDTH - 20.0f);
    EXPECT_GT(shareIn(isBeeYellow, first->m_pos.X - 15.0f, first->m_pos.Y - 12.0f, first->m_pos.X + 15.0f,
                      first->m_pos.Y + 12.0f),
              0.12f)
        << "the first bee's body";
}

} // namespace elect_honeycomb_picture
