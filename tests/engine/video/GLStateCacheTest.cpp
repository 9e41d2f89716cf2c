/*
 * Checks how the OpenGL ES driver tracks state by comparing what it does with what GL reports. The
 * tests hand textures or materials to a driver on a live context, then read GL state back, look at
 * the shared call counter, or look at the counts kept by two renderers registered as material
 * types. A material normally goes in through setMaterial, is applied by a setRenderStates call,
 * and reaches the renderer, which calls back into setBasicRenderStates; some tests call that last
 * step directly. Many tests first push GL into the wrong state with raw gl calls, so that a state
 * that was sent can be told from one that was skipped.
 */
#include "GLESContext.h"
#include "GraphicsRequired.h"
#include "GLTestTexture.h"
#include "TestScreen.h"
#include "TestTexture.h"

#include "video/COpenGLESDriver.h"
#include "video/GLCallCounter.h"
#include "video/IMaterialRenderer.h"
#include "video/IMaterialRendererServices.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace vuz;
using video::GLCallCounter;
using video::SColor;
using video::SMaterial;

using test::SCREEN;

using test::GLTestTexture;

// Records the registry's calls and, like the built-in renderers, sends the
// basic states through the services.
class RecordingRenderer : public video::IMaterialRenderer
{
public:
    explicit RecordingRenderer(bool transparent = false) : Transparent(transparent) {}

    // Both materials and the reset flag go on unchanged, because the driver needs them to decide
    // which states to skip. LastReset keeps the flag of the latest call alone, so a test has to
    // read it before the next application.
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAll,
                       video::IMaterialRendererServices* services) override
    {
        ++Sets;
        LastReset = resetAll;
        services->setBasicRenderStates(material, lastMaterial, resetAll);
    }
    // Counted apart from Sets, because the driver calls this on every render-state call for a
    // registered type, even when the material was not applied again.
    bool onRender(video::IMaterialRendererServices*, video::E_VERTEX_TYPE) override
    {
        ++Renders;
        return true;
    }
    void onUnsetMaterial() override { ++Unsets; }
    bool isTransparent() const override { return Transparent; }
    // This mask is fixed and has no normal bit, yet the vertex mask test expects EVA_NORMAL for
    // lit materials of this type. The driver's result there must therefore come from the material
    // and not simply from this value.
    u32 getVertexAttributeMask() const override
    {
        return video::EVA_POSITION | video::EVA_COLOR0 | video::EVA_TEXCOORD0 | video::EVA_TEXCOORD1;
    }

    bool Transparent;
    int Sets = 0;
    int Renders = 0;
    int Unsets = 0;
    bool LastReset = false;
};

// Lets the tests put the driver back into another render mode.
class StateDriver : public video::COpenGLESDriver
{
public:
    StateDriver() : COpenGLESDriver(SCREEN, 0, false, nullptr, false) {}
    // Writes the field and sends nothing to GL. The next setRenderStates3DMode then finds a mode
    // other than its own and takes the full reset path.
    void setRenderMode(s32 mode) { RenderMode = mode; }
    s32 getRenderMode() const { return RenderMode; }
    u16 getMatrixDirty() const { return MatrixDirty; }
    // Emptied before a call so that bits found afterwards must have been raised by that call.
    void clearMatrixDirty() { MatrixDirty = 0; }
    u32 vertexMaskOf(const SMaterial& material) { return getMaterialVertexMask(material); }
};

bool isEnabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }

// The variable starts at zero because glGetIntegerv leaves it untouched when GL rejects the name.
GLint getInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Reads the texture bound to the active unit, so the caller must have the right unit active first.
GLint getTexParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

bool depthWriteMask()
{
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    return mask == GL_TRUE;
}

// Gives each test a fresh driver with one opaque and one transparent recording renderer, and a
// call counter that starts at zero. The fixture keeps its own reference to both renderers, so
// their counts stay readable for the whole test.
class GLStateCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GL calls need a current context, so this comes before the driver is created and
        // initialised.
        VUZ_REQUIRE_GL_CONTEXT(Context);
        Driver = new StateDriver();
        ASSERT_TRUE(Driver->initDriver(SCREEN, 0, 32, false, false));
        Solid = new RecordingRenderer(false);
        Transparent = new RecordingRenderer(true);
        // The index handed back by the registry doubles as the material type, which is how a test
        // material selects its renderer. It is checked below to be non-negative before use.
        SolidType = static_cast<video::E_MATERIAL_TYPE>(Driver->addMaterialRenderer(Solid, "test_solid"));
        TransparentType =
            static_cast<video::E_MATERIAL_TYPE>(Driver->addMaterialRenderer(Transparent, "test_transparent"));
        ASSERT_GE(SolidType, 0);
        ASSERT_GE(TransparentType, 0);
        // Reset last, so that calls made while the driver starts up do not show in the exact
        // counts the tests expect.
        video::glCallCounter().reset();
    }

    // googletest runs this even when SetUp stopped early, so each pointer may still be null.
    void TearDown() override
    {
        if (Driver)
            Driver->drop();
        if (Solid)
            Solid->drop();
        if (Transparent)
            Transparent->drop();
    }

    SMaterial solidMaterial() const
    {
        SMaterial m;
        m.setMaterialType(SolidType);
        return m;
    }

    GLCallCounter& counter() { return video::glCallCounter(); }

    // A member, so it is destroyed after TearDown has run and the context outlives the driver's
    // last reference.
    test::GLESContext Context{SCREEN.Width, SCREEN.Height};
    StateDriver* Driver = nullptr;
    RecordingRenderer* Solid = nullptr;
    RecordingRenderer* Transparent = nullptr;
    video::E_MATERIAL_TYPE SolidType = video::EMT_SOLID;
    video::E_MATERIAL_TYPE TransparentType = video::EMT_SOLID;
};

TEST_F(GLStateCache, SettingTheSameTextureTwiceBindsOnce)
{
    GLTestTexture texture;
    ASSERT_NE(texture.getOpenGLTextureName(), 0u);

    EXPECT_TRUE(Driver->setTexture(0, &texture));
    EXPECT_TRUE(Driver->setTexture(0, &texture));
    // The second call found the texture already recorded for unit 0, so the count stays at 1. GL's
    // own binding is read as well, since the counter alone would not show which texture was bound.
    EXPECT_EQ(counter().textureBinds, 1u);
    EXPECT_EQ(getInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture.getOpenGLTextureName()));
    EXPECT_TRUE(isEnabled(GL_TEXTURE_2D));

    // Clearing the unit forgets the texture, so it is bound again.
    EXPECT_TRUE(Driver->setTexture(0, nullptr));
    EXPECT_FALSE(isEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(Driver->setTexture(0, &texture));
    EXPECT_EQ(counter().textureBinds, 2u);

    // The other unit has its own record.
    EXPECT_TRUE(Driver->setTexture(1, &texture));
    EXPECT_EQ(counter().textureBinds, 3u);
    // Setting a texture on unit 1 leaves that unit active, and a later test builds on this.
    EXPECT_EQ(getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
}

TEST_F(GLStateCache, UnitsBeyondTheDriversAreRefused)
{
    GLTestTexture texture;
    // The driver has units 0 and 1, so 2 is the first index out of range.
    EXPECT_FALSE(Driver->setTexture(2, &texture));
    // Even clearing is refused out of range: the index is judged before the null texture gets a
    // meaning.
    EXPECT_FALSE(Driver->setTexture(7, nullptr));
    EXPECT_EQ(counter().textureBinds, 0u);
    EXPECT_TRUE(Driver->disableTextures(0));
}

TEST_F(GLStateCache, TexturesOfAnotherDriverTypeAreRefusedAndLeaveTheUnitDisabled)
{
    // The two foreign textures differ in kind: one is a GL test texture that reports another
    // driver type, the other is a plain test texture.
    GLTestTexture common(video::EDT_COMMON_GL);
    test::TestTexture nullTexture("null");
    video::ITexture* foreign[] = {&common, &nullTexture};
    GLTestTexture own;

    for (video::ITexture* texture : foreign) {
        SCOPED_TRACE(texture->getName().c_str());
        // Each round starts from an enabled unit, otherwise the disabling done by the refusal
        // could not be seen.
        ASSERT_TRUE(Driver->setTexture(0, &own));
        ASSERT_TRUE(isEnabled(GL_TEXTURE_2D));
        // Taken after the driver's own texture is set, because that step may bind and only the
        // refused call is to be measured.
        const u32 binds = counter().textureBinds;

        EXPECT_FALSE(Driver->setTexture(0, texture));
        EXPECT_FALSE(isEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(counter().textureBinds, binds);
        // The refusal left nothing recorded: the same call is refused again.
        EXPECT_FALSE(Driver->setTexture(0, texture));
    }
}

TEST_F(GLStateCache, FiltersAndWrapsAreSentOnceAndOnlyWhenChanged)
{
    GLTestTexture texture;
    texture.setMinFilter(video::ETFILTER_LINEAR_MIPMAP_NEAREST);
    texture.setWrapV(video::ETWRAP_CLAMP);

    ASSERT_TRUE(Driver->setTexture(0, &texture));
    // A new texture has all four parameters pending: min filter, mag filter and the two wraps. Mag
    // filter and wrap U were not set here, so the values read back for them are the texture's
    // defaults.
    EXPECT_EQ(counter().texParameters, 4u);
    EXPECT_EQ(texture.Flags & video::ETF_CHANGE_BITS, 0u);
    EXPECT_EQ(getTexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(getTexParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(getTexParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    // ETWRAP_CLAMP and ETWRAP_CLAMP_TO_EDGE both end up as GL_CLAMP_TO_EDGE, as OpenGL ES has no
    // plain clamp mode.
    EXPECT_EQ(getTexParameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);

    ASSERT_TRUE(Driver->setTexture(0, &texture));
    EXPECT_EQ(counter().texParameters, 4u);

    // A changed parameter is sent on the next set even without a new bind.
    texture.setWrapU(video::ETWRAP_CLAMP_TO_EDGE);
    texture.setMagFilter(video::ETFILTER_LINEAR);  // unchanged: not sent
    ASSERT_TRUE(Driver->setTexture(0, &texture));
    // Four from the first set plus one for wrap U. Sending is driven by the texture's change bits
    // and not by the bind, which is why the bind count is still 1.
    EXPECT_EQ(counter().texParameters, 5u);
    EXPECT_EQ(counter().textureBinds, 1u);
    EXPECT_EQ(getTexParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);

    // Codes outside the tables are dropped, not read past them.
    texture.setMinFilter(6);
    texture.setWrapV(5);
    ASSERT_TRUE(Driver->setTexture(0, &texture));
    EXPECT_EQ(counter().texParameters, 5u);
    // The change bits are cleared although nothing was sent, so an unusable code is not tried
    // again on each later set.
    EXPECT_EQ(texture.Flags & video::ETF_CHANGE_BITS, 0u);
    EXPECT_EQ(getTexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(getTexParameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
}

TEST_F(GLStateCache, ChangedParametersReachTheirOwnTextureWhileAnotherUnitIsActive)
{
    GLTestTexture first;
    GLTestTexture second;
    ASSERT_TRUE(Driver->setTexture(0, &first));
    ASSERT_TRUE(Driver->setTexture(1, &second));
    ASSERT_EQ(getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);

    first.setMinFilter(video::ETFILTER_LINEAR);
    // The first texture is still recorded on unit 0, so no bind is needed, but unit 1 is active.
    // The driver has to switch units before it sends the filter, or the value would land on the
    // second texture.
    ASSERT_TRUE(Driver->setTexture(0, &first));

    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(getTexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    glActiveTexture(GL_TEXTURE1);
    // The second texture keeps its default min filter, which shows that the change did not leak to
    // it.
    EXPECT_EQ(getTexParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
}

TEST_F(GLStateCache, DepthWriteFollowsTheTransparencyRule)
{
    struct Case
    {
        bool transparent;
        bool zwrite;
        bool zwriteOnTransparent;
        bool expected;
    };
    // Depth is written when zwrite is on and the material is either opaque or allowed by the
    // option. A transparent material with zwrite on gives false without the option and true with
    // it; with zwrite off the option makes no difference.
    const Case cases[] = {
        {false, true, false, true},  {false, false, false, false}, {true, true, false, false},
        {true, true, true, true},    {true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "transparent " << c.transparent << " zwrite " << c.zwrite
                                          << " option 0x40 " << c.zwriteOnTransparent);
        SMaterial m;
        m.setMaterialType(c.transparent ? TransparentType : SolidType);
        m.setFlag(video::EMF_ZWRITE_ENABLE, c.zwrite);
        Driver->setOption(video::OPTION_ZWRITE_ON_TRANSPARENT, c.zwriteOnTransparent);
        // GL starts from the opposite value, so the check can pass only if the driver really sent
        // the mask.
        glDepthMask(c.expected ? GL_FALSE : GL_TRUE);
        // The mask is sent even when nothing differs.
        Driver->setBasicRenderStates(m, m, false);
        EXPECT_EQ(depthWriteMask(), c.expected);
    }

    // Without a registered renderer the material alone decides.
    SMaterial unregistered;
    // No renderer is registered under 9999, so there is none to ask about transparency. A default
    // material has zwrite on, hence the expected true.
    unregistered.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(9999));
    glDepthMask(GL_FALSE);
    Driver->setBasicRenderStates(unregistered, unregistered, false);
    EXPECT_TRUE(depthWriteMask());
}

TEST_F(GLStateCache, EachBasicStateReachesGL)
{
    // Selects the GL query used to read the state back: glIsEnabled, glGetIntegerv or glGetFloatv.
    enum Kind { ENABLED, INTEGER, FLOAT };
    struct Case
    {
        const char* name;
        std::function<void(SMaterial&)> change;
        GLenum query;
        Kind kind;
        // One float field serves flags, GL enums and sizes alike. The enum values used here are
        // small enough for a float to hold exactly, so casting back to GLint loses nothing.
        GLfloat expected;
    };
    const Case cases[] = {
        {"flat shading", [](SMaterial& m) { m.setFlag(video::EMF_GOURAUD_SHADING, false); }, GL_SHADE_MODEL,
         INTEGER, GL_FLAT},
        {"lighting off", [](SMaterial& m) { m.setFlag(video::EMF_LIGHTING, false); }, GL_LIGHTING, ENABLED, 0},
        {"depth test off", [](SMaterial& m) { m.setFlag(video::EMF_ZBUFFER, false); }, GL_DEPTH_TEST, ENABLED, 0},
        {"depth func less", [](SMaterial& m) { m.setZBufferFunc(video::ECFN_LESS); }, GL_DEPTH_FUNC, INTEGER,
         GL_LESS},
        {"depth func always", [](SMaterial& m) { m.setZBufferFunc(video::ECFN_ALWAYS); }, GL_DEPTH_FUNC, INTEGER,
         GL_ALWAYS},
        {"depth func not equal", [](SMaterial& m) { m.setZBufferFunc(video::ECFN_NOTEQUAL); }, GL_DEPTH_FUNC,
         INTEGER, GL_NOTEQUAL},
        {"front culling",
         [](SMaterial& m) {
             // Back-face culling is on by default and has to be switched off to get GL_FRONT. The
             // next case leaves it on and so gets GL_FRONT_AND_BACK.
             m.setFlag(video::EMF_BACK_FACE_CULLING, false);
             m.setFlag(video::EMF_FRONT_FACE_CULLING, true);
         },
         GL_CULL_FACE_MODE, INTEGER, GL_FRONT},
        {"both cullings", [](SMaterial& m) { m.setFlag(video::EMF_FRONT_FACE_CULLING, true); }, GL_CULL_FACE_MODE,
         INTEGER, GL_FRONT_AND_BACK},
        {"no culling", [](SMaterial& m) { m.setFlag(video::EMF_BACK_FACE_CULLING, false); }, GL_CULL_FACE,
         ENABLED, 0},
        {"fog on", [](SMaterial& m) { m.setFlag(video::EMF_FOG_ENABLE, true); }, GL_FOG, ENABLED, 1},
        {"normalise on", [](SMaterial& m) { m.setFlag(video::EMF_NORMALIZE_NORMALS, true); }, GL_NORMALIZE,
         ENABLED, 1},
        {"thick points", [](SMaterial& m) { m.setThickness(3.0f); }, GL_POINT_SIZE, FLOAT, 3.0f},
        {"thick lines", [](SMaterial& m) { m.setThickness(2.0f); }, GL_LINE_WIDTH, FLOAT, 2.0f},
        {"no colour material",
         [](SMaterial& m) {
             // Clearing the flag is not enough by itself. While ambient and diffuse are both
             // white, colour material is still derived as on, so diffuse has to move away from
             // ambient too.
             m.setFlag(video::EMF_COLOR_MATERIAL, false);
             m.setDiffuseColor(SColor(255, 0, 0, 255));
         },
         GL_COLOR_MATERIAL, ENABLED, 0},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SMaterial base = solidMaterial();
        // The full reset wipes out whatever the previous case left in GL, so the cases do not
        // depend on their order.
        Driver->setBasicRenderStates(base, base, true);
        SMaterial changed = base;
        c.change(changed);
        // Without a reset only the difference from the base material is sent, so the change itself
        // has to be noticed.
        Driver->setBasicRenderStates(changed, base, false);
        switch (c.kind) {
        case ENABLED:
            EXPECT_EQ(isEnabled(c.query), c.expected != 0);
            break;
        case INTEGER:
            EXPECT_EQ(getInteger(c.query), static_cast<GLint>(c.expected));
            break;
        case FLOAT: {
            GLfloat value = 0;
            glGetFloatv(c.query, &value);
            EXPECT_FLOAT_EQ(value, c.expected);
            break;
        }
        }
        // Whatever the state, the driver must finish with unit 0 active.
        EXPECT_EQ(getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    }
}

TEST_F(GLStateCache, TheDefaultMaterialSendsItsWholeStateOnReset)
{
    const SMaterial base = solidMaterial();
    glDisable(GL_LIGHTING);
    glEnable(GL_FOG);
    glShadeModel(GL_FLAT);
    glDepthFunc(GL_NEVER);
    // Both materials are the same, so only the reset flag can make the driver correct the states
    // spoiled above.
    Driver->setBasicRenderStates(base, base, true);
    EXPECT_TRUE(isEnabled(GL_LIGHTING));
    EXPECT_FALSE(isEnabled(GL_FOG));
    EXPECT_TRUE(isEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(isEnabled(GL_CULL_FACE));
    EXPECT_EQ(getInteger(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(getInteger(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(getInteger(GL_DEPTH_FUNC), GL_LEQUAL);
    // White ambient and diffuse make colour material the derived state.
    EXPECT_TRUE(isEnabled(GL_COLOR_MATERIAL));
}

TEST_F(GLStateCache, UnchangedStatesAreNotSentAgain)
{
    const SMaterial base = solidMaterial();
    Driver->setBasicRenderStates(base, base, true);

    // GL changed behind the driver's back stays so while the materials agree.
    glEnable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    // The same pair of materials as in the first call, but without the reset flag. Depth write is
    // not checked here because the mask is sent on every call.
    Driver->setBasicRenderStates(base, base, false);
    EXPECT_TRUE(isEnabled(GL_FOG));
    EXPECT_FALSE(isEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(getInteger(GL_SHADE_MODEL), GL_FLAT);
}

TEST_F(GLStateCache, MaterialColoursAreSentAsFloatsWhenLit)
{
    SMaterial lit = solidMaterial();
    // SColor takes alpha first while GL returns red first. The bytes are divided by 255, so 51
    // becomes 0.2, 102 becomes 0.4 and the alpha of 255 becomes 1.
    lit.setAmbientColor(SColor(255, 0, 51, 102));   // a, r, g, b
    lit.setFlag(video::EMF_COLOR_MATERIAL, false);
    lit.setDiffuseColor(SColor(255, 255, 0, 0));
    lit.setEmissiveColor(SColor(0, 0, 0, 255));
    lit.setShininess(20.0f);
    lit.setSpecularColor(SColor(255, 0, 255, 0));
    ASSERT_TRUE(lit.getFlag(video::EMF_LIGHTING));
    ASSERT_FALSE(lit.isColorMaterial());
    // Coming from a colour-material draw must not lose ambient and diffuse.
    glEnable(GL_COLOR_MATERIAL);
    // The material is compared with itself and no reset is asked for, so lighting alone is what
    // gets the colours sent. GL_COLOR_MATERIAL must go off before that, because while it is on,
    // ambient and diffuse follow the current colour and the values sent would not stick.
    Driver->setBasicRenderStates(lit, lit, false);

    GLfloat rgba[4] = {};
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, rgba);
    EXPECT_FLOAT_EQ(rgba[0], 0.0f);
    EXPECT_FLOAT_EQ(rgba[1], 0.2f);
    EXPECT_FLOAT_EQ(rgba[2], 0.4f);
    EXPECT_FLOAT_EQ(rgba[3], 1.0f);
    // Diffuse is read from the back face and ambient from the front, since the colours have to
    // reach both.
    glGetMaterialfv(GL_BACK, GL_DIFFUSE, rgba);
    EXPECT_FLOAT_EQ(rgba[0], 1.0f);
    EXPECT_FLOAT_EQ(rgba[1], 0.0f);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, rgba);
    EXPECT_FLOAT_EQ(rgba[2], 1.0f);
    EXPECT_FLOAT_EQ(rgba[3], 0.0f);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, rgba);
    EXPECT_FLOAT_EQ(rgba[1], 1.0f);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, rgba);
    EXPECT_FLOAT_EQ(rgba[0], 20.0f);
    EXPECT_FALSE(isEnabled(GL_COLOR_MATERIAL));

    // Unlit and not reset: colours are left alone.
    SMaterial unlit = lit;
    unlit.setFlag(video::EMF_LIGHTING, false);
    unlit.setAmbientColor(SColor(255, 255, 255, 255));
    Driver->setBasicRenderStates(unlit, lit, false);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, rgba);
    // Red is still 0 from the lit material; the white ambient of the unlit one would have made it
    // 1.
    EXPECT_FLOAT_EQ(rgba[0], 0.0f);
}

TEST_F(GLStateCache, AnEqualMaterialChangesNoGLState)
{
    SMaterial m = solidMaterial();
    m.setFlag(video::EMF_FOG_ENABLE, true);
    Driver->setMaterial(m);
    Driver->setRenderStates3DMode();
    ASSERT_EQ(Solid->Sets, 1);
    ASSERT_TRUE(isEnabled(GL_FOG));
    const u32 applications = counter().materialApplications;

    // Both are changed behind the driver's back. Any application in the calls below would at least
    // send the depth mask again and give itself away.
    glDisable(GL_FOG);
    glDepthMask(GL_FALSE);
    // A separate object with equal content, so the driver has to compare values and not addresses.
    const SMaterial copy = m;
    Driver->setMaterial(copy);
    Driver->setRenderStates3DMode();
    Driver->setRenderStates2DMode();

    EXPECT_EQ(Solid->Sets, 1);
    // One render from the first 3D call and two from the calls after the copy was set; onRender
    // runs even when nothing is applied.
    EXPECT_EQ(Solid->Renders, 3);
    EXPECT_EQ(counter().materialApplications, applications);
    EXPECT_FALSE(isEnabled(GL_FOG));
    EXPECT_FALSE(depthWriteMask());

    // A real difference is applied, sending only what differs.
    SMaterial other = m;
    other.setFlag(video::EMF_NORMALIZE_NORMALS, true);
    Driver->setMaterial(other);
    Driver->setRenderStates3DMode();
    EXPECT_EQ(Solid->Sets, 2);
    EXPECT_FALSE(Solid->LastReset);
    EXPECT_TRUE(isEnabled(GL_NORMALIZE));
    // The material asks for fog, but the old and new materials agree on it, so the driver does not
    // send it and GL keeps the value forced above.
    EXPECT_FALSE(isEnabled(GL_FOG));
    EXPECT_EQ(counter().materialApplications, applications + 1);
}

TEST_F(GLStateCache, ComparisonSeesDiffuseAndLayerMatricesIn3DMode)
{
    SMaterial m = solidMaterial();
    m.setFlag(video::EMF_COLOR_MATERIAL, true);
    // Writing through getTextureMatrix gives layer 0 a matrix of its own. A layer that was never
    // asked for one reports a null pointer, which the last part of this test relies on.
    m.getTextureMatrix(0)[8] = 0.5f;
    Driver->setMaterial(m);
    Driver->setRenderStates3DMode();
    ASSERT_EQ(Solid->Sets, 1);

    // Diffuse counts here although colour material is on.
    SMaterial diffuse = m;
    diffuse.setDiffuseColor(SColor(255, 1, 2, 3));
    Driver->setMaterial(diffuse);
    Driver->setRenderStates3DMode();
    EXPECT_EQ(Solid->Sets, 2);

    SMaterial moved = diffuse;
    moved.getTextureMatrix(0)[8] = 0.25f;
    Driver->setMaterial(moved);
    Driver->setRenderStates3DMode();
    EXPECT_EQ(Solid->Sets, 3);

    // A layer without a matrix matches any matrix.
    SMaterial noMatrix = solidMaterial();
    noMatrix.setFlag(video::EMF_COLOR_MATERIAL, true);
    noMatrix.setDiffuseColor(SColor(255, 1, 2, 3));
    ASSERT_EQ(noMatrix.getTextureMatrixPointer(0), nullptr);
    Driver->setMaterial(noMatrix);
    Driver->setRenderStates3DMode();
    // The last applied material has 0.25 in its matrix and this one has no matrix at all.
    // Everything else is equal, so the two count as the same and nothing is applied.
    EXPECT_EQ(Solid->Sets, 3);
}

TEST_F(GLStateCache, TheResetFlagForcesOnSetMaterial)
{
    const SMaterial m = solidMaterial();
    Driver->setMaterial(m);
    Driver->setRenderStates3DMode();
    // The first call applies the material and the second finds nothing new, so one set is
    // expected.
    Driver->setRenderStates3DMode();
    ASSERT_EQ(Solid->Sets, 1);
    EXPECT_EQ(Driver->getRenderMode(), 2);

    // 2D mode leaves the render mode alone and sees no change.
    Driver->setRenderMode(1);
    // Mode 1 is still in place after this call, which leaves the pending reset for the next 3D
    // call.
    Driver->setRenderStates2DMode();
    EXPECT_EQ(Solid->Sets, 1);
    EXPECT_EQ(Driver->getRenderMode(), 1);

    // Coming back to 3D resets everything although the material is equal.
    Driver->clearMatrixDirty();
    // States the equal material would never correct by itself, so finding them off again shows
    // that the reset took place.
    glEnable(GL_BLEND);
    glEnable(GL_FOG);
    Driver->setRenderStates3DMode();
    EXPECT_EQ(Solid->Sets, 2);
    EXPECT_TRUE(Solid->LastReset);
    EXPECT_FALSE(isEnabled(GL_BLEND));
    EXPECT_FALSE(isEnabled(GL_FOG));
    EXPECT_EQ(getInteger(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(getInteger(GL_BLEND_DST), GL_ONE_MINUS_SRC_COLOR);
    // The reset also marks the three lowest matrix bits dirty, all of which were cleared just
    // before the call.
    EXPECT_EQ(Driver->getMatrixDirty() & 0x7, 0x7);
    EXPECT_EQ(Driver->getRenderMode(), 2);

    // The flag is cleared by the application.
    Driver->setRenderStates3DMode();
    EXPECT_EQ(Solid->Sets, 2);
}

TEST_F(GLStateCache, ATypeChangeUnsetsTheOldRendererAndUnknownTypesAreTolerated)
{
    Driver->setMaterial(solidMaterial());
    Driver->setRenderStates3DMode();

    SMaterial transparent = solidMaterial();
    transparent.setMaterialType(TransparentType);
    Driver->setMaterial(transparent);
    Driver->setRenderStates3DMode();
    // The old renderer is unset once, when the new material is applied, and the new one stays set.
    EXPECT_EQ(Solid->Unsets, 1);
    EXPECT_EQ(Transparent->Sets, 1);
    EXPECT_EQ(Transparent->Unsets, 0);

    SMaterial unknown = solidMaterial();
    unknown.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(9999));
    Driver->setMaterial(unknown);
    Driver->setRenderStates3DMode();
    EXPECT_EQ(Transparent->Unsets, 1);
    // A type without a renderer is still recorded as the last material, after the previous
    // renderer has been unset.
    EXPECT_EQ(Driver->getLastMaterial().getMaterialType(), unknown.getMaterialType());
    const int renders = Solid->Renders + Transparent->Renders;
    Driver->setRenderStates3DMode();
    // With no renderer for the type there is nothing to call onRender on, so the total does not
    // move.
    EXPECT_EQ(Solid->Renders + Transparent->Renders, renders);
}

TEST_F(GLStateCache, TheVertexMaskFollowsLightingAndTexturedLayers)
{
    using namespace video;
    test::TestTexture texture("layer");
    struct Case
    {
        bool lighting;
        bool colorMaterial;
        bool textured0;
        bool textured1;
        u32 expected;
    };
    // Position is in every mask and each textured layer adds its own coordinates. Lighting adds
    // the normal, and colour is dropped only when lighting is on without colour material, as in
    // the second case.
    const Case cases[] = {
        {false, false, true, true, EVA_POSITION | EVA_COLOR0 | EVA_TEXCOORD0 | EVA_TEXCOORD1},
        {true, false, true, false, EVA_POSITION | EVA_NORMAL | EVA_TEXCOORD0},
        {true, true, false, true, EVA_POSITION | EVA_NORMAL | EVA_COLOR0 | EVA_TEXCOORD1},
        {false, false, false, false, EVA_POSITION | EVA_COLOR0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lighting " << c.lighting << " colour material " << c.colorMaterial
                                          << " layers " << c.textured0 << c.textured1);
        SMaterial m = solidMaterial();
        m.setFlag(EMF_LIGHTING, c.lighting);
        m.setFlag(EMF_COLOR_MATERIAL, c.colorMaterial);
        m.setDiffuseColor(SColor(255, 10, 20, 30));  // apart from ambient
        m.setTexture(0, c.textured0 ? &texture : nullptr);
        m.setTexture(1, c.textured1 ? &texture : nullptr);
        EXPECT_EQ(Driver->vertexMaskOf(m), c.expected);
    }
}

TEST_F(GLStateCache, LayerMatricesBecomeTheTextureTransformsOfTexturedUnits)
{
    test::TestTexture texture("layer");
    SMaterial m = solidMaterial();
    m.setTexture(0, &texture);
    m.getTextureMatrix(0)[8] = 0.5f;
    m.getTextureMatrix(1)[9] = 0.25f;  // unit 1 has no texture: ignored
    // No render-state call follows, so setMaterial alone has to update the texture transforms.
    Driver->setMaterial(m);
    EXPECT_FLOAT_EQ(Driver->getTransform(video::ETS_TEXTURE_0)[8], 0.5f);
    // The definitely-identity flag must be down for a real matrix, while unit 1 must keep it since
    // its matrix was ignored.
    EXPECT_FALSE(Driver->getTransform(video::ETS_TEXTURE_0).getDefinitelyIdentityMatrix());
    EXPECT_TRUE(Driver->getTransform(video::ETS_TEXTURE_1).getDefinitelyIdentityMatrix());

    // Losing the matrix puts the identity back.
    SMaterial plain = solidMaterial();
    plain.setTexture(0, &texture);
    Driver->setMaterial(plain);
    EXPECT_FLOAT_EQ(Driver->getTransform(video::ETS_TEXTURE_0)[8], 0.0f);
    // Materials hold references to their textures. Setting one without any texture makes the
    // driver's current material let go before the local texture leaves scope.
    Driver->setMaterial(solidMaterial());
}

TEST_F(GLStateCache, MaterialsHoldReferencesToTheirTextures)
{
    bool destroyed = false;
    // Created on the heap, unlike the other test textures, because its lifetime is decided by the
    // reference count. The texture reports its own destruction through the flag.
    auto* texture = new test::TestTexture("held", {}, video::ECF_A8R8G8B8, &destroyed);
    SMaterial m = solidMaterial();
    m.setTexture(0, texture);
    Driver->setMaterial(m);
    Driver->setRenderStates3DMode();
    m.setTexture(0, nullptr);
    // Gives up the creator's reference after the local material has released its own, so only the
    // driver's materials keep the texture alive.
    texture->drop();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(Driver->getCurrentMaterial().getTexture(0), texture);

    Driver->setMaterial(m);
    EXPECT_FALSE(destroyed);  // still the last applied material's
    // Applying the textureless material replaces the last applied one and releases the final
    // reference. The texture pointer must not be used after this.
    Driver->setRenderStates3DMode();
    EXPECT_TRUE(destroyed);
}

} // namespace
