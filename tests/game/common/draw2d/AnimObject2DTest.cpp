#include "common/draw2d/AnimObject2D.h"

#include <gtest/gtest.h>

namespace {

TEST(AnimObject2D, LoadKeepsEachNamePointerOnce)
{
    // Names are told apart by address: equal texts at two addresses are two names.
    static const char first[] = "data/2d/stick_buttons.bsprite";
    static const char second[] = "data/2d/stick_buttons.bsprite";
    AnimObject2D sprite;
    EXPECT_TRUE(sprite.Load(first, true));
    EXPECT_TRUE(sprite.Load(first, false));
    EXPECT_TRUE(sprite.Load(second, true));
    ASSERT_EQ(sprite.m_loadedNames.size(), 2u);
    EXPECT_EQ(sprite.m_loadedNames[0], first);
    EXPECT_EQ(sprite.m_loadedNames[1], second);

    // Without a sprite, painting does nothing.
    sprite.PaintFrame(0, 96.0f, 0.0f, 0);
}

} // namespace
