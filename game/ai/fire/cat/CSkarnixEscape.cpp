/*
 * Drops the platform under the cat on entry, then waits for the cat to land and slow down before
 * sending it running.
 */
#include "ai/fire/cat/CSkarnixEscape.h"

#include "ai/fire/cat/CSkarnix.h"

#include <cmath>

bool CSkarnixEscape::Init()
{
    return true;
}

bool CSkarnixEscape::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSkarnixEscape::Enter(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    cat->SetAnimation(CSkarnix::ANIM_AIM, -1, true);
    // An arena without a platform has nothing to drop: the cat falls alone.
    if (CActor* platform = cat->GetPlatform())
        platform->SetA(0.0f, CSkarnix::GRAVITY);
}

void CSkarnixEscape::Update(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    // A cat still moving at ESCAPE_START_VX or faster is left alone, so the run is not restarted
    // while it keeps its speed.
    if (cat->m_bLanded && std::fabs(cat->GetV().X) < CSkarnix::ESCAPE_START_VX) {
        cat->SetAnimation(CSkarnix::ANIM_RUN, -1, false);
        cat->SetV(CSkarnix::ESCAPE_SPEED, 0.0f);
    }
    CActorState::Update(machine);
}
