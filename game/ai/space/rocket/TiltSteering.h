#pragma once

#include <vector>

class CFlyWorm;

// The rocket's steering by the phone's tilt: the tilt picks a target angle
// up to 105 degrees either side of the bottom, and the rocket turns toward
// it at up to 337.5 degrees per second, small steps averaged over the last
// five. Each steering state keeps its own buffer, shared by every hero in
// that state.
class TiltSteering
{
public:
    static constexpr int MAX_STEPS = 5;
    // Radians: the full tilt about pi/2, and the turn per second.
    static constexpr float TILT_RANGE = 1.8325958f;
    static constexpr float TURN_SPEED = 5.8904862f;

    void Clear() { m_avrage.clear(); }
    void Step(CFlyWorm* hero);
    // The step u (before it turns the hero) for c = remaining turn / s.
    float ChooseStep(float c);

    std::vector<float> m_avrage;
};
