#pragma once

#include "states/scenery/CForegroundAnim.h"

// One full-screen overlay that stays at the centre of the screen.
class CStaticForeground : public CForegroundAnim
{
public:
    explicit CStaticForeground(const Camera* camera) : CForegroundAnim(camera) {}

    void Draw() override;

protected:
    void SetAnimInitPosition(int, float, float) override {}
    // The overlay is brought back whenever the first object is out of play.
    void UpdateAnimBuffer() override;
    bool CheckInactive(int i) override;
    void UpdateAnimPosition(int i, const vuz::core::vector2df& v, float ms) override;
};
