#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace video {

class IVideoDriver;
class SMaterial;

// What a material renderer may ask of the driver while it sets its state.
class IMaterialRendererServices
{
public:
    virtual ~IMaterialRendererServices() {}

    // Lighting, depth, culling, material colours and the other fixed states
    // that every renderer shares; only what differs is sent unless resetAll.
    virtual void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                                      bool resetAllRenderstates) = 0;

    // Shader constants, by name or by register. The fixed-function driver only
    // reports that it has none.
    virtual bool setVertexShaderConstant(const c8* name, const f32* floats, s32 count) = 0;
    virtual void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;
    virtual bool setPixelShaderConstant(const c8* name, const f32* floats, s32 count) = 0;
    virtual void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;

    virtual IVideoDriver* getVideoDriver() = 0;
};

} // namespace video
} // namespace vuz
