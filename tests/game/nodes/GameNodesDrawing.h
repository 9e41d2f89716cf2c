#pragma once

// The game's nodes drawn by the GL ES 1 driver with the game's renderers.

#include "nodes/TVQMaterials.h"

#include "engine/scene/SceneDrawingFixture.h"

namespace test {

// Texels of the drawing tests' textures (bytes red, green, blue, alpha).
const vuz::u32 RED = 0xFF0000FF;
const vuz::u32 GREEN = 0xFF00FF00;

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
