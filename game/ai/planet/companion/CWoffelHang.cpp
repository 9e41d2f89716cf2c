/*
 * Ties the companion to the hook that offered itself. Enter stores the sender in m_pHolder and
 * answers it; Update copies the hook's position each frame and goes from the grabbing animation to
 * the looping one.
 */
#include "ai/planet/companion/CWoffelHang.h"

#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelStaticFunc.h"
#include "common/base/GameAssert.h"

namespace {
// It hangs this far below the hook.
const float HANG_BELOW = 100.0f;
} // namespace

bool CWoffelHang::Init()
{
    m_checkFuncs = {CWoffelStaticFunc::ChangeFunctionHangToInit};
    return true;
}

void CWoffelHang::Enter(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    TQ_MESSAGE_PACK* msg = woffel->GetMsg(TQ_MESSAGE_TAG_MOVE_HOOK, CWoffel::SUB_HOOK_OFFER);
    GAME_ASSERT_TEXT_AT(msg && msg->sender, "msg", __LINE__);
    woffel->m_pHolder = CWoffel::SenderOf(msg);
    woffel->PostTo(woffel->m_pHolder, CWoffel::SUB_TO_HOOK, 0, 0);
    woffel->SetAnimation(CWoffel::ANIM_HOOK_GRAB, 1, true);
    // With speed and acceleration at zero, only the hook's position moves it.
    woffel->SetV(0.0f, 0.0f);
    woffel->SetA(0.0f, 0.0f);
    woffel->m_autoAimMask = 0;
    // Ground checking stays off while it is carried; CWoffelInit::Enter turns it on again.
    woffel->m_bGroundCheck = false;
    woffel->playSound("SFX/WORMHOP", true, false, false, 0);
}

void CWoffelHang::Update(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    // Placed before the framework's step, so that step already works with this frame's hook
    // position.
    if (CActor* hook = woffel->m_pHolder)
        woffel->SetPosition(hook->m_pos.X, hook->m_pos.Y + HANG_BELOW, 0.0f);
    if (woffel->m_curAnim == CWoffel::ANIM_HOOK_GRAB && woffel->HasEnded())
        woffel->SetAnimation(CWoffel::ANIM_HOOK_HANG, -1, true);
    CActorState::Update(machine);
}
