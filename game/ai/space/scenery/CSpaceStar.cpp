/*
 * Drifts and twinkles a background star. Init takes the kind and place from a record, Activate
 * copies the place to the second view and randomises the twinkle, and Update then moves each
 * view's copy and runs Twinkle once. Draw shows the star at the current view's place, scaled by
 * the reciprocal of m_shrink.
 */
#include "ai/space/scenery/CSpaceStar.h"

#include "ai/space/scenery/SceneryDrift.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "utility/Math.h"

#include <algorithm>

namespace {
const int NO_KIND = -1;
} // namespace

CSpaceStar::CSpaceStar() : m_kind(0), m_viewPos{}, m_shrink(MIN_SHRINK), m_bGrowing(false), m_holdTime(0.0f)
{
    m_playing = true;
}

CSpaceStar::~CSpaceStar() {}

bool CSpaceStar::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    m_kind = record[RECORD_KIND];
    // A record value of -1 stands for kind 0.
    if (m_kind == NO_KIND)
        m_kind = 0;
    // A kind the sprite has no animation for would show nothing: refused.
    if (m_kind < 0 || m_kind + FIRST_ANIM >= GetNumAnimations())
        return false;
    m_viewPos[0][0] = static_cast<float>(record[RECORD_POSX]);
    m_viewPos[0][1] = static_cast<float>(record[RECORD_POSY]);
    m_viewPos[0][2] = 0.0f;
    return true;
}

void CSpaceStar::Activate()
{
    // Shared by every star and never reset: each activation a later phase.
    static int time_delta = 0;
    CActor::Activate();
    SetAnimation(m_kind + FIRST_ANIM, -1, true);
    // Successive stars start 0, 40, 80 ms and so on into the animation.
    SetAnimationTime(static_cast<float>(time_delta) * PHASE_STEP);
    ++time_delta;
    SetPosition(m_viewPos[0][0], m_viewPos[0][1], SceneryDepth());
    m_viewPos[1][0] = m_viewPos[0][0];
    m_viewPos[1][1] = m_viewPos[0][1];
    m_viewPos[0][2] = m_viewPos[1][2] = 0.0f;
    // Random size and hold keep stars activated in the same frame from twinkling together.
    m_shrink = static_cast<float>(Math::Rand() % 10 + 1);
    m_bGrowing = false;
    m_holdTime = static_cast<float>(Math::Rand() % static_cast<int>(SPACESTAR_LARGE_TIME));
}

// At 4 per second the divisor needs 2.25 s to go from 1 to 10 and 2.25 s back, then rests 800 ms;
// there is no rest at the small end.
void CSpaceStar::Twinkle(float ms)
{
    if (m_holdTime > 0.0f) {
        m_holdTime = std::max(0.0f, m_holdTime - ms);
    } else if (m_bGrowing) {
        m_shrink -= ms / 1000.0f * SPACESTAR_CHANGE_SPEED;
        if (m_shrink <= MIN_SHRINK) {
            m_shrink = MIN_SHRINK;
            m_bGrowing = false;
            m_holdTime = SPACESTAR_LARGE_TIME;
        }
    } else {
        m_shrink += ms / 1000.0f * SPACESTAR_CHANGE_SPEED;
        if (m_shrink >= MAX_SHRINK) {
            m_shrink = MAX_SHRINK;
            m_bGrowing = true;
        }
    }
}

void CSpaceStar::Update()
{
    if (!IsSceneryInRace())
        return;
    const unsigned ms = FrameIntervalTime();
    const int views = SceneryViewCount();
    for (int i = 0; i < views; ++i) {
        float* pos = m_viewPos[i];
        ApplySceneryDrift(pos[0], pos[1], SceneryDriftStep(i, ms));
        // Subtracting a whole screen, rather than setting a fixed place, keeps the star's
        // overshoot and so its offset from other stars.
        if (pos[0] > static_cast<float>(SCREEN_WIDTH / 2) && pos[1] > static_cast<float>(SCREEN_HEIGHT / 2)) {
            pos[0] -= static_cast<float>(SCREEN_WIDTH);
            pos[1] -= static_cast<float>(SCREEN_HEIGHT);
        }
    }
    Twinkle(static_cast<float>(ms));
    CActor::Update();
}

void CSpaceStar::Draw()
{
    const int view = SceneryCurrentView();
    if (!IsSceneryInRace() || view < 0)
        return;
    GetRenderFX()->SetScale(1.0f / m_shrink, 1.0f / m_shrink);
    SetPosition(m_viewPos[view][0], m_viewPos[view][1], SceneryDepth());
    CActor::Draw();
    GetRenderFX()->SetScale(1.0f, 1.0f);
}
