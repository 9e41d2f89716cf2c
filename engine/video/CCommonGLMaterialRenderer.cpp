/*
 * Sets up the fixed-function texture environment, blending and alpha test per material type. The
 * 3D types first go through setTexturesAndBasicStates, which binds textures and hands the common
 * states to the driver, then send their own state, in general only when the type changed or a
 * reset is forced. onUnsetMaterial takes back blending, alpha test, texture generation and some of
 * the environment state; the driver calls it on the old renderer before onSetMaterial on the new
 * one. Environment calls act on the active unit, so code that selects unit 1 returns to unit 0
 * before it ends.
 */
#include "video/CCommonGLMaterialRenderer.h"

#include "core/os.h"
#include "core/vuzMath.h"
#include "video/CCommonGLDriver.h"
#include "video/GLRendererCalls.h"
#include "video/SMaterial.h"

#include <GLES/gl.h>

namespace vuz {
namespace video {

namespace {

using glr::blendFunc;
using glr::disableBlend;
using glr::enableBlend;

void envMode(GLint mode) { glr::texEnvi(GL_TEXTURE_ENV_MODE, mode); }
void env(GLenum name, GLint value) { glr::texEnvi(name, value); }
void envScale(GLfloat scale) { glr::texEnvf(GL_RGB_SCALE, scale); }
void unit(u32 index) { glActiveTexture(GL_TEXTURE0 + index); }

// The texel-alpha combiner of the alpha-channel types.
void setAlphaChannelCombiner()
{
    // On unit 0 GL_PREVIOUS is the vertex or lit colour. The colour is the texel times that; the
    // alpha is the texel's alone, so vertex alpha has no effect.
    envMode(GL_COMBINE);
    env(GL_COMBINE_RGB, GL_MODULATE);
    env(GL_SRC0_RGB, GL_TEXTURE);
    env(GL_SRC1_RGB, GL_PREVIOUS);
    env(GL_COMBINE_ALPHA, GL_REPLACE);
    env(GL_SRC0_ALPHA, GL_TEXTURE);
}

// Numbers outside 1 to 10, 0 included, give GL_ZERO. Factors 6 to 10 are the ones that use alpha,
// and ONETEXTURE_BLEND tests for that range, so the numbering must change in both places.
GLenum blendFactor(u32 factor)
{
    switch (factor) {
    case 1: return GL_ONE;
    case 2: return GL_DST_COLOR;
    case 3: return GL_ONE_MINUS_DST_COLOR;
    case 4: return GL_SRC_COLOR;
    case 5: return GL_ONE_MINUS_SRC_COLOR;
    case 6: return GL_SRC_ALPHA;
    case 7: return GL_ONE_MINUS_SRC_ALPHA;
    case 8: return GL_DST_ALPHA;
    case 9: return GL_ONE_MINUS_DST_ALPHA;
    case 10: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ZERO;
    }
}

} // namespace

// State that depends on the type alone can be skipped while the type stays the same. A reset
// forces it, because GL may then hold something else.
bool CCommonGLMaterialRenderer::typeChanged(const SMaterial& material, const SMaterial& lastMaterial, bool resetAll)
{
    return resetAll || material.getMaterialType() != lastMaterial.getMaterialType();
}

bool CCommonGLMaterialRenderer::materialChanged(const SMaterial& material, const SMaterial& lastMaterial,
                                                bool resetAll)
{
    return resetAll || material != lastMaterial;
}

void CCommonGLMaterialRenderer::setTexturesAndBasicStates(const SMaterial& material, const SMaterial& lastMaterial,
                                                          bool resetAll, u32 used,
                                                          IMaterialRendererServices* services)
{
    // The parameter used is the number of units the type reads: units from there up are switched
    // off, so no texture of the previous material takes part in the draw.
    Driver->disableTextures(used);
    if (used > 1)
        Driver->setTexture(1, material.getTexture(1));
    Driver->setTexture(0, material.getTexture(0));
    services->setBasicRenderStates(material, lastMaterial, resetAll);
    // A skipped bind leaves the unit as it was: environment state below must
    // reach unit 0 unless a unit is named.
    unit(0);
}

void CCommonGLMaterialRenderer_SOLID::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                    bool resetAll, IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 1, services);
    if (typeChanged(material, lastMaterial, resetAll))
        envMode(GL_MODULATE);
}

void CCommonGLMaterialRenderer_SOLID_2_LAYER::onSetMaterial(const SMaterial& material,
                                                            const SMaterial& lastMaterial, bool resetAll,
                                                            IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 2, services);
    if (typeChanged(material, lastMaterial, resetAll) && Driver->queryFeature(EVDF_MULTITEXTURE)) {
        // Unit 1 mixes the layers by vertex alpha a: layer 0 times a plus layer 1 times (1 - a).
        // With a = 0.25 that is a quarter of layer 0 and three quarters of layer 1; a = 1 shows
        // layer 0 alone.
        unit(1);
        envMode(GL_COMBINE);
        env(GL_COMBINE_ALPHA, GL_REPLACE);
        env(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
        env(GL_COMBINE_RGB, GL_INTERPOLATE);
        env(GL_SRC0_RGB, GL_PREVIOUS);
        env(GL_SRC1_RGB, GL_TEXTURE);
        env(GL_SRC2_RGB, GL_PRIMARY_COLOR);
        env(GL_OPERAND2_RGB, GL_SRC_ALPHA);
        unit(0);
    }
}

void CCommonGLMaterialRenderer_SOLID_2_LAYER::onUnsetMaterial()
{
    if (Driver->queryFeature(EVDF_MULTITEXTURE)) {
        unit(1);
        envMode(GL_MODULATE);
        env(GL_OPERAND2_RGB, GL_SRC_COLOR);
        unit(0);
    }
}

void CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL::onSetMaterial(const SMaterial& material,
                                                                  const SMaterial& lastMaterial, bool resetAll,
                                                                  IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 2, services);
    if (typeChanged(material, lastMaterial, resetAll) && Driver->queryFeature(EVDF_MULTITEXTURE)) {
        // Here layer 1 lies over layer 0 by its own alpha: texel alpha 1 hides layer 0, 0 shows it
        // unchanged. Vertex alpha only passes through as the alpha of the result.
        unit(1);
        envMode(GL_COMBINE);
        env(GL_COMBINE_ALPHA, GL_REPLACE);
        env(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
        env(GL_COMBINE_RGB, GL_INTERPOLATE);
        env(GL_SRC0_RGB, GL_TEXTURE);
        env(GL_SRC1_RGB, GL_PREVIOUS);
        env(GL_SRC2_RGB, GL_TEXTURE);
        env(GL_OPERAND2_RGB, GL_SRC_ALPHA);
        unit(0);
    }
}

void CCommonGLMaterialRenderer_LIGHTMAP::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                       bool resetAll, IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 2, services);
    if (!typeChanged(material, lastMaterial, resetAll))
        return;
    const s32 type = material.getMaterialType();
    // Types 7 to 9 multiply the base texture by the vertex or lit colour; the others take the
    // texel as it is.
    envMode(type >= 7 && type <= 9 ? GL_MODULATE : GL_REPLACE);
    if (Driver->queryFeature(EVDF_MULTITEXTURE)) {
        unit(1);
        envMode(GL_COMBINE);
        // Type 4 computes base + light - 0.5, so a light texel of 0.5 changes nothing; the rest
        // multiply.
        env(GL_COMBINE_RGB, type == 4 ? GL_ADD_SIGNED : GL_MODULATE);
        env(GL_SRC0_RGB, GL_PREVIOUS);
        env(GL_SRC1_RGB, GL_TEXTURE);
        env(GL_COMBINE_ALPHA, GL_MODULATE);
        env(GL_SRC0_ALPHA, GL_PREVIOUS);
        env(GL_SRC1_ALPHA, GL_PREVIOUS);
        // Types 5 and 8 double the product, 6 and 9 multiply it by four: a base of 0.5 and a light
        // of 0.6 give 0.6 with factor 2, and 1 after clamping with factor 4.
        envScale(type == 5 || type == 8 ? 2.0f : type == 6 || type == 9 ? 4.0f : 1.0f);
        unit(0);
    }
}

void CCommonGLMaterialRenderer_LIGHTMAP::onUnsetMaterial()
{
    if (Driver->queryFeature(EVDF_MULTITEXTURE)) {
        unit(1);
        // The scale stays in the unit's combiner, so a leftover 2 or 4 would brighten the next
        // type that uses GL_COMBINE there, such as DETAIL_MAP, which sets no scale.
        envScale(1.0f);
        envMode(GL_MODULATE);
        unit(0);
        // Unit 0 may have been left at GL_REPLACE, which would hide vertex colours in types such
        // as DETAIL_MAP that do not set its mode.
        envMode(GL_MODULATE);
    }
}

void CCommonGLMaterialRenderer_DETAIL_MAP::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                         bool resetAll, IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 2, services);
    if (typeChanged(material, lastMaterial, resetAll) && Driver->queryFeature(EVDF_MULTITEXTURE)) {
        unit(1);
        envMode(GL_COMBINE);
        // Adds the detail texel minus 0.5: 0.6 with a detail of 0.7 gives 0.8, and mid grey leaves
        // the base as it was.
        env(GL_COMBINE_RGB, GL_ADD_SIGNED);
        env(GL_SRC0_RGB, GL_PREVIOUS);
        env(GL_SRC1_RGB, GL_TEXTURE);
        unit(0);
    }
}

void CCommonGLMaterialRenderer_DETAIL_MAP::onUnsetMaterial()
{
    unit(1);
    envMode(GL_MODULATE);
    unit(0);
}

void CCommonGLMaterialRenderer_SPHERE_MAP::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                         bool resetAll, IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 1, services);
    if (typeChanged(material, lastMaterial, resetAll))
        Driver->setTextureGeneration(0, 2);
}

void CCommonGLMaterialRenderer_SPHERE_MAP::onUnsetMaterial() { Driver->setTextureGeneration(0, 0); }

// Shared by the opaque and the transparent reflection types. The reflection is added to layer 0
// and clamped: 0.7 plus 0.5 gives 1.
void CCommonGLMaterialRenderer_REFLECTION_2_LAYER::setReflectionUnit()
{
    if (!Driver->queryFeature(EVDF_MULTITEXTURE))
        return;
    unit(1);
    envMode(GL_COMBINE);
    env(GL_COMBINE_RGB, GL_ADD);
    env(GL_SRC0_RGB, GL_PREVIOUS);
    env(GL_SRC1_RGB, GL_TEXTURE);
    Driver->setTextureGeneration(1, 2);
    unit(0);
}

void CCommonGLMaterialRenderer_REFLECTION_2_LAYER::unsetReflectionUnit()
{
    if (!Driver->queryFeature(EVDF_MULTITEXTURE))
        return;
    unit(1);
    envMode(GL_MODULATE);
    Driver->setTextureGeneration(1, 0);
    unit(0);
}

void CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onSetMaterial(const SMaterial& material,
                                                                 const SMaterial& lastMaterial, bool resetAll,
                                                                 IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 2, services);
    if (typeChanged(material, lastMaterial, resetAll))
        setReflectionUnit();
}

void CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onUnsetMaterial() { unsetReflectionUnit(); }

void CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR::onSetMaterial(const SMaterial& material,
                                                                    const SMaterial& lastMaterial, bool resetAll,
                                                                    IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 1, services);
    if (typeChanged(material, lastMaterial, resetAll)) {
        // Adds the source weighted by its alpha to the target: 0.4 at alpha 0.5 over 0.3 gives
        // 0.5. The target is kept in full, so the result can only get brighter.
        blendFunc(GL_SRC_ALPHA, GL_ONE);
        envMode(GL_MODULATE);
        enableBlend();
    }
}

void CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR::onUnsetMaterial() { disableBlend(); }

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::onSetMaterial(const SMaterial& material,
                                                                        const SMaterial& lastMaterial,
                                                                        bool resetAll,
                                                                        IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 1, services);
    if (typeChanged(material, lastMaterial, resetAll) || material.getParam1() != lastMaterial.getParam1()) {
        setAlphaChannelCombiner();
        blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        enableBlend();
    }
}

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::onUnsetMaterial() { disableBlend(); }

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::onSetMaterial(const SMaterial& material,
                                                                            const SMaterial& lastMaterial,
                                                                            bool resetAll,
                                                                            IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 1, services);
    if (typeChanged(material, lastMaterial, resetAll)) {
        setAlphaChannelCombiner();
        // A fragment is either written whole or dropped, so no blending is enabled. Function and
        // reference are not set here; GL tests with its current glAlphaFunc values.
        glEnable(GL_ALPHA_TEST);
    }
}

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::onUnsetMaterial() { glDisable(GL_ALPHA_TEST); }

void CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onSetMaterial(const SMaterial& material,
                                                                       const SMaterial& lastMaterial, bool resetAll,
                                                                       IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 1, services);
    if (typeChanged(material, lastMaterial, resetAll)) {
        envMode(GL_COMBINE);
        env(GL_COMBINE_ALPHA, GL_REPLACE);
        env(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
        env(GL_COMBINE_RGB, GL_MODULATE);
        env(GL_SRC0_RGB, GL_PRIMARY_COLOR);
        env(GL_SRC1_RGB, GL_TEXTURE);
        // The source colour is not multiplied by alpha, only the target is reduced: colour 0.5
        // with vertex alpha 0.25 over 0.4 gives 0.5 + 0.3 = 0.8.
        blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        enableBlend();
    }
}

void CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onUnsetMaterial()
{
    // The combiner inputs go back as well as the mode, because ONETEXTURE_BLEND sets the alpha
    // part in only one of its branches and would otherwise combine with the values left here.
    envMode(GL_MODULATE);
    env(GL_COMBINE_ALPHA, GL_MODULATE);
    env(GL_SRC0_ALPHA, GL_TEXTURE);
    env(GL_SRC1_ALPHA, GL_PREVIOUS);
    env(GL_COMBINE_RGB, GL_MODULATE);
    env(GL_SRC0_RGB, GL_TEXTURE);
    env(GL_SRC1_RGB, GL_PREVIOUS);
    disableBlend();
}

void CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::onSetMaterial(const SMaterial& material,
                                                                             const SMaterial& lastMaterial,
                                                                             bool resetAll,
                                                                             IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 2, services);
    if (typeChanged(material, lastMaterial, resetAll)) {
        setReflectionUnit();
        // Computes source + target * (1 - source), which never passes 1: 0.4 over 0.5 gives 0.7,
        // and black leaves the target as it was.
        blendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        enableBlend();
    }
}

void CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::onUnsetMaterial()
{
    unsetReflectionUnit();
    disableBlend();
}

void CCommonGLMaterialRenderer_UNSUPPORTED::onSetMaterial(const SMaterial&, const SMaterial&, bool,
                                                          IMaterialRendererServices*)
{
    os::Printer::log("Unsupported material renderer", ELL_WARNING);
}

void CCommonGLMaterialRenderer_ONETEXTURE_BLEND::onSetMaterial(const SMaterial& material,
                                                               const SMaterial& lastMaterial, bool resetAll,
                                                               IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 1, services);

    // Negative values give 0 and values past the 32-bit range saturate,
    // instead of the undefined float-to-integer conversion.
    const u32 p = core::truncateSaturated<u32>(material.getParam1());
    // Param1 packs three bytes: destination factor lowest, then source factor, then scale. 67079
    // is 0x010607: destination 7 gives GL_ONE_MINUS_SRC_ALPHA, source 6 gives GL_SRC_ALPHA, scale
    // 1. Three bytes fit the 24 bits a float holds exactly.
    const u32 dst = p & 0xFF;
    const u32 src = (p >> 8) & 0xFF;
    const u32 scale = (p >> 16) & 0xFF;

    // Sent on each call, without a type test, since Param1 can change while the type does not.
    envMode(GL_COMBINE);
    env(GL_COMBINE_RGB, GL_MODULATE);
    env(GL_SRC0_RGB, GL_TEXTURE);
    envScale(static_cast<GLfloat>(scale));
    blendFunc(blendFactor(src), blendFactor(dst));
    enableBlend();

    const auto readsTexelAlpha = [](u32 factor) { return factor >= 6 && factor <= 10; };
    if (readsTexelAlpha(src) || readsTexelAlpha(dst)) {
        // The texel's alpha becomes the fragment's when a factor uses alpha. On unit 0
        // GL_PRIMARY_COLOR and GL_PREVIOUS name the same colour, so the branches differ only in
        // alpha.
        env(GL_COMBINE_ALPHA, GL_REPLACE);
        env(GL_SRC0_ALPHA, GL_TEXTURE);
        env(GL_SRC1_RGB, GL_PRIMARY_COLOR);
    } else {
        env(GL_SRC1_RGB, GL_PREVIOUS);
    }
}

void CCommonGLMaterialRenderer_ONETEXTURE_BLEND::onUnsetMaterial()
{
    envMode(GL_MODULATE);
    // A leftover scale would reach the next combiner on unit 0, such as that of the alpha-channel
    // types, which set none.
    envScale(1.0f);
    env(GL_SRC1_RGB, GL_PREVIOUS);
    disableBlend();
}

void CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::onSetMaterial(const SMaterial& material,
                                                                               const SMaterial& lastMaterial,
                                                                               bool resetAll,
                                                                               IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 1, services);
    if (typeChanged(material, lastMaterial, resetAll)) {
        envMode(GL_MODULATE);
        blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        enableBlend();
    }
}

void CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::onUnsetMaterial() { disableBlend(); }

void CCommonGLMaterialRenderer_2D_ALPHA::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                       bool resetAll, IMaterialRendererServices* services)
{
    // No type test: the flags and the texture can change between two materials of this type, so
    // all of it is sent on each call.
    enableBlend();
    blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Driver->setTexture(0, material.getTexture(0));
    services->setBasicRenderStates(material, lastMaterial, resetAll);
    unit(0);

    const bool textureAlpha = material.getFlag(EMF_2D_USE_TEXTURE_ALPHA);
    const bool vertexAlpha = material.getFlag(EMF_2D_USE_VERTEX_ALPHA);
    // Both flags or neither: GL_MODULATE multiplies the two alphas, so 0.5 and 0.5 blend with
    // 0.25. With exactly one flag the combiner takes alpha from that source alone, while the
    // colour stays texel times vertex colour.
    if (textureAlpha == vertexAlpha) {
        envMode(GL_MODULATE);
        return;
    }
    envMode(GL_COMBINE);
    env(GL_COMBINE_ALPHA, GL_REPLACE);
    env(GL_SRC0_ALPHA, textureAlpha ? GL_TEXTURE : GL_PRIMARY_COLOR);
    env(GL_COMBINE_RGB, GL_MODULATE);
    env(GL_SRC0_RGB, GL_TEXTURE);
    env(GL_SRC1_RGB, GL_PRIMARY_COLOR);
}

void CCommonGLMaterialRenderer_2D_ALPHA::onUnsetMaterial()
{
    disableBlend();
    envMode(GL_MODULATE);
}

} // namespace video
} // namespace vuz
