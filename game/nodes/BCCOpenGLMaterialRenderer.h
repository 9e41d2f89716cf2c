#pragma once

#include "video/CCommonGLMaterialRenderer.h"

// The game's blending of its textured, vertex-coloured quads, added to the GL
// driver beside its built-in renderers (InitVideoDriver). Each renderer
// resends its combiner and blend state only when the material differs from
// the last one or everything must be sent.
class BCCOpenGLMaterialRenderer : public vuz::video::CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    // All of them blend, so depth writes stay off unless the driver keeps them on.
    bool isTransparent() const override { return true; }
    // Position, colour and the first texture coordinates.
    vuz::u32 getVertexAttributeMask() const override { return 0x15; }
};

// Texture times vertex colour; alpha is texture alpha times vertex alpha, or
// times the material's ConstantAlpha (vertex alpha ignored) below 1.0.
class BCCOpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA : public BCCOpenGLMaterialRenderer
{
public:
    using BCCOpenGLMaterialRenderer::BCCOpenGLMaterialRenderer;
    void onSetMaterial(const vuz::video::SMaterial& material, const vuz::video::SMaterial& lastMaterial,
                       bool resetAllRenderstates, vuz::video::IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
};

// Glyph texture times vertex colour on unit 0; unit 1 adds a second texture's
// colour and multiplies in its alpha. Leaving it, unit 1 keeps its combiner
// and texture until a later material unbinds it.
class BCCOpenGLMaterialRenderer_FONT : public BCCOpenGLMaterialRenderer
{
public:
    using BCCOpenGLMaterialRenderer::BCCOpenGLMaterialRenderer;
    void onSetMaterial(const vuz::video::SMaterial& material, const vuz::video::SMaterial& lastMaterial,
                       bool resetAllRenderstates, vuz::video::IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
};

// Texture times vertex colour, added to the frame weighted by the destination
// alpha. Leaving it puts the usual blend function back for whoever blends next.
class BCCOpenGLMaterialRenderer_SHOOT : public BCCOpenGLMaterialRenderer
{
public:
    using BCCOpenGLMaterialRenderer::BCCOpenGLMaterialRenderer;
    void onSetMaterial(const vuz::video::SMaterial& material, const vuz::video::SMaterial& lastMaterial,
                       bool resetAllRenderstates, vuz::video::IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
};
