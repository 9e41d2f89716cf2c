/*
 * Plays the landing, throws the cat up and away and goes back to sneaking once it is below the
 * picture. The heaven and bite checks are those of CSkarnixThrowItself, so a bounce can also end
 * in these two ways.
 */
#include "ai/fire/cat/CSkarnixBounce.h"

#include "ai/fire/cat/CSkarnix.h"
#include "ai/fire/cat/CSkarnixBite.h"
#include "ai/fire/cat/CSkarnixSneaking.h"
#include "ai/fire/cat/CSkarnixThrowItself.h"
#include "ai/framework/IActorLevel.h"

bool CSkarnixBounce::Init()
{
    m_checkFuncs.push_back(CSkarnixThrowItself::ChangeFunctionToGotoHeaven);
    m_checkFuncs.push_back(CSkarnixThrowItself::ChangeFunctionToBite);
    m_checkFuncs.push_back(ChangeFunctionToSneak);
    return true;
}

bool CSkarnixBounce::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSkarnixBounce::Enter(CStateMachine* machine)
{
    CSkarnix::CastPointer(machine)->SetAnimation(CSkarnix::ANIM_LAND, 1, true);
}

void CSkarnixBounce::Exit(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    // Takes off the jump's gravity, which would otherwise carry over into the next state.
    cat->SetA(0.0f, 0.0f);
    cat->m_bHeroCaught = false;
}

void CSkarnixBounce::Update(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    // Changing the animation makes this true once per bounce. After a throw from the right the
    // jump starts at (-250, -250) px/s; under GRAVITY it rises about 14 px in 0.11 s before it
    // falls.
    if (cat->m_curAnim == CSkarnix::ANIM_LAND && cat->HasEnded()) {
        cat->SetAnimation(CSkarnix::ANIM_JUMP_AWAY, 1, true);
        const float vx = cat->m_bThrowFromRight ? -CSkarnix::BOUNCE_SPEED : CSkarnix::BOUNCE_SPEED;
        cat->SetV(vx, -CSkarnix::BOUNCE_SPEED);
        cat->SetFace2(vx < 0.0f);
        cat->SetA(0.0f, CSkarnix::GRAVITY);
    }
    // A bite has hurt the hero already.
    if (cat->GetPreviousState() != CSkarnixBite::GetSingletonPtr())
        cat->ContactDamage();
    CActorState::Update(machine);
}

CState* CSkarnixBounce::ChangeFunctionToSneak(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    const IActorLevel* level = IActorLevel::Current();
    // y grows downwards: with the camera's lower edge at 900, a cat at 901 passes and one at 900
    // does not.
    if (!level || !(cat->m_pos.Y > level->GetCameraRect().LowerRightCorner.Y))
        return nullptr;
    return CSkarnixSneaking::GetSingletonPtr();
}
