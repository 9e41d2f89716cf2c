#pragma once

#include "ai/framework/TQMessageTag.h"

class CActor;

// The Lua table the ending's actors read their tuning from.
const char* const ENDING_TUNING_TABLE = "level_final_params";

// The ending's actors find each other by kind: the first actor of the
// running level's list that bears the tag; null without a level or a match.
CActor* FirstEndingActor(TQ_MESSAGE_TAG tag);
