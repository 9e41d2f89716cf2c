/*
 * Declares a cloud kind that differs from its base only in constants and rotation.
 */
#pragma once

#include "ai/space/scenery/CSpaceCloudBase.h"

// CSpaceCloud22
class CSpaceCloud2 : public CSpaceCloudBase
{
public:
    static constexpr int CLASS_ID = 41;
    static constexpr int FRAME = 16;

    CSpaceCloud2();

    vuz::core::quaternion RotationAt(float spin) const override;
};
