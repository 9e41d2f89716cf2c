/*
 * Gives shaders their constants by name through the services passed in. The effect values come
 * from the borrowed material, so SetCurrentMaterial must supply one that stays alive while these
 * run; the underwater and shake setters send nothing without it, while the basic one falls back on
 * a default cell size.
 */
#include "common/draw2d/MaterialCallbacks.h"

#include "common/runtime/GameGlobals.h"
#include "core/matrix4.h"
#include "video/IMaterialRendererServices.h"
#include "video/IVideoDriver.h"
#include "video/SMaterial.h"

using namespace vuz;
using vuz::video::IMaterialRendererServices;

namespace {

// Mosaic cells without a material to size them, in pixels.
const float DEFAULT_MOSAIC_SIZE = 8.0f;

} // namespace

void SimpleConstantSetCallBack::onSetConstants(IMaterialRendererServices* services, s32 /*userData*/)
{
    if (services)
        services->getVideoDriver();
}

void UnderwaterConstantSetCallBack::onSetConstants(IMaterialRendererServices* services, s32 userData)
{
    SimpleConstantSetCallBack::onSetConstants(services, userData);
    if (!services || !m_material)
        return;
    const f32 step = m_material->getParam1();
    // The phase moves per call, not by elapsed time. From 0 with Param1 at 4, the calls send 0.25,
    // 0.5, 0.75, 1.0, then 0: the excess over 1 is dropped. A zero or negative Param1 holds the
    // phase still and avoids the division.
    if (step > 0.0f)
        m_time += 1.0f / step;
    if (m_time > 1.0f)
        m_time = 0.0f;
    m_wave = m_material->getParam2();
    services->setPixelShaderConstant("fTime0_1", &m_time, 1);
    services->setPixelShaderConstant("wave", &m_wave, 1);
}

void ShakeConstantSetCallBack::onSetConstants(IMaterialRendererServices* services, s32 userData)
{
    SimpleConstantSetCallBack::onSetConstants(services, userData);
    if (!services || !m_material)
        return;
    m_time = m_material->getParam1();
    services->setPixelShaderConstant("fTime0_1", &m_time, 1);
}

void ShaderBasicConstantSetCallBack::onSetConstants(IMaterialRendererServices* services, s32 userData)
{
    if (userData != BASIC_SHADER_USER_DATA || !services)
        return;
    video::IVideoDriver* driver = services->getVideoDriver();
    if (!driver)
        return;

    // The driver's current transforms are combined into one matrix, so they must be set before
    // this runs.
    const core::matrix4 worldViewProjection = driver->getTransform(video::ETS_PROJECTION)
                                              * driver->getTransform(video::ETS_VIEW)
                                              * driver->getTransform(video::ETS_WORLD);
    services->setVertexShaderConstant("mat", worldViewProjection.pointer(), 16);
    const core::matrix4 identity;
    services->setVertexShaderConstant("tex0mat", identity.pointer(), 16);

    const f32 screenSize[2] = {static_cast<f32>(LOGIC_SCREEN_WIDTH), static_cast<f32>(LOGIC_SCREEN_HEIGHT)};
    services->setPixelShaderConstant("TexSize", screenSize, 2);
    // One value serves both axes, so the cells are square.
    const f32 cell = m_material ? m_material->getParam1() : DEFAULT_MOSAIC_SIZE;
    const f32 mosaicSize[2] = {cell, cell};
    services->setPixelShaderConstant("mosaicSize", mosaicSize, 2);
    const f32 circle = 0.0f;
    services->setPixelShaderConstant("bcircle", &circle, 1);
}
