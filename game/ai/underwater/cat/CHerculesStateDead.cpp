/*
 * Flags the cat as removed on update and adds no exit check.
 */
#include "ai/underwater/cat/CHerculesStateDead.h"

#include "ai/underwater/cat/CHercules.h"

void CHerculesStateDead::Update(CStateMachine* machine)
{
    CHercules::CastPointer(machine)->m_bRemoved = true;
}
