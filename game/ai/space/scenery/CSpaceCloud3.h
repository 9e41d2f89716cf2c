/*
 * Declares a cloud kind that supplies its own constants and rotation to the base.
 */
#pragma once

#include "ai/space/scenery/CSpaceCloudBase.h"

// CSpaceCloud32
class CSpaceCloud3 : public CSpaceCloudBase
{
public:
    static constexpr int CLASS_ID = 134;
    static constexpr int FRAME = 17;

    CSpaceCloud3();

    vuz::core::quaternion RotationAt(float spin) const override;
};
