/*
 * Programs the fixed-function texture combiners and blending for three kinds of blended quad. An
 * onSetMaterial call binds textures and basic render states first and then stops if
 * materialChanged reports nothing new, so the combiner and blend calls after that test are skipped
 * for a repeated material. GL keeps this state globally, so what one renderer leaves set is what
 * the next one starts from. The onUnsetMaterial methods therefore switch blending off and put back
 * the settings that would otherwise leak into later draws.
 */
#include "nodes/BCCOpenGLMaterialRenderer.h"

#include "video/CCommonGLDriver.h"
#include "video/GLRendererCalls.h"
#include "video/IMaterialRendererServices.h"
#include "video/SMaterial.h"

#include <GLES/gl.h>

using namespace vuz;
using namespace vuz::video::glr;
using vuz::video::CCommonGLExtensionHandler;
using vuz::video::IMaterialRendererServices;
using vuz::video::SMaterial;

namespace {

// Some combiner values go through the float entry point as their enum's number.
void texEnvEnum(GLenum name, GLenum value) { texEnvf(name, static_cast<GLfloat>(value)); }

// Texture times vertex colour, in colour and alpha.
void setTextureTimesVertexCombiner()
{
    // The sources and functions below take effect only in GL_COMBINE mode. With a texel alpha of
    // 0.5 and a vertex alpha of 0.5 the result is 0.25.
    texEnvi(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    texEnvEnum(GL_COMBINE_ALPHA, GL_MODULATE);
    texEnvEnum(GL_SRC0_ALPHA, GL_TEXTURE);
    texEnvEnum(GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
    texEnvEnum(GL_COMBINE_RGB, GL_MODULATE);
    texEnvEnum(GL_SRC0_RGB, GL_TEXTURE);
    texEnvEnum(GL_SRC1_RGB, GL_PRIMARY_COLOR);
}

// The second font texture's colour added to what unit 0 gave, its alpha multiplied in.
void setFontSecondUnitCombiner()
{
    // These calls change whichever texture unit is active, so the caller selects unit 1 first.
    // GL_PREVIOUS is unit 0's result; the added colour is clamped, so 0.7 plus 0.5 gives 1.0.
    texEnvi(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    texEnvEnum(GL_COMBINE_ALPHA, GL_MODULATE);
    texEnvEnum(GL_SRC0_ALPHA, GL_TEXTURE);
    texEnvEnum(GL_SRC1_ALPHA, GL_PREVIOUS);
    texEnvEnum(GL_COMBINE_RGB, GL_ADD);
    texEnvEnum(GL_SRC0_RGB, GL_TEXTURE);
    texEnvEnum(GL_SRC1_RGB, GL_PREVIOUS);
}

void blendOverTheFrame()
{
    blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    enableBlend();
}

} // namespace

void BCCOpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onSetMaterial(const SMaterial& material,
                                                                       const SMaterial& lastMaterial,
                                                                       bool resetAll,
                                                                       IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 1, services);
    if (!materialChanged(material, lastMaterial, resetAll))
        return;

    texEnvEnum(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    texEnvEnum(GL_COMBINE_RGB, GL_MODULATE);
    // The operands are swapped compared with setTextureTimesVertexCombiner, but GL_MODULATE
    // multiplies them, so the colour is the same.
    texEnvEnum(GL_SRC1_RGB, GL_TEXTURE);
    texEnvEnum(GL_SRC0_RGB, GL_PRIMARY_COLOR);
    texEnvi(GL_COMBINE_ALPHA, GL_MODULATE);
    texEnvi(GL_SRC0_ALPHA, GL_TEXTURE);
    // Below 1.0 the whole draw fades: the constant stands in for the vertex alpha.
    const f32 constantAlpha = material.getConstantAlpha();
    if (constantAlpha < 1.0f) {
        // Just the fourth component matters here, because the colour combiner does not read
        // GL_CONSTANT. With 0.5 a texel alpha of 0.8 becomes 0.4.
        const GLfloat colour[4] = {1.0f, 1.0f, 1.0f, constantAlpha};
        texEnvfv(GL_TEXTURE_ENV_COLOR, colour);
        texEnvi(GL_SRC1_ALPHA, GL_CONSTANT);
    } else {
        texEnvi(GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
    }
    blendOverTheFrame();
}

void BCCOpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onUnsetMaterial()
{
    // The second alpha source may still be GL_CONSTANT; without this reset a later draw relying on
    // vertex alpha would keep fading by the old constant.
    setTextureTimesVertexCombiner();
    disableBlend();
}

void BCCOpenGLMaterialRenderer_FONT::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                   bool resetAll, IMaterialRendererServices* services)
{
    // Without a second texture unit 1 stays disabled and the glyph draws alone.
    Driver->setTexture(1, material.getTexture(1));
    Driver->setTexture(0, material.getTexture(0));
    services->setBasicRenderStates(material, lastMaterial, resetAll);
    if (!materialChanged(material, lastMaterial, resetAll))
        return;

    if (CCommonGLExtensionHandler::MultiTextureExtension) {
        glActiveTexture(GL_TEXTURE1);
        setFontSecondUnitCombiner();
        // Unit 0 must be active again before the next combiner call, which would otherwise
        // overwrite what unit 1 was just given.
        glActiveTexture(GL_TEXTURE0);
    }
    setTextureTimesVertexCombiner();
    blendOverTheFrame();
}

void BCCOpenGLMaterialRenderer_FONT::onUnsetMaterial() { disableBlend(); }

void BCCOpenGLMaterialRenderer_SHOOT::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                    bool resetAll, IMaterialRendererServices* services)
{
    setTexturesAndBasicStates(material, lastMaterial, resetAll, 1, services);
    if (!materialChanged(material, lastMaterial, resetAll))
        return;

    if (CCommonGLExtensionHandler::MultiTextureExtension)
        glActiveTexture(GL_TEXTURE0);
    texEnvi(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    texEnvi(GL_COMBINE_RGB, GL_MODULATE);
    texEnvi(GL_SRC0_RGB, GL_TEXTURE);
    // On unit 0 GL_PREVIOUS means the primary colour, so this is the vertex colour.
    texEnvi(GL_SRC1_RGB, GL_PREVIOUS);
    texEnvi(GL_COMBINE_ALPHA, GL_MODULATE);
    texEnvi(GL_SRC0_ALPHA, GL_TEXTURE);
    texEnvi(GL_SRC1_ALPHA, GL_PREVIOUS);
    // A source of 0.6 over a frame value of 0.3 with destination alpha 0.5 gives 0.6 * 0.5 + 0.3 =
    // 0.6.
    blendFunc(GL_DST_ALPHA, GL_ONE);
    enableBlend();
}

void BCCOpenGLMaterialRenderer_SHOOT::onUnsetMaterial()
{
    blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    disableBlend();
}
