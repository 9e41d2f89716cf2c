/*
 * Steps an actor along its locked line: NextLinePosition asks the level's line physics for the new
 * position, and moveAlongLine applies it.
 */
#include "ai/framework/LineWalk.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/IActorLevel.h"

bool NextLinePosition(CActor* actor, float distance, bool runOn, vuz::core::position2df& pos, bool* corner)
{
    IActorLevel* level = IActorLevel::Current();
    CLinePhysics* lines = level ? level->GetLinePhysics() : nullptr;
    // Cleared ahead of the early return, so the caller reads a defined value even without line
    // physics or an actor.
    if (corner)
        *corner = false;
    if (!lines || !actor)
        return false;
    vuz::core::vector2df dir = lines->GetCurLineDirection(actor);
    vuz::core::position2df next;
    if (!lines->GetPosition(next, dir, actor, distance, runOn, corner))
        return false;
    pos = next;
    return true;
}

bool moveAlongLine(CActor* actor, float distance)
{
    vuz::core::position2df pos;
    if (!NextLinePosition(actor, distance, true, pos))
        return false;
    actor->SetPosition(pos.X, pos.Y, 0.0f);
    return true;
}
