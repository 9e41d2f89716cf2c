/*
 * Runs one throw of a pooled bomb: Enter re-arms it at its owner's position, and Update waits for
 * the landing to report.
 */
#include "ai/fire/bombcat/CBombInitState.h"

#include "ai/fire/bombcat/CBombCat.h"
#include "ai/framework/CAttachActor.h"

void CBombInitState::Enter(CStateMachine* machine)
{
    CAttachActor* bomb = dynamic_cast<CAttachActor*>(machine);
    if (!bomb)
        return;
    bomb->SetAnimation(CBombCat::ANIM_BOMB, 1, true);
    if (CActor* cat = bomb->m_owner)
        bomb->SetPosition(cat->m_pos.X + CBombCat::BOMB_INIT_OFFSET_X, cat->m_pos.Y + CBombCat::BOMB_INIT_OFFSET_Y,
                          0.0f);
    // Not mirrored by the way the cat looks.
    bomb->SetV(CBombCat::BOMB_INIT_VELOCITY_X, CBombCat::BOMB_INIT_VELOCITY_Y);
    bomb->SetA(0.0f, CBombCat::DROP_GRAVITY);
    bomb->m_visible = true;
    bomb->m_bCollide = true;
    bomb->m_autoAimMask = -1;
    // Left set from an earlier throw, this flag could make the bomb count as landed in mid-air.
    bomb->m_bOnGround = false;
}

void CBombInitState::Update(CStateMachine* machine)
{
    CAttachActor* bomb = dynamic_cast<CAttachActor*>(machine);
    // The animation's end and the landing may come in either order. m_visible makes this happen
    // once per throw; otherwise SetBombed would be called again at every update.
    if (bomb && bomb->HasEnded() && bomb->m_bOnGround && bomb->m_visible) {
        if (CBombCat* cat = dynamic_cast<CBombCat*>(bomb->m_owner))
            cat->SetBombed();
        bomb->m_visible = false;
    }
    CActorState::Update(machine);
}
