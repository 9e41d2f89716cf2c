#pragma once

// Level-state tests: a headless GL device standing in the folder the build
// generates the game's data into, so that the level's sprites, the on-screen
// pad's among them, load and draw as in the game.

#include "game/common/draw2d/GraphicsFixtures.h"

#include <unistd.h>

namespace test {

class GameDataFixture : public GraphicsDrawingTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(::getcwd(PreviousDirectory, sizeof PreviousDirectory), nullptr);
        ASSERT_EQ(::chdir(GAME_DIR), 0);
        GraphicsDrawingTest::SetUp();
        Root::GetSingleton()->m_sceneManager = Device->getSceneManager();
    }

    void TearDown() override
    {
        GraphicsDrawingTest::TearDown();
        ASSERT_EQ(::chdir(PreviousDirectory), 0);
    }

    char PreviousDirectory[4096] = {};
};

} // namespace test
