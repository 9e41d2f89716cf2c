/*
 * Plays the crash out in two steps. Enter stops the submarine, starts the wreck animation and
 * tells the riders; Update waits for that animation to end, then ends the ride and resets the
 * level. m_bRemoved is the latch that lets this happen once, however many updates follow.
 */
#include "ai/underwater/submarine/CSubmarineStateDead.h"

#include "ai/framework/IActorLevel.h"
#include "ai/underwater/submarine/CSubmarine.h"
#include "ai/underwater/submarine/CSubmarineStaticFunc.h"

void CSubmarineStateDead::Enter(CStateMachine* machine)
{
    CSubmarine* submarine = CSubmarineStaticFunc::CastPointer(machine);
    submarine->SetV(0.0f, 0.0f);
    submarine->SetA(0.0f, 0.0f);
    submarine->SetEngineFlame(false);
    submarine->SetAnimation(CSubmarine::ANIM_CRASH, 1, true);
    submarine->m_playing = true;
    if (CActor* first = submarine->m_pTargetWorm[0])
        first->playSound("SFX/SCREAM4X", true, false, false, 0);
    submarine->SendMessageToAllWorms(CSubmarine::SUB_CRASH, 1);
    submarine->playSound("SFX/CRASH2", true, false, false, 0);
}

void CSubmarineStateDead::Update(CStateMachine* machine)
{
    CSubmarine* submarine = CSubmarineStaticFunc::CastPointer(machine);
    // The wreck stays in play until the restart; it ends the ride once.
    if (submarine->m_bRemoved || !submarine->HasEnded())
        return;
    // Hull is tested first, so a submarine out of both hull and time counts as wrecked. The seats
    // are still filled because Move's Exit skips the release when Dead comes next.
    submarine->ReleaseAllWorms(submarine->GetHP() <= 0 ? CSubmarine::RIDE_END_WRECKED
                                                       : CSubmarine::RIDE_END_OUT_OF_TIME);
    submarine->m_bRemoved = true;
    if (IActorLevel* level = IActorLevel::Current())
        level->ResetLevel(true);
}

void CSubmarineStateDead::Exit(CStateMachine*)
{
    if (IActorLevel* level = IActorLevel::Current())
        level->ResetCameraOffsets();
}
