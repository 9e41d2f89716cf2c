#pragma once

#include "video/IShaderConstantSetCallBack.h"

namespace vuz {
namespace video {
class SMaterial;
} // namespace video
} // namespace vuz

// Shader-constant setters of the game's effects for a programmable pipeline.
// The GL ES 1 driver has no shaders and the game registers none of them;
// they set their constants through the driver's services all the same.

// Knows the material being drawn; sets nothing itself.
class SimpleConstantSetCallBack : public vuz::video::IShaderConstantSetCallBack
{
public:
    void onSetConstants(vuz::video::IMaterialRendererServices* services, vuz::s32 userData) override;
    // Borrowed; null means no material.
    void SetCurrentMaterial(const vuz::video::SMaterial* material) { m_material = material; }

protected:
    const vuz::video::SMaterial* m_material = nullptr;
};

// A wave whose phase runs 0..1 in steps of 1 / Param1; Param2 is the wave value.
class UnderwaterConstantSetCallBack : public SimpleConstantSetCallBack
{
public:
    void onSetConstants(vuz::video::IMaterialRendererServices* services, vuz::s32 userData) override;

    float m_time = 0.0f;
    float m_wave = 0.0f;
};

// The shake's phase is the material's Param1.
class ShakeConstantSetCallBack : public SimpleConstantSetCallBack
{
public:
    void onSetConstants(vuz::video::IMaterialRendererServices* services, vuz::s32 userData) override;

    float m_time = 0.0f;
};

// The transforms, the logic screen size and the mosaic size of the basic
// 2D shader (user data 16).
class ShaderBasicConstantSetCallBack : public SimpleConstantSetCallBack
{
public:
    static constexpr vuz::s32 BASIC_SHADER_USER_DATA = 16;

    void onSetConstants(vuz::video::IMaterialRendererServices* services, vuz::s32 userData) override;
};
