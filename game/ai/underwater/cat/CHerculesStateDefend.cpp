/*
 * Holds the cat still in its block animation while a timer runs. Enter fills the timer, Update
 * refills it on a hit or drains it by the frame interval, and IsPatrol ends the block once it is
 * spent.
 */
#include "ai/underwater/cat/CHerculesStateDefend.h"

#include "ai/underwater/cat/CHercules.h"
#include "ai/underwater/cat/CHerculesStatePatrol.h"
#include "ai/underwater/cat/CHerculesStaticFunc.h"
#include "common/sound/CSoundManager.h"

bool CHerculesStateDefend::Init()
{
    m_checkFuncs.push_back(CHerculesStaticFunc::IsDead);
    m_checkFuncs.push_back(IsPatrol);
    return true;
}

void CHerculesStateDefend::Enter(CStateMachine* machine)
{
    CHercules* cat = CHercules::CastPointer(machine);
    if (cat->HasAttacker()) {
        const CActor* attacker = cat->GetAttackerInfo(0).attacker;
        // The cat turns towards the first attacker: with the attacker at X 300 and the cat at 200
        // the flag is true.
        cat->SetFace2(attacker->m_pos.X > cat->m_pos.X);
    }
    cat->SetV(0.0f, 0.0f);
    cat->SetAnimation(CHercules::ANIM_BLOCK, -1, true);
    cat->m_defenceTime = HERCULES_DEFENCE_TIME;
}

void CHerculesStateDefend::Update(CStateMachine* machine)
{
    CHercules* cat = CHercules::CastPointer(machine);
    if (cat->HasAttacker()) {
        CSoundManager::GetSingleton()->PlaySound(CHercules::BLOCK_SOUND, 0, true);
        // A hit sets the timer back to its full length; hits do not add up.
        cat->m_defenceTime = HERCULES_DEFENCE_TIME;
    } else {
        cat->m_defenceTime -= CHercules::FrameInterval();
    }
    CActorState::Update(machine);
}

CState* CHerculesStateDefend::IsPatrol(CStateMachine* machine)
{
    // Tested with <= because a frame's step can carry the timer past zero.
    return CHercules::CastPointer(machine)->m_defenceTime <= 0.0f ? CHerculesStatePatrol::GetSingletonPtr() : nullptr;
}
