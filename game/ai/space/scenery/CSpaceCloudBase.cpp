/*
 * Moves, spins, grows and draws a background cloud from the constants in its Kind. Activate places
 * the cloud in both views, Update advances the spin and each view's position by that hero's drift
 * step, and Draw paints the view the level is drawing now. Positions are kept per view, while
 * spin, rotation and scale are shared by the views.
 */
#include "ai/space/scenery/CSpaceCloudBase.h"

#include "ai/space/scenery/SceneryDrift.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"

#include <cmath>

namespace {
const double SPIN_FULL_TURN = 360.0;
// The cloud's quads only swap the texture of the current material.
const int QUAD_MODE_TEXTURE_ONLY = 2;
const int QUAD_MODE_DEFAULT = 1;

void SetQuadMode(int mode)
{
    if (Graphics* graphics = Root::GetSingleton()->m_graphics)
        graphics->mMaterialMode = mode;
}
} // namespace

CSpaceCloudBase::CSpaceCloudBase(const Kind& kind)
    : m_kind(kind), m_spin(0.0f), m_viewPos{}, m_rotation(0.0f, 0.0f, 0.0f, 1.0f), m_cloudScaleX(0.0f),
      m_cloudScaleY(0.0f)
{
    m_playing = true;
}

CSpaceCloudBase::~CSpaceCloudBase() {}

vuz::core::quaternion CSpaceCloudBase::AxisRotation(float x, float y, float z, float degrees)
{
    // A quaternion holds half the angle: 30 degrees about x gives x = sin 15 = 0.259 and w = cos
    // 15 = 0.966.
    const double half = degrees * vuz::core::DEGTORAD64 / 2.0;
    const float s = static_cast<float>(std::sin(half));
    return vuz::core::quaternion(x * s, y * s, z * s, static_cast<float>(std::cos(half)));
}

void CSpaceCloudBase::Activate()
{
    CActor::Activate();
    const float x = static_cast<float>(m_kind.startX);
    const float y = static_cast<float>(m_kind.startY);
    SetPosition(x, y, SceneryDepth());
    for (int i = 0; i < VIEW_COUNT; ++i) {
        m_viewPos[i][0] = x;
        m_viewPos[i][1] = y;
        m_viewPos[i][2] = 0.0f;
    }
}

void CSpaceCloudBase::Reset()
{
    m_spin = 0.0f;
    m_cloudScaleX = 0.0f;
    m_cloudScaleY = 0.0f;
    CActor::Reset();
}

void CSpaceCloudBase::Update()
{
    if (!IsSceneryInRace())
        return;
    m_visible = true;
    const unsigned ms = FrameIntervalTime();
    m_spin = static_cast<float>(m_spin + ms / 1000.0 * m_kind.spinRate);
    // The overshoot is dropped; at 3 degrees per second a turn takes 120 seconds.
    if (m_spin >= SPIN_FULL_TURN)
        m_spin = 0.0f;
    m_rotation = RotationAt(m_spin);
    const int views = SceneryViewCount();
    for (int i = 0; i < views; ++i) {
        const double u = SceneryDriftStep(i, ms);
        float* pos = m_viewPos[i];
        ApplySceneryDrift(pos[0], pos[1], u);
        // Both limits must be passed, so a cloud beyond only one of them keeps drifting.
        if (pos[0] > static_cast<float>(m_kind.wrapX) && pos[1] > static_cast<float>(m_kind.wrapY)) {
            pos[0] = static_cast<float>(m_kind.restartX);
            pos[1] = static_cast<float>(m_kind.restartY);
            m_cloudScaleX = 0.0f;
            m_cloudScaleY = 0.0f;
        }
        pos[2] = 0.0f;
        // Each view adds its own step, which is why Draw divides by the view count: two steps of 5
        // add 0.01, drawn as 0.005.
        m_cloudScaleX = static_cast<float>(m_cloudScaleX + u / 1000.0);
        m_cloudScaleY = static_cast<float>(m_cloudScaleY + u / 1000.0);
    }
}

void CSpaceCloudBase::Draw()
{
    const int views = SceneryViewCount();
    const int view = SceneryCurrentView();
    // These checks also keep the division by views and the index into m_viewPos valid.
    if (!m_bActive || !IsSceneryInRace() || views < 1 || view < 0)
        return;
    RenderFX* fx = GetRenderFX();
    fx->SetScale(m_cloudScaleX / static_cast<float>(views), m_cloudScaleY / static_cast<float>(views));
    SetQuadMode(QUAD_MODE_TEXTURE_ONLY);
    // Must precede the pivot lines, which copy m_pos.
    SetPosition(m_viewPos[view][0], m_viewPos[view][1], SceneryDepth());
    fx->m_pivotX = m_pos.X;
    fx->m_pivotY = m_pos.Y;
    fx->SetRotate(m_rotation);
    PaintFrame(m_kind.frame, m_pos.X, m_pos.Y, 0);
    SetQuadMode(QUAD_MODE_DEFAULT);
    fx->SetScale(1.0f, 1.0f);
}
