/*
 * Sets up an actor with tag 0 and auto-aim mask 0.
 */
#include "ai/elect/wall/CThornStar.h"

CThornStar::CThornStar()
{
    m_type = static_cast<TQ_MESSAGE_TAG>(0);
    CThornStar::Init();
}

bool CThornStar::Init()
{
    m_playing = true;
    m_autoAimMask = 0;
    return true;
}
