#pragma once

#include "states/scenery/CForegroundAnim.h"

// Clouds drifting across the view at a fixed height above its bottom edge;
// the higher a cloud, the slower it moves.
class CCloudForeground : public CForegroundAnim
{
public:
    explicit CCloudForeground(const Camera* camera) : CForegroundAnim(camera) {}

protected:
    // Enters beyond the right edge at a height between the fractions of the
    // view.
    void SetAnimInitPosition(int i, float posMin, float posMax) override;
    // A new cloud on each side that has none within the margin.
    void UpdateAnimBuffer() override;
    bool CheckInactive(int i) override;
    // Moves across and keeps its height above the view's bottom.
    void UpdateAnimPosition(int i, const vuz::core::vector2df& v, float ms) override;

    // How fast a cloud at that height above the bottom moves, as a part of
    // the kind's speed.
    float ParallaxFactor(float heightAboveBottom) const;
};
