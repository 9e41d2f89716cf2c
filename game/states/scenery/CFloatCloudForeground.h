#pragma once

#include "states/scenery/CCloudForeground.h"

// Clouds drifting through the level itself: they keep the world height they
// came in at, whatever the camera does.
class CFloatCloudForeground : public CCloudForeground
{
public:
    explicit CFloatCloudForeground(const Camera* camera) : CCloudForeground(camera) {}

    // Up to `count` clouds spread evenly across the view.
    void Play(int count) override;

protected:
    void SetAnimInitPosition(int i, float posMin, float posMax) override;
    // Retired only well outside the view: a cloud may be overtaken by the
    // camera and come back into view.
    bool CheckInactive(int i) override;
    void UpdateAnimPosition(int i, const vuz::core::vector2df& v, float ms) override;
};
