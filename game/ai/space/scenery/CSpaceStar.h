#pragma once

#include "ai/framework/CActor.h"

// A twinkling star of the race's background (CLASS_ID 123): it drifts with
// the heroes' speed like the clouds, re-entering one screen further up and
// left, and shrinks to a tenth of its size and grows back, resting a while
// at full size. Stars activated one after another twinkle out of phase.
class CSpaceStar : public CActor
{
public:
    static constexpr int CLASS_ID = 123;
    static constexpr int VIEW_COUNT = 2;
    // The kind is this record field; the star plays animation kind + 17.
    static constexpr int RECORD_KIND = 8;
    static constexpr int FIRST_ANIM = 17;
    // Change of the size divisor per second, and ms resting at full size.
    static constexpr float SPACESTAR_CHANGE_SPEED = 4.0f;
    static constexpr float SPACESTAR_LARGE_TIME = 800.0f;
    static constexpr float MIN_SHRINK = 1.0f;
    static constexpr float MAX_SHRINK = 10.0f;
    // ms between the animation phases of successive stars.
    static constexpr float PHASE_STEP = 40.0f;

    CSpaceStar();
    ~CSpaceStar() override;

    void Draw() override;
    // False when the star's sprite has no animation for its kind.
    bool Init(const short* record) override;
    void Update() override;
    void Activate() override;
    bool CheckActivate(float, float) override { return true; }
    bool CheckInActivate(float, float) override { return false; }
    using CActor::Init;

    // The size divisor's twinkle over one frame.
    void Twinkle(float ms);

    int m_kind;
    float m_viewPos[VIEW_COUNT][3];
    // k: the star is drawn at 1 / k.
    float m_shrink;
    // k is falling.
    bool m_bGrowing;
    // ms left before k changes again.
    float m_holdTime;
};
