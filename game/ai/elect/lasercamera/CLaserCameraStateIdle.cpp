/*
 * Loops the wait animation and, through IsAttack, looks for a main player in range. One hero in
 * range is enough to start the attack, while the attack goes on only with all of them in range;
 * without a level the camera keeps waiting.
 */
#include "ai/elect/lasercamera/CLaserCameraStateIdle.h"

#include "ai/elect/lasercamera/CLaserCamera.h"
#include "ai/elect/lasercamera/CLaserCameraStateAttack.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/IActorLevel.h"

bool CLaserCameraStateIdle::Init()
{
    m_checkFuncs = {IsAttack};
    return true;
}

bool CLaserCameraStateIdle::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CLaserCameraStateIdle::Enter(CStateMachine* machine)
{
    CLaserCamera::CastPointer(machine)->SetAnimation(CLaserCamera::ANIM_WAIT, LOOP_FOREVER, true);
}

CState* CLaserCameraStateIdle::IsAttack(CStateMachine* machine)
{
    const CLaserCamera* camera = CLaserCamera::CastPointer(machine);
    const IActorLevel* level = IActorLevel::Current();
    const int count = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < count; ++i)
        if (camera->SeesHero(level->GetMainPlayer(i)))
            return CLaserCameraStateAttack::GetSingletonPtr();
    return nullptr;
}
