// The sprite painter: where modules land under the transform flags, which
// texture corner shows at which screen corner, how render effects colour and
// scale the quads, texture selection, culling, and the rectangle, position
// and timing queries built on the same placement.

#include "SpritePaintFixtures.h"

#include "common/draw2d/RenderFX.h"
#include "core/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using test::PaintedQuad;
using test::SpritePaintTest;
using vuz::core::rect;

namespace {

enum Corner
{
    TL,
    TR,
    BR,
    BL
};

// Texture corners: 0 (uMin, vMin), 1 (uMax, vMin), 2 (uMax, vMax), 3 (uMin, vMax);
// for each flag value, the one shown at the top-left, top-right,
// bottom-right and bottom-left of the screen.
const int TEXTURE_CORNER_AT[8][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1},
                                     {3, 0, 1, 2}, {2, 1, 0, 3}, {0, 3, 2, 1}, {1, 2, 3, 0}};

const float U_MIN = 0.125f, V_MIN = 0.25f, U_MAX = 0.375f, V_MAX = 0.75f;

// A transform flag value as a 2 x 2 matrix on (x, y), y down: mirror x,
// mirror y, then a quarter turn clockwise, (x, y) -> (-y, x).
struct Matrix
{
    int a, b, c, d; // x' = a x + b y, y' = c x + d y

    bool operator==(const Matrix& o) const { return a == o.a && b == o.b && c == o.c && d == o.d; }
    Matrix operator*(const Matrix& o) const
    {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
    }
};

Matrix matrixOf(int flags)
{
    Matrix m{1, 0, 0, 1};
    if (flags & 1)
        m = Matrix{-1, 0, 0, 1} * m;
    if (flags & 2)
        m = Matrix{1, 0, 0, -1} * m;
    if (flags & 4)
        m = Matrix{0, -1, 1, 0} * m;
    return m;
}

// The rectangle covered by a rectangle's corners after the flags' transform.
rect<float> transformed(const rect<float>& r, int flags)
{
    const Matrix m = matrixOf(flags);
    const float xs[2] = {r.UpperLeftCorner.X, r.LowerRightCorner.X};
    const float ys[2] = {r.UpperLeftCorner.Y, r.LowerRightCorner.Y};
    rect<float> out(1e9f, 1e9f, -1e9f, -1e9f);
    for (float x : xs)
        for (float y : ys) {
            const float tx = m.a * x + m.b * y, ty = m.c * x + m.d * y;
            out.UpperLeftCorner.X = std::min(out.UpperLeftCorner.X, tx);
            out.UpperLeftCorner.Y = std::min(out.UpperLeftCorner.Y, ty);
            out.LowerRightCorner.X = std::max(out.LowerRightCorner.X, tx);
            out.LowerRightCorner.Y = std::max(out.LowerRightCorner.Y, ty);
        }
    return out;
}

contentgen::SpriteFModule item(std::uint16_t index, std::int16_t x, std::int16_t y, std::uint8_t flags)
{
    contentgen::SpriteFModule fm;
    fm.Index = index;
    fm.X = x;
    fm.Y = y;
    fm.Flags = flags;
    return fm;
}

contentgen::SpriteAFrame step(std::uint16_t frame, std::uint16_t time, std::int16_t x = 0, std::int16_t y = 0,
                              std::int32_t flags = 0)
{
    return contentgen::SpriteAFrame{frame, time, x, y, flags};
}

enum Frames
{
    // Module 0 (10 x 20) at (5, 0) with its own flags 0, 1, 4 and 5.
    ITEM_PLAIN,
    ITEM_MIRRORED,
    ITEM_TURNED,
    ITEM_MIRRORED_TURNED,
    // Frame CHILD_TARGET placed as a turned child.
    TURNED_CHILD,
    // Module 0 at the origin.
    CHILD_TARGET,
    // Module 0 at the origin, then module 1 at (20, 0).
    TWO_ITEMS,
    PAINTER_FRAME_COUNT
};

enum PainterAnims
{
    // Frame CHILD_TARGET for 2 ticks at (3, -4), then TWO_ITEMS for 3 ticks
    // mirrored and turned.
    WALK,
    // A first step of no time.
    HELD_FIRST,
    ONCE,
    // Frame ITEM_PLAIN at (10, 20), mirrored.
    PLACED
};

// Two images of 64 x 64; module 0 of 10 x 20 units from image 0, module 1
// of 4 x 4 from image 1; one unit is one design pixel.
contentgen::SpriteData painterSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"a.png", 64, 64}, {"b.png", 64, 64}};
    contentgen::SpriteModule m0 = test::spriteModule(0, 10, 20);
    m0.UMin = U_MIN, m0.VMin = V_MIN, m0.UMax = U_MAX, m0.VMax = V_MAX;
    contentgen::SpriteModule m1 = test::spriteModule(1, 4, 4);
    m1.UMin = 0.5f, m1.VMin = 0.5f, m1.UMax = 0.75f, m1.VMax = 0.75f;
    s.Modules = {m0, m1};
    s.Frames.resize(PAINTER_FRAME_COUNT);
    const std::uint8_t ownFlags[4] = {0, 1, 4, 5};
    for (int f = ITEM_PLAIN; f <= ITEM_MIRRORED_TURNED; ++f)
        s.Frames[f].FModules = {item(0, 5, 0, ownFlags[f])};
    s.Frames[ITEM_PLAIN].Rects = {{-1, -2, 3, 4}};
    s.Frames[TURNED_CHILD].FModules = {item(CHILD_TARGET, 0, 0, 0x14)};
    s.Frames[CHILD_TARGET].FModules = {item(0, 0, 0, 0)};
    s.Frames[TWO_ITEMS].FModules = {item(0, 0, 0, 0), item(1, 20, 0, 0)};
    for (int f = 0; f < PAINTER_FRAME_COUNT; ++f)
        contentgen::fitFrameBox(s, f);
    s.Anims.resize(4);
    s.Anims[WALK].AFrames = {step(CHILD_TARGET, 2, 3, -4), step(TWO_ITEMS, 3, 0, 0, 5)};
    s.Anims[HELD_FIRST].AFrames = {step(CHILD_TARGET, 0), step(CHILD_TARGET, 1)};
    s.Anims[ONCE].AFrames = {step(CHILD_TARGET, 1)};
    s.Anims[PLACED].AFrames = {step(ITEM_PLAIN, 1, 10, 20, 1)};
    return s;
}

Corner cornerOf(const PaintedQuad& quad, int k)
{
    const bool left = quad.v[k].Pos.X == quad.left();
    const bool top = quad.v[k].Pos.Y == quad.top();
    return top ? (left ? TL : TR) : (left ? BL : BR);
}

void expectTextureCorners(const PaintedQuad& quad, int flags)
{
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "vertex " << k);
        EXPECT_EQ(quad.v[k].TCoords.X, (k == 0 || k == 3) ? U_MIN : U_MAX);
        EXPECT_EQ(quad.v[k].TCoords.Y, k < 2 ? V_MIN : V_MAX);
        EXPECT_EQ(TEXTURE_CORNER_AT[flags][cornerOf(quad, k)], k) << "at screen corner " << cornerOf(quad, k);
    }
}

void expectBounds(const PaintedQuad& quad, float left, float top, float right, float bottom)
{
    EXPECT_FLOAT_EQ(quad.left(), left);
    EXPECT_FLOAT_EQ(quad.top(), top);
    EXPECT_FLOAT_EQ(quad.right(), right);
    EXPECT_FLOAT_EQ(quad.bottom(), bottom);
}

} // namespace

TEST_F(SpritePaintTest, EachFlagValuePutsTheModulesTextureCornersOnItsOwnScreenCorners)
{
    auto sprite = loadSprite(painterSprite());
    for (int flags = 0; flags < 8; ++flags) {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        const auto quads = quadsOf([&] { sprite->PaintModule(0, 100, 50, flags); });
        ASSERT_EQ(quads.size(), 1u);
        // 10 x 20 units at (100, 50); a quarter turn makes it 20 x 10.
        if (flags & 4)
            expectBounds(quads[0], 100, 50, 120, 60);
        else
            expectBounds(quads[0], 100, 50, 110, 70);
        expectTextureCorners(quads[0], flags);
        for (const auto& v : quads[0].v) {
            EXPECT_EQ(v.Pos.Z, 0.0f);
            EXPECT_EQ(v.Normal, vuz::core::vector3df(0, 0, -1));
            EXPECT_EQ(v.Color, vuz::video::SColor(0xFFFFFFFFu));
        }
    }
}

TEST(SpriteFlags, AComposedFlagValueIsTheItemsTransformFollowedByTheCallers)
{
    for (int own = 0; own < 16; ++own)
        for (int caller = 0; caller < 8; ++caller) {
            const int composed = ASprite::ComposeFlags(own, caller);
            EXPECT_EQ(matrixOf(composed & 7), matrixOf(caller) * matrixOf(own)) << own << " under " << caller;
            // 0x08 means nothing to drawing but travels along.
            EXPECT_EQ(composed & 8, own & 8) << own << " under " << caller;
        }
    EXPECT_EQ(ASprite::ComposeFlags(0x04, 0x01), 0x06);
}

TEST_F(SpritePaintTest, ATurnedChildFrameUnderAMirrorIsPaintedWithFlagsSix)
{
    auto sprite = loadSprite(painterSprite());
    const auto quads = quadsOf([&] { sprite->PaintFrame(TURNED_CHILD, 100, 50, 0x01); });
    ASSERT_EQ(quads.size(), 1u);
    // Turned, the module spans x -20..0; mirrored, 0..20 again.
    expectBounds(quads[0], 100, 50, 120, 60);
    expectTextureCorners(quads[0], 0x06);
}

TEST_F(SpritePaintTest, MirroredAndTurnedItemsCoverTheirFootprintTransformedAboutTheFrameOrigin)
{
    auto sprite = loadSprite(painterSprite());
    for (int frame = ITEM_PLAIN; frame <= ITEM_MIRRORED_TURNED; ++frame) {
        const bool ownTurn = frame >= ITEM_TURNED;
        // The item's module at its offset (5, 0), turned in place by its own flags.
        const rect<float> footprint(5, 0, ownTurn ? 25 : 15, ownTurn ? 10 : 20);
        for (int flags = 0; flags < 8; ++flags) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", flags " << flags);
            const auto quads = quadsOf([&] { sprite->PaintFrame(frame, 100, 50, flags); });
            ASSERT_EQ(quads.size(), 1u);
            const rect<float> expected = transformed(footprint, flags);
            expectBounds(quads[0], 100 + expected.UpperLeftCorner.X, 50 + expected.UpperLeftCorner.Y,
                         100 + expected.LowerRightCorner.X, 50 + expected.LowerRightCorner.Y);
        }
    }
    // The mirror image of a 10-wide module 5 right of the origin starts 15 left of it.
    const auto mirrored = quadsOf([&] { sprite->PaintFrame(ITEM_PLAIN, 100, 50, 0x01); });
    ASSERT_EQ(mirrored.size(), 1u);
    EXPECT_EQ(mirrored[0].left(), 85.0f);
}

TEST_F(SpritePaintTest, FramesPaintTheirItemsInOrderAndStepsAtTheirOffsets)
{
    auto sprite = loadSprite(painterSprite());
    auto quads = quadsOf([&] { sprite->PaintFrame(TWO_ITEMS, 100, 50, 0); });
    ASSERT_EQ(quads.size(), 2u);
    expectBounds(quads[0], 100, 50, 110, 70);
    expectBounds(quads[1], 120, 50, 124, 54);

    quads = quadsOf([&] { sprite->PaintAFrame(WALK, 0, 100, 50, 0); });
    ASSERT_EQ(quads.size(), 1u);
    expectBounds(quads[0], 103, 46, 113, 66);
    // The step's offset follows the caller's mirror.
    quads = quadsOf([&] { sprite->PaintAFrame(WALK, 0, 100, 50, 0x01); });
    ASSERT_EQ(quads.size(), 1u);
    expectBounds(quads[0], 87, 46, 97, 66);

    // Step 1 is mirrored and turned: module 0 ends up left of and above the origin.
    quads = quadsOf([&] { sprite->PaintAFrame(WALK, 1, 100, 50, 0); });
    ASSERT_EQ(quads.size(), 2u);
    expectBounds(quads[0], 80, 40, 100, 50);
    expectTextureCorners(quads[0], 5);
}

TEST_F(SpritePaintTest, RenderEffectsColourFadeScaleAndPlaceTheQuad)
{
    auto sprite = loadSprite(painterSprite());
    RenderFX fx;
    // Words with alpha in the top byte, then red, green, blue.
    fx.SetColors(0x80FF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x40FFFFFFu);
    fx.m_depth = 7.0f;
    auto quads = quadsOf([&] { sprite->PaintModule(0, 100, 50, 0x01, nullptr, nullptr, &fx); });
    ASSERT_EQ(quads.size(), 1u);
    // SColor takes alpha, red, green, blue.
    const vuz::video::SColor expected[4] = {vuz::video::SColor(0x80, 255, 0, 0), vuz::video::SColor(255, 0, 255, 0),
                                            vuz::video::SColor(255, 0, 0, 255), vuz::video::SColor(0x40, 255, 255, 255)};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(quads[0].v[k].Color, expected[k]) << "vertex " << k;
        EXPECT_EQ(quads[0].v[k].Pos.Z, 7.0f);
    }
    // The colours belong to the texture corners: mirrored, corner 0's is on the right.
    EXPECT_EQ(cornerOf(quads[0], 0), TR);

    // Below full alpha the whole-draw alpha replaces each corner's own.
    fx.m_alpha = 0.5f;
    quads = quadsOf([&] { sprite->PaintModule(0, 100, 50, 0, nullptr, nullptr, &fx); });
    ASSERT_EQ(quads.size(), 1u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(quads[0].v[k].Color.getAlpha(), 127u) << "vertex " << k;
        EXPECT_EQ(quads[0].v[k].Color.getRed(), expected[k].getRed()) << "vertex " << k;
    }

    fx.m_alpha = 1.0f;
    fx.SetScale(2.0f, 0.5f);
    quads = quadsOf([&] { sprite->PaintFrame(ITEM_PLAIN, 100, 50, 0, nullptr, nullptr, &fx); });
    ASSERT_EQ(quads.size(), 1u);
    // Offset (5, 0) and size 10 x 20, both scaled.
    expectBounds(quads[0], 110, 50, 130, 60);
}

TEST_F(SpritePaintTest, SizesTakeTheEffectScaleInFixedPointTimesTheDefaultAndPositionsInFloat)
{
    contentgen::SpriteData data = painterSprite();
    // Drawn for 640 x 360: two design pixels to a unit.
    data.Modules[0].Desc = u"DIM_640_360";
    auto sprite = loadSprite(data);
    sprite->SetDefaultScale(1.1f, 1.1f);
    RenderFX fx;
    fx.SetScale(0.33f, 0.33f);
    const auto quads = quadsOf([&] { sprite->PaintFrame(ITEM_PLAIN, 100, 50, 0, nullptr, nullptr, &fx); });
    ASSERT_EQ(quads.size(), 1u);

    // 0.33 is 21626 / 65536; times 1.1 in fixed point, truncated: 23788.
    const float sizeScale = 23788.0f / 65536.0f * 2.0f;
    const float positionScale = 2.0f * 1.1f * (21626.0f / 65536.0f);
    EXPECT_FLOAT_EQ(quads[0].left(), 100 + 5 * positionScale);
    EXPECT_FLOAT_EQ(quads[0].right() - quads[0].left(), 10 * sizeScale);
    EXPECT_FLOAT_EQ(quads[0].bottom() - quads[0].top(), 20 * sizeScale);
    EXPECT_NE(10 * sizeScale, 10 * positionScale) << "the case must tell the two apart";
}

TEST_F(SpritePaintTest, OffScreenModulesAreSkippedAndRotatedOnesAreJudgedWhereTheyLand)
{
    auto sprite = loadSprite(painterSprite());
    // Left of the design screen.
    EXPECT_TRUE(quadsOf([&] { sprite->PaintModule(0, -100, 300, 0); }).empty());
    EXPECT_EQ(quadsOf([&] { sprite->PaintModule(0, -5, 300, 0); }).size(), 1u) << "partly on the screen";

    // Half a turn about (0, 310) brings it onto the screen.
    RenderFX fx;
    fx.SetRotate(vuz::core::quaternion(0.0f, 0.0f, 1.0f, 0.0f));
    fx.m_pivotX = 0.0f;
    fx.m_pivotY = 310.0f;
    auto quads = quadsOf([&] { sprite->PaintModule(0, -100, 300, 0, nullptr, nullptr, &fx); });
    ASSERT_EQ(quads.size(), 1u);
    expectBounds(quads[0], 90, 300, 100, 320);
    // Turned half round, texture corner 0 is now at the bottom right.
    EXPECT_EQ(cornerOf(quads[0], 0), BR);

    // And an on-screen module turned off it is skipped.
    fx.m_pivotX = 5.0f;
    EXPECT_TRUE(quadsOf([&] { sprite->PaintModule(0, 20, 300, 0, nullptr, nullptr, &fx); }).empty());
}

TEST_F(SpritePaintTest, ModulesAreTexturedByTheSpritesTextureChoice)
{
    auto sprite = loadSprite(painterSprite());
    vuz::video::ITexture* a = addTexture("a.png");
    vuz::video::ITexture* b = addTexture("b.png");
    vuz::video::ITexture* forced = addTexture("forced.png");
    ASSERT_TRUE(sprite->MapTex(0, "a.png"));
    ASSERT_TRUE(sprite->MapTex(1, "b.png"));

    // The textures of module 0 (image 0) and module 1 (image 1) painted in that order.
    using Textures = std::pair<vuz::video::ITexture*, vuz::video::ITexture*>;
    auto texturesNow = [&] {
        const auto quads = quadsOf([&] { sprite->PaintFrame(TWO_ITEMS, 100, 50, 0); });
        EXPECT_EQ(quads.size(), 2u);
        return quads.size() == 2 ? Textures(quads[0].texture, quads[1].texture) : Textures(nullptr, nullptr);
    };
    EXPECT_EQ(texturesNow(), std::make_pair(a, b)) << "each module its own image's";
    EXPECT_EQ(sprite->GetCurTexPrt(), b);

    ASSERT_TRUE(sprite->SetCurTexIdById(1));
    EXPECT_EQ(texturesNow(), std::make_pair(b, b)) << "slot 1 for every module";
    EXPECT_FALSE(sprite->SetCurTexIdById(2));
    EXPECT_FALSE(sprite->SetCurTexIdById(-1));
    EXPECT_EQ(sprite->GetCurTexId(), 1) << "a refused slot changes nothing";

    ASSERT_TRUE(sprite->SetCurTexIdByName("a.png"));
    EXPECT_EQ(texturesNow(), std::make_pair(a, a));
    EXPECT_FALSE(sprite->SetCurTexIdByName("A.png"));
    EXPECT_EQ(sprite->GetTexIdByName("b.png"), 1);

    ASSERT_TRUE(sprite->SetCurTexForce(forced));
    EXPECT_EQ(texturesNow(), std::make_pair(forced, forced));

    sprite->EnableAutoManage();
    EXPECT_EQ(texturesNow(), std::make_pair(a, b));

    // A choice made right after a module of the same image was painted still
    // takes effect for that image.
    quadsOf([&] { sprite->PaintModule(0, 100, 50, 0); });
    sprite->SetCurTexForce(forced);
    auto quads = quadsOf([&] { sprite->PaintModule(0, 100, 50, 0); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, forced);
    sprite->EnableAutoManage();
    quads = quadsOf([&] { sprite->PaintModule(0, 100, 50, 0); });
    ASSERT_EQ(quads.size(), 1u);
    sprite->SetCurTexIdById(1);
    quads = quadsOf([&] { sprite->PaintModule(1, 100, 50, 0); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, b);

    // Forcing no texture paints without one rather than reading outside the slots.
    sprite->SetCurTexForce(nullptr);
    EXPECT_EQ(texturesNow(), Textures(nullptr, nullptr));
}

TEST_F(SpritePaintTest, TheEndingsRockPullsTextureCoordinatesInByOneTexel)
{
    auto sprite = loadSprite(painterSprite());
    addTexture("a.png", {64, 32});
    ASSERT_TRUE(sprite->MapTex(0, "a.png"));
    gRenderingLevelEndRock = true;
    const auto quads = quadsOf([&] { sprite->PaintModule(0, 100, 50, 0); });
    // Without a texture there is no texel to pull in by.
    const auto untextured = quadsOf([&] { sprite->PaintModule(1, 100, 50, 0); });
    gRenderingLevelEndRock = false;
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].v[0].TCoords.X, U_MIN + 1.0f / 64);
    EXPECT_FLOAT_EQ(quads[0].v[0].TCoords.Y, V_MIN + 1.0f / 32);
    EXPECT_FLOAT_EQ(quads[0].v[2].TCoords.X, U_MAX - 1.0f / 64);
    EXPECT_FLOAT_EQ(quads[0].v[2].TCoords.Y, V_MAX - 1.0f / 32);
    ASSERT_EQ(untextured.size(), 1u);
    EXPECT_EQ(untextured[0].v[0].TCoords.X, 0.5f);
}

TEST_F(SpritePaintTest, ImagelessSpritesAndModulesOfNoAreaPaintNothing)
{
    contentgen::SpriteData imageless = painterSprite();
    imageless.Images.clear();
    imageless.Modules[1].Image = 0;
    auto none = loadSprite(imageless, "none.bsprite");
    EXPECT_TRUE(quadsOf([&] {
                    none->PaintModule(0, 100, 50, 0);
                    none->PaintFrame(TWO_ITEMS, 100, 50, 0);
                    none->PaintAFrame(WALK, 0, 100, 50, 0);
                }).empty());

    test::Bytes bytes = test::spriteBytes(painterSprite());
    // Module 0 with no height.
    test::set16(bytes, test::recordAt(bytes, test::MODULE_OFFSET, 0, ASprite::Module::SIZE) + 26, 0);
    auto flat = loadSprite(bytes, "flat.bsprite");
    const auto quads = quadsOf([&] { flat->PaintFrame(TWO_ITEMS, 100, 50, 0); });
    ASSERT_EQ(quads.size(), 1u) << "only module 1";
    EXPECT_EQ(quads[0].left(), 120.0f);
    EXPECT_DEATH(flat->PaintModule(0, 100, 50, 0), "sizeX >0 && sizeY >0");
}

TEST_F(SpritePaintTest, IndicesOutsideTheirTablesAreFatal)
{
    auto sprite = loadSprite(painterSprite());
    EXPECT_DEATH(sprite->PaintModule(2, 0, 0, 0), "module >= 0 && module < m_data->m_moduleCount");
    EXPECT_DEATH(sprite->PaintFrame(PAINTER_FRAME_COUNT, 0, 0, 0), "frame >= 0 && frame < m_data->m_frameCount");
    EXPECT_DEATH(sprite->PaintFModule(TWO_ITEMS, 2, 0, 0, 0), "curFrame.numFModules > fmod");
    // Step 1 of a one-step animation would be another animation's step.
    EXPECT_DEATH(sprite->PaintAFrame(ONCE, 1, 0, 0, 0), "aframe >= 0 && aframe < numFrames");
    EXPECT_DEATH(sprite->PaintAFrame(4, 0, 0, 0, 0), "anim >= 0 && anim < m_data->m_animCount");
}

TEST(SpriteRects, TransformingARectangleCoversItsCornersTransformed)
{
    for (int flags = 0; flags < 8; ++flags) {
        rect<int> r(1, 2, 3, 4);
        ASprite::TransformRectByFlags(r, flags);
        const rect<float> expected = transformed(rect<float>(1, 2, 3, 4), flags);
        EXPECT_EQ(r, rect<int>(int(expected.UpperLeftCorner.X), int(expected.UpperLeftCorner.Y),
                               int(expected.LowerRightCorner.X), int(expected.LowerRightCorner.Y)))
            << "flags " << flags;
    }
    rect<int> turned(1, 2, 3, 4);
    ASprite::TransformRectByFlags(turned, 0x04);
    EXPECT_EQ(turned, rect<int>(-4, 1, -2, 3));
    // The file's extremes saturate instead of wrapping.
    rect<int> huge(-2147483647 - 1, 0, 0, 1);
    ASprite::TransformRectByFlags(huge, 0x01);
    EXPECT_EQ(huge, rect<int>(0, 0, 2147483647, 1));
}

TEST_F(SpritePaintTest, FrameAndStepRectanglesArePlacedAndTransformed)
{
    auto sprite = loadSprite(painterSprite());
    rect<int> r(9, 9, 9, 9);
    ASSERT_TRUE(sprite->GetFrameRect(r, ITEM_PLAIN, 0, 0x02));
    EXPECT_EQ(r, rect<int>(-1, -4, 3, 2));
    r = rect<int>(9, 9, 9, 9);
    EXPECT_FALSE(sprite->GetFrameRect(r, ITEM_PLAIN, 1, 0));
    EXPECT_FALSE(sprite->GetFrameRect(r, ITEM_PLAIN, -1, 0));
    EXPECT_EQ(r, rect<int>(9, 9, 9, 9)) << "untouched";

    // Under the step's own mirror (-3, -2, 1, 4), moved by (10, 20), then
    // mirrored vertically by the caller.
    ASSERT_TRUE(sprite->GetAnimFrameRect(r, PLACED, 0, 0, 0x02));
    EXPECT_EQ(r, rect<int>(7, -24, 11, -18));
    EXPECT_FALSE(sprite->GetAnimFrameRect(r, WALK, 0, 0, 0)) << "its frame has no rectangle";

    // Module 0 at (5, 0): the box (5, 0, 15, 20).
    EXPECT_EQ(sprite->GetFrameBoundingRect(ITEM_PLAIN, 0x01), rect<int>(-15, 0, -5, 20));
    EXPECT_EQ(sprite->GetAnimFrameBoundingRect(PLACED, 0, 0), rect<int>(-5, 20, 5, 40));

    EXPECT_EQ(sprite->GetFrameRectCount(ITEM_PLAIN), 1);
    EXPECT_EQ(sprite->GetFrameRectCount(PAINTER_FRAME_COUNT), 0);
    EXPECT_EQ(sprite->GetFrameRectCount(-1), 0);
    EXPECT_EQ(sprite->GetAnimFrameRectCount(PLACED, 0), 1);
    EXPECT_EQ(sprite->GetAnimFrameRectCount(PLACED, 1), 0);
    EXPECT_EQ(sprite->GetAnimFrameRectCount(4, 0), 0);

    EXPECT_DEATH(sprite->GetFrameRect(r, PAINTER_FRAME_COUNT, 0, 0), "false");
    EXPECT_DEATH(sprite->GetFrameBoundingRect(-1, 0), "false");
    EXPECT_DEATH(sprite->GetAnimFrameRect(r, ONCE, 1, 0, 0), "false");
    EXPECT_DEATH(sprite->GetAnimFrameBoundingRect(r, 4, 0, 0), "false");
}

TEST_F(SpritePaintTest, StepsAreTimedInTicks)
{
    auto sprite = loadSprite(painterSprite());
    EXPECT_EQ(sprite->GetNumberOfAFrames(WALK), 2);
    EXPECT_EQ(sprite->GetAnimDuration(WALK), 5);
    EXPECT_EQ(sprite->GetAFrameTime(WALK, 1), 3);
    EXPECT_EQ(sprite->GetFrameFromAFrame(WALK, 1), TWO_ITEMS);

    const struct
    {
        int time, step;
        unsigned flags;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 5}, {4, 1, 5}, {5, 1, 5}, {100, 1, 5}};
    for (const auto& c : cases) {
        unsigned flags = 99;
        EXPECT_EQ(sprite->GetAFrame(WALK, c.time, flags), c.step) << "at tick " << c.time;
        EXPECT_EQ(flags, c.flags) << "at tick " << c.time;
    }
    EXPECT_DEATH(sprite->GetAFrameTime(ONCE, 1), "aframe >= 0 && aframe < numFrames");
}

TEST_F(SpritePaintTest, ModulePositionQueriesGiveWherePaintingPutsTheModule)
{
    auto sprite = loadSprite(painterSprite());
    RenderFX fx;
    fx.SetScale(1.5f, 1.5f);
    for (int frame = ITEM_PLAIN; frame <= ITEM_MIRRORED_TURNED; ++frame)
        for (int flags = 0; flags < 8; ++flags) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", flags " << flags);
            const auto quads = quadsOf([&] { sprite->PaintFModule(frame, 0, 100, 50, flags, nullptr, nullptr, &fx); });
            ASSERT_EQ(quads.size(), 1u);
            int x = 0, y = 0;
            sprite->GetModulePosInFrame(x, y, frame, 0, 100, 50, flags, &fx);
            EXPECT_EQ(x, static_cast<int>(quads[0].left()));
            EXPECT_EQ(y, static_cast<int>(quads[0].top()));
        }
    for (int flags = 0; flags < 8; ++flags) {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        const auto quads = quadsOf([&] { sprite->PaintAFrame(WALK, 1, 100, 50, flags); });
        ASSERT_EQ(quads.size(), 2u);
        int x = 0, y = 0;
        sprite->GetModulePosInAFrame(x, y, WALK, 1, 1, 100, 50, flags, nullptr);
        EXPECT_EQ(x, static_cast<int>(quads[1].left()));
        EXPECT_EQ(y, static_cast<int>(quads[1].top()));
    }
    int x = 0, y = 0;
    EXPECT_DEATH(sprite->GetModulePosInFrame(x, y, TWO_ITEMS, 2, 0, 0, 0, nullptr), "curFrame.numFModules > fmod");
}

TEST_F(SpritePaintTest, ChangingAnItemsModuleChangesTheDrawingOfEveryHolder)
{
    auto sprite = loadSprite(painterSprite());
    auto holder = ASpriteManager::GetSingleton()->GetASprite("s.bsprite");
    ASSERT_EQ(holder, sprite);
    EXPECT_EQ(sprite->GetModuleIndexInFrame(CHILD_TARGET, 0), 0);
    EXPECT_EQ(sprite->ChangeModuleInFrame(CHILD_TARGET, 0, 1), 0);
    EXPECT_EQ(holder->GetModuleIndexInFrame(CHILD_TARGET, 0), 1);
    const auto quads = quadsOf([&] { holder->PaintFrame(CHILD_TARGET, 100, 50, 0); });
    ASSERT_EQ(quads.size(), 1u);
    expectBounds(quads[0], 100, 50, 104, 54);

    EXPECT_DEATH(sprite->ChangeModuleInFrame(CHILD_TARGET, 0, 2), "newModuleIndex < m_data->m_moduleCount");
    EXPECT_DEATH(sprite->ChangeModuleInFrame(CHILD_TARGET, 1, 0), "curFrame.numFModules > fmod");
    // A child frame's index names a frame, not a module.
    EXPECT_DEATH(sprite->ChangeModuleInFrame(TURNED_CHILD, 0, 0), "FLAG_CHILD_FRAME");
}

TEST_F(SpritePaintTest, SizeAndCountQueriesReadTheRecords)
{
    auto sprite = loadSprite(painterSprite());
    EXPECT_EQ(sprite->GetImageWidth(1), 64);
    EXPECT_EQ(sprite->GetImageHeight(0), 64);
    EXPECT_EQ(sprite->GetModuleWidth(0), 10);
    EXPECT_EQ(sprite->GetModuleHeight(0), 20);
    int w = 0, h = 0;
    sprite->GetModuleRect(1, w, h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(sprite->GetNumberOfFModules(TWO_ITEMS), 2);
    EXPECT_EQ(ASprite::GetTransformFromFlags(7), 0);
}
