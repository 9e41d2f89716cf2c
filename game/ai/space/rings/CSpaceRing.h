#pragma once

#include "ai/space/objects/CSpaceObject.h"
#include "ai/space/track/SpaceTrack.h"

// A hoop along the track ahead of its hero, on a gently curving arc of its
// own; it fades in as it approaches and never touches anything. The object
// manager places and recycles the rings; the final ones mark the run to the
// finish.
class CSpaceRing : public CSpaceObject
{
public:
    static constexpr int ANIM_RING = 5;
    static constexpr int ANIM_FINAL_RING = 6;
    // Rings draw this far behind their distance.
    static constexpr float ARC_RADIUS = SpaceTrack::RING_ARC_RADIUS;
    // Nearer than this view depth a ring fades, down to alpha 35 at 125.
    static constexpr float FADE_END_DEPTH = 11125.0f;
    static constexpr float FADE_UNITS_PER_STEP = 50.0f;
    static constexpr int FADE_MIN_ALPHA = 35;

    CSpaceRing();
    ~CSpaceRing() override;

    void Draw() override;
    void Update() override { CActor::Update(); }
    void Activate() override;
    void InActivate() override;
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float cx, float cy) override;
    bool Init() override;
    bool Release() override { return true; }
    using CSpaceObject::Init;

    bool IsCollideWithHero() override { return false; }
    void Response() override {}
    bool ResetIfPassed(int classId, float angle, float distance, int player) override;
    void CalculatePosAndScale() override;
    void StartAnimation() override;

    // The alpha of a ring at that view depth (125 and beyond).
    static int FadeAlpha(float viewDepth);

    int m_ringPlayerIndex;
    // Placed in the run to the finish: shows the final ring.
    bool m_bFinalRing;
};
