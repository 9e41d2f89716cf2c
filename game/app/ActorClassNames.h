#pragma once

#include "core/vuzString.h"

// The debug editor's names of the actor classes it can place.
const int ACTOR_COMBIN_LIST_SIZE = 100;
extern const wchar_t* const actorCombinList[ACTOR_COMBIN_LIST_SIZE];

// The CLASS_ID the editor gives a name, compared exactly; -1 for a name it
// does not know.
short stringToActorClassID(vuz::core::stringw name);
