/*
 * Hides the dog, launches its pieces and steps them by each frame's length; Init registers no way
 * out, so the state ends by setting m_bRemoved.
 */
#include "ai/junkyard/dog/CDogToDie.h"

#include "ai/junkyard/dog/CDog.h"

bool CDogToDie::Init()
{
    return true;
}

void CDogToDie::Enter(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    dog->SetV(0.0f, 0.0f);
    dog->SetA(0.0f, 0.0f);
    dog->m_visible = false;
    dog->LaunchPieces();
}

void CDogToDie::Update(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    const bool flying = dog->UpdatePieces(dog->FrameInterval());
    CActorState::Update(machine);
    if (!flying)
        dog->m_bRemoved = true;
}
