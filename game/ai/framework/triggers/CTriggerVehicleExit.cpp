/*
 * Sends the exit message to the vehicle a main player is bound to, on every update in which the
 * centre of the vehicle's collision box lies inside the trigger.
 */
#include "ai/framework/triggers/CTriggerVehicleExit.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"

void CTriggerVehicleExit::Update()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        CActor* vehicle = hero ? hero->m_boundActor : nullptr;
        if (!vehicle)
            continue;
        const vuz::core::rect<int> box = vehicle->GetActorColBoxInWorld();
        // A centre on the edge counts.
        if (!IsColWithTrigger(Half(box.UpperLeftCorner.X, box.LowerRightCorner.X),
                              Half(box.UpperLeftCorner.Y, box.LowerRightCorner.Y)))
            continue;
        // Built afresh for each hero; two heroes bound to one vehicle make it receive the message
        // twice.
        TQ_MESSAGE_PACK pack;
        pack.tag = m_tag;
        pack.sub = EXIT_SUB;
        pack.param1 = 0;
        pack.param2 = 0;
        pack.sender = this;
        vehicle->ReceiveMsg(pack);
    }
}
