/*
 * Declares a cloud that differs from its base only in figures and orientation.
 */
#pragma once

#include "ai/space/scenery/CSpaceCloudBase.h"

// CSpaceCloud2
class CSpaceCloud : public CSpaceCloudBase
{
public:
    static constexpr int CLASS_ID = 31;
    static constexpr int FRAME = 15;

    CSpaceCloud();

    vuz::core::quaternion RotationAt(float spin) const override;
};
