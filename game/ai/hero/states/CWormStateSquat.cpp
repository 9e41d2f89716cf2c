/*
 * Keeps the hero standing still and low for as long as down is held, with one clip for going down
 * and another for rising, each in a suited and a bare version. Update chooses the clip from the
 * key and from whether the current clip has ended, and IsWait reads that same clip to decide when
 * the state is over. A change to one of them must therefore be matched in the other. The vehicle
 * state also uses this state and its IsWait inside the cage.
 */
#include "ai/hero/states/CWormStateSquat.h"

#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/input/Keyboard.h"

namespace {

const int ANIM_DOWN = 2;
const int ANIM_UP = 3;
const int ANIM_BARE_DOWN = 85;
const int ANIM_BARE_UP = 86;

int DownAnimation(const CWorm* hero)
{
    return hero->m_bBare ? ANIM_BARE_DOWN : ANIM_DOWN;
}

int UpAnimation(const CWorm* hero)
{
    return hero->m_bBare ? ANIM_BARE_UP : ANIM_UP;
}

} // namespace

bool CWormStateSquat::Init()
{
    m_stateId = 6;
    m_checkFuncs = {CWormStaticFunc::IsDead,     CWormStaticFunc::IsHurt,    CWormStaticFunc::IsBindHurt,
                    CWormStaticFunc::IsJump,     CWormStateSquat::IsWait,    CWormStaticFunc::IsShoot,
                    CWormStaticFunc::IsWhip,     CWormStaticFunc::IsFall,    CWormStaticFunc::IsBlown,
                    CWormStaticFunc::IsCaptureByWoffel, CWormStaticFunc::IsExitLevel, CWormStaticFunc::IsWormSpin};
    return true;
}

bool CWormStateSquat::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateSquat::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->SetAnimation(DownAnimation(hero), 1, true);
    hero->SetV(0.0f, 0.0f);
}

// Rising starts only after the down clip has ended. Pressing down again during the rise switches
// straight back to the down clip.
void CWormStateSquat::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    UpdateGroundPrelude(hero, false, false);
    const int down = DownAnimation(hero);
    const int up = UpAnimation(hero);
    if (CWormBase::IsKeyUp(GAME_KEY_DOWN) && hero->m_curAnim != up && hero->HasEnded())
        hero->SetAnimation(up, 1, true);
    else if (CWormBase::IsKeyHeld(GAME_KEY_DOWN) && hero->m_curAnim != down)
        hero->SetAnimation(down, 1, true);
    // With both keys held, right wins, since the argument tests the right key alone.
    if (CWormBase::IsKeyHeld(GAME_KEY_LEFT | GAME_KEY_RIGHT))
        hero->SetFace2(CWormBase::IsKeyHeld(GAME_KEY_RIGHT));
    CActorState::Update(machine);
}

void CWormStateSquat::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // A fast slide and its speed carry over into another ground state.
    if (!CWormStaticFunc::IsNormalStateOnGround(machine->m_nextState, hero))
        hero->EndFastSlide(false);
    if (!hero->m_bFastSlide)
        hero->SetV(0.0f, 0.0f);
}

CState* CWormStateSquat::IsWait(CStateMachine* machine)
{
    if (!CWormBase::IsKeyUp(GAME_KEY_DOWN))
        return nullptr;
    CWorm* hero = CWorm::CastPointer(machine);
    const bool ended = hero->HasEnded();
    switch (hero->m_curAnim) {
    // An ended down clip gives null because Update still has to play the rise; leaving here would
    // skip it.
    case ANIM_DOWN:
    case ANIM_BARE_DOWN:
        return ended ? nullptr : CWormStateWait::GetSingletonPtr();
    case ANIM_UP:
    case ANIM_BARE_UP:
        return ended ? CWormStateWait::GetSingletonPtr() : nullptr;
    default:
        return nullptr;
    }
}
