/*
 * Checks which fixed-function GL state each built-in material renderer leaves behind, by reading
 * texture environment, blending and alpha test back from the context. The first tests fetch
 * renderers from the driver's table and call them directly, choosing the previous material and the
 * reset flag themselves. The later ones go through the driver, which moves from the material
 * applied before to the new one. GL state lasts through a test, so the order of materials is part
 * of what is checked, and returning to type 0 shows whether a type's settings were undone.
 */
#include "GLDriverFixture.h"

#include "video/IMaterialRenderer.h"
#include "video/SMaterial.h"

#include <cstring>

namespace {

using namespace vuz;
using test::GLDriverTest;
using video::IMaterialRenderer;
using video::SMaterial;

using GLRenderers = GLDriverTest;

// Takes a plain number so that the tables below can list types by their index in the renderer
// table.
SMaterial materialOfType(s32 type, f32 param1 = 0.0f)
{
    SMaterial m;
    m.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(type));
    m.setParam1(param1);
    return m;
}

TEST_F(GLRenderers, RegistersTheBuiltInTableWithSharedObjects)
{
    // A fatal check, because the loop below asks for exactly 27 ids.
    ASSERT_EQ(Driver->getMaterialRendererCount(), 27u);
    const char* names[27] = {"solid", "solid_2layer", "solid_2layer_decal", "lightmap", "lightmap_add",
                             "lightmap_m2", "lightmap_m4", "lightmap_light", "lightmap_light_m2",
                             "lightmap_light_m4", "detail_map", "sphere_map", "reflection_2layer", "trans_add",
                             "trans_alphach", "trans_alphach_ref", "trans_vertex_alpha",
                             "trans_reflection_2layer", "normalmap_solid", "normalmap_trans_add",
                             "normalmap_trans_vertexalpha", "parallaxmap_solid", "parallaxmap_trans_add",
                             "parallaxmap_trans_vertexalpha", "onetexture_blend", "trans_texture_vertex_alpha",
                             "2d_alpha"};
    // The bits are vertex components. 0x15 is position, color and one texture coordinate pair;
    // 0x20 adds the second pair for two-layer types (0x35), and 0x02 adds the normal for
    // reflective ones (0x17, 0x37).
    const u32 masks[27] = {0x15, 0x35, 0x35, 0x35, 0x35, 0x35, 0x35, 0x35, 0x35, 0x35, 0x35, 0x17, 0x37, 0x15,
                           0x15, 0x15, 0x15, 0x37, 0,    0,    0,    0,    0,    0,    0x15, 0x15, 0x15};
    // Transparent does not mean the same as blended: type 24 turns GL_BLEND on in a later test yet
    // reports false, and type 15, which uses the alpha test, is false as well.
    const bool transparent[27] = {false, false, false, false, false, false, false, false, false,
                                  false, false, false, false, true,  true,  false, true,  true,
                                  false, false, false, false, false, false, false, true,  true};
    for (u32 id = 0; id < 27; ++id) {
        SCOPED_TRACE(::testing::Message() << "id " << id);
        IMaterialRenderer* r = Driver->getMaterialRenderer(id);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(Driver->getMaterialRendererName(id), names[id]);
        EXPECT_EQ(r->getVertexAttributeMask(), masks[id]);
        EXPECT_EQ(r->isTransparent(), transparent[id]);
        const bool unsupported = id >= 18 && id <= 23;
        EXPECT_EQ(r->getRenderCapability(), unsupported ? 1 : 0);
        EXPECT_TRUE(r->onRender(Driver, video::EVT_STANDARD));

        // One reference per registration; shared objects are the same object.
        const bool lightmap = id >= 3 && id <= 9;
        // Ids 3 to 9 are seven registrations of one object and 18 to 23 are six of another. The
        // exact counts also require that looking a renderer up does not add a reference.
        EXPECT_EQ(r->getReferenceCount(), lightmap ? 7 : unsupported ? 6 : 1);
        // Comparing each id with all 27 checks both directions: members of a group are one object,
        // and no other ids share one by accident.
        for (u32 other = 0; other < 27; ++other) {
            const bool sameGroup = other == id || (lightmap && other >= 3 && other <= 9)
                                   || (unsupported && other >= 18 && other <= 23);
            EXPECT_EQ(Driver->getMaterialRenderer(other) == r, sameGroup) << "other " << other;
        }
    }
}

TEST_F(GLRenderers, EnvironmentIsOnlySentOnATypeChangeOrReset)
{
    IMaterialRenderer* solid = Driver->getMaterialRenderer(video::EMT_SOLID);
    const SMaterial m = materialOfType(0);
    // GL_REPLACE is planted as a marker behind the renderer's back. If it survives a call, that
    // call sent no mode. glTexEnvi writes to the active unit, so this relies on unit 0 being
    // active.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    solid->onSetMaterial(m, m, false, Driver);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), GL_REPLACE);
    solid->onSetMaterial(m, m, true, Driver);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The second argument is the previous material; its type 13 differs from 0, which is enough to
    // send the mode without a reset.
    solid->onSetMaterial(m, materialOfType(13), false, Driver);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), GL_MODULATE);

    // The alpha-channel type also follows its parameter; the reference type does not.
    for (s32 type : {14, 15}) {
        SCOPED_TRACE(::testing::Message() << "type " << type);
        // The marker is GL_MODULATE this time, since these types would send GL_COMBINE. Only type
        // 14 replaces it when the parameter goes from 0 to 1.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        Driver->getMaterialRenderer(type)->onSetMaterial(materialOfType(type, 1.0f), materialOfType(type, 0.0f),
                                                         false, Driver);
        EXPECT_EQ(getEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), type == 14 ? GL_COMBINE : GL_MODULATE);
    }
}

TEST_F(GLRenderers, UnsupportedTypesTouchNothing)
{
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    video::glCallCounter().reset();
    // A type change and a reset are both given, either of which makes the solid renderer send its
    // mode. That the planted blend and GL_DECAL survive is therefore due to type 20 itself.
    Driver->getMaterialRenderer(20)->onSetMaterial(materialOfType(20), materialOfType(0), true, Driver);
    EXPECT_EQ(video::glCallCounter().textureBinds, 0u);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), GL_DECAL);
}

// Through the driver: material set, then applied as before a draw.
class GLRendererThroughDriver : public GLDriverTest
{
protected:
    // The material has to be set first, since the second call is what brings it to GL. Each call
    // also undoes the type applied before it, so a test can check the undoing by what it applies
    // next.
    void apply(const SMaterial& m)
    {
        Driver->setMaterial(m);
        Driver->setRenderStates3DMode();
    }
};

TEST_F(GLRendererThroughDriver, BlendingTypesSetAndUnsetTheirBlend)
{
    struct Case
    {
        s32 type;
        GLint src, dst;
    };
    // The factors differ in how the sum saturates. For 0.5 over 0.5 with alpha 1, type 13 gives
    // 0.5 + 0.5 = 1.0, while type 17 gives 0.5 + 0.5 * (1 - 0.5) = 0.75.
    const Case cases[] = {{13, GL_SRC_ALPHA, GL_ONE},
                          {14, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                          {16, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
                          {17, GL_ONE, GL_ONE_MINUS_SRC_COLOR},
                          {25, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type);
        apply(materialOfType(c.type));
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(getInt(GL_BLEND_SRC), c.src);
        EXPECT_EQ(getInt(GL_BLEND_DST), c.dst);
        // Going back to solid checks the undoing and gives the next case the same starting point.
        apply(materialOfType(0));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(getEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), GL_MODULATE);
    }
}

TEST_F(GLRendererThroughDriver, AlphaChannelCombinersAndTheAlphaTest)
{
    apply(materialOfType(14));
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), GL_COMBINE);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_COMBINE_RGB), GL_MODULATE);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC0_RGB), GL_TEXTURE);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC1_RGB), GL_PREVIOUS);
    // Replacing alpha with the texture's own means that vertex alpha has no influence on this
    // type, although the color is still multiplied by the incoming one.
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_COMBINE_ALPHA), GL_REPLACE);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC0_ALPHA), GL_TEXTURE);

    // Applied straight after type 14 with no solid material between, so the blend seen off here
    // was switched off by the change from 14 to 15.
    apply(materialOfType(15));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_COMBINE_ALPHA), GL_REPLACE);
    apply(materialOfType(0));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));

    apply(materialOfType(16));
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC0_ALPHA), GL_PRIMARY_COLOR);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC0_RGB), GL_PRIMARY_COLOR);
    apply(materialOfType(0));
    // GL ignores the combiner settings while the mode is GL_MODULATE, but they keep their values.
    // Restoring them stops vertex alpha from leaking into the next type that switches to
    // GL_COMBINE.
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_COMBINE_ALPHA), GL_MODULATE);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC0_ALPHA), GL_TEXTURE);
    EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC0_RGB), GL_TEXTURE);
}

TEST_F(GLRendererThroughDriver, LightmapScaleAndModesFollowTheType)
{
    struct Case
    {
        s32 type;
        GLint unit0Mode;
        GLint combine;
        GLfloat scale;
    };
    // Types 3 to 6 replace on unit 0 and so drop the vertex color, while 7 to 9 multiply it in.
    // The scale is applied after the combine on unit 1: for type 5, 0.5 * 0.5 * 2 = 0.5.
    // GL_ADD_SIGNED adds both and subtracts 0.5.
    const Case cases[] = {{3, GL_REPLACE, GL_MODULATE, 1.0f}, {4, GL_REPLACE, GL_ADD_SIGNED, 1.0f},
                          {5, GL_REPLACE, GL_MODULATE, 2.0f}, {6, GL_REPLACE, GL_MODULATE, 4.0f},
                          {7, GL_MODULATE, GL_MODULATE, 1.0f}, {8, GL_MODULATE, GL_MODULATE, 2.0f},
                          {9, GL_MODULATE, GL_MODULATE, 4.0f}};
    // The cases follow each other directly. All these types share one renderer object, so the new
    // scale must be sent on a change of type even though the renderer stays the same.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type);
        apply(materialOfType(c.type));
        EXPECT_EQ(getEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), c.unit0Mode);
        EXPECT_EQ(getEnv(GL_TEXTURE1, GL_TEXTURE_ENV_MODE), GL_COMBINE);
        EXPECT_EQ(getEnv(GL_TEXTURE1, GL_COMBINE_RGB), c.combine);
        EXPECT_FLOAT_EQ(getEnvF(GL_TEXTURE1, GL_RGB_SCALE), c.scale);
    }
    // The last case left a scale of 4, so reading 1 afterwards shows a real restore.
    apply(materialOfType(0));
    EXPECT_FLOAT_EQ(getEnvF(GL_TEXTURE1, GL_RGB_SCALE), 1.0f);
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_TEXTURE_ENV_MODE), GL_MODULATE);
}

TEST_F(GLRendererThroughDriver, TwoLayerCombinersOnUnitOne)
{
    apply(materialOfType(1));
    // GL_INTERPOLATE computes arg0 * arg2 + arg1 * (1 - arg2). In type 1 arg2 is the vertex alpha,
    // so 0.25 takes a quarter of the previous unit's color. Type 2 takes both arg0 and arg2 from
    // the texture of unit 1 instead.
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_COMBINE_RGB), GL_INTERPOLATE);
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_SRC0_RGB), GL_PREVIOUS);
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_SRC2_RGB), GL_PRIMARY_COLOR);
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_OPERAND2_RGB), GL_SRC_ALPHA);
    apply(materialOfType(2));
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_SRC0_RGB), GL_TEXTURE);
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_SRC2_RGB), GL_TEXTURE);
    // GL_ADD_SIGNED reads only two arguments, so the third operand does not affect this type and
    // serves as a trace of the cleanup done when leaving type 2.
    apply(materialOfType(10));
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_OPERAND2_RGB), GL_SRC_COLOR) << "the two-layer unset ran";
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_COMBINE_RGB), GL_ADD_SIGNED);
    apply(materialOfType(0));
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_TEXTURE_ENV_MODE), GL_MODULATE);
}

TEST_F(GLRendererThroughDriver, ReflectiveTypesSwitchSoftTextureGeneration)
{
    apply(materialOfType(11));
    // The mask has one bit per texture unit: type 11 generates on unit 0, giving 1, and type 12 on
    // unit 1, giving 2.
    EXPECT_EQ(Driver->getTextureGenerationMask(), 1u);
    EXPECT_EQ(Driver->getTextureGenerationMode(0), 2);
    apply(materialOfType(12));
    EXPECT_EQ(Driver->getTextureGenerationMask(), 2u);
    EXPECT_EQ(Driver->getTextureGenerationMode(1), 2);
    EXPECT_EQ(getEnv(GL_TEXTURE1, GL_COMBINE_RGB), GL_ADD);
    // Types 12 and 17 both use unit 1. The old type has to be undone before the new one is set up,
    // or bit 1 would be cleared again right after being set.
    apply(materialOfType(17));
    EXPECT_EQ(Driver->getTextureGenerationMask(), 2u);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    apply(materialOfType(0));
    EXPECT_EQ(Driver->getTextureGenerationMask(), 0u);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(GLRendererThroughDriver, OneTextureBlendUnpacksItsParameter)
{
    struct Case
    {
        f32 param;
        GLint src, dst;
        GLfloat scale;
        bool texelAlpha;
    };
    // The parameter holds scale, source and destination as hex digits: 0x10607 is scale 1, source
    // 6, destination 7. An unknown factor becomes GL_ZERO, and a negative parameter counts as 0,
    // so both factors and the scale are zero. These whole numbers are small enough for f32 to hold
    // exactly.
    const Case cases[] = {
        {67079.0f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 1.0f, true}, // 0x10607
        {131329.0f, GL_ONE, GL_ONE, 2.0f, false},                      // 0x20101
        {-5.0f, GL_ZERO, GL_ZERO, 0.0f, false},
        {66059.0f, GL_DST_COLOR, GL_ZERO, 1.0f, false}, // 0x1020B: factor 11 is unknown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "param " << c.param);
        apply(materialOfType(24, c.param));
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(getInt(GL_BLEND_SRC), c.src);
        EXPECT_EQ(getInt(GL_BLEND_DST), c.dst);
        // GL accepts only 1, 2 and 4 as a scale, so for 0 there is no defined value to compare
        // with.
        if (c.scale > 0.0f) {
            EXPECT_FLOAT_EQ(getEnvF(GL_TEXTURE0, GL_RGB_SCALE), c.scale);
        }
        // On unit 0 GL_PREVIOUS already means the primary color, so both settings give the same
        // color. The value read back shows which setup was chosen.
        EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC1_RGB), c.texelAlpha ? GL_PRIMARY_COLOR : GL_PREVIOUS);
        if (c.texelAlpha) {
            EXPECT_EQ(getEnv(GL_TEXTURE0, GL_COMBINE_ALPHA), GL_REPLACE);
        }
        apply(materialOfType(0));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FLOAT_EQ(getEnvF(GL_TEXTURE0, GL_RGB_SCALE), 1.0f);
    }
}

TEST_F(GLRendererThroughDriver, TwoDAlphaFollowsTheAlphaFlags)
{
    struct Case
    {
        bool textureAlpha, vertexAlpha;
        GLint mode, alphaSource;
    };
    // With equal flags plain modulation is used, so two alphas of 0.5 give 0.25, and blending
    // stays on even when both are off. With one flag the combiner takes alpha from that source
    // alone. An alphaSource of 0 means that no combiner source is checked.
    const Case cases[] = {{false, false, GL_MODULATE, 0},
                          {true, true, GL_MODULATE, 0},
                          {true, false, GL_COMBINE, GL_TEXTURE},
                          {false, true, GL_COMBINE, GL_PRIMARY_COLOR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.textureAlpha << c.vertexAlpha);
        SMaterial m = materialOfType(26);
        m.setFlag(video::EMF_2D_USE_TEXTURE_ALPHA, c.textureAlpha);
        m.setFlag(video::EMF_2D_USE_VERTEX_ALPHA, c.vertexAlpha);
        apply(m);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(getInt(GL_BLEND_SRC), GL_SRC_ALPHA);
        EXPECT_EQ(getEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), c.mode);
        if (c.alphaSource) {
            EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC0_ALPHA), c.alphaSource);
            EXPECT_EQ(getEnv(GL_TEXTURE0, GL_SRC1_RGB), GL_PRIMARY_COLOR);
        }
        apply(materialOfType(0));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
}

} // namespace
