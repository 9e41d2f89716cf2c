/*
 * Puts the rocket on its starting place and hands over to normal racing at the first transition
 * test. Enter resets the movement values and flags that the later states rely on.
 */
#include "ai/space/rocket/states/CWormStateFlyInit.h"

#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/rocket/states/CWormStateFlyNormal.h"
#include "ai/space/track/SpaceTrack.h"
#include "ai/space/track/SpaceTuning.h"

bool CWormStateFlyInit::Init()
{
    m_checkFuncs.push_back(CheckChange2Normal);
    return true;
}

bool CWormStateFlyInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateFlyInit::Enter(CStateMachine* machine)
{
    CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    const vuz::core::vector2df centre = CFlyWorm::CameraCentre();
    // Y grows downward, so adding the radius gives the bottom of the circle. It must agree with
    // the track angle of pi/2 set next, where the cosine is 0 and the sine 1.
    hero->SetPosition(centre.X, centre.Y + SpaceTrack::HERO_RADIUS, 0.0f);
    hero->m_trackAngle = SpaceTrack::PI / 2.0f;
    hero->m_speed = SPACE_WORM_NORMAL_SPEED;
    hero->m_acceleration = 0.0f;
    hero->m_bCollideEffect = false;
    hero->m_bSteerLocked = false;
}

CState* CWormStateFlyInit::CheckChange2Normal(CStateMachine*) { return CWormStateFlyNormal::GetSingletonPtr(); }
