/*
 * Puts a draw's settings and depth to their starting values, at construction and on each Reset.
 */
#include "common/draw2d/PixelFX.h"

namespace {

const vuz::s32 DEFAULT_SETTINGS[PixelFX::SETTING_COUNT] = {1, 0, 0, 7, 0, 1};

} // namespace

PixelFX::PixelFX()
{
    PixelFX::Reset();
}

PixelFX::~PixelFX()
{
}

void PixelFX::Reset()
{
    for (int i = 0; i < SETTING_COUNT; ++i)
        m_settings[i] = DEFAULT_SETTINGS[i];
    m_depth = 0.0f;
}
