#pragma once

#include "ai/framework/CActor.h"
#include "core/quaternion.h"

// A slowly spinning cloud of the race's background: it enters from the
// upper left at scale 0, grows while it drifts across each hero's view and
// starts again small once it has passed out at the lower right. The three
// kinds differ in spin rate, places, frame and tilt.
class CSpaceCloudBase : public CActor
{
public:
    static constexpr int VIEW_COUNT = 2;

    struct Kind
    {
        // Degrees per second.
        double spinRate;
        // Design pixels about the view's centre.
        int startX, startY;
        int restartX, restartY;
        // Wraps once x > wrapX and y > wrapY.
        int wrapX, wrapY;
        int frame;
    };

    explicit CSpaceCloudBase(const Kind& kind);
    ~CSpaceCloudBase() override;

    void Draw() override;
    void Reset() override;
    void Update() override;
    void Activate() override;
    bool CheckActivate(float, float) override { return true; }
    bool CheckInActivate(float, float) override { return false; }

    // The drawing rotation at spin angle a (degrees).
    virtual vuz::core::quaternion RotationAt(float spin) const = 0;
    // The rotation by t degrees about a unit axis.
    static vuz::core::quaternion AxisRotation(float x, float y, float z, float degrees);

    const Kind m_kind;
    // Degrees, 0 <= a < 360.
    float m_spin;
    float m_viewPos[VIEW_COUNT][3];
    vuz::core::quaternion m_rotation;
    // Before the division by the number of heroes.
    float m_cloudScaleX;
    float m_cloudScaleY;
};
