// The scrolling skies behind the space races and the thorn world, loaded by
// the level's background step: a sky sprite missing from the game's data
// fails that step with the resource error, as a missing far background does,
// instead of stopping the program.

#include "game/GeneratedData.h"
#include "game/states/GeneratedLevelsFixture.h"

#include "engine/io/CurrentDirectory.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using ScrollingSky = test::GeneratedLevels;

TEST_F(ScrollingSky, AMissingRaceOrThornSkySpriteFailsTheBackgroundStep)
{
    const struct
    {
        const wchar_t* level;
        const char* sky;
    } cases[] = {
        {L"space_1", "data/2d/lv02/bg_space.bsprite"},
        {L"thorn_01", "data/2d/lv_thron/effect_lightening0.bsprite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sky);
        test::TempDir stage;
        test::linkGameFolderWithout(stage.root(), {c.sky});
        test::CurrentDirectory inStage;
        ASSERT_TRUE(inStage.change(stage.root()));
        const int level = Game::GetLevelIdxByName(c.level);
        ASSERT_GE(level, 0);
        EXPECT_FALSE(play(level));
        EXPECT_TRUE(IsResourceError());
        EXPECT_EQ(Level->m_loadingStep, 11) << "step 10 failed";
        EXPECT_EQ(Level->m_loadPhase, GSLevel::LOAD_PHASE_OVER);
        SAFE_DELETE(Level);
        g_resourceError = false;
    }
}

} // namespace
