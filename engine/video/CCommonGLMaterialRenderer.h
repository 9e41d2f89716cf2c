/*
 * Turns a material into fixed-function GL state, with one renderer class per material type or
 * family of types. Each concrete class sends its state in onSetMaterial, and those that declare
 * onUnsetMaterial have a matching place to take it back. The static helpers of the base compare
 * the new material with the last one, so a renderer needs no memory of its own: the driver pointer
 * is the only field in the whole family. Textures and basic render states go through one shared
 * helper, which leaves the subclasses to choose combiners, blending and the vertex attributes they
 * ask for.
 */
#pragma once

#include "video/IMaterialRenderer.h"

namespace vuz {
namespace video {

// A forward declaration is enough because only a pointer is held here; code that calls through
// Driver needs the full driver header.
class CCommonGLDriver;

// Base of every GL material renderer: it reaches GL through the driver,
// which it does not grab (the driver owns its renderers).
class CCommonGLMaterialRenderer : public IMaterialRenderer
{
public:
    // The derived classes inherit this constructor through their using declarations, so a new base
    // parameter reaches them all. The pointer is stored unchecked and must outlive the renderer.
    explicit CCommonGLMaterialRenderer(CCommonGLDriver* driver) : Driver(driver) {}

protected:
    // The texture-environment and blend state is only set again when the
    // type changed or everything must be sent.
    static bool typeChanged(const SMaterial& material, const SMaterial& lastMaterial, bool resetAll);
    // For renderers whose state follows the whole material, not only its type.
    static bool materialChanged(const SMaterial& material, const SMaterial& lastMaterial, bool resetAll);
    // Unbinds units from `used` on, binds the used layers (unit 1 first) and
    // sends the basic render states.
    void setTexturesAndBasicStates(const SMaterial& material, const SMaterial& lastMaterial, bool resetAll,
                                   u32 used, IMaterialRendererServices* services);

    CCommonGLDriver* Driver;
};

// Declares no onUnsetMaterial, so this class takes nothing back when another material follows;
// whatever its onSetMaterial sends stays until some other renderer changes it.
class CCommonGLMaterialRenderer_SOLID : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    // The mask is a set of bits, and 0x15 is the smallest one among the types that draw: 0x10 |
    // 0x04 | 0x01. The other non-zero masks in this header add bits to it.
    u32 getVertexAttributeMask() const override { return 0x15; }
};

class CCommonGLMaterialRenderer_SOLID_2_LAYER : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    // 0x35 is 0x15 | 0x20. The types here that ask for 0x20 are the two-layer, lightmap, detail
    // map and reflection ones.
    u32 getVertexAttributeMask() const override { return 0x35; }
};

// Replaces only the setting half. The mask and onUnsetMaterial come from SOLID_2_LAYER, so any
// state added to onSetMaterial here must be something the parent's onUnsetMaterial takes back.
class CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL : public CCommonGLMaterialRenderer_SOLID_2_LAYER
{
public:
    using CCommonGLMaterialRenderer_SOLID_2_LAYER::CCommonGLMaterialRenderer_SOLID_2_LAYER;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
};

// Shared by the seven lightmap types; the type picks the combiner.
class CCommonGLMaterialRenderer_LIGHTMAP : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    // One object serves several types, so the combiner has to be chosen from material on each
    // call; it cannot be settled once in the constructor.
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    u32 getVertexAttributeMask() const override { return 0x35; }
};

class CCommonGLMaterialRenderer_DETAIL_MAP : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    u32 getVertexAttributeMask() const override { return 0x35; }
};

class CCommonGLMaterialRenderer_SPHERE_MAP : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    // 0x17 is 0x15 | 0x02: compared with SOLID it adds the 0x02 bit but not the 0x20 bit of the
    // two-layer types.
    u32 getVertexAttributeMask() const override { return 0x17; }
};

class CCommonGLMaterialRenderer_REFLECTION_2_LAYER : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    // 0x37 is 0x15 | 0x20 | 0x02, the union of the two-layer mask and the sphere map mask. The
    // transparent reflection class inherits it unchanged.
    u32 getVertexAttributeMask() const override { return 0x37; }

protected:
    // Protected rather than private so that the transparent reflection class can use the same
    // pair. The two belong together: what this one sets up is for unsetReflectionUnit to undo
    // before another material uses the unit.
    void setReflectionUnit();
    void unsetReflectionUnit();
};

class CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    // Callers can ask this without knowing the type. It is a fixed answer per class and does not
    // look at the texture or the vertex colours.
    bool isTransparent() const override { return true; }
    u32 getVertexAttributeMask() const override { return 0x15; }
};

class CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    bool isTransparent() const override { return true; }
    u32 getVertexAttributeMask() const override { return 0x15; }
};

// Unlike ALPHA_CHANNEL, this class does not override isTransparent, so the interface's answer
// stands for it. Keep that difference in mind when moving code between the two.
class CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    u32 getVertexAttributeMask() const override { return 0x15; }
};

class CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    bool isTransparent() const override { return true; }
    u32 getVertexAttributeMask() const override { return 0x15; }
};

// Both halves are overridden, so the parent's versions do not run unless they are called by name.
// Only the mask and the reflection unit helpers are inherited as they are, which means a change to
// those helpers affects the opaque type as well.
class CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER : public CCommonGLMaterialRenderer_REFLECTION_2_LAYER
{
public:
    using CCommonGLMaterialRenderer_REFLECTION_2_LAYER::CCommonGLMaterialRenderer_REFLECTION_2_LAYER;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    bool isTransparent() const override { return true; }
};

// Stands for the bump-mapping types, which fixed-function ES 1 cannot draw.
class CCommonGLMaterialRenderer_UNSUPPORTED : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    // With no bits set, no vertex attribute is asked for.
    u32 getVertexAttributeMask() const override { return 0; }
    // No other class in this header overrides the capability; the rest keep the interface's
    // answer, which is how a caller can tell this renderer from one that draws its type.
    s32 getRenderCapability() const override { return 1; }
};

// Has no isTransparent override although its name speaks of blending; code that sorts by that
// answer gets the interface's default for this type.
class CCommonGLMaterialRenderer_ONETEXTURE_BLEND : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    u32 getVertexAttributeMask() const override { return 0x15; }
};

class CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    bool isTransparent() const override { return true; }
    u32 getVertexAttributeMask() const override { return 0x15; }
};

// Gives the same mask and the same transparency answer as the other one-texture transparent types,
// so it differs from them only in the state its two methods send.
class CCommonGLMaterialRenderer_2D_ALPHA : public CCommonGLMaterialRenderer
{
public:
    using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    bool isTransparent() const override { return true; }
    u32 getVertexAttributeMask() const override { return 0x15; }
};

} // namespace video
} // namespace vuz
