/*
 * Works through the stack of attack animations and launches one egg or missile from each. Enter
 * builds the stack and starts the top entry; Update throws at the right step and starts the next
 * entry when the running one ends. m_bEggFired limits an animation to one throw, so it is cleared
 * with each start.
 */
#include "ai/lab/cock/CEggCockAttackState.h"

#include "ai/lab/cock/CEggCock.h"
#include "ai/lab/cock/CEggCockStaticFunc.h"
#include "ai/lab/cock/CEggCockWalkState.h"

namespace {

void PlayNext(CEggCock* cock)
{
    cock->SetAnimation(cock->PopAttackAnim(), 1, true);
    cock->m_bEggFired = false;
}

// From the throwing step on, so that a long frame passing over that step
// does not lose the throw.
bool AtStep(CEggCock* cock, int anim, int step)
{
    return cock->m_curAnim == anim && cock->m_curAFrame >= step;
}

} // namespace

bool CEggCockAttackState::Init()
{
    m_checkFuncs = {ChangeToWalk, CEggCockStaticFunc::ChangeToHurt};
    return true;
}

void CEggCockAttackState::Enter(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    cock->BuildAttackSequence();
    PlayNext(cock);
    cock->SetV(0.0f, 0.0f);
}

void CEggCockAttackState::Update(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    // The throw is checked before the end of the animation, so one that finishes in this same
    // frame still throws before PlayNext replaces it.
    if (!cock->m_bEggFired) {
        if (AtStep(cock, CEggCock::ANIM_SHOT, CEggCock::SHOT_AFRAME)
            || AtStep(cock, CEggCock::ANIM_SHOT_UP, CEggCock::SHOT_UP_AFRAME)) {
            cock->ShootEgg(CEggCock::EGG_SHOT);
            cock->m_bEggFired = true;
        } else if (AtStep(cock, CEggCock::ANIM_MISSILE, CEggCock::MISSILE_AFRAME)) {
            cock->ShootEgg(CEggCock::EGG_MISSILE);
            cock->m_bEggFired = true;
        }
    }
    if (cock->HasEnded() && !cock->m_attackAnims.empty())
        PlayNext(cock);
    CActorState::Update(machine);
}

void CEggCockAttackState::Exit(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    // Without this the walk would attack again at once, since its clock is still past
    // m_attackTime.
    cock->m_bAttackArmed = false;
    cock->m_attackAnims.clear();
}

CState* CEggCockAttackState::ChangeToWalk(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    // The stack is already empty while the last animation plays, so its end is needed too.
    return cock->m_attackAnims.empty() && cock->HasEnded() ? CEggCockWalkState::GetSingletonPtr() : nullptr;
}
