/*
 * Keeps the companion hidden and motionless while a plant holds it. Enter takes the plant from its
 * message, answers it and stops the body; Update adds nothing to the framework's step.
 */
#include "ai/planet/companion/CWoffelBind.h"

#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelStaticFunc.h"
#include "common/base/GameAssert.h"

bool CWoffelBind::Init()
{
    m_checkFuncs = {CWoffelStaticFunc::ChangeFunctionBindToChange};
    return true;
}

void CWoffelBind::Enter(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    // The mask -1 has every bit set, so any nonzero sub matches.
    TQ_MESSAGE_PACK* msg = woffel->GetMsg(TQ_MESSAGE_TAG_PLANT, -1);
    GAME_ASSERT_TEXT_AT(msg && msg->sender, "msg", __LINE__);
    woffel->m_pHolder = CWoffel::SenderOf(msg);
    woffel->PostTo(woffel->m_pHolder, CWoffel::SUB_TO_PLANT, 0, 0);
    woffel->SetAnimation(CWoffel::ANIM_FALL, 1, true);
    woffel->SetV(0.0f, 0.0f);
    woffel->SetA(0.0f, 0.0f);
    woffel->m_autoAimMask = 0;
    woffel->m_bGroundCheck = false;
    // CWoffelChange::Enter reads this flag and gives a hidden companion no rising speed.
    woffel->m_visible = false;
    woffel->playSound("SFX/FIDO", true, false, false, 0);
}

void CWoffelBind::Update(CStateMachine* machine)
{
    CActorState::Update(machine);
}
