#pragma once

// The game's nodes drawn by the GL ES 1 driver with the game's renderers.

#include "nodes/TVQMaterials.h"

#include "engine/scene/SceneDrawingFixture.h"

namespace test {

class GameNodesDrawingTest : public SceneDrawingTest
{
protected:
    void SetUp() override
    {
        SceneDrawingTest::SetUp();
        if (!Driver)
            return;
        ASSERT_TRUE(InitVideoDriver(Driver));
    }
};

} // namespace test
