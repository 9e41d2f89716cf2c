#pragma once

#include "states/scenery/CForegroundAnim.h"

// A chain of laboratory frames moving through the view, each new frame
// directly below the newest one.
class CLabFrameForeground : public CForegroundAnim
{
public:
    explicit CLabFrameForeground(const Camera* camera) : CForegroundAnim(camera), m_currentAnim(0) {}

    // A column of frames from the top of the view down; the lowest is the
    // newest of the chain.
    void Play(int count) override;

    // The newest object of the chain.
    int m_currentAnim;

protected:
    // At a random place across the view (not offset by the camera), half a
    // frame above its top, moving at the kind's speed.
    void SetAnimInitPosition(int i, float posMin, float posMax) override;
    void UpdateAnimBuffer() override;
    bool CheckInactive(int i) override;

    // The view's bottom edge with the margin below it that a new object may
    // reach before it is needed.
    float SpawnLine() const;
};
