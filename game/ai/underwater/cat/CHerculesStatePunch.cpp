/*
 * Plays the grab and then the punch, using the current animation as the record of how far the
 * attack has got. Enter stops the cat and starts the wind-up, Update turns its end into the blow,
 * and IsPatrol waits for the punch animation to finish.
 */
#include "ai/underwater/cat/CHerculesStatePunch.h"

#include "ai/underwater/cat/CHercules.h"
#include "ai/underwater/cat/CHerculesStatePatrol.h"
#include "ai/underwater/cat/CHerculesStaticFunc.h"
#include "common/sound/CSoundManager.h"

bool CHerculesStatePunch::Init()
{
    // IsDefend is left out on purpose of the list: a hit other than plasma does not break the
    // attack.
    m_checkFuncs.push_back(CHerculesStaticFunc::IsDead);
    m_checkFuncs.push_back(IsPatrol);
    return true;
}

void CHerculesStatePunch::Enter(CStateMachine* machine)
{
    CHercules* cat = CHercules::CastPointer(machine);
    // Kept: every cat spawns facing right, so it always punches to the left.
    cat->SetFace2(!cat->m_spawnFaceRight);
    cat->SetV(0.0f, 0.0f);
    cat->SetAnimation(CHercules::ANIM_GRAB, 1, true);
    CSoundManager::GetSingleton()->PlaySound(CHercules::WIND_UP_SOUND, 0, true);
}

void CHerculesStatePunch::Update(CStateMachine* machine)
{
    CHercules* cat = CHercules::CastPointer(machine);
    // Switching to ANIM_PUNCH makes this test false from then on, so the blow lands once per grab.
    if (cat->m_curAnim == CHercules::ANIM_GRAB && cat->HasEnded()) {
        cat->SetAnimation(CHercules::ANIM_PUNCH, 1, true);
        cat->Punch();
        CSoundManager::GetSingleton()->PlaySound(CHercules::PUNCH_SOUND, 0, true);
    }
    CActorState::Update(machine);
}

void CHerculesStatePunch::Exit(CStateMachine* machine)
{
    CHercules::CastPointer(machine)->ReleaseHero();
}

CState* CHerculesStatePunch::IsPatrol(CStateMachine* machine)
{
    CHercules* cat = CHercules::CastPointer(machine);
    // HasEnded alone would also be true at the end of the grab, hence the animation test.
    return cat->m_curAnim == CHercules::ANIM_PUNCH && cat->HasEnded() ? CHerculesStatePatrol::GetSingletonPtr()
                                                                     : nullptr;
}
