/*
 * Turns the phone's tilt into a change of the hero's track angle. Step reads the accelerometer,
 * scales y by the player's sensitivity into a target angle, and hands the remaining turn to
 * ChooseStep, measured in units of this frame's turn s. ChooseStep answers with a factor between
 * -2 and 2, and its buffer of recent small steps must be cleared when a state starts steering
 * afresh.
 */
#include "ai/space/rocket/TiltSteering.h"

#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/track/SpaceTrack.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// The player's motion setting picks one of these factors.
const float SENSITIVITY[11] = {1.0f, 1.4f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 8.0f, 10.0f, 12.0f, 15.0f};
const int SENSITIVITY_CENTRE = 5;
} // namespace

float TiltSteering::ChooseStep(float c)
{
    float u = 0.0f;
    // Far from the target the factor is fixed and the average is dropped, so old small steps
    // cannot slow a big turn: c = 5 gives 2, c = -3 gives -1.
    if (c > 2.0f || c < -2.0f) {
        u = c > 4.0f ? 2.0f : (c < -4.0f ? -2.0f : (c > 2.0f ? 1.0f : -1.0f));
        m_avrage.clear();
        return u;
    }
    // Nearer in, the response softens to damp jitter: c = 0.5 gives 0, c = 1 gives 0.3, c = 1.5
    // gives 0.75.
    if (c > -0.7f && c < 0.7f)
        u = 0.0f;
    else if (c > -1.2f && c < 1.2f)
        u = static_cast<float>(0.3 * static_cast<double>(c));
    else
        u = 0.5f * c;
    // From about 0.95 up the step skips the average too; c = 1.9 lands here.
    if (u * u >= 0.9f) {
        m_avrage.clear();
        return u;
    }
    if (static_cast<int>(m_avrage.size()) >= MAX_STEPS)
        m_avrage.erase(m_avrage.begin());
    m_avrage.push_back(u);
    return std::accumulate(m_avrage.begin(), m_avrage.end(), 0.0f) / static_cast<float>(m_avrage.size());
}

void TiltSteering::Step(CFlyWorm* hero)
{
    const float dt = static_cast<float>(FrameIntervalTime()) / 1000.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    GetAccelerometerParams(&x, &y, &z);
    vuz::video::IVideoDriver* driver = Root::GetSingleton() ? Root::GetSingleton()->m_driver : nullptr;
    if (driver && driver->getOrthoOrientation() == vuz::video::EOO_MINUS_90)
        y = -y;
    const float m = GetMotionSensor();
    // A setting of 0 picks index 5 and factor 5; 0.5 picks index 10 and factor 15. The clamp keeps
    // k inside the table.
    const int k = std::min(10, std::max(0, SENSITIVITY_CENTRE + static_cast<int>(0.5f + 10.0f * m)));
    const float g = std::min(1.0f, std::max(-1.0f, SENSITIVITY[k] * y));
    const float target = SpaceTrack::PI / 2.0f + g * TILT_RANGE;
    const float s = dt * TURN_SPEED;
    // A frame without time turns nothing.
    if (s <= 0.0f)
        return;
    // Dividing by s relies on the check above. The later half makes a factor of 2 exactly one full
    // s of turn.
    const float u = ChooseStep((target - hero->m_trackAngle) / s);
    // Not clamped: the target keeps the angle within about -15 to 195 degrees.
    if (u * u > 0.0f)
        hero->m_trackAngle += s * u * 0.5f;
}
