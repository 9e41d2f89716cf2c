#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "core/vuzMath.h"

#include <cstdint>

void GSLevel::debug_SetClassKillScore(int classId, int score)
{
    // Saturated: a wrapped score would turn a large reward into a penalty.
    const short recorded = static_cast<short>(vuz::core::clamp<int>(score, INT16_MIN, INT16_MAX));
    for (vuz::u32 i = 0; i < m_actors.size(); ++i) {
        CActor* actor = m_actors[i];
        if (!actor || actor->m_classId != classId)
            continue;
        actor->m_params[CActor::RECORD_KILLSCORE] = recorded;
        actor->m_killScore = score;
    }
}
