#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/LuaTuning.h"
#include "common/runtime/LuaScript.h"

// What most actors' RefreshLua does: the hit points from the enemies' table
// under `hpKey` on every call, the HP set to them, and the class's tuning
// read once (ReadClassTuning). Nothing without a script.
template <typename Read>
void RefreshHPAndClassTuning(CActor& actor, const char* hpKey, bool& loaded, Read read)
{
    if (!L)
        return;
    actor.m_maxHP = GetMaxHPFromLua<int>(hpKey);
    actor.SetHP(actor.m_maxHP);
    ReadClassTuning(loaded, read);
}
