/*
 * Makes the actor no auto-aim target and, on activation, shows it playing animation 0 in a loop.
 */
#include "ai/framework/mechanisms/CRollUpFan.h"

CRollUpFan::CRollUpFan()
{
    m_type = TQ_MESSAGE_TAG_ROLL_UP_FAN;
    CRollUpFan::Init();
}

bool CRollUpFan::Init()
{
    m_autoAimMask = 0;
    return true;
}

void CRollUpFan::Activate()
{
    CActor::Activate();
    m_visible = true;
    m_playing = true;
    SetAnimation(0, -1, true);
}
