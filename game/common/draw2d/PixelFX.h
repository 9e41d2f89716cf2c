#pragma once

#include "core/vuzTypes.h"

// The depth of a sprite draw and six settings that travel with it.
class PixelFX
{
public:
    static constexpr int SETTING_COUNT = 6;

    PixelFX();
    virtual ~PixelFX();

    virtual void Reset();

    // Copied with the object; no drawing code reads them.
    vuz::s32 m_settings[SETTING_COUNT];
    // z of every vertex of a painted module.
    float m_depth;
};
