/*
 * Checks the GL driver's basic state handling by calling the driver and reading the outcome back
 * from GL, through state queries, pixels and a counter of GL calls. Several tests first put odd
 * values into GL by hand, so that a call that leaves state alone can be told from one that sends
 * it. What GL holds and what the driver remembers, such as its last material, viewport and
 * transforms, are checked side by side. The shadow passes run on a subclass with its own context,
 * as the plain driver draws no shadows without a stencil buffer.
 */
#include "GLDriverFixture.h"
#include "TestTexture.h"

#include "video/IImage.h"
#include "video/SLight.h"

#include <vector>

namespace {

using namespace vuz;
using video::SColor;
using test::GLDriverTest;

using GLCore = GLDriverTest;

TEST_F(GLCore, StartUpAppliesFogAmbientAndTheSolidMaterial)
{
    // The base's default fog reaches GL at start-up: linear 50..100, fast hint.
    EXPECT_EQ(getInt(GL_FOG_MODE), GL_LINEAR);
    EXPECT_FLOAT_EQ(getFloat(GL_FOG_START), 50.0f);
    EXPECT_FLOAT_EQ(getFloat(GL_FOG_END), 100.0f);
    EXPECT_EQ(getInt(GL_FOG_HINT), GL_FASTEST);
    // Red is 1 and alpha 0. GL itself starts with all four at 0, so the red value must have come
    // from the driver.
    GLfloat fogColour[4] = {};
    glGetFloatv(GL_FOG_COLOR, fogColour);
    EXPECT_FLOAT_EQ(fogColour[0], 1.0f);
    EXPECT_FLOAT_EQ(fogColour[3], 0.0f);

    // Filled with ones so that a failed query cannot pass for zeros. GL's own default is 0.2, 0.2,
    // 0.2, 1, so four zeros mean that the driver has set it.
    GLfloat ambient[4] = {1, 1, 1, 1};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    for (GLfloat c : ambient)
        EXPECT_EQ(c, 0.0f);

    // The default material (solid, no texture) was applied once.
    EXPECT_EQ(Driver->getLastMaterial().getMaterialType(), video::EMT_SOLID);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), GL_MODULATE);
    EXPECT_EQ(Driver->getMaterialRendererCount(), 27u);
    EXPECT_EQ(Driver->getTextureGenerationMask(), 0u);
}

TEST_F(GLCore, ClearBuffersClearsOnlyTheAskedBuffers)
{
    // clears is the number of clear calls, not of buffers: mask 3 clears colour and depth in a
    // single call.
    struct Case
    {
        int mask;
        u32 clears;
        bool colourCleared;
        bool depthCleared;
    };
    const Case cases[] = {{0, 0, false, false}, {1, 1, true, false}, {2, 1, false, true}, {3, 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mask " << c.mask);
        // Paint the frame and GL's clear values by hand first.
        glClearColor(0, 0, 1, 1);
        // GL gets 0.5 and the driver 0.75. The driver sends its value only when it clears depth,
        // so the value left in GL tells which case happened.
        glClearDepthf(0.5f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The low byte of an SColor is red, so 0xFF0000FF clears to red. The hand-painted frame is
        // blue, which lets bytes 0 and 2 of the pixel show whether the clear took place.
        Driver->setClearColor(SColor(0xFF0000FF));
        Driver->setClearDepth(0.75f);
        // Reset after the painting above, so that only the driver's own clears are counted.
        video::glCallCounter().reset();

        Driver->clearBuffers(c.mask);
        EXPECT_EQ(video::glCallCounter().clears, c.clears);
        GLubyte px[4] = {};
        glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        EXPECT_EQ(px[0], c.colourCleared ? 0xFF : 0);
        EXPECT_EQ(px[2], c.colourCleared ? 0 : 0xFF);
        EXPECT_FLOAT_EQ(getFloat(GL_DEPTH_CLEAR_VALUE), c.depthCleared ? 0.75f : 0.5f);
    }
}

TEST_F(GLCore, DepthClearTurnsZWriteOnInTheLastMaterial)
{
    video::SMaterial noZWrite;
    noZWrite.setFlag(video::EMF_ZWRITE_ENABLE, false);
    Driver->setMaterial(noZWrite);
    // Sends the material, so that GL's depth mask and the driver's cached copy both say off before
    // the clears.
    Driver->setRenderStates3DMode();
    ASSERT_FALSE(Driver->getLastMaterial().getFlag(video::EMF_ZWRITE_ENABLE));
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    ASSERT_EQ(mask, GL_FALSE);

    // A colour clear leaves the depth mask and the cache alone.
    Driver->clearBuffers(video::ECB_COLOR);
    EXPECT_FALSE(Driver->getLastMaterial().getFlag(video::EMF_ZWRITE_ENABLE));

    Driver->getLastMaterial().refreshSortKey();
    // GL obeys the depth mask when clearing, so with writes off the depth buffer would stay as it
    // was. The driver therefore has to turn the mask on first.
    Driver->clearBuffers(video::ECB_DEPTH);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_TRUE);
    // The cached material must follow the mask. If it still said off, the driver would see no
    // difference at the next draw and leave depth writes on.
    EXPECT_TRUE(Driver->getLastMaterial().getFlag(video::EMF_ZWRITE_ENABLE));
    EXPECT_NE(Driver->getLastMaterial().getChangeBits() & video::EMC_STATE, 0u);

    // The cache now differs from the material, so the next draw sends it again.
    Driver->setRenderStates3DMode();
    // The material set by the caller still has depth writes off, and that wins again once states
    // are applied.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE);
}

TEST_F(GLCore, AnswersFeatureQueriesFromItsTable)
{
    // Runs past EVDF_COUNT, so numbers beyond the enum's features are asked too and must be
    // answered without trouble.
    for (int f = 0; f <= video::EVDF_COUNT + 2; ++f) {
        const bool expected = f == 0 || f == 2 || f == 3 || f == 4 || f == 5 || f == 23;
        EXPECT_EQ(Driver->queryFeature(static_cast<video::E_VIDEO_DRIVER_FEATURE>(f)), expected) << "feature " << f;
    }
    EXPECT_EQ(Driver->getMaximalPrimitiveCount(), 65535u);
    // The test context is RGBA8.
    EXPECT_EQ(Driver->getColorFormat(), video::ECF_A8R8G8B8);
    EXPECT_EQ(Driver->getMaximalDynamicLightAmount(), 1u);
}

TEST_F(GLCore, ViewportIsClampedToTheTargetAndFlippedForGL)
{
    // stored is what the driver remembers after clamping, sent tells whether GL was given it, and
    // gl is the GL viewport as x, y, width and height.
    struct Case
    {
        core::rect<s32> asked;
        core::rect<s32> stored;
        bool sent;
        GLint gl[4];
    };
    // GL counts y from the bottom, so y is 480 minus the lower edge: 480 - 70 = 410 in the first
    // case, with size 100 by 50. The third is cut to 320 and 480, leaving 20 by 10 at y 0. The
    // last two lie outside the 320 by 480 target and clamp to no width or no height, so they are
    // stored but not sent.
    const Case cases[] = {
        {{10, 20, 110, 70}, {10, 20, 110, 70}, true, {10, 410, 100, 50}},
        {{-5, -5, 400, 500}, {0, 0, 320, 480}, true, {0, 0, 320, 480}},
        {{300, 470, 350, 490}, {300, 470, 320, 480}, true, {300, 0, 20, 10}},
        {{400, 10, 500, 50}, {320, 10, 320, 50}, false, {}},
        {{10, 500, 50, 600}, {10, 480, 50, 480}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.asked.UpperLeftCorner.X << "," << c.asked.UpperLeftCorner.Y);
        // A marker that no case produces, so an unsent viewport is recognised by these values
        // still being there.
        glViewport(1, 2, 3, 4);
        Driver->setViewPort(c.asked);
        // The stored rectangle changes even when GL is not told, so the two may differ after an
        // empty viewport.
        EXPECT_EQ(Driver->getViewPort(), c.stored);
        GLint vp[4] = {};
        glGetIntegerv(GL_VIEWPORT, vp);
        const GLint untouched[4] = {1, 2, 3, 4};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(vp[i], c.sent ? c.gl[i] : untouched[i]) << "component " << i;
    }
}

TEST_F(GLCore, ResizeSetsTheWholeWindowViewport)
{
    // The screen is the current target here, so the target size follows the new screen size.
    Driver->OnResize({100, 200});
    GLint vp[4] = {};
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[0], 0);
    EXPECT_EQ(vp[1], 0);
    EXPECT_EQ(vp[2], 100);
    EXPECT_EQ(vp[3], 200);
    EXPECT_EQ(Driver->getScreenSize(), core::dimension2d<s32>(100, 200));
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(100, 200));
}

TEST_F(GLCore, RenderTargetScreenAndRefusals)
{
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(320, 480));

    // The screen already is the target, yet setting it again must replace this viewport with the
    // full one.
    glViewport(5, 5, 10, 10);
    Driver->setClearColor(SColor(0xFF00FF00));
    EXPECT_TRUE(Driver->setRenderTarget(nullptr, 0));
    GLint vp[4] = {};
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 320);
    EXPECT_EQ(vp[3], 480);
    GLubyte px[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[1], 0) << "no clear without flags";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // The next material is sent in full.
    video::glCallCounter().reset();
    // Changing the target makes the driver forget what it last sent, so the material is applied
    // once although nothing in it has changed.
    Driver->setRenderStates3DMode();
    EXPECT_EQ(video::glCallCounter().materialApplications, 1u);
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(320, 480));

    EXPECT_TRUE(Driver->setRenderTarget(nullptr, video::ECB_COLOR));
    // With the colour flag the clear happens inside setRenderTarget: green goes from 0 to 0xFF
    // without any further call.
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[1], 0xFF);

    // A texture of another driver is refused and nothing changes.
    test::TestTexture* foreign = new test::TestTexture("foreign", {64, 64});
    // A marker again: if the refused call had set up the target first, the width would no longer
    // be 10.
    glViewport(5, 5, 10, 10);
    EXPECT_FALSE(Driver->setRenderTarget(foreign, video::ECB_COLOR));
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 10);
    foreign->drop();
}

TEST_F(GLCore, RenderTargetTextureKeepsTheMipMapOption)
{
    // The texture gets no mipmaps whichever way the option stands, and the option must come back
    // unchanged. Trying both values catches a driver that simply leaves it off or on.
    for (bool mipmaps : {true, false}) {
        Driver->setOption(video::OPTION_TEXTURE_MIPMAPS, mipmaps);
        video::ITexture* texture = Driver->addRenderTargetTexture({64, 64});
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isRenderTarget());
        EXPECT_FALSE(texture->hasMipMaps());
        EXPECT_EQ(Driver->getOption(video::OPTION_TEXTURE_MIPMAPS), mipmaps);

        // Drawing goes into it until the screen is the target again.
        EXPECT_TRUE(Driver->setRenderTarget(texture, 0));
        EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(64, 64));
        // Goes back to the screen before the texture is removed, so the driver is not left drawing
        // into a texture that is gone.
        EXPECT_TRUE(Driver->setRenderTarget(nullptr, 0));
        EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(320, 480));
        Driver->removeTexture(texture);
        // The caller holds a reference of its own besides the driver's, so removing the texture is
        // not enough to free it.
        texture->drop();
    }
}

TEST_F(GLCore, FogAndAmbientLightReachGLAtOnce)
{
    // Not linear this time, so GL uses the density of 0.25 and ignores the start and end
    // distances.
    Driver->setFog(SColor(0x80FF0000), false, 1.0f, 2.0f, 0.25f, true, false);
    EXPECT_EQ(getInt(GL_FOG_MODE), GL_EXP);
    EXPECT_FLOAT_EQ(getFloat(GL_FOG_DENSITY), 0.25f);
    EXPECT_EQ(getInt(GL_FOG_HINT), GL_NICEST);
    GLfloat colour[4] = {};
    glGetFloatv(GL_FOG_COLOR, colour);
    // Bytes run from red in the lowest to alpha in the highest: 0x80FF0000 is red 0, blue 1 and
    // alpha 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(colour[0], 0.0f);
    EXPECT_FLOAT_EQ(colour[2], 1.0f);
    EXPECT_NEAR(colour[3], 128.0f / 255.0f, 1e-6);

    Driver->setAmbientLight(video::SColorf(0.25f, 0.5f, 0.75f, 1.0f));
    GLfloat ambient[4] = {};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EXPECT_FLOAT_EQ(ambient[1], 0.5f);
    EXPECT_FLOAT_EQ(ambient[2], 0.75f);
    EXPECT_FLOAT_EQ(Driver->getAmbientLight().g, 0.5f);
}

TEST_F(GLCore, OneDynamicLightPlacedInViewSpace)
{
    core::matrix4 view;
    view.setTranslation(core::vector3df(10, 0, 0));
    Driver->setTransform(video::ETS_VIEW, view);
    core::matrix4 world;
    world.setTranslation(core::vector3df(0, 5, 0));
    // A world matrix that must not touch the light: if it were applied, the light's y would come
    // out as 7 instead of 2.
    Driver->setTransform(video::ETS_WORLD, world);

    video::SLight light;
    light.Position = core::vector3df(1, 2, 3);
    light.DiffuseColor = video::SColorf(0.5f, 0.25f, 0.125f, 1.0f);
    light.Attenuation = core::vector3df(1.0f, 0.5f, 0.25f);
    Driver->addDynamicLight(light);

    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_EQ(Driver->getDynamicLightCount(), 1u);
    GLfloat pos[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, pos);
    // GL multiplies a light position by the modelview matrix current at the time of the call. With
    // only the view in it, x becomes 1 + 10 = 11 while y and z stay.
    EXPECT_FLOAT_EQ(pos[0], 11.0f);
    EXPECT_FLOAT_EQ(pos[1], 2.0f);
    EXPECT_FLOAT_EQ(pos[2], 3.0f);
    // A w of 1 marks a light with a place; the directional light in the next test gets 0.
    EXPECT_FLOAT_EQ(pos[3], 1.0f);
    GLfloat value[4] = {};
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, value);
    EXPECT_FLOAT_EQ(value[1], 0.25f);
    glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, value);
    EXPECT_FLOAT_EQ(value[0], 0.5f);
    glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, value);
    // 180 is GL's value for a light that shines in all directions, so a point light has no cone.
    EXPECT_FLOAT_EQ(value[0], 180.0f);
    // Adding a light resets the world matrix as a side effect, so callers have to set their own
    // again before drawing.
    EXPECT_TRUE(Driver->getTransform(video::ETS_WORLD).isIdentity());

    // The second light is ignored and leaves even the world matrix alone.
    Driver->setTransform(video::ETS_WORLD, world);
    Driver->addDynamicLight(light);
    EXPECT_EQ(Driver->getDynamicLightCount(), 1u);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(Driver->getTransform(video::ETS_WORLD).isIdentity());

    Driver->deleteAllDynamicLights();
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_EQ(Driver->getDynamicLightCount(), 0u);
    // Deleting the lights frees the only slot, so the next light goes into GL_LIGHT0 again instead
    // of being ignored.
    Driver->addDynamicLight(light);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
}

TEST_F(GLCore, SpotAndDirectionalLightsProgramTheirShape)
{
    video::SLight spot;
    spot.LightType = video::ELT_SPOT;
    spot.Direction = core::vector3df(0, 0, -1);
    // Passed on as the GL cutoff unchanged, so it is the angle in degrees from the axis to the
    // edge of the cone, not the full width.
    spot.OuterCone = 30.0f;
    spot.Falloff = 2.0f;
    Driver->addDynamicLight(spot);
    GLfloat value[4] = {};
    glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, value);
    EXPECT_FLOAT_EQ(value[0], 30.0f);
    glGetLightfv(GL_LIGHT0, GL_SPOT_EXPONENT, value);
    EXPECT_FLOAT_EQ(value[0], 2.0f);
    glGetLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, value);
    EXPECT_FLOAT_EQ(value[2], -1.0f);
    // The driver takes one light at a time. Without this the directional light would be ignored
    // and the spot's values read again.
    Driver->deleteAllDynamicLights();

    video::SLight sun;
    sun.LightType = video::ELT_DIRECTIONAL;
    sun.Direction = core::vector3df(0, 1, 0);
    Driver->addDynamicLight(sun);
    glGetLightfv(GL_LIGHT0, GL_POSITION, value);
    // A directional light is sent as a position with w 0, which GL treats as infinitely far away.
    // The direction goes in with its sign unchanged.
    EXPECT_FLOAT_EQ(value[1], 1.0f);
    EXPECT_FLOAT_EQ(value[3], 0.0f);
}

TEST_F(GLCore, NoUserClipPlanesDepthRangeAndColourMask)
{
    // The driver reports that it took no plane, and enabling one afterwards must not switch on
    // GL's.
    EXPECT_FALSE(Driver->setClipPlane(0, core::plane3df(core::vector3df(0, 1, 0), 2.0f), true));
    Driver->enableClipPlane(0, true);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));

    Driver->setDepthRange(0.25f, 0.75f);
    GLfloat range[2] = {};
    glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_FLOAT_EQ(range[0], 0.25f);
    EXPECT_FLOAT_EQ(range[1], 0.75f);

    // A mixed pattern, so that swapped channels show up.
    Driver->setColorMask(true, false, true, false);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0], GL_TRUE);
    EXPECT_EQ(mask[1], GL_FALSE);
    EXPECT_EQ(mask[2], GL_TRUE);
    EXPECT_EQ(mask[3], GL_FALSE);
    Driver->setColorMask(true, true, true, true);
}

TEST_F(GLCore, ScreenshotIsTopDownRGB)
{
    // Each channel has a different value, so a wrong byte order shows up: 0xFF302010 has to come
    // out as the bytes 10, 20, 30.
    Driver->setClearColor(SColor(0xFF302010));
    Driver->clearBuffers(video::ECB_COLOR);
    // Paint the bottom ten rows (GL rows 0..9) another colour.
    glEnable(GL_SCISSOR_TEST);
    // GL confines a clear to the scissor box, which keeps the white to those rows. The test is
    // switched off again right after so that it cannot limit anything else.
    glScissor(0, 0, 320, 10);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    video::IImage* shot = Driver->createScreenShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getColorFormat(), video::ECF_R8G8B8);
    EXPECT_EQ(shot->getDimension(), core::dimension2d<s32>(320, 480));
    const u8* bytes = static_cast<const u8*>(shot->lock());
    ASSERT_NE(bytes, nullptr);
    // Rows are stepped by the pitch, since an image row may be longer than its 320 * 3 = 960 bytes
    // of pixels.
    const u32 pitch = shot->getPitch();
    struct Probe
    {
        u32 x, y;
        u8 rgb[3];
    };
    // GL reads from the bottom and the image starts at the top, so GL row r is image row 479 - r.
    // White rows 0 to 9 become 479 to 470, and row 469 is the last dark one. The probes at both
    // ends of a row would catch a shift sideways.
    const Probe probes[] = {{0, 0, {0x10, 0x20, 0x30}},   {319, 469, {0x10, 0x20, 0x30}},
                            {0, 470, {0xFF, 0xFF, 0xFF}}, {319, 479, {0xFF, 0xFF, 0xFF}},
                            {160, 240, {0x10, 0x20, 0x30}}};
    for (const Probe& p : probes) {
        const u8* px = bytes + p.y * pitch + p.x * 3;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(px[i], p.rgb[i]) << p.x << "," << p.y << " byte " << i;
    }
    shot->unlock();
    shot->drop();
}

TEST_F(GLCore, RefusesShaders)
{
    EXPECT_EQ(Driver->getGPUProgrammingServices(), nullptr);
    const f32 data[4] = {};
    EXPECT_FALSE(Driver->setVertexShaderConstant("x", data, 4));
    EXPECT_FALSE(Driver->setPixelShaderConstant("x", data, 4));
    EXPECT_EQ(Driver->getVideoDriver(), Driver);
    EXPECT_FALSE(Driver->testGLError());
    // A refused shader material returns 0 and registers nothing, so the renderer count below is
    // still the one from start-up.
    EXPECT_EQ(Driver->addShaderMaterial("v", "p", nullptr, video::EMT_SOLID, 0), 0);
    EXPECT_EQ(Driver->addHighLevelShaderMaterial("v", "main", static_cast<video::E_VERTEX_SHADER_TYPE>(0), "p",
                                                 "main", static_cast<video::E_PIXEL_SHADER_TYPE>(0), nullptr,
                                                 video::EMT_SOLID, 0),
              0);
    EXPECT_EQ(Driver->getMaterialRendererCount(), 27u);
}

TEST_F(GLCore, PostProcessAndShadowStateCallsLeaveTheBatchAndGLAlone)
{
    Driver->beginScene();
    Driver->beginScene2D();
    // Leaves 6 indices waiting in the 2D batch. A call that flushed would raise the draw count,
    // and one that discarded them would lower the index count.
    Driver->draw2DRectangle(SColor(0xFFFFFFFF), core::rect<s32>(0, 0, 5, 5));
    ASSERT_EQ(Driver->getBatchBuffer()->getIndexCount(), 6u);
    glEnable(GL_STENCIL_TEST);
    // Unusual stencil values and a closed green channel, so a call that reset this state to
    // defaults would be noticed.
    glStencilFunc(GL_EQUAL, 3, 0x7);
    glStencilOp(GL_KEEP, GL_INCR, GL_DECR);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    const GLenum states[] = {GL_STENCIL_FUNC, GL_STENCIL_REF, GL_STENCIL_VALUE_MASK, GL_STENCIL_FAIL,
                             GL_STENCIL_PASS_DEPTH_FAIL, GL_MATRIX_MODE, GL_TEXTURE_BINDING_2D, GL_DEPTH_FUNC,
                             GL_BLEND_SRC, GL_BLEND_DST, GL_CULL_FACE_MODE};
    // The values are taken from GL rather than written out, so the check does not depend on what
    // the driver had set before.
    std::vector<GLint> before;
    for (GLenum state : states)
        before.push_back(getInt(state));
    video::glCallCounter().reset();

    Driver->beginPostProcess();
    Driver->createPostProcess();
    EXPECT_EQ(Driver->getPostProcess(), nullptr);
    Driver->endPostProcess();
    Driver->destroyPostProcess();
    Driver->resetSShadowState();

    EXPECT_EQ(Driver->getPostProcess(), nullptr);
    EXPECT_EQ(video::glCallCounter().draws, 0u);
    EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 6u);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(getInt(states[i]), before[i]) << "state 0x" << std::hex << states[i];
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[1], GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The batch is still whole and drawn at the end of the scene.
    glDisable(GL_STENCIL_TEST);
    // The hand-made state is undone before the batch is drawn, as the stencil test and mask would
    // affect it.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Ending the 2D scene flushes the waiting rectangle, which is the one draw counted.
    Driver->endScene2D();
    EXPECT_EQ(video::glCallCounter().draws, 1u);
    Driver->endScene();
}

TEST_F(GLCore, StencilShadowsDrawNothingWithoutAStencilBuffer)
{
    const core::vector3df triangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Shadow passes would have to change colour mask and lighting, so odd settings of both show
    // whether the calls return before touching them.
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    glEnable(GL_LIGHTING);
    Driver->drawStencilShadowVolume(triangle, 3, true);
    Driver->drawStencilShadowVolume(triangle, 3, false);
    Driver->drawStencilShadow(true, SColor(0xFFFFFFFF));
    EXPECT_EQ(video::glCallCounter().draws, 0u);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[1], GL_FALSE);
    EXPECT_EQ(mask[2], GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

} // namespace

namespace {

using namespace vuz;

// A leaf that believes it has a stencil buffer, to run the shadow passes.
class StencilGLDriver : public video::COpenGLESDriver
{
public:
    StencilGLDriver() : COpenGLESDriver({320, 480}, 0, true, nullptr, false) {}
    // Changes only the driver's belief; the context stays as it was created. That is enough here,
    // since the test looks at state and draw counts and not at pixels.
    void claimStencilBuffer() { StencilBuffer = true; }
};

TEST(GLStencilShadows, PassesPutBackTheStateTheyChange)
{
    // Declared before the driver, which is dropped at the end of the test, so the context is still
    // there while the driver shuts down.
    test::GLESContext context(320, 480);
    VUZ_REQUIRE_GL_CONTEXT(context);
    StencilGLDriver* driver = new StencilGLDriver();
    ASSERT_TRUE(driver->initDriver({320, 480}, 0, 32, false, true));
    // Claimed after initDriver, so nothing done during start-up can overwrite the flag.
    driver->claimStencilBuffer();

    // Known values for the state checked after the passes. Lighting is on and front faces are
    // culled, both unlike GL's defaults, so a pass that put back defaults would fail.
    glEnable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
    glCullFace(GL_FRONT);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glBlendFunc(GL_ONE, GL_ZERO);
    video::glCallCounter().reset();

    const core::vector3df triangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // A volume without vertices returns before any pass.
    driver->drawStencilShadowVolume(triangle, 0, true);
    EXPECT_EQ(video::glCallCounter().draws, 0u);
    // Both ways of counting the shadow depth are run. Each call draws the volume twice, which
    // gives the 4 draws expected after the loop.
    for (bool zfail : {true, false}) {
        driver->drawStencilShadowVolume(triangle, 3, zfail);
        GLint value = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &value);
        EXPECT_EQ(value, GL_LESS);
        glGetIntegerv(GL_CULL_FACE_MODE, &value);
        EXPECT_EQ(value, GL_FRONT);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        GLboolean mask[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        EXPECT_EQ(mask[0], GL_TRUE);
    }
    EXPECT_EQ(video::glCallCounter().draws, 4u);

    driver->drawStencilShadow(true, video::SColor(0x80000000));
    // The shadow itself is one more draw on top of the four volume passes.
    EXPECT_EQ(video::glCallCounter().draws, 5u);
    GLint value = 0;
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    // The blend function has to be restored as well as the blend switch, or the next user of
    // blending would inherit the shadow's.
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    // An array left enabled would make later draws read colours from a pointer that may no longer
    // be valid.
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    driver->drop();
}

} // namespace
