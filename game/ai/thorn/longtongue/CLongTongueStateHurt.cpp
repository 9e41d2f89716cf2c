/*
 * Hides a struck tongue at its home place and counts its hurt delay down. IsReset is the sole
 * exit, so further hits and heroes nearby change nothing until the delay is used up.
 */
#include "ai/thorn/longtongue/CLongTongueStateHurt.h"

#include "ai/thorn/longtongue/CLongTongue.h"
#include "ai/thorn/longtongue/CLongTongueStaticFunc.h"
#include "common/runtime/Root.h"

bool CLongTongueStateHurt::Init()
{
    m_checkFuncs = {CLongTongueStaticFunc::IsReset};
    return true;
}

bool CLongTongueStateHurt::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CLongTongueStateHurt::Enter(CStateMachine* machine)
{
    CLongTongue* tongue = CLongTongueStaticFunc::CastPointer(machine);
    tongue->ResetPositon();
    tongue->m_visible = false;
    tongue->m_playing = false;
    tongue->m_hurtDelay = LONGTONGUE_HURT_DELAY;
}

// Still while underground: no integration.
void CLongTongueStateHurt::Update(CStateMachine* machine)
{
    CLongTongue* tongue = CLongTongueStaticFunc::CastPointer(machine);
    // The difference is cut to a whole number: 100 less 16.5 leaves 83.
    tongue->m_hurtDelay =
        static_cast<int>(static_cast<float>(tongue->m_hurtDelay) - static_cast<float>(FrameIntervalTime()));
}
