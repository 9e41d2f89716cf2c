/*
 * Decides the submarine's changes of state. Each check returns the singleton of the state to
 * enter, or null to stay, and alters nothing on the submarine; the states register these functions
 * in their Init.
 */
#include "ai/underwater/submarine/CSubmarineStaticFunc.h"

#include "ai/framework/CMessagePool.h"
#include "ai/underwater/submarine/CSubmarine.h"
#include "ai/underwater/submarine/CSubmarineStateDead.h"
#include "ai/underwater/submarine/CSubmarineStateMove.h"
#include "ai/underwater/submarine/CSubmarineStateWait.h"

CSubmarine* CSubmarineStaticFunc::CastPointer(CStateMachine* machine)
{
    // Checked by kind: a state of another actor's machine gets null, never a
    // submarine that is not one.
    return dynamic_cast<CSubmarine*>(machine);
}

CState* CSubmarineStaticFunc::InitToWait(CStateMachine*)
{
    return CSubmarineStateWait::GetSingletonPtr();
}

CState* CSubmarineStaticFunc::IsMove(CStateMachine* machine)
{
    CSubmarine* submarine = CastPointer(machine);
    return submarine && submarine->IsAllWormGetIn() ? CSubmarineStateMove::GetSingletonPtr() : nullptr;
}

CState* CSubmarineStaticFunc::IsDead(CStateMachine* machine)
{
    CSubmarine* submarine = CastPointer(machine);
    if (!submarine)
        return nullptr;
    // The two limits differ: a hull of exactly 0 is a crash, while a ticker of exactly 0 still
    // rides on.
    return submarine->GetHP() <= 0 || submarine->m_ticker < 0.0f ? CSubmarineStateDead::GetSingletonPtr() : nullptr;
}

CState* CSubmarineStaticFunc::IsWait(CStateMachine* machine)
{
    CSubmarine* submarine = CastPointer(machine);
    if (!submarine || !submarine->m_pMsgPool)
        return nullptr;
    // The message is counted, not taken out. This works because the submarine empties its mailbox
    // only after the machine's step.
    return submarine->m_pMsgPool->GetMsgCount(TQ_MESSAGE_TAG_VEHICLE_EXIT) > 0 ? CSubmarineStateWait::GetSingletonPtr()
                                                                             : nullptr;
}
