/*
 * Destroys the fish on entry; the state adds no exit check, so nothing here leads back to
 * floating.
 */
#include "ai/intestine/fish/CIronFishdDead.h"

#include "ai/intestine/fish/CIronFish.h"

bool CIronFishdDead::Init()
{
    return true;
}

void CIronFishdDead::Enter(CStateMachine* machine)
{
    if (!machine)
        return;
    CIronFish::CastPointer(machine)->Destroy();
}

void CIronFishdDead::Update(CStateMachine* machine)
{
    if (!machine)
        return;
    CActorState::Update(machine);
}
