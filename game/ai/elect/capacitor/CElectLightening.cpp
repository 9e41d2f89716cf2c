/*
 * Picks one of its animations at random and loops it, tilted by an angle from the level record.
 * Init() makes the pick, Activate() starts it, and Draw() applies the angle each time.
 */
#include "ai/elect/capacitor/CElectLightening.h"

#include "ai/elect/SpriteTurn.h"
#include "ai/framework/AnimationLoops.h"
#include "utility/Math.h"

namespace {

const float RADIANS_PER_DEGREE = 0.017453292f;

} // namespace

CElectLightening::CElectLightening() : m_nAnim(0), m_fAngle(0.0f)
{
    m_classId = CLASS_ID;
    CElectLightening::Init();
}

bool CElectLightening::Init()
{
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    m_nAnim = Math::Rand() % ANIM_COUNT;
    m_autoAimMask = 0;
    return true;
}

bool CElectLightening::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    const short degrees = m_params[RECORD_ANGLE];
    // A record value of 90 becomes about 1.571 radians.
    m_fAngle = degrees < 0 ? 0.0f : static_cast<float>(degrees) * RADIANS_PER_DEGREE;
    // Replaces the animation the constructor picked, so it must come before Activate() uses
    // m_nAnim.
    Init();
    return true;
}

bool CElectLightening::LoadRes()
{
    return CActor::LoadRes() && GetNumAnimations() >= ANIM_COUNT;
}

void CElectLightening::Update()
{
    if (m_bActive)
        CActor::Update();
}

void CElectLightening::Activate()
{
    CActor::Activate();
    SetAnimation(m_nAnim, LOOP_FOREVER, true);
    m_playing = true;
    m_visible = true;
}

void CElectLightening::Draw()
{
    TurnSpriteAboutItself(*this, m_fAngle);
    CActor::Draw();
}
