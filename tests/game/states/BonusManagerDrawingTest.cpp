// The level's pickups drawn: each kind by its own animation of the shared
// pickup sprite, at its anchor, and only the available ones of a known kind
// within reach of the camera.

#include "states/BonusManager.h"

#include "game/ai/framework/ActorTestSupport.h"
#include "game/common/draw2d/SpritePaintFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using vuz::core::rect;

// Animation a shows frame a: a 10 px high bar 2 (a + 1) px wide, standing
// on the anchor and starting at it.
int barWidth(int anim)
{
    return 2 * (anim + 1);
}

// Module, frame and animation share the index a, so the width of a painted bar tells which
// animation was used: animation 13 is 28 px wide. The offset of -10 puts the bar above its anchor.
contentgen::SpriteData pickupSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"pickups.png", 64, 64}};
    for (int a = 0; a < 14; ++a) {
        s.Modules.push_back(test::spriteModule(0, static_cast<std::int16_t>(barWidth(a)), 10));
        contentgen::SpriteFrame bar;
        bar.FModules = {{static_cast<std::uint16_t>(a), 0, -10, 0}};
        s.Frames.push_back(bar);
        // Needs the frame to be in the list already, as it is addressed by its index.
        contentgen::fitFrameBox(s, static_cast<std::size_t>(a));
        contentgen::SpriteAnim anim;
        anim.AFrames = {{static_cast<std::uint16_t>(a), 1, 0, 0, 0}};
        s.Anims.push_back(anim);
    }
    return s;
}

class PickupDrawing : public test::SpritePaintTest
{
protected:
    // The sprite has to be in place before Init, which fails without it. The camera centre of
    // (640, 360) is the origin of the distances tested below.
    void SetUp() override
    {
        SpritePaintTest::SetUp();
        loadSprite(pickupSprite(), "data/2d/lv_common/bonus.bsprite");
        ASSERT_TRUE(Manager.Init());
        Level.Centre = vuz::core::vector2df(640.0f, 360.0f);
    }

    void TearDown() override
    {
        Manager.Release();
        SpritePaintTest::TearDown();
    }

    // Whether drawing the pickups drew a sprite: near the screen's edge
    // Graphics would cull the quad itself, but every sprite drawing leaves
    // Graphics' material to be rebuilt.
    bool drawsAnything()
    {
        // Starts from 0 so that a nonzero mode afterwards can only come from this Draw.
        Gfx->mMaterialMode = 0;
        Manager.Draw();
        return Gfx->mMaterialMode != 0;
    }

    test::FakeLevel Level;
    BonusManager Manager;
};

TEST_F(PickupDrawing, EachKindIsDrawnWithItsOwnAnimationAtItsAnchor)
{
    for (int kind = 0; kind < BonusManager::KIND_COUNT; ++kind) {
        SCOPED_TRACE(kind);
        const int width = barWidth(BonusManager::m_anims[kind]);
        // The collision box relative to the anchor equals the bar itself, so drawing and
        // collecting agree on where a pickup is.
        EXPECT_EQ(BonusManager::m_colBox[kind], rect<int>(0, -10, width, 0));
        Manager.Add(stBonus{kind, 300, 400, 1});
        // With the anchor at (300, 400) the bar runs from x 300 to 300 plus its width and from y
        // 390 to 400. Each kind is deleted again, so exactly one quad is due per round.
        const std::vector<test::PaintedQuad> quads = quadsOf([this] { Manager.Draw(); });
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_FLOAT_EQ(quads[0].left(), 300.0f);
        EXPECT_FLOAT_EQ(quads[0].right(), 300.0f + static_cast<float>(width));
        EXPECT_FLOAT_EQ(quads[0].top(), 390.0f);
        EXPECT_FLOAT_EQ(quads[0].bottom(), 400.0f);
        Manager.Del(0);
    }
    // The static list first, then the dynamic one.
    Manager.AddDynamicBonus(stBonus{EBONUS_TYPE_LIFE, 500, 300, 1});
    // The static star is added after the dynamic life and still painted first, so the order comes
    // from the lists and not from the time of adding.
    Manager.Add(stBonus{EBONUS_TYPE_STAR, 100, 200, 1});
    const std::vector<test::PaintedQuad> quads = quadsOf([this] { Manager.Draw(); });
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].left(), 100.0f);
    EXPECT_FLOAT_EQ(quads[1].left(), 500.0f);
}

TEST_F(PickupDrawing, OnlyAvailablePickupsOfAKnownKindWithinReachAreDrawn)
{
    // The reach is 1580 px sideways and 1020 px up or down from the centre, both included: 640 +
    // 1580 = 2220, 640 - 1580 = -940, 360 + 1020 = 1380 and 360 - 1020 = -660. Both lists are held
    // to the same limits.
    const struct
    {
        const char* name;
        stBonus bonus;
        bool dynamic;
        bool drawn;
    } cases[] = {
        {"1580 px right", {EBONUS_TYPE_LIFE, 2220, 360, 1}, false, true},
        {"1581 px right", {EBONUS_TYPE_LIFE, 2221, 360, 1}, false, false},
        {"1580 px left", {EBONUS_TYPE_LIFE, -940, 360, 1}, true, true},
        {"1581 px left", {EBONUS_TYPE_LIFE, -941, 360, 1}, true, false},
        {"1020 px below", {EBONUS_TYPE_ION, 640, 1380, 1}, false, true},
        {"1021 px below", {EBONUS_TYPE_ION, 640, 1381, 1}, false, false},
        {"1020 px above", {EBONUS_TYPE_ION, 640, -660, 1}, true, true},
        {"1021 px above", {EBONUS_TYPE_ION, 640, -661, 1}, true, false},
        {"taken", {EBONUS_TYPE_ION, 640, 360, 0}, false, false},
        {"a kind past the sprites", {9, 640, 360, 1}, false, false},
        {"a negative kind", {-1, 640, 360, 1}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dynamic)
            Manager.AddDynamicBonus(c.bonus);
        else
            Manager.Add(c.bonus);
        EXPECT_EQ(drawsAnything(), c.drawn);
        // Only one of the lists has a record; deleting index 0 from the empty one does nothing.
        Manager.Del(0);
        Manager.DelDynamicBonus(0);
    }
    IActorLevel::SetCurrent(nullptr);
    Manager.Add(stBonus{EBONUS_TYPE_LIFE, 640, 360, 1});
    EXPECT_FALSE(drawsAnything()) << "no level, no camera";
    IActorLevel::SetCurrent(&Level);
}

TEST_F(PickupDrawing, ASpriteThatIsMissingOrLacksAKindsAnimationFailsTheManager)
{
    const char* const file = "data/2d/lv_common/bonus.bsprite";
    // The shortened sprite comes first because the second round deletes the file for good.
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "the camera root's animation 13 lacking");
        // Drops the loaded sprite so that Init has to go back to the file.
        ASpriteManager::GetSingleton()->RemoveASprite(file);
        if (missing) {
            ASSERT_EQ(std::remove(Dir.path(file).c_str()), 0);
        } else {
            contentgen::SpriteData shorter = pickupSprite();
            // Leaves animations 0 to 11. One kind without its animation is enough to fail Init,
            // and a failed manager then draws nothing, not even a life.
            shorter.Anims.resize(12);
            loadSprite(shorter, file);
        }
        BonusManager other;
        EXPECT_FALSE(other.Init());
        other.Add(stBonus{EBONUS_TYPE_LIFE, 640, 360, 1});
        Gfx->mMaterialMode = 0;
        other.Draw();
        EXPECT_EQ(Gfx->mMaterialMode, 0) << "nothing to draw with";
    }
}

} // namespace
