/*
 * Checks which drivers InitVideoDriver accepts, which renderers it adds to them, and what those
 * renderers do to GL state and pixels. The first two tests need no GL: they use null drivers that
 * can claim any driver type. The rest run on a fixture whose SetUp calls InitVideoDriver, so each
 * starts with the game's renderers registered. They then either draw a quad and read its centre
 * pixel, apply a material and query GL, or call a renderer directly and count GL calls. Expected
 * values are worked out from texture bytes, vertex alpha and the material's constant alpha.
 */
#include "nodes/BCCOpenGLMaterialRenderer.h"
#include "nodes/TVQMaterials.h"

#include "engine/video/GLDriverFixture.h"
#include "engine/video/GLPixels.h"
#include "engine/video/GLTestTexture.h"
#include "engine/video/QuadMeshBuffer.h"

#include "video/CNullDriver.h"
#include "video/SMaterial.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <typeinfo>
#include <vector>

using namespace vuz;

namespace {

// Also fixes where drawQuad samples: half of each side, so pixel (160, 240).
const core::dimension2d<s32> SCREEN(320, 480);

// A null driver that reports whichever driver type it is told.
class TypedDriver : public video::CNullDriver
{
public:
    // Type is set only after the base constructor has run, and virtual calls made during that
    // constructor don't reach the override below. The claimed type therefore can't influence what
    // the base registers; it matters only to later callers such as InitVideoDriver.
    explicit TypedDriver(s32 type) : CNullDriver(nullptr, SCREEN), Type(type) {}
    video::E_DRIVER_TYPE getDriverType() const override { return static_cast<video::E_DRIVER_TYPE>(Type); }

    s32 Type;
};

// The GL ES 1 driver reporting another GL type.
class TypedGLDriver : public video::COpenGLESDriver
{
public:
    // Unlike TypedDriver this is a real GL driver underneath, so InitVideoDriver accepts it under
    // types 11 and 12, which it refuses from a null driver. Construction alone isn't enough:
    // initDriver has to succeed before renderers are added.
    explicit TypedGLDriver(s32 type) : COpenGLESDriver(SCREEN, 0, false, nullptr, false), Type(type) {}
    video::E_DRIVER_TYPE getDriverType() const override { return static_cast<video::E_DRIVER_TYPE>(Type); }

    s32 Type;
};

} // namespace

TEST(InitVideoDriver, AMissingDriverFailsAndOtherTypesGetNoRenderers)
{
    EXPECT_FALSE(InitVideoDriver(nullptr));
    video::IVideoDriver* null = video::createNullDriver(nullptr, SCREEN);
    EXPECT_TRUE(InitVideoDriver(null));
    // This is the built-in set alone, indices 0 to 26. The same call on a GL driver ends at 31,
    // the four extra being the game's.
    EXPECT_EQ(null->getMaterialRendererCount(), 27u);
    null->drop();
    for (s32 type : {0, 8, 9, 24}) {
        SCOPED_TRACE(::testing::Message() << "type " << type);
        TypedDriver* driver = new TypedDriver(type);
        // Counted before the call rather than hard-coded, so the check is purely that
        // InitVideoDriver adds nothing for these types, while still returning true.
        const u32 before = driver->getMaterialRendererCount();
        EXPECT_TRUE(InitVideoDriver(driver));
        EXPECT_EQ(driver->getMaterialRendererCount(), before);
        // One reference means InitVideoDriver kept none of its own, so the drop below destroys the
        // driver.
        EXPECT_EQ(driver->getReferenceCount(), 1);
        driver->drop();
    }
}

TEST(InitVideoDriver, ADriverOnlyClaimingAGLTypeIsRefused)
{
    // The renderers would reach GL through a driver that has no GL state.
    for (s32 type : {10, 11, 12}) {
        SCOPED_TRACE(::testing::Message() << "type " << type);
        TypedDriver* driver = new TypedDriver(type);
        const u32 before = driver->getMaterialRendererCount();
        EXPECT_FALSE(InitVideoDriver(driver));
        // A refusal must leave the driver as it was, with no renderer registered before the
        // failure is reported.
        EXPECT_EQ(driver->getMaterialRendererCount(), before);
        driver->drop();
    }
}

namespace {

using test::GLTestTexture;
using test::Pixel;
using test::readPixel;
using video::SColor;
using video::SMaterial;

// The GL ES 1 driver with the game's renderers, drawing clip-space quads.
class GameRenderers : public test::GLDriverTest
{
protected:
    void SetUp() override
    {
        test::GLDriverTest::SetUp();
        // A skip or fatal assertion inside the base SetUp returns only from that function, so
        // control can arrive here with no driver.
        if (!Driver)
            return;
        ASSERT_TRUE(InitVideoDriver(Driver));
        // With all three transforms at identity, vertex positions are already clip coordinates,
        // which is what clipSpaceQuad supplies.
        const core::matrix4 identity;
        Driver->setTransform(video::ETS_WORLD, identity);
        Driver->setTransform(video::ETS_VIEW, identity);
        Driver->setTransform(video::ETS_PROJECTION, identity);
    }

    // Textures holds raw pointers, each with one reference owed. They are given back before the
    // base teardown, so any GL objects behind them can go while the fixture's driver is still up.
    void TearDown() override
    {
        for (GLTestTexture* texture : Textures)
            texture->drop();
        test::GLDriverTest::TearDown();
    }

    // Bytes red first; dropped with the fixture.
    video::ITexture* solidTexture(u32 rgba)
    {
        // The fixture keeps the reference; callers borrow the pointer and must not drop it.
        Textures.push_back(GLTestTexture::solid(rgba));
        return Textures.back();
    }

    // Lighting, depth test and culling are off, so neither winding, depth nor lights can change a
    // pixel: only textures, vertex colour, constant alpha and the chosen renderer count. The type
    // is a plain s32 so that the game's types and the built-in ones can both be passed.
    static SMaterial material(s32 type, video::ITexture* texture = nullptr, f32 constantAlpha = 1.0f)
    {
        SMaterial m;
        m.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(type));
        m.setFlag(video::EMF_LIGHTING, false);
        m.setFlag(video::EMF_ZBUFFER, false);
        m.setFlag(video::EMF_BACK_FACE_CULLING, false);
        m.setTexture(0, texture);
        m.setConstantAlpha(constantAlpha);
        return m;
    }

    // Makes the material current as before a draw.
    void apply(const SMaterial& m)
    {
        Driver->setMaterial(m);
        Driver->setRenderStates3DMode();
    }

    // The quad over a transparent black frame; the pixel at its centre.
    Pixel drawQuad(const SMaterial& m, SColor vertexColour)
    {
        // Alpha is cleared to 0 as well as colour. Source-alpha blending over this gives source
        // times alpha, but a GL_DST_ALPHA source factor would be 0 in a target with alpha bits, so
        // the shoot renderers are tested through their GL state instead of through pixels.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Driver->setMaterial(m);
        const std::vector<video::S3DVertex> v = test::clipSpaceQuad(vertexColour);
        Driver->drawVertexPrimitiveList(v.data(), test::QUAD_INDICES, 0, 4, 2, video::EVT_STANDARD,
                                        video::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
        return readPixel(SCREEN.Width / 2, SCREEN.Height / 2);
    }

    static void expectNear(const Pixel& p, int r, int g, int b)
    {
        // Two steps of slack absorb rounding in texturing, blending and framebuffer storage. The
        // casts make a failure print a number even if the channel is a character type. Alpha isn't
        // compared.
        EXPECT_LE(std::abs(p.r - r), 2) << int(p.r);
        EXPECT_LE(std::abs(p.g - g), 2) << int(p.g);
        EXPECT_LE(std::abs(p.b - b), 2) << int(p.b);
    }

    // GL_TEXTURE_2D is enabled per unit, so the unit must be made active before asking. Unit 0 is
    // active afterwards, whichever was active before.
    static bool isTexturingOn(GLenum unit)
    {
        glActiveTexture(unit);
        const bool on = glIsEnabled(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        return on;
    }

    static GLfloat getEnvColourAlpha()
    {
        // GL writes four floats for this query, so the array can't be smaller. The answer is for
        // the active unit; callers wanting unit 0 must have it active.
        GLfloat colour[4] = {};
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
        return colour[3];
    }

    std::vector<GLTestTexture*> Textures;
};

TEST_F(GameRenderers, FourRenderersFollowTheBuiltInOnes)
{
    ASSERT_EQ(Driver->getMaterialRendererCount(), 31u);
    struct Entry
    {
        s32 type;
        const char* name;
        const std::type_info& kind;
    };
    const Entry entries[] = {
        {GMT_VERTEX_ALPHA_TRANS, "BC vertex alpha trans", typeid(BCCOpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA)},
        {GMT_FONT, "BC Font", typeid(BCCOpenGLMaterialRenderer_FONT)},
        {GMT_SHOOT, "BC shoot material", typeid(BCCOpenGLMaterialRenderer_SHOOT)},
        {GMT_SUNLIGHT, "BC sunlight material", typeid(BCCOpenGLMaterialRenderer_SHOOT)},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        video::IMaterialRenderer* renderer = Driver->getMaterialRenderer(e.type);
        // Fatal, because typeid on a dereferenced null pointer below would throw. typeid compares
        // the exact dynamic type, so a class derived from the expected one would fail.
        ASSERT_NE(renderer, nullptr);
        EXPECT_STREQ(Driver->getMaterialRendererName(e.type), e.name);
        EXPECT_EQ(typeid(*renderer), e.kind);
        EXPECT_TRUE(renderer->isTransparent());
        EXPECT_EQ(renderer->getVertexAttributeMask(), 0x15u);
        // The driver holds the only reference.
        EXPECT_EQ(renderer->getReferenceCount(), 1);
    }
    // Both types share one class, so the type check above can't tell them apart; this proves they
    // are separate instances. Index 26 then shows that the last built-in renderer kept its slot.
    EXPECT_NE(Driver->getMaterialRenderer(GMT_SHOOT), Driver->getMaterialRenderer(GMT_SUNLIGHT));
    EXPECT_STREQ(Driver->getMaterialRendererName(26), "2d_alpha");
}

TEST_F(GameRenderers, FurtherGLDriverTypesGetThemToo)
{
    for (s32 type : {11, 12}) {
        SCOPED_TRACE(::testing::Message() << "type " << type);
        TypedGLDriver* driver = new TypedGLDriver(type);
        ASSERT_TRUE(driver->initDriver(SCREEN, 0, 32, true, false));
        EXPECT_TRUE(InitVideoDriver(driver));
        EXPECT_EQ(driver->getMaterialRendererCount(), 31u);
        EXPECT_STREQ(driver->getMaterialRendererName(GMT_SUNLIGHT), "BC sunlight material");
        driver->drop();
    }
}

TEST_F(GameRenderers, VertexAlphaQuadsFadeByVertexAlphaOrConstantAlpha)
{
    // Magenta texture at half alpha, white vertices; blended over black, a
    // channel shows 255 x the source alpha.
    video::ITexture* texture = solidTexture(0x80FF00FF);
    const f32 textureAlpha = 128.0f / 255.0f;
    struct Case
    {
        f32 constantAlpha;
        u32 vertexAlpha;
        f32 sourceAlpha;
    };
    // With vertex alpha 64 the source alpha is 128/255 x 64/255, about 0.126, so a channel shows
    // 32. A constant of 2.0 gives the same, since only values below 1.0 take over. At 0.5 both
    // vertex alphas give 64.
    const Case cases[] = {
        {1.0f, 255, textureAlpha},
        {1.0f, 64, textureAlpha * 64.0f / 255.0f},
        {2.0f, 64, textureAlpha * 64.0f / 255.0f},
        // Below 1.0 the constant replaces the vertex alpha, whatever it is.
        {0.5f, 255, textureAlpha * 0.5f},
        {0.5f, 64, textureAlpha * 0.5f},
        {0.0f, 255, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "constant " << c.constantAlpha << " vertex " << c.vertexAlpha);
        const Pixel p = drawQuad(material(GMT_VERTEX_ALPHA_TRANS, texture, c.constantAlpha),
                                 SColor(c.vertexAlpha, 255, 255, 255));
        const int lit = static_cast<int>(255.0f * c.sourceAlpha + 0.5f);
        expectNear(p, lit, 0, lit);
    }
}

TEST_F(GameRenderers, FontAddsItsSecondTextureAndWithoutOneDrawsLikeVertexAlpha)
{
    video::ITexture* glyph = solidTexture(0xFF000080);  // dark red, opaque
    video::ITexture* second = solidTexture(0x80004000); // dark green, half alpha
    const SColor white(255, 255, 255, 255);

    // The font draw is compared with this one and then with fixed values, as two equally black
    // results would satisfy the first comparison alone.
    const Pixel plain = drawQuad(material(GMT_VERTEX_ALPHA_TRANS, glyph), white);
    const Pixel font = drawQuad(material(GMT_FONT, glyph), white);
    EXPECT_EQ(Driver->getCurrentTexture(1), nullptr);
    EXPECT_FALSE(isTexturingOn(GL_TEXTURE1));
    expectNear(font, plain.r, plain.g, plain.b);
    expectNear(font, 128, 0, 0);

    // (glyph + second) in colour, times the second's alpha; then blended over black.
    SMaterial withSecond = material(GMT_FONT, glyph);
    withSecond.setTexture(1, second);
    // The sum is (128, 64, 0); the second texture's alpha of 128/255 halves it to (64, 32, 0).
    expectNear(drawQuad(withSecond, white), 64, 32, 0);
}

TEST_F(GameRenderers, AnEqualMaterialWithoutResetSendsNoCombinerOrBlendState)
{
    video::ITexture* texture = solidTexture(0xFFFFFFFF);
    video::ITexture* other = solidTexture(0xFF000000);
    for (s32 type : {GMT_VERTEX_ALPHA_TRANS, GMT_FONT, GMT_SHOOT, GMT_SUNLIGHT}) {
        SCOPED_TRACE(::testing::Message() << "type " << type);
        video::IMaterialRenderer* renderer = Driver->getMaterialRenderer(type);
        const SMaterial m = material(type, texture, 0.5f);

        // Another texture is bound first, so finding the right one afterwards proves onSetMaterial
        // bound it. The counter is reset after this call to keep its GL traffic out of the result.
        Driver->setTexture(0, other);
        video::glCallCounter().reset();
        renderer->onSetMaterial(m, m, false, Driver);
        EXPECT_EQ(video::glCallCounter().textureEnvironments, 0u);
        EXPECT_EQ(video::glCallCounter().blendStates, 0u);
        // The textures are bound all the same.
        EXPECT_EQ(Driver->getCurrentTexture(0), texture);

        video::glCallCounter().reset();
        renderer->onSetMaterial(m, m, true, Driver);
        EXPECT_GT(video::glCallCounter().textureEnvironments, 0u);
        EXPECT_GT(video::glCallCounter().blendStates, 0u);

        // Any other difference resends, the whole-draw alpha included.
        video::glCallCounter().reset();
        // The two materials differ only in constant alpha, 0.5 against 1.0, and reset is false, so
        // that difference alone must trigger the resend.
        renderer->onSetMaterial(m, material(type, texture, 1.0f), false, Driver);
        EXPECT_GT(video::glCallCounter().textureEnvironments, 0u);
        EXPECT_GT(video::glCallCounter().blendStates, 0u);
    }
}

TEST_F(GameRenderers, BlendingIsSetAndUndoneByEachRenderer)
{
    struct Case
    {
        s32 type;
        GLint source, destination;
    };
    const Case cases[] = {{GMT_VERTEX_ALPHA_TRANS, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                          {GMT_FONT, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                          {GMT_SHOOT, GL_DST_ALPHA, GL_ONE},
                          {GMT_SUNLIGHT, GL_DST_ALPHA, GL_ONE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type);
        apply(material(c.type));
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(getInt(GL_BLEND_SRC), c.source);
        EXPECT_EQ(getInt(GL_BLEND_DST), c.destination);

        // Solid draws no blend; the shoot renderers leave the usual function behind.
        apply(material(video::EMT_SOLID));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(getInt(GL_BLEND_SRC), GL_SRC_ALPHA);
        EXPECT_EQ(getInt(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    }
}

TEST_F(GameRenderers, CombinersOfTheShootAndFontRenderers)
{
    // On unit 0 GL_PREVIOUS yields the primary colour, so this source and the font's
    // GL_PRIMARY_COLOR give the same result; the differing values show which renderer set the
    // combiner.
    apply(material(GMT_SHOOT));
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), GL_COMBINE);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC1_RGB), GL_PREVIOUS);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC1_ALPHA), GL_PREVIOUS);

    apply(material(GMT_FONT));
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC1_RGB), GL_PRIMARY_COLOR);
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_TEXTURE_ENV_MODE), GL_COMBINE);
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_COMBINE_RGB), GL_ADD);
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_SRC1_ALPHA), GL_PREVIOUS);

    // Leaving the font keeps unit 1's combiner; leaving the vertex-alpha
    // renderer puts texture times vertex colour back on unit 0.
    apply(material(GMT_VERTEX_ALPHA_TRANS, nullptr, 0.25f));
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_COMBINE_RGB), GL_ADD);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC1_ALPHA), GL_CONSTANT);
    EXPECT_FLOAT_EQ(getEnvColourAlpha(), 0.25f);
    apply(material(video::EMT_SOLID));
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC1_ALPHA), GL_PRIMARY_COLOR);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC0_RGB), GL_TEXTURE);
}

} // namespace
