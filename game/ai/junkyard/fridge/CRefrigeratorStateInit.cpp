/*
 * Clears the refrigerator's acceleration, sends it on to the waiting state at its first check, and
 * links the level's cow while leaving.
 */
#include "ai/junkyard/fridge/CRefrigeratorStateInit.h"

#include "ai/framework/IActorLevel.h"
#include "ai/junkyard/fridge/CRefrigerator.h"
#include "ai/junkyard/fridge/CRefrigeratorStateWait.h"

bool CRefrigeratorStateInit::Init()
{
    m_checkFuncs.push_back(InitToWait);
    return true;
}

void CRefrigeratorStateInit::Exit(CStateMachine* machine)
{
    CRefrigerator* fridge = CRefrigerator::CastPointer(machine);
    IActorLevel* level = IActorLevel::Current();
    // Without a level, or when the loop finds no cow, SetSupercow is not called.
    if (!level)
        return;
    vuz::core::array<CActor*>& actors = level->GetActorList();
    for (vuz::u32 i = 0; i < actors.size(); ++i) {
        // Slots in the actor list may be null.
        if (actors[i] && actors[i]->GetType() == TQ_MESSAGE_TAG_SUPERCOW) {
            fridge->SetSupercow(actors[i]);
            return;
        }
    }
}

CState* CRefrigeratorStateInit::InitToWait(CStateMachine* machine)
{
    CRefrigerator::CastPointer(machine)->SetA(0.0f, 0.0f);
    return CRefrigeratorStateWait::GetSingletonPtr();
}
