// The effects between the far background and the level: the water quad
// behind the bungee levels, which levels make which calls, and the meteor
// slots that stay idle.

#include "SceneryTestSupport.h"

#include "states/GSLevel.h"
#include "states/Game.h"
#include "states/scenery/BackGroundEffectManager.h"
#include "states/scenery/BackGroundMeteor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the effects drawn between the far background and the level by reading back the calls that
// the test driver recorded. The water tests register a texture in Water, draw with a chosen camera
// and turn the recorded vertices back into rectangles with waterQuads, so Water must be set before
// that helper is of use. Tests that go through a whole GSLevel get it from levelNamed, which fills
// the static level data of Game; TearDown resets that data. The meteor tests look at the slots
// directly and expect them to paint nothing.
class BackGroundEffects : public test::SceneryTest
{
protected:
    // Game keeps the level data in statics, which outlive the fixture. Without this reset the name
    // and type set by levelNamed would reach the next test.
    void TearDown() override
    {
        Game::ReleaseLevelInfo();
        Game::m_totalLevelNumber = 0;
        Game::m_curLevelId = -1;
        Game::m_curLevelType = LEVEL_TYPE_NONE;
        SceneryTest::TearDown();
    }

    // The quads drawn since call `first` with the water texture, as
    // (left, top, right, bottom) in the rectangle's own terms.
    std::vector<vuz::core::rect<int>> waterQuads(std::size_t first = 0)
    {
        std::vector<vuz::core::rect<int>> quads;
        vuz::video::ITexture* texture = nullptr;
        // The texture arrives in a material call ahead of the list that uses it, so the loop
        // remembers the latest one. A list before the first material call in the range counts as
        // untextured.
        for (std::size_t i = first; i < Driver->Calls.size(); ++i) {
            const test::DriverCall& call = Driver->Calls[i];
            if (call.what == "material")
                texture = call.material.getTexture(0);
            if (call.what != "list" || texture != Water || call.vertices.size() != 4)
                continue;
            // No order of the four corners is assumed; the smallest and largest coordinates give
            // the box.
            float xs[2] = {call.vertices[0].Pos.X, call.vertices[0].Pos.X};
            float ys[2] = {call.vertices[0].Pos.Y, call.vertices[0].Pos.Y};
            for (const vuz::video::S3DVertex& v : call.vertices) {
                xs[0] = std::min(xs[0], v.Pos.X);
                xs[1] = std::max(xs[1], v.Pos.X);
                ys[0] = std::min(ys[0], v.Pos.Y);
                ys[1] = std::max(ys[1], v.Pos.Y);
            }
            // Graphics turns y up about the screen's half height.
            quads.emplace_back(static_cast<int>(xs[0]), static_cast<int>(360.0f - ys[1]), static_cast<int>(xs[1]),
                               static_cast<int>(360.0f - ys[0]));
        }
        return quads;
    }

    // The level of that name, the game's current one, past its loading.
    std::unique_ptr<GSLevel> levelNamed(const wchar_t* name)
    {
        Game::ReleaseLevelInfo();
        Game::m_totalLevelNumber = 1;
        Game::m_pAllLevelNames = new vuz::core::stringw[1];
        Game::m_pAllLevelNames[0] = name;
        Game::m_nextLevelId = 0;
        std::unique_ptr<GSLevel> level(new GSLevel());
        // The type is bungee even for a level such as tibbet, so a difference in the drawing comes
        // from the name.
        Game::m_curLevelType = LEVEL_TYPE_BUNGEE;
        level->m_loadingStep = -1;
        return level;
    }

    vuz::video::ITexture* Water = nullptr;
};

TEST_F(BackGroundEffects, TheWaterQuadLiesWhereTheLevelHasItsWater)
{
    Water = addTexture(BackGroundEffectManager::WATER_TEXTURE);
    BackGroundEffectManager effects(&View);
    // Before truncation the quad measures 2020 by 726 and has its corner at (-5, 9334) in the
    // world; the camera position is subtracted from it. For camera (1000, 9700) that gives -5 -
    // 1000 = -1005 and 9334 - 9700 = -366. In the last row the top is -0.5 and becomes 0, not -1.
    const struct
    {
        float cameraX, cameraY;
        vuz::core::rect<int> quad;
    } cases[] = {
        {1000.0f, 9700.0f, {-1005, -366, 1015, 360}},
        {0.0f, 0.0f, {-5, 9334, 2015, 10060}},
        {10.7f, 20.2f, {-15, 9313, 2004, 10039}}, // each corner truncated towards zero
        {-10.5f, 9334.5f, {5, 0, 2025, 725}},
    };
    for (const auto& c : cases) {
        View.m_x = c.cameraX;
        View.m_y = c.cameraY;
        // The driver still holds the calls of the earlier cases, so each case reads from here on.
        const std::size_t first = Driver->Calls.size();
        effects.DrawShaderEffect();
        EXPECT_EQ(waterQuads(first), std::vector<vuz::core::rect<int>>({c.quad})) << c.cameraX << ", " << c.cameraY;
        EXPECT_EQ(effects.m_waterTexture, Water);
        EXPECT_EQ(Gfx->mMaterialMode, 2) << "the quad material keeps all but its texture";
    }
}

TEST_F(BackGroundEffects, WithoutTheWaterTextureNothingIsDrawn)
{
    BackGroundEffectManager effects(&View);
    effects.DrawShaderEffect();
    EXPECT_EQ(effects.m_waterTexture, nullptr);
    EXPECT_TRUE(Driver->callsOf("list").empty());
}

TEST_F(BackGroundEffects, TheLevelNameDecidesWhichEffectsAreUpdatedAndDrawn)
{
    // The common prefix does not decide: bungee_04 makes none of the calls that bungee_01 to
    // bungee_03 make.
    const struct
    {
        const char* level;
        bool update, drawInBackground, drawAfterBackground, water;
    } cases[] = {
        {"tibbet", true, true, false, false},         {"mindrook", true, false, true, false},
        {"underWater_1", true, true, true, false},    {"underWater_2", true, true, true, false},
        {"bungee_01", true, false, false, true},      {"bungee_02", true, false, false, true},
        {"bungee_03", true, false, false, true},      {"bungee_04", false, false, false, false},
        {"newScrapvale", false, false, false, false}, {"", false, false, false, false},
    };
    for (const auto& c : cases) {
        const GSLevel::BackGroundEffectCalls calls = GSLevel::GetBackGroundEffectCalls(c.level);
        EXPECT_EQ(calls.update, c.update) << c.level;
        EXPECT_EQ(calls.drawInBackground, c.drawInBackground) << c.level;
        EXPECT_EQ(calls.drawAfterBackground, c.drawAfterBackground) << c.level;
        EXPECT_EQ(calls.water, c.water) << c.level;
    }
}

TEST_F(BackGroundEffects, TheLevelDrawsTheWaterOnlyInTheBungeeLevels)
{
    Water = addTexture(BackGroundEffectManager::WATER_TEXTURE);
    const struct
    {
        const wchar_t* level;
        bool water;
    } cases[] = {
        {L"bungee_01", true}, {L"bungee_02", true}, {L"bungee_03", true}, {L"tibbet", false}, {L"newScrapvale", false},
    };
    for (const auto& c : cases) {
        // A level leaving releases every texture of the driver.
        Driver->removeAllTextures();
        // waterQuads compares texture pointers, so the same object has to go back in.
        Driver->addTexture(Water);
        std::unique_ptr<GSLevel> level = levelNamed(c.level);
        ASSERT_NE(level->m_backgroundEffects, nullptr);
        // The level draws with its own m_camera, not with the fixture's View. The position is that
        // of the first row of the quad test, so the same rectangle has to come out.
        level->m_camera.m_x = 1000.0f;
        level->m_camera.m_y = 9700.0f;
        const std::size_t first = Driver->Calls.size();
        level->Draw();
        const std::vector<vuz::core::rect<int>> quads = waterQuads(first);
        if (c.water)
            EXPECT_EQ(quads, std::vector<vuz::core::rect<int>>({{-1005, -366, 1015, 360}})) << "with the level's camera";
        else
            EXPECT_TRUE(quads.empty());
    }
}

TEST_F(BackGroundEffects, TheMeteorSlotsStayIdleAndDrawNothing)
{
    BackGroundEffectManager effects(&View);
    for (const BackGroundMeteor& meteor : effects.m_meteors) {
        EXPECT_TRUE(meteor.IsIdle());
        EXPECT_EQ(meteor.m_state, BackGroundMeteor::STATE_IDLE);
        EXPECT_EQ(meteor.m_speed, 500.0f);
        EXPECT_EQ(meteor.m_waitTime, 0);
        EXPECT_EQ(meteor.m_meteor, nullptr);
        EXPECT_EQ(meteor.m_trail, nullptr);
    }
    EXPECT_TRUE(effects.Init(0));
    effects.Enable(0, true);
    effects.Update(50.0f);
    const std::size_t first = Driver->Calls.size();
    Gfx->StartUIRender();
    effects.Draw();
    // The slots are also driven directly, so the empty result does not depend on the manager
    // passing its calls on.
    for (BackGroundMeteor& meteor : effects.m_meteors) {
        meteor.Update(50.0f);
        meteor.Draw();
    }
    Gfx->EndUIRender();
    EXPECT_TRUE(test::paintedQuads(*Driver, first).empty());
}

TEST_F(BackGroundEffects, AMeteorLoadsItsSpritesAndStillWaitsIdle)
{
    BackGroundMeteor meteor;
    EXPECT_FALSE(meteor.Init(0, 0.0f, 0.0f)) << "without its sprites";

    // Twenty animations have the indices 0 to 19, and the meteor is expected on the last, so a
    // shorter sprite would not do.
    loadSprite(test::scenerySprite(20, 40, 40), "data/2d/lv02/space.bsprite");
    loadSprite(test::scenerySprite(1, 80, 20), "data/2d/lv_common/effect_acceleration.bsprite");
    ASSERT_TRUE(meteor.Init(2, 300.0f, 200.0f));
    EXPECT_EQ(meteor.m_meteor->m_curAnim, 19);
    EXPECT_EQ(meteor.m_meteor->m_pos, vuz::core::vector3df(300.0f, 200.0f, 0.0f));
    EXPECT_EQ(meteor.m_trail->m_pos, vuz::core::vector3df(300.0f, 200.0f, 0.0f));
    // Setting the wait time does not take the meteor out of idle, and an idle one paints nothing
    // even with both sprites loaded.
    meteor.SetWaitTime(700);
    EXPECT_EQ(meteor.m_waitTime, 700);
    EXPECT_TRUE(meteor.IsIdle());
    EXPECT_TRUE(quadsOf([&] { meteor.Draw(); }).empty());
}

} // namespace
