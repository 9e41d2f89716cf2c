/*
 * Searches the running level's actors from the front, skipping empty entries, so list order
 * decides between two with the same tag.
 */
#include "ai/ending/EndingActors.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"

CActor* FirstEndingActor(TQ_MESSAGE_TAG tag)
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return nullptr;
    vuz::core::array<CActor*>& actors = level->GetActorList();
    for (vuz::u32 i = 0; i < actors.size(); ++i) {
        if (actors[i] && actors[i]->GetType() == tag)
            return actors[i];
    }
    return nullptr;
}
