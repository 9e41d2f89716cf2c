/*
 * Projects one hoop along a curved arc, sets its alpha by depth and draws it in its own player's
 * view only. The passed flag is the handshake with the object manager: InActivate raises it once
 * the ring is behind the camera, and ResetIfPassed accepts a new place only while it is up, then
 * lowers it. CalculatePosAndScale leaves the arc angle in the track angle, where Draw picks it up
 * for the rotation.
 */
#include "ai/space/rings/CSpaceRing.h"

#include "ai/framework/IActorLevel.h"
#include "ai/space/objects/CSpaceObjectStateInit.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/track/SpaceTrack.h"
#include "ai/space/track/SpaceTuning.h"

#include <cmath>

namespace {
// pi / 12 about z: half of it.
const float HALF_ROLL = 0.1308997f;
const vuz::u32 WHITE = 0x00FFFFFFu;
} // namespace

CSpaceRing::CSpaceRing() : m_ringPlayerIndex(0), m_bFinalRing(false) { CSpaceRing::Init(); }

CSpaceRing::~CSpaceRing() {}

bool CSpaceRing::Init()
{
    m_bFinalRing = false;
    return true;
}

bool CSpaceRing::ResetIfPassed(int classId, float angle, float distance, int player)
{
    if (!m_bPassed)
        return false;
    // Both resets come before the assignments, so they cannot overwrite the new place.
    CSpaceObject::Init();
    CSpaceRing::Init();
    m_classId = classId;
    m_trackAngle = angle;
    m_trackDistance = distance;
    m_ringPlayerIndex = player;
    m_bPassed = false;
    return true;
}

bool CSpaceRing::CheckActivate(float, float)
{
    if (m_bPassed)
        return false;
    const CFlyWorm* hero = GetHero(m_ringPlayerIndex);
    const float heroDistance = hero ? hero->m_trackDistance : 0.0f;
    // Distances fall along the track, so this holds until the hero reaches the end. With a limit
    // of -9000, a hero at -8000 lets the ring in and one at -9500 does not.
    return heroDistance > DISTANCE_PER_DEPTH * HUD_WHOLE_DISTANCE;
}

bool CSpaceRing::CheckInActivate(float, float)
{
    if (m_bPassed)
        return false;
    // True once the ring is closer than the near limit or behind the camera. A hero at -1000 puts
    // the camera at -500 and the threshold at -625: a ring at -600 is done, one at -700 stays.
    return m_trackDistance > GetCameraPos(m_ringPlayerIndex) - SpaceTrack::NEAR_LIMIT;
}

void CSpaceRing::Activate()
{
    CActor::Activate();
    ChangeState(CSpaceObjectStateInit::GetSingletonPtr());
}

void CSpaceRing::InActivate()
{
    CActor::InActivate();
    m_bPassed = true;
}

void CSpaceRing::StartAnimation() { SetAnimation(m_bFinalRing ? ANIM_FINAL_RING : ANIM_RING, -1, true); }

int CSpaceRing::FadeAlpha(float viewDepth)
{
    if (viewDepth > FADE_END_DEPTH)
        return 255;
    // Meets the branch above without a jump: 11125 gives 11000 / 50 + 35 = 255. At 6125 the result
    // is 155. Depths under the near limit must be kept out by the caller.
    return static_cast<int>((viewDepth - SpaceTrack::NEAR_LIMIT) / FADE_UNITS_PER_STEP
                            + static_cast<float>(FADE_MIN_ALPHA));
}

void CSpaceRing::CalculatePosAndScale()
{
    const float depth = GetCameraPos(m_ringPlayerIndex) - m_trackDistance;
    // Too near to project: scale 0 hides the ring and the old position stays.
    if (depth < SpaceTrack::NEAR_LIMIT) {
        m_scale = 0.0f;
        return;
    }
    SpacePoint point;
    const float alpha = SpaceTrack::ProjectArc(depth, point);
    m_scale = point.scale;
    m_trackAngle = alpha;
    SetPosition(point.x, point.y, m_trackDistance - ARC_RADIUS);
    // Alpha goes in the top byte over white: 155 gives 0x9BFFFFFF.
    const vuz::u32 colour = (static_cast<vuz::u32>(FadeAlpha(depth)) << 24) | WHITE;
    GetRenderFX()->SetColors(colour, colour, colour, colour);
}

void CSpaceRing::Draw()
{
    IActorLevel* level = IActorLevel::Current();
    if (!m_bActive || !level || m_ringPlayerIndex != level->GetCurrentViewIndex())
        return;
    const CFlyWorm* hero = GetHero(m_ringPlayerIndex);
    if (hero && hero->m_bArrived)
        return;
    // Turned by the arc angle about y, then rolled pi/12 about z.
    const float half = m_trackAngle / 2.0f;
    const vuz::core::quaternion alongArc(0.0f, std::sin(half), 0.0f, std::cos(half));
    const vuz::core::quaternion roll(0.0f, 0.0f, std::sin(HALF_ROLL), std::cos(HALF_ROLL));
    RenderFX* fx = GetRenderFX();
    // The pivot is the ring's own position, so it turns and scales in place.
    fx->m_pivotX = m_pos.X;
    fx->m_pivotY = m_pos.Y;
    fx->SetRotate(roll * alongArc);
    fx->SetScale(m_scale, m_scale);
    CActor::Draw();
    fx->SetScale(1.0f, 1.0f);
}
